#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "drawing/Data.h"
#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "model/Panel.h"
#include "support/PanelFixture.h"

namespace {

enum : std::uint16_t {
    kBreaker = 150,
    kFuse = 151,
    kCable = 155,
    kOutput = 160,
    kCabinet = 170,
    kFrontPlate = 171,
};

class PanelQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.Kinds({{kBreaker, DEVTYPE_CIRCUIT_BREAKER},
                 {kFuse, DEVTYPE_FUSE_CARTRIDGE},
                 {kCable, DEVTYPE_CABLE},
                 {kOutput, DEVTYPE_OUTPUT},
                 {kCabinet, DEVTYPE_CABINET},
                 {kFrontPlate, DEVTYPE_FRONT_PLATE}});
    }

    // The next component, named.
    CVoComponent& Add(std::uint16_t nAssemblyID, const char* pszName, PanelFixture::Properties own = {})
    {
        CVoComponent& component = f.Put(static_cast<std::uint16_t>(f.panel.GetFreeComponentId()), nAssemblyID, own);
        component.SetDeviceName(pszName);
        return component;
    }

    std::vector<int> Sorted(const std::string& keys, int filter, int excluded, int scope, std::vector<int> ids = {})
    {
        f.panel.GetSortedComponentIds(ids, keys, filter, excluded, scope);
        return ids;
    }

    PanelFixture f;
};

TEST_F(PanelQueriesTest, WithoutKeysDevicesAreInNaturalOrderOfTheirNames)
{
    Add(kBreaker, "Q10");
    Add(kBreaker, "Q2");
    Add(kFuse, "F1");
    Add(kBreaker, "Q2");
    EXPECT_EQ(Sorted("", 0, -1, 0), (std::vector<int>{2, 1, 3, 0}));
}

TEST_F(PanelQueriesTest, KeyValuesComeBeforeTheNameAndMissingValuesSortFirst)
{
    Add(kBreaker, "Q1", {{"Manufacturer", "Beta"}});
    Add(kBreaker, "Q2");
    Add(kBreaker, "Q3", {{"Manufacturer", "Alpha"}, {"RatedCurrent", "16"}});
    Add(kBreaker, "Q4", {{"RatedCurrent", "10"}});
    // The values come first, byte by byte: "10Q...", "Alpha16Q...", "BetaQ..."; Q2 without values
    // sorts by its name alone.
    EXPECT_EQ(Sorted("Manufacturer;RatedCurrent", 0, -1, 0), (std::vector<int>{3, 2, 0, 1}));
}

TEST_F(PanelQueriesTest, ScopeFilterAndExclusionChooseTheComponents)
{
    Add(kBreaker, "Q1");     // 0
    Add(kFuse, "F1");        // 1
    Add(kCable, "W1");       // 2
    Add(kOutput, "X1");      // 3: no physical part
    Add(kCabinet, "+A1");    // 4: no panel device
    Add(kFrontPlate, "P1");  // 5: no panel device

    EXPECT_EQ(Sorted("", 0, -1, 0), (std::vector<int>{1, 0}));
    EXPECT_EQ(Sorted("", 0, DEVTYPE_FUSE_CARTRIDGE, 0), (std::vector<int>{0}));
    EXPECT_EQ(Sorted("", DEVTYPE_CIRCUIT_BREAKER, -1, 0), (std::vector<int>{0}));
    // Cables only when asked for.
    EXPECT_EQ(Sorted("", 0, -1, 1), (std::vector<int>{4, 1, 5, 0}));
    EXPECT_EQ(Sorted("", DEVTYPE_CABLE, -1, 1), (std::vector<int>{2}));
    EXPECT_EQ(Sorted("", 0, -1, 2), (std::vector<int>{4, 1, 5, 0, 2}));
    // A filter takes its kind even when it is no physical part.
    EXPECT_EQ(Sorted("", DEVTYPE_OUTPUT, -1, 2), (std::vector<int>{3}));
    EXPECT_EQ(Sorted("", DEVTYPE_OUTPUT, DEVTYPE_OUTPUT, 2), (std::vector<int>{}));
}

TEST_F(PanelQueriesTest, IdsAlreadyInTheArrayTakePartAndStaleOnesArePassedOver)
{
    Add(kBreaker, "Q5");  // 0
    Add(kBreaker, "Q1");  // 1
    Add(kBreaker, "Q9");  // 2
    // Each new ID goes before the first entry greater than it, the stale 77 never being greater:
    // Q5 and Q1 before Q9, the second Q9 at the end.
    EXPECT_EQ(Sorted("", 0, -1, 0, {77, 2, 0}), (std::vector<int>{77, 1, 0, 2, 0, 2}));
}

// The list as the insertion of the sort describes it: each ID in turn before the first entry
// whose key is greater, every key built anew for each comparison.
std::vector<int> InsertOneByOne(const CVoPanel& panel, std::vector<int> ids, const CStringArray& keys, int filter,
                                int excluded, int scope)
{
    const auto key = [&](const CVoComponent& component) {
        std::string text;
        for (const std::string& name : keys)
            text += component.GetProperty(name);
        return text + component.GetDeviceNameSortKey();
    };
    for (const auto& [id, component] : panel.GetComponents()) {
        const DeviceType type = component->GetDeviceType();
        if ((scope == 0 && !component->IsPanelDevice()) || (scope == 1 && type == DEVTYPE_CABLE && filter != 55) ||
            type == excluded || (filter != 0 ? type != filter : !component->IsPhysicalPart()))
            continue;
        const std::string own = key(*component);
        auto at = ids.begin();
        for (; at != ids.end(); ++at) {
            const CVoComponent* other = panel.GetComponent(*at);
            if (other != nullptr && key(*other) > own)
                break;
        }
        ids.insert(at, id);
    }
    return ids;
}

TEST_F(PanelQueriesTest, TheOrderIsThatOfInsertingEachIdInTurn)
{
    std::mt19937 random(7);
    const std::uint16_t kinds[] = {kBreaker, kFuse, kCable, kOutput, kCabinet};
    const char* const letters[] = {"Q", "F", "W", "K", ""};
    const char* const makers[] = {"", "Alpha", "Beta"};
    for (int i = 0; i < 120; ++i) {
        const std::string name = letters[random() % 5] + std::to_string(random() % 12);
        CVoComponent& component = Add(kinds[random() % 5], name.c_str());
        if (const char* maker = makers[random() % 3]; *maker != '\0')
            component.SetProperty("Manufacturer", maker);
    }
    for (int round = 0; round < 40; ++round) {
        std::vector<int> start;
        for (int n = static_cast<int>(random() % 6); n > 0; --n)
            start.push_back(static_cast<int>(random() % 130));
        const std::string keys = round % 3 == 0 ? "" : round % 3 == 1 ? "Manufacturer" : "Manufacturer;;Description";
        CStringArray split;
        if (!keys.empty())
            ::SplitString(split, keys, ';');
        const int filter = round % 4 == 3 ? DEVTYPE_CABLE : 0;
        const int scope = round % 3;
        EXPECT_EQ(Sorted(keys, filter, -1, scope, start), InsertOneByOne(f.panel, start, split, filter, -1, scope))
            << "round " << round;
    }
}

// Symbols drawn for components, as the diagram code puts them on the panel's pages.
class PanelGraphicsTest : public PanelQueriesTest {
protected:
    void SetUp() override
    {
        PanelQueriesTest::SetUp();
        for (const std::uint16_t assembly : {kBreaker, kBreaker, kOutput, kBreaker, kFrontPlate, kBreaker})
            f.Put(static_cast<std::uint16_t>(f.panel.GetFreeComponentId()), assembly);
        // Circuit: 0[1[2]] 3[5]; cabinet: 4[o[0 1]], 3.
        CVoNode& feeder = PanelFixture::Hang(f.Circuit(), 0);
        PanelFixture::Hang(PanelFixture::Hang(feeder, 1), 2);
        PanelFixture::Hang(PanelFixture::Hang(f.Circuit(), 3), 5);
        CVoNode& opening = PanelFixture::Hang(PanelFixture::Hang(f.Cabinet(), 4), ID_FRONT_PLATE_OPENING);
        PanelFixture::Hang(opening, 0);
        PanelFixture::Hang(opening, 1);
        PanelFixture::Hang(f.Cabinet(), 3);

        // Symbols one above the other, 10 mm apart, joined by the page's own lines; one line far off.
        CVoPaper& circuit = AddPage(TREE_CIRCUIT);
        for (const int id : {0, 1, 2, 5})
            AddSymbol(circuit, id, id * 20);
        circuit.FindSymbolInstance(2)->AddData(Line(0, 40000, 0, 45000, kOutputLabel));
        circuit.AddData(Line(5000, 10000, 5000, 20000));
        circuit.AddData(Line(5000, 30000, 5000, 40000));
        circuit.AddData(Line(100000, 0, 110000, 0));
        CVoPaper& cabinet = AddPage(TREE_CABINET);
        for (const int id : {4, 0, 1})
            AddSymbol(cabinet, id, id * 20);
        cabinet.AddData(Line(5000, 10000, 5000, 20000));
    }

    static constexpr int kOutputLabel = -2000;

    static std::unique_ptr<CVoDataLine> Line(int x1, int y1, int x2, int y2, int dataId = 0)
    {
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(x1, y1);
        line->SetEnd(x2, y2);
        line->SetDataID(dataId);
        return line;
    }

    static void AddSymbol(CVoPaper& page, int id, int y)
    {
        auto symbol = SymbolInstance(id);
        symbol->AddData(Line(0, y * 1000, 10000, y * 1000 + 10000));
        page.AddObject(std::move(symbol));
    }

    CVoPaper& AddPage(TreeType tree)
    {
        return *(tree == TREE_CIRCUIT ? f.panel.AddCircuitPage() : f.panel.AddCabinetPage());
    }

    // Each copy as the component it stands for, -1 for the page's lines, with its member count.
    std::vector<std::pair<int, std::size_t>> Graphics(int page, TreeType tree, int id)
    {
        std::vector<std::unique_ptr<CVoDataCollection>> graphics;
        f.panel.CollectNodeGraphics(graphics, page, tree, id);
        std::vector<std::pair<int, std::size_t>> seen;
        for (const auto& copy : graphics)
            seen.emplace_back(copy->GetDataID() == DATAID_SYMBOL_INSTANCE ? copy->GetComponentID() : -1,
                              copy->GetCount());
        return seen;
    }
};

using Seen = std::vector<std::pair<int, std::size_t>>;

TEST_F(PanelGraphicsTest, ACircuitBranchBringsItsSymbolsAndTheLinesInItsArea)
{
    // The output keeps its symbol but loses its label rows; two of the three page lines lie in
    // the branch's area.
    EXPECT_EQ(Graphics(0, TREE_CIRCUIT, 0), (Seen{{0, 1}, {1, 1}, {2, 1}, {-1, 2}}));
    EXPECT_EQ(Graphics(0, TREE_CIRCUIT, 1), (Seen{{1, 1}, {2, 1}, {-1, 1}}));
}

TEST_F(PanelGraphicsTest, ANodeWithoutSymbolEndsItsBranch)
{
    // Node 3 has no symbol on the page, so 5 below it is not visited.
    EXPECT_EQ(Graphics(0, TREE_CIRCUIT, 3), Seen{});
    EXPECT_EQ(Graphics(0, TREE_CIRCUIT, 77), Seen{});
}

TEST_F(PanelGraphicsTest, ACabinetBranchPassesThroughItsOpeningsAndTakesNoLines)
{
    EXPECT_EQ(Graphics(0, TREE_CABINET, 4), (Seen{{4, 1}, {0, 1}, {1, 1}}));
    EXPECT_EQ(Graphics(0, TREE_CABINET, 1), (Seen{{1, 1}}));
}

TEST_F(PanelGraphicsTest, AMissingPageGivesNothing)
{
    EXPECT_EQ(Graphics(1, TREE_CIRCUIT, 0), Seen{});
    EXPECT_EQ(Graphics(-1, TREE_CABINET, 4), Seen{});
    EXPECT_EQ(Graphics(0, TREE_INSTALLATION, 0), Seen{});
}

}  // namespace
