#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "model/Component.h"
#include "model/Panel.h"
#include "output/BundledPanelFixture.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "support/ScopedResString.h"

namespace {

class ExamplePanelsTest : public BundledPanelFixture {
protected:
    // The cabinets below the cabinet-tree root and the devices placed on their front plates.
    std::pair<int, int> CabinetsAndPlacedDevices() const
    {
        int cabinets = 0;
        int devices = 0;
        for (const auto& top : panel->GetTreeRoot(TREE_CABINET)->GetChildren()) {
            if (top->GetDeviceType(panel->GetComponents()) != DEVTYPE_CABINET)
                continue;
            ++cabinets;
            for (const auto& plate : top->GetChildren())
                for (const auto& opening : plate->GetChildren())
                    devices += static_cast<int>(opening->GetChildCount());
        }
        return {cabinets, devices};
    }

    int CountDevices() const
    {
        int count = 0;
        for (const auto& [id, component] : panel->GetComponents())
            count += component->IsPanelDevice() && component->GetDeviceType() != DEVTYPE_OUTPUT ? 1 : 0;
        return count;
    }

    // Lays the panel out and draws its circuit diagrams: no message, and every device of the panel
    // placed on a plate. The number of cabinets.
    int LayOutAndDraw()
    {
        panel->AutoLayoutCabinets();
        panel->RebuildCircuitDiagrams();
        EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
        const auto [cabinets, devices] = CabinetsAndPlacedDevices();
        EXPECT_EQ(devices, CountDevices());
        return cabinets;
    }
};

TEST_F(ExamplePanelsTest, TheResidentialPanelIsLaidOutAndDrawnWithoutAMessage)
{
    BuildResidentialPanel();
    EXPECT_EQ(LayOutAndDraw(), 1);
    EXPECT_EQ(panel->GetCircuitPages().size(), 2u);
}

TEST_F(ExamplePanelsTest, TheCommercialPanelIsLaidOutAndDrawnWithoutAMessage)
{
    BuildCommercialPanel();
    EXPECT_GE(LayOutAndDraw(), 1);
    // Sixty circuits in seven columns a sheet.
    EXPECT_GE(panel->GetCircuitPages().size(), 9u);
    // Every cabinet is filled to its inner height by its plates.
    for (const auto& top : panel->GetTreeRoot(TREE_CABINET)->GetChildren()) {
        const CVoComponent* cabinet = top->GetComponent(panel->GetComponents());
        ASSERT_NE(cabinet, nullptr);
        EXPECT_EQ(panel->SumFrontPlateHeights(top.get()), cabinet->GetInnerHeight());
    }
}

// The calculation draws the cabinet it measures the cores between the devices on.
TEST_F(ExamplePanelsTest, TheCoreLengthsOfTheResidentialPanelAreMeasuredOnItsCabinetDrawing)
{
    ScopedResString english(IDS_LANGUAGE_CODE, "ENG");
    panel->SetProperty("PowerLossAutomaticMode", "On");
    BuildResidentialPanel();
    panel->AutoLayoutCabinets();
    ASSERT_TRUE(panel->GetCabinetPages().empty());
    panel->CalcPowerLoss(1);
    EXPECT_EQ(panel->GetCabinetPages().size(), 6u);
    std::set<std::string> lengths;
    for (const auto& [id, component] : panel->GetComponents()) {
        const CVoNode* node = panel->FindCircuitNode(id);
        if (component->GetDeviceType() != DEVTYPE_CIRCUIT_BREAKER || node == nullptr ||
            node->GetParent() == panel->GetTreeRoot(TREE_CIRCUIT))
            continue;
        const std::string length = component->GetProperty("LengthOfCores");
        lengths.insert(length);
        EXPECT_EQ(std::fmod(AtoF(length), 25.0), 0.0) << length;
    }
    // The breakers stand at different distances from their residual-current breakers.
    EXPECT_GT(lengths.size(), 1u) << *lengths.begin();
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
}

}  // namespace
