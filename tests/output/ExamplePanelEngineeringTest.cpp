#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "engineering/DesignRuleCheck.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Panel.h"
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
                    text += " " + component->GetDeviceName() + " " + component->GetProperty("Current") + "A " +
                            component->GetProperty("NumberOfCores") + "c";
                else
                    text += " " + component->GetProperty("RatedCurrent") + "A " +
                            component->GetProperty("NumberOfPoles") + "p";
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

}  // namespace
