/*
 * Draws one fixed scene through CCairoDC and checks the result as an image, a PDF and an SVG.
 * DrawScene takes any device context and a client size, maps a 200 x 120 mm page onto it and uses
 * the same logical coordinates for every target. The image is compared with a stored golden
 * picture, while the two files are only checked for their headers, the SVG's page width and a
 * minimum length.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/CairoDC.h"
#include "support/GoldenImage.h"

namespace {

const std::string kOutput = std::string(PLANTORA_TEST_OUTPUT) + "/platform";

// A page of 200 x 120 mm in 1/1000 mm with y up, mapped onto the client area as the sheets do.
void MapPage(CDeviceContext& dc, CSize client)
{
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetViewportOrg(0, client.cy);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(200000, 120000);
    // Set after the window extent, which the isotropic rule needs. For a 600 x 360 client both
    // scales are 600/200000 = 360/120000 = 0.003, so nothing is shrunk and the page fills the
    // image.
    dc.SetViewportExt(client.cx, -client.cy);
}

// One of everything a page draws.
void DrawScene(CDeviceContext& dc, CSize client)
{
    MapPage(dc, client);

    dc.SelectPen(CPen(PS_SOLID, 500, RGB(0, 0, 0)));
    dc.SelectBrush(CBrush::Null());
    dc.Rectangle(2000, 2000, 198000, 118000);

    dc.SelectPen(CPen(PS_SOLID, 800, RGB(200, 0, 0)));
    dc.MoveTo(10000, 10000);
    dc.LineTo(60000, 40000);
    // A pen of width 0 is drawn one pixel wide whatever the mapping, whereas 800 above means 0.8
    // mm.
    dc.SelectPen(CPen(PS_DASH, 0, RGB(0, 0, 160)));
    dc.MoveTo(10000, 20000);
    dc.LineTo(90000, 20000);
    dc.SelectPen(CPen(PS_DOT, 0, RGB(0, 120, 0)));
    dc.MoveTo(10000, 25000);
    dc.LineTo(90000, 25000);

    dc.SelectPen(CPen(PS_SOLID, 300, RGB(0, 0, 0)));
    dc.SelectBrush(CBrush::Hatched(HS_DIAGCROSS, RGB(0, 100, 200)));
    dc.SetBkMode(TRANSPARENT);
    const CPoint hatched[] = {{100000, 10000}, {140000, 10000}, {150000, 40000}, {110000, 45000}};
    dc.Polygon(hatched, 4);

    dc.SelectBrush(CBrush::Solid(RGB(255, 220, 0)));
    dc.Ellipse(155000, 10000, 195000, 40000);

    // Quarter arc from +x to +y of the page: counter-clockwise on the page, so it bulges up-right.
    dc.SelectPen(CPen(PS_SOLID, 600, RGB(128, 0, 128)));
    // The last four numbers are points on the start and end radials: from the centre (30000,
    // 70000), one lies to the right and the other straight up.
    dc.Arc(10000, 50000, 50000, 90000, 50000, 70000, 30000, 90000);

    dc.SelectPen(CPen(PS_SOLID, 300, RGB(0, 0, 0)));
    dc.SelectBrush(CBrush::Solid(RGB(0, 180, 0)));
    dc.Pie(60000, 50000, 100000, 90000, 100000, 70000, 80000, 90000);

    dc.SelectPen(CPen(PS_SOLID, 400, RGB(0, 90, 200)));
    // Two joined curves need 1 + 2 * 3 = 7 points, the fourth being shared. Its neighbours lie on
    // one vertical line with it, so the joint is smooth.
    const CPoint bezier[] = {{110000, 50000}, {110000, 90000}, {150000, 90000}, {150000, 50000},
                             {150000, 30000}, {170000, 70000}, {190000, 50000}};
    dc.PolyBezier(bezier, 7);

    CFont font;
    font.height = 5000;
    font.width = 2000;
    font.faceName = "Arial";
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.SelectFont(font);
    dc.TextOut(10000, 100000, "Quadro Q1 - 230V");

    // Escapement counts tenths of a degree.
    font.escapement = 300;
    dc.SelectFont(font);
    dc.SetTextColor(RGB(160, 0, 0));
    dc.TextOut(120000, 95000, "Rotated 30");

    font.escapement = 0;
    font.height = 4000;
    font.width = 0;
    font.weight = FW_BOLD;
    font.italic = true;
    font.faceName = "Times New Roman";
    dc.SelectFont(font);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(220, 220, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(100000, 115000, "Centro, in alto");
}

constexpr CSize kClient(600, 360);

std::string ReadHead(const std::string& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(n, '\0');
    in.read(head.data(), static_cast<std::streamsize>(n));
    // Cuts the string to what was really read: a short file gives fewer than n characters and one
    // that cannot be opened gives an empty string.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace

TEST(DcRender, SceneMatchesItsGoldenImage)
{
    auto dc = CCairoDC::CreateImage(kClient.cx, kClient.cy);
    ASSERT_NE(dc, nullptr);
    DrawScene(*dc, kClient);
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    ExpectMatchesGolden(dc->GetImage(), "dc_scene", "platform");
}

TEST(DcRender, PdfAndSvgOfTheSceneAreWrittenWithValidHeaders)
{
    std::filesystem::create_directories(kOutput);
    const std::string pdf = kOutput + "/dc_scene.pdf";
    const std::string svg = kOutput + "/dc_scene.svg";
    // Output left by an earlier run must not be able to satisfy the checks below.
    std::filesystem::remove(pdf);
    std::filesystem::remove(svg);
    {
        auto dc = CCairoDC::CreatePdf(pdf, 200.0, 120.0);
        ASSERT_NE(dc, nullptr);
        EXPECT_TRUE(dc->IsPrinting());
        // The context's own device size serves as the client, so the scene fills the page whatever
        // units the file format uses.
        DrawScene(*dc, dc->GetDeviceSize());
        EXPECT_TRUE(dc->Finish()) << dc->GetErrorText();
    }
    {
        auto dc = CCairoDC::CreateSvg(svg, 200.0, 120.0);
        ASSERT_NE(dc, nullptr);
        DrawScene(*dc, dc->GetDeviceSize());
        EXPECT_TRUE(dc->Finish()) << dc->GetErrorText();
    }
    EXPECT_EQ(ReadHead(pdf, 5), "%PDF-");
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    const std::string head = ReadHead(svg, 200);
    EXPECT_EQ(head.rfind("<?xml", 0), 0u) << head;
    EXPECT_NE(head.find("<svg"), std::string::npos) << head;
    // Page size in points: 200 mm = 566.93 pt.
    EXPECT_NE(head.find("566.9"), std::string::npos) << head;
    EXPECT_GT(std::filesystem::file_size(svg), 1000u);
}

TEST(DcRender, FileContextsRefuseImpossibleSizesAndPaths)
{
    EXPECT_EQ(CCairoDC::CreateImage(0, 10), nullptr);
    EXPECT_EQ(CCairoDC::CreateImage(100000, 10), nullptr);
    EXPECT_EQ(CCairoDC::CreatePdf(kOutput + "/x.pdf", 0.0, 100.0), nullptr);
    EXPECT_EQ(CCairoDC::CreatePdf("/nonexistent-folder/x.pdf", 100.0, 100.0), nullptr);
}
