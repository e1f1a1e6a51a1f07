/*
 * Edits the circuit and cabinet trees of a complete panel by dropping and by replacing parts, and
 * checks that each edit is done whole or not at all. The proof for a refused edit is a byte
 * comparison of the stored panel before and after, which works only while a store has nothing to
 * repair; the fixtures therefore complete the trees and store once before a test begins. Accepted
 * edits are checked through parents, child counts, assemblies and the selection, which is also how
 * a test finds what a drop has made. Prompts are recorded, so a refusal with a message differs
 * from a silent one. A long run of random edits applies the same rules to combinations that no
 * single test lists.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/GridRow.h"
#include "drawing/GridRowList.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/DroppedIds.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "platform/Archive.h"
#include "resources/StringTable.h"
#include "support/CabinetPanels.h"
#include "support/ObjectRecord.h"
#include "support/RecordingPrompt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The format decides how the numbers are read: as components already in the panel, or as
// assemblies from which new components are made.
DroppedIds Components(std::vector<int> ids) { return {DroppedIds::Format::ComponentIds, std::move(ids)}; }
DroppedIds Assemblies(std::vector<int> ids) { return {DroppedIds::Format::AssemblyIds, std::move(ids)}; }

// The bundled 12-circuit panel (see CabinetPanelTest), its nodes found by device name.
class PanelTreeEditsTest : public CabinetPanelTest {
public:
    // Builds the panel, closes the gaps in its circuit tree and then proves with a first store
    // that no repair is reported. Every byte comparison below rests on this.
    PanelTreeEditsTest()
    {
        RegisterModelClasses();
        cabinet = &BuildResidentialPanel();
        power = Assembly("CV-M1PNC16");
        // The terminals and door lamps are fed from the top of the circuit tree, so that the
        // panel is whole: a store then repairs nothing and stores compare byte for byte.
        for (const auto& [id, component] : panel.GetComponents()) {
            // Cabinet parts have no place in the circuit tree and are passed over; anything else
            // without a circuit node is hung at the root.
            if (!component->IsCabinetPart() && panel.FindCircuitNode(id) == nullptr)
                Hang(Circuit(), id);
        }
        RecordingPrompt repair;
        Store();
        EXPECT_TRUE(repair.Empty());
    }

    // A store may repair the panel, so it is more than a read. Two results can be compared only if
    // the panel was whole at the first.
    Bytes Store() { return StoreRecord(panel); }

    // Returns the first component with this name in the order of the map. An unknown name fails
    // the test without stopping it, and the caller goes on with -1.
    int Id(const char* pszName) const
    {
        for (const auto& [id, component] : panel.GetComponents()) {
            if (component->GetDeviceName() == pszName)
                return id;
        }
        ADD_FAILURE() << pszName;
        return -1;
    }
    // Nodes are looked up anew at each call, because an edit may have moved or replaced the node
    // found before.
    CVoNode* CircuitOf(const char* pszName) { return panel.FindCircuitNode(Id(pszName)); }
    CVoNode* CabinetOf(const char* pszName) { return panel.FindCabinetNode(Id(pszName)); }
    // The node must exist and must not be the root, which has no parent.
    int ParentId(const CVoNode* pNode) const { return pNode->GetParent()->GetID(); }

    CVoNode* cabinet = nullptr;
    std::uint16_t power = 0;
};

// Data and target are functions because IDs and nodes are known only once the fixture has built
// its panel; each is called just before its drop.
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
             // Neither number is in the assembly table, so nothing remains to be inserted. The
             // drop is refused without a message.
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
        // Each case stores anew, so a change is charged to the case that made it.
        const Bytes before = Store();
        const std::string shapes = Shape(Circuit()) + "\n" + Shape(Cabinet());
        // Q3 takes part in none of the drops, so a refused drop that touched the selection would
        // show.
        panel.SetSelectedId(Id("Q3"));
        RecordingPrompt prompts;
        EXPECT_EQ(panel.DropFromClipboard(c.bCopy, c.data(*this), c.target(*this), TREE_CIRCUIT), c.result) << c.name;
        // Message 0 expects an empty list, so a prompt is an error where the refusal should be
        // silent.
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
    // The output is not named in the drop but stays below Q1, which still has its one child.
    EXPECT_EQ(ParentId(CircuitOf("Q1")), Id("Q20"));
    EXPECT_EQ(CircuitOf("Q1")->GetChildCount(), 1u);
    EXPECT_EQ(panel.GetSelectedId(), Id("Q20"));

    // A copy under automatic annotation has no name until the numbering gives it one; its
    // output is copied with it, and the copy is selected.
    const std::size_t components = panel.GetComponents().size();
    EXPECT_TRUE(panel.DropFromClipboard(true, Components({Id("Q2")}), CircuitOf("Q20"), TREE_CIRCUIT));
    // Two more components: the copy of Q2 and the copy of its output.
    EXPECT_EQ(panel.GetComponents().size(), components + 2);
    const CVoComponent* copy = panel.GetComponent(panel.GetSelectedId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDeviceName(), "");
    EXPECT_EQ(copy->GetAssemblyID(), panel.GetComponent(Id("Q2"))->GetAssemblyID());
    EXPECT_EQ(ParentId(panel.FindCircuitNode(panel.GetSelectedId())), Id("Q20"));
    // The drop went to the circuit tree, but the new breaker must have a node in the cabinet tree
    // too.
    EXPECT_NE(panel.FindCabinetNode(panel.GetSelectedId()), nullptr);

    // Assembly IDs absent from the table are skipped; the known one is inserted.
    EXPECT_TRUE(panel.DropFromClipboard(true, Assemblies({9999, power}), CircuitOf("Q20"), TREE_CIRCUIT));
    // 9999 makes nothing, so the selection must be the breaker made from the second ID.
    EXPECT_EQ(panel.GetComponent(panel.GetSelectedId())->GetAssemblyID(), power);
    EXPECT_EQ(ParentId(panel.FindCircuitNode(panel.GetSelectedId())), Id("Q20"));
    EXPECT_TRUE(prompts.Empty());
}

// A plate whose first opening is too narrow for a breaker and whose second takes three of them,
// or (one unit narrower) only two: three breakers moved, copied or inserted go there all or none.
enum class PlateDrop { Move, Copy, Insert };

// A pasted device and the output copied with it start unnamed under automatic annotation, for
// the next count to number; without it they start as their prefix and "?", as a new part does.
TEST_F(PanelTreeEditsTest, PastedCopiesAreNamedAsTheAnnotationAsks)
{
    struct NamingCase {
        const char* pszAnnotation;
        const char* pszDevice;
        const char* pszOutput;
    };
    // Both passes copy Q2 below Q20, so the second finds the first copy already there. The new one
    // is reached through the selection, not by name or child index.
    for (const NamingCase& c : {NamingCase{"On", "", ""}, NamingCase{"Off", "Q?", "W?"}}) {
        PropertyMap settings{{"GeneralAutomaticAnnotation", c.pszAnnotation}};
        // Project settings are published through a global pointer. The map is declared first and
        // so outlives the override, which puts the old pointer back at the end of each pass.
        ScopedOverride<PropertyMap*> published{ProjectPropertyMap, &settings};
        ASSERT_TRUE(panel.DropFromClipboard(true, Components({Id("Q2")}), CircuitOf("Q20"), TREE_CIRCUIT));
        const CVoNode* copy = panel.FindCircuitNode(panel.GetSelectedId());
        ASSERT_NE(copy, nullptr);
        // Must stop the test here, because the first child is read below.
        ASSERT_EQ(copy->GetChildCount(), 1u);
        EXPECT_EQ(panel.GetComponent(copy->GetID())->GetDeviceName(), c.pszDevice) << c.pszAnnotation;
        EXPECT_EQ(panel.GetComponent(copy->GetChild(0)->GetID())->GetDeviceName(), c.pszOutput) << c.pszAnnotation;
    }
}

struct PlateCase {
    const char* name;
    PlateDrop drop;
    // Length taken off the second opening, in drawing units: 0 leaves room for three breakers,
    // UnitsPerMm makes it one millimetre too narrow.
    int nNarrower;
};

class ThreeDevicesOnAPlateTest : public PanelTreeEditsTest, public testing::WithParamInterface<PlateCase> {};

// The first opening is too narrow for even one breaker, so the drop has to go on to the second and
// must count all three devices before it places one.
TEST_P(ThreeDevicesOnAPlateTest, GoIntoTheSecondOpeningAllOrNone)
{
    const PlateCase& c = GetParam();
    const bool fits = c.nNarrower == 0;
    // The width of Q1 stands for all three devices. Q2, Q3 and the inserted assembly must be
    // equally wide, or the limit is no longer exact. A width of 0 would let any number fit.
    const std::int32_t width = panel.GetNodeDeviceWidth(CabinetOf("Q1"));
    ASSERT_GT(width, 0);
    // With breakers of 18 mm, for example, the opening is 54 mm in the fitting case and 53 mm in
    // the other, where two breakers still fit but the third does not.
    const std::string second = FormatLengthMm(3 * width - c.nNarrower);
    CVoNode& plate = AddPlate(*cabinet, Assembly("MR-PM-D150", {},
                                                 {{"NumberOfCutOuts", "2"},
                                                  {"InnerWidth", "5.00mm"},
                                                  {"InnerWidth1", second.c_str()},
                                                  {"MaximumEquipments", "0"}}));
    // The second opening, child 1 of the plate, whose width is InnerWidth1.
    Hang(plate, ID_FRONT_PLATE_OPENING);
    // Stores once after the plate was put together by hand, so that any repair is done before the
    // bytes to compare are taken.
    Store();
    const std::vector<int> breakers = {Id("Q1"), Id("Q2"), Id("Q3")};
    const DroppedIds data = c.drop == PlateDrop::Insert ? Assemblies({power, power, power}) : Components(breakers);
    RecordingPrompt prompts;
    const Bytes before = Store();
    const std::size_t components = panel.GetComponents().size();

    // An insertion passes true like a copy, since assemblies dropped as a move are refused.
    EXPECT_EQ(panel.DropFromClipboard(c.drop != PlateDrop::Move, data, &plate, TREE_CABINET), fits);
    EXPECT_EQ(plate.GetChild(0)->GetChildCount(), 0u);
    EXPECT_EQ(plate.GetChild(1)->GetChildCount(), fits ? 3u : 0u);
    if (fits) {
        EXPECT_TRUE(prompts.Empty());
        // A copy in the cabinet tree adds the three breakers alone, while a copy in the circuit
        // tree brings the output along.
        EXPECT_EQ(panel.GetComponents().size(), components + (c.drop == PlateDrop::Move ? 0 : 3));
        EXPECT_EQ(ParentId(CabinetOf("Q1")) == ID_FRONT_PLATE_OPENING, true);
    } else {
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_OPENING_WITHOUT_SPACE)}));
        // Two of the three would have fitted, so equal bytes show that none of them was left in
        // the opening.
        EXPECT_EQ(Store(), before);
    }
}

// Google Test builds the test names from the case names, which must therefore be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drops, ThreeDevicesOnAPlateTest,
                         testing::Values(PlateCase{"MovedFit", PlateDrop::Move, 0},
                                         PlateCase{"MovedOneTooMany", PlateDrop::Move, UnitsPerMm},
                                         PlateCase{"CopiedFit", PlateDrop::Copy, 0},
                                         PlateCase{"CopiedOneTooMany", PlateDrop::Copy, UnitsPerMm},
                                         PlateCase{"InsertedFit", PlateDrop::Insert, 0},
                                         PlateCase{"InsertedOneTooMany", PlateDrop::Insert, UnitsPerMm}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Standard material for replacements: the two cabinets' side ducts on both sides (the wider
// duct of the large cabinet registered after its narrow one) and a taller plate of each type.
class PanelReplacementTest : public PanelTreeEditsTest {
public:
    // Starts from the finished panel, adds two ducts to its cabinet and sets manual placement. The
    // closing store makes later stores comparable again.
    PanelReplacementTest()
    {
        // The order of these calls matters: where several parts suit a place, the one added first
        // is taken.
        const auto standard = [&](const char* pszPart, Properties own = {}) {
            const std::uint16_t id = Assembly(pszPart, {}, own);
            panel.AddStandardMaterial(id);
            return id;
        };
        mediumLeft = standard("MR-EM", {{"Position", "Left"}});
        standard("MR-EM", {{"Position", "Right"}});
        largeLeft = standard("MR-EL", {{"Position", "Left"}});
        largeRight = standard("MR-EL", {{"Position", "Right"}});
        // A second left duct for the large cabinet. It must lose to the one added before it when
        // the ducts are picked again.
        standard("MR-FL", {{"Position", "Left"}});
        large = standard("MR-QL");
        medium = standard("MR-QM");
        mediumPlate = standard("MR-PM-D200");
        standard("MR-PL-D200");
        leftDuct = Add(*cabinet, mediumLeft).GetID();
        rightDuct = Add(*cabinet, Assembly("MR-EM", {}, {{"Position", "Right"}})).GetID();
        panel.SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_MANUAL));
        Store();
    }

    // The item data of a row is its assembly ID, so lists can be compared by ID and in row order.
    std::vector<int> ItemData(const CVoGridRowList& list) const
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < list.GetRowCount(); ++i)
            ids.push_back(list.GetRow(i)->GetItemData());
        return ids;
    }

    std::uint16_t mediumLeft = 0, largeLeft = 0, largeRight = 0, large = 0, medium = 0, mediumPlate = 0;
    int leftDuct = -1, rightDuct = -1;
};

}  // namespace

// The plates of one cabinet type are not carried into another. They are lifted out with their
// devices instead of being deleted, so no device loses its place in the cabinet tree.
TEST_F(PanelReplacementTest, ACabinetOfAnotherTypeLiftsItsPlatesAndPicksItsDuctsAgain)
{
    RecordingPrompt prompts;
    const int cabinetId = cabinet->GetID();
    panel.SetSelectedId(cabinetId);
    EXPECT_TRUE(panel.ReplaceSelectedPart(large, TREE_CABINET));
    EXPECT_EQ(panel.GetComponent(cabinetId)->GetAssemblyID(), large);
    // The plates of the medium cabinet hang at the root with their devices; what is no plate stays.
    const CVoNode* node = panel.FindCabinetNode(cabinetId);
    // Three steps up from a device: its opening, its plate, then the root.
    for (const char* device : {"Q0", "Q20", "X1"})
        EXPECT_EQ(CabinetOf(device)->GetParent()->GetParent()->GetParent(), &Cabinet()) << device;
    EXPECT_EQ(ParentId(CabinetOf("WB1")), cabinetId);
    EXPECT_EQ(node->GetChildCount(), 5u);
    // Each duct takes the first of the large cabinet's ducts on its side.
    EXPECT_EQ(panel.GetComponent(leftDuct)->GetAssemblyID(), largeLeft);
    EXPECT_EQ(panel.GetComponent(rightDuct)->GetAssemblyID(), largeRight);
    EXPECT_EQ(panel.GetSelectedId(), cabinetId);
    EXPECT_TRUE(prompts.Empty());
}

// Only a change of cabinet type lifts plates and picks ducts again. Here the cabinet gets another
// assembly of the same type, and tree and ducts stay as they are.
TEST_F(PanelReplacementTest, ACabinetOfItsOwnTypeKeepsItsPlates)
{
    const int cabinetId = cabinet->GetID();
    const std::string before = Shape(Cabinet());
    panel.SetSelectedId(cabinetId);
    EXPECT_TRUE(panel.ReplaceSelectedPart(medium, TREE_CABINET));
    EXPECT_EQ(panel.GetComponent(cabinetId)->GetAssemblyID(), medium);
    EXPECT_EQ(Shape(Cabinet()), before);
    EXPECT_EQ(panel.GetComponent(leftDuct)->GetAssemblyID(), mediumLeft);
}

TEST_F(PanelReplacementTest, AFrontPlateIsReplacedInItsPlaceWithItsDevicesOrNotAtAll)
{
    // The parent of the device is the opening, which has no component; the plate is one step
    // higher.
    const int oldPlate = ParentId(CabinetOf("Q20")->GetParent());
    const std::size_t index = cabinet->GetChildIndex(panel.FindCabinetNode(oldPlate));
    const std::size_t components = panel.GetComponents().size();
    {
        // A plate too narrow for the devices is refused, and no plate is left over.
        RecordingPrompt prompts;
        const Bytes before = Store();
        panel.SetSelectedId(oldPlate);
        // The same part as the plate that is accepted below, but with an inner width of 20 mm, so
        // only the space can be the cause of the refusal.
        EXPECT_FALSE(panel.ReplaceSelectedPart(Assembly("MR-PM-D200", {}, {{"InnerWidth", "20.00mm"}}), TREE_CABINET));
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_OPENING_WITHOUT_SPACE)}));
        EXPECT_EQ(Store(), before);
        EXPECT_EQ(panel.GetSelectedId(), oldPlate);
    }
    RecordingPrompt prompts;
    EXPECT_TRUE(panel.ReplaceSelectedPart(mediumPlate, TREE_CABINET));
    EXPECT_TRUE(prompts.Empty());
    // One plate came and one went. The count alone would not show that, so the old ID is looked up
    // as well.
    EXPECT_EQ(panel.GetComponents().size(), components);
    EXPECT_EQ(panel.GetComponent(oldPlate), nullptr);
    // The new plate is found by the index of the old one, which proves that it took the same place
    // among the children.
    const CVoNode* plate = cabinet->GetChild(index);
    EXPECT_EQ(plate->GetAssemblyId(panel.GetComponents()), mediumPlate);
    EXPECT_EQ(plate->GetChild(0)->GetChildCount(), 7u);
    EXPECT_EQ(CabinetOf("Q20")->GetParent()->GetParent(), plate);
    EXPECT_EQ(panel.GetSelectedId(), plate->GetID());
}

// In manual placement the plate becomes a new component. Here the component and its ID stay and
// only the assembly changes, so the shape of the tree is equal.
TEST_F(PanelReplacementTest, InAutomaticPlacementAFrontPlateOnlyChangesItsPart)
{
    panel.SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_AUTOMATIC));
    const int plate = ParentId(CabinetOf("Q20")->GetParent());
    const std::string before = Shape(Cabinet());
    panel.SetSelectedId(plate);
    EXPECT_TRUE(panel.ReplaceSelectedPart(mediumPlate, TREE_CABINET));
    EXPECT_EQ(panel.GetComponent(plate)->GetAssemblyID(), mediumPlate);
    EXPECT_EQ(Shape(Cabinet()), before);
}

TEST_F(PanelReplacementTest, TheReplacementListOffersWhatMayTakeTheSelectedPlace)
{
    const std::uint16_t lights = panel.GetComponent(Id("Q1"))->GetAssemblyID();
    // Puts another breaker into the standard material, so that there is something to offer for Q1,
    // whose own assembly is not in it.
    panel.AddStandardMaterial(power);
    struct Case {
        const char* name;
        int selected;
        std::vector<int> rows;
    };
    // The plate for the large cabinet is standard material too but is not offered for a plate in
    // the medium one. Without a selection the list is empty.
    const std::vector<Case> cases = {
        {"Cabinet", cabinet->GetID(), {large, medium}},
        {"FrontPlate", ParentId(CabinetOf("Q1")->GetParent()), {mediumPlate}},
        {"Breaker", Id("Q1"), {power}},
        {"Nothing", ID_NONE, {}},
    };
    for (const Case& c : cases) {
        CVoGridRowList list;
        panel.SetSelectedId(c.selected);
        panel.FillReplacementList(list, TREE_CABINET, false);
        EXPECT_EQ(ItemData(list), c.rows) << c.name;
        // Filling the list only reads the selection.
        EXPECT_EQ(panel.GetSelectedId(), c.selected) << c.name;
    }
    CVoGridRowList list;
    panel.SetSelectedId(cabinet->GetID());
    panel.FillStandardMaterialList(list, TREE_CABINET, false, false);
    // Stops the test if rows are lacking, since rows 0 and 2 are read next.
    ASSERT_EQ(list.GetRowCount(), 3u);
    EXPECT_EQ(list.GetRow(0)->GetText(1), "MR-EM");
    EXPECT_EQ(list.GetRow(2)->GetText(1), "MR-PM-D200");
    EXPECT_EQ(list.GetRow(2)->GetText(2), "Mirelli");
    EXPECT_FALSE(panel.IsStandardMaterial(lights));
}

// The result tells whether the old assembly was in the standard material and was taken out of it.
// False can therefore come with components that were changed, as the breakers and the cabinet
// show.
TEST_F(PanelReplacementTest, AnAssemblyIsReplacedInEveryComponentAndLeavesTheStandardMaterial)
{
    const int cabinetId = cabinet->GetID();
    EXPECT_TRUE(panel.ReplaceAssemblyInComponents(mediumLeft, largeLeft));
    EXPECT_FALSE(panel.IsStandardMaterial(mediumLeft));
    EXPECT_EQ(panel.GetComponent(leftDuct)->GetAssemblyID(), largeLeft);
    // Not in the standard material: replaced all the same, and false.
    const std::uint16_t lights = panel.GetComponent(Id("Q1"))->GetAssemblyID();
    EXPECT_FALSE(panel.ReplaceAssemblyInComponents(lights, power));
    for (const char* name : {"Q1", "Q3", "Q5"})
        EXPECT_EQ(panel.GetComponent(Id(name))->GetAssemblyID(), power) << name;
    // A cabinet goes through the cabinet replacement.
    EXPECT_FALSE(panel.ReplaceAssemblyInComponents(panel.GetComponent(cabinetId)->GetAssemblyID(), large));
    // The duct was not named in the call. It changed because the new cabinet type had its ducts
    // picked again.
    EXPECT_EQ(panel.GetComponent(rightDuct)->GetAssemblyID(), largeRight);
    // An unknown new assembly changes nothing.
    EXPECT_FALSE(panel.ReplaceAssemblyInComponents(large, 9999));
    EXPECT_EQ(panel.GetComponent(cabinetId)->GetAssemblyID(), large);
}

namespace {

// What every accepted edit must leave: trees without a cycle, each node naming a component (or
// being an opening), and no component with two nodes in one tree.
void ExpectWholeTrees(const CVoPanel& panel, const char* pszEdit)
{
    for (const TreeType tree : {TREE_CIRCUIT, TREE_CABINET}) {
        std::set<const CVoNode*> visited;
        std::map<int, int> nodesOf;
        std::vector<const CVoNode*> pending{panel.GetTreeRoot(tree)};
        while (!pending.empty()) {
            const CVoNode* node = pending.back();
            pending.pop_back();
            // A node met twice ends the walk, which would otherwise go round a cycle for ever.
            ASSERT_TRUE(visited.insert(node).second) << pszEdit << ": a cycle";
            // The root and the openings name no component, and openings share one ID, so counting
            // them would report duplicates.
            if (node->GetParent() != nullptr && node->GetID() != ID_FRONT_PLATE_OPENING) {
                EXPECT_NE(panel.GetComponent(node->GetID()), nullptr) << pszEdit << ": node " << node->GetID();
                // The counts start anew for each tree, so a breaker with one node in each passes.
                EXPECT_EQ(++nodesOf[node->GetID()], 1) << pszEdit << ": component " << node->GetID();
            }
            for (const auto& child : node->GetChildren()) {
                EXPECT_EQ(child->GetParent(), node) << pszEdit;
                pending.push_back(child.get());
            }
        }
    }
}

}  // namespace

// Each step draws a tree, a target and one of four edits, then asks for whole trees after an
// accepted edit and for unchanged bytes after a refused one.
TEST_F(PanelReplacementTest, RandomEditsLeaveWholeTreesOrNoTraceAtAll)
{
    // A fixed seed repeats the run with the same standard library. The distribution may draw
    // differently in another one, so the seed alone does not fix the steps everywhere.
    const unsigned seed = 36108;
    std::cout << "random edits, seed " << seed << "\n";
    std::mt19937 random(seed);
    // Gives 0 to count - 1. The count must not be 0, as count - 1 would wrap round to the largest
    // value.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Holds parts that must be refused in many places, among them an output and the unknown 9999,
    // so that both outcomes occur.
    const std::vector<int> assemblies = {
        power,     mediumPlate, large, medium, largeLeft, Assembly("CV-M1PNC10"), Assembly("MR-R2P40030A"),
        m_nOutput, 9999};
    RecordingPrompt prompts;
    int accepted = 0;
    for (int step = 0; step < 1000; ++step) {
        const TreeType tree = pick(2) == 0 ? TREE_CIRCUIT : TREE_CABINET;
        std::vector<CVoNode*> nodes;
        panel.GetTreeRoot(tree)->CollectChildren(nodes, true);
        // The root is added as a possible target, which also keeps the list from ever being empty.
        nodes.push_back(panel.GetTreeRoot(tree));
        CVoNode* target = nodes[pick(nodes.size())];
        std::vector<int> ids;
        // One to three draws with repetition. The list may name a node twice or together with its
        // own ancestor, or end up empty, as nodes with a negative ID are passed over.
        for (std::size_t n = 1 + pick(3); n > 0; --n) {
            const CVoNode* node = nodes[pick(nodes.size())];
            if (node->GetID() >= 0)
                ids.push_back(node->GetID());
        }
        // Copies stop where the panel has grown large, so that the run stays short.
        const bool grown = panel.GetComponents().size() > 250;
        // Above 250 components the draw is 0 or 1, which leaves only move and replace; neither is
        // a copy or an insertion.
        const std::size_t kind = pick(grown ? 2 : 4);
        const Bytes before = Store();
        const std::string shapes = Shape(Circuit()) + "\n" + Shape(Cabinet());
        bool result = false;
        const char* edit = "";
        switch (kind) {
        case 0:
            edit = "move";
            result = panel.DropFromClipboard(false, Components(ids), target, tree);
            break;
        case 1:
            edit = "replace";
            // An empty list tries a replacement with nothing selected.
            panel.SetSelectedId(ids.empty() ? ID_NONE : ids.front());
            result = panel.ReplaceSelectedPart(assemblies[pick(assemblies.size())], tree);
            break;
        case 2:
            edit = "copy";
            result = panel.DropFromClipboard(true, Components(ids), target, tree);
            break;
        default:
            edit = "insert";
            result = panel.DropFromClipboard(true, Assemblies({assemblies[pick(assemblies.size())]}), target, tree);
            break;
        }
        SCOPED_TRACE(step);
        std::string list;
        for (const int id : ids)
            list += std::to_string(id) + " ";
        if (result) {
            ++accepted;
            ExpectWholeTrees(panel, edit);
            // Nothing is left for the repair of a store: every component has the nodes it needs.
            const Bytes after = Store();
            ASSERT_EQ(Store(), after) << edit << " " << list << "to " << target->GetID() << " in " << tree << "\n"
                                      << shapes;
        } else {
            ASSERT_EQ(Store(), before) << edit << " " << list << "to " << target->GetID() << " in " << tree << "\n"
                                       << shapes << "\n"
                                       << Shape(Circuit()) << "\n"
                                       << Shape(Cabinet());
        }
        // Ends the run at the first step that failed an EXPECT or the tree check, because later
        // steps would only report the same damage again.
        if (HasFailure())
            break;
    }
    // Both outcomes were met often enough to mean something.
    EXPECT_GT(accepted, 100);
    // Of 1000 steps, between 101 and 899 must be accepted. Outside that range one of the two
    // checks above would hardly have been put to use.
    EXPECT_LT(accepted, 900);
}

// A replacement may not change which trees a component has nodes in, since those nodes would then
// be lacking or left over.
TEST_F(PanelReplacementTest, APartOfAnotherKindOfPlaceIsRefused)
{
    RecordingPrompt prompts;
    const Bytes before = Store();
    panel.SetSelectedId(Id("Q1"));
    // A breaker has a node in both trees, a plate none in the circuit tree, an output none in the
    // cabinet tree.
    EXPECT_FALSE(panel.ReplaceSelectedPart(mediumPlate, TREE_CIRCUIT));
    EXPECT_FALSE(panel.ReplaceSelectedPart(m_nOutput, TREE_CABINET));
    // Exactly two messages so far, one for each refused replacement of Q1.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>(2, LoadResString(IDS_ERR_REPLACEMENT_CHANGES_TREES))));
    panel.SetSelectedId(cabinet->GetID());
    EXPECT_FALSE(panel.ReplaceSelectedPart(power, TREE_CABINET));
    EXPECT_FALSE(panel.ReplaceAssemblyInComponents(panel.GetComponent(Id("Q1"))->GetAssemblyID(), mediumPlate));
    // For the replacement by assembly, false alone does not prove that nothing was changed, so the
    // bytes have to.
    EXPECT_EQ(Store(), before);
}
