/*
 * Registers assemblies made of catalog parts and hangs them as components in a panel's circuit
 * tree to build two example panels. RegisterCatalogAssembly turns part numbers into an assembly
 * ID, AddAssembly makes a component of that ID, and Add joins the two. The component ID each step
 * returns is the parent for the next, so a panel is built from the main switch outwards.
 */
#include "output/BundledPanels.h"

#include <cstdint>
#include <memory>

#include "catalog/PartsCatalog.h"
#include "model/Assembly.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/PropertyKeys.h"

int CVoBundledPanelBuilder::RegisterCatalogAssembly(const std::string& strPartnumber,
                                                    std::initializer_list<std::string> additives,
                                                    const PropertyMap& properties)
{
    // Any missing part returns before Register, so an incomplete assembly is not registered.
    if (CopyCatalogPartToProject(strPartnumber) == nullptr)
        return -1;
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetMainPartnumber(strPartnumber);
    for (const std::string& additive : additives) {
        if (CopyCatalogPartToProject(additive) == nullptr)
            return -1;
        assembly->AddPartnumber(additive);
    }
    for (const auto& [key, value] : properties)
        assembly->SetProperty(key, value);
    int id = -1;
    CVoAssembly::Register(std::move(assembly), id);
    return id;
}

bool CVoBundledPanelBuilder::PrepareResidentialCabinets()
{
    m_panel.SetProperty(Key::PanelPlacementFullAutomatic, "Automatico");
    m_panel.SetProperty(Key::PanelPlacementAlgorithm, "Circuito");
    bool complete = true;
    const auto add = [&](const std::string& strPartnumber, std::initializer_list<std::string> additives,
                         const PropertyMap& properties = {}) {
        // A missing part clears the flag but does not stop the loop, so the parts that exist still
        // become standard material.
        const int id = RegisterCatalogAssembly(strPartnumber, additives, properties);
        if (id < 0)
            complete = false;
        else
            m_panel.AddStandardMaterial(static_cast<std::uint16_t>(id));
    };
    // Each size gives one cabinet, three plates with an additive and five without, nine
    // assemblies, so 36 for the four sizes.
    for (const char* size : {"S", "M", "L", "XL"}) {
        const std::string code = size;
        // The wiring duct runs down the left of the plates, in the bay the cabinet leaves there.
        add("MR-Q" + code, {"MR-A" + code, "MR-V" + code}, {{Key::Position, "Left"}});
        for (const char* plate : {"D150", "D200", "D300"})
            add("MR-P" + code + "-" + plate, {"MR-G" + code});
        for (const char* plate : {"C50", "C100", "C150", "C200", "C300"})
            add("MR-P" + code + "-" + plate, {});
    }
    return complete;
}

int CVoBundledPanelBuilder::Add(int nParentID, const std::string& strPartnumber)
{
    const int assembly = RegisterCatalogAssembly(strPartnumber);
    return assembly >= 0 ? AddAssembly(nParentID, assembly) : -1;
}

int CVoBundledPanelBuilder::AddAssembly(int nParentID, int nAssemblyID)
{
    // Read before AddComponent, since afterwards the next free ID would be a different one.
    const int id = m_panel.GetFreeComponentId();
    // The selected component is where AddComponent hangs the new one. The selection is cleared
    // afterwards so that it does not steer a later addition.
    m_panel.SetSelectedId(nParentID);
    const CVoNode* node = m_panel.AddComponent(nAssemblyID, TREE_CABINET);
    m_panel.SetSelectedId(ID_NONE);
    return node != nullptr ? id : -1;
}

int CVoBundledPanelBuilder::AddCircuit(int nParentID, const std::string& strPartnumber, const std::string& strTerminal)
{
    int feeding = Add(nParentID, strPartnumber);
    // With a terminal the chain is breaker, terminal, output; without one the output hangs
    // directly below the breaker.
    if (!strTerminal.empty())
        feeding = Add(feeding, strTerminal);
    return AddAssembly(feeding, m_nOutputAssembly);
}

// Each circuit adds three components, so the panel has 1 + 2 * (1 + 6 * 3) = 39.
void CVoBundledPanelBuilder::BuildResidentialPanel()
{
    const int main = Add(ID_NONE, "SD-S2P063");
    for (int group = 0; group < 2; ++group) {
        const int rcd = Add(main, "CV-R2P40030A");
        for (int i = 0; i < 6; ++i)
            AddCircuit(rcd, i == 0 ? "CV-M1PNC10" : "CV-M1PNC16", "KV-TP4");
    }
}

void CVoBundledPanelBuilder::BuildCommercialPanel()
{
    const int main = Add(ID_NONE, "SD-S4P100");
    for (int group = 0; group < 6; ++group) {
        const int rcd = Add(main, "CV-R4P63030A");
        // Indexes 0, 3, 6 and 9 take the first part number, so each group has four of it and six
        // of the second.
        for (int i = 0; i < 10; ++i)
            AddCircuit(rcd, i % 3 == 0 ? "CV-M1PNC10" : "CV-M1PNC16");
    }
}
