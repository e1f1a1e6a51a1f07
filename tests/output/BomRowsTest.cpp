#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "support/ProjectFixture.h"
#include "support/ScopedResString.h"

namespace {

// A flat and its panel whose bill of materials is worked out by hand below. The quantities are
// counted by the project from its objects, as every caller has them counted.
class BomRowsTest : public ProjectFixture {
protected:
    static constexpr std::uint16_t kSocket = 20;
    static constexpr std::uint16_t kLight = 21;
    static constexpr std::uint16_t kSwitch = 22;
    static constexpr std::uint16_t kCable = 23;
    static constexpr std::uint16_t kGenericConsumer = 24;
    static constexpr std::uint16_t kGenericChannel = 25;
    static constexpr std::uint16_t kVirtualSocket = 26;
    static constexpr std::uint16_t kBreaker = 27;
    static constexpr std::uint16_t kGenericBreaker = 28;

    BomRowsTest()
    {
        project.SetProperty("GeneralAdditionalCableLength", "0");
        project.SetProperty("GeneralAdditionalCableLengthPercent", "0");
        // 2.50 less the 10 % of its discount group: 2.25 a piece.
        Part("CV-PS16", DEVTYPE_CONSUMER, kSocket,
             {{"Description", "Presa bivalente"}, {"Price", "2.50"}, {"DiscountGroup", "16"}, {"UnitPerPack", "5"}});
        project.m_mapPrices["16"] = "10";
        // The price list's 11.90 in place of the record's 12.30.
        Part("CV-LP36", DEVTYPE_CONSUMER, kLight, {{"Description", "Plafoniera LED"}, {"Price", "12.30"}});
        project.m_mapPrices["CV-LP36"] = "11.90";
        Part("CV-IC1", DEVTYPE_CONSUMER, kSwitch,
             {{"Description", "Interruttore"}, {"Price", "4"}, {"UnitPerPack", "2"}});
        Part("FG16-3G2.5", DEVTYPE_CABLE, kCable,
             {{"Description", "Cavo 3G2,5"}, {"Price", "0.85"}, {"UnitPerPack", "100"}});
        Part("#10000040", DEVTYPE_CONSUMER, kGenericConsumer,
             {{"Description", "Utilizzatore generico"}, {"GenericPart", "On"}, {"Price", "99"}});
        Part("#10000041", DEVTYPE_CHANNEL_HORIZONTAL, kGenericChannel,
             {{"Description", "Canale generico"}, {"GenericPart", "On"}, {"Price", "3"}});
        Part("CV-VP", DEVTYPE_CONSUMER, kVirtualSocket,
             {{"Description", "Presa virtuale"}, {"VirtualPart", "On"}, {"Price", "1"}});
        Part("BR-C16", DEVTYPE_CIRCUIT_BREAKER, kBreaker, {{"Description", "Interruttore C16"}, {"Price", "8.75"}});
        AddPart("AUX-1", {{"DeviceType", "AuxiliaryContact"},
                          {"Description", "Contatto ausiliario"},
                          {"Manufacturer", "Corvel"},
                          {"Price", "5"},
                          {"UnitPerPack", "4"}});
        project.m_mapAssemblies.at(kBreaker)->AddPartnumber("AUX-1");
        Part("#10000001", DEVTYPE_CIRCUIT_BREAKER, kGenericBreaker,
             {{"Description", "Interruttore automatico generico"}, {"GenericPart", "On"}});

        std::uint16_t id = 100;
        const auto place = [&](std::uint16_t nAssembly, int nCount, Properties own = {}) {
            for (int i = 0; i < nCount; ++i)
                AddObject(id++, nAssembly, ID_NONE, own);
        };
        place(kSocket, 7);
        place(kLight, 3);
        place(kSwitch, 4);
        // 12.4 m and 23.1 m: 35.5 m counted as 36 whole metres.
        place(kCable, 1, {{"Length", "12400.00mm"}});
        place(kCable, 1, {{"Length", "23100.00mm"}});
        place(kGenericConsumer, 2);
        place(kGenericChannel, 1, {{"Length", "2000.00mm"}});
        place(kVirtualSocket, 1);
        place(kPanelAssembly, 1);
        place(kReferenceAssembly, 1);

        CVoPanel* panel = project.CreatePanelData();
        for (int i = 0; i < 3; ++i) {
            panel->SetSelectedId(ID_NONE);
            panel->AddComponent(kBreaker, TREE_CIRCUIT);
        }
        for (int i = 0; i < 2; ++i) {
            panel->SetSelectedId(ID_NONE);
            panel->AddComponent(kGenericBreaker, TREE_CIRCUIT);
        }
    }

    // A part record of the kind, made by Corvel unless generic, and an assembly of it under the ID.
    void Part(const std::string& strPartnumber, DeviceType nDeviceType, std::uint16_t nAssembly, Properties values)
    {
        CVoEquipment& record = AddPart(strPartnumber, values);
        record.SetProperty("DeviceType", DeviceTypeToName(nDeviceType));
        if (!record.IsGenericPart())
            record.SetProperty("Manufacturer", "Corvel");
        AddAssembly(nAssembly, strPartnumber);
    }

    CStringArray Rows(TreeType nScope)
    {
        project.UpdateQuantities(nScope == TREE_PROJECT);
        CStringArray rows;
        project.BuildBomRows(rows, nScope);
        return rows;
    }
};

// Worked out by hand: the order quantity in whole packs, the unit price from the record, the
// price list or the discount group, and quantity times price. Generic kinds other than the
// consumer are listed by how many objects use them, or by their whole metres where bought by
// length, at no price; the panel, the virtual part and
// the reference are not listed.
const CStringArray kInstallationRows = {
    "Utilizzatore generico\t\t\t\t2\t99.00\t198.00",
    "Interruttore\t\tCV-IC1\tCorvel\t4\t4.00\t16.00",       // 4 at 2 a pack
    "Plafoniera LED\t\tCV-LP36\tCorvel\t3\t11.90\t35.70",   // no pack size
    "Presa bivalente\t\tCV-PS16\tCorvel\t10\t2.25\t22.50",  // 7 at 5 a pack
    "Cavo 3G2,5\t\tFG16-3G2.5\tCorvel\t100\t0.85\t85.00",   // 36 m at 100 a pack
    "Canale generico\t\t\t\t2\t0.00\t0.00",                 // its 2 m, as cable
};
const CStringArray kPanelRows = {
    "Interruttore C16\t\tBR-C16\tCorvel\t3\t8.75\t26.25",
    "Contatto ausiliario\t\tAUX-1\tCorvel\t4\t5.00\t20.00",  // 3 at 4 a pack
    "Interruttore automatico generico\t\t\t\t2\t0.00\t0.00",
};

CStringArray Joined(std::initializer_list<const CStringArray*> sections, const char* pszTotal)
{
    CStringArray rows;
    for (const CStringArray* section : sections)
        rows.insert(rows.end(), section->begin(), section->end());
    rows.push_back(std::string("\t\t\t\t\t\t") + pszTotal);
    return rows;
}

struct ScopeCase {
    const char* pszName;
    TreeType nScope;
    CStringArray expected;
};

class BomRowsScopeTest : public BomRowsTest, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(BomRowsScopeTest, ListsTheSectionsOfTheScopeAndTheirTotal)
{
    EXPECT_EQ(Rows(GetParam().nScope), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, BomRowsScopeTest,
    ::testing::Values(ScopeCase{"Project", TREE_PROJECT, Joined({&kInstallationRows, &kPanelRows}, "403.45")},
                      ScopeCase{"Installation", TREE_INSTALLATION, Joined({&kInstallationRows}, "357.20")},
                      ScopeCase{"Circuit", TREE_CIRCUIT, Joined({&kPanelRows}, "46.25")},
                      ScopeCase{"Cabinet", TREE_CABINET, Joined({&kPanelRows}, "46.25")},
                      ScopeCase{"Category", TREE_CATEGORY, Joined({}, "0.00")}),
    [](const ::testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.pszName); });

TEST_F(BomRowsTest, AppendsToWhatTheArrayHoldsWithATotalForEachCall)
{
    project.UpdateQuantities(false);
    CStringArray rows = {"kept"};
    project.BuildBomRows(rows, TREE_CIRCUIT);
    project.BuildBomRows(rows, TREE_CIRCUIT);
    CStringArray expected = {"kept"};
    for (int call = 0; call < 2; ++call) {
        const CStringArray once = Joined({&kPanelRows}, "46.25");
        expected.insert(expected.end(), once.begin(), once.end());
    }
    EXPECT_EQ(rows, expected);
}

TEST_F(BomRowsTest, AmountsTakeTheDecimalMarkOfTheBuild)
{
    const ScopedResString mark(IDS_DECIMAL_MARK, ",");
    const CStringArray rows = Rows(TREE_CIRCUIT);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "Interruttore C16\t\tBR-C16\tCorvel\t3\t8,75\t26,25");
    EXPECT_EQ(rows[2], "Interruttore automatico generico\t\t\t\t2\t0,00\t0,00");
    EXPECT_EQ(rows[3], "\t\t\t\t\t\t46,25");
}

// An assembly's own GenericPart decides over its main record's: the first is listed by its user
// count though its record is a bought part, the second not at all though its record is generic.
// A TAB, CR or LF in a catalog text becomes a blank, so every row keeps its seven fields.
TEST_F(BomRowsTest, AnAssemblysOwnGenericValueDecidesAndTextsKeepTheirFields)
{
    constexpr std::uint16_t kOwnGeneric = 40;
    constexpr std::uint16_t kOwnBought = 41;
    AddPart("BR-X", {{"DeviceType", "CircuitBreaker"}, {"Description", "Interruttore\tX\r\n2P"}, {"Price", "1"}});
    AddAssembly(kOwnGeneric, "BR-X", {{"GenericPart", "On"}});
    AddPart("#10000002", {{"DeviceType", "CircuitBreaker"}, {"Description", "Generico"}, {"GenericPart", "On"}});
    AddAssembly(kOwnBought, "#10000002", {{"GenericPart", "Off"}});
    CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    for (const std::uint16_t assembly : {kOwnGeneric, kOwnGeneric, kOwnBought}) {
        panel->SetSelectedId(ID_NONE);
        panel->AddComponent(assembly, TREE_CIRCUIT);
    }
    CStringArray expected = kPanelRows;
    expected.insert(expected.begin() + 1, "Interruttore X  2P\t\tBR-X\t\t2\t1.00\t2.00");
    expected.push_back("Interruttore X  2P\t\t\t\t2\t0.00\t0.00");
    expected.push_back("\t\t\t\t\t\t48.25");
    EXPECT_EQ(Rows(TREE_CIRCUIT), expected);
}

using BomEmptyProjectTest = ProjectFixture;

TEST_F(BomEmptyProjectTest, AProjectWithoutCountedPartsGivesTheTotalRowAlone)
{
    project.UpdateQuantities(true);
    CStringArray rows;
    project.BuildBomRows(rows, TREE_PROJECT);
    EXPECT_EQ(rows, CStringArray{"\t\t\t\t\t\t0.00"});
}

// The order quantity of a counted quantity at a pack size; the quantities are set as counted.
struct PackCase {
    std::int32_t nCounted;
    const char* pszUnitPerPack;  // null: the record does not say
    const char* pszRow;
};

class BomPackTest : public ProjectFixture, public ::testing::WithParamInterface<PackCase> {};

TEST_P(BomPackTest, OrdersWholePacksAndHoldsAHugePackSizeAtTheLargestQuantity)
{
    CVoEquipment& record = AddPart("W-1", {{"DeviceType", "CircuitBreaker"}, {"Description", "Pezzo"}, {"Price", "1"}});
    if (GetParam().pszUnitPerPack != nullptr)
        record.SetProperty("UnitPerPack", GetParam().pszUnitPerPack);
    record.SetQuantity(GetParam().nCounted);
    CStringArray rows;
    project.BuildBomRows(rows, TREE_CIRCUIT);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::string("Pezzo\t\tW-1\t\t") + GetParam().pszRow);
}

INSTANTIATE_TEST_SUITE_P(Packs, BomPackTest,
                         ::testing::Values(PackCase{7, "5", "10\t1.00\t10.00"}, PackCase{10, "5", "10\t1.00\t10.00"},
                                           PackCase{7, "1", "7\t1.00\t7.00"}, PackCase{7, nullptr, "7\t1.00\t7.00"},
                                           PackCase{7, "", "7\t1.00\t7.00"}, PackCase{7, "-5", "7\t1.00\t7.00"},
                                           PackCase{36, "100", "100\t1.00\t100.00"},
                                           // The next multiple lies beyond 32 bits: the largest quantity is ordered.
                                           PackCase{7, "2147483647", "2147483647\t1.00\t2147483648.00"},
                                           PackCase{2147483001, "1000", "2147483647\t1.00\t2147483648.00"},
                                           PackCase{7, "99999999999", "2147483647\t1.00\t2147483648.00"}));

// Cable and straight channel are listed in whole metres of their total lengths, a generic part as
// a catalog one: a metre begun by more than a millimetre counts whole, and the extra length each
// cable gets is counted with it. The other channel pieces are pieces.
struct CableMetresCase {
    const char* pszName;
    bool bGeneric;
    std::vector<const char*> lengths;
    const char* pszAdditional;  // GeneralAdditionalCableLength, millimetres
    std::int32_t nMetres;
    DeviceType nType = DEVTYPE_CABLE;
    const char* pszLengthKey = "Length";  // the property the kind is measured by
};

class BomCableMetresTest : public ProjectFixture, public ::testing::WithParamInterface<CableMetresCase> {};

TEST_P(BomCableMetresTest, ListsTheWholeMetresOfTheTotalLength)
{
    const CableMetresCase& c = GetParam();
    constexpr std::uint16_t kCableKind = 30;
    project.SetProperty("GeneralAdditionalCableLength", c.pszAdditional);
    project.SetProperty("GeneralAdditionalCableLengthPercent", "0");
    CVoEquipment& record = AddPart("FG-3G1.5", {{"Description", "Cavo 3G1,5"}});
    record.SetProperty("DeviceType", DeviceTypeToName(c.nType));
    if (c.bGeneric)
        record.SetProperty("GenericPart", "On");
    else
        record.SetProperty("Price", "1");
    AddAssembly(kCableKind, "FG-3G1.5");
    std::uint16_t id = 100;
    for (const char* length : c.lengths)
        AddObject(id++, kCableKind, ID_NONE, {{c.pszLengthKey, length}});
    project.UpdateQuantities(false);
    CStringArray rows;
    project.BuildBomRows(rows, TREE_INSTALLATION);
    ASSERT_EQ(rows.size(), 2u);
    const std::string metres = std::to_string(c.nMetres);
    EXPECT_EQ(rows[0], c.bGeneric ? "Cavo 3G1,5\t\t\t\t" + metres + "\t0.00\t0.00"
                                  : "Cavo 3G1,5\t\tFG-3G1.5\t\t" + metres + "\t1.00\t" + metres + ".00");
}

INSTANTIATE_TEST_SUITE_P(
    Cables, BomCableMetresTest,
    ::testing::Values(
        CableMetresCase{"ThreeGenericCablesOf19m02", true, {"6340.00mm", "6340.00mm", "6340.00mm"}, "0", 20},
        CableMetresCase{"ThreeCatalogCablesOf19m02", false, {"6340.00mm", "6340.00mm", "6340.00mm"}, "0", 20},
        CableMetresCase{"OneGenericCableOfAWholeMetre", true, {"1000.00mm"}, "0", 1},
        CableMetresCase{"AMillimetreOverIsNoNewMetre", true, {"1001.00mm"}, "0", 1},
        CableMetresCase{"TwoMillimetresOverAre", true, {"1002.00mm"}, "0", 2},
        CableMetresCase{"AShortGenericCable", true, {"300.00mm"}, "0", 1},
        CableMetresCase{"TheExtraLengthCountsWithIt", true, {"2500.00mm", "2500.00mm"}, "1000", 7},
        CableMetresCase{
            "TwoGenericChannelsOf3m50", true, {"3500.00mm", "3500.00mm"}, "1000", 7, DEVTYPE_CHANNEL_HORIZONTAL},
        CableMetresCase{
            "TwoCatalogChannelsOf3m50", false, {"3500.00mm", "3500.00mm"}, "0", 7, DEVTYPE_CHANNEL_HORIZONTAL},
        CableMetresCase{"ThreeGenericRisersOf2m70",
                        true,
                        {"2700.00mm", "2700.00mm", "2700.00mm"},
                        "0",
                        9,
                        DEVTYPE_CHANNEL_VERTICAL,
                        "Height"},
        CableMetresCase{"GenericCornersArePieces",
                        true,
                        {"500.00mm", "500.00mm", "500.00mm"},
                        "0",
                        3,
                        DEVTYPE_CHANNEL_INNER_CORNER}),
    [](const ::testing::TestParamInfo<CableMetresCase>& info) { return std::string(info.param.pszName); });

}  // namespace
