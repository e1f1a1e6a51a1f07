/*
 * Runs the application through start, menu commands and closing, with the file dialogs answered by
 * the test. The settings go to an in-memory store set before OnInit; once the frame exists, a
 * wrapper around its document window is installed, so that commands still act on the frame while
 * the chosen paths come from a queue. A command's answers have to be queued before it is sent,
 * because the dialogs and questions come up while it runs. The wrapper refers to a local queue and
 * is therefore removed before that queue goes out of scope.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/menu.h>

#include "editing/Document.h"
#include "platform/MemorySettingsStore.h"
#include "platform/RecentFiles.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"
#include "ui/App.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"

namespace fs = std::filesystem;

namespace {

// The frame's own window with the file dialogs answered from a script.
class ScriptedDialogs final : public IDocumentWindow {
public:
    // Takes over the frame's window but only refers to the queue, so a test can add answers after
    // the wrapper has been handed to SetDocumentWindow.
    ScriptedDialogs(std::unique_ptr<IDocumentWindow> frame, std::deque<fs::path>& answers)
        : m_frame(std::move(frame)), m_answers(answers)
    {
    }
    std::optional<fs::path> ShowFileDialog(const FileDialogOptions&) override
    {
        // An empty queue answers with no path at all; front() on an empty deque would be
        // undefined.
        if (m_answers.empty())
            return std::nullopt;
        // Copied out first, since pop_front destroys the element that front() refers to.
        fs::path answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void PostCommand(int nCommand) override { m_frame->PostCommand(nCommand); }
    void SendCommand(int nCommand) override { m_frame->SendCommand(nCommand); }
    bool HasView() const override { return m_frame->HasView(); }
    void BeginViewSwitch() override { m_frame->BeginViewSwitch(); }
    void ReplaceView(const ViewRequest& request, const std::string& strTitle) override
    {
        m_frame->ReplaceView(request, strTitle);
    }
    void SetCaption(const std::string& strCaption) override { m_frame->SetCaption(strCaption); }
    void EndViewSwitch() override { m_frame->EndViewSwitch(); }
    void BeginWaitCursor() override { m_frame->BeginWaitCursor(); }
    void EndWaitCursor() override { m_frame->EndWaitCursor(); }
    void UpdateAllViews() override { m_frame->UpdateAllViews(); }
    void ShowDocumentTitle(const std::string& strTitle, bool bModified) override
    {
        m_frame->ShowDocumentTitle(strTitle, bModified);
    }

private:
    std::unique_ptr<IDocumentWindow> m_frame;
    // Not owned: the test's deque has to outlive the installed window.
    std::deque<fs::path>& m_answers;
};

// The handler runs inside ProcessWindowEvent; the pump afterwards lets events it left in the queue
// finish before the caller checks anything.
void Command(CMainFrame& frame, int nId)
{
    wxCommandEvent event(wxEVT_MENU, nId);
    frame.ProcessWindowEvent(event);
    PumpEvents();
}

TEST(DocumentWindow, NewSaveAsChangeOpenAndTheCloseQuestion)
{
    const fs::path folder = EmptyOutputFolder("document-window");
    ScopedOverride<std::unique_ptr<ISettingsStore>> settings(SetSettingsStore, std::make_unique<MemorySettingsStore>());
    auto& app = wxGetApp();
    ASSERT_TRUE(app.OnInit());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CVoDoc& document = *app.GetDocument();
    std::deque<fs::path> answers;
    SetDocumentWindow(std::make_unique<ScriptedDialogs>(MakeFrameDocumentWindow(*frame), answers));
    RecordingPrompt prompts;
    PumpEvents();

    Command(*frame, ID_FILE_NEW);
    EXPECT_EQ(frame->GetTitle(), "Senza titolo - Plantora");
    EXPECT_EQ(frame->GetCaptionText(), "  Proprietà - Progetto");
    EXPECT_NE(frame->GetCentralView(), nullptr);

    const fs::path saved = folder / "Villa.vop";
    answers.push_back(saved);
    Command(*frame, ID_FILE_SAVE_AS);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(frame->GetTitle(), "Villa.vop - Plantora");
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    EXPECT_NE(file->FindItem(ID_FILE_MRU_FILE1), nullptr) << "the saved file is in the recent files";

    // Written straight into the project, so the modified flag is raised by hand. The star in the
    // title is expected at once, without pumping.
    document.m_project.SetProperty("ProjectName", "Changed");
    document.SetModifiedFlag();
    EXPECT_EQ(frame->GetTitle(), "Villa.vop * - Plantora");

    // Don't save, then open the saved file over the change.
    prompts.QueueAnswer(PromptAnswer::No);
    // Two separate answers serve one command: the queued No goes to the question about the change,
    // this path to the file dialog.
    answers.push_back(saved);
    Command(*frame, ID_FILE_OPEN);
    // Counted since the recorder was made, so this also shows that neither New nor Save As asked
    // anything.
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(frame->GetTitle(), "Villa.vop - Plantora");
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.GetPathName(), saved);

    document.SetModifiedFlag();
    prompts.QueueAnswer(PromptAnswer::Cancel);
    // Close without force can be vetoed and then returns false, which is how Cancel shows here.
    EXPECT_FALSE(frame->Close());
    PumpEvents();
    EXPECT_TRUE(frame->IsShown()) << "Cancel keeps the project open";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(prompts.Entries().back().text, "Salvare le modifiche a Villa.vop?");

    // Saving as PNG needs a registered handler. wxImage takes ownership of the new one, and the
    // lookup avoids adding a second.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    const wxImage shot = Screenshot(*frame);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(shot.SaveFile((folder / "document-window.png").string(), wxBITMAP_TYPE_PNG));
    EXPECT_GT(DistinctColours(shot), 4u) << "the screenshot is not blank";

    // The Cancel above left the document modified, so this close asks again and needs an answer of
    // its own.
    prompts.QueueAnswer(PromptAnswer::No);
    frame->Close();
    PumpEvents();
    // A closed frame is deleted later from the event loop, so the list is empty only after the
    // pump.
    EXPECT_TRUE(wxTopLevelWindows.empty());
    SetDocumentWindow(nullptr);
}

// The program started as "plantora FILE.vop" shows that project; a file that cannot be read
// leaves the new project, with the cause said.
TEST(DocumentWindow, AProjectNamedOnTheCommandLineOpensAtStart)
{
    const fs::path folder = EmptyOutputFolder("command-line-open");
    ScopedOverride<std::unique_ptr<ISettingsStore>> settings(SetSettingsStore, std::make_unique<MemorySettingsStore>());
    auto& app = wxGetApp();
    const fs::path saved = folder / "Casa.vop";
    {
        // A first run writes the file that the first case below opens, and closes its frame before
        // the arguments are changed.
        ASSERT_TRUE(app.OnInit());
        CMainFrame* frame = app.GetMainFrame();
        std::deque<fs::path> answers{saved};
        SetDocumentWindow(std::make_unique<ScriptedDialogs>(MakeFrameDocumentWindow(*frame), answers));
        app.GetDocument()->m_project.SetProperty("ProjectName", "Casa Bianchi");
        Command(*frame, ID_FILE_SAVE_AS);
        ASSERT_TRUE(fs::exists(saved));
        // A forced close cannot be vetoed.
        frame->Close(true);
        PumpEvents();
        SetDocumentWindow(nullptr);
    }

    // The arguments belong to the one application object shared by the tests in the process, so
    // they are kept and put back at the end.
    const int oldArgc = app.argc;
    const wxArrayString oldArgv = app.argv.GetArguments();
    struct Case {
        fs::path file;
        const char* title;
        const char* projectName;
        std::size_t prompts;
    };
    // The readable file gives its own title and project name with no prompt; the missing one gives
    // the untitled project and exactly one prompt.
    for (const Case& c : {Case{saved, "Casa.vop - Plantora", "Casa Bianchi", 0},
                          Case{folder / "Missing.vop", "Senza titolo - Plantora", "Senza titolo", 1}}) {
        SCOPED_TRACE(c.file.string());
        const std::string file = c.file.string();
        char program[] = "plantora";
        // Init is given pointers to writable characters, so the path is copied into a buffer with
        // its own terminator.
        std::vector<char> path(file.begin(), file.end());
        path.push_back('\0');
        char* arguments[] = {program, path.data(), nullptr};
        // Counts the program name and the path; the closing null pointer is left out.
        app.argc = 2;
        app.argv.Init(2, arguments);
        // Made anew for each case and before OnInit, because the message about an unreadable file
        // comes during the start.
        RecordingPrompt prompts;
        ASSERT_TRUE(app.OnInit());
        CMainFrame* frame = app.GetMainFrame();
        PumpEvents();
        EXPECT_EQ(frame->GetTitle(), c.title);
        EXPECT_EQ(app.GetDocument()->m_project.GetProperty("ProjectName"), c.projectName);
        EXPECT_EQ(prompts.Count(), c.prompts);
        EXPECT_FALSE(app.GetDocument()->IsModified());
        frame->Close(true);
        PumpEvents();
    }
    std::vector<std::string> restored(oldArgv.begin(), oldArgv.end());
    std::vector<char*> pointers;
    // The pointers refer into the strings of restored, which therefore must not change or go away
    // before Init has run.
    for (std::string& argument : restored)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    app.argc = oldArgc;
    app.argv.Init(oldArgc, pointers.data());
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

}  // namespace
