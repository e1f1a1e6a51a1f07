#include "ui/App.h"

#include "ui/MainFrame.h"
#include "ui/MessageBoxSink.h"

#include "model/LibraryArchives.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

bool CVoApp::OnInit()
{
    RegisterModelClasses();
    SetPromptSink(std::make_unique<CVoMessageBoxSink>());
    CVoProject::SetApplicationFolder(InstallationFolder().string());
    LoadSharedData();
    m_pMainFrame = new CMainFrame();
    m_pMainFrame->Show(true);
    SetTopWindow(m_pMainFrame);
    return true;
}

int CVoApp::OnExit()
{
    m_pMainFrame = nullptr;
    ReleaseSharedData();
    SetPromptSink(nullptr);
    return wxApp::OnExit();
}
