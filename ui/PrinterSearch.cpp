#include "ui/PrinterSearch.h"

#include <chrono>
#include <memory>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {

// How long a print without its dialog waits for the print system to name a printer: one that
// does not run never ends its list.
constexpr std::chrono::milliseconds kPrinterSearchTime{2500};

// The printers the toolkit lists, as they come; the search is shared with the toolkit, which may
// list on after the print has stopped waiting for it.
struct PrinterSearch {
    std::string strWanted;
    std::string strNamed;
    std::string strDefault;
    std::string strFirst;
    bool bDone = false;
    bool bStopped = false;
    wxEventLoop* pLoop = nullptr;

    bool Decided() const { return !strNamed.empty() || !strDefault.empty() || bDone; }
    void Wake()
    {
        if (Decided() && pLoop != nullptr && pLoop->IsRunning())
            pLoop->Exit();
    }
};

gboolean OnPrinterListed(GtkPrinter* printer, gpointer data)
{
    auto* search = static_cast<std::shared_ptr<PrinterSearch>*>(data)->get();
    if (search->bStopped)
        return TRUE;
    // The print-to-file printer needs its dialog: a print without one cannot use it.
    if (!gtk_printer_is_virtual(printer)) {
        const std::string name = gtk_printer_get_name(printer);
        if (name == search->strWanted)
            search->strNamed = name;
        if (gtk_printer_is_default(printer) && search->strDefault.empty())
            search->strDefault = name;
        if (search->strFirst.empty())
            search->strFirst = name;
    }
    search->Wake();
    return FALSE;
}

void OnPrinterListDone(gpointer data)
{
    auto* owner = static_cast<std::shared_ptr<PrinterSearch>*>(data);
    (*owner)->bDone = true;
    (*owner)->Wake();
    delete owner;
}

}  // namespace

std::string SearchPrinters(const std::string& strChosen)
{
    auto search = std::make_shared<PrinterSearch>();
    search->strWanted = strChosen;
    gtk_enumerate_printers(OnPrinterListed, new std::shared_ptr<PrinterSearch>(search), OnPrinterListDone, FALSE);
    if (!search->Decided()) {
        wxEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(static_cast<int>(kPrinterSearchTime.count()));
        search->pLoop = &loop;
        loop.Run();
        search->pLoop = nullptr;
    }
    search->bStopped = true;
    if (!search->strNamed.empty())
        return search->strNamed;
    if (!search->strDefault.empty())
        return search->strDefault;
    return search->strFirst;
}
