#include "ui/App.h"

#include "ui/MainFrame.h"
#include "ui/MessageBoxSink.h"

#include "model/ModelClasses.h"
#include "platform/Prompt.h"

bool CVoApp::OnInit()
{
    RegisterModelClasses();
    SetPromptSink(std::make_unique<CVoMessageBoxSink>());
    m_pMainFrame = new CMainFrame();
    m_pMainFrame->Show(true);
    SetTopWindow(m_pMainFrame);
    return true;
}

int CVoApp::OnExit()
{
    m_pMainFrame = nullptr;
    SetPromptSink(nullptr);
    return wxApp::OnExit();
}
