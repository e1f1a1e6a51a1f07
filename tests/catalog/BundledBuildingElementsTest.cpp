#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogTestSupport.h"
#include "catalog/PartsCatalog.h"
#include "drawing/Data.h"
#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "model/DeviceTables.h"
#include "support/GoldenImage.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMm = UnitsPerMm;

// The example flat inside its outer walls, as the example project draws its rooms.
const CRect kFlat(1000 * kMm, 3000 * kMm, 11000 * kMm, 9500 * kMm);

std::unique_ptr<CVoDataCollection> LoadDrawing(const fs::path& file)
{
    RecordingPrompt prompts;
    auto drawing = std::make_unique<CVoDataCollection>();
    EXPECT_TRUE(drawing->LoadXml(file)) << file;
    EXPECT_TRUE(prompts.Empty()) << file << ": " << prompts.Texts().front();
    return drawing;
}

CRect Bounds(const CVoDataCollection& drawing)
{
    CRect bounds = drawing.GetBoundingRect();
    bounds.NormalizeRect();
    return bounds;
}

class BundledBuildingElementsTest : public BundledCatalogTest {
protected:
    static fs::path Symbol(const std::string& image)
    {
        return fs::path(PLANTORA_DATA) / "Symbols" / "InstallationDrawings" / (image + ".xml");
    }
};

struct KindCase {
    DeviceType type;
    bool scalable;
    bool centred;  // stands on its centre rather than on a corner
    int rows;      // at least
};

// The outline: the first polygon, or the whole drawing when it has none.
CRect Outline(const CVoDataCollection& symbol)
{
    for (const auto& data : symbol.GetData()) {
        if (const auto* polygon = dynamic_cast<const CVoDataPolygon*>(data.get())) {
            std::vector<CPoint> points;
            polygon->AppendPointsTo(points);
            return GetPointsBoundingRect(points);
        }
    }
    return Bounds(symbol);
}

class BundledBuildingKindTest : public BundledBuildingElementsTest, public ::testing::WithParamInterface<KindCase> {};

// Every row's symbol is drawn at the row's size, so that scaling it through Length and Width keeps
// it true; walls stand on a corner of their outline, openings on the centre the snapping puts on
// the wall's centre line.
TEST_P(BundledBuildingKindTest, RowsAreFoundWithTheirSymbolsAtTheirSize)
{
    const KindCase& c = GetParam();
    int rows = 0;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetDeviceType() != c.type)
            continue;
        ++rows;
        EXPECT_EQ(record->GetProperty("Scalable") == "On", c.scalable) << partnumber;
        const fs::path file = Symbol(record->GetProperty("Image"));
        ASSERT_TRUE(fs::exists(file)) << partnumber << ": " << file;
        const auto symbol = LoadDrawing(file);
        ASSERT_FALSE(symbol->IsEmpty()) << partnumber;
        if (c.type == DEVTYPE_REFERENCE)
            continue;
        const CRect body = Outline(*symbol);
        int length = 0;
        int width = 0;
        ASSERT_TRUE(ParseLengthMm(record->GetProperty("Length"), length)) << partnumber;
        ASSERT_TRUE(ParseLengthMm(record->GetProperty("Width"), width)) << partnumber;
        EXPECT_EQ(body.Width(), length) << partnumber;
        EXPECT_EQ(body.Height(), width) << partnumber;
        if (c.centred) {
            EXPECT_EQ(body.CenterPoint(), CPoint(0, 0)) << partnumber;
        } else if (c.type == DEVTYPE_BUILDING_WALL) {
            EXPECT_EQ(body.TopLeft(), CPoint(0, 0)) << partnumber;
        }
    }
    EXPECT_GE(rows, c.rows) << DeviceTypeToName(c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BundledBuildingKindTest,
    ::testing::Values(KindCase{DEVTYPE_BUILDING_WALL, true, false, 3}, KindCase{DEVTYPE_BUILDING_WINDOW, true, true, 3},
                      KindCase{DEVTYPE_BUILDING_DOOR, true, true, 3},
                      KindCase{DEVTYPE_BUILDING_WALL_DUCT, true, true, 2},
                      KindCase{DEVTYPE_CHANNEL_HORIZONTAL, false, false, 1},
                      KindCase{DEVTYPE_CHANNEL_VERTICAL, false, true, 1},
                      KindCase{DEVTYPE_CHANNEL_INNER_CORNER, false, false, 1},
                      KindCase{DEVTYPE_CHANNEL_OUTER_CORNER, false, false, 1},
                      KindCase{DEVTYPE_CHANNEL_ELBOW, false, false, 1}, KindCase{DEVTYPE_CHANNEL_TEE, false, false, 1},
                      KindCase{DEVTYPE_CHANNEL_END_CAP, false, false, 1}, KindCase{DEVTYPE_REFERENCE, false, false, 1}),
    [](const auto& info) { return DeviceTypeToName(info.param.type); });

fs::path FloorPlan(const char* area) { return fs::path(PLANTORA_DATA) / "Drawings" / (std::string(area) + ".xml"); }

class BundledFloorPlanTest : public CatalogTest, public ::testing::WithParamInterface<const char*> {};

// The walls of the flat's page as guides: upright faces for the snapping and the room tools to
// follow, oblique ones for the picked-wall room tool, all round the example's rooms.
TEST_P(BundledFloorPlanTest, ReadsWithItsUprightAndObliqueWallLinesAroundTheFlat)
{
    auto plan = LoadDrawing(FloorPlan(GetParam()));
    int vertical = 0;
    int horizontal = 0;
    int oblique = 0;
    for (const auto& data : plan->GetData()) {
        const auto* line = dynamic_cast<const CVoDataLine*>(data.get());
        if (line == nullptr)
            continue;
        if (line->m_ptStart.x == line->m_ptEnd.x)
            ++vertical;
        else if (line->m_ptStart.y == line->m_ptEnd.y)
            ++horizontal;
        else
            ++oblique;
    }
    EXPECT_GE(vertical, 20);
    EXPECT_GE(horizontal, 20);
    EXPECT_GE(oblique, 2);
    const CRect bounds = Bounds(*plan);
    EXPECT_LE(bounds.left, kFlat.left - 300 * kMm);
    EXPECT_GE(bounds.right, kFlat.right + 300 * kMm);
    EXPECT_LE(bounds.top, kFlat.top - 300 * kMm);
    EXPECT_GE(bounds.bottom, kFlat.bottom + 300 * kMm);

    // On a page, the inner faces of the outer walls are found where the rooms' edges run.
    CVoPaper page;
    page.SetSnapSize(50 * kMm);
    plan->SetKind(KIND_BACKGROUND);
    page.AddObject(std::move(plan));
    for (const CPoint& onFace :
         {CPoint(5000 * kMm, kFlat.top + 20 * kMm), CPoint(kFlat.right - 20 * kMm, 4000 * kMm)}) {
        std::vector<CVoDataLine*> lines;
        page.CollectBackgroundLinesAt(onFace.x, onFace.y, lines);
        ASSERT_FALSE(lines.empty()) << onFace.x << "," << onFace.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, BundledFloorPlanTest,
                         ::testing::Values("Appartamento-ZonaGiorno", "Appartamento-ZonaNotte"), [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(name.find('-') + 1);
                         });

// Both pages of the flat side by side, as the plan is printed under the installation.
TEST_F(BundledBuildingElementsTest, FloorPlansOfTheExampleMatchTheirGolden)
{
    CVoPaper sheet;
    sheet.SetPageSize(24000 * kMm, 10000 * kMm);
    int offset = 0;
    for (const char* area : {"Appartamento-ZonaGiorno", "Appartamento-ZonaNotte"}) {
        auto plan = LoadDrawing(FloorPlan(area));
        plan->Offset(offset, 0);
        sheet.AddObject(std::move(plan));
        offset += 12000 * kMm;
    }
    ExpectMatchesGolden(render_sheet::RenderImage(sheet, 1440, 600), "bundled-floor-plans", "catalog");
}

}  // namespace
