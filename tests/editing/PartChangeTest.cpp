/*
 * Runs the two commands that change the part of selected objects, with scripted catalog dialogs
 * and queued prompt answers in place of a user. The selection is turned into a request to the
 * dialog, the dialog answers with an assembly or a list of additives, and a question may settle
 * whether other objects with the same part follow. The tests then compare the objects' assembly
 * ids, the undo state and what the dialogs were asked. Dialogs, answers and selection must be in
 * place before a command runs, since it asks during the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "catalog/CatalogDialogs.h"
#include "editing/PartChange.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"

namespace {

// The catalog dialogs as a user answers them: the parts database chooses one assembly, the
// additives dialog one list; each remembers what it was asked.
struct ScriptedDialogs {
    // The default is the answer of a cancelled dialog, so a test that sets nothing runs the cancel
    // path.
    int nChosenAssembly = -1;
    // No value means the dialog is cancelled; an empty list would be a confirmed choice of no
    // additives.
    std::optional<CStringArray> additives;
    std::vector<PartsDatabaseRequest> databaseRequests;
    // The list as the dialog received it, copied before the answer overwrites it.
    std::vector<CStringArray> additiveStarts;

    // The returned functions keep a pointer to this object, so it must stay in place and outlive
    // them.
    CatalogDialogs Make()
    {
        CatalogDialogs dialogs;
        dialogs.partsDatabase = [this](CVoProject&, const PartsDatabaseRequest& request) {
            databaseRequests.push_back(request);
            return nChosenAssembly;
        };
        dialogs.additives = [this](int, const std::string&, CStringArray& parts) {
            additiveStarts.push_back(parts);
            if (!additives)
                return false;
            parts = *additives;
            return true;
        };
        return dialogs;
    }
};

class PartChangeTest : public ProjectFixture {
protected:
    static constexpr std::uint16_t kOtherSocket = 20;

    PartChangeTest()
    {
        Kind(kOtherSocket, DEVTYPE_CONSUMER, {{"DeviceGroup", "SocketOutlet"}, {"Description", "Schuko"}});
        // The spaces are deliberate: the database filter is expected to hold the trimmed "Sandor".
        project.SetProperty("GeneralInstallationManufacturer", "  Sandor ");
        project.AddInstallationPage();
        // Three objects share the socket assembly and the fourth is the only user of its own,
        // which gives one selection that raises the question and one that doesn't.
        for (std::uint16_t id : {40, 41, 42})
            AddObject(id, kSocketAssembly);
        AddObject(43, kLuminaireAssembly);
        project.RebuildPages(TREE_INSTALLATION);
    }

    // Ids in the order of objects 40 to 43; the untouched fixture gives 1, 1, 1, 2.
    std::vector<int> Assemblies() const
    {
        std::vector<int> ids;
        for (std::uint16_t id : {40, 41, 42, 43})
            ids.push_back(ObjectAt(id).GetAssemblyID());
        return ids;
    }

    // Declared before the override on purpose: members are built in this order and destroyed in
    // reverse, so the script exists when Make binds to it and is still there when the override
    // ends.
    ScriptedDialogs script;
    ScopedOverride<CatalogDialogs> dialogs{SetCatalogDialogs, script.Make()};
    RecordingPrompt prompts;
};

// One selection and answer, with the assembly ids expected afterwards in the order of
// Assemblies(). bChanged stands for the command's result, the undo step and the document's
// modified flag, which must all agree.
struct AnswerCase {
    const char* name;
    int nSelected;
    std::optional<PromptAnswer> answer;  // none: no question may be asked
    std::vector<int> assemblies;
    bool bChanged;
};

class PartChangeAnswerTest : public PartChangeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PartChangeAnswerTest, TheAnswerDecidesWhichObjectsTakeThePart)
{
    const AnswerCase& c = GetParam();
    script.nChosenAssembly = kOtherSocket;
    project.SetSelectedId(c.nSelected, TREE_INSTALLATION);
    if (c.answer)
        prompts.QueueAnswer(*c.answer);
    EXPECT_EQ(RunChangePartNumber(document, TREE_INSTALLATION), c.bChanged);
    EXPECT_EQ(prompts.Count(), c.answer ? 1u : 0u);
    EXPECT_EQ(Assemblies(), c.assemblies);
    EXPECT_EQ(project.CanUndo(TREE_INSTALLATION), c.bChanged) << "one undo step, none when cancelled";
    EXPECT_EQ(document.IsModified(), c.bChanged);
    // A single Undo has to restore every object, including the three that the Yes answer changed
    // together.
    if (c.bChanged) {
        project.Undo(TREE_INSTALLATION);
        EXPECT_EQ(Assemblies(), (std::vector<int>{1, 1, 1, 2}));
    }
}

// Object 43 is alone on assembly 2, so it changes without a question. Object 41 shares assembly 1
// with 40 and 42: Yes gives 20 to all three, No to 41 alone, and Cancel leaves every id as it was.
INSTANTIATE_TEST_SUITE_P(
    Answers, PartChangeAnswerTest,
    ::testing::Values(AnswerCase{"OneUserAsksNothing", 43, std::nullopt, {1, 1, 1, 20}, true},
                      AnswerCase{"YesChangesAll", 41, PromptAnswer::Yes, {20, 20, 20, 2}, true},
                      AnswerCase{"NoChangesTheSelected", 41, PromptAnswer::No, {1, 20, 1, 2}, true},
                      AnswerCase{"CancelChangesNothing", 41, PromptAnswer::Cancel, {1, 1, 1, 2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The database opens on parts like the selected one: its kind, group and maker, the project's
// maker where the object names none, and its own part preselected.
TEST_F(PartChangeTest, TheDatabaseOpensOnPartsLikeTheSelectedOne)
{
    project.SetSelectedId(40, TREE_INSTALLATION);
    EXPECT_FALSE(RunChangePartNumber(document, TREE_INSTALLATION)) << "the dialog cancelled";
    ASSERT_EQ(script.databaseRequests.size(), 1u);
    const PartsDatabaseQuery& query = script.databaseRequests[0].query;
    EXPECT_TRUE(query.bChangeMode);
    EXPECT_EQ(query.scope, DEVCLASS_INSTALLATION_DEVICE);
    EXPECT_EQ(query.strPresetPartnumber, "P1");
    const std::map<std::string, std::string> expected = {
        {"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"Partnumber", "P1"}, {"Manufacturer", "Sandor"}};
    EXPECT_EQ(query.filters, expected);
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(PartChangeTest, AMultipleSelectionTakesThePartWithoutAQuestion)
{
    // The multiple selection is set first, and the toggles then add the single objects to it.
    project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_INSTALLATION);
    project.ToggleSelected(40, TREE_INSTALLATION);
    project.ToggleSelected(43, TREE_INSTALLATION);
    script.nChosenAssembly = kOtherSocket;
    EXPECT_TRUE(RunChangePartNumber(document, TREE_INSTALLATION));
    // Object 40 shares its assembly with 41 and 42, yet these keep it: the selection itself says
    // which objects change.
    EXPECT_EQ(Assemblies(), (std::vector<int>{20, 1, 1, 20}));
    EXPECT_EQ(prompts.Count(), 0u);
    ASSERT_EQ(script.databaseRequests.size(), 1u);
    // A filter is kept only where the selected objects agree. The group differs between socket and
    // luminaire, while the maker is the same for both.
    EXPECT_EQ(script.databaseRequests[0].query.filters.count("DeviceGroup"), 0u) << "the objects differ in it";
    EXPECT_EQ(script.databaseRequests[0].query.filters.at("Manufacturer"), "Sandor");
}

// The additives make a new assembly of the main part and the catalog parts chosen, nothing else
// of the old one; a part the catalog lacks is left out.
TEST_F(PartChangeTest, AdditivesMakeANewAssemblyOfTheMainPartAndTheKnownAdditives)
{
    // The catalog starts empty for this test, so "COVER" is its only part and "GONE" is certain to
    // be unknown.
    ScopedOverride catalog(PartsCatalogMap, {});
    auto cover = std::make_unique<CVoEquipment>();
    cover->SetPartnumber("COVER");
    cover->SetProperty("DeviceType", "InstallationAccessory");
    PartsCatalogMap["COVER"] = std::move(cover);
    // Set on the shared old assembly to prove that the new one doesn't inherit it.
    project.m_mapAssemblies.at(kSocketAssembly)->SetProperty("Comment", "old override");
    script.additives = CStringArray{"COVER", "GONE"};
    project.SetSelectedId(42, TREE_INSTALLATION);
    // The socket assembly has other users, so the command asks; No keeps the change to object 42,
    // and 41 stays on the old assembly.
    prompts.QueueAnswer(PromptAnswer::No);
    EXPECT_TRUE(RunConfigureAdditionalCodes(document, TREE_INSTALLATION));
    ASSERT_EQ(script.additiveStarts.size(), 1u);
    EXPECT_TRUE(script.additiveStarts[0].empty());
    const CVoAssembly* made = ObjectAt(42).GetAssembly();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPartnumbers(), (CStringArray{"P1", "COVER"}));
    EXPECT_FALSE(made->HasOwnProperty("Comment"));
    EXPECT_EQ(ObjectAt(41).GetAssemblyID(), kSocketAssembly);
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));

    // Without a list the dialog cancels, but it still records its start: "COVER" from the first
    // run, without the main part "P1", which is no additive.
    script.additives.reset();
    EXPECT_FALSE(RunConfigureAdditionalCodes(document, TREE_INSTALLATION)) << "the dialog cancelled";
    ASSERT_EQ(script.additiveStarts.size(), 2u);
    EXPECT_EQ(script.additiveStarts[1], (CStringArray{"COVER"}));
}

// The database opens with the additives of the object's assembly chosen, so that the part the
// user picks comes with them as the dialog registers it; an assembly of one part opens with none.
TEST_F(PartChangeTest, AChangedPartKeepsTheAdditivesOfTheOldOne)
{
    ScopedOverride catalog(PartsCatalogMap, {});
    for (const char* partnumber : {"MCB10", "MCB16", "AUX", "LOCK"}) {
        auto record = std::make_unique<CVoEquipment>();
        record->SetPartnumber(partnumber);
        // The two names beginning with M become breakers and the others accessories.
        record->SetProperty("DeviceType", partnumber[0] == 'M' ? "CircuitBreaker" : "PanelAccessory");
        PartsCatalogMap[partnumber] = std::move(record);
    }
    // Two breakers to compare: 22 has no additives, while 24 gets two besides its main part.
    Kind(22, DEVTYPE_CIRCUIT_BREAKER);
    CVoAssembly& fitted = Kind(24, DEVTYPE_CIRCUIT_BREAKER);
    fitted.AddPartnumber("AUX");
    fitted.AddPartnumber("LOCK");
    project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
    project.m_nActivePanel = 0;
    CVoPanel& panel = *project.GetActivePanel();
    // As the dialog's OK does: the chosen row's part with the additives chosen.
    CatalogDialogs answering = script.Make();
    // Registers the new assembly in the open project and returns its id as the dialog's answer, so
    // the additives reach the result only if the request carried them.
    answering.partsDatabase = [this](CVoProject& open, const PartsDatabaseRequest& request) {
        script.databaseRequests.push_back(request);
        return CreateAssemblyFromCatalog("MCB16", request.additives, open);
    };
    // Takes the place of the fixture's dialogs until the end of this test.
    ScopedOverride<CatalogDialogs> installed{SetCatalogDialogs, std::move(answering)};

    // The same circuit components are selected through either tree, and the additives must come
    // along in both.
    for (const TreeType tree : {TREE_CIRCUIT, TREE_CABINET}) {
        SCOPED_TRACE(tree);
        // Cleared so that the indexes 0 and 1 below mean this pass's two requests.
        script.databaseRequests.clear();
        // New components for each pass, as the first pass has already changed the parts of its
        // own.
        const int plain = panel.AddComponent(22, TREE_CIRCUIT)->GetID();
        const int withAdditives = panel.AddComponent(24, TREE_CIRCUIT)->GetID();
        project.SetSelectedId(withAdditives, tree);
        EXPECT_TRUE(RunChangePartNumber(document, tree));
        ASSERT_EQ(script.databaseRequests.size(), 1u);
        EXPECT_EQ(script.databaseRequests[0].additives, (CStringArray{"AUX", "LOCK"}));
        const CVoAssembly* changed = panel.GetComponent(static_cast<std::uint16_t>(withAdditives))->GetAssembly();
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->GetPartnumbers(), (CStringArray{"MCB16", "AUX", "LOCK"}));

        project.SetSelectedId(plain, tree);
        EXPECT_TRUE(RunChangePartNumber(document, tree));
        ASSERT_EQ(script.databaseRequests.size(), 2u);
        EXPECT_TRUE(script.databaseRequests[1].additives.empty());
    }
}

// An output stands for its circuit's cable: it takes the chosen cable's four values, alone or in
// a selection, and the other selected objects keep their part.
TEST_F(PartChangeTest, OutputsTakeTheFourValuesOfTheChosenCable)
{
    Kind(21, DEVTYPE_OUTPUT);
    Kind(22, DEVTYPE_CIRCUIT_BREAKER);
    Kind(23, DEVTYPE_CABLE,
         {{"CableType", "FG16"},
          {"CableCode", "FG16OR16"},
          {"NumberOfCores", "3"},
          {"SizeOfCores", "2.5"},
          {"Material", "Cu"}});
    project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
    project.m_nActivePanel = 0;
    CVoPanel& panel = *project.GetActivePanel();
    const int breaker = panel.AddComponent(22, TREE_CIRCUIT)->GetID();
    std::vector<int> outputs;
    for (int i = 0; i < 2; ++i)
        outputs.push_back(panel.AddComponent(21, TREE_CIRCUIT)->GetID());
    // The answer is the cable assembly, whose values are copied to an output instead of its id
    // being assigned.
    script.nChosenAssembly = 23;

    project.SetSelectedId(outputs[0], TREE_CIRCUIT);
    EXPECT_TRUE(RunChangePartNumber(document, TREE_CIRCUIT));
    ASSERT_EQ(script.databaseRequests.size(), 1u);
    // The request asks for cables although the selected object is an output, and it carries no
    // maker filter.
    EXPECT_EQ(script.databaseRequests[0].query.filters.at("DeviceType"), "Cable");
    EXPECT_EQ(script.databaseRequests[0].query.filters.count("Manufacturer"), 0u);
    EXPECT_EQ(panel.GetComponent(outputs[0])->GetProperty("CableCode"), "FG16OR16");
    // The other output shares the same assembly but stays empty, and no question is asked about
    // it.
    EXPECT_EQ(panel.GetComponent(outputs[1])->GetProperty("CableCode"), "");

    // A mixed selection of the still empty output and a breaker: only the output can take anything
    // from a cable.
    project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_CIRCUIT);
    for (int id : {outputs[1], breaker})
        project.ToggleSelected(id, TREE_CIRCUIT);
    EXPECT_TRUE(RunChangePartNumber(document, TREE_CIRCUIT));
    const CVoComponent& output = *panel.GetComponent(outputs[1]);
    EXPECT_EQ(output.GetProperty("CableType"), "FG16");
    EXPECT_EQ(output.GetProperty("CableCode"), "FG16OR16");
    EXPECT_EQ(output.GetProperty("NumberOfCores"), "3");
    EXPECT_EQ(output.GetProperty("SizeOfCores"), "2.5");
    // Both objects keep their assemblies, 21 and 22; the cable shows only in the output's own
    // properties.
    EXPECT_EQ(output.GetAssemblyID(), 21);
    EXPECT_EQ(panel.GetComponent(breaker)->GetAssemblyID(), 22);
    EXPECT_EQ(prompts.Count(), 0u);
}

}  // namespace
