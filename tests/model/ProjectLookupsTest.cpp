/*
 * Checks the lookups a project offers over its objects, part records, assemblies and panels, and
 * then what RebuildPages derives from them. The lookup tests build a small project with the
 * fixture and compare the pointers, ids or counts that come back, often with their order. The
 * ProjectRebuildTest tests use the same fixture under another name: they change the project, call
 * RebuildPages with a tree and read the pages, objects and viewpoints again, since that call
 * brings the derived values up to date. The tree passed in decides which part is rebuilt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "resources/StringTable.h"
#include "support/ExpectProperties.h"
#include "support/ProjectFixture.h"
#include "support/ScopedResString.h"

namespace {

constexpr int kMm = UnitsPerMm;

class ProjectLookupsTest : public ProjectFixture {
protected:
    // A symbol instance of the object spanning the rectangle (page units).
    static CVoDataCollection& PlaceBox(CVoPaper& page, int nObjectID, int left, int top, int right, int bottom)
    {
        // The symbol is placed at the top left corner, and the diagonal line then stretches its
        // bounds over the whole rectangle.
        CVoDataCollection& instance = PlaceSymbol(page, nObjectID, CPoint(left, top));
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(left, top);
        line->SetEnd(right, bottom);
        instance.AddData(std::move(line));
        return instance;
    }

    // The texts the page's title block shows.
    static std::vector<std::string> TitleTexts(const CVoPaper& page)
    {
        std::vector<std::string> texts;
        for (const auto& object : page.GetObjects()) {
            if (object->GetDataID() != DATAID_TITLE_BLOCK)
                continue;
            for (const auto& data : object->GetData()) {
                if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()))
                    texts.push_back(text->GetValue());
            }
        }
        return texts;
    }

    // Compares whole texts, so a title followed by " / Lighting" does not count as showing the
    // bare label. The title tests rely on that.
    static bool Shows(const CVoPaper& page, const std::string& text)
    {
        for (const std::string& shown : TitleTexts(page)) {
            if (shown == text)
                return true;
        }
        return false;
    }
};

TEST_F(ProjectLookupsTest, ObjectGraphicsComeFromTheFirstInstallationPageHoldingThem)
{
    project.AddInstallationPage();
    AddObject(0, kSocketAssembly);
    CVoDataCollection& onSecond = PlaceSymbol(Page(1), 0);
    // The index -1 names no page and the symbol is still found, since the search goes over the
    // installation pages in order.
    EXPECT_EQ(project.FindObjectGraphics(-1, TREE_INSTALLATION, 0), &onSecond);
    CVoDataCollection& onFirst = PlaceSymbol(Page(0), 0);
    // The page index is not what decides.
    EXPECT_EQ(project.FindObjectGraphics(1, TREE_INSTALLATION, 0), &onFirst);
    EXPECT_EQ(project.FindObjectGraphics(0, TREE_INSTALLATION, 1), nullptr);
    EXPECT_EQ(project.FindObjectGraphics(0, TREE_PROJECT, 0), nullptr);
    EXPECT_EQ(project.FindObjectGraphics(0, TREE_CATEGORY, 0), nullptr);
    EXPECT_EQ(project.FindObjectGraphics(0, TREE_CIRCUIT, 0), nullptr);
}

TEST_F(ProjectLookupsTest, ObjectsInARectangleAreThoseWhoseBoundsMeetIt)
{
    CVoDataCollection& inside = PlaceBox(Page(), 0, 1000 * kMm, 1000 * kMm, 1500 * kMm, 1500 * kMm);
    CVoDataCollection& across = PlaceBox(Page(), 1, 1900 * kMm, 1900 * kMm, 2500 * kMm, 2500 * kMm);
    PlaceBox(Page(), 2, 5000 * kMm, 5000 * kMm, 5500 * kMm, 5500 * kMm);

    std::vector<CVoDataCollection*> found;
    // The corners are given in reverse, 2000 before 500, and must be put in order by the lookup.
    // The first box lies inside; the second, 1900 to 2500, overlaps only between 1900 and 2000;
    // the third is far outside.
    project.SelectObjectsInRect(0, TREE_INSTALLATION, CRect(2000 * kMm, 2000 * kMm, 500 * kMm, 500 * kMm), found);
    EXPECT_EQ(found, (std::vector<CVoDataCollection*>{&inside, &across}));

    const std::size_t before = found.size();
    // The vector is not cleared by a call, so an unchanged size means that nothing was found. The
    // rectangle covers all three boxes: only the page index or the tree keeps them out.
    project.SelectObjectsInRect(1, TREE_INSTALLATION, CRect(0, 0, 9000 * kMm, 9000 * kMm), found);
    project.SelectObjectsInRect(0, TREE_CIRCUIT, CRect(0, 0, 9000 * kMm, 9000 * kMm), found);
    project.SelectObjectsInRect(0, TREE_PROJECT, CRect(0, 0, 9000 * kMm, 9000 * kMm), found);
    EXPECT_EQ(found.size(), before);
}

TEST_F(ProjectLookupsTest, CabinetHitsAndCircuitPagesAnswerNone)
{
    project.CreatePanelData();
    // An arbitrary start value: on a miss the lookup has to leave the output argument alone.
    int cabinet = 17;
    EXPECT_EQ(project.HitTestCabinet(CPoint(0, 0), cabinet), nullptr);
    EXPECT_EQ(cabinet, 17);
    EXPECT_EQ(project.FindCircuitPageOfSelection(), 0);
}

TEST_F(ProjectLookupsTest, StandardMaterialGoesToTheActivePanel)
{
    Kind(20, DEVTYPE_CABINET);
    Kind(21, DEVTYPE_CIRCUIT_BREAKER);
    // No panel exists yet, so both calls have to do nothing.
    project.AddStandardMaterial(20);
    project.ClearStandardCabinetMaterials();

    CVoPanel& first = *project.CreatePanelData();
    CVoPanel& second = *project.CreatePanelData();
    // Created last, the second panel is the active one. The ids -1 and 0x10000 do not fit the
    // 16-bit assembly ids and are turned away; cut to 16 bits, 0x10000 would become 0.
    for (const int id : {20, 21, -1, 0x10000})
        project.AddStandardMaterial(id);
    EXPECT_TRUE(first.GetStandardMaterial().empty());
    EXPECT_EQ(second.GetStandardMaterial().size(), 2u);
    EXPECT_TRUE(second.IsStandardMaterial(20));
    EXPECT_TRUE(second.IsStandardMaterial(21));

    // Removes by kind, not the whole list: 20 was registered as a cabinet and goes, 21 is a
    // circuit breaker and stays.
    project.ClearStandardCabinetMaterials();
    EXPECT_FALSE(second.IsStandardMaterial(20));
    EXPECT_TRUE(second.IsStandardMaterial(21));
}

TEST_F(ProjectLookupsTest, EquipmentsAreOrderedByDeviceTypeKeepingMapOrderAmongEquals)
{
    project.m_mapPartRecords.clear();
    CVoEquipment& cableB = AddPart("B-CABLE", {{"DeviceType", "Cable"}});
    CVoEquipment& consumerA = AddPart("A-CONSUMER", {{"DeviceType", "Consumer"}});
    CVoEquipment& cableA = AddPart("A-CABLE", {{"DeviceType", "Cable"}});
    CVoEquipment& breaker = AddPart("Z-BREAKER", {{"DeviceType", "CircuitBreaker"}});
    CVoEquipment& untyped = AddPart("M-NONE", {});

    std::vector<CVoEquipment*> records;
    project.CollectEquipmentsByDeviceType(records);
    // Records without a type come first, then breakers, consumers and cables. The two cables keep
    // the map's order by part number, though B-CABLE was added first.
    EXPECT_EQ(records, (std::vector<CVoEquipment*>{&untyped, &breaker, &consumerA, &cableA, &cableB}));
}

TEST_F(ProjectLookupsTest, ElementsAlreadyInTheArrayTakePartInTheOrdering)
{
    project.m_mapPartRecords.clear();
    CVoEquipment& consumer = AddPart("C", {{"DeviceType", "Consumer"}});
    CVoEquipment& breaker = AddPart("B", {{"DeviceType", "CircuitBreaker"}});
    CVoEquipment outsideCable;
    outsideCable.SetProperty("DeviceType", "Cable");
    CVoEquipment outsideBreaker;
    outsideBreaker.SetProperty("DeviceType", "CircuitBreaker");

    // In order: each new one goes behind its equals.
    std::vector<CVoEquipment*> sorted{&outsideBreaker, &outsideCable};
    // From the map come B, then C. B passes the equal outside breaker and stops before the cable;
    // C also stops before the cable.
    project.CollectEquipmentsByDeviceType(sorted);
    EXPECT_EQ(sorted, (std::vector<CVoEquipment*>{&outsideBreaker, &breaker, &consumer, &outsideCable}));

    // Out of order: each goes before the first larger one the walk meets.
    std::vector<CVoEquipment*> unsorted{&outsideCable, &outsideBreaker};
    // Here the first element is already larger, so B goes to the front; C passes B and stops at
    // the cable. The two given elements are not reordered.
    project.CollectEquipmentsByDeviceType(unsorted);
    EXPECT_EQ(unsorted, (std::vector<CVoEquipment*>{&breaker, &consumer, &outsideCable, &outsideBreaker}));
}

TEST_F(ProjectLookupsTest, AssembliesAreSortedByKeyAndFilteredByTree)
{
    std::vector<CVoAssembly*> all;
    project.CollectAssembliesSorted(all, TREE_PROJECT);
    ASSERT_EQ(all.size(), project.m_mapAssemblies.size());
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1]->GetSortKey(), all[i]->GetSortKey());

    // A circuit breaker is not an installation device, so the installation list has to leave this
    // assembly out.
    Kind(30, DEVTYPE_CIRCUIT_BREAKER);
    std::vector<CVoAssembly*> installation;
    project.CollectAssembliesSorted(installation, TREE_INSTALLATION);
    for (const CVoAssembly* assembly : installation)
        EXPECT_TRUE(assembly->IsInstallationDevice()) << assembly->GetID();
    EXPECT_EQ(std::count(installation.begin(), installation.end(), project.m_mapAssemblies.at(30).get()), 0);

    for (const TreeType tree : {TREE_CIRCUIT, TREE_CABINET}) {
        std::vector<CVoAssembly*> panel;
        project.CollectAssembliesSorted(panel, tree);
        EXPECT_EQ(panel.size(), project.m_mapAssemblies.size());
    }
    std::vector<CVoAssembly*> none;
    project.CollectAssembliesSorted(none, TREE_CATEGORY);
    project.CollectAssembliesSorted(none, static_cast<TreeType>(7));
    EXPECT_TRUE(none.empty());
}

TEST_F(ProjectLookupsTest, EqualSortKeysKeepTheOrderOfTheAssemblyIds)
{
    project.m_mapAssemblies.clear();
    // One kind gives the three the same sort key; they are added as 40, 12, 25 so that insertion
    // order and id order differ.
    Kind(40, DEVTYPE_CHANNEL_HORIZONTAL);
    Kind(12, DEVTYPE_CHANNEL_HORIZONTAL);
    Kind(25, DEVTYPE_CHANNEL_HORIZONTAL);
    std::vector<CVoAssembly*> sorted;
    project.CollectAssembliesSorted(sorted, TREE_PROJECT);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->GetID(), 12);
    EXPECT_EQ(sorted[1]->GetID(), 25);
    EXPECT_EQ(sorted[2]->GetID(), 40);
}

TEST_F(ProjectLookupsTest, PanelObjectIsFoundByItsPanelId)
{
    AddObject(3, kPanelAssembly, ID_NONE, {{"PanelID", "1"}});
    // The socket carries PanelID "0" as well and has a lower id than panel object 8, so a search
    // by property alone would answer 5.
    AddObject(5, kSocketAssembly, 3, {{"PanelID", "0"}});
    AddObject(8, kPanelAssembly, ID_NONE, {{"PanelID", "0"}});
    EXPECT_EQ(project.FindPanelObjectId(0), 8);
    EXPECT_EQ(project.FindPanelObjectId(1), 3);
    EXPECT_EQ(project.FindPanelObjectId(2), -1);
}

TEST_F(ProjectLookupsTest, NewPanelsGetTheirDefaultsAndBecomeActive)
{
    const CVoPanel& panel = *project.CreatePanelData();
    EXPECT_EQ(project.GetActivePanel(), &panel);
    const PropertyMap expected = {
        {"PanelName", LoadResString(IDS_PANEL_DEFAULT_NAME) + "1"},
        {"PanelModularSpace", "0"},
        {"PanelFreeSpace", "0"},
        {"PanelPlacementFullAutomatic", LoadResString(IDS_PLACEMENT_AUTOMATIC)},
        {"PanelPlacementAlgorithm", LoadResString(IDS_ORDER_BY_CIRCUIT)},
    };
    EXPECT_EQ(panel.GetProperties(), expected);
    EXPECT_TRUE(project.IsPlacementAutomatic());
    EXPECT_TRUE(project.IsPlacementByCircuit());
    EXPECT_FALSE(project.IsPlacementByType());
}

TEST_F(ProjectLookupsTest, PowerLossBuildsGiveNewPanelsTheirTemperaturesAndCores)
{
    // The language code decides whether new panels get the power-loss values, so it must be
    // replaced before the panel is created.
    ScopedResString danish(IDS_LANGUAGE_CODE, "DAN");
    const CVoPanel& panel = *project.CreatePanelData();
    ExpectProperties(panel, {{"AmbientTemperature", "25.00"},
                             {"OperatingTemperature", "20.00"},
                             {"ApplicationTemperature", "45.00"},
                             {"PowerLossAutomaticMode", "On"},
                             {"SizeOfSupplyCores", "10.00mm"},
                             {"SizeOfInternalCores", "6.00mm"}});
    EXPECT_EQ(panel.GetProperties().size(), 11u);
}

TEST_F(ProjectLookupsTest, PlacementSettersWriteOnlyTheActivePanel)
{
    // With no panel, the setters have no effect and the three questions are all answered with
    // false.
    project.SetPlacementManual();
    project.SetPlacementByCircuit();
    EXPECT_FALSE(project.IsPlacementAutomatic());
    EXPECT_FALSE(project.IsPlacementByCircuit());
    EXPECT_FALSE(project.IsPlacementByType());

    CVoPanel& first = *project.CreatePanelData();
    CVoPanel& second = *project.CreatePanelData();
    // Going manual also changes the order to by position, which is why by circuit no longer holds
    // afterwards.
    project.SetPlacementManual();
    EXPECT_TRUE(second.IsPlacementManual());
    EXPECT_TRUE(second.IsPlacementByPosition());
    EXPECT_FALSE(project.IsPlacementAutomatic());
    EXPECT_FALSE(project.IsPlacementByCircuit());
    EXPECT_TRUE(first.IsPlacementAutomatic());

    second.SetProperty("PanelPlacementAlgorithm", LoadResString(IDS_ORDER_BY_TYPE));
    EXPECT_TRUE(project.IsPlacementByType());
    // Mode and order are separate here: choosing by circuit replaces by type, and the panel stays
    // manual.
    project.SetPlacementByCircuit();
    EXPECT_TRUE(project.IsPlacementByCircuit());
    EXPECT_TRUE(second.IsPlacementManual());
}

using ProjectRebuildTest = ProjectLookupsTest;

TEST_F(ProjectRebuildTest, InstallationPagesAreNumberedAndTitled)
{
    project.AddInstallationPage();
    project.AddInstallationPage();
    project.RebuildPages(TREE_INSTALLATION);
    for (int i = 0; i < 3; ++i) {
        const CVoPaper& page = Page(i);
        // Page ids count from 1 while the index counts from 0; the number in the label follows the
        // id.
        EXPECT_EQ(page.GetPageID(), i + 1);
        EXPECT_EQ(page.GetProperty("NumberOfPagesID"), "3");
        EXPECT_EQ(page.GetProperty("PageDescriptionID"), LoadResString(IDS_PAGE_INSTALLATION_DRAWING));
        EXPECT_TRUE(Shows(page, LoadResString(IDS_PAGE_INSTALLATION_DRAWING))) << i;
        EXPECT_TRUE(Shows(page, LoadResString(IDS_PAGE_LABEL) + std::to_string(i + 1))) << i;
    }
}

TEST_F(ProjectRebuildTest, ANewProjectsTitleBlockShowsItsDescriptionAtOnce)
{
    project.Clear();
    // There is no RebuildPages call here: Reset itself has to leave the title block drawn.
    project.Reset();
    EXPECT_TRUE(Shows(Page(), LoadResString(IDS_PAGE_INSTALLATION_DRAWING)));
    EXPECT_TRUE(Shows(Page(), LoadResString(IDS_UNTITLED)));
}

TEST_F(ProjectRebuildTest, TitleNamesTheViewpointOnlyWhenThereAreSeveral)
{
    const std::string label = LoadResString(IDS_PAGE_LABEL) + "1";
    project.RebuildPages(TREE_INSTALLATION);
    EXPECT_TRUE(Shows(Page(), label));

    project.AddViewpoint("Lighting");
    project.RebuildPages(TREE_INSTALLATION);
    // AddViewpoint makes the new viewpoint the active one, so its name appears without setting
    // m_nActiveViewpoint. The addition is in the drawn title alone; the PageLabelID property keeps
    // the bare label.
    EXPECT_TRUE(Shows(Page(), label + " / Lighting"));
    EXPECT_EQ(Page().GetProperty("PageLabelID"), label);
}

TEST_F(ProjectRebuildTest, AViewpointThatIsNotForDrawingGivesWayToTheFirst)
{
    project.AddViewpoint("Lists only");
    // At this point the active viewpoint is the new one at index 1. The rebuild has to go back to
    // index 0, and as two viewpoints remain the title names the first.
    project.m_arrViewpoints[1]->m_bDrawing = false;
    project.RebuildPages(TREE_INSTALLATION);
    EXPECT_EQ(project.m_nActiveViewpoint, 0);
    EXPECT_TRUE(Shows(Page(), LoadResString(IDS_PAGE_LABEL) + "1 / " + project.m_arrViewpoints[0]->GetName()));
}

TEST_F(ProjectRebuildTest, SymbolInstancesTakeTheVisibilityOfTheirObjects)
{
    AddCategoryObject(100, "Ground floor");
    AddObject(0, kSocketAssembly, ID_NONE, {{"Category", "100"}});
    AddObject(1, kSocketAssembly, ID_NONE, {{"Category", "100"}});
    CVoDataCollection& shown = PlaceSymbol(Page(), 0);
    CVoDataCollection& hidden = PlaceSymbol(Page(), 1);
    project.RebuildPages(TREE_INSTALLATION);
    EXPECT_TRUE(shown.IsVisible());
    EXPECT_TRUE(hidden.IsVisible());

    // This switch of the viewpoint applies to the kind as a whole, so both sockets go. The
    // references from before still hold because the rebuild updates the placed instances.
    project.m_arrViewpoints[0]->m_bConsumers = false;
    project.RebuildPages(TREE_INSTALLATION);
    EXPECT_FALSE(shown.IsVisible());
    EXPECT_FALSE(hidden.IsVisible());
}

TEST_F(ProjectRebuildTest, CategorisedKindsTakeTheirPathOrLoseADeletedCategory)
{
    AddCategoryObject(100, "Ground floor");
    AddCategoryObject(101, "Lighting", 100);
    CVoComponent& lamp = AddObject(0, kLuminaireAssembly, ID_NONE, {{"Category", "101"}});
    CVoComponent& orphan = AddObject(1, kSocketAssembly, ID_NONE, {{"Category", "55"}});
    // Id 0 exists but is the lamp, not a category, so the link is dropped as for the unknown id
    // 55.
    CVoComponent& notCategory = AddObject(2, kCableAssembly, ID_NONE, {{"Category", "0"}});
    CVoComponent& graphic = AddObject(3, kGraphicAssembly, ID_NONE, {{"Category", "55"}});
    project.RebuildPages(TREE_INSTALLATION);

    EXPECT_EQ(lamp.GetProperty("Category"), "101");
    EXPECT_EQ(lamp.GetProperty("CategoryName"), "Ground floor\\Lighting");
    EXPECT_EQ(orphan.GetProperty("Category"), "-1");
    EXPECT_EQ(orphan.GetProperty("CategoryName"), "");
    EXPECT_EQ(notCategory.GetProperty("Category"), "-1");
    // Kinds without a category link are left as they are.
    EXPECT_EQ(graphic.GetProperty("Category"), "55");
    EXPECT_FALSE(graphic.HasOwnProperty("CategoryName"));
}

// The category and its path are found wherever the own keys sort, also with a key between them.
TEST_F(ProjectRebuildTest, CategoryTextsAreFoundWhateverOwnKeysSurroundThem)
{
    AddCategoryObject(100, "Ground floor");
    // own is what the object carries before the rebuild; category and name are what it must show
    // afterwards. "CategoryAlt" and "CategoryB" sort between "Category" and "CategoryName", so the
    // two keys are not neighbours in those cases. A stale name goes whether or not the category is
    // valid, and a blank category counts as none.
    const struct {
        Properties own;
        std::string category, name;
    } cases[] = {
        {{{"Category", "100"}}, "100", "Ground floor"},
        {{{"Category", "100"}, {"CategoryName", "stale"}}, "100", "Ground floor"},
        {{{"Category", "100"}, {"CategoryAlt", "x"}, {"CategoryName", "stale"}}, "100", "Ground floor"},
        {{{"CategoryName", "stale"}}, "-1", ""},
        {{{"Category", "55"}, {"CategoryB", "y"}, {"CategoryName", "stale"}}, "-1", ""},
        {{{"Category", " \t"}, {"CategoryName", "stale"}}, "-1", ""},
        {{{"Category", "-1"}, {"CategoryName", ""}}, "-1", ""},
    };
    std::uint16_t id = 0;
    for (const auto& c : cases)
        AddObject(id++, kSocketAssembly, ID_NONE, c.own);
    project.RebuildPages(TREE_INSTALLATION);
    // Both loops hand out ids from 0 in the order of the cases, so id finds the object of the same
    // case. Because it is raised at the lookup, messages use id - 1.
    id = 0;
    for (const auto& c : cases) {
        const CVoComponent& object = *project.m_mapInstallationObjects.at(id++);
        EXPECT_EQ(object.GetProperty("Category"), c.category) << id - 1;
        EXPECT_EQ(object.GetProperty("CategoryName"), c.name) << id - 1;
        for (const auto& [key, value] : c.own) {
            if (std::string_view(key) != "Category" && std::string_view(key) != "CategoryName") {
                EXPECT_EQ(object.GetProperty(key), value) << id - 1;
            }
        }
    }
}

TEST_F(ProjectRebuildTest, ViewpointsFollowTheTopLevelCategories)
{
    AddCategoryObject(100, "Ground floor");
    AddCategoryObject(101, "Lighting", 100);
    AddCategoryObject(102, "First floor");
    // No category has id 77, so the rebuild must remove the entry. 101 lies below 100 and gets
    // none of its own; 100 and 102 come in as "On".
    project.m_arrViewpoints[0]->m_mapCategories["77"] = "On";
    project.AddViewpoint("Second");
    project.RebuildPages(TREE_INSTALLATION);
    for (const auto& viewpoint : project.m_arrViewpoints)
        EXPECT_EQ(viewpoint->m_mapCategories, (PropertyMap{{"100", "On"}, {"102", "On"}}));
}

TEST_F(ProjectRebuildTest, PanelAndCategoryScopesLeaveTheInstallationPagesAlone)
{
    AddCategoryObject(100, "Ground floor");
    // Category 55 does not exist; an installation rebuild would turn it into "-1". With the
    // description "kept" it shows whether the installation side was touched.
    CVoComponent& socket = AddObject(0, kSocketAssembly, ID_NONE, {{"Category", "55"}});
    Page().SetProperty("PageDescriptionID", "kept");
    for (const TreeType tree : {TREE_CIRCUIT, TREE_CABINET, TREE_CATEGORY}) {
        project.RebuildPages(tree);
        EXPECT_EQ(Page().GetProperty("PageDescriptionID"), "kept") << tree;
        EXPECT_EQ(socket.GetProperty("Category"), "55") << tree;
        EXPECT_TRUE(project.m_arrViewpoints[0]->m_mapCategories.empty()) << tree;
    }
    // The full rebuild changes both marks, which proves that they could have changed above.
    project.RebuildPages(TREE_PROJECT);
    EXPECT_EQ(socket.GetProperty("Category"), "-1");
    EXPECT_EQ(Page().GetProperty("PageDescriptionID"), LoadResString(IDS_PAGE_INSTALLATION_DRAWING));
}

// The generated pages are a cache: every rebuild throws away those of every panel, and the scope
// says which of the active panel's come back.
TEST_F(ProjectRebuildTest, EachScopeRegeneratesItsKindOfTheActivePanelsPages)
{
    project.CreatePanelData();
    CVoPanel& active = *project.CreatePanelData();
    CVoPanel& other = *project.GetPanel(0);
    auto count = [](const CVoPanel& panel, TreeType tree) {
        int n = 0;
        while (panel.GetPage(n, tree) != nullptr)
            ++n;
        return n;
    };
    struct Case {
        TreeType tree;
        bool circuit;
        bool cabinet;
    };
    for (const Case& c :
         {Case{TREE_PROJECT, true, true}, Case{TREE_CIRCUIT, true, false}, Case{TREE_CABINET, false, true},
          Case{TREE_INSTALLATION, false, false}, Case{TREE_CATEGORY, false, false}}) {
        SCOPED_TRACE(c.tree);
        other.AddCabinetPage();
        // Fills the active panel with both kinds first, so that a narrower scope has pages to
        // throw away.
        project.RebuildPages(TREE_PROJECT);
        project.RebuildPages(c.tree);
        EXPECT_EQ(count(active, TREE_CIRCUIT) > 0, c.circuit);
        // Six cabinet pages are the five shown ones and the wiring model. The number of circuit
        // pages is left open.
        EXPECT_EQ(count(active, TREE_CABINET), c.cabinet ? 6 : 0);
        EXPECT_EQ(count(other, TREE_CIRCUIT) + count(other, TREE_CABINET), 0);
        if (c.cabinet) {
            // The five pages the user sees are numbered among themselves; the wiring model after
            // them is not counted.
            const CVoPaper& last = *active.GetPage(kShownCabinetPageCount - 1, TREE_CABINET);
            EXPECT_EQ(last.GetPageID(), 5);
            EXPECT_EQ(last.GetProperty("NumberOfPagesID"), "5");
            EXPECT_EQ(active.GetPage(kWiringModelPage, TREE_CABINET)->GetProperty("NumberOfPagesID"), "");
        }
    }
}

}  // namespace
