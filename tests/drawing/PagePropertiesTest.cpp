#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "model/Component.h"
#include "model/Viewpoint.h"
#include "support/ProjectComponents.h"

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
    EXPECT_EQ(paper.GetProperty("key"), "");
}

TEST(PagePropertiesTest, AcceptedEditsSetTheirFields)
{
    CVoPaper paper;
    ASSERT_TRUE(Edit(paper, "Size", "420.00mm,297.00mm"));
    EXPECT_EQ(paper.GetPageSize(), CSize(420 * kMm, 297 * kMm));
    ASSERT_TRUE(Edit(paper, "Size", "210.5,99.9999mm"));
    EXPECT_EQ(paper.GetPageSize(), CSize(210500, 99999));
    ASSERT_TRUE(Edit(paper, "Origin", "10.00mm,20.50mm"));
    EXPECT_EQ(paper.GetGridOrigin(), CPoint(10 * kMm, 20500));
    ASSERT_TRUE(Edit(paper, "Origin", "0.00mm,0.00mm"));
    EXPECT_EQ(paper.GetGridOrigin(), CPoint(0, 0));
    ASSERT_TRUE(Edit(paper, "GridSize", "25.00mm,50.00mm"));
    EXPECT_EQ(paper.GetGridStep(), CSize(25 * kMm, 50 * kMm));
    ASSERT_TRUE(Edit(paper, "SnapSize", "2.50mm"));
    EXPECT_EQ(paper.GetSnapSize(), 2500);
    ASSERT_TRUE(Edit(paper, "Name", "Ground floor"));
    EXPECT_EQ(paper.GetProperty("PageLabelID"), "Ground floor");
}

TEST(PagePropertiesTest, GridFactorOutOfRangeBecomesOne)
{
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
    ASSERT_TRUE(Edit(paper, "Grid", "1"));
    EXPECT_FALSE(paper.IsGridOn());
}

TEST(PagePropertiesTest, RefusedEditsChangeNothing)
{
    const struct {
        const char* pszKey;
        const char* pszText;
    } cases[] = {
        {"Size", "420"},
        {"Size", "420,297,1"},
        {"Size", ""},
        {"Size", "0,297"},
        {"Size", "420,-1"},
        {"Size", "abc,def"},
        {"Origin", "10"},
        {"Origin", "-5,10"},
        {"GridSize", "25.00mm"},
        {"GridSize", "25,25,25"},
        {"GridSize", "0,25"},
        {"GridSize", "25,-25"},
        {"SnapSize", "0"},
        {"SnapSize", "-2mm"},
        {"SnapSize", "x"},
        {"PageID", "3"},
        {"NumberOfPagesID", "3"},
        {"ViewpointName", "Other"},
        {"ViewpointTags", "0"},
        {"size", "420,297"},
    };
    for (const auto& c : cases) {
        CVoPaper paper;
        paper.SetProperty("PageLabelID", "Label");
        const PaperState before(paper);
        EXPECT_FALSE(Edit(paper, c.pszKey, c.pszText)) << c.pszKey << " " << c.pszText;
        EXPECT_TRUE(PaperState(paper) == before) << c.pszKey << " " << c.pszText;
        EXPECT_EQ(paper.GetProperty("PageID"), "") << c.pszKey;
    }
}

struct Row {
    const char* pszKey;
    int nKindCode;
    bool bEnabled;
};

void ExpectRows(const CVoBaseProp& group, const std::vector<Row>& rows, const void* pOwner)
{
    ASSERT_EQ(group.GetSubItemsCount(), rows.size()) << group.GetName();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CVoBaseProp& row = *group.GetSubItem(i);
        EXPECT_EQ(row.GetKey(), rows[i].pszKey) << i;
        EXPECT_EQ(row.GetKindCode(), rows[i].nKindCode) << rows[i].pszKey;
        EXPECT_EQ(row.IsEnabled(), rows[i].bEnabled) << rows[i].pszKey;
        EXPECT_EQ(row.GetDataWord(), OBJECT_PAPER) << rows[i].pszKey;
        EXPECT_EQ(row.GetDataPtr<const void>(), pOwner) << rows[i].pszKey;
    }
}

class PageGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        paper.SetProperty("PageLabelID", "Piano terra");
        paper.SetPageID(3);
        paper.SetNumberOfPages(9);
        paper.SetPageSize(420 * kMm, 297 * kMm);
        paper.SetGridOn(true);
        paper.SetGridStep(50 * kMm, 25 * kMm);
        paper.SetGridFactor(4);
        paper.SetSnapSize(2500);
        paper.SetGridOrigin(5 * kMm, 0);
        viewpoint.m_strName = "Impianto";
        viewpoint.m_bTags = false;
        viewpoint.m_bGuides = true;
        viewpoint.m_mapCategories["11"] = "on";
        viewpoint.m_mapCategories["12"] = "Off";
        project.Add(11, DEVTYPE_PANEL, {}, {{"DeviceName", "Q1"}});
    }

    void Fill(const std::vector<int>& categories)
    {
        paper.FillPropertyList(list, viewpoint, {"Impianto", "Dati"}, project.components, categories);
    }

    ProjectComponents project;
    CVoPaper paper;
    CVoViewpoint viewpoint;
    CVoPropertyList list;
};

TEST_F(PageGridTest, GroupsRowsKeysAndOwners)
{
    list.AddProperty(std::make_unique<CVoStringProp>("old", "x", 0, "Old"));
    Fill({11, 12, 99});
    ASSERT_EQ(list.GetPropertyCount(), 5u);
    const char* captions[] = {"Informazioni generali", "Informazioni griglia", "Informazioni di visibilità",
                              "Informazioni categoria", "Informazioni varie"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(list.GetProperty(i)->IsGroup());
        EXPECT_EQ(list.GetProperty(i)->GetName(), captions[i]);
    }
    ExpectRows(*list.GetProperty(0),
               {{"Name", 1, true}, {"PageID", 1, false}, {"NumberOfPagesID", 1, false}, {"Size", 1, true},
                {"ViewpointName", 1, true}},
               &paper);
    ExpectRows(*list.GetProperty(1),
               {{"Grid", 2, true}, {"GridSize", 1, true}, {"GridFactor", 1, true}, {"SnapSize", 1, true},
                {"Origin", 1, true}},
               &paper);
    ExpectRows(*list.GetProperty(2),
               {{"ViewpointConsumers", 2, true}, {"ViewpointTrunking", 2, true}, {"ViewpointCables", 2, true},
                {"ViewpointRooms", 2, true}, {"ViewpointBuildings", 2, true}, {"ViewpointTags", 2, true},
                {"ViewpointGuides", 2, true}, {"ViewpointTrackers", 2, true}, {"ViewpointDimming", 2, true}},
               &viewpoint);
    ExpectRows(*list.GetProperty(3),
               {{"ViewpointCategory", 2, true}, {"ViewpointCategory", 2, true}, {"ViewpointCategory", 2, true}},
               &viewpoint);
    EXPECT_EQ(list.GetProperty(4)->GetSubItemsCount(), 0u);
}

TEST_F(PageGridTest, ValuesCaptionsAndOptions)
{
    Fill({11, 12, 99});
    const CVoBaseProp& general = *list.GetProperty(0);
    const char* generalCaptions[] = {"Nome", "Numero di foglio", "Numero di fogli", "Dimensione documento",
                                     "Punto di vista"};
    const char* generalValues[] = {"Piano terra", "3", "9", "420.00mm,297.00mm", "Impianto"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(general.GetSubItem(i)->GetName(), generalCaptions[i]);
        EXPECT_EQ(general.GetSubItem(i)->GetValueText(), generalValues[i]);
    }
    const CVoBaseProp& name = *general.GetSubItem(4);
    EXPECT_EQ(name.GetOptions(), (CStringArray{"Impianto", "Dati"}));
    EXPECT_FALSE(name.IsAllowEdit());

    const CVoBaseProp& grid = *list.GetProperty(1);
    const char* gridCaptions[] = {"Griglia", "Dimensione griglia", "Fattore griglia", "Distanza Snap Oggetto",
                                  "Origine"};
    const char* gridValues[] = {"-1", "50.00mm,25.00mm", "4", "2.50mm", "5.00mm,0.00mm"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(grid.GetSubItem(i)->GetName(), gridCaptions[i]);
        EXPECT_EQ(grid.GetSubItem(i)->GetValueText(), gridValues[i]);
    }
    const CVoBaseProp& gridSize = *grid.GetSubItem(1);
    EXPECT_EQ(gridSize.GetOptions(),
              (CStringArray{"25.00mm,25.00mm", "50.00mm,50.00mm", "100.00mm,100.00mm", "200.00mm,200.00mm"}));
    EXPECT_TRUE(gridSize.IsAllowEdit());

    const CVoBaseProp& visibility = *list.GetProperty(2);
    const char* visibilityCaptions[] = {"Planimetrici", "Canaline", "Cavi",  "Stanze",      "Immobili",
                                        "Sigle",        "Guide",    "Trackers", "Attenuazione"};
    const char* visibilityValues[] = {"-1", "-1", "-1", "-1", "-1", "0", "-1", "-1", "0"};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(visibility.GetSubItem(i)->GetName(), visibilityCaptions[i]);
        EXPECT_EQ(visibility.GetSubItem(i)->GetValueText(), visibilityValues[i]) << visibilityCaptions[i];
    }

    const CVoBaseProp& categories = *list.GetProperty(3);
    EXPECT_EQ(categories.GetSubItem(0)->GetName(), "Q1");
    EXPECT_EQ(categories.GetSubItem(0)->GetValueText(), "-1");
    EXPECT_EQ(categories.GetSubItem(1)->GetName(), "12");
    EXPECT_EQ(categories.GetSubItem(1)->GetValueText(), "0");
    EXPECT_EQ(categories.GetSubItem(2)->GetName(), "99");
    EXPECT_EQ(categories.GetSubItem(2)->GetValueText(), "0");
}

TEST_F(PageGridTest, EditedNameShowsNextTime)
{
    ASSERT_TRUE(Edit(paper, "Name", "Ground floor"));
    Fill({});
    EXPECT_EQ(list.GetProperty(0)->GetSubItem(0)->GetValueText(), "Ground floor");
    EXPECT_EQ(list.GetProperty(3)->GetSubItemsCount(), 0u);
}

TEST_F(PageGridTest, RowsApplyBackToTheSheet)
{
    Fill({});
    const CVoBaseProp& grid = *list.GetProperty(1);
    grid.GetSubItem(0)->SetValue(false);
    grid.GetSubItem(1)->SetValue(std::string("100.00mm,100.00mm"));
    for (std::size_t i = 0; i < grid.GetSubItemsCount(); ++i)
        EXPECT_TRUE(paper.OnPropertyChanged(*grid.GetSubItem(i))) << grid.GetSubItem(i)->GetKey();
    EXPECT_FALSE(paper.IsGridOn());
    EXPECT_EQ(paper.GetGridStep(), CSize(100 * kMm, 100 * kMm));
    EXPECT_EQ(paper.GetGridFactor(), 4);
    EXPECT_EQ(paper.GetSnapSize(), 2500);
    EXPECT_EQ(paper.GetGridOrigin(), CPoint(5 * kMm, 0));
}

}  // namespace
