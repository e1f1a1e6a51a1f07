#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/printdlg.h>
#include <wx/uiaction.h>

#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "platform/FileException.h"
#include "resources/StringTable.h"
#include "support/PropertyListDump.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/DialogHook.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/ProjectTree.h"
#include "ui/PropertiesBar.h"
#include "ui/PropertyListWindow.h"
#include "ui/PumpEvents.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTreeView.h"

namespace fs = std::filesystem;

namespace {

// Lets the program run until the state is reached; false when it is not within the bound, which
// is generous, as a loaded machine may take seconds for what an idle one does at once.
bool WaitFor(const std::function<bool()>& reached, std::chrono::seconds bound = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!reached()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        PumpEvents();
        wxMilliSleep(10);
    }
    return true;
}

// The example project opened from a copy of its own, the main window in front.
class ViewSwitchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        fs::copy_file(fs::path(ApplicationFolder) / "Projects" / "Appartamento.vop", m_file);
        frame.SetSize(1280, 860);
        frame.Raise();
        PumpEvents();
        ASSERT_TRUE(document.OpenDocumentFile(m_file));
        ASSERT_TRUE(WaitFor([&] { return document.GetViewId() == VIEW_PROPERTIES; }));
    }

    // A click on the view's item in the project tree, as the user picks it, and the wait for the
    // central view to show it; the tree keeps the focus the click gave it.
    void PickInTree(int nViewId)
    {
        ASSERT_TRUE(ClickProjectTreeItem(frame, nViewId));
        ASSERT_TRUE(WaitFor([&] { return document.GetViewId() == nViewId; })) << nViewId;
        PumpEvents();
    }

    // The item the project tree highlights.
    int HighlightedView()
    {
        CVoProjectTreeCtrl& tree = ProjectTree(frame);
        return tree.GetSelection().IsOk() ? tree.GetItemValue(tree.GetSelection()) : 0;
    }

    // Ctrl+S as the user types it, wherever the focus is, and the wait for the file it writes.
    bool SavedByKeys()
    {
        fs::remove(m_file);
        wxUIActionSimulator sim;
        sim.KeyDown('S', wxMOD_CONTROL);
        sim.KeyUp('S', wxMOD_CONTROL);
        return WaitFor([&] { return fs::exists(m_file); });
    }

    CVoPropertyList& BarList() { return frame.GetPropertiesBar().GetListWindow().GetList(); }

    // One folder a test: the tests run side by side.
    static fs::path TestFolder()
    {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        std::replace(name.begin(), name.end(), '/', '_');
        return fs::path(PLANTORA_TEST_OUTPUT) / "view-switch" / name;
    }

    const fs::path m_folder = TestFolder();
    const fs::path m_file = m_folder / "Appartamento.vop";
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
};

class ViewSwitchKeys : public ViewSwitchWindow, public ::testing::WithParamInterface<int> {};

// The first key after a view picked in the tree reaches the frame's accelerators, where the
// click left the focus.
TEST_P(ViewSwitchKeys, TheFirstCtrlSAfterAViewPickedInTheTreeSaves)
{
    PickInTree(GetParam());
    EXPECT_TRUE(SavedByKeys()) << "the first Ctrl+S wrote nothing";
    EXPECT_FALSE(document.IsModified());
    EXPECT_GT(SaveStep(frame, "view-switch-saved-" + std::to_string(GetParam())), 8u);
    // Once more, from a view picked after the first.
    PickInTree(VIEW_INSTALLATION_TREE);
    EXPECT_TRUE(SavedByKeys()) << "a Ctrl+S after a second pick wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(Views, ViewSwitchKeys,
                         ::testing::Values(VIEW_INSTALLATION_DRAWINGS, VIEW_INSTALLATION_TREE, VIEW_CIRCUIT_TREE,
                                           VIEW_CABINET_DRAWINGS));

// Counts the print dialogs that open and cancels every dialog before the toolkit shows it.
class PrintDialogCounter final : public ScopedDialogHook {
public:
    int printDialogs = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxPrintDialogBase*>(dialog) != nullptr)
            ++printDialogs;
        return wxID_CANCEL;
    }
};

// The first Ctrl+P after the drawings picked in the tree asks for the printer, as the menu's
// Print does.
TEST_F(ViewSwitchWindow, TheFirstCtrlPAfterTheDrawingsPickedInTheTreePrints)
{
    PickInTree(VIEW_INSTALLATION_DRAWINGS);
    PrintDialogCounter user;
    wxUIActionSimulator sim;
    sim.KeyDown('P', wxMOD_CONTROL);
    sim.KeyUp('P', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return user.printDialogs == 1; })) << "the first Ctrl+P printed nothing";
    PumpEvents();
    EXPECT_EQ(user.printDialogs, 1);
    EXPECT_EQ(document.GetViewId(), VIEW_INSTALLATION_DRAWINGS);
}

// A cut-short file refused while a drawing is shown: the drawing stays, the tree highlights it,
// and the keys reach the frame as before.
TEST_F(ViewSwitchWindow, ARefusedOpenLeavesTheDrawingTheTreeHighlights)
{
    PickInTree(VIEW_INSTALLATION_DRAWINGS);
    const std::string caption = frame.GetCaptionText();
    std::vector<char> bytes;
    {
        std::ifstream in(m_file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path cut = m_folder / "Troncato.vop";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    {
        StandInUser user({AnswerFileDialog(cut)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
        EXPECT_EQ(user.Opened(), 1u);
    }
    ASSERT_TRUE(WaitFor([&] { return prompts.Count() == 1; }));
    EXPECT_NE(prompts.Texts()[0].find("Troncato.vop"), std::string::npos) << prompts.Texts()[0];
    // The cause, which the platform writes, in the build's language as the message around it.
    const std::string prefix = ErrorText(IDS_ERR_PROJECT_UNREADABLE, cut,
                                         LoadResString(IDS_PLATFORM_ARCHIVE_FAILED_NAMED, {QuotedPath(cut), ""}));
    EXPECT_EQ(prompts.Texts()[0].rfind(prefix, 0), 0u) << prompts.Texts()[0];
    EXPECT_EQ(prompts.Texts()[0].find("Error in the archive"), std::string::npos) << prompts.Texts()[0];
    PumpEvents();
    EXPECT_EQ(document.GetViewId(), VIEW_INSTALLATION_DRAWINGS);
    EXPECT_EQ(HighlightedView(), VIEW_INSTALLATION_DRAWINGS);
    EXPECT_NE(FindPageView(frame.GetCentralView()), nullptr) << "the drawing is shown";
    EXPECT_EQ(frame.GetCaptionText(), caption);
    EXPECT_GT(SaveStep(frame, "view-switch-refused-open"), 8u);
    EXPECT_TRUE(SavedByKeys()) << "the keys reach the frame";
}

// After a switch the properties bar holds the rows of the new view's selection, none of the
// installation page the view before showed.
TEST_F(ViewSwitchWindow, ThePropertiesBarShowsTheNewViewsSelection)
{
    PickInTree(VIEW_INSTALLATION_DRAWINGS);
    ASSERT_TRUE(WaitFor([&] { return BarList().GetPropertyCount() > 0; }));
    const std::string page = DumpPropertyList(BarList());
    EXPECT_EQ(FindRow(BarList(), "PanelName"), nullptr) << page;

    // Nothing selected in the circuit tree: the bar shows the active panel's settings.
    PickInTree(VIEW_CIRCUIT_TREE);
    const std::string circuit = DumpPropertyList(BarList());
    EXPECT_NE(circuit, page);
    EXPECT_NE(FindRow(BarList(), "PanelName"), nullptr) << circuit;
    EXPECT_GT(SaveStep(frame, "view-switch-circuit-tree-properties"), 8u);

    // The project's properties are the central view itself; the bar is empty.
    PickInTree(VIEW_INSTALLATION_DRAWINGS);
    ASSERT_TRUE(WaitFor([&] { return DumpPropertyList(BarList()) == page; }));
    PickInTree(VIEW_PROPERTIES);
    EXPECT_EQ(BarList().GetPropertyCount(), 0u) << DumpPropertyList(BarList());
}

}  // namespace
