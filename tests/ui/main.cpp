#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include "ui/App.h"

// GUI tests run inside a started wxWidgets, on the real X server (Xvfb under make test).
wxIMPLEMENT_APP_NO_MAIN(CVoApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new CVoApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
