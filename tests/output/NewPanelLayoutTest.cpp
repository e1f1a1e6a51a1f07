#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/GoldenImage.h"
#include "support/OpenedExampleTest.h"
#include "support/RenderSheet.h"

namespace {

constexpr const char* kGenericBreaker = "#10000001";
constexpr int kCircuits = 4;

// A panel made from nothing in a new project of the bundled template, as a user makes it: New
// panel, four outputs, and a generic breaker added from the symbols bar with each output selected.
class NewPanelLayoutTest : public OpenedExampleTest {
protected:
    NewPanelLayoutTest() : OpenedExampleTest("new-panel-layout") {}

    CVoPanel* BuildPanel(const char* pszManufacturer = nullptr)
    {
        if (!m_pDocument->OnNewDocument())
            return nullptr;
        CVoProject& project = Project();
        // The title block's date is the day's: fixed, the drawing is the same any day.
        project.SetProperty("Date", "17-dic-2026");
        if (pszManufacturer != nullptr)
            project.SetProperty("GeneralPanelManufacturer", pszManufacturer);
        project.NewPanel();
        CVoPanel* panel = project.GetActivePanel();
        const int output = CVoAssembly::FindGenericAssembly(DEVTYPE_OUTPUT, false);
        int breaker = -1;
        for (const auto& [id, assembly] : project.m_mapAssemblies) {
            if (assembly->GetMainPartnumber() == kGenericBreaker)
                breaker = id;
        }
        if (panel == nullptr || output < 0 || breaker < 0)
            return nullptr;
        for (int i = 0; i < kCircuits; ++i) {
            const CVoNode* node = panel->AddComponent(output, TREE_CIRCUIT);
            if (node == nullptr)
                return nullptr;
            outputs.push_back(node->GetID());
        }
        for (const int id : outputs) {
            project.SetSelectedId(id, TREE_CIRCUIT);
            if (!project.InsertComponent(breaker, TREE_CIRCUIT))
                return nullptr;
        }
        project.SetSelectedId(ID_NONE, TREE_CIRCUIT);
        return panel;
    }

    std::vector<int> outputs;
};

bool HasRail(const CVoAssembly& assembly)
{
    for (const std::string& partnumber : assembly.GetPartnumbers()) {
        const auto record = ProjectPartRecords->find(partnumber);
        if (record != ProjectPartRecords->end() && record->second->GetDeviceType() == DEVTYPE_RAIL)
            return true;
    }
    return false;
}

}  // namespace

// The layout puts the devices of a new panel into a cabinet of the project's panel maker: each
// breaker at its own width in the opening of a DIN plate, whose rail comes with it, and the
// drawing shows them there.
TEST_F(NewPanelLayoutTest, TheBreakersOfANewPanelSitOnARailOfACabinet)
{
    ASSERT_TRUE(opened);
    CVoPanel* panel = BuildPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetStandardMaterial().empty()) << "a new panel brings its maker's cabinets";
    Project().RebuildPages(TREE_PROJECT);
    EXPECT_TRUE(prompts.Empty()) << prompts.Entries().front().text;

    const auto& roots = panel->GetTreeRoot(TREE_CABINET)->GetChildren();
    ASSERT_EQ(roots.size(), 1u);
    const CVoNode& cabinet = *roots.front();
    ASSERT_EQ(cabinet.GetDeviceType(panel->GetComponents()), DEVTYPE_CABINET);
    std::vector<int> placed;
    for (const auto& plate : cabinet.GetChildren()) {
        const CVoComponent* component = plate->GetComponent(panel->GetComponents());
        ASSERT_NE(component, nullptr);
        for (const auto& opening : plate->GetChildren()) {
            ASSERT_EQ(opening->GetID(), ID_FRONT_PLATE_OPENING);
            std::int32_t used = 0;
            for (const auto& device : opening->GetChildren()) {
                placed.push_back(device->GetID());
                const CVoComponent* breaker = device->GetComponent(panel->GetComponents());
                ASSERT_NE(breaker, nullptr);
                EXPECT_EQ(breaker->GetMainPartnumber(), kGenericBreaker);
                EXPECT_EQ(panel->GetNodeDeviceWidth(device.get()), 36000) << "two modules";
                used += panel->GetNodeDeviceWidth(device.get());
            }
            if (opening->GetChildCount() == 0)
                continue;
            EXPECT_EQ(component->GetProperty("FrontPlateType"), "DIN");
            ASSERT_NE(component->GetAssembly(), nullptr);
            EXPECT_TRUE(HasRail(*component->GetAssembly())) << component->GetMainPartnumber();
            EXPECT_LE(used, component->GetAssembly()->GetInnerWidth());
        }
    }
    EXPECT_EQ(placed.size(), static_cast<std::size_t>(kCircuits));

    // The assemblies page draws the cabinet and each breaker on it.
    CVoPaper* page = panel->GetPage(1, TREE_CABINET);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->FindSymbolInstance(cabinet.GetID()), nullptr);
    for (const int id : placed)
        EXPECT_NE(page->FindSymbolInstance(id), nullptr) << id;
    ExpectMatchesGolden(render_sheet::RenderImage(*page, 1400, 1000), "new-panel-cabinet-assemblies", "model");
}

// Without a panel maker a new panel has no cabinet to be laid out in: the layout says so, and
// the devices wait outside any cabinet.
TEST_F(NewPanelLayoutTest, WithoutACabinetTheLayoutSaysSo)
{
    ASSERT_TRUE(opened);
    CVoPanel* panel = BuildPanel("");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetStandardMaterial().empty());
    Project().RebuildPages(TREE_PROJECT);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Entries()[0].text, LoadResString(IDS_ERR_NO_STANDARD_CABINET));
    for (const auto& child : panel->GetTreeRoot(TREE_CABINET)->GetChildren())
        EXPECT_FALSE(child->IsCabinetPart(panel->GetComponents())) << child->GetID();
}
