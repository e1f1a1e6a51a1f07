#include <gtest/gtest.h>

#include <random>

#include "platform/CairoDC.h"
#include "platform/EnhMetaFile.h"
#include "platform/RecordingDC.h"
#include "support/EmfWriter.h"

// Damaged metafiles, read and played under the address sanitizer: every read must stay inside
// the file, whatever its records claim.

// Font configuration, cairo and pango keep process-wide caches that they never free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\nleak:libpango\nleak:libharfbuzz.so\nleak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}

namespace {

std::vector<std::uint8_t> Picture()
{
    EmfWriter w(CRect(0, 0, 999, 499), CRect(0, 0, 10000, 5000));
    w.SetMapMode(MM_ANISOTROPIC)
        .SetWindowExt(100, 50)
        .SetViewportExt(1000, 500)
        .ExtCreatePen(1, PS_SOLID, 1, RGB(0, 0, 0))
        .CreateBrush(2, BS_HATCHED, RGB(0, 102, 204), HS_CROSS)
        .SelectObject(1)
        .SelectObject(2)
        .Polygon({{5, 45}, {25, 5}, {45, 45}})
        .PolyPolygon({{{0, 0}, {10, 0}, {10, 10}}, {{2, 2}, {4, 2}, {4, 4}}}, true)
        .Ellipse(CRect(50, 10, 70, 30))
        .Pie(CRect(50, 10, 70, 30), CPoint(70, 20), CPoint(60, 10))
        .MoveTo(75, 10)
        .PolyBezierTo({{80, 0}, {90, 40}, {95, 30}}, true)
        .Polyline({{75, 30}, {85, 20}, {95, 10}}, true)
        .CreateFont(5, -8, 0, 450, FW_BOLD, u"Arial")
        .SelectObject(5)
        .SaveDC()
        .SetTextAlign(TA_CENTER | TA_BASELINE)
        .ExtTextOut(CPoint(50, 44), u"ELETTRA \u00e8", 2, CRect(40, 30, 60, 48))
        .RestoreDC(-1);
    return w.Bytes();
}

}  // namespace

TEST(EmfUnderSanitizer, TruncatedAndDamagedFilesStayInsideTheirBytes)
{
    const std::vector<std::uint8_t> good = Picture();
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        CEnhMetaFile emf;
        EXPECT_FALSE(emf.LoadMemory(cut.data(), cut.size()));
    }
    std::mt19937 random(99);
    auto dc = CCairoDC::CreateImage(200, 100);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 0, n = 1 + static_cast<int>(random() % 6); i < n; ++i)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        CEnhMetaFile emf;
        if (!emf.LoadMemory(bytes.data(), bytes.size()))
            continue;
        CRecordingDC recording;
        emf.Play(recording, CRect(0, 0, 1000, 500));
        emf.Play(*dc, CRect(0, 100, 200, 0));
        ASSERT_TRUE(dc->IsOk()) << "round " << round << ": " << dc->GetErrorText();
    }
    EXPECT_TRUE(dc->IsOk()) << dc->GetErrorText();
}
