#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "engineering/DesignRuleCheck.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/DialogHost.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/GoldenImage.h"
#include "support/OpenedExampleTest.h"
#include "support/PanelComponents.h"
#include "support/RenderSheet.h"
#include "support/ScopedResString.h"

namespace {

// The user in front of the report dialog: reads what it shows and closes it.
class ReportReader : public IDialogHost {
public:
    explicit ReportReader(std::vector<std::vector<std::string>>& shown) : m_shown(shown) {}
    void ShowDesignRuleReport(const std::vector<std::string>& arrLines) override { m_shown.push_back(arrLines); }

private:
    std::vector<std::vector<std::string>>& m_shown;
};

class ExamplePanelEngineeringTest : public OpenedExampleTest {
protected:
    ExamplePanelEngineeringTest() : OpenedExampleTest("example-panel-engineering") {}

    CVoPanel& Panel() { return *Project().GetActivePanel(); }

    // The circuit tree as the device kinds and sizes a planner reads off it, one node a line,
    // indented by depth.
    std::string TreeText()
    {
        std::string text;
        const CVoPanel& panel = Panel();
        const auto walk = [&](const auto& self, const CVoNode& node, int depth) -> void {
            for (const auto& child : node.GetChildren()) {
                const CVoComponent* component = child->GetComponent(panel.GetComponents());
                text += std::string(static_cast<std::size_t>(depth) * 2, ' ');
                if (component == nullptr) {
                    text += "?\n";
                    continue;
                }
                text += DeviceTypeToName(component->GetDeviceType()) + " " + component->GetMainPartnumber();
                if (component->GetDeviceType() == DEVTYPE_OUTPUT)
                    text += " " + component->GetDeviceName() + " " + component->GetProperty("Current") + " " +
                            component->GetProperty("NumberOfCores") + " cores";
                else
                    text +=
                        " " + component->GetProperty("RatedCurrent") + "A " + component->GetProperty("NumberOfPoles");
                text += "\n";
                self(self, *child, depth + 1);
            }
        };
        walk(walk, *panel.GetTreeRoot(TREE_CIRCUIT), 0);
        return text;
    }

    std::vector<std::vector<std::string>> shownReports;
    ScopedOverride<std::unique_ptr<IDialogHost>> m_host{SetDialogHost, std::make_unique<ReportReader>(shownReports)};
};

// The flat's panel summed up on a sheet of its own, as a planner hands it to the electrician.
TEST_F(ExamplePanelEngineeringTest, ThePowerTableOfThePanelOnAnInstallationPage)
{
    ASSERT_TRUE(opened);
    for (const char* name : {"powertablemain", "powertablesocketoutlet", "powertablelamp", "powertableswitch"})
        EXPECT_TRUE(SymbolMap.contains(name)) << name << " is bundled";
    CVoProject& project = Project();
    project.SetProperty("Date", CVoProject::FormatDate(2027, 1, 1));
    project.AddInstallationPage();
    project.m_nCurrentInstallationPage = project.GetInstallationPageCount() - 1;
    CVoPaper& page = *project.GetCurrentInstallationPage();
    const std::size_t before = page.GetObjectCount();
    ASSERT_TRUE(project.InsertPowerTable());
    EXPECT_EQ(page.GetObjectCount(), before + 1);
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    project.RebuildPages(TREE_INSTALLATION);
    ExpectMatchesGolden(render_sheet::RenderImage(page, 1600, 1200), "example-project-power-table", "output");
}

// On the day area's plan the table goes beside the drawing, to its right and level with its top,
// and covers none of it.
TEST_F(ExamplePanelEngineeringTest, ThePowerTableOnAPlanStandsBesideTheDrawing)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    project.SetProperty("Date", CVoProject::FormatDate(2027, 1, 1));
    project.m_nCurrentInstallationPage = 0;
    CVoPaper& page = *project.GetCurrentInstallationPage();
    ASSERT_FALSE(page.GetContentExtents().IsRectNull());
    const std::size_t before = page.GetObjectCount();
    ASSERT_TRUE(project.InsertPowerTable());
    ASSERT_EQ(page.GetObjectCount(), before + 1);
    // The page fitted itself to the table and the drawing, which moved together.
    CRect table;
    CRect drawing;
    for (const auto& object : page.GetObjects()) {
        if (object->GetDataID() == DATAID_TITLE_BLOCK || object->GetKind() == KIND_LEGEND)
            continue;
        CRect rect = object->GetBoundingRect();
        rect.NormalizeRect();
        if (object->GetComponentID() == project.GetSelectedId(TREE_INSTALLATION))
            table = rect;
        else
            drawing = drawing.IsRectNull()
                          ? rect
                          : CRect(std::min(drawing.left, rect.left), std::min(drawing.top, rect.top),
                                  std::max(drawing.right, rect.right), std::max(drawing.bottom, rect.bottom));
    }
    ASSERT_FALSE(table.IsRectNull());
    EXPECT_GT(table.left, drawing.right) << "the table covers none of the drawing";
    EXPECT_EQ(table.bottom, drawing.bottom) << "its upper edge is level with the drawing's";
    EXPECT_GE(page.GetPageSize().cx, table.right) << "the page holds it";
    project.RebuildPages(TREE_INSTALLATION);
    ExpectMatchesGolden(render_sheet::RenderImage(page, 1600, 1200), "example-power-table-beside-plan", "output");
}

// What the wizard leaves of the panel besides the circuit tree: cabinet tree, placement and the
// cabinet parts among the standard material.
struct PanelState {
    std::string tree;
    std::string cabinets;
    std::string placement;
    std::size_t components = 0;
    std::vector<std::uint16_t> material;
    bool operator==(const PanelState&) const = default;
};

class PanelWizardTest : public ExamplePanelEngineeringTest {
protected:
    PanelState State()
    {
        CVoPanel& panel = Panel();
        std::string cabinets;
        for (const auto& child : panel.GetTreeRoot(TREE_CABINET)->GetChildren())
            cabinets += std::to_string(child->GetID()) + " ";
        return {TreeText(),
                cabinets,
                panel.GetProperty(kPlacementModeKey) + "/" + panel.GetProperty(kPlacementOrderKey),
                panel.GetComponents().size(),
                {panel.GetStandardMaterial().begin(), panel.GetStandardMaterial().end()}};
    }

    // The wizard as the command runs it, confirmed, for the maker.
    void RunWizard(const std::string& strManufacturer)
    {
        Project().SetProperty("GeneralPanelManufacturer", " " + strManufacturer + " ");
        prompts.QueueAnswer(PromptAnswer::Ok);
        ASSERT_TRUE(Project().RunPanelWizard());
    }

    int CountOf(DeviceType type)
    {
        return static_cast<int>(
            std::count_if(Panel().GetComponents().begin(), Panel().GetComponents().end(),
                          [type](const auto& entry) { return entry.second->GetDeviceType() == type; }));
    }
};

// A main device, then one breaker of the maker per output, sized by its current and its cores;
// the maker's cabinets lay the panel out at the next rebuild.
TEST_F(PanelWizardTest, RebuildsTheExamplePanelFromItsOutputsWithTheMakersDevices)
{
    ASSERT_TRUE(opened);
    RunWizard("Mirelli");
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Entries()[0].text.ends_with("\n\n" + LoadResString(IDS_ASK_RESET_CABINET_LAYOUT)));
    EXPECT_EQ(prompts.Entries()[0].buttons, PromptButtons::OkCancel);
    const std::string tree = TreeText();
    ExpectMatchesGoldenText("golden/example-panel-wizard-tree.txt", tree);
    EXPECT_EQ(CountOf(DEVTYPE_OUTPUT), 12);
    EXPECT_EQ(CountOf(DEVTYPE_CABINET), 0);
    // The new devices wait at the cabinet tree's root for the layout.
    for (const auto& child : Panel().GetTreeRoot(TREE_CABINET)->GetChildren())
        EXPECT_FALSE(child->IsCabinetPart(Panel().GetComponents())) << child->GetID();
    EXPECT_EQ(Panel().GetProperty(kPlacementModeKey), LoadResString(IDS_PLACEMENT_AUTOMATIC));
    EXPECT_EQ(Panel().GetProperty(kPlacementOrderKey), LoadResString(IDS_ORDER_BY_CIRCUIT));
    CStringArray cabinets;
    FindCabinetsOfManufacturer("Mirelli", cabinets);
    ASSERT_FALSE(cabinets.empty());
    std::set<std::string> material;
    for (const std::uint16_t id : Panel().GetStandardMaterial()) {
        const CVoAssembly* assembly = ProjectAssemblies->at(id).get();
        if (assembly->GetDeviceType() == DEVTYPE_CABINET)
            material.insert(assembly->GetMainPartnumber());
    }
    EXPECT_EQ(material, std::set<std::string>(cabinets.begin(), cabinets.end()));

    Project().RebuildPages(TREE_PROJECT);
    EXPECT_GE(CountOf(DEVTYPE_CABINET), 1) << "laid out in the maker's cabinets";
    EXPECT_EQ(TreeText(), tree) << "the layout leaves the circuits as the wizard made them";
    EXPECT_FALSE(Panel().GetCircuitPages().empty());

    // Run again on its own result, the wizard gives the same panel.
    RunWizard("Mirelli");
    EXPECT_EQ(TreeText(), tree);
}

struct ProtectionCase {
    const char* name;
    const char* manufacturer;  // null: the example's own
    bool bCatalogParts;
};

class WizardProtectionTest : public PanelWizardTest, public ::testing::WithParamInterface<ProtectionCase> {};

// The rebuilt panel keeps its protection: a main device that guards every circuit against
// residual current, and below it, for each output, a breaker that carries the output's current,
// the maker's or, where the maker has none, the generic one rated for it. The question says which
// before anything changes.
TEST_P(WizardProtectionTest, TheRebuiltPanelKeepsResidualCurrentProtectionAndEachCircuitsCurrent)
{
    ASSERT_TRUE(opened);
    const ProtectionCase& c = GetParam();
    EXPECT_EQ(Project().GetProperty("GeneralPanelManufacturer"), "Mirelli") << "the example names its panel maker";
    std::map<int, double> currents;
    std::vector<CVoComponent*> before;
    Panel().CollectOutputs(before);
    for (const CVoComponent* output : before)
        currents[Panel().GetComponentId(output)] = output->GetCurrent();
    ASSERT_EQ(currents.size(), 12u);

    if (c.manufacturer != nullptr)
        Project().SetProperty("GeneralPanelManufacturer", c.manufacturer);
    prompts.QueueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(Project().RunPanelWizard());

    const auto& roots = Panel().GetTreeRoot(TREE_CIRCUIT)->GetChildren();
    ASSERT_EQ(roots.size(), 1u);
    const CVoComponent* main = roots.front()->GetComponent(Panel().GetComponents());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetProperty("ResidualCurrentProtection"), "RCCB");
    EXPECT_EQ(main->IsGenericPart(), !c.bCatalogParts);
    ASSERT_EQ(roots.front()->GetChildCount(), currents.size());
    std::map<std::string, int> kinds;
    for (const auto& child : roots.front()->GetChildren()) {
        const CVoComponent* breaker = child->GetComponent(Panel().GetComponents());
        ASSERT_NE(breaker, nullptr);
        ASSERT_EQ(child->GetChildCount(), 1u);
        const int output = child->GetChildren().front()->GetID();
        ASSERT_EQ(currents.count(output), 1u);
        const double current = currents.at(output);
        SCOPED_TRACE(Panel().GetComponent(static_cast<std::uint16_t>(output))->GetDeviceName());
        EXPECT_EQ(Panel().GetComponent(static_cast<std::uint16_t>(output))->GetCurrent(), current);
        EXPECT_EQ(breaker->GetDeviceType(), DEVTYPE_CIRCUIT_BREAKER);
        EXPECT_EQ(breaker->IsGenericPart(), !c.bCatalogParts);
        EXPECT_GE(breaker->GetRatedCurrent(), current);
        if (c.bCatalogParts)
            EXPECT_EQ(breaker->GetProperty("Manufacturer"), "Mirelli");
        else
            EXPECT_EQ(breaker->GetRatedCurrent(), static_cast<int>(std::ceil(current)));
        ++kinds[breaker->GetMainPartnumber() + " " + breaker->GetProperty("RatedCurrent")];
    }

    // The question named the main device and, for each kind of breaker, how many outputs get one.
    ASSERT_EQ(prompts.Count(), 1u);
    const std::string& question = prompts.Entries()[0].text;
    EXPECT_TRUE(question.ends_with("\n\n" + LoadResString(IDS_ASK_RESET_CABINET_LAYOUT))) << question;
    // A generic part goes by the description of its record, which names no values of its own.
    const auto recordDescription = [](const CVoComponent& device) {
        return ProjectPartRecords->at(device.GetMainPartnumber())->GetProperty("Description");
    };
    const std::string mainText = c.bCatalogParts
                                     ? main->GetProperty("Description") + " (" + main->GetMainPartnumber() + ")"
                                     : LoadResString(IDS_WIZARD_GENERIC_RESIDUAL, {recordDescription(*main)});
    EXPECT_NE(question.find(mainText), std::string::npos) << question;
    std::size_t lines = 0;
    for (std::size_t at = question.find(" × "); at != std::string::npos; at = question.find(" × ", at + 1))
        ++lines;
    EXPECT_EQ(lines, kinds.size()) << question;
    for (const auto& child : roots.front()->GetChildren()) {
        const CVoComponent* breaker = child->GetComponent(Panel().GetComponents());
        const std::string text =
            c.bCatalogParts ? breaker->GetProperty("Description") + " (" + breaker->GetMainPartnumber() + ")"
                            : LoadResString(IDS_WIZARD_GENERIC_RATING,
                                            {recordDescription(*breaker), breaker->GetProperty("RatedCurrent")});
        const int count = kinds.at(breaker->GetMainPartnumber() + " " + breaker->GetProperty("RatedCurrent"));
        EXPECT_NE(question.find(std::to_string(count) + " × " + text), std::string::npos) << text << "\n" << question;
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, WizardProtectionTest,
                         ::testing::Values(ProtectionCase{"TheExamplesOwnMaker", nullptr, true},
                                           ProtectionCase{"AMakerWithoutDevices", "Nessuno", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelWizardTest, TheGermanBuildPutsAnEndTerminalBetweenEachDeviceAndItsOutput)
{
    ASSERT_TRUE(opened);
    const ScopedResString german(IDS_LANGUAGE_CODE, "GER");
    ASSERT_EQ(GetLanguageIndex(), UILANG_GER);
    RunWizard("Mirelli");
    ExpectMatchesGoldenText("golden/example-panel-wizard-tree-ger.txt", TreeText());
    EXPECT_EQ(CountOf(DEVTYPE_END_TERMINAL), 12);
}

// Declined, the panel keeps everything: trees, components, cabinets and its manual layout.
TEST_F(PanelWizardTest, CancelLeavesThePanelAsItWas)
{
    ASSERT_TRUE(opened);
    Panel().SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_SEMI_AUTOMATIC));
    const PanelState before = State();
    Project().SetProperty("GeneralPanelManufacturer", "Mirelli");
    prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(Project().RunPanelWizard());
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(State() == before) << State().tree;
}

// Without outputs nothing tells the wizard what to build: the cabinet structure goes, the
// circuits stay for the user to finish.
TEST_F(PanelWizardTest, APanelWithoutOutputsKeepsOnlyItsClearedCabinetStructure)
{
    ASSERT_TRUE(opened);
    std::vector<CVoComponent*> outputs;
    Panel().CollectOutputs(outputs);
    for (CVoComponent* output : outputs)
        Panel().DeleteComponentNode(Panel().FindCircuitNode(Panel().GetComponentId(output)));
    const std::string tree = TreeText();
    RunWizard("Mirelli");
    EXPECT_EQ(TreeText(), tree);
    EXPECT_EQ(CountOf(DEVTYPE_CABINET), 0);
    EXPECT_TRUE(Panel().GetTreeRoot(TREE_CABINET)->GetChildren().empty());
}

// A maker the catalog has no device of: the generic parts stand in.
TEST_F(PanelWizardTest, AMakerWithoutFittingDevicesGetsGenericOnes)
{
    ASSERT_TRUE(opened);
    RunWizard("Nessuno");
    const std::string tree = TreeText();
    ExpectMatchesGoldenText("golden/example-panel-wizard-tree-generic.txt", tree);
    EXPECT_NE(tree.find("#10000002"), std::string::npos);
    EXPECT_NE(tree.find("#10000001"), std::string::npos);
}

// No active panel: nothing to ask, nothing done.
TEST_F(PanelWizardTest, WithoutAnActivePanelNothingHappens)
{
    ASSERT_TRUE(opened);
    Project().m_nActivePanel = -1;
    EXPECT_FALSE(Project().RunPanelWizard());
    EXPECT_TRUE(prompts.Empty());
}

struct ReportCase {
    const char* name;
    TreeType nTreeType;
    const char* language;
};

class DesignRuleReportTest : public ExamplePanelEngineeringTest, public ::testing::WithParamInterface<ReportCase> {};

// The report of the example as it is, in the Italian build and in the French one, which also
// checks the socket circuits; its lines are what the dialog shows.
TEST_P(DesignRuleReportTest, TheExamplesReportMatchesItsGolden)
{
    ASSERT_TRUE(opened);
    const ReportCase& c = GetParam();
    const ScopedResString language(IDS_LANGUAGE_CODE, c.language);
    const std::vector<std::string> lines = Project().CheckDesignRules(c.nTreeType);
    ASSERT_EQ(shownReports.size(), 1u);
    EXPECT_EQ(shownReports.front(), lines);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    ExpectMatchesGoldenText(std::string("golden/example-design-rules-") + c.name + ".txt", text);
}

INSTANTIATE_TEST_SUITE_P(Reports, DesignRuleReportTest,
                         ::testing::Values(ReportCase{"panel-ita", TREE_CIRCUIT, "ITA"},
                                           ReportCase{"panel-fre", TREE_CABINET, "FRE"},
                                           ReportCase{"installation-ita", TREE_INSTALLATION, "ITA"},
                                           ReportCase{"installation-fre", TREE_INSTALLATION, "FRE"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

class DesignRuleCheckTest : public ExamplePanelEngineeringTest {
protected:
    std::vector<int> IdsOf(DeviceType type) { return ComponentIdsOfType(Panel(), type); }

    // The findings of the report, each as the name it gives and the section it stands in.
    static std::vector<std::string> Findings(const std::vector<std::string>& lines)
    {
        std::vector<std::string> findings;
        std::string section;
        for (const std::string& line : lines) {
            if (line.starts_with("// "))
                section = line.substr(3);
            else if (line.find(" - ") != std::string::npos)
                findings.push_back(section + ": " + line.substr(0, line.find(" - ")));
        }
        return findings;
    }
};

// The example's terminals are rated above their breakers: rated as their breakers the panel is
// clean, and each fault seeded into it is found, its device selected.
TEST_F(DesignRuleCheckTest, SeededPanelFaultsAreFoundAndTheirDevicesSelected)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    CVoPanel& panel = Panel();
    for (const int id : IdsOf(DEVTYPE_TERMINAL)) {
        const CVoNode* breaker = panel.FindCircuitNode(id)->GetParent();
        panel.GetComponent(id)->SetProperty("RatedCurrent",
                                            panel.GetComponent(breaker->GetID())->GetProperty("RatedCurrent"));
    }
    panel.SetSelectedId(IdsOf(DEVTYPE_OUTPUT).front());
    EXPECT_TRUE(Findings(project.CheckDesignRules(TREE_CIRCUIT)).empty());
    EXPECT_EQ(project.GetSelectedId(TREE_CIRCUIT), ID_NONE) << "no finding leaves nothing selected";

    const std::vector<int> breakers = IdsOf(DEVTYPE_CIRCUIT_BREAKER);
    ASSERT_GE(breakers.size(), 3u);
    CVoComponent& unnamed = *panel.GetComponent(breakers[0]);
    unnamed.SetDeviceName("Q?");
    EXPECT_EQ(Findings(project.CheckDesignRules(TREE_CIRCUIT)),
              (std::vector<std::string>{LoadResString(IDS_CHECK_ANNOTATION) + ": Q?"}));
    EXPECT_EQ(project.GetSelectedId(TREE_CIRCUIT), breakers[0]);
    EXPECT_TRUE(project.m_arrSelection.empty());

    // A name met before, a breaker stronger than what feeds it, a device left outside the
    // cabinets; the doubled name and the strong breaker are the same device, selected once.
    CVoComponent& doubled = *panel.GetComponent(breakers[2]);
    doubled.SetDeviceName(panel.GetComponent(breakers[1])->GetDeviceName());
    doubled.SetProperty("RatedCurrent", "100");
    CVoNode* loose = panel.FindCabinetNode(breakers[1]);
    ASSERT_NE(loose, nullptr);
    panel.MoveNodeUnder(loose, panel.GetTreeRoot(TREE_CABINET));
    const std::vector<std::string> findings = Findings(project.CheckDesignRules(TREE_CABINET));
    EXPECT_EQ(findings, (std::vector<std::string>{
                            LoadResString(IDS_CHECK_ANNOTATION) + ": Q?",
                            LoadResString(IDS_CHECK_ANNOTATION) + ": " + doubled.GetDeviceName(),
                            LoadResString(IDS_CHECK_CURRENT) + ": " + doubled.GetDeviceName(),
                            LoadResString(IDS_CHECK_NOT_IN_CABINET) + ": " + doubled.GetDeviceName(),
                        }));
    EXPECT_EQ(project.GetSelectedId(TREE_CABINET), ID_MULTIPLE_SELECTION);
    EXPECT_EQ(project.m_arrSelection, (std::vector<std::int32_t>{breakers[0], breakers[2], breakers[1]}));
}

// An object cut off from its source is reported and selected; a check of another tree clears
// what the last one selected.
TEST_F(DesignRuleCheckTest, AnInstallationObjectCutOffIsFoundAndSelected)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    int consumer = -1;
    for (const auto& [id, object] : project.m_mapInstallationObjects) {
        if (object->GetDeviceType() == DEVTYPE_CONSUMER && project.GetSourceObjectId(id) != -1) {
            consumer = id;
            break;
        }
    }
    ASSERT_NE(consumer, -1);
    ASSERT_TRUE(project.DisconnectObject(consumer));
    const std::vector<std::string> findings = Findings(project.CheckDesignRules(TREE_INSTALLATION));
    const std::string name = project.GetObject(consumer, TREE_INSTALLATION)->GetDeviceName();
    EXPECT_EQ(std::count(findings.begin(), findings.end(), LoadResString(IDS_CHECK_NOT_CONNECTED) + ": " + name), 1);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_MULTIPLE_SELECTION);
    EXPECT_NE(std::find(project.m_arrSelection.begin(), project.m_arrSelection.end(), consumer),
              project.m_arrSelection.end());
    const std::set<std::int32_t> distinct(project.m_arrSelection.begin(), project.m_arrSelection.end());
    EXPECT_EQ(distinct.size(), project.m_arrSelection.size());

    // Any other tree gives the frame of the report alone.
    const std::vector<std::string> frame = project.CheckDesignRules(TREE_PROJECT);
    EXPECT_EQ(frame.size(), 7u);
    EXPECT_TRUE(project.m_arrSelection.empty());
}

}  // namespace
