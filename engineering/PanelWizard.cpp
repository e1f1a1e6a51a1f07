// CVoPanel and CVoProject members: the panel wizard, which builds a panel anew from its outputs.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/DocumentWindow.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr const char* kGenericMainDevice = "#10000002";
constexpr const char* kGenericProtectiveDevice = "#10000001";
constexpr const char* kGenericEndTerminal = "#10000030";

// The generic part's assembly with the values the catalog's part would have had, an equal
// registered one reused; -1 when it cannot be registered.
int RegisterGenericAssembly(const std::string& strPartnumber, const PropertyMap& overrides = {})
{
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetMainPartnumber(strPartnumber);
    for (const auto& [key, value] : overrides)
        assembly->SetProperty(key, value);
    int id = -1;
    CVoAssembly::Register(std::move(assembly), id);
    return id;
}

// The catalog's device, else the generic one.
int ChooseDevice(int nCatalogID, int nGenericID) { return nCatalogID >= 0 ? nCatalogID : nGenericID; }

// What the main device is asked for: it protects every circuit against residual current.
constexpr double kMainDeviceCurrent = 25;
constexpr int kMainDevicePoles = 4;
PropertyMap GenericMainOverrides() { return {{Key::ResidualCurrentProtection, "RCCB"}}; }

// The output's pole count asked of its protective device: the cores less the earth, 0 for any.
int PolesOf(const CVoComponent& output)
{
    const int cores = AtoI(output.GetProperty(Key::NumberOfCores));
    return cores > 0 ? cores - 1 : 0;
}

// A generic protective device carries the output's current as a whole rating above it; without a
// current it keeps its own.
PropertyMap GenericProtectiveOverrides(const CVoComponent& output)
{
    const double current = output.GetCurrent();
    if (current <= 0)
        return {};
    return {{Key::RatedCurrent, Format("%d", static_cast<int>(std::ceil(current)))}};
}

// The part's description as the user knows it, the generic ones from the program's own records.
std::string DescriptionOf(const std::string& strPartnumber)
{
    if (const auto found = PartsCatalogMap.find(strPartnumber); found != PartsCatalogMap.end() && found->second)
        return found->second->GetProperty(Key::Description) + " (" + strPartnumber + ")";
    if (ProjectPartRecords != nullptr) {
        if (const auto found = ProjectPartRecords->find(strPartnumber);
            found != ProjectPartRecords->end() && found->second)
            return found->second->GetProperty(Key::Description);
    }
    return strPartnumber;
}

// Which protection the rebuilt panel will have, for the question asked before it is rebuilt: the
// main device, then each kind of protective device with the number of outputs it protects.
std::string DescribeProtection(const std::string& strManufacturer, const std::vector<const CVoComponent*>& outputs)
{
    const CVoEquipment* main =
        FindProtectiveDeviceForCurrent(strManufacturer, kMainDeviceCurrent, kMainDevicePoles, true);
    const std::string mainText = main != nullptr
                                     ? DescriptionOf(main->GetPartnumber())
                                     : LoadResString(IDS_WIZARD_GENERIC_RESIDUAL, {DescriptionOf(kGenericMainDevice)});
    std::vector<std::pair<std::string, int>> kinds;
    for (const CVoComponent* output : outputs) {
        const CVoEquipment* device =
            FindProtectiveDeviceForCurrent(strManufacturer, output->GetCurrent(), PolesOf(*output), false);
        std::string text;
        if (device != nullptr) {
            text = DescriptionOf(device->GetPartnumber());
        } else {
            const PropertyMap rating = GenericProtectiveOverrides(*output);
            text = rating.empty() ? DescriptionOf(kGenericProtectiveDevice)
                                  : LoadResString(IDS_WIZARD_GENERIC_RATING, {DescriptionOf(kGenericProtectiveDevice),
                                                                              rating.at(Key::RatedCurrent)});
        }
        const auto same =
            std::find_if(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.first == text; });
        if (same != kinds.end())
            ++same->second;
        else
            kinds.emplace_back(text, 1);
    }
    std::string lines;
    for (const auto& [text, count] : kinds)
        lines += LoadResString(IDS_WIZARD_DEVICE_LINE, {Format("%d", count), text});
    return LoadResString(IDS_WIZARD_PROTECTION_SUMMARY, {mainText, lines});
}

}  // namespace

bool CVoPanel::ResetCabinetLayout(const std::string& strManufacturer)
{
    std::vector<CVoNode*> leaves;
    m_nodeCircuitRoot.CollectLeaves(leaves);
    std::vector<int> outputs;
    std::vector<const CVoComponent*> outputComponents;
    for (const CVoNode* leaf : leaves) {
        if (leaf->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT) {
            outputs.push_back(leaf->GetID());
            outputComponents.push_back(GetComponent(static_cast<std::uint16_t>(leaf->GetID())));
        }
    }
    // What the panel will be, then the question whether to go on.
    std::string question = LoadResString(IDS_ASK_RESET_CABINET_LAYOUT);
    if (!outputs.empty())
        question = DescribeProtection(strManufacturer, outputComponents) + "\n\n" + question;
    if (MessageBox(question, PromptButtons::OkCancel, PromptIcon::Question) == PromptAnswer::Cancel)
        return false;

    for (const auto& [id, component] : m_mapComponents) {
        if (const CVoAssembly* assembly = component->GetAssembly(); assembly != nullptr && !assembly->IsCabinetPart())
            component->SetProperty("FrontPlateTypeID", "-1");
    }
    ClearCabinetTree();
    RemoveCabinetStandardMaterial();

    // The outputs were collected by ID before any moves, since a move replaces the nodes of the
    // branch it takes.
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
    ComponentsChanged();
    std::erase_if(m_mapComponents, [this](const auto& entry) {
        return entry.second->GetDeviceType() != DEVTYPE_ORPHAN_PANEL_ACCESSORY &&
               FindCircuitNode(entry.first) == nullptr && FindCabinetNode(entry.first) == nullptr;
    });

    const int genericMain = RegisterGenericAssembly(kGenericMainDevice, GenericMainOverrides());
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
    CVoNode* main = add(ChooseDevice(
        AddProtectiveDeviceForCurrent(strManufacturer, kMainDeviceCurrent, kMainDevicePoles, true), genericMain));
    const int mainID = main != nullptr ? main->GetID() : -1;

    for (const int id : outputs) {
        const CVoComponent* output = GetComponent(id);
        int device = AddProtectiveDeviceForCurrent(strManufacturer, output->GetCurrent(), PolesOf(*output), false);
        if (device < 0)
            device = RegisterGenericAssembly(kGenericProtectiveDevice, GenericProtectiveOverrides(*output));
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
        for (const PropertyKey& key : {kPlacementModeKey, kPlacementOrderKey}) {
            if (const auto kept = placement.find(key); kept != placement.end())
                panel->SetProperty(key, kept->second);
            else
                panel->RemoveProperty(key);
        }
        return false;
    }
    AddCabinetsOfManufacturer(manufacturer, *this);
    panel->SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_AUTOMATIC));
    panel->SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_CIRCUIT));
    return true;
}
