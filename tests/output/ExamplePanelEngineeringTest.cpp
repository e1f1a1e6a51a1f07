#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "engineering/DesignRuleCheck.h"
#include "model/Assembly.h"
#include "model/Component.h"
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
                    text += " " + component->GetProperty("RatedCurrent") + "A " + component->GetProperty("NumberOfPoles");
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
    CVoProject& project = Project();
    project.SetProperty("Date", "01-Jan-2027");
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
        return {TreeText(), cabinets,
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
        return static_cast<int>(std::count_if(Panel().GetComponents().begin(), Panel().GetComponents().end(),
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
    EXPECT_EQ(prompts.Entries()[0].text, LoadResString(IDS_ASK_RESET_CABINET_LAYOUT));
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

}  // namespace
