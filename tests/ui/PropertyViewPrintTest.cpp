#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "editing/Document.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/CommandOutput.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PrintToPdf.h"
#include "ui/PumpEvents.h"
#include "ui/StartedProgram.h"
#include "ui/views/PropertyView.h"

namespace fs = std::filesystem;

namespace {

struct PdfPages {
    int nPages = 0;
    double width = 0;
    double height = 0;
};

PdfPages ReadPdfInfo(const fs::path& pdf)
{
    PdfPages info;
    const std::string text = CommandOutput("pdfinfo '" + pdf.string() + "'");
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::sscanf(line.c_str(), "Pages: %d", &info.nPages);
        std::sscanf(line.c_str(), "Page size: %lf x %lf", &info.width, &info.height);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return info;
}

// The program on the example flat, its first panel active.
class PropertyViewPrint : public ExampleInProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ExampleInProgramTest::SetUp());
        ASSERT_NE(Project().GetActivePanel(), nullptr);
        fs::create_directories(m_folder);
    }

    // The print runs through the toolkit's print dialog into the PDF, the user pressing Print; the
    // printer's own orientation is portrait.
    fs::path PrintToFile(const std::string& name, const std::function<void()>& print)
    {
        const fs::path pdf = m_folder / (name + ".pdf");
        PrintThroughTheDialog(pdf, [&print] {
            PagePrintSettings().SetOrientation(wxPORTRAIT);
            print();
        });
        return pdf;
    }

    // The page as a person looks at it.
    void Render(const fs::path& pdf)
    {
        const fs::path png = m_folder / pdf.stem();
        EXPECT_EQ(
            std::system(("pdftoppm -r 60 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'").c_str()), 0);
    }

    const fs::path m_folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui";
};

// The project's settings view prints from the File menu as the project's property page: one
// landscape page with the project's values, while the list on screen stays as it was.
TEST_F(PropertyViewPrint, TheProjectSettingsPrintAsTheirPropertyPageFromTheMenu)
{
    Project().SetProperty("ProjectName", "Appartamento Verdi");
    CVoBasePropView* view = SwitchTo<CVoBasePropView>(VIEW_PROPERTIES);
    ASSERT_NE(view, nullptr);
    const std::size_t rows = view->GetListWindow().GetList().GetPropertyCount();
    EXPECT_TRUE(IsEnabled(Frame(), ID_FILE_PRINT));
    EXPECT_TRUE(IsEnabled(Frame(), ID_FILE_PRINT_DIRECT));
    EXPECT_FALSE(IsEnabled(Frame(), ID_FILE_PRINT_PREVIEW)) << "its pages are laid out for the printer alone";

    const fs::path pdf = PrintToFile("property-view-project-print", [&] { RunMenuCommand(Frame(), ID_FILE_PRINT); });
    EXPECT_TRUE(prompts.Texts().empty());
    ASSERT_TRUE(fs::exists(pdf));
    const PdfPages info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.nPages, 1);
    EXPECT_GT(info.width, info.height) << "landscape, whatever the printer's own orientation";
    const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_NE(text.find("Appartamento Verdi"), std::string::npos) << text;
    Render(pdf);
    EXPECT_EQ(view->GetListWindow().GetList().GetPropertyCount(), rows);
    EXPECT_FALSE(Document().IsModified()) << "printing is no edit";
}

// A panel's settings have no printed form: the print commands are greyed and print nothing.
TEST_F(PropertyViewPrint, APanelsSettingsViewDoesNotPrint)
{
    CVoBasePropView* view = SwitchTo<CVoBasePropView>(VIEW_PANEL_PROPERTIES);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(IsEnabled(Frame(), ID_FILE_PRINT));
    EXPECT_FALSE(IsEnabled(Frame(), ID_FILE_PRINT_DIRECT));
    const fs::path pdf =
        PrintToFile("property-view-panel-settings-print", [&] { EXPECT_EQ(view->PrintList(true), 0); });
    EXPECT_FALSE(fs::exists(pdf));
}

// The power-loss view prints the active panel's data page with its technical values, in
// landscape, also by direct print without the dialog.
TEST_F(PropertyViewPrint, ThePowerLossViewPrintsThePanelDataPage)
{
    auto& host = *new wxFrame(nullptr, wxID_ANY, "Perdite di potenza", wxPoint(0, 0), wxSize(640, 720));
    auto* view = new CVoPanelPowerLossView(&host, Document());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    host.SetSizer(sizer);
    host.Show();
    PumpEvents();
    ASSERT_TRUE(view->CanPrint());
    Project().GetActivePanel()->SetProperty("PanelNumberID", "QG-7");
    Project().GetActivePanel()->SetProperty("RatedOutputCurrent", "\tQ1;16\tQ2;25");
    int printed = 0;
    const fs::path pdf = PrintToFile("property-view-power-loss-print", [&] { printed = view->PrintList(true); });
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(prompts.Texts().empty());
    ASSERT_TRUE(fs::exists(pdf));
    const PdfPages info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.nPages, 1);
    EXPECT_GT(info.width, info.height);
    const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_NE(text.find(LoadResString(IDS_COLUMN_PROPERTY)), std::string::npos) << text;
    EXPECT_NE(text.find(LoadResString(IDS_GROUP_RATED_CURRENT)), std::string::npos) << text;
    EXPECT_NE(text.find("QG-7"), std::string::npos) << "the panel's values, as they are now";
    EXPECT_NE(text.find("Q2"), std::string::npos) << "its rated output currents";
    Render(pdf);
    host.Destroy();
    PumpEvents();
}

}  // namespace
