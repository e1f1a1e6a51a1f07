/*
 * Prints a project through its printing methods and checks which pages come out, in what order,
 * and what state the project is left in. The PDF tests write a file, have pdftotext turn it back
 * into text and cut that at the form feeds; PageTitle then reduces a page to a name and TitleRuns
 * folds repeats, so a print compares with a plain list of names. The names rest on the column gaps
 * of the text layout, which Squeeze turns into separators for CellFrom and CellBefore to cut at.
 * The device has to be finished and released before the text is read. A parameterised test covers
 * modes and switches; the others cover viewpoints, a printer that throws midway, a project without
 * panels, and the separate bill and list prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/CairoDC.h"
#include "platform/CairoHandles.h"
#include "platform/RecordingDC.h"
#include "resources/StringIds.h"
#include "support/CommandOutput.h"
#include "support/OpenedExampleTest.h"
#include "support/ScopedResString.h"

namespace fs = std::filesystem;

namespace {

// An A4 landscape sheet, as the print commands give it.
constexpr double kSheetWidthMm = 297;
constexpr double kSheetHeightMm = 210;
// At this resolution the A4 landscape sheet is 297 / 25.4 * 100 = 1169 by 210 / 25.4 * 100 = 827
// pixels, rounded. The devices below that are not PDFs spell out these two numbers, so a change
// here has to reach them too.
constexpr int kPixelsPerInch = 100;

// What poppler reads from a PDF file: the text of each page.
std::vector<std::string> PdfPageTexts(const fs::path& pdf)
{
    // The -layout option keeps columns apart by runs of blanks, which Squeeze depends on; the
    // final dash sends the text to standard output instead of a file.
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    const std::string text = CommandOutput(command);
    // Every page ends with a form feed.
    std::vector<std::string> pages;
    // Text after the last form feed is dropped, so "A\fB\f" gives the two pages "A" and "B" and no
    // empty third one. Output without a form feed gives no pages.
    std::size_t start = 0;
    for (std::size_t end = text.find('\f'); end != std::string::npos; end = text.find('\f', start)) {
        pages.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pages;
}

// Print-all of the example project into PDF files of the test output.
class PrintAllTest : public OpenedExampleTest {
protected:
    PrintAllTest() : OpenedExampleTest("print-all") {}

    // Print-all in the mode into a PDF file of the name; the text of each of its pages.
    std::vector<std::string> PrintToPdf(PrintMode nMode, const std::string& name)
    {
        const fs::path pdf = m_output / (name + ".pdf");
        auto dc = CCairoDC::CreatePdf(pdf.string(), kSheetWidthMm, kSheetHeightMm, kPixelsPerInch);
        const CSize size = dc->GetDeviceSize();
        // The print area is the whole device in its own pixels, read back from the device rather
        // than worked out again from the millimetres.
        Project().PrintAll(*dc, 0, 0, size.cx, size.cy, nMode);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a vector.
        EXPECT_TRUE(dc->Finish()) << dc->GetErrorText();
        // The device is released before pdftotext, a separate process, opens the file.
        dc.reset();
        return PdfPageTexts(pdf);
    }
};

// The lines of a page's text with their runs of blanks (columns of the layout) as " | ".
std::string Squeeze(const std::string& line)
{
    // Blanks are counted and written only when another character follows, so leading and trailing
    // blanks vanish: "  A B   C " becomes "A B | C". One blank stays a blank, two or more become a
    // separator. Line breaks are copied as they are.
    std::string text;
    std::size_t blanks = 0;
    for (const char c : line) {
        if (c == ' ') {
            ++blanks;
            continue;
        }
        if (!text.empty() && blanks > 0)
            text += blanks >= 2 ? " | " : " ";
        blanks = 0;
        text += c;
    }
    return text;
}

// The cell of the line that holds the text, from the text on.
std::string CellFrom(const std::string& line, const std::string& text)
{
    const std::string squeezed = Squeeze(line);
    // The text must occur in the squeezed line, otherwise substr throws; PageTitle checks this
    // before it calls. In "X | Distinta - Quadro1 | 3" the text "Distinta - " is found at 4 and
    // the next separator at 22, so 18 characters are returned. With no later separator the count
    // is huge and substr stops at the end of the line.
    const std::size_t at = squeezed.find(text);
    return squeezed.substr(at, squeezed.find(" | ", at) - at);
}

// The cell of the line before the text.
std::string CellBefore(const std::string& line, const std::string& text)
{
    const std::string squeezed = Squeeze(line);
    // The search includes the separator, so a text that opens the line has no cell before it and
    // gives an empty string.
    const std::size_t at = squeezed.find(" | " + text);
    if (at == std::string::npos)
        return {};
    // Searching back from one before the separator keeps rfind from finding that same separator
    // again. In "A | B | Cliente: X" the text's separator is at 5 and the one before it at 1, so
    // the cell starts at 4 and is "B". Without an earlier separator the cell starts at the
    // beginning of the line.
    const std::size_t start = squeezed.rfind(" | ", at == 0 ? 0 : at - 1);
    return squeezed.substr(start == std::string::npos ? 0 : start + 3,
                           at - (start == std::string::npos ? 0 : start + 3));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Unlike the page split, the rest after the last line break is kept, so a page whose last line
    // has no break loses nothing. An empty text gives one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

// What names a printed page: a document page's title ("Lista Materiale - Progetto"), a drawing's
// label and description from its title block ("Zona giorno | Disegno d'installazione"), or for a
// front page "Copertina" and what it covers.
std::string PageTitle(const std::string& text)
{
    const std::vector<std::string> lines = Lines(text);
    // The titles are the outer loop, so a title earlier in this list wins over a later one
    // wherever they stand on the page. They hold single blanks only, which Squeeze leaves alone.
    for (const char* title :
         {"Proprietà - ", "Lista Materiale - ", "Distinta - ", "Lista Cavi - ", "Lista etichette - ",
          "Power Loss In Panel - ", "Power Loss In Components - ", "Power Loss In Wires - "}) {
        for (const std::string& line : lines) {
            if (Squeeze(line).find(title) != std::string::npos)
                return CellFrom(line, title);
        }
    }
    // The title block is read from the cells left of two fixed captions, and the first non-empty
    // cell for each is kept. One of the two is enough to take the page for a drawing.
    std::string label;
    std::string description;
    for (const std::string& line : lines) {
        if (label.empty())
            label = CellBefore(line, "Disegnato da:");
        if (description.empty())
            description = CellBefore(line, "Cliente:");
    }
    if (!label.empty() || !description.empty())
        return label + " | " + description;
    // Front pages are tried last and need a line that is nothing but the name, since the same
    // words also occur inside the titles of other pages.
    for (const std::string& line : lines) {
        const std::string squeezed = Squeeze(line);
        if (squeezed == "Progetto" || squeezed == "Installazione" || squeezed == "Quadro1")
            return "Copertina " + squeezed;
    }
    // A page that fits no pattern still gets a name, with the start of its text, so it shows up in
    // the comparison as an unexpected page instead of disappearing.
    return "? " + Squeeze(text).substr(0, 60);
}

// The titles of the pages, each run of pages of one title (a bill of materials over several
// pages, the circuit diagrams) once.
std::vector<std::string> TitleRuns(const std::vector<std::string>& pages)
{
    // Only neighbours are folded: pages A, A, B, A give A, B, A. A page printed in the wrong place
    // or a second time later on therefore still fails the test.
    std::vector<std::string> runs;
    for (const std::string& page : pages) {
        const std::string title = PageTitle(page);
        if (runs.empty() || runs.back() != title)
            runs.push_back(title);
    }
    return runs;
}

// One title per line lets a failed EXPECT_EQ show a line by line difference. An empty list gives
// an empty string, which the viewpoint test compares with.
std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += text + "\n";
    return all;
}

// These are the names as PageTitle builds them, including its "Copertina " prefix and the " | "
// between label and description, so they have to change together with it.
const char* const kProjectFront = "Copertina Progetto";
const char* const kProjectProperties = "Proprietà - Progetto";
const char* const kProjectBom = "Lista Materiale - Progetto";
const char* const kInstallationFront = "Copertina Installazione";
const char* const kInstallationBom = "Lista Materiale - Installazione";
const char* const kDayArea = "Zona giorno | Disegno d'installazione";
const char* const kNightArea = "Zona notte | Disegno d'installazione";
const char* const kPanelFront = "Copertina Quadro1";
const char* const kPanelBom = "Lista Materiale - Quadro1";
const char* const kCircuitDiagrams = "Quadro1 | Schema del circuito";
// The order is the expected print order. The doors must stay last, because PrintCases takes them
// off with pop_back.
const char* const kCabinetPages[] = {"Quadro1 | Quadro Struttura", "Quadro1 | Quadro Assemblaggi",
                                     "Quadro1 | Quadro Cablaggio del circuito", "Quadro1 | Quadro Piastre frontali",
                                     "Quadro1 | Quadro Porte"};
const char* const kPanelData = "Power Loss In Panel - Quadro1";
const char* const kPanelLossComponents = "Power Loss In Components - Quadro1";
const char* const kPanelLossWires = "Power Loss In Wires - Quadro1";

std::vector<std::string> PanelRuns()
{
    std::vector<std::string> runs{kPanelFront, kPanelBom, kCircuitDiagrams};
    runs.insert(runs.end(), std::begin(kCabinetPages), std::end(kCabinetPages));
    return runs;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct PrintCase {
    // Serves both as the name of the PDF file and as the test's name in the suite, so it must be
    // unique and made of letters, digits or underscores.
    const char* name;
    PrintMode nMode;
    // Project properties set before the print.
    std::vector<std::pair<std::string, std::string>> switches;
    // Runs of titles in print order, not single pages: a bill over three pages is one entry.
    std::vector<std::string> expected;
    // The language code the build plays.
    const char* language = "ITA";
};

// The cases expect "Disattivo" in any capitals to turn a part off and another text such as
// "Attivo" to leave it on. Installation mode is expected to bring the project's pages as well but
// stop before the panels, and the power loss pages are expected with the "ENG" language code only.
std::vector<PrintCase> PrintCases()
{
    const std::vector<std::string> project{kProjectFront, kProjectProperties, kProjectBom};
    const std::vector<std::string> installation{kInstallationFront, kInstallationBom};
    const std::vector<std::string> drawings{kDayArea, kNightArea};
    const std::vector<std::string> lossPages{kPanelData, kPanelLossComponents, kPanelLossWires};
    std::vector<std::string> withoutDoors = PanelRuns();
    withoutDoors.pop_back();
    return {
        {"EverySwitchOn", PRINT_ALL, {}, Concat({project, installation, drawings, PanelRuns()})},
        {"OffInCapitals",
         PRINT_ALL,
         {{"PrintProjectBillOfMaterials", "DISATTIVO"}},
         Concat({{kProjectFront, kProjectProperties}, installation, drawings, PanelRuns()})},
        {"FrontPageAndInstallationBillOff",
         PRINT_ALL,
         {{"PrintProjectFrontPage", "disattivo"}, {"PrintInstallationBillOfMaterials", "Disattivo"}},
         Concat({{kProjectProperties, kProjectBom}, {kInstallationFront}, drawings, PanelRuns()})},
        {"PropertiesAndDrawingsOff",
         PRINT_ALL,
         {{"PrintProjectProperties", "Disattivo"}, {"PrintInstallationDrawings", "Disattivo"}},
         Concat({{kProjectFront, kProjectBom}, installation, PanelRuns()})},
        {"AnyOtherTextIsOnAndInstallationEndsBeforeThePanels",
         PRINT_INSTALLATION,
         {{"PrintInstallationFrontPage", "Disattivo"}, {"PrintProjectBillOfMaterials", "Attivo"}},
         Concat({project, {kInstallationBom}, drawings})},
        {"ActivePanelAlone", PRINT_ACTIVE_PANEL, {}, PanelRuns()},
        {"PanelDoorsOff", PRINT_ACTIVE_PANEL, {{"PrintPanelCabinetDrawingsDoors", "Disattivo"}}, withoutDoors},
        {"PowerLossPagesInTheEnglishBuild",
         PRINT_ALL,
         {},
         Concat({project, installation, drawings, PanelRuns(), lossPages}),
         "ENG"},
        {"PowerLossSwitchOff",
         PRINT_ALL,
         {{"PrintPanelPowerLossDocuments", "Disattivo"}},
         Concat({project, installation, drawings, PanelRuns()}),
         "ENG"},
        {"ActivePanelPowerLossInTheEnglishBuildWithoutDeclaration",
         PRINT_ACTIVE_PANEL,
         {},
         Concat({PanelRuns(), lossPages}),
         "ENG"},
    };
}

class PrintAllCaseTest : public PrintAllTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintAllCaseTest, PrintsThePagesOfTheModeAndSwitchesInOrder)
{
    ASSERT_TRUE(opened);
    const PrintCase& test = GetParam();
    // A named local lasts to the end of the test, so the case's language covers the whole print
    // and the checks after it.
    const ScopedResString language(IDS_LANGUAGE_CODE, test.language);
    CVoProject& project = Project();
    const std::vector<std::string>& expected = test.expected;
    for (const auto& [key, value] : test.switches)
        project.SetProperty(key, value);
    const std::vector<std::string> pages = PrintToPdf(test.nMode, test.name);
    EXPECT_EQ(Joined(TitleRuns(pages)), Joined(expected));
    EXPECT_EQ(project.GetDocumentPageCount(), 0) << "the scratch pages are gone";
    EXPECT_EQ(project.GetActivePanel(), project.GetPanel(0));
    EXPECT_EQ(project.GetActivePanel()->GetCabinetPages().size(), 6u) << "the active panel has its pages again";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintAllCaseTest, ::testing::ValuesIn(PrintCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> InstallationDrawingRuns(const std::vector<std::string>& runs)
{
    std::vector<std::string> drawings;
    for (const std::string& run : runs) {
        if (run.find("Disegno d'installazione") != std::string::npos)
            drawings.push_back(run);
    }
    return drawings;
}

TEST_F(PrintAllTest, ViewpointsPrintInOrderButThoseLeftOutAndTheCurrentOneComesBack)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    // The name comes from the example itself, because with several viewpoints the expected drawing
    // labels carry it: "Zona giorno / " and the name, where a single viewpoint gives just "Zona
    // giorno".
    const std::string first = project.m_arrViewpoints.at(0)->GetName();
    project.AddViewpoint("Vista B");
    project.AddViewpoint("Vista C");
    ASSERT_EQ(project.m_arrViewpoints.size(), 3u);
    // The second viewpoint is left out and the third is the current one, so the print has to go
    // through indexes 0 and 2 and must still end on 2.
    project.m_arrViewpoints[1]->m_bPrintAll = false;
    project.m_nActiveViewpoint = 2;
    project.RebuildPages(TREE_PROJECT);
    const std::size_t cabinetPages = project.GetActivePanel()->GetCabinetPages().size();

    const std::vector<std::string> runs = TitleRuns(PrintToPdf(PRINT_INSTALLATION, "viewpoints"));
    // Viewpoints are the outer order and areas the inner one: two printed viewpoints times two
    // areas give four drawings.
    const std::vector<std::string> expected{
        "Zona giorno / " + first + " | Disegno d'installazione", "Zona notte / " + first + " | Disegno d'installazione",
        "Zona giorno / Vista C | Disegno d'installazione", "Zona notte / Vista C | Disegno d'installazione"};
    EXPECT_EQ(Joined(InstallationDrawingRuns(runs)), Joined(expected));
    EXPECT_EQ(project.m_nActiveViewpoint, 2);
    // The page's label is back to the area alone, without the viewpoint name that the print adds.
    EXPECT_EQ(project.GetInstallationPage(0)->GetProperty("PageLabelID"), "Zona giorno");
    EXPECT_EQ(project.GetActivePanel()->GetCabinetPages().size(), cabinetPages)
        << "the installation rebuild of the print does not cost the active panel its pages";

    for (const auto& viewpoint : project.m_arrViewpoints)
        viewpoint->m_bPrintAll = false;
    EXPECT_EQ(Joined(InstallationDrawingRuns(TitleRuns(PrintToPdf(PRINT_ALL, "no-viewpoint")))), "")
        << "no viewpoint is in print-all";
    EXPECT_EQ(project.m_nActiveViewpoint, 2);
}

// A printer whose page fails once the print has come to a state of the project.
class FailingPrinterDC final : public CCairoDC {
public:
    FailingPrinterDC(cairo_t* cr, std::function<bool()> failNow)
        : CCairoDC(cr, {1169, 827}, kPixelsPerInch, kPixelsPerInch, true), m_failNow(std::move(failNow))
    {
    }
    bool StartPage() override
    {
        // The condition is asked before the base class starts the page, so the exception leaves
        // from inside PrintAll at the first page begun in the chosen state.
        if (m_failNow())
            throw std::runtime_error("the printer went away");
        return CCairoDC::StartPage();
    }

private:
    std::function<bool()> m_failNow;
};

TEST_F(PrintAllTest, AStepThatThrowsLeavesTheViewpointAndTheActivePanelAsTheyWere)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    project.AddViewpoint("Vista B");
    project.AddViewpoint("Vista C");
    project.CreatePanelData();
    ASSERT_EQ(project.m_arrPanels.size(), 2u);
    // Back to the first panel, so that reaching index 1 later can only come from the print itself.
    project.SetActivePanelIndex(0);
    project.m_nActiveViewpoint = 1;
    project.RebuildPages(TREE_PROJECT);
    const std::size_t cabinetPages = project.GetActivePanel()->GetCabinetPages().size();
    ASSERT_GT(cabinetPages, 0u);

    const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1169, 827));
    const CairoPtr cr(cairo_create(surface));
    struct Case {
        const char* what;
        std::function<bool()> failNow;
    };
    // The conditions read the project's live indexes. The print starts with viewpoint 1 and panel
    // 0 current, so viewpoint 2 or panel 1 is current only once the print has moved there. Both
    // cases share one project, so the second also depends on the first having been undone.
    const Case cases[] = {
        {"a later viewpoint's drawing", [&] { return project.m_nActiveViewpoint == 2; }},
        {"the second panel's pages", [&] { return project.m_nActivePanel == 1; }},
    };
    for (const Case& test : cases) {
        FailingPrinterDC printer(cr, test.failNow);
        EXPECT_THROW(project.PrintAll(printer, 0, 0, 1169, 827, PRINT_ALL), std::runtime_error) << test.what;
        EXPECT_EQ(project.m_nActiveViewpoint, 1) << test.what;
        EXPECT_EQ(project.GetActivePanel(), project.GetPanel(0)) << test.what;
        EXPECT_EQ(project.GetActivePanel()->GetCabinetPages().size(), cabinetPages) << test.what;
        EXPECT_EQ(project.GetDocumentPageCount(), 0) << test.what;
        // This flag lies outside the project, so putting the project's own state back does not
        // cover it.
        EXPECT_FALSE(PrintScaleBar) << test.what;
    }
}

TEST_F(PrintAllTest, WithoutPanelsOnlyTheProjectAndInstallationPrintAndPrintPanelPrintsNothing)
{
    // Replaces the opened example with a new project, which starts without panels.
    ASSERT_TRUE(m_pDocument->OnNewDocument());
    CVoProject& project = Project();
    ASSERT_TRUE(project.m_arrPanels.empty());
    // A recording device keeps the calls made on it, so an empty list shows that not even a page
    // was started.
    CRecordingDC panel(CSize(1169, 827), kPixelsPerInch, true);
    project.PrintAll(panel, 0, 0, 1169, 827, PRINT_ACTIVE_PANEL);
    EXPECT_TRUE(panel.Calls().empty()) << "print panel without an active panel prints nothing";

    const std::vector<std::string> runs = TitleRuns(PrintToPdf(PRINT_ALL, "no-panels"));
    // Without this check an empty print would pass the loop below unnoticed.
    ASSERT_FALSE(runs.empty());
    for (const std::string& run : runs) {
        EXPECT_TRUE(run.find("Disegno d'installazione") != std::string::npos ||
                    run.find("Progetto") != std::string::npos || run.find("Installazione") != std::string::npos)
            << run;
    }
}

TEST_F(PrintAllTest, TheBillOfMaterialsAndTheListsPrintTheirOwnPagesOnly)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    struct Case {
        const char* name;
        // Each entry wraps a different print method behind one signature, so the loop can treat
        // bills and lists alike. The lambdas hold the project by reference and must not outlive
        // it.
        std::function<void(CDeviceContext&, const CRect&)> print;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"bom-project",
         [&](CDeviceContext& dc, const CRect& rect) { project.PrintBillOfMaterials(dc, rect, TREE_PROJECT); },
         {kProjectBom}},
        {"bom-installation",
         [&](CDeviceContext& dc, const CRect& rect) { project.PrintBillOfMaterials(dc, rect, TREE_INSTALLATION); },
         {kInstallationBom}},
        {"bom-panel",
         [&](CDeviceContext& dc, const CRect& rect) { project.PrintBillOfMaterials(dc, rect, TREE_CABINET); },
         {kPanelBom}},
        {"list-parts",
         [&](CDeviceContext& dc, const CRect& rect) { project.PrintListDocument(dc, rect, TREE_CIRCUIT, LIST_PARTS); },
         {"Distinta - Quadro1"}},
        {"list-cables",
         [&](CDeviceContext& dc, const CRect& rect) {
             project.PrintListDocument(dc, rect, TREE_INSTALLATION, LIST_CABLES);
         },
         {"Lista Cavi - Installazione"}},
    };
    for (const Case& test : cases) {
        const fs::path pdf = m_output / (std::string(test.name) + ".pdf");
        {
            // The inner block ends the device's life before PdfPageTexts reads the file, as the
            // reset does in PrintToPdf.
            auto dc = CCairoDC::CreatePdf(pdf.string(), kSheetWidthMm, kSheetHeightMm, kPixelsPerInch);
            const CSize size = dc->GetDeviceSize();
            test.print(*dc, CRect(0, 0, size.cx, size.cy));
            EXPECT_TRUE(dc->Finish()) << test.name;
        }
        const std::vector<std::string> runs = TitleRuns(PdfPageTexts(pdf));
        EXPECT_EQ(Joined(runs), Joined(test.expected)) << test.name;
        EXPECT_EQ(project.GetDocumentPageCount(), 0) << test.name;
        // The panel keeps document pages of its own, apart from the project's count, so both are
        // checked for leftovers.
        EXPECT_TRUE(project.GetActivePanel()->GetDocumentPages().empty()) << test.name;
    }
}

}  // namespace
