/*
 * Tests the panel model: its stored record, its repair on loading, and the way components and
 * their nodes are added, deleted and copied. A component is kept under its ID, and nodes in a
 * circuit tree and a cabinet tree refer to it by that ID, so most tests change one side and then
 * compare component IDs with the child IDs of both trees. Record tests build the bytes by hand, in
 * the exact order the panel reads them, and load them. The other tests work on the fixture's panel
 * or a fresh one, using a few fixed kinds of assembly. IDs are handed out lowest first, which is
 * why literal IDs can be expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "platform/Archive.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/ObjectRecord.h"
#include "support/PanelOfKinds.h"
#include "support/RecordBytes.h"
#include "support/ScopedResString.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using TestBytes::RecordBytes;

// Read from the string table, so the expected text follows the resource and is not repeated here.
const std::string kRepairMessage = LoadResString(IDS_REPAIR_INVALID_NODES);

// The record of a node as a child in a list: the class (new the first time) and the fields.
// The node class gets number 3 after the panel's class and object, 1 in a body read directly.
struct NodeBytes {
    // Only a reference: nodes are written into the caller's record between its other fields, so
    // that record has to outlive this helper.
    RecordBytes& bytes;
    int classNumber = 3;
    bool classKnown = false;

    // Writes one node without its children. The caller must write exactly nChildren nodes straight
    // after it, each followed by its own children, because the reader takes the tree depth first.
    void Node(int nID, std::size_t nChildren)
    {
        // A class is written by name once and afterwards by its number with the top bit set, so
        // class number 3 becomes 0x8003.
        if (classKnown)
            bytes.Word(static_cast<std::uint16_t>(0x8000 | classNumber));
        else
            bytes.NewClass("CVoNode", 1);
        classKnown = true;
        bytes.Int32s({nID, 1}).Count(nChildren);
    }
};

class PanelTest : public PanelOfKinds {
protected:
    // Records name their classes as text, so the classes have to be registered before the first
    // test loads one.
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

// The small panel: a breaker (0) feeding an output (1), the breaker in the cabinet tree, the
// panel's name and one cabinet type as standard material. Without the header it is the body
// that a panel's own Serialize reads, numbered from 1.
Bytes SmallPanelRecord(bool bHeader = true)
{
    RecordBytes bytes;
    // Classes and objects share one numbering. The header uses 1 for the panel class and 2 for the
    // panel, so the node class gets 3; without the header it gets 1.
    const int first = bHeader ? 3 : 1;
    if (bHeader)
        bytes.NewClass("CVoPanel", 2);
    NodeBytes nodes{bytes, first};
    // The root is written as bare fields with no class in front, unlike its children, which go
    // through Node. ID_NONE marks it as belonging to no component.
    bytes.Int32s({ID_NONE, 1}).Count(1);
    nodes.Node(0, 1);
    nodes.Node(1, 0);
    bytes.Int32s({ID_NONE, 1}).Count(1);
    nodes.Node(0, 0);
    bytes.Map({{"PanelName", "Quadro 1"}});
    bytes.Count(2);
    bytes.Word(0).NewClass("CVoComponent", 2).Int32(kBreaker).Map({{"DeviceName", "Q1"}});
    // The component class comes after the node class and three nodes, hence first + 4. With the
    // header the node class is 3, the nodes are 4, 5 and 6, and the component class is 7. Adding a
    // node to this record shifts that number.
    bytes.Word(1).Word(static_cast<std::uint16_t>(0x8000 | (first + 4))).Int32(kOutput).Map({});
    bytes.Count(1).Word(kCabinet).Word(0);
    return bytes.bytes();
}

}  // namespace

TEST_F(PanelTest, IsAPanelObjectOfSchemaTwoWithItsStartValues)
{
    EXPECT_EQ(panel.GetObjectType(), OBJECT_PANEL);
    EXPECT_STREQ(panel.GetRuntimeClass().m_lpszClassName, "CVoPanel");
    EXPECT_EQ(panel.GetRuntimeClass().m_nSchema, 2u);
    // Both roots exist in an empty panel, so callers can use them without adding anything first.
    // The installation tree is not one of the panel's own, and asking for it gives null.
    EXPECT_EQ(Circuit().GetID(), ID_NONE);
    EXPECT_EQ(Cabinet().GetID(), ID_NONE);
    EXPECT_EQ(panel.GetSelectedId(), ID_NONE);
    EXPECT_EQ(panel.GetDimensionOffset1(), 50000);
    EXPECT_EQ(panel.GetDimensionOffset2(), 50000);
    EXPECT_EQ(panel.GetDimensionOverhang(), 7500);
    EXPECT_TRUE(panel.GetComponents().empty());
    EXPECT_EQ(panel.GetTreeRoot(TREE_INSTALLATION), nullptr);
}

TEST_F(PanelTest, RecordOfASmallPanelMatchesItsGoldenBytes)
{
    const Bytes record = SmallPanelRecord();
    const auto loaded = LoadObjectRecord<CVoPanel>(record);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetProperty("PanelName"), "Quadro 1");
    EXPECT_EQ(ComponentIds(*loaded), (std::vector<int>{0, 1}));
    EXPECT_EQ(loaded->GetComponent(0)->GetDeviceName(), "Q1");
    EXPECT_EQ(ChildIds(*loaded->GetTreeRoot(TREE_CIRCUIT)), (std::vector<int>{0}));
    EXPECT_EQ(ChildIds(*loaded->FindCircuitNode(0)), (std::vector<int>{1}));
    // The record holds no parent, only child counts, so this link has to be made while reading.
    EXPECT_EQ(loaded->FindCircuitNode(1)->GetParent(), loaded->FindCircuitNode(0));
    EXPECT_EQ(ChildIds(*loaded->GetTreeRoot(TREE_CABINET)), (std::vector<int>{0}));
    EXPECT_EQ(loaded->GetStandardMaterial(), (StandardMaterialSet{kCabinet}));
    // Loading repairs the panel, and repair reports what it removes. No prompt means that both
    // components were accepted as valid.
    EXPECT_TRUE(prompts.Empty());

    // Storing must give back the same bytes, which pins the order of fields, the class numbering
    // and the order of the components.
    EXPECT_EQ(StoreObjectRecord(*loaded), record);
    // The same bytes are kept as a file, which the fuzz seeds and other readers can take.
    ExpectMatchesGoldenBytes(std::filesystem::path(PLANTORA_FIXTURES) / "records" / "panel-small.bin",
                             std::string(record.begin(), record.end()));
}

TEST_F(PanelTest, RecordCutShortThrowsAndLeavesThePanelAsItWas)
{
    // Serialize is called directly on an existing panel here, so the body is used without the
    // class header.
    const Bytes body = SmallPanelRecord(false);
    {
        // Reading the full body first shows that it is valid, so the exceptions below come from
        // the missing end and not from a bad record.
        Archive whole{std::span<const std::uint8_t>(body)};
        CVoPanel read;
        read.Serialize(whole);
        EXPECT_EQ(read.GetComponents().size(), 2u);
    }
    // The old content differs from the record in name, components and standard material, so even a
    // partial takeover would be noticed.
    const int breaker = Add(kBreaker);
    panel.SetProperty("PanelName", "Vecchio");
    panel.AddStandardMaterial(kFrontPlate);
    // Tries each length from 0 to one byte short of the full body, which puts the cut inside every
    // field in turn. The panel may therefore take over new data only once everything has been
    // read.
    for (std::size_t size = 0; size < body.size(); ++size) {
        SCOPED_TRACE(size);
        Archive ar{std::span<const std::uint8_t>(body.data(), size)};
        EXPECT_THROW(panel.Serialize(ar), ArchiveException);
        EXPECT_EQ(panel.GetProperties(), (PropertyMap{{"PanelName", "Vecchio"}}));
        EXPECT_EQ(ComponentIds(panel), (std::vector<int>{breaker}));
        EXPECT_EQ(ChildIds(Circuit()), (std::vector<int>{breaker}));
        EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{breaker}));
        EXPECT_EQ(panel.GetStandardMaterial(), (StandardMaterialSet{kFrontPlate}));
    }
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PanelTest, SchemaOneOpeningsBecomeFrontPlateOpeningsInTheCabinetTreeOnly)
{
    // In schema 1 an opening of a front plate was stored as -2. Loading turns that into
    // ID_FRONT_PLATE_OPENING, but only in the cabinet tree; the same number in the circuit tree is
    // kept.
    RecordBytes bytes;
    bytes.NewClass("CVoPanel", 1);
    NodeBytes nodes{bytes};
    // Circuit: the breaker with a stray -2 below it, which stays as it is.
    bytes.Int32s({ID_NONE, 1}).Count(1);
    nodes.Node(0, 1);
    nodes.Node(-2, 0);
    // Cabinet: a front plate with two openings, the breaker in the first.
    bytes.Int32s({ID_NONE, 1}).Count(1);
    nodes.Node(1, 2);
    nodes.Node(-2, 1);
    nodes.Node(0, 0);
    nodes.Node(-2, 0);
    bytes.Map({});
    bytes.Count(2);
    bytes.Word(0).NewClass("CVoComponent", 2).Int32(kBreaker).Map({});
    // The panel takes numbers 1 and 2, the node class 3 and the six nodes 4 to 9, so the component
    // class is 10, written as 0x800A.
    bytes.Word(1).Word(0x800A).Int32(kFrontPlate).Map({});
    bytes.Count(0);

    const auto loaded = LoadObjectRecord<CVoPanel>(bytes.bytes());
    ASSERT_NE(loaded, nullptr);
    const CVoNode* plate = loaded->FindCabinetNode(1);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(ChildIds(*plate), (std::vector<int>{ID_FRONT_PLATE_OPENING, ID_FRONT_PLATE_OPENING}));
    // Only the ID of the opening changes; the breaker hanging in it stays where it was.
    EXPECT_EQ(ChildIds(*plate->GetChild(0)), (std::vector<int>{0}));
    EXPECT_EQ(ChildIds(*loaded->FindCircuitNode(0)), (std::vector<int>{-2}));
    EXPECT_TRUE(prompts.Empty());

    // A record of schema 2 is taken as it is.
    const Bytes stored = StoreObjectRecord(*loaded);
    const auto again = LoadObjectRecord<CVoPanel>(stored);
    EXPECT_EQ(ChildIds(*again->FindCabinetNode(1)), (std::vector<int>{ID_FRONT_PLATE_OPENING, ID_FRONT_PLATE_OPENING}));
}

TEST_F(PanelTest, RepairRemovesInvalidComponentsWithOneMessageAndLeavesTheirNodes)
{
    RecordBytes bytes;
    bytes.NewClass("CVoPanel", 2);
    NodeBytes nodes{bytes};
    // Circuit: 0 (assembly gone), 1 (no cabinet node), 2 (valid), 3 (output), 4 (end terminal).
    bytes.Int32s({ID_NONE, 1}).Count(5);
    for (const int id : {0, 1, 2, 3, 4})
        nodes.Node(id, 0);
    bytes.Int32s({ID_NONE, 1}).Count(2);
    nodes.Node(0, 0);
    nodes.Node(2, 0);
    bytes.Map({});
    bytes.Count(7);
    bytes.Word(0).NewClass("CVoComponent", 2).Int32(kMissing).Map({});
    const std::pair<int, int> others[] = {{1, kBreaker},     {2, kBreaker}, {3, kOutput},
                                          {4, kEndTerminal}, {5, kOrphan},  {6, kFrontPlate}};
    // The node class is 3 and the seven nodes are 4 to 10, which makes the component class 11,
    // written as 0x800B. Component 0 introduced the class, so the rest refer to it.
    for (const auto& [id, assembly] : others)
        bytes.Word(static_cast<std::uint16_t>(id)).Word(0x800B).Int32(assembly).Map({});
    bytes.Count(0);

    const auto loaded = LoadObjectRecord<CVoPanel>(bytes.bytes());
    ASSERT_NE(loaded, nullptr);
    // 6 is a front plate without its cabinet node.
    EXPECT_EQ(ComponentIds(*loaded), (std::vector<int>{2, 3, 4, 5}));
    // Components 0, 1 and 6 are removed, yet there is a single message. Outputs, end terminals and
    // orphan accessories are valid without a cabinet node, so 3, 4 and 5 remain.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{kRepairMessage}));
    // Nodes 0 and 1 still stand in the circuit tree although their components are gone. Together
    // with components 2 to 5 they block 0 to 5, so the lowest free ID is 6.
    EXPECT_EQ(ChildIds(*loaded->GetTreeRoot(TREE_CIRCUIT)), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ChildIds(*loaded->GetTreeRoot(TREE_CABINET)), (std::vector<int>{0, 2}));

    // The IDs the stale nodes hold are not handed out again, so a new component cannot inherit
    // them.
    EXPECT_EQ(loaded->GetFreeComponentId(), 6);
    // A second repair finds nothing to remove, so it must not prompt again.
    loaded->Repair();
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(PanelTest, PowerLossDefaultsOnlyWhereThePowerLossCalculationExists)
{
    // The panel name is part of this list, so comparing the whole map also shows that the panel's
    // own property survives beside the defaults.
    const std::vector<std::pair<std::string, std::string>> defaults = {
        {"AmbientTemperature", "25.00"},  {"ApplicationTemperature", "45.00"}, {"OperatingTemperature", "20.00"},
        {"PanelName", "Quadro 1"},        {"PowerLossAutomaticMode", "On"},    {"SizeOfInternalCores", "6.00mm"},
        {"SizeOfSupplyCores", "10.00mm"},
    };
    struct Case {
        const char* language;
        bool temperatureSet;
        bool defaultsExpected;
    };
    // Defaults appear for ENG and DAN only. An application temperature that is already set keeps
    // all of them out, so the last case ends with 30.00 and the name, not with a mixture.
    for (const Case& c : {Case{"ENG", false, true}, Case{"DAN", false, true}, Case{"ITA", false, false},
                          Case{"GER", false, false}, Case{"ENG", true, false}}) {
        SCOPED_TRACE(std::string(c.language) + (c.temperatureSet ? " with temperature" : ""));
        // Overrides the language code until the end of this round of the loop, so storing and
        // loading both run under it and the next case starts from the normal text.
        ScopedResString language(IDS_LANGUAGE_CODE, c.language);
        CVoPanel fresh;
        fresh.SetProperty("PanelName", "Quadro 1");
        if (c.temperatureSet)
            fresh.SetProperty("ApplicationTemperature", "30.00");
        const auto loaded = LoadObjectRecord<CVoPanel>(StoreObjectRecord(fresh));
        PropertyMap expected;
        if (c.defaultsExpected)
            expected = PropertyMap(defaults.begin(), defaults.end());
        else if (c.temperatureSet)
            expected = {{"ApplicationTemperature", "30.00"}, {"PanelName", "Quadro 1"}};
        else
            expected = {{"PanelName", "Quadro 1"}};
        EXPECT_EQ(loaded->GetProperties(), expected);
    }
}

TEST_F(PanelTest, CloneCopiesDataButNotSelectionOrPages)
{
    const int breaker = Add(kBreaker);
    AddBelow(breaker, kOutput);
    panel.SetProperty("PanelName", "Quadro 1");
    panel.AddStandardMaterial(kCabinet);
    panel.SetSelectedId(breaker);

    const auto copy = panel.Clone();
    EXPECT_EQ(copy->GetProperties(), panel.GetProperties());
    EXPECT_EQ(ComponentIds(*copy), ComponentIds(panel));
    // The objects must differ while their properties are equal: the copy owns its components, and
    // changing one panel leaves the other alone.
    EXPECT_NE(copy->GetComponent(breaker), panel.GetComponent(breaker));
    EXPECT_EQ(copy->GetComponent(breaker)->GetPropertyMap(), panel.GetComponent(breaker)->GetPropertyMap());
    EXPECT_EQ(ChildIds(*copy->GetTreeRoot(TREE_CIRCUIT)), ChildIds(Circuit()));
    EXPECT_EQ(ChildIds(*copy->FindCircuitNode(breaker)), (std::vector<int>{1}));
    // Parent links have to point into the copy. A link to a node of the source panel would dangle
    // once that panel is destroyed.
    EXPECT_EQ(copy->FindCircuitNode(1)->GetParent(), copy->FindCircuitNode(breaker));
    EXPECT_EQ(ChildIds(*copy->GetTreeRoot(TREE_CABINET)), ChildIds(Cabinet()));
    EXPECT_EQ(copy->GetStandardMaterial(), panel.GetStandardMaterial());
    EXPECT_EQ(copy->GetSelectedId(), ID_NONE);
    EXPECT_TRUE(copy->GetCircuitPages().empty());
}

// AddComponent creates the component in each of these cases, even when it returns null. What it
// returns is the node in the requested tree, so null can mean that the kind has no node there or
// that the tree is not one of the two. A breaker added for the installation tree still gets both
// its nodes. A front plate gets its openings only when it is added for the cabinet tree.
TEST_F(PanelTest, AddComponentMakesTheNodesOfEachKind)
{
    struct Case {
        const char* name;
        int assembly;
        TreeType tree;
        bool excludeEndTerminals;
        bool resultExpected;
        bool circuitNode;
        bool cabinetNode;
        std::size_t openings;
    };
    const Case cases[] = {
        {"orphan accessory", kOrphan, TREE_CABINET, false, false, false, false, 0},
        {"front plate, cabinet tree", kFrontPlate, TREE_CABINET, false, true, false, true, 3},
        {"front plate, circuit tree", kFrontPlate, TREE_CIRCUIT, false, false, false, true, 0},
        {"breaker, circuit tree", kBreaker, TREE_CIRCUIT, false, true, true, true, 0},
        {"breaker, other tree", kBreaker, TREE_INSTALLATION, false, false, true, true, 0},
        {"output", kOutput, TREE_CIRCUIT, false, true, true, false, 0},
        {"output, cabinet tree", kOutput, TREE_CABINET, false, false, true, false, 0},
        {"short circuit", kShortCircuit, TREE_CIRCUIT, false, true, true, false, 0},
        {"end terminal", kEndTerminal, TREE_CABINET, false, true, true, true, 0},
        {"end terminal, excluded", kEndTerminal, TREE_CABINET, true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is read while the component is added, so it is set first. An excluded end
        // terminal keeps its circuit node but gets no cabinet node.
        properties["GeneralExcludeEndTerminals"] = c.excludeEndTerminals ? "On" : "Off";
        CVoPanel fresh;
        CVoNode* node = fresh.AddComponent(c.assembly, c.tree);
        ASSERT_EQ(ComponentIds(fresh), (std::vector<int>{0}));
        EXPECT_EQ(node != nullptr, c.resultExpected);
        const CVoNode* circuit = fresh.FindCircuitNode(0);
        const CVoNode* cabinet = fresh.FindCabinetNode(0);
        EXPECT_EQ(circuit != nullptr, c.circuitNode);
        EXPECT_EQ(cabinet != nullptr, c.cabinetNode);
        if (node != nullptr) {
            EXPECT_EQ(node, c.tree == TREE_CIRCUIT ? circuit : cabinet);
        }
        if (cabinet != nullptr) {
            // Round brackets build a vector of c.openings equal entries; braces would make a list
            // of two values instead.
            EXPECT_EQ(ChildIds(*cabinet), std::vector<int>(c.openings, ID_FRONT_PLATE_OPENING));
        }
    }
}

TEST_F(PanelTest, AddComponentNamesTheNewComponent)
{
    const int breaker = Add(kBreaker);
    const int terminal = Add(kEndTerminal);
    const int output = Add(kOutput);
    // New devices get a letter with a question mark in place of a number. A breaker uses its
    // device name, an end terminal the separate TerminalName property.
    EXPECT_EQ(panel.GetComponent(breaker)->GetDeviceName(), "Q?");
    EXPECT_EQ(panel.GetComponent(terminal)->GetProperty("TerminalName"), "X?");
    EXPECT_EQ(panel.GetComponent(breaker)->GetProperty("TerminalName"), "");
    // An output gets its kind's values.
    EXPECT_EQ(panel.GetComponent(output)->GetProperty("NumberOfConnections"), "0");
    EXPECT_EQ(panel.GetComponent(output)->GetProperty("Power"), "0.00W");

    // In this mode a new device name starts with a minus sign.
    properties["GeneralFunctionLocationMode"] = "On";
    EXPECT_EQ(panel.GetComponent(Add(kBreaker))->GetDeviceName(), "-Q?");
}

TEST_F(PanelTest, AddComponentPlacesTheCircuitNodeByTheSelection)
{
    // The IDs run from feeder 0, branch 1, the two outputs 2 and 3, to next 4, loose 5 and
    // stranger 6. Outputs have no cabinet node, so 2 and 3 are missing from the cabinet list at
    // the end.
    const int feeder = Add(kBreaker);
    const int branch = AddBelow(feeder, kBreaker);
    EXPECT_EQ(ChildIds(*panel.FindCircuitNode(feeder)), (std::vector<int>{branch}));

    // An output goes to the root when the selected node already has children.
    const int outputAtRoot = AddBelow(feeder, kOutput);
    EXPECT_EQ(panel.FindCircuitNode(outputAtRoot)->GetParent(), &Circuit());
    // Under a childless node it is the node's only child.
    const int output = AddBelow(branch, kOutput);
    EXPECT_EQ(ChildIds(*panel.FindCircuitNode(branch)), (std::vector<int>{output}));
    // Nothing else joins a node that feeds an output.
    const int next = AddBelow(branch, kBreaker);
    EXPECT_EQ(panel.FindCircuitNode(next)->GetParent(), &Circuit());
    // Without a selection, or with a selection the tree does not hold, the root.
    const int loose = AddBelow(ID_NONE, kBreaker);
    EXPECT_EQ(panel.FindCircuitNode(loose)->GetParent(), &Circuit());
    const int stranger = AddBelow(1234, kBreaker);
    EXPECT_EQ(panel.FindCircuitNode(stranger)->GetParent(), &Circuit());
    // Cabinet nodes always go to the root.
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{feeder, branch, next, loose, stranger}));
}

TEST_F(PanelTest, OpeningCountsAreCappedAndNegativeOnesGiveNone)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"0", 0}, {"-4", 0}, {"", 0}, {"64", 64}, {"65", MaxFrontPlateOpenings}, {"2147483647", MaxFrontPlateOpenings},
    };
    for (const auto& [count, expected] : cases) {
        SCOPED_TRACE(count);
        // The number of openings is read from the assembly as text when the plate is added, so it
        // is changed beforehand. Empty and negative text give none, and the cap keeps a value like
        // 2147483647 from creating that many nodes.
        assemblies.at(kFrontPlate)->SetProperty("NumberOfCutOuts", count);
        CVoPanel fresh;
        const CVoNode* plate = fresh.AddComponent(kFrontPlate, TREE_CABINET);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->GetChildCount(), expected);
    }
}

TEST_F(PanelTest, ComponentIdsAreTheLowestFreeOnes)
{
    EXPECT_EQ(panel.GetFreeComponentId(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Add(kBreaker), i);
    // Deleting through either tree frees the ID. After 3 is deleted from 0 to 5 the gap is filled
    // first, before 6 would be used; deleting 2 through its cabinet node then frees 2.
    panel.DeleteComponentNode(panel.FindCircuitNode(3));
    EXPECT_EQ(panel.GetFreeComponentId(), 3);
    EXPECT_EQ(Add(kBreaker), 3);
    panel.DeleteComponentNode(panel.FindCabinetNode(2));
    EXPECT_EQ(panel.GetFreeComponentId(), 2);
}

TEST_F(PanelTest, IdsOfComponentsRemovedWithoutTheirNodesAreNotHandedOutAgain)
{
    // An output has no cabinet node, so removing its assembly destroys only the component.
    const int breaker = Add(kBreaker);
    const int output = AddBelow(breaker, kOutput);
    // The component with ID 1 goes but its circuit node stays, so 1 counts as taken and the next
    // breaker gets 2.
    panel.RemoveAssembly(kOutput);
    EXPECT_EQ(panel.GetComponent(output), nullptr);
    EXPECT_EQ(ChildIds(*panel.FindCircuitNode(breaker)), (std::vector<int>{output}));

    const int next = Add(kBreaker);
    EXPECT_EQ(next, 2);
    // The new component has exactly one node in each tree.
    std::vector<int> ids;
    Circuit().CollectIds(ids);
    // Had ID 1 been handed out again, the new breaker would have shared it with the stale node and
    // been found twice.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), next), 1);

    // Deleting through the nodes prunes the stale node, and its ID is free again.
    panel.DeleteComponentNode(panel.FindCircuitNode(breaker));
    // Breaker 0 and the stale node 1 are both gone and only 2 is in use, so 0 is given out first
    // and then 1.
    EXPECT_EQ(panel.GetFreeComponentId(), 0);
    EXPECT_EQ(Add(kBreaker), 0);
    EXPECT_EQ(panel.GetFreeComponentId(), 1);
}

TEST_F(PanelTest, AllIdsTakenMakesAddingAndCopyingFailCleanly)
{
    // 65536 orphan accessories need no node, so a record can hold them all.
    RecordBytes bytes;
    bytes.NewClass("CVoPanel", 2);
    bytes.Int32s({ID_NONE, 1}).Count(0).Int32s({ID_NONE, 1}).Count(0).Map({});
    // IDs are stored as 16-bit words, so 0x10000 components use each value from 0 to 0xFFFF.
    bytes.Count(0x10000);
    for (int id = 0; id < 0x10000; ++id) {
        bytes.Word(static_cast<std::uint16_t>(id));
        // There are no nodes in this record, so the component class follows the panel's 1 and 2 as
        // number 3, written as 0x8003.
        if (id == 0)
            bytes.NewClass("CVoComponent", 2);
        else
            bytes.Word(0x8003);
        bytes.Int32(kOrphan).Map({});
    }
    bytes.Count(0);
    const auto full = LoadObjectRecord<CVoPanel>(bytes.bytes());
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(full->GetComponents().size(), 0x10000u);

    // With no ID left the answer is -1. Callers must test for it before making a component or a
    // node, which the unchanged counts and empty trees below confirm.
    EXPECT_EQ(full->GetFreeComponentId(), -1);
    EXPECT_EQ(full->AddComponent(kBreaker, TREE_CIRCUIT), nullptr);
    full->InsertComponent(kBreaker);
    EXPECT_EQ(full->GetComponents().size(), 0x10000u);
    EXPECT_TRUE(full->GetTreeRoot(TREE_CIRCUIT)->GetChildren().empty());
    EXPECT_TRUE(full->GetTreeRoot(TREE_CABINET)->GetChildren().empty());

    // ID 0 names a component that the panel does hold, so this is not the case of a stale node.
    CVoNode orphan(0);
    EXPECT_EQ(full->CopyComponentNode(&orphan, TREE_CABINET), nullptr);
    EXPECT_EQ(full->GetComponents().size(), 0x10000u);
}

TEST_F(PanelTest, DeletingABreakerThroughItsCircuitNodeTakesItsOutput)
{
    const int breaker = Add(kBreaker);
    const int output = AddBelow(breaker, kOutput);
    const int other = Add(kBreaker);

    // Through the circuit node the whole fed branch is meant, so the output goes with its breaker,
    // and the breaker's cabinet node goes too.
    panel.DeleteComponentNode(panel.FindCircuitNode(breaker));
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{other}));
    EXPECT_EQ(ChildIds(Circuit()), (std::vector<int>{other}));
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{other}));
    EXPECT_EQ(panel.FindCircuitNode(output), nullptr);
}

TEST_F(PanelTest, DeletingABreakerThroughItsCabinetNodeLiftsItsOutput)
{
    const int breaker = Add(kBreaker);
    const int output = AddBelow(breaker, kOutput);
    const int other = Add(kBreaker);

    // Through the cabinet node only the device itself is meant. Its output has no cabinet node and
    // survives; it moves to the end of the circuit root, behind the other breaker.
    panel.DeleteComponentNode(panel.FindCabinetNode(breaker));
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{output, other}));
    EXPECT_EQ(ChildIds(Circuit()), (std::vector<int>{other, output}));
    EXPECT_TRUE(panel.FindCircuitNode(output)->GetChildren().empty());
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{other}));
}

TEST_F(PanelTest, DeletingAFrontPlateLiftsTheDevicesInItsOpenings)
{
    const int feeder = Add(kBreaker);
    const int first = AddBelow(feeder, kBreaker);
    const int second = Add(kBreaker);
    CVoNode* plate = panel.AddComponent(kFrontPlate, TREE_CABINET);
    const int plateId = plate->GetID();
    ASSERT_EQ(plate->GetChildCount(), 3u);
    // The devices hang in the first and third opening.
    plate->GetChild(0)->AddChild(Cabinet().RemoveChild(panel.FindCabinetNode(first)));
    // RemoveChild hands over the detached node and AddChild takes it, so a device never has two
    // cabinet nodes during the move.
    plate->GetChild(2)->AddChild(Cabinet().RemoveChild(panel.FindCabinetNode(second)));

    panel.DeleteComponentNode(panel.FindCabinetNode(plateId));
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{feeder, first, second}));
    // The openings vanish with the plate, and their devices return to the cabinet root in the
    // order of the openings.
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{feeder, first, second}));
    EXPECT_EQ(panel.FindCabinetNode(ID_FRONT_PLATE_OPENING), nullptr);
    // The circuit tree does not change, because a front plate has no node there and the devices
    // were not deleted.
    EXPECT_EQ(ChildIds(*panel.FindCircuitNode(feeder)), (std::vector<int>{first}));
    EXPECT_EQ(ChildIds(Circuit()), (std::vector<int>{feeder, second}));
}

TEST_F(PanelTest, DeletingRemovesOrphanAccessoriesAndTheirStandardMaterial)
{
    const int breaker = Add(kBreaker);
    Add(kOrphan);
    panel.AddStandardMaterial(kOrphan);
    panel.AddStandardMaterial(kCabinet);
    CStringArray types;
    panel.CollectOrphanAccessoryTypes(types);
    EXPECT_EQ(types, (CStringArray{"P4"}));

    // A null node changes nothing, and the orphan accessory is not cleaned up either: both
    // components are still there.
    panel.DeleteComponentNode(nullptr);
    EXPECT_EQ(panel.GetComponents().size(), 2u);
    // A real deletion also sweeps out orphan accessories and takes their type from the standard
    // material. The cabinet type is no orphan and stays.
    panel.DeleteComponentNode(panel.FindCircuitNode(breaker));
    EXPECT_TRUE(panel.GetComponents().empty());
    EXPECT_EQ(panel.GetStandardMaterial(), (StandardMaterialSet{kCabinet}));
}

TEST_F(PanelTest, DeletingAStaleNodePrunesItAndLiftsWhatSurvivesBelowIt)
{
    const int feeder = Add(kBreaker);
    const int fed = AddBelow(feeder, kBreaker);
    // A node whose component is gone, with the branch below it.
    CVoNode* stale = Circuit().AddChild(std::make_unique<CVoNode>(40));
    // The circuit tree is now the root, then 40, the feeder and the fed breaker, each below the
    // one before.
    stale->AddChild(Circuit().RemoveChild(panel.FindCircuitNode(feeder)));

    panel.DeleteComponentNode(stale);
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{feeder, fed}));
    // Each survivor gets its own childless node, in depth-first order.
    EXPECT_EQ(ChildIds(Circuit()), (std::vector<int>{feeder, fed}));
    // The lifted branch is flattened, so the feeder no longer holds the breaker it fed.
    EXPECT_TRUE(panel.FindCircuitNode(feeder)->GetChildren().empty());
}

TEST_F(PanelTest, RemoveAssemblyDeletesTheLastMatchOfTheCabinetTree)
{
    const int first = Add(kBreaker);
    const int second = Add(kBreaker);
    // Of several matches the last one is returned, so removing an assembly takes the most recently
    // added of two equal breakers.
    EXPECT_EQ(panel.FindNodeOfAssembly(&Cabinet(), kBreaker, nullptr), panel.FindCabinetNode(second));
    EXPECT_EQ(panel.FindNodeOfAssembly(&Cabinet(), kCabinet, nullptr), nullptr);
    panel.RemoveAssembly(kBreaker);
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{first}));
    EXPECT_EQ(ChildIds(Circuit()), (std::vector<int>{first}));
    // An assembly without a node in the panel leaves everything as it was.
    panel.RemoveAssembly(kCabinet);
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{first}));
}

TEST_F(PanelTest, CopyComponentNodeCopiesAFrontPlateWithItsDevices)
{
    CVoNode* plate = panel.AddComponent(kFrontPlate, TREE_CABINET);
    const int device = Add(kBreaker);
    plate->GetChild(1)->AddChild(Cabinet().RemoveChild(panel.FindCabinetNode(device)));
    panel.GetComponent(device)->SetProperty("RatedCurrent", "16");

    // The plate is 0 and the breaker 1, so the copies get 2 for the plate and 3 for the breaker.
    // The copy is returned without a parent: the caller owns it and has to attach it.
    const std::unique_ptr<CVoNode> copy = panel.CopyComponentNode(panel.FindCabinetNode(0), TREE_CABINET);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), 2);
    EXPECT_EQ(copy->GetParent(), nullptr);
    ASSERT_EQ(ChildIds(*copy), std::vector<int>(3, ID_FRONT_PLATE_OPENING));
    EXPECT_EQ(ChildIds(*copy->GetChild(1)), (std::vector<int>{3}));
    // The component's properties are copied along with the node, including the rated current set
    // above.
    EXPECT_EQ(panel.GetComponent(3)->GetProperty("RatedCurrent"), "16");
    EXPECT_EQ(panel.GetComponent(3)->GetDeviceName(), "Q?");
    // The copied device gets its circuit node at the root; the plate none.
    EXPECT_EQ(ChildIds(Circuit()), (std::vector<int>{device, 3}));
    // Nothing has attached the copied plate, so the cabinet root still holds only the original.
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{0}));

    // Copied for the circuit tree, a breaker's cabinet node goes to the root; an output's none.
    const int output = AddBelow(device, kOutput);
    const std::unique_ptr<CVoNode> branch = panel.CopyComponentNode(panel.FindCircuitNode(device), TREE_CIRCUIT);
    ASSERT_NE(branch, nullptr);
    // The output added just before took 4, so the copied breaker gets 5 and its output 6.
    EXPECT_EQ(branch->GetID(), 5);
    EXPECT_EQ(ChildIds(*branch), (std::vector<int>{6}));
    EXPECT_EQ(panel.GetComponent(6)->GetAssemblyID(), panel.GetComponent(output)->GetAssemblyID());
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{0, 5}));

    // Copying works for the circuit and cabinet trees only. A node without a component gives null
    // as well.
    EXPECT_EQ(panel.CopyComponentNode(panel.FindCircuitNode(device), TREE_PROJECT), nullptr);
    CVoNode stale(77);
    EXPECT_EQ(panel.CopyComponentNode(&stale, TREE_CIRCUIT), nullptr);
    // IDs 0 to 6 make seven components, so the failed copies have left nothing behind.
    EXPECT_EQ(panel.GetComponents().size(), 7u);
}

TEST_F(PanelTest, InsertComponentLeavesTheNodeAtTheRootUnlessPlacementIsManual)
{
    const int cabinet = Add(kCabinet);
    // The selected cabinet could be taken as the place for the new breaker, so this shows that the
    // selection does not draw either node away from the root.
    panel.SetSelectedId(cabinet);
    panel.InsertComponent(kBreaker);
    EXPECT_EQ(panel.FindCabinetNode(1)->GetParent(), &Cabinet());
    EXPECT_EQ(panel.FindCircuitNode(1)->GetParent(), &Circuit());
}

TEST_F(PanelTest, StandardMaterialKeepsIdsAndDropsCabinetParts)
{
    for (const std::uint16_t id : {kBreaker, kCabinet, kFrontPlate, kMissing})
        panel.AddStandardMaterial(id);
    // The material is a set, so adding the breaker twice leaves one entry.
    panel.AddStandardMaterial(kBreaker);
    // Cabinets and front plates count as cabinet parts. An ID whose assembly no longer exists
    // cannot be classed as one, so kMissing stays.
    panel.RemoveCabinetStandardMaterial();
    EXPECT_EQ(panel.GetStandardMaterial(), (StandardMaterialSet{kBreaker, kMissing}));
}

TEST_F(PanelTest, PropertiesAndComponentValues)
{
    EXPECT_EQ(panel.GetProperty("PanelName"), "");
    panel.SetProperty("PanelName", "A");
    panel.SetProperty("PanelName", "B");
    EXPECT_EQ(panel.GetProperty("PanelName"), "B");

    const int breaker = Add(kBreaker);
    panel.SetComponentProperty(breaker, "RatedCurrent", "25");
    // No component has ID 55, so this call must pass without effect and without creating one.
    panel.SetComponentProperty(55, "RatedCurrent", "25");
    EXPECT_EQ(panel.GetComponent(breaker)->GetProperty("RatedCurrent"), "25");
    // These values lie just outside the ID range of 0 to 0xFFFF. Cut down to 16 bits, 0x10000
    // would become 0 and wrongly find the breaker.
    EXPECT_EQ(panel.GetComponent(-1), nullptr);
    EXPECT_EQ(panel.GetComponent(0x10000), nullptr);
    panel.SetSelectedId(breaker);
    panel.ResetSelection();
    EXPECT_EQ(panel.GetSelectedId(), ID_NONE);
}
