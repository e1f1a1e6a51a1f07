/*
 * Checks the state of a project that is emptied and made new, constructed a second time, built as
 * a snapshot or pointed at an application folder. The tests on new projects work on the fixture's
 * live project, mostly through MakeNew, and compare it with a golden text dump or with expected
 * sizes and values. Constructing a project also publishes the addresses of its maps in globals
 * such as ProjectPartRecords, so the tests share that state with the code they check. Overrides
 * come before MakeNew, because their values are read while the project is filled.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "drawing/DisplayNames.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedResString.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(PLANTORA_FIXTURES) / "project" / "new-project.txt";

void DumpMap(std::ostream& out, const PropertyMap& map)
{
    for (const auto& [key, value] : map)
        out << "  " << key << "=" << value << "\n";
}

// Every collection, index and set of the project as text, one fact a line. Today's date is
// written as <today> once it is checked to be today's, so that the dump does not age.
std::string Dump(const CVoProject& project)
{
    std::ostringstream out;
    out << "version=" << project.m_strVersion << "\n";
    out << "properties\n";
    // Works on a copy because the project is const and the date has to be replaced. The count test
    // comes first since operator[] on a missing key would add an empty Date line to the dump.
    PropertyMap properties = project.m_mapProperties;
    if (properties.count("Date") != 0 && properties["Date"] == CVoProject::FormatToday())
        properties["Date"] = "<today>";
    DumpMap(out, properties);
    out << "default sets " << project.m_mapDefaultSets.size() << "\n";
    for (const auto& [kind, set] : project.m_mapDefaultSets) {
        out << " " << kind << "\n";
        DumpMap(out, set);
    }
    // These collections give their size alone, so the golden text shows an entry gained or lost
    // but not one whose content changed.
    out << "part records " << project.m_mapPartRecords.size() << "\n";
    out << "assemblies " << project.m_mapAssemblies.size() << "\n";
    out << "panels " << project.m_arrPanels.size() << "\n";
    out << "document pages " << project.m_arrDocumentPages.size() << "\n";
    out << "prices " << project.m_mapPrices.size() << "\n";
    out << "installation objects " << project.m_mapInstallationObjects.size() << "\n";
    out << "installation nodes " << project.m_nodeInstallationTree.GetChildCount() << " root "
        << project.m_nodeInstallationTree.GetID() << "\n";
    out << "category nodes " << project.m_nodeCategoryTree.GetChildCount() << " root "
        << project.m_nodeCategoryTree.GetID() << "\n";
    out << "viewpoints " << project.m_arrViewpoints.size() << "\n";
    for (const auto& viewpoint : project.m_arrViewpoints)
        out << "  " << viewpoint->GetName() << " categories " << viewpoint->m_mapCategories.size() << "\n";
    out << "property list state " << project.m_mapPropListState.size() << "\n";
    out << "connection markers " << project.m_mapConnectionMarkers.size() << "\n";
    out << "selection " << project.m_arrSelection.size() << " selected " << project.m_nSelectedInstallationId << "\n";
    out << "active panel " << project.m_nActivePanel << " active viewpoint " << project.m_nActiveViewpoint
        << " current page " << project.m_nCurrentInstallationPage << " filling tree " << project.m_bFillingTree << "\n";
    out << "undo " << project.m_arrUndo.size() << " redo " << project.m_arrRedo.size() << "\n";
    out << "installation pages " << project.m_arrInstallationPages.size() << "\n";
    for (const auto& page : project.m_arrInstallationPages) {
        out << " page " << page->GetPageID() << " size " << page->GetPageSize().cx << "x" << page->GetPageSize().cy
            << " grid " << page->IsGridOn() << " " << page->GetGridStep().cx << "x" << page->GetGridStep().cy
            << " factor " << page->GetGridFactor() << " snap " << page->GetSnapSize() << " objects "
            << page->GetObjectCount() << "\n";
        DumpMap(out, page->GetPageProperties());
    }
    return out.str();
}

// A live project emptied and made new, as the document's New does, without the hand-made
// records of the fixture.
class NewProjectTest : public ProjectFixture {
protected:
    // Clear has to come before Reset: Reset keeps a viewpoint it finds, so without the emptying
    // the fixture's own state could carry over.
    void MakeNew()
    {
        project.Clear();
        project.Reset();
    }
};

TEST_F(NewProjectTest, MatchesTheGoldenDumpOfEverySet)
{
    MakeNew();
    ExpectMatchesGoldenBytes(kGolden, Dump(project));
}

TEST_F(NewProjectTest, HoldsOnePageOneViewpointElevenSetsAndNothingElse)
{
    MakeNew();
    EXPECT_EQ(project.m_arrInstallationPages.size(), 1u);
    ASSERT_EQ(project.m_arrViewpoints.size(), 1u);
    EXPECT_EQ(project.m_arrViewpoints[0]->GetName(), LoadResString(IDS_DEFAULT_VIEWPOINT_NAME));
    EXPECT_EQ(project.m_mapDefaultSets.size(), 11u);
    EXPECT_TRUE(project.m_arrPanels.empty());
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_EQ(project.GetProjectName(), LoadResString(IDS_UNTITLED));
    EXPECT_EQ(project.GetProperty("GeneralTarvoMode"), "");
    // Reset leaves the active index at 0 although there is no panel yet, so GetActivePanel has to
    // check the index against the panel list and answer null.
    EXPECT_EQ(project.m_nActivePanel, 0);
    EXPECT_EQ(project.GetActivePanel(), nullptr);
    EXPECT_TRUE(project.m_arrUndo.empty());
}

TEST_F(NewProjectTest, TakesTheGenericPartsAndPricesOfTheInstallationFolder)
{
    ScopedOverride bundled(ApplicationFolder, std::string(PLANTORA_DATA) + "/");
    RecordingPrompt prompts;
    // The folder and the recorder are both in place before this call: the folder decides which
    // bundled files are read, and the recorder would show a message raised while reading them.
    MakeNew();
    EXPECT_TRUE(prompts.Empty());
    EXPECT_FALSE(project.m_mapPartRecords.empty());
    EXPECT_FALSE(project.m_mapAssemblies.empty());
    EXPECT_FALSE(project.m_mapPrices.empty());
    // The checks above for non-empty maps keep this loop from passing without looking at a single
    // assembly.
    for (const auto& [id, assembly] : project.m_mapAssemblies)
        EXPECT_EQ(assembly->GetProperty("GenericPart"), "On") << id;
}

TEST_F(NewProjectTest, DanishBuildSwitchesTarvoModeOn)
{
    // The language code is read while the project is made, so the override precedes MakeNew.
    // Without it the same property is expected to be empty.
    ScopedResString danish(IDS_LANGUAGE_CODE, "DAN");
    MakeNew();
    EXPECT_EQ(project.GetProperty("GeneralTarvoMode"), "On");
}

TEST_F(NewProjectTest, KeepsAViewpointThatIsThereAndDropsOldUndoSnapshots)
{
    project.Clear();
    project.AddViewpoint("Mine");
    // The snapshot goes in after Clear, so the empty undo list at the end is the work of Reset.
    // The viewpoint must survive as the only one, with no default viewpoint added beside it.
    project.m_arrUndo.push_back(std::make_unique<CVoProject>(CVoProject::SnapshotTag{}));
    project.Reset();
    ASSERT_EQ(project.m_arrViewpoints.size(), 1u);
    EXPECT_EQ(project.m_arrViewpoints[0]->GetName(), "Mine");
    EXPECT_TRUE(project.m_arrUndo.empty());
}

TEST_F(NewProjectTest, NewObjectsTakeTheirKindsDefaults)
{
    MakeNew();
    // The kind is registered after MakeNew, so that emptying the project cannot take it away. The
    // test sets no height itself, so 200.00mm has to come from the defaults.
    Kind(kSocketAssembly, DEVTYPE_CONSUMER, {{"DeviceGroup", "SocketOutlet"}});
    CVoComponent& socket = PutObject(0, kSocketAssembly);
    socket.ApplyKindDefaults(-1);
    EXPECT_EQ(socket.GetProperty("FixationHeight"), "200.00mm");
}

TEST_F(NewProjectTest, ConstructingPublishesTheMapsAndLoadsTheTablesAgainUnchanged)
{
    EXPECT_EQ(ProjectPartRecords, &project.m_mapPartRecords);
    EXPECT_EQ(ProjectAssemblies, &project.m_mapAssemblies);
    EXPECT_EQ(ProjectDefaultSets, &project.m_mapDefaultSets);
    EXPECT_EQ(ProjectPropertyMap, &project.m_mapProperties);
    EXPECT_FALSE(PropertyDisplayNames.empty());
    EXPECT_FALSE(ComponentOptionList[0].empty());

    // These are copies by value, so the later comparison notices a row that the second constructor
    // adds, drops or changes when it loads the tables again.
    const auto names = PropertyDisplayNames;
    const auto lists = ComponentOptionList;
    RecordingPrompt prompts;
    {
        CVoProject second;
        EXPECT_EQ(ProjectPartRecords, &second.m_mapPartRecords);
        // A constructed project starts at -1, while Reset moves the index to 0.
        EXPECT_EQ(second.m_nActivePanel, -1);
        EXPECT_EQ(second.m_nSelectedInstallationId, ID_NONE);
        EXPECT_EQ(second.m_nodeInstallationTree.GetID(), ID_NONE);
        EXPECT_EQ(second.m_nodeCategoryTree.GetID(), ID_NONE);
        EXPECT_FALSE(second.m_bFillingTree);
    }
    EXPECT_EQ(PropertyDisplayNames, names);
    EXPECT_EQ(ComponentOptionList, lists);
    EXPECT_TRUE(prompts.Empty());
    // The second project took the globals and put nothing dangling back.
    EXPECT_EQ(ProjectPartRecords, nullptr);
}

// A snapshot is built beside the live project, so its constructor must leave the globals pointing
// at the live maps.
TEST_F(NewProjectTest, SnapshotsPublishNothing)
{
    const CVoProject snapshot{CVoProject::SnapshotTag{}};
    EXPECT_EQ(ProjectPartRecords, &project.m_mapPartRecords);
    EXPECT_EQ(ProjectPropertyMap, &project.m_mapProperties);
}

TEST(ProjectFolderTest, ApplicationFolderEndsInASeparatorAndSettingsLieBelowIt)
{
    ScopedOverride folder(ApplicationFolder, std::string());
    ScopedOverride metafiles(CVoDataMetaFile::MetaFileFolder, std::string());
    CVoProject::SetApplicationFolder("/opt/plantora/");
    EXPECT_EQ(ApplicationFolder, "/opt/plantora/");
    EXPECT_EQ(CVoDataMetaFile::MetaFileFolder, "/opt/plantora/Settings");
    CVoProject::SetApplicationFolder("/opt/plantora");
    EXPECT_EQ(ApplicationFolder, "/opt/plantora/");
    EXPECT_EQ(CVoDataMetaFile::MetaFileFolder, "/opt/plantora/Settings");
    // An empty folder stays empty. Appending a separator here would give "/", the root of the file
    // system, and Settings would no longer be a relative path.
    CVoProject::SetApplicationFolder("");
    EXPECT_EQ(ApplicationFolder, "");
    EXPECT_EQ(CVoDataMetaFile::MetaFileFolder, "Settings");
}

}  // namespace
