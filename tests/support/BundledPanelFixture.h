#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/PartsCatalog.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"

// A live project with the bundled parts catalog loaded, in which a test builds the example panels
// of the program's data from catalog part numbers through the model's own operations: each part
// enters the project as the catalog puts it there and gets an assembly of its own, and the
// panel's standard material holds every wall cabinet with its front plates.
class BundledPanelFixture : public ProjectFixture {
protected:
    static constexpr std::uint16_t kOutputAssembly = 900;

    BundledPanelFixture()
    {
        ClearPartsCatalog();
        LoadPartsCatalog(std::filesystem::path(PLANTORA_DATA) / "Databases");
        // The generic output comes from the program's library, not from the catalog.
        Kind(kOutputAssembly, DEVTYPE_OUTPUT, {{"Prefix", "W"}, {"GenericPart", "On"}});
        panel = project.CreatePanelData();
        panel->SetProperty("PanelPlacementFullAutomatic", "Automatico");
        panel->SetProperty("PanelPlacementAlgorithm", "Circuito");
        for (const char* size : {"S", "M", "L", "XL"}) {
            const std::string code = size;
            panel->AddStandardMaterial(static_cast<std::uint16_t>(Assembly("MR-Q" + code)));
            for (const char* plate : {"D150", "D200", "D300", "C50", "C100", "C150", "C200", "C300"})
                panel->AddStandardMaterial(static_cast<std::uint16_t>(Assembly("MR-P" + code + "-" + plate)));
        }
    }
    ~BundledPanelFixture() override { ClearPartsCatalog(); }

    // The assembly of the catalog part, registered once; -1 for a part the catalog lacks.
    int Assembly(const std::string& strPartnumber)
    {
        if (CopyCatalogPartToProject(strPartnumber) == nullptr) {
            ADD_FAILURE() << "no catalog part " << strPartnumber;
            return -1;
        }
        auto assembly = std::make_unique<CVoAssembly>();
        assembly->SetMainPartnumber(strPartnumber);
        int id = -1;
        CVoAssembly::Register(std::move(assembly), id);
        return id;
    }

    // A device of the part below the circuit node of the parent (the root for ID_NONE); its ID.
    int Add(int nParentID, const std::string& strPartnumber) { return AddAssembly(nParentID, Assembly(strPartnumber)); }

    int AddAssembly(int nParentID, int nAssemblyID)
    {
        const int id = panel->GetFreeComponentId();
        panel->SetSelectedId(nParentID);
        panel->AddComponent(nAssemblyID, TREE_CABINET);
        panel->SetSelectedId(ID_NONE);
        return id;
    }

    // A breaker of the part with its outgoing circuit below the parent, through a terminal of
    // the part when one is given.
    void AddCircuit(int nParentID, const std::string& strPartnumber, const std::string& strTerminal = {})
    {
        int feeding = Add(nParentID, strPartnumber);
        if (!strTerminal.empty())
            feeding = Add(feeding, strTerminal);
        AddAssembly(feeding, kOutputAssembly);
    }

    // The 12-circuit panel of a flat: a 2-pole main switch, two residual-current breakers, six
    // breakers below each, and each circuit leaving through a terminal.
    void BuildResidentialPanel()
    {
        const int main = Add(ID_NONE, "SD-S2P063");
        for (int group = 0; group < 2; ++group) {
            const int rcd = Add(main, "CV-R2P40030A");
            for (int i = 0; i < 6; ++i)
                AddCircuit(rcd, i == 0 ? "CV-M1PNC10" : "CV-M1PNC16", "KV-TP4");
        }
    }

    // The 60-circuit panel of an office floor: a 4-pole main switch, six 4-pole residual-current
    // breakers of ten circuits each.
    void BuildCommercialPanel()
    {
        const int main = Add(ID_NONE, "SD-S4P100");
        for (int group = 0; group < 6; ++group) {
            const int rcd = Add(main, "CV-R4P63030A");
            for (int i = 0; i < 10; ++i)
                AddCircuit(rcd, i % 3 == 0 ? "CV-M1PNC10" : "CV-M1PNC16");
        }
    }

    CVoPanel* panel = nullptr;
    RecordingPrompt prompts;
};
