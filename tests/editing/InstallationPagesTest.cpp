/*
 * Exercises what a project does with its installation pages: lining up a multiple selection,
 * fitting or aligning contents to the page, reordering pages and deleting them. The tests start
 * from three placed symbols, run one project operation, and then compare the drawn symbol, the
 * Position property stored in its object and in some cases a golden image. Drawing and property
 * hold the place separately, so an operation that moves one must write the other. Deletion asks
 * the user, so its tests queue the answers in a RecordingPrompt before they call it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"
#include "support/GoldenImage.h"
#include "support/InstallationFixture.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"

namespace {

// Three symbols of different sizes, side by side and at different heights on one page of 6 by
// 4 metres; the multiple selection holds them in the order given.
class InstallationPagesTest : public InstallationFixture {
protected:
    // The symbols must be in SymbolMap and the riser's part must have its size before AddAt places
    // the objects. The riser's box and its part size are both 1000 by 700 mm.
    InstallationPagesTest()
    {
        SymbolMap["outlet"] = Box(600 * kMm, 400 * kMm);
        SymbolMap["riser"] = Box(1000 * kMm, 700 * kMm);
        UseOnePage(6000, 4000);
        SizePart(kVerticalChannel, "1000.00mm", "700.00mm");
        small = AddAt(kOutlet, 1000, 800);
        large = AddAt(kVerticalChannel, 3000, 2600);
        other = AddAt(kJunction, 4800, 1500);
    }

    // Toggling adds the ids one after the other, which makes the first id the reference of an
    // alignment. An id given twice would be toggled out again. The selected id is set last, to the
    // value that stands for a multiple selection.
    void SelectAll(const std::vector<int>& ids)
    {
        for (const int id : ids)
            project.ToggleSelected(id, TREE_INSTALLATION);
        project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_INSTALLATION);
    }
    // Normalizing gives left <= right and top <= bottom, so the edge lambdas and comparisons do
    // not depend on how the symbol stores its corners.
    CRect Body(int nID)
    {
        CRect body = SymbolOf(nID)->GetBodyRect();
        body.NormalizeRect();
        return body;
    }
    // Reads the place back from the object's text property instead of the drawing. A text that
    // does not parse fails the test but does not stop it, and the caller then compares a default
    // point.
    CPoint StoredPosition(int nID)
    {
        CPoint point;
        EXPECT_TRUE(ParsePointMm(ObjectAt(static_cast<std::uint16_t>(nID)).GetProperty("Position"), point));
        return point;
    }
    CRgbaImage Render() { return render_sheet::RenderImage(Page(), 600, 400); }

    int small = -1;
    int large = -1;
    int other = -1;
};

struct AlignCase {
    const char* name;
    int mode;
    // The edge or middle the symbols share afterwards.
    std::function<int(const CRect&)> line;
};

class AlignSelectionTest : public InstallationPagesTest, public ::testing::WithParamInterface<AlignCase> {};

// Runs once for each alignment mode. The reference must stay exactly where it was, while the
// others may miss the line by up to 10 units because their positions are rounded when stored.
TEST_P(AlignSelectionTest, TheOthersLineUpWithTheFirstSelected)
{
    const AlignCase& c = GetParam();
    // The large symbol comes first here although it was added second, so a reference chosen by id
    // or by order of creation would fail.
    SelectAll({large, small, other});
    const CRect reference = Body(large);
    ASSERT_TRUE(project.CanAlignSelection(TREE_INSTALLATION));
    project.AlignSelection(c.mode, TREE_INSTALLATION);
    EXPECT_EQ(Body(large), reference);
    for (const int id : {small, other}) {
        EXPECT_NEAR(c.line(Body(id)), c.line(reference), 10) << c.name;
        EXPECT_EQ(StoredPosition(id), SymbolOf(id)->GetReferencePoint()) << c.name;
    }
    ExpectMatchesGolden(Render(), std::string("align/") + c.name, "editing");
}

// The mode numbers 0 to 5 are what AlignSelection receives. The two middles use integer division:
// edges at 1000 and 1601 give 1300, a half unit that the tolerance of 10 absorbs. The name serves
// both as the test's suffix and as the golden image's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, AlignSelectionTest,
    ::testing::Values(AlignCase{"left", 0, [](const CRect& r) { return r.left; }},
                      AlignCase{"centre", 1, [](const CRect& r) { return (r.left + r.right) / 2; }},
                      AlignCase{"right", 2, [](const CRect& r) { return r.right; }},
                      // Pages have y up: the top is the larger y.
                      AlignCase{"top", 3, [](const CRect& r) { return r.bottom; }},
                      AlignCase{"middle", 4, [](const CRect& r) { return (r.top + r.bottom) / 2; }},
                      AlignCase{"bottom", 5, [](const CRect& r) { return r.top; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallationPagesTest, AFirstSelectedWithoutSymbolLeavesTheLineToTheNextOne)
{
    // Object 40 is added without a place on the page, so it has no body to align to although it is
    // first in the selection. The small symbol, second in the list, becomes the reference.
    AddObject(40, kOutlet);
    SelectAll({40, small, large, other});
    const CRect reference = Body(small);
    project.AlignSelection(0, TREE_INSTALLATION);
    EXPECT_EQ(Body(small), reference);
    // Nothing went to x = 0; the stored positions have a hundredth of a millimetre.
    EXPECT_NEAR(Body(large).left, reference.left, 10);
    EXPECT_NEAR(Body(other).left, reference.left, 10);
}

TEST_F(InstallationPagesTest, OnlyASelectionWithoutCablesRoomsAndGraphicsAligns)
{
    EXPECT_FALSE(project.CanAlignSelection(TREE_INSTALLATION));
    SelectAll({small, large});
    EXPECT_TRUE(project.CanAlignSelection(TREE_INSTALLATION));
    EXPECT_FALSE(project.CanAlignSelection(TREE_CIRCUIT));
    // The pair selected above can be aligned, so adding one object of an excluded kind is what
    // turns the answer to false. Id 50 is used again in each round, which is why the selection,
    // the tree node and the map entry are all cleared before the next kind.
    for (const std::uint16_t kind : {kGenericCable, kGenericRoom, kGenericGraphic}) {
        AddObject(50, kind);
        project.ToggleSelected(50, TREE_INSTALLATION);
        EXPECT_FALSE(project.CanAlignSelection(TREE_INSTALLATION)) << kind;
        project.ToggleSelected(50, TREE_INSTALLATION);
        project.m_nodeInstallationTree.RemoveChild(NodeOf(50));
        project.m_mapInstallationObjects.erase(50);
    }
}

TEST_F(InstallationPagesTest, FittingMovesTheContentToTheOriginAndStoresEveryPosition)
{
    // The grid origin is moved off zero and the positions are emptied first. Otherwise the checks
    // below could pass on values that were there before the fit.
    Page().SetGridOrigin(500 * kMm, 500 * kMm);
    for (const int id : {small, large, other})
        ObjectAt(static_cast<std::uint16_t>(id)).SetProperty("Position", "");
    project.FitPageToContents();
    EXPECT_EQ(Page().GetGridOrigin(), CPoint(0, 0));
    for (const int id : {small, large, other})
        EXPECT_EQ(StoredPosition(id), SymbolOf(id)->GetReferencePoint());
    CRect content = Page().GetContentExtents();
    content.NormalizeRect();
    EXPECT_GT(Page().GetPageSize().cx, content.Width());
    ExpectMatchesGolden(Render(), "align/fit-to-contents", "editing");
}

TEST_F(InstallationPagesTest, AligningToThePageKeepsItsSize)
{
    // The first call brings the page to its aligned size, and only then is the size read. The
    // offset of 700 by 300 mm gives the second call something to move, so an unchanged size is
    // compared between two aligned states.
    project.AlignContentsToPage();
    const CSize size = Page().GetPageSize();
    Page().Offset(700 * kMm, 300 * kMm);
    project.AlignContentsToPage();
    EXPECT_EQ(Page().GetPageSize(), size);
    for (const int id : {small, large, other})
        EXPECT_EQ(StoredPosition(id), SymbolOf(id)->GetReferencePoint());
    ExpectMatchesGolden(Render(), "align/align-to-page", "editing");
}

TEST_F(InstallationPagesTest, PagesSwapOnlyWithANeighbourThatExists)
{
    project.AddInstallationPage()->SetProperty("PageLabelID", "B");
    project.AddInstallationPage()->SetProperty("PageLabelID", "C");
    Page().SetProperty("PageLabelID", "A");
    // Reads the labels afresh at every call, giving the page order as one string such as "ABC".
    const auto order = [this] {
        std::string labels;
        for (int n = 0; n < project.GetInstallationPageCount(); ++n)
            labels += project.GetInstallationPageLabel(n);
        return labels;
    };
    struct Move {
        bool forward;
        int page;
        bool moved;
        const char* after;
    };
    // The moves build on each other: ABC becomes BAC when page 0 goes forward, then BCA when page
    // 2 goes backward. The last three start at an end or at index -1, so they return false and
    // leave BCA.
    for (const Move& m : {Move{true, 0, true, "BAC"}, Move{false, 2, true, "BCA"}, Move{true, 2, false, "BCA"},
                          Move{false, 0, false, "BCA"}, Move{true, -1, false, "BCA"}}) {
        const bool moved = m.forward ? project.MovePageForward(m.page, TREE_INSTALLATION)
                                     : project.MovePageBackward(m.page, TREE_INSTALLATION);
        EXPECT_EQ(moved, m.moved) << m.page;
        EXPECT_EQ(order(), m.after) << m.page;
    }
    // Page 0 does have a next neighbour, so the refusal comes from the tree alone.
    EXPECT_FALSE(project.MovePageForward(0, TREE_CIRCUIT));
}

TEST_F(InstallationPagesTest, DeletingTheOnlyPageEmptiesItAndKeepsIt)
{
    RecordingPrompt prompts;
    prompts.QueueAnswer(PromptAnswer::Ok);
    EXPECT_TRUE(project.DeleteInstallationPage());
    EXPECT_EQ(project.GetInstallationPageCount(), 1);
    std::vector<int> ids;
    Page().GetComponentIDs(ids);
    EXPECT_TRUE(ids.empty());
    // The object has to vanish from the tree and the object map as well as from the page, since
    // the three are kept separately.
    EXPECT_EQ(NodeOf(small), nullptr);
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
}

TEST_F(InstallationPagesTest, CancelLeavesThePageAndItsObjects)
{
    RecordingPrompt prompts;
    prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(project.DeleteInstallationPage());
    EXPECT_NE(SymbolOf(small), nullptr);
    // One entry means that after Cancel no further question or message follows.
    EXPECT_EQ(prompts.Entries().size(), 1u);
}

TEST_F(InstallationPagesTest, DeletingAPageTakesItsObjectsWithTheirCablesAndLeavesTheOthers)
{
    project.AddInstallationPage();
    // Deletion works on the current page, so the second one is made current before the box,
    // consumer and cable are placed on it.
    project.m_nCurrentInstallationPage = 1;
    const int box = AddAt(kBox, 2000, 2000);
    const int consumer = AddAt(kOutlet, 3500, 3200);
    Feed(box, consumer);
    const int cable = Connect(box, consumer, {{3500, 3200}, {3500, 2000}, {2000, 2000}});
    // A cable id of -1 would make the null check below pass without a cable ever having existed,
    // so the test stops here.
    ASSERT_NE(cable, -1);
    RecordingPrompt prompts;
    prompts.QueueAnswer(PromptAnswer::Ok);
    EXPECT_TRUE(project.DeleteInstallationPage());
    EXPECT_EQ(project.GetInstallationPageCount(), 1);
    for (const int id : {box, consumer, cable})
        EXPECT_EQ(project.GetObject(id, TREE_INSTALLATION), nullptr) << id;
    EXPECT_NE(SymbolOf(small), nullptr);
}

TEST_F(InstallationPagesTest, APanelTheUserKeepsStopsTheDeletion)
{
    // The panel's part needs a drawable image before AddAt, as the test later looks for its
    // symbol.
    project.m_mapPartRecords.at("P" + std::to_string(kPanelAssembly))->SetProperty("Image", "Outlet.XML");
    const int panel = AddAt(kPanelAssembly, 300, 300);
    ASSERT_NE(project.GetPanel(ObjectAt(static_cast<std::uint16_t>(panel)).GetPanelID()), nullptr);
    project.AddInstallationPage();
    RecordingPrompt prompts;
    // Ok answers the first question and Cancel the second, which concerns the panel. The third
    // entry is the notice that the deletion stopped. The call still returns true, so the page
    // count and the panel's symbol show the outcome.
    prompts.QueueAnswer(PromptAnswer::Ok);
    prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_TRUE(project.DeleteInstallationPage());
    EXPECT_EQ(project.GetInstallationPageCount(), 2);
    EXPECT_NE(SymbolOf(panel), nullptr);
    ASSERT_EQ(prompts.Entries().size(), 3u);
    EXPECT_EQ(prompts.Entries()[2].text, LoadResString(IDS_DELETE_PAGE_STOPPED));
}

}  // namespace
