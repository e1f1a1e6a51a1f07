// CVoProject: another part or other additives for objects already placed.
#include "editing/PartChange.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogDialogs.h"
#include "catalog/PartsCatalog.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// Gives placed objects another part or other additives, chosen by the user in a dialog. The two
// Run functions open an edit transaction and call a CVoProject method inside it; a result of 0, be
// it from a cancelled dialog or a failed replacement, makes the transaction refuse the change. The
// methods build their request from the selection, ask for a single object how far the change
// reaches, and leave the exchange to the part replacement methods. Outputs go another way: they
// copy cable properties and keep their own assembly.
constexpr PropertyKey kCableKeys[] = {Key::CableType, Key::CableCode, Key::NumberOfCores, Key::SizeOfCores};

bool IsOutput(const CVoComponent& object) { return object.GetDeviceType() == DEVTYPE_OUTPUT; }

// The maker to search for when the object itself names none. Trees other than the circuit, cabinet
// and installation trees have no default and give an empty text.
std::string DefaultManufacturerOf(const CVoProject& project, TreeType nTreeType)
{
    if (nTreeType == TREE_CIRCUIT || nTreeType == TREE_CABINET)
        return Trim(project.GetProperty("GeneralPanelManufacturer"));
    if (nTreeType == TREE_INSTALLATION)
        return Trim(project.GetProperty("GeneralInstallationManufacturer"));
    return {};
}

// Outputs stand for the cable of their circuit: they are offered cables of installations.
int ScopeOf(const CVoComponent& object)
{
    return IsOutput(object) ? DEVCLASS_INSTALLATION_DEVICE : static_cast<int>(object.GetDeviceClass());
}

// An output is searched for as a cable, in step with the scope ScopeOf gives it; other objects go
// by their own type.
std::string DeviceTypeFilter(const CVoComponent& object)
{
    return IsOutput(object) ? std::string(DeviceTypeToName(DEVTYPE_CABLE)) : object.GetProperty(Key::DeviceType);
}

// The output takes over the cable of the chosen assembly; false when the assembly is unknown.
bool TakeCableOf(CVoComponent& output, int nAssemblyID)
{
    const CVoAssembly* assembly = CVoAssembly::Find(nAssemblyID);
    if (assembly == nullptr)
        return false;
    // Only these four properties pass over. The output's assembly is not touched, so other objects
    // are unaffected and ChangePartNumber need not ask about reach.
    for (const PropertyKey& key : kCableKeys)
        output.SetProperty(key, assembly->GetProperty(key));
    return true;
}

// How many objects the change is for, after the question asked where an assembly has several
// users: all of them, the selected one only, or none.
enum class Reach { Cancelled, Selected, All };
// Counts of 1, 0 and the -1 of an unknown assembly all lead to the selected object being changed
// without a question. Reach::All therefore comes back only for an assembly that exists and has at
// least two users. Any answer but Yes or No cancels.
Reach AskReach(int nUsers)
{
    if (nUsers <= 1)
        return Reach::Selected;
    switch (MessageBox(LoadResString(IDS_ASK_SAME_CODE_FOR_ALL), PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
        return Reach::All;
    case PromptAnswer::No:
        return Reach::Selected;
    default:
        return Reach::Cancelled;
    }
}

int UsersOf(int nAssemblyID)
{
    const CVoAssembly* assembly = CVoAssembly::Find(nAssemblyID);
    return assembly == nullptr ? -1 : assembly->GetUserCount();
}

// The transaction is opened before the change runs, so that it covers whatever a change did before
// it failed. Refuse must be called while the transaction is still in scope.
bool RunPartEdit(CVoDoc& document, TreeType nTreeType, int (CVoProject::*change)(TreeType))
{
    EditScope scope;
    scope.undoTree = nTreeType;
    scope.nRebuild = nTreeType;
    if (nTreeType == TREE_CABINET)
        scope.nNotify = EditNotifySymbolsBar;
    CVoEditTransaction edit(document, scope);
    const bool changed = (document.m_project.*change)(nTreeType) != 0;
    if (!changed)
        edit.Refuse();
    return changed;
}

}  // namespace

int CVoProject::ChangePartNumber(TreeType nTreeType)
{
    if (GetSelectedId(nTreeType) == ID_MULTIPLE_SELECTION) {
        // The first selected object stands for the whole selection: its scope, its device type and
        // whether it is an output decide both the search and the way the chosen part is applied.
        CVoComponent* first = GetObject(GetFirstSelectedId(), nTreeType);
        if (first == nullptr)
            return 0;
        PartsDatabaseRequest request;
        request.query.scope = ScopeOf(*first);
        request.query.bChangeMode = true;
        SetFilter(request.query, Key::DeviceType, DeviceTypeFilter(*first));
        if (!IsOutput(*first)) {
            // A selection without a common maker gives an empty text here and falls back to the
            // default one.
            std::string manufacturer = Trim(GetCommonPropertyOfSelection(Key::Manufacturer, nTreeType));
            if (manufacturer.empty())
                manufacturer = DefaultManufacturerOf(*this, nTreeType);
            SetFilter(request.query, Key::Manufacturer, manufacturer);
        }
        if (nTreeType == TREE_INSTALLATION)
            SetFilter(request.query, Key::DeviceGroup, GetCommonPropertyOfSelection(Key::DeviceGroup, nTreeType));
        else if (nTreeType == TREE_CABINET && first->GetDeviceType() == DEVTYPE_FRONT_PLATE)
            SetFilter(request.query, Key::CabinetType, GetCommonPropertyOfSelection(Key::CabinetType, nTreeType));
        const int assembly = OpenPartsDatabase(*this, request);
        if (assembly < 0)
            return 0;
        if (!IsOutput(*first)) {
            if (!ReplacePartOfSelection(assembly, nTreeType))
                return 0;
            if (request.query.scope == DEVCLASS_CABINET_PART)
                SetSelectedId(ID_NONE, nTreeType);
            return 1;
        }
        // Checked once before the loop, where the result of TakeCableOf is not looked at: an
        // unknown assembly must give 0 and not be reported as a change.
        if (CVoAssembly::Find(assembly) == nullptr)
            return 0;
        std::vector<CVoComponent*> selected;
        GetSelectedObjects(selected, nTreeType);
        // A mixed selection may also hold objects that are not outputs; they are passed over and
        // keep their properties.
        for (CVoComponent* object : selected)
            if (IsOutput(*object))
                TakeCableOf(*object, assembly);
        return 1;
    }

    CVoNode* node = GetSelectedNode(nTreeType);
    CVoComponent* object = node == nullptr ? nullptr : GetObject(node->GetID(), nTreeType);
    if (object == nullptr)
        return 0;
    const CVoComponent* parent =
        node->GetParent() == nullptr ? nullptr : GetObject(node->GetParent()->GetID(), nTreeType);
    const CVoAssembly* current = object->GetAssembly();
    const bool bOutput = IsOutput(*object);

    PartsDatabaseRequest request;
    PartsDatabaseQuery& query = request.query;
    query.scope = ScopeOf(*object);
    query.bChangeMode = true;
    query.strPresetPartnumber = object->GetMainPartnumber();
    SetFilter(query, Key::DeviceType, DeviceTypeFilter(*object));
    if (nTreeType == TREE_INSTALLATION) {
        SetFilter(query, Key::DeviceGroup, object->GetProperty(Key::DeviceGroup));
        SetFilter(query, Key::Image, object->GetProperty(Key::Image));
    }
    // The number narrows the search only for a specific part; a generic one leaves it open.
    if (current != nullptr && !current->IsGenericPart())
        SetFilter(query, Key::Partnumber, object->GetProperty(Key::Partnumber));
    if (!bOutput) {
        std::string manufacturer = Trim(object->GetProperty(Key::Manufacturer));
        if (manufacturer.empty())
            manufacturer = DefaultManufacturerOf(*this, nTreeType);
        SetFilter(query, Key::Manufacturer, manufacturer);
    }
    SetFilter(query, Key::Family, object->GetProperty(Key::Family));
    if (nTreeType == TREE_CABINET) {
        // The cabinet tree offers the parts of the same kind and maker, whatever else they are.
        query.filters.clear();
        SetFilter(query, Key::DeviceType, object->GetProperty(Key::DeviceType));
        SetFilter(query, Key::Manufacturer, object->GetProperty(Key::Manufacturer));
        if (current != nullptr && current->GetDeviceType() == DEVTYPE_FRONT_PLATE && parent != nullptr)
            SetFilter(query, Key::CabinetType, object->GetProperty(Key::CabinetType));
    }
    // The first number is the main part and the rest are additives: from A, B, C the request gets
    // B and C. A single number leaves the additives empty.
    if (current != nullptr && current->GetPartnumbers().size() > 1)
        request.additives.assign(current->GetPartnumbers().begin() + 1, current->GetPartnumbers().end());
    // This follows the cabinet tree's clearing of the filters, so a panel device is filtered by
    // these values in that tree too. Moved above the clearing, they would be lost there.
    if (object->IsPanelDevice()) {
        const auto positive = [&](const PropertyKey& key, int value) {
            // A value of 0 or less counts as not given and adds no filter. The filter takes the
            // property's text and not the number: a breaking capacity of "6 kA" is tested as 6 but
            // passed on as "6 kA".
            if (value > 0)
                SetFilter(query, key, object->GetProperty(key));
        };
        positive(Key::NumberOfPoles, object->GetNumberOfPoles());
        positive(Key::RatedCurrent, object->GetRatedCurrent());
        positive(Key::RatedVoltage, object->GetRatedVoltage());
        positive(Key::BreakingCapacity, std::atoi(object->GetProperty(Key::BreakingCapacity).c_str()));
        for (const PropertyKey& key :
             {Key::FrontPlateType, Key::AutomaticTripping, Key::ResidualCurrentProtection, Key::Actuator})
            SetFilter(query, key, object->GetProperty(key));
    }
    const int users = current == nullptr ? -1 : UsersOf(current->GetID());
    const int chosen = OpenPartsDatabase(*this, request);
    if (chosen < 0)
        return 0;
    if (bOutput)
        return TakeCableOf(*object, chosen) ? 1 : 0;
    const Reach reach = AskReach(users);
    if (reach == Reach::Cancelled)
        return 0;
    // Reach::All needs a count above 1 and so a current assembly, which is why current can be used
    // without a test. The false lets the symbol change along with the part.
    const bool replaced = reach == Reach::All ? ReplaceAssemblyInComponents(current->GetID(), chosen, nTreeType, false)
                                              : ReplaceSelectedPart(chosen, nTreeType, false);
    return replaced ? 1 : 0;
}

int CVoProject::ConfigureAdditionalCodes(TreeType nTreeType)
{
    CVoNode* node = GetSelectedNode(nTreeType);
    CVoComponent* object = node == nullptr ? nullptr : GetObject(node->GetID(), nTreeType);
    if (object == nullptr)
        return 0;
    const std::string main = object->GetMainPartnumber();
    const CVoAssembly* current = object->GetAssembly();
    CStringArray parts;
    if (current != nullptr) {
        const CStringArray& numbers = current->GetPartnumbers();
        // The start moves past the main part only if there is one; a step of 1 in an empty list
        // would run past its end.
        parts.assign(numbers.begin() + (numbers.empty() ? 0 : 1), numbers.end());
    }
    const int users = current == nullptr ? -1 : UsersOf(current->GetID());
    // The list goes in with the present additives and is read below as the chosen ones. A cancel
    // here or at the next question comes before any assembly is created.
    if (!ChooseAdditives(static_cast<int>(nTreeType), main, parts))
        return 0;
    const Reach reach = AskReach(users);
    if (reach == Reach::Cancelled)
        return 0;

    // Only the main part and the chosen additives the catalog knows: no override of the old
    // assembly goes over.
    auto assembly = std::make_unique<CVoAssembly>();
    // The main part has to be added first, as the first number of an assembly is read as its main
    // one. It goes in whatever its catalog copy gives, while an additive is added only when its
    // copy succeeds.
    assembly->AddPartnumber(main);
    CopyCatalogPartToProject(main);
    for (const std::string& partnumber : parts)
        if (CopyCatalogPartToProject(partnumber) != nullptr)
            assembly->AddPartnumber(partnumber);
    assembly->UpdateCombinedDescription();
    // An id still negative after Register means that there is no assembly to assign, and the
    // object keeps its part.
    int id = -1;
    CVoAssembly::Register(std::move(assembly), id);
    if (id < 0)
        return 0;
    AddStandardMaterial(id);
    // The true keeps the symbol: the main part stays the same and only the additives differ.
    const bool replaced = reach == Reach::All && current != nullptr
                              ? ReplaceAssemblyInComponents(current->GetID(), id, nTreeType, true)
                              : ReplaceSelectedPart(id, nTreeType, true);
    return replaced ? 1 : 0;
}

bool RunChangePartNumber(CVoDoc& document, TreeType nTreeType)
{
    return RunPartEdit(document, nTreeType, &CVoProject::ChangePartNumber);
}

bool RunConfigureAdditionalCodes(CVoDoc& document, TreeType nTreeType)
{
    return RunPartEdit(document, nTreeType, &CVoProject::ConfigureAdditionalCodes);
}
