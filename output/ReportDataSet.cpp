// CVoProject members: the report editor's data set of a bill of materials or a part list.
#include "output/ReportDataSet.h"

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/Formatting.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "output/ListPropertiesScope.h"
#include "output/Workbook.h"
#include "platform/Codepage.h"
#include "platform/DocumentWindow.h"
#include "platform/ProgramLauncher.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// The editor's program in its installation folder.
constexpr const char* kReportEditorProgram = "AstrelReportEditor";

// Character data as the data set has always been written: only "&" and "<" are escaped.
std::string CharacterData(const std::string& text) { return ReplaceAll(ReplaceAll(text, "&", "&amp;"), "<", "&lt;"); }

}  // namespace

// Gives the text of one cell. The casts are unchecked, so m_bCatalogRecords must match what
// m_arrRows holds: equipment records when it is true, components when it is false.
std::string CVoProject::CVoExportReportEditorFile::CellValue(const CVoObject& row, const std::string& strKey) const
{
    if (!m_bCatalogRecords)
        return static_cast<const CVoComponent&>(row).GetProperty(strKey);
    const auto& record = static_cast<const CVoEquipment&>(row);
    if (strKey == "Quantity")
        return Format("%ld", static_cast<long>(record.GetQuantity()));
    // The part number of a generic part is left blank in the report.
    if (strKey == Key::Partnumber)
        return record.IsGenericPart() ? std::string() : record.GetProperty(strKey);
    // GetPrice needs a map, so an empty one stands in when no price map was set.
    const PropertyMap noPrices;
    const double price = record.GetPrice(m_pPriceMap != nullptr ? *m_pPriceMap : noPrices);
    if (strKey == Key::Price)
        return FormatAmount(price);
    // Worked out from the unrounded unit price: 3 pieces at 12.5 give 37.5, formatted only then.
    if (strKey == "PriceTotal")
        return FormatAmount(price * record.GetQuantity());
    return record.GetProperty(strKey);
}

// Writes a schema that declares every column as optional text, then one Components element a row.
// The column keys become element names as they are, so they have to be valid XML names; only the
// cell values are escaped.
std::string CVoProject::CVoExportReportEditorFile::BuildText() const
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<NewDataSet>\n"
        "<xs:schema id=\"NewDataSet\" xmlns=\"\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\">\n"
        "<xs:element name=\"NewDataSet\" msdata:IsDataSet=\"true\">\n"
        "<xs:complexType>\n"
        "<xs:choice maxOccurs=\"unbounded\">\n"
        "<xs:element name=\"Components\">\n"
        "<xs:complexType>\n"
        "<xs:sequence>\n";
    for (const std::string& key : m_arrColumns)
        text += "<xs:element name=\"" + key + "\" type=\"xs:string\" minOccurs=\"0\" />\n";
    text +=
        "</xs:sequence>\n"
        "</xs:complexType>\n"
        "</xs:element>\n"
        "</xs:choice>\n"
        "</xs:complexType>\n"
        "</xs:element>\n"
        "</xs:schema>\n";
    for (const CVoObject* row : m_arrRows) {
        text += "<Components>\n";
        // Every column is written for each row, also when its value is empty, and in the same
        // order as in the schema.
        for (const std::string& key : m_arrColumns)
            text += "<" + key + ">" + CharacterData(CellValue(*row, key)) + "</" + key + ">\n";
        text += "</Components>\n";
    }
    text += "</NewDataSet>\n";
    return text;
}

// Writes the data set and, if asked, opens it in the report editor. False means that the file was
// not written. A missing or failing editor only brings a warning, because the export itself is
// done by then.
bool CVoProject::CVoExportReportEditorFile::Write()
{
    WaitCursor wait;
    // The header built in BuildText names windows-1252, so the text has to be converted to it
    // before writing. Lines are built with a bare line feed and get their carriage return here.
    const std::string bytes = ReplaceAll(Utf8ToCp1252Xml(BuildText()), "\n", "\r\n");
    if (!WriteExportFile(m_strFileName, bytes, IDS_EXPORT_NOT_WRITTEN))
        return false;
    if (!m_bStartEditor)
        return true;
    // Without its folder the editor would be looked up wherever the process happens to be.
    if (CompanionProgramFolder2.empty()) {
        MessageBox(ErrorText(IDS_REPORT_EDITOR_NOT_SET, m_strFileName, {}), PromptButtons::Ok, PromptIcon::Warning);
        return true;
    }
    const std::filesystem::path folder(CompanionProgramFolder2);
    std::error_code error;
    // The editor runs in its own folder, where a relative path would point elsewhere. If the
    // absolute path cannot be worked out, the name is passed as it was given.
    const std::filesystem::path file = std::filesystem::absolute(m_strFileName, error);
    ProgramRun run;
    run.arguments = {(folder / kReportEditorProgram).string(), error ? m_strFileName : file.string()};
    run.workingFolder = folder;
    if (!GetProgramLauncher().Run(run).started)
        MessageBox(ErrorText(IDS_REPORT_EDITOR_NOT_STARTED, m_strFileName, (folder / kReportEditorProgram).string()),
                   PromptButtons::Ok, PromptIcon::Warning);
    return true;
}

// Writes the catalog records in use within the scope. The quantities are updated first, since they
// decide which records are listed and what the totals show.
bool CVoProject::ExportBillOfMaterialsReport(int nScope, const std::string& strPath)
{
    UpdateQuantities(nScope == TREE_PROJECT);
    CVoExportReportEditorFile file;
    file.SetFileName(strPath);
    file.m_bCatalogRecords = true;
    file.m_pPriceMap = &m_mapPrices;
    file.m_arrColumns = {Key::Description, Key::Partnumber, Key::Manufacturer, "Quantity", Key::Price, "PriceTotal"};
    std::vector<CVoEquipment*> records;
    CollectEquipmentsByDeviceType(records);
    for (const CVoEquipment* record : records) {
        // Left out are records not used at all, entries that are not physical parts, and the
        // panels themselves.
        if (record->GetQuantity() == 0 || !record->IsPhysicalPart() || record->GetDeviceType() == DEVTYPE_PANEL)
            continue;
        const bool installation = record->IsInstallationDevice();
        // The project keeps everything, a panel scope what is not an installation device, and the
        // installation scope only installation devices. A socket counted as an installation
        // device, for example, is missing from a panel's report.
        const bool kept = nScope == TREE_PROJECT || (IsPanelTree(static_cast<TreeType>(nScope)) && !installation) ||
                          (nScope == TREE_INSTALLATION && installation);
        if (kept)
            file.m_arrRows.push_back(record);
    }
    return file.Write();
}

// The rows are pointers to the objects, and their values are read only when Write builds the text.
// The stamp therefore has to last until Write has returned, which it does as a local of this
// method.
bool CVoProject::ExportPartListReport(TreeType nTreeType, int nKind, const std::string& strPath)
{
    CVoExportReportEditorFile file;
    file.SetFileName(strPath);
    const ListColumns list = GetListColumns(nTreeType, nKind);
    file.m_arrColumns = list.Keys();
    const ListPropertiesScope stamped(*this, nTreeType);
    std::vector<int> ids;
    CollectListIds(ids, list.strSortKeys, list.nFilter, nTreeType, nKind);
    for (const int id : ids) {
        // An ID without an object in this tree is passed over.
        if (const CVoComponent* object = GetObject(id, nTreeType))
            file.m_arrRows.push_back(object);
    }
    return file.Write();
}
