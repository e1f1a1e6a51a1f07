/*
 * Checks images that hold a cairo surface, RGBA pixels or both, with the missing form made on
 * request, and how drawing contexts share, reuse and paint such surfaces. ShareImage hands out the
 * context's own surface, which is reference counted and so outlives the context. TakeSoleSurface
 * gives it up for a new context only when nobody else holds it. PixelAt reads the raw
 * premultiplied words of a surface, while Pixels and GetImage give RGBA bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CairoDC.h"
#include "platform/SurfaceImage.h"

namespace {

// A 3 x 2 image: opaque red, half-transparent green, clear, then opaque blue, white and black.
CRgbaImage Sample()
{
    CRgbaImage image(3, 2);
    image.pixels = {255, 0, 0, 255, 0, 200, 0, 128, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    return image;
}

// Returns the word as cairo stores it for ARGB32: alpha in the top byte, then red, green and blue,
// with the colours premultiplied. The position is not checked, so it must lie inside the surface.
std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
    // Drawing that cairo still holds back must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    // Rows are a stride apart, which is counted in bytes and may exceed four times the width; only
    // x is counted in words.
    const unsigned char* row = cairo_image_surface_get_data(surface) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

TEST(SurfaceImage, PixelsMakeAPremultipliedSurfaceAndComeBackAsTheyWere)
{
    const CSurfaceImage image(Sample());
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    cairo_surface_t* surface = image.Surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(surface), 3);
    EXPECT_EQ(PixelAt(surface, 0, 0), 0xFFFF0000u);
    // 200 * 128 / 255 is about 100, or 0x64, and alpha 128 is 0x80.
    EXPECT_EQ(PixelAt(surface, 1, 0), 0x80006400u) << "green 200 at alpha 128, premultiplied";
    EXPECT_EQ(image.Surface(), surface) << "made once";
    // Working back from the premultiplied 100 would give about 199 for the green, so getting 200
    // shows that the original pixels were kept.
    EXPECT_EQ(image.Pixels().pixels, Sample().pixels);
}

TEST(SurfaceImage, AnImageContextsPictureOutlivesTheContextAndItsPixelsAreMadeOnRequest)
{
    // Declared outside the block so that it is still there after the context is destroyed.
    CSurfaceImage kept;
    {
        auto dc = CCairoDC::CreateImage(40, 20, 96, RGB(10, 20, 30));
        dc->FillRect(CRect(0, 0, 20, 20), CBrush::Solid(RGB(200, 100, 0)));
        kept = dc->ShareImage();
        EXPECT_EQ(kept.Surface(), cairo_get_target(dc->GetCairo())) << "shared, not copied";
    }
    ASSERT_EQ(kept.Width(), 40);
    // The context is gone by now, so the pixels have to come from the surface that the image still
    // holds.
    const CRgbaImage& pixels = kept.Pixels();
    ASSERT_EQ(pixels.width, 40);
    const auto at = [&pixels](int x, int y) {
        // The pixels are packed without padding, four bytes each, so the row offset uses the width
        // and not a stride.
        const std::uint8_t* px = &pixels.pixels[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
        return std::vector<int>{px[0], px[1], px[2], px[3]};
    };
    EXPECT_EQ(at(5, 5), (std::vector<int>{200, 100, 0, 255}));
    EXPECT_EQ(at(35, 15), (std::vector<int>{10, 20, 30, 255}));
}

TEST(SurfaceImage, CopiesShareTheSurfaceAndKeepTheirOwnPixels)
{
    CSurfaceImage first(Sample());
    // Asked for before the copy is made, so that there is already a surface for both to share.
    cairo_surface_t* surface = first.Surface();
    const CSurfaceImage second = first;
    EXPECT_EQ(second.Surface(), surface);
    // Drops only the reference of this image; the copy must keep working.
    first = CSurfaceImage();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(first.Surface(), nullptr);
    EXPECT_EQ(second.Pixels().pixels, Sample().pixels) << "the copy holds its own reference";
    EXPECT_EQ(PixelAt(second.Surface(), 2, 1), 0xFF000000u);
}

TEST(SurfaceImage, WhatIsNoPictureGivesTheEmptyImage)
{
    EXPECT_TRUE(CSurfaceImage(CRgbaImage()).IsEmpty());
    EXPECT_TRUE(CSurfaceImage(CRgbaImage(0, 5)).Pixels().IsEmpty());
    EXPECT_TRUE(CSurfaceImage(CairoSurfacePtr()).IsEmpty());
    const CSurfaceImage alphaOnly(CairoSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4)));
    EXPECT_TRUE(alphaOnly.IsEmpty()) << "no colour to show";
    // A recording surface stores drawing operations and has no pixel memory to read.
    const CSurfaceImage recording(CairoSurfacePtr(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr)));
    EXPECT_TRUE(recording.IsEmpty());
    EXPECT_EQ(recording.Surface(), nullptr);
    auto pdf = CCairoDC::CreateSvg("/dev/null", 10, 10);
    ASSERT_NE(pdf, nullptr);
    EXPECT_TRUE(pdf->ShareImage().IsEmpty()) << "a file context has no picture to share";
}

TEST(SurfaceImage, OnlyTheSoleHolderOfAnArgbSurfaceOfTheSizeGivesItUp)
{
    auto dc = CCairoDC::CreateImage(40, 20, 96, RGB(10, 20, 30));
    CSurfaceImage image = dc->ShareImage();
    // A plain pointer takes no reference, so it does not count as a holder; it serves only to
    // compare addresses.
    cairo_surface_t* surface = image.Surface();
    EXPECT_EQ(image.TakeSoleSurface(40, 20).Get(), nullptr) << "the context holds it too";
    dc.reset();
    EXPECT_EQ(image.TakeSoleSurface(41, 20).Get(), nullptr) << "another size";
    CSurfaceImage copy = image;
    EXPECT_EQ(image.TakeSoleSurface(40, 20).Get(), nullptr) << "the copy holds it too";
    copy = CSurfaceImage();
    ASSERT_EQ(image.Surface(), surface) << "kept through every refusal";

    // Now the image is the sole holder and the size fits, so the surface moves out and leaves the
    // image empty.
    const CairoSurfacePtr taken = image.TakeSoleSurface(40, 20);
    EXPECT_EQ(taken.Get(), surface);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.Surface(), nullptr);
    CSurfaceImage rgb(CairoSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4)));
    EXPECT_EQ(rgb.TakeSoleSurface(4, 4).Get(), nullptr) << "only ARGB32, which an image context draws on";
    CSurfaceImage pixels(Sample());
    // Surface() was never called on this image, so there is nothing to take, and the refusal must
    // leave its pixels in place.
    EXPECT_EQ(pixels.TakeSoleSurface(3, 2).Get(), nullptr) << "pixels without a surface yet";
    EXPECT_FALSE(pixels.IsEmpty());
}

TEST(SurfaceImage, AnImageContextOnAReusedSurfaceLooksAsOnANewOne)
{
    auto first = CCairoDC::CreateImage(30, 10, 96, RGB(0, 200, 0));
    first->FillRect(CRect(0, 0, 10, 10), CBrush::Solid(RGB(200, 0, 0)));
    CSurfaceImage image = first->ShareImage();
    // The context must go first, since its own reference would make TakeSoleSurface refuse.
    first.reset();
    cairo_surface_t* surface = image.Surface();
    auto again = CCairoDC::CreateImage(30, 10, 96, RGB(10, 20, 30), image.TakeSoleSurface(30, 10));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cairo_get_target(again->GetCairo()), surface);
    auto fresh = CCairoDC::CreateImage(30, 10, 96, RGB(10, 20, 30));
    // Comparing all pixels shows that nothing of the old red and green remains under the new
    // background.
    EXPECT_TRUE(again->GetImage().pixels == fresh->GetImage().pixels);
    // The surface offered is 30 wide for a context of 20, so the context has to make its own.
    auto other = CCairoDC::CreateImage(20, 10, 96, RGB(10, 20, 30),
                                       CairoSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 10)));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetImage().width, 20) << "a surface of another size is not taken";
}

TEST(SurfacePainting, DrawSurfaceStretchesOverWhatIsThereAndCopySurfaceReplacesItPixelForPixel)
{
    // Left half opaque red, right half clear.
    CRgbaImage halves(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            std::uint8_t* px = &halves.pixels[(static_cast<std::size_t>(y) * 4 + x) * 4];
            px[0] = 255;
            px[3] = 255;
        }
    const CSurfaceImage source(halves);
    auto dc = CCairoDC::CreateImage(20, 10, 96, RGB(255, 255, 255));
    cairo_surface_t* target = cairo_get_target(dc->GetCairo());

    // The 4 x 2 source fills 8 x 4, so each source pixel covers 2 x 2: red lands on columns 0 to
    // 3, the clear half on 4 to 7.
    EXPECT_TRUE(dc->DrawSurface(source.Surface(), CRect(0, 0, 8, 4)));
    EXPECT_EQ(PixelAt(target, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(target, 2, 3), 0xFFFF0000u) << "stretched to twice its size";
    EXPECT_EQ(PixelAt(target, 6, 1), 0xFFFFFFFFu) << "the clear half leaves the white";

    // At its own size the source covers columns 10 to 13 and rows 5 and 6, red in the first two
    // columns and clear in the others. The pixels checked at 9, at 14 and in row 7 lie just
    // outside.
    EXPECT_TRUE(dc->CopySurface(source.Surface(), CPoint(10, 5)));
    EXPECT_EQ(PixelAt(target, 11, 6), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(target, 13, 6), 0x00000000u) << "replaced, not blended";
    EXPECT_EQ(PixelAt(target, 14, 6), 0xFFFFFFFFu) << "one to one: nothing beyond its width";
    EXPECT_EQ(PixelAt(target, 9, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(target, 11, 7), 0xFFFFFFFFu) << "nothing below its height";

    EXPECT_FALSE(dc->CopySurface(nullptr, CPoint(0, 0)));
    const CairoSurfacePtr recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    // Both ways of painting refuse a recording surface and report it by returning false.
    EXPECT_FALSE(dc->CopySurface(recording, CPoint(0, 0)));
    EXPECT_FALSE(dc->DrawSurface(recording, CRect(0, 0, 4, 4)));
}

}  // namespace
