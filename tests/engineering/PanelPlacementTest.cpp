/*
 * Builds a small panel of two cabinets and a circuit tree, then has it list its devices in
 * placement order and write placement keys as properties on the components. The order to use is
 * itself a property of the panel, compared with texts from the string table, here the Italian
 * ones. Tests set that property through one helper, which also checks that sorting leaves both
 * trees as they were. Where a test expects "-1" for a place that was not found, it resets the keys
 * first, since the reset writes that value. Later edits of the trees show how order and keys
 * follow a device to its new place.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/Panel.h"
#include "resources/StringTable.h"
#include "support/PanelFixture.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedResString.h"

namespace {

// Assembly IDs, which SetUp ties to device types. The two plate assemblies let a test read from
// FrontPlateTypeID which kind of plate a device was found on.
enum : std::uint16_t {
    kCabinet = 100,
    kPlateA = 110,
    kPlateB = 111,
    kDuct = 120,
    kBreaker = 150,
    kDoorLamp = 162,
    kOutput = 160,
    kEndTerminal = 161,
    kShortCircuit = 163,
};

// Cabinet tree:                          Circuit tree (ImplementationType):
//   C0 cabinet                             D3 B
//     F1 plate A: [D3 D4] [D5]               D4 A
//     F2 plate B: [D6]                         Out14
//     L7 door lamp                               T15 end terminal
//     E8 duct                              D5 B
//   C9 cabinet                               D6 A
//     F10 plate A: [D11]                   D11 C
//     L12 door lamp                        D13 A
//   D13 device not yet placed              L7, L12 (none)
//                                          S16 short circuit
//                                            D17 A
enum : std::uint16_t { C0 = 0, F1, F2, D3, D4, D5, D6, L7, E8, C9, F10, D11, L12, D13, Out14, T15, S16, D17 };

class PanelPlacementTest : public ::testing::Test {
protected:
    // Components are registered before nodes are hung, because a node carries only the ID of its
    // component. Google Test makes a new fixture for each test, so the edits of one test don't
    // reach the next.
    void SetUp() override
    {
        f.Kinds({{kCabinet, DEVTYPE_CABINET},
                 {kPlateA, DEVTYPE_FRONT_PLATE},
                 {kPlateB, DEVTYPE_FRONT_PLATE},
                 {kDuct, DEVTYPE_CABLE_DUCT_EXTERNAL},
                 {kBreaker, DEVTYPE_CIRCUIT_BREAKER},
                 {kDoorLamp, DEVTYPE_LAMP_IN_DOOR},
                 {kOutput, DEVTYPE_OUTPUT},
                 {kEndTerminal, DEVTYPE_END_TERMINAL},
                 {kShortCircuit, DEVTYPE_SHORT_CIRCUIT}});
        // The index in this list becomes the component ID, so the entries must stay in the order
        // of the enum above: entry 3, a breaker of type "B", is D3, and entry 14 is Out14. An
        // entry put in the middle would shift the ones after it.
        const std::vector<std::pair<std::uint16_t, const char*>> devices{
            {kCabinet, ""},  {kPlateA, ""},   {kPlateB, ""}, {kBreaker, "B"},     {kBreaker, "A"},     {kBreaker, "B"},
            {kBreaker, "A"}, {kDoorLamp, ""}, {kDuct, ""},   {kCabinet, ""},      {kPlateA, ""},       {kBreaker, "C"},
            {kDoorLamp, ""}, {kBreaker, "A"}, {kOutput, ""}, {kEndTerminal, "A"}, {kShortCircuit, ""}, {kBreaker, "A"}};
        for (std::size_t id = 0; id < devices.size(); ++id) {
            CVoComponent& component = f.Put(static_cast<std::uint16_t>(id), devices[id].first);
            // An empty text leaves ImplementationType unset instead of storing an empty value.
            if (*devices[id].second != '\0')
                component.SetProperty("ImplementationType", devices[id].second);
        }

        // Children are kept in the order they are hung, and the expected lists by position depend
        // on it: the lamp L7 comes after both plates of its cabinet, and D13 at the root comes
        // after both cabinets.
        CVoNode& first = PanelFixture::Hang(f.Cabinet(), C0);
        CVoNode& plateA = Plate(first, F1, 2);
        PanelFixture::Hang(*plateA.GetChild(0), D3);
        PanelFixture::Hang(*plateA.GetChild(0), D4);
        PanelFixture::Hang(*plateA.GetChild(1), D5);
        PanelFixture::Hang(*Plate(first, F2, 1).GetChild(0), D6);
        PanelFixture::Hang(first, L7);
        PanelFixture::Hang(first, E8);
        CVoNode& second = PanelFixture::Hang(f.Cabinet(), C9);
        PanelFixture::Hang(*Plate(second, F10, 1).GetChild(0), D11);
        PanelFixture::Hang(second, L12);
        PanelFixture::Hang(f.Cabinet(), D13);

        CVoNode& feeder = PanelFixture::Hang(f.Circuit(), D3);
        // Hang returns the new node, so the innermost call is the topmost node: D4 below D3, Out14
        // below D4, T15 below Out14.
        PanelFixture::Hang(PanelFixture::Hang(PanelFixture::Hang(feeder, D4), Out14), T15);
        PanelFixture::Hang(PanelFixture::Hang(f.Circuit(), D5), D6);
        for (const int id : {D11, D13, L7, L12})
            PanelFixture::Hang(f.Circuit(), id);
        // D17 has no cabinet node and lies below a short circuit, so it is in none of the expected
        // orders until a test hangs it in the cabinet tree.
        PanelFixture::Hang(PanelFixture::Hang(f.Circuit(), S16), D17);
    }

    // Openings share the one ID ID_FRONT_PLATE_OPENING and have no component of their own, so
    // callers reach them by index, from 0 to openings - 1.
    static CVoNode& Plate(CVoNode& cabinet, int id, int openings)
    {
        CVoNode& plate = PanelFixture::Hang(cabinet, id);
        for (int i = 0; i < openings; ++i)
            PanelFixture::Hang(plate, ID_FRONT_PLATE_OPENING);
        return plate;
    }

    // Takes the shape of both trees, sorts into an empty list and compares the shapes again. The
    // sort also writes keys on the components, which the shapes are not meant to cover.
    std::vector<int> Sort(const char* order, bool automatic)
    {
        f.panel.SetProperty("PanelPlacementAlgorithm", order);
        const std::string before = Shape(f.Circuit()) + " / " + Shape(f.Cabinet());
        std::vector<int> ids;
        f.panel.SortDevicesForPlacement(ids, automatic);
        // The order is found without a node of the trees being touched.
        EXPECT_EQ(Shape(f.Circuit()) + " / " + Shape(f.Cabinet()), before);
        return ids;
    }

    // Key and HasKey need a registered ID, as the component is used unchecked. HasKey tells a key
    // that was never written from one holding the reset value "-1".
    std::string Key(int id, const char* key) { return f.panel.GetComponent(id)->GetProperty(key); }
    bool HasKey(int id, const char* key) { return f.panel.GetComponent(id)->HasOwnProperty(key); }

    PanelFixture f;
};

// One text for the mode property and the answer expected from each of the three queries.
struct PlacementMode {
    const char* text;
    bool automatic;
    bool semiAutomatic;
    bool manual;
};

class PlacementModeTest : public PanelPlacementTest, public ::testing::WithParamInterface<PlacementMode> {};

// All three queries are asked for each text, so a text that counted as two modes would fail as
// well as one that counted as none.
TEST_P(PlacementModeTest, TheModeIsTheBuildsTextIgnoringCase)
{
    f.panel.SetProperty("PanelPlacementFullAutomatic", GetParam().text);
    EXPECT_EQ(f.panel.IsPlacementAutomatic(), GetParam().automatic);
    EXPECT_EQ(f.panel.IsPlacementSemiAutomatic(), GetParam().semiAutomatic);
    EXPECT_EQ(f.panel.IsPlacementManual(), GetParam().manual);
}

// A text of another language build is no mode at all.
INSTANTIATE_TEST_SUITE_P(Modes, PlacementModeTest,
                         ::testing::Values(PlacementMode{"Automatico", true, false, false},
                                           PlacementMode{"AUTOMATICO", true, false, false},
                                           PlacementMode{"semi-automatico", false, true, false},
                                           PlacementMode{"Manuale", false, false, true},
                                           PlacementMode{"Automatic", false, false, false},
                                           PlacementMode{"", false, false, false}));

TEST_F(PanelPlacementTest, TheOrderIsTheBuildsTextIgnoringCase)
{
    // Answers come in the order circuit, type, position.
    const auto orders = [&](const char* text) {
        f.panel.SetProperty("PanelPlacementAlgorithm", text);
        return std::vector<bool>{f.panel.IsPlacementByCircuit(), f.panel.IsPlacementByType(),
                                 f.panel.IsPlacementByPosition()};
    };
    EXPECT_EQ(orders("Circuito"), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(orders("TIPO"), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(orders("posizione"), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(orders("Circuit"), (std::vector<bool>{false, false, false}));

    // Another language build reads its own texts.
    ScopedResString french(IDS_ORDER_BY_CIRCUIT, "Circuit");
    // The same text gave three times false a moment ago. It counts now because the table's text is
    // looked up at the query and not kept from an earlier one.
    EXPECT_EQ(orders("Circuit"), (std::vector<bool>{true, false, false}));
}

TEST_F(PanelPlacementTest, ByPositionFollowsTheCabinetTreeAndWritesTheKeysOfEachPlace)
{
    // The reset puts "-1" on the devices. D13 hangs from no plate, so the walk leaves that value,
    // which is checked below.
    f.panel.ResetPlacementIds();
    RecordingPrompt prompts;
    // Cabinets, plates and the duct E8 are walked but not listed.
    EXPECT_EQ(Sort("Posizione", false), (std::vector<int>{D3, D4, D5, D6, L7, D11, L12, D13}));
    EXPECT_TRUE(prompts.Empty());

    // The key holds the assembly of the plate, not its component ID: F1 and F10 are two plates of
    // assembly 110, so D3 and D11 both get "110".
    const std::string plateA = std::to_string(kPlateA);
    for (const int id : {D3, D4, D5, D11})
        EXPECT_EQ(Key(id, "FrontPlateTypeID"), plateA) << id;
    EXPECT_EQ(Key(D6, "FrontPlateTypeID"), std::to_string(kPlateB));
    EXPECT_EQ(Key(D13, "FrontPlateTypeID"), "-1");
    // The first device of each cabinet, and of each front plate.
    for (const int id : {D3, D11})
        EXPECT_EQ(Key(id, "ForceNewCabinet"), "On") << id;
    // D6 opens a new plate but stays in the first cabinet, so it gets only the key for the plate.
    for (const int id : {D4, D5, D6, D13})
        EXPECT_FALSE(HasKey(id, "ForceNewCabinet")) << id;
    for (const int id : {D3, D6, D11})
        EXPECT_EQ(Key(id, "ForceNewFrontplate"), "On") << id;
    // D5 is first in the second opening of F1 and still gets no key: the plate counts, not the
    // opening.
    for (const int id : {D4, D5, D13})
        EXPECT_FALSE(HasKey(id, "ForceNewFrontplate")) << id;
    // Door devices remember their cabinet by its place below the root.
    EXPECT_EQ(Key(L7, "UsedCabinetID"), "0");
    // C9 has the component ID 9 but is the second child of the root, hence "1".
    EXPECT_EQ(Key(L12, "UsedCabinetID"), "1");
}

// The order is the same as in the other modes; only the cabinet keys of L7 and L12 keep their
// reset value.
TEST_F(PanelPlacementTest, AutomaticPlacementLeavesTheDoorDevicesCabinetsOpen)
{
    f.panel.ResetPlacementIds();
    EXPECT_EQ(Sort("Posizione", true), (std::vector<int>{D3, D4, D5, D6, L7, D11, L12, D13}));
    EXPECT_EQ(Key(L7, "UsedCabinetID"), "-1");
    EXPECT_EQ(Key(L12, "UsedCabinetID"), "-1");
}

TEST_F(PanelPlacementTest, ADeviceMovedToAnotherPlateTakesThatPlatesAssembly)
{
    CVoNode* moved = f.panel.MoveNodeUnder(f.panel.FindCabinetNode(D5), f.panel.FindCabinetNode(F2)->GetChild(0));
    ASSERT_NE(moved, nullptr);
    // The moved node goes behind the children already in the opening, so D5 follows D6. As D6
    // remains the first device of F2, D5 must not force a new plate.
    EXPECT_EQ(Sort("Posizione", false), (std::vector<int>{D3, D4, D6, D5, L7, D11, L12, D13}));
    EXPECT_EQ(Key(D5, "FrontPlateTypeID"), std::to_string(kPlateB));
    EXPECT_FALSE(HasKey(D5, "ForceNewFrontplate"));
}

TEST_F(PanelPlacementTest, ByCircuitFollowsTheCircuitTreeWithoutOutputsAndShortCircuits)
{
    // Parents come before their children. Out14 and the end terminal below it drop out, and so do
    // S16 and the breaker D17 below it.
    EXPECT_EQ(Sort("Circuito", false), (std::vector<int>{D3, D4, D5, D6, D11, D13, L7, L12}));
    // The keys of the cabinet walk stay; a new front plate is forced only in order by position.
    EXPECT_EQ(Key(D6, "FrontPlateTypeID"), std::to_string(kPlateB));
    // The cabinet tree is walked for its keys even though the list comes from the circuit tree.
    EXPECT_EQ(Key(D3, "ForceNewCabinet"), "On");
    EXPECT_FALSE(HasKey(D3, "ForceNewFrontplate"));
}

// An unset type compares as empty and so comes before "A". Devices of equal type keep their
// circuit order: D4, D6, D13 for "A", then D3, D5 for "B".
TEST_F(PanelPlacementTest, ByTypeSortsTheCircuitOrderStablyByImplementationType)
{
    // B, A, B, A, C, A in circuit order; the door lamps have none.
    EXPECT_EQ(Sort("Tipo", false), (std::vector<int>{L7, L12, D4, D6, D13, D3, D5, D11}));
}

TEST_F(PanelPlacementTest, ThePlaceOfAStrayDeviceIsReportedAndTheWalkGoesOn)
{
    RecordingPrompt prompts;
    // A device directly below a cabinet is in no plate opening. It gets no place in the list,
    // unlike D13 when it hung at the root.
    CVoNode* stray = f.panel.MoveNodeUnder(f.panel.FindCabinetNode(D13), f.panel.FindCabinetNode(C9));
    ASSERT_NE(stray, nullptr);
    // A front plate lying below the root gives its devices.
    PanelFixture::Hang(*Plate(f.Cabinet(), F2, 1).GetChild(0), D17);
    // D13 is left out, yet the walk reaches D17 behind it; the message appears exactly once.
    EXPECT_EQ(Sort("Posizione", false), (std::vector<int>{D3, D4, D5, D6, L7, D11, L12, D17}));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_PLACEMENT_ORDER)}));
}

TEST_F(PanelPlacementTest, KeysAreResetOnDevicesAndRemovedFromEveryRegisteredComponent)
{
    // Gives the cabinet a key of its own, so that the removal below is tested on a component that
    // is no device.
    f.panel.GetComponent(C0)->SetProperty("CabinetTypeID", "3");
    // Assembly 999 is not among the kinds set up, and the key of this component must outlast both
    // the reset and the removal.
    CVoComponent& stranger = f.Put(18, 999);
    stranger.SetProperty("UsedCabinetID", "2");

    f.panel.ResetPlacementIds();
    EXPECT_EQ(Key(D3, "FrontPlateTypeID"), "-1");
    EXPECT_EQ(Key(L7, "UsedCabinetID"), "-1");
    // The reset writes on devices only, so cabinets and plates gain no key from it.
    EXPECT_FALSE(HasKey(C0, "FrontPlateTypeID"));
    EXPECT_FALSE(HasKey(F1, "UsedCabinetID"));
    EXPECT_EQ(Key(18, "UsedCabinetID"), "2");

    // Sorting writes real values again, so the removal has more than reset values to clear.
    Sort("Posizione", false);
    f.panel.RemovePlacementKeys();
    for (const int id : {C0, D3, D6, L7, D13}) {
        for (const char* key :
             {"FrontPlateTypeID", "CabinetTypeID", "UsedCabinetID", "ForceNewFrontplate", "ForceNewCabinet"})
            EXPECT_FALSE(HasKey(id, key)) << id << key;
    }
    EXPECT_EQ(Key(18, "UsedCabinetID"), "2");
}

}  // namespace
