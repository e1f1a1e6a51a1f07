#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "editing/ProgramIds.h"

namespace {

// The range bounds that by design take the number of an id: the last look and the first view
// of the frame's and of the installation's ranges.
const std::set<std::string> kBoundsOnAnId = {"ID_LOOK_LAST", "kFirstViewId", "kFirstInstallationViewId"};

}  // namespace

TEST(ProgramIds, NoNumberIsTakenTwiceButByTheBoundsOnAnId)
{
    std::map<int, std::string> ids;
    for (const ProgramId& id : kProgramIds) {
        if (kBoundsOnAnId.count(id.szName) == 0) {
            const auto [taken, inserted] = ids.emplace(id.nValue, id.szName);
            EXPECT_TRUE(inserted) << id.szName << " takes " << id.nValue << " of " << taken->second;
        }
    }
    for (const ProgramId& id : kProgramIds) {
        if (kBoundsOnAnId.count(id.szName) != 0) {
            EXPECT_EQ(id.kind, ProgramIdKind::RangeBound) << id.szName;
            EXPECT_EQ(ids.count(id.nValue), 1u) << id.szName << " names no id";
        }
    }
}

TEST(ProgramIds, TheFrameTakesOnlyViewsForViews)
{
    // The frame hands every id of its view range to the view switch, so no command may fall
    // into it, and the installation's views lie inside it.
    for (const ProgramId& id : kProgramIds) {
        if (id.kind != ProgramIdKind::RangeBound) {
            const bool bInViewRange = id.nValue >= kFirstViewId && id.nValue <= kLastViewId;
            EXPECT_EQ(bInViewRange, id.kind == ProgramIdKind::View) << id.szName;
        }
    }
    EXPECT_LE(kFirstViewId, kFirstInstallationViewId);
    EXPECT_LE(kFirstInstallationViewId, kLastInstallationViewId);
    EXPECT_LE(kLastInstallationViewId, kLastViewId);
}
