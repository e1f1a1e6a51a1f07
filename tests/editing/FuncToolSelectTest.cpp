/*
 * Drives the select, add, copy and cut tools with made-up pointer and key events, then checks the
 * project's selection, its objects and symbols, and the pixels drawn. Page points in millimetres
 * pass through Client to become client pixels, which Press, Move and Release hand to the tool in
 * the order a user would cause them. The select tool, the project and the global PageScreenImage
 * carry state from one event to the next, so the order of the calls is part of each test. The
 * preview tests play one event sequence through different device contexts and compare the pictures
 * byte for byte. The placing tools take their assembly from the global AssemblyToAdd or from the
 * selected object, and must be started before a click places anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/ClipboardFormats.h"
#include "editing/FuncToolAdd.h"
#include "editing/FuncToolSelect.h"
#include "editing/ShownFrame.h"
#include "model/Component.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/CairoDC.h"
#include "platform/DataObject.h"
#include "platform/IdArrayPayload.h"
#include "resources/StringTable.h"
#include "support/InstallationFixture.h"
#include "support/RecordingDocumentWindow.h"
#include "support/ScopedOverride.h"
#include "support/ScopedResString.h"

namespace {

// The client area and the images made below share this size, so a point worked out on one context
// also fits the others.
const CRect kClient(0, 0, 800, 600);

// Installation pages whose sheet fills most of the view, with outlets, a wall whose reference
// point is put on its left edge; the select tool works on the project without a document.
class SelectToolTest : public InstallationFixture {
protected:
    // The page is set up before anything is put on it. The outlets stand 1000 mm apart at y 1000
    // and the wall lies at y 2000, so a test can hit one object without touching its neighbours.
    SelectToolTest()
    {
        UseOnePage(4000, 3000);
        wall = AddAt(kWall, 1000, 2000);
        outlets = {AddAt(kOutlet, 1000, 1000), AddAt(kOutlet, 2000, 1000), AddAt(kOutlet, 3000, 1000)};
        dc = CCairoDC::CreateImage(kClient.Width(), kClient.Height());
    }

    // The client point of a page point (mm).
    CPoint Client(int xMm, int yMm)
    {
        // The mapping is prepared again on each call, because a tool call on the same context may
        // have left another one behind. LPtoDP then turns logical units into pixels.
        project.PreparePageDC(*dc, kClient, 0, TREE_INSTALLATION);
        return dc->LPtoDP(CPoint(xMm * kMm, yMm * kMm));
    }
    void Press(CPoint at, unsigned flags = 0) { tool.OnLButtonDown(*dc, kClient, 0, TREE_INSTALLATION, flags, at); }
    void Move(CPoint at, unsigned flags = MK_LBUTTON)
    {
        tool.OnMouseMove(*dc, kClient, 0, TREE_INSTALLATION, flags, at);
    }
    // The release carries no key flags, so what a gesture does has to be settled by its press and
    // moves.
    void Release(CPoint at) { tool.OnLButtonUp(*dc, kClient, 0, TREE_INSTALLATION, 0, at); }
    void Click(CPoint at, unsigned flags = 0)
    {
        Press(at, flags);
        Release(at);
    }
    // With several objects selected this gives ID_MULTIPLE_SELECTION, and the IDs themselves stand
    // in m_arrSelection.
    int Selected() const { return project.GetSelectedId(TREE_INSTALLATION); }
    CRect WallRect() const
    {
        CRect rect = SymbolOf(wall)->GetBoundingRect();
        // Put in order so that left, right and Height can be compared directly, whichever way
        // round the symbol's rectangle is stored.
        rect.NormalizeRect();
        return rect;
    }

    RecordingDocumentWindow window;
    // PageScreenImage lives outside the fixture, so each test starts with an empty one instead of
    // a picture of another test's page.
    ScopedOverride<CSurfaceImage> pageImage{PageScreenImage, CSurfaceImage()};
    int wall = -1;
    std::vector<int> outlets;
    std::unique_ptr<CCairoDC> dc;
    // Declared last and so destroyed first, while the project of the base class that it points to
    // still exists.
    CVoFuncToolSelect tool{&project};
};

TEST_F(SelectToolTest, AClickSelectsCtrlTogglesAndCollapsesAndShiftBandsTheDevices)
{
    Click(Client(1000, 1000));
    EXPECT_EQ(Selected(), outlets[0]);

    // The first object was selected singly, so the Ctrl click has to turn it into a list of two,
    // the older one first.
    Click(Client(2000, 1000), MK_CONTROL);
    EXPECT_EQ(Selected(), ID_MULTIPLE_SELECTION);
    EXPECT_EQ(project.m_arrSelection, (std::vector<int>{outlets[0], outlets[1]}));

    // Out of two, one Ctrl click leaves the other as the single selection.
    Click(Client(1000, 1000), MK_CONTROL);
    EXPECT_EQ(Selected(), outlets[1]);
    // A single selection is held as the selected ID alone: the list is empty, so its count is 0
    // and not 1.
    EXPECT_EQ(project.GetSelectionCount(), 0);

    // Shift wins over Ctrl; the band takes the devices it meets and not the room under them.
    auto outline = std::make_unique<CVoDataCollection>();
    // The room spans 500 to 3500 mm by 500 to 2500 mm, so it lies under all three outlets and
    // under both corners of the band.
    outline->AddData(CVoDataPolygon::CreateRectangle(500 * kMm, 2500 * kMm, 3500 * kMm, 500 * kMm, false, 0, 0, 10));
    ASSERT_TRUE(project.AddRoom(outline.get(), Page()));
    // Released only after AddRoom has succeeded; if the assertion above returns early, the
    // unique_ptr still frees the outline.
    outline.release();
    // The band runs from x 1500 to 3500 and from y 1300 to 700. The outlets at 2000 and 3000 lie
    // in it, the one at 1000 does not.
    Press(Client(1500, 1300), MK_SHIFT | MK_CONTROL);
    EXPECT_TRUE(tool.IsBand());
    EXPECT_TRUE(tool.IsCapture());
    // This move reports only MK_LBUTTON. The band was chosen at the press and goes on without
    // Shift.
    Move(Client(3500, 700));
    Release(Client(3500, 700));
    EXPECT_FALSE(tool.IsBand());
    EXPECT_EQ(Selected(), ID_MULTIPLE_SELECTION);
    EXPECT_EQ(project.m_arrSelection, (std::vector<int>{outlets[1], outlets[2]}));
}

// The offset in client pixels from the press to the move, and whether a drag has to start.
struct DragCase {
    int dx;
    int dy;
    bool bStarts;
};

class SelectToolDragTest : public SelectToolTest, public testing::WithParamInterface<DragCase> {};

// Within 5 pixels both ways a press is a click; 6 in either direction is a drag of the object's
// ID, with the pointer put on its reference point.
TEST_P(SelectToolDragTest, StartsOnlyBeyondTheThreshold)
{
    const DragCase& c = GetParam();
    const CPoint at = Client(2000, 1000);
    Press(at);
    // The move starts from the pressed pixel, so the offset is exact and no rounding from
    // millimetres comes into it.
    Move({at.x + c.dx, at.y + c.dy});
    // The count is asserted first because front() below needs a payload; a case that stays a click
    // ends here.
    ASSERT_EQ(window.dragPayloads.size(), c.bStarts ? 1u : 0u);
    if (!c.bStarts)
        return;
    EXPECT_EQ(window.dragFormats.front(), ClipboardFormatComponentIds);
    IdArrayPayload::Decoded decoded;
    ASSERT_EQ(IdArrayPayload::Decode(window.dragPayloads.front(), decoded), IdArrayPayload::Result::Ok);
    // The payload stores IDs as unsigned 32-bit values, hence the cast of the signed object ID.
    EXPECT_EQ(decoded.ids, std::vector<std::uint32_t>{static_cast<std::uint32_t>(outlets[1])});
    EXPECT_EQ(decoded.nSender, IdArrayPayload::CurrentSender());
    ASSERT_FALSE(window.cursorPoints.empty());
    // The outlet was placed at the pressed point, so its reference point is that same pixel. After
    // a move of 6 pixels the pointer has to be back there, not at the moved position.
    EXPECT_EQ(window.cursorPoints.back(), at);
}

// The pair 5, -5 shows that the axes are tested apart: its straight distance is about 7 pixels,
// yet it stays a click. The -6 shows that the sign does not matter.
INSTANTIATE_TEST_SUITE_P(Threshold, SelectToolDragTest,
                         testing::Values(DragCase{5, 0, false}, DragCase{5, -5, false}, DragCase{6, 0, true},
                                         DragCase{0, -6, true}));

TEST_F(SelectToolTest, ACableIsNeverDragged)
{
    const int cable = Connect(outlets[0], outlets[1], {{1000, 1000}, {2000, 1000}});
    ASSERT_GE(cable, 0);
    project.SetSelectedId(cable, TREE_INSTALLATION);
    const CPoint at = Client(1500, 1000);
    tool.OnLButtonDown(*dc, kClient, 0, TREE_INSTALLATION, 0, at);
    // Selected again after the press, so that the move meets a selected cable whatever the press
    // itself picked.
    project.SetSelectedId(cable, TREE_INSTALLATION);
    // 20 pixels is well beyond the 5 pixel threshold, so a missing payload comes from the cable
    // and not from a short move.
    Move({at.x + 20, at.y});
    EXPECT_TRUE(window.dragPayloads.empty());
}

// The wall's reference point is its left edge: dragged by its left handle it grows to the left
// and its right edge stays; a flat wall or a handle pulled past the other edge keeps that axis.
TEST_F(SelectToolTest, AWallResizedByItsLeftHandleKeepsItsRightEdge)
{
    Click(Client(1500, 2000));
    ASSERT_EQ(Selected(), wall);
    // The handles are read after a Draw with the wall selected, here and again once the wall has
    // changed size.
    tool.Draw(*dc, kClient, 0, TREE_INSTALLATION);
    ASSERT_EQ(tool.GetHandleRects().size(), 4u);
    const CRect before = WallRect();
    // Puts the reference point in the middle of the left edge. The resize then has to move that
    // point too, or the right edge would shift instead.
    SymbolOf(wall)->SetReferencePoint({before.left, before.CenterPoint().y});
    // Index 2 of the four is the left handle. Its rectangle is already in client pixels, so its
    // corner goes to Press without Client.
    const CRect left = tool.GetHandleRects()[2];
    Press({left.left, left.top});
    ASSERT_TRUE(tool.IsResizing());
    // Back to whole millimetres for Client. Keeping the wall's own centre height makes the pull
    // purely horizontal.
    const int y = before.CenterPoint().y / kMm;
    Move(Client(before.left / kMm - 500, y));
    Release(Client(before.left / kMm - 500, y));
    EXPECT_FALSE(tool.IsResizing());
    const CRect after = WallRect();
    // Only the left edge may move: 500 mm further out turns a length of 1000 mm into the 1500 mm
    // read below, while the width stays 100 mm.
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.left, before.left - 500 * kMm);
    EXPECT_EQ(after.Height(), before.Height());
    CVoComponent* object = project.GetObject(wall, TREE_INSTALLATION);
    EXPECT_EQ(object->GetProperty("Length"), "1500.00mm");
    // The properties are checked besides the rectangle, since the new size has to reach the object
    // and not just its symbol.
    EXPECT_EQ(object->GetProperty("Width"), "100.00mm");

    // Past the right edge the length would turn over: it stays.
    tool.Draw(*dc, kClient, 0, TREE_INSTALLATION);
    const CRect again = tool.GetHandleRects()[2];
    Press({again.left, again.top});
    // The target lies 1000 mm beyond the right edge, which would make the length negative. The
    // rectangle has to stay as the first resize left it.
    Move(Client(before.right / kMm + 1000, y));
    Release(Client(before.right / kMm + 1000, y));
    EXPECT_EQ(WallRect(), after);
}

TEST_F(SelectToolTest, WithoutTrackersThereAreNoHandles)
{
    project.GetActiveViewpoint()->m_bTrackers = false;
    // The same click as in the resize test, where four handles follow, so the viewpoint's tracker
    // flag alone makes the difference.
    Click(Client(1500, 2000));
    tool.Draw(*dc, kClient, 0, TREE_INSTALLATION);
    EXPECT_TRUE(tool.GetHandleRects().empty());
}

// The offered payload of an assembly dragged in over the page.
class AssemblyDrag final : public IDataObject {
public:
    explicit AssemblyDrag(int nAssemblyID) : m_bytes(MakeClipboardPayload({nAssemblyID})) {}
    bool IsDataAvailable(std::string_view strFormat) const override { return strFormat == ClipboardFormatAssemblyIds; }
    // A request for another format gets an empty vector, in step with IsDataAvailable.
    std::vector<std::uint8_t> GetData(std::string_view strFormat) const override
    {
        return IsDataAvailable(strFormat) ? m_bytes : std::vector<std::uint8_t>();
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(SelectToolTest, AnAssemblyDraggedInShowsItsSymbolOnTheGrid)
{
    const AssemblyDrag drag(kOutlet);
    tool.OnDragEnter(*dc, kClient, 0, TREE_INSTALLATION, 0, Client(1500, 500), drag);
    ASSERT_NE(tool.GetDraggedAssembly(), nullptr);
    EXPECT_EQ(tool.GetPreviewCount(), 1u);
    // A few millimetres on from the entry point, so that the work point has to be snapped and not
    // merely taken over.
    tool.OnDragOver(*dc, kClient, 0, TREE_INSTALLATION, 0, Client(1503, 502), drag);
    const CPoint work = tool.GetWorkPoint();
    const CPoint origin = Page().GetGridOrigin();
    const CSize step = Page().GetGridStep();
    // Snapping a point that is already on the grid gives the same point, so the check needs no
    // grid numbers of its own.
    EXPECT_EQ(work, CVoPaper::SnapToGrid(origin.x, origin.y, step.cx, step.cy, work.x, work.y));
}

// One pointer event of a preview sequence, at a page point (mm).
struct PreviewStep {
    enum Kind { DragEnter, DragOver, Press, Move } kind;
    int xMm;
    int yMm;
    unsigned flags = 0;
};

// The assembly matters only to DragEnter and DragOver steps. The band cases name one too, but
// their presses and moves do not use it.
struct PreviewFramesCase {
    const char* name;
    std::uint16_t nAssembly;
    std::vector<PreviewStep> steps;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of
// dumping its bytes.
void PrintTo(const PreviewFramesCase& frames, std::ostream* os) { *os << frames.name; }

class SelectPreviewFramesTest : public SelectToolTest, public testing::WithParamInterface<PreviewFramesCase> {
public:
    // Public, since the list of cases further down names it from outside the class.
    static constexpr std::uint16_t kWindow = 40;

protected:
    SelectPreviewFramesTest()
    {
        // The new kind and its symbol of 600 by 150 mm are registered before a case can drag the
        // window in.
        Kind(kWindow, DEVTYPE_BUILDING_WINDOW, {{"Image", "Window.xml"}});
        SymbolMap["window"] = Box(600 * kMm, 150 * kMm);
        // A drawing element of the page, which a click marks in red.
        Page().AddData(CVoDataPolygon::CreateRectangle(2500 * kMm, 2800 * kMm, 3500 * kMm, 2200 * kMm, false,
                                                       RGB(0, 0, 0), RGB(0, 0, 0), 10));
    }

    // How the steps' contexts are had: one kept over the steps; a new one each step that starts
    // from the picture before, which restores the whole stored image, as every event's context
    // once did; or the page view's, a CShownFrame whose screen gets only what each call changed.
    enum class Contexts { Kept, NewEachStep, ShownFrame };

    // The picture after each step of the case, from a new select tool over the rendered page; for
    // the shown frame, the screen's.
    std::vector<std::vector<std::uint8_t>> Pictures(Contexts contexts)
    {
        project.ClearSelection();
        project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
        PageScreenImage = CSurfaceImage();
        CVoFuncToolSelect select(&project);
        auto view = CCairoDC::CreateImage(kClient.Width(), kClient.Height());
        select.RedrawPage(*view, kClient, 0, TREE_INSTALLATION);
        CShownFrame shown;
        const AssemblyDrag drag(GetParam().nAssembly);
        std::vector<std::vector<std::uint8_t>> pictures;
        for (const PreviewStep& step : GetParam().steps) {
            // Declared outside the branch because the context it holds is used by the switch and
            // handed back only by End.
            CShownFrame::Call call;
            if (contexts == Contexts::NewEachStep) {
                auto next = CCairoDC::CreateImage(kClient.Width(), kClient.Height());
                // The old picture is copied before view is replaced, since the assignment destroys
                // the surface it is read from.
                next->CopySurface(cairo_get_target(view->GetCairo()), CPoint(0, 0));
                view = std::move(next);
            } else if (contexts == Contexts::ShownFrame) {
                call = shown.Begin(CSize(kClient.Width(), kClient.Height()));
                if (call.dc == nullptr) {
                    // ASSERT macros cannot be used in a function that returns a value, so the
                    // failure is recorded and the short list returned. The callers' size check
                    // then stops the comparison.
                    ADD_FAILURE() << "no context";
                    return pictures;
                }
            }
            // This name hides the fixture's dc. Client still converts with the fixture's own
            // context, which has the same size, so the contexts all get identical points.
            CDeviceContext& dc = call.dc != nullptr ? *call.dc : *view;
            const CPoint at = Client(step.xMm, step.yMm);
            switch (step.kind) {
            case PreviewStep::DragEnter:
                select.OnDragEnter(dc, kClient, 0, TREE_INSTALLATION, step.flags, at, drag);
                break;
            case PreviewStep::DragOver:
                select.OnDragOver(dc, kClient, 0, TREE_INSTALLATION, step.flags, at, drag);
                break;
            case PreviewStep::Press:
                select.OnLButtonDown(dc, kClient, 0, TREE_INSTALLATION, step.flags, at);
                break;
            case PreviewStep::Move:
                select.OnMouseMove(dc, kClient, 0, TREE_INSTALLATION, step.flags, at);
                break;
            }
            if (contexts == Contexts::ShownFrame) {
                // End takes the call over, so the dc reference must not be used after this line.
                const CShownFrame::Repaint repaint = shown.End(std::move(call));
                // Only the reported area is painted, and the rest of view keeps the earlier steps'
                // pixels. A change that End fails to report therefore shows up as a difference in
                // the picture.
                shown.Paint(*view, repaint.bWhole ? kClient : repaint.area);
            }
            pictures.push_back(view->GetImage().pixels);
        }
        return pictures;
    }
};

// A preview that moves far between frames leaves no trail and misses nothing: after every step
// the view shows what the whole stored image restored under the new preview gives.
TEST_P(SelectPreviewFramesTest, EachFrameShowsWhatTheWholeStoredImageGives)
{
    const auto kept = Pictures(Contexts::Kept);
    const auto whole = Pictures(Contexts::NewEachStep);
    ASSERT_EQ(kept.size(), whole.size());
    // Compared with == inside EXPECT_TRUE, so a failure names the step instead of printing two
    // whole images.
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i] == whole[i]) << "step " << i;
    // Guards against an empty success: if no preview were drawn at all, both runs would agree on
    // one unchanging picture. Three different ones suffice, as some steps repeat a point; the
    // outlet case visits five points in seven steps.
    std::vector<std::vector<std::uint8_t>> distinct;
    for (const auto& picture : whole) {
        if (std::find(distinct.begin(), distinct.end(), picture) == distinct.end())
            distinct.push_back(picture);
    }
    EXPECT_GE(distinct.size(), 3u) << "the previews showed";
}

// A page view's screen that paints only what each tool call changed shows, after every step,
// what the whole stored image restored under the new preview gives.
TEST_P(SelectPreviewFramesTest, AScreenPaintedOnlyWhereACallChangedShowsTheWholeFrame)
{
    // The reference is again the run with a new context each step, so a fault in what CShownFrame
    // reports cannot hide in both lists.
    const auto screen = Pictures(Contexts::ShownFrame);
    const auto whole = Pictures(Contexts::NewEachStep);
    ASSERT_EQ(screen.size(), whole.size());
    for (std::size_t i = 0; i < screen.size(); ++i)
        EXPECT_TRUE(screen[i] == whole[i]) << "step " << i;
}

using Step = PreviewStep;

// The jumps are long, so an old preview lies far from the new one and a trail would show. The
// outlet also repeats a point, the window goes onto the wall at y 2000, off it and back, and the
// bands grow and shrink. The last case first presses the left edge of the drawing rectangle, at x
// 2500.
INSTANTIATE_TEST_SUITE_P(Sequences, SelectPreviewFramesTest,
                         testing::Values(PreviewFramesCase{"AnOutletDraggedFarAndBack",
                                                           InstallationFixture::kOutlet,
                                                           {{Step::DragEnter, 500, 500},
                                                            {Step::DragOver, 500, 500},
                                                            {Step::DragOver, 3500, 2600},
                                                            {Step::DragOver, 600, 2700},
                                                            {Step::DragOver, 3400, 400},
                                                            {Step::DragOver, 3400, 400},
                                                            {Step::DragOver, 2000, 1500}}},
                                         PreviewFramesCase{"AWindowCaughtByTheWallThenLeft",
                                                           SelectPreviewFramesTest::kWindow,
                                                           {{Step::DragEnter, 1200, 1500},
                                                            {Step::DragOver, 1200, 2030},
                                                            {Step::DragOver, 1500, 1980},
                                                            {Step::DragOver, 3200, 600},
                                                            {Step::DragOver, 1100, 2010}}},
                                         PreviewFramesCase{"ABandDrawnOutAndBack",
                                                           InstallationFixture::kOutlet,
                                                           {{Step::Press, 300, 300, MK_SHIFT},
                                                            {Step::Move, 3600, 2800, MK_LBUTTON | MK_SHIFT},
                                                            {Step::Move, 800, 700, MK_LBUTTON | MK_SHIFT},
                                                            {Step::Move, 3500, 2900, MK_LBUTTON | MK_SHIFT},
                                                            {Step::Move, 350, 320, MK_LBUTTON | MK_SHIFT}}},
                                         PreviewFramesCase{"ADrawingElementMarkedThenABand",
                                                           InstallationFixture::kOutlet,
                                                           {{Step::Press, 2500, 2500},
                                                            {Step::Press, 200, 2900, MK_SHIFT},
                                                            {Step::Move, 1500, 1200, MK_LBUTTON | MK_SHIFT},
                                                            {Step::Move, 3800, 200, MK_LBUTTON | MK_SHIFT}}}),
                         [](const testing::TestParamInfo<PreviewFramesCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// An event of the kind at the client point of the first installation page.
ToolEvent PageEvent(CDeviceContext& dc, ToolEventKind kind, CPoint point, unsigned nChar = 0)
{
    return {kind, {dc, kClient, 0, TREE_INSTALLATION}, point, 0, nChar};
}

class AddToolTest : public SelectToolTest {
protected:
    // The tool reads the assembly from this global. A test may override it once more in its own
    // scope, which ends before this one.
    ScopedOverride<int> assembly{AssemblyToAdd, kOutlet};
};

TEST_F(AddToolTest, TabTurnsThePreviewAQuarterAndFourTimesBackToNought)
{
    CVoFuncToolAdd add(&project);
    ASSERT_TRUE(add.Start(PageEvent(*dc, ToolEventKind::Start, Client(1500, 500))));
    // The fourth turn has to give 0 and not 360. Multiples of 90 are exact as floats, so plain
    // equality is enough.
    const std::vector<float> expected{90.0f, 180.0f, 270.0f, 0.0f};
    for (const float angle : expected) {
        // Character 9 is the tab.
        add.OnChar(PageEvent(*dc, ToolEventKind::Char, {}, 9));
        EXPECT_EQ(add.GetChosenAngle(), angle);
        EXPECT_EQ(add.GetPreviewAngle(), angle);
    }
    // Another character must not turn the preview: a turn from 0 would read 90 here.
    add.OnChar(PageEvent(*dc, ToolEventKind::Char, {}, 'a'));
    EXPECT_EQ(add.GetChosenAngle(), 0.0f);
}

TEST_F(AddToolTest, AClickPlacesANewObjectAtTheChosenAngleWithItsTag)
{
    Kind(kSocketAssembly, DEVTYPE_CONSUMER, {{"DeviceGroup", "SocketOutlet"}, {"Image", "Outlet.xml"}});
    // Hides the fixture's kOutlet for this test; it has to be in place before Start.
    ScopedOverride<int> socket{AssemblyToAdd, kSocketAssembly};
    CVoFuncToolAdd add(&project);
    ASSERT_TRUE(add.Start(PageEvent(*dc, ToolEventKind::Start, Client(1500, 500))));
    add.OnChar(PageEvent(*dc, ToolEventKind::Char, {}, 9));
    const std::size_t before = project.m_mapInstallationObjects.size();
    add.OnLButtonDown(PageEvent(*dc, ToolEventKind::ButtonDown, Client(1500, 500)));
    ASSERT_EQ(project.m_mapInstallationObjects.size(), before + 1);
    // The placed object is found through the selection, so this also checks that the tool selects
    // what it has placed.
    const CVoComponent* placed = project.GetObject(Selected(), TREE_INSTALLATION);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetAngle(), 90.0);
    // Agrees with the table below, where kSocketAssembly at 90 degrees with ITA gives 1.
    EXPECT_EQ(placed->GetProperty("PositionOfTags"), "1");
}

TEST_F(AddToolTest, AnAssemblyWithoutSymbolDoesNotStart)
{
    ScopedOverride<int> box{AssemblyToAdd, kBox};
    CVoFuncToolAdd add(&project);
    EXPECT_FALSE(add.Start(PageEvent(*dc, ToolEventKind::Start, Client(1500, 500))));
}

// One row of the table: the tag position expected for an assembly, a language code and an angle in
// degrees.
struct TagCase {
    std::uint16_t nAssembly;
    const char* pszLanguage;
    float angle;
    int nExpected;
};

class TagPositionTest : public InstallationFixture, public testing::WithParamInterface<TagCase> {};

TEST_P(TagPositionTest, FollowsTheKindTheAngleAndTheLanguage)
{
    const TagCase& c = GetParam();
    Kind(kSocketAssembly, DEVTYPE_CONSUMER, {{"DeviceGroup", "SocketOutlet"}});
    // The language has to be set before GetTagPosition is called. The function is static, so no
    // tool or page is needed.
    ScopedResString language(IDS_LANGUAGE_CODE, c.pszLanguage);
    EXPECT_EQ(CVoFuncToolAdd::GetTagPosition(*project.m_mapAssemblies.at(c.nAssembly), c.angle), c.nExpected);
}

// The same socket at 90 degrees gives 1 with ITA and 0 with USA. An angle off the quarters, such
// as 45, gives 0, and so does an ordinary outlet at 90.
INSTANTIATE_TEST_SUITE_P(Table, TagPositionTest,
                         testing::Values(TagCase{ProjectFixture::kSocketAssembly, "ITA", 0.0f, 3},
                                         TagCase{ProjectFixture::kSocketAssembly, "ITA", 90.0f, 1},
                                         TagCase{ProjectFixture::kSocketAssembly, "ITA", 270.0f, 0},
                                         TagCase{ProjectFixture::kSocketAssembly, "ITA", 45.0f, 0},
                                         TagCase{ProjectFixture::kSocketAssembly, "USA", 90.0f, 0},
                                         TagCase{ProjectFixture::kSocketAssembly, "USA", 0.0f, 2},
                                         TagCase{InstallationFixture::kGenericChannel, "ITA", 180.0f, 2},
                                         TagCase{InstallationFixture::kInnerCorner, "ITA", 180.0f, 1},
                                         TagCase{InstallationFixture::kOutlet, "ITA", 90.0f, 0}));

TEST_F(SelectToolTest, CopyPlacesACopyAndCutMovesTheSymbolToTheOtherPage)
{
    project.AddInstallationPage();
    project.SetSelectedId(outlets[0], TREE_INSTALLATION);
    CVoFuncToolCopy copy(&project);
    ASSERT_TRUE(copy.Start(PageEvent(*dc, ToolEventKind::Start, Client(1500, 500))));
    const std::size_t before = project.m_mapInstallationObjects.size();
    copy.OnLButtonDown(PageEvent(*dc, ToolEventKind::ButtonDown, Client(1500, 500)));
    EXPECT_EQ(project.m_mapInstallationObjects.size(), before + 1);
    // The copy is a new object with its own ID and becomes the selection, while the original's
    // symbol stays on its page.
    EXPECT_NE(Selected(), outlets[0]);
    EXPECT_NE(Page().FindSymbolInstance(outlets[0]), nullptr);

    project.SetSelectedId(outlets[2], TREE_INSTALLATION);
    CVoFuncToolCut cut(&project);
    // Started on page 0, whereas the button event that follows carries page 1, and that is where
    // the symbol has to land.
    ASSERT_TRUE(cut.Start(PageEvent(*dc, ToolEventKind::Start, Client(1500, 500))));
    // The cut is one placement: the tool ends after it.
    const ToolResult placed =
        cut.Handle({ToolEventKind::ButtonDown, {*dc, kClient, 1, TREE_INSTALLATION}, Client(1500, 500)});
    EXPECT_EQ(placed.outcome, ToolOutcome::End);
    EXPECT_EQ(Page().FindSymbolInstance(outlets[2]), nullptr);
    // Found under its old ID: a cut moves the symbol and makes no new object.
    EXPECT_NE(project.GetInstallationPage(1)->FindSymbolInstance(outlets[2]), nullptr);
    // The end is told by the returned outcome alone, with nothing posted to the window.
    EXPECT_TRUE(window.posted.empty());
}

}  // namespace
