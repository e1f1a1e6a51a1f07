/*
 * Checks the rows and captions the model gives for its properties against golden texts and against
 * the string table. The fixture's tests work through one reused list: a Fill call fills it, Add
 * appends it as text under a title, and the gathered text is compared at the end, so the order of
 * the Add calls is part of the expected result. The other tests look at the table of displayed
 * keys and at the loaded names. Those names are shared by the whole process, so a test that looks
 * one up calls LoadPropertyDisplayNames first.
 */
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "drawing/DisplayNames.h"
#include "drawing/ProgramData.h"
#include "drawing/PropertyList.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyTable.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/OpenedExampleTest.h"
#include "support/PropertyListDump.h"
#include "support/ScopedResString.h"

namespace {

// Every property row the program shows and every display name it gives a key, over the example
// project: whatever way the rows are declared, these texts stay the same.
class PropertyTableTest : public OpenedExampleTest {
protected:
    PropertyTableTest() : OpenedExampleTest("property-table") {}

    // Appends to m_out and compares nothing itself; a difference shows up in the golden comparison
    // at the end of the test.
    void Add(const std::string& strTitle, const CVoPropertyList& list)
    {
        m_out += "== " + strTitle + "\n" + DumpPropertyList(list);
    }

    // The rows of the first object of each kind (object type and assembly) of the map.
    void AddEachKind(const std::string& strTree, const ComponentMap& objects, TreeType nTreeType)
    {
        // Holds the pairs already dumped. The first object met in map order stands for its kind,
        // so a changed iteration order could put another object's rows into the golden text.
        std::set<std::pair<int, int>> seen;
        for (const auto& [id, component] : objects) {
            const std::pair<int, int> kind{component->GetObjectType(), component->GetAssemblyID()};
            if (!seen.insert(kind).second)
                continue;
            Project().FillComponentPropertyList(list, id, nTreeType);
            Add(strTree + " type " + std::to_string(kind.first) + " assembly " + std::to_string(kind.second), list);
        }
    }

    // Reused by successive fills, so it still holds the rows of the previous dump when the next
    // fill starts.
    CVoPropertyList list;
    std::string m_out;
};

TEST_F(PropertyTableTest, DisplayNamesOfEveryKeyMatchTheirGolden)
{
    ASSERT_TRUE(opened);
    LoadPropertyDisplayNames();
    // Copying into a std::map puts the lines in key order, whatever order the loaded names are
    // iterated in.
    const std::map<std::string, std::string> sorted(PropertyDisplayNames.begin(), PropertyDisplayNames.end());
    std::string out;
    for (const auto& [key, name] : sorted)
        out += key + "\t" + name + "\n";
    ExpectMatchesGoldenText("lists/property-display-names.txt", out);
}

TEST_F(PropertyTableTest, RowsOfEveryKindOfTheExampleProjectMatchTheirGolden)
{
    // Stops here when the example did not open, since everything below reads the project.
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    AddEachKind("installation", project.m_mapInstallationObjects, TREE_INSTALLATION);
    for (int i = 0; i < static_cast<int>(project.m_arrPanels.size()); ++i) {
        // The panel has to be made active first: GetActivePanel and FillPanelPropertyList take no
        // index and work on the current panel, while the settings and technical fills are given i.
        project.SetActivePanelIndex(i);
        const std::string panel = "panel " + std::to_string(i);
        AddEachKind(panel + " circuit", project.GetActivePanel()->GetComponents(), TREE_CIRCUIT);
        AddEachKind(panel + " cabinet", project.GetActivePanel()->GetComponents(), TREE_CABINET);
        project.FillPanelSettingsList(list, i);
        Add(panel + " settings", list);
        project.FillPanelTechnicalList(list, i);
        Add(panel + " technical", list);
        // Emptied by hand so that the technical rows just dumped cannot appear under the next
        // title.
        list.RemoveAll();
        project.FillPanelPropertyList(list);
        Add(panel + " with the project rows", list);
    }
    for (int i = 0; i < static_cast<int>(project.m_arrViewpoints.size()); ++i) {
        project.FillViewpointPropertyList(list, i);
        Add("viewpoint " + std::to_string(i), list);
    }
    list.RemoveAll();
    project.FillProjectPropertyList(list);
    Add("project", list);
    project.FillKindDefaultsPropertyList(list);
    Add("kind defaults", list);

    // Two objects of each of two kinds, then the two kinds together.
    std::map<std::pair<int, int>, std::vector<int>> byKind;
    for (const auto& [id, component] : project.m_mapInstallationObjects)
        byKind[{component->GetObjectType(), component->GetAssemblyID()}].push_back(id);
    std::vector<int> mixed;
    for (const auto& [kind, ids] : byKind) {
        // Takes the first two kinds that have at least two objects. Each adds two ids to mixed, so
        // after the second kind its size is 4 and the remaining kinds are passed over.
        if (ids.size() < 2 || mixed.size() >= 4)
            continue;
        // The fill below receives no ids, so the selection must be set on the project before the
        // call.
        project.m_arrSelection = {ids[0], ids[1]};
        project.FillSelectionPropertyList(list, TREE_INSTALLATION);
        Add("selection of type " + std::to_string(kind.first) + " assembly " + std::to_string(kind.second), list);
        mixed.insert(mixed.end(), ids.begin(), ids.begin() + 2);
    }
    project.m_arrSelection.assign(mixed.begin(), mixed.end());
    project.FillSelectionPropertyList(list, TREE_INSTALLATION);
    Add("mixed selection", list);
    // Leaves nothing selected for the catalog fills that follow.
    project.m_arrSelection.clear();

    // The catalog rows of the first assembly and the first part of each device type.
    std::set<int> assemblyTypes;
    // insert reports false for a device type met before, so one assembly per type is dumped and
    // the golden text stays short.
    for (const auto& [id, assembly] : project.m_mapAssemblies) {
        if (!assemblyTypes.insert(assembly->GetDeviceType()).second)
            continue;
        list.RemoveAll();
        assembly->FillPropertyList(list);
        Add("assembly " + std::to_string(id), list);
    }
    std::set<int> partTypes;
    for (const auto& [partnumber, record] : project.m_mapPartRecords) {
        if (!partTypes.insert(record->GetDeviceType()).second)
            continue;
        // Each part is dumped twice, through the full row set and through the editor's, and the
        // list is emptied before each so the two dumps stay apart.
        list.RemoveAll();
        record->FillPropertyList(list, true);
        Add("part " + partnumber + " all", list);
        list.RemoveAll();
        record->FillEditPropertyList(list, false);
        Add("part " + partnumber + " editor", list);
    }
    ExpectMatchesGoldenText("lists/example-property-rows.txt", m_out);
}

TEST(DisplayNames, EveryDisplayedKeyStandsOnceWithATextOfTheTable)
{
    // An ASSERT, because entry 176, the last of 177, is read below and would lie outside a shorter
    // table.
    ASSERT_EQ(std::size(kDisplayedPropertyKeys), 177u);
    EXPECT_EQ(kDisplayedPropertyKeys[0].key, "DeviceType");
    EXPECT_EQ(kDisplayedPropertyKeys[0].nDisplayNameId, IDS_PROP_DEVICE_TYPE);
    EXPECT_EQ(kDisplayedPropertyKeys[176].key, "RatedSupplyFuse");
    EXPECT_EQ(kDisplayedPropertyKeys[176].nDisplayNameId, IDS_PROP_RATED_SUPPLY_FUSE);

    // Holds views and not copies, which works because the table outlives the set. A failed insert
    // means that a key stands in the table twice.
    std::set<std::string_view> keys;
    for (const DisplayedPropertyKey& displayed : kDisplayedPropertyKeys) {
        EXPECT_TRUE(keys.insert(displayed.key).second) << displayed.key;
        // A key bound to an id the table lacks would show an empty caption.
        EXPECT_FALSE(LoadResString(displayed.nDisplayNameId).empty()) << displayed.key;
    }
    EXPECT_EQ(Key::Destination, "Destination");
    EXPECT_EQ(Key::SizeOfCores, "SizeOfCores");
}

TEST(DisplayNames, LoadedNamesComeFromTheStringTable)
{
    LoadPropertyDisplayNames();
    struct Case {
        const char* key;
        const char* name;
    };
    // A sample written out by hand, so that a wrong text in the string table is noticed; the loop
    // below compares the names with that same table and could not see it. Some keys share one
    // caption, as Partnumber and Partnumbers do.
    const Case cases[] = {
        {"DeviceType", "Tipo dispositivo"},
        {"Partnumber", "Codice commerciale"},
        {"Partnumbers", "Codice commerciale"},
        {"Category", "Categoria"},
        {"CategoryName", "Categoria"},
        {"MaximumEquipments", "Materiale massimo"},
        {"NumberOfConsumers", "Planimetrici"},
        {"BackPlateOffsetX", "Offset piastra frontale X"},
        {"InnerDepth1", "Internal Depth1"},
        {"PowerLoss", "Power Loss"},
        {"CosinePi", "Cosine Pi"},
        {"Manufacturer", "Costruttore"},
        {"ResidualCurrentProtectionSensitivity", "Sensibilità protezione corrente secondaria"},
        {"RatedSupplyFuse", "Rated Supply Fuse"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPropertyDisplayName(c.key), c.name) << c.key;
    // Covers the whole table: each key must show the text of the id it is bound to.
    for (const DisplayedPropertyKey& displayed : kDisplayedPropertyKeys) {
        const std::string key(displayed.key);
        EXPECT_EQ(GetPropertyDisplayName(key), LoadResString(displayed.nDisplayNameId)) << key;
    }
}

TEST(DisplayNames, AKeyWithoutADisplayNameIsShownAsItself)
{
    LoadPropertyDisplayNames();
    // The lookup is exact: another letter case or a trailing blank makes a different key, and the
    // empty key gives the empty text.
    for (const char* key : {"UnitPerPack", "GenericPart", "devicetype", "DeviceType ", ""})
        EXPECT_EQ(GetPropertyDisplayName(key), key) << '"' << key << '"';
}

TEST(DisplayNames, ABindingTakesTheTableTextAndReplacesTheEarlierName)
{
    LoadPropertyDisplayNames();
    {
        // The replaced text lasts until the end of this block, so the binding is made while the
        // table holds the other wording.
        ScopedResString text(IDS_PROP_DEVICE_TYPE, "Tipo di apparecchio");
        SetPropertyDisplayName(IDS_PROP_DEVICE_TYPE, "DeviceType");
        EXPECT_EQ(GetPropertyDisplayName("DeviceType"), "Tipo di apparecchio");
    }
    // The name was copied when bound; the table going back does not change it until rebound.
    EXPECT_EQ(GetPropertyDisplayName("DeviceType"), "Tipo di apparecchio");
    // Rebinding also puts the shared names back for tests that run later in the same process.
    LoadPropertyDisplayNames();
    EXPECT_EQ(GetPropertyDisplayName("DeviceType"), "Tipo dispositivo");
}

}  // namespace
