#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Geometry.h"
#include "drawing/ProgramData.h"
#include "engineering/PowerTable.h"
#include "model/Assembly.h"
#include "model/Panel.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/EmptySymbols.h"
#include "support/PanelFixture.h"
#include "support/RecordingPrompt.h"

namespace {

constexpr int kMm = UnitsPerMm;
// The table is drawn at half size and doubled at its end.
constexpr int kDrawn = 2 * kMm;

enum : std::uint16_t { kMain = 1, kBreaker = 2, kTerminal = 3, kOutput = 4 };

// A symbol of one vertical conductor through the cell, as the circuit symbols are drawn.
std::unique_ptr<CVoDataCollection> Conductor()
{
    auto symbol = std::make_unique<CVoDataCollection>();
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(0, 25 * kMm);
    line->SetEnd(0, -25 * kMm);
    symbol->AddData(std::move(line));
    return symbol;
}

class PowerTableTest : public ::testing::Test, public PanelFixture {
protected:
    PowerTableTest()
    {
        for (const auto& [id, type] :
             {std::pair{kMain, DEVTYPE_SWITCH_DISCONNECTOR}, std::pair{kBreaker, DEVTYPE_CIRCUIT_BREAKER},
              std::pair{kTerminal, DEVTYPE_END_TERMINAL}})
            SymbolMap[Kind(id, type).GetSymbolKey()] = Conductor();
        Kind(kOutput, DEVTYPE_OUTPUT);
        for (const char* name : {"powertablemain", "powertablesocketoutlet", "powertablelamp", "powertableswitch"})
            SymbolMap[name] = Conductor();
    }

    // An output below the parent, with its counts, power and cable length.
    CVoNode& Circuit(CVoNode& parent, int nID, const char* szSockets, const char* szPower, const char* szLength)
    {
        return Place(parent, static_cast<std::uint16_t>(nID), kOutput,
                     {{"NumberOfSocketOutlets", szSockets},
                      {"NumberOfLuminaires", "0"},
                      {"NumberOfSwitches", "1"},
                      {"Power", szPower},
                      {"CableLength", szLength}});
    }

    // The texts of the table by their value, each with where it stands.
    static std::multimap<std::string, CPoint> Texts(const CVoDataCollection& table)
    {
        std::multimap<std::string, CPoint> texts;
        for (const auto& data : table.GetData()) {
            if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()))
                texts.emplace(text->GetValue(), text->GetReference());
        }
        return texts;
    }

    static std::vector<CPoint> Markers(const CVoDataCollection& table, std::initializer_list<int> ids)
    {
        std::vector<CPoint> points;
        for (const int id : ids) {
            const auto* marker = dynamic_cast<const CVoDataEllipse*>(table.FindDataByID(id + 10000));
            points.push_back(marker != nullptr ? marker->m_ptReference : CPoint(-1, -1));
        }
        return points;
    }

    ScopedEmptySymbols symbols;
    RecordingPrompt prompts;
};

// Main switch, two breakers: one feeds sockets through 12.5 m of cable at 1000 VA, the other a
// circuit of nothing but a switch.
TEST_F(PowerTableTest, RowsShowCountsPowerAndLengthsAndTheTotalsTheSimultaneousLoad)
{
    CVoNode& main = Place(PanelFixture::Circuit(), 0, kMain);
    CVoNode& first = Place(main, 1, kBreaker, {{"RatedCurrent", "16"}});
    Circuit(first, 2, "3", "1000", "12500");
    CVoNode& second = Place(main, 3, kBreaker, {{"RatedCurrent", "10"}});
    Circuit(second, 4, "0", "0", "0");

    const std::unique_ptr<CVoDataCollection> table = panel.BuildPowerTable();
    ASSERT_TRUE(table);
    EXPECT_TRUE(prompts.Empty());
    const auto texts = Texts(*table);
    // Two ancestors at most above a circuit's device: f = 500 x 2 + 200 mm, the columns from f + 1500.
    const int f = 1200;
    const auto at = [&](const std::string& value) {
        std::vector<CPoint> points;
        for (auto [it, end] = texts.equal_range(value); it != end; ++it)
            points.push_back(it->second);
        return points;
    };
    EXPECT_EQ(at("12.50m"), (std::vector<CPoint>{CPoint((f + 1450) * kDrawn, 0)}));
    EXPECT_EQ(at("16A"), (std::vector<CPoint>{CPoint(2000 * kDrawn, -50 * kDrawn)}));
    EXPECT_EQ(at("10A"), (std::vector<CPoint>{CPoint(2000 * kDrawn, 150 * kDrawn)}));
    // The socket row and the totals show 3 sockets; the switch circuit none, as an empty cell.
    EXPECT_EQ(at("3"),
              (std::vector<CPoint>{CPoint((f + 1600) * kDrawn, 0), CPoint((f + 1600) * kDrawn, -400 * kDrawn)}));
    EXPECT_EQ(at("2").size(), 1u) << "the switches of both circuits in the totals";
    EXPECT_EQ(at("1").size(), 2u) << "one switch in each row";
    EXPECT_EQ(at("1000"),
              (std::vector<CPoint>{CPoint((f + 2600) * kDrawn, 0), CPoint((f + 2600) * kDrawn, -400 * kDrawn)}));
    EXPECT_TRUE(at("0").empty());
    EXPECT_EQ(at(LoadResString(IDS_POWER_TABLE_TOTAL_LOAD, {"1000"})).size(), 1u);
    EXPECT_EQ(at(LoadResString(IDS_POWER_TABLE_SIMULTANEOUS_LOAD, {"1000", "600"})).size(), 1u);

    // The rows lie 200 mm apart; the main switch sits between its two breakers.
    const std::vector<CPoint> markers = Markers(*table, {0, 1, 3});
    EXPECT_EQ(markers[1], CPoint(2000 * kDrawn, 0));
    EXPECT_EQ(markers[2], CPoint(2000 * kDrawn, 200 * kDrawn));
    EXPECT_EQ(markers[0], CPoint(1500 * kDrawn, 100 * kDrawn));
    // The temporary totals are gone from the panel.
    for (const char* key : {"NumberOfSocketOutlets", "NumberOfLuminaires", "NumberOfSwitches", "Power"})
        EXPECT_FALSE(panel.GetProperties().contains(key)) << key;

    // A second build starts its totals from nothing.
    const std::unique_ptr<CVoDataCollection> again = panel.BuildPowerTable();
    ASSERT_TRUE(again);
    EXPECT_EQ(Texts(*again), texts);
}

TEST_F(PowerTableTest, AnEmptyCircuitTreeGivesNoTableAndSaysSo)
{
    panel.SetProperty("Power", "123");
    EXPECT_FALSE(panel.BuildPowerTable());
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_POWER_TABLE_NO_NODES)}));
    EXPECT_FALSE(panel.GetProperties().contains("Power"));
}

// Outputs straight below the root have no device to draw and no marker: the table keeps its
// columns and totals but leaves the supply symbol and its line out.
TEST_F(PowerTableTest, WithoutFirstLevelDevicesTheSupplySymbolIsLeftOut)
{
    Circuit(PanelFixture::Circuit(), 0, "2", "500", "0");
    SymbolMap["powertablemain"]->SetDataID(4711);
    const std::unique_ptr<CVoDataCollection> table = panel.BuildPowerTable();
    ASSERT_TRUE(table);
    const auto texts = Texts(*table);
    EXPECT_EQ(texts.count("500"), 0u) << "no row: the output has no device above it";
    EXPECT_EQ(texts.count(LoadResString(IDS_POWER_TABLE_TOTAL_LOAD, {"0"})), 1u);
    const std::size_t lines = std::count_if(table->GetData().begin(), table->GetData().end(), [](const auto& data) {
        const auto* line = dynamic_cast<const CVoDataLine*>(data.get());
        return line != nullptr && line->GetPenColor() == RGB(200, 200, 0);
    });
    EXPECT_EQ(lines, 0u);
}

// A breaker feeding its output through an end terminal: both are circuit ends, the terminal's
// row carries the counts and the breaker stays on the terminal's row.
TEST_F(PowerTableTest, ATerminalBetweenDeviceAndOutputCarriesTheRow)
{
    CVoNode& breaker = Place(PanelFixture::Circuit(), 0, kBreaker, {{"RatedCurrent", "20"}});
    CVoNode& terminal = Place(breaker, 1, kTerminal);
    Circuit(terminal, 2, "4", "2000", "3000");
    EXPECT_TRUE(panel.IsCircuitEnd(&breaker));
    EXPECT_TRUE(panel.IsCircuitEnd(&terminal));
    EXPECT_FALSE(panel.IsCircuitEnd(nullptr));

    const std::unique_ptr<CVoDataCollection> table = panel.BuildPowerTable();
    ASSERT_TRUE(table);
    const auto texts = Texts(*table);
    EXPECT_EQ(texts.count("3.00m"), 1u);
    EXPECT_EQ(texts.count("4"), 2u) << "its row and the totals";
    const std::vector<CPoint> markers = Markers(*table, {0, 1});
    EXPECT_EQ(markers[0].y, markers[1].y);
    EXPECT_EQ(markers[1].x - markers[0].x, 500 * kDrawn);
}

struct PlacementCase {
    float fScale;
    float fAngle;
    bool bMirror;
    CPoint start;
    CPoint end;
};

class PlaceLibrarySymbolTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    ScopedEmptySymbols symbols;
};

// A line from (0,0) to (10,0) mm: scaled first, mirrored, turned about its origin, then moved.
TEST_P(PlaceLibrarySymbolTest, ScalesMirrorsTurnsAndMovesInThatOrder)
{
    auto symbol = std::make_unique<CVoDataCollection>();
    auto line = std::make_unique<CVoDataLine>();
    line->SetEnd(10 * kMm, 0);
    symbol->AddData(std::move(line));
    SymbolMap["probe"] = std::move(symbol);

    const PlacementCase& c = GetParam();
    const auto placed = PlaceLibrarySymbol("Probe", c.fScale, 100 * kMm, 50 * kMm, c.fAngle, c.bMirror);
    ASSERT_TRUE(placed);
    const auto& placedLine = dynamic_cast<const CVoDataLine&>(*placed->GetData().front());
    EXPECT_EQ(placedLine.m_ptStart, c.start);
    EXPECT_EQ(placedLine.m_ptEnd, c.end);
    EXPECT_EQ(placed->GetReferencePoint(), CPoint(100 * kMm, 50 * kMm));
    EXPECT_FALSE(PlaceLibrarySymbol("missing", c.fScale, 0, 0, c.fAngle, c.bMirror));
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlaceLibrarySymbolTest,
    ::testing::Values(PlacementCase{0.0f, 0.0f, false, {100 * kMm, 50 * kMm}, {110 * kMm, 50 * kMm}},
                      PlacementCase{2.0f, 0.0f, false, {100 * kMm, 50 * kMm}, {120 * kMm, 50 * kMm}},
                      PlacementCase{0.0f, 90.0f, false, {100 * kMm, 50 * kMm}, {100 * kMm, 60 * kMm}},
                      PlacementCase{0.0f, 90.0f, true, {100 * kMm, 50 * kMm}, {100 * kMm, 40 * kMm}}));

}  // namespace
