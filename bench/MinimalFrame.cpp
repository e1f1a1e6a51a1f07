#include <wx/app.h>
#include <wx/frame.h>

#include "platform/StartOptions.h"

// The start-up benchmark's baseline: the least a wxWidgets program does to show one frame, started
// and timed as the program is, with the same --exit-when-shown contract.
class CMinimalFrameApp : public wxApp {
public:
    bool OnInit() override
    {
        bool bExitWhenShown = false;
        for (int i = 1; i < argc; ++i)
            bExitWhenShown = bExitWhenShown || argv[i].utf8_string() == kExitWhenShownArgument;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Plantora");
        frame->Show(true);
        frame->Update();
        SetTopWindow(frame);
        if (bExitWhenShown)
            CloseOnceShown(*frame);
        return true;
    }
};

wxIMPLEMENT_APP(CMinimalFrameApp);
