/*
 * Drives ApplyComponentProperty, the entry point for editing one key of one object in a given
 * tree, and compares the stored text, the drawn geometry, the node tree and the prompts with
 * expected values. The fixtures build on each other: the base one places objects, symbols and
 * cable routes on installation pages, and the panel one adds an active panel with devices in its
 * circuit tree. A test sets up its objects, sends texts through Apply and reads the results back.
 * Table-driven suites cover keys that share a rule, and single tests cover edits whose steps build
 * on one another. In the installation tree most keys need a placed symbol before they take effect,
 * so the setup places one even where the geometry is not checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyTable.h"
#include "platform/Archive.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedResString.h"

namespace {

// The test project with its one installation page, on which each test places the objects it
// edits: every kind of object gets an assembly of its own, 100 above its DeviceType.
class PropertyEditsTest : public ProjectFixture {
protected:
    // Registers the assembly on first use and afterwards returns the same ID, so several objects
    // of one kind share one assembly. The count check keeps a later call from registering that
    // kind a second time.
    std::uint16_t AssemblyOf(DeviceType nDeviceType)
    {
        const auto id = static_cast<std::uint16_t>(100 + nDeviceType);
        if (project.m_mapAssemblies.count(id) == 0)
            Kind(id, nDeviceType);
        return id;
    }

    // An installation object with its node below the parent (the root when null); no symbol yet.
    CVoComponent& Object(std::uint16_t nID, DeviceType nDeviceType, Properties own = {}, CVoNode* pParent = nullptr)
    {
        // ID_NONE as the parent puts the node directly below the tree's root. Since no symbol is
        // drawn yet, a test that edits geometry has to call Symbol or Route for the same ID as
        // well.
        return AddObject(nID, AssemblyOf(nDeviceType), pParent != nullptr ? pParent->GetID() : ID_NONE, own);
    }

    // Dereferences the lookup directly, so the object must already have been placed with Object or
    // Cable.
    CVoNode& Node(int nID) { return *NodeOf(nID); }

    // The object's symbol instance: one line across the box, with the reference point given.
    CVoDataCollection& Symbol(int nID, CPoint reference, CRect box, int nPage = 0)
    {
        CVoDataCollection& symbol = PlaceSymbol(Page(nPage), nID, reference);
        auto line = std::make_unique<CVoDataLine>();
        // The line runs from the box's left/top corner to its right/bottom corner, so its two ends
        // show any move, scaling, turn or mirroring of the symbol. Ends relies on this line being
        // the symbol's first data element.
        line->SetStart(box.left, box.top);
        line->SetEnd(box.right, box.bottom);
        symbol.AddData(std::move(line));
        return symbol;
    }

    // A cable route through the points, as the cable tool draws it.
    CVoDataCollection& Route(int nID, std::vector<CPoint> points)
    {
        // The route carries the same data ID as a symbol instance plus the cable kind, so for a
        // cable it stands in for the symbol that edits in the installation tree look for.
        auto route = std::make_unique<CVoDataCollection>();
        route->SetDataID(DATAID_SYMBOL_INSTANCE);
        route->SetKind(KIND_CABLE);
        route->SetComponentID(nID);
        // Takes the first point as the reference point, so the list must not be empty.
        route->SetReferencePoint(points.front());
        // Each pair of neighbouring points becomes one line: four points give three segments. The
        // number of segments drawn has to match the number of heights passed to Cable for the same
        // ID.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            auto line = std::make_unique<CVoDataLine>();
            line->SetStart(points[i].x, points[i].y);
            line->SetEnd(points[i + 1].x, points[i + 1].y);
            route->AddData(std::move(line));
        }
        return *Page().AddObject(std::move(route));
    }

    // A cable of horizontal segments at the heights, all selected by the ActiveSegment text.
    CVoComponent& Cable(std::uint16_t nID, const std::vector<std::string>& heights, const std::string& strActive,
                        CVoNode* pParent = nullptr)
    {
        CVoComponent& cable = Object(nID, DEVTYPE_CABLE, {}, pParent);
        // Creates the component and its node but no drawing; the tests pair it with a Route call
        // under the same ID.
        cable.SetNumberOfSegments(static_cast<int>(heights.size()));
        for (std::size_t i = 0; i < heights.size(); ++i) {
            // Segment properties are numbered from 1 while the vector counts from 0, so heights[0]
            // goes to "FixationHeight1" and "Orientation1".
            const std::string n = std::to_string(i + 1);
            cable.SetProperty("Orientation" + n, LoadResString(IDS_ORIENTATION_HORIZONTAL));
            cable.SetProperty("FixationHeight" + n, heights[i]);
        }
        cable.SetProperty("ActiveSegment", strActive);
        return cable;
    }

    // The fixation heights of the cable's horizontal segments, in order.
    static std::vector<std::string> HorizontalHeights(const CVoComponent& cable)
    {
        std::vector<std::string> heights;
        for (int n = 1; n <= cable.GetNumberOfSegments(); ++n) {
            // Segments that are not horizontal are skipped, so the result can be shorter than the
            // number of segments and its index is then not the segment number.
            if (cable.IsSegmentHorizontal(n))
                heights.push_back(cable.GetProperty("FixationHeight" + std::to_string(n)));
        }
        return heights;
    }

    // The ends of the symbol's line, start first.
    static std::vector<CPoint> Ends(const CVoDataCollection& symbol)
    {
        // The cast is unchecked: the symbol must have a CVoDataLine as its first element, which
        // holds for symbols built by Symbol.
        const auto& line = static_cast<const CVoDataLine&>(*symbol.GetData().front());
        return {line.m_ptStart, line.m_ptEnd};
    }

    // Allows 2 units of difference on each axis, because turned coordinates come from sines and
    // cosines and end up rounded. Edits without a turn are compared exactly.
    static void ExpectNear(CPoint actual, CPoint expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 2);
        EXPECT_NEAR(actual.y, expected.y, 2);
    }

    static std::vector<CPoint> Points(const CVoDataCollection& route)
    {
        // Reads the points back through the collection's own route function, so a test sees the
        // route as it stands after an edit has redrawn it.
        std::vector<CPoint> points;
        route.GetRoutePoints(points);
        return points;
    }

    // The tree decides which rules apply to a key, so a test outside the installation tree has to
    // name its tree. The same key can be stored, ignored or reported depending on it.
    void Apply(CVoComponent& component, const std::string& strKey, const std::string& strValue,
               TreeType nTreeType = TREE_INSTALLATION)
    {
        project.ApplyComponentProperty(&component, strKey, strValue, nTreeType);
    }

    void SetFunctionLocationMode(bool bOn) { project.SetProperty("GeneralFunctionLocationMode", bOn ? "On" : "Off"); }

    // Collects the messages shown during an edit. Tests for accepted or silently ignored edits
    // expect it to be empty, and tests for refusals compare the exact texts.
    RecordingPrompt prompts;
};

// ----- Keys of every tree

struct NameCase {
    // Doubles as the test's name suffix, so it has to be unique within the table and made of
    // letters and digits.
    const char* name;
    DeviceType type;
    bool functionLocation;
    const char* key;
    const char* value;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of the raw bytes of the struct. It has to stay in the same namespace as the
// struct.
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class PropertyEditsNames : public PropertyEditsTest, public testing::WithParamInterface<NameCase> {};

// Designation keys follow one rule in the circuit, installation and category trees. No symbol is
// placed here, so in the installation tree these keys must take effect without one, unlike the
// keys covered by the tests further down.
TEST_P(PropertyEditsNames, DesignationPartsTakeTheirSign)
{
    const NameCase& row = GetParam();
    SetFunctionLocationMode(row.functionLocation);
    for (const TreeType tree : {TREE_CIRCUIT, TREE_INSTALLATION, TREE_CATEGORY}) {
        // Every tree gets a new object with its own ID, so a value left by the previous tree
        // cannot make the next check pass.
        CVoComponent& object = Object(static_cast<std::uint16_t>(1 + tree), row.type);
        Apply(object, row.key, row.value, tree);
        EXPECT_EQ(object.GetProperty(row.key), row.expected) << "tree " << tree;
    }
    EXPECT_TRUE(prompts.Empty());
}

// Leading blanks go before the sign is added, so "  Q1" becomes "-Q1", and a sign already present
// is not repeated. An empty name gets no dash, since a lone "-" would count as a name. The dash
// depends on the function location mode, while "+" and "=" are added with the mode off. Where a
// kind of object does not take the key, the expected text is empty because nothing is stored.
const NameCase kNameCases[] = {
    {"DashInFunctionLocationMode", DEVTYPE_CIRCUIT_BREAKER, true, "DeviceName", "Q1", "-Q1"},
    {"DashNeverDoubled", DEVTYPE_CIRCUIT_BREAKER, true, "DeviceName", "-Q1", "-Q1"},
    {"LeadingBlanksDropped", DEVTYPE_CIRCUIT_BREAKER, true, "DeviceName", "  Q1", "-Q1"},
    {"EmptyNameStaysEmpty", DEVTYPE_CIRCUIT_BREAKER, true, "DeviceName", "", ""},
    {"NoDashOutsideTheMode", DEVTYPE_CIRCUIT_BREAKER, false, "DeviceName", "Q1", "Q1"},
    {"NoDashForAnUnnameableObject", DEVTYPE_CATEGORY, true, "DeviceName", "Lights", "Lights"},
    {"LocationPlus", DEVTYPE_CONSUMER, false, "Location", "A1", "+A1"},
    {"LocationPlusNotDoubled", DEVTYPE_CONSUMER, false, "Location", "+A1", "+A1"},
    {"LocationOfACategoryIgnored", DEVTYPE_CATEGORY, false, "Location", "A1", ""},
    {"FunctionEquals", DEVTYPE_CABLE, false, "Function", "F2", "=F2"},
    {"FunctionOfAWallIgnored", DEVTYPE_BUILDING_WALL, false, "Function", "F2", ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, PropertyEditsNames, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// The object has a symbol, so the unchanged properties are due to the tree and not to a missing
// drawing. Comparing the whole property map also catches side effects on related keys, such as a
// Current computed from the new Power. Unknown keys raise no prompt here either.
TEST_F(PropertyEditsTest, ProjectAndCategoryTreesChangeNothing)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER, {{"Power", "1.00W"}});
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    const PropertyMap before = object.GetPropertyMap();
    for (const TreeType tree : {TREE_PROJECT, TREE_CATEGORY, static_cast<TreeType>(7)}) {
        Apply(object, "Power", "500", tree);
        Apply(object, "Comment", "x", tree);
        Apply(object, "NoSuchKey", "x", tree);
    }
    EXPECT_EQ(object.GetPropertyMap(), before);
    EXPECT_TRUE(prompts.Empty());
}

// ----- Panel trees

class PropertyEditsPanel : public PropertyEditsTest {
protected:
    PropertyEditsPanel()
    {
        // The new panel is made the active one, because the panel keys of the circuit tree act on
        // the active panel. The raw pointer kept below stays valid if more panels are added, as
        // the vector moves the owning pointers and not the panels.
        project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
        project.SetActivePanelIndex(static_cast<int>(project.m_arrPanels.size()) - 1);
        panel = project.m_arrPanels.back().get();
    }

    // A panel component of its own kind and assembly, with its node below the parent.
    CVoComponent& Device(DeviceType nDeviceType, CVoNode& parent, Properties own = {})
    {
        // The free ID is read before the component is added, because AddComponent is expected to
        // take exactly that one; everything below finds the device by it.
        const int id = panel->GetFreeComponentId();
        panel->AddComponent(AssemblyOf(nDeviceType), TREE_CABINET);
        // AddComponent places nodes by its own rules, so they are removed from both trees and
        // replaced by one node below the requested parent. A tree without a node for the ID is
        // skipped.
        for (TreeType tree : {TREE_CIRCUIT, TREE_CABINET}) {
            if (CVoNode* node = panel->GetTreeRoot(tree)->FindNode(id))
                node->GetParent()->DeleteChild(node);
        }
        parent.AddChild(std::make_unique<CVoNode>(id));
        CVoComponent& device = *panel->GetComponent(id);
        for (const auto& [pszKey, pszValue] : own)
            device.SetProperty(pszKey, pszValue);
        return device;
    }

    // Needs a device with a node in the circuit tree; the result of the search is dereferenced
    // unchecked. Tests use it to hang one device below another and so build a feeder with its
    // outgoing devices.
    CVoNode& CircuitNode(const CVoComponent& device)
    {
        return *panel->GetTreeRoot(TREE_CIRCUIT)->FindNode(panel->GetComponentId(&device));
    }

    CVoPanel* panel = nullptr;
};

// Setting Current computes Power from the voltage, 10 A at 230 V giving 2300 W, but not the other
// way round: Power "99" is kept without a unit and Current stays at 10 A. Unknown keys are stored
// here, whereas the installation tree reports them.
TEST_F(PropertyEditsPanel, ValuesOfPanelDevices)
{
    CVoComponent& breaker =
        Device(DEVTYPE_CIRCUIT_BREAKER, *panel->GetTreeRoot(TREE_CIRCUIT), {{"Voltage", "230.00V"}});
    // The second pass starts with the Power of "99" left by the first, so the 2300.00W it expects
    // has to come from a new calculation.
    for (const TreeType tree : {TREE_CIRCUIT, TREE_CABINET}) {
        Apply(breaker, "Current", "10", tree);
        EXPECT_EQ(breaker.GetProperty("Power"), "2300.00W");
        Apply(breaker, "LengthOfCores", " 12.345", tree);
        EXPECT_EQ(breaker.GetProperty("LengthOfCores"), "12.35mm");
        // Power has no relation here: it is stored as given.
        Apply(breaker, "Power", "99", tree);
        EXPECT_EQ(breaker.GetProperty("Power"), "99");
        EXPECT_EQ(breaker.GetProperty("Current"), "10.00A");
        Apply(breaker, "NoSuchKey", "x", tree);
        EXPECT_EQ(breaker.GetProperty("NoSuchKey"), "x");
    }
    EXPECT_TRUE(prompts.Empty());
}

// The key is sent to a device but belongs to the panel: "-1" switches the mode on and "0" switches
// it off. Neither value may end up among the device's own properties.
TEST_F(PropertyEditsPanel, PowerLossModeSetsThePanelAndLeavesTheDevice)
{
    CVoComponent& breaker = Device(DEVTYPE_CIRCUIT_BREAKER, *panel->GetTreeRoot(TREE_CIRCUIT));
    // The rebuild after the edit would number the device; its own values are what is compared.
    project.SetProperty("GeneralAutomaticAnnotation", "Off");
    const PropertyMap before = breaker.GetPropertyMap();
    // Every page is rebuilt: the installation page gets its description back.
    const std::string description = LoadResString(IDS_PAGE_INSTALLATION_DRAWING);
    // Emptying the description turns it into a marker: it can only read as the resource text again
    // if the edit rebuilt the pages. It is emptied again before the second edit so that each
    // rebuild is proved separately.
    Page().SetProperty("PageDescriptionID", "");
    Apply(breaker, "PowerLossAutomaticMode", "-1", TREE_CIRCUIT);
    EXPECT_EQ(panel->GetProperty("PowerLossAutomaticMode"), "On");
    EXPECT_EQ(Page().GetProperty("PageDescriptionID"), description);
    Page().SetProperty("PageDescriptionID", "");
    Apply(breaker, "PowerLossAutomaticMode", "0", TREE_CABINET);
    EXPECT_EQ(panel->GetProperty("PowerLossAutomaticMode"), "Off");
    EXPECT_EQ(Page().GetProperty("PageDescriptionID"), description);
    EXPECT_EQ(breaker.GetPropertyMap(), before);
}

// Edits of a core property on one device reach its sibling below the same feeder, in both
// directions: the flag set through the first device is cleared through the second.
// ConcurrencyFactor is set on the feeder itself.
TEST_F(PropertyEditsPanel, CircuitValuesGoThroughThePanel)
{
    CVoComponent& feeder = Device(DEVTYPE_CIRCUIT_BREAKER, *panel->GetTreeRoot(TREE_CIRCUIT));
    CVoComponent& first = Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder));
    CVoComponent& second = Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder));

    Apply(first, "FlexibleCores", "-1", TREE_CIRCUIT);
    EXPECT_TRUE(first.IsFlexibleCores());
    EXPECT_TRUE(second.IsFlexibleCores());
    Apply(second, "FlexibleCores", "0", TREE_CIRCUIT);
    EXPECT_FALSE(first.IsFlexibleCores());

    Apply(first, "SizeOfCores", "2.5mm²", TREE_CIRCUIT);
    EXPECT_EQ(first.GetProperty("SizeOfCores"), "2.5mm²");
    EXPECT_EQ(second.GetProperty("SizeOfCores"), "2.5mm²");

    Apply(feeder, "ConcurrencyFactor", "0.5", TREE_CIRCUIT);
    EXPECT_FLOAT_EQ(feeder.GetConcurrencyFactor(), 0.5f);
}

TEST_F(PropertyEditsPanel, WithoutActivePanelThePanelKeysDoNothing)
{
    CVoComponent& feeder = Device(DEVTYPE_CIRCUIT_BREAKER, *panel->GetTreeRoot(TREE_CIRCUIT));
    CVoComponent& device = Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder), {{"Source", "Q9"}, {"SourceID", "7"}});
    // Only the index is changed, so the panel and its devices still exist and can be checked
    // through the kept pointer.
    project.m_nActivePanel = -1;
    Page().SetProperty("PageDescriptionID", "");
    const PropertyMap before = device.GetPropertyMap();
    // Other keys of the panel trees are stored as they come, so the unchanged map also shows that
    // these four do not fall through to plain storing when there is no panel to act on.
    for (const char* key : {"PowerLossAutomaticMode", "ConcurrencyFactor", "FlexibleCores", "SizeOfCores"})
        Apply(device, key, "-1", TREE_CIRCUIT);
    EXPECT_EQ(device.GetPropertyMap(), before);
    EXPECT_EQ(panel->GetProperty("PowerLossAutomaticMode"), "");
    EXPECT_EQ(Page().GetProperty("PageDescriptionID"), "");

    // The source is cleared all the same.
    Apply(device, "Source", "Q1", TREE_CIRCUIT);
    EXPECT_EQ(device.GetSource(), "");
    EXPECT_EQ(device.GetSourceID(), -1);
}

// A source is kept both as a name and as the ID of the device bearing it, and both must change
// together. The stored list of options is dropped once a source has been chosen, and a leading
// blank in the name is ignored.
TEST_F(PropertyEditsPanel, SourceLinksTheNamedCandidate)
{
    CVoComponent& feeder = Device(DEVTYPE_CIRCUIT_BREAKER, *panel->GetTreeRoot(TREE_CIRCUIT), {{"DeviceName", "Q1"}});
    CVoComponent& device =
        Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder), {{"DeviceName", "Q2"}, {"SourceOptions", "Q1;Q3"}});
    Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder), {{"DeviceName", "Q3"}});

    Apply(device, "Source", " Q1", TREE_CIRCUIT);
    EXPECT_EQ(device.GetSource(), "Q1");
    EXPECT_EQ(device.GetSourceID(), panel->GetComponentId(&feeder));
    EXPECT_FALSE(device.HasOwnProperty("SourceOptions"));

    Apply(device, "Source", "Q3", TREE_CIRCUIT);
    EXPECT_EQ(device.GetSource(), "Q3");
    // The three devices were added one after the other and got consecutive IDs, so Q3 is the
    // feeder's ID plus 2.
    EXPECT_EQ(device.GetSourceID(), panel->GetComponentId(&feeder) + 2);

    // Itself and names no candidate bears leave the source cleared.
    for (const char* name : {"Q2", "Q7"}) {
        // Q2 is the edited device itself and Q7 is borne by no device. In both cases the earlier
        // link to Q3 is not kept, and the user is not prompted.
        Apply(device, "Source", name, TREE_CIRCUIT);
        EXPECT_EQ(device.GetSource(), "") << name;
        EXPECT_EQ(device.GetSourceID(), -1) << name;
    }
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PropertyEditsPanel, SourceClosingACableLoopIsRefused)
{
    // Two cables between the same two devices: feeding the first cable from the second's
    // destination closes a loop.
    CVoComponent& feeder = Device(DEVTYPE_CIRCUIT_BREAKER, *panel->GetTreeRoot(TREE_CIRCUIT), {{"DeviceName", "Q1"}});
    CVoComponent& device = Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder), {{"DeviceName", "Q2"}});
    const int feederID = panel->GetComponentId(&feeder);
    const int deviceID = panel->GetComponentId(&device);
    CVoComponent& back = Device(DEVTYPE_CABLE, CircuitNode(feeder), {{"DeviceName", "W2"}});
    back.SetSourceID(deviceID);
    back.SetDestinationID(feederID);
    CVoComponent& cable = Device(DEVTYPE_CABLE, CircuitNode(feeder), {{"DeviceName", "W1"}});
    // No device here is called Q9, so the old source can be told apart from a new link as well as
    // from a cleared one. The refusal has to leave both the name and the ID as they were.
    cable.SetSource("Q9");
    cable.SetSourceID(99);
    cable.SetDestinationID(deviceID);

    // W2 already leads from Q2 to Q1, and W1 ends at Q2. Feeding W1 from Q1 would give the path
    // Q1, Q2, Q1, so the edit is refused with a prompt naming the source asked for.
    Apply(cable, "Source", "Q1", TREE_CIRCUIT);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(IDS_ERR_SOURCE_LOOP, {"Q1"})});
    EXPECT_EQ(cable.GetSource(), "Q9");
    EXPECT_EQ(cable.GetSourceID(), 99);
}

// The cables between devices exist only while the power loss is calculated: two siblings that
// would feed each other are found out through them, and none of them is left behind.
TEST_F(PropertyEditsPanel, SiblingsFeedingEachOtherAreRefusedThroughTheCalculatedCables)
{
    ScopedResString english(IDS_LANGUAGE_CODE, "ENG");
    CVoComponent& feeder = Device(DEVTYPE_CIRCUIT_BREAKER, *panel->GetTreeRoot(TREE_CIRCUIT), {{"DeviceName", "Q1"}});
    CVoComponent& first = Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder), {{"DeviceName", "Q2"}});
    CVoComponent& second = Device(DEVTYPE_CIRCUIT_BREAKER, CircuitNode(feeder), {{"DeviceName", "Q3"}});
    Apply(first, "Source", "Q3", TREE_CIRCUIT);
    // Stops the test if the first link was not made, since the second edit closes a loop only when
    // Q2 is already fed from Q3.
    ASSERT_EQ(first.GetSourceID(), panel->GetComponentId(&second));
    EXPECT_TRUE(prompts.Empty());

    // The calculation fed the second from the panel's feeder, and so it stays.
    Apply(second, "Source", "Q2", TREE_CIRCUIT);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(IDS_ERR_SOURCE_LOOP, {"Q2"})});
    EXPECT_EQ(second.GetSource(), "Q1");
    EXPECT_EQ(second.GetSourceID(), panel->GetComponentId(&feeder));
    // Goes through all components of the panel, because a cable left over from the calculation
    // would show up as an additional component and not as a changed device.
    for (const auto& [id, component] : panel->GetComponents())
        EXPECT_NE(component->GetDeviceType(), DEVTYPE_CABLE) << id;
}

// ----- Installation tree: keys stored as they come or in their text form

struct StoredCase {
    const char* key;
    const char* value;
    const char* expected;
};

// Prints key and value, for example Height=abc. Several keys occur in more than one row, so the
// rows are told apart by both.
void PrintTo(const StoredCase& row, std::ostream* out) { *out << row.key << "=" << row.value; }

// One row is one edit of a fresh consumer, so no row depends on another.
class PropertyEditsStored : public PropertyEditsTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(PropertyEditsStored, StoresTheValueAndLeavesTheSymbol)
{
    const StoredCase& row = GetParam();
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER, {{"Voltage", "230.00V"}});
    // The box lies unevenly around the reference point, reaching 1000 above it and 2000 below on
    // the y axis. A stray turn, mirroring or scaling would therefore move at least one end of the
    // line.
    const CVoDataCollection& symbol = Symbol(1, CPoint(5000, 5000), CRect(4000, 4000, 6000, 7000));
    Apply(object, row.key, row.value);
    EXPECT_EQ(object.GetProperty(row.key), row.expected);
    EXPECT_EQ(Ends(symbol), (std::vector<CPoint>{CPoint(4000, 4000), CPoint(6000, 7000)}));
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(5000, 5000));
    EXPECT_TRUE(prompts.Empty());
}

// Plain texts lose their leading blanks and are otherwise kept. Measures get two decimals and
// their unit, so 1200.456 becomes 1200.46mm, and a text without a number counts as 0. Counts are
// cut to whole numbers, 3.7 giving 3. Switches become On or Off: "0" and "Disattivo" mean Off, and
// the other texts tried here, even "x", mean On. SizeOfCores is formatted as a length here, while
// the panel trees keep the text "2.5mm²".
const StoredCase kStoredCases[] = {
    {"Density", "1.5", "1.5"},
    {"MaterialColor", "Bianco", "Bianco"},
    {"Material", "PVC", "PVC"},
    {"ActiveSegment", "2", "2"},
    {"Manufacturer", "  Acme", "Acme"},
    {"CableType", "FG7", "FG7"},
    {"MaterialSurface", "Liscio", "Liscio"},
    {"ChannelType", "A", "A"},
    {"Category", "3", "3"},
    {"HoleType", "T", "T"},
    {"HoleShape", "Tondo", "Tondo"},
    {"Comment", "da verificare", "da verificare"},
    {"SwitchCode", "a", "a"},
    {"PhaseNumber", "2", "2"},
    {"CableCode", "W", "W"},
    {"RoomName", "Cucina", "Cucina"},
    {"RoomType", "Bagno", "Bagno"},
    {"OffsetOfTags", "1.00mm,2.00mm", "1.00mm,2.00mm"},
    {"Construction", "Incassato", "Incassato"},
    {"MountingMode", "Parete", "Parete"},
    {"Placement", "Soffitto", "Soffitto"},
    {"Height", "1200.456", "1200.46mm"},
    {"Height", "abc", "0.00mm"},
    {"Power", "2300", "2300.00W"},
    {"Current", "2", "2.00A"},
    {"Voltage", "0", "0.00V"},
    {"CosinePi", "0.8", "0.80"},
    {"IncludeEarthCore", "Attivo", "On"},
    {"IncludeEarthCore", "Disattivo", "Off"},
    {"IncludeEarthCore", "0", "Off"},
    {"IncludeEarthCore", "x", "On"},
    {"NumberOfCores", "3.7", "3"},
    {"NumberOfPairs", "none", "0"},
    {"SizeOfCores", "2.5", "2.50mm"},
    {"SizeOfConcentricCore", "1.456", "1.46mm"},
    {"ExcludeTags", "0", "Off"},
    {"ExcludeTags", "1", "On"},
};

// No name generator is given, because keys such as Height repeat and would produce duplicate test
// names; GoogleTest numbers the rows instead.
INSTANTIATE_TEST_SUITE_P(Keys, PropertyEditsStored, testing::ValuesIn(kStoredCases));

// A key whose component row stores it as it comes needs no code of the edit's own.
TEST_F(PropertyEditsTest, EveryKeyItsRowStoresAsItComesTakesTheText)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER);
    Symbol(1, CPoint(5000, 5000), CRect(4000, 4000, 6000, 7000));
    int stored = 0;
    for (const PropertyKeyRow& row : GetPropertyRows(PropertyOwner::Component)) {
        // Routed rows have handling of their own, such as conversion or geometry, and are checked
        // by the other tests.
        if (row.storage == RowStorage::Routed)
            continue;
        const std::string key(row.key);
        Apply(object, key, "  x1");
        EXPECT_EQ(object.GetProperty(key), "x1") << key;
        ++stored;
    }
    // Fixes the number of rows stored directly, so the loop cannot pass by running over nothing.
    // Adding such a row, or changing the storage of an existing one, means adjusting this number.
    EXPECT_EQ(stored, 21);
    EXPECT_TRUE(prompts.Empty());
}

// The edits build on each other. At 400 V the current is 10000 / (1.732 * 400 * 0.9) = 16.04 A. A
// CosinePi of 0 gives a current of 0 instead of a division by zero and leaves the power alone, as
// the next step shows: at 230 V it is 10000 / 230 = 43.48 A, without CosinePi. Setting Current
// then works backwards, 10 * 230 = 2300 W.
TEST_F(PropertyEditsTest, ElectricalKeysKeepTheValuesConsistent)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER, {{"Voltage", "400.00V"}});
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    Apply(object, "CosinePi", "0.9");
    Apply(object, "Power", "10000");
    EXPECT_EQ(object.GetProperty("Current"), "16.04A");
    Apply(object, "CosinePi", "0");
    EXPECT_EQ(object.GetProperty("Current"), "0.00A");
    Apply(object, "Voltage", "230");
    EXPECT_EQ(object.GetProperty("Current"), "43.48A");
    Apply(object, "Current", "10");
    EXPECT_EQ(object.GetProperty("Power"), "2300.00W");
}

// The option's text is turned into its number, "cima" being stored as "2". The offset belonged to
// the previous position, so it is removed and not carried over to the new one.
TEST_F(PropertyEditsTest, PositionOfTagsTakesTheOptionText)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER, {{"OffsetOfTags", "1.00mm,1.00mm"}});
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    Apply(object, "PositionOfTags", "cima");
    EXPECT_EQ(object.GetProperty("PositionOfTags"), "2");
    EXPECT_FALSE(object.HasOwnProperty("OffsetOfTags"));
}

// LengthOfCores is a valid key for a panel device, but in the installation tree a consumer does
// not offer it. The edit prompts with the key's name and leaves every property as it was.
TEST_F(PropertyEditsTest, UnknownKeyIsReportedAndNotStored)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER);
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    const PropertyMap before = object.GetPropertyMap();
    Apply(object, "LengthOfCores", "12");
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{LoadResString(IDS_ERR_CONSUMER_PROPERTY_NOT_EDITABLE, {"LengthOfCores"})});
    EXPECT_EQ(object.GetPropertyMap(), before);
}

TEST_F(PropertyEditsTest, ObjectsWithoutSymbolOrOutsideTheProjectAreLeftAlone)
{
    CVoComponent& unplaced = Object(1, DEVTYPE_CONSUMER);
    // A symbol of another object and a non-instance drawing carrying the ID do not count.
    Symbol(2, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    // Drawn with the object's own ID but then marked as a drawing, so that a search by component
    // ID alone would wrongly accept it as the symbol.
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000)).SetDataID(DATAID_DRAWING);
    // Never added to the project, so it has neither an ID nor a node there, and the edit must
    // notice this before storing anything.
    CVoComponent stranger;
    stranger.SetAssemblyID(1);
    for (CVoComponent* object : {&unplaced, &stranger}) {
        // The keys take different paths: plain text, a calculated value, geometry and an unknown
        // key. All of them have to stop at the missing symbol, the unknown key even without its
        // usual prompt.
        for (const char* key : {"Comment", "Power", "Mirror", "NoSuchKey"})
            Apply(*object, key, "1");
        EXPECT_TRUE(object->GetPropertyMap().empty());
    }
    EXPECT_TRUE(prompts.Empty());
    // A null component has to be tolerated; the check is that the call returns.
    project.ApplyComponentProperty(nullptr, "Comment", "x", TREE_INSTALLATION);
}

// Page 0 holds no symbol of the object, so the search has to go on to page 1 and then stop.
// Turning by 90 degrees takes the end at (1000, 0) to (0, 1000) on page 1, while the symbol on
// page 2 keeps its line exactly.
TEST_F(PropertyEditsTest, TheSymbolOnTheFirstPageHoldingOneIsEdited)
{
    project.AddInstallationPage();
    project.AddInstallationPage();
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER);
    const CVoDataCollection& second = Symbol(1, CPoint(0, 0), CRect(0, 0, 1000, 0), 1);
    const CVoDataCollection& third = Symbol(1, CPoint(0, 0), CRect(0, 0, 1000, 0), 2);
    Apply(object, "Angle", "90");
    ExpectNear(Ends(second)[1], CPoint(0, 1000));
    EXPECT_EQ(Ends(third)[1], CPoint(1000, 0));
}

// ----- Installation tree: geometry

TEST_F(PropertyEditsTest, WidthAndLengthScaleAlongTheTurnedSymbol)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER, {{"Width", "2.00mm"}, {"Length", "4.00mm"}});
    CVoDataCollection& symbol = Symbol(1, CPoint(10000, 10000), CRect(8000, 9000, 12000, 11000));

    // The factor is the new size divided by the old one, applied from the reference point. Width
    // acts on the symbol's vertical axis: 2 to 4 mm doubles the distance of 1000, moving y from
    // 9000 to 8000 and from 11000 to 12000. Length acts on the horizontal axis, where 4 to 2 mm
    // halves 2000 to 1000.
    Apply(object, "Width", "4");
    EXPECT_EQ(object.GetProperty("Width"), "4.00mm");
    EXPECT_EQ(Ends(symbol), (std::vector<CPoint>{CPoint(8000, 8000), CPoint(12000, 12000)}));
    Apply(object, "Length", "2mm");
    EXPECT_EQ(object.GetProperty("Length"), "2.00mm");
    EXPECT_EQ(Ends(symbol), (std::vector<CPoint>{CPoint(9000, 8000), CPoint(11000, 12000)}));
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(10000, 10000));

    // Turned by 90 degrees, the symbol's own vertical axis lies along the page's x axis.
    object.SetAngle(90);
    Apply(object, "Width", "2");
    ExpectNear(Ends(symbol)[0], CPoint(9500, 8000));
    ExpectNear(Ends(symbol)[1], CPoint(10500, 12000));
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(10000, 10000));
}

// Sizes of 0 or below on either side of a Width or Length edit: the value is stored, the symbol
// keeps its shape (no division by zero, no symbol collapsed to a line that no later edit restores).
TEST_F(PropertyEditsTest, ZeroOrNegativeSizesStoreTheValueAndKeepTheSymbol)
{
    struct Row {
        const char* key;
        const char* old;
        const char* value;
        const char* expected;
    };
    // Covers a size of 0, a negative one and an empty text both as the old value and as the new
    // one. An empty old width counts as no usable size, so the new value is stored without
    // scaling.
    const Row rows[] = {
        {"Width", "0.00mm", "4", "4.00mm"},   {"Width", "2.00mm", "0", "0.00mm"},
        {"Width", "2.00mm", "-3", "-3.00mm"}, {"Width", "-1.00mm", "2", "2.00mm"},
        {"Width", "", "2", "2.00mm"},         {"Length", "0.00mm", "4", "4.00mm"},
        {"Length", "2.00mm", "0", "0.00mm"},  {"Length", "2.00mm", "-0.5", "-0.50mm"},
    };
    // A new ID per row gives each row its own object and symbol. With a shared ID the edit would
    // find the symbol of the first row and the checks would look at the wrong one.
    std::uint16_t id = 1;
    for (const Row& row : rows) {
        CVoComponent& object = Object(id, DEVTYPE_CONSUMER, {{row.key, row.old}});
        const CVoDataCollection& symbol = Symbol(id, CPoint(0, 0), CRect(-1000, -500, 1000, 500));
        Apply(object, row.key, row.value);
        EXPECT_EQ(object.GetProperty(row.key), row.expected) << row.key << " " << row.old << " -> " << row.value;
        EXPECT_EQ(Ends(symbol), (std::vector<CPoint>{CPoint(-1000, -500), CPoint(1000, 500)}))
            << row.key << " " << row.old;
        ++id;
    }
}

// Angles are brought into the range from 0 up to 360, so 370 is stored as 10.00 and -80 as 280.00.
// The symbol turns by the difference from the stored angle, which is why the final 0 brings it
// back to its start. The line is 2000 long, so at 10 degrees its end lies 2000 * cos 10 = 1970 and
// 2000 * sin 10 = 347 from the reference point.
TEST_F(PropertyEditsTest, AngleTurnsBySteps)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER);
    CVoDataCollection& symbol = Symbol(1, CPoint(1000, 1000), CRect(1000, 1000, 3000, 1000));
    Apply(object, "Angle", "370");
    EXPECT_EQ(object.GetProperty("Angle"), "10.00");
    ExpectNear(Ends(symbol)[1], CPoint(1000 + 1970, 1000 + 347));

    Apply(object, "Angle", "-80");
    EXPECT_EQ(object.GetProperty("Angle"), "280.00");
    ExpectNear(Ends(symbol)[1], CPoint(1000 + 347, 1000 - 1970));
    Apply(object, "Angle", "0");
    EXPECT_EQ(object.GetProperty("Angle"), "0.00");
    ExpectNear(Ends(symbol)[1], CPoint(3000, 1000));
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(1000, 1000));
}

// The text passed in has no influence: each edit flips the stored state and mirrors the symbol
// about its reference point. Unturned, x is mirrored, 2 * 1000 - 3000 = -1000, and y stays. A
// second edit with the same "On" restores the line and stores Off.
TEST_F(PropertyEditsTest, MirrorTogglesWhateverTheValue)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER);
    CVoDataCollection& symbol = Symbol(1, CPoint(1000, 1000), CRect(1000, 1000, 3000, 1500));
    Apply(object, "Mirror", "On");
    EXPECT_EQ(object.GetProperty("Mirror"), "On");
    EXPECT_EQ(Ends(symbol), (std::vector<CPoint>{CPoint(1000, 1000), CPoint(-1000, 1500)}));
    Apply(object, "Mirror", "On");
    EXPECT_EQ(object.GetProperty("Mirror"), "Off");
    EXPECT_EQ(Ends(symbol), (std::vector<CPoint>{CPoint(1000, 1000), CPoint(3000, 1500)}));

    // Turned by 90 degrees the mirror axis is the symbol's own, the page's x axis.
    object.SetAngle(90);
    Apply(object, "Mirror", "Off");
    EXPECT_EQ(object.GetProperty("Mirror"), "On");
    ExpectNear(Ends(symbol)[1], CPoint(3000, 500));
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(1000, 1000));
}

TEST_F(PropertyEditsTest, PositionIsRelativeToThePageOriginAndStoredAbsolute)
{
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER);
    CVoDataCollection& symbol = Symbol(1, CPoint(1000, 1000), CRect(0, 0, 2000, 2000));
    // The origin differs on the two axes, so swapping x and y or leaving the origin out would show
    // in the results.
    ASSERT_TRUE(Page().SetGridOrigin(2000, 3000));
    const CPoint origin(2000, 3000);

    // One millimetre is 1000 units, so the text means (10000, 20000) from the origin and the
    // reference point lands on (12000, 23000). The whole symbol moves along, its corners staying
    // 1000 away. The stored text holds the absolute point, so it does not equal the text that was
    // entered.
    Apply(object, "Position", "10.00mm,20.00mm");
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(10000 + origin.x, 20000 + origin.y));
    EXPECT_EQ(Ends(symbol), (std::vector<CPoint>{CPoint(9000 + origin.x, 19000 + origin.y),
                                                 CPoint(11000 + origin.x, 21000 + origin.y)}));
    EXPECT_EQ(object.GetProperty("Position"), FormatPointMm(10000 + origin.x, 20000 + origin.y));

    // A position needs exactly two coordinates. With one, three or none the edit is dropped, and
    // neither the symbol nor the stored text changes.
    for (const char* bad : {"10.00mm", "1,2,3", ""})
        Apply(object, "Position", bad);
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(10000 + origin.x, 20000 + origin.y));
    EXPECT_EQ(object.GetProperty("Position"), FormatPointMm(10000 + origin.x, 20000 + origin.y));
}

// The cable hangs below the socket in the tree and its route starts at the socket's reference
// point. After the move the route has to start at the new reference point, (5000, 4000) with the
// origin added. Only the start is checked, as the remaining points depend on the routing.
TEST_F(PropertyEditsTest, MovingAnObjectReroutesItsCables)
{
    CVoComponent& socket = Object(1, DEVTYPE_CONSUMER);
    Symbol(1, CPoint(1000, 1000), CRect(0, 0, 2000, 2000));
    Cable(2, {"2500.00mm"}, "1", &Node(1));
    CVoDataCollection& route = Route(2, {CPoint(1000, 1000), CPoint(9000, 1000)});
    ASSERT_TRUE(Page().SetGridOrigin(2000, 3000));
    const CPoint origin(2000, 3000);

    Apply(socket, "Position", "3.00mm,1.00mm");
    const std::vector<CPoint> points = Points(route);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), CPoint(3000 + origin.x, 1000 + origin.y));
}

// One edit of a distance: the two fixation points, the old distance, the new one as typed, and the
// resulting shift in drawing units.
struct DistanceCase {
    const char* name;
    const char* key;
    const char* fixation;
    const char* origin;
    const char* old;
    const char* value;
    // Expected offset of the object and of the fixation origin.
    int dx;
    int dy;
};

// Shows the row's name in failure messages, as for the other tables.
void PrintTo(const DistanceCase& row, std::ostream* out) { *out << row.name; }

// Rows for both axes run through the same test body, which checks x and y together, so a shift on
// the wrong axis fails too.
class PropertyEditsDistance : public PropertyEditsTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(PropertyEditsDistance, MovesTheObjectAlongTheAxis)
{
    const DistanceCase& row = GetParam();
    // Both fixation points and the old distance are set as the object's own properties. The edit
    // needs all three to work out the direction and the length of the move.
    CVoComponent& object =
        Object(1, DEVTYPE_CONSUMER,
               {{"FixationPoint", row.fixation}, {"FixationOriginPoint", row.origin}, {row.key, row.old}});
    CVoDataCollection& symbol = Symbol(1, CPoint(50000, 50000), CRect(49000, 49000, 51000, 51000));
    CPoint origin;
    // Also guards the table itself: an origin that cannot be parsed would make the expected points
    // below meaningless.
    ASSERT_TRUE(ParsePointMm(row.origin, origin));

    Apply(object, row.key, row.value);
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(50000 + row.dx, 50000 + row.dy));
    EXPECT_EQ(object.GetProperty("Position"), FormatPointMm(50000 + row.dx, 50000 + row.dy));
    EXPECT_EQ(object.GetProperty("FixationOriginPoint"), FormatPointMm(origin.x + row.dx, origin.y + row.dy));
    // The typed value may lack the unit, so it is parsed and formatted again to get the expected
    // text: "8" is stored as 8.00mm.
    int distance = 0;
    ParseLengthMm(row.value, distance);
    EXPECT_EQ(object.GetProperty(row.key), FormatLengthMm(distance));
}

// The shift is the new distance minus the old one, pointing away from the fixation point. With the
// fixation at 40 mm and the origin at 45 mm, going from 5 to 8 mm shifts x by +3000. With the
// fixation on the other side, at 60 mm, the same edit gives -3000. A smaller distance moves the
// object towards the fixation point.
const DistanceCase kDistanceCases[] = {
    {"XAwayToTheRight", "DistanceX", "40.00mm,50.00mm", "45.00mm,50.00mm", "5.00mm", "8", 3000, 0},
    {"XAwayToTheLeft", "DistanceX", "60.00mm,50.00mm", "55.00mm,50.00mm", "5.00mm", "8", -3000, 0},
    {"XCloser", "DistanceX", "40.00mm,50.00mm", "45.00mm,50.00mm", "5.00mm", "2", -3000, 0},
    {"XUnchanged", "DistanceX", "40.00mm,50.00mm", "45.00mm,50.00mm", "5.00mm", "5.00mm", 0, 0},
    {"YAwayUpwards", "DistanceY", "50.00mm,40.00mm", "50.00mm,45.00mm", "5.00mm", "6.5", 0, 1500},
    {"YAwayDownwards", "DistanceY", "50.00mm,60.00mm", "50.00mm,55.00mm", "5.00mm", "6.5", 0, -1500},
};

INSTANTIATE_TEST_SUITE_P(Keys, PropertyEditsDistance, testing::ValuesIn(kDistanceCases),
                         [](const testing::TestParamInfo<DistanceCase>& info) { return info.param.name; });

TEST_F(PropertyEditsTest, DistanceNeedsBothFixationPoints)
{
    // Each object lacks one of the two points: this one has no origin and only a single coordinate
    // as its fixation point, the other has no fixation point at all. The edit is dropped silently
    // and the old distance stays, so text and drawing keep matching.
    CVoComponent& object = Object(1, DEVTYPE_CONSUMER, {{"FixationPoint", "1.00mm"}, {"DistanceX", "5.00mm"}});
    CVoComponent& other =
        Object(2, DEVTYPE_CONSUMER, {{"FixationOriginPoint", "1.00mm,1.00mm"}, {"DistanceY", "5.00mm"}});
    const CVoDataCollection& symbol = Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    const CVoDataCollection& otherSymbol = Symbol(2, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    Apply(object, "DistanceX", "9");
    Apply(other, "DistanceY", "9");
    EXPECT_EQ(object.GetProperty("DistanceX"), "5.00mm");
    EXPECT_EQ(other.GetProperty("DistanceY"), "5.00mm");
    EXPECT_EQ(symbol.GetReferencePoint(), CPoint(0, 0));
    EXPECT_EQ(otherSymbol.GetReferencePoint(), CPoint(0, 0));
    EXPECT_TRUE(prompts.Empty());
}

// ----- Installation tree: fixation heights

TEST_F(PropertyEditsTest, CableFixationHeightByActiveSegment)
{
    // The text for all segments comes from the string resources and is compared as text, so the
    // test has to load it in place of a literal. Any single segment is selected by its number.
    const std::string all = LoadResString(IDS_ALL_SEGMENTS);
    CVoComponent& every = Cable(1, {"2500.00mm", "2500.00mm", "2500.00mm"}, all);
    Route(1, {CPoint(0, 0), CPoint(1000, 0), CPoint(2000, 0), CPoint(3000, 0)});
    CVoComponent& second = Cable(2, {"2500.00mm", "2500.00mm", "2500.00mm"}, "2");
    Route(2, {CPoint(0, 0), CPoint(1000, 0), CPoint(2000, 0), CPoint(3000, 0)});

    // Both cables get the same edit and differ only in ActiveSegment: the first changes all three
    // heights, the second just its middle one.
    Apply(every, "FixationHeight", "2700");
    Apply(second, "FixationHeight", "2700");
    EXPECT_EQ(HorizontalHeights(every), (std::vector<std::string>{"2700.00mm", "2700.00mm", "2700.00mm"}));
    EXPECT_EQ(HorizontalHeights(second), (std::vector<std::string>{"2500.00mm", "2700.00mm", "2500.00mm"}));
}

TEST_F(PropertyEditsTest, CableSegmentValuesByActiveSegment)
{
    const std::string all = LoadResString(IDS_ALL_SEGMENTS);
    CVoComponent& every = Cable(1, {"2500.00mm", "2500.00mm"}, all);
    Route(1, {CPoint(0, 0), CPoint(1000, 0), CPoint(2000, 0)});
    CVoComponent& second = Cable(2, {"2500.00mm", "2500.00mm"}, "2");
    Route(2, {CPoint(0, 0), CPoint(1000, 0), CPoint(2000, 0)});

    for (const char* key : {"Construction", "MountingMode", "Placement"}) {
        Apply(every, key, "Incassato");
        Apply(second, key, "Incassato");
        // The values are kept per segment under the key with the segment's number appended, for
        // example "Construction2". For a consumer the same three keys are stored without a number.
        const std::string first = std::string(key) + "1";
        const std::string next = std::string(key) + "2";
        EXPECT_EQ(every.GetProperty(first), "Incassato") << key;
        EXPECT_EQ(every.GetProperty(next), "Incassato") << key;
        EXPECT_EQ(second.GetProperty(first), "") << key;
        EXPECT_EQ(second.GetProperty(next), "Incassato") << key;
        // The cable's own value of the key is not the segments'.
        EXPECT_EQ(every.GetProperty(key), "") << key;
    }
}

TEST_F(PropertyEditsTest, RaisingAChannelLiftsTheCableSegmentsLyingInItAtItsHeight)
{
    // The height before the edit matters: a cable segment is lifted when it lies in the channel
    // and has the height the channel had so far, 2500 mm.
    CVoComponent& channel = Object(1, DEVTYPE_CHANNEL_HORIZONTAL, {{"FixationHeight", "2500.00mm"}});
    Symbol(1, CPoint(0, 0), CRect(0, -500, 10000, 500));
    // Segment 1 runs along the channel at its height, segment 2 along it at another height, and
    // segment 3 leaves it.
    CVoComponent& cable = Cable(2, {"2500.00mm", "2400.00mm", "2500.00mm"}, "1");
    Route(2, {CPoint(1000, 0), CPoint(4000, 0), CPoint(9000, 0), CPoint(9000, 20000)});
    // Runs beside the channel: its bounding rectangle meets it, no segment lies in it.
    CVoComponent& beside = Cable(3, {"2500.00mm"}, "1");
    Route(3, {CPoint(500, 400), CPoint(500, 9000)});

    // Segment 1 meets both conditions and follows to 2700. Segment 2 lies in the channel but at
    // 2400, and segment 3 has the right height but runs out of the channel, so both keep their
    // values.
    Apply(channel, "FixationHeight", "2700");
    EXPECT_EQ(channel.GetProperty("FixationHeight"), "2700.00mm");
    EXPECT_EQ(HorizontalHeights(cable), (std::vector<std::string>{"2700.00mm", "2400.00mm", "2500.00mm"}));
    EXPECT_EQ(HorizontalHeights(beside), std::vector<std::string>{"2500.00mm"});
}

// Anything other than a cable or channel stores the height as a length with two decimals, and a
// text without a number becomes 0.00mm, as for Height.
TEST_F(PropertyEditsTest, FixationHeightOfAnyOtherObject)
{
    CVoComponent& socket = Object(1, DEVTYPE_CONSUMER);
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    Apply(socket, "FixationHeight", "300.456");
    EXPECT_EQ(socket.GetProperty("FixationHeight"), "300.46mm");
    Apply(socket, "FixationHeight", "abc");
    EXPECT_EQ(socket.GetProperty("FixationHeight"), "0.00mm");
}

// ----- Installation tree: links

TEST_F(PropertyEditsTest, OutputNameLinksAnOutputOfTheParentsPanel)
{
    // Two panels, with outputs in the second one only, so the lookup has to follow the parent
    // object's PanelID; searching the first panel would find nothing.
    project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
    project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
    CVoPanel& panel = *project.m_arrPanels[1];
    panel.AddComponent(AssemblyOf(DEVTYPE_OUTPUT), TREE_CIRCUIT);
    panel.AddComponent(AssemblyOf(DEVTYPE_OUTPUT), TREE_CIRCUIT);
    panel.GetComponent(0)->SetDeviceName("X1");
    panel.GetComponent(1)->SetDeviceName("X2");

    Object(1, DEVTYPE_PANEL, {{"PanelID", "1"}});
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    CVoComponent& socket = Object(2, DEVTYPE_CONSUMER, {}, &Node(1));
    Symbol(2, CPoint(5000, 0), CRect(4000, -1000, 6000, 1000));
    CVoComponent& orphan = Object(3, DEVTYPE_CONSUMER, {{"OutputLinkID", "0"}});
    Symbol(3, CPoint(9000, 0), CRect(8000, -1000, 10000, 1000));

    // The name is used for the lookup and not stored; what remains is the ID of the output, 1 for
    // X2 as the second one added. An unknown name stores -1, replacing the earlier link.
    Apply(socket, "OutputName", "X2");
    EXPECT_EQ(socket.GetOutputLinkID(), 1);
    EXPECT_FALSE(socket.HasOwnProperty("OutputName"));
    Apply(socket, "OutputName", "X9");
    EXPECT_EQ(socket.GetProperty("OutputLinkID"), "-1");
    // Without a parent object there is no panel to look in.
    Apply(orphan, "OutputName", "X1");
    EXPECT_EQ(orphan.GetProperty("OutputLinkID"), "-1");
}

// The output a name links to as a walk over all of the panel's outputs in ID order finds it.
int OutputByWalk(const CVoPanel& panel, const std::string& strName)
{
    // A slow but plain reference for FindOutputByName. The first match ends the walk, so of two
    // outputs with the same name the one with the lower ID counts. An empty name is not special:
    // it matches an output whose device name is empty.
    std::vector<CVoComponent*> outputs;
    panel.CollectOutputs(outputs);
    for (const CVoComponent* output : outputs) {
        if (output->GetDeviceName() == strName)
            return panel.GetComponentId(output);
    }
    return -1;
}

// The panel answers from its components by name: after every kind of change of the outputs and
// their names it links what the walk over every output links.
TEST_F(PropertyEditsTest, OutputNameLinksWhatTheWalkOverAllOutputsFinds)
{
    project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
    CVoPanel& panel = *project.m_arrPanels[0];
    // Gives the outputs the IDs 0 to 2 and the breaker ID 3, named X1 to X4. The breaker bears a
    // name like the others but must not be linked until it becomes an output.
    for (int i = 0; i < 3; ++i)
        panel.AddComponent(AssemblyOf(DEVTYPE_OUTPUT), TREE_CIRCUIT);
    panel.AddComponent(AssemblyOf(DEVTYPE_CIRCUIT_BREAKER), TREE_CIRCUIT);
    for (int i = 0; i < 4; ++i)
        panel.GetComponent(i)->SetDeviceName("X" + std::to_string(i + 1));
    Object(1, DEVTYPE_PANEL, {{"PanelID", "0"}});
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    CVoComponent& socket = Object(2, DEVTYPE_CONSUMER, {}, &Node(1));
    Symbol(2, CPoint(5000, 0), CRect(4000, -1000, 6000, 1000));

    // The inner function keeps copies of the ID and the name pointer, since it runs long after the
    // call that made it has returned. It fetches the component by ID each time, because deleting,
    // undoing and loading can replace the object behind an ID.
    const auto rename = [&panel](int nID, const char* pszName) {
        return [&panel, nID, pszName] { panel.GetComponent(nID)->SetDeviceName(pszName); };
    };
    // An edit of the panel, the name then linked through the socket, and the output ID expected.
    // An empty edit means that only another name is looked up in the same state.
    struct Step {
        const char* what;
        std::function<void()> edit;
        const char* name;
        int linked;
    };
    // The steps share one panel and have to run in this order. The undo entry is made while ID 2
    // bears X1; deleting, adding again and renaming to X8 follow without another entry, so a
    // single Undo brings back X1 at ID 2 and a single Redo brings back X8.
    const Step steps[] = {
        {"the names given", [] {}, "X2", 1},
        {"a name no output has", [] {}, "X9", -1},
        {"a breaker's name", [] {}, "X4", -1},
        {"renamed to a taken name: the lower ID wins", rename(2, "X1"), "X1", 0},
        {"the first renamed to a free name", rename(0, "X7"), "X1", 2},
        {"the free name", [] {}, "X7", 0},
        {"its own name removed: the assembly's, empty",
         [&panel] { panel.GetComponent(1)->RemoveProperty("DeviceName"); }, "", 1},
        {"the breaker made an output", [&panel] { panel.GetComponent(3)->SetProperty("DeviceType", "Output"); }, "X4",
         3},
        {"before the undo entry", [&panel] { panel.PushUndo(); }, "X1", 2},
        {"deleted", [&panel] { panel.DeleteComponentNode(panel.FindCircuitNode(2)); }, "X1", -1},
        {"added again under the name",
         [&panel, this] {
             // Takes the ID from the returned node; the expected link shows that the ID 2 freed by
             // the deletion is given out again.
             const int id = panel.AddComponent(AssemblyOf(DEVTYPE_OUTPUT), TREE_CIRCUIT)->GetID();
             panel.GetComponent(id)->SetDeviceName("X1");
         },
         "X1", 2},
        {"renamed through the property edit",
         [&panel, this] { project.ApplyComponentProperty(panel.GetComponent(2), "DeviceName", "X8", TREE_CIRCUIT); },
         "X8", 2},
        {"undone: the deleted one back", [&panel] { panel.Undo(); }, "X1", 2},
        {"undone: no X8", [] {}, "X8", -1},
        {"redone", [&panel] { panel.Redo(); }, "X8", 2},
        {"a copy read back from its record",
         [&panel] {
             std::vector<std::uint8_t> bytes;
             {
                 // The storing archive is closed and leaves its scope before the loading one opens
                 // the same bytes, so the record is complete when it is read. Loading goes into
                 // the same panel and replaces its components, after which the lookup by name must
                 // still be right.
                 Archive store(bytes, Archive::Mode::Store);
                 panel.Serialize(store);
                 store.Close();
             }
             Archive load(bytes, Archive::Mode::Load);
             panel.Serialize(load);
         },
         "X8", 2},
        {"renamed after the load", rename(2, "X5"), "X5", 2},
    };
    // Includes names that were given up along the way, the empty one, and X9, which no output ever
    // bears.
    const char* const names[] = {"", "X1", "X2", "X3", "X4", "X5", "X7", "X8", "X9"};
    for (const Step& step : steps) {
        // Adds the step's description to any failure in this round, since the checks themselves
        // are the same for all steps.
        SCOPED_TRACE(step.what);
        step.edit();
        Apply(socket, "OutputName", step.name);
        EXPECT_EQ(socket.GetOutputLinkID(), step.linked);
        // Compares all names after each step and not just the one linked, so an old name that is
        // still found after a rename or a deletion is noticed as well.
        for (const char* name : names)
            EXPECT_EQ(panel.FindOutputByName(name), OutputByWalk(panel, name)) << '"' << name << '"';
    }
}

TEST_F(PropertyEditsTest, ReferenceLinkMovesTheNodeBelowTheReference)
{
    Object(1, DEVTYPE_REFERENCE, {{"DeviceName", "R1"}});
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    CVoComponent& socket = Object(2, DEVTYPE_CONSUMER);
    Symbol(2, CPoint(5000, 0), CRect(4000, -1000, 6000, 1000));
    project.SetSelectedId(1, TREE_INSTALLATION);

    // The name serves to find the reference and is not stored. The socket's node moves below it,
    // and the selection changes from the reference to the moved node.
    Apply(socket, "ReferenceLinkNameIn", "R1");
    EXPECT_EQ(project.m_nodeInstallationTree.FindNode(2)->GetParent(), &Node(1));
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 2);
    EXPECT_FALSE(socket.HasOwnProperty("ReferenceLinkNameIn"));
    EXPECT_TRUE(prompts.Empty());
}

// R1 exists but belongs to a consumer, and R2 is borne by nobody. Both count as not found: the
// node stays below the root and no prompt appears.
TEST_F(PropertyEditsTest, ReferenceLinkWithoutAReferenceOfThatNameDoesNothing)
{
    Object(1, DEVTYPE_CONSUMER, {{"DeviceName", "R1"}});
    CVoComponent& socket = Object(2, DEVTYPE_CONSUMER);
    Symbol(2, CPoint(5000, 0), CRect(4000, -1000, 6000, 1000));
    Apply(socket, "ReferenceLinkNameIn", "R1");
    Apply(socket, "ReferenceLinkNameIn", "R2");
    EXPECT_EQ(Node(2).GetParent(), &project.m_nodeInstallationTree);
    EXPECT_TRUE(prompts.Empty());
}

// A node moved below a reference in its own branch would become its own ancestor: the link is
// refused by the edited node's branch, whichever object is selected.
TEST_F(PropertyEditsTest, ReferenceLinkIntoTheEditedNodesOwnBranchIsRefused)
{
    // Builds the branch 1, 2, 3 with the reference R3 at its end, so linking object 1 to R3 would
    // put it below its own descendant. Object 5 lies outside the branch and serves only as a
    // different selection.
    CVoComponent& socket = Object(1, DEVTYPE_CONSUMER);
    Symbol(1, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    Object(2, DEVTYPE_CONSUMER, {}, &Node(1));
    Object(3, DEVTYPE_REFERENCE, {{"DeviceName", "R3"}}, &Node(2));
    CVoComponent& self = Object(4, DEVTYPE_REFERENCE, {{"DeviceName", "R4"}});
    Symbol(4, CPoint(9000, 0), CRect(8000, -1000, 10000, 1000));
    Object(5, DEVTYPE_CONSUMER);

    const std::string refusal = LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH);
    // Selected: another object (several objects selected), and the edited one.
    for (const int selected : {5, static_cast<int>(ID_MULTIPLE_SELECTION), 1}) {
        // The recorded texts add up, so they are cleared for each selection to check that exactly
        // one refusal comes from this edit.
        prompts.Clear();
        project.SetSelectedId(selected, TREE_INSTALLATION);
        Apply(socket, "ReferenceLinkNameIn", "R3");
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{refusal}) << selected;
        EXPECT_EQ(Node(1).GetParent(), &project.m_nodeInstallationTree) << selected;
        EXPECT_EQ(Node(3).GetParent(), &Node(2)) << selected;
        // A refused link leaves the selection alone, unlike a successful one, which selects the
        // moved node.
        EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), selected);
    }
    // A reference linked to itself.
    prompts.Clear();
    // The reference finds itself by its own name. A node cannot be its own parent, so this is
    // refused with the same message as a link into the branch.
    Apply(self, "ReferenceLinkNameIn", "R4");
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{refusal});
    EXPECT_EQ(Node(4).GetParent(), &project.m_nodeInstallationTree);
}

TEST_F(PropertyEditsTest, ReferenceLinkAllowedWhenTheSelectionHoldsTheTarget)
{
    // Selecting the reference's ancestor does not matter when the edited node is elsewhere.
    Object(1, DEVTYPE_CONSUMER);
    Object(2, DEVTYPE_REFERENCE, {{"DeviceName", "R2"}}, &Node(1));
    CVoComponent& socket = Object(3, DEVTYPE_CONSUMER);
    Symbol(3, CPoint(0, 0), CRect(-1000, -1000, 1000, 1000));
    // Selects the root of the branch that holds the target. A check based on the selection would
    // refuse the link here, but the edited node 3 lies outside that branch and may move.
    project.SetSelectedId(1, TREE_INSTALLATION);
    Apply(socket, "ReferenceLinkNameIn", "R2");
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(project.m_nodeInstallationTree.FindNode(3)->GetParent(), &Node(2));
}

}  // namespace
