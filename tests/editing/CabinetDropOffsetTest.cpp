#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/Geometry.h"
#include "editing/CabinetDropOffset.h"
#include "model/Component.h"

namespace {

constexpr int kMm = UnitsPerMm;

// A cabinet drawn from (100, 20) to (700, 820) mm; page y grows upwards, so its inner corner is
// the upper left one at (100, 820).
std::unique_ptr<CVoDataCollection> CabinetDrawing()
{
    auto drawing = std::make_unique<CVoDataCollection>();
    drawing->AddData(CVoDataPolygon::CreateRectangle(100 * kMm, 820 * kMm, 700 * kMm, 20 * kMm, false, 0, 0, 0));
    return drawing;
}

struct OffsetCase {
    const char* name;
    CPoint point;    // page units
    int step;        // page units
    CSize expected;  // mm
};

class CabinetDropOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(CabinetDropOffset, IsTheCaughtDistanceFromTheInnerCornerInWholeMillimetres)
{
    const OffsetCase& c = GetParam();
    const auto drawing = CabinetDrawing();
    const CVoComponent cabinet;
    EXPECT_EQ(ComputeCabinetDropOffset(drawing.get(), cabinet, c.point, c.step, c.step), c.expected) << c.name;
}

// Busbars take steps of 10 mm, door devices 30 mm; a point beyond the left edge gives a
// negative offset, and the truncation to millimetres never shows a fraction of a step.
const OffsetCase kOffsetCases[] = {
    {"busbar, rounded down", {223400, 763300}, 10 * kMm, {120, 60}},
    {"busbar, rounded up at half a step", {225000, 815000}, 10 * kMm, {130, 10}},
    {"door device, rounded to 30 mm", {150000, 806000}, 30 * kMm, {60, 0}},
    {"door device, far corner", {699000, 21000}, 30 * kMm, {600, 810}},
    {"left of the cabinet", {93000, 820000}, 10 * kMm, {-10, 0}},
    {"no grid", {100400, 819600}, 0, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CabinetDropOffset, ::testing::ValuesIn(kOffsetCases),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::to_string(info.index); });

TEST(CabinetDropOffsetWithoutDrawing, IsZero)
{
    const CVoComponent cabinet;
    EXPECT_EQ(ComputeCabinetDropOffset(nullptr, cabinet, {223400, 763300}, 10 * kMm, 10 * kMm), CSize(0, 0));
}

}  // namespace
