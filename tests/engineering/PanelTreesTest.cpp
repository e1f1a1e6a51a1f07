/*
 * Tests how a panel's circuit tree and cabinet tree may be searched and rearranged, and with which
 * message a forbidden edit is turned down. The PanelTreesTest fixture rebuilds the same small
 * panel before each test: kinds of assemblies first, then components, then the nodes that show
 * those components by ID in one or both trees. Tests edit through the panel's own calls and
 * compare the outcome as a Shape string, while a RecordingPrompt collects the texts the user would
 * have seen. Refused edits are a table run by RefusedMoveTest: prepare, snapshot both trees, move,
 * then compare trees, messages and selection. Accepted edits and the single rules have tests of
 * their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/Panel.h"
#include "resources/StringTable.h"
#include "support/PanelFixture.h"
#include "support/RecordingPrompt.h"

namespace {

// Assemblies of the small panel below.
enum : std::uint16_t {
    // Assembly IDs start at 100, clear of the component IDs 0 to 14 used by the tests, so the two
    // kinds of number cannot be mistaken for each other in an expectation.
    kCabinet = 100,
    kFrontPlate = 110,       // cabinet type A, openings 35 mm and 17.50 mm, no maximum
    kFrontPlateTypeB = 111,  // cabinet type B
    kFrontPlateNoCutOuts = 112,
    kFrontPlateOfTwo = 114,  // as kFrontPlate, at most two devices
    kFrontPlateOfAny = 115,  // MaximumEquipments "0"
    kDuctLeft = 120,
    kDuctRight = 121,
    kDuctLow = 122,             // another height than the cabinet
    kInnerDuct = 130,           // as high as the cabinet's inner height
    kInnerDuctOtherText = 131,  // the same height written "900.00mm"
    kBusbar = 140,
    // Two of these fill the 35 mm opening exactly and one fills the 17.50 mm opening exactly,
    // which is what the boundary cases for space rely on.
    kBreaker = 150,      // 17.5 mm
    kWideBreaker = 151,  // 10 mm, with an additive part of 7.5 mm and one without record
    kFixedBreaker = 152,
    // Too wide for the 17.50 mm opening on its own, and too wide for the 35 mm one beside a
    // breaker: 17.5 + 20 = 37.5 mm.
    kBlock = 153,  // 20 mm
    kOutput = 160,
    kEndTerminal = 161,
    kDoorLamp = 162,
    kUnknownKind = 170,
};

// The components of the small panel.
enum : std::uint16_t { C0 = 0, F1, D2, E3, L4, D5, D6, Out7, T8 };

// Cabinet tree:                         Circuit tree:
//   C0 cabinet                            D2
//     F1 front plate                        D5
//       opening 35 mm: D2                 D6
//       opening 17.50 mm                    Out7
//     E3 external duct, left              T8 end terminal
//     L4 door lamp
//   D5, D6, T8 loose devices
class PanelTreesTest : public ::testing::Test {
public:
    // Runs before each test on a new fixture object, so no test sees another's edits. The order
    // matters: components refer to assemblies by ID, and nodes refer to components by ID.
    void SetUp() override
    {
        // Both widths are given whatever the number of openings; InnerWidth belongs to the opening
        // at index 0 and InnerWidth1 to the one at index 1. The count is held in a named string
        // because the pointer from c_str() must stay valid during the call of Kind.
        const auto plate = [&](std::uint16_t id, const char* cabinetType, int cutOuts, const char* maximum) {
            const std::string count = std::to_string(cutOuts);
            f.Kind(id, DEVTYPE_FRONT_PLATE,
                   {{"CabinetType", cabinetType},
                    {"NumberOfCutOuts", count.c_str()},
                    {"InnerWidth", "35.00mm"},
                    {"InnerWidth1", "17.50mm"},
                    {"MaximumEquipments", maximum}});
        };
        // The spelling of the two heights matters. Height "1000.00mm" has to agree with ducts
        // written "1000mm", whereas InnerHeight "900mm" agrees with kInnerDuct but not with the
        // same height written "900.00mm".
        f.Kind(kCabinet, DEVTYPE_CABINET, {{"CabinetType", "A"}, {"Height", "1000.00mm"}, {"InnerHeight", "900mm"}});
        plate(kFrontPlate, "A", 2, "");
        plate(kFrontPlateTypeB, "B", 2, "");
        plate(kFrontPlateNoCutOuts, "A", 0, "");
        plate(kFrontPlateOfTwo, "A", 2, "2");
        plate(kFrontPlateOfAny, "A", 2, "0");
        f.Kind(kDuctLeft, DEVTYPE_CABLE_DUCT_EXTERNAL, {{"Height", "1000mm"}, {"Position", "Left"}});
        f.Kind(kDuctRight, DEVTYPE_CABLE_DUCT_EXTERNAL, {{"Height", "1000mm"}, {"Position", "Right"}});
        // The position is Right while the cabinet's own duct E3 is on the left, so that the height
        // is the only thing left to object to.
        f.Kind(kDuctLow, DEVTYPE_CABLE_DUCT_EXTERNAL, {{"Height", "800mm"}, {"Position", "Right"}});
        f.Kind(kInnerDuct, DEVTYPE_CABLE_DUCT_INTERNAL, {{"Height", "900mm"}});
        f.Kind(kInnerDuctOtherText, DEVTYPE_CABLE_DUCT_INTERNAL, {{"Height", "900.00mm"}});
        f.Kind(kBusbar, DEVTYPE_BUSBAR);
        f.Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Width", "17.5mm"}});
        // Width and InnerWidth differ so that a test can tell which of them counts: with 10 mm the
        // total comes to 17.5 mm, with 30 mm it would be 37.5 mm.
        f.Kind(kWideBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Width", "30mm"}, {"InnerWidth", "10mm"}});
        f.AddPart("AUX", {{"Width", "7.5mm"}});
        // at() looks up an existing entry, so the assembly must have been made by Kind before its
        // extra part numbers are added.
        f.assemblies.at(kWideBreaker)->AddPartnumber("AUX");
        // No part of this number is added anywhere in the setup; the width test needs it to count
        // as 0 instead of failing.
        f.assemblies.at(kWideBreaker)->AddPartnumber("MISSING");
        f.Kind(kFixedBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Width", "17.5mm"}, {"PositionFixed", "on"}});
        f.Kind(kBlock, DEVTYPE_BLACK_BOX, {{"Width", "20mm"}});
        f.Kind(kOutput, DEVTYPE_OUTPUT);
        f.Kind(kEndTerminal, DEVTYPE_END_TERMINAL);
        f.Kind(kDoorLamp, DEVTYPE_LAMP_IN_DOOR);
        // Built from AddPart and AddAssembly because the device type here is a free text that
        // matches no known kind, where the other assemblies get one of the DEVTYPE values.
        f.AddPart("ODD", {{"DeviceType", "NoSuchKind"}});
        f.AddAssembly(kUnknownKind, "ODD");

        // Components in the order of their IDs, then their nodes.
        for (const auto& [id, assembly] : {std::pair{C0, kCabinet},
                                           {F1, kFrontPlate},
                                           {D2, kBreaker},
                                           {E3, kDuctLeft},
                                           {L4, kDoorLamp},
                                           {D5, kBreaker},
                                           {D6, kBreaker},
                                           {Out7, kOutput},
                                           {T8, kEndTerminal}})
            f.Put(id, assembly);
        // Hang returns the node it has just added, which is how the deeper levels are built. It
        // only adds a node: no placement rule is consulted, so tests also use it to create
        // forbidden arrangements.
        CVoNode& cabinet = PanelFixture::Hang(f.Cabinet(), C0);
        CVoNode& plateNode = PanelFixture::Hang(cabinet, F1);
        // The device hangs below an opening, not below the plate itself. Openings carry a shared
        // marker ID and no component, so they are told apart only by their position among the
        // plate's children.
        PanelFixture::Hang(PanelFixture::Hang(plateNode, ID_FRONT_PLATE_OPENING), D2);
        // Left empty, as index 1, so that the plate has one opening with a device and one without.
        PanelFixture::Hang(plateNode, ID_FRONT_PLATE_OPENING);
        for (const int id : {E3, L4})
            PanelFixture::Hang(cabinet, id);
        for (const int id : {D5, D6, T8})
            PanelFixture::Hang(f.Cabinet(), id);

        // D2, D5, D6 and T8 have a node in each tree, Out7 only in this one, and C0, F1, E3 and L4
        // only in the cabinet tree. The lookup tests depend on this split.
        PanelFixture::Hang(PanelFixture::Hang(f.Circuit(), D2), D5);
        PanelFixture::Hang(PanelFixture::Hang(f.Circuit(), D6), Out7);
        PanelFixture::Hang(f.Circuit(), T8);
    }

    // The index counts from 0 in the order the openings were hung, so 0 is the 35 mm one and 1 the
    // 17.50 mm one on F1.
    CVoNode& Opening(CVoNode& frontPlate, std::size_t index) { return *frontPlate.GetChild(index); }
    // The ID must have a node in the cabinet tree, because the pointer is dereferenced without a
    // check. Tests that expect no node call the panel's Find method directly.
    CVoNode& CabinetNode(int id) { return *f.panel.FindCabinetNode(id); }
    CVoNode& CircuitNode(int id) { return *f.panel.FindCircuitNode(id); }
    // Gives one string that changes whenever a node moves in either tree. Shape writes an ID
    // followed by its children in brackets, -1 for a root and o for an opening, so the untouched
    // panel reads "-1[2[5] 6[7] 8] / -1[0[1[o[2] o] 3 4] 5 6 8]".
    std::string Trees() { return Shape(f.Circuit()) + " / " + Shape(f.Cabinet()); }

    // Public because the free helpers and the prepare steps of the table reach the panel through a
    // PanelTreesTest reference, from outside the class.
    PanelFixture f;
};

TEST_F(PanelTreesTest, LookupsFindNodesOfTheirOwnTreeOnly)
{
    EXPECT_EQ(f.panel.GetTreeRoot(TREE_CIRCUIT), &f.Circuit());
    EXPECT_EQ(f.panel.GetTreeRoot(TREE_CABINET), &f.Cabinet());
    // This panel has only two trees; asking for another kind must give null, not one of the
    // existing roots.
    EXPECT_EQ(f.panel.GetTreeRoot(TREE_INSTALLATION), nullptr);
    EXPECT_EQ(f.panel.FindCircuitNode(Out7)->GetParent(), f.panel.FindCircuitNode(D6));
    EXPECT_EQ(f.panel.FindCabinetNode(Out7), nullptr);
    EXPECT_EQ(f.panel.FindCircuitNode(C0), nullptr);
    // The parent in the cabinet tree is the opening, so code looking for the front plate of a
    // device has to climb two levels.
    EXPECT_EQ(f.panel.FindCabinetNode(D2)->GetParent()->GetID(), ID_FRONT_PLATE_OPENING);

    EXPECT_EQ(f.panel.GetComponentId(f.panel.GetComponent(D6)), D6);
    // A component that was never put into the panel has no ID there, and gets the same -1 as a
    // null pointer.
    CVoComponent stranger;
    EXPECT_EQ(f.panel.GetComponentId(&stranger), -1);
    EXPECT_EQ(f.panel.GetComponentId(nullptr), -1);

    EXPECT_TRUE(f.panel.HasOutputChild(&CircuitNode(D6)));
    // D2 does have a child, D5, but that is a breaker; having children is not enough.
    EXPECT_FALSE(f.panel.HasOutputChild(&CircuitNode(D2)));
    EXPECT_FALSE(f.panel.HasOutputChild(nullptr));
}

TEST_F(PanelTreesTest, NodesAreCollectedByIdInTreeOrderRootIncluded)
{
    std::vector<CVoNode*> nodes;
    // The IDs are asked for out of order on purpose. The circuit tree is walked parent before
    // child, 2 5 6 7 8, which yields D5, Out7, T8; C0 has no node there and is skipped without an
    // error.
    f.panel.CollectNodesById({T8, D5, Out7, C0}, nodes, TREE_CIRCUIT);
    EXPECT_EQ(nodes, (std::vector<CVoNode*>{&CircuitNode(D5), &CircuitNode(Out7), &CircuitNode(T8)}));

    nodes.clear();
    // The root's own ID is ID_NONE, so asking for that ID collects the root, ahead of all nodes
    // below it.
    f.panel.CollectNodesById({ID_NONE, D2}, nodes, TREE_CABINET);
    EXPECT_EQ(nodes, (std::vector<CVoNode*>{&f.Cabinet(), &CabinetNode(D2)}));

    nodes.clear();
    f.panel.CollectNodesById({D2}, nodes, TREE_CATEGORY);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(PanelTreesTest, TheSelectedNodeMovesAmongItsSiblings)
{
    EXPECT_EQ(f.panel.GetSelectedNode(TREE_CIRCUIT), nullptr);
    // With nothing selected there is no node to move, and the call reports false.
    EXPECT_FALSE(f.panel.MoveSelectedUp(TREE_CIRCUIT));

    // The selection is one component ID shared by the trees, not a node pointer; each tree looks
    // up its own node for it.
    f.panel.SetSelectedId(D6);
    EXPECT_EQ(f.panel.GetSelectedNode(TREE_CIRCUIT), &CircuitNode(D6));
    EXPECT_EQ(f.panel.GetSelectedNode(TREE_CABINET), &CabinetNode(D6));
    EXPECT_EQ(f.panel.GetSelectedNode(TREE_INSTALLATION), nullptr);
    EXPECT_TRUE(f.panel.MoveSelectedUp(TREE_CIRCUIT));
    // D6 started as the second child of the root, so one step makes it the first and a second step
    // has nowhere to go. Its child 7 travels with it.
    EXPECT_FALSE(f.panel.MoveSelectedUp(TREE_CIRCUIT));
    EXPECT_EQ(Shape(f.Circuit()), "-1[6[7] 2[5] 8]");
    // Moves only the cabinet node: the order 0 5 6 8 becomes 0 5 8 6, and D6 is then last. The
    // earlier move in the circuit tree left this order alone.
    EXPECT_TRUE(f.panel.MoveSelectedDown(TREE_CABINET));
    EXPECT_FALSE(f.panel.MoveSelectedDown(TREE_CABINET));
    EXPECT_EQ(Shape(f.Cabinet()), "-1[0[1[o[2] o] 3 4] 5 8 6]");

    // Lifted nodes hold ID_NONE, openings -3: neither is ever the selection.
    PanelFixture::Hang(f.Circuit(), ID_NONE);
    // A node with this ID now hangs below the root, so a plain search by ID would find something;
    // the lookup must still answer null.
    f.panel.SetSelectedId(ID_NONE);
    EXPECT_EQ(f.panel.GetSelectedNode(TREE_CIRCUIT), nullptr);
    f.panel.SetSelectedId(ID_FRONT_PLATE_OPENING);
    EXPECT_EQ(f.panel.GetSelectedNode(TREE_CABINET), nullptr);
}

TEST_F(PanelTreesTest, StandardMaterialIsAskedByAssemblyId)
{
    f.panel.AddStandardMaterial(kCabinet);
    EXPECT_TRUE(f.panel.IsStandardMaterial(kCabinet));
    EXPECT_FALSE(f.panel.IsStandardMaterial(kFrontPlate));
    EXPECT_FALSE(f.panel.IsStandardMaterial(-1));
    // This is 65636, whose low 16 bits are 100 again. The answer must be false, so the ID may not
    // be cut down to 16 bits before it is compared.
    EXPECT_FALSE(f.panel.IsStandardMaterial(kCabinet + 0x10000));
}

TEST_F(PanelTreesTest, MovingANodeUnderAnotherReplacesItByACopyOfItsBranch)
{
    // After the move this pointer serves only for comparing addresses. The node it named has been
    // replaced, so anything that needs the node must use the returned pointer or look the ID up
    // again.
    CVoNode* feeder = &CircuitNode(D2);
    CVoNode* moved = f.panel.MoveNodeUnder(feeder, &CircuitNode(T8));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, feeder);
    EXPECT_EQ(moved, f.panel.FindCircuitNode(D2));
    EXPECT_EQ(moved->GetParent(), &CircuitNode(T8));
    // The copied child must point to the copied parent; a link to the replaced node would break
    // every later climb from child to root.
    EXPECT_EQ(moved->GetChild(0)->GetParent(), moved);
    EXPECT_EQ(Shape(f.Circuit()), "-1[6[7] 8[2[5]]]");

    RecordingPrompt prompts;
    EXPECT_EQ(f.panel.MoveNodeUnder(nullptr, &f.Circuit()), nullptr);
    EXPECT_EQ(f.panel.MoveNodeUnder(moved, nullptr), nullptr);
    EXPECT_EQ(f.panel.MoveNodeUnder(&f.Circuit(), &CircuitNode(D6)), nullptr);
    EXPECT_EQ(Shape(f.Circuit()), "-1[6[7] 8[2[5]]]");
    // Three calls were refused but only one message was shown, so a null result does not imply
    // that the user has been told why.
    EXPECT_EQ(prompts.Count(), 1u);
}

// The node used to be freed with its old place before its copy was appended, so a parent inside
// its own branch was gone by then.
TEST_F(PanelTreesTest, MovingANodeIntoItsOwnBranchIsRefusedAndChangesNothing)
{
    RecordingPrompt prompts;
    const std::string before = Trees();
    // The three cases differ in depth: a direct child as the target, the node itself, and an
    // opening two levels below the moved cabinet.
    EXPECT_EQ(f.panel.MoveNodeUnder(&CircuitNode(D2), &CircuitNode(D5)), nullptr);
    EXPECT_EQ(f.panel.MoveNodeUnder(&CircuitNode(D6), &CircuitNode(D6)), nullptr);
    EXPECT_EQ(f.panel.MoveNodeUnder(&CabinetNode(C0), &Opening(CabinetNode(F1), 1)), nullptr);
    EXPECT_EQ(Trees(), before);
    const std::string message = LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{message, message, message}));
    // Comparing loaded text with loaded text would pass even if the table held a wrong string; the
    // literal pins the wording and the language.
    EXPECT_EQ(message, "Non permesso il rilascio di nodo dentro la sua propria diramazione- Errore");
}

TEST_F(PanelTreesTest, DeviceWidthsAddTheAdditivePartsAndOpeningsMeasureInInternalUnits)
{
    // Place makes the component and hangs its node in one step, unlike Put, which makes only the
    // component, and Hang, which adds only the node.
    f.Place(f.Cabinet(), 9, kWideBreaker);
    // Internal units are thousandths of a millimetre: 17.5 mm gives 17500.
    EXPECT_EQ(f.panel.GetNodeDeviceWidth(&CabinetNode(D2)), 17500);
    // InnerWidth 10 mm, then the additive's Width (its InnerWidth is 0); no record counts 0.
    EXPECT_EQ(f.panel.GetNodeDeviceWidth(&CabinetNode(9)), 17500);
    // What is not a device in an opening measures 0 instead of failing: the cabinet, an opening,
    // which has no component, and null.
    EXPECT_EQ(f.panel.GetNodeDeviceWidth(&CabinetNode(C0)), 0);
    EXPECT_EQ(f.panel.GetNodeDeviceWidth(&Opening(CabinetNode(F1), 0)), 0);
    EXPECT_EQ(f.panel.GetNodeDeviceWidth(nullptr), 0);

    CVoNode& narrow = Opening(CabinetNode(F1), 1);
    // The question is whether the present contents fit, not whether another device would. Empty is
    // true; one breaker gives 17500 of 17500 and is still true; adding component 9 gives 35000 and
    // is false.
    EXPECT_TRUE(f.panel.OpeningHasSpace(&narrow));
    PanelFixture::Hang(narrow, D5);
    EXPECT_TRUE(f.panel.OpeningHasSpace(&narrow));
    PanelFixture::Hang(narrow, 9);
    EXPECT_FALSE(f.panel.OpeningHasSpace(&narrow));
    EXPECT_FALSE(f.panel.OpeningHasSpace(nullptr));
}

TEST_F(PanelTreesTest, TheCircuitRuleCountsTheNodeBeforeAndAfterItHangs)
{
    // Only the component is made here. The rule looks up the kind of device by the node's ID, so
    // the loose node below needs a component but no place in a tree.
    f.Put(9, kOutput);
    CVoNode loose(9);
    std::string message;
    // D6 already has its output; D5 has no children.
    EXPECT_FALSE(f.panel.CheckCircuitTreeDrop(&CircuitNode(D6), &loose, message));
    EXPECT_EQ(message, "Posizionamento non corretto di un nodo di connessione - Errore");
    EXPECT_TRUE(f.panel.CheckCircuitTreeDrop(&CircuitNode(D5), &loose, message));
    // A passed check empties the text left by the refusal before it, so a message variable can be
    // reused from call to call.
    EXPECT_TRUE(message.empty());
    CVoNode& hung = PanelFixture::Hang(CircuitNode(D5), 9);
    // The output now counts among D5's children and is also the node being checked. It must be
    // counted once, as the only child, or a correct tree would be refused after the drop.
    EXPECT_TRUE(f.panel.CheckCircuitTreeDrop(&CircuitNode(D5), &hung, message));
    EXPECT_EQ(Shape(f.Circuit()), "-1[2[5[9]] 6[7] 8]");

    // The root takes anything, even a cabinet part; the combination rule names it.
    CVoNode cabinet(C0);
    EXPECT_TRUE(f.panel.CheckCircuitTreeDrop(&f.Circuit(), &cabinet, message));
    // This check takes assembly IDs, not component IDs, and ID_NONE stands for the root as the
    // parent.
    EXPECT_FALSE(f.panel.CheckCircuitCombination(ID_NONE, kCabinet, message));
    EXPECT_EQ(message, "Il materiale non deve essere dispositivo quadro");
    EXPECT_TRUE(f.panel.CheckCircuitCombination(ID_NONE, kBreaker, message));
    EXPECT_FALSE(f.panel.CheckCircuitCombination(kBreaker, kCabinet, message));
    // Refused with no text, as is the unknown assembly 999 below. Callers must go by the return
    // value; an empty message does not mean the combination is allowed.
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(f.panel.CheckCircuitCombination(kBreaker, 999, message));
    EXPECT_TRUE(message.empty());
}

TEST_F(PanelTreesTest, BranchRulesCheckTheParentAndEveryChild)
{
    std::string message;
    EXPECT_TRUE(f.panel.CheckBranchRules(&CircuitNode(D6), TREE_CIRCUIT, message));
    // Places a breaker beside the output Out7, past all checks. The violation lies among the
    // children of D6, so checking D6 has to look below it.
    PanelFixture::Hang(CircuitNode(D6), D5);
    EXPECT_FALSE(f.panel.CheckBranchRules(&CircuitNode(D6), TREE_CIRCUIT, message));
    EXPECT_EQ(message, LoadResString(IDS_ERR_CONNECTION_NODE_PLACEMENT));

    // A device that grew wider than its opening: the opening, not only its plate, is measured.
    EXPECT_TRUE(f.panel.CheckBranchRules(&CabinetNode(D2), TREE_CABINET, message));
    // Turns D2 from 17.5 mm into 20 mm where it hangs. With D6 added, the 35 mm opening holds 37.5
    // mm, so the tree breaks a rule although no panel move was made.
    f.panel.GetComponent(D2)->SetAssemblyID(kBlock);
    PanelFixture::Hang(Opening(CabinetNode(F1), 0), D6);
    EXPECT_FALSE(f.panel.CheckBranchRules(&CabinetNode(D2), TREE_CABINET, message));
    EXPECT_EQ(message, LoadResString(IDS_ERR_OPENING_WITHOUT_SPACE));
    // A front plate answers for the devices in its openings.
    EXPECT_FALSE(f.panel.CheckBranchRules(&CabinetNode(F1), TREE_CABINET, message));
    EXPECT_EQ(message, LoadResString(IDS_ERR_OPENING_WITHOUT_SPACE));
    // There are no rules for this tree, so the check passes even while the same branch fails in
    // the cabinet tree.
    EXPECT_TRUE(f.panel.CheckBranchRules(&CabinetNode(C0), TREE_INSTALLATION, message));
}

// One refused edit: what is added first, then the move of the IDs below the target (a component
// ID, ID_NONE for the root) in that tree, and the text the user is shown.
struct RefusedMove {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // May be null when the basic panel is enough; the test checks before calling it.
    std::function<void(PanelTreesTest&)> prepare;
    int target;
    std::vector<int> ids;
    TreeType tree;
    // Empty means that the move must be refused without showing anything, not that the text is
    // left unchecked.
    std::string message;
};

// The second base adds the parameter to an existing fixture, so the table cases run on the same
// panel and SetUp as the plain tests.
class RefusedMoveTest : public PanelTreesTest, public ::testing::WithParamInterface<RefusedMove> {};

TEST_P(RefusedMoveTest, IsRefusedWithItsMessageAndBothTreesAreRestored)
{
    const RefusedMove& move = GetParam();
    if (move.prepare)
        move.prepare(*this);
    // Taken after the preparation, so that extra components belong to the state that the refused
    // move has to restore.
    const std::string before = Trees();
    CVoNode* root = f.panel.GetTreeRoot(move.tree);
    // Looked up only now because some targets, such as 9, exist only once the preparation has run.
    CVoNode* target = move.target == ID_NONE ? root : root->FindNode(move.target);
    ASSERT_NE(target, nullptr);
    // An accepted move selects its target, so the selection is set beforehand and must still be T8
    // after the refusal.
    f.panel.SetSelectedId(T8);

    RecordingPrompt prompts;
    EXPECT_FALSE(f.panel.MoveNodesInto(target, move.ids, move.tree));
    // The whole list is compared, so a second message for the same refusal would fail the test as
    // well.
    EXPECT_EQ(prompts.Texts(),
              move.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{move.message});
    EXPECT_EQ(Trees(), before);
    EXPECT_EQ(f.panel.GetSelectedId(), T8);
}

// Called while googletest builds the parameter list, before any SetUp has run, so the string
// lookup cannot rely on anything the fixture prepares.
std::string Text(int id) { return LoadResString(id); }

// Extra components from ID 9 on, the next the panel hands out.
void PutLoose(PanelTreesTest& t, std::uint16_t id, std::uint16_t assembly, TreeType tree = TREE_CABINET)
{
    // The basic panel uses 0 to 8. A case that adds more than one component continues with 10 and
    // 11, without gaps.
    t.f.Place(*t.f.panel.GetTreeRoot(tree), id, assembly);
}

void PutInCabinet(PanelTreesTest& t, std::uint16_t id, std::uint16_t assembly)
{
    // For parts that must already be in the cabinet before the tested move, such as the earlier of
    // two ducts.
    t.f.Place(*t.f.panel.FindCabinetNode(C0), id, assembly);
}

// Each case should break just the rule it names, so widths and positions are chosen with what F1
// and C0 already hold. The 20 mm block fits neither opening of F1: beside D2 it makes 37.5 of 35
// mm, and alone it exceeds 17.50 mm. In the last case D5 fits beside D2 at exactly 35 mm, then the
// block fits nowhere, and D5 must return to its old place too. The closing lambda turns the name
// field into the test name.
INSTANTIATE_TEST_SUITE_P(
    TreeRules, RefusedMoveTest,
    ::testing::Values(
        RefusedMove{"DeviceBesideAnOutput",
                    nullptr,
                    D6,
                    {D5},
                    TREE_CIRCUIT,
                    "Posizionamento non corretto di un nodo di connessione - Errore"},
        RefusedMove{"OutputBesideADevice",
                    [](auto& t) { PutLoose(t, 9, kOutput, TREE_CIRCUIT); },
                    D2,
                    {9},
                    TREE_CIRCUIT,
                    Text(IDS_ERR_CONNECTION_NODE_PLACEMENT)},
        RefusedMove{"DeviceBelowAnOutput",
                    [](auto& t) { PutLoose(t, 9, kOutput, TREE_CIRCUIT); },
                    9,
                    {D5},
                    TREE_CIRCUIT,
                    Text(IDS_ERR_CONNECTION_NODE_PLACEMENT)},
        RefusedMove{"DeviceBelowAnEndTerminal",
                    nullptr,
                    T8,
                    {D5},
                    TREE_CIRCUIT,
                    "Posizionamento non corretto di un morsetto terminale - Errore"},
        RefusedMove{"UnknownKind",
                    [](auto& t) { PutLoose(t, 9, kUnknownKind, TREE_CIRCUIT); },
                    D5,
                    {9},
                    TREE_CIRCUIT,
                    "Errore- combinazione sconosciuta!"},
        RefusedMove{"NodeWithoutComponentIsRefusedSilently",
                    [](auto& t) { PanelFixture::Hang(t.f.Circuit(), 9); },
                    D5,
                    {9},
                    TREE_CIRCUIT,
                    ""},
        RefusedMove{"IntoItsOwnBranch", nullptr, D5, {D2}, TREE_CIRCUIT, Text(IDS_ERR_DROP_INTO_OWN_BRANCH)},
        RefusedMove{"CabinetOntoItsOwnFrontPlate", nullptr, F1, {C0}, TREE_CABINET, Text(IDS_ERR_DROP_INTO_OWN_BRANCH)},
        RefusedMove{"NoNodeOfTheIds", nullptr, D5, {ID_NONE, 99}, TREE_CIRCUIT, ""},
        RefusedMove{"IntoItsOwnOpening", nullptr, D2, {C0}, TREE_CABINET, Text(IDS_ERR_DROP_INTO_OWN_BRANCH)},
        RefusedMove{"CabinetIntoACabinet",
                    [](auto& t) { PutLoose(t, 9, kCabinet); },
                    C0,
                    {9},
                    TREE_CABINET,
                    "Operazione di spostamento non autorizzata per un Quadro"},
        // The assembly rule runs before the node rule, which compares the same values (37004).
        RefusedMove{"FrontPlateOfAnotherCabinetType",
                    [](auto& t) { PutLoose(t, 9, kFrontPlateTypeB); },
                    C0,
                    {9},
                    TREE_CABINET,
                    "Materiale non montabile su questa piastra frontale"},
        RefusedMove{"FrontPlateOnAFrontPlate",
                    [](auto& t) { PutLoose(t, 9, kFrontPlate); },
                    F1,
                    {9},
                    TREE_CABINET,
                    "Piastra frontale valida solo per il quadro"},
        RefusedMove{"ThirdExternalDuct",
                    [](auto& t) {
                        // With E3 on the left this makes two ducts, the permitted number. The
                        // third one shares the position Right, yet the text about the number is
                        // expected, so the count is reported ahead of the position.
                        PutInCabinet(t, 9, kDuctRight);
                        PutLoose(t, 10, kDuctRight);
                    },
                    C0,
                    {10},
                    TREE_CABINET,
                    "Al massimo condotto per due cavi esterni per ogni quadro"},
        RefusedMove{"SecondExternalDuctAtTheSamePosition",
                    [](auto& t) { PutLoose(t, 9, kDuctLeft); },
                    C0,
                    {9},
                    TREE_CABINET,
                    "Condotto cavo esterno con la stessa posizione non possibile..."},
        RefusedMove{"ExternalDuctOfAnotherHeight",
                    [](auto& t) { PutLoose(t, 9, kDuctLow); },
                    C0,
                    {9},
                    TREE_CABINET,
                    "L'altezza del condotto del cavo esterno non corrisponde all'altezza del quadro..."},
        RefusedMove{"ExternalDuctOnAFrontPlate",
                    [](auto& t) { PutLoose(t, 9, kDuctRight); },
                    F1,
                    {9},
                    TREE_CABINET,
                    "Condotto cavo esterno valido solo per quadro"},
        RefusedMove{"SecondInternalDuct",
                    [](auto& t) {
                        // Both inner ducts have the cabinet's inner height as the same text, so
                        // the height rule has no objection and only the count can refuse the
                        // second.
                        PutInCabinet(t, 9, kInnerDuct);
                        PutLoose(t, 10, kInnerDuct);
                    },
                    C0,
                    {10},
                    TREE_CABINET,
                    "Al massimo un condotto per un cavo interno per ogni quadro"},
        // The heights are compared as the texts they are written in.
        RefusedMove{"InternalDuctHeightWrittenOtherwise",
                    [](auto& t) { PutLoose(t, 9, kInnerDuctOtherText); },
                    C0,
                    {9},
                    TREE_CABINET,
                    "L'altezza del condotto del cavo interno non corrisponde all'altezza interna del quadro"},
        RefusedMove{"InternalDuctOnAFrontPlate",
                    [](auto& t) { PutLoose(t, 9, kInnerDuct); },
                    F1,
                    {9},
                    TREE_CABINET,
                    "Condotto cavo interno valido solo per quadro"},
        RefusedMove{"BusbarOnAFrontPlate",
                    [](auto& t) { PutLoose(t, 9, kBusbar); },
                    F1,
                    {9},
                    TREE_CABINET,
                    LoadResString(IDS_ERR_BUSBAR_OUTSIDE_CABINET)},
        RefusedMove{"DeviceWhosePositionIsFixed",
                    [](auto& t) { PutLoose(t, 9, kFixedBreaker); },
                    F1,
                    {9},
                    TREE_CABINET,
                    LoadResString(IDS_ERR_POSITION_FIXED)},
        RefusedMove{"DeviceWiderThanEveryOpening",
                    [](auto& t) { PutLoose(t, 9, kBlock); },
                    F1,
                    {9},
                    TREE_CABINET,
                    "L'apertura della piastra frontale non ha lo spazio richiesto..."},
        // The first opening is full, the second would hold a third device on a plate of two.
        RefusedMove{"MoreDevicesThanThePlateTakes",
                    [](auto& t) {
                        // The plate is hung with its two openings but no devices; the last
                        // argument is the number of opening nodes to create.
                        CVoNode& plate = t.f.PlaceFrontPlate(*t.f.panel.FindCabinetNode(C0), 9, kFrontPlateOfTwo, 2);
                        // Two breakers take 2 x 17.5 = 35 mm, all of the first opening. D5 would
                        // fit the second by width, but as the third device it exceeds the plate's
                        // maximum of 2.
                        t.f.Place(*plate.GetChild(0), 10, kBreaker);
                        t.f.Place(*plate.GetChild(0), 11, kBreaker);
                    },
                    9,
                    {D5},
                    TREE_CABINET,
                    "Numero massimo di materiali violato..."},
        RefusedMove{"DeviceBelowADevice",
                    nullptr,
                    D5,
                    {D6},
                    TREE_CABINET,
                    "Tipo di posizionamento non autorizzato in Albero Quadro!"},
        RefusedMove{"FrontPlateWithoutOpenings",
                    [](auto& t) { t.f.PlaceFrontPlate(t.f.Cabinet(), 9, kFrontPlateNoCutOuts, 0); },
                    9,
                    {D5},
                    TREE_CABINET,
                    LoadResString(IDS_ERR_NO_OPENINGS)},
        // Of several nodes the first refusal undoes them all, each back in its old place.
        RefusedMove{"SeveralNodesOfWhichOneIsRefused",
                    [](auto& t) { PutLoose(t, 9, kCabinet); },
                    C0,
                    {9, D5},
                    TREE_CABINET,
                    Text(IDS_ERR_CABINET_NOT_MOVABLE)},
        RefusedMove{"SeveralDevicesOfWhichTheLastFitsNowhere",
                    [](auto& t) { PutLoose(t, 9, kBlock); },
                    F1,
                    {D5, 9},
                    TREE_CABINET,
                    Text(IDS_ERR_OPENING_WITHOUT_SPACE)}),
    [](const ::testing::TestParamInfo<RefusedMove>& info) { return std::string(info.param.name); });

// The counterpart to the refusal table: moves that must succeed, show no message, and leave the
// selection on the target instead of on the moved nodes.
TEST_F(PanelTreesTest, AcceptedMovesStayAndSelectTheTarget)
{
    RecordingPrompt prompts;
    // An output as the only child.
    f.Place(f.Circuit(), 9, kOutput);
    EXPECT_TRUE(f.panel.MoveNodesInto(&CircuitNode(D5), {9}, TREE_CIRCUIT));
    EXPECT_EQ(f.panel.GetSelectedId(), D5);
    // Several nodes in tree order, below the root.
    EXPECT_TRUE(f.panel.MoveNodesInto(&f.Circuit(), {T8, D5}, TREE_CIRCUIT));
    // D5 takes its new child 9 along. Both nodes are appended to the root in tree order, 5 before
    // 8, although the list names T8 first; T8 was already below the root and still goes to the
    // end.
    EXPECT_EQ(Shape(f.Circuit()), "-1[2 6[7] 5[9] 8]");
    // The target was the root, whose ID is ID_NONE, so the panel ends up with nothing selected.
    EXPECT_EQ(f.panel.GetSelectedId(), ID_NONE);

    // A busbar in the cabinet, and below the cabinet-tree root.
    f.Place(f.Cabinet(), 10, kBusbar);
    std::string message;
    // A busbar is accepted loose below the root and inside the cabinet, while the table above has
    // it refused on a front plate.
    EXPECT_TRUE(f.panel.CheckCabinetTreeDrop(&f.Cabinet(), &CabinetNode(10), message));
    EXPECT_TRUE(f.panel.MoveNodesInto(&CabinetNode(C0), {10}, TREE_CABINET));
    EXPECT_TRUE(prompts.Empty());
}

// The rule used to compare the duct with the first duct of the cabinet, which for the first one
// is itself, so a cabinet with a left and a right duct was refused.
TEST_F(PanelTreesTest, TwoExternalDuctsAtDifferentPositionsAreAccepted)
{
    RecordingPrompt prompts;
    f.Place(f.Cabinet(), 9, kDuctRight);
    // The new duct is on the right and E3 on the left, with equal heights, so neither the count,
    // the position nor the height stands against it.
    EXPECT_TRUE(f.panel.MoveNodesInto(&CabinetNode(C0), {9}, TREE_CABINET));
    std::string message;
    // The rule is asked from three sides, each duct and then the cabinet, since the outcome must
    // not depend on which duct comes first. The streamed message shows the reason if a check
    // fails.
    EXPECT_TRUE(f.panel.CheckBranchRules(&CabinetNode(E3), TREE_CABINET, message)) << message;
    EXPECT_TRUE(f.panel.CheckBranchRules(&CabinetNode(9), TREE_CABINET, message)) << message;
    EXPECT_TRUE(f.panel.CheckBranchRules(&CabinetNode(C0), TREE_CABINET, message)) << message;
    EXPECT_TRUE(prompts.Empty());
    // The same position is still refused, from either duct.
    f.panel.GetComponent(9)->SetProperty("Position", "Left");
    // The property set on component 9 overrides the Right of its part for that component alone, so
    // both ducts are now on the left.
    EXPECT_FALSE(f.panel.CheckBranchRules(&CabinetNode(E3), TREE_CABINET, message));
    EXPECT_EQ(message, LoadResString(IDS_ERR_EXTERNAL_DUCT_SAME_POSITION));
    EXPECT_FALSE(f.panel.CheckBranchRules(&CabinetNode(9), TREE_CABINET, message));
}

TEST_F(PanelTreesTest, DevicesGoIntoTheFirstOpeningThatTakesThem)
{
    RecordingPrompt prompts;
    // 17.5 mm fills the narrow opening exactly once the wide one is full.
    f.Place(Opening(CabinetNode(F1), 0), 9, kBreaker);
    // D2 and 9 already use 35 of 35 mm, so D5 has to pass on to the second opening, where 17.5 mm
    // against "17.50mm" must count as a fit.
    EXPECT_TRUE(f.panel.MoveNodesInto(&CabinetNode(F1), {D5}, TREE_CABINET));
    EXPECT_EQ(Shape(CabinetNode(F1)), "1[o[2 9] o[5]]");
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PanelTreesTest, SeveralDevicesFillTheOpeningThatHasRoom)
{
    RecordingPrompt prompts;
    // A plate with maximum "0" keeps the number of devices out of play, leaving width as the only
    // limit.
    CVoNode& plate = f.PlaceFrontPlate(CabinetNode(C0), 9, kFrontPlateOfAny, 2);
    // Set on the component, these widths replace those of the assembly. 10 mm is too narrow for
    // any breaker, and 52.5 mm takes exactly three: 3 x 17.5.
    f.panel.GetComponent(9)->SetProperty("InnerWidth", "10mm");
    f.panel.GetComponent(9)->SetProperty("InnerWidth1", "52.5mm");
    for (std::uint16_t id = 10; id < 14; ++id)
        f.Place(f.Cabinet(), id, kBreaker);
    // The first opening must be passed over for every node. The devices land as 10 11 12, the
    // order of the tree, not the 12 10 11 of the list.
    EXPECT_TRUE(f.panel.MoveNodesInto(&plate, {12, 10, 11}, TREE_CABINET));
    EXPECT_EQ(Shape(plate), "9[o o[10 11 12]]");
    EXPECT_TRUE(prompts.Empty());

    // A fourth does not fit: it goes back, the three stay.
    EXPECT_FALSE(f.panel.MoveNodesInto(&plate, {13}, TREE_CABINET));
    EXPECT_EQ(Shape(plate), "9[o o[10 11 12]]");
    // Device 13 is back as the last child of the root, and the three from the earlier, separate
    // call are not undone with it.
    EXPECT_EQ(Shape(f.Cabinet()), "-1[0[1[o[2] o] 3 4 9[o o[10 11 12]]] 5 6 8 13]");
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_OPENING_WITHOUT_SPACE)}));
}

TEST_F(PanelTreesTest, AMaximumOfZeroOrNoneTakesAnyNumberOfDevices)
{
    RecordingPrompt prompts;
    // One opening is hung although the assembly names two; the helper follows its own argument.
    CVoNode& plate = f.PlaceFrontPlate(CabinetNode(C0), 9, kFrontPlateOfAny, 1);
    f.panel.GetComponent(9)->SetProperty("InnerWidth", "1000mm");
    for (std::uint16_t id = 10; id < 15; ++id)
        f.Place(f.Cabinet(), id, kBreaker);
    // Five breakers need 87.5 mm of the 1000 mm set above, so only a limit on the number could
    // stop them, and a maximum of "0" must not act as one.
    EXPECT_TRUE(f.panel.MoveNodesInto(&plate, {10, 11, 12, 13, 14}, TREE_CABINET));
    EXPECT_EQ(plate.GetChild(0)->GetChildCount(), 5u);
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PanelTreesTest, InsertedNodesAreCheckedAgainstTheParentAndTheFirstRefusalIsShown)
{
    RecordingPrompt prompts;
    // D5 has no children in the circuit tree, so D6 raises no conflict there.
    EXPECT_TRUE(f.panel.CheckInsertedNodes(&CircuitNode(D5), {&CircuitNode(D6)}, TREE_CIRCUIT));
    // D6 already has its output, so D5 cannot join it. Two nodes are passed but a single text is
    // expected, so the user is not shown a message per node.
    EXPECT_FALSE(f.panel.CheckInsertedNodes(&CircuitNode(D6), {&CircuitNode(D5), &CircuitNode(T8)}, TREE_CIRCUIT));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_CONNECTION_NODE_PLACEMENT)}));
    // The same pair that the circuit tree refuses passes here, because this tree has no placement
    // rules.
    EXPECT_TRUE(f.panel.CheckInsertedNodes(&CircuitNode(D6), {&CircuitNode(D5)}, TREE_CATEGORY));
}

}  // namespace
