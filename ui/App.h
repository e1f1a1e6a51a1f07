#pragma once

#include <memory>

#include <wx/app.h>
#include <wx/weakref.h>

#include "platform/StartOptions.h"

class CMainFrame;
class CVoDoc;
class CVoSplashWnd;

// The application object: one per run, owning the program's one document and the main frame.
class CVoApp : public wxApp {
public:
    CVoApp();
    ~CVoApp() override;

    // Opens the display without the toolkit's OpenGL probe (see the definition).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

    CMainFrame* GetMainFrame() const noexcept { return m_pMainFrame; }
    CVoDoc* GetDocument() const noexcept { return m_pDocument.get(); }
    CVoSplashWnd* GetSplash() const noexcept { return m_pSplash.get(); }

    // The named context menus of the views, in the order they are registered, with their menu ids.
    static void RegisterContextMenus();

private:
    std::unique_ptr<CVoDoc> m_pDocument;
    CMainFrame* m_pMainFrame = nullptr;
    wxWeakRef<CVoSplashWnd> m_pSplash;
    // The settings store this run installed, to be put back at its end.
    bool m_bOwnsSettingsStore = false;
    // The dialog host installed at start, removed again at exit.
    bool m_bOwnsDialogHost = false;
    // Whether the toolkit launcher is the program's own, to be taken out at exit.
    bool m_bOwnsLauncher = false;
    bool m_bRunning = false;
    // Started only to measure the start (--exit-when-shown): it stores no settings.
    bool m_bMeasuringStart = false;
};

wxDECLARE_APP(CVoApp);
