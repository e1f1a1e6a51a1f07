// CVoPanel and CVoProject members: the panel wizard, which builds a panel anew from its outputs.
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/DocumentWindow.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr const char* kGenericMainDevice = "#10000002";
constexpr const char* kGenericProtectiveDevice = "#10000001";
constexpr const char* kGenericEndTerminal = "#10000030";

// The generic part's assembly, an equal registered one reused; -1 when it cannot be registered.
int RegisterGenericAssembly(const std::string& strPartnumber)
{
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetMainPartnumber(strPartnumber);
    int id = -1;
    CVoAssembly::Register(std::move(assembly), id);
    return id;
}

// The catalog's device, else the generic one.
int ChooseDevice(int nCatalogID, int nGenericID) { return nCatalogID >= 0 ? nCatalogID : nGenericID; }

}  // namespace

bool CVoPanel::ResetCabinetLayout(const std::string& strManufacturer)
{
    if (MessageBox(LoadResString(IDS_ASK_RESET_CABINET_LAYOUT), PromptButtons::OkCancel, PromptIcon::Question) ==
        PromptAnswer::Cancel)
        return false;

    for (const auto& [id, component] : m_mapComponents) {
        if (const CVoAssembly* assembly = component->GetAssembly(); assembly != nullptr && !assembly->IsCabinetPart())
            component->SetProperty("FrontPlateTypeID", "-1");
    }
    ClearCabinetTree();
    RemoveCabinetStandardMaterial();

    // Collected before any moves, since a move replaces the nodes of the branch it takes.
    std::vector<CVoNode*> leaves;
    m_nodeCircuitRoot.CollectLeaves(leaves);
    std::vector<int> outputs;
    for (const CVoNode* leaf : leaves) {
        if (leaf->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT)
            outputs.push_back(leaf->GetID());
    }
    if (outputs.empty())
        return true;
    for (const int id : outputs) {
        CVoNode* node = FindCircuitNode(id);
        if (node != nullptr && node->GetParent() != &m_nodeCircuitRoot)
            MoveNodeUnder(node, &m_nodeCircuitRoot);
    }
    std::vector<int> others;
    for (const auto& child : m_nodeCircuitRoot.GetChildren()) {
        if (child->GetDeviceType(m_mapComponents) != DEVTYPE_OUTPUT)
            others.push_back(child->GetID());
    }
    for (const int id : others)
        DeleteComponentNode(FindCircuitNode(id));
    // Whatever lost its last node on the way leaves the panel too; orphan accessories never had one.
    std::erase_if(m_mapComponents, [this](const auto& entry) {
        return entry.second->GetDeviceType() != DEVTYPE_ORPHAN_PANEL_ACCESSORY &&
               FindCircuitNode(entry.first) == nullptr && FindCabinetNode(entry.first) == nullptr;
    });

    const int genericMain = RegisterGenericAssembly(kGenericMainDevice);
    const int genericProtective = RegisterGenericAssembly(kGenericProtectiveDevice);
    const int genericTerminal = RegisterGenericAssembly(kGenericEndTerminal);
    const bool withTerminals = GetLanguageIndex() == UILANG_GER;

    // The new nodes hang at the root, whatever was selected.
    ResetSelection();
    int skipped = 0;
    const auto add = [&](int nAssemblyID) -> CVoNode* {
        CVoNode* node = nAssemblyID >= 0 ? AddComponent(nAssemblyID, TREE_CIRCUIT) : nullptr;
        if (node == nullptr)
            ++skipped;
        return node;
    };
    CVoNode* main = add(ChooseDevice(AddProtectiveDeviceForCurrent(strManufacturer, 25, 4, true), genericMain));
    const int mainID = main != nullptr ? main->GetID() : -1;

    for (const int id : outputs) {
        const CVoComponent* output = GetComponent(id);
        int poles = AtoI(output->GetProperty("NumberOfCores"));
        if (poles > 0)
            --poles;
        const int device = ChooseDevice(
            AddProtectiveDeviceForCurrent(strManufacturer, output->GetCurrent(), poles, false), genericProtective);
        CVoNode* outputNode = FindCircuitNode(id);
        CVoNode* top = outputNode;
        if (withTerminals) {
            if (CVoNode* terminal = add(genericTerminal)) {
                MoveNodeUnder(outputNode, terminal);
                top = terminal;
            }
            if (mainID < 0)
                continue;
        }
        if (CVoNode* protective = add(device)) {
            MoveNodeUnder(top, protective);
            top = protective;
        }
        // By its ID: a move frees the node it moved, and a node added later may take its address.
        if (mainID >= 0 && top != nullptr && top->GetID() != id)
            MoveNodeUnder(top, FindCircuitNode(mainID));
    }
    ResetSelection();
    if (skipped > 0)
        MessageBox(LoadResString(IDS_WIZARD_COMPONENTS_SKIPPED, {Format("%d", skipped)}));
    return true;
}

bool CVoProject::RunPanelWizard()
{
    const WaitCursor wait;
    CVoPanel* panel = GetActivePanel();
    if (panel == nullptr)
        return false;
    const PropertyMap placement = panel->GetProperties();
    SetPlacementManual();
    const std::string manufacturer = Trim(GetProperty("GeneralPanelManufacturer"));
    if (!panel->ResetCabinetLayout(manufacturer)) {
        // Declined: the panel keeps its placement, so that the next rebuild keeps its layout.
        for (const char* key : {kPlacementModeKey, kPlacementOrderKey}) {
            if (const auto kept = placement.find(key); kept != placement.end())
                panel->SetProperty(key, kept->second);
            else
                panel->RemoveProperty(key);
        }
        return false;
    }
    CStringArray cabinets;
    FindCabinetsOfManufacturer(manufacturer, cabinets);
    for (const std::string& partnumber : cabinets) {
        const int id = CreateAssemblyFromCatalog(partnumber, {}, *this);
        if (id >= 0)
            panel->AddStandardMaterial(static_cast<std::uint16_t>(id));
    }
    panel->SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_AUTOMATIC));
    panel->SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_CIRCUIT));
    return true;
}
