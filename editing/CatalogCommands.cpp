// CVoProject: what the views' favourites, standard-material and accessories commands change.
#include <memory>
#include <string>
#include <vector>

#include "catalog/PartsCatalog.h"
#include "drawing/GridRowList.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

const CVoComponent* SelectedObject(const CVoProject& project, TreeType nTreeType)
{
    return project.GetObject(project.GetSelectedId(nTreeType), nTreeType);
}

}  // namespace

// The result shares one int between two meanings: the device class for a selected front plate in
// the cabinet tree, otherwise the number of the tree itself.
int CVoProject::GetFavoriteScope(TreeType nTreeType) const
{
    // Devices go onto a front plate, so a selected plate asks for panel devices.
    const CVoComponent* selected = nTreeType == TREE_CABINET ? SelectedObject(*this, nTreeType) : nullptr;
    if (selected != nullptr && selected->GetDeviceType() == DEVTYPE_FRONT_PLATE)
        return DEVCLASS_PANEL_DEVICE;
    return static_cast<int>(nTreeType);
}

// True when something was added. An unknown assembly is refused first, which is why the second
// lookup below is used without a null test.
bool CVoProject::InsertComponent(int nAssemblyID, TreeType nTreeType)
{
    if (CVoAssembly::Find(nAssemblyID) == nullptr)
        return false;
    if (nTreeType == TREE_INSTALLATION)
        return AddInstallationObject(nAssemblyID, -1) != nullptr;
    CVoPanel* panel = IsPanelTree(nTreeType) ? GetActivePanel() : nullptr;
    if (panel == nullptr)
        return false;
    // The automatic layout builds the cabinet from the standard material and drops every cabinet
    // part it did not choose, so an inserted one would vanish at the next rebuild.
    const CVoAssembly* assembly = CVoAssembly::Find(nAssemblyID);
    if (assembly->IsCabinetPart() && !panel->IsPlacementManual()) {
        MessageBox(LoadResString(IDS_ERR_CABINET_PART_IN_AUTOMATIC_LAYOUT, {assembly->GetDescription()}));
        return false;
    }
    // Success is read from the growth of the component list: with 5 components before and 5 after,
    // the panel took nothing and the result is false.
    const std::size_t before = panel->GetComponents().size();
    panel->InsertComponent(nAssemblyID);
    return panel->GetComponents().size() > before;
}

bool CVoProject::CanAddSelectedToFavorites(TreeType nTreeType) const
{
    const CVoComponent* object = GetSelectedNode(nTreeType) != nullptr ? SelectedObject(*this, nTreeType) : nullptr;
    if (object == nullptr || object->GetAssembly() == nullptr || object->IsGenericPart())
        return false;
    const DeviceType type = object->GetDeviceType();
    // A cabinet part is refused unless it is the cabinet itself, and a cable is refused in any
    // case.
    return type != DEVTYPE_CABLE && (!object->IsCabinetPart() || type == DEVTYPE_CABINET);
}

bool CVoProject::AddSelectedToFavorites(TreeType nTreeType)
{
    if (!CanAddSelectedToFavorites(nTreeType))
        return false;
    // The object and its assembly are used untested because CanAddSelectedToFavorites has just
    // found both non-null for the same tree.
    AddFavoritePart(SelectedObject(*this, nTreeType)->GetAssembly()->GetMainPartnumber());
    return true;
}

bool CVoProject::IsFrontPlateSelected(TreeType nTreeType) const
{
    const CVoComponent* object = SelectedObject(*this, nTreeType);
    return object != nullptr && object->GetDeviceType() == DEVTYPE_FRONT_PLATE;
}

// Fills a temporary row list and keeps the row data that names a known assembly, in row order.
// Rows carrying another number are dropped, and an ID listed twice is returned twice.
std::vector<std::int32_t> CVoProject::CollectReplacementIds(TreeType nTreeType, bool bSetStandard)
{
    CVoGridRowList list;
    FillReplacementList(list, nTreeType, bSetStandard);
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < list.GetRowCount(); ++i) {
        const int id = list.GetRow(i)->GetItemData();
        if (CVoAssembly::Find(id) != nullptr)
            ids.push_back(id);
    }
    return ids;
}

// False just when no panel is active. The old accessories go before the first new one is added, so
// an empty list simply removes them, and a part number that cannot be used is skipped without
// changing the result.
bool CVoProject::ReplaceFreePanelAccessories(const CStringArray& arrPartnumbers)
{
    CVoPanel* panel = GetActivePanel();
    if (panel == nullptr)
        return false;
    panel->RemoveOrphanAccessories();
    for (const std::string& partnumber : arrPartnumbers) {
        // The project needs its own copy of the catalog part before an assembly refers to the part
        // number.
        if (CopyCatalogPartToProject(partnumber) == nullptr)
            continue;
        auto assembly = std::make_unique<CVoAssembly>();
        assembly->AddPartnumber(partnumber);
        // Register takes over the assembly and reports its ID here; a value still negative
        // afterwards means there is nothing to add to the panel or the tree.
        int id = -1;
        CVoAssembly::Register(std::move(assembly), id);
        if (id < 0)
            continue;
        panel->AddStandardMaterial(static_cast<std::uint16_t>(id));
        AddComponentNode(id, TREE_CABINET);
    }
    return true;
}
