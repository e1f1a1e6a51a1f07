#pragma once

#include <memory>

#include <wx/app.h>

class CMainFrame;
class CVoDoc;

// The application object: one per run, owning the program's one document and the main frame.
class CVoApp : public wxApp {
public:
    CVoApp();
    ~CVoApp() override;

    bool OnInit() override;
    int OnExit() override;

    CMainFrame* GetMainFrame() const noexcept { return m_pMainFrame; }
    CVoDoc* GetDocument() const noexcept { return m_pDocument.get(); }

private:
    std::unique_ptr<CVoDoc> m_pDocument;
    CMainFrame* m_pMainFrame = nullptr;
};

wxDECLARE_APP(CVoApp);
