/*
 * Checks the search for components by name, first the comparison of a single name with the search
 * text and then the walk through a project's trees. The walk starts from the selected object, so
 * each test sets or inherits a selection, searches and reads back both the returned page and the
 * new selection. In the installation tree a find returns its page index and becomes the selection,
 * while -1 means that nothing was selected. The category tree differs: it returns -1 even when it
 * selects something.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Project.h"
#include "support/ProjectFixture.h"

namespace {

// One row of the table: the device name, the text searched for, the two options and the expected
// answer.
struct MatchCase {
    const char* name;
    const char* text;
    bool bMatchCase;
    bool bWholeWords;
    bool bMatches;
};

class DeviceNameMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(DeviceNameMatchTest, FollowsTheTwoOptions)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(CVoProject::DeviceNameMatches(c.name, c.text, c.bMatchCase, c.bWholeWords), c.bMatches);
}

// With whole words the text must equal the entire name, so "-QF1" does not match "-QF12". The same
// rule explains the last two rows: the empty text is contained in "Presa" but is not equal to it.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNameMatchTest,
    ::testing::Values(MatchCase{"-QF12", "qf1", false, false, true},      // lower case finds capitals
                      MatchCase{"-QF12", "qf1", true, false, false},      // unless the case must match
                      MatchCase{"-QF12", "QF1", true, false, true},       // a part of the name
                      MatchCase{"-QF12", "-QF1", false, true, false},     // whole words take no prefix
                      MatchCase{"-QF12", "-qf12", false, true, true},     // but the whole name in any case
                      MatchCase{"-QF12", "-qf12", true, true, false},     // or exactly
                      MatchCase{"PRESA ÈST", "èst", false, false, true},  // accented letters fold too
                      MatchCase{"Presa", "", false, false, true},         // the empty text is in every name
                      MatchCase{"Presa", "", false, true, false}));

class FindComponentTest : public ProjectFixture {
protected:
    FindComponentTest()
    {
        project.AddInstallationPage();
        project.AddInstallationPage();
        // The pages deliberately do not follow the ids: the names with an L are 11 on page 1, 13
        // on page 0 and 14 on page 1. A search in page order would therefore give another sequence
        // than one in id order. S1 has no L and must be passed over.
        for (const auto& [id, name, page] :
             {std::tuple{11, "L1", 1}, std::tuple{12, "S1", 0}, std::tuple{13, "L2", 0}, std::tuple{14, "L3", 1}}) {
            AddObject(id, kLuminaireAssembly).SetDeviceName(name);
            PlaceSymbol(Page(page), id);
        }
    }
};

// Three matches cycle in a fixed order and wrap; each search tells the page that shows its find.
TEST_F(FindComponentTest, RepeatedSearchesCycleThroughTheMatchesAndWrap)
{
    project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
    std::vector<std::pair<int, int>> found;
    // Seven searches make two full rounds of three matches and one more, so the wrap from 14 back
    // to 11 is seen twice.
    for (int i = 0; i < 7; ++i) {
        const int page = project.FindNextComponentByName("l", false, false, TREE_INSTALLATION);
        found.emplace_back(project.GetSelectedId(TREE_INSTALLATION), page);
    }
    const std::vector<std::pair<int, int>> expected = {{11, 1}, {13, 0}, {14, 1}, {11, 1}, {13, 0}, {14, 1}, {11, 1}};
    EXPECT_EQ(found, expected);
}

// A match that no page shows cannot be found: the search gives -1 and keeps the selection.
TEST_F(FindComponentTest, AMatchOnNoPageIsNotFound)
{
    // The object gets a matching name but no symbol. From 14 it is the next match, and the search
    // ends there with -1 instead of going on to 11.
    AddObject(15, kLuminaireAssembly).SetDeviceName("L4");
    project.SetSelectedId(14, TREE_INSTALLATION);
    EXPECT_EQ(project.FindNextComponentByName("l", false, false, TREE_INSTALLATION), -1);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 14);
    project.SetSelectedId(15, TREE_INSTALLATION);
    EXPECT_EQ(project.FindNextComponentByName("l", false, false, TREE_INSTALLATION), 1) << "past it, wrapping";
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 11);
}

TEST_F(FindComponentTest, OneMatchStaysSelectedAndNoneChangesNothing)
{
    // The second round starts with the only match already selected, so the search has to come back
    // to it instead of reporting nothing.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(project.FindNextComponentByName("S1", true, true, TREE_INSTALLATION), 0);
        EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 12);
    }
    EXPECT_EQ(project.FindNextComponentByName("X9", false, false, TREE_INSTALLATION), -1);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 12);
}

TEST_F(FindComponentTest, PanelTreesWithoutAPanelAndOtherKindsFindNothing)
{
    project.SetSelectedId(12, TREE_INSTALLATION);
    // The fixture's project has no panel here, so the circuit and cabinet trees have nothing to
    // search, and the installation selection must survive.
    for (TreeType kind : {TREE_CIRCUIT, TREE_CABINET, TREE_PROJECT})
        EXPECT_EQ(project.FindNextComponentByName("L", false, false, kind), -1);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 12);
}

TEST_F(FindComponentTest, TheCategoryTreeSelectsTheFirstMatchingTopCategory)
{
    AddCategoryObject(30, "Cucina");
    AddCategoryObject(31, "Bagno");
    // The last argument puts this category below 31, so "piccolo" occurs only on the second level.
    AddCategoryObject(32, "Bagno piccolo", 31);
    EXPECT_EQ(project.FindNextComponentByName("piccolo", false, false, TREE_CATEGORY), -1);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_NONE) << "only the top level is searched";
    // The return value is the same as for the failed search above; only the selected id shows that
    // 31 was found, here regardless of case.
    EXPECT_EQ(project.FindNextComponentByName("BAGNO", false, false, TREE_CATEGORY), -1);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 31);
}

}  // namespace
