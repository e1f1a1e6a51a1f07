/*
 * Pins the stored form of a project: the bytes a store writes, what a load restores, resets or
 * refuses, and how bodies under older version texts are migrated. The tests stay in memory: Store
 * turns the project into bytes and Load reads bytes into the same project object, so a test
 * changes the project in between to see what the load did. StoreAsVersion swaps just the version
 * text at the front, which gives the refusal and migration tests their input. Storing has side
 * effects of its own, such as emptying the undo stacks, so its place in a test matters.
 */
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "model/DeviceTypePass.h"
#include "model/FailingAllocation.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Viewpoint.h"
#include "platform/Archive.h"
#include "resources/StringTable.h"
#include "support/ObjectRecord.h"
#include "support/ProjectFixture.h"
#include "support/RecordBytes.h"

namespace {

using TestBytes::Bytes;

const std::string kNewerVersionMessage = LoadResString(IDS_ERR_PROJECT_NEWER_FORMAT);

class ProjectFileTest : public ProjectFixture {
protected:
    static constexpr std::uint16_t kGenericCableAssembly = 11;

    Bytes Store() { return StoreRecord(project); }

    // The archive reads through a span and owns nothing, so the bytes must live until the load
    // returns; a temporary from Store() does, as it lasts for the whole calling expression.
    bool Load(const Bytes& bytes, std::string& error)
    {
        Archive ar{std::span<const std::uint8_t>(bytes)};
        return project.LoadFrom(ar, error);
    }

    void LoadOrFail(const Bytes& bytes)
    {
        std::string error;
        ASSERT_TRUE(Load(bytes, error)) << error;
    }

    // The stored project with another version text, as an older build wrote the same body.
    Bytes StoreAsVersion(const std::string& strVersion)
    {
        Bytes bytes = Store();
        // The version is stored as a length byte and its characters: 1 and '6'. The body therefore
        // starts at offset 2, which the copy below relies on; these checks fail if the current
        // version text changes length.
        EXPECT_EQ(bytes[0], 1);
        EXPECT_EQ(bytes[1], '6');
        Bytes older = TestBytes::String(strVersion);
        older.insert(older.end(), bytes.begin() + 2, bytes.end());
        return older;
    }

    // Two panels, several pages, and an object of every kind with its symbol.
    void FillProject(const char* annotation = "Off")
    {
        project.SetProperty("ProjectName", "Villa Rossi");
        project.SetProperty("GeneralAutomaticAnnotation", annotation);
        project.m_mapPrices["P1"] = "12.50";
        project.AddInstallationPage();
        project.AddInstallationPage();
        for (const char* name : {"Main", "Garage"}) {
            auto panel = std::make_unique<CVoPanel>();
            panel->SetProperty("PanelName", name);
            panel->AddStandardMaterial(kSocketAssembly);
            project.m_arrPanels.push_back(std::move(panel));
        }
        // This category object and objects 1 to 9 make the ten objects that later size checks
        // expect.
        AddCategoryObject(20, "Lighting");
        AddObject(1, kPanelAssembly, ID_NONE, {{"PanelID", "0"}});
        AddObject(2, kSocketAssembly, 1, {{"CategoryID", "20"}});
        AddObject(3, kCableAssembly, 2);
        AddObject(4, kReferenceAssembly);
        AddObject(5, kChannelAssembly);
        AddObject(6, kRoomAssembly, ID_NONE, {{"RoomName", "Kitchen"}});
        AddObject(7, kWallAssembly);
        AddObject(8, kGraphicAssembly);
        AddObject(9, kLuminaireAssembly, 1);
        // The remainder spreads the symbols over the three pages: 3, 6 and 9 on page 0, 1, 4 and 7
        // on page 1, 2, 5 and 8 on page 2.
        for (int id = 1; id <= 9; ++id)
            PlaceSymbol(Page(id % 3), id, CPoint(id * 1000, 2000));
        project.AddViewpoint("Plan");
    }
};

class ProjectFileRoundTripTest : public ProjectFileTest, public testing::WithParamInterface<const char*> {};

// With automatic annotation on, every store numbers the devices again: the numbers must come out
// as they were read, the zero-length cable keeping the grouped assembly it is named from.
TEST_P(ProjectFileRoundTripTest, StoredReadAndStoredAgainGivesTheSameBytes)
{
    FillProject(GetParam());
    // Opening gives objects with values of their own their grouped assemblies: the project as
    // the program holds it after an open is the one that round-trips.
    LoadOrFail(Store());
    const Bytes first = Store();
    LoadOrFail(first);
    EXPECT_EQ(project.m_arrPanels.size(), 2u);
    EXPECT_EQ(project.m_arrInstallationPages.size(), 3u);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), 10u);
    EXPECT_EQ(project.GetProperty("ProjectName"), "Villa Rossi");
    EXPECT_EQ(project.GetPanelName(1), "Garage");
    ASSERT_NE(NodeOf(3), nullptr);
    EXPECT_EQ(NodeOf(3)->GetParent(), NodeOf(2));
    EXPECT_EQ(project.m_nodeCategoryTree.GetChild(0)->GetID(), 20);
    EXPECT_EQ(Store(), first);
    EXPECT_NE(project.m_mapInstallationObjects.at(3)->GetAssembly(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AutomaticAnnotation, ProjectFileRoundTripTest, testing::Values("Off", "On"));

TEST_F(ProjectFileTest, StoringSetsTheLanguageAndEmptiesTheUndoStacks)
{
    FillProject("Off");
    project.SetActivePanelIndex(0);
    // Two pushes and one undo leave a step on both sides of each history, so CanUndo and CanRedo
    // are both true before the store.
    for (TreeType tree : {TREE_INSTALLATION, TREE_CIRCUIT}) {
        project.PushUndo(tree);
        project.PushUndo(tree);
        project.Undo(tree);
    }
    // The body alone, as a check of what a save would write, leaves the history as it is.
    {
        Bytes bytes;
        Archive ar(bytes, Archive::Mode::Store);
        project.SerializeCollections(ar);
    }
    for (TreeType tree : {TREE_INSTALLATION, TREE_CIRCUIT}) {
        EXPECT_TRUE(project.CanUndo(tree)) << tree;
        EXPECT_TRUE(project.CanRedo(tree)) << tree;
    }
    project.m_nSelectedInstallationId = 3;
    project.m_nCurrentInstallationPage = 1;
    Store();
    EXPECT_EQ(project.GetProperty("GeneralProjectLanguage"), "ITA");
    EXPECT_EQ(project.m_strVersion, "6");
    for (TreeType tree : {TREE_INSTALLATION, TREE_CIRCUIT}) {
        EXPECT_FALSE(project.CanUndo(tree)) << tree;
        EXPECT_FALSE(project.CanRedo(tree)) << tree;
    }
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_NONE);
    EXPECT_EQ(project.m_nCurrentInstallationPage, 0);
}

TEST_F(ProjectFileTest, ASmallProjectFileHoldsTheseBytes)
{
    using namespace TestBytes;
    project.Clear();
    project.SetProperty("ProjectName", "Demo");
    project.m_mapPrices["P1"] = "12.50";
    project.m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(7));
    project.m_nodeCategoryTree.AddChild(std::make_unique<CVoNode>(3));
    project.m_mapDefaultSets["Cable"]["Comment"] = "Red";
    // The expected record follows the order of the store: version, three empty collections,
    // properties, prices, the installation tree, the category tree, default sets and a last empty
    // collection. The language is there although the test did not set it, because the store does.
    // The first CVoNode is written with its class name; the second carries just 0x8001, the class
    // bit 0x8000 with index 1, pointing back to that class.
    const Bytes expected = RecordBytes()
                               .String("6")
                               .Count(0)
                               .Count(0)
                               .Count(0)
                               .Map({{"GeneralProjectLanguage", "ITA"}, {"ProjectName", "Demo"}})
                               .Map({{"P1", "12.50"}})
                               .Int32s({-1, 1})
                               .Count(1)
                               .NewClass("CVoNode", 1)
                               .Int32s({7, 1})
                               .Count(0)
                               .Count(0)
                               .Count(0)
                               .Int32s({-1, 1})
                               .Count(1)
                               .Word(0x8001)
                               .Int32s({3, 1})
                               .Count(0)
                               .Count(1)
                               .String("Cable")
                               .NewClass("CMapStringToString", 0)
                               .Map({{"Comment", "Red"}})
                               .Count(0)
                               .bytes();
    EXPECT_EQ(Store(), expected);

    LoadOrFail(expected);
    EXPECT_EQ(project.GetProperty("ProjectName"), "Demo");
    EXPECT_EQ(project.m_mapPrices.count("P1"), 1u);
    ASSERT_EQ(project.m_nodeInstallationTree.GetChildCount(), 1u);
    EXPECT_EQ(project.m_nodeInstallationTree.GetChild(0)->GetID(), 7);
    EXPECT_EQ(project.m_mapDefaultSets["Cable"]["Comment"], "Red");
}

TEST_F(ProjectFileTest, ANewerVersionIsRefusedAndChangesNothing)
{
    FillProject();
    // "12" would sort before "6" as text, so the comparison has to be numeric, and the 20-digit
    // number does not fit a 64-bit integer.
    for (const char* version : {"7", "12", "99999999999999999999"}) {
        const Bytes newer = StoreAsVersion(version);
        // Set after the bytes are made: in the first pass they still hold "Villa Rossi", so a load
        // that went ahead would replace "Open".
        project.SetProperty("ProjectName", "Open");
        std::string error;
        EXPECT_FALSE(Load(newer, error)) << version;
        EXPECT_EQ(error, kNewerVersionMessage);
        EXPECT_EQ(project.GetProperty("ProjectName"), "Open");
        EXPECT_EQ(project.m_mapInstallationObjects.size(), 10u);
        EXPECT_EQ(project.m_arrPanels.size(), 2u);
        // After a refused load the global pointer has to name this project's own map; code that
        // looks assemblies up through it would otherwise read another map.
        EXPECT_EQ(ProjectAssemblies, &project.m_mapAssemblies);
    }
}

TEST_F(ProjectFileTest, TheVersionIsTheTextsLeadingNumber)
{
    struct Case {
        const char* text;
        int version;
    };
    // Digits are read from the first character on and the rest is ignored, so "5b" gives 5 and
    // "06" gives 6. A text that starts with anything else, a sign or a blank included, gives 0.
    for (const Case& c : {Case{"6", 6}, Case{"4", 4}, Case{"3", 3}, Case{"", 0}, Case{"abc", 0}, Case{"5b", 5},
                          Case{"06", 6}, Case{"-1", 0}, Case{" 7", 0}})
        EXPECT_EQ(CVoProject::ParseFileVersion(c.text), c.version) << '"' << c.text << '"';
    // A number too large for the result must still come out above 6; otherwise such a file would
    // pass as an old one.
    EXPECT_GT(CVoProject::ParseFileVersion("99999999999999999999"), 6);
}

TEST_F(ProjectFileTest, AFileCutShortIsRefusedAndTheOpenProjectStays)
{
    FillProject();
    // One open first brings the project to the state an open leaves, so that the store at the end
    // can be compared byte for byte with whole.
    LoadOrFail(Store());
    const Bytes whole = Store();
    // The step grows with the length: each length up to 64 is tried, then 66, 68 and so on, and
    // near 6400 one in about a hundred. The start of the file is thus covered densely without a
    // load for each of its bytes.
    for (std::size_t size = 0; size < whole.size(); size += 1 + size / 64) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        std::string error;
        ASSERT_FALSE(Load(prefix, error)) << size << " bytes";
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ProjectAssemblies, &project.m_mapAssemblies);
    EXPECT_EQ(ProjectPartRecords, &project.m_mapPartRecords);
    EXPECT_EQ(Store(), whole);
}

// Memory that runs out while the file is read, or while its pages are drawn after it, is told in
// the user's words; out of memory early in the read, the open project stays as it was.
TEST_F(ProjectFileTest, MemoryRunningOutIsToldInTheUsersWords)
{
    FillProject();
    LoadOrFail(Store());
    const Bytes whole = Store();
    // The allocations of an open of the file, the caches it fills already filled.
    const auto countAllocations = [&] {
        std::string error;
        Archive ar{std::span<const std::uint8_t>(whole)};
        // With 0 no allocation is made to fail, so this run only counts them.
        FailingAllocation counting(0);
        EXPECT_TRUE(project.LoadFrom(ar, error)) << error;
        return counting.Count();
    };
    countAllocations();
    for (const int step : {0, 1, 2}) {
        // Each round counts afresh with a full load, which also brings the project back after the
        // failed load of the round before.
        const std::int64_t count = countAllocations();
        // With 1000 allocations the steps would fail number 1, 500 and 999; the minimum keeps the
        // three well apart.
        ASSERT_GT(count, 100);
        // The first allocation of the read, one half-way, and one of the pages drawn at the end.
        const std::int64_t failing = step == 0 ? 1 : step == 1 ? count / 2 : count - 1;
        std::string error;
        bool loaded = true;
        {
            // The inner block ends the forced failure before the checks, which allocate strings
            // themselves.
            Archive ar{std::span<const std::uint8_t>(whole)};
            FailingAllocation fail(failing);
            loaded = project.LoadFrom(ar, error);
            EXPECT_TRUE(fail.Failed()) << failing;
        }
        EXPECT_FALSE(loaded) << failing;
        EXPECT_EQ(error, LoadResString(IDS_ERR_PROJECT_OUT_OF_MEMORY)) << failing;
        if (failing == 1) {
            EXPECT_EQ(Store(), whole);
        }
    }
    // Guards the comparisons above: an empty text would be equal to itself in each round.
    EXPECT_NE(LoadResString(IDS_ERR_PROJECT_OUT_OF_MEMORY).find("memoria"), std::string::npos);
}

TEST_F(ProjectFileTest, LoadingTakesTheCatalogsCurrentRecords)
{
    PartRecordMap catalog;
    auto updated = std::make_unique<CVoEquipment>();
    updated->SetPartnumber("P1");
    updated->SetProperty("DeviceType", "Consumer");
    updated->SetProperty("Description", "Socket outlet 16 A");
    catalog["P1"] = std::move(updated);
    // Stored before the catalog is replaced, so the file holds the fixture's own description of
    // P1.
    const Bytes bytes = Store();
    // Replaces the global catalog until the end of the test; it must be in place before the load,
    // which takes P1 from it.
    ScopedOverride<PartRecordMap> current(PartsCatalogMap, std::move(catalog));
    LoadOrFail(bytes);
    EXPECT_EQ(project.m_mapPartRecords.at("P1")->GetProperty("Description"), "Socket outlet 16 A");
    // A record the catalog does not hold keeps its stored data.
    EXPECT_EQ(project.m_mapPartRecords.at("P2")->GetProperty("Description"), "Luminaire");
}

TEST_F(ProjectFileTest, LoadingResetsSelectionIndicesAndStacks)
{
    FillProject();
    // Stored first, because a store would itself clear the selected id and the undo stack set
    // below.
    const Bytes bytes = Store();
    project.m_nActiveViewpoint = 1;
    project.m_nSelectedInstallationId = 2;
    project.m_arrSelection = {1, 2};
    project.PushUndo(TREE_INSTALLATION);
    LoadOrFail(bytes);
    EXPECT_EQ(project.m_nActiveViewpoint, 0);
    EXPECT_EQ(project.m_nActivePanel, 0);
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_NONE);
    EXPECT_TRUE(project.m_arrSelection.empty());
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_EQ(ProjectAssemblies, &project.m_mapAssemblies);
    EXPECT_EQ(ProjectPropertyMap, &project.m_mapProperties);
}

// The kinds of objects are kept per pass (the page rebuild, the quantities and the steps after an
// open); an edit of any input of an object's kind after the open, or inside a pass, is seen at
// once, and the quantities of the next rebuild follow it.
struct KindEdit {
    const char* what;
    void (*edit)(CVoProject& project, CVoComponent& object);
    DeviceType expected;
};

class ProjectFileKindEditTest : public ProjectFileTest, public ::testing::WithParamInterface<KindEdit> {};

TEST_P(ProjectFileKindEditTest, AnEditAfterTheOpenChangesKindAndQuantities)
{
    AddObject(1, kSocketAssembly);
    AddObject(2, kSocketAssembly);
    LoadOrFail(Store());
    CVoComponent& object = ObjectAt(1);
    const std::int32_t grouped = object.GetAssemblyID();
    ASSERT_EQ(ObjectAt(2).GetAssemblyID(), grouped) << "equal objects share their grouped assembly";
    ASSERT_EQ(project.m_mapAssemblies.at(static_cast<std::uint16_t>(grouped))->GetQuantity(), 2);

    {
        const DeviceTypePass pass;
        // Asking once before the edit lets the pass keep the kind; without this a stale answer
        // could not show.
        ASSERT_EQ(object.GetDeviceType(), DEVTYPE_CONSUMER);
        GetParam().edit(project, object);
        EXPECT_EQ(object.GetDeviceType(), GetParam().expected) << GetParam().what << ", inside the pass";
    }
    project.RebuildPages(TREE_PROJECT);
    EXPECT_EQ(object.GetDeviceType(), GetParam().expected) << GetParam().what;
    const CVoAssembly& assembly = *project.m_mapAssemblies.at(static_cast<std::uint16_t>(object.GetAssemblyID()));
    // The assembly's kind says how it is counted: a cable by its length, none here, any other by
    // each object on it.
    const bool shared = object.GetAssemblyID() == grouped;
    // If the edit moves object 1 to another assembly it is alone there and counts 1; if it stays
    // with object 2 they count 2. A cable gives 0, since neither object has a length.
    const int expected = GetParam().expected == DEVTYPE_CABLE ? 0 : shared ? 2 : 1;
    EXPECT_EQ(assembly.GetQuantity(), expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ProjectFileKindEditTest,
    ::testing::Values(
        KindEdit{"the part record's kind",
                 [](CVoProject& project, CVoComponent&) {
                     project.m_mapPartRecords.at("P1")->SetProperty("DeviceType", "Cable");
                 },
                 DEVTYPE_CABLE},
        KindEdit{"another part record in its place",
                 [](CVoProject& project, CVoComponent&) {
                     // The assignment below destroys the record that was there, so a kind kept for
                     // the old record must not survive.
                     auto record = std::make_unique<CVoEquipment>();
                     record->SetPartnumber("P1");
                     record->SetProperty("DeviceType", "Cable");
                     project.m_mapPartRecords["P1"] = std::move(record);
                 },
                 DEVTYPE_CABLE},
        KindEdit{"the assembly's own kind",
                 [](CVoProject&, CVoComponent& object) { object.GetAssembly()->SetProperty("DeviceType", "Cable"); },
                 DEVTYPE_CABLE},
        KindEdit{"the object's own kind",
                 [](CVoProject&, CVoComponent& object) { object.SetProperty("DeviceType", "Reference"); },
                 DEVTYPE_REFERENCE},
        KindEdit{"the object's assembly",
                 [](CVoProject&, CVoComponent& object) { object.SetAssemblyID(ProjectFixture::kReferenceAssembly); },
                 DEVTYPE_REFERENCE}));

// Files of older versions: the same body under an older version text, with the data those
// versions held.
class ProjectFileMigrationTest : public ProjectFileTest {
protected:
    ProjectFileMigrationTest()
    {
        // The assembly the migration gives to a cable below a reference; without it in the
        // project, object 7 would have nothing to change to.
        Kind(kGenericCableAssembly, DEVTYPE_CABLE, {{"Transparent", "On"}, {"GenericPart", "On"}});
        project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
        AddObject(1, kPanelAssembly, ID_NONE, {{"PanelLinkID", "0"}, {"Visibility", "Off"}});
        AddObject(2, kSocketAssembly, ID_NONE, {{"PanelLinkID", "0"}});
        AddObject(3, kRoomAssembly, ID_NONE, {{"Location", "Kitchen"}});
        AddObject(4, kChannelAssembly);
        AddObject(5, kWallAssembly);
        AddObject(6, kReferenceAssembly);
        // Object 7 hangs below reference 6 and object 8 stands alone, so that the cable rule can
        // be told apart from a change of all cables.
        AddObject(7, kCableAssembly, 6);
        AddObject(8, kCableAssembly);
        // A room of 4 by 3 metres.
        CVoDataCollection& room = PlaceSymbol(Page(), 3);
        // Opposite corners in millimetres times the page unit: 4 m by 3 m, so the migrated room
        // size must read 12.00 square metres.
        room.AddData(std::make_unique<CVoDataPolygon>(0, 3000 * UnitsPerMm, 4000 * UnitsPerMm, 0, false, RGB(0, 0, 0),
                                                      RGB(255, 255, 255), 0));
        PlaceSymbol(Page(), 4);
        PlaceSymbol(Page(), 5);
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(0, 0);
        line->SetEnd(2500 * UnitsPerMm, 0);
        PlaceSymbol(Page(), 8).AddData(std::move(line));
    }

    // Dereferences the lookup, so it is only for objects with a placed symbol: 3, 4, 5 and 8.
    CVoDataCollection& SymbolOf(int nID) { return *project.FindObjectGraphics(0, TREE_INSTALLATION, nID); }
};

TEST_F(ProjectFileMigrationTest, VersionThreeReceivesAllThreeMigrations)
{
    // Version 3 lies below both limits the tests show: files before 4 get their panel links,
    // symbol kinds, sizes and room names brought over, and files before 5 lose Visibility and get
    // the transparent cables.
    LoadOrFail(StoreAsVersion("3"));
    EXPECT_FALSE(ObjectAt(1).HasOwnProperty("Visibility"));
    EXPECT_EQ(ObjectAt(1).GetPanelID(), 0);
    EXPECT_FALSE(ObjectAt(1).HasOwnProperty("PanelLinkID"));
    // The consumer fed by the panel now hangs below it.
    EXPECT_EQ(NodeOf(2)->GetParent(), NodeOf(1));
    EXPECT_FALSE(ObjectAt(2).HasOwnProperty("PanelLinkID"));

    EXPECT_EQ(SymbolOf(3).GetKind(), KIND_ROOM);
    EXPECT_EQ(ObjectAt(3).GetProperty("RoomSize"), "12.00m\xC2\xB2");
    EXPECT_EQ(ObjectAt(3).GetProperty("RoomName"), "Kitchen");
    EXPECT_FALSE(ObjectAt(3).HasOwnProperty("Location"));
    EXPECT_EQ(SymbolOf(4).GetKind(), KIND_CHANNEL);
    EXPECT_EQ(SymbolOf(5).GetKind(), KIND_BUILDING);
    EXPECT_EQ(SymbolOf(8).GetKind(), KIND_CABLE);
    EXPECT_EQ(ObjectAt(8).GetWidth(), 2500 * UnitsPerMm);

    EXPECT_EQ(ObjectAt(7).GetAssemblyID(), kGenericCableAssembly);
    // Only a cable below a reference.
    EXPECT_NE(ObjectAt(8).GetAssemblyID(), kGenericCableAssembly);
}

TEST_F(ProjectFileMigrationTest, VersionFourLosesVisibilityAndGetsTransparentCablesOnly)
{
    LoadOrFail(StoreAsVersion("4"));
    EXPECT_FALSE(ObjectAt(1).HasOwnProperty("Visibility"));
    EXPECT_EQ(ObjectAt(7).GetAssemblyID(), kGenericCableAssembly);
    EXPECT_EQ(ObjectAt(1).GetProperty("PanelLinkID"), "0");
    // Left at the root: the move below the panel object belongs to the step for files before
    // version 4.
    EXPECT_EQ(NodeOf(2)->GetParent(), &project.m_nodeInstallationTree);
    EXPECT_EQ(ObjectAt(3).GetProperty("Location"), "Kitchen");
    EXPECT_EQ(ObjectAt(3).GetProperty("RoomSize"), "");
    EXPECT_NE(SymbolOf(3).GetKind(), KIND_ROOM);
}

TEST_F(ProjectFileMigrationTest, VersionsFiveAndSixAreReadAsTheyAre)
{
    // The second pass stores a project that was read as "5", and StoreAsVersion still expects a
    // '6': a store writes the current version whatever was loaded.
    for (const char* version : {"5", "6"}) {
        LoadOrFail(StoreAsVersion(version));
        EXPECT_EQ(ObjectAt(1).GetProperty("Visibility"), "Off") << version;
        EXPECT_NE(ObjectAt(7).GetAssemblyID(), kGenericCableAssembly);
        EXPECT_EQ(ObjectAt(2).GetProperty("PanelLinkID"), "0");
    }
}

TEST_F(ProjectFileMigrationTest, AVersionThatIsNoNumberCountsAsZero)
{
    // Zero lies below the limits too, so the migrations run. The text itself is kept as it was
    // read.
    LoadOrFail(StoreAsVersion("x"));
    EXPECT_EQ(ObjectAt(3).GetProperty("RoomName"), "Kitchen");
    EXPECT_EQ(ObjectAt(7).GetAssemblyID(), kGenericCableAssembly);
    EXPECT_EQ(project.m_strVersion, "x");
}

TEST_F(ProjectFileMigrationTest, APanelInsideTheConsumersOwnBranchIsNoPlaceToMoveItTo)
{
    // The panel object hangs below the consumer it feeds: the move would make a cycle.
    CVoNode* panel = NodeOf(1);
    NodeOf(2)->AddChild(panel->GetParent()->RemoveChild(panel));
    LoadOrFail(StoreAsVersion("3"));
    EXPECT_EQ(NodeOf(1)->GetParent(), NodeOf(2));
    EXPECT_EQ(NodeOf(2)->GetParent(), &project.m_nodeInstallationTree);
    // The link is dropped even though the node stays where it is.
    EXPECT_FALSE(ObjectAt(2).HasOwnProperty("PanelLinkID"));
}

}  // namespace
