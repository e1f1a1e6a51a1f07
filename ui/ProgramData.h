#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The window layer's program-wide state.

// The main frame's switches, read once from the settings store when the frame is created
// (ReadFrameSwitches) and never written back; valid from then on. AutoExtendCableChannels, read
// with them, is the model's (model/ProgramData.h).
struct FrameSwitches {
    bool bAssembliesView = false;
    bool bPanUpdateMode = true;
    int nPanUpdateMarginFactor = 1;
    bool bAddSymbolsByClickMode = false;
    bool bDrawRoomByVectors = false;
};
extern FrameSwitches MainFrameSwitches;

// Told each step of start-up and shut-down by name, in order; null outside tests.
using StartupTracer = void (*)(std::string_view step);
extern StartupTracer TraceStartupStep;

// The printer, paper and orientation of the page prints and previews: landscape A4 until the
// user chooses otherwise in a print dialog or the print setup, whose choice the next print and
// the quick print take. Null until the first print asks for it (PagePrintSettings in
// ui/pageview/BasePageView.h), since the toolkit's print support starts with the application.
class wxPrintData;
extern std::unique_ptr<wxPrintData> PagePrintData;

// Names the printer a print without its dialog goes to, given the one chosen before; empty when
// none is ready (SearchPrinters, ui/PrinterSearch.h). Tests replace it.
using PrinterFinder = std::string (*)(const std::string& strChosen);
extern PrinterFinder FindPrinterWithoutDialog;

// The named context menus that the views show, with their menu ids, in the order registered at
// start-up (CVoApp::RegisterContextMenus).
extern std::vector<std::pair<std::string, int>> ContextMenus;

// The index of the page of each kind drawn last: each page view writes its own kind's on every
// render, the page commands and the cross-reference jump the page the views are to show after a
// rebuild; the views that host page views read them to pick the page. 0 at start.
extern int ShownInstallationPage;
extern int ShownCircuitPage;
extern int ShownCabinetPage;
// The find dialog's remembered search: empty text and both options off at start, replaced by
// every "Trova" of the dialog (CVoFindComponentDlg, ui/FindComponentDlg.h) and kept for the run.
struct FindComponentSearch {
    std::string strText;
    bool bMatchCase = false;
    bool bWholeWords = false;
};
extern FindComponentSearch RememberedSearch;
