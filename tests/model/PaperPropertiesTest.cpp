/*
 * Checks how a sheet's settings become rows of a property grid and how edited rows are taken back.
 * FillPropertyList turns the paper, the viewpoint and a list of category ids into five groups: the
 * rows of the first two belong to the paper, those of the next two to the viewpoint, and the last
 * is empty. In the other direction a row goes to OnPropertyChanged, which picks the setting by the
 * row's key. Tests set the state first and call Fill afterwards, since the rows are built from it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "model/Component.h"
#include "model/PaperProperties.h"
#include "model/Viewpoint.h"
#include "support/ProjectComponents.h"

namespace {

constexpr int kMm = UnitsPerMm;

// Plays a single grid edit without filling a list: the caption is arbitrary, the key and the value
// carry the edit. The result is the paper's own answer.
bool Edit(CVoPaper& paper, const char* pszKey, const std::string& strValue)
{
    CVoStringProp row("caption", strValue, OBJECT_PAPER, pszKey);
    return paper.OnPropertyChanged(row);
}

struct Row {
    const char* pszKey;
    int nKindCode;
    bool bEnabled;
};

// The count is asserted first because the loop indexes the group by the expected rows. That
// assertion leaves only this helper, so the calling test still goes on to its next group.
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

// The group's first rows show these captions and values, in this order.
void ExpectCaptionsAndValues(const CVoBaseProp& group, const std::vector<std::pair<const char*, const char*>>& rows)
{
    // Only the expected rows are walked, so extra rows would go unnoticed here;
    // GroupsRowsKeysAndOwners pins the counts for the same fill.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(group.GetSubItem(i)->GetName(), rows[i].first) << i;
        EXPECT_EQ(group.GetSubItem(i)->GetValueText(), rows[i].second) << rows[i].first;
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
        // The lower-case "on" still has to count as switched on: category 11 shows "-1", while
        // "Off" for 12 gives "0".
        viewpoint.m_mapCategories["11"] = "on";
        viewpoint.m_mapCategories["12"] = "Off";
        // Only category 11 has an object, so its row is captioned "Q1"; 12 and 99 have none and
        // are captioned with their ids.
        project.Add(11, DEVTYPE_PANEL, {}, {{"DeviceName", "Q1"}});
    }

    void Fill(const std::vector<int>& categories)
    {
        FillPropertyList(paper, list, viewpoint, {"Impianto", "Dati"}, project.components, categories);
    }

    ProjectComponents project;
    CVoPaper paper;
    CVoViewpoint viewpoint;
    CVoPropertyList list;
};

TEST_F(PageGridTest, GroupsRowsKeysAndOwners)
{
    // A row left from an earlier fill: the count of five below holds only if filling empties the
    // list first.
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
               {{"Name", 1, true},
                {"PageID", 1, false},
                {"NumberOfPagesID", 1, false},
                {"Size", 1, true},
                {"ViewpointName", 1, true}},
               &paper);
    ExpectRows(
        *list.GetProperty(1),
        {{"Grid", 2, true}, {"GridSize", 1, true}, {"GridFactor", 1, true}, {"SnapSize", 1, true}, {"Origin", 1, true}},
        &paper);
    ExpectRows(*list.GetProperty(2),
               {{"ViewpointConsumers", 2, true},
                {"ViewpointTrunking", 2, true},
                {"ViewpointCables", 2, true},
                {"ViewpointRooms", 2, true},
                {"ViewpointBuildings", 2, true},
                {"ViewpointTags", 2, true},
                {"ViewpointGuides", 2, true},
                {"ViewpointTrackers", 2, true},
                {"ViewpointDimming", 2, true}},
               &viewpoint);
    // The three rows share one key, so the key alone does not say which category a row stands for.
    ExpectRows(*list.GetProperty(3),
               {{"ViewpointCategory", 2, true}, {"ViewpointCategory", 2, true}, {"ViewpointCategory", 2, true}},
               &viewpoint);
    EXPECT_EQ(list.GetProperty(4)->GetSubItemsCount(), 0u);
}

TEST_F(PageGridTest, ValuesCaptionsAndOptions)
{
    Fill({11, 12, 99});
    const CVoBaseProp& general = *list.GetProperty(0);
    ExpectCaptionsAndValues(general, {{"Nome", "Piano terra"},
                                      {"Numero di foglio", "3"},
                                      {"Numero di fogli", "9"},
                                      {"Dimensione documento", "420.00mm,297.00mm"},
                                      {"Punto di vista", "Impianto"}});
    const CVoBaseProp& name = *general.GetSubItem(4);
    EXPECT_EQ(name.GetOptions(), (CStringArray{"Impianto", "Dati"}));
    // The viewpoint can only be picked from the names handed to Fill, not typed.
    EXPECT_FALSE(name.IsAllowEdit());

    const CVoBaseProp& grid = *list.GetProperty(1);
    // On/off rows give their value as "-1" for on and "0" for off.
    ExpectCaptionsAndValues(grid, {{"Griglia", "-1"},
                                   {"Dimensione griglia", "50.00mm,25.00mm"},
                                   {"Fattore griglia", "4"},
                                   {"Distanza Snap Oggetto", "2.50mm"},
                                   {"Origine", "5.00mm,0.00mm"}});
    const CVoBaseProp& gridSize = *grid.GetSubItem(1);
    EXPECT_EQ(gridSize.GetOptions(),
              (CStringArray{"25.00mm,25.00mm", "50.00mm,50.00mm", "100.00mm,100.00mm", "200.00mm,200.00mm"}));
    // The current step of 50 by 25 mm is not among the four square choices, so the row has to
    // accept typed values.
    EXPECT_TRUE(gridSize.IsAllowEdit());

    const CVoBaseProp& visibility = *list.GetProperty(2);
    // The fixture sets only tags and guides; the other seven values are the defaults of a new
    // viewpoint, of which dimming is the one that is off.
    ExpectCaptionsAndValues(visibility, {{"Planimetrici", "-1"},
                                         {"Canaline", "-1"},
                                         {"Cavi", "-1"},
                                         {"Stanze", "-1"},
                                         {"Immobili", "-1"},
                                         {"Sigle", "0"},
                                         {"Guide", "-1"},
                                         {"Trackers", "-1"},
                                         {"Attenuazione", "0"}});

    ExpectCaptionsAndValues(*list.GetProperty(3), {{"Q1", "-1"}, {"12", "0"}, {"99", "0"}});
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
    // All rows are sent back, also the three that were not edited: their texts must be accepted
    // and read back to the same numbers, such as "2.50mm" to 2500.
    for (std::size_t i = 0; i < grid.GetSubItemsCount(); ++i)
        EXPECT_TRUE(paper.OnPropertyChanged(*grid.GetSubItem(i))) << grid.GetSubItem(i)->GetKey();
    EXPECT_FALSE(paper.IsGridOn());
    EXPECT_EQ(paper.GetGridStep(), CSize(100 * kMm, 100 * kMm));
    EXPECT_EQ(paper.GetGridFactor(), 4);
    EXPECT_EQ(paper.GetSnapSize(), 2500);
    EXPECT_EQ(paper.GetGridOrigin(), CPoint(5 * kMm, 0));
}

}  // namespace
