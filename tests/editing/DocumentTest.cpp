#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncToolSelect.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "platform/FileException.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Paths.h"
#include "platform/PlatformTexts.h"
#include "platform/RecentFiles.h"
#include "platform/Text.h"
#include "resources/PlatformTexts.h"
#include "resources/StringTable.h"
#include "support/PipeWatchdog.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingTree.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Takes a string with its own length, so bytes of any value can be written, and replaces what the
// file held before.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// What a new project holds without a template.
void ExpectResetProject(const CVoProject& project)
{
    // The date is today's in the project's own format, so the comparison covers the whole property
    // map and an extra property fails it too.
    EXPECT_EQ(project.m_mapProperties, (PropertyMap{{"ProjectName", "Senza titolo"},
                                                    {"ProjectNumber", "123456789"},
                                                    {"Revision", "A"},
                                                    {"Date", CVoProject::FormatToday()}}));
    EXPECT_EQ(project.m_arrInstallationPages.size(), 1u);
    EXPECT_EQ(project.m_arrViewpoints.size(), 1u);
}

// A document over an installation folder of its own, with the window, the message boxes and the
// settings store recorded.
class DocumentTest : public ::testing::Test {
protected:
    // The installation folder is redirected into the test folder, so templates, symbols and
    // projects are looked up there and not in a real installation.
    DocumentTest()
        : m_folder(FreshTestFolder("document")), m_installation(ApplicationFolder, (m_folder / "installation").string())
    {
        RegisterModelClasses();
        // Only Projects is made. Without a Templates folder New finds no template, and the tests
        // that want one write it themselves.
        fs::create_directories(m_folder / "installation" / "Projects");
        // Made last, when the recording window, prompts and settings are already in place.
        m_pDocument = std::make_unique<CVoDoc>();
    }

    fs::path Saved(const std::string& name) const { return m_folder / name; }

    // A project saved under the path and open in the document.
    void SaveProjectAs(const fs::path& path, const std::string& strName)
    {
        // Sets the project's name, then answers the dialog before it is asked for, because the
        // save runs to its end inside the call. It leaves one entry in window.dialogs, so later
        // dialog counts in these tests start from 1. A failed ASSERT here ends only this helper,
        // not the test that called it.
        m_pDocument->m_project.SetProperty("ProjectName", strName);
        window.QueueDialogAnswer(path);
        m_pDocument->OnFileSaveAs();
        ASSERT_TRUE(fs::exists(path));
    }

    CVoDoc& Document() { return *m_pDocument; }

    // A project saved under the path, the file then made write-protected and the project changed
    // and marked; the file's bytes.
    std::vector<std::uint8_t> ProtectedProjectChanged(const fs::path& path)
    {
        SaveProjectAs(path, "Original");
        std::vector<std::uint8_t> bytes = ReadBytes(path);
        // Mode 0444 lets everyone read and nobody write. EXPECT is used because an ASSERT needs a
        // function that returns void. The calling tests set the mode back to 0644 at their end.
        EXPECT_EQ(::chmod(path.c_str(), 0444), 0);
        Document().m_project.SetProperty("ProjectName", "Changed");
        Document().SetModifiedFlag();
        return bytes;
    }

    // The order of these members matters. The folder comes first because the installation override
    // is built from it, and the document comes last so that it is destroyed first, while the
    // window, the prompts and the overrides are still there.
    fs::path m_folder;
    ScopedOverride<std::string> m_installation;
    // Settings live in memory for one test, so the list of recent files starts empty and the
    // user's own list is not touched.
    ScopedOverride<std::unique_ptr<ISettingsStore>> m_settings{SetSettingsStore,
                                                               std::make_unique<MemorySettingsStore>()};
    RecordingPrompt prompts;
    RecordingDocumentWindow window;
    std::unique_ptr<CVoDoc> m_pDocument;
};

TEST_F(DocumentTest, StartsOnTheSelectToolWithNoViewAndAnEmptyPageImage)
{
    EXPECT_NE(dynamic_cast<CVoFuncToolSelect*>(Document().GetFuncTool()), nullptr);
    // Compares addresses: the tool must work on the document's own project, not on another one.
    EXPECT_EQ(Document().GetFuncTool()->GetProject(), &Document().m_project);
    EXPECT_EQ(Document().GetToolId(), TOOL_SELECT);
    EXPECT_EQ(Document().GetViewId(), 0);
    EXPECT_TRUE(PageScreenImage.IsEmpty());
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(DocumentTest, SwitchViewCreatesTheViewOfTheTableWithItsCaption)
{
    // One row for each view ID. Several IDs share a view class and differ only in the scope, as
    // the three document views do. The panel views show NULL in their caption because no panel is
    // chosen, the second argument being -1.
    struct Case {
        int nViewId;
        const char* szClass;
        int nScope;
        const char* szCaption;
    };
    const Case cases[] = {
        {VIEW_PROPERTIES, "CVoPropertyView", TREE_PROJECT, "Proprietà - Progetto"},
        {VIEW_DOCUMENTS, "CVoDocumentView", TREE_PROJECT, "Documenti - Progetto"},
        {VIEW_ASSEMBLIES, "CVoAssemblyView", TREE_PROJECT, "Assemblaggi"},
        {VIEW_INSTALLATION_DOCUMENTS, "CVoDocumentView", TREE_INSTALLATION, "Documenti - Installazione"},
        {VIEW_INSTALLATION_TREE, "CVoInstallationTreeView", TREE_INSTALLATION, "Albero installazione - Installazione"},
        {VIEW_INSTALLATION_DRAWINGS, "CVoInstallationDrawingView", TREE_INSTALLATION,
         "Disegni installazione - Installazione"},
        {VIEW_CATEGORY_TREE, "CVoCategoryTreeView", TREE_CATEGORY, "Albero delle categorie - Installazione"},
        {VIEW_VIEWPOINTS, "CVoViewpointView", TREE_INSTALLATION, "Parametri simbolo - Installazione"},
        {VIEW_PANEL_PROPERTIES, "CVoPropertyView", TREE_CIRCUIT, "Proprietà - NULL"},
        {VIEW_CIRCUIT_DIAGRAMS, "CVoPanelCircuitView", TREE_CIRCUIT, "Disegno Elettrico - NULL"},
        {VIEW_CABINET_DRAWINGS, "CVoPanelCabinetView", TREE_CABINET, "Disegni quadro - NULL"},
        {VIEW_PANEL_DOCUMENTS, "CVoDocumentView", TREE_CIRCUIT, "Documenti - NULL"},
    };
    for (const Case& c : cases) {
        // The recordings are cleared in each round, so the checks see only what this one switch
        // did.
        window.views.clear();
        window.captions.clear();
        window.sent.clear();
        Document().SwitchView(c.nViewId, -1);
        EXPECT_EQ(Document().GetViewId(), c.nViewId);
        ASSERT_EQ(window.views.size(), 1u) << c.nViewId;
        EXPECT_EQ(window.views[0].request.strViewClass, c.szClass);
        EXPECT_EQ(window.views[0].request.nScope, c.nScope) << c.nViewId;
        EXPECT_EQ(window.views[0].strDocumentTitle, "Senza titolo");
        EXPECT_EQ(window.captions, std::vector<std::string>{c.szCaption});
        EXPECT_EQ(window.sent, (std::vector<int>{ID_FOCUS_MAIN_FRAME, ID_SYMBOLS_BAR_MODE}));
    }
    // Each switch that was begun must also be ended, checked once over the whole table.
    EXPECT_EQ(window.nSwitchesBegun, window.nSwitchesEnded);
}

TEST_F(DocumentTest, SwitchViewToTheCurrentViewAndPanelDoesNothing)
{
    Document().SwitchView(VIEW_ASSEMBLIES, -1);
    window.views.clear();
    window.sent.clear();
    Document().SwitchView(VIEW_ASSEMBLIES, -1);
    EXPECT_TRUE(window.views.empty());
    EXPECT_TRUE(window.sent.empty());
    // Counts the first call only: the repeated one returns before it begins a switch.
    EXPECT_EQ(window.nSwitchesBegun, 1);
}

TEST_F(DocumentTest, SwitchViewToAnIdWithoutAViewEmptiesTheTabViewAndStillNotifies)
{
    // This ID is accepted but has no view class. The switch still runs from begin to end and sends
    // its two commands, yet creates no view and sets no caption.
    Document().SwitchView(39004, -1);
    EXPECT_EQ(Document().GetViewId(), 39004);
    EXPECT_EQ(window.nSwitchesBegun, 1);
    EXPECT_EQ(window.nSwitchesEnded, 1);
    EXPECT_TRUE(window.views.empty());
    EXPECT_TRUE(window.captions.empty());
    EXPECT_EQ(window.sent, (std::vector<int>{ID_FOCUS_MAIN_FRAME, ID_SYMBOLS_BAR_MODE}));
}

TEST_F(DocumentTest, SwitchViewOutsideTheRangeOrWithoutAViewTouchesNoWindow)
{
    // 38999 and 39026 lie just outside the accepted IDs, and the current view stays 0 for all four
    // values.
    for (int nViewId : {38999, 39026, 0, -1}) {
        Document().SwitchView(nViewId, -1);
        EXPECT_EQ(Document().GetViewId(), 0) << nViewId;
    }
    // Without a view in the window the ID is still stored, but no switch begins and no command is
    // sent.
    window.m_bHasView = false;
    Document().SwitchView(VIEW_CATEGORY_TREE, -1);
    EXPECT_EQ(Document().GetViewId(), VIEW_CATEGORY_TREE) << "the id is recorded for the next view";
    EXPECT_EQ(window.nSwitchesBegun, 0);
    EXPECT_TRUE(window.sent.empty());
}

TEST_F(DocumentTest, FillTreeOfTheCabinetTreeSetsTheSymbolsBarMode)
{
    RecordingTree tree;
    Document().FillTree(tree, TREE_INSTALLATION);
    // Filling another tree posts nothing, so the command seen afterwards belongs to the cabinet
    // tree alone.
    EXPECT_TRUE(window.posted.empty());
    Document().FillTree(tree, TREE_CABINET);
    EXPECT_EQ(window.posted, std::vector<int>{ID_SYMBOLS_BAR_MODE});
}

TEST_F(DocumentTest, NewWithoutTemplateGivesTheResetProject)
{
    // A changed name, a modified mark and a current view are set first, so that each of them has
    // something to reset.
    Document().m_project.SetProperty("ProjectName", "Old");
    Document().SetModifiedFlag();
    Document().SetViewId(VIEW_ASSEMBLIES);
    ASSERT_TRUE(Document().OnNewDocument());

    ExpectResetProject(Document().m_project);
    EXPECT_EQ(Document().GetViewId(), 0);
    EXPECT_EQ(Document().GetTitle(), "Senza titolo");
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(window.strTitle, "Senza titolo");
    EXPECT_EQ(window.posted, (std::vector<int>{ID_REFRESH_PROJECT_TREE, ID_REFRESH_SYMBOLS_BAR}));
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(DocumentTest, NewReadsTheTemplateUntitled)
{
    const fs::path templatePath = m_folder / "installation" / "Templates" / "Default.vot";
    fs::create_directories(templatePath.parent_path());
    SaveProjectAs(templatePath, "Modello");
    // Renamed after the template is saved, so neither the template's own name nor this one may
    // show up: a new project is called untitled whatever the template says.
    Document().m_project.SetProperty("ProjectName", "Other");

    ASSERT_TRUE(Document().OnNewDocument());
    EXPECT_EQ(Document().m_project.GetProjectName(), "Senza titolo");
    EXPECT_EQ(Document().GetTitle(), "Senza titolo");
    EXPECT_EQ(Document().GetPathName(), "Senza titolo");
    // Save As did write a file here, but templates stay out of the list, and so does New.
    EXPECT_TRUE(ReadRecentFiles().empty()) << "neither the template saved as .vot nor New enter the list";
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(DocumentTest, ABrokenTemplateIsReportedAndNewKeepsTheResetProject)
{
    const fs::path templatePath = m_folder / "installation" / "Templates" / "Default.vot";
    fs::create_directories(templatePath.parent_path());
    // The length is given so that the string is exactly these five bytes.
    WriteBytes(templatePath, std::string("\x01\x36\xff\xff\xff", 5));
    Document().m_project.SetProperty("ProjectName", "Old");

    // A broken template is not a failed New. The call returns true after one message that names
    // the file, and the project has the same content as without a template.
    ASSERT_TRUE(Document().OnNewDocument());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0].find(templatePath.string()), std::string::npos) << prompts.Texts()[0];
    ExpectResetProject(Document().m_project);
    EXPECT_EQ(Document().GetTitle(), "Senza titolo");
}

TEST_F(DocumentTest, SaveOfAnUntitledDocumentAsksForAFile)
{
    Document().OnNewDocument();
    Document().m_project.SetProperty("ProjectName", "Villa");
    // No answer is queued, so the dialog counts as cancelled. The options it was opened with are
    // recorded all the same and are checked below.
    Document().OnFileSave();
    ASSERT_EQ(window.dialogs.size(), 1u);
    const FileDialogOptions& dialog = window.dialogs[0];
    EXPECT_FALSE(dialog.bOpen);
    EXPECT_EQ(dialog.strTitle, "Salva file progetto");
    EXPECT_EQ(dialog.strFilter, "Plantora Progetti(*.vop)|*.vop|Plantora Modelli(*.vot)|*.vot|Tutti i File(*.*)|*.*|");
    EXPECT_EQ(dialog.strDefaultExtension, "vop");
    // The project's name is proposed as the file name, although the document's title is still the
    // untitled one.
    EXPECT_EQ(dialog.strInitialName, "Villa");
    EXPECT_EQ(dialog.start, FileDialogStart::ProjectToWrite);
    EXPECT_EQ(Document().GetTitle(), "Senza titolo") << "the cancelled dialog changes nothing";
}

TEST_F(DocumentTest, TheOpenDialogStartsBesideTheOpenProjectAndTheSaveDialogWhereTheUserCanWrite)
{
    Document().OnFileOpen();
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_TRUE(window.dialogs[0].bOpen);
    EXPECT_EQ(window.dialogs[0].strTitle, "Apri file progetto");
    EXPECT_EQ(window.dialogs[0].start, FileDialogStart::ProjectToOpen);

    const fs::path installed = m_folder / "installation" / "Projects";
    const fs::path own = UserDataFolder() / "Projects";
    const fs::path work = m_folder / "work";
    const fs::path locked = m_folder / "locked";
    fs::create_directories(work);
    fs::create_directories(locked);
    // Readable and searchable but not writable, so an open dialog can start there while a save
    // dialog cannot.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Only a user the system lets write everywhere finds the locked folder writable.
    const bool bLockedIsReadOnly = ::access(locked.c_str(), W_OK) != 0;
    // Removed first, so that the folder found at the end must have been made by
    // ProjectDialogFolder.
    fs::remove_all(own);
    constexpr auto open = FileDialogStart::ProjectToOpen;
    constexpr auto write = FileDialogStart::ProjectToWrite;
    struct Case {
        FileDialogStart start;
        fs::path project;
        fs::path expected;
        // Set for the one row that holds only if the system really refuses to write into the
        // locked folder. A user such as root may write there in spite of the mode, and the row is
        // then skipped.
        bool bNeedsReadOnly = false;
    };
    // An empty project path stands for a document without a file. For opening, the project's own
    // folder is used if it exists, else the installation's. For saving it must be writable as
    // well, else the user's folder is used.
    const Case cases[] = {
        {open, {}, installed},
        {open, work / "Villa.vop", work},
        {open, locked / "Villa.vop", locked},
        {open, m_folder / "gone" / "Villa.vop", installed},
        // The installation's folder is writable here, but an installed one is not: no save starts there.
        {write, {}, own},
        {write, work / "Villa.vop", work},
        {write, locked / "Villa.vop", own, true},
        {write, m_folder / "gone" / "Villa.vop", own},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.project.string() + (test.start == open ? " to open" : " to write"));
        if (test.bNeedsReadOnly && !bLockedIsReadOnly)
            continue;
        EXPECT_EQ(ProjectDialogFolder(test.start, test.project), test.expected);
    }
    EXPECT_TRUE(fs::is_directory(own)) << "made when a dialog first needs it";
    // Without the installation's Projects the open dialog starts in the user's.
    fs::remove_all(installed);
    // The last choice for opening: with the installation's folder gone, the user's folder takes
    // its place.
    EXPECT_EQ(ProjectDialogFolder(open, {}), own);
    // Given back its rights so that the folder can be cleared away later.
    fs::permissions(locked, fs::perms::owner_all);
}

// The symbol editor opens from the installation's symbols and saves where the user can write.
TEST_F(DocumentTest, TheSymbolDialogsOpenFromTheInstallationAndSaveWhereTheUserCanWrite)
{
    const fs::path installed = m_folder / "installation" / "Symbols";
    const fs::path own = UserDataFolder() / "Symbols";
    // Removed so that the first call has to create it. The argument of SymbolDialogFolder is true
    // for opening and false for saving.
    fs::remove_all(own);
    // Without the installation's folder the save starts in the user's, made for it.
    EXPECT_EQ(SymbolDialogFolder(false), own);
    EXPECT_TRUE(fs::is_directory(own));
    fs::create_directories(installed);
    EXPECT_EQ(SymbolDialogFolder(true), installed);
    EXPECT_EQ(SymbolDialogFolder(false), installed) << "a writable installation keeps its folder";
    fs::permissions(installed, fs::perms::owner_read | fs::perms::owner_exec);
    // Only a user the system lets write everywhere finds the locked folder writable.
    if (::access(installed.c_str(), W_OK) != 0) {
        // With the installation locked, saving moves to the user's folder while opening stays
        // where it is. Users who can write anywhere skip this check.
        EXPECT_EQ(SymbolDialogFolder(false), own);
    }
    EXPECT_EQ(SymbolDialogFolder(true), installed);
    fs::permissions(installed, fs::perms::owner_all);

    Document().OnSaveXmlSymbol();
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_FALSE(window.dialogs[0].bOpen);
    // Compared with a fresh call and not with a fixed path, so it holds whichever folder the rule
    // gives at this moment.
    EXPECT_EQ(window.dialogs[0].initialFolder, SymbolDialogFolder(false));
}

TEST_F(DocumentTest, SaveAsEntersTheRecentFilesUnlessTheFileIsATemplate)
{
    struct Case {
        const char* szName;
        bool bListed;
    };
    for (const Case& c :
         {Case{"a.vop", true}, Case{"b.vot", false}, Case{"c.VOT", false}, Case{"d.Vot", false}, Case{"e.VOP", true}}) {
        const fs::path path = Saved(c.szName);
        // Marked as modified in each round, so the cleared mark below must come from this save.
        Document().SetModifiedFlag();
        SaveProjectAs(path, "P");
        const std::vector<std::string> files = ReadRecentFiles();
        // The front of the list is the file used last. A template must not appear there in any mix
        // of upper and lower case.
        EXPECT_EQ(!files.empty() && files.front() == path.string(), c.bListed) << c.szName;
        EXPECT_EQ(Document().GetPathName(), path);
        EXPECT_EQ(Document().GetTitle(), c.szName);
        EXPECT_FALSE(Document().IsModified());
    }
    // Newest first: e.VOP was saved after a.vop, and the three templates between them left no
    // trace.
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{Saved("e.VOP").string(), Saved("a.vop").string()}));
    EXPECT_EQ(window.nViewUpdates, 5);
}

TEST_F(DocumentTest, SaveOfANamedDocumentWritesItsFileWithoutADialog)
{
    const fs::path path = Saved("named.vop");
    SaveProjectAs(path, "Named");
    // The file is deleted, so finding it again proves that Save wrote it.
    fs::remove(path);
    // Puts another file at the front of the list. If Save added its own file, it would push this
    // one down.
    AddToRecentFiles(Saved("other.vop"));
    Document().SetModifiedFlag();
    Document().OnFileSave();
    // The one dialog is that of the first Save As; Save itself opened none.
    EXPECT_EQ(window.dialogs.size(), 1u);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(Document().IsModified());
    EXPECT_FALSE(window.bModified);
    EXPECT_EQ(ReadRecentFiles().front(), Saved("other.vop").string()) << "Save leaves the list alone";
}

// Fifty saves of a large project, each killed a little later into it, from before it starts to
// after it ends: each leaves the old file whole or the new one complete, never a part of it.
TEST_F(DocumentTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole)
{
    const fs::path path = Saved("large.vop");
    // 2^20 characters, about a megabyte, so that a save lasts long enough for a kill to fall
    // inside it.
    const std::size_t length = 1u << 20;
    const auto started = std::chrono::steady_clock::now();
    SaveProjectAs(path, std::string(length, 'a'));
    // The first save's time is the starting measure for how long the parent waits before a kill.
    auto duration = std::chrono::steady_clock::now() - started;
    std::vector<std::uint8_t> current = ReadBytes(path);
    int oldKept = 0;
    int newWritten = 0;
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // The letters run from b to u and begin again after twenty rounds. Two rounds in a row
        // never use the same letter, nor does the first round repeat the a of the initial file, so
        // old and new files always differ.
        Document().m_project.SetProperty("ProjectName", std::string(length, static_cast<char>('b' + round % 20)));
        Document().SetModifiedFlag();
        // The child gets its own copy of the document and saves from that. The parent's project
        // stays modified and can save the same content afterwards.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Document().OnFileSave();
            ::_exit(0);
        }
        int status = 0;
        // The last kill comes once the save has ended, however slow the machine.
        if (round + 1 == kRounds)
            ::waitpid(child, &status, 0);
        // The wait grows with the round from nothing to about one and a half times the longest
        // save: round 0 waits 0, round 33 waits 0.99 of it and round 49 waits 1.47 of it.
        std::this_thread::sleep_for(duration * round * 3 / (2 * kRounds));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // Read after the child has been reaped, so nothing writes to the file any more, and before
        // the parent saves over it.
        const std::vector<std::uint8_t> left = ReadBytes(path);
        // The save the kill did not reach writes what the killed one was writing; the longest
        // save so far sets how far the kills spread.
        const auto saved = std::chrono::steady_clock::now();
        // Gives the complete new file to compare with. It also has to succeed after a save that
        // was broken off, whatever that one left behind.
        Document().OnFileSave();
        duration = std::max(duration, std::chrono::steady_clock::now() - saved);
        const std::vector<std::uint8_t> written = ReadBytes(path);
        ASSERT_NE(written, current);
        // Only two results are allowed: the bytes from before the round or the bytes of a finished
        // save. A file cut short fails both comparisons.
        if (left == current) {
            ++oldKept;
        } else {
            ASSERT_EQ(left.size(), written.size());
            ASSERT_TRUE(left == written);
            ++newWritten;
        }
        // What the parent wrote is the old file of the next round.
        current = written;
    }
    // The kills came both before the new file was in place and after.
    EXPECT_GT(oldKept, 0);
    // Together with the count of old files this shows that the kills fell on both sides of the
    // moment when the new file took its place.
    EXPECT_GT(newWritten, 0);
}

TEST_F(DocumentTest, AFailedSaveLeavesTheOldFileAndTheDocumentAndSaysWhy)
{
    const fs::path path = Saved("kept.vop");
    SaveProjectAs(path, "Kept");
    const std::vector<std::uint8_t> before = ReadBytes(path);
    // A folder that cannot take the temporary file: the save must fail before the target is touched.
    const fs::path blocked = Saved("blocked") / "inner.vop";
    // A plain file stands where the path needs a folder, so nothing can be created below it.
    WriteBytes(Saved("blocked"), "a file where a folder should be");
    Document().m_project.SetProperty("ProjectName", "Changed");
    Document().SetModifiedFlag();
    window.QueueDialogAnswer(blocked);
    Document().OnFileSaveAs();

    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0].find(blocked.string()), std::string::npos) << prompts.Texts()[0];
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(Document().IsModified());
    // The document must not take on the new path until the save has succeeded; otherwise the next
    // Save would go to a place that has already failed.
    EXPECT_EQ(Document().GetPathName(), path);
    EXPECT_EQ(Document().m_project.GetProjectName(), "Changed");
    EXPECT_EQ(ReadBytes(path), before);
    // The failed file is not listed; the earlier successful save is.
    EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>{path.string()});
}

TEST_F(DocumentTest, OpenReadsTheFileAndListsIt)
{
    const fs::path path = Saved("open.vop");
    SaveProjectAs(path, "Opened");
    // Resets the document, so the name checked below must have come from the file.
    Document().OnNewDocument();
    // Drops the commands posted by New, since an open posts the same two.
    window.posted.clear();
    ASSERT_TRUE(Document().OnOpenDocument(path));
    EXPECT_EQ(Document().m_project.GetProjectName(), "Opened");
    EXPECT_EQ(Document().GetPathName(), path);
    EXPECT_EQ(Document().GetTitle(), "open.vop");
    // An opened project has view -1, while a new one has 0.
    EXPECT_EQ(Document().GetViewId(), -1);
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(ReadRecentFiles().front(), path.string());
    EXPECT_EQ(window.posted, (std::vector<int>{ID_REFRESH_PROJECT_TREE, ID_REFRESH_SYMBOLS_BAR}));
}

// Opening leaves a panel's view before the file is read; a file refused after that shows again
// the view that was shown, which the project tree still selects.
TEST_F(DocumentTest, AFailedOpenShowsAgainTheViewShownBefore)
{
    // Added before the save so that there is a panel 0 to switch to.
    Document().m_project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
    const fs::path good = Saved("good.vop");
    SaveProjectAs(good, "Good");
    const std::vector<std::uint8_t> bytes = ReadBytes(good);
    const fs::path truncated = Saved("truncated.vop");
    // The first half of a good file: it starts correctly, so the error comes while the project is
    // being read.
    WriteBytes(truncated, std::string(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
    // One view of the installation and one of a panel. Both must come back, with panel 0 still
    // active.
    for (const int view : {VIEW_INSTALLATION_DRAWINGS, VIEW_CIRCUIT_TREE}) {
        Document().SwitchView(view, 0);
        ASSERT_EQ(Document().m_project.m_nActivePanel, 0);
        ASSERT_FALSE(window.views.empty());
        // Class and caption are copied before the open, because the recordings grow when the view
        // is shown again.
        const std::string shown = window.views.back().request.strViewClass;
        const std::string caption = window.captions.back();
        prompts.Clear();
        EXPECT_FALSE(Document().OnOpenDocument(truncated));
        EXPECT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(Document().GetViewId(), view);
        EXPECT_EQ(window.views.back().request.strViewClass, shown);
        EXPECT_EQ(window.captions.back(), caption);
        EXPECT_EQ(Document().m_project.m_nActivePanel, 0);
    }
}

TEST_F(DocumentTest, AFailedOpenKeepsTheProjectItHadAndNamesTheFile)
{
    const fs::path good = Saved("good.vop");
    SaveProjectAs(good, "Good");
    std::vector<std::uint8_t> bytes = ReadBytes(good);
    // Makes sure that there are enough bytes for the two that are replaced in the newer file
    // below.
    ASSERT_GT(bytes.size(), 4u);
    const fs::path truncated = Saved("truncated.vop");
    WriteBytes(truncated, std::string(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
    // Version 7 is newer than this build reads.
    const fs::path newer = Saved("newer.vop");
    // Replaces the first two bytes and keeps the rest of the good file. The literal is split
    // because a hex escape takes all the hex digits that follow, so the 7 would become part of it.
    WriteBytes(newer, std::string("\x01"
                                  "7",
                                  2) +
                          std::string(bytes.begin() + 2, bytes.end()));
    Document().m_project.SetProperty("ProjectName", "Unsaved");
    Document().SetModifiedFlag();

    // Four ways to fail. The folder has to stay last, since the checks after the loop read the
    // message left by the final round.
    for (const fs::path& path : {truncated, newer, Saved("missing.vop"), m_folder}) {
        prompts.Clear();
        EXPECT_FALSE(Document().OnOpenDocument(path)) << path;
        ASSERT_EQ(prompts.Count(), 1u) << path;
        EXPECT_NE(prompts.Texts()[0].find(path.string()), std::string::npos) << prompts.Texts()[0];
        if (path == newer) {
            EXPECT_NE(prompts.Texts()[0].find(LoadResString(IDS_ERR_PROJECT_NEWER_FORMAT)), std::string::npos);
        }
        EXPECT_EQ(Document().m_project.GetProjectName(), "Unsaved") << path;
        // Path, name and modified mark all stay those of the project that was open, so the user
        // can still save it.
        EXPECT_EQ(Document().GetPathName(), good);
        EXPECT_TRUE(Document().IsModified());
    }
    // The last, a folder, is not a file at all: the user's words first (what failed, what to do),
    // the cause after them.
    const std::string text = prompts.Texts()[0];
    // A search from the end that is limited to position 0 finds the text only at the very start,
    // so this tests for a prefix.
    EXPECT_EQ(text.rfind(ReplaceAll(LoadResString(IDS_OPEN_NOT_A_FILE), "%1", "\"" + m_folder.string() + "\""), 0), 0u)
        << text;
    EXPECT_LT(text.find("Scegliere"), text.find(ReplaceAll(LoadResString(IDS_DETAIL), "%1", ""))) << text;
    EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>{good.string()});
}

// With the program's lookup installed, what the platform says of a refused open is in the build's
// language as the message around it: a file that is not there, one cut short, a folder.
TEST_F(DocumentTest, TheCauseOfARefusedOpenIsInTheBuildsLanguage)
{
    // Installed for this test only; the override takes it out again at the end of the scope.
    const ScopedOverride texts(SetPlatformTextLookup, &PlatformTextInBuildLanguage);
    const fs::path good = Saved("good.vop");
    SaveProjectAs(good, "Good");
    const std::vector<std::uint8_t> bytes = ReadBytes(good);
    const fs::path truncated = Saved("truncated.vop");
    WriteBytes(truncated, std::string(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
    const fs::path missing = Saved("missing.vop");
    const struct {
        fs::path path;
        int nTextId;
        std::string cause;
        // Where a file is cut decides what the archive finds first: the message is compared up
        // to the cause's own words.
        bool bWhole = true;
    } cases[] = {
        {missing, IDS_ERR_PROJECT_UNREADABLE,
         LoadResString(IDS_PLATFORM_FILE_NOT_OPENED_FOR_READING, {QuotedPath(missing), std::strerror(ENOENT)})},
        {truncated, IDS_ERR_PROJECT_UNREADABLE,
         LoadResString(IDS_PLATFORM_ARCHIVE_FAILED_NAMED, {QuotedPath(truncated), ""}), false},
        {m_folder, IDS_OPEN_NOT_A_FILE, LoadResString(IDS_PLATFORM_FILE_IS_FOLDER, {QuotedPath(m_folder)})},
    };
    for (const auto& c : cases) {
        prompts.Clear();
        EXPECT_FALSE(Document().OnOpenDocument(c.path));
        ASSERT_EQ(prompts.Count(), 1u);
        // Builds the whole message from the same parts as the program: the user's text, the path
        // and the cause. The first row's cause includes the system's own words for a file that
        // does not exist.
        const std::string expected = ErrorText(c.nTextId, c.path, c.cause);
        if (c.bWhole) {
            EXPECT_EQ(prompts.Texts()[0], expected);
        } else {
            // For the truncated file the expected text ends where the archive's own finding
            // begins, so only the start is compared.
            EXPECT_EQ(prompts.Texts()[0].rfind(expected, 0), 0u) << prompts.Texts()[0];
        }
        // English text of the platform must not show through the translated message.
        EXPECT_EQ(prompts.Texts()[0].find("Error in the archive"), std::string::npos);
    }
}

TEST_F(DocumentTest, OpenStopsWhenTheSaveQuestionIsCancelledOrTheSaveFails)
{
    Document().OnNewDocument();
    Document().m_project.SetProperty("ProjectName", "Draft");
    Document().SetModifiedFlag();

    // Three attempts in a row on the same modified project. The dialog count goes from 0 after
    // Cancel to 1 for the save dialog after Yes, which nobody answers, and to 2 for the open
    // dialog after No.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    Document().OnFileOpen();
    EXPECT_TRUE(window.dialogs.empty()) << "Cancel ends the open before its dialog";

    // Yes on an untitled project asks for a file; cancelling that is a failed save.
    prompts.QueueAnswer(PromptAnswer::Yes);
    Document().OnFileOpen();
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_FALSE(window.dialogs[0].bOpen);

    prompts.QueueAnswer(PromptAnswer::No);
    Document().OnFileOpen();
    ASSERT_EQ(window.dialogs.size(), 2u);
    EXPECT_TRUE(window.dialogs[1].bOpen);
    // Answering No discards nothing by itself: the open dialog was cancelled too, so the draft is
    // still there.
    EXPECT_EQ(Document().m_project.GetProjectName(), "Draft");
    EXPECT_EQ(prompts.Count(), 3u);
    EXPECT_EQ(prompts.Entries()[0].text, "Salvare le modifiche a Senza titolo?");
    EXPECT_EQ(prompts.Entries()[0].buttons, PromptButtons::YesNoCancel);
}

TEST_F(DocumentTest, AnUnmodifiedProjectIsNotAskedAbout)
{
    EXPECT_TRUE(Document().SaveModified());
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(DocumentTest, SaveQuestionAnsweredYesSavesANamedProjectBeforeTheOpen)
{
    const fs::path first = Saved("first.vop");
    const fs::path second = Saved("second.vop");
    // Saved in this order so that first.vop is the open document when its name is changed.
    SaveProjectAs(second, "Second");
    SaveProjectAs(first, "First");
    Document().m_project.SetProperty("ProjectName", "First changed");
    Document().SetModifiedFlag();

    prompts.QueueAnswer(PromptAnswer::Yes);
    window.QueueDialogAnswer(second);
    Document().OnFileOpen();
    EXPECT_EQ(Document().m_project.GetProjectName(), "Second");
    // Opened again to read what the save question wrote. The changed name is found only if the
    // save ran before second.vop replaced the project.
    ASSERT_TRUE(Document().OnOpenDocument(first));
    EXPECT_EQ(Document().m_project.GetProjectName(), "First changed");
}

// A pipe or a folder named like a project is refused before anything is read: the window does
// not wait for a writer, the user is told in the build's language, the open project stays.
TEST_F(DocumentTest, APipeOrAFolderNamedLikeAProjectIsRefusedAtOnce)
{
    const fs::path kept = Saved("kept.vop");
    SaveProjectAs(kept, "Kept");
    Document().SetModifiedFlag();
    const fs::path pipe = Saved("pipe.vop");
    // Opening a pipe for reading normally blocks until some process opens it for writing, and here
    // nobody does.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(Saved("folder.vop"));

    for (const fs::path& path : {pipe, Saved("folder.vop")}) {
        prompts.Clear();
        // Starts as true, so the false checked below must have been set by the open itself.
        bool opened = true;
        // The open runs under a watchdog: true means that it came back on its own, without a
        // writer at the other end of the pipe.
        EXPECT_TRUE(ReturnsWithoutAWriter(path, [&] { opened = Document().OnOpenDocument(path); })) << path;
        EXPECT_FALSE(opened) << path;
        ASSERT_EQ(prompts.Count(), 1u) << path;
        const std::string expected = ReplaceAll(LoadResString(IDS_OPEN_NOT_A_FILE), "%1", "\"" + path.string() + "\"");
        // Only the beginning is compared; what follows it is the system's cause.
        EXPECT_EQ(prompts.Texts()[0].substr(0, expected.size()), expected) << prompts.Texts()[0];
        EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Error);
        EXPECT_EQ(Document().m_project.GetProjectName(), "Kept");
        EXPECT_EQ(Document().GetPathName(), kept);
        EXPECT_TRUE(Document().IsModified());
    }
}

// A save over a write-protected file keeps the file, says why and offers Save As: declined, the
// document stays modified under its name; accepted, the project goes to the file chosen.
TEST_F(DocumentTest, ASaveOverAWriteProtectedFileKeepsItAndOffersSaveAs)
{
    const fs::path path = Saved("protected.vop");
    const std::vector<std::uint8_t> before = ProtectedProjectChanged(path);
    const std::string question = ReplaceAll(LoadResString(IDS_SAVE_WRITE_PROTECTED), "%1", path.string());

    prompts.QueueAnswer(PromptAnswer::No);
    Document().OnFileSave();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts()[0], question);
    EXPECT_EQ(prompts.Entries()[0].buttons, PromptButtons::YesNo);
    // The one dialog belongs to the save that made the file.
    EXPECT_EQ(window.dialogs.size(), 1u) << "no dialog when Save As is declined";
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(Document().GetPathName(), path);

    // The save question at an open takes the same road.
    prompts.Clear();
    // Two answers for two questions: Yes to saving the changes, then No to choosing another file.
    // SaveModified then returns false, so whoever asked must not go on and replace the project.
    prompts.QueueAnswer(PromptAnswer::Yes);
    prompts.QueueAnswer(PromptAnswer::No);
    EXPECT_FALSE(Document().SaveModified());
    EXPECT_EQ(prompts.Count(), 2u);
    EXPECT_EQ(ReadBytes(path), before);

    prompts.Clear();
    prompts.QueueAnswer(PromptAnswer::Yes);
    const fs::path copy = Saved("copy.vop");
    window.QueueDialogAnswer(copy);
    Document().OnFileSave();
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(window.dialogs.size(), 2u);
    EXPECT_EQ(ReadBytes(path), before);
    // The document moves to the copy, so later saves go there and no longer meet the protected
    // file.
    EXPECT_EQ(Document().GetPathName(), copy);
    EXPECT_FALSE(Document().IsModified());
    // Opened again to show that the changed project, not the protected original, is in the copy.
    ASSERT_TRUE(Document().OnOpenDocument(copy));
    EXPECT_EQ(Document().m_project.GetProjectName(), "Changed");
    ::chmod(path.c_str(), 0644);
}

// A save that the system refuses says in the user's words what failed and what to do, then the
// system's cause; the document stays modified, ready for another try.
TEST_F(DocumentTest, ASaveTheSystemRefusesIsToldInTheUsersWordsThenTheCause)
{
    const fs::path plain = Saved("plain");
    std::ofstream(plain) << "a file where a folder should be";
    // The parent of this path is a plain file, so the system refuses to create anything there.
    const fs::path path = plain / "project.vop";
    Document().m_project.SetProperty("ProjectName", "Unsaved");
    Document().SetModifiedFlag();

    window.QueueDialogAnswer(path);
    Document().OnFileSaveAs();
    ASSERT_EQ(prompts.Count(), 1u);
    const std::string text = prompts.Texts()[0];
    const std::string words = LoadResString(IDS_ERR_PROJECT_NOT_SAVED, {"\"" + path.string() + "\""});
    EXPECT_TRUE(text.starts_with(words + "\n\nDettagli: ")) << text;
    // 12 is the length of the separator checked above: two line breaks and the ten characters of
    // the label with its colon and space. Anything longer means that a cause was added.
    EXPECT_GT(text.size(), words.size() + 12) << "the system's cause follows";
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_FALSE(fs::exists(path));
}

// Save As onto a write-protected file keeps it and offers the dialog again.
TEST_F(DocumentTest, SaveAsOntoAWriteProtectedFileAsksForAnotherName)
{
    const fs::path path = Saved("protected.vop");
    const std::vector<std::uint8_t> before = ProtectedProjectChanged(path);

    // One Yes is enough: it answers the offer made after the first file turned out to be
    // protected. The second file is written without a question.
    prompts.QueueAnswer(PromptAnswer::Yes);
    window.QueueDialogAnswer(path);
    window.QueueDialogAnswer(Saved("other.vop"));
    Document().OnFileSaveAs();
    EXPECT_EQ(prompts.Count(), 1u);
    // Three dialogs: the helper's first save, the one answered with the protected file, and the
    // one that was offered again.
    EXPECT_EQ(window.dialogs.size(), 3u);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Document().GetPathName(), Saved("other.vop"));
    ::chmod(path.c_str(), 0644);
}

}  // namespace
