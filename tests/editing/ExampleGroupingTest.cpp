/*
 * Takes three neighbouring consumers of an example project through grouping, saving, reopening and
 * ungrouping, and checks that they end up as they began. The state before is kept as placements,
 * part counts and a rendered image, and each later stage is compared with it or with its own
 * golden image. Only ids, copied values and a rectangle are carried across the reopening, because
 * the document object is replaced there. The helpers read the current project afresh on each call,
 * so the same ones serve both documents.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "support/GoldenImage.h"
#include "support/OpenedExampleTest.h"
#include "support/RenderSheet.h"

namespace fs = std::filesystem;

namespace {

// Where an object stands, how it is turned and whether it is mirrored: what a group keeps of
// each member.
struct Placement {
    // Part number, angle and mirror are compared as text and the position exactly, so a member
    // that comes back one unit off counts as changed.
    std::string partnumber;
    CPoint at;
    std::string angle;
    std::string mirror;
    bool operator==(const Placement&) const = default;
};

// GoogleTest prints a Placement through this operator, so a failed comparison shows readable
// values instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    return out << p.partnumber << " at " << p.at.x << "," << p.at.y << " " << p.angle << " " << p.mirror;
}

class ExampleGroupingTest : public OpenedExampleTest {
protected:
    ExampleGroupingTest() : OpenedExampleTest("example-grouping") {}

    CVoPaper& Page() { return *Project().GetInstallationPage(0); }

    // The groupable consumers of the first page, the first one and its two nearest neighbours.
    std::vector<int> ThreeNeighbours()
    {
        std::vector<int> groupable;
        for (const auto& [id, object] : Project().m_mapInstallationObjects) {
            // The symbol check also guards the code below, which dereferences the result of
            // FindSymbolInstance for these ids without testing it.
            if (object->GetDeviceType() == DEVTYPE_CONSUMER && object->IsGroupable() &&
                Page().FindSymbolInstance(id) != nullptr)
                groupable.push_back(id);
        }
        // With fewer than three candidates the result is empty; the caller asserts the size before
        // it indexes.
        if (groupable.size() < 3)
            return {};
        const CPoint first = Page().FindSymbolInstance(groupable.front())->GetReferencePoint();
        const auto distance = [&](int id) {
            const CPoint at = Page().FindSymbolInstance(id)->GetReferencePoint();
            return std::hypot(double(at.x - first.x), double(at.y - first.y));
        };
        // The sort starts at the second element, so the reference object stays in front. With
        // distances 0, 500, 120 and 300 the result is the first object, then those at 120 and 300.
        std::sort(groupable.begin() + 1, groupable.end(), [&](int a, int b) { return distance(a) < distance(b); });
        return {groupable[0], groupable[1], groupable[2]};
    }

    Placement PlacementOf(int nID)
    {
        // The id must name an installation object whose symbol is on the first page; neither
        // lookup is checked here.
        const CVoComponent* object = Project().GetObject(nID, TREE_INSTALLATION);
        return {object->GetAssembly()->GetMainPartnumber(), Page().FindSymbolInstance(nID)->GetReferencePoint(),
                object->GetProperty("Angle"), object->GetProperty("Mirror")};
    }

    // The parts of the bill of materials and their counts, but for cables: the members' own
    // cables go with their objects, the group is fed through the cable of its first object.
    std::map<std::string, std::int32_t> Quantities()
    {
        // The part records are brought up to date first, since the counts are read straight from
        // them.
        Project().UpdateQuantities(true);
        std::map<std::string, std::int32_t> quantities;
        for (const auto& [partnumber, record] : Project().m_mapPartRecords) {
            if (record->GetDeviceType() != DEVTYPE_CABLE)
                quantities[partnumber] = record->GetQuantity();
        }
        return quantities;
    }

    CRgbaImage Render(const CRect& area)
    {
        // Pages are rebuilt before drawing so that the image shows the project as it is now. The
        // fixed client size and the caller's unchanged area keep the stages comparable with each
        // other.
        Project().RebuildPages(TREE_INSTALLATION);
        const CRect client(0, 0, 900, 700);
        auto dc = CCairoDC::CreateImage(client.Width(), client.Height(), 96, render_sheet::kViewBackground);
        Project().ZoomToRect(*dc, client, 0, TREE_INSTALLATION, area);
        Project().DrawPage(*dc, client, 0, TREE_INSTALLATION);
        return dc->GetImage();
    }

    void Reopen(const fs::path& path)
    {
        // This lets go of the earlier document, so pointers or references taken from it must not
        // be used after a reopening.
        m_pDocument = std::make_unique<CVoDoc>();
        ASSERT_TRUE(m_pDocument->OnOpenDocument(path));
        Project().m_nCurrentInstallationPage = 0;
    }
};

TEST_F(ExampleGroupingTest, ThreeWiringDevicesGroupedSavedReopenedAndUngroupedAreAsBefore)
{
    ASSERT_TRUE(opened);
    const fs::path copy = m_output / "Appartamento.vop";
    // The test saves over its file, so it works on a copy in the output directory; overwriting
    // lets a rerun start from the untouched example.
    fs::copy_file(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop", copy,
                  fs::copy_options::overwrite_existing);
    Reopen(copy);
    // A fixed date keeps the project independent of the day on which the test runs.
    Project().SetProperty("Date", CVoProject::FormatDate(2027, 1, 1));
    const std::vector<int> members = ThreeNeighbours();
    ASSERT_EQ(members.size(), 3u);
    std::vector<Placement> before;
    for (const int id : members)
        before.push_back(PlacementOf(id));
    const std::map<std::string, std::int32_t> quantities = Quantities();
    CRect area = Page().FindSymbolInstance(members[0])->GetBoundingRect();
    // Normalizing comes first because inflating a flipped rectangle would shrink it: top 10 and
    // bottom 4 inflated by 1 would give 9 and 5.
    area.NormalizeRect();
    area.InflateRect(2500 * UnitsPerMm, 1800 * UnitsPerMm);
    ExpectMatchesGolden(Render(area), "example-grouping-before", "editing");

    // A multiple selection has two parts, the list of ids and the marker in the selected id, and
    // both are set by hand here.
    Project().m_arrSelection = {members[0], members[1], members[2]};
    Project().m_nSelectedInstallationId = ID_MULTIPLE_SELECTION;
    ASSERT_TRUE(Project().CanGroupSelection());
    ASSERT_TRUE(Project().GroupSelection());
    // The group lives on under the id of the first member, which now counts the three parts.
    EXPECT_EQ(Project().GetObject(members[0], TREE_INSTALLATION)->CountConsumerParts(), 3);
    // Grouping moves no part in or out of the bill of materials.
    EXPECT_EQ(Quantities(), quantities);
    ExpectMatchesGolden(Render(area), "example-grouping-grouped", "editing");
    m_pDocument->OnFileSave();
    EXPECT_TRUE(prompts.Empty());

    Reopen(copy);
    // The saved file holds one object for the group: the second member's id is gone while the
    // first member's is still there.
    ASSERT_EQ(Project().GetObject(members[1], TREE_INSTALLATION), nullptr);
    ASSERT_NE(Project().GetObject(members[0], TREE_INSTALLATION), nullptr);
    EXPECT_EQ(Project().GetObject(members[0], TREE_INSTALLATION)->CountConsumerParts(), 3);
    Project().m_nSelectedInstallationId = members[0];
    ASSERT_TRUE(Project().CanUngroupSelection());
    ASSERT_TRUE(Project().UngroupSelected());

    // The members come back as new objects; each is found by where it stands.
    std::vector<Placement> after;
    for (const Placement& original : before) {
        // Position alone could also match another kind of object, hence the type check. Part
        // number, angle and mirror are left to the comparison of the placements below.
        const auto found = std::find_if(Project().m_mapInstallationObjects.begin(),
                                        Project().m_mapInstallationObjects.end(), [&](const auto& entry) {
                                            const CVoDataCollection* symbol = Page().FindSymbolInstance(entry.first);
                                            return symbol != nullptr && symbol->GetReferencePoint() == original.at &&
                                                   entry.second->GetDeviceType() == DEVTYPE_CONSUMER;
                                        });
        ASSERT_NE(found, Project().m_mapInstallationObjects.end()) << original;
        after.push_back(PlacementOf(found->first));
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(Quantities(), quantities);
    ExpectMatchesGolden(Render(area), "example-grouping-ungrouped", "editing");
    EXPECT_TRUE(prompts.Empty());
}

}  // namespace
