/*
 * Checks how a sheet takes edits that arrive as a key with a text value, and how it keeps its page
 * properties. An edit goes through OnPropertyChanged, which parses the text, sets the matching
 * field and tells whether it accepted the value. Refused edits are checked by comparing a snapshot
 * of the sheet taken before with one taken after.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/Paper.h"
#include "drawing/StringProp.h"

namespace {

constexpr int kMm = UnitsPerMm;

// The sheet's fields that an edit may change, to see that a refused edit changes none.
struct PaperState {
    CSize size;
    CPoint origin;
    CSize step;
    bool bGrid;
    int nFactor;
    int nSnap;
    std::string strLabel;

    explicit PaperState(const CVoPaper& paper)
        : size(paper.GetPageSize()),
          origin(paper.GetGridOrigin()),
          step(paper.GetGridStep()),
          bGrid(paper.IsGridOn()),
          nFactor(paper.GetGridFactor()),
          nSnap(paper.GetSnapSize()),
          strLabel(paper.GetProperty("PageLabelID"))
    {
    }
    bool operator==(const PaperState& o) const
    {
        return size == o.size && origin == o.origin && step == o.step && bGrid == o.bGrid && nFactor == o.nFactor &&
               nSnap == o.nSnap && strLabel == o.strLabel;
    }
};

// Sends one edit as a text row. The key picks the field, and false means that the sheet refused
// the value.
bool Edit(CVoPaper& paper, const char* pszKey, const std::string& strValue)
{
    CVoStringProp row("caption", strValue, OBJECT_PAPER, pszKey);
    return paper.OnPropertyChanged(row);
}

TEST(PagePropertiesTest, PagePropertiesByKey)
{
    CVoPaper paper;
    EXPECT_EQ(paper.GetProperty("Missing"), "");
    paper.SetPageID(7);
    EXPECT_EQ(paper.GetPageID(), 7);
    EXPECT_EQ(paper.GetProperty("PageID"), "7");
    paper.SetNumberOfPages(12);
    EXPECT_EQ(paper.GetProperty("NumberOfPagesID"), "12");
    paper.SetProperty("Key", "a");
    paper.SetProperty("Key", "b");
    EXPECT_EQ(paper.GetProperty("Key"), "b");
    // Keys differ by case, so this is another property, which was not set.
    EXPECT_EQ(paper.GetProperty("key"), "");
}

TEST(PagePropertiesTest, AcceptedEditsSetTheirFields)
{
    CVoPaper paper;
    ASSERT_TRUE(Edit(paper, "Size", "420.00mm,297.00mm"));
    EXPECT_EQ(paper.GetPageSize(), CSize(420 * kMm, 297 * kMm));
    // The unit may be left out, and what lies below a unit is cut off, not rounded: 99.9999 mm is
    // 99999.9 units and becomes 99999.
    ASSERT_TRUE(Edit(paper, "Size", "210.5,99.9999mm"));
    EXPECT_EQ(paper.GetPageSize(), CSize(210500, 99999));
    ASSERT_TRUE(Edit(paper, "Origin", "10.00mm,20.50mm"));
    EXPECT_EQ(paper.GetGridOrigin(), CPoint(10 * kMm, 20500));
    // Zero is a valid origin, though a zero size or step is refused.
    ASSERT_TRUE(Edit(paper, "Origin", "0.00mm,0.00mm"));
    EXPECT_EQ(paper.GetGridOrigin(), CPoint(0, 0));
    ASSERT_TRUE(Edit(paper, "GridSize", "25.00mm,50.00mm"));
    EXPECT_EQ(paper.GetGridStep(), CSize(25 * kMm, 50 * kMm));
    ASSERT_TRUE(Edit(paper, "SnapSize", "2.50mm"));
    EXPECT_EQ(paper.GetSnapSize(), 2500);
    // The edit key Name lands in the property PageLabelID.
    ASSERT_TRUE(Edit(paper, "Name", "Ground floor"));
    EXPECT_EQ(paper.GetProperty("PageLabelID"), "Ground floor");
}

TEST(PagePropertiesTest, GridFactorOutOfRangeBecomesOne)
{
    // Values outside 1 to 100 and text without a number are accepted but give 1, and reading stops
    // at the first character that is no digit, so 7x gives 7.
    const struct {
        const char* pszText;
        int nExpected;
    } cases[] = {{"5", 5}, {"0", 1}, {"101", 1}, {"-3", 1}, {"100", 100}, {"1", 1}, {"abc", 1}, {"7x", 7}};
    for (const auto& c : cases) {
        CVoPaper paper;
        EXPECT_TRUE(Edit(paper, "GridFactor", c.pszText)) << c.pszText;
        EXPECT_EQ(paper.GetGridFactor(), c.nExpected) << c.pszText;
    }
}

TEST(PagePropertiesTest, GridSwitchReadsYesAsMinusOne)
{
    CVoPaper paper;
    CVoBooleanProp yes("Griglia", true, OBJECT_PAPER, "Grid");
    ASSERT_TRUE(paper.OnPropertyChanged(yes));
    EXPECT_TRUE(paper.IsGridOn());
    CVoBooleanProp no("Griglia", false, OBJECT_PAPER, "Grid");
    ASSERT_TRUE(paper.OnPropertyChanged(no));
    EXPECT_FALSE(paper.IsGridOn());
    ASSERT_TRUE(Edit(paper, "Grid", "-1"));
    EXPECT_TRUE(paper.IsGridOn());
    // The grid is on here, so the 1 has to switch it off; an ignored edit would leave it on.
    ASSERT_TRUE(Edit(paper, "Grid", "1"));
    EXPECT_FALSE(paper.IsGridOn());
}

TEST(PagePropertiesTest, RefusedEditsChangeNothing)
{
    // The rows cover a wrong number of parts, zero and negative values, text without a number,
    // keys that cannot be edited, and a key in the wrong case.
    const struct {
        const char* pszKey;
        const char* pszText;
    } cases[] = {
        {"Size", "420"},          {"Size", "420,297,1"},      {"Size", ""},           {"Size", "0,297"},
        {"Size", "420,-1"},       {"Size", "abc,def"},        {"Origin", "10"},       {"Origin", "-5,10"},
        {"GridSize", "25.00mm"},  {"GridSize", "25,25,25"},   {"GridSize", "0,25"},   {"GridSize", "25,-25"},
        {"SnapSize", "0"},        {"SnapSize", "-2mm"},       {"SnapSize", "x"},      {"PageID", "3"},
        {"NumberOfPagesID", "3"}, {"ViewpointName", "Other"}, {"ViewpointTags", "0"}, {"size", "420,297"},
    };
    for (const auto& c : cases) {
        CVoPaper paper;
        // Gives the sheet a label, so that a refused edit that cleared it would show.
        paper.SetProperty("PageLabelID", "Label");
        const PaperState before(paper);
        EXPECT_FALSE(Edit(paper, c.pszKey, c.pszText)) << c.pszKey << " " << c.pszText;
        EXPECT_TRUE(PaperState(paper) == before) << c.pszKey << " " << c.pszText;
        // The snapshot does not hold the page number, so it is checked apart: an accepted PageID
        // edit would leave 3 here.
        EXPECT_EQ(paper.GetProperty("PageID"), "") << c.pszKey;
    }
}

}  // namespace
