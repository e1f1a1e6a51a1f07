/*
 * Checks that several installation objects can be merged into one and taken apart again without
 * losing place, angle, mirroring or parts. Grouping moves the members' part numbers into the first
 * object and stores each member's offset, angle and mirror in numbered Grouped properties;
 * ungrouping reads them back and makes new objects. Most tests therefore compare the parts and
 * placements from before with those after. Refused groupings have to leave the project as it was.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Project.h"
#include "resources/StringTable.h"
#include "support/InstallationFixture.h"
#include "support/RecordingPrompt.h"

namespace {

constexpr std::uint16_t kSwitch = 40;        // groupable, with its flush box
constexpr std::uint16_t kSocket = 41;        // groupable, with its flush box
constexpr std::uint16_t kTwoSockets = 42;    // groupable, two consumer parts
constexpr std::uint16_t kGroupableBox = 43;  // groupable, no consumer part
constexpr std::uint16_t kLamp = 44;          // not groupable

class GroupingTest : public InstallationFixture {
protected:
    // BOX is an accessory, so it does not count as a consumer part. Each kind's own part is named
    // after its number, such as P40 for kSwitch. P41 as the second part gives kTwoSockets two
    // consumer parts, and it belongs to kSocket, which the loop sets up first.
    GroupingTest()
    {
        UseOnePage(6000, 4000);
        AddPart("BOX", {{"Description", "Scatola"}})
            .SetProperty("DeviceType", DeviceTypeToName(DEVTYPE_INSTALLATION_ACCESSORY));
        for (const std::uint16_t id : {kSwitch, kSocket, kTwoSockets})
            Kind(id, DEVTYPE_CONSUMER, {{"Image", "Outlet.xml"}, {"Groupable", "On"}, {"Power", "10.00W"}})
                .AddPartnumber(id == kTwoSockets ? "P41" : "BOX");
        Kind(kGroupableBox, DEVTYPE_CONNECTION_POINT, {{"Image", "Outlet.xml"}, {"Groupable", "On"}});
        Kind(kLamp, DEVTYPE_CONSUMER, {{"Image", "Outlet.xml"}, {"Power", "60.00W"}});
        group = AddAt(kSwitch, 1000, 1000);
        second = AddAt(kSocket, 1020, 1000);
        third = AddAt(kSwitch, 1000, 1030);
        // One member is turned and another mirrored, so that a round trip which lost either would
        // show in Placements.
        project.ApplyComponentProperty(Object(third), "Angle", "90.00", TREE_INSTALLATION);
        project.ApplyComponentProperty(Object(second), "Mirror", "On", TREE_INSTALLATION);
    }

    CVoComponent* Object(int nID) const { return project.GetObject(nID, TREE_INSTALLATION); }
    // Both fields are set, since a multiple selection is the marker ID together with the list.
    void Select(std::vector<std::int32_t> ids)
    {
        project.m_arrSelection = std::move(ids);
        project.m_nSelectedInstallationId = ID_MULTIPLE_SELECTION;
    }
    std::vector<std::string> PartsOf(int nID) const { return Object(nID)->GetAssembly()->GetPartnumbers(); }
    // Where each object is, how it is turned and mirrored, in the order of the IDs.
    std::vector<std::string> Placements(const std::vector<int>& ids) const
    {
        std::vector<std::string> placements;
        for (const int id : ids) {
            const CVoDataCollection* symbol = SymbolOf(id);
            const CPoint at = symbol != nullptr ? symbol->GetReferencePoint() : CPoint();
            placements.push_back(std::to_string(at.x) + "," + std::to_string(at.y) + " " +
                                 Object(id)->GetProperty("Angle") + " " + Object(id)->GetProperty("Mirror"));
        }
        return placements;
    }
    // The objects of the assembly's main part, in ID order.
    std::vector<int> ObjectsOfPart(const std::string& strPartnumber) const
    {
        std::vector<int> ids;
        for (const auto& [id, object] : project.m_mapInstallationObjects) {
            // An object whose assembly is unknown has no main part and is passed over.
            if (object->GetAssembly() != nullptr && object->GetAssembly()->GetMainPartnumber() == strPartnumber)
                ids.push_back(id);
        }
        return ids;
    }

    int group = -1;
    int second = -1;
    int third = -1;
    RecordingPrompt prompts;
};

TEST_F(GroupingTest, ThreeConsumersBecomeOneObjectAndComeBackAsTheyWere)
{
    const std::vector<std::string> before = Placements({group, second, third});
    // Taken before grouping, because the group's expected width is worked out from the single
    // symbol's frame.
    CRect frame = SymbolOf(group)->GetFrameRect();
    Select({group, second, third});
    ASSERT_TRUE(project.CanGroupSelection());
    ASSERT_TRUE(project.GroupSelection());

    EXPECT_EQ(project.m_nSelectedInstallationId, group);
    EXPECT_EQ(Object(second), nullptr);
    EXPECT_EQ(Object(third), nullptr);
    EXPECT_EQ(SymbolOf(second), nullptr);
    // Each consumer part keeps its flush box behind it.
    EXPECT_EQ(PartsOf(group), (std::vector<std::string>{"P40", "BOX", "P41", "BOX", "P40", "BOX"}));
    // P40, P41 and P40 count and the boxes do not; at 10 W each they make the 30 W below.
    EXPECT_EQ(Object(group)->CountConsumerParts(), 3);
    EXPECT_DOUBLE_EQ(Object(group)->GetPower(), 30.0);
    EXPECT_TRUE(project.CanUngroupSelection());
    // Two boxes 20 mm apart across and one turned upright 30 mm below: the frames' cover.
    EXPECT_EQ(Object(group)->GetLength(), 30 * kMm);
    // 30 mm between the reference points, plus half the turned box's 10 mm side at one end and
    // half the upright frame's height at the other.
    EXPECT_EQ(Object(group)->GetWidth(), 30 * kMm + 10 * kMm / 2 + frame.Height() / 2);
    // Index 0 is the group's own object, so the third member has index 2. Its offset is its place
    // less the group's: 1000 - 1000 and 1030 - 1000.
    EXPECT_EQ(Object(group)->GetProperty("GroupedPosition2"), "0.00mm,30.00mm");
    EXPECT_EQ(Object(group)->GetProperty("GroupedAngle2"), "90.00");
    EXPECT_EQ(Object(group)->GetProperty("GroupedMirror1"), "On");

    ASSERT_TRUE(project.UngroupSelected());
    // The absorbed objects are gone and come back under new IDs, so they are looked up by part.
    // The group keeps its ID and comes first.
    const std::vector<int> switches = ObjectsOfPart("P40");
    const std::vector<int> sockets = ObjectsOfPart("P41");
    ASSERT_EQ(switches.size(), 2u);
    ASSERT_EQ(sockets.size(), 1u);
    EXPECT_EQ(switches.front(), group);
    EXPECT_EQ(Placements({group, sockets[0], switches[1]}), before);
    for (const int id : {group, sockets[0], switches[1]}) {
        EXPECT_EQ(Object(id)->GetAssembly()->GetPartnumbers().size(), 2u) << id;
        EXPECT_DOUBLE_EQ(Object(id)->GetPower(), 10.0) << id;
        EXPECT_FALSE(Object(id)->HasOwnProperty("GroupedPosition0")) << id;
    }
    // The stored offsets, angles and mirrors have to go too, or the single object would still
    // carry data of a group.
    EXPECT_FALSE(Object(group)->HasOwnProperty("GroupedAngle1"));
    EXPECT_FALSE(Object(group)->HasOwnProperty("GroupedMirror2"));
    EXPECT_TRUE(prompts.Empty());
}

// A member that could not be found again by its consumer part when the group is taken apart
// stays out of the group with its own object; the members after it keep their offsets.
TEST_F(GroupingTest, AMemberWithoutItsOwnConsumerPartStaysOutAndKeepsItsObject)
{
    struct Case {
        const char* name;
        std::uint16_t assembly;
    };
    const Case cases[] = {{"NotGroupable", kLamp}, {"NoConsumerPart", kGroupableBox}, {"NoAssembly", 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int odd = AddAt(c.assembly == 999 ? kSocket : c.assembly, 1040, 1000);
        // Placed as a socket first, so that it has a symbol, and only then given an assembly
        // number that does not exist.
        if (c.assembly == 999)
            Object(odd)->SetAssemblyID(999);
        const int last = AddAt(kSocket, 1060, 1000);
        // GroupObjects is told its objects directly, but UngroupSelected works on the selection.
        project.m_nSelectedInstallationId = group;
        ASSERT_TRUE(project.GroupObjects(group, {second, odd, last}, 0, TREE_INSTALLATION));
        ASSERT_NE(Object(odd), nullptr);
        EXPECT_NE(SymbolOf(odd), nullptr);
        EXPECT_EQ(Object(last), nullptr);
        EXPECT_EQ(Object(group)->CountConsumerParts(), 3);
        // The odd member at 1040 takes no index, so the last one gets index 2 with its own offset,
        // 1060 - 1000 = 60 mm.
        EXPECT_EQ(Object(group)->GetProperty("GroupedPosition2"), "60.00mm,0.00mm");
        project.DeleteNode(NodeOf(odd), TREE_INSTALLATION);

        ASSERT_TRUE(project.UngroupSelected());
        std::vector<int> sockets = ObjectsOfPart("P41");
        ASSERT_EQ(sockets.size(), 2u);
        EXPECT_EQ(SymbolOf(sockets[1])->GetReferencePoint(), CPoint(1060 * kMm, 1000 * kMm));
        // Ungrouping gave the second object a new ID, which the next round needs. With the odd and
        // last ones deleted, each round starts from the same objects.
        second = sockets[0];
        project.DeleteNode(NodeOf(sockets[1]), TREE_INSTALLATION);
    }
}

TEST_F(GroupingTest, AMemberWithSeveralConsumerPartsRefusesTheWholeGroup)
{
    const int pair = AddAt(kTwoSockets, 1040, 1000);
    const std::vector<std::string> before = PartsOf(group);
    EXPECT_FALSE(project.GroupObjects(group, {second, pair}, 0, TREE_INSTALLATION));
    // The first object is held to the same rule as the members: one with two consumer parts cannot
    // take others in.
    EXPECT_FALSE(project.GroupObjects(pair, {second}, 0, TREE_INSTALLATION));
    EXPECT_EQ(PartsOf(group), before);
    EXPECT_NE(Object(second), nullptr);
    EXPECT_FALSE(Object(group)->HasOwnProperty("GroupedPosition0"));
    // No member left, or no page: nothing either.
    EXPECT_FALSE(project.GroupObjects(group, {group, 4711}, 0, TREE_INSTALLATION));
    EXPECT_FALSE(project.GroupObjects(group, {second}, 1, TREE_INSTALLATION));
    EXPECT_NE(Object(second), nullptr);
}

TEST_F(GroupingTest, GroupingAcrossPagesIsRefusedWithItsMessageAndChangesNothing)
{
    project.AddInstallationPage();
    // AddAt places on the current page, so page 1 is made current for one object and page 0 is
    // restored before grouping.
    project.m_nCurrentInstallationPage = 1;
    const int elsewhere = AddAt(kSocket, 1000, 1000);
    project.m_nCurrentInstallationPage = 0;
    Select({group, second, elsewhere});
    const std::vector<std::string> before = Placements({group, second});
    EXPECT_FALSE(project.GroupSelection());
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_GROUP_NOT_ON_ONE_PAGE)}));
    // The selection survives the refusal, so the user can correct it and try again.
    EXPECT_EQ(project.m_arrSelection, (std::vector<std::int32_t>{group, second, elsewhere}));
    EXPECT_EQ(Placements({group, second}), before);
    EXPECT_EQ(PartsOf(group).size(), 2u);
    EXPECT_NE(Object(elsewhere), nullptr);
}

TEST_F(GroupingTest, UngroupingKeepsThePageGridOriginHoweverItEnds)
{
    // An origin away from 0,0, so that a reset or a shift by it would be seen.
    Page().SetGridOrigin(500 * kMm, 700 * kMm);
    project.m_nSelectedInstallationId = second;
    // A single object cannot be ungrouped; this early way out must leave the origin alone as well.
    EXPECT_FALSE(project.UngroupSelected());
    EXPECT_EQ(Page().GetGridOrigin(), CPoint(500 * kMm, 700 * kMm));

    Select({group, second});
    ASSERT_TRUE(project.GroupSelection());
    ASSERT_TRUE(project.UngroupSelected());
    EXPECT_EQ(Page().GetGridOrigin(), CPoint(500 * kMm, 700 * kMm));
    // The socket returns to 1020, 1000 exactly, neither shifted by the origin nor snapped to the
    // moved grid.
    EXPECT_EQ(SymbolOf(ObjectsOfPart("P41").front())->GetReferencePoint(), CPoint(1020 * kMm, 1000 * kMm));
}

}  // namespace
