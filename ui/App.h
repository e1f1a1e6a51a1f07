#pragma once

#include <wx/app.h>

class CMainFrame;

// The application object: one per run, owning the main frame.
class CVoApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    CMainFrame* GetMainFrame() const noexcept { return m_pMainFrame; }

private:
    CMainFrame* m_pMainFrame = nullptr;
};

wxDECLARE_APP(CVoApp);
