/*
 * Drives the page view of the drawing pages and checks what it shows, where it scrolls, which tool
 * it leaves current and what it offers. Most tests use a fixed 640 by 420 view on a plan drawn in
 * memory and hand it synthetic mouse events, then compare the page's zoom and origin or a rendered
 * frame. Table tests call the right-click, drag-over and menu rules without a window, and a last
 * test walks the started program through its page kinds with the real pointer. Page, switches,
 * tool makers and the last page image are shared state, so what a test overrides is put back by a
 * guard, and the order of render, press, move and release matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gtk/print.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/ToolTable.h"
#include "model/Component.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "support/GoldenImage.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/App.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/ProgramData.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"

namespace fs = std::filesystem;

namespace {

// Logical page units in a millimetre. Fractions of a millimetre are written as a product divided
// by 100, as in 60 * kMm / 100 for 0.6 mm; dividing first would lose the fraction in integer
// arithmetic.
constexpr int kMm = UnitsPerMm;

// A plan of rooms, walls and a few outlets drawn straight onto the page, so that a shift or a
// zoom of the view shows in the picture.
void DrawPlan(CVoPaper& page)
{
    // All positions are fractions of the page size, so the plan fits whatever size a new page has.
    // The y axis points up: the top of a room has the larger y, as in h * 9 / 10 for the top and h
    // / 2 for the bottom.
    const CSize size = page.GetPageSize();
    const int w = size.cx;
    const int h = size.cy;
    auto room = [&](int l, int t, int r, int b, COLORREF fill) {
        page.AddData(CVoDataPolygon::CreateRectangle(l, t, r, b, true, RGB(0, 0, 0), fill, 60 * kMm / 100));
    };
    // Two upper rooms and one lower room share the walls at h / 2 and w / 2 and leave a tenth of
    // the page free on each side. The different fills let a picture show which part of the page
    // moved into view.
    room(w / 10, h * 9 / 10, w / 2, h / 2, RGB(255, 245, 220));
    room(w / 2, h * 9 / 10, w * 9 / 10, h / 2, RGB(220, 240, 255));
    room(w / 10, h / 2, w * 9 / 10, h / 10, RGB(230, 255, 230));
    // The end points are in page units, like the rooms. The finished line is moved into the page,
    // so it must not be touched after AddData.
    auto cable = [&](int x1, int y1, int x2, int y2) {
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(x1, y1);
        line->SetEnd(x2, y2);
        line->SetPenColor(RGB(200, 0, 0));
        line->SetPenWidth(40 * kMm / 100);
        page.AddData(std::move(line));
    };
    // A cable run along the lower room with a drop to each outlet, and a riser to the rooms above.
    const int trunk = h * 4 / 10;
    // Half the width of the 8 mm outlets drawn below. Added to an outlet's left edge it gives the
    // outlet's middle, so that each drop meets its outlet in the centre.
    const int outlet = 4 * kMm;
    // The trunk ends over the last of the eight outlets: with i = 7 the outlet's left edge is w /
    // 8 + 7 * w / 10, the same term as here. Changing the number of outlets means changing this
    // factor as well.
    cable(w / 8 + outlet, trunk, w / 8 + 7 * w / 10 + outlet, trunk);
    for (int i = 0; i < 8; ++i)
        cable(w / 8 + i * w / 10 + outlet, trunk, w / 8 + i * w / 10 + outlet, h * 3 / 10 + 5 * kMm);
    // The riser starts at the first drop and climbs from 0.4 to 0.7 of the height, through the
    // wall at one half. The next line then runs right to 0.7 of the width, through the wall
    // between the upper rooms.
    cable(w / 8 + outlet, trunk, w / 8 + outlet, h * 7 / 10);
    cable(w / 8 + outlet, h * 7 / 10, w * 7 / 10, h * 7 / 10);
    for (int i = 0; i < 8; ++i)
        page.AddData(CVoDataPolygon::CreateRectangle(w / 8 + i * w / 10, h * 3 / 10 + 5 * kMm,
                                                     w / 8 + i * w / 10 + 8 * kMm, h * 3 / 10, true, RGB(0, 0, 160),
                                                     RGB(0, 0, 160), 0));
}

// A page view of an installation page in a frame of its own, on a document of the test's own.
class PageViewWindowTest : public ::testing::Test {
protected:
    // Builds the document and its plan before the view that takes them. The view sits in a panel
    // because a frame stretches its single child over its client area: the panel takes that
    // stretch and the view keeps the size it is given.
    PageViewWindowTest()
    {
        RegisterModelClasses();
        document = std::make_unique<CVoDoc>();
        if (document->m_project.GetInstallationPageCount() == 0)
            document->m_project.AddInstallationPage();
        DrawPlan(*document->m_project.GetPaper(0, TREE_INSTALLATION));
        frame = new wxFrame(nullptr, wxID_ANY, "page view", wxDefaultPosition, wxSize(720, 500));
        // The view's size is the test's own, whatever the window manager makes of the frame.
        auto* panel = new wxPanel(frame);
        view = new CVoBasePageView(panel, *document, TREE_INSTALLATION, 0);
        view->SetSize(0, 0, 640, 420);
        // The server's pointer stays off the view, so that only the test's events reach it.
        frame->Move(400, 300);
        wxUIActionSimulator().MouseMove(5, 5);
        frame->Show();
        // A window manager maps the frame a while after the show; the view takes the pointer
        // only once it is on the screen.
        EXPECT_TRUE(WaitFor([this] { return gtk_widget_get_mapped(view->m_widget) != 0; }));
        PumpEvents();
        // Set again once the events of the show have run. The goldens and the points used in the
        // tests count on exactly these numbers, such as 320, 210 for the centre of the view.
        view->SetSize(0, 0, 640, 420);
    }
    // Destroy on a top-level window queues the deletion, so the events are pumped before the
    // document is released. The view works on the document while it goes, since it puts the select
    // tool back, and so the document has to outlive it.
    ~PageViewWindowTest() override
    {
        frame->Destroy();
        PumpEvents();
        document.reset();
    }

    // Hands the view one mouse event in its own client coordinates, without the server. The
    // handler has run when this returns, so a test can check the page at once. A rotation of 120
    // with the delta of 120 is one wheel notch forward, -120 one notch back.
    void Send(wxEventType type, CPoint point, bool bCtrl = false, int nRotation = 0)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(point.x, point.y));
        event.SetControlDown(bCtrl);
        // A motion during a pan carries the middle button as held, as a real drag would. This goes
        // by the view's state, so a pan begun with the left button reports it too.
        event.SetMiddleDown(type == wxEVT_MIDDLE_DOWN || (type == wxEVT_MOTION && view->IsPanning()));
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP)
            m_bLeftHeld = type == wxEVT_LEFT_DOWN;
        // The held state outlasts the call: after a left press the motions that follow report the
        // button down until a left release is sent. Tools that follow a drag depend on this, as
        // they ignore a move without the button.
        event.SetLeftDown(m_bLeftHeld);
        event.m_wheelRotation = nRotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }
    const CVoPaper& Page() const { return *document->m_project.GetPaper(0, TREE_INSTALLATION); }

    // Collects what the program would have told the user. It is the first member, so it is
    // constructed before the document and destroyed after it.
    RecordingPrompt prompts;
    std::unique_ptr<CVoDoc> document;
    // The frame owns the panel and the view below it, so neither is deleted on its own; the
    // destructor destroys just the frame.
    wxFrame* frame = nullptr;
    // Belongs to its parent window. A test that destroys the view itself sets this to null, which
    // the destructor allows because it goes through the frame.
    CVoBasePageView* view = nullptr;
    bool m_bLeftHeld = false;
};

// Pixels of the grey surround, which only the part of the view outside the sheet shows.
bool IsSurround(const CRgbaImage& image, int x, int y)
{
    // Four bytes a pixel and no padding between rows: in a 640 wide image the pixel at 1, 1 starts
    // at byte (640 + 1) * 4 = 2564. The grey has three equal channels, so the order of the colour
    // bytes does not matter.
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return p[0] == 150 && p[1] == 150 && p[2] == 150;
}

// At the default zoom the sheet does not fill the view: the corner pixel is surround and the
// middle one, at half of 640 and half of 420, lies on the sheet. The golden image then fixes the
// rest.
TEST_F(PageViewWindowTest, TheFrameShowsThePageAtItsDefaultZoomCentredOnGrey)
{
    const CRgbaImage image = view->RenderFrameImage();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 420);
    EXPECT_DOUBLE_EQ(Page().GetZoom(), CVoPaper::kPageViewZoom);
    EXPECT_TRUE(IsSurround(image, 1, 1));
    EXPECT_FALSE(IsSurround(image, 320, 210));
    ExpectMatchesGolden(image, "page-view-default", "ui");
    EXPECT_TRUE(prompts.Texts().empty());
}

// The context menu's items carry the help of their commands, as the menu bar's do.
TEST_F(PageViewWindowTest, TheContextMenuItemsCarryTheHelpOfTheirCommands)
{
    const std::unique_ptr<wxMenu> menu = view->CreateContextMenu();
    ASSERT_NE(menu, nullptr);
    std::size_t items = 0;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        // A menu item may carry one of the toolkit's own ids, as Cut does, so the id is turned
        // back into the command number before the table is searched.
        const CommandEntry* command = FindCommand(CommandOfMenuItem(item->GetId()));
        ASSERT_NE(command, nullptr) << item->GetItemLabelText();
        EXPECT_EQ(item->GetHelp(), GetResString(command->nHelpId)) << item->GetItemLabelText();
        EXPECT_FALSE(item->GetHelp().empty()) << item->GetItemLabelText();
        ++items;
    }
    // Counting the rows that are not separators guards the loop above, which would pass on an
    // empty menu or on one that lost items.
    const std::vector<ContextMenuItem> rows = ContextMenuItems(TREE_INSTALLATION);
    EXPECT_EQ(items, static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const ContextMenuItem& item) {
                  return item.nCommand != kMenuSeparator;
              })));
}

TEST_F(PageViewWindowTest, TheWheelZoomsAtTheLastMousePositionNotTheWheelsPoint)
{
    Send(wxEVT_MOTION, {160, 120});
    // The wheel's own point is elsewhere: the last move counts.
    Send(wxEVT_MOUSEWHEEL, {500, 380}, false, 120);
    EXPECT_GT(Page().GetZoom(), CVoPaper::kPageViewZoom);
    // A zoom step in ends with the remembered pointer in the middle of the view: from 160, 120 it
    // comes to 320, 210. The next step would therefore zoom about the centre, unless the mouse
    // moves first.
    EXPECT_EQ(view->GetLastMousePosition(), CPoint(320, 210));
    ExpectMatchesGolden(view->RenderFrameImage(), "page-view-wheel-zoom", "ui");

    // Out at the default zoom nothing changes and the pointer stays.
    view->RenderFrameImage();
    CVoPaper& page = *document->m_project.GetPaper(0, TREE_INSTALLATION);
    // Puts the zoom back on its lower limit but keeps the origin the zoom step left, so that an
    // unwanted reset of the origin by the next wheel turn would show.
    page.SetView(CVoPaper::kPageViewZoom, page.GetViewOrigin());
    const CPoint origin = page.GetViewOrigin();
    Send(wxEVT_MOTION, {100, 100});
    Send(wxEVT_MOUSEWHEEL, {100, 100}, false, -120);
    EXPECT_DOUBLE_EQ(page.GetZoom(), CVoPaper::kPageViewZoom);
    EXPECT_EQ(page.GetViewOrigin(), origin);
    // The refused step does not centre the pointer either: it is still where the last motion put
    // it, not at 320, 210.
    EXPECT_EQ(view->GetLastMousePosition(), CPoint(100, 100));
}

TEST_F(PageViewWindowTest, ALivePanMovesThePageAndRendersWithoutTheConnections)
{
    // Starts from default switches, with which a pan without Ctrl moves the page at once. The
    // switches belong to the whole program, so the guard gives them back when the test ends.
    ScopedOverride<FrameSwitches> switches(MainFrameSwitches, FrameSwitches{});
    // Zoomed in without the wheel, whose pointer move the server would report back.
    auto dc = CCairoDC::CreateImage(1, 1);
    // The rectangle has the size of the view, so the point 320, 210 is its centre and the zoom is
    // about the middle. The one-pixel context is enough because it serves for the coordinate
    // mapping, not for a picture.
    ASSERT_TRUE(document->m_project.ZoomAtPoint(*dc, {0, 0, 640, 420}, 0, TREE_INSTALLATION, {320, 210}, true));
    const CPoint before = Page().GetViewOrigin();
    Send(wxEVT_MIDDLE_DOWN, {300, 200});
    ASSERT_TRUE(view->IsPanning());
    // The pointer goes 60 pixels right and 40 down. In live mode this one motion already changes
    // the origin, with the button still held.
    Send(wxEVT_MOTION, {360, 240});
    EXPECT_NE(Page().GetViewOrigin(), before);
    // The page moved right and down with the pointer: the origin went left and, y up, up.
    EXPECT_LT(Page().GetViewOrigin().x, before.x);
    EXPECT_GT(Page().GetViewOrigin().y, before.y);
    // Rendered before the release, so the golden holds the picture of a running pan.
    const CRgbaImage image = view->RenderFrameImage();
    // The flag is shared by the program and must be down again once the frame is finished; left
    // set, it would carry the pan's reduced drawing into later frames.
    EXPECT_FALSE(PanRedrawInProgress);
    ExpectMatchesGolden(image, "page-view-live-pan", "ui");
    Send(wxEVT_MIDDLE_UP, {360, 240});
    EXPECT_FALSE(view->IsPanning());
}

TEST_F(PageViewWindowTest, ACtrlPanShiftsTheLastImageAndMovesThePageOnlyOnRelease)
{
    ScopedOverride<FrameSwitches> switches(MainFrameSwitches, FrameSwitches{});
    // The shift moves the last rendered image about, so there has to be one before the drag
    // begins.
    view->RenderFrameImage();
    const CPoint before = Page().GetViewOrigin();
    Send(wxEVT_MIDDLE_DOWN, {300, 200}, true);
    Send(wxEVT_MOTION, {380, 150}, true);
    // While Ctrl is held the page itself stays: the drag of 80 right and 50 up exists just as an
    // offset of the image until the button is released.
    EXPECT_EQ(Page().GetViewOrigin(), before);
    const CRgbaImage image = view->RenderFrameImage();
    // The strip the shift uncovers at the left is white.
    const std::uint8_t* left = &image.pixels[(200 * image.width + 10) * 4];
    // Shifted 80 pixels right, the image leaves columns 0 to 79 uncovered, and column 10 lies
    // among them. Row 200 is well above the strip of 50 rows that the upward shift uncovers at the
    // bottom.
    EXPECT_EQ(left[0], 255);
    ExpectMatchesGolden(image, "page-view-shift", "ui");
    Send(wxEVT_MIDDLE_UP, {380, 150}, true);
    EXPECT_NE(Page().GetViewOrigin(), before);

    // Without Ctrl and with the live switch off the same shift happens.
    FrameSwitches off;
    off.bPanUpdateMode = false;
    // Assigned directly, which is fine here because the guard at the top of the test still
    // restores the value from before the test.
    MainFrameSwitches = off;
    const CPoint released = Page().GetViewOrigin();
    Send(wxEVT_MIDDLE_DOWN, {300, 200});
    Send(wxEVT_MOTION, {320, 220});
    EXPECT_EQ(Page().GetViewOrigin(), released);
    Send(wxEVT_MIDDLE_UP, {320, 220});
}

// With no tool the view still has to render and to take moves and clicks. The empty prompt list
// proves that a missing tool is passed over and not reported as an error; SetTool then makes a
// tool again.
TEST_F(PageViewWindowTest, EventsGoToTheDocumentsCurrentToolAndAMissingToolIsSkippedSilently)
{
    EXPECT_EQ(document->GetToolId(), TOOL_SELECT);
    ASSERT_NE(document->GetFuncTool(), nullptr);
    document->DeleteTool();
    ASSERT_EQ(document->GetFuncTool(), nullptr);
    view->RenderFrameImage();
    Send(wxEVT_MOTION, {50, 50});
    Send(wxEVT_LEFT_DOWN, {50, 50});
    Send(wxEVT_LEFT_UP, {50, 50});
    EXPECT_TRUE(prompts.Texts().empty());
    view->SetTool(TOOL_SELECT);
    EXPECT_NE(document->GetFuncTool(), nullptr);
}

// A tool that stretches a rubber line from where the left button went down to the pointer, as
// the drawing tools do: each move with the button held composes a frame of the page image and
// the line on the view.
class RubberBandTool : public CVoFuncTool {
public:
    RubberBandTool(CVoDoc& document, TurnDirection) : CVoFuncTool(document) {}
    // Has the signature of a ToolMaker, so it can stand in a row of the tool table. The turn
    // direction is part of that signature and this tool has no use for it.
    static std::unique_ptr<CVoFuncTool> Make(CVoDoc& document, TurnDirection direction)
    {
        return std::make_unique<RubberBandTool>(document, direction);
    }
    // The view's context arrives without the page's mapping, so it is prepared before the line is
    // drawn: both end points are page points. With the button up nothing is added and the frame
    // shows the page alone.
    void Draw(const ToolView& view) override
    {
        CVoFuncTool::Draw(view);
        if (!m_bDown)
            return;
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
        DrawRubberLine(view.dc, m_anchor, m_end, true, true);
    }
    void OnLButtonDown(const ToolEvent& event) override
    {
        m_bDown = true;
        // Both ends start at the press, so the first frame has a line of no length and not one
        // from the end of an earlier drag.
        m_anchor = m_end = ToPage(event);
        RedrawOverlay(event.view);
    }
    void OnMouseMove(const ToolEvent& event) override
    {
        // No feedback without the button: the event context stays as it was.
        if (!m_bDown || !(event.nFlags & MK_LBUTTON))
            return;
        m_end = ToPage(event);
        RedrawOverlay(event.view);
    }
    void OnLButtonUp(const ToolEvent& event) override
    {
        // Cleared before the redraw, because Draw asks this flag: the frame composed next then has
        // no line. In the other order the line would stay on the screen after the release.
        m_bDown = false;
        RedrawOverlay(event.view);
    }

private:
    // Turns the event's view point into a page point. The page mapping has to be set on the
    // context for DPtoLP, and the context belongs to the event, so its state is saved first and
    // restored after the conversion.
    CPoint ToPage(const ToolEvent& event) const
    {
        CDeviceContext& dc = event.view.dc;
        const int saved = dc.SaveDC();
        m_pProject->PreparePageDC(dc, event.view.rect, event.view.nPage, event.view.nPageKind);
        const CPoint page = dc.DPtoLP(event.point);
        dc.RestoreDC(saved);
        return page;
    }

    // True from the left press to the release; it decides whether Draw adds the line and whether a
    // move is followed.
    bool m_bDown = false;
    // Start of the line in page units, not pixels, as is the moving end below; Draw hands them on
    // as they are.
    CPoint m_anchor;
    CPoint m_end;
};

TEST_F(PageViewWindowTest, AToolsFeedbackShowsOnTheScreenWithoutARenderAndGoesWithTheNextFrame)
{
    const ToolMaker old = ReplaceToolMaker(TOOL_DRAW_LINE, RubberBandTool::Make);
    // Puts the table's own maker back when the test leaves, also when an ASSERT returns early.
    // Without it later tests would get this tool for the line command.
    struct PutBack {
        ToolMaker maker;
        ~PutBack() { ReplaceToolMaker(TOOL_DRAW_LINE, maker); }
    } putBack{old};
    ASSERT_TRUE(view->SetTool(TOOL_DRAW_LINE));
    // The line ends on the grey surround, where the white of the end's handle mark shows plainly.
    const CPoint end(12, 12);
    ASSERT_TRUE(IsSurround(view->RenderFrameImage(), end.x, end.y));
    // The screenshot covers the whole frame, while the test's points count from the view's corner.
    // This difference of two screen positions leads from one to the other.
    const wxPoint offset = view->ClientToScreen(wxPoint(0, 0)) - frame->GetScreenRect().GetTopLeft();
    // Takes a new screenshot at each call, so it reads what is on the screen at that moment and
    // not a frame rendered for the test.
    const auto shownAt = [&](CPoint point) {
        const wxImage shot = Screenshot(*frame);
        const int x = offset.x + point.x, y = offset.y + point.y;
        return RGB(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    const COLORREF surround = shownAt(end);
    EXPECT_EQ(surround, kPageSurroundColor);
    const CPoint origin = Page().GetViewOrigin();
    // A render would store a new page image.
    const cairo_surface_t* rendered = PageScreenImage.Surface();
    // The surface of the last render is kept for comparison: as long as the page image still has
    // this same surface, no new page image was stored.
    ASSERT_NE(rendered, nullptr);

    // Press in the middle of the view, then a move to 12, 12 with the button held. No render is
    // asked for between these events and the next screenshot, so what it shows comes from the
    // tool's own redraw.
    Send(wxEVT_LEFT_DOWN, {320, 210});
    Send(wxEVT_MOTION, end);
    EXPECT_EQ(shownAt(end), RGB(255, 255, 255)) << "inside the handle mark at the pointer";
    // The mark's outline, in the handle colour and so darker than the surround, rings the white.
    const wxImage shot = Screenshot(*frame);
    int darkest = 255;
    // Walks right along the row of the end point, from 2 pixels off its centre to 2 beyond the
    // handle's radius, and keeps the darkest red value. The outline is found wherever in that
    // stretch it falls, with no exact column assumed.
    for (int x = end.x + 2; x <= end.x + kHandleRadius + 2; ++x)
        darkest = std::min(darkest, static_cast<int>(shot.GetRed(offset.x + x, offset.y + end.y)));
    EXPECT_LT(darkest, GetRValue(kPageSurroundColor)) << "the mark's outline";
    EXPECT_GT(DistinctColours(Screenshot(*frame)), 8u);
    EXPECT_TRUE(SaveWindowScreenshot(*frame, "page-view-tool-feedback.png"));

    Send(wxEVT_LEFT_UP, {20, 20});
    EXPECT_EQ(shownAt(end), surround) << "the frame after the release has no line";
    // A move the tool draws nothing for keeps the frame on the screen.
    Send(wxEVT_MOTION, {200, 200});
    // The button is up, so the tool returns from the move before any redraw. The screen has to
    // keep the frame from the release.
    EXPECT_EQ(shownAt(end), surround);
    EXPECT_EQ(Page().GetViewOrigin(), origin);
    EXPECT_EQ(PageScreenImage.Surface(), rendered) << "every frame came from the one render";
    EXPECT_TRUE(prompts.Texts().empty());
}

// Stands in for the user at every modal dialog: records what the print dialogs were given and
// cancels each one before the toolkit shows it.
class CancellingDialogHook final : public wxModalDialogHook {
public:
    struct Seen {
        bool bPrintDialog = false;
        bool bShown = false;
        wxPrintDialogData data;
    };
    // The toolkit calls the hook from the moment it is registered, so it works for the lifetime of
    // this object. It is known to the toolkit by its address, which is why copying is ruled out.
    CancellingDialogHook() { Register(); }
    ~CancellingDialogHook() override { Unregister(); }
    CancellingDialogHook(const CancellingDialogHook&) = delete;
    CancellingDialogHook& operator=(const CancellingDialogHook&) = delete;

    std::vector<Seen> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        Seen entry;
        // A dialog of another kind is recorded too, with both flags false, so the number of
        // entries also tells of a dialog that nobody expected.
        if (auto* print = dynamic_cast<wxGtkPrintDialog*>(dialog)) {
            entry.bPrintDialog = true;
            entry.bShown = print->GetShowDialog();
            // Copied while the dialog exists; the tests read it after the print command has
            // returned.
            entry.data = print->GetPrintDialogData();
        }
        seen.push_back(entry);
        // A result other than wxID_NONE makes the toolkit skip the dialog and return this value
        // from ShowModal, so the test does not block waiting for a user.
        return wxID_CANCEL;
    }
};

// Takes the place of the search for a printer and answers with a fixed name whatever it is asked.
// The same name must turn up in the data of the direct print.
std::string ReadyTestPrinter(const std::string&) { return "Stampante di prova"; }

TEST_F(PageViewWindowTest, PrintAsksTheUserWithOneLandscapePageAndDirectPrintDoesNotShowTheDialog)
{
    CancellingDialogHook user;
    // A printer is ready for the print without dialog.
    const ScopedOverride<PrinterFinder> printer(FindPrinterWithoutDialog, ReadyTestPrinter);
    // Sends the command to the view as a menu choice would and returns whether a handler took it.
    const auto command = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(view);
        return view->GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_TRUE(command(ID_FILE_PRINT));
    ASSERT_EQ(user.seen.size(), 1u);
    EXPECT_TRUE(user.seen[0].bPrintDialog);
    EXPECT_TRUE(user.seen[0].bShown) << "the print command asks first";
    wxPrintDialogData& data = user.seen[0].data;
    EXPECT_EQ(data.GetPrintData().GetOrientation(), wxLANDSCAPE);
    // The range offered and the range chosen are both 1 to 1: a page view prints the page it
    // shows, not the whole document.
    EXPECT_EQ(data.GetMinPage(), 1);
    EXPECT_EQ(data.GetMaxPage(), 1);
    EXPECT_EQ(data.GetFromPage(), 1);
    EXPECT_EQ(data.GetToPage(), 1);
    // Cancelling has to end as cancelled and not as a printer error.
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);

    EXPECT_TRUE(command(ID_FILE_PRINT_DIRECT));
    // The hook is entered for the direct print as well, because that also goes through a print
    // dialog object; its show flag is what tells the two commands apart.
    ASSERT_EQ(user.seen.size(), 2u);
    EXPECT_TRUE(user.seen[1].bPrintDialog);
    EXPECT_FALSE(user.seen[1].bShown) << "the direct print goes to the printer without asking";
    EXPECT_EQ(user.seen[1].data.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(user.seen[1].data.GetPrintData().GetPrinterName(), "Stampante di prova");

    // Cancelled, neither print leaves a message or a changed page behind.
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_DOUBLE_EQ(Page().GetZoom(), CVoPaper::kPageViewZoom);
}

std::string NoPrinter(const std::string&) { return {}; }

TEST_F(PageViewWindowTest, AQuickPrintWithNoPrinterReadySaysSoAndStartsNoPrint)
{
    CancellingDialogHook user;
    const ScopedOverride<PrinterFinder> printer(FindPrinterWithoutDialog, NoPrinter);
    wxCommandEvent event(wxEVT_MENU, ID_FILE_PRINT_DIRECT);
    event.SetEventObject(view);
    EXPECT_TRUE(view->GetEventHandler()->ProcessEvent(event));
    // The check for a printer comes before the dialog object is used, so the hook has nothing
    // recorded. The user gets a single message, with the error icon.
    EXPECT_TRUE(user.seen.empty()) << "no print job is started";
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts()[0], LoadResString(IDS_PRINT_NOT_STARTED));
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Error);
}

TEST_F(PageViewWindowTest, TheViewCommandsSwitchTheToolAndEscapeClearsTheSelection)
{
    wxCommandEvent pan(wxEVT_MENU, MenuItemId(ID_ZOOM_PAN));
    view->GetEventHandler()->ProcessEvent(pan);
    EXPECT_EQ(document->GetToolId(), TOOL_PAN);
    // With the pan tool the left button pans.
    Send(wxEVT_LEFT_DOWN, {200, 200});
    EXPECT_TRUE(view->IsPanning());
    Send(wxEVT_LEFT_UP, {220, 200});
    EXPECT_FALSE(view->IsPanning());

    // Set directly, without clicking on objects, as the test is about the list being emptied. The
    // pan tool is still current here, so one Escape has to do both things: return to the select
    // tool and clear the selection.
    document->m_project.m_arrSelection = {3, 4};
    wxCommandEvent escape(wxEVT_MENU, MenuItemId(ID_ESCAPE));
    view->GetEventHandler()->ProcessEvent(escape);
    EXPECT_EQ(document->GetToolId(), TOOL_SELECT);
    EXPECT_TRUE(document->m_project.m_arrSelection.empty());
}

// The tool switch handler of each tool id, so that a command row tells which tool it runs.
template <std::size_t... nToolIds>
std::array<ViewCommandHandler, TOOL_COUNT> ToolSwitchHandlers(std::index_sequence<nToolIds...>)
{
    // Expands to one handler per tool, in order of the ids: entry 0 is OnToolSwitch<0>, entry 1 is
    // OnToolSwitch<1>. The position of a handler in the array is therefore its tool id.
    return {&CVoBasePageView::OnToolSwitch<static_cast<int>(nToolIds)>...};
}

// Every tool command is offered as its tool's row says: an installation-only tool on neither
// panel page kind, another one on the cabinet pages (the circuit pages take no measure); on an
// installation page with nothing selected each interactive tool, and no one-shot tool, which
// works on the selection.
TEST_F(PageViewWindowTest, EachToolCommandIsOfferedOnThePagesItsRowAllows)
{
    // Both extra views are children of the fixture's panel and go with the frame, so the test does
    // not delete them.
    const CVoBasePageView* circuit = new CVoBasePageView(view->GetParent(), *document, TREE_CIRCUIT, 0);
    const CVoBasePageView* cabinet = new CVoBasePageView(view->GetParent(), *document, TREE_CABINET, 0);
    const auto handlers = ToolSwitchHandlers(std::make_index_sequence<TOOL_COUNT>());
    const auto offered = [](const CVoBasePageView& page, const CommandEntry& command) {
        // A command without a condition is offered everywhere; otherwise the condition is a member
        // function asked of the given view.
        return command.viewEnabled == nullptr || (page.*command.viewEnabled)();
    };
    // Notes the tools met through a command. The loop passes over commands that switch no tool, so
    // without the check at the end a tool that lost its command row would go unnoticed.
    std::vector<bool> commanded(TOOL_COUNT, false);
    for (const CommandEntry& command : AllCommands()) {
        const auto found = std::find(handlers.begin(), handlers.end(), command.onView);
        if (command.onView == nullptr || found == handlers.end())
            continue;
        // The distance from the start of the array is the tool id, and that leads to the row whose
        // flags the offers are compared with.
        const auto nToolId = static_cast<ToolId>(found - handlers.begin());
        const ToolRow& row = GetToolRow(nToolId);
        commanded[nToolId] = true;
        // Nothing is selected on the installation page, so here being offered comes down to being
        // interactive.
        EXPECT_EQ(offered(*view, command), row.start == ToolStart::Interactive) << command.nId;
        if (row.bInstallationOnly) {
            EXPECT_FALSE(offered(*circuit, command)) << command.nId;
            EXPECT_FALSE(offered(*cabinet, command)) << command.nId;
        } else {
            EXPECT_TRUE(offered(*cabinet, command)) << command.nId;
        }
    }
    // The page views start the cut and copy tools from the edit commands; the busbar has none.
    for (int nToolId = 0; nToolId < TOOL_COUNT; ++nToolId)
        EXPECT_EQ(commanded[nToolId], nToolId != TOOL_BUSBAR && nToolId != TOOL_CUT && nToolId != TOOL_COPY) << nToolId;
}

TEST_F(PageViewWindowTest, AViewThatGoesLeavesTheSelectToolCurrent)
{
    view->SetTool(TOOL_PAN);
    ASSERT_EQ(document->GetToolId(), TOOL_PAN);
    // A child window is deleted at once, so the document can be checked without pumping events.
    // The pointer is dangling from here and is cleared on the next line.
    view->Destroy();
    view = nullptr;
    EXPECT_EQ(document->GetToolId(), TOOL_SELECT);
    EXPECT_NE(document->GetFuncTool(), nullptr);
}

TEST_F(PageViewWindowTest, TheViewStateComesBackAfterAnEditAndTheEditStepsRunEvenWhenItThrows)
{
    CVoPaper& page = *document->m_project.GetPaper(0, TREE_INSTALLATION);
    page.SetView(2.0, {1000, 2000});
    // The edit changes the zoom from 2 to 1 and the origin to 0, 0. RunEdit keeps the view from
    // before and puts it back afterwards, and marks the document as modified.
    view->RunEdit(TREE_INSTALLATION, [&] { page.SetView(1.0, {0, 0}); });
    EXPECT_DOUBLE_EQ(page.GetZoom(), 2.0);
    EXPECT_EQ(page.GetViewOrigin(), CPoint(1000, 2000));
    EXPECT_TRUE(document->IsModified());

    // Cleared so that the flag found after the exception was set by the failing edit and not left
    // over from the one before.
    document->SetModifiedFlag(false);
    // The exception has to reach the caller, but only after the view is restored and the document
    // marked: the edit may have changed something before it failed.
    EXPECT_THROW(view->RunEdit(TREE_INSTALLATION,
                               [&] {
                                   page.SetView(1.0, {0, 0});
                                   throw std::runtime_error("failed");
                               }),
                 std::runtime_error);
    EXPECT_DOUBLE_EQ(page.GetZoom(), 2.0);
    EXPECT_TRUE(document->IsModified());

    // The zoom comes back to the last bit, as the page stores it: an edit changes no view.
    for (const double zoom : {CVoPaper::kPageViewZoom, 1.1}) {
        page.SetView(zoom, {1000, 2000});
        view->RunEdit(TREE_INSTALLATION, [&] { page.SetView(1.0, {0, 0}); });
        // Compared exactly, where EXPECT_DOUBLE_EQ would forgive a few units in the last place.
        // 1.1 has no exact binary form, so a detour through a rounded value would show here.
        EXPECT_EQ(page.GetZoom(), zoom);
    }
}

TEST(PageViewRules, RightClick)
{
    struct Case {
        ToolId nTool;
        bool bInProgress;
        bool bPanning;
        RightClickAction expected;
    };
    // The rows fix an order of precedence. An unfinished polygon or room is finished, even during
    // a pan; next a pan is ended, even with a line in progress; then work in progress restarts its
    // tool; then an idle tool gives way to the select tool. The menu is what remains for an idle
    // select tool.
    const Case cases[] = {
        {TOOL_DRAW_POLYGON, true, false, RightClickAction::FinishFigure},
        {TOOL_DRAW_ROOM, true, true, RightClickAction::FinishFigure},
        {TOOL_DRAW_ROOM_BY_VECTORS, true, false, RightClickAction::FinishFigure},
        {TOOL_DRAW_POLYGON, false, false, RightClickAction::SelectTool},
        {TOOL_SELECT, false, true, RightClickAction::EndPan},
        {TOOL_DRAW_LINE, true, true, RightClickAction::EndPan},
        {TOOL_DRAW_LINE, true, false, RightClickAction::RestartTool},
        {TOOL_CABLE_ORTHOGONAL, true, false, RightClickAction::RestartTool},
        {TOOL_SELECT, true, false, RightClickAction::RestartTool},
        {TOOL_MEASURE, false, false, RightClickAction::SelectTool},
        {TOOL_PAN, false, false, RightClickAction::SelectTool},
        {TOOL_SELECT, false, false, RightClickAction::ShowMenu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideRightClick(GetToolRow(c.nTool), c.bInProgress, c.bPanning), c.expected)
            << c.nTool << " " << c.bInProgress << " " << c.bPanning;
}

// Offers format names without any bytes behind them. That is enough for a drag over the view,
// where the effect is decided by the formats on offer and the data is not needed before the drop.
class FormatsOffered final : public IDataObject {
public:
    explicit FormatsOffered(std::vector<std::string> formats) : m_formats(std::move(formats)) {}
    bool IsDataAvailable(std::string_view strFormat) const override
    {
        for (const std::string& format : m_formats)
            if (format == strFormat)
                return true;
        return false;
    }
    std::vector<std::uint8_t> GetData(std::string_view) const override { return {}; }

private:
    std::vector<std::string> m_formats;
};

TEST(PageViewRules, DragOver)
{
    RegisterModelClasses();
    CVoProject project;
    CVoPanel* panel = project.CreatePanelData();
    ASSERT_NE(panel, nullptr);
    // The placement properties set below are those of this panel, and the rule reads them through
    // the project, so the panel has to be the active one.
    project.SetActivePanelIndex(0);
    const FormatsOffered components({ClipboardFormatComponentIds});
    const FormatsOffered assemblies({ClipboardFormatAssemblyIds});
    const FormatsOffered text({"UTF8_STRING"});
    // The panel stores its placement mode and order as the texts of the string table, so the cases
    // use the loaded texts and hold in whichever language is loaded.
    const std::string manual = LoadResString(IDS_PLACEMENT_MANUAL);
    const std::string automatic = LoadResString(IDS_PLACEMENT_AUTOMATIC);
    const std::string position = LoadResString(IDS_ORDER_BY_POSITION);
    const std::string byType = LoadResString(IDS_ORDER_BY_TYPE);
    struct Case {
        const IDataObject* data;
        unsigned nKeyState;
        int nPageKind;
        std::string strMode;
        std::string strOrder;
        unsigned expected;
    };
    // Ctrl asks for a copy, no key for a move, and data in neither ID format gives no effect
    // whatever the key. On the cabinet page automatic placement by type refuses the move, yet the
    // same setting with Ctrl gives a copy.
    const Case cases[] = {
        {&text, 0, TREE_INSTALLATION, automatic, byType, DROPEFFECT_NONE},
        {&text, MK_CONTROL, TREE_CABINET, manual, position, DROPEFFECT_NONE},
        {&components, 0, TREE_INSTALLATION, automatic, byType, DROPEFFECT_MOVE},
        {&assemblies, MK_CONTROL, TREE_INSTALLATION, automatic, byType, DROPEFFECT_COPY},
        {&assemblies, 0, TREE_CIRCUIT, automatic, byType, DROPEFFECT_MOVE},
        // Not a page view: the effect unchanged.
        {&components, 0, -1, automatic, byType, DROPEFFECT_MOVE},
        // Cabinet pages refuse a move unless placement is manual or by position.
        {&components, 0, TREE_CABINET, automatic, byType, DROPEFFECT_NONE},
        {&components, 0, TREE_CABINET, automatic, position, DROPEFFECT_MOVE},
        {&components, 0, TREE_CABINET, manual, byType, DROPEFFECT_MOVE},
        {&assemblies, MK_CONTROL, TREE_CABINET, automatic, byType, DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        // Mode and order are both written for each case, so no case depends on what the one before
        // it left.
        panel->SetProperty(kPlacementModeKey, c.strMode);
        panel->SetProperty(kPlacementOrderKey, c.strOrder);
        EXPECT_EQ(DecideDragOverEffect(project, *c.data, c.nKeyState, c.nPageKind), c.expected)
            << c.nPageKind << " " << c.strMode << " " << c.strOrder << " " << c.nKeyState;
    }
}

std::vector<std::string> MenuTexts(const wxMenu& menu)
{
    std::vector<std::string> texts;
    // GetItemLabel keeps the ampersand and the shortcut after the tab, which GetItemLabelText
    // would strip, so the texts can be compared with the string table's form.
    for (const wxMenuItem* item : menu.GetMenuItems())
        texts.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    return texts;
}

TEST(PageViewRules, TheThreeContextMenus)
{
    const std::vector<std::string> head{"&Taglia\tCtrl+X",     "&Copia\tCtrl+C",
                                        "&Incolla\tCtrl+V",    "-",
                                        "C&ancella\tDelete",   "-",
                                        "&Inserisci...\tF5",   "Ca&mbia...\tF6",
                                        "Conf&igura...\tF7",   "&Favoriti...\tF8",
                                        "A&ggiungi a Favoriti"};
    // The three menus begin with the same eleven entries, indexes 0 to 10, separators included. A
    // tail added to a copy of them therefore starts at index 11.
    auto with = [&head](std::vector<std::string> tail) {
        std::vector<std::string> all = head;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::map<TreeType, std::vector<std::string>> expected{
        {TREE_INSTALLATION,
         with({"&Partenza...", "&Legende...", "-", "&Trova\tCtrl+F", "-", "Colore...", "-", "Pr&oprietà..."})},
        {TREE_CIRCUIT, with({"&Partenze...", "-", "&Trova\tCtrl+F", "-", "Interruzione pagina", "-",
                             "Sposta avanti\tCtrl+Up", "Sposta indietro\tCtrl+Down", "-", "Pr&oprietà..."})},
        {TREE_CABINET, with({"&Partenza...", "-", "&Trova\tCtrl+F", "-", "Interruzione &guida", "-",
                             "Sposta avanti\tCtrl+Up", "Sposta indietro\tCtrl+Down", "-", "Pr&oprietà..."})},
    };
    const std::map<TreeType, int> menuIds{{TREE_INSTALLATION, 1074}, {TREE_CIRCUIT, 1099}, {TREE_CABINET, 1130}};
    for (const auto& [kind, texts] : expected) {
        EXPECT_EQ(ContextMenuIdOfKind(kind), menuIds.at(kind));
        std::vector<std::string> labels;
        // Reads the rows of the table and not a built menu, so no window is needed; command 0
        // marks a separator.
        for (const ContextMenuItem& item : ContextMenuItems(kind))
            labels.push_back(item.nCommand == 0 ? "-" : LoadResString(item.nLabelId));
        EXPECT_EQ(labels, texts) << kind;
    }
    const std::vector<ContextMenuItem> cabinet = ContextMenuItems(TREE_CABINET);
    // The head fills 0 to 10, then come the feeder item at 11, a separator, the search at 13, a
    // separator, and the break command at 15. The circuit menu has its own break command at the
    // same index, with another number.
    EXPECT_EQ(cabinet[15].nCommand, 32924);
    EXPECT_EQ(ContextMenuItems(TREE_CIRCUIT)[15].nCommand, 32922);
    EXPECT_EQ(MenuItemId(cabinet[0].nCommand), static_cast<int>(wxID_CUT)) << "the toolkit's own Cut";
}

// Returns the page view now in the centre. It throws where a test would assert, since the fatal
// assertions of gtest work only in functions returning void. Ask again after a switch of view or
// tab, as the reference names the view of that moment.
CVoBasePageView& CentralPageView(CMainFrame& frame)
{
    CVoBasePageView* view = FindPageView(frame.GetCentralView());
    if (view == nullptr)
        throw std::runtime_error("no page view in the centre: " +
                                 std::string(frame.GetCentralView() ? typeid(*frame.GetCentralView()).name() : "none") +
                                 " view " + std::to_string(frame.GetDocument().GetViewId()));
    return *view;
}

void SaveScreenshot(wxTopLevelWindow& window, const std::string& name)
{
    const wxImage image = PaintedScreenshot(window);
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui";
    fs::create_directories(folder);
    EXPECT_TRUE(SavePng(image, (folder / (name + ".png")).string()));
    // A window that was not painted has few colours, so more than 8 of them is a rough proof that
    // something was drawn. The saved picture is for looking at and is not compared.
    EXPECT_GT(DistinctColours(image), 8u) << name;
}

TEST(PageViewInFrame, InstallationCircuitAndCabinetPagesPanZoomMenuAndPreview)
{
    // Constructed before the program, so it is already in place while the program starts.
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    // The example project the build makes in the bundled folder.
    ASSERT_TRUE(document.OnOpenDocument(std::filesystem::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    // The project tree is filled again, which shows the project's properties.
    PumpEvents();
    ASSERT_EQ(project.GetInstallationPageCount(), 2);
    project.SetActivePanelIndex(0);
    project.RebuildPages(TREE_PROJECT);
    CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(project.GetCircuitPageCount(), 0);
    // The tab with index 1 is opened further down, so the example needs at least two cabinet
    // pages.
    ASSERT_GT(panel->GetCabinetPages().size(), 1u);
    frame.SetSize(1280, 860);
    frame.Raise();

    // A view id of -1 makes the switch build the view anew.
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
    PumpEvents();
    CVoBasePageView& installation = CentralPageView(frame);
    EXPECT_EQ(installation.GetPageKind(), TREE_INSTALLATION);
    auto* tabs = dynamic_cast<CVoPageTabView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetTabCount(), project.GetInstallationPageCount());
    SaveScreenshot(frame, "page-view-installation");

    // A real middle-button drag and wheel turn over the view.
    {
        wxUIActionSimulator sim;
        const wxPoint centre = installation.ClientToScreen(
            wxPoint(installation.GetClientSize().x / 2, installation.GetClientSize().y / 2));
        sim.MouseMove(centre);
        PumpEvents();
        const CPoint before = project.GetPaper(0, TREE_INSTALLATION)->GetViewOrigin();
        const double zoom = project.GetPaper(0, TREE_INSTALLATION)->GetZoom();
        // The wheel turn is handed to the view's handler directly, while the move before it and
        // the drag after it go through the server. The zoom works at the last mouse position,
        // which that real move set.
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetPosition(installation.ScreenToClient(centre));
        wheel.m_wheelRotation = 120;
        wheel.m_wheelDelta = 120;
        installation.GetEventHandler()->ProcessEvent(wheel);
        PumpEvents();
        EXPECT_GT(project.GetPaper(0, TREE_INSTALLATION)->GetZoom(), zoom);
        sim.MouseDown(wxMOUSE_BTN_MIDDLE);
        PumpEvents();
        // Five steps of 30 by 15 pixels, with the events pumped after each, so the view sees a
        // drag in progress and not a single jump of 150 by 75.
        for (int step = 1; step <= 5; ++step) {
            sim.MouseMove(centre + wxPoint(step * 30, step * 15));
            PumpEvents();
        }
        sim.MouseUp(wxMOUSE_BTN_MIDDLE);
        PumpEvents();
        EXPECT_FALSE(installation.IsPanning());
        EXPECT_NE(project.GetPaper(0, TREE_INSTALLATION)->GetViewOrigin(), before);
        SaveScreenshot(frame, "page-view-installation-panned");
    }

    // The right click with the select tool idle offers the installation menu, recorded instead
    // of opened; with another tool it only returns to the select tool.
    std::vector<std::string> shown;
    wxPoint shownAt;
    // A real popup would run its own event loop and hold the test until someone closed it. The
    // function writes into two locals of this test, so they have to live as long as the view may
    // call it.
    installation.SetMenuShower([&](CVoBasePageView&, wxMenu& menu, const wxPoint& screen) {
        shown = MenuTexts(menu);
        shownAt = screen;
    });
    {
        // A real click of the right button over the view.
        wxUIActionSimulator sim;
        const wxPoint point = installation.ClientToScreen(wxPoint(400, 300));
        sim.MouseMove(point);
        PumpEvents();
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        PumpEvents();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "&Taglia\tCtrl+X");
        EXPECT_EQ(shown.back(), "Pr&oprietà...");
        // The two distances are added, so the menu may be off by 2 pixels in all.
        EXPECT_LE(std::abs(shownAt.x - point.x) + std::abs(shownAt.y - point.y), 2) << "at the pointer";
        shown.clear();
        // The measure tool is idle, which by the right-click rule means a return to the select
        // tool and no menu. The record was emptied just before, so anything found in it later
        // comes from the second click.
        installation.SetTool(TOOL_MEASURE);
        // Away from the first click, which would make the second a double click.
        sim.MouseMove(point + wxPoint(60, 40));
        PumpEvents();
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        PumpEvents();
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(document.GetToolId(), TOOL_SELECT) << "the right click returns to the select tool";
    }

    wxPreviewFrame* preview = installation.ShowPrintPreview();
    ASSERT_NE(preview, nullptr);
    PumpEvents();
    SaveScreenshot(*preview, "page-view-print-preview");
    // The screenshot is taken while the preview is open; closing queues its deletion, which the
    // pump that follows carries out before the main frame switches its view.
    preview->Close(true);
    PumpEvents();

    frame.OnSwitchView(VIEW_CIRCUIT_DIAGRAMS);
    PumpEvents();
    EXPECT_EQ(CentralPageView(frame).GetPageKind(), TREE_CIRCUIT);
    SaveScreenshot(frame, "page-view-circuit");

    frame.OnSwitchView(VIEW_CABINET_DRAWINGS);
    PumpEvents();
    EXPECT_EQ(CentralPageView(frame).GetPageKind(), TREE_CABINET);
    tabs = dynamic_cast<CVoPageTabView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->ShowPage(1));
    // Fetched after the tab changed, so this is the view of the second page.
    CVoBasePageView& cabinet = CentralPageView(frame);
    EXPECT_EQ(cabinet.GetPageIndex(), 1);
    // Tabs count from 0, so the number of tabs is the first index past the end and has to be
    // refused.
    EXPECT_FALSE(tabs->ShowPage(tabs->GetTabCount()));
    PumpEvents();
    SaveScreenshot(frame, "page-view-cabinet");

    // A blank front plate selected in the cabinet drawing refuses every drop while placement is
    // automatic; a modular one takes it, moved by position.
    int blank = ID_NONE;
    int modular = ID_NONE;
    // Sorts the front plates into blank ones, of type Full in upper or lower case, and all others.
    // Plates without a node in the cabinet tree are passed over, and the last plate found of each
    // sort is kept.
    for (const auto& [id, component] : panel->GetComponents()) {
        if (component->GetDeviceType() == DEVTYPE_FRONT_PLATE && panel->GetTreeRoot(TREE_CABINET)->FindNode(id))
            (EqualsNoCase(component->GetFrontPlateType(), "Full") ? blank : modular) = id;
    }
    ASSERT_NE(blank, ID_NONE);
    ASSERT_NE(modular, ID_NONE);
    const FormatsOffered components({ClipboardFormatComponentIds});
    struct DropCase {
        int nSelected;
        unsigned nKeyState;
        std::string strMode;
        unsigned expected;
    };
    const std::string automatic = LoadResString(IDS_PLACEMENT_AUTOMATIC);
    const std::string manual = LoadResString(IDS_PLACEMENT_MANUAL);
    // With the order by position a move is allowed on a cabinet page, so a refusal in the cases
    // below comes from the selected plate and not from the order.
    panel->SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_POSITION));
    for (const DropCase& c :
         {DropCase{blank, 0, automatic, DROPEFFECT_NONE}, DropCase{blank, MK_CONTROL, automatic, DROPEFFECT_NONE},
          DropCase{modular, 0, automatic, DROPEFFECT_MOVE}, DropCase{modular, MK_CONTROL, automatic, DROPEFFECT_COPY},
          DropCase{blank, 0, manual, DROPEFFECT_MOVE}}) {
        panel->SetProperty(kPlacementModeKey, c.strMode);
        // The point under the pointer is the same in all cases; what changes the answer is the
        // selection. The blank plate refuses even a copy under automatic placement and takes the
        // move once the mode is manual.
        panel->SetSelectedId(c.nSelected);
        EXPECT_EQ(cabinet.OnDragOver(components, c.nKeyState, {300, 200}), c.expected)
            << c.nSelected << " " << c.nKeyState << " " << c.strMode;
    }
    // Leaves no plate selected for the checks that follow.
    panel->ResetSelection();

    // The frame's document window hooks reach the central page view.
    GetDocumentWindow()->SetCursor(CursorShape::Cross);
    EXPECT_TRUE(cabinet.GetCursor().IsOk());
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
    // Covers the whole run, from the start of the program to the last drag: nothing on the way may
    // have asked or told the user anything.
    EXPECT_TRUE(prompts.Texts().empty());
}

}  // namespace
