#include "ui/App.h"

#include "ui/MainFrame.h"

bool CVoApp::OnInit()
{
    m_pMainFrame = new CMainFrame();
    m_pMainFrame->Show(true);
    SetTopWindow(m_pMainFrame);
    return true;
}

int CVoApp::OnExit()
{
    m_pMainFrame = nullptr;
    return wxApp::OnExit();
}
