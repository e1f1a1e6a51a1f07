/*
 * Opens the example project and follows its documents out of the program as lists, workbooks, a
 * PDF and XML, checking each result with an independent tool or source. Prices in the grid are
 * recomputed from the imported price list, and the grid's total is then compared with what
 * LibreOffice reads from the exported workbook. Printed pages are rendered to images and measured
 * for ink, while XML goes through xmllint. The fixture's recorders collect prompts and launched
 * commands throughout, so the closing checks can show that nothing was reported and the document
 * stayed unmodified.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/PriceList.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingPrompt.h"
#include "support/SpreadsheetCheck.h"
#include "support/TestFolder.h"
#include "ui/Commands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PrintToPdf.h"
#include "ui/PumpEvents.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/views/BomView.h"
#include "ui/views/DocumentView.h"
#include "ui/views/PartlistView.h"

namespace fs = std::filesystem;

namespace {

// A number as the lists and LibreOffice write it: "1.234,50", "1234.5" or "12,5 €".
double ParseAmount(std::string text)
{
    // Currency signs, spaces and other characters are dropped, leaving digits, separators and the
    // minus sign.
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-')
            digits += c;
    const auto comma = digits.rfind(',');
    const auto dot = digits.rfind('.');
    // When both separators occur, the later one is the decimal sign. In "1.234,50" the comma comes
    // last, so the dot is erased and the comma replaced, giving 1234.50. "1234.5" has no comma and
    // takes the other branch unchanged, while "12,5 €" becomes 12.5.
    if (comma != std::string::npos && (dot == std::string::npos || comma > dot)) {
        std::erase(digits, '.');
        digits[digits.rfind(',')] = '.';
    } else {
        std::erase(digits, ',');
    }
    // Text without any of these characters, such as an empty cell, counts as zero.
    return digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr);
}

// How much of a rendered page is ink, from 0 (blank) to 1.
double InkShare(const fs::path& png)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    // Cairo returns a surface in an error state rather than null, and that one must be destroyed
    // too. The result 0 makes an unreadable page fail the test's lower ink limit.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return 0;
    }
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Rows may be padded beyond width times four bytes, so each row is reached through the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    long ink = 0;
    // The mask removes the top byte, which holds alpha or nothing. A white pixel 0xFFFFFFFF
    // becomes 0xFFFFFF and is not counted, whereas black or the palest grey counts as one full
    // pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ink += (reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x] &
                    0xFFFFFF) != 0xFFFFFF;
    // The pixel data belongs to the surface, so it is released after the loop.
    cairo_surface_destroy(surface);
    return width * height > 0 ? static_cast<double>(ink) / (static_cast<double>(width) * height) : 0;
}

// A file that cannot be opened gives an empty string, which lets failure messages quote a log that
// may not exist.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class JourneyDocuments : public ::testing::Test {
protected:
    void SetUp() override { ShowForJourney(frame, 860); }

    // The step's screenshot is neither blank nor uniform.
    void Step(const std::string& name) { ExpectStep(frame, "documents-" + name); }

    // LibreOffice's reading of the workbook's first sheet.
    Table Converted(const fs::path& workbook)
    {
        // The folder and the CSV are both named after the workbook: Distinta.xml is converted into
        // converted-Distinta and read back as Distinta.csv.
        const fs::path out = m_folder / ("converted-" + workbook.stem().string());
        fs::create_directories(out);
        // An ASSERT cannot be used in a function that returns a value, so after a failed
        // conversion the function still goes on to parse whatever text is there.
        EXPECT_EQ(ConvertWithLibreOffice(workbook, out, m_folder / "soffice.log", false), 0)
            << ReadText(m_folder / "soffice.log");
        return ParseCsv(ReadText(out / (workbook.stem().string() + ".csv")));
    }

    const fs::path m_folder = EmptyOutputFolder("journey-documents");
    // Members are built in this order, so both recorders exist before the program starts and
    // outlive it. The frame and document are references into the program and must follow it.
    RecordingPrompt prompts;
    RecordingLauncher launches;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
};

TEST_F(JourneyDocuments, TheListsPrintAndExportsOfTheExampleFlatAgreeWithThePriceList)
{
    const fs::path example = fs::path(ApplicationFolder) / "Projects" / "Appartamento.vop";
    {
        StandInUser user({AnswerFileDialog(example)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
        EXPECT_EQ(user.Opened(), 1u);
    }
    // Compares the files themselves, so a differently spelled path to the same project passes.
    ASSERT_TRUE(fs::equivalent(document.GetPathName(), example));
    EXPECT_EQ(frame.GetTitle(), "Appartamento.vop - Plantora");
    Step("01-opened");

    // The project's bill of materials: each row's unit price is the price list's, its price the
    // quantity times that, and the last row the sum of the prices.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_DOCUMENTS));
    auto* tabs = dynamic_cast<CVoDocumentView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    auto* bom = dynamic_cast<CVoBomView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(bom, nullptr);
    Step("02-bill-of-materials");
    PropertyMap prices;
    // The map is keyed by part numbers and by discount groups alike, and the loop below looks up
    // both.
    ASSERT_TRUE(ImportPrices(ApplicationFolder, prices));
    const CVoGridRowList& rows = bom->GetRows();
    ASSERT_GT(rows.GetRowCount(), 2u);
    double sum = 0;
    std::size_t priced = 0;
    std::size_t discounted = 0;
    // The last row is the total and is left out. Writing r + 1 on the left avoids subtracting from
    // an unsigned count.
    for (std::size_t r = 0; r + 1 < rows.GetRowCount(); ++r) {
        const CVoGridRow& row = *rows.GetRow(r);
        const std::string partnumber = row.GetText(2);
        SCOPED_TRACE(partnumber);
        const double quantity = ParseAmount(row.GetText(4));
        const double unit = ParseAmount(row.GetText(5));
        const double price = ParseAmount(row.GetText(6));
        const auto listed = prices.find(partnumber);
        if (listed != prices.end()) {
            EXPECT_NEAR(unit, ParseAmount(listed->second), 0.005) << "the net price of the list";
            ++priced;
        } else if (const auto part = PartsCatalogMap.find(partnumber); part != PartsCatalogMap.end()) {
            // Other parts take their catalog price less their discount group's share.
            const auto discount = prices.find(part->second->GetProperty("DiscountGroup"));
            // The lookup must have succeeded before its value is used for the discount.
            ASSERT_NE(discount, prices.end()) << "every discount group of the example is on the list";
            const double catalog = ParseAmount(part->second->GetProperty("Price"));
            // Multiplying by the remaining percentage gives cents, which are rounded before the
            // division. A catalog price of 9.99 with 35 percent off is 9.99 * 65 = 649.35, rounded
            // to 649, so 6.49.
            EXPECT_NEAR(unit, std::round(catalog * (100 - ParseAmount(discount->second))) / 100, 0.006);
            ++discounted;
        }
        // Holds for each row, including parts found neither on the price list nor in the catalog.
        EXPECT_NEAR(price, quantity * unit, 0.01);
        sum += price;
    }
    // These two counts keep the loop from passing without having compared any real prices.
    EXPECT_GT(priced, 3u) << "the cabinet's parts have net prices";
    EXPECT_GT(discounted, 10u) << "the devices have discounts";
    const double total = ParseAmount(rows.GetRow(rows.GetRowCount() - 1)->GetText(6));
    EXPECT_GT(total, 0);
    EXPECT_NEAR(total, sum, 0.01);

    // The bill of materials as a workbook: LibreOffice computes the same total.
    const fs::path bomBook = m_folder / "Distinta.xml";
    {
        StandInUser user({AnswerFileDialog(bomBook)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_EXPORT_BOM));
    }
    ASSERT_TRUE(fs::exists(bomBook));
    const Table bomSheet = Converted(bomBook);
    ASSERT_FALSE(bomSheet.empty());
    // The row count already includes the total, so the heading is the one extra line.
    EXPECT_EQ(bomSheet.size(), rows.GetRowCount() + 1) << "a heading, then the rows of the list";
    ASSERT_FALSE(bomSheet.back().empty());
    EXPECT_NEAR(ParseAmount(bomSheet.back().back()), total, 0.01) << "the sheet's last row is the total";
    // Comparing the whole record also shows that nothing else has been launched since the program
    // started.
    EXPECT_EQ(launches.Launches(), (std::vector<std::vector<std::string>>{{"xdg-open", bomBook.string()}}))
        << "the written workbook is shown";

    // The installation's part and cable lists, then the panel's label list.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DOCUMENTS));
    tabs = dynamic_cast<CVoDocumentView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    // Ctrl+PageDown moves to the next tab, so the active tab window is fetched again after each
    // move.
    PressInView(frame, WXK_PAGEDOWN, wxMOD_CONTROL);
    auto* parts = dynamic_cast<CVoBasePartlistView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(parts, nullptr);
    EXPECT_GT(parts->GetRows().GetRowCount(), 5u);
    Step("03-part-list");
    // Taken while the part list is the active tab, to be compared with the sheet after the export.
    const std::size_t partRows = parts->GetRows().GetRowCount();
    const fs::path partBook = m_folder / "Distinta-componenti.xml";
    {
        StandInUser user({AnswerFileDialog(partBook)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_EXPORT_LIST));
    }
    ASSERT_TRUE(fs::exists(partBook));
    const Table partSheet = Converted(partBook);
    EXPECT_EQ(partSheet.size(), partRows + 1) << "a heading, then one line a row of the list";
    PressInView(frame, WXK_PAGEDOWN, wxMOD_CONTROL);
    auto* cables = dynamic_cast<CVoBasePartlistView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(cables, nullptr);
    // Both lists share one view class, so the cast alone would also succeed if the tab had not
    // changed.
    EXPECT_NE(cables, parts);
    EXPECT_GT(cables->GetRows().GetRowCount(), 0u);
    Step("04-cable-list");
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_PANEL_DOCUMENTS));
    tabs = dynamic_cast<CVoDocumentView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    PressInView(frame, WXK_PAGEDOWN, wxMOD_CONTROL);
    PressInView(frame, WXK_PAGEDOWN, wxMOD_CONTROL);
    auto* labels = dynamic_cast<CVoBasePartlistView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(labels, nullptr);
    EXPECT_GT(labels->GetRows().GetRowCount(), 0u);
    Step("05-label-list");

    // Every page printed to one PDF; each rendered page carries a drawing.
    const fs::path pdf = m_folder / "Appartamento.pdf";
    {
        StandInUser user({[](wxDialog&) {}});
        const PrintToPdf printer(pdf);
        // The menu call blocks while the dialog is open, so the timer is started beforehand and
        // fires from the dialog's event loop. It is removed afterwards so that it cannot act on
        // later dialogs.
        const guint answer = g_timeout_add(100, AnswerPrintDialog, nullptr);
        EXPECT_TRUE(ChooseFromMenu(frame, ID_PRINT_ALL));
        g_source_remove(answer);
        PumpEvents();
        EXPECT_EQ(user.Opened(), 1u) << "the print dialog";
    }
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
    int pages = 0;
    std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pages);
    EXPECT_GT(pages, 10) << info;
    const fs::path rendered = fs::path(PLANTORA_TEST_OUTPUT) / "journeys" / "print-all";
    // Pages left from an earlier run would be counted along with the new ones and upset the
    // comparison with the PDF's page count.
    fs::remove_all(rendered);
    fs::create_directories(rendered);
    // A low resolution is enough for measuring ink: at 40 dots per inch an A4 page is about 331 by
    // 468 pixels. The quotes keep paths with spaces whole in the shell.
    const std::string command = "pdftoppm -r 40 -png '" + pdf.string() + "' '" + (rendered / "page").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(rendered)) {
        ++seen;
        const double ink = InkShare(entry.path());
        EXPECT_GT(ink, 0.01) << entry.path() << " is blank";
        EXPECT_LT(ink, 0.6) << entry.path() << " is black";
    }
    // One image is written per page, so a missing or surplus image shows here.
    EXPECT_EQ(seen, pages);

    // The first installation page as drawing XML, and the bill of materials as neutral XML: both
    // well-formed for xmllint.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
    Step("06-installation-page");
    const fs::path drawing = m_folder / "Piano.xml";
    const fs::path neutral = m_folder / "Neutral.xml";
    {
        // The answers are used in the order of the menu choices: the first export writes the
        // drawing, the second the bill of materials.
        StandInUser user({AnswerFileDialog(drawing), AnswerFileDialog(neutral)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_EXPORT_NEUTRAL_XML));
        ASSERT_TRUE(ChooseFromMenu(frame, ID_EXPORT_BOM_XML));
    }
    for (const fs::path& file : {drawing, neutral}) {
        ASSERT_TRUE(fs::exists(file)) << file;
        // With --noout xmllint prints no document and reports through its exit code, 0 meaning
        // well-formed.
        EXPECT_EQ(RunToEnd({"xmllint", "--noout", file.string()}, m_folder / "xmllint.log", {}), 0)
            << file << ReadText(m_folder / "xmllint.log");
    }
    EXPECT_NE(ReadText(drawing).find("<"), std::string::npos);
    EXPECT_FALSE(document.IsModified()) << "looking, printing and exporting change nothing";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

}  // namespace
