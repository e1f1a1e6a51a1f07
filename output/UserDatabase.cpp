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
#include "model/PropertyKeys.h"
#include "output/Workbook.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

using Columns = std::vector<std::string>;

// Both ends count, so Within(47, 40, 47) holds and Within(27, 1, 26) does not.
bool Within(int id, int first, int last) { return id >= first && id <= last; }

// Columns keep the order of the calls, so moving a call in ColumnsOfType moves the column in the
// sheet.
void Append(Columns& columns, std::initializer_list<std::string_view> keys)
{
    columns.insert(columns.end(), keys.begin(), keys.end());
}

// The columns of a DeviceType's sheet: the common ones, then those that kind of part has.
Columns ColumnsOfType(int id)
{
    // These six open every sheet. The header, the widths and the cells of each record are all made
    // from the one list returned here, which keeps them aligned.
    Columns columns{Key::Partnumber, Key::EANnumber, Key::Description, Key::Manufacturer, Key::Price, Key::DeviceType};
    if (Within(id, 40, 47))
        Append(columns, {Key::DeviceGroup});
    if (id != DEVTYPE_PANEL_ACCESSORY && id != DEVTYPE_INSTALLATION_ACCESSORY)
        Append(columns, {Key::Prefix});
    if (id == 1 || id == 27 || id == 36 || id == 40 || id == 58)
        Append(columns, {Key::AdditiveGroupIDs});
    // A cable leaves here with its own set, so none of the tests below can add to it.
    if (id == DEVTYPE_CABLE) {
        Append(columns, {Key::VirtualPart, Key::AdditiveAsCores, Key::AdditiveGroupIDs, Key::CableType, Key::CableCode,
                         Key::NumberOfCores, Key::SizeOfCores, Key::IncludeEarthCore, Key::Material, Key::NumberOfPairs,
                         Key::SizeOfConcentricCore});
        return columns;
    }
    // The range 1 to 26 is tested here and again below, so that what only some types have stands
    // between ratings and dimensions. Type 8 gets BreakingCapacity, then Actuator, then
    // FrontPlateType; type 1 has its tripping and residual current columns before Actuator.
    if (Within(id, 1, 26))
        Append(columns, {Key::NumberOfPoles, Key::RatedCurrent, Key::BreakingCapacity});
    if (id == 1)
        Append(columns, {Key::TimeCurrentTripping, Key::AutomaticTripping, Key::ResidualCurrentProtection,
                         Key::ResidualCurrentProtectionClass, Key::ResidualCurrentProtectionSensitivity});
    if (id == 1 || Within(id, 7, 9))
        Append(columns, {Key::Actuator});
    if (Within(id, 1, 26))
        Append(columns, {Key::FrontPlateType, Key::Width, Key::Height, Key::Depth});
    if (id == 33 || id == 34)
        Append(columns, {Key::VirtualPart});
    if (id == 28 || id == 33)
        Append(columns, {Key::CabinetType});
    if (id == 33)
        Append(columns, {Key::FrontPlateType, Key::RequiredPartnumbers, Key::FrontplateDefault, Key::NumberOfCutOuts});
    // Type 33 passes through several of these tests: VirtualPart, CabinetType, the four front
    // plate and cut-out columns, these three, then the numbered inner sizes below.
    if (id == 28 || id == 33 || id == 34)
        Append(columns, {Key::Width, Key::Height, Key::Depth});
    // Four suffixes times six keys give 24 columns, grouped by suffix: InnerWidth to
    // BackPlateOffsetY without a number first, then the same six ending in 1, in 2 and in 3.
    if (id == 33)
        for (const char* suffix : {"", "1", "2", "3"})
            for (const PropertyKey& key : {Key::InnerWidth, Key::InnerHeight, Key::InnerOffsetX, Key::InnerOffsetY,
                                           Key::BackPlateOffsetX, Key::BackPlateOffsetY})
                columns.push_back(std::string(key) + suffix);
    if (id == 28)
        Append(columns, {Key::InnerWidth, Key::InnerHeight, Key::InnerDepth, Key::InnerOffsetX, Key::InnerOffsetY,
                         Key::InnerOffsetZ});
    // Type 27 lies just outside 1 to 26, so its front plate and dimensions are listed here and do
    // not appear twice.
    if (id == 27)
        Append(columns, {Key::FrontPlateType, "NumberOfContactsNC", "NumberOfContactsNO", "NumberOfContactsOC",
                         Key::Width, Key::Height, Key::Depth});
    if (id == 40)
        Append(columns, {Key::Groupable, Key::Image});
    // Type 40 shares DeviceGroup with 41 to 47 but gets no dimensions.
    if (Within(id, 41, 47))
        Append(columns, {Key::Width, Key::Height, Key::Length, Key::Image});
    return columns;
}

std::int32_t ColumnWidth(std::string_view key)
{
    // Built once, at the first call. The keys are views, so the texts behind them must live as
    // long as the map.
    static const std::map<std::string_view, std::int32_t> widths = {
        {Key::Partnumber, 100},
        {Key::EANnumber, 100},
        {Key::Description, 200},
        {Key::Manufacturer, 80},
        {Key::Price, 40},
        {Key::DeviceType, 100},
        {Key::DeviceGroup, 100},
        {Key::Prefix, 40},
        {Key::VirtualPart, 75},
        {Key::AdditiveAsCores, 100},
        {Key::AdditiveGroupIDs, 100},
        {Key::CableType, 100},
        {Key::CableCode, 75},
        {Key::NumberOfCores, 80},
        {Key::SizeOfCores, 75},
        {Key::IncludeEarthCore, 80},
        {Key::Material, 75},
        {Key::NumberOfPairs, 80},
        {Key::SizeOfConcentricCore, 80},
        {Key::NumberOfPoles, 80},
        {Key::RatedCurrent, 70},
        {Key::BreakingCapacity, 90},
        {Key::TimeCurrentTripping, 100},
        {Key::AutomaticTripping, 100},
        {Key::ResidualCurrentProtection, 75},
        {Key::ResidualCurrentProtectionClass, 75},
        {Key::ResidualCurrentProtectionSensitivity, 75},
        {Key::Actuator, 100},
        {Key::FrontPlateType, 80},
        {Key::Width, 60},
        {Key::Height, 60},
        {Key::Length, 60},
        {Key::Depth, 75},
        {Key::Groupable, 75},
        {Key::Image, 150},
        {Key::RequiredPartnumbers, 100},
        {Key::FrontplateDefault, 100},
        {Key::NumberOfCutOuts, 100},
    };
    const auto found = widths.find(key);
    // A key without an entry gets 75, among them CabinetType and the inner sizes with their
    // suffixes. A new column therefore works without an entry here.
    return found == widths.end() ? 75 : found->second;
}

}  // namespace

bool CVoProject::SaveUserDatabase() { return SaveUserDatabase((UserDatabasesFolder() / "User.xml").string()); }

// Makes one sheet for each device type that has user parts, in ascending order of type, with a
// header row and one row per part. The result is true only once the file is written.
bool CVoProject::SaveUserDatabase(const std::string& strPath)
{
    // The user's folder is made at start, but may be gone since; the write reports what fails.
    std::error_code error;
    // The overload with an error code does not throw on a file system error, so the save goes on
    // to the write either way.
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), error);
    CVoExportExcelSpreadsheet workbook;
    workbook.SetFileName(strPath);
    // Of the formats Write accepts, only this one puts out sheet names and column widths;
    // separated text holds the rows alone.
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
        // Rows are held by pointer, so this reference stays valid while further rows are appended.
        CVoExportExcelRow& header = AppendRow(*sheet);
        for (const std::string& key : columns) {
            header.AddCell(key, EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
            // Widths are matched to columns by position, so exactly one is added for each header
            // cell.
            sheet->m_arrColumnWidths.push_back(ColumnWidth(key));
        }
        for (const CVoEquipment* record : records) {
            CVoExportExcelRow& row = AppendRow(*sheet);
            for (const std::string& key : columns) {
                const std::string value = record->GetProperty(key);
                // A price is put into two decimals, 12.5 as 12.50. Every cell is typed as a
                // string, so a part number such as 00123 keeps its leading zeros. AddCell does the
                // XML escaping, so values are passed as they are.
                row.AddCell(key == Key::Price ? Format("%.2f", AtoF(value)) : value, EXCEL_STYLE_NONE,
                            EXCEL_CELL_STRING);
            }
        }
        workbook.m_arrWorksheets.push_back(std::move(sheet));
    }
    // Write has already told the user why it failed, so no second message is shown here.
    if (!workbook.Write())
        return false;
    MessageBox(LoadResString(IDS_MSG_DATABASE_UPDATED), PromptButtons::Ok, PromptIcon::Information);
    return true;
}
