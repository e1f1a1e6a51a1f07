#include <gtest/gtest.h>

#include "model/Component.h"
#include "model/DroppedIds.h"
#include "model/Node.h"
#include "model/Project.h"
#include "support/InstallationFixture.h"

namespace {

// A consumer dropped with its own cable onto a panel output: moving the consumer deletes the
// cable, whose node the drop had collected too. The sanitizer sees any use of it afterwards.
class PanelOutputDropAsanTest : public InstallationFixture {};

TEST_F(PanelOutputDropAsanTest, AConsumerWithItsCableLeavesNoDanglingNode)
{
    const int panel = AddAt(kPanelAssembly, 1000, 600);
    const int box = AddAt(kBox, 3000, 2000);
    const int consumer = AddAt(kOutlet, 3500, 3200);
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(box), {consumer}, TREE_INSTALLATION));
    const int cable = Connect(box, consumer, {{3500, 3200}, {3500, 2000}, {3000, 2000}});
    ASSERT_NE(cable, -1);
    ASSERT_EQ(NodeOf(cable)->GetParent(), NodeOf(consumer));

    EXPECT_TRUE(project.DropOnPanelOutput({DroppedIds::Format::ComponentIds, {consumer, cable}},
                                          ObjectAt(static_cast<std::uint16_t>(panel)).GetPanelID(), 2));
    EXPECT_EQ(NodeOf(consumer)->GetParent(), NodeOf(panel));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(consumer)).GetOutputLinkID(), 2);
    EXPECT_EQ(NodeOf(cable), nullptr);
    EXPECT_EQ(project.GetObject(cable, TREE_INSTALLATION), nullptr);
}

}  // namespace
