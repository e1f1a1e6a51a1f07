/*
 * Fills the property list of a component and checks the rows a user would see: their values,
 * choices, groups and whether they can be edited. Objects placed in the installation are listed
 * through the project by their ID, and an edited row goes back to its object through the project
 * too; panel devices and some single components fill the list directly. The fixture's one list
 * serves both paths, so tests look a row up again after a fill rather than keep a pointer to an
 * old one.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"
#include "model/Component.h"
#include "model/Project.h"
#include "model/PropertyRows.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/InstallationFixture.h"
#include "support/PropertyListDump.h"

namespace {

class ComponentPropertyListTest : public InstallationFixture {
protected:
    static constexpr std::uint16_t kBreaker = 50;
    static constexpr std::uint16_t kEndTerminal = 51;
    static constexpr std::uint16_t kGenericDevice = 52;
    static constexpr std::uint16_t kDoor = 53;

    ComponentPropertyListTest()
    {
        Kind(
            kBreaker, DEVTYPE_CIRCUIT_BREAKER,
            {{"Description", "Interruttore"}, {"NumberOfPoles", "1P+N"}, {"RatedCurrent", "16"}, {"Width", "36.00mm"}});
        Kind(kEndTerminal, DEVTYPE_END_TERMINAL, {{"Description", "Morsetto"}, {"NumberOfPoles", "3"}});
        Kind(kGenericDevice, DEVTYPE_CIRCUIT_BREAKER, {{"GenericPart", "On"}, {"Description", "Generico"}});
        Kind(kDoor, DEVTYPE_BUILDING_DOOR, {{"Description", "Porta"}});
    }

    std::string ListOf(int nID, TreeType nTreeType = TREE_INSTALLATION)
    {
        project.FillComponentPropertyList(list, nID, nTreeType);
        return DumpPropertyList(list);
    }

    // A panel device outside any project map, shown as a tree of the panel shows it.
    std::string PanelListOf(std::uint16_t nAssemblyID, TreeType nTreeType, PropertyPairs own = {})
    {
        // The device is gone when this returns, while callers go on reading the rows in list, so a
        // row must not reach back into its component for the text or flags it shows.
        CVoComponent device;
        device.SetAssemblyID(nAssemblyID);
        for (const auto& [key, value] : own)
            device.SetProperty(key, value);
        // Rows of a device listed before must not stay, or FindRow could return one of them.
        list.RemoveAll();
        device.FillPropertyList(list, nTreeType, 0, 0, 7);
        return DumpPropertyList(list);
    }

    CVoPropertyList list;
};

TEST_F(ComponentPropertyListTest, ListOfEachKindMatchesItsGolden)
{
    std::string out;
    // Puts a title before each dump, so that one golden text can hold several kinds and a
    // difference can be traced to its kind.
    const auto add = [&](const char* title, const std::string& dump) {
        out += "== " + std::string(title) + "\n" + dump;
    };

    const int socket = AddAt(kOutlet, 100, 50);
    ObjectAt(socket).SetProperty("PositionOfTags", "2");
    add("socket outlet", ListOf(socket));
    add("vertical channel", ListOf(AddAt(kVerticalChannel, 200, 50)));
    add("box", ListOf(AddAt(kBox, 300, 50)));
    const int cable = Connect(socket, AddAt(kOutlet, 400, 50), {{400, 50}, {100, 50}});
    // The listing below needs a valid ID, so a failed connection ends the test here.
    ASSERT_GE(cable, 0);
    add("cable", ListOf(cable));
    add("wall", ListOf(AddAt(kWall, 500, 50)));
    CVoComponent& output = PutObject(900, kOutput, {{"NumberOfConnections", "0"}});
    output.SetDeviceName("U1");
    add("output", ListOf(900));
    add("circuit breaker in the circuit tree", PanelListOf(kBreaker, TREE_CIRCUIT));
    add("generic device in the cabinet tree", PanelListOf(kGenericDevice, TREE_CABINET));
    add("end terminal", PanelListOf(kEndTerminal, TREE_CIRCUIT));
    ExpectMatchesGoldenText("lists/component-lists.txt", out);
}

TEST_F(ComponentPropertyListTest, RowsNameTheirObjectByIdAndTree)
{
    const int socket = AddAt(kOutlet, 100, 50);
    project.FillComponentPropertyList(list, socket, TREE_INSTALLATION);
    const CVoBaseProp* comment = FindRow(list, "Comment");
    ASSERT_NE(comment, nullptr);
    // From the row alone the owner's kind, the tree and the object's ID can be recovered, which is
    // what an edit needs to find its object.
    const PropertyRowTarget target = GetRowTarget(*comment);
    EXPECT_EQ(target.owner, PropertyRowOwner::Component);
    EXPECT_EQ(target.tree, TREE_INSTALLATION);
    EXPECT_EQ(target.index, socket);
    EXPECT_EQ(comment->GetDataWord(), OBJECT_COMPONENT);
}

TEST_F(ComponentPropertyListTest, EditGoesBackToTheObject)
{
    const int socket = AddAt(kOutlet, 100, 50);
    project.FillComponentPropertyList(list, socket, TREE_INSTALLATION);
    CVoBaseProp* comment = FindRow(list, "Comment");
    ASSERT_NE(comment, nullptr);
    comment->SetValue(std::string("vicino alla porta"));
    // Setting the row's value and applying it are two steps; the object is checked after the
    // second.
    EXPECT_TRUE(project.ApplyPropertyRowEdit(*comment));
    EXPECT_EQ(ObjectAt(socket).GetProperty("Comment"), "vicino alla porta");
}

TEST_F(ComponentPropertyListTest, EditOfADeletedObjectDoesNothing)
{
    const int socket = AddAt(kOutlet, 100, 50);
    project.FillComponentPropertyList(list, socket, TREE_INSTALLATION);
    CVoBaseProp* comment = FindRow(list, "Comment");
    ASSERT_NE(comment, nullptr);
    // The row outlives its object here. The edit has to give false when the ID is gone instead of
    // touching the erased object; the list's first item gives false as well.
    project.m_mapInstallationObjects.erase(static_cast<std::uint16_t>(socket));
    comment->SetValue(std::string("x"));
    EXPECT_FALSE(project.ApplyPropertyRowEdit(*comment));
    EXPECT_FALSE(project.ApplyPropertyRowEdit(*list.GetProperty(0)));
}

TEST_F(ComponentPropertyListTest, FourHundredVoltConsumerGainsAPowerFactor)
{
    const int socket = AddAt(kOutlet, 100, 50);
    ObjectAt(socket).SetProperty("Voltage", "230.00V");
    ListOf(socket);
    EXPECT_EQ(FindRow(list, "CosinePi"), nullptr);
    ObjectAt(socket).SetProperty("Voltage", "400.00V");
    ListOf(socket);
    EXPECT_NE(FindRow(list, "CosinePi"), nullptr);
    // The default 1.00 can be read from the object itself after the fill, not just from the row.
    EXPECT_EQ(ObjectAt(socket).GetProperty("CosinePi"), "1.00");
}

TEST_F(ComponentPropertyListTest, FixedDistanceMakesPlacementRowsReadOnly)
{
    const int socket = AddAt(kOutlet, 100, 50);
    CVoComponent& object = ObjectAt(socket);
    // Listing replaces this distance by the one between the two points: 40 - 10 = 30.00mm for X
    // and 20 - 5 = 15.00mm for Y. With a fixed distance the placement rows are locked, and the
    // distance itself stays open to editing.
    object.SetProperty("DistanceX", "0.00mm");
    object.SetProperty("FixationPoint", "10.00mm,20.00mm");
    object.SetProperty("FixationOriginPoint", "40.00mm,5.00mm");
    ListOf(socket);
    for (const char* key : {"MountingMode", "Position", "Power", "FixationHeight"}) {
        const CVoBaseProp* row = FindRow(list, key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_FALSE(row->IsEnabled()) << key;
    }
    ASSERT_NE(FindGroup(list, LoadResString(IDS_GROUP_FIXING)), nullptr);
    EXPECT_EQ(object.GetProperty("DistanceX"), "30.00mm");
    EXPECT_EQ(object.GetProperty("DistanceY"), "15.00mm");
    EXPECT_TRUE(FindRow(list, "DistanceX")->IsEnabled());
}

TEST_F(ComponentPropertyListTest, PositionIsShownFromThePageOrigin)
{
    CVoComponent object;
    object.SetAssemblyID(kOutlet);
    object.SetProperty("Position", "15.00mm,20.00mm");
    // The origin is given in internal units, 1000 to the millimetre: 15 - 10 = 5.00mm and 20 - 5 =
    // 15.00mm. The shift is made in the row; the object keeps its stored position.
    object.FillPropertyList(list, TREE_INSTALLATION, 10000, 5000, 1);
    EXPECT_EQ(FindRow(list, "Position")->GetValueText(), "5.00mm,15.00mm");
    EXPECT_EQ(object.GetProperty("Position"), "15.00mm,20.00mm");
}

TEST_F(ComponentPropertyListTest, TagPositionShowsItsChoiceWithoutAnEmptyOne)
{
    CVoComponent object;
    object.SetAssemblyID(kOutlet);
    object.SetProperty("PositionOfTags", "2");
    object.FillPropertyList(list, TREE_INSTALLATION, 0, 0, 1);
    const CVoBaseProp* row = FindRow(list, "PositionOfTags");
    ASSERT_NE(row, nullptr);
    // The stored text is an index from zero into the choices, so 2 is the third one.
    EXPECT_EQ(row->GetValueText(), "Cima");
    EXPECT_EQ(row->GetOptions(), (CStringArray{"Sinistra", "Destra", "Cima", "Fondo"}));
    EXPECT_FALSE(row->IsAllowEdit());
}

TEST_F(ComponentPropertyListTest, CableSegmentRows)
{
    struct Case {
        const char* active;
        const char* mountingMode;
        bool fixationHeightRow;
    };
    // Segment 2 is vertical and gets no row for its height. With "Tutti" the modes In, Su, Su
    // differ and the row shows **DIFF**, while the height row is there. Segment 1 is horizontal
    // and shows its own In.
    const Case cases[] = {{"2", "Su", false}, {"Tutti", "**DIFF**", true}, {"1", "In", true}};
    CVoComponent cable;
    cable.SetAssemblyID(kGenericCable);
    cable.SetNumberOfSegments(3);
    const char* modes[] = {"In", "Su", "Su"};
    const char* orientations[] = {"Orizzontale", "Verticale", "Orizzontale"};
    for (int i = 1; i <= 3; ++i) {
        cable.SetProperty("MountingMode" + std::to_string(i), modes[i - 1]);
        cable.SetProperty("Orientation" + std::to_string(i), orientations[i - 1]);
        cable.SetProperty("FixationHeight" + std::to_string(i), "300.00mm");
    }
    for (const Case& c : cases) {
        cable.SetProperty("ActiveSegment", c.active);
        list.RemoveAll();
        cable.FillPropertyList(list, TREE_INSTALLATION, 0, 0, 1);
        const CVoBaseProp* mode = FindRow(list, "MountingMode");
        ASSERT_NE(mode, nullptr) << c.active;
        EXPECT_EQ(mode->GetValueText(), c.mountingMode) << c.active;
        EXPECT_EQ(FindRow(list, "FixationHeight") != nullptr, c.fixationHeightRow) << c.active;
        // For a single segment the active text is also the suffix of its keys; for "Tutti" no such
        // key may be written to the cable.
        EXPECT_FALSE(cable.HasOwnProperty("MountingModeTutti"));
        const CVoBaseProp* active = FindRow(list, "ActiveSegment");
        ASSERT_NE(active, nullptr);
        ASSERT_FALSE(active->GetOptions().empty());
        EXPECT_EQ(active->GetOptions().back(), "Tutti");
    }
}

TEST_F(ComponentPropertyListTest, PanelDevicesByTree)
{
    PanelListOf(kBreaker, TREE_CIRCUIT);
    const CVoBaseProp* logical = FindGroup(list, LoadResString(IDS_GROUP_LOGICAL));
    ASSERT_NE(logical, nullptr);
    for (std::size_t i = 0; i < logical->GetSubItemsCount(); ++i) {
        const CVoBaseProp& row = *logical->GetSubItem(i);
        // PhaseNumber is the one row of the logical group that may be edited; the loop also checks
        // that the others are locked.
        EXPECT_EQ(row.IsEnabled(), row.GetKey() == "PhaseNumber") << row.GetKey();
    }
    ASSERT_NE(FindGroup(list, LoadResString(IDS_GROUP_PHYSICAL)), nullptr);
    EXPECT_EQ(FindRow(list, "-1")->GetValueText(), "P50");

    PanelListOf(kGenericDevice, TREE_CIRCUIT);
    // A generic part shows no part number and leaves its technical values open to the user
    // instead.
    EXPECT_EQ(FindRow(list, "Partnumber")->GetValueText(), "");
    for (const char* key : {"Manufacturer", "NumberOfPoles", "RatedCurrent", "BreakingCapacity"})
        EXPECT_TRUE(FindRow(list, key)->IsEnabled()) << key;
    EXPECT_EQ(FindRow(list, "NumberOfPoles")->GetOptions().back(), "");
    EXPECT_EQ(FindRow(list, "NumberOfPoles")->GetOptions().size(), 9u);

    PanelListOf(kEndTerminal, TREE_CIRCUIT);
    // The record gives three poles, hence terminal rows up to TerminalID3.
    EXPECT_NE(FindRow(list, "TerminalID3"), nullptr);
    EXPECT_EQ(FindRow(list, "TerminalID4"), nullptr);
}

}  // namespace
