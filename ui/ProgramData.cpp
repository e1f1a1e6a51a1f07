/*
 * Defines the window layer's shared variables with their start values; wx/cmndata.h is needed
 * because destroying PagePrintData requires the complete type.
 */
#include "ui/ProgramData.h"

#include <wx/cmndata.h>

#include "ui/PrinterSearch.h"

FrameSwitches MainFrameSwitches;
StartupTracer TraceStartupStep = nullptr;
std::unique_ptr<wxPrintData> PagePrintData;
PrinterFinder FindPrinterWithoutDialog = SearchPrinters;
std::vector<std::pair<std::string, int>> ContextMenus;
int ShownInstallationPage = 0;
int ShownCircuitPage = 0;
int ShownCabinetPage = 0;
FindComponentSearch RememberedSearch;
