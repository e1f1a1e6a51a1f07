/*
 * Exercises the lookups, selection, pages, viewpoints, categories and panels of a live project,
 * along with its date text. Installation objects and categories sit in one map keyed by 16-bit ID,
 * and tree nodes refer to them by that ID, so an object can exist without a node and a node
 * without an object. The circuit and cabinet trees are answered by the active panel instead. The
 * filter tests add a fixed set of categories and objects and read their visibility back as a
 * string of ones and zeros.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <ctime>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "resources/StringTable.h"
#include "support/ProjectFixture.h"

namespace {

using ProjectTest = ProjectFixture;

TEST_F(ProjectTest, FreeObjectIdStartsAtZeroAndFillsTheLowestGap)
{
    EXPECT_EQ(project.GetFreeObjectId(), 0);
    for (const std::uint16_t id : {0, 1, 3})
        PutObject(id, kSocketAssembly);
    EXPECT_EQ(project.GetFreeObjectId(), 2);
    PutObject(2, kSocketAssembly);
    EXPECT_EQ(project.GetFreeObjectId(), 4);
}

TEST_F(ProjectTest, FreeObjectIdIsMinusOneWhenEveryIdIsTaken)
{
    // The counter is an int because a 16-bit one would wrap from 65535 to 0 and the loop would not
    // end.
    for (int id = 0; id <= 0xFFFF; ++id)
        project.m_mapInstallationObjects[static_cast<std::uint16_t>(id)] = std::make_unique<CVoComponent>();
    EXPECT_EQ(project.GetFreeObjectId(), -1);
    project.m_mapInstallationObjects.erase(0xFFFF);
    // The last ID, 65535, has to come back as a positive number, distinct from the -1 for a full
    // map. With 7 freed as well, the lower one wins.
    EXPECT_EQ(project.GetFreeObjectId(), 0xFFFF);
    project.m_mapInstallationObjects.erase(7);
    EXPECT_EQ(project.GetFreeObjectId(), 7);
}

// Both trees find the object by ID in the same map, but the way back differs: asked for the ID of
// this socket, the category tree answers -1.
TEST_F(ProjectTest, ObjectsAreFoundByTreeType)
{
    CVoComponent& socket = AddObject(4, kSocketAssembly);
    EXPECT_EQ(project.GetObject(4, TREE_INSTALLATION), &socket);
    EXPECT_EQ(project.GetObject(4, TREE_CATEGORY), &socket);
    EXPECT_EQ(project.GetObject(4, TREE_PROJECT), nullptr);
    EXPECT_EQ(project.GetObject(5, TREE_INSTALLATION), nullptr);
    // An ID outside 16 bits is no key, not a wrapped one.
    EXPECT_EQ(project.GetObject(4 + 0x10000, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(project.GetObject(ID_NONE, TREE_INSTALLATION), nullptr);

    EXPECT_EQ(project.GetObjectId(&socket, TREE_INSTALLATION), 4);
    EXPECT_EQ(project.GetObjectId(&socket, TREE_CATEGORY), -1);
    EXPECT_EQ(project.GetObjectId(nullptr, TREE_INSTALLATION), -1);
    CVoComponent stranger;
    EXPECT_EQ(project.GetObjectId(&stranger, TREE_INSTALLATION), -1);
}

TEST_F(ProjectTest, PanelTreesAskTheActivePanel)
{
    // Without a panel the getters answer null or -1, and the two setters have nothing to write to
    // and must simply return.
    for (const TreeType tree : {TREE_CIRCUIT, TREE_CABINET}) {
        EXPECT_EQ(project.GetObject(0, tree), nullptr);
        EXPECT_EQ(project.GetSelectedId(tree), -1);
        EXPECT_EQ(project.GetSelectedNode(tree), nullptr);
        project.SetSelectedId(0, tree);
        project.SetObjectProperty(0, tree, "DeviceName", "Q1");
    }

    CVoPanel& panel = *project.CreatePanelData();
    panel.AddComponent(kSocketAssembly, TREE_CIRCUIT);
    CVoComponent* component = panel.GetComponent(0);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(project.GetObject(0, TREE_CIRCUIT), component);
    EXPECT_EQ(project.GetObjectId(component, TREE_CABINET), 0);
    project.SetSelectedId(0, TREE_CIRCUIT);
    EXPECT_EQ(panel.GetSelectedId(), 0);
    EXPECT_EQ(project.GetSelectedId(TREE_CABINET), 0);
    EXPECT_EQ(project.GetSelectedNode(TREE_CIRCUIT), panel.GetSelectedNode(TREE_CIRCUIT));
    project.SetObjectProperty(0, TREE_CIRCUIT, "DeviceName", "Q7");
    EXPECT_EQ(component->GetDeviceName(), "Q7");
    // The installation selection is not the panel's.
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_NONE);
}

// One stored ID serves both trees, so selecting in one replaces the selection of the other. The
// node lookup then searches the tree asked for: with 1 selected, the installation tree has a node
// and the category tree gives null.
TEST_F(ProjectTest, SelectionOfTheInstallationAndCategoryTrees)
{
    AddObject(0, kPanelAssembly);
    AddObject(1, kSocketAssembly, 0);
    AddCategoryObject(2, "Ground floor");

    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_NONE);
    EXPECT_EQ(project.GetSelectedNode(TREE_INSTALLATION), nullptr);

    project.SetSelectedId(1, TREE_INSTALLATION);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 1);
    EXPECT_EQ(project.GetSelectedNode(TREE_INSTALLATION), NodeOf(1));
    EXPECT_EQ(project.GetSelectedNode(TREE_CATEGORY), nullptr);
    EXPECT_EQ(project.GetSelectedId(TREE_PROJECT), -1);

    project.SetSelectedId(2, TREE_CATEGORY);
    EXPECT_EQ(project.m_nSelectedInstallationId, 2);
    EXPECT_EQ(project.GetSelectedNode(TREE_CATEGORY), project.m_nodeCategoryTree.FindNode(2));
    EXPECT_EQ(project.GetSelectedNode(TREE_INSTALLATION), nullptr);

    project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_INSTALLATION);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_MULTIPLE_SELECTION);
    EXPECT_EQ(project.GetSelectedNode(TREE_INSTALLATION), nullptr);

    project.SetSelectedId(0, TREE_PROJECT);
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_MULTIPLE_SELECTION);
}

// A write through the category tree does not reach the socket even though GetObject finds it
// there, so the name stays X1. Writing to the missing ID 9 must not create an entry, which the
// size of 1 confirms.
TEST_F(ProjectTest, ObjectPropertiesAreSetOnlyOnObjectsThatExist)
{
    CVoComponent& socket = AddObject(0, kSocketAssembly);
    project.SetObjectProperty(0, TREE_INSTALLATION, "DeviceName", "X1");
    project.SetObjectProperty(0, TREE_CATEGORY, "DeviceName", "X2");
    project.SetObjectProperty(9, TREE_INSTALLATION, "DeviceName", "X3");
    EXPECT_EQ(socket.GetDeviceName(), "X1");
    EXPECT_EQ(project.m_mapInstallationObjects.size(), 1u);
}

// The parent comes from the installation tree, not from the object. The loose socket is in the map
// without a node, and the panel's node hangs directly below the root, which has no object, so both
// answer null.
TEST_F(ProjectTest, ParentObjectIsTheObjectOfTheParentNode)
{
    CVoComponent& panel = AddObject(0, kPanelAssembly);
    CVoComponent& socket = AddObject(1, kSocketAssembly, 0);
    CVoComponent& loose = PutObject(2, kSocketAssembly);
    EXPECT_EQ(project.GetParentObject(&socket), &panel);
    EXPECT_EQ(project.GetParentObject(&panel), nullptr);
    EXPECT_EQ(project.GetParentObject(&loose), nullptr);
    EXPECT_EQ(project.GetParentObject(nullptr), nullptr);
}

// The limit is exclusive: 0.001 falls back to 1 while 0.0011 is used as it stands. Blanks around a
// number are accepted, and empty, negative or non-numeric text also gives 1.
TEST_F(ProjectTest, SymbolScaleIsOneUnlessAboveAThousandth)
{
    const struct {
        const char* text;
        float scale;
    } cases[] = {
        {"", 1.0f}, {"2", 2.0f}, {" 0.5 ", 0.5f}, {"0.001", 1.0f}, {"0.0011", 0.0011f}, {"-3", 1.0f}, {"abc", 1.0f},
    };
    for (const auto& c : cases) {
        project.SetProperty("GeneralSymbolScale", c.text);
        EXPECT_FLOAT_EQ(project.GetSymbolScale(), c.scale) << '"' << c.text << '"';
    }
}

TEST_F(ProjectTest, PropertiesReplaceAndMissingKeysReadEmpty)
{
    EXPECT_EQ(project.GetProperty("NoSuchKey"), "");
    project.SetProperty("Revision", "B");
    EXPECT_EQ(project.GetProperty("Revision"), "B");
    project.SetNameAndDate("Villa");
    EXPECT_EQ(project.GetProjectName(), "Villa");
    EXPECT_EQ(project.GetProperty("Date"), CVoProject::FormatToday());
}

// The fixture's project already has one page, so the two added ones get indexes 1 and 2. Page IDs
// count from 1, which gives the page at index 2 the ID 3 and a label ending in 3.
TEST_F(ProjectTest, AddedInstallationPagesAreNumberedAndLabelled)
{
    CVoPaper* second = project.AddInstallationPage();
    CVoPaper* third = project.AddInstallationPage();
    ASSERT_EQ(project.m_arrInstallationPages.size(), 3u);
    EXPECT_EQ(project.GetInstallationPage(1), second);
    EXPECT_EQ(project.GetInstallationPage(2), third);
    EXPECT_EQ(project.GetInstallationPage(3), nullptr);
    EXPECT_EQ(project.GetInstallationPage(-1), nullptr);
    EXPECT_EQ(third->GetPageID(), 3);
    EXPECT_EQ(third->GetProperty("PageLabelID"), LoadResString(IDS_PAGE_LABEL) + "3");
    EXPECT_TRUE(third->IsGridOn());
    EXPECT_EQ(third->GetGridStep(), CSize(100 * UnitsPerMm, 100 * UnitsPerMm));
    EXPECT_EQ(third->GetGridFactor(), 5);
    EXPECT_EQ(third->GetSnapSize(), 100 * UnitsPerMm);
    // The title block is the first page object, and the page holds the 12 by 10 metres inside it.
    ASSERT_GE(third->GetObjectCount(), 1u);
    EXPECT_EQ(third->GetObjects().front()->GetDataID(), DATAID_TITLE_BLOCK);
    EXPECT_GE(third->GetPageSize().cx, 12000 * UnitsPerMm);
    EXPECT_NEAR(third->GetPageSize().cy, 10000 * UnitsPerMm, UnitsPerMm);

    project.m_nCurrentInstallationPage = 2;
    EXPECT_EQ(project.GetCurrentInstallationPage(), third);
    // The current index is a plain field that takes any number; the range check happens when the
    // page is fetched.
    project.m_nCurrentInstallationPage = 3;
    EXPECT_EQ(project.GetCurrentInstallationPage(), nullptr);
}

// Months are given from 1 to 12 and come out as lower-case Italian abbreviations, so 31 January
// 1999 reads 31-gen-1999. The day is written without padding: 5, not 05.
TEST_F(ProjectTest, DateUsesEnglishMonthsWithoutALeadingZero)
{
    const struct {
        int year, month, day;
        const char* text;
    } cases[] = {
        {2026, 3, 5, "5-mar-2026"},   {2026, 12, 15, "15-dic-2026"}, {1999, 1, 31, "31-gen-1999"},
        {2024, 2, 29, "29-feb-2024"}, {2030, 9, 1, "1-set-2030"},    {2025, 5, 20, "20-mag-2025"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVoProject::FormatDate(c.year, c.month, c.day), c.text);
}

TEST_F(ProjectTest, DateShowsTheBuildsMonthsUnderAnyLocale)
{
    // Passing null asks for the current locale without changing it. The name is copied into a
    // string because a later setlocale call may overwrite the storage behind the returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const std::string plain = CVoProject::FormatToday();
    if (std::setlocale(LC_ALL, "en_US.UTF-8") == nullptr && std::setlocale(LC_ALL, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no second locale";
    const std::string today = CVoProject::FormatToday();
    std::setlocale(LC_ALL, saved.c_str());
    // Compares from the first hyphen on, such as -dic-2026, so a day that changes between the two
    // calls does not matter within a month.
    EXPECT_EQ(plain.substr(plain.find('-')), today.substr(today.find('-')));

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Around midnight the two readings may fall on different days; the month names still tell.
    EXPECT_TRUE(std::regex_match(today, std::regex("[1-9][0-9]?-(gen|feb|mar|apr|mag|giu|lug|ago|set|ott|nov|dic)-"
                                                   "[0-9]{4}")))
        << today;
    EXPECT_EQ(today.find("Dec"), std::string::npos) << today;
}

TEST_F(ProjectTest, ViewpointsAreAddedActiveAndTheFirstIsNeverDeleted)
{
    ASSERT_EQ(project.m_arrViewpoints.size(), 1u);
    project.AddViewpoint("Lighting");
    project.AddViewpoint("Sockets");
    EXPECT_EQ(project.m_nActiveViewpoint, 2);
    EXPECT_EQ(project.GetActiveViewpoint()->GetName(), "Sockets");

    CVoViewpoint* first = project.m_arrViewpoints[0].get();
    // Deleting the first viewpoint is refused, yet the active index still goes back to 0.
    project.DeleteViewpoint(first);
    EXPECT_EQ(project.m_arrViewpoints.size(), 3u);
    EXPECT_EQ(project.m_nActiveViewpoint, 0);

    project.m_nActiveViewpoint = 2;
    project.DeleteViewpoint(project.m_arrViewpoints[1].get());
    ASSERT_EQ(project.m_arrViewpoints.size(), 2u);
    // Removing index 1 moves Sockets from 2 down to 1, so the old active index 2 would now point
    // past the end; the active viewpoint goes back to the first.
    EXPECT_EQ(project.m_arrViewpoints[1]->GetName(), "Sockets");
    EXPECT_EQ(project.m_nActiveViewpoint, 0);

    project.m_nActiveViewpoint = 1;
    // Null leaves the active index alone, whereas a viewpoint that is not in the list removes
    // nothing but still resets the index to 0.
    project.DeleteViewpoint(nullptr);
    EXPECT_EQ(project.m_nActiveViewpoint, 1);
    CVoViewpoint stranger;
    project.DeleteViewpoint(&stranger);
    EXPECT_EQ(project.m_arrViewpoints.size(), 2u);
    EXPECT_EQ(project.m_nActiveViewpoint, 0);

    project.m_nActiveViewpoint = 5;
    EXPECT_EQ(project.GetActiveViewpoint(), nullptr);
}

// Names are joined from the top level down with backslashes. An object without a node in the
// category tree has an empty path and the root ID_NONE, while a top-level category is its own
// root.
TEST_F(ProjectTest, CategoryPathsAndRootsWalkUpToTheTopLevel)
{
    AddCategoryObject(10, "Ground floor");
    AddCategoryObject(11, "Lighting", 10);
    AddCategoryObject(12, "Kitchen", 11);
    AddCategoryObject(20, "Garden");
    PutObject(30, kSocketAssembly);

    EXPECT_EQ(project.GetCategoryPath(12), "Ground floor\\Lighting\\Kitchen");
    EXPECT_EQ(project.GetCategoryPath(11), "Ground floor\\Lighting");
    EXPECT_EQ(project.GetCategoryPath(20), "Garden");
    EXPECT_EQ(project.GetCategoryPath(30), "");
    EXPECT_EQ(project.GetCategoryPath(ID_NONE), "");
    EXPECT_EQ(project.GetRootCategoryId(12), 10);
    EXPECT_EQ(project.GetRootCategoryId(10), 10);
    EXPECT_EQ(project.GetRootCategoryId(20), 20);
    EXPECT_EQ(project.GetRootCategoryId(30), ID_NONE);

    // A node whose category object is gone still leads to its root and adds no name.
    project.m_mapInstallationObjects.erase(11);
    EXPECT_EQ(project.GetCategoryPath(12), "Ground floor\\Kitchen");
    EXPECT_EQ(project.GetRootCategoryId(12), 10);
}

// The value is compared without regard to case, so ON counts. Object 2 has the lowest ID and the
// property, but it is no category and is passed over; 4 is Off, so 7 comes before 9.
TEST_F(ProjectTest, DefaultCategoryIsTheFirstCategorySwitchedOn)
{
    EXPECT_EQ(project.GetDefaultCategoryId(), ID_NONE);
    AddCategoryObject(4, "Lighting").SetProperty("DefaultCategory", "Off");
    AddCategoryObject(7, "Sockets").SetProperty("DefaultCategory", "ON");
    AddCategoryObject(9, "Garden").SetProperty("DefaultCategory", "On");
    PutObject(2, kSocketAssembly, {{"DefaultCategory", "On"}});
    EXPECT_EQ(project.GetDefaultCategoryId(), 7);
    // The lowest ID wins, wherever in the category tree its node sits.
    AddCategoryObject(5, "Garden lights", 9).SetProperty("DefaultCategory", "On");
    EXPECT_EQ(project.GetDefaultCategoryId(), 5);
}

// Gives the filter tests objects of several kinds under a shown category, a hidden one or none,
// with categories 100 and 200 at the top level and 101 below 100.
class ViewpointFilterTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        AddCategoryObject(100, "Ground floor");
        AddCategoryObject(101, "Lighting", 100);
        AddCategoryObject(200, "First floor");
        AddObject(0, kSocketAssembly, ID_NONE, {{"Category", "101"}});
        AddObject(1, kSocketAssembly, ID_NONE, {{"Category", "200"}});
        AddObject(2, kSocketAssembly);
        AddObject(3, kCableAssembly, ID_NONE, {{"Category", "101"}});
        AddObject(4, kGraphicAssembly, ID_NONE, {{"Category", "200"}});
        AddObject(5, kRoomAssembly, ID_NONE, {{"Category", "200"}});
        AddObject(6, kWallAssembly);
        AddObject(7, kChannelAssembly, ID_NONE, {{"Category", "100"}});
        // Subcategory 101 has no switch of its own here, so its objects depend on the switch of
        // its root, 100.
        ActiveViewpoint().m_mapCategories = {{"100", "On"}, {"200", "Off"}};
    }

    CVoViewpoint& ActiveViewpoint() { return *project.m_arrViewpoints[0]; }

    // Builds one digit per object in map order and leaves the categories out, so with objects 0 to
    // 7 the digit at position n belongs to object n.
    std::string Visible()
    {
        std::string shown;
        for (const auto& [id, object] : project.m_mapInstallationObjects) {
            if (object->GetDeviceType() != DEVTYPE_CATEGORY)
                shown += object->IsVisible() ? '1' : '0';
        }
        return shown;
    }
};

TEST_F(ViewpointFilterTest, ShowsTheSubtreesOfSwitchedOnCategoriesAndKindsWithoutCategory)
{
    project.ApplyViewpointFilter(0);
    // Objects 0 to 7: a subcategory of a shown one, a hidden category, no category, a cable of
    // a shown one, a graphic of a hidden one (not a filtered kind), a room of a hidden one, a
    // wall without category, a channel of a shown one.
    EXPECT_EQ(Visible(), "10111011");
}

// Each row is read against the unswitched 10111011. Turning off m_bConsumers clears objects 0 and
// 2, and m_bBuildings clears the graphic 4 and the wall 6. The m_bRooms row is unchanged because
// room 5 is already hidden by its category.
TEST_F(ViewpointFilterTest, KindSwitchesHideWhateverTheCategory)
{
    const struct {
        bool CVoViewpoint::*flag;
        const char* visible;
    } cases[] = {
        {&CVoViewpoint::m_bCables, "10101011"},    {&CVoViewpoint::m_bTrunking, "10111010"},
        {&CVoViewpoint::m_bConsumers, "00011011"}, {&CVoViewpoint::m_bRooms, "10111011"},
        {&CVoViewpoint::m_bBuildings, "10110001"},
    };
    for (const auto& c : cases) {
        ActiveViewpoint().*c.flag = false;
        project.ApplyViewpointFilter(0);
        EXPECT_EQ(Visible(), c.visible);
        // Switched on again so that the next row starts with one flag off, not two.
        ActiveViewpoint().*c.flag = true;
    }
}

TEST_F(ViewpointFilterTest, CategoriesTheRelinkLeavesFilterAsTheObjectsOwnDo)
{
    // A category the socket assembly gives, one that is gone, a blank one and one that is no
    // number: the relink drops the ones without a category object before the filter reads them.
    project.m_mapAssemblies.at(kSocketAssembly)->SetProperty("Category", "101");
    AddObject(8, kSocketAssembly, ID_NONE, {{"Category", "300"}});
    AddObject(9, kCableAssembly, ID_NONE, {{"Category", " "}});
    AddObject(10, kChannelAssembly, ID_NONE, {{"Category", "x"}});
    AddObject(11, kRoomAssembly, ID_NONE, {{"Category", "300"}});
    const std::map<std::string, std::string> switches[] = {
        {{"100", "On"}, {"200", "Off"}}, {{"100", "Off"}, {"200", "On"}}, {}, {{"101", "On"}, {"200", "On"}}};
    for (const auto& categories : switches) {
        ActiveViewpoint().m_mapCategories = categories;
        // The relink has to run first, since it rewrites a category without an object to -1 and
        // its result feeds the first filter pass. The second pass gets no such list, and both must
        // show the same set.
        const std::vector<int> left = project.RelinkCategories();
        project.ApplyViewpointFilter(0, &left);
        const std::string passed = Visible();
        project.ApplyViewpointFilter(0);
        EXPECT_EQ(passed, Visible());
    }
    EXPECT_EQ(project.GetObject(8, TREE_INSTALLATION)->GetProperty("Category"), "-1");
}

TEST_F(ViewpointFilterTest, AnIndexOutsideTheViewpointsChangesNothing)
{
    // Showing the even IDs gives 10101010, which the filter would turn into 10111011, so a call
    // that applied the viewpoint after all would be noticed.
    for (const auto& [id, object] : project.m_mapInstallationObjects)
        object->SetVisible(id % 2 == 0);
    const std::string before = Visible();
    project.ApplyViewpointFilter(1);
    project.ApplyViewpointFilter(-1);
    EXPECT_EQ(Visible(), before);
}

// Creating a panel makes it the active one. Default names are numbered from 1 while indexes start
// at 0, and an index without a panel gives the text NULL rather than an empty string.
TEST_F(ProjectTest, PanelsByIndexAndTheActivePanel)
{
    EXPECT_EQ(project.GetActivePanel(), nullptr);
    EXPECT_EQ(project.GetPanelName(0), "NULL");

    CVoPanel* first = project.CreatePanelData();
    CVoPanel* second = project.CreatePanelData();
    EXPECT_EQ(project.m_nActivePanel, 1);
    EXPECT_EQ(project.GetActivePanel(), second);
    EXPECT_EQ(project.GetPanel(0), first);
    EXPECT_EQ(project.GetPanel(2), nullptr);
    EXPECT_EQ(project.GetPanel(-1), nullptr);
    EXPECT_EQ(project.GetPanelName(0), LoadResString(IDS_PANEL_DEFAULT_NAME) + "1");
    EXPECT_EQ(project.GetPanelName(1), LoadResString(IDS_PANEL_DEFAULT_NAME) + "2");
    EXPECT_EQ(project.GetPanelName(2), "NULL");
    EXPECT_EQ(project.GetPanelName(-1), "NULL");

    project.SetActivePanelIndex(0);
    EXPECT_EQ(project.GetActivePanel(), first);
    // Neither index has a panel, so the setter ignores both and the earlier 0 stays.
    project.SetActivePanelIndex(2);
    project.SetActivePanelIndex(-1);
    EXPECT_EQ(project.m_nActivePanel, 0);
}

}  // namespace
