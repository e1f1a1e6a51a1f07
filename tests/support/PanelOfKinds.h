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

// A panel over published project maps that hold one assembly of each kind the panel tests place,
// with a recorder for the messages shown.

// Assembly IDs of the kinds the tests place.
enum : std::uint16_t {
    kBreaker = 1,
    kOutput = 2,
    kFrontPlate = 3,
    kOrphan = 4,
    kCabinet = 5,
    kEndTerminal = 6,
    kShortCircuit = 7,
    kCable = 8,
    kMissing = 99,
};

class PanelOfKinds : public testing::Test, public PanelFixture {
protected:
    void SetUp() override
    {
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}, {"NumberOfPoles", "1"}});
        Kind(kOutput, DEVTYPE_OUTPUT, {{"Prefix", "W"}});
        Kind(kFrontPlate, DEVTYPE_FRONT_PLATE, {{"NumberOfCutOuts", "3"}});
        Kind(kOrphan, DEVTYPE_ORPHAN_PANEL_ACCESSORY);
        Kind(kCabinet, DEVTYPE_CABINET);
        Kind(kEndTerminal, DEVTYPE_END_TERMINAL, {{"Prefix", "X"}});
        Kind(kShortCircuit, DEVTYPE_SHORT_CIRCUIT);
        Kind(kCable, DEVTYPE_CABLE);
    }

    // A new component of the assembly; its ID.
    int Add(int nAssemblyID)
    {
        const int id = panel.GetFreeComponentId();
        panel.AddComponent(nAssemblyID, TREE_CABINET);
        EXPECT_NE(panel.GetComponent(id), nullptr);
        return id;
    }
    // A new component placed under the selected circuit node, which then is the new one.
    int AddBelow(int nParentID, int nAssemblyID)
    {
        panel.SetSelectedId(nParentID);
        const int id = Add(nAssemblyID);
        panel.SetSelectedId(ID_NONE);
        return id;
    }

    RecordingPrompt prompts;
};

inline std::vector<int> ChildIds(const CVoNode& node)
{
    std::vector<int> ids;
    for (const auto& child : node.GetChildren())
        ids.push_back(child->GetID());
    return ids;
}

inline std::vector<int> ComponentIds(const CVoPanel& panel)
{
    std::vector<int> ids;
    for (const auto& [id, component] : panel.GetComponents())
        ids.push_back(id);
    return ids;
}
