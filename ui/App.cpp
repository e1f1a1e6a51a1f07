#include "ui/App.h"

#include "ui/MainFrame.h"
#include "ui/MessageBoxSink.h"

#include "model/Document.h"
#include "model/LibraryArchives.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/DocumentWindow.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

CVoApp::CVoApp() = default;
CVoApp::~CVoApp() = default;

bool CVoApp::OnInit()
{
    RegisterModelClasses();
    // Messages go to message boxes unless whoever started the program took them already (a
    // test answering from a script).
    if (GetPromptSink() == nullptr)
        SetPromptSink(std::make_unique<CVoMessageBoxSink>());
    CVoProject::SetApplicationFolder(InstallationFolder().string());
    LoadSharedData();
    // One document for the run; the previous one (a test starting the program again) goes first,
    // so that only one live project exists at a time.
    m_pDocument.reset();
    m_pDocument = std::make_unique<CVoDoc>();
    m_pMainFrame = new CMainFrame(*m_pDocument);
    SetDocumentWindow(MakeFrameDocumentWindow(*m_pMainFrame));
    m_pDocument->OnNewDocument();
    // A project named on the command line opens over the new one, which stays when it fails.
    for (int i = 1; i < argc; ++i) {
        const wxString argument = argv[i];
        if (!argument.StartsWith("-")) {
            m_pDocument->OpenDocumentFile(argument.utf8_string());
            break;
        }
    }
    m_pMainFrame->Show(true);
    SetTopWindow(m_pMainFrame);
    return true;
}

int CVoApp::OnExit()
{
    m_pMainFrame = nullptr;
    SetDocumentWindow(nullptr);
    m_pDocument.reset();
    ReleaseSharedData();
    SetPromptSink(nullptr);
    return wxApp::OnExit();
}
