#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/GridRow.h"
#include "drawing/GridRowList.h"
#include "model/Component.h"
#include "model/DroppedIds.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "platform/Archive.h"
#include "resources/StringTable.h"
#include "support/CabinetPanels.h"
#include "support/RecordingPrompt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

DroppedIds Components(std::vector<int> ids) { return {DroppedIds::Format::ComponentIds, std::move(ids)}; }
DroppedIds Assemblies(std::vector<int> ids) { return {DroppedIds::Format::AssemblyIds, std::move(ids)}; }

// The bundled 12-circuit panel (see CabinetPanelTest), its nodes found by device name.
class PanelTreeEditsTest : public CabinetPanelTest {
public:
    PanelTreeEditsTest()
    {
        RegisterModelClasses();
        cabinet = &BuildResidentialPanel();
        power = Assembly("CV-M1PNC16");
        // The terminals and door lamps are fed from the top of the circuit tree, so that the
        // panel is whole: a store then repairs nothing and stores compare byte for byte.
        for (const auto& [id, component] : panel.GetComponents()) {
            if (!component->IsCabinetPart() && panel.FindCircuitNode(id) == nullptr)
                Hang(Circuit(), id);
        }
        RecordingPrompt repair;
        Store();
        EXPECT_TRUE(repair.Empty());
    }

    Bytes Store()
    {
        Bytes bytes;
        Archive ar(bytes, Archive::Mode::Store);
        panel.Serialize(ar);
        ar.Close();
        return bytes;
    }

    int Id(const char* pszName) const
    {
        for (const auto& [id, component] : panel.GetComponents()) {
            if (component->GetDeviceName() == pszName)
                return id;
        }
        ADD_FAILURE() << pszName;
        return -1;
    }
    CVoNode* CircuitOf(const char* pszName) { return panel.FindCircuitNode(Id(pszName)); }
    CVoNode* CabinetOf(const char* pszName) { return panel.FindCabinetNode(Id(pszName)); }
    int ParentId(const CVoNode* pNode) const { return pNode->GetParent()->GetID(); }

    CVoNode* cabinet = nullptr;
    std::uint16_t power = 0;
};

struct DropCase {
    const char* name;
    bool bCopy;
    std::function<DroppedIds(PanelTreeEditsTest&)> data;
    std::function<CVoNode*(PanelTreeEditsTest&)> target;
    bool result;
    int message;  // 0: none
};

}  // namespace

TEST_F(PanelTreeEditsTest, RefusedDropsLeaveThePanelByteForByte)
{
    const std::vector<DropCase> cases = {
        {"IntoItsOwnBranch", false, [](auto& t) { return Components({t.Id("Q10")}); },
         [](auto& t) { return t.CircuitOf("Q1"); }, false, IDS_ERR_DROP_INTO_OWN_BRANCH},
        {"OntoItself", false, [](auto& t) { return Components({t.Id("Q1")}); },
         [](auto& t) { return t.CircuitOf("Q1"); }, false, 0},
        {"BesideAnOutput", false, [](auto& t) { return Components({t.Id("Q2")}); },
         [](auto& t) { return t.CircuitOf("Q1"); }, false, IDS_ERR_CONNECTION_NODE_PLACEMENT},
        {"CopyBesideAnOutput", true, [](auto& t) { return Components({t.Id("Q2")}); },
         [](auto& t) { return t.CircuitOf("Q1"); }, false, IDS_ERR_CONNECTION_NODE_PLACEMENT},
        {"AssembliesOfAnotherProject", true,
         [](auto&) {
             return Assemblies({9999, 60000});
         },
         [](auto& t) { return t.CircuitOf("Q20"); }, false, 0},
        {"AssembliesMoved", false, [](auto& t) { return Assemblies({t.power}); },
         [](auto& t) { return t.CircuitOf("Q20"); }, false, 0},
        {"AssemblyBesideAnOutput", true, [](auto& t) { return Assemblies({t.power}); },
         [](auto& t) { return t.CircuitOf("Q1"); }, false, IDS_ERR_CONNECTION_NODE_PLACEMENT},
        {"NeitherFormat", true, [](auto&) { return DroppedIds{}; }, [](auto& t) { return t.CircuitOf("Q20"); }, false,
         0},
    };
    for (const DropCase& c : cases) {
        const Bytes before = Store();
        const std::string shapes = Shape(Circuit()) + "\n" + Shape(Cabinet());
        panel.SetSelectedId(Id("Q3"));
        RecordingPrompt prompts;
        EXPECT_EQ(panel.DropFromClipboard(c.bCopy, c.data(*this), c.target(*this), TREE_CIRCUIT), c.result) << c.name;
        const std::vector<std::string> expected =
            c.message != 0 ? std::vector<std::string>{LoadResString(c.message)} : std::vector<std::string>{};
        EXPECT_EQ(prompts.Texts(), expected) << c.name;
        EXPECT_EQ(panel.GetSelectedId(), Id("Q3")) << c.name;
        EXPECT_EQ(Store(), before) << c.name << "\n" << shapes << "\n" << Shape(Circuit()) << "\n" << Shape(Cabinet());
    }
}

TEST_F(PanelTreeEditsTest, AcceptedDropsMoveCopyAndInsertAndSelectWhatTheyMade)
{
    RecordingPrompt prompts;
    // A move keeps the device's output with it and selects the new feeder.
    EXPECT_TRUE(panel.DropFromClipboard(false, Components({Id("Q1")}), CircuitOf("Q20"), TREE_CIRCUIT));
    EXPECT_EQ(ParentId(CircuitOf("Q1")), Id("Q20"));
    EXPECT_EQ(CircuitOf("Q1")->GetChildCount(), 1u);
    EXPECT_EQ(panel.GetSelectedId(), Id("Q20"));

    // A copy under automatic annotation has no name until the numbering gives it one; its
    // output is copied with it, and the copy is selected.
    const std::size_t components = panel.GetComponents().size();
    EXPECT_TRUE(panel.DropFromClipboard(true, Components({Id("Q2")}), CircuitOf("Q20"), TREE_CIRCUIT));
    EXPECT_EQ(panel.GetComponents().size(), components + 2);
    const CVoComponent* copy = panel.GetComponent(panel.GetSelectedId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDeviceName(), "");
    EXPECT_EQ(copy->GetAssemblyID(), panel.GetComponent(Id("Q2"))->GetAssemblyID());
    EXPECT_EQ(ParentId(panel.FindCircuitNode(panel.GetSelectedId())), Id("Q20"));
    EXPECT_NE(panel.FindCabinetNode(panel.GetSelectedId()), nullptr);

    // Assembly IDs absent from the table are skipped; the known one is inserted.
    EXPECT_TRUE(panel.DropFromClipboard(true, Assemblies({9999, power}), CircuitOf("Q20"), TREE_CIRCUIT));
    EXPECT_EQ(panel.GetComponent(panel.GetSelectedId())->GetAssemblyID(), power);
    EXPECT_EQ(ParentId(panel.FindCircuitNode(panel.GetSelectedId())), Id("Q20"));
    EXPECT_TRUE(prompts.Empty());
}

// A plate whose first opening is too narrow for a breaker and whose second takes three of them,
// or (one unit narrower) only two: three breakers moved, copied or inserted go there all or none.
enum class PlateDrop { Move, Copy, Insert };

struct PlateCase {
    const char* name;
    PlateDrop drop;
    int nNarrower;
};

class ThreeDevicesOnAPlateTest : public PanelTreeEditsTest, public testing::WithParamInterface<PlateCase> {};

TEST_P(ThreeDevicesOnAPlateTest, GoIntoTheSecondOpeningAllOrNone)
{
    const PlateCase& c = GetParam();
    const bool fits = c.nNarrower == 0;
    const std::int32_t width = panel.GetNodeDeviceWidth(CabinetOf("Q1"));
    ASSERT_GT(width, 0);
    const std::string second = FormatLengthMm(3 * width - c.nNarrower);
    CVoNode& plate = AddPlate(*cabinet, Assembly("MR-PM-D150", {},
                                                 {{"NumberOfCutOuts", "2"},
                                                  {"InnerWidth", "5.00mm"},
                                                  {"InnerWidth1", second.c_str()},
                                                  {"MaximumEquipments", "0"}}));
    Hang(plate, ID_FRONT_PLATE_OPENING);
    Store();
    const std::vector<int> breakers = {Id("Q1"), Id("Q2"), Id("Q3")};
    const DroppedIds data = c.drop == PlateDrop::Insert ? Assemblies({power, power, power}) : Components(breakers);
    RecordingPrompt prompts;
    const Bytes before = Store();
    const std::size_t components = panel.GetComponents().size();

    EXPECT_EQ(panel.DropFromClipboard(c.drop != PlateDrop::Move, data, &plate, TREE_CABINET), fits);
    EXPECT_EQ(plate.GetChild(0)->GetChildCount(), 0u);
    EXPECT_EQ(plate.GetChild(1)->GetChildCount(), fits ? 3u : 0u);
    if (fits) {
        EXPECT_TRUE(prompts.Empty());
        EXPECT_EQ(panel.GetComponents().size(), components + (c.drop == PlateDrop::Move ? 0 : 3));
        EXPECT_EQ(ParentId(CabinetOf("Q1")) == ID_FRONT_PLATE_OPENING, true);
    } else {
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_OPENING_WITHOUT_SPACE)}));
        EXPECT_EQ(Store(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, ThreeDevicesOnAPlateTest,
                         testing::Values(PlateCase{"MovedFit", PlateDrop::Move, 0},
                                         PlateCase{"MovedOneTooMany", PlateDrop::Move, UnitsPerMm},
                                         PlateCase{"CopiedFit", PlateDrop::Copy, 0},
                                         PlateCase{"CopiedOneTooMany", PlateDrop::Copy, UnitsPerMm},
                                         PlateCase{"InsertedFit", PlateDrop::Insert, 0},
                                         PlateCase{"InsertedOneTooMany", PlateDrop::Insert, UnitsPerMm}),
                         [](const auto& info) { return std::string(info.param.name); });
