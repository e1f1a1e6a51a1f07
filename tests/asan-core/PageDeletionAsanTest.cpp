#include <gtest/gtest.h>

#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "support/InstallationFixture.h"
#include "support/RecordingPrompt.h"

namespace {

// A page holding a junction box with a consumer and its cable below it: deleting the box deletes
// the cable's symbol with it, which the page's list of objects named too. The sanitizer sees any
// use of a symbol after it is gone.
class PageDeletionAsanTest : public InstallationFixture {};

TEST_F(PageDeletionAsanTest, ADeviceWithCablesBelowItLeavesNoDanglingSymbol)
{
    project.AddInstallationPage();
    project.m_nCurrentInstallationPage = 1;
    const int box = AddAt(kBox, 3000, 2000);
    const int consumer = AddAt(kOutlet, 3500, 3200);
    const int second = AddAt(kOutlet, 4500, 3200);
    Feed(box, consumer);
    Feed(box, second);
    const int cable = Connect(box, consumer, {{3500, 3200}, {3500, 2000}, {3000, 2000}});
    const int other = Connect(box, second, {{4500, 3200}, {4500, 2000}, {3000, 2000}});
    ASSERT_NE(cable, -1);
    ASSERT_NE(other, -1);

    RecordingPrompt prompts;
    prompts.QueueAnswer(PromptAnswer::Ok);
    EXPECT_TRUE(project.DeleteInstallationPage());
    EXPECT_EQ(project.GetInstallationPageCount(), 1);
    for (const int id : {box, consumer, second, cable, other})
        EXPECT_EQ(project.GetObject(id, TREE_INSTALLATION), nullptr) << id;
}

}  // namespace
