/*
 * Tests how a calculation file becomes a panel, in three stages: the properties of one equipment
 * give a part record and a description, the equipment tree gives a new panel in a project, and the
 * command puts the result in place of the open project. The import tests load a fixture or a text
 * into a parser, then import it and look at the active panel, the part records and the recorded
 * prompts. Loading must come before importing, and an import after a failed load fails too.
 * Answers to dialogs and prompts are queued before the command runs, since it asks for them on its
 * way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "output/CalculationImport.h"
#include "resources/StringTable.h"
#include "support/CommaDecimalLocale.h"
#include "support/OpenedExampleTest.h"
#include "support/ProjectFixture.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(PLANTORA_FIXTURES) / "calculation";

// One row of the table below: the properties as the file gives them, then the complete record and
// description expected from them. The record is compared as a whole map, so a value too many fails
// just as a missing one does. The name becomes part of the test's name, so it must be unique and
// hold no blanks or punctuation.
struct PartCase {
    const char* name;
    std::map<std::string, std::string> properties;
    std::map<std::string, std::string> values;
    const char* description;
};

class CalculationPartTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(CalculationPartTest, PropertiesGiveTheRecordAndItsDescription)
{
    const PartCase& c = GetParam();
    const CalculationPart part = MakeCalculationPart(c.properties);
    EXPECT_EQ(part.values, c.values);
    EXPECT_EQ(part.strDescription, c.description);
    EXPECT_FALSE(part.unreadableCapacity.has_value());
}

// A breaking capacity that is no number gives no value and no piece of the description, rather
// than a capacity of 0 the calculation never gave; the text is kept for the report.
TEST(CalculationPart, AnUnreadableBreakingCapacityIsLeftEmpty)
{
    // The texts fail in different ways: no number, a unit alone, a wrong unit, two decimal points,
    // a minus sign, an exponent, digits after the unit and a number far too large. The trace names
    // the text that failed.
    for (const char* text : {"abc", "kA", "10 A", "1.2.3kA", "-6kA", "1e99", "10kA10", "99999999999kA"}) {
        SCOPED_TRACE(text);
        const CalculationPart part =
            MakeCalculationPart({{"UltimateBreakingCapacity", text}, {"TripUnitRating", "16"}});
        // The trip unit rating is there to show that a bad capacity costs only its own value: the
        // rated current stays in the record and 16A in the description.
        EXPECT_EQ(part.values, (std::map<std::string, std::string>{{"RatedCurrent", "16"}}));
        EXPECT_EQ(part.strDescription, "Undefined 16A");
        EXPECT_EQ(part.unreadableCapacity, std::optional<std::string>(text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CalculationPartTest,
    ::testing::Values(
        PartCase{"NothingIsUndefined", {}, {}, "Undefined"},
        PartCase{"AKnownKind", {{"BaseTagSymbol", "Contactor"}}, {{"DeviceType", "Contactor"}}, "Contactor"},
        PartCase{"BlackBoxItself", {{"BaseTagSymbol", "BlackBox"}}, {{"DeviceType", "BlackBox"}}, "BlackBox"},
        PartCase{"AKindAboveThePanelDevicesIsABlackBox",
                 {{"BaseTagSymbol", "ShortCircuit"}},
                 {{"DeviceType", "BlackBox"}},
                 "BlackBox"},
        PartCase{"AnUnknownNameIsABlackBox", {{"BaseTagSymbol", "Gadget"}}, {{"DeviceType", "BlackBox"}}, "BlackBox"},
        PartCase{"ProtectedPolesGiveTheNeutral",
                 {{"PoleNumber", "4"}, {"ProtectedPoleNumber", "4"}},
                 {{"NumberOfPoles", "3N"}},
                 "Undefined 3N"},
        PartCase{"OneProtectedPoleKeepsThePoleNumber",
                 {{"PoleNumber", "2"}, {"ProtectedPoleNumber", "1"}},
                 {{"NumberOfPoles", "2"}},
                 "Undefined 2"},
        PartCase{"TenKiloAmperes",
                 {{"UltimateBreakingCapacity", "10kA"}},
                 {{"BreakingCapacity", "10000"}},
                 "Undefined 10kA"},
        PartCase{"AFractionOfKiloAmperes",
                 {{"UltimateBreakingCapacity", "4.5kA"}},
                 {{"BreakingCapacity", "4500"}},
                 "Undefined 4.5kA"},
        PartCase{
            "PlainAmperes", {{"UltimateBreakingCapacity", "6000"}}, {{"BreakingCapacity", "6000"}}, "Undefined 6kA"},
        PartCase{"ABlankBetweenNumberAndUnit",
                 {{"UltimateBreakingCapacity", " 25 kA "}},
                 {{"BreakingCapacity", "25000"}},
                 "Undefined 25kA"},
        PartCase{"AnEmptyCapacityIsLeftOut", {{"UltimateBreakingCapacity", ""}}, {}, "Undefined"},
        PartCase{"ASensitivityInMilliamperes",
                 {{"EarthLeakageProtection", "1"},
                  {"EarthLeakageProtectionClass", "A"},
                  {"EarthLeakageProtectionSensitivity", "0.03"}},
                 {{"ResidualCurrentProtection", "RCCB"},
                  {"ResidualCurrentProtectionClass", "A"},
                  {"ResidualCurrentProtectionSensitivity", "0.03"}},
                 "Undefined RCCB A 30mA"},
        PartCase{"EmptyLeakageValuesAreLeftOut",
                 {{"EarthLeakageProtection", ""}, {"EarthLeakageProtectionSensitivity", ""}},
                 {},
                 "Undefined"},
        PartCase{"EveryPieceInItsOrder",
                 {{"EarthLeakageProtectionSensitivity", "0.3"},
                  {"TripUnitRating", "40"},
                  {"BaseTagSymbol", "CircuitBreaker"},
                  {"PoleNumber", "4"}},
                 {{"DeviceType", "CircuitBreaker"},
                  {"NumberOfPoles", "4"},
                  {"RatedCurrent", "40"},
                  {"ResidualCurrentProtectionSensitivity", "0.3"}},
                 "CircuitBreaker 4 40A 300mA"}),
    [](const auto& info) { return std::string(info.param.name); });

using CalculationPartLocaleTest = CommaDecimalLocaleTest;

// A decimal comma of the user's locale changes none of the numbers read.
TEST_F(CalculationPartLocaleTest, NumbersAreReadWithTheDecimalPointInAnyLocale)
{
    // Reading by the locale would stop at the point and take 4.5 as 4, giving 4000 instead of
    // 4500, and 0.03 as 0. The description is checked too, as writing 4.5 by the locale would put
    // a comma in it.
    const CalculationPart part =
        MakeCalculationPart({{"UltimateBreakingCapacity", "4.5kA"}, {"EarthLeakageProtectionSensitivity", "0.03"}});
    EXPECT_EQ(part.values.at("BreakingCapacity"), "4500");
    EXPECT_EQ(part.strDescription, "Undefined 4.5kA 30mA");
}

class CalculationImportTest : public ProjectFixture {
protected:
    CalculationImportTest() { project.AddInstallationPage(); }

    // The circuit tree by device names: "name(children)".
    static std::string TreeText(const CVoPanel& panel, const CVoNode& node)
    {
        // The node passed in is not printed itself, so the root of the tree leaves no trace in the
        // text. Siblings are separated by a blank and children follow in parentheses: a device A
        // with the children B and C, followed by D, gives "A(B C) D". A node whose id has no
        // component in the panel shows as "?".
        std::string text;
        for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
            const CVoNode& child = *node.GetChild(i);
            const CVoComponent* component = panel.GetComponent(child.GetID());
            text += (text.empty() ? "" : " ") + (component ? component->GetDeviceName() : std::string("?"));
            if (child.GetChildCount() > 0)
                text += "(" + TreeText(panel, child) + ")";
        }
        return text;
    }

    // The import makes the panel it adds the active one, which is how the tests reach it. The
    // panel belongs to the project, so the reference stays good after the parser is gone.
    const CVoPanel& ImportFixture(const char* name)
    {
        CVoAstrelCalculationParser parser;
        EXPECT_TRUE(parser.Import((kFixtures / name).string(), project));
        return *project.GetActivePanel();
    }

    // An unknown code makes at() throw, which fails the test at once, while operator[] would
    // quietly add an empty record to the project.
    const CVoEquipment& Record(const std::string& code) const { return *project.m_mapPartRecords.at(code); }

    RecordingPrompt prompts;
};

TEST_F(CalculationImportTest, TheEquipmentTreeBecomesANewPanel)
{
    const std::size_t panels = project.m_arrPanels.size();
    const CVoPanel& panel = ImportFixture("panel.xml");
    EXPECT_EQ(project.m_arrPanels.size(), panels + 1);
    EXPECT_EQ(panel.GetProperty("PanelPlacementFullAutomatic"), "Manuale");
    EXPECT_EQ(TreeText(panel, *panel.GetTreeRoot(TREE_CIRCUIT)), "-QG(-QF1 -QF2 -KM1 -U1) -X1");
    EXPECT_EQ(Record("QG-63").GetProperty("Description"), "CircuitBreaker 3N 63A 10kA");
    EXPECT_EQ(Record("QG-63").GetProperty("BreakingCapacity"), "10000");
    EXPECT_EQ(Record("RCBO-16").GetProperty("Description"), "CircuitBreaker 2 16A 4.5kA RCCB A 30mA");
    EXPECT_EQ(Record("#1").GetProperty("DeviceType"), "Contactor");
    EXPECT_EQ(Record("#2").GetProperty("DeviceType"), "BlackBox");
    EXPECT_EQ(Record("#3").GetProperty("Description"), "Undefined");
    // Two equipments of one code: one assembly, a component each.
    int rcbo = 0;
    // A set keeps an id once however often it is inserted, so two components with a single entry
    // here share their assembly.
    std::set<int> assemblies;
    for (const auto& [id, component] : panel.GetComponents())
        if (component->GetMainPartnumber() == "RCBO-16") {
            ++rcbo;
            assemblies.insert(component->GetAssemblyID());
        }
    EXPECT_EQ(rcbo, 2);
    EXPECT_EQ(assemblies.size(), 1u);
    ASSERT_EQ(prompts.Count(), 1u);
    // The whole text is compared, not searched, so this also shows that nothing else was reported
    // for the fixture.
    EXPECT_EQ(prompts.Texts()[0], LoadResString(IDS_CALCULATION_NAMES_KEPT));
}

// The rebuild after the import numbers devices by the project's annotation: numbering every
// device anew would replace the calculation's names, so the import keeps them through it and
// says so; a device without a name is still numbered.
TEST_F(CalculationImportTest, TheCalculationsNamesOutliveTheRebuild)
{
    // Only automatic annotation without the incremental setting would rename the devices, so only
    // there the import turns the incremental setting on and tells the user. In the other two cases
    // the setting keeps its value and no prompt appears.
    const struct {
        const char* name;
        const char* automatic;
        const char* incremental;
        const char* incrementalAfter;
        bool told;
    } cases[] = {
        {"EveryDeviceNumbered", "On", "Off", "On", true},
        {"AlreadyIncremental", "On", "On", "On", false},
        {"NoAutomaticAnnotation", "Off", "Off", "Off", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project and one prompt recorder. Prompts of the case before must go,
        // and both settings are written anew because the first case leaves the incremental one On.
        prompts.Clear();
        project.SetProperty("GeneralAutomaticAnnotation", c.automatic);
        project.SetProperty("GeneralIncrementalAnnotation", c.incremental);
        CVoAstrelCalculationParser parser;
        // Codes of the case's own: those of an earlier import belong to the project.
        const auto properties = [&c](const char* code, const char* rest) {
            return std::string("<Properties PartSet_Code='") + c.name + code + "' " + rest + "/>";
        };
        // QM holds Q1, which holds M1, and beside Q1 a second device with the same code but no
        // label. That last one is the device the annotation may number.
        const std::string text =
            "<P><Equipment><Node>" + properties("QM", "BaseTagSymbol='CircuitBreaker' Device_FunctionalLabel='QM'") +
            "<Node>" + properties("Q", "BaseTagSymbol='CircuitBreaker' Device_FunctionalLabel='Q1'") + "<Node>" +
            properties("M", "BaseTagSymbol='Contactor' Device_FunctionalLabel='M1'") + "</Node></Node><Node>" +
            properties("Q", "BaseTagSymbol='CircuitBreaker'") + "</Node></Node></Equipment></P>";
        ASSERT_TRUE(parser.LoadText(text, "calc.xml"));
        ASSERT_TRUE(parser.Import(project));
        // The rebuild is run explicitly, since a name could be right just after the import and
        // still be lost when the pages are next rebuilt.
        project.RebuildPages(TREE_PROJECT);
        const CVoPanel& panel = *project.GetActivePanel();
        const std::string tree = TreeText(panel, *panel.GetTreeRoot(TREE_CIRCUIT));
        // The expected start "QM(Q1(M1) " is 10 characters long, and what follows is the unnamed
        // device with the closing parenthesis.
        EXPECT_EQ(tree.substr(0, 10), "QM(Q1(M1) ") << tree;
        // substr throws when the start lies beyond the end of the text. The minimum turns a tree
        // that is too short into an empty rest, which the next check reports.
        const std::string unnamed = tree.substr(std::min<std::size_t>(tree.size(), 10));
        EXPECT_FALSE(unnamed.empty()) << tree;
        // The two sides must agree: with automatic annotation On no "?" may be left, and with it
        // Off the unnamed device must still show one.
        EXPECT_EQ(unnamed.find('?') == std::string::npos, std::string(c.automatic) == "On") << tree;
        EXPECT_EQ(project.GetProperty("GeneralIncrementalAnnotation"), c.incrementalAfter);
        EXPECT_EQ(prompts.Count(), c.told ? 1u : 0u);
        // EXPECT_EQ does not end the test, so the count is tested again before the first prompt is
        // read.
        if (c.told && prompts.Count() == 1) {
            EXPECT_EQ(prompts.Texts()[0], LoadResString(IDS_CALCULATION_NAMES_KEPT));
            EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Information);
        }
    }
}

// A capacity the import cannot read is reported once for all devices, each by its name or else
// its code, and the record has none.
TEST_F(CalculationImportTest, UnreadableCapacitiesAreReportedByDevice)
{
    // With this setting already On the import has no names message to give, so the one prompt
    // counted below is the report on capacities.
    project.SetProperty("GeneralIncrementalAnnotation", "On");
    CVoAstrelCalculationParser parser;
    // A has a label and is reported as -QF7, while C has none and is reported by its code. B is
    // readable, 6kA giving 6000, and must not be named in the report.
    ASSERT_TRUE(
        parser.LoadText("<P><Equipment><Node><Properties PartSet_Code='A' UltimateBreakingCapacity='tanti' "
                        "Device_FunctionalLabel='-QF7'/></Node><Node><Properties PartSet_Code='B' "
                        "UltimateBreakingCapacity='6kA'/></Node><Node><Properties PartSet_Code='C' "
                        "UltimateBreakingCapacity='?kA'/></Node></Equipment></P>",
                        "calc.xml"));
    ASSERT_TRUE(parser.Import(project));
    EXPECT_EQ(Record("A").GetProperty("BreakingCapacity"), "");
    EXPECT_EQ(Record("A").GetProperty("Description"), "Undefined");
    EXPECT_EQ(Record("B").GetProperty("BreakingCapacity"), "6000");
    // An unreadable capacity does not cost the device itself: A and C get their components like B.
    EXPECT_EQ(project.GetActivePanel()->GetComponents().size(), 3u);
    ASSERT_EQ(prompts.Count(), 1u);
    const std::string& text = prompts.Texts()[0];
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Warning);
    EXPECT_NE(text.find("-QF7: \"tanti\""), std::string::npos) << text;
    EXPECT_NE(text.find("C: \"?kA\""), std::string::npos) << text;
    EXPECT_EQ(text.find("B: "), std::string::npos) << text;
}

// An equipment without code is left out with all it would make; its nodes are still read, at
// the level of its own parent.
TEST_F(CalculationImportTest, AnEmptyCodeSkipsTheEquipmentButNotItsNodes)
{
    const CVoPanel& panel = ImportFixture("skipped.xml");
    EXPECT_EQ(project.m_mapPartRecords.count(""), 0u);
    EXPECT_EQ(panel.GetComponents().size(), 2u);
    // Both components stand directly below the root, so the nodes under the skipped equipment were
    // attached to its parent and not lost with it.
    EXPECT_EQ(panel.GetTreeRoot(TREE_CIRCUIT)->GetChildCount(), 2u);
}

// A code the project held before (the generic panel's part) is no equipment of the import: it is
// reported, and the project's record stays as it was.
TEST_F(CalculationImportTest, ACodeOfTheProjectIsRefusedAndReportedOnce)
{
    const std::string before = Record("P3").GetProperty("Description");
    CVoAstrelCalculationParser parser;
    // The file gives P3 before P1, yet the message is expected to list "P1, P3", so the refused
    // codes are reported in sorted order.
    ASSERT_TRUE(
        parser.LoadText("<P><Equipment><Node><Properties PartSet_Code='P3' BaseTagSymbol='Switch'/></Node>"
                        "<Node><Properties PartSet_Code='P1'/></Node></Equipment></P>",
                        "calc.xml"));
    // Refused codes do not make the import fail: it returns true and leaves an active panel, which
    // has no components here because both equipments were refused.
    EXPECT_TRUE(parser.Import(project));
    EXPECT_EQ(Record("P3").GetProperty("Description"), before);
    EXPECT_TRUE(project.GetActivePanel()->GetComponents().empty());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0].find("P1, P3"), std::string::npos) << prompts.Texts()[0];
}

// Nesting the panel's rules forbid (devices below an end terminal) leaves those devices at the
// top of the circuit tree, told in one message for all of them.
TEST_F(CalculationImportTest, MovesTheRulesRefuseAreReportedOnce)
{
    CVoAstrelCalculationParser parser;
    ASSERT_TRUE(
        parser.LoadText("<P><Equipment><Node><Properties PartSet_Code='X' BaseTagSymbol='EndTerminal' "
                        "Device_FunctionalLabel='-X1'/>"
                        "<Node><Properties PartSet_Code='S1' BaseTagSymbol='Switch' Device_FunctionalLabel='-S1'/>"
                        "</Node><Node><Properties PartSet_Code='S2' BaseTagSymbol='Switch' "
                        "Device_FunctionalLabel='-S2'/></Node></Node></Equipment></P>",
                        "calc.xml"));
    ASSERT_TRUE(parser.Import(project));
    const CVoPanel& panel = *project.GetActivePanel();
    // The switches keep the order of the file when they land beside the end terminal; no device is
    // dropped because its place was refused.
    EXPECT_EQ(TreeText(panel, *panel.GetTreeRoot(TREE_CIRCUIT)), "-X1 -S1 -S2");
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0].find("S1: "), std::string::npos) << prompts.Texts()[0];
    EXPECT_NE(prompts.Texts()[0].find("S2: "), std::string::npos) << prompts.Texts()[0];
}

// What is no calculation is refused before the project is touched, with where it breaks.
TEST_F(CalculationImportTest, ABrokenOrTooDeepFileChangesNothing)
{
    std::string deep;
    // The loops run from 0 to kMaxNesting inclusive, which makes one level more than allowed. As
    // many tags are closed as opened, so the depth is the only thing wrong with this text.
    for (int i = 0; i <= CVoAstrelCalculationParser::kMaxNesting; ++i)
        deep += "<Node><Properties BaseTagSymbol='Switch'/>";
    for (int i = 0; i <= CVoAstrelCalculationParser::kMaxNesting; ++i)
        deep += "</Node>";
    // The last field is a piece the message must contain. The unclosed text has three lines and
    // ends on the third, hence "riga 3".
    const struct {
        const char* name;
        std::string text;
        const char* reported;
    } cases[] = {
        {"unclosed", "<Project>\n<Equipment>\n<Node>", "riga 3"},
        {"empty", "", "XML"},
        {"deep", "<P><Equipment>" + deep + "</Equipment></P>", "64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        const std::size_t panels = project.m_arrPanels.size();
        CVoAstrelCalculationParser parser;
        EXPECT_FALSE(parser.LoadText(c.text, "calc.xml"));
        // Importing after the failed load must also return false without a prompt of its own, as
        // the count of one below covers both calls.
        EXPECT_FALSE(parser.Import(project));
        EXPECT_EQ(project.m_arrPanels.size(), panels);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_NE(prompts.Texts()[0].find(c.reported), std::string::npos) << prompts.Texts()[0];
    }
}

TEST_F(CalculationImportTest, WithoutTheGenericPanelNothingIsImportedAndTheUserIsTold)
{
    // Reading the file does not need the generic panel, so Load still succeeds and the import is
    // what fails. It must do so before it adds a panel or part records, or the project would be
    // left half changed.
    project.m_mapAssemblies.erase(kPanelAssembly);
    CVoAstrelCalculationParser parser;
    ASSERT_TRUE(parser.Load((kFixtures / "panel.xml").string()));
    EXPECT_FALSE(parser.Import(project));
    EXPECT_TRUE(project.m_arrPanels.empty());
    EXPECT_EQ(project.m_mapPartRecords.count("QG-63"), 0u);
    EXPECT_EQ(prompts.Count(), 1u);
}

class CalculationImportCommandTest : public OpenedExampleTest {
protected:
    CalculationImportCommandTest() : OpenedExampleTest("calculation-command") {}
};

// The command chooses and reads the file before the open project is given up: a cancelled
// dialog, a broken file or Cancel at the save question keep it as it was, unmodified.
TEST_F(CalculationImportCommandTest, TheOpenProjectStaysUntilTheFileIsReadAndTheUserAgrees)
{
    ASSERT_TRUE(opened);
    CVoDoc& document = *m_pDocument;
    const fs::path path = document.GetPathName();
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    const std::size_t panels = Project().m_arrPanels.size();
    // The lambda asks for the project anew at each call and compares it with the values saved
    // above, so a project exchanged by the command would be noticed.
    const auto unchanged = [&] {
        EXPECT_EQ(document.GetPathName(), path);
        EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects);
        EXPECT_EQ(Project().m_arrPanels.size(), panels);
    };
    const fs::path broken = m_output / "broken.xml";
    // The temporary stream is destroyed at the end of this statement, which closes the file, so
    // the text is on disk before the command reads it.
    std::ofstream(broken) << "<Project>\n<Equipment>";
    // The empty optional is a cancelled dialog, which must stay silent. The second answer chooses
    // the broken file, so the two runs together make one prompt.
    for (const std::optional<fs::path>& answer : {std::optional<fs::path>(), std::optional<fs::path>(broken)}) {
        window.QueueDialogAnswer(answer);
        RunCalculationImport(document);
        unchanged();
        EXPECT_FALSE(document.IsModified());
    }
    ASSERT_EQ(prompts.Count(), 1u) << "the broken file, with where it breaks";
    EXPECT_NE(prompts.Texts()[0].find("riga 2"), std::string::npos) << prompts.Texts()[0];
    ASSERT_EQ(window.dialogs.size(), 2u);
    EXPECT_TRUE(window.dialogs[0].bOpen);

    // The save question comes only for a modified document, so the flag is set by hand. The answer
    // Cancel is queued first because the command asks after the file has been read.
    document.SetModifiedFlag();
    prompts.Clear();
    prompts.QueueAnswer(PromptAnswer::Cancel);
    window.QueueDialogAnswer(kFixtures / "panel.xml");
    RunCalculationImport(document);
    EXPECT_EQ(prompts.Count(), 1u) << "the save question";
    unchanged();

    // Agreed, a new project takes the calculation as its new panel, modified and untitled.
    prompts.QueueAnswer(PromptAnswer::No);
    window.QueueDialogAnswer(kFixtures / "panel.xml");
    RunCalculationImport(document);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetTitle(), LoadResString(IDS_UNTITLED));
    ASSERT_NE(Project().GetActivePanel(), nullptr);
    // The six components are the devices of the fixture's tree: -QG with its four children, and
    // -X1 beside it.
    EXPECT_EQ(Project().GetActivePanel()->GetComponents().size(), 6u);
    EXPECT_EQ(Project().m_mapPartRecords.count("QG-63"), 1u);
    // The prompts were not cleared after the cancelled run, so its save question still counts,
    // followed by the one answered No and the message on the names.
    ASSERT_EQ(prompts.Count(), 3u) << "two save questions, then the names kept";
    EXPECT_EQ(prompts.Texts().back(), LoadResString(IDS_CALCULATION_NAMES_KEPT));
}

}  // namespace
