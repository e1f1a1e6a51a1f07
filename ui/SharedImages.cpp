#include "ui/SharedImages.h"

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>

namespace {

constexpr int kImageSize = 16;

}  // namespace

wxImageList* MakeSharedImageList()
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    auto* images = new wxImageList(kImageSize, kImageSize, true);
    const std::span<const unsigned char> png = ProjectTreeImagePng();
    wxMemoryInputStream stream(png.data(), png.size());
    const wxImage strip(stream, wxBITMAP_TYPE_PNG);
    if (!strip.IsOk())
        return images;
    for (int x = 0; x + kImageSize <= strip.GetWidth(); x += kImageSize)
        images->Add(wxBitmap(strip.GetSubImage(wxRect(x, 0, kImageSize, kImageSize))));
    return images;
}
