/*
 * Renders symbols through Cairo device contexts and checks what comes out. One symbol is put
 * together in code by the fixture and drawn both to an image and to a PDF page; another is loaded
 * from an XML fixture and drawn around its own origin. Before drawing, a test maps logical units
 * onto the device with y pointing up. Images are compared with golden images, while the PDF is
 * checked for its size and a few markers. SetUp has to run first, because it registers the drawing
 * classes and writes the logo that the built symbol names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/DrawingClasses.h"
#include "platform/CairoDC.h"
#include "support/EmfWriter.h"
#include "support/GoldenImage.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// A page of 80 x 60 mm with y up, mapped onto the image as sheets map their pages.
void MapPage(CDeviceContext& dc, CSize client, int widthUnits, int heightUnits)
{
    // In the Windows mapping model that these calls mirror, the mode comes first and the window
    // extent comes before the viewport extent, because an isotropic mapping adjusts the viewport
    // extent to the window extent already set.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(widthUnits, heightUnits);
    // The origin goes to the bottom edge and the negative y extent turns the axis up. With 480
    // pixels for 60000 units, y = 0 lands on pixel row 480 and y = 60000 on row 0.
    dc.SetViewportOrg(0, client.cy);
    dc.SetViewportExt(client.cx, -client.cy);
}

class SymbolRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawingClasses();
        // CTest runs the tests of this fixture side by side: each writes its own logo.
        m_folder = fs::path(PLANTORA_TEST_OUTPUT) / "symbol-render" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_folder);
        // MakeSymbol names the logo without a folder, so the folder has to be set before a test
        // body draws. A failed write below is a fatal failure in SetUp, and GoogleTest then skips
        // the test body.
        m_folderOverride.emplace(CVoDataMetaFile::MetaFileFolder, m_folder.string());
        // A 10 mm logo: a blue frame with a red diagonal.
        ASSERT_TRUE(EmfWriter(CRect(0, 0, 99, 99), CRect(0, 0, 1000, 1000))
                        .CreatePen(1, PS_SOLID, 4, RGB(0, 0, 200))
                        .SelectObject(1)
                        .Rectangle(CRect(0, 0, 100, 100))
                        .CreatePen(2, PS_SOLID, 4, RGB(200, 0, 0))
                        .SelectObject(2)
                        .MoveTo(0, 0)
                        .LineTo(100, 100)
                        .WriteFile((m_folder / "Logo.emf").string()));
    }

    // One primitive of every kind, as a symbol would hold them.
    static std::unique_ptr<CVoDataCollection> MakeSymbol()
    {
        // Coordinates are in thousandths of a millimetre, so the page of 80 x 60 mm spans 80000 x
        // 60000 units.
        auto pSymbol = std::make_unique<CVoDataCollection>();
        CVoDataCollection& symbol = *pSymbol;
        auto frame = CVoDataPolygon::CreateRectangle(2000, 2000, 78000, 58000, false, RGB(0, 0, 0), RGB(0, 0, 0), 500);
        symbol.AddData(std::move(frame));

        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(8000, 8000);
        line->SetEnd(30000, 20000);
        line->SetPenWidth(700);
        line->SetPenColor(RGB(200, 0, 0));
        symbol.AddData(std::move(line));

        auto dashed = std::make_unique<CVoDataLine>();
        dashed->SetStart(8000, 26000);
        dashed->SetEnd(40000, 26000);
        // In GDI terms a width of 0 is a pen one pixel wide whatever the mapping, unlike the other
        // lines, whose widths are in logical units.
        dashed->SetPenWidth(0);
        dashed->SetPenStyle(PS_DASH);
        symbol.AddData(std::move(dashed));

        auto disc = std::make_unique<CVoDataEllipse>();
        disc->m_ptReference = CPoint(55000, 42000);
        // Equal radii make a circle. On the 640 x 480 image a unit is 0.008 pixels, so the radius
        // is 64 pixels.
        disc->m_nRadiusX = 8000;
        disc->m_nRadiusY = 8000;
        disc->SetFilled(true);
        disc->SetBrushColor(RGB(160, 160, 192));
        symbol.AddData(std::move(disc));

        // An arc from 0 to 90 degrees, turned by 45: with y up it opens towards the lower left.
        auto arc = std::make_unique<CVoDataEllipse>();
        arc->m_ptReference = CPoint(20000, 42000);
        arc->m_nRadiusX = 9000;
        arc->m_nRadiusY = 6000;
        arc->m_dStartAngle = 0.0;
        arc->m_dEndAngle = 90.0;
        arc->SetPenWidth(600);
        arc->SetPenColor(RGB(0, 128, 0));
        // The pivot is the arc's own reference point, so the arc turns in place.
        arc->Rotate(20000, 42000, 45.0f);
        symbol.AddData(std::move(arc));

        auto hatched =
            CVoDataPolygon::CreateRectangle(44000, 6000, 60000, 20000, true, RGB(0, 0, 0), RGB(0, 0, 160), 250);
        hatched->SetBrushStyle(HS_DIAGCROSS);
        symbol.AddData(std::move(hatched));

        auto polyline = std::make_unique<CVoDataPolyline>();
        polyline->SetPoints({{8000, 50000}, {14000, 54000}, {20000, 50000}, {26000, 54000}});
        polyline->SetPenWidth(400);
        symbol.AddData(std::move(polyline));

        auto spline = std::make_unique<CVoDataSpline>();
        spline->SetPoints({{30000, 30000}, {36000, 40000}, {42000, 30000}, {48000, 40000}});
        spline->SetPenColor(RGB(128, 0, 128));
        spline->SetPenWidth(400);
        symbol.AddData(std::move(spline));

        auto text = CVoDataText::CreateText("Q1 16A", 64000, 24000, 4000, HALIGN_CENTER, VALIGN_MIDDLE);
        symbol.AddData(std::move(text));

        auto logo = std::make_unique<CVoDataMetaFile>();
        logo->SetFileName("Logo.emf");
        // The rectangle is 12 x 10 mm while the logo is square, so the golden image also fixes how
        // a picture fits a rectangle of another shape. With y up, top holds the smaller y.
        logo->SetRect(CRect(62000, 46000, 74000, 56000));
        symbol.AddData(std::move(logo));
        return pSymbol;
    }

    fs::path m_folder;
    // Optional because the folder is known only once SetUp has run. It is destroyed with the
    // fixture, after the test body.
    std::optional<ScopedOverride<std::string>> m_folderOverride;
};

TEST_F(SymbolRenderTest, EveryPrimitiveDrawsOnAYUpPage)
{
    auto pSymbol = MakeSymbol();
    CVoDataCollection& symbol = *pSymbol;
    auto dc = CCairoDC::CreateImage(640, 480);
    ASSERT_TRUE(dc && dc->IsOk());
    // Both axes give the same scale, 640 / 80000 = 480 / 60000 = 0.008, so the page fills the
    // image without a margin.
    MapPage(*dc, CSize(640, 480), 80000, 60000);
    symbol.Draw(*dc);
    ExpectMatchesGolden(dc->GetImage(), "symbol-every-primitive");
}

TEST_F(SymbolRenderTest, TheSameSymbolWritesAPdfPage)
{
    auto pSymbol = MakeSymbol();
    CVoDataCollection& symbol = *pSymbol;
    const fs::path pdf = m_folder / "symbol.pdf";
    {
        // The inner block destroys the device context before the file is read back. Finish is
        // checked inside it, while the context still exists.
        auto dc = CCairoDC::CreatePdf(pdf.string(), 80.0, 60.0);
        ASSERT_TRUE(dc && dc->IsOk());
        const CSize device = dc->GetDeviceSize();
        MapPage(*dc, device, 80000, 60000);
        symbol.Draw(*dc);
        ASSERT_TRUE(dc->Finish());
    }
    const std::string bytes = ReadWholeFile(pdf);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
}

TEST_F(SymbolRenderTest, SocketOutletSymbolReadFromItsFileDrawsWithItsTag)
{
    // Has to exist before LoadXml so that a prompt raised while loading is recorded.
    RecordingPrompt prompts;
    CVoDataCollection symbol;
    ASSERT_TRUE(symbol.LoadXml(fs::path(PLANTORA_FIXTURES) / "drawings" / "socket-outlet.xml"));
    EXPECT_TRUE(prompts.Entries().empty()) << (prompts.Entries().empty() ? "" : prompts.Texts().front());
    ASSERT_GE(symbol.GetCount(), 5u);

    auto dc = CCairoDC::CreateImage(400, 400);
    ASSERT_TRUE(dc && dc->IsOk());
    // The symbol sits around its origin: show 40 x 40 mm centred on it.
    dc->SetMapMode(MM_ISOTROPIC);
    // The window origin maps to the lower left corner of the image. At 400 / 40000 = 0.01 pixels a
    // unit, the symbol's origin lands on pixel (200, 200).
    dc->SetWindowOrg(-20000, -20000);
    dc->SetWindowExt(40000, 40000);
    dc->SetViewportOrg(0, 400);
    dc->SetViewportExt(400, -400);
    symbol.Draw(*dc);
    ExpectMatchesGolden(dc->GetImage(), "symbol-socket-outlet");
}

}  // namespace
