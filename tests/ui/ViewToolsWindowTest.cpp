/*
 * Drives the installation drawing view's tools through a running main frame: a menu command picks
 * the tool, made-up mouse events sent to the view work it, and the document's project is then read
 * to see what changed. The fixture opens the example project and looks up its page view, and its
 * helpers turn page coordinates into the pixel positions that the events carry. The tests assert
 * that the view was found before anything else, because the page and coordinate helpers
 * dereference it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "drawing/Data.h"
#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/Prompt.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

// The user who cancels every dialog the toolkit would show.
class CancellingUser final : public wxModalDialogHook {
public:
    CancellingUser() { Register(); }
    ~CancellingUser() override { Unregister(); }
    // The toolkit knows the hook by its address, so a copy would unregister itself without ever
    // having been registered.
    CancellingUser(const CancellingUser&) = delete;
    CancellingUser& operator=(const CancellingUser&) = delete;
    int opened = 0;

protected:
    // Any result but wxID_NONE keeps the dialog off the screen and becomes what ShowModal returns,
    // so the command under test sees a cancel at once instead of waiting for input.
    int Enter(wxDialog*) override
    {
        ++opened;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The example's installation drawings, with the view tools chosen from the command table and
// driven by the view's own mouse events.
class ViewToolsWindowTest : public ::testing::Test {
protected:
    ViewToolsWindowTest()
    {
        frame.SetSize(1280, 860);
        frame.Raise();
        // A fatal assertion cannot stand in a constructor, so a failed load is only recorded and
        // the set-up goes on.
        EXPECT_TRUE(document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
        document.SetViewId(-1);
        frame.OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
        PumpEvents();
        view = FindPageView(frame.GetCentralView());
    }

    // The first tag text of a selectable symbol on the page, and its object.
    int FindTagText(CPoint& tag)
    {
        for (const auto& object : Page().GetObjects()) {
            const CVoData* text = object->FindDataByID(DATAID_TAG_TEXT);
            // Asking for an id of 0 or more keeps -1 free to mean that nothing was found; in that
            // case tag is left as it was.
            if (text != nullptr && object->GetComponentID() >= 0 && object->IsSelectable()) {
                tag = static_cast<const CVoDataText*>(text)->GetReference();
                return object->GetComponentID();
            }
        }
        return -1;
    }
    // Looked up anew on each call, so that no test holds on to a page across a command that may
    // replace it.
    CVoPaper& Page() { return *document.m_project.GetPaper(view->GetPageIndex(), TREE_INSTALLATION); }
    CPoint Client(CPoint page)
    {
        // One pixel is enough: nothing is drawn, and the device context only carries the
        // page-to-pixel mapping that PreparePageDC sets up from the view's client size.
        auto dc = CCairoDC::CreateImage(1, 1);
        const wxSize size = view->GetClientSize();
        document.m_project.PreparePageDC(*dc, CRect(0, 0, size.x, size.y), view->GetPageIndex(), TREE_INSTALLATION);
        return dc->LPtoDP(page);
    }
    void Mouse(wxEventType type, CPoint point)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(point.x, point.y));
        // Motion events leave the flag alone, so a press, a move and a release report the button
        // as held, held and not held. Without this a move in mid-drag would look like a move with
        // no button down.
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP)
            m_bLeftHeld = type == wxEVT_LEFT_DOWN;
        event.SetLeftDown(m_bLeftHeld);
        event.SetEventObject(view);
        // The handlers run inside this call, so what they did directly can be checked on return;
        // only queued events wait for PumpEvents.
        view->GetEventHandler()->ProcessEvent(event);
    }
    void Click(CPoint point)
    {
        // As with a real mouse, the pointer reaches the point before the button goes down.
        Mouse(wxEVT_MOTION, point);
        Mouse(wxEVT_LEFT_DOWN, point);
        Mouse(wxEVT_LEFT_UP, point);
        PumpEvents();
    }
    void Shot(const std::string& name)
    {
        // Written, and neither blank nor uniform.
        EXPECT_GT(SavePaintedScreenshot(frame, name), 8u) << name;
    }

    // Members are built in this order and destroyed in reverse: the prompts are there before the
    // program starts and outlive it, and the two references below need the program to exist first.
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoBasePageView* view = nullptr;
    bool m_bLeftHeld = false;
};

TEST_F(ViewToolsWindowTest, ADraggedRectangleZoomsTheViewAndTheSelectToolComesBack)
{
    ASSERT_NE(view, nullptr);
    const double zoom = Page().GetZoom();
    RunMenuCommand(frame, ID_ZOOM_WINDOW);
    EXPECT_EQ(document.GetToolId(), TOOL_ZOOM);
    const CPoint from = Client(CPoint(3000 * UnitsPerMm, 2000 * UnitsPerMm));
    const CPoint to = Client(CPoint(7000 * UnitsPerMm, 5000 * UnitsPerMm));
    // The drag runs backwards, from the corner with the larger page coordinates through the
    // midpoint to the smaller one, so the tool gets the rectangle's corners in reverse order.
    Mouse(wxEVT_LEFT_DOWN, to);
    Mouse(wxEVT_MOTION, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    Mouse(wxEVT_MOTION, from);
    Mouse(wxEVT_LEFT_UP, from);
    PumpEvents();
    EXPECT_GT(Page().GetZoom(), zoom * 1.5);
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
    // Zooming changes how the page is shown, not the project's content.
    EXPECT_FALSE(document.IsModified());
    Shot("zoom-window");
}

TEST_F(ViewToolsWindowTest, TwoClicksMoveTheTagTextsOfASymbol)
{
    ASSERT_NE(view, nullptr);
    CPoint tag;
    const int id = FindTagText(tag);
    ASSERT_NE(id, -1);
    CVoComponent& component = *document.m_project.GetObject(id, TREE_INSTALLATION);
    const CPoint before = GetOffsetOfTags(component);
    RunMenuCommand(frame, ID_OFFSET_TAG_TEXT);
    EXPECT_EQ(document.GetToolId(), TOOL_OFFSET_TAG_TEXT);
    Click(Client(tag));
    EXPECT_EQ(document.m_project.GetSelectedId(TREE_INSTALLATION), id);
    const CPoint away = Client(tag + CPoint(400 * UnitsPerMm, 300 * UnitsPerMm));
    // No button is held between the two clicks, so the texts follow a plain move.
    Mouse(wxEVT_MOTION, away);
    Shot("tag-text-offset-dragging");
    Click(away);
    const CPoint moved = GetOffsetOfTags(component) - before;
    // Mouse positions are whole pixels, so the distance on the page cannot be exact: here 370 to
    // 430 mm passes.
    EXPECT_NEAR(moved.x, 400 * UnitsPerMm, 30 * UnitsPerMm);
    EXPECT_NEAR(moved.y, 300 * UnitsPerMm, 30 * UnitsPerMm);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.m_project.CanUndo(TREE_INSTALLATION));
}

TEST_F(ViewToolsWindowTest, AnUndoBetweenTheTwoClicksStillMovesTheTagTextsOfTheObject)
{
    ASSERT_NE(view, nullptr);
    CPoint tag;
    const int id = FindTagText(tag);
    ASSERT_NE(id, -1);
    // An earlier step to undo: the object turned and back.
    document.m_project.SetSelectedId(id, TREE_INSTALLATION);
    RunMenuCommand(frame, ID_ROTATE_RIGHT);
    RunMenuCommand(frame, ID_ROTATE_LEFT);
    PumpEvents();
    // Measured after the two turns, so that the difference at the end holds only what the tool
    // moved.
    const CPoint before = GetOffsetOfTags(*document.m_project.GetObject(id, TREE_INSTALLATION));
    RunMenuCommand(frame, ID_OFFSET_TAG_TEXT);
    Click(Client(tag));
    // The undo puts copies of every object and symbol in place of those the first click found.
    RunMenuCommand(frame, ID_EDIT_UNDO);
    PumpEvents();
    const CPoint away = Client(tag + CPoint(0, 500 * UnitsPerMm));
    Mouse(wxEVT_MOTION, away);
    Click(away);
    // Fetched again by id, since a reference taken before the undo would name an object that is no
    // longer in the project.
    const CPoint moved = GetOffsetOfTags(*document.m_project.GetObject(id, TREE_INSTALLATION)) - before;
    EXPECT_NEAR(moved.x, 0, 30 * UnitsPerMm);
    EXPECT_NEAR(moved.y, 500 * UnitsPerMm, 30 * UnitsPerMm);
}

TEST_F(ViewToolsWindowTest, ACancelledBackgroundImportLeavesThePageAndTheSelectTool)
{
    ASSERT_NE(view, nullptr);
    const std::size_t objects = Page().GetObjectCount();
    // Registered only after the fixture has started the program, so the count covers the import's
    // dialogs alone.
    CancellingUser user;
    RunMenuCommand(frame, ID_IMPORT_BACKGROUND);
    PumpEvents();
    // Exactly one: the command did get as far as its dialog, and the cancel ended it without a
    // second one.
    EXPECT_EQ(user.opened, 1);
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
    EXPECT_EQ(Page().GetObjectCount(), objects);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ViewToolsWindowTest, ACancelledPageDeletionKeepsThePageShownAndLeavesNoUndoStep)
{
    ASSERT_NE(view, nullptr);
    // Page indexes start at 0, so showing index 1 needs a second page.
    ASSERT_GE(document.m_project.GetInstallationPageCount(), 2);
    view->SetPageIndex(1);
    // With the history emptied first, an undo step found at the end can only come from the
    // deletion.
    document.m_project.ClearUndoRedo();
    // Queued before the command runs, because the question is asked while it runs.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    RunMenuCommand(frame, ID_DELETE_PAGE);
    PumpEvents();
    ASSERT_EQ(prompts.Entries().size(), 1u);
    EXPECT_EQ(document.m_project.GetInstallationPageCount(), 2);
    EXPECT_FALSE(document.m_project.CanUndo(TREE_INSTALLATION));
    EXPECT_FALSE(document.IsModified());
}

}  // namespace
