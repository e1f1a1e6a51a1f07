#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>
#include <wx/app.h>

#include "platform/Version.h"
#include "resources/StringTable.h"
#include "ui/App.h"

wxIMPLEMENT_APP_NO_MAIN(CVoApp);

namespace {

// The theme draws the tree and property grid expanders from SVG icons. The first SVG the program
// reads loads the image loader for SVG with its libraries and the type database that tells an
// SVG from other images: a good part of the first paint of the main window. A tiny SVG read
// on a thread of its own does that while the toolkit starts and the splash is up; the loaders
// are made for use from several threads, and the theme's icons are read as before.
void PrepareSvgLoading()
{
    static constexpr char kTinySvg[] =
        "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>";
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(kTinySvg), sizeof kTinySvg - 1, nullptr);
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before wxWidgets starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", PLANTORA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            const std::string usage = LoadResString(IDS_USAGE);
            std::printf("%s\n", usage.c_str());
            return 0;
        }
    }
    // Making the font map starts fontconfig's loading of its configuration and font caches on a
    // thread of its own, which the first text measured waits for; started here, it runs while the
    // toolkit opens the display and the shared data loads.
    pango_cairo_font_map_get_default();
    std::thread svgLoading(PrepareSvgLoading);
    const int code = wxEntry(argc, argv);
    svgLoading.join();
    return code;
}
