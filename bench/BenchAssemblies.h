#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"

// A part record "P<id>" of the kind with the values, and an assembly of that ID on it, in the
// project: the kinds a benchmark builds its objects from, without the bundled catalog.
inline void AddBenchAssembly(CVoProject& project, std::uint16_t nID, const char* pszType,
                             const std::vector<std::pair<const char*, const char*>>& values)
{
    const std::string partnumber = "P" + std::to_string(nID);
    auto part = std::make_unique<CVoEquipment>();
    part->SetPartnumber(partnumber);
    part->SetProperty("DeviceType", pszType);
    for (const auto& [key, value] : values)
        part->SetProperty(key, value);
    project.m_mapPartRecords[partnumber] = std::move(part);
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetID(nID);
    assembly->SetMainPartnumber(partnumber);
    project.m_mapAssemblies[nID] = std::move(assembly);
}

// The plan symbol "outlet" in SymbolMap: a 10 by 6 mm filled box around its reference point.
inline void PutBenchOutletSymbol()
{
    constexpr int kMm = UnitsPerMm;
    auto symbol = std::make_unique<CVoDataCollection>();
    symbol->AddData(CVoDataPolygon::CreateRectangle(-5 * kMm, 3 * kMm, 5 * kMm, -3 * kMm, true, RGB(0, 0, 0),
                                                    RGB(255, 255, 255), 300));
    SymbolMap["outlet"] = std::move(symbol);
}

// The kinds of a generated panel: one wall cabinet, a DIN plate and a blank plate as standard
// material, feeders, breakers and outputs with a plain symbol, the consumers on the outputs and
// the panel's installation object.
enum GeneratedPanelKind : std::uint16_t {
    kGeneratedCabinet = 1,
    kGeneratedDinPlate = 2,
    kGeneratedBlankPlate = 3,
    kGeneratedFeeder = 4,
    kGeneratedBreaker = 5,
    kGeneratedOutput = 6,
    kGeneratedConsumer = 7,
    kGeneratedPanelObject = 8,
};

inline void AddGeneratedPanelKinds(CVoProject& project)
{
    const auto kind = [&project](std::uint16_t nID, const char* pszType,
                                 std::initializer_list<std::pair<const char*, const char*>> values) {
        AddBenchAssembly(project, nID, pszType, values);
    };
    kind(kGeneratedCabinet, "Cabinet",
         {{"CabinetType", "Wall"}, {"InnerHeight", "1200mm"}, {"InnerWidth", "500mm"}, {"Depth", "250mm"}});
    kind(kGeneratedDinPlate, "FrontPlate",
         {{"CabinetType", "Wall"},
          {"FrontPlateType", "DIN"},
          {"FrontplateDefault", "On"},
          {"NumberOfCutOuts", "1"},
          {"InnerWidth", "432mm"},
          {"Height", "150mm"}});
    kind(kGeneratedBlankPlate, "FrontPlate", {{"CabinetType", "Wall"}, {"FrontPlateType", "Full"}, {"Height", "50mm"}});
    kind(kGeneratedFeeder, "SwitchDisconnector", {{"FrontPlateType", "DIN"}, {"InnerWidth", "36mm"}, {"Prefix", "Q"}});
    kind(kGeneratedBreaker, "CircuitBreaker", {{"FrontPlateType", "DIN"}, {"InnerWidth", "18mm"}, {"Prefix", "Q"}});
    kind(kGeneratedOutput, "Output", {{"Prefix", "W"}});
    kind(kGeneratedConsumer, "Consumer",
         {{"DeviceGroup", "SocketOutlet"}, {"Power", "100.00"}, {"Width", "100.00mm"}, {"Length", "100.00mm"}});
    kind(kGeneratedPanelObject, "Panel", {});

    auto symbol = std::make_unique<CVoDataCollection>();
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(0, 25 * UnitsPerMm);
    line->SetEnd(0, -25 * UnitsPerMm);
    symbol->AddData(std::move(line));
    for (const std::uint16_t id : {kGeneratedFeeder, kGeneratedBreaker, kGeneratedOutput})
        SymbolMap[project.m_mapAssemblies.at(id)->GetSymbolKey()] = symbol->Clone();
}

inline void RemoveGeneratedPanelSymbols(CVoProject& project)
{
    for (const std::uint16_t id : {kGeneratedFeeder, kGeneratedBreaker, kGeneratedOutput})
        SymbolMap.erase(project.m_mapAssemblies.at(id)->GetSymbolKey());
}

// Feeders at the top, nine breakers below each, an output below every breaker, of the given
// assemblies; the last feeder stays selected.
inline void BuildGeneratedPanelTrees(CVoPanel& target, int nDevices, std::uint16_t nFeeder = kGeneratedFeeder,
                                     std::uint16_t nBreaker = kGeneratedBreaker,
                                     std::uint16_t nOutput = kGeneratedOutput)
{
    int feeder = ID_NONE;
    for (int i = 0; i < nDevices; ++i) {
        if (i % 10 == 0) {
            target.SetSelectedId(ID_NONE);
            feeder = target.AddComponent(nFeeder, TREE_CIRCUIT)->GetID();
            continue;
        }
        target.SetSelectedId(feeder);
        const int breaker = target.AddComponent(nBreaker, TREE_CIRCUIT)->GetID();
        target.SetSelectedId(breaker);
        target.AddComponent(nOutput, TREE_CIRCUIT);
    }
    target.SetSelectedId(feeder);
}

// A new panel of n devices with automatic placement, its installation object and a consumer on
// every output below it; on the page, when one is given, each consumer gets its symbol.
inline CVoPanel* AddGeneratedPanel(CVoProject& project, int nDevices, CVoPaper* pPage)
{
    CVoPanel* panel = project.CreatePanelData();
    const int panelIndex = static_cast<int>(project.m_arrPanels.size()) - 1;
    for (const std::uint16_t id : {kGeneratedCabinet, kGeneratedDinPlate, kGeneratedBlankPlate})
        panel->AddStandardMaterial(id);
    panel->SetProperty("PanelPlacementFullAutomatic", "Automatico");
    panel->SetProperty("PanelPlacementAlgorithm", "Circuito");
    BuildGeneratedPanelTrees(*panel, nDevices);
    panel->SetSelectedId(ID_NONE);

    const auto addObject = [&project](CVoNode& parent, std::unique_ptr<CVoComponent> object) {
        const auto id = static_cast<std::uint16_t>(project.GetFreeObjectId());
        project.m_mapInstallationObjects[id] = std::move(object);
        return parent.AddChild(std::make_unique<CVoNode>(id));
    };
    auto panelObject = std::make_unique<CVoComponent>();
    panelObject->SetAssemblyID(kGeneratedPanelObject);
    panelObject->SetProperty("PanelID", std::to_string(panelIndex));
    CVoNode* panelNode = addObject(project.m_nodeInstallationTree, std::move(panelObject));
    std::vector<CVoComponent*> outputs;
    panel->CollectOutputs(outputs);
    for (const CVoComponent* output : outputs) {
        auto consumer = std::make_unique<CVoComponent>();
        consumer->SetAssemblyID(kGeneratedConsumer);
        consumer->SetOutputLinkID(panel->GetComponentId(output));
        const int id = addObject(*panelNode, std::move(consumer))->GetID();
        if (pPage != nullptr)
            project.AddObjectSymbol(*pPage, id);
    }
    return panel;
}
