#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "drawing/DataCollection.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "support/PublishedProjectMaps.h"

// A panel whose trees a test lays out node by node, with the project maps its components resolve
// against: each assembly gets a part record of its own kind, and components are put into the
// panel under the IDs the test chooses.
class PanelFixture : public PublishedProjectMaps {
public:
    // An assembly under the ID whose main part, numbered like it, is of the kind and holds the values.
    CVoAssembly& Kind(std::uint16_t nAssemblyID, DeviceType nDeviceType, Properties record = {})
    {
        const std::string partnumber = "P" + std::to_string(nAssemblyID);
        AddPart(partnumber, record).SetProperty("DeviceType", DeviceTypeToName(nDeviceType));
        return AddAssembly(nAssemblyID, partnumber);
    }

    // Assemblies of those kinds, without values.
    void Kinds(std::initializer_list<std::pair<std::uint16_t, DeviceType>> kinds)
    {
        for (const auto& [id, type] : kinds)
            Kind(id, type);
    }

    // A component of the assembly, with its own values, and no node yet. It is added as the panel
    // adds components, so the ID must be the one the panel hands out next.
    CVoComponent& Put(std::uint16_t nID, std::uint16_t nAssemblyID, Properties own = {})
    {
        EXPECT_EQ(panel.GetFreeComponentId(), nID);
        panel.AddComponent(nAssemblyID, TREE_CABINET);
        for (CVoNode* root : {&Circuit(), &Cabinet()}) {
            if (CVoNode* node = root->FindNode(nID))
                node->GetParent()->DeleteChild(node);
        }
        CVoComponent& component = *panel.GetComponent(nID);
        for (const auto& [pszKey, pszValue] : own)
            component.SetProperty(pszKey, pszValue);
        return component;
    }

    // A new node for the ID, appended below the parent.
    static CVoNode& Hang(CVoNode& parent, int nID) { return *parent.AddChild(std::make_unique<CVoNode>(nID)); }

    // A component with its node below the parent.
    CVoNode& Place(CVoNode& parent, std::uint16_t nID, std::uint16_t nAssemblyID, Properties own = {})
    {
        Put(nID, nAssemblyID, own);
        return Hang(parent, nID);
    }

    // A front plate's node with one opening node per cut-out.
    CVoNode& PlaceFrontPlate(CVoNode& parent, std::uint16_t nID, std::uint16_t nAssemblyID, int nOpenings)
    {
        CVoNode& plate = Place(parent, nID, nAssemblyID);
        for (int i = 0; i < nOpenings; ++i)
            Hang(plate, ID_FRONT_PLATE_OPENING);
        return plate;
    }

    CVoNode& Circuit() { return *panel.GetTreeRoot(TREE_CIRCUIT); }
    CVoNode& Cabinet() { return *panel.GetTreeRoot(TREE_CABINET); }

    CVoPanel panel;
};

// An empty symbol instance of the component, as the diagram code puts one on a panel page.
inline std::unique_ptr<CVoDataCollection> SymbolInstance(int nComponentID)
{
    auto instance = std::make_unique<CVoDataCollection>();
    instance->SetDataID(DATAID_SYMBOL_INSTANCE);
    instance->SetComponentID(nComponentID);
    return instance;
}

// The tree as text: each node's ID with its children in brackets, "-1[0[2] 5]". Openings show as
// "o".
inline std::string Shape(const CVoNode& node)
{
    std::string text = node.GetID() == ID_FRONT_PLATE_OPENING ? std::string("o") : std::to_string(node.GetID());
    if (node.GetChildCount() == 0)
        return text;
    text += "[";
    for (std::size_t i = 0; i < node.GetChildCount(); ++i)
        text += (i == 0 ? "" : " ") + Shape(*node.GetChild(i));
    return text + "]";
}
