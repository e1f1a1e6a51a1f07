#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <filesystem>
#include <memory>
#include <utility>

#include <wx/cmndata.h>
#include <wx/gtk/print.h>

#include "ui/ProgramData.h"
#include "ui/PumpEvents.h"
#include "ui/pageview/BasePageView.h"

// The page prints go to a PDF file through the toolkit's own print-to-file printer for the
// test's time, as a user would choose it in the print dialog.
class PrintToPdf {
public:
    explicit PrintToPdf(const std::filesystem::path& path)
    {
        std::swap(m_saved, PagePrintData);
        wxPrintData& settings = PagePrintSettings();
        // The printer's name is the toolkit's own text, in the language it runs in.
        settings.SetPrinterName(wxString::FromUTF8(g_dgettext("gtk30", "Print to File")));
        auto* native = dynamic_cast<wxGtkPrintNativeData*>(settings.GetNativeData());
        if (native != nullptr) {
            gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
            gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            g_free(uri);
        }
    }
    ~PrintToPdf() { std::swap(m_saved, PagePrintData); }
    PrintToPdf(const PrintToPdf&) = delete;
    PrintToPdf& operator=(const PrintToPdf&) = delete;

private:
    std::unique_ptr<wxPrintData> m_saved;
};

// The user at the toolkit's print dialog: prints as soon as the dialog has its printer.
inline gboolean AnswerPrintDialog(gpointer)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        if (GTK_IS_PRINT_UNIX_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) &&
            gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(item->data)) != nullptr)
            gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_OK);
    }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
}

// Runs print, whose prints go to the PDF file (made anew) through the toolkit's print dialog, the
// user pressing Print as soon as it can.
template <class Print>
void PrintThroughTheDialog(const std::filesystem::path& pdf, Print print)
{
    std::filesystem::remove(pdf);
    const PrintToPdf printer(pdf);
    const guint answer = g_timeout_add(100, AnswerPrintDialog, nullptr);
    print();
    g_source_remove(answer);
    PumpEvents();
}
