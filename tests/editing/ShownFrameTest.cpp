/*
 * Tests a frame that keeps the picture a tool has drawn, so that the next call can go on from it
 * and repaint just the part that changed. A call runs from Begin, which hands out a drawing
 * context, to End, which takes it back and tells how much of the view to paint. The tests follow
 * that path for an untouched context, for two calls in a row, and for a call during which the
 * frame is dropped or used again. A stored page image stands behind the drawing throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "drawing/ProgramData.h"
#include "editing/FuncTool.h"
#include "editing/ShownFrame.h"
#include "platform/CairoDC.h"
#include "support/ScopedOverride.h"

namespace {

const CSize kSize(200, 120);

// A stored page image of the view's size with a stripe across it.
CSurfaceImage PageImage()
{
    auto image = CCairoDC::CreateImage(kSize.cx, kSize.cy);
    // The stripe gives the image content, so a context that holds the page image can be told from
    // one that is merely blank.
    image->FillRect(CRect(0, 50, kSize.cx, 60), CBrush::Solid(RGB(0, 0, 200)));
    return image->ShareImage();
}

class ShownFrameTest : public testing::Test {
protected:
    // Declared before the frame, so the page image is in place when the frame is built and, as
    // members are destroyed in reverse order, until after the frame is gone.
    ScopedOverride<CSurfaceImage> page{PageScreenImage, PageImage()};
    CShownFrame shown;
};

TEST_F(ShownFrameTest, ANewContextTheToolLeftAloneShowsNothingAndPaintsNothing)
{
    CShownFrame::Call call = shown.Begin(kSize);
    ASSERT_NE(call.dc, nullptr);
    EXPECT_FALSE(call.bShown);
    EXPECT_TRUE(call.dc->GetImage().pixels == PageScreenImage.Pixels().pixels) << "it holds the page image";
    RestoreScreenImage(*call.dc, CRect(0, 0, kSize.cx, kSize.cy));
    // End takes the call by move: the context goes back to the frame and must not be used through
    // the call afterwards.
    EXPECT_TRUE(shown.End(std::move(call)).IsNone());
    EXPECT_FALSE(shown.IsShown());
}

// The context drawn on comes back to the next call as a new context's state, and that call's
// paint covers what it put back and what it drew, not the view.
TEST_F(ShownFrameTest, TheContextDrawnOnComesBackAndTheNextPaintIsWhatThatCallChanged)
{
    CShownFrame::Call first = shown.Begin(kSize);
    ASSERT_NE(first.dc, nullptr);
    RestoreScreenImage(*first.dc, CRect());
    // The map mode and the clip are left changed on purpose. The second Begin must hand out the
    // same context in MM_TEXT and with the full clip box.
    first.dc->SetMapMode(MM_LOMETRIC);
    first.dc->IntersectClipRect(0, 0, 10, -10);
    // In MM_LOMETRIC y grows upwards, so the negative values lie below the top edge, inside the
    // view.
    first.dc->FillRect(CRect(0, 0, 50, -50), CBrush::Solid(RGB(255, 0, 0)));
    CCairoDC* kept = first.dc.get();
    EXPECT_TRUE(shown.End(std::move(first)).bWhole) << "the screen may not have shown the page image";
    ASSERT_TRUE(shown.IsShown());

    CShownFrame::Call second = shown.Begin(kSize);
    ASSERT_EQ(second.dc.get(), kept);
    EXPECT_TRUE(second.bShown);
    EXPECT_EQ(second.dc->GetMapMode(), MM_TEXT);
    EXPECT_EQ(second.dc->GetClipBox(), CRect(0, 0, kSize.cx, kSize.cy));
    RestoreScreenImage(*second.dc, CRect());
    second.dc->FillRect(CRect(150, 90, 160, 100), CBrush::Solid(RGB(0, 255, 0)));
    const CShownFrame::Repaint repaint = shown.End(std::move(second));
    EXPECT_FALSE(repaint.bWhole);
    EXPECT_LE(repaint.area.left, 0);
    EXPECT_LE(repaint.area.top, 0);
    EXPECT_GE(repaint.area.right, 160);
    EXPECT_GE(repaint.area.bottom, 100);
    // The area must reach from the red corner of the first call to the green square's far corner
    // at 160, 100. That is at least 16000 pixels, still less than the view's 200 by 120, or 24000.
    EXPECT_LT(repaint.area.Width() * repaint.area.Height(), kSize.cx * kSize.cy);

    // The screen painted with what changed shows the kept picture.
    auto screen = CCairoDC::CreateImage(kSize.cx, kSize.cy);
    shown.Paint(*screen, CRect(0, 0, kSize.cx, kSize.cy));
    EXPECT_TRUE(screen->GetImage().pixels == shown.GetImage().pixels);
}

struct BetweenCase {
    const char* name;
    std::function<void(CShownFrame&, CSize)> between;
};

class ShownFrameBetween : public ShownFrameTest, public testing::WithParamInterface<BetweenCase> {};

// What the call draws on may no longer be what the screen shows: nothing stays shown and the
// whole view is painted, rendered anew.
TEST_P(ShownFrameBetween, DuringACallLeavesNothingShownAndTheWholeViewPainted)
{
    CShownFrame::Call first = shown.Begin(kSize);
    first.dc->FillRect(CRect(0, 0, 5, 5), CBrush::Solid(RGB(255, 0, 0)));
    // Nothing was shown before this first call, so it asks for the whole view. This sets up the
    // shown state that the action below disturbs.
    ASSERT_TRUE(shown.End(std::move(first)).bWhole);
    CShownFrame::Call call = shown.Begin(kSize);
    ASSERT_TRUE(call.bShown);
    // Runs while the outer call is still open, so its End has to notice that the frame changed
    // since its Begin.
    GetParam().between(shown, kSize);
    call.dc->FillRect(CRect(20, 20, 30, 30), CBrush::Solid(RGB(0, 255, 0)));
    EXPECT_TRUE(shown.End(std::move(call)).bWhole);
    EXPECT_FALSE(shown.IsShown());
}

// The case names become part of the test names, where GoogleTest accepts just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Calls, ShownFrameBetween,
                         testing::Values(BetweenCase{"ADrop", [](CShownFrame& frame, CSize) { frame.Drop(); }},
                                         BetweenCase{"ANestedCall",
                                                     [](CShownFrame& frame, CSize size) {
                                                         // The outer call still holds the kept context, so
                                                         // this Begin cannot hand out the same one. The
                                                         // nested call must end before the outer one does.
                                                         CShownFrame::Call nested = frame.Begin(size);
                                                         ASSERT_FALSE(nested.bShown) << "it draws on a copy";
                                                         nested.dc->FillRect(CRect(60, 60, 70, 70),
                                                                             CBrush::Solid(RGB(0, 0, 255)));
                                                         frame.End(std::move(nested));
                                                     }}),
                         [](const testing::TestParamInfo<BetweenCase>& info) { return std::string(info.param.name); });

}  // namespace
