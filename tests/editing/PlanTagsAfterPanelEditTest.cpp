/*
 * Moves a breaker up in the circuit tree of an opened example project and checks that the
 * installation pages already look as a full rebuild would leave them. The pages are compared as
 * serialized bytes, taken once after the edit and once after the rebuild. The output names are
 * compared as well, so that the test cannot pass on a move that renames nothing.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/Paper.h"
#include "editing/EditTransaction.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/OpenedExampleTest.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class PlanTagsAfterPanelEditTest : public OpenedExampleTest {
protected:
    PlanTagsAfterPanelEditTest() : OpenedExampleTest("plan-tags-after-panel-edit") {}

    Bytes Plans()
    {
        return StoreBytes([this](Archive& ar) { ar.SerializeObjects(Project().m_arrInstallationPages); });
    }

    std::vector<std::string> OutputNames()
    {
        std::vector<std::string> names;
        for (const auto& [id, object] : Project().m_mapInstallationObjects)
            names.push_back(object->GetProperty("OutputName"));
        return names;
    }
};

// A breaker moved forward in the circuit tree numbers the outputs anew; the plans' tags that name
// the outputs show the new names at once, as a rebuild of the plans draws them.
TEST_F(PlanTagsAfterPanelEditTest, AnOutputRenamedInTheCircuitTreeIsRenamedOnThePlans)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    const auto isBreaker = [&](const CVoNode& node) {
        const CVoComponent* object = project.GetObject(node.GetID(), TREE_CIRCUIT);
        return object != nullptr && object->GetDeviceType() == DEVTYPE_CIRCUIT_BREAKER;
    };
    const CVoNode* second = nullptr;
    // Searches depth first for a breaker that hangs below another breaker and is not its parent's
    // first child, so that there is a sibling to move it past. Once one is found, the null check
    // in the loop condition ends the loops at each level.
    std::function<void(const CVoNode&)> walk = [&](const CVoNode& node) {
        for (std::size_t i = 0; i < node.GetChildCount() && second == nullptr; ++i) {
            const CVoNode& child = *node.GetChild(i);
            if (i > 0 && isBreaker(child) && isBreaker(node))
                second = &child;
            walk(child);
        }
    };
    walk(*project.GetTreeRoot(TREE_CIRCUIT));
    ASSERT_NE(second, nullptr);
    const std::vector<std::string> names = OutputNames();
    project.SetSelectedId(second->GetID(), TREE_CIRCUIT);
    {
        // The inner block ends the transaction before the names and pages are read below.
        CVoEditTransaction edit(*m_pDocument, {.undoTree = TREE_CIRCUIT, .nRebuild = TREE_CIRCUIT});
        ASSERT_TRUE(project.GetActivePanel()->MoveSelectedUp(TREE_CIRCUIT));
    }
    ASSERT_NE(OutputNames(), names) << "the move renames outputs";
    // Taken before the rebuild: later, the rebuilt pages would only be compared with themselves.
    const Bytes plans = Plans();
    project.RebuildPages(TREE_INSTALLATION);
    EXPECT_EQ(Plans(), plans);
}

}  // namespace
