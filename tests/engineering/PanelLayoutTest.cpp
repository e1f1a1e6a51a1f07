#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engineering/CabinetLayoutFixture.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "resources/StringTable.h"

namespace {

using PanelLayoutTest = CabinetLayoutFixture;

constexpr int B50 = 4;  // the default blank plate of the fixture
constexpr std::uint16_t kFixtureBreaker = 7;

TEST_F(PanelLayoutTest, TenBreakersFillOneDinPlateAndBlankPlatesFillTheCabinet)
{
    const std::vector<int> breakers = AddDevices(kBreaker, 10);
    panel.AutoLayoutCabinets();

    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    const auto cabinets = TopNodes(kCabinet);
    ASSERT_EQ(cabinets.size(), 1u);
    // 150 mm of DIN plate, then 450 mm of 50 mm blank plates.
    std::vector<int> expected = {kDinPlate};
    expected.insert(expected.end(), 9, B50);
    EXPECT_EQ(PartsOf(*cabinets[0]), expected);
    EXPECT_EQ(Openings(*cabinets[0]->GetChild(0)), (std::vector<std::vector<int>>{breakers}));
    EXPECT_EQ(panel.GetTreeRoot(TREE_CABINET)->GetChildCount(), 1u);
}

// Every page rebuild lays the panel out again while callers (an edit, a tool) hold its devices.
TEST_F(PanelLayoutTest, DevicesKeepTheirObjectsAcrossALayout)
{
    const std::vector<int> breakers = AddDevices(kBreaker, 3);
    CVoComponent* held = panel.GetComponent(breakers[1]);
    ASSERT_NE(held, nullptr);
    held->SetProperty("Description", "Luce cucina");
    panel.AutoLayoutCabinets();
    panel.AutoLayoutCabinets();
    EXPECT_EQ(panel.GetComponent(breakers[1]), held);
    EXPECT_EQ(held->GetProperty("Description"), "Luce cucina");
    EXPECT_EQ(TopNodes(kCabinet).size(), 1u);
}

TEST_F(PanelLayoutTest, AnEleventhBreakerOpensASecondPlate)
{
    const std::vector<int> breakers = AddDevices(kBreaker, 11);
    panel.AutoLayoutCabinets();

    const auto cabinets = TopNodes(kCabinet);
    ASSERT_EQ(cabinets.size(), 1u);
    const std::vector<int> parts = PartsOf(*cabinets[0]);
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts[0], kDinPlate);
    EXPECT_EQ(parts[1], kDinPlate);
    EXPECT_EQ(Openings(*cabinets[0]->GetChild(1)), (std::vector<std::vector<int>>{{breakers.back()}}));
    EXPECT_EQ(panel.SumFrontPlateHeights(cabinets[0]), 600 * UnitsPerMm);
}

TEST_F(PanelLayoutTest, ManualPlacementLeavesTheCabinetTreeAlone)
{
    AddDevices(kBreaker, 3);
    panel.SetProperty("PanelPlacementFullAutomatic", "Manuale");
    const std::string before = Shape(Cabinet());
    panel.AutoLayoutCabinets();
    EXPECT_EQ(Shape(Cabinet()), before);
}

TEST_F(PanelLayoutTest, TheCabinetTypeNeedingFewerCabinetsWins)
{
    panel.AddStandardMaterial(kTallCabinet);
    AddDevices(kBreaker, 50);
    panel.AutoLayoutCabinets();

    EXPECT_TRUE(TopNodes(kCabinet).empty());
    EXPECT_EQ(TopNodes(kTallCabinet).size(), 1u);
    // Only the winner stays in the standard material.
    EXPECT_FALSE(panel.IsStandardMaterial(kCabinet));
    EXPECT_TRUE(panel.IsStandardMaterial(kTallCabinet));
}

TEST_F(PanelLayoutTest, ACabinetNoDeeperThanTheDeepestDeviceIsNotTried)
{
    panel.AddStandardMaterial(kBreaker);
    Kind(kTallCabinet, DEVTYPE_CABINET, {{"CabinetType", "Wall"}, {"InnerHeight", "1200mm"}, {"Depth", "70mm"}});
    panel.AddStandardMaterial(kTallCabinet);
    AddDevices(kBreaker, 50);
    panel.AutoLayoutCabinets();

    EXPECT_TRUE(TopNodes(kTallCabinet).empty());
    EXPECT_EQ(TopNodes(kCabinet).size(), 2u);
}

TEST_F(PanelLayoutTest, AFailedLayoutKeepsTheOldArrangementWithItsMessages)
{
    AddDevices(kBreaker, 2);
    panel.AutoLayoutCabinets();
    const std::size_t components = panel.GetComponents().size();

    Kind(20, DEVTYPE_CIRCUIT_BREAKER, {{"FrontPlateType", "Rack"}, {"InnerWidth", "18mm"}});
    const int odd = AddDevices(20, 1).front();
    const std::string before = Shape(Cabinet());
    panel.AutoLayoutCabinets();

    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_NO_FRONT_PLATE_TYPE, {"Rack"}),
                                                         LoadResString(IDS_ERR_CABINET_LAYOUT_FAILED)}));
    EXPECT_EQ(Shape(Cabinet()), before);
    EXPECT_EQ(panel.GetComponents().size(), components + 1);
    EXPECT_NE(panel.GetComponent(odd), nullptr);
}

// A run that fails leaves the tree as far as it got: the devices not placed wait at the front of
// the root in list order, a door device already laid aside at the end.
TEST_F(PanelLayoutTest, AFailedRunLeavesTheDevicesNotPlacedFirst)
{
    const std::vector<int> breakers = AddDevices(kBreaker, 3);
    const std::vector<int> lamps = AddDevices(kDoorLamp, 2);
    Kind(20, DEVTYPE_CIRCUIT_BREAKER, {{"FrontPlateType", "Rack"}, {"InnerWidth", "18mm"}});
    const int odd = AddDevices(20, 1).front();
    EXPECT_FALSE(
        panel.LayoutCabinet(kCabinet, true, {breakers[0], lamps[0], breakers[1], odd, breakers[2], lamps[1]}, true));
    // The odd breaker (5), the third breaker (2) and the second lamp (4), then the cabinet (6)
    // whose plate (7) holds the first two breakers, then the first lamp (3).
    EXPECT_EQ(Shape(Cabinet()), "-1[5 2 4 6[7[o[0 1]]] 3]");
}

// A device or plate too big for where the layout puts it would overfill it: the layout fails with
// its message and leaves the tree as it was.
struct OversizeCase {
    const char* pszName;
    void (*pfnMakeOversize)(CabinetLayoutFixture& fixture);
    std::uint16_t nDevice;
};

void PrintTo(const OversizeCase& test, std::ostream* os) { *os << test.pszName; }

class PanelLayoutOversizeTest : public CabinetLayoutFixture, public testing::WithParamInterface<OversizeCase> {};

TEST_P(PanelLayoutOversizeTest, FailsTheLayout)
{
    const OversizeCase& test = GetParam();
    test.pfnMakeOversize(*this);
    AddDevices(test.nDevice, 1);
    const std::string before = Shape(Cabinet());
    panel.AutoLayoutCabinets();

    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_CABINET_LAYOUT_FAILED)}));
    EXPECT_EQ(Shape(Cabinet()), before);
    EXPECT_TRUE(TopNodes(kCabinet).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelLayoutOversizeTest,
    testing::Values(
        OversizeCase{
            "ADeviceWiderThanEveryOpening",
            [](CabinetLayoutFixture& fixture) {
                fixture.Kind(20, DEVTYPE_CIRCUIT_BREAKER, {{"FrontPlateType", "DIN"}, {"InnerWidth", "200mm"}});
            },
            20},
        // The second cabinet the plate is put into is no taller than the first.
        OversizeCase{"AFrontPlateTallerThanItsCabinet",
                     [](CabinetLayoutFixture& fixture) { fixture.DinPlateOfHeight("700mm"); }, kFixtureBreaker}),
    [](const testing::TestParamInfo<OversizeCase>& info) { return std::string(info.param.pszName); });

TEST_F(PanelLayoutTest, ACabinetTypeOfNoInnerHeightFailsInsteadOfLoopingForEver)
{
    Kind(kCabinet, DEVTYPE_CABINET, {{"CabinetType", "Wall"}, {"InnerHeight", "0mm"}, {"Depth", "200mm"}});
    panel.SetProperty("PanelFreeSpace", "50");
    AddDevices(kBreaker, 2);
    panel.AutoLayoutCabinets();

    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_CABINET_LAYOUT_FAILED)}));
    EXPECT_TRUE(TopNodes(kCabinet).empty());
}

TEST_F(PanelLayoutTest, BlankPlatesOfNoHeightAreNeverTaken)
{
    Kind(kBlank50, DEVTYPE_FRONT_PLATE,
         {{"CabinetType", "Wall"}, {"FrontPlateType", "Full"}, {"FrontplateDefault", "On"}, {"Height", "0mm"}});
    AddDevices(kBreaker, 1);
    panel.AutoLayoutCabinets();

    const auto cabinets = TopNodes(kCabinet);
    ASSERT_EQ(cabinets.size(), 1u);
    // Without the default the smallest plate of some height fills the 450 mm left.
    EXPECT_EQ(PartsOf(*cabinets[0]),
              (std::vector<int>{kDinPlate, kBlank75, kBlank75, kBlank75, kBlank75, kBlank75, kBlank75}));
}

TEST_F(PanelLayoutTest, TheDefaultBlankPlateFillsAHundredMillimetres)
{
    CVoNode* cabinet = panel.AddComponent(kCabinet, TREE_CABINET);
    std::vector<int> candidates;
    const int chosen = panel.ChooseBlankPlate("Wall", candidates);
    EXPECT_EQ(chosen, kBlank50);
    EXPECT_EQ(candidates, (std::vector<int>{kBlank50, kBlank75, kBlank150}));
    panel.FillCabinetHeight(cabinet, 600 * UnitsPerMm, 500 * UnitsPerMm, chosen, candidates);
    EXPECT_EQ(PartsOf(*cabinet), (std::vector<int>{kBlank50, kBlank50}));
}

TEST_F(PanelLayoutTest, FreeSpaceAddsEmptyCabinetsAndIsBounded)
{
    struct Case {
        const char* pszFreeSpace;
        std::size_t nCabinets;
    };
    // Ten breakers take 150 of 600 mm; an absurd reserve counts as 100 percent.
    for (const Case& test : {Case{"0", 1}, Case{"50", 1}, Case{"80", 2}, Case{"100000", 2}}) {
        SCOPED_TRACE(test.pszFreeSpace);
        panel.SetProperty("PanelFreeSpace", test.pszFreeSpace);
        if (panel.GetComponents().empty())
            AddDevices(kBreaker, 10);
        panel.AutoLayoutCabinets();
        EXPECT_EQ(TopNodes(kCabinet).size(), test.nCabinets);
    }
}

TEST_F(PanelLayoutTest, TheFreeSpaceReserveOfHalfAMetreIsOneUnitShort)
{
    struct Case {
        const char* pszPlateHeight;
        std::size_t nCabinets;
    };
    // Half of 1000 mm is a reserve of 499999 units: 900 mm of plates leave too little and take an
    // empty cabinet; 499999 units left over are just enough.
    Kind(kCabinet, DEVTYPE_CABINET,
         {{"CabinetType", "Wall"}, {"InnerHeight", "1000mm"}, {"InnerWidth", "500mm"}, {"Depth", "200mm"}});
    panel.SetProperty("PanelFreeSpace", "50");
    AddDevices(kBreaker, 1);
    for (const Case& test : {Case{"900mm", 2}, Case{"500.0015mm", 1}}) {
        SCOPED_TRACE(test.pszPlateHeight);
        DinPlateOfHeight(test.pszPlateHeight);
        panel.AutoLayoutCabinets();
        EXPECT_EQ(TopNodes(kCabinet).size(), test.nCabinets);
    }
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PanelLayoutTest, ModularSpaceAddsDefaultDinPlates)
{
    // Ten breakers use 180 mm of DIN width on 180 mm of DIN openings: a reserve of 20 percent
    // (35999 units) needs one more plate.
    AddDevices(kBreaker, 10);
    panel.SetProperty("PanelModularSpace", "20");
    panel.AutoLayoutCabinets();
    const auto cabinets = TopNodes(kCabinet);
    ASSERT_EQ(cabinets.size(), 1u);
    const std::vector<int> parts = PartsOf(*cabinets[0]);
    EXPECT_EQ(std::count(parts.begin(), parts.end(), kDinPlate), 2);
}

TEST_F(PanelLayoutTest, InCircuitOrderANewRailSkipsToTheNextOpening)
{
    Kind(kDinPlate, DEVTYPE_FRONT_PLATE, {{"CabinetType", "Wall"}, {"FrontPlateType", "Other"}});
    Kind(kTwoRowPlate, DEVTYPE_FRONT_PLATE,
         {{"CabinetType", "Wall"},
          {"FrontPlateType", "DIN"},
          {"FrontplateDefault", "On"},
          {"NumberOfCutOuts", "2"},
          {"InnerWidth", "36mm"},
          {"InnerWidth1", "36mm"},
          {"Height", "300mm"}});
    const std::vector<int> breakers = AddDevices(kBreaker, 3);
    panel.GetComponent(breakers[1])->SetForceNewRail(true);
    panel.AutoLayoutCabinets();

    const auto cabinets = TopNodes(kCabinet);
    ASSERT_EQ(cabinets.size(), 1u);
    EXPECT_EQ(Openings(*cabinets[0]->GetChild(0)),
              (std::vector<std::vector<int>>{{breakers[0]}, {breakers[1], breakers[2]}}));
}

TEST_F(PanelLayoutTest, DoorDevicesGoIntoTheirCabinet)
{
    const std::vector<int> breakers = AddDevices(kBreaker, 2);
    const int lamp = AddDevices(kDoorLamp, 1).front();
    panel.AutoLayoutCabinets();
    const auto cabinets = TopNodes(kCabinet);
    ASSERT_EQ(cabinets.size(), 1u);
    EXPECT_NE(cabinets[0]->FindNode(lamp), nullptr);
    EXPECT_EQ(cabinets[0]->FindNode(lamp)->GetParent(), cabinets[0]);
}

TEST_F(PanelLayoutTest, SemiAutomaticKeepsThePlateTheUserChose)
{
    const std::vector<int> breakers = AddDevices(kBreaker, 2);
    panel.AutoLayoutCabinets();
    // The user puts the second breaker on a two-row plate of the same cabinet.
    CVoNode* cabinet = const_cast<CVoNode*>(TopNodes(kCabinet).front());
    CVoNode* plate = panel.AddComponent(kTwoRowPlate, TREE_CABINET);
    plate = panel.MoveNodeUnder(plate, cabinet);
    panel.MoveNodeUnder(panel.FindCabinetNode(breakers[1]), plate->GetChild(0));
    panel.SetProperty("PanelPlacementFullAutomatic", "Semi-automatico");
    panel.AutoLayoutCabinets();

    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    const CVoNode* moved = panel.FindCabinetNode(breakers[1]);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetParent()->GetParent()->GetAssemblyId(panel.GetComponents()), kTwoRowPlate);
    EXPECT_EQ(panel.FindCabinetNode(breakers[0])->GetParent()->GetParent()->GetAssemblyId(panel.GetComponents()),
              kDinPlate);
    EXPECT_EQ(panel.GetProperty("PanelPlacementAlgorithm"), "Posizione");
    // The keys that carried the arrangement are gone again.
    EXPECT_FALSE(panel.GetComponent(breakers[1])->HasOwnProperty("FrontPlateTypeID"));
}

TEST_F(PanelLayoutTest, RepeatedLayoutsLeaveNoComponentWithoutANode)
{
    AddDevices(kBreaker, 12);
    panel.AutoLayoutCabinets();
    panel.SetProperty("PanelPlacementFullAutomatic", "Semi-automatico");
    for (int run = 0; run < 3; ++run)
        panel.AutoLayoutCabinets();

    // Every plate and cabinet the runs threw away is gone from the map with its node.
    std::vector<int> ids;
    Cabinet().CollectIds(ids);
    for (const auto& [id, component] : panel.GetComponents())
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(TopNodes(kCabinet).size(), 1u);
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PanelLayoutTest, SingleModeRefusesACabinetTooShallow)
{
    AddDevices(kBreaker, 1);
    panel.AutoLayoutCabinets();
    panel.AddStandardMaterial(kBreaker);
    Kind(kCabinet, DEVTYPE_CABINET,
         {{"CabinetType", "Wall"}, {"Description", "Wall cabinet"}, {"InnerHeight", "600mm"}, {"Depth", "70mm"}});
    panel.SetProperty("PanelPlacementFullAutomatic", "Semi-automatico");
    const std::string before = Shape(Cabinet());
    panel.AutoLayoutCabinets();
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{LoadResString(IDS_ERR_CABINET_TOO_SHALLOW, {"Wall cabinet"})}));
    EXPECT_EQ(Shape(Cabinet()), before);
}

TEST_F(PanelLayoutTest, AnEmptyPanelLeavesAnEmptyTreeWithoutAMessage)
{
    panel.AddComponent(kCabinet, TREE_CABINET);
    panel.AutoLayoutCabinets();
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(Cabinet().GetChildCount(), 0u);
    EXPECT_TRUE(panel.GetComponents().empty());
}

TEST_F(PanelLayoutTest, OutputsNeverEnterTheCabinetTree)
{
    const int breaker = AddDevices(kBreaker, 1).front();
    panel.SetSelectedId(breaker);
    const int output = AddDevices(kOutput, 1).front();
    panel.SetSelectedId(ID_NONE);
    panel.AutoLayoutCabinets();
    EXPECT_EQ(panel.FindCabinetNode(output), nullptr);
    EXPECT_NE(panel.FindCabinetNode(breaker), nullptr);
}

// A layout adds plates and cabinets and deletes those that do not fit; each deletion must leave
// the trees and the free IDs as a deletion through the walks over the whole panel would: the
// plate that overflows a cabinet is deleted, and the cabinet opened next takes its ID (100 and
// 105 in the first case).
struct PartDeletionCase {
    const char* pszName;
    int nBreakers;
    bool bTallCabinet;
    // An orphan accessory left from the additives dialog, whose ID the layout hands on.
    bool bOrphanAccessory;
    // Laid out once, then again in semi-automatic placement with this many breakers more (fewer
    // when negative: the first ones deleted).
    int nChangeForSecondRun;
    const char* pszParts;
    std::vector<int> arrFreeIds;
};

std::ostream& operator<<(std::ostream& os, const PartDeletionCase& c) { return os << c.pszName; }

class PanelLayoutPartDeletionTest : public CabinetLayoutFixture, public testing::WithParamInterface<PartDeletionCase> {
protected:
    // The cabinet tree by its parts: each part as ID=assembly with its children, a front plate's
    // opening as the count of its devices, a device by its ID.
    std::string Parts(const CVoNode& node) const
    {
        std::string text;
        for (const auto& child : node.GetChildren()) {
            if (!text.empty())
                text += " ";
            if (child->GetID() == ID_FRONT_PLATE_OPENING) {
                text += std::to_string(child->GetChildCount());
                continue;
            }
            text += std::to_string(child->GetID());
            if (!child->IsCabinetPart(panel.GetComponents()))
                continue;
            text += "=" + std::to_string(child->GetAssemblyId(panel.GetComponents()));
            if (child->GetChildCount() > 0)
                text += "[" + Parts(*child) + "]";
        }
        return text;
    }
};

TEST_P(PanelLayoutPartDeletionTest, LeavesTheTreesAndFreeIdsOfDeletionsOneAtATime)
{
    const PartDeletionCase& c = GetParam();
    constexpr std::uint16_t kOrphan = 30;
    if (c.bTallCabinet)
        panel.AddStandardMaterial(kTallCabinet);
    const std::vector<int> breakers = AddDevices(kBreaker, c.nBreakers);
    if (c.bOrphanAccessory) {
        Kind(kOrphan, DEVTYPE_ORPHAN_PANEL_ACCESSORY);
        panel.AddStandardMaterial(kOrphan);
        panel.AddComponent(kOrphan, TREE_CABINET);
    }
    panel.AutoLayoutCabinets();
    if (c.nChangeForSecondRun != 0) {
        AddDevices(kBreaker, std::max(c.nChangeForSecondRun, 0));
        for (int i = 0; i < -c.nChangeForSecondRun; ++i)
            panel.DeleteComponentNode(panel.FindCircuitNode(breakers[static_cast<std::size_t>(i)]));
        panel.SetProperty("PanelPlacementFullAutomatic", "Semi-automatico");
        panel.AutoLayoutCabinets();
    }

    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    EXPECT_EQ(Parts(Cabinet()), c.pszParts);
    EXPECT_EQ(panel.GetFreeComponentIds(c.arrFreeIds.size()), c.arrFreeIds);
    // Every component has its node, every node its component, and no orphan accessory is left.
    std::vector<int> ids;
    Circuit().CollectIds(ids);
    Cabinet().CollectIds(ids);
    for (const auto& [id, component] : panel.GetComponents()) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        EXPECT_NE(component->GetDeviceType(), DEVTYPE_ORPHAN_PANEL_ACCESSORY) << id;
    }
    for (const int id : ids)
        EXPECT_TRUE(id < 0 || panel.GetComponent(id) != nullptr) << id;
    if (c.bOrphanAccessory) {
        EXPECT_FALSE(panel.IsStandardMaterial(kOrphan));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PanelLayoutPartDeletionTest,
    testing::Values(
        PartDeletionCase{"ThreeCabinetsOfPlates",
                         95,
                         false,
                         false,
                         0,
                         "95=1[96=2[10] 97=2[10] 98=2[10] 99=2[10]] 100=1[101=2[10] 102=2[10] 103=2[10] 104=2[10]] "
                         "105=1[106=2[10] 107=2[5] 108=4 109=4 110=4 111=4 112=4 113=4]",
                         {114, 115, 116}},
        PartDeletionCase{"TwoCabinetTypesTried",
                         170,
                         true,
                         false,
                         0,
                         "170=10[171=2[10] 172=2[10] 173=2[10] 174=2[10] 175=2[10] 176=2[10] 177=2[10] 178=2[10]] "
                         "179=10[180=2[10] 181=2[10] 182=2[10] 183=2[10] 184=2[10] 185=2[10] 186=2[10] 187=2[10]] "
                         "188=10[189=2[10] 190=4 191=4 192=4 193=4 194=4 195=4 196=4 197=4 198=4 199=4 200=4 201=4 "
                         "202=4 203=4 204=4 205=4 206=4 207=4 208=4 209=4 210=4]",
                         {211, 212, 213}},
        PartDeletionCase{"AnOrphanAccessoryGoesFirst",
                         95,
                         false,
                         true,
                         0,
                         "95=1[96=2[10] 97=2[10] 98=2[10] 99=2[10]] 100=1[101=2[10] 102=2[10] 103=2[10] 104=2[10]] "
                         "105=1[106=2[10] 107=2[5] 108=4 109=4 110=4 111=4 112=4 113=4]",
                         {114, 115, 116}},
        PartDeletionCase{"SemiAutomaticAddsCabinets",
                         45,
                         false,
                         false,
                         50,
                         "45=1[46=2[10] 47=2[10] 48=2[10] 49=2[10]] 50=1[51=2[10] 52=2[10] 53=2[10] 54=2[10]] "
                         "55=1[56=2[10] 57=2[5] 58=4 59=4 60=4 111=4 112=4 113=4]",
                         {114, 115, 116}},
        PartDeletionCase{
            "SemiAutomaticDropsAnEmptyCabinet",
            95,
            false,
            false,
            -60,
            "95=1[0=2[10] 1=2[10] 4=4 5=4 6=4 7=4 8=4 9=4] 100=1[2=2[10] 3=2[5] 10=4 11=4 12=4 13=4 14=4 15=4]",
            {16, 17, 18}}),
    [](const testing::TestParamInfo<PartDeletionCase>& info) { return std::string(info.param.pszName); });

}  // namespace
