#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DisplayNames.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyTable.h"
#include "support/FirmLogo.h"
#include "support/PanelFixture.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"

// A panel whose circuit tree a test builds, drawn with the bundled circuit-diagram symbols: the
// main switch, the residual-current breaker, the miniature breaker, the end terminal and the
// outgoing circuit. The label rows are eight defines of the outgoing circuits, the frame is the
// one the program draws.
class CircuitDiagramFixture : public testing::Test, public PanelFixture {
protected:
    enum : std::uint16_t {
        kMainSwitch = 1,
        kResidualBreaker = 2,
        kBreaker = 3,
        kOutput = 4,
        kEndTerminal = 5,
    };

    void SetUp() override
    {
        RegisterModelClasses();
        LoadPropertyDisplayNames();
        ClearTitleBlockTemplates();
        // Each test's own folder: the tests run side by side, and each writes the logo anew.
        m_folder = FreshTestFolder("circuit-diagrams");
        m_applicationFolder.emplace(ApplicationFolder,
                                    (std::filesystem::path(PLANTORA_FIXTURES) / "titleblocks" / "app").string());
        m_metaFileFolder.emplace(CVoDataMetaFile::MetaFileFolder, m_folder.string());
        ASSERT_TRUE(WriteFirmLogo((m_folder / "Logo.emf").string()));

        Kind(kMainSwitch, DEVTYPE_SWITCH_DISCONNECTOR, {{"Prefix", "Q"}, {"NumberOfPoles", "2P"}});
        Kind(kResidualBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}, {"NumberOfPoles", "2P"}});
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}, {"NumberOfPoles", "1P+N"}});
        Kind(kOutput, DEVTYPE_OUTPUT, {{"Prefix", "W"}});
        Kind(kEndTerminal, DEVTYPE_END_TERMINAL, {{"Prefix", "X"}});
        Symbol(kMainSwitch, {"cd-sezionatore"});
        Symbol(kResidualBreaker, {"cd-differenziale-puro", "cd-differenziale"});
        Symbol(kBreaker, {"cd-interruttore"});
        Symbol(kOutput, {"cd-uscita"});
        Symbol(kEndTerminal, {"cd-morsettiera"});
        for (const char* name : {"Ref0", "Ref90", "Ref180", "Ref270", "RefRoot"})
            PutSymbol(MakeLowerName(name), Load(name));

        properties = {
            {"ProjectName", "Villetta unifamiliare - via dei Tigli 4"},
            {"CustomerName", "Fam. Rossi"},
            {"DesignerContact", "p.i. Marta Galli"},
            {"Date", "15/12/2026"},
            {"Revision", "0"},
            {"ProjectNumber", "2026-112"},
            {"GeneralIncludeSymbolLabels", "Off"},
        };
        panel.SetProperty("PanelName", "QE - Quadro appartamento");
    }

    void TearDown() override
    {
        ClearTitleBlockTemplates();
        for (const std::string& key : m_symbolKeys)
            SymbolMap.erase(key);
    }

    // A symbol of the library for the test's time.
    void PutSymbol(const std::string& strKey, std::unique_ptr<CVoDataCollection> pSymbol)
    {
        SymbolMap[strKey] = std::move(pSymbol);
        m_symbolKeys.push_back(strKey);
    }

    // The bundled circuit-diagram symbol of that file.
    static std::unique_ptr<CVoDataCollection> Load(const std::string& strName)
    {
        auto symbol = std::make_unique<CVoDataCollection>();
        EXPECT_TRUE(
            symbol->LoadXml(std::filesystem::path(PLANTORA_DATA) / "Symbols" / "CircuitDiagrams" / (strName + ".xml")))
            << strName;
        return symbol;
    }

    // The assembly's composed symbol, as the symbol rules compose it: the named symbols laid over
    // one another.
    void Symbol(std::uint16_t nAssemblyID, std::initializer_list<const char*> names)
    {
        auto composed = std::make_unique<CVoDataCollection>();
        for (const char* name : names) {
            const std::unique_ptr<CVoDataCollection> part = Load(name);
            for (const auto& data : part->GetData())
                composed->AddData(data->Clone());
        }
        PutSymbol(assemblies.at(nAssemblyID)->GetSymbolKey(), std::move(composed));
    }

    static std::string MakeLowerName(std::string strName)
    {
        for (char& c : strName)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return strName;
    }

    // A new component of the assembly with its values, below the circuit node of the parent ID
    // (the root for ID_NONE); its ID.
    int Add(int nParentID, std::uint16_t nAssemblyID, PropertyPairs own = {})
    {
        const int id = panel.GetFreeComponentId();
        panel.SetSelectedId(nParentID);
        panel.AddComponent(nAssemblyID, TREE_CABINET);
        panel.SetSelectedId(ID_NONE);
        CVoComponent* component = panel.GetComponent(id);
        EXPECT_NE(component, nullptr);
        for (const auto& [pszKey, pszValue] : own)
            component->SetProperty(pszKey, pszValue);
        return id;
    }

    // A breaker with its outgoing circuit below the parent; the breaker's ID.
    int AddCircuit(int nParentID, int nNumber, const char* pszDescription, const char* pszRating, const char* pszCable,
                   const char* pszPower)
    {
        const std::string name = "Q" + std::to_string(nNumber);
        const std::string output = "W" + std::to_string(nNumber);
        const int breaker =
            Add(nParentID, kBreaker,
                {{"DeviceName", name.c_str()}, {"RatedCurrent", pszRating}, {"AutomaticTripping", "C"}});
        Add(breaker, kOutput,
            {{"DeviceName", output.c_str()},
             {"Description", pszDescription},
             {"RatedCurrent", pszRating},
             {"CableType", pszCable},
             {"Power", pszPower}});
        return breaker;
    }

    // The cross-reference objects of the page as (symbol column, target page), in page order.
    static std::vector<std::pair<int, int>> References(const CVoPaper& page)
    {
        std::vector<std::pair<int, int>> references;
        for (const auto& object : page.GetObjects()) {
            if (object->GetDataID() == DATAID_CROSS_REFERENCE) {
                const int column = (object->GetReferencePoint().x - CircuitGridLeft) / CircuitColumnWidth;
                references.emplace_back(object->GetReferencePoint().x < CircuitGridLeft ? -1 : column,
                                        object->GetIndex());
            }
        }
        return references;
    }

    // The symbol instance of the component on the page, null when none.
    static const CVoDataCollection* InstanceOf(const CVoPaper& page, int nID)
    {
        for (const auto& object : page.GetObjects()) {
            if (object->GetDataID() == DATAID_SYMBOL_INSTANCE && object->GetComponentID() == nID)
                return object.get();
        }
        return nullptr;
    }

    std::filesystem::path m_folder;
    RecordingPrompt prompts;

private:
    std::optional<ScopedOverride<std::string>> m_applicationFolder;
    std::optional<ScopedOverride<std::string>> m_metaFileFolder;
    std::vector<std::string> m_symbolKeys;
};
