#include <cstdio>
#include <cstring>

#include <wx/app.h>

#include "platform/Version.h"
#include "ui/App.h"

wxIMPLEMENT_APP_NO_MAIN(CVoApp);

int main(int argc, char** argv)
{
    // Answered before wxWidgets starts, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Plantora %s\n", PLANTORA_VERSION);
            return 0;
        }
    }
    return wxEntry(argc, argv);
}
