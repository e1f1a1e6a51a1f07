#include "ui/App.h"

#include "ui/MainFrame.h"
#include "ui/MessageBoxSink.h"

#include "drawing/DataMetaFile.h"
#include "drawing/ProgramData.h"
#include "model/LibraryArchives.h"
#include "model/ModelClasses.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

bool CVoApp::OnInit()
{
    RegisterModelClasses();
    SetPromptSink(std::make_unique<CVoMessageBoxSink>());
    ApplicationFolder = InstallationFolder().string();
    CVoDataMetaFile::MetaFileFolder = ApplicationFolder + "/Settings";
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
