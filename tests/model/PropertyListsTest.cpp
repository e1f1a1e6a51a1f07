/*
 * Checks how project data becomes property rows and how edited rows are written back. Tests put
 * objects, panels, default sets or viewpoints into the fixture's project, fill a shared list, then
 * look rows up by key or compare a text dump with a golden file. Edit tests change a row and hand
 * it to the project, which finds the owner again from the row, so an owner removed in between must
 * be handled. Expected captions and values are Italian, except where a scoped resource string
 * switches the language code.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "model/Component.h"
#include "model/Distance.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "model/Viewpoint.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/ProjectFixture.h"
#include "support/PropertyListDump.h"
#include "support/ScopedResString.h"

namespace {

// GoogleTest builds a new instance for every test, so the project and the list start afresh and
// tests may change them freely.
class PropertyListsTest : public ProjectFixture {
protected:
    // Kind numbers 60 to 62 stay clear of the object numbers from 100 up and the category numbers
    // 12 to 14 used in the tests.
    static constexpr std::uint16_t kInnerCorner = 60;
    static constexpr std::uint16_t kTee = 61;
    static constexpr std::uint16_t kOutput = 62;

    PropertyListsTest()
    {
        // Kinds are registered in the constructor so that they exist before a test body puts
        // objects of them.
        Kind(kInnerCorner, DEVTYPE_CHANNEL_INNER_CORNER, {{"Description", "Angolo"}});
        Kind(kTee, DEVTYPE_CHANNEL_TEE, {{"Description", "Derivazione"}});
        Kind(kOutput, DEVTYPE_OUTPUT, {{"Description", "Uscita"}});
    }

    // Collects pointers to objects already in the project, in the order given. Put the objects
    // first, and do not use the result after erasing one of them.
    ComponentSelection Select(std::initializer_list<std::uint16_t> ids)
    {
        ComponentSelection selection;
        for (const std::uint16_t id : ids)
            selection.push_back(&ObjectAt(id));
        return selection;
    }

    // Creates panel data on first use and returns the front panel, which is the one the tests
    // address as index 0 when filling lists.
    CVoPanel& Panel()
    {
        if (project.m_arrPanels.empty())
            project.CreatePanelData();
        return *project.m_arrPanels.front();
    }

    // Holds the rows that FindRow returns pointers to, so take those pointers again after the list
    // is emptied or refilled.
    CVoPropertyList list;
};

TEST_F(PropertyListsTest, SelectionShowsSharedValuesOrTheMarker)
{
    PutObject(100, kSocketAssembly, {{"Placement", "Parete"}, {"PositionOfTags", "2"}});
    PutObject(101, kSocketAssembly, {{"Placement", "Parete"}, {"PositionOfTags", "2"}});
    PutObject(102, kSocketAssembly, {{"Placement", "Soffitto"}, {"PositionOfTags", "1"}});
    EXPECT_EQ(GetCommonPropertyValue(Select({100, 101}), "Placement"), "Parete");
    // The stored value is 2, yet the common value comes back as its display text.
    EXPECT_EQ(GetCommonPropertyValue(Select({100, 101}), "PositionOfTags"), "Cima");
    // Objects 100 and 102 differ, so the marker replaces the value instead of either object's own
    // text winning.
    EXPECT_EQ(GetCommonPropertyValue(Select({100, 102}), "Placement"), "**DIFF**");
    EXPECT_EQ(GetCommonPropertyValue(Select({100, 102}), "PositionOfTags"), "**DIFF**");
    // An empty selection gives an empty text, not the marker, because there are no values that
    // disagree.
    EXPECT_EQ(GetCommonPropertyValue({}, "Placement"), "");
    EXPECT_EQ(GetCommonDeviceType(Select({100, 102}), false), DEVTYPE_CONSUMER);
}

TEST_F(PropertyListsTest, SelectionListOfEachMixMatchesItsGolden)
{
    PutObject(100, kSocketAssembly, {{"DeviceName", "X1"}, {"Placement", "Parete"}});
    PutObject(101, kSocketAssembly, {{"DeviceName", "X2"}, {"Placement", "Soffitto"}});
    PutObject(102, kChannelAssembly);
    PutObject(103, kInnerCorner);
    PutObject(104, kTee);
    PutObject(105, kCableAssembly, {{"IncludeEarthCore", "On"}});
    PutObject(106, kCableAssembly, {{"IncludeEarthCore", "Off"}});
    PutObject(107, kOutput, {{"NumberOfConnections", "0"}});
    PutObject(108, kOutput, {{"NumberOfConnections", "2"}});

    std::string out;
    // Appends one titled section per selection to a single text. The list is emptied after each
    // dump so that rows of one mix cannot leak into the next, and the order of the calls fixes the
    // order of sections in the golden file.
    const auto add = [&](const char* title, TreeType tree, const ComponentSelection& selection) {
        FillSelectionPropertyList(list, tree, selection);
        out += "== " + std::string(title) + "\n" + DumpPropertyList(list);
        list.RemoveAll();
    };
    add("two sockets", TREE_INSTALLATION, Select({100, 101}));
    add("socket and channel", TREE_INSTALLATION, Select({100, 102}));
    add("three channel pieces", TREE_INSTALLATION, Select({102, 103, 104}));
    add("cables, one transparent", TREE_INSTALLATION, Select({105, 106}));
    add("outputs", TREE_INSTALLATION, Select({107, 108}));
    ExpectMatchesGoldenText("lists/selection-lists.txt", out);
}

TEST_F(PropertyListsTest, SelectionRulesOfTheRows)
{
    PutObject(105, kCableAssembly);
    PutObject(106, kCableAssembly);
    PutObject(107, kOutput, {{"NumberOfConnections", "0"}});
    PutObject(108, kOutput, {{"NumberOfConnections", "0"}});
    PutObject(109, kOutput, {{"NumberOfConnections", "1"}});

    FillSelectionPropertyList(list, TREE_INSTALLATION, Select({105, 106}));
    // Both cables have the same kind and no differing values are set here, so the row is disabled
    // by a rule for cables in a selection, not by a conflict.
    EXPECT_FALSE(FindRow(list, "Manufacturer")->IsEnabled());
    EXPECT_EQ(GetCommonDeviceType(Select({105, 106}), true), -1);
    EXPECT_EQ(FindRow(list, "DeviceName")->GetDataWord(), DATAWORD_SELECTION);
    list.RemoveAll();

    // Power can be edited while both outputs have 0 connections. Pairing 107 with 109, which has 1
    // connection, disables Power and Current for the whole selection.
    FillSelectionPropertyList(list, TREE_INSTALLATION, Select({107, 108}));
    EXPECT_TRUE(FindRow(list, "Power")->IsEnabled());
    list.RemoveAll();
    FillSelectionPropertyList(list, TREE_INSTALLATION, Select({107, 109}));
    EXPECT_FALSE(FindRow(list, "Power")->IsEnabled());
    EXPECT_FALSE(FindRow(list, "Current")->IsEnabled());
    list.RemoveAll();

    // The same two objects get a different data word when the list is filled for the circuit tree,
    // so the word depends on the tree as well as on the selection.
    FillSelectionPropertyList(list, TREE_CIRCUIT, Select({107, 108}));
    EXPECT_EQ(FindRow(list, "DeviceName")->GetDataWord(), DATAWORD_PANEL_SELECTION);
}

TEST_F(PropertyListsTest, SelectionEditReachesEverySelectedObjectStillThere)
{
    PutObject(100, kSocketAssembly);
    PutObject(101, kSocketAssembly);
    PlaceSymbol(Page(), 100);
    PlaceSymbol(Page(), 101);
    // The project's selection holds numbers, not pointers. Number 555 has no object put for it
    // here, so both filling and applying must pass over it.
    project.m_arrSelection = {100, 101, 555};
    project.FillSelectionPropertyList(list, TREE_INSTALLATION);
    CVoBaseProp* placement = FindRow(list, "Placement");
    ASSERT_NE(placement, nullptr);
    placement->SetValue(std::string("Soffitto"));
    // Removing 101 after the row was built leaves its number in the selection. The edit must still
    // succeed and reach object 100.
    project.m_mapInstallationObjects.erase(101);
    EXPECT_TRUE(project.ApplyPropertyRowEdit(*placement));
    EXPECT_EQ(ObjectAt(100).GetProperty("Placement"), "Soffitto");
}

TEST_F(PropertyListsTest, KindDefaultsListMatchesItsGolden)
{
    // Starting from no default sets makes the golden text depend on the sets written below alone.
    project.m_mapDefaultSets.clear();
    project.m_mapDefaultSets["Trunking"] = {{"ChannelType", "Tubo"}, {"Construction", "Legno"}, {"Manufacturer", "A"}};
    project.m_mapDefaultSets["SocketOutlet"] = {{"Construction", "Cemento"}, {"Category", "12"}};
    // Mixed case in "oN" checks that the switch is read without regard to case. Category 77 gets
    // no object here, unlike 12, so the dump also covers a number without a name.
    project.m_mapDefaultSets["Cable"] = {{"Construction", "Terra"}, {"IncludeEarthCore", "oN"}, {"Category", "77"}};
    project.m_mapDefaultSets["BuildingWallDuct"] = {{"Construction", "Plastica"}};
    project.m_mapDefaultSets["Window"] = {{"Manufacturer", "B"}};
    AddCategoryObject(12, "Luci");
    project.FillKindDefaultsPropertyList(list);
    ExpectMatchesGoldenText("lists/kind-defaults.txt", DumpPropertyList(list));

    const CVoBaseProp* earth = FindRow(list, "IncludeEarthCore");
    ASSERT_NE(earth, nullptr);
    // A boolean row that is on shows its value as -1.
    EXPECT_EQ(earth->GetValueText(), "-1");
    // Index 6 is how the row refers to the Cable set, the one set here that holds this key.
    // Reordering the kinds would shift it.
    EXPECT_EQ(GetRowTarget(*earth).index, 6);
}

TEST_F(PropertyListsTest, KindDefaultsOfTheFrenchBuild)
{
    // The override lasts until the end of the scope and must be in place before the kinds are
    // asked for, since they depend on the language code.
    ScopedResString french(IDS_LANGUAGE_CODE, "FRE");
    const std::vector<std::string> kinds = GetDefaultsListKinds();
    ASSERT_EQ(kinds.size(), 8u);
    EXPECT_EQ(kinds[4], "Other");
    EXPECT_EQ(kinds[7], "Panel");
}

TEST_F(PropertyListsTest, KindDefaultsEditWritesTheSet)
{
    project.m_mapDefaultSets["Cable"] = {{"IncludeEarthCore", "On"}, {"Construction", "Terra"}};
    project.FillKindDefaultsPropertyList(list);
    CVoBaseProp* earth = FindRow(list, "IncludeEarthCore");
    ASSERT_NE(earth, nullptr);
    earth->SetValue(false);
    EXPECT_TRUE(project.ApplyPropertyRowEdit(*earth));
    // The boolean false is written back as the text "Off", the form the set stores.
    EXPECT_EQ(project.m_mapDefaultSets["Cable"]["IncludeEarthCore"], "Off");
    // With its set gone the edit is refused. The map is not indexed with "Cable" afterwards,
    // because that would create the set again.
    project.m_mapDefaultSets.erase("Cable");
    EXPECT_FALSE(project.ApplyPropertyRowEdit(*earth));
}

TEST_F(PropertyListsTest, PanelListsMatchTheirGolden)
{
    CVoPanel& panel = Panel();
    panel.SetProperty("PanelName", "Q1");
    panel.SetProperty("PanelPlacementFullAutomatic", "Manuale");
    // Entries are separated by tabs and pair a name with a current around a semicolon. One entry
    // without a semicolon and one with two are mixed in, so the golden text also pins how
    // malformed entries are treated.
    panel.SetProperty("RatedOutputCurrent", "\tQ1;16\tQ2;25\tbroken\tQ3;1;2");
    panel.SetProperty("SystemArrangement", "TT");
    std::string out = "== settings\n";
    project.FillPanelSettingsList(list, 0);
    out += DumpPropertyList(list);
    project.FillPanelTechnicalList(list, 0);
    out += "== technical data\n" + DumpPropertyList(list);
    ExpectMatchesGoldenText("lists/panel-lists.txt", out);
}

TEST_F(PropertyListsTest, PanelPlacementOrderIsEditableOnlyWhenAutomatic)
{
    for (const char* placement : {"Manuale", "automatico", "AUTOMATICO"}) {
        Panel().SetProperty("PanelPlacementFullAutomatic", placement);
        project.FillPanelSettingsList(list, 0);
        // Both spellings of "automatico" enable the row, so case is ignored. The first letter is
        // enough to tell the manual case from the others.
        EXPECT_EQ(FindRow(list, "PanelPlacementAlgorithm")->IsEnabled(), placement[0] != 'M') << placement;
    }
}

TEST_F(PropertyListsTest, PanelRatedCurrentRows)
{
    Panel().SetProperty("RatedOutputCurrent", "\tQ1;16\tQ2;25");
    project.FillPanelTechnicalList(list, 0);
    const CVoBaseProp* rated = FindGroup(list, LoadResString(IDS_GROUP_RATED_CURRENT));
    ASSERT_NE(rated, nullptr);
    // Two entries give two rows, so the leading tab does not produce an empty one. For "Q2;25" the
    // name becomes the caption, and 25 is shown as "25A" in a disabled row.
    ASSERT_EQ(rated->GetSubItemsCount(), 2u);
    EXPECT_EQ(rated->GetSubItem(0)->GetName(), "Q1");
    EXPECT_EQ(rated->GetSubItem(1)->GetValueText(), "25A");
    EXPECT_FALSE(rated->GetSubItem(1)->IsEnabled());
}

TEST_F(PropertyListsTest, PanelEditFindsThePanelByIndex)
{
    // Called for its side effect: a panel has to exist at index 0 before the list is filled.
    Panel();
    project.FillPanelSettingsList(list, 0);
    CVoBaseProp* name = FindRow(list, "PanelName");
    ASSERT_NE(name, nullptr);
    name->SetValue(std::string("Q7"));
    EXPECT_TRUE(project.ApplyPropertyRowEdit(*name));
    EXPECT_EQ(project.GetPanel(0)->GetProperty("PanelName"), "Q7");
    // The row outlives the panel, and since it carries an index rather than a pointer, applying it
    // afterwards can simply report failure.
    project.m_arrPanels.clear();
    EXPECT_FALSE(project.ApplyPropertyRowEdit(*name));
}

TEST_F(PropertyListsTest, ViewpointListMatchesItsGolden)
{
    CVoViewpoint& viewpoint = *project.m_arrViewpoints.front();
    // Three fill levels are covered: four consumer formulas, seven trunking formulas and no room
    // formulas.
    viewpoint.m_arrConsumerFormulas = {"[DeviceName]", "[Partnumber]", "[FixationHeight]", "[Power]"};
    viewpoint.m_arrTrunkingFormulas = {"1", "2", "3", "4", "5", "6", "7"};
    viewpoint.m_arrRoomFormulas.clear();
    viewpoint.m_mapCategories = {{"12", "On"}, {"13", "off"}};
    AddCategoryObject(12, "Luci");
    AddCategoryObject(13, "Prese");
    project.FillViewpointPropertyList(list, 0);
    ExpectMatchesGoldenText("lists/viewpoint.txt", DumpPropertyList(list));

    const CVoBaseProp* newLine = FindRow(list, "ViewpointConsumerFormulaN");
    ASSERT_NE(newLine, nullptr);
    // The row for a new formula is captioned with the next position, so four existing formulas
    // give "Quinta", the fifth.
    EXPECT_EQ(newLine->GetName(), "Quinta Formula");
    // With seven trunking formulas present, no row for adding another is offered.
    EXPECT_EQ(FindRow(list, "ViewpointTrunkingFormulaN"), nullptr);
}

TEST_F(PropertyListsTest, ViewpointEdits)
{
    CVoViewpoint& viewpoint = *project.m_arrViewpoints.front();
    viewpoint.m_arrTrunkingFormulas = {"a", "b", "c"};
    viewpoint.m_mapCategories = {{"12", "Off"}, {"14", "Off"}};
    AddCategoryObject(12, "Luci");
    AddCategoryObject(14, "Luci");
    // Builds a row by hand and passes it straight to the viewpoint, so no list is needed. The
    // caption matters for category rows alone, hence the empty default.
    const auto edit = [&](const char* key, const std::string& value, const char* caption = "") {
        CVoStringProp row(caption, value, OBJECT_VIEWPOINT, key);
        viewpoint.SetProperty(row, project.m_mapInstallationObjects);
    };
    // Key numbers count from 1, and an empty text removes the formula: clearing number 2 of a, b,
    // c leaves a, c.
    edit("ViewpointTrunkingFormula2", "");
    EXPECT_EQ(viewpoint.m_arrTrunkingFormulas, (CStringArray{"a", "c"}));
    // Number 6 lies past the two formulas left, so the edit is ignored rather than padding the
    // array.
    edit("ViewpointTrunkingFormula6", "z");
    EXPECT_EQ(viewpoint.m_arrTrunkingFormulas, (CStringArray{"a", "c"}));
    // The key ending in N appends, but an empty text adds nothing. The next edit has text and
    // lands at the back.
    edit("ViewpointTrunkingFormulaN", "");
    EXPECT_EQ(viewpoint.m_arrTrunkingFormulas.size(), 2u);
    edit("ViewpointTrunkingFormulaN", "[Comment]");
    EXPECT_EQ(viewpoint.m_arrTrunkingFormulas.back(), "[Comment]");
    // The size is stored in thousandths, so "12.5" becomes 12500, and text that is not a number
    // becomes 0.
    edit("ViewpointRoomTagSize", "12.5");
    EXPECT_EQ(viewpoint.m_nRoomTagSize, 12500);
    edit("ViewpointRoomTagSize", "abc");
    EXPECT_EQ(viewpoint.m_nRoomTagSize, 0);
    edit("ViewpointDimming", "-1");
    EXPECT_TRUE(viewpoint.m_bDimming);
    edit("ViewpointDimming", "0");
    EXPECT_FALSE(viewpoint.m_bDimming);
    // Category rows are matched by caption. Objects 12 and 14 are both named "Luci", so one edit
    // turns both on, and the size check shows that no further entry appears.
    edit("ViewpointCategory", "-1", "Luci");
    EXPECT_EQ(viewpoint.m_mapCategories["12"], "On");
    EXPECT_EQ(viewpoint.m_mapCategories["14"], "On");
    EXPECT_EQ(viewpoint.m_mapCategories.size(), 2u);
    edit("DeviceName", "Piano terra");
    EXPECT_EQ(viewpoint.m_strName, "Piano terra");
}

TEST_F(PropertyListsTest, ViewpointCircuitGroupOnlyInTheDutchBuild)
{
    const auto offered = [&]() {
        project.FillViewpointPropertyList(list, 0);
        // The row for a new formula is missing once the formulas are full, so the first formula's
        // options serve as a fallback.
        const CStringArray& options = FindRow(list, "ViewpointConsumerFormulaN") != nullptr
                                          ? FindRow(list, "ViewpointConsumerFormulaN")->GetOptions()
                                          : FindRow(list, "ViewpointConsumerFormula1")->GetOptions();
        return std::find(options.begin(), options.end(), "[CircuitGroup]") != options.end();
    };
    EXPECT_FALSE(offered());
    // The first call has to come before this override, because it checks the default language. The
    // list is filled again afterwards to pick up the new code.
    ScopedResString dutch(IDS_LANGUAGE_CODE, "NDL");
    EXPECT_TRUE(offered());
}

TEST_F(PropertyListsTest, DistanceRows)
{
    struct Case {
        CPoint start, end;
        TreeType tree;
        const char* first;
        const char* second;
        const char* angle;
        const char* spacing;
    };
    // Coordinates are thousandths of a millimetre: 30000 and 40000 give 30.00mm and 40.00mm, a
    // spacing of 50.00mm and an angle of 53.13 degrees. Swapping the ends keeps the lengths
    // positive and adds 180 degrees, and coinciding points report 90.00.
    const Case cases[] = {
        {{0, 0}, {30000, 40000}, TREE_INSTALLATION, "30.00mm", "40.00mm", "53.13", "50.00mm"},
        {{0, 0}, {30000, 40000}, TREE_CABINET, "30.00mm", "40.00mm", "53.13", "50.00mm"},
        {{30000, 40000}, {0, 0}, TREE_INSTALLATION, "30.00mm", "40.00mm", "233.13", "50.00mm"},
        {{5000, 5000}, {5000, 5000}, TREE_INSTALLATION, "0.00mm", "0.00mm", "90.00", "0.00mm"},
        {{0, 0}, {60000, 80000}, TREE_INSTALLATION, "60.00mm", "80.00mm", "53.13", "100.00mm"},
    };
    CVoPropObjectDistance distance;
    EXPECT_EQ(distance.GetObjectType(), OBJECT_GENERIC);
    for (const Case& c : cases) {
        distance.m_nStartX = c.start.x;
        distance.m_nStartY = c.start.y;
        distance.m_nEndX = c.end.x;
        distance.m_nEndY = c.end.y;
        distance.FillProperties(list, c.tree);
        // The list is not emptied between cases, so a steady count of three shows that filling
        // replaces the earlier rows.
        ASSERT_EQ(list.GetPropertyCount(), 3u);
        const CVoBaseProp& physical = *list.GetProperty(1);
        ASSERT_EQ(physical.GetSubItemsCount(), 4u);
        EXPECT_EQ(physical.GetSubItem(0)->GetName(), c.tree == TREE_CABINET ? "Larghezza" : "Lunghezza");
        EXPECT_EQ(physical.GetSubItem(0)->GetValueText(), c.first) << c.end.x;
        EXPECT_EQ(physical.GetSubItem(1)->GetValueText(), c.second) << c.end.x;
        EXPECT_EQ(physical.GetSubItem(2)->GetValueText(), c.angle) << c.end.x;
        EXPECT_EQ(physical.GetSubItem(3)->GetValueText(), c.spacing) << c.end.x;
    }
    // The last case left other end points in the object, so all four coordinates are set again
    // before the golden dump.
    distance.m_nStartX = distance.m_nStartY = 0;
    distance.m_nEndX = 30000;
    distance.m_nEndY = 40000;
    distance.FillProperties(list, TREE_INSTALLATION);
    ExpectMatchesGoldenText("lists/distance.txt", DumpPropertyList(list));
}

TEST(PropertyRowTargetTest, RoundTripsAndRejectsForeignWords)
{
    // The indexes include 0 and 65535, the largest 16-bit value, to show that neither end is lost
    // in the packed word.
    const PropertyRowTarget targets[] = {
        {PropertyRowOwner::Component, TREE_INSTALLATION, 65535},
        {PropertyRowOwner::Component, TREE_CIRCUIT, 0},
        {PropertyRowOwner::Selection, TREE_CATEGORY, ID_MULTIPLE_SELECTION},
        {PropertyRowOwner::Viewpoint, TREE_PROJECT, 3},
    };
    for (const PropertyRowTarget& target : targets)
        EXPECT_EQ(DecodeRowTarget(EncodeRowTarget(target)), target);
    // A data word may hold something other than a row target, such as zero, a small number or a
    // real address. Decoding must yield no owner for these, so that such a row is not taken for an
    // editable one.
    int object = 0;
    for (const std::uintptr_t word : {std::uintptr_t{0}, std::uintptr_t{7}, reinterpret_cast<std::uintptr_t>(&object)})
        EXPECT_EQ(DecodeRowTarget(word).owner, PropertyRowOwner::None);
}

}  // namespace
