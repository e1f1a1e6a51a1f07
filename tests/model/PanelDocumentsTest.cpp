/*
 * Checks which pages a panel prints and that they arrive in a PDF. The fixture takes a panel from
 * its project and gives it two hand-made document pages; the tests print them through
 * PrintDocuments, either into a recording context whose calls they read back or into a real PDF. A
 * property map passed with each print switches kinds of page off. The cabinet test clears the
 * fixture's pages first, so that only its own numbered drawings can show up in the result.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "model/Panel.h"
#include "platform/CairoDC.h"
#include "platform/RecordingDC.h"
#include "support/ProjectFixture.h"

namespace {

constexpr int kMm = UnitsPerMm;

// An A4 landscape document page with a frame, a heading and a small table of two lines.
std::unique_ptr<CVoPaper> DocumentPage(const std::string& strHeading, const std::string& strLine1,
                                       const std::string& strLine2)
{
    auto page = std::make_unique<CVoPaper>();
    // Positions are in drawing units, so millimetres are multiplied by kMm. The frame runs from 10
    // to 287 and from 10 to 200, which leaves a 10 mm margin inside the 297 by 210 sheet.
    page->SetPageSize(297 * kMm, 210 * kMm);
    page->AddData(CVoDataPolygon::CreateRectangle(10 * kMm, 10 * kMm, 287 * kMm, 200 * kMm, false, 0, 0, 500));
    page->AddData(CVoDataText::CreateText(strHeading, 20 * kMm, 180 * kMm, 8 * kMm, HALIGN_LEFT, VALIGN_BOTTOM));
    page->AddData(CVoDataPolygon::CreateRectangle(20 * kMm, 120 * kMm, 277 * kMm, 160 * kMm, false, 0, 0, 250));
    page->AddData(CVoDataText::CreateText(strLine1, 25 * kMm, 145 * kMm, 5 * kMm, HALIGN_LEFT, VALIGN_BOTTOM));
    page->AddData(CVoDataText::CreateText(strLine2, 25 * kMm, 127 * kMm, 5 * kMm, HALIGN_LEFT, VALIGN_BOTTOM));
    return page;
}

class PanelDocumentsTest : public ProjectFixture {
protected:
    // The project creates the panel and the fixture keeps only a reference to it, so the panel may
    // be used only while the project lives.
    PanelDocumentsTest() : panel(*project.CreatePanelData())
    {
        panel.GetDocumentPages().push_back(DocumentPage("Quadro QG-1", "Progetto: Casa Rossi", "Data: 15-Dec-2026"));
        panel.GetDocumentPages().push_back(
            DocumentPage("Distinta materiali", "1  Q1  Interruttore 1P+N 16A", "2  Q2  Interruttore 1P+N 25A"));
    }

    // Prints into a recording context and counts the pages it started.
    int PrintedPages(const PropertyMap& switches)
    {
        // A new context for each call keeps the counts of different switch maps apart. Its area of
        // 2970 by 2100 has the proportions of the 297 by 210 page.
        CRecordingDC dc(CSize(2970, 2100), 254, true);
        panel.PrintDocuments(dc, CRect(0, 0, 2970, 2100), switches);
        return dc.Count("StartPage");
    }

    CVoPanel& panel;
};

TEST_F(PanelDocumentsTest, SwitchesChooseTheDocumentPages)
{
    EXPECT_EQ(PrintedPages({}), 2);
    // The switch value is compared without regard to case: "disattivo", "Disattivo" and
    // "DISATTIVO" each turn a page off. "Off" is not recognised, so both pages are still printed.
    EXPECT_EQ(PrintedPages({{"PrintPanelFrontPage", "disattivo"}}), 1);
    EXPECT_EQ(PrintedPages({{"PrintPanelBillOfMaterials", "Disattivo"}}), 1);
    EXPECT_EQ(PrintedPages({{"PrintPanelFrontPage", "Disattivo"}, {"PrintPanelBillOfMaterials", "DISATTIVO"}}), 0);
    EXPECT_EQ(PrintedPages({{"PrintPanelFrontPage", "Off"}}), 2);
    panel.GetDocumentPages().clear();
    EXPECT_EQ(PrintedPages({}), 0);
}

// The six cabinet-drawing pages of a rebuild: five for the user, chosen by their switches, and the
// wiring model, which is never printed.
TEST_F(PanelDocumentsTest, OfTheSixCabinetPagesAtMostTheFiveChosenArePrinted)
{
    panel.GetDocumentPages().clear();
    for (int index = 0; index < 6; ++index) {
        CVoPaper& page = *panel.AddCabinetPage();
        page.SetPageSize(297 * kMm, 210 * kMm);
        // The index in the text is what identifies the page in the recorded calls later.
        page.AddData(CVoDataText::CreateText("Disegno " + std::to_string(index), 20 * kMm, 100 * kMm, 8 * kMm,
                                             HALIGN_LEFT, VALIGN_BOTTOM));
    }
    // Turns the recorded calls into a short string, a bar for each started page and then the
    // number drawn on it. Pages 0 and 3 give "|0|3"; a page started but left empty would show as a
    // bar without a number.
    const auto printed = [this](const PropertyMap& switches) {
        CRecordingDC dc(CSize(2970, 2100), 254, true);
        panel.PrintDocuments(dc, CRect(0, 0, 2970, 2100), switches);
        std::string pages;
        for (const CDcCall& call : dc.Calls()) {
            if (call.name == "StartPage")
                pages += "|";
            // "Disegno " has eight characters, so substr(8) leaves just the index.
            if (call.name == "TextOut" && call.text.starts_with("Disegno "))
                pages += call.text.substr(8);
        }
        return pages;
    };
    struct Case {
        PropertyMap switches;
        const char* pages;
    };
    // Chassis governs page 0, assemblies and cabling together pages 1 and 2, front plates and
    // doors together pages 3 and 4. Page 5 is the wiring model and appears in no expected string.
    const Case cases[] = {
        {{}, "|0|1|2|3|4"},
        {{{"PrintPanelCabinetDrawingsChassis", "Disattivo"}}, "|1|2|3|4"},
        {{{"PrintPanelCabinetDrawingsAssemblies", "disattivo"}, {"PrintPanelCabinetDrawingsCabling", "Disattivo"}},
         "|0|3|4"},
        {{{"PrintPanelCabinetDrawingsFrontplates", "Disattivo"}, {"PrintPanelCabinetDrawingsDoors", "DISATTIVO"}},
         "|0|1|2"},
        {{{"PrintPanelCabinetDrawingsChassis", "Disattivo"},
          {"PrintPanelCabinetDrawingsAssemblies", "Disattivo"},
          {"PrintPanelCabinetDrawingsCabling", "Disattivo"},
          {"PrintPanelCabinetDrawingsFrontplates", "Disattivo"},
          {"PrintPanelCabinetDrawingsDoors", "Disattivo"}},
         ""},
        // The circuit-diagram switch leaves the cabinet pages alone.
        {{{"PrintPanelCircuitDiagrams", "Disattivo"}}, "|0|1|2|3|4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printed(c.switches), c.pages) << c.pages;
}

TEST_F(PanelDocumentsTest, PrintsTwoDocumentPagesToPdf)
{
    const std::filesystem::path folder = m_base / "print";
    std::filesystem::create_directories(folder);
    const std::string pdf = (folder / "panel-documents.pdf").string();
    {
        auto dc = CCairoDC::CreatePdf(pdf, 297.0, 210.0, 300, true);
        ASSERT_NE(dc, nullptr);
        // The print area comes from the context itself, so it covers the whole sheet whatever size
        // in device units the PDF has.
        const CSize device = dc->GetDeviceSize();
        panel.PrintDocuments(*dc, CRect(0, 0, device.cx, device.cy), {});
        ASSERT_TRUE(dc->Finish());
    }
    // The file is read only after Finish has succeeded and the inner scope has released the
    // context.
    std::ifstream in(pdf, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // A PDF page tree states its number of pages under /Count, so two printed pages leave this
    // text in the file.
    EXPECT_NE(bytes.str().find("/Count 2"), std::string::npos);

    // The same pages as images, drawn the way PrintDocuments draws them, to look at.
    for (std::size_t index = 0; index < panel.GetDocumentPages().size(); ++index) {
        // 1188 by 840 is four pixels for each millimetre of the 297 by 210 page, so the image is
        // not distorted.
        auto image = CCairoDC::CreateImage(1188, 840);
        ASSERT_NE(image, nullptr);
        panel.GetDocumentPages()[index]->DrawPage(*image, CRect(0, 0, 1188, 840), false, true);
        const std::filesystem::path png =
            std::filesystem::path(PLANTORA_TEST_OUTPUT) / ("panel-document-page-" + std::to_string(index + 1) + ".png");
        EXPECT_TRUE(image->WritePng(png.string()));
    }
}

}  // namespace
