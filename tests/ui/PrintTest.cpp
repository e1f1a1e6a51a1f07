#include <gtest/gtest.h>

#include <cairo.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/ctrlsub.h>
#include <wx/gtk/print.h>
#include <wx/modalhook.h>
#include <wx/print.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/RecordingDC.h"
#include "support/RecordingPrompt.h"
#include "ui/DialogHook.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PrintToPdf.h"
#include "ui/ProgramData.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

// The example project's first installation page in the central view, null when it cannot be shown.
CVoBasePageView* ShowExampleInstallationPage(StartedProgram& program)
{
    CVoDoc& document = program.Document();
    if (!document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"))
        return nullptr;
    // The project tree refills after the open and its selection switches the view; let it first.
    PumpEvents();
    document.SetViewId(-1);
    program.Frame().OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
    PumpEvents();
    return FindPageView(program.Frame().GetCentralView());
}

struct InkBox {
    int width = 0;
    int height = 0;
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
};

// Where a rendered page has anything but white.
InkBox FindInk(const fs::path& png)
{
    InkBox box;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return box;
    }
    box.width = cairo_image_surface_get_width(surface);
    box.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < box.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < box.width; ++x) {
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                continue;
            if (box.left < 0 || x < box.left)
                box.left = x;
            if (x > box.right)
                box.right = x;
            if (box.top < 0)
                box.top = y;
            box.bottom = y;
        }
    }
    cairo_surface_destroy(surface);
    return box;
}

TEST(PagePrint, APrintToAPdfFileKeepsTheWholeSheetWithItsFrameAndTitleBlockOnThePaper)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CVoBasePageView* view = ShowExampleInstallationPage(program);
    ASSERT_NE(view, nullptr);

    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui";
    fs::create_directories(folder);
    const fs::path pdf = folder / "page-print.pdf";
    PrintThroughTheDialog(
        pdf, [view] { EXPECT_TRUE(view->Print(true)) << "the page goes to the file chosen in the print dialog"; });
    EXPECT_TRUE(prompts.Texts().empty());
    ASSERT_TRUE(fs::exists(pdf));

    // The sheet as poppler renders the file: A4 landscape, the frame and title block inside the
    // paper with white all round (a cut sheet runs into the paper's edge).
    const fs::path png = folder / "page-print";
    const std::string command = "pdftoppm -r 60 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const InkBox ink = FindInk(png.string() + ".png");
    ASSERT_GT(ink.width, 0);
    EXPECT_NEAR(ink.width, 297 * 60 / 25.4, 3) << "A4 landscape";
    EXPECT_NEAR(ink.height, 210 * 60 / 25.4, 3);
    ASSERT_GE(ink.left, 0) << "the page has a drawing";
    EXPECT_GT(ink.left, 2);
    EXPECT_GT(ink.top, 2);
    EXPECT_LT(ink.right, ink.width - 3) << "the right of the sheet is on the paper";
    EXPECT_LT(ink.bottom, ink.height - 3) << "the bottom of the sheet, with the title block, is on the paper";
    EXPECT_GT(ink.right - ink.left, ink.width * 8 / 10) << "the sheet fills the paper's width";
}

}  // namespace

namespace {

// Every text a window and its children show: labels, tooltips and the choices of lists.
void CollectTexts(wxWindow& window, std::vector<std::string>& texts)
{
    if (!window.GetLabel().empty())
        texts.push_back(window.GetLabel().utf8_string());
    if (!window.GetToolTipText().empty())
        texts.push_back(window.GetToolTipText().utf8_string());
    if (auto* choice = dynamic_cast<wxItemContainerImmutable*>(&window))
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            texts.push_back(choice->GetString(i).utf8_string());
    for (wxWindow* child : window.GetChildren())
        CollectTexts(*child, texts);
}

TEST(PagePrint, ThePrintPreviewShowsTheToolkitsTextsInItalian)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CVoBasePageView* view = ShowExampleInstallationPage(program);
    ASSERT_NE(view, nullptr);
    wxPreviewFrame* preview = view->ShowPrintPreview();
    ASSERT_NE(preview, nullptr);
    PumpEvents();
    std::vector<std::string> texts;
    CollectTexts(*preview, texts);
    std::string all;
    for (const std::string& text : texts)
        all += text + " | ";
    for (const char* italian : {"&Chiudi", "Pagina successiva", "Ultima pagina"})
        EXPECT_NE(all.find(italian), std::string::npos) << italian << " in: " << all;
    for (const char* english : {"Close", "Next page", "Last page", "First page", "Zoom In", "Print..."})
        EXPECT_EQ(all.find(english), std::string::npos) << english << " in: " << all;
    const wxImage image = Screenshot(*preview);
    EXPECT_TRUE(SavePng(image, (fs::path(PLANTORA_TEST_OUTPUT) / "ui" / "print-preview-italian.png").string()));
    EXPECT_GT(DistinctColours(image), 8u);
    preview->Close(true);
    PumpEvents();
}

}  // namespace

namespace {

// Stands in for the user at every modal dialog: at the print dialog the user prints on the
// printer and file the settings name as soon as the toolkit's dialog has its printer; any other
// dialog is cancelled before it shows. (The toolkit prints to a file only from its dialog: without
// it, it looks for real printers alone.)
class PrintingDialogHook final : public ScopedDialogHook {
public:
    int printDialogs = 0;
    int otherDialogs = 0;
    // The last page the print dialog offered.
    int maxPage = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* print = dynamic_cast<wxGtkPrintDialog*>(dialog)) {
            ++printDialogs;
            maxPage = print->GetPrintDialogData().GetMaxPage();
            m_answer = g_timeout_add(100, AnswerPrintDialog, nullptr);
            return wxID_NONE;
        }
        ++otherDialogs;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override
    {
        if (m_answer != 0)
            g_source_remove(m_answer);
        m_answer = 0;
    }

private:
    guint m_answer = 0;
};

// The pages of a PDF file as poppler counts them, 0 without a file.
int PdfPageCount(const fs::path& pdf)
{
    if (!fs::exists(pdf))
        return 0;
    const std::string command = "pdfinfo '" + pdf.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[512];
    int pages = 0;
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        if (std::sscanf(buffer, "Pages: %d", &pages) == 1)
            break;
    }
    return pages;
}

// The printer pages the project gives in the mode.
int PagesOfMode(CVoProject& project, PrintMode nMode)
{
    CRecordingDC dc(CSize(3508, 2480), 300, true);
    project.PrintAll(dc, 0, 0, 3508, 2480, nMode);
    return dc.Count("EndPage");
}

TEST(ProjectPrint, TheThreePrintCommandsSendTheirPagesThroughThePrintDialogAndLeaveTheProjectUnmodified)
{
    RecordingPrompt prompts;
    StartedProgram program;
    ASSERT_NE(ShowExampleInstallationPage(program), nullptr);
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    ASSERT_NE(project.GetActivePanel(), nullptr);
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui";
    fs::create_directories(folder);

    // Each command runs from a view that offers it: print panel from a view of the panel.
    struct Case {
        int nCommand;
        PrintMode nMode;
        int nView;
        const char* file;
    };
    const Case cases[] = {
        {ID_PRINT_ALL, PRINT_ALL, VIEW_INSTALLATION_DRAWINGS, "print-all.pdf"},
        {ID_PRINT_INSTALLATION, PRINT_INSTALLATION, VIEW_INSTALLATION_DRAWINGS, "print-installation.pdf"},
        {ID_PRINT_PANEL, PRINT_ACTIVE_PANEL, VIEW_CIRCUIT_TREE, "print-panel.pdf"},
    };
    for (const Case& test : cases) {
        if (document.GetViewId() != test.nView) {
            program.Frame().OnSwitchView(test.nView);
            PumpEvents();
        }
        const int expected = PagesOfMode(project, test.nMode);
        ASSERT_GT(expected, 0) << test.file;
        const fs::path pdf = folder / test.file;
        fs::remove(pdf);
        PrintingDialogHook user;
        {
            const PrintToPdf printer(pdf);
            EXPECT_TRUE(IsEnabled(program.Frame(), test.nCommand)) << test.file;
            RunMenuCommand(program.Frame(), test.nCommand);
            PumpEvents();
        }
        EXPECT_EQ(user.printDialogs, 1) << test.file;
        EXPECT_EQ(user.otherDialogs, 0) << test.file;
        EXPECT_EQ(user.maxPage, expected) << "the dialog offers every page of " << test.file;
        EXPECT_EQ(PdfPageCount(pdf), expected) << "every page reached the printer: " << test.file;
        EXPECT_FALSE(document.IsModified()) << test.file;
        EXPECT_EQ(project.GetActivePanel(), project.GetPanel(0)) << test.file;
    }
    // The count the frame reports is the pages the printer got.
    {
        PrintingDialogHook user;
        const fs::path pdf = folder / "print-installation-counted.pdf";
        fs::remove(pdf);
        const PrintToPdf printer(pdf);
        const int printed = program.Frame().OnPrintProject(PRINT_INSTALLATION);
        PumpEvents();
        EXPECT_GT(printed, 0);
        EXPECT_EQ(PdfPageCount(pdf), printed);
    }
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

// Print installation belongs to the views of the installation, print panel to those of a panel;
// print all is offered everywhere. The views are picked in the project tree with the pointer.
TEST(ProjectPrint, PrintInstallationAndPrintPanelAreOfferedOnlyInTheViewsOfTheirScope)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    ASSERT_NE(ShowExampleInstallationPage(program), nullptr);
    CVoDoc& document = program.Document();
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto menuItem = [bar](int nCommand) { return bar->FindItem(MenuItemId(nCommand)); };
    ASSERT_NE(menuItem(ID_PRINT_INSTALLATION), nullptr);
    ASSERT_NE(menuItem(ID_PRINT_PANEL), nullptr);

    struct Case {
        int nView;
        bool bInstallation;
        bool bPanel;
    };
    const Case cases[] = {
        {VIEW_INSTALLATION_DRAWINGS, true, false},
        {VIEW_CIRCUIT_TREE, false, true},
        {VIEW_PROPERTIES, false, false},
        {VIEW_INSTALLATION_TREE, true, false},
        {VIEW_DOCUMENTS, false, false},
        {VIEW_CATEGORY_TREE, true, false},
        {VIEW_PANEL_DOCUMENTS, false, true},
        {VIEW_INSTALLATION_DOCUMENTS, true, false},
        {VIEW_CABINET_DRAWINGS, false, true},
    };
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui";
    fs::create_directories(folder);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nView);
        if (document.GetViewId() != test.nView) {
            ASSERT_TRUE(ClickProjectTreeItem(frame, test.nView));
            for (int wait = 0; wait < 500 && document.GetViewId() != test.nView; ++wait) {
                PumpEvents();
                wxMilliSleep(10);
            }
        }
        ASSERT_EQ(document.GetViewId(), test.nView);
        bar->UpdateMenus();
        EXPECT_EQ(menuItem(ID_PRINT_INSTALLATION)->IsEnabled(), test.bInstallation);
        EXPECT_EQ(menuItem(ID_PRINT_PANEL)->IsEnabled(), test.bPanel);
        EXPECT_EQ(IsEnabled(frame, ID_PRINT_INSTALLATION), test.bInstallation);
        EXPECT_EQ(IsEnabled(frame, ID_PRINT_PANEL), test.bPanel);
        EXPECT_TRUE(IsEnabled(frame, ID_PRINT_ALL));
    }
    // The last view, a panel's cabinet drawings, as the user saw it while print panel was offered.
    const wxImage image = PaintedScreenshot(frame);
    EXPECT_GT(DistinctColours(image), 8U);
    EXPECT_TRUE(SavePng(image, (folder / "print-scope-cabinet-drawings.png").string()));
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST(ProjectPrint, PrintPanelIsDisabledAndPrintsNothingWithoutAnActivePanel)
{
    RecordingPrompt prompts;
    StartedProgram program;
    ASSERT_TRUE(program.Document().OnNewDocument());
    PumpEvents();
    ASSERT_EQ(program.Document().m_project.GetActivePanel(), nullptr);
    EXPECT_FALSE(IsEnabled(program.Frame(), ID_PRINT_PANEL));
    EXPECT_TRUE(IsEnabled(program.Frame(), ID_PRINT_ALL));
    PrintingDialogHook user;
    EXPECT_EQ(program.Frame().OnPrintProject(PRINT_ACTIVE_PANEL), 0);
    RunMenuCommand(program.Frame(), ID_PRINT_PANEL);
    PumpEvents();
    EXPECT_EQ(user.printDialogs + user.otherDialogs, 0) << "no dialog for nothing to print";
    EXPECT_TRUE(prompts.Texts().empty());
}

}  // namespace
