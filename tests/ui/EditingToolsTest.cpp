/*
 * Works the select, add, copy and cut tools, the clipboard and undo on the example project in the
 * running program, by events handed straight to the page view. The fixture starts the program,
 * shows the example and puts DropAtPoint before the frame's document window, so a drag started by
 * a tool returns as an immediate drop with the point and effect the test set beforehand. Results
 * are read from the project and from the symbols on its pages. The fixture's view and the one in
 * DropAtPoint have to be the same page view, so a test that changes tabs updates both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/clipbrd.h>

#include "catalog/CatalogAssemblies.h"
#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/FuncToolAdd.h"
#include "editing/FuncToolSelect.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DataObject.h"
#include "platform/DocumentWindow.h"
#include "platform/IdArrayPayload.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/Clipboard.h"
#include "ui/Commands.h"
#include "ui/ExampleDrawings.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"

namespace fs = std::filesystem;

namespace {

// The bytes of a drag as the toolkit hands them to the drop target.
class DraggedBytes final : public IDataObject {
public:
    DraggedBytes(std::string strFormat, std::vector<std::uint8_t> bytes)
        : m_strFormat(std::move(strFormat)), m_bytes(std::move(bytes))
    {
    }
    // Offers the single format it was made with.
    bool IsDataAvailable(std::string_view strFormat) const override { return strFormat == m_strFormat; }
    std::vector<std::uint8_t> GetData(std::string_view strFormat) const override
    {
        // Another format gives an empty vector rather than an error.
        return IsDataAvailable(strFormat) ? m_bytes : std::vector<std::uint8_t>();
    }

private:
    std::string m_strFormat;
    std::vector<std::uint8_t> m_bytes;
};

// The frame's document window, but a drag the select tool starts ends at once on the view's drop
// target at the chosen point, with the chosen effect: the system's drag loop would wait for a
// hand on the mouse.
class DropAtPoint final : public IDocumentWindow {
public:
    // Keeps only a reference, so the frame's window has to stay alive elsewhere while this one is
    // installed; the fixture holds it in m_frameWindow.
    explicit DropAtPoint(IDocumentWindow& frame) : m_frame(frame) {}
    // Not owned. DoDragDrop uses it without a null test, so it has to be set before a drag and
    // changed when another tab's view takes over.
    CVoBasePageView* view = nullptr;
    // In client pixels of the view, and set before the motion that starts the drag, because the
    // drop happens inside that event.
    CPoint dropPoint;
    // Used twice: given to the drop target and, when the drop is accepted, returned to the tool as
    // the outcome. It stays in force for later drags until changed.
    unsigned effect = DROPEFFECT_MOVE;
    // Counts the drags begun, whether or not their drop was accepted.
    int drags = 0;

    std::optional<std::filesystem::path> ShowFileDialog(const FileDialogOptions& o) override
    {
        return m_frame.ShowFileDialog(o);
    }
    void PostCommand(int n) override { m_frame.PostCommand(n); }
    void SendCommand(int n) override { m_frame.SendCommand(n); }
    bool HasView() const override { return m_frame.HasView(); }
    void BeginViewSwitch() override { m_frame.BeginViewSwitch(); }
    void ReplaceView(const ViewRequest& r, const std::string& t) override { m_frame.ReplaceView(r, t); }
    void SetCaption(const std::string& c) override { m_frame.SetCaption(c); }
    void EndViewSwitch() override { m_frame.EndViewSwitch(); }
    void BeginWaitCursor() override { m_frame.BeginWaitCursor(); }
    void EndWaitCursor() override { m_frame.EndWaitCursor(); }
    void UpdateAllViews() override { m_frame.UpdateAllViews(); }
    void ShowDocumentTitle(const std::string& t, bool m) override { m_frame.ShowDocumentTitle(t, m); }
    void SetCursor(CursorShape s) override { m_frame.SetCursor(s); }
    void SetCursorToViewPoint(CPoint p) override { m_frame.SetCursorToViewPoint(p); }
    // Plays a whole drag within one call: the bytes are wrapped, the view is entered and dropped
    // on, and the effect is returned, or DROPEFFECT_NONE if the view refuses. The effects allowed
    // by the caller are ignored, so the test's choice decides alone.
    unsigned DoDragDrop(std::string_view strFormat, const std::vector<std::uint8_t>& bytes, unsigned) override
    {
        ++drags;
        const DraggedBytes data{std::string(strFormat), bytes};
        // No key is really held, so a copy is announced by passing MK_CONTROL as the key state.
        view->OnDragEnter(data, effect == DROPEFFECT_COPY ? unsigned{MK_CONTROL} : 0u, dropPoint);
        return view->OnDrop(data, effect, dropPoint) ? effect : DROPEFFECT_NONE;
    }
    void ShowPageOfView(int n) override { m_frame.ShowPageOfView(n); }
    IPropertyListWindow* GetPropertyListWindow() override { return m_frame.GetPropertyListWindow(); }

private:
    IDocumentWindow& m_frame;
};

void SaveShot(wxTopLevelWindow& window, const std::string& name)
{
    // A saved picture is also a check: it fails when the returned number is 8 or less.
    EXPECT_GT(SavePaintedScreenshot(window, name), 8u) << name;
}

class EditingToolsTest : public ::testing::Test {
protected:
    EditingToolsTest()
    {
        // A fatal assertion cannot be used in a constructor, so a missing view only ends the setup
        // here; each test asserts the view before using it.
        view = ShowExampleDrawings(frame, document);
        if (view == nullptr)
            return;
        // The plain pointer is kept so tests can set the drop, while ownership passes to
        // SetDocumentWindow below. The wrapper takes its reference to the current window before
        // the swap.
        drop = new DropAtPoint(*GetDocumentWindow());
        drop->view = view;
        // The window replaced is returned and kept, since the wrapper forwards to it.
        m_frameWindow = SetDocumentWindow(std::unique_ptr<IDocumentWindow>(drop));
    }
    ~EditingToolsTest() override
    {
        // Empty when the setup ended early. Otherwise the frame's window goes back while the
        // program still runs, because the fixture's members are destroyed only after this body.
        if (m_frameWindow)
            SetDocumentWindow(std::move(m_frameWindow));
    }

    CVoProject& Project() { return document.m_project; }
    int Page() const { return view->GetPageIndex(); }
    // The client point of a page point of the view's page.
    CPoint Client(CPoint page)
    {
        // One pixel is enough, as nothing is drawn: the mapping comes from the rectangle of the
        // client's size passed to PreparePageDC.
        auto dc = CCairoDC::CreateImage(1, 1);
        const wxSize size = view->GetClientSize();
        Project().PreparePageDC(*dc, CRect(0, 0, size.x, size.y), Page(), TREE_INSTALLATION);
        return dc->LPtoDP(page);
    }
    CPoint ClientOf(int nID)
    {
        const CVoDataCollection* symbol = Project().GetPaper(Page(), TREE_INSTALLATION)->FindSymbolInstance(nID);
        CRect rect = symbol->GetBoundingRect();
        rect.NormalizeRect();
        return Client(rect.CenterPoint());
    }
    // Handled before the call returns and without moving the system's pointer. Nothing is pumped,
    // so a test can look at the state between press, motion and release.
    void Mouse(wxEventType type, CPoint point, bool bCtrl = false, bool bShift = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(point.x, point.y));
        event.SetControlDown(bCtrl);
        event.SetShiftDown(bShift);
        // Remembers the button between events, so a motion after a press reports it as held, as in
        // a real drag. Press and motion give true; the release clears it before the event is sent.
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP)
            m_bLeftHeld = type == wxEVT_LEFT_DOWN;
        event.SetLeftDown(m_bLeftHeld);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }
    void Click(CPoint point, bool bCtrl = false)
    {
        // Press and release at the same point, so the select tool sees no drag.
        Mouse(wxEVT_LEFT_DOWN, point, bCtrl);
        Mouse(wxEVT_LEFT_UP, point, bCtrl);
        PumpEvents();
    }
    void Tab()
    {
        wxKeyEvent key(wxEVT_CHAR);
        // Both codes are filled in, so a handler reading either one sees the Tab.
        key.m_keyCode = WXK_TAB;
        key.m_uniChar = WXK_TAB;
        key.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(key);
    }
    int Selected() { return Project().GetSelectedId(TREE_INSTALLATION); }
    // The installation objects of the type on the view's page, in ID order.
    std::vector<int> OnPage(DeviceType type)
    {
        std::vector<int> found;
        const CVoPaper* page = Project().GetPaper(Page(), TREE_INSTALLATION);
        for (const auto& [id, object] : Project().m_mapInstallationObjects) {
            // The project's map covers the objects of all installation pages, so the page's
            // symbols decide which belong here.
            if (object->GetDeviceType() == type && page->FindSymbolInstance(id) != nullptr)
                found.push_back(id);
        }
        return found;
    }
    // A point of the object's symbol where a click picks that object.
    bool FindPickPoint(int nID, CPoint& point)
    {
        const CVoDataCollection* symbol = Project().GetPaper(Page(), TREE_INSTALLATION)->FindSymbolInstance(nID);
        CRect rect = symbol->GetBoundingRect();
        // Orders the edges first, so that the width multiplied below is not negative.
        rect.NormalizeRect();
        const wxSize size = view->GetClientSize();
        for (const double f : {0.5, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9}) {
            point = Client({rect.left + static_cast<int>(rect.Width() * f), rect.CenterPoint().y});
            auto dc = CCairoDC::CreateImage(1, 1);
            // Each try starts without a selection, so the hit of the previous one cannot affect
            // it.
            Project().SetSelectedId(ID_NONE, TREE_INSTALLATION);
            const CVoComponent* hit =
                Project().SelectObjectAt(*dc, CRect(0, 0, size.x, size.y), Page(), TREE_INSTALLATION, point);
            // The middle of the bounds may miss the symbol's lines or pick a neighbour, so only
            // the wanted object counts.
            if (hit != nullptr && Project().GetObjectId(hit, TREE_INSTALLATION) == nID) {
                Project().SetSelectedId(ID_NONE, TREE_INSTALLATION);
                return true;
            }
        }
        // No point picked the object; the output then holds the last point tried.
        return false;
    }
    // Returns the first assembly that fits, or -1. With DEVGROUP_UNDEFINED the group is not
    // compared, so the device type alone decides.
    int FindAssembly(DeviceType type, DeviceGroup group = DEVGROUP_UNDEFINED)
    {
        for (const auto& [id, assembly] : Project().m_mapAssemblies) {
            if (assembly->GetDeviceType() == type &&
                (group == DEVGROUP_UNDEFINED || assembly->GetDeviceGroup() == group))
                return id;
        }
        return -1;
    }

    // The order of these members matters. The recorder is made before the program starts and
    // destroyed after it ends, so it can catch prompts at both times; frame and document refer
    // into program and have to follow it.
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoBasePageView* view = nullptr;
    // Owned by the installed document window, so it is valid only until the destructor puts the
    // frame's own window back.
    DropAtPoint* drop = nullptr;
    bool m_bLeftHeld = false;

private:
    // Holds the frame's own window while the wrapper stands in for it.
    std::unique_ptr<IDocumentWindow> m_frameWindow;
};

TEST_F(EditingToolsTest, SelectMoveCopyAddCutAndTheClipboardOnTheExample)
{
    ASSERT_NE(view, nullptr);
    const std::vector<int> consumers = OnPage(DEVTYPE_CONSUMER);
    ASSERT_GE(consumers.size(), 2u);
    CPoint first, second;
    ASSERT_TRUE(FindPickPoint(consumers[0], first));
    ASSERT_TRUE(FindPickPoint(consumers[1], second));

    // Click, Ctrl-click, and a Shift band over both.
    Click(first);
    EXPECT_EQ(Selected(), consumers[0]);
    Click(second, true);
    EXPECT_EQ(Selected(), ID_MULTIPLE_SELECTION);
    EXPECT_EQ(Project().GetSelectionCount(), 2);
    // The band's corners lie 15 pixels outside both picks: for picks at (100, 200) and (160, 120)
    // it runs from (85, 105) to (175, 215).
    const CPoint from(std::min(first.x, second.x) - 15, std::min(first.y, second.y) - 15);
    const CPoint to(std::max(first.x, second.x) + 15, std::max(first.y, second.y) + 15);
    Mouse(wxEVT_LEFT_DOWN, from, false, true);
    Mouse(wxEVT_MOTION, to, false, true);
    PumpEvents();
    // Taken between motion and release, while the band is still open.
    SaveShot(frame, "editing-band");
    Mouse(wxEVT_LEFT_UP, to, false, true);
    PumpEvents();
    EXPECT_EQ(Selected(), ID_MULTIPLE_SELECTION);
    // The band may also cover other objects, so two is only the least.
    EXPECT_GE(Project().GetSelectionCount(), 2);

    // A press moved 5 pixels is a click, 6 pixels a drag: the drop moves the object there.
    ASSERT_TRUE(FindPickPoint(consumers[0], first));
    // The search for the pick point cleared the multiple selection, and this click leaves one
    // object selected for the drag.
    Click(first);
    ASSERT_EQ(Selected(), consumers[0]);
    const CPoint before =
        Project().GetPaper(Page(), TREE_INSTALLATION)->FindSymbolInstance(consumers[0])->GetReferencePoint();
    drop->dropPoint = {first.x + 80, first.y + 40};
    Mouse(wxEVT_LEFT_DOWN, first);
    Mouse(wxEVT_MOTION, {first.x + 5, first.y});
    EXPECT_EQ(drop->drags, 0);
    Mouse(wxEVT_MOTION, {first.x + 6, first.y});
    Mouse(wxEVT_LEFT_UP, {first.x + 6, first.y});
    PumpEvents();
    // The one drag ran inside the second motion; the release after it started no other.
    ASSERT_EQ(drop->drags, 1);
    EXPECT_EQ(Selected(), consumers[0]);
    const CPoint after =
        Project().GetPaper(Page(), TREE_INSTALLATION)->FindSymbolInstance(consumers[0])->GetReferencePoint();
    // Checks that the object moved, not the exact place of the drop.
    EXPECT_NE(after, before);
    EXPECT_TRUE(document.IsModified());

    // With Ctrl the drop copies.
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    CPoint moved;
    // Searched again, because the drop has moved the symbol away from the earlier point.
    ASSERT_TRUE(FindPickPoint(consumers[0], moved));
    Click(moved);
    drop->effect = DROPEFFECT_COPY;
    drop->dropPoint = {moved.x - 60, moved.y + 60};
    // Ctrl is set on the mouse events as well as through the copy effect, so the tool and the drop
    // target see the same key.
    Mouse(wxEVT_LEFT_DOWN, moved, true);
    Mouse(wxEVT_MOTION, {moved.x + 10, moved.y}, true);
    Mouse(wxEVT_LEFT_UP, {moved.x + 10, moved.y}, true);
    PumpEvents();
    EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects + 1);
    drop->effect = DROPEFFECT_MOVE;

    // The example has no wall objects (its walls are the floor plans' lines); the handles and
    // the resize are the select tool's headless tests'.
    const CPoint onWall = first;

    // Add: Tab four times is back at 0 degrees; the preview over a wall.
    int socket = FindAssembly(DEVTYPE_CONSUMER, DEVGROUP_SOCKET_OUTLET);
    ASSERT_GE(socket, 0);
    // Set before the tool is chosen, so the tool finds the socket as the assembly to add.
    ScopedOverride<int> adding{AssemblyToAdd, socket};
    ASSERT_TRUE(view->SetTool(TOOL_ADD));
    auto* add = dynamic_cast<CVoFuncToolAdd*>(document.GetFuncTool());
    ASSERT_NE(add, nullptr);
    for (int i = 0; i < 4; ++i)
        Tab();
    // Four steps of 90 degrees make 360, which is given as 0 again.
    EXPECT_EQ(add->GetChosenAngle(), 0.0f);
    Mouse(wxEVT_MOTION, onWall);
    PumpEvents();
    SaveShot(frame, "editing-add-preview-over-plan");

    // A socket placed at 90 degrees takes its tag on the right.
    Tab();
    const std::size_t beforeAdd = Project().m_mapInstallationObjects.size();
    // The middle of the client area; the copy below goes 50 pixels further in both directions,
    // clear of the socket placed here.
    const CPoint free(view->GetClientSize().x / 2, view->GetClientSize().y / 2);
    Mouse(wxEVT_MOTION, free);
    Click(free);
    ASSERT_EQ(Project().m_mapInstallationObjects.size(), beforeAdd + 1);
    // Adding selects the new object, which is how its ID is found.
    const CVoComponent* placed = Project().GetObject(Selected(), TREE_INSTALLATION);
    ASSERT_NE(placed, nullptr);
    // The fifth Tab in all, one step beyond the full turn.
    EXPECT_EQ(placed->GetAngle(), 90.0);
    EXPECT_EQ(placed->GetProperty("PositionOfTags"), "1");

    // Copy on this page; Cut from page 1 to page 2.
    view->SetTool(TOOL_SELECT);
    Project().SetSelectedId(consumers[1], TREE_INSTALLATION);
    RunMenuCommand(frame, ID_EDIT_COPY);
    // The command copies nothing yet: it changes to the copy tool, and the next click on the page
    // places the copy.
    EXPECT_EQ(document.GetToolId(), TOOL_COPY);
    const std::size_t beforeCopy = Project().m_mapInstallationObjects.size();
    Click({free.x + 50, free.y + 50});
    EXPECT_EQ(Project().m_mapInstallationObjects.size(), beforeCopy + 1);
    view->SetTool(TOOL_SELECT);
    Project().SetSelectedId(consumers[1], TREE_INSTALLATION);
    RunMenuCommand(frame, ID_EDIT_CUT);
    // The object goes to its new page only with the click made there, so the tool has to survive
    // the change of tab.
    EXPECT_EQ(document.GetToolId(), TOOL_CUT);
    auto* tabs = dynamic_cast<CVoPageTabView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    // Counts from zero, so this is the second page.
    ASSERT_TRUE(tabs->ShowPage(1));
    PumpEvents();
    // Each page has a view of its own on its tab; the tool goes on on the second page's.
    view = tabs->GetPageView();
    ASSERT_NE(view, nullptr);
    // The wrapper needs the new view too, or a later drag would drop on the first page's view.
    drop->view = view;
    Click(free);
    // The same ID is now found on the second page and no longer on the first: the object was
    // moved, not made anew.
    EXPECT_EQ(Project().GetPaper(0, TREE_INSTALLATION)->FindSymbolInstance(consumers[1]), nullptr);
    EXPECT_NE(Project().GetPaper(1, TREE_INSTALLATION)->FindSymbolInstance(consumers[1]), nullptr);
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);

    // Copy and paste through the system clipboard: an assembly pasted at the selected node
    // becomes a new object below it; objects another process copied are refused with one message.
    ASSERT_TRUE(PutIdsOnClipboard(ClipboardFormatAssemblyIds, {socket}));
    // The selected object is the node below which the paste puts the new one.
    Project().SetSelectedId(consumers[1], TREE_INSTALLATION);
    const std::size_t beforePaste = Project().m_mapInstallationObjects.size();
    EXPECT_TRUE(view->PasteFrom(CClipboardData()));
    EXPECT_EQ(Project().m_mapInstallationObjects.size(), beforePaste + 1);
    {
        // The block closes the clipboard again when the locker goes, so the paste below can open
        // it.
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        const std::vector<std::uint32_t> ids{static_cast<std::uint32_t>(consumers[0])};
        // The sender differs from the current one by 1, which makes the IDs look like another
        // process's. The clipboard takes ownership of the data object, hence the release.
        wxTheClipboard->SetData(
            CreateClipboardDataSource(ClipboardFormatComponentIds,
                                      IdArrayPayload::Encode(ids, IdArrayPayload::CurrentSender() + 1))
                .release());
    }
    // The recorder has been collecting since the program started, so the refusal is measured
    // against the count taken here.
    const std::size_t messages = prompts.Count();
    EXPECT_FALSE(view->PasteFrom(CClipboardData()));
    ASSERT_EQ(prompts.Count(), messages + 1);
    EXPECT_EQ(prompts.Texts().back(), LoadResString(IDS_ERR_CLIPBOARD_OTHER_PROGRAM));
}

// The example's walls are its floor plans' lines: a wall object of the catalog is added for the
// resize, then dragged by its left handle with the mouse, as the user does.
TEST_F(EditingToolsTest, AWallIsResizedByItsLeftHandleOnTheExample)
{
    ASSERT_NE(view, nullptr);
    std::string wallPart;
    // The first wall found is kept, since a name already set ends the test early; entries without
    // a record are passed over.
    for (const auto& [partnumber, record] : PartsCatalogMap)
        if (wallPart.empty() && record && record->GetProperty("DeviceType") == "BuildingWall")
            wallPart = partnumber;
    ASSERT_FALSE(wallPart.empty());
    const int assembly = CreateAssemblyFromCatalog(wallPart, {}, Project());
    ASSERT_GE(assembly, 0);
    // The wall has to land on the page on view, because its symbol is looked up and clicked there.
    Project().m_nCurrentInstallationPage = Page();
    const CVoNode* node = Project().AddInstallationObject(static_cast<std::uint16_t>(assembly), -1);
    ASSERT_NE(node, nullptr);
    const int wall = node->GetID();
    CVoPaper& page = *Project().GetPaper(Page(), TREE_INSTALLATION);
    CVoDataCollection* symbol = page.FindSymbolInstance(wall);
    ASSERT_NE(symbol, nullptr);
    const CPoint reference = symbol->GetReferencePoint();
    const CSize size = page.GetPageSize();
    // Offset moves by a distance, so the present reference point is subtracted from the wanted
    // place, a third across and an eighth down. On a page 300 wide, a reference at 40 moves by 100
    // - 40 = 60.
    symbol->Offset(size.cx / 3 - reference.x, size.cy / 8 - reference.y);
    // The symbol was moved directly on the page, so the view has to be told to draw it again.
    view->Invalidate();
    view->Refresh();
    PumpEvents();

    CPoint onWall;
    ASSERT_TRUE(FindPickPoint(wall, onWall));
    Click(onWall);
    ASSERT_EQ(Selected(), wall);
    view->Invalidate();
    view->Refresh();
    // Paints at once, so the selected wall is drawn before its handles are asked for.
    view->Update();
    PumpEvents();
    auto* select = dynamic_cast<CVoFuncToolSelect*>(document.GetFuncTool());
    ASSERT_NE(select, nullptr);
    // Four handles are expected; the one at index 2 is the left one dragged below.
    ASSERT_EQ(select->GetHandleRects().size(), 4u);
    EXPECT_EQ(Project().GetShownPropertyObjectType(), OBJECT_COMPONENT) << "the bar shows the wall";
    SaveShot(frame, "editing-wall-handles");

    // Looks the symbol up on every call instead of keeping a pointer across the resize.
    const auto bounds = [&] {
        CRect rect = Project().GetPaper(Page(), TREE_INSTALLATION)->FindSymbolInstance(wall)->GetBoundingRect();
        rect.NormalizeRect();
        return rect;
    };
    const CRect before = bounds();
    // A copy of the text, compared after the resize and again after the undo.
    const std::string length = Project().GetObject(wall, TREE_INSTALLATION)->GetProperty("Length");
    const CPoint handle = select->GetHandleRects()[2].CenterPoint();
    Mouse(wxEVT_LEFT_DOWN, handle);
    // The press on the handle alone starts the resize, before any motion.
    ASSERT_TRUE(select->IsResizing());
    // Six motions of 10 pixels each, ending at -60, where the button is released.
    for (int dx = -10; dx >= -60; dx -= 10)
        Mouse(wxEVT_MOTION, {handle.x + dx, handle.y});
    Mouse(wxEVT_LEFT_UP, {handle.x - 60, handle.y});
    PumpEvents();
    const CRect after = bounds();
    // Allows a fiftieth of the old width: 100 units for a wall 5000 wide.
    EXPECT_NEAR(after.right, before.right, before.Width() / 50) << "the right edge stays";
    EXPECT_LT(after.left, before.left) << "the wall grows to the left";
    EXPECT_NE(Project().GetObject(wall, TREE_INSTALLATION)->GetProperty("Length"), length);
    EXPECT_TRUE(document.IsModified());

    // One undo takes back the whole drag, although it was made of six motions.
    frame.OnUndo();
    PumpEvents();
    // Fetched again by its ID, as a pointer from before the undo may no longer be valid.
    ASSERT_NE(Project().GetObject(wall, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(Project().GetObject(wall, TREE_INSTALLATION)->GetProperty("Length"), length);
}

}  // namespace
