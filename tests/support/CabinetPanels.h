#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "catalog/PartsCatalog.h"
#include "catalog/ProgramData.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "support/PanelFixture.h"
#include "support/ScopedOverride.h"

// The cached front views name assemblies by ID, which each test gives out anew.
inline void ForgetFrontViews()
{
    for (auto it = SymbolMap.begin(); it != SymbolMap.end();)
        it = it->first.starts_with("Zoduv-") ? SymbolMap.erase(it) : std::next(it);
}

// A panel over published maps that hold the bundled catalog's part records, put together by hand
// the way a panel builder arranges one: cabinets, front plates with their openings, devices in
// the openings and the circuit tree that feeds them. The catalog gives the parts their sizes and
// the offsets that place inner areas, openings and rails.
class CabinetPanelTest : public testing::Test, public PanelFixture {
protected:
    static void SetUpTestSuite()
    {
        if (PartsCatalogMap.empty())
            LoadPartsCatalog(std::filesystem::path(PLANTORA_DATA) / "Databases",
                             std::filesystem::path(PLANTORA_TEST_OUTPUT) / "cabinet-drawings-user");
    }

    CabinetPanelTest()
    {
        for (const auto& [partnumber, record] : PartsCatalogMap)
            parts[partnumber] = record->Clone();
        AddPart("OUT", {{"DeviceType", "Output"}, {"Prefix", "W"}});
        ForgetFrontViews();
    }

    ~CabinetPanelTest() override
    {
        ForgetFrontViews();
        for (const std::string& name : m_frontDrawings)
            SymbolMap.erase(name);
    }

    // The bundled front drawings in the symbol map under their lower-case names, as the program
    // holds them after start-up, so that parts whose Image names a drawing are drawn from it.
    void UseBundledFrontDrawings()
    {
        const std::filesystem::path folder = std::filesystem::path(PLANTORA_DATA) / "Symbols" / "CabinetDrawings";
        for (const std::filesystem::path& file : ListXmlFiles(folder)) {
            auto drawing = std::make_unique<CVoDataCollection>();
            ASSERT_TRUE(drawing->LoadXml(file)) << file;
            const std::string name = MakeLower(file.stem().string());
            SymbolMap[name] = std::move(drawing);
            m_frontDrawings.push_back(name);
        }
    }

    // A new assembly of the main part with its additive parts and its own values; its ID.
    std::uint16_t Assembly(const std::string& strMain, std::initializer_list<std::string> additives = {},
                           Properties overrides = {})
    {
        const std::uint16_t id = m_nNextAssembly++;
        CVoAssembly& assembly = AddAssembly(id, strMain, overrides);
        for (const std::string& partnumber : additives)
            assembly.AddPartnumber(partnumber);
        return id;
    }

    // A component of the assembly with its node below the parent.
    CVoNode& Add(CVoNode& parent, std::uint16_t nAssemblyID, Properties own = {})
    {
        return Place(parent, static_cast<std::uint16_t>(panel.GetFreeComponentId()), nAssemblyID, own);
    }

    CVoNode& AddPlate(CVoNode& parent, std::uint16_t nAssemblyID)
    {
        return PlaceFrontPlate(parent, static_cast<std::uint16_t>(panel.GetFreeComponentId()), nAssemblyID, 1);
    }

    // A device in the plate's first opening that also hangs in the circuit tree below the feeder.
    CVoNode& Mount(CVoNode& plate, CVoNode& feeder, std::uint16_t nAssemblyID, Properties own = {})
    {
        CVoNode& node = Add(*plate.GetChild(0), nAssemblyID, own);
        Hang(feeder, node.GetID());
        return *feeder.GetChild(feeder.GetChildCount() - 1);
    }

    // An output below the circuit node.
    void Feed(CVoNode& device, const char* pszName, const char* pszDestination)
    {
        Place(device, static_cast<std::uint16_t>(panel.GetFreeComponentId()), m_nOutput,
              {{"OutputName", pszName}, {"Destination", pszDestination}});
    }

    // A wall cabinet of 1000 mm with a door, its inner area centred.
    std::uint16_t MediumCabinet(Properties more = {})
    {
        const std::uint16_t id = Assembly("MR-QM", {"MR-AM"});
        for (const auto& [pszKey, pszValue] : more)
            assemblies[id]->SetProperty(pszKey, pszValue);
        return id;
    }

    // A plate of 150 mm with one row of 24 modules and its rail behind the row.
    std::uint16_t DinPlate() { return Assembly("MR-PM-D150", {"MR-GM"}); }

    // The 12-circuit residential panel: main switch, two residual current devices feeding six
    // miniature circuit breakers each, a terminal strip, a comb busbar and two lamps in the door,
    // in one cabinet.
    CVoNode& BuildResidentialPanel()
    {
        CVoNode& cabinet = Add(Cabinet(), MediumCabinet(), {{"DeviceName", "=A1"}});
        const std::uint16_t plate = DinPlate();
        CVoNode& first = AddPlate(cabinet, plate);
        CVoNode& second = AddPlate(cabinet, plate);
        CVoNode& third = AddPlate(cabinet, plate);
        const std::uint16_t main = Assembly("SD-S2P040");
        const std::uint16_t rccb = Assembly("MR-R2P40030A");
        const std::uint16_t power = Assembly("CV-M1PNC16");
        const std::uint16_t lights = Assembly("CV-M1PNC10");
        CVoNode& mainSwitch = Mount(first, Circuit(), main, {{"DeviceName", "Q0"}, {"RatedCurrent", "40"}});
        int number = 1;
        for (CVoNode* plateNode : {&first, &second}) {
            CVoNode& rcd = Mount(*plateNode, mainSwitch, rccb, {{"DeviceName", number == 1 ? "Q10" : "Q20"}});
            for (int i = 0; i < 6; ++i, ++number) {
                const std::string name = "Q" + std::to_string(number);
                CVoNode& breaker = Mount(*plateNode, rcd, i % 2 == 0 ? lights : power, {{"DeviceName", name.c_str()}});
                const std::string output = "W" + std::to_string(number);
                Feed(breaker, output.c_str(), kRooms[static_cast<std::size_t>(number - 1)]);
            }
        }
        const std::uint16_t phase = Assembly("KV-TP4");
        const std::uint16_t neutral = Assembly("KV-TN4");
        const std::uint16_t earth = Assembly("KV-TPE4");
        for (int i = 0; i < 6; ++i) {
            for (std::uint16_t terminal : {phase, neutral, earth})
                Add(*third.GetChild(0), terminal, {{"DeviceName", "X1"}});
        }
        Add(cabinet, Assembly("MR-B1N063", {"MR-BS", "MR-BS"}, {{"HorizontalPosition", "On"}}),
            {{"PositionOffsetX", "210.00"}, {"PositionOffsetY", "520.00"}, {"DeviceName", "WB1"}});
        AddPart("OS-HV", {{"DeviceType", "LampInDoor"},
                          {"Manufacturer", "Ostra"},
                          {"NumberOfPoles", "1"},
                          {"Width", "30"},
                          {"Height", "30"},
                          {"Description", "Spia presenza rete"}});
        const std::uint16_t lamp = Assembly("OS-HV");
        for (const char* x : {"250.00", "330.00"})
            Add(cabinet, lamp, {{"PositionOffsetX", x}, {"PositionOffsetY", "700.00"}, {"DeviceName", "H1"}});
        panel.SetProperty("PanelName", "QE Appartamento");
        return cabinet;
    }

    // Resolves the texts of the pages as the project does after a rebuild.
    void Resolve()
    {
        PropertyMapArray stack{&properties};
        panel.RenumberPages(stack);
    }

    CVoPaper& Page(int nIndex) { return *panel.GetPage(nIndex, TREE_CABINET); }

    static constexpr const char* kRooms[12] = {"Cucina",    "Soggiorno", "Camera 1", "Camera 2", "Bagno",   "Ingresso",
                                               "Lavatrice", "Forno",     "Boiler",   "Esterno",  "Cantina", "Garage"};

    ScopedOverride<bool> m_offline{OfflineMode, false};
    std::uint16_t m_nNextAssembly = 100;
    std::vector<std::string> m_frontDrawings;
    std::uint16_t m_nOutput = Assembly("OUT");
};
