#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include <cairo.h>
#include <gdk/gdk.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "platform/GdiObjects.h"
#include "ui/PumpEvents.h"

// The screen's pixels in the rectangle (screen coordinates), as they are now.
inline wxImage ScreenPixels(const wxRect& rect)
{
    wxBitmap bitmap(rect.width, rect.height);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    // The root window's cairo surface keeps a snapshot of what it gave the last blit; the
    // server's pixels have changed since, which cairo cannot know.
    if (wxGraphicsContext* context = screen.GetGraphicsContext())
        if (auto* cr = static_cast<cairo_t*>(context->GetNativeContext()))
            cairo_surface_mark_dirty(cairo_get_target(cr));
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The screen where the window stands, with what stands over it (a popup menu), as it is now.
inline wxImage ScreenshotOver(const wxTopLevelWindow& window) { return ScreenPixels(window.GetScreenRect()); }

// A window's client area as the screen shows it once the paints asked for so far are done,
// without asking for one of its own: a paint of the whole would hide what a paint of a part left
// behind. Opaque RGBA pixels, as image contexts give them.
inline CRgbaImage ClientOnScreen(wxWindow& window)
{
    window.Update();
    gdk_display_sync(gdk_display_get_default());
    const wxSize size = window.GetClientSize();
    const wxImage image = ScreenPixels(wxRect(window.ClientToScreen(wxPoint(0, 0)), size));
    CRgbaImage pixels(size.x, size.y);
    const unsigned char* rgb = image.GetData();
    for (std::size_t i = 0; i < static_cast<std::size_t>(size.x) * size.y; ++i) {
        pixels.pixels[i * 4] = rgb[i * 3];
        pixels.pixels[i * 4 + 1] = rgb[i * 3 + 1];
        pixels.pixels[i * 4 + 2] = rgb[i * 3 + 2];
        pixels.pixels[i * 4 + 3] = 255;
    }
    return pixels;
}

// Takes a top-level window off the screen as the user sees it.
inline wxImage Screenshot(wxTopLevelWindow& window)
{
    window.Raise();
    window.Refresh();
    window.Update();
    PumpEvents();
    wxYield();
    return ScreenshotOver(window);
}

// The window as the user sees it once the toolkit has painted it: it paints on its frame clock,
// which only a running loop drives.
inline wxImage PaintedScreenshot(wxTopLevelWindow& window)
{
    window.Refresh();
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(300);
    loop.Run();
    return Screenshot(window);
}

// Colours of a sample of the pixels: a blank or uniform screenshot has one or two.
inline std::size_t DistinctColours(const wxImage& image)
{
    std::set<unsigned> colours;
    const unsigned char* data = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); i += 7)
        colours.insert(data[3 * i] << 16 | data[3 * i + 1] << 8 | data[3 * i + 2]);
    return colours.size();
}

inline bool SavePng(const wxImage& image, const std::string& path)
{
    // A test run alone, on a new build, finds no output folder yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The window as the user sees it, written as a PNG into the test output folder.
inline bool SaveWindowScreenshot(wxTopLevelWindow& window, const std::string& strFileName)
{
    const std::filesystem::path folder(PLANTORA_TEST_OUTPUT);
    std::filesystem::create_directories(folder);
    return SavePng(Screenshot(window), (folder / strFileName).string());
}

// The painted window written as ui/<name>.png into the test output folder; the number of its
// distinct colours, 0 when it could not be written.
inline std::size_t SavePaintedScreenshot(wxTopLevelWindow& window, const std::string& strName)
{
    const wxImage image = PaintedScreenshot(window);
    const std::filesystem::path folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "ui";
    std::filesystem::create_directories(folder);
    return SavePng(image, (folder / (strName + ".png")).string()) ? DistinctColours(image) : 0;
}
