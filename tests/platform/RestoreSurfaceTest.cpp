#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CairoDC.h"
#include "platform/SurfaceImage.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kFrames = 12;

// A picture with detail everywhere, so that a pixel put back wrongly or not at all shows.
std::unique_ptr<CCairoDC> DrawStripes(COLORREF first, CairoSurfacePtr reused = CairoSurfacePtr())
{
    auto dc = CCairoDC::CreateImage(kWidth, kHeight, 96, first, std::move(reused));
    for (int x = 0; x < kWidth; x += 6)
        dc->FillRect(CRect(x, 0, x + 3, kHeight), CBrush::Solid(RGB(x % 256, 90, 255 - x % 256)));
    for (int y = 0; y < kHeight; y += 10)
        dc->FillRect(CRect(0, y, kWidth, y + 2), CBrush::Solid(RGB(0, y % 256, 40)));
    return dc;
}

CSurfaceImage Stripes(COLORREF first) { return DrawStripes(first)->ShareImage(); }

std::vector<std::uint8_t> PixelsOf(CCairoDC& dc) { return dc.GetImage().pixels; }

// A preview that moves far between frames, so that whatever a frame leaves behind of the one
// before stands out as a trail.
struct PreviewCase {
    const char* name;
    std::function<void(CDeviceContext&, int)> draw;
};

// Arial of the em height (pixels), turned by the escapement (tenths of a degree).
void SelectArial(CDeviceContext& dc, int height, int escapement, bool bItalic)
{
    CFont font;
    font.faceName = "Arial";
    font.height = -height;
    font.escapement = escapement;
    font.italic = bItalic;
    dc.SelectFont(font);
}

void PrintTo(const PreviewCase& preview, std::ostream* os) { *os << preview.name; }

CPoint Wander(int frame) { return CPoint((frame * 97) % 360 - 20, (frame * 61) % 230 - 15); }

const PreviewCase kPreviews[] = {
    {"HairLine",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         dc.MoveTo(at.x, at.y);
         dc.LineTo(at.x + 70, at.y + 25);
     }},
    {"WidePolyline",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         dc.SelectPen(CPen(PS_SOLID, 9, RGB(200, 0, 0)));
         const CPoint points[] = {at, {at.x + 40, at.y + 30}, {at.x + 5, at.y + 60}};
         dc.Polyline(points, 3);
     }},
    {"DottedLine",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         dc.SelectPen(CPen(PS_DOT, 1, RGB(0, 0, 255)));
         dc.MoveTo(at.x, at.y);
         dc.LineTo(at.x + 150, at.y + 3);
     }},
    {"FilledEllipse",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         dc.SelectBrush(CBrush::Solid(RGB(255, 255, 255)));
         dc.Ellipse(at.x, at.y, at.x + 31, at.y + 17);
     }},
    {"PieAndArc",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         dc.Pie(at.x, at.y, at.x + 40, at.y + 40, at.x + 40, at.y, at.x, at.y);
         dc.Arc(at.x + 50, at.y, at.x + 90, at.y + 30, at.x + 90, at.y + 15, at.x + 50, at.y + 15);
     }},
    {"HatchedPolygon",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         dc.SelectBrush(CBrush::Hatched(HS_DIAGCROSS, RGB(0, 120, 0)));
         const CPoint points[] = {at, {at.x + 60, at.y + 10}, {at.x + 30, at.y + 50}};
         dc.Polygon(points, 3);
     }},
    {"Bezier",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         const CPoint points[] = {at, {at.x + 30, at.y - 40}, {at.x + 60, at.y + 40}, {at.x + 90, at.y}};
         dc.PolyBezier(points, 4);
     }},
    {"LevelText",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         SelectArial(dc, 18, 0, true);
         dc.SetBkMode(TRANSPARENT);
         dc.TextOut(at.x, at.y, "Quadro Wy\xc3\xa9");
     }},
    {"TurnedOpaqueText",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         SelectArial(dc, 24, 450, false);
         dc.SetBkMode(OPAQUE);
         dc.SetBkColor(RGB(255, 255, 0));
         dc.TextOut(at.x, at.y + 40, "Presa 16A");
     }},
    {"Image",
     [](CDeviceContext& dc, int frame) {
         const CPoint at = Wander(frame);
         CRgbaImage image(3, 2);
         image.pixels.assign(image.pixels.size(), 180);
         dc.DrawImage(image, CRect(at.x, at.y, at.x + 25, at.y + 14));
     }},
};

class RestoreSurface : public testing::TestWithParam<PreviewCase> {};

// Each frame: the image restored, then the preview drawn. One context restores only what it
// drew since; beside it, every frame starts from a copy of the last picture on a new context,
// which knows nothing of it and restores the whole image, as every frame once did.
TEST_P(RestoreSurface, EachFrameShowsWhatTheWholeImageGives)
{
    const CSurfaceImage stored = Stripes(RGB(250, 250, 250));
    auto partial = CCairoDC::CreateImage(kWidth, kHeight);
    auto whole = CCairoDC::CreateImage(kWidth, kHeight);
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_TRUE(partial->RestoreSurface(stored.Surface()));
        GetParam().draw(*partial, frame);

        auto next = CCairoDC::CreateImage(kWidth, kHeight);
        next->CopySurface(cairo_get_target(whole->GetCairo()), CPoint(0, 0));
        whole = std::move(next);
        whole->DrawSurface(stored.Surface(), CRect(0, 0, kWidth, kHeight));
        GetParam().draw(*whole, frame);

        ASSERT_TRUE(PixelsOf(*partial) == PixelsOf(*whole)) << "frame " << frame;
    }
}

// With a background the picture is that of a new context of the colour with the image on it,
// also where the image is clear or does not reach.
TEST_P(RestoreSurface, OverABackgroundEachFrameShowsANewContextOfItWithTheImage)
{
    constexpr COLORREF kSurround = RGB(150, 150, 150);
    auto painter = DrawStripes(RGB(250, 250, 250));
    cairo_t* cr = painter->GetCairo();
    cairo_rectangle(cr, 0, 0, kWidth / 2, kHeight);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    const CSurfaceImage stored = painter->ShareImage();
    painter.reset();
    auto partial = CCairoDC::CreateImage(kWidth + 40, kHeight + 30);
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_TRUE(partial->RestoreSurface(stored.Surface(), kSurround));
        GetParam().draw(*partial, frame);
        auto fresh = CCairoDC::CreateImage(kWidth + 40, kHeight + 30, 96, kSurround);
        fresh->DrawSurface(stored.Surface(), CRect(0, 0, kWidth, kHeight));
        GetParam().draw(*fresh, frame);
        ASSERT_TRUE(PixelsOf(*partial) == PixelsOf(*fresh)) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Previews, RestoreSurface, testing::ValuesIn(kPreviews),
                         [](const testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

// Drawn on the context behind its back (straight through cairo), a pixel far from the preview
// stays: only what the preview drew is put back.
TEST(RestoreSurfaceOnly, PutsBackWhatWasDrawnAndNothingElse)
{
    const CSurfaceImage stored = Stripes(RGB(250, 250, 250));
    auto dc = CCairoDC::CreateImage(kWidth, kHeight);
    ASSERT_TRUE(dc->RestoreSurface(stored.Surface()));
    dc->FillRect(CRect(10, 10, 30, 30), CBrush::Solid(RGB(255, 0, 0)));
    cairo_t* cr = dc->GetCairo();
    cairo_save(cr);
    cairo_rectangle(cr, 300, 180, 4, 4);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_restore(cr);
    ASSERT_TRUE(dc->RestoreSurface(stored.Surface()));
    const CRgbaImage shown = dc->GetImage();
    const CRgbaImage image = stored.Pixels();
    const auto at = [](const CRgbaImage& picture, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * picture.width + x) * 4;
        return std::vector<int>{picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]};
    };
    EXPECT_EQ(at(shown, 20, 20), at(image, 20, 20)) << "the preview is gone";
    EXPECT_EQ(at(shown, 301, 181), (std::vector<int>{0, 0, 0})) << "nothing else was put back";
}

// The cases where the context cannot know what it shows: the image drawn anew on its surface, a
// clip over the last restore, another context restoring from the same image. Each next restore
// is whole, and the picture is the image's.
TEST(RestoreSurfaceOnly, IsWholeWhenTheImageOrWhatTheContextShowsMayHaveChanged)
{
    auto painter = DrawStripes(RGB(250, 250, 250));
    CSurfaceImage stored = painter->ShareImage();
    painter.reset();
    auto dc = CCairoDC::CreateImage(kWidth, kHeight);
    ASSERT_TRUE(dc->RestoreSurface(stored.Surface()));
    dc->FillRect(CRect(0, 0, 5, 5), CBrush::Solid(RGB(255, 0, 0)));

    // Drawn anew on the same surface, in other colours.
    cairo_surface_t* surface = stored.Surface();
    CairoSurfacePtr reused = stored.TakeSoleSurface(kWidth, kHeight);
    ASSERT_EQ(reused.Get(), surface);
    auto again = DrawStripes(RGB(0, 0, 0), std::move(reused));
    again->FillRect(CRect(0, 0, kWidth, kHeight), CBrush::Solid(RGB(20, 200, 20)));
    stored = again->ShareImage();
    again.reset();
    ASSERT_EQ(stored.Surface(), surface);
    ASSERT_TRUE(dc->RestoreSurface(stored.Surface()));
    EXPECT_TRUE(dc->GetImage().pixels == stored.Pixels().pixels) << "the new image, whole";

    // A restore under a clip leaves the old picture outside it.
    const CSurfaceImage other = Stripes(RGB(10, 10, 10));
    dc->IntersectClipRect(0, 0, 50, 50);
    ASSERT_TRUE(dc->RestoreSurface(other.Surface()));
    dc->SelectClipRect(nullptr);
    ASSERT_TRUE(dc->RestoreSurface(other.Surface()));
    EXPECT_TRUE(dc->GetImage().pixels == other.Pixels().pixels);

    // Another context takes the image over between two restores of this one.
    auto second = CCairoDC::CreateImage(kWidth, kHeight);
    ASSERT_TRUE(dc->RestoreSurface(stored.Surface()));
    ASSERT_TRUE(second->RestoreSurface(stored.Surface()));
    cairo_t* cr = dc->GetCairo();
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    ASSERT_TRUE(dc->RestoreSurface(stored.Surface()));
    EXPECT_TRUE(dc->GetImage().pixels == stored.Pixels().pixels);
}

}  // namespace
