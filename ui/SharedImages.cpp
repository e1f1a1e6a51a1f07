/*
 * Decodes the embedded PNG strips and cuts them into 16 x 16 images, left to right, so an image's
 * list index is its place in the strip.
 */
#include "ui/SharedImages.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>

namespace {

constexpr int kImageSize = 16;
// The place in the shared strip of the main part's image, beyond the indexes the core stores.
constexpr int kMainPartImage = 30;

wxImage ReadStrip(std::span<const unsigned char> png)
{
    // Decoding needs the PNG handler; wxImage owns the one added, and the test avoids a second.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(png.data(), png.size());
    return wxImage(stream, wxBITMAP_TYPE_PNG);
}

wxImageList* MakeImageList(std::span<const unsigned char> png)
{
    auto* images = new wxImageList(kImageSize, kImageSize, true);
    const wxImage strip = ReadStrip(png);
    // An unreadable strip gives an empty list, not null.
    if (!strip.IsOk())
        return images;
    // A remainder narrower than an image is dropped: width 40 gives images at 0 and 16 only.
    for (int x = 0; x + kImageSize <= strip.GetWidth(); x += kImageSize)
        images->Add(wxBitmap(strip.GetSubImage(wxRect(x, 0, kImageSize, kImageSize))));
    return images;
}

}  // namespace

wxImageList* MakeSharedImageList() { return MakeImageList(ProjectTreeImagePng()); }

wxImageList* MakeHeaderImageList() { return MakeImageList(GridHeaderImagePng()); }

wxBitmap MainPartRowImage()
{
    const wxImage strip = ReadStrip(ProjectTreeImagePng());
    // Place 30 covers x 480 to 495, so a strip under 496 wide gives an invalid bitmap.
    if (!strip.IsOk() || strip.GetWidth() < (kMainPartImage + 1) * kImageSize)
        return wxBitmap();
    return wxBitmap(strip.GetSubImage(wxRect(kMainPartImage * kImageSize, 0, kImageSize, kImageSize)));
}
