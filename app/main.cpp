#include <cstdio>
#include <cstring>
#include <string>

#include <pango/pangocairo.h>
#include <wx/app.h>

#include "platform/Version.h"
#include "resources/StringTable.h"
#include "ui/App.h"

wxIMPLEMENT_APP_NO_MAIN(CVoApp);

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
    return wxEntry(argc, argv);
}
