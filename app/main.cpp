#include <cstdio>
#include <cstring>
#include <string>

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
    return wxEntry(argc, argv);
}
