/*
 * Checks how an editing tool's drawing reaches a view. RedrawPage renders the page, keeps it in
 * the global PageScreenImage and shows it with the tool's own drawing on top; RedrawOverlay later
 * builds a frame from that stored image and the tool's Draw, without rendering the page again. A
 * page image must therefore be stored, by RedrawPage or by the test itself, before an overlay
 * frame is asked for. Cairo image contexts are used where pixels matter, recording contexts where
 * the calls, pens and mapping matter. The last tests cover the helpers that save and restore the
 * stored image and draw the line and its marks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/ProgramData.h"
#include "editing/FuncTool.h"
#include "platform/CairoDC.h"
#include "platform/CairoHandles.h"
#include "platform/RecordingDC.h"
#include "support/GoldenImage.h"
#include "support/InstallationFixture.h"
#include "support/RecordingDocumentWindow.h"
#include "support/ScopedOverride.h"

namespace {

const CRect kClient(0, 0, 640, 480);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Pixels lie row by row with four bytes each, so in a 640 pixel wide image (2, 1) starts at byte
// (640 + 2) * 4 = 2568. Alpha is dropped, and the point must lie inside the image because nothing
// checks it.
COLORREF ColorAt(const CRgbaImage& image, int x, int y)
{
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return RGB(p[0], p[1], p[2]);
}

// An opaque image of the size, the left half in one colour and the right half in another.
CRgbaImage TwoColours(int width, int height, COLORREF left, COLORREF right)
{
    CRgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The integer division gives an odd middle column to the right half. At a width of
            // 640, columns 0 to 319 take the left colour and 320 to 639 the right one.
            const COLORREF color = x < width / 2 ? left : right;
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = GetRValue(color);
            p[1] = GetGValue(color);
            p[2] = GetBValue(color);
            p[3] = 255;
        }
    }
    return image;
}

// A tool that draws the default selection and a rubber line between two points; in page units
// when bPage is set, else in the context's units as it comes.
class RubberLineTool : public CVoFuncTool {
public:
    RubberLineTool(CVoProject* pProject, CPoint from, CPoint to, bool bPage)
        : CVoFuncTool(pProject), m_from(from), m_to(to), m_bPage(bPage)
    {
    }
    void Draw(const ToolView& view) override
    {
        // The base class draws the selection marks first and may leave another mapping behind, so
        // both branches below set the mapping anew before the line is drawn.
        CVoFuncTool::Draw(view);
        CDeviceContext& dc = view.dc;
        if (m_bPage) {
            m_pProject->PreparePageDC(dc, view.rect, view.nPage, view.nPageKind);
        } else {
            // With MM_TEXT and both origins at zero one unit is one pixel, so m_from and m_to are
            // read as pixels of the context.
            dc.SetMapMode(MM_TEXT);
            dc.SetWindowOrg(0, 0);
            dc.SetViewportOrg(0, 0);
        }
        DrawRubberLine(dc, m_from, m_to, true, true);
    }

private:
    CPoint m_from, m_to;
    bool m_bPage;
};

// A small installation page: a wall, a box and three outlets drawn large enough to be seen on
// the whole sheet.
class FuncToolDrawingTest : public InstallationFixture {
protected:
    // The symbol sizes are entered before the devices are placed. The ids that AddAt returns are
    // kept because the tests select devices and look up reference points by id.
    FuncToolDrawingTest()
    {
        SymbolMap["outlet"] = Box(400 * kMm, 250 * kMm);
        SymbolMap["wall"] = Box(8000 * kMm, 200 * kMm);
        AddAt(kWall, 6800, 8000);
        box = AddAt(kBox, 2500, 4500);
        outlets = {AddAt(kOutlet, 3500, 6500), AddAt(kOutlet, 7000, 6500), AddAt(kOutlet, 10000, 4000)};
    }

    // The point is in page units; the tests pass it through LPtoDP of a prepared context to learn
    // the pixel it falls on.
    CPoint ReferenceOf(int nID) const { return SymbolOf(nID)->GetReferencePoint(); }

    // The page as the views render it: grey around the sheet, then the page.
    CRgbaImage RenderedPage()
    {
        // The context starts out in the surround colour, so whatever DrawPage leaves unpainted has
        // the same grey as in a view. No tool takes part, which makes this the reference for a
        // page without an overlay.
        auto dc = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, kPageSurroundColor);
        project.DrawPage(*dc, kClient, 0, TREE_INSTALLATION);
        return dc->GetImage();
    }

    int box = -1;
    std::vector<int> outlets;
    // The stored page image and the pan flag are globals that outlive a tool. As gtest builds a
    // new fixture for each test, each one starts with an empty image and no pan redraw in
    // progress.
    ScopedOverride<CSurfaceImage> m_pageImage{PageScreenImage, CSurfaceImage()};
    ScopedOverride<bool> m_pan{PanRedrawInProgress, false};
};

TEST_F(FuncToolDrawingTest, DrawDrawsTheSelectionMarksOfThePage)
{
    project.m_nSelectedInstallationId = outlets[1];
    CVoFuncTool tool(&project);
    // Two recorders of the same size take the tool's drawing and the project's own marks, so that
    // their call names can be compared. The check for an empty list comes first, as two empty
    // lists would also be equal.
    CRecordingDC drawn(CSize(kClient.Width(), kClient.Height()));
    CRecordingDC marks(CSize(kClient.Width(), kClient.Height()));
    tool.Draw({drawn, kClient, 0, TREE_INSTALLATION});
    project.DrawSelectionMarks(marks, kClient, 0, TREE_INSTALLATION);
    EXPECT_FALSE(drawn.Calls().empty());
    EXPECT_EQ(drawn.Names(), marks.Names());
}

TEST_F(FuncToolDrawingTest, TheDefaultMouseMoveSetsTheArrowCursorAndTheOthersDoNothing)
{
    RecordingDocumentWindow window;
    CVoFuncTool tool(&project);
    CRecordingDC dc;
    // Builds an event of any kind at client point (5, 5). All events share one recording context,
    // so a single look at its calls at the end covers every handler.
    const auto at = [&](ToolEventKind kind) { return ToolEvent{kind, {dc, kClient, 0, TREE_INSTALLATION}, {5, 5}}; };
    EXPECT_TRUE(tool.Start(at(ToolEventKind::Start)));
    tool.OnLButtonDown(at(ToolEventKind::ButtonDown));
    tool.OnLButtonUp(at(ToolEventKind::ButtonUp));
    tool.Finish(at(ToolEventKind::Finish));
    ToolEvent key = at(ToolEventKind::Char);
    key.nChar = 'a';
    tool.OnChar(key);
    // The move comes last on purpose. With no cursor set up to here, the single arrow found
    // afterwards can only stem from OnMouseMove.
    EXPECT_TRUE(window.cursors.empty());
    tool.OnMouseMove(at(ToolEventKind::Move));
    EXPECT_EQ(window.cursors, std::vector<CursorShape>{CursorShape::Arrow});
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_FALSE(tool.IsCapture());
    EXPECT_FALSE(tool.IsInProgress());
}

TEST_F(FuncToolDrawingTest, RedrawOverlayComposesThePageImageAndTheToolsDrawing)
{
    PageScreenImage = TwoColours(kClient.Width(), kClient.Height(), RGB(200, 0, 0), RGB(0, 0, 200));
    RubberLineTool tool(&project, CPoint(100, 100), CPoint(300, 100), false);
    // The view starts white, but the two-coloured page image has to cover all of it. White at the
    // two line ends can then only come from the filled handle marks.
    auto view = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, kWhite);
    tool.RedrawOverlay({*view, kClient, 0, TREE_INSTALLATION});
    const CRgbaImage shown = view->GetImage();

    EXPECT_EQ(ColorAt(shown, 50, 300), RGB(200, 0, 0));
    EXPECT_EQ(ColorAt(shown, 500, 300), RGB(0, 0, 200));
    EXPECT_EQ(ColorAt(shown, 100, 100), kWhite) << "inside the handle mark";
    EXPECT_EQ(ColorAt(shown, 300, 100), kWhite);
    // Any colour other than the two of the page counts as ink, so blended edge pixels count too
    // and the checks don't depend on the exact shade of the line.
    const auto isPage = [](COLORREF color) { return color == RGB(200, 0, 0) || color == RGB(0, 0, 200); };
    EXPECT_FALSE(isPage(ColorAt(shown, 100, 96))) << "the mark's outline";
    EXPECT_FALSE(isPage(ColorAt(shown, 300, 104)));
    // The line is dotted: about half of the columns along it carry ink, the others only the page.
    int ink = 0;
    // Columns 110 to 289 keep clear of both handle marks, which leaves 180 columns and about 90
    // with ink for a dotted line. The bounds of 60 and 120 leave room for how the dots fall. Rows
    // 99 and 100 are both looked at because the line may land on either.
    for (int x = 110; x < 290; ++x)
        ink += !isPage(ColorAt(shown, x, 99)) || !isPage(ColorAt(shown, x, 100));
    EXPECT_GT(ink, 60);
    EXPECT_LT(ink, 120);
    for (int x = 110; x < 290; ++x)
        EXPECT_TRUE(isPage(ColorAt(shown, x, 97)) && isPage(ColorAt(shown, x, 102))) << x << ": a one-pixel line";
    // The frame has to be composed elsewhere than on the stored image. Otherwise each later frame
    // would still show the lines of the earlier ones.
    EXPECT_EQ(PageScreenImage.Pixels().pixels,
              TwoColours(kClient.Width(), kClient.Height(), RGB(200, 0, 0), RGB(0, 0, 200)).pixels)
        << "the stored page stays as it was";
}

TEST_F(FuncToolDrawingTest, RedrawOverlayPutsOneImageInDeviceUnitsAndKeepsTheViewsMapping)
{
    PageScreenImage = TwoColours(kClient.Width(), kClient.Height(), RGB(200, 0, 0), RGB(0, 0, 200));
    RubberLineTool tool(&project, ReferenceOf(box), ReferenceOf(outlets[0]), true);
    CRecordingDC view(CSize(kClient.Width(), kClient.Height()));
    // The view is given the page mapping first, as it would be after drawing a page. Clear then
    // drops the recorded set-up calls, so the searches below see only what RedrawOverlay does,
    // while the mapping itself stays in force.
    project.PreparePageDC(view, kClient, 0, TREE_INSTALLATION);
    const CGdiMapping mapping = view.GetMapping();
    view.Clear();
    tool.RedrawOverlay({view, kClient, 0, TREE_INSTALLATION});

    const std::vector<CDcCall> images = view.Find("DrawImage");
    ASSERT_EQ(images.size(), 1u);
    // The corners are pixels of the client area although the view is mapped to page units. If the
    // image were placed through that mapping, it would be scaled and shifted.
    EXPECT_EQ(images[0].points, (std::vector<CPoint>{CPoint(0, 0), CPoint(640, 480)}));
    EXPECT_EQ(images[0].values, (std::vector<int>{640, 480}));
    for (const char* drawing : {"LineTo", "Ellipse", "Polygon", "Polyline", "FillRect"})
        EXPECT_EQ(view.Count(drawing), 0) << drawing << " belongs on the frame, not on the view";
    // The caller goes on using the view in page units, so the switch to device units for the image
    // must be undone completely: mode, window origin and viewport origin.
    EXPECT_EQ(view.GetMapping().mode, mapping.mode);
    EXPECT_EQ(view.GetWindowOrg(), mapping.windowOrg);
    EXPECT_EQ(view.GetViewportOrg(), mapping.viewportOrg);
}

TEST_F(FuncToolDrawingTest, RedrawOverlayShowsThePageImageStoredSinceTheLastFrame)
{
    // Both images in this test have one plain colour and the same size, so a frame kept from the
    // first call and matched by size alone would show up as the old red at (400, 300), far from
    // the short line at the top.
    PageScreenImage = TwoColours(kClient.Width(), kClient.Height(), RGB(200, 0, 0), RGB(200, 0, 0));
    RubberLineTool tool(&project, CPoint(10, 10), CPoint(20, 10), false);
    auto view = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, kWhite);
    tool.RedrawOverlay({*view, kClient, 0, TREE_INSTALLATION});
    EXPECT_EQ(ColorAt(view->GetImage(), 400, 300), RGB(200, 0, 0));

    // Same size, other pixels, stored by other code: the next frame must show them.
    PageScreenImage = TwoColours(kClient.Width(), kClient.Height(), RGB(0, 160, 0), RGB(0, 160, 0));
    tool.RedrawOverlay({*view, kClient, 0, TREE_INSTALLATION});
    EXPECT_EQ(ColorAt(view->GetImage(), 400, 300), RGB(0, 160, 0));
}

TEST_F(FuncToolDrawingTest, RedrawPageStoresTheRenderedPageAndTheOverlayFramesMatchIt)
{
    // The title block shows the project's date, which would otherwise be today's.
    project.SetProperty("Date", "15-Dec-2026");
    // The pages are rebuilt after the date is set and before anything is rendered, so that the
    // stored page, the reference page and the golden image all carry the fixed date.
    project.RebuildPages(TREE_INSTALLATION);
    project.m_nSelectedInstallationId = outlets[0];
    RubberLineTool tool(&project, ReferenceOf(outlets[0]), ReferenceOf(outlets[2]), true);
    auto view = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, kWhite);
    tool.RedrawPage({*view, kClient, 0, TREE_INSTALLATION});

    // The selection is taken away before the reference is rendered. As the tool ran with an outlet
    // selected, equal pixels prove that neither the selection marks nor the rubber line got into
    // the stored image.
    project.m_nSelectedInstallationId = ID_NONE;
    const CRgbaImage page = RenderedPage();
    EXPECT_EQ(PageScreenImage.Width(), kClient.Width());
    EXPECT_EQ(PageScreenImage.Height(), kClient.Height());
    EXPECT_TRUE(PageScreenImage.Pixels().pixels == page.pixels) << "the stored image is the page without the overlay";
    EXPECT_EQ(ColorAt(PageScreenImage.Pixels(), 2, 2), kPageSurroundColor);

    // The outlet is selected again because the tool's Draw marks whatever is selected at that
    // moment; without it the overlay frame would lack marks that the first redraw has.
    project.m_nSelectedInstallationId = outlets[0];
    const CRgbaImage shown = view->GetImage();
    auto overlay = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, kWhite);
    tool.RedrawOverlay({*overlay, kClient, 0, TREE_INSTALLATION});
    EXPECT_TRUE(overlay->GetImage().pixels == shown.pixels) << "a frame from the stored page looks like the redraw";
    ExpectMatchesGolden(shown, "tool-rubber-line-over-installation-page", "editing");
}

// A redraw renders on the stored page image's own surface while nothing else holds it, painting
// over all it showed, and leaves an image someone still holds as it was.
TEST_F(FuncToolDrawingTest, ARedrawRendersOnTheStoredImageOnlyWhenNothingElseHoldsIt)
{
    project.SetProperty("Date", "15-Dec-2026");
    project.RebuildPages(TREE_INSTALLATION);
    CVoFuncTool tool(&project);
    auto view = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, kWhite);
    tool.RedrawPage({*view, kClient, 0, TREE_INSTALLATION});
    cairo_surface_t* stored = PageScreenImage.Surface();
    ASSERT_NE(stored, nullptr);
    {
        // The surface is painted green all over, so any spot the next redraw failed to cover would
        // differ from the reference. A cairo context holds a reference to its surface, hence the
        // block: the context is gone before the redraw that is to find the surface held by nobody
        // else.
        const CairoPtr cr(cairo_create(stored));
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
    }
    const CRgbaImage page = RenderedPage();

    tool.RedrawPage({*view, kClient, 0, TREE_INSTALLATION});
    EXPECT_EQ(PageScreenImage.Surface(), stored) << "rendered on the same surface";
    EXPECT_TRUE(PageScreenImage.Pixels().pixels == page.pixels) << "nothing of what it held shows";
    // Nothing is selected and the plain tool adds no line, so the view shows exactly the bare
    // page.
    EXPECT_TRUE(view->GetImage().pixels == page.pixels);

    // The copy plays the part of another holder. The next redraw must move to a new surface and
    // leave this one's pixels alone.
    const CSurfaceImage held = PageScreenImage;
    tool.RedrawPage({*view, kClient, 0, TREE_INSTALLATION});
    EXPECT_NE(PageScreenImage.Surface(), held.Surface()) << "a held image is not drawn on";
    EXPECT_TRUE(PageScreenImage.Pixels().pixels == page.pixels);
    EXPECT_TRUE(held.Pixels().pixels == page.pixels);
}

TEST_F(FuncToolDrawingTest, DrawRubberLineDrawsAtTheDevicePointsAndLeavesDeviceUnits)
{
    struct Case {
        bool bStart;
        bool bEnd;
        int nMarks;
    };
    const CPoint from = ReferenceOf(box), to = ReferenceOf(outlets[0]);
    // Runs through all four combinations of marks at the two ends. The line is expected in each of
    // them, even when neither end has a mark.
    for (const Case& c : {Case{true, true, 2}, Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
        CRecordingDC dc(CSize(kClient.Width(), kClient.Height()));
        project.PreparePageDC(dc, kClient, 0, TREE_INSTALLATION);
        // The context must not be in device units beforehand, or finding MM_TEXT after the call
        // would prove nothing.
        ASSERT_NE(dc.GetMapMode(), MM_TEXT);
        // Both points are converted before the call, because DrawRubberLine leaves the context in
        // device units and LPtoDP would then return the page coordinates unchanged.
        const CPoint start = dc.LPtoDP(from), end = dc.LPtoDP(to);
        const CPen pen = dc.GetPen();
        dc.Clear();
        DrawRubberLine(dc, from, to, c.bStart, c.bEnd);

        EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
        EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
        EXPECT_EQ(dc.GetPen(), pen) << "the caller's pen is back";
        const std::vector<CDcCall> lines = dc.Find("LineTo");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points, (std::vector<CPoint>{start, end}));
        EXPECT_EQ(lines[0].pen, CPen(PS_DOT, 1, kHandleColor));
        const std::vector<CDcCall> marks = dc.Find("Ellipse");
        ASSERT_EQ(static_cast<int>(marks.size()), c.nMarks);
        if (c.bStart) {
            // The start mark is drawn before the end mark, so it is the first ellipse and the end
            // mark the last. With a single mark, front and back are the same ellipse.
            EXPECT_EQ(marks.front().points[0], CPoint(start.x - kHandleRadius, start.y - kHandleRadius));
        }
        if (c.bEnd) {
            EXPECT_EQ(marks.back().points[0], CPoint(end.x - kHandleRadius, end.y - kHandleRadius));
        }
    }
}

TEST_F(FuncToolDrawingTest, DrawHandleMarkIsAWhiteCircleAroundTheDevicePointAndKeepsTheMapping)
{
    CRecordingDC dc(CSize(kClient.Width(), kClient.Height()));
    project.PreparePageDC(dc, kClient, 0, TREE_INSTALLATION);
    const CGdiMapping mapping = dc.GetMapping();
    const CPoint point = ReferenceOf(outlets[1]);
    const CPoint centre = dc.LPtoDP(point);
    dc.Clear();
    // Unlike DrawRubberLine, which leaves device units behind, this function has to give the
    // context back with the mapping it came with.
    DrawHandleMark(dc, point);

    const std::vector<CDcCall> marks = dc.Find("Ellipse");
    ASSERT_EQ(marks.size(), 1u);
    // A GDI rectangle leaves out its right and bottom edge, hence the extra 1. With a radius of 4
    // around 100, for example, the corners would be 96 and 105, covering pixels 96 to 104 with 100
    // in the middle.
    EXPECT_EQ(marks[0].points,
              (std::vector<CPoint>{CPoint(centre.x - kHandleRadius, centre.y - kHandleRadius),
                                   CPoint(centre.x + kHandleRadius + 1, centre.y + kHandleRadius + 1)}));
    EXPECT_EQ(marks[0].pen, CPen(PS_SOLID, 1, kHandleColor));
    EXPECT_EQ(marks[0].brush, CBrush::Solid(kWhite));
    EXPECT_EQ(dc.GetMapMode(), mapping.mode);
    EXPECT_EQ(dc.GetWindowOrg(), mapping.windowOrg);
    EXPECT_EQ(dc.GetViewportOrg(), mapping.viewportOrg);
}

TEST_F(FuncToolDrawingTest, SaveScreenImageCopiesAnImageContextAtTheRectanglesSize)
{
    auto screen = CCairoDC::CreateImage(100, 50, 96, RGB(0, 0, 200));
    // The context is given the page mapping so that the test also shows that the rectangle is
    // taken in pixels and that the mapping is kept.
    project.PreparePageDC(*screen, CRect(0, 0, 100, 50), 0, TREE_INSTALLATION);
    const CGdiMapping mapping = screen->GetMapping();

    SaveScreenImage(*screen, CRect(0, 0, 60, 40));
    ASSERT_EQ(PageScreenImage.Width(), 60);
    ASSERT_EQ(PageScreenImage.Height(), 40);
    EXPECT_EQ(ColorAt(PageScreenImage.Pixels(), 59, 39), RGB(0, 0, 200));
    EXPECT_EQ(screen->GetMapMode(), mapping.mode);
    EXPECT_EQ(screen->GetWindowOrg(), mapping.windowOrg);

    // A rectangle larger than the context: what lies outside it stays clear.
    SaveScreenImage(*screen, CRect(0, 0, 120, 60));
    ASSERT_EQ(PageScreenImage.Width(), 120);
    EXPECT_EQ(ColorAt(PageScreenImage.Pixels(), 99, 49), RGB(0, 0, 200));
    // Pixel (110, 55) lies outside the 100 by 50 context but inside the 120 by 60 image. Its alpha
    // is byte (55 * 120 + 110) * 4 + 3 = 26843, and zero means that nothing was painted there.
    EXPECT_EQ(PageScreenImage.Pixels().pixels[(55 * 120 + 110) * 4 + 3], 0);
}

TEST_F(FuncToolDrawingTest, SaveScreenImageOfAContextThatCannotBeReadKeepsTheStoredImage)
{
    PageScreenImage = TwoColours(8, 4, RGB(1, 2, 3), RGB(4, 5, 6));
    const CRgbaImage before = PageScreenImage.Pixels();
    // A recording context holds calls and no pixels, so there is nothing to copy. The image
    // already stored must survive the failed attempt in size and content.
    CRecordingDC window(CSize(100, 50));
    SaveScreenImage(window, CRect(0, 0, 100, 50));
    EXPECT_EQ(PageScreenImage.Width(), before.width);
    EXPECT_TRUE(PageScreenImage.Pixels().pixels == before.pixels);
}

// Feedback composed on the view itself puts back only what the frame before drew: after each
// move the view shows what a frame composed apart and copied whole gives (as it does on a view
// with a clip, here one over the whole view).
TEST_F(FuncToolDrawingTest, EachOverlayFrameOnTheViewShowsWhatAFrameComposedApartGives)
{
    project.m_nSelectedInstallationId = outlets[1];
    auto kept = CCairoDC::CreateImage(kClient.Width(), kClient.Height());
    auto apart = CCairoDC::CreateImage(kClient.Width(), kClient.Height());
    // The clip covers the whole view and so hides nothing; it only makes RedrawOverlay take the
    // way of composing the frame apart.
    apart->IntersectClipRect(0, 0, kClient.Width(), kClient.Height());
    // Both views need a full redraw before the first overlay frame. Each call stores the page
    // anew, and both store the same picture, so one stored image serves both views.
    CVoFuncTool(&project).RedrawPage({*apart, kClient, 0, TREE_INSTALLATION});
    CVoFuncTool(&project).RedrawPage({*kept, kClient, 0, TREE_INSTALLATION});
    const CPoint from(1000 * kMm, 1000 * kMm);
    // The ends swing the line across the page, repeat one position to cover a frame without
    // movement, and then shrink the line to a short stub, where anything left of the long line
    // before it would show.
    const CPoint ends[] = {{12000 * kMm, 8000 * kMm}, {1500 * kMm, 9000 * kMm}, {11000 * kMm, 500 * kMm},
                           {11000 * kMm, 500 * kMm},  {2000 * kMm, 1200 * kMm}, {6000 * kMm, 4000 * kMm}};
    for (const CPoint& end : ends) {
        // A new tool is made for each frame, so what the frame before drew on the view cannot be
        // remembered in the tool object.
        RubberLineTool tool(&project, from, end, true);
        tool.RedrawOverlay({*kept, kClient, 0, TREE_INSTALLATION});
        tool.RedrawOverlay({*apart, kClient, 0, TREE_INSTALLATION});
        // Each frame builds on the view left by the one before, so the test stops at the first
        // difference instead of reporting all that follow from it.
        ASSERT_TRUE(kept->GetImage().pixels == apart->GetImage().pixels) << "end at " << end.x << ", " << end.y;
    }
}

TEST_F(FuncToolDrawingTest, RestoreScreenImagePutsTheStoredImageAtTheOriginInDeviceUnits)
{
    PageScreenImage = TwoColours(100, 50, RGB(200, 0, 0), RGB(0, 0, 200));
    CRecordingDC dc(CSize(kClient.Width(), kClient.Height()));
    project.PreparePageDC(dc, kClient, 0, TREE_INSTALLATION);
    dc.Clear();
    RestoreScreenImage(dc, kClient);
    const std::vector<CDcCall> images = dc.Find("DrawImage");
    ASSERT_EQ(images.size(), 1u);
    // The image keeps its own size of 100 by 50 and is not stretched to the client rectangle that
    // is passed in.
    EXPECT_EQ(images[0].points, (std::vector<CPoint>{CPoint(0, 0), CPoint(100, 50)}));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));

    auto view = CCairoDC::CreateImage(200, 100, 96, kWhite);
    // The page mapping is set on the real context too; the pixels below land in the right places
    // only if the function leaves that mapping before it draws. (150, 80) lies beyond the image
    // and keeps the white of the view.
    project.PreparePageDC(*view, CRect(0, 0, 200, 100), 0, TREE_INSTALLATION);
    RestoreScreenImage(*view, CRect(0, 0, 200, 100));
    const CRgbaImage shown = view->GetImage();
    EXPECT_EQ(ColorAt(shown, 10, 10), RGB(200, 0, 0));
    EXPECT_EQ(ColorAt(shown, 90, 40), RGB(0, 0, 200));
    EXPECT_EQ(ColorAt(shown, 150, 80), kWhite);
}

}  // namespace
