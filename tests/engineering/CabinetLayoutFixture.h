#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "support/PanelFixture.h"
#include "support/RecordingPrompt.h"

// A panel with a small standard material for the layout: a wall cabinet of 600 mm inner height,
// a DIN front plate of 150 mm with one 180 mm opening, a two-row DIN plate, blank plates of 50,
// 75 and 150 mm, and devices of 18 mm that go on DIN plates. The panel is laid out
// automatically in circuit order unless a test says otherwise.
class CabinetLayoutFixture : public testing::Test, public PanelFixture {
public:
    // The default DIN plate, of that height.
    void DinPlateOfHeight(const char* pszHeight)
    {
        Kind(kDinPlate, DEVTYPE_FRONT_PLATE,
             {{"CabinetType", "Wall"},
              {"FrontPlateType", "DIN"},
              {"FrontplateDefault", "On"},
              {"NumberOfCutOuts", "1"},
              {"InnerWidth", "180mm"},
              {"Height", pszHeight}});
    }

protected:
    enum : std::uint16_t {
        kCabinet = 1,
        kDinPlate = 2,
        kTwoRowPlate = 3,
        kBlank50 = 4,
        kBlank75 = 5,
        kBlank150 = 6,
        kBreaker = 7,
        kOutput = 8,
        kDoorLamp = 9,
        kTallCabinet = 10,
    };

    void SetUp() override
    {
        Kind(kCabinet, DEVTYPE_CABINET,
             {{"CabinetType", "Wall"},
              {"Description", "Wall cabinet"},
              {"InnerHeight", "600mm"},
              {"InnerWidth", "500mm"},
              {"Depth", "200mm"}});
        DinPlateOfHeight("150mm");
        Kind(kTwoRowPlate, DEVTYPE_FRONT_PLATE,
             {{"CabinetType", "Wall"},
              {"FrontPlateType", "DIN"},
              {"NumberOfCutOuts", "2"},
              {"InnerWidth", "36mm"},
              {"InnerWidth1", "36mm"},
              {"Height", "300mm"}});
        Kind(kBlank50, DEVTYPE_FRONT_PLATE,
             {{"CabinetType", "Wall"}, {"FrontPlateType", "Full"}, {"FrontplateDefault", "On"}, {"Height", "50mm"}});
        Kind(kBlank75, DEVTYPE_FRONT_PLATE, {{"CabinetType", "Wall"}, {"FrontPlateType", "Full"}, {"Height", "75mm"}});
        Kind(kBlank150, DEVTYPE_FRONT_PLATE,
             {{"CabinetType", "Wall"}, {"FrontPlateType", "Full"}, {"Height", "150mm"}});
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER,
             {{"FrontPlateType", "DIN"}, {"InnerWidth", "18mm"}, {"Width", "18mm"}, {"Depth", "70mm"}});
        Kind(kOutput, DEVTYPE_OUTPUT);
        Kind(kDoorLamp, DEVTYPE_LAMP_IN_DOOR, {{"Width", "22mm"}});
        Kind(kTallCabinet, DEVTYPE_CABINET,
             {{"CabinetType", "Wall"},
              {"Description", "Tall cabinet"},
              {"InnerHeight", "1200mm"},
              {"InnerWidth", "500mm"},
              {"Depth", "200mm"}});
        for (const std::uint16_t id : {kCabinet, kDinPlate, kTwoRowPlate, kBlank50, kBlank75, kBlank150})
            panel.AddStandardMaterial(id);
        panel.SetProperty("PanelPlacementFullAutomatic", "Automatico");
        panel.SetProperty("PanelPlacementAlgorithm", "Circuito");
    }

    // New components of the assembly at the top of the circuit tree; their IDs.
    std::vector<int> AddDevices(int nAssemblyID, int nCount)
    {
        std::vector<int> ids;
        for (int i = 0; i < nCount; ++i) {
            ids.push_back(panel.GetFreeComponentId());
            panel.AddComponent(nAssemblyID, TREE_CABINET);
        }
        return ids;
    }

    // The cabinet-tree nodes directly below the root of that assembly.
    std::vector<const CVoNode*> TopNodes(int nAssemblyID) const
    {
        std::vector<const CVoNode*> nodes;
        for (const auto& child : panel.GetTreeRoot(TREE_CABINET)->GetChildren()) {
            if (child->GetAssemblyId(panel.GetComponents()) == nAssemblyID)
                nodes.push_back(child.get());
        }
        return nodes;
    }

    // The assemblies of a cabinet's children, in order.
    std::vector<int> PartsOf(const CVoNode& cabinet) const
    {
        std::vector<int> parts;
        for (const auto& child : cabinet.GetChildren())
            parts.push_back(child->GetAssemblyId(panel.GetComponents()));
        return parts;
    }

    // The device IDs in each opening of a front plate.
    static std::vector<std::vector<int>> Openings(const CVoNode& plate)
    {
        std::vector<std::vector<int>> openings;
        for (const auto& opening : plate.GetChildren()) {
            openings.emplace_back();
            for (const auto& device : opening->GetChildren())
                openings.back().push_back(device->GetID());
        }
        return openings;
    }

    RecordingPrompt prompts;
};
