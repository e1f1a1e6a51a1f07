// CVoProject: the user database written as a workbook.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "catalog/PartsCatalog.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Project.h"
#include "output/Workbook.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

using Columns = std::vector<std::string>;

bool Within(int id, int first, int last) { return id >= first && id <= last; }

void Append(Columns& columns, std::initializer_list<std::string_view> keys)
{
    columns.insert(columns.end(), keys.begin(), keys.end());
}

// The columns of a DeviceType's sheet: the common ones, then those that kind of part has.
Columns ColumnsOfType(int id)
{
    Columns columns{"Partnumber", "EANnumber", "Description", "Manufacturer", "Price", "DeviceType"};
    if (Within(id, 40, 47))
        Append(columns, {"DeviceGroup"});
    if (id != DEVTYPE_PANEL_ACCESSORY && id != DEVTYPE_INSTALLATION_ACCESSORY)
        Append(columns, {"Prefix"});
    if (id == 1 || id == 27 || id == 36 || id == 40 || id == 58)
        Append(columns, {"AdditiveGroupIDs"});
    if (id == DEVTYPE_CABLE) {
        Append(columns,
               {"VirtualPart", "AdditiveAsCores", "AdditiveGroupIDs", "CableType", "CableCode", "NumberOfCores",
                "SizeOfCores", "IncludeEarthCore", "Material", "NumberOfPairs", "SizeOfConcentricCore"});
        return columns;
    }
    if (Within(id, 1, 26))
        Append(columns, {"NumberOfPoles", "RatedCurrent", "BreakingCapacity"});
    if (id == 1)
        Append(columns, {"TimeCurrentTripping", "AutomaticTripping", "ResidualCurrentProtection",
                         "ResidualCurrentProtectionClass", "ResidualCurrentProtectionSensitivity"});
    if (id == 1 || Within(id, 7, 9))
        Append(columns, {"Actuator"});
    if (Within(id, 1, 26))
        Append(columns, {"FrontPlateType", "Width", "Height", "Depth"});
    if (id == 33 || id == 34)
        Append(columns, {"VirtualPart"});
    if (id == 28 || id == 33)
        Append(columns, {"CabinetType"});
    if (id == 33)
        Append(columns, {"FrontPlateType", "RequiredPartnumbers", "FrontplateDefault", "NumberOfCutOuts"});
    if (id == 28 || id == 33 || id == 34)
        Append(columns, {"Width", "Height", "Depth"});
    if (id == 33)
        for (const char* suffix : {"", "1", "2", "3"})
            for (const char* key :
                 {"InnerWidth", "InnerHeight", "InnerOffsetX", "InnerOffsetY", "BackPlateOffsetX", "BackPlateOffsetY"})
                columns.push_back(std::string(key) + suffix);
    if (id == 28)
        Append(columns, {"InnerWidth", "InnerHeight", "InnerDepth", "InnerOffsetX", "InnerOffsetY", "InnerOffsetZ"});
    if (id == 27)
        Append(columns, {"FrontPlateType", "NumberOfContactsNC", "NumberOfContactsNO", "NumberOfContactsOC", "Width",
                         "Height", "Depth"});
    if (id == 40)
        Append(columns, {"Groupable", "Image"});
    if (Within(id, 41, 47))
        Append(columns, {"Width", "Height", "Length", "Image"});
    return columns;
}

std::int32_t ColumnWidth(std::string_view key)
{
    static const std::map<std::string_view, std::int32_t> widths = {
        {"Partnumber", 100},
        {"EANnumber", 100},
        {"Description", 200},
        {"Manufacturer", 80},
        {"Price", 40},
        {"DeviceType", 100},
        {"DeviceGroup", 100},
        {"Prefix", 40},
        {"VirtualPart", 75},
        {"AdditiveAsCores", 100},
        {"AdditiveGroupIDs", 100},
        {"CableType", 100},
        {"CableCode", 75},
        {"NumberOfCores", 80},
        {"SizeOfCores", 75},
        {"IncludeEarthCore", 80},
        {"Material", 75},
        {"NumberOfPairs", 80},
        {"SizeOfConcentricCore", 80},
        {"NumberOfPoles", 80},
        {"RatedCurrent", 70},
        {"BreakingCapacity", 90},
        {"TimeCurrentTripping", 100},
        {"AutomaticTripping", 100},
        {"ResidualCurrentProtection", 75},
        {"ResidualCurrentProtectionClass", 75},
        {"ResidualCurrentProtectionSensitivity", 75},
        {"Actuator", 100},
        {"FrontPlateType", 80},
        {"Width", 60},
        {"Height", 60},
        {"Length", 60},
        {"Depth", 75},
        {"Groupable", 75},
        {"Image", 150},
        {"RequiredPartnumbers", 100},
        {"FrontplateDefault", 100},
        {"NumberOfCutOuts", 100},
    };
    const auto found = widths.find(key);
    return found == widths.end() ? 75 : found->second;
}

}  // namespace

bool CVoProject::SaveUserDatabase() { return SaveUserDatabase((UserDatabasesFolder() / "User.xml").string()); }

bool CVoProject::SaveUserDatabase(const std::string& strPath)
{
    // The user's folder is made at start, but may be gone since; the write reports what fails.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), error);
    CVoExportExcelSpreadsheet workbook;
    workbook.SetFileName(strPath);
    workbook.SetFileFormat("xml");
    workbook.m_bOpenAfterWrite = false;
    SetExportDocumentProperties(workbook, "Users Database");
    // Graphic parts get their sheet too: a user's part without one would be gone at the next start.
    for (int id = 0; id <= DEVTYPE_LAST; ++id) {
        std::vector<CVoEquipment*> records;
        FindUserPartsOfType(static_cast<DeviceType>(id), records);
        if (records.empty())
            continue;
        auto sheet = std::make_unique<CVoExportExcelWorksheet>();
        sheet->SetName(DeviceTypeToName(static_cast<DeviceType>(id)));
        const Columns columns = ColumnsOfType(id);
        CVoExportExcelRow& header = AppendRow(*sheet);
        for (const std::string& key : columns) {
            header.AddCell(key, EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
            sheet->m_arrColumnWidths.push_back(ColumnWidth(key));
        }
        for (const CVoEquipment* record : records) {
            CVoExportExcelRow& row = AppendRow(*sheet);
            for (const std::string& key : columns) {
                const std::string value = record->GetProperty(key);
                row.AddCell(key == "Price" ? Format("%.2f", AtoF(value)) : value, EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
            }
        }
        workbook.m_arrWorksheets.push_back(std::move(sheet));
    }
    if (!workbook.Write())
        return false;
    MessageBox(LoadResString(IDS_MSG_DATABASE_UPDATED), PromptButtons::Ok, PromptIcon::Information);
    return true;
}
