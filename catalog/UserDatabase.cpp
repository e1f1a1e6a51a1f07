// CVoProject: the user-defined parts of the catalog.
#include <map>
#include <memory>
#include <string>

#include "catalog/CatalogDialogs.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"

namespace {

// The record the values make: the base's values, then the dialog's over them, as a user part.
std::unique_ptr<CVoEquipment> UserRecord(const CVoEquipment* base, const std::string& partnumber,
                                         const std::map<std::string, std::string>& values)
{
    std::unique_ptr<CVoEquipment> record = base != nullptr ? base->Clone() : std::make_unique<CVoEquipment>();
    for (const auto& [key, value] : values)
        record->SetProperty(key, value);
    record->SetPartnumber(partnumber);
    record->SetProperty("UserDefinedPart", "On");
    return record;
}

CVoEquipment* Find(PartRecordMap& map, const std::string& partnumber)
{
    const auto found = map.find(partnumber);
    return found == map.end() ? nullptr : found->second.get();
}

std::string ReturnedPartnumber(const std::map<std::string, std::string>& values)
{
    const auto found = values.find(Key::Partnumber);
    return found == values.end() ? std::string() : found->second;
}

// The properties dialog over the shown record in checking mode; on OK a new user part under the
// number given, from the base's values and the dialog's, and the user database written.
bool AddFromDialog(CVoEquipment& shown, const CVoEquipment* base)
{
    std::map<std::string, std::string> values;
    if (!EditPartProperties(shown, false, true, values))
        return false;
    const std::string partnumber = ReturnedPartnumber(values);
    if (partnumber.empty() || PartsCatalogMap.count(partnumber) != 0)
        return false;
    PartsCatalogMap[partnumber] = UserRecord(base, partnumber, values);
    CVoProject::SaveUserDatabase();
    return true;
}

}  // namespace

bool CVoProject::AddUserPart(TreeType nTreeType)
{
    if (nTreeType != TREE_CIRCUIT && nTreeType != TREE_CABINET && nTreeType != TREE_INSTALLATION)
        return false;
    CVoEquipment draft;
    draft.SetProperty(Key::DeviceType, DeviceTypeToName(nTreeType == TREE_INSTALLATION ? DEVTYPE_INSTALLATION_ACCESSORY
                                                                                       : DEVTYPE_PANEL_ACCESSORY));
    return AddFromDialog(draft, nullptr);
}

bool CVoProject::ModifyUserPart(TreeType nTreeType)
{
    const CVoComponent* object = GetObject(GetSelectedId(nTreeType), nTreeType);
    if (object == nullptr)
        return false;
    const std::string main = object->GetMainPartnumber();
    CVoEquipment* copy = Find(m_mapPartRecords, main);
    if (copy == nullptr)
        return false;
    std::map<std::string, std::string> values;
    if (!EditPartProperties(*copy, true, false, values))
        return false;
    CVoEquipment* catalog = Find(PartsCatalogMap, main);
    if (ReturnedPartnumber(values) != main || catalog == nullptr)
        return false;
    // The dialog shows only the rows a user edits: the values it does not show stay the record's.
    std::unique_ptr<CVoEquipment> record = UserRecord(catalog, main, values);
    m_mapPartRecords[main] = record->Clone();
    PartsCatalogMap[main] = std::move(record);
    SaveUserDatabase();
    return true;
}

bool CVoProject::CopyUserPart(TreeType nTreeType)
{
    const CVoComponent* object = GetObject(GetSelectedId(nTreeType), nTreeType);
    if (object == nullptr)
        return false;
    CVoEquipment* copy = Find(m_mapPartRecords, object->GetMainPartnumber());
    if (copy == nullptr)
        return false;
    // The copy keeps what the dialog does not show, as a modified part does.
    return AddFromDialog(*copy, copy);
}

bool CVoProject::DeleteUserPart(TreeType nTreeType)
{
    const CVoComponent* object = GetObject(GetSelectedId(nTreeType), nTreeType);
    if (object == nullptr)
        return false;
    const std::string main = object->GetMainPartnumber();
    // The catalog's own record says whether the part is the user's: an object may override the
    // mark, and a project copy may be older than the catalog.
    const CVoEquipment* catalog = Find(PartsCatalogMap, main);
    if (catalog == nullptr || !catalog->IsUserDefinedPart())
        return false;
    PartsCatalogMap.erase(main);
    if (CVoEquipment* copy = Find(m_mapPartRecords, main))
        copy->RemoveProperty("UserDefinedPart");
    SaveUserDatabase();
    return true;
}
