/*
 * Runs the catalog menu commands on an example project, with functions in place of the catalog
 * dialogs. A test sets favourite or chosenIndex, runs a command, and then compares the scopes or
 * assemblies the dialogs were asked for with what changed in the project, the current tool and the
 * undo state. Because the replacement dialogs read those two members when they open, one test can
 * play both a choice and a cancelled run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/CatalogDialogs.h"
#include "catalog/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/CatalogChoices.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/StartedProgram.h"

namespace fs = std::filesystem;

namespace {

// The example open in the program, and a stand-in user who answers the catalog dialogs and
// remembers what each was asked.
class CatalogCommandsTest : public StartedProgramTest {
protected:
    // The members are initialised before this body runs, so the replacement dialogs are already in
    // place when the project opens.
    CatalogCommandsTest()
    {
        EXPECT_TRUE(document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
    }

    // Sets the view id to -1 first, so that OnSwitchView does not find the requested view already
    // current, even if the project opened on it.
    void Show(int nViewId)
    {
        document.SetViewId(-1);
        frame.OnSwitchView(nViewId);
        PumpEvents();
    }
    CVoProject& Project() { return document.m_project; }
    // The lowest ID of an object of the type in the tree's map, -1 when there is none.
    int FirstOfType(DeviceType type, TreeType nTreeType)
    {
        // A generic lambda, so that one search serves both containers. It answers the first match
        // in the map's order.
        const auto first = [type](const auto& map) {
            const auto found = std::find_if(
                map.begin(), map.end(), [type](const auto& entry) { return entry.second->GetDeviceType() == type; });
            return found != map.end() ? static_cast<int>(found->first) : -1;
        };
        // The circuit and the cabinet tree share the components of the active panel, so both take
        // the second branch. That branch needs an active panel, as the pointer is not checked.
        return nTreeType == TREE_INSTALLATION ? first(Project().m_mapInstallationObjects)
                                              : first(Project().GetActivePanel()->GetComponents());
    }

    // The command, on an installation page, asks for an installation device and starts the Add
    // tool with the one chosen; the user places it.
    void ExpectTheAddToolWithTheChosenPart(int nCommand)
    {
        SCOPED_TRACE(nCommand);
        const std::size_t objects = Project().m_mapInstallationObjects.size();
        // A failed ASSERT only leaves this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(IsEnabled(frame, nCommand));
        RunMenuCommand(frame, nCommand);
        PumpEvents();
        // Compares the whole list and not just its last entry, so this helper has to run before
        // any other catalog dialog is asked in the same test.
        EXPECT_EQ(askedScopes, (std::vector<int>{DEVCLASS_INSTALLATION_DEVICE}));
        EXPECT_EQ(AssemblyToAdd, favourite);
        EXPECT_EQ(document.GetToolId(), TOOL_ADD);
        EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects) << "the user places it";
    }

    // These four members are declared before dialogs because the functions stored there refer to
    // them; in this order they are built first and destroyed last.
    std::vector<int> askedScopes;
    // One entry for each opening of the replace dialog, holding the assembly ids it was given.
    std::vector<std::vector<std::int32_t>> offered;
    int favourite = -1;
    // Index into the assemblies offered to the replace dialog. An index past the end answers -1,
    // which stands for Cancel; a negative index is not caught and must not be set.
    int chosenIndex = 0;
    ScopedOverride<CatalogDialogs> dialogs{
        SetCatalogDialogs,
        ChoosingCatalogDialogs(askedScopes, favourite,
                               CatalogDialogs{
                                   .replaceDevice =
                                       [this](CVoProject&, const std::vector<std::int32_t>& assemblies, bool) {
                                           offered.push_back(assemblies);
                                           return chosenIndex < static_cast<int>(assemblies.size())
                                                      ? assemblies[chosenIndex]
                                                      : -1;
                                       },
                               })};
};

// The part offered as the favourite is the assembly of a consumer already in the example, so its
// id is known to exist in the project.
TEST_F(CatalogCommandsTest, F8OnAnInstallationPageStartsTheAddToolWithTheChosenFavourite)
{
    Show(VIEW_INSTALLATION_DRAWINGS);
    favourite =
        FirstOfType(DEVTYPE_CONSUMER, TREE_INSTALLATION) >= 0
            ? Project().GetObject(FirstOfType(DEVTYPE_CONSUMER, TREE_INSTALLATION), TREE_INSTALLATION)->GetAssemblyID()
            : -1;
    ASSERT_GE(favourite, 0);
    // Starts from -1 while favourite is at least 0, so the comparison in the helper can only hold
    // if the command has set the assembly.
    ScopedOverride<int> adding{AssemblyToAdd, -1};
    ASSERT_NO_FATAL_FAILURE(ExpectTheAddToolWithTheChosenPart(ID_INSERT_FAVORITE));

    // Cancelled, nothing changes.
    favourite = -1;
    // The first half left the Add tool active. Going back to the Select tool lets the last check
    // show that a cancelled dialog does not start Add again.
    RunMenuCommand(frame, ID_SELECT_TOOL);
    RunMenuCommand(frame, ID_INSERT_FAVORITE);
    PumpEvents();
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
    EXPECT_TRUE(prompts.Empty());
}

// F5 opens the parts database for the page's kind of parts: on an installation page the chosen
// part follows the pointer, on a circuit diagram it is inserted as one undo step; Cancel changes
// nothing.
TEST_F(CatalogCommandsTest, F5OpensThePartsDatabaseAndPlacesOrInsertsTheChosenPart)
{
    Show(VIEW_INSTALLATION_DRAWINGS);
    const int consumer = FirstOfType(DEVTYPE_CONSUMER, TREE_INSTALLATION);
    ASSERT_GE(consumer, 0);
    favourite = Project().GetObject(consumer, TREE_INSTALLATION)->GetAssemblyID();
    ScopedOverride<int> adding{AssemblyToAdd, -1};
    ASSERT_NO_FATAL_FAILURE(ExpectTheAddToolWithTheChosenPart(ID_INSERT_FROM_DATABASE));

    Show(VIEW_CIRCUIT_DIAGRAMS);
    const int breaker = FirstOfType(DEVTYPE_CIRCUIT_BREAKER, TREE_CIRCUIT);
    ASSERT_GE(breaker, 0);
    // The command works on the circuit tree here, so a breaker in it is selected before the part
    // is inserted.
    Project().SetSelectedId(breaker, TREE_CIRCUIT);
    const std::size_t components = Project().GetActivePanel()->GetComponents().size();
    favourite = -1;
    RunMenuCommand(frame, ID_INSERT_FROM_DATABASE);
    PumpEvents();
    EXPECT_EQ(Project().GetActivePanel()->GetComponents().size(), components) << "cancelled";
    // Also the starting point for the undo check further down: with nothing to undo here, a step
    // found later must come from the insertion.
    EXPECT_FALSE(Project().CanUndo(TREE_CIRCUIT));
    favourite = Project().GetObject(breaker, TREE_CIRCUIT)->GetAssemblyID();
    RunMenuCommand(frame, ID_INSERT_FROM_DATABASE);
    PumpEvents();
    // One request from the installation page, one cancelled and one answered on the circuit page
    // make three.
    ASSERT_EQ(askedScopes.size(), 3u);
    EXPECT_EQ(askedScopes.back(), DEVCLASS_PANEL_DEVICE);
    EXPECT_GT(Project().GetActivePanel()->GetComponents().size(), components) << "inserted";
    EXPECT_TRUE(Project().CanUndo(TREE_CIRCUIT));
    EXPECT_TRUE(document.IsModified());
}

// The command runs twice on the same consumer and must leave one entry, while for a cable it is
// not even enabled.
TEST_F(CatalogCommandsTest, TheSelectedPartJoinsTheFavouritesOnceAndCablesNever)
{
    // An empty list at the start allows an exact comparison with a single part number at the end,
    // whatever favourites were there before.
    ScopedOverride<CStringArray> favourites{FavoritePartnumbers, CStringArray{}};
    Show(VIEW_INSTALLATION_DRAWINGS);
    const int consumer = FirstOfType(DEVTYPE_CONSUMER, TREE_INSTALLATION);
    const int cable = FirstOfType(DEVTYPE_CABLE, TREE_INSTALLATION);
    ASSERT_GE(consumer, 0);
    ASSERT_GE(cable, 0);
    Project().SetSelectedId(cable, TREE_INSTALLATION);
    EXPECT_FALSE(IsEnabled(frame, ID_ADD_FAVORITE));
    Project().SetSelectedId(consumer, TREE_INSTALLATION);
    ASSERT_TRUE(IsEnabled(frame, ID_ADD_FAVORITE));
    RunMenuCommand(frame, ID_ADD_FAVORITE);
    RunMenuCommand(frame, ID_ADD_FAVORITE);
    EXPECT_EQ(FavoritePartnumbers,
              CStringArray{Project().GetObject(consumer, TREE_INSTALLATION)->GetAssembly()->GetMainPartnumber()});
    EXPECT_FALSE(document.IsModified()) << "favourites are the user's, not the project's";
}

// The cabinet drawings and the cabinet tree each set the standard front plate their own way.
class SetStandardTest : public CatalogCommandsTest, public ::testing::WithParamInterface<int> {};

// Runs once for each view in the list at the end of the file. Each run goes through cancel,
// choose, undo and redo, comparing the default marks of the offered plates at each stage.
TEST_P(SetStandardTest, SettingTheStandardFrontPlateIsOneUndoStep)
{
    Show(GetParam());
    const int plate = FirstOfType(DEVTYPE_FRONT_PLATE, TREE_CABINET);
    ASSERT_GE(plate, 0);
    Project().SetSelectedId(FirstOfType(DEVTYPE_CABINET, TREE_CABINET), TREE_CABINET);
    EXPECT_FALSE(IsEnabled(frame, ID_SET_STANDARD)) << "only a front plate has a standard to set";
    Project().SetSelectedId(plate, TREE_CABINET);
    ASSERT_TRUE(IsEnabled(frame, ID_SET_STANDARD));
    const bool couldUndo = Project().CanUndo(TREE_CABINET);

    // Cancelled, nothing happens and no step is left.
    chosenIndex = 1000;
    // Index 1000 lies past the end of the offered list, so the dialog answers -1. The opening is
    // still recorded, which gives the test the list of plates to choose from.
    RunMenuCommand(frame, ID_SET_STANDARD);
    PumpEvents();
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_FALSE(offered.front().empty()) << "the plate's kind has standard material";
    EXPECT_EQ(Project().CanUndo(TREE_CABINET), couldUndo);
    EXPECT_FALSE(document.IsModified());

    chosenIndex = static_cast<int>(offered.front().size()) - 1;
    const int chosen = offered.front().back();
    // Reads the marks in the order of the first list offered, so the vectors taken before and
    // after the change can be compared position by position.
    const auto defaults = [&] {
        std::vector<std::string> values;
        for (const std::int32_t id : offered.front())
            values.push_back(CVoAssembly::Find(id)->GetProperty("FrontplateDefault"));
        return values;
    };
    const std::vector<std::string> before = defaults();
    // If the chosen plate were the default already, setting it would change nothing and the checks
    // below would prove nothing.
    ASSERT_NE(before.back(), "On") << "the last plate offered is not the default yet";
    RunMenuCommand(frame, ID_SET_STANDARD);
    PumpEvents();
    const std::vector<std::string> after = defaults();
    EXPECT_EQ(CVoAssembly::Find(chosen)->GetProperty("FrontplateDefault"), "On");
    EXPECT_EQ(std::count(after.begin(), after.end(), "On"), 2) << "one default for each of the two plate kinds";
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(Project().CanUndo(TREE_CABINET));

    // One Undo gives the old default plate back, one Redo the chosen one.
    RunMenuCommand(frame, ID_EDIT_UNDO);
    PumpEvents();
    EXPECT_EQ(defaults(), before);
    RunMenuCommand(frame, ID_EDIT_REDO);
    PumpEvents();
    EXPECT_EQ(defaults(), after);
    EXPECT_TRUE(prompts.Empty());
}

// The function at the end turns the view into a readable test name; without it the two runs would
// be told apart only by an index.
INSTANTIATE_TEST_SUITE_P(Views, SetStandardTest, ::testing::Values(VIEW_CABINET_DRAWINGS, VIEW_CABINET_TREE),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in such a
                             // name, hence no spaces.
                             return std::string(info.param == VIEW_CABINET_TREE ? "CabinetTree" : "CabinetDrawings");
                         });

}  // namespace
