#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CatalogAssemblies.h"
#include "catalog/PartsCatalog.h"
#include "editing/EditTransaction.h"
#include "model/Equipment.h"
#include "model/Project.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/OpenedExampleTest.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Insertion {
    const char* name;
    DeviceType type;  // of the catalog part picked
    TreeType tree;    // where it goes in
};

// A part picked in the parts database is copied into the project before the edit that places it;
// the placement undone, the stored project is the one stored before the pick.
class CatalogCopiesUndoTest : public OpenedExampleTest, public ::testing::WithParamInterface<Insertion> {
protected:
    CatalogCopiesUndoTest() : OpenedExampleTest("catalog-copies-undo") {}

    Bytes Store() { return StoreRecord(Project()); }

    // The first catalog part of the kind the project holds no record of.
    std::string NewPart(DeviceType type)
    {
        for (const auto& [partnumber, record] : PartsCatalogMap)
            if (record->GetDeviceType() == type && !Project().m_mapPartRecords.contains(partnumber))
                return partnumber;
        return {};
    }

    // The part picked as the parts database picks it, then placed in one edit.
    std::string PickAndPlace(const Insertion& insertion)
    {
        const std::string partnumber = NewPart(insertion.type);
        const int id = CreateAssemblyFromCatalog(partnumber, {}, Project());
        EXPECT_GE(id, 0) << partnumber;
        CVoEditTransaction edit(*m_pDocument, {.undoTree = insertion.tree, .nRebuild = insertion.tree});
        if (insertion.tree == TREE_INSTALLATION)
            EXPECT_NE(Project().AddComponentNode(id, TREE_INSTALLATION), nullptr);
        else
            EXPECT_TRUE(Project().InsertComponent(id, insertion.tree));
        return partnumber;
    }
};

TEST_P(CatalogCopiesUndoTest, AnInsertionUndoneStoresTheBytesOfBeforeAndOneKeptStoresItsPart)
{
    ASSERT_TRUE(opened);
    const Bytes before = Store();

    const std::string undone = PickAndPlace(GetParam());
    ASSERT_FALSE(undone.empty());
    ASSERT_TRUE(Project().CanUndo(GetParam().tree));
    Project().Undo(GetParam().tree);
    EXPECT_EQ(Store(), before) << undone << " undone";
    EXPECT_FALSE(Project().m_mapPartRecords.contains(undone));

    const std::string kept = PickAndPlace(GetParam());
    EXPECT_EQ(kept, undone);
    const Bytes placed = Store();
    EXPECT_NE(placed, before);
    EXPECT_TRUE(Project().m_mapPartRecords.contains(kept)) << "a placed part keeps its record";
    EXPECT_EQ(Store(), placed) << "a second store writes the same";
}

INSTANTIATE_TEST_SUITE_P(Pages, CatalogCopiesUndoTest,
                         ::testing::Values(Insertion{"SocketOnAPlan", DEVTYPE_CONSUMER, TREE_INSTALLATION},
                                           Insertion{"BreakerInACircuit", DEVTYPE_CIRCUIT_BREAKER, TREE_CIRCUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
