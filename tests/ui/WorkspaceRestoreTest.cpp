#include <gtest/gtest.h>

#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/StartedProgram.h"

namespace {

// A saved layout with a bar closed and a window size of its own is loaded before the window takes
// that size. The layout code is the toolkit's, which no sanitizer sees into: the suite runs this
// test once more under valgrind, which fails on any write to the layout parts the loading dropped.
TEST(WorkspaceRestore, ASavedLayoutAndSizeAreTakenWithoutTouchingTheDroppedLayout)
{
    StartedProgram program;
    program.Frame().ToggleBar(ID_BAR_SYMBOLS);
    program.Frame().SetSize(40, 30, 1000, 700);
    program.Close();

    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(program.Start());
        EXPECT_FALSE(program.Frame().IsBarVisible(ID_BAR_SYMBOLS));
        EXPECT_EQ(program.Frame().GetSize(), wxSize(1000, 700));
        program.Close();
    }
}

}  // namespace
