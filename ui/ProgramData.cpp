#include "ui/ProgramData.h"

#include <wx/cmndata.h>
#include <wx/utils.h>

#include "ui/PrinterSearch.h"

namespace {

bool StartDesktopOpener(const std::vector<std::string>& arguments)
{
    std::vector<wxString> owned(arguments.begin(), arguments.end());
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : owned)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
}

}  // namespace

FrameSwitches MainFrameSwitches;
DesktopOpener OpenWithDesktop = StartDesktopOpener;
StartupTracer TraceStartupStep = nullptr;
std::unique_ptr<wxPrintData> PagePrintData;
PrinterFinder FindPrinterWithoutDialog = SearchPrinters;
std::vector<std::pair<std::string, int>> ContextMenus;
