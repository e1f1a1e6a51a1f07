#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/ToolFactory.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DocumentWindow.h"
#include "support/ImageCompare.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/ExampleDrawings.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

// The example's installation drawings in the program's own window, with the document window the
// program installs: a drag the select tool starts runs the toolkit's own drag loop.
class InstallationPageWindowTest : public ::testing::Test {
protected:
    InstallationPageWindowTest() { view = ShowExampleDrawings(program.Frame(), program.Document()); }

    CVoProject& Project() { return program.Document().m_project; }
    const CVoPaper& Page() { return *Project().GetPaper(view->GetPageIndex(), TREE_INSTALLATION); }
    // The client point of a page point of the view's page.
    CPoint Client(CPoint page)
    {
        auto dc = CCairoDC::CreateImage(1, 1);
        const wxSize size = view->GetClientSize();
        Project().PreparePageDC(*dc, CRect(0, 0, size.x, size.y), view->GetPageIndex(), TREE_INSTALLATION);
        return dc->LPtoDP(page);
    }
    CPoint CentreOf(int nID)
    {
        CRect rect = Page().FindSymbolInstance(nID)->GetBoundingRect();
        rect.NormalizeRect();
        return Client(rect.CenterPoint());
    }
    bool Inside(CPoint point)
    {
        const wxSize size = view->GetClientSize();
        return point.x > 20 && point.y > 20 && point.x < size.x - 20 && point.y < size.y - 20;
    }
    // The page as the view draws it now, written into the test output folder. The screen itself
    // is no witness here: under the virtual server the window is not painted again after the
    // toolkit's drag loop.
    void Shot(const std::string& name)
    {
        const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "installation-page";
        fs::create_directories(folder);
        const std::string path = (folder / name).string();
        ASSERT_TRUE(image_compare::SavePng(view->RenderFrameImage(), path));
        EXPECT_GT(DistinctColours(wxImage(path)), 8u) << name;
    }

    StartedProgram program;
    RecordingPrompt prompts;
    CVoBasePageView* view = nullptr;
};

class InstallationPageDragTest : public InstallationPageWindowTest, public ::testing::WithParamInterface<bool> {};

// A symbol dragged by the server's pointer moves to where the button is released; with Ctrl held
// the drop makes a copy there and the original stays. Either is one undo step.
TEST_P(InstallationPageDragTest, ARealDragMovesASymbolAndWithCtrlCopiesIt)
{
    const bool copy = GetParam();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetTool(TOOL_SELECT));
    int id = -1;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects) {
        if (object->GetDeviceType() != DEVTYPE_CONSUMER || Page().FindSymbolInstance(objectId) == nullptr)
            continue;
        const CPoint centre = CentreOf(objectId);
        if (Inside(centre) && Inside(CPoint(centre.x + 90, centre.y + 60))) {
            id = objectId;
            break;
        }
    }
    ASSERT_NE(id, -1) << "a socket or a switch shown with room beside it";
    const CPoint from = CentreOf(id);
    const CPoint to(from.x + 90, from.y + 60);
    const CPoint reference = Page().FindSymbolInstance(id)->GetReferencePoint();
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    const std::size_t undo = Project().m_arrUndo.size();
    const int assembly = Project().m_mapInstallationObjects.at(id)->GetAssemblyID();

    view->SetFocus();
    PumpEvents();
    EXPECT_TRUE(
        RunRealDrag(view->ClientToScreen(wxPoint(from.x, from.y)), view->ClientToScreen(wxPoint(to.x, to.y)), copy));
    PumpEvents();
    EXPECT_EQ(Project().m_arrUndo.size(), undo + 1);
    EXPECT_TRUE(program.Document().IsModified());
    // The symbol that stands where the drop was: the moved one, or the copy.
    int dropped = -1;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects) {
        if (object->GetAssemblyID() != assembly || Page().FindSymbolInstance(objectId) == nullptr)
            continue;
        const CPoint centre = CentreOf(objectId);
        if (std::abs(centre.x - to.x) <= 15 && std::abs(centre.y - to.y) <= 15)
            dropped = objectId;
    }
    ASSERT_NE(dropped, -1) << "a symbol where the button was released";
    if (copy) {
        EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects + 1);
        EXPECT_NE(dropped, id);
        ASSERT_NE(Page().FindSymbolInstance(id), nullptr);
        EXPECT_EQ(Page().FindSymbolInstance(id)->GetReferencePoint(), reference) << "the original stays";
    } else {
        EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects);
        EXPECT_EQ(dropped, id);
    }
    Shot(copy ? "drag-copy.png" : "drag-move.png");
}

INSTANTIATE_TEST_SUITE_P(Drags, InstallationPageDragTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Copy" : "Move"; });

// The page commands chosen from the frame's menu reach the page view shown, each as one undo
// step that marks the project: a new page comes last, the page shown moves back and forward, and
// the page the view shows is deleted after its question.
TEST_F(InstallationPageWindowTest, ThePageCommandsFromTheMenuAddMoveAndDeletePages)
{
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = program.Frame();
    // Each page told by its objects, in the project's order.
    const auto order = [&] {
        std::vector<std::size_t> counts;
        for (int i = 0; i < Project().GetInstallationPageCount(); ++i)
            counts.push_back(Project().GetPaper(i, TREE_INSTALLATION)->GetObjectCount());
        return counts;
    };
    const std::vector<std::size_t> before = order();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_NE(before[0], before[1]) << "the two pages can be told apart";
    // The command on the page shown first; -1 keeps the page the view shows.
    const auto run = [&](int nCommand, int nShownFirst) {
        ASSERT_NE(GetDocumentWindow(), nullptr);
        // The tabs of a changed page count are made anew after the edit: the page is shown after.
        PumpEvents();
        if (nShownFirst >= 0) {
            GetDocumentWindow()->ShowPageOfView(nShownFirst);
            PumpEvents();
        }
        ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
        if (nShownFirst >= 0) {
            ASSERT_EQ(FindPageView(frame.GetCentralView())->GetPageIndex(), nShownFirst);
        }
        const std::size_t undo = Project().m_arrUndo.size();
        program.Document().SetModifiedFlag(false);
        ASSERT_TRUE(IsEnabled(frame, nCommand)) << nCommand;
        RunMenuCommand(frame, nCommand);
        PumpEvents();
        EXPECT_EQ(Project().m_arrUndo.size(), undo + 1) << nCommand;
        EXPECT_TRUE(program.Document().IsModified()) << nCommand;
    };
    run(ID_NEW_PAGE, 0);
    const std::vector<std::size_t> added = order();
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(std::vector<std::size_t>(added.begin(), added.begin() + 2), before) << "the new page comes last";
    run(ID_PAGE_BACKWARD, 2);
    EXPECT_EQ(order(), (std::vector<std::size_t>{added[0], added[2], added[1]}));
    run(ID_PAGE_FORWARD, 1);
    EXPECT_EQ(order(), added);
    // The page the view shows after the move goes.
    const int shown = FindPageView(frame.GetCentralView())->GetPageIndex();
    std::vector<std::size_t> left = added;
    left.erase(left.begin() + shown);
    prompts.QueueAnswer(PromptAnswer::Ok);
    run(ID_DELETE_PAGE, -1);
    EXPECT_EQ(order(), left);
    EXPECT_EQ(prompts.Count(), 1u) << "only the deletion asks";
}

}  // namespace
