// CVoProject member: the installation's material per category as a workbook.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "output/ListPropertiesScope.h"
#include "output/Workbook.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

using Worksheet = CVoProject::CVoExportExcelWorksheet;
using Row = CVoProject::CVoExportExcelRow;
using Line = std::unique_ptr<CVoAssembly>;

// One possible column of a category sheet: the property it shows, its width and whether it may be
// left out. An optional column appears just when some line has a value for its key.
struct CategorisedColumn {
    PropertyKey key;
    std::int32_t width;
    bool optional;
};

// The order carries meaning. Quantity, Price and PriceTotal must stay last, side by side and not
// optional: the row formula RC[-2]*RC[-1] reaches two and one cells to the left, and a group's
// subtotal is put in the last column.
constexpr CategorisedColumn kColumns[] = {
    {Key::CategoryName, 150, false}, {Key::Description, 300, false}, {Key::Partnumbers, 100, true},
    {Key::Manufacturer, 75, true},   {Key::Length, 60, true},        {Key::Width, 60, true},
    {Key::Height, 60, true},         {Key::ChannelType, 75, true},   {Key::MountingMode, 75, false},
    {Key::Placement, 75, false},     {Key::Construction, 75, false}, {Key::FixationHeight, 125, false},
    {Key::Density, 75, true},        {Key::MaterialColor, 75, true}, {Key::MaterialSurface, 75, true},
    {Key::Comment, 75, true},        {"Quantity", 60, false},        {Key::Price, 75, false},
    {"PriceTotal", 75, false},
};

// The whole units to order of a length in metres, the cable's extra percentage added. Counted
// in whole hundredths, so that 128.80 m and 25 % give exactly 161, not a float's 161.0000001
// raised to 162.
long OrderedLength(const std::string& strQuantity, double dPercent)
{
    // Both factors are rounded to hundredths first, so a third decimal of the length can vanish:
    // 10.004 m counts as 1000 hundredths and gives 10, while 10.01 m gives 11.
    const auto hundredths = static_cast<std::int64_t>(std::llround(AtoF(strQuantity) * 100.0));
    const auto percentHundredths = static_cast<std::int64_t>(std::llround(dPercent * 100.0));
    // Millionths of a unit: hundredths of the length times hundredths of a percent.
    const std::int64_t millionths = hundredths * (10000 + percentHundredths);
    const std::int64_t whole = millionths / 1000000;
    // A positive remainder raises the result by one: 128.81 m and 25 % make 12881 * 12500 =
    // 161012500 millionths, which is 161 whole units and a remainder, so 162.
    return static_cast<long>(millionths % 1000000 > 0 ? whole + 1 : whole);
}

// The formula text of a sheet's name: in apostrophes, an apostrophe in it doubled.
std::string QuotedSheetName(const std::string& strName) { return "'" + ReplaceAll(strName, "'", "''") + "'"; }

}  // namespace

// Works in four steps: gather merged lines from the installation's objects, sort them by category,
// choose the columns, then build a sheet per top-level category that has lines and a Total sheet
// that refers to each. The return value is that of writing the file.
bool CVoProject::ExportCategorisedSpreadsheet(const std::string& strPath)
{
    int counter = 0;
    m_nodeCategoryTree.NumberSortIndex(m_mapInstallationObjects, counter);
    const bool pageRoom = IsGeneralIncludePageRoomCategory();

    const ListPropertiesScope stamped(*this, TREE_INSTALLATION);
    std::vector<Line> lines;
    {
        // Holds the lines just while objects add to them; afterwards they move into the vector,
        // which can be sorted.
        WorkbookLineMap merged;
        const double additional = GetGeneralAdditionalCableLength();
        for (const auto& [id, object] : m_mapInstallationObjects) {
            if (object->IsTransparent())
                continue;
            object->BuildWorkbookLines(merged, additional, AutoExtendCableChannels);
            if (object->GetDeviceType() != DEVTYPE_CABLE)
                continue;
            std::vector<CVoComponent*> linked;
            CollectLinkedCables(id, linked);
            for (const CVoComponent* cable : linked) {
                // The continuation counts as this cable's material.
                std::unique_ptr<CVoComponent> copy = cable->Clone();
                // The changes go to a clone, so the project's own cable keeps its assembly and
                // category. The part numbers are updated after the new assembly ID is set.
                copy->SetAssemblyID(object->GetAssemblyID());
                copy->SetProperty(Key::Category, object->GetProperty(Key::Category));
                copy->SetProperty(Key::CategoryName, object->GetProperty(Key::CategoryName));
                copy->UpdatePartnumbers();
                // A linked cable passes 0.0 where the cable it continues passed the additional
                // length, so that allowance is not added again for each continuation.
                copy->BuildWorkbookLines(merged, 0.0, AutoExtendCableChannels);
            }
        }
        for (auto& [key, line] : merged)
            lines.push_back(std::move(line));
    }

    for (const Line& line : lines) {
        const CVoComponent* category = GetObject(line->GetCategory(), TREE_INSTALLATION);
        if (category == nullptr)
            continue;
        const long type = static_cast<long>(line->GetDeviceType());
        const std::string index = category->GetProperty("SortIndexID");
        // The keys are compared as text, so the type is padded to six digits: 000012 sorts before
        // 000105, whereas 105 would come before 12. Page and room stand ahead of the type, which
        // keeps the lines of one room together for the subtotals.
        line->SetProperty("SortIndexID",
                          pageRoom ? Format("%s#%s#%s#%06ld", index.c_str(), line->GetProperty("PageNameID").c_str(),
                                            line->GetProperty("RoomNameID").c_str(), type)
                                   : Format("%s#%06ld", index.c_str(), type));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a->GetProperty("SortIndexID") < b->GetProperty("SortIndexID");
    });

    std::vector<const CategorisedColumn*> columns;
    for (const CategorisedColumn& column : kColumns) {
        const bool used = !column.optional || std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
            return !line->GetProperty(column.key).empty();
        });
        if (used)
            columns.push_back(&column);
    }

    CVoExportExcelSpreadsheet workbook;
    workbook.SetFileName(strPath);
    workbook.SetFileFormat("xml");
    SetExportDocumentProperties(workbook, "Generic Categorised Partlist");
    SheetNames names;

    auto total = std::make_unique<Worksheet>();
    total->SetName(names.Add("Total"));
    total->m_arrColumnWidths = {300, 60, 75, 75};
    {
        Row& header = AppendRow(*total);
        header.AddCell(LoadResString(IDS_PROP_CATEGORY), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
        header.AddCell(LoadResString(IDS_COLUMN_QUANTITY), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
        header.AddCell(LoadResString(IDS_COLUMN_UNIT_PRICE) + CurrencySuffix(), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
        header.AddCell(LoadResString(IDS_PROP_PRICE) + CurrencySuffix(), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
    }

    std::vector<int> categories;
    for (const auto& child : m_nodeCategoryTree.GetChildren())
        categories.push_back(child->GetID());
    // Lines without a category get a sheet of their own, after the others.
    categories.push_back(ID_NONE);

    const double percent = GetGeneralAdditionalCableLengthPercent();
    const bool severalPages = m_arrInstallationPages.size() > 1;
    std::vector<std::unique_ptr<Worksheet>> categorySheets;
    for (const int c : categories) {
        const CVoComponent* category = c == ID_NONE ? nullptr : GetObject(c, TREE_INSTALLATION);
        auto sheet = std::make_unique<Worksheet>();
        Row& header = AppendRow(*sheet);
        for (const CategorisedColumn* column : columns) {
            const std::string key = column->key;
            std::string caption = GetPropertyDisplayName(key);
            if (key == Key::Price)
                caption = LoadResString(IDS_COLUMN_UNIT_PRICE) + CurrencySuffix();
            else if (key == "PriceTotal")
                caption = LoadResString(IDS_PROP_PRICE) + CurrencySuffix();
            header.AddCell(caption, EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
            sheet->m_arrColumnWidths.push_back(column->width);
        }
        // Two columns beyond the chosen ones, left empty by the material lines: a group's
        // multiplier and its resulting price.
        header.AddCell(LoadResString(IDS_COLUMN_QUANTITY), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
        header.AddCell("Total " + LoadResString(IDS_PROP_PRICE) + CurrencySuffix(), EXCEL_STYLE_BOLD,
                       EXCEL_CELL_STRING);
        sheet->m_arrColumnWidths.push_back(60);
        sheet->m_arrColumnWidths.push_back(100);

        std::size_t groupRows = 0;
        const auto subtotal = [&] {
            Row& row = AppendRow(*sheet);
            row.AddCell("Total", EXCEL_STYLE_BOLD_BORDERED, EXCEL_CELL_STRING);
            // Blank cells fill the row up to the PriceTotal column. With nine columns that is
            // Total, seven blanks, the sum in the ninth cell, the 1 in the tenth and their product
            // in the eleventh. Entering 3 for the 1 in the workbook triples the group's total.
            for (std::size_t k = 1; k + 1 < columns.size(); ++k)
                row.AddCell(std::string(), EXCEL_STYLE_BOLD_BORDERED, EXCEL_CELL_STRING);
            row.AddCell(SumOfRowsAbove(groupRows), EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA);
            row.AddCell("1", EXCEL_STYLE_TOTAL, EXCEL_CELL_NUMBER);
            row.AddCell("SUM(RC[-2]*RC[-1])", EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA);
            AppendRow(*sheet);
            groupRows = 0;
        };
        const CVoAssembly* previous = nullptr;
        for (const Line& line : lines) {
            const int lineCategory = line->GetCategory();
            const int root = GetRootCategoryId(lineCategory);
            // Lines of nested categories go on the sheet of their root. A line with no category is
            // taken by the last pass, whatever root was found for it.
            if (root != c && !(c == ID_NONE && lineCategory == ID_NONE))
                continue;
            // Relies on the sort having put the lines of a group next to each other. A change of
            // category, or of page or room where these count, closes the group before.
            if (previous != nullptr &&
                (previous->GetCategory() != lineCategory ||
                 (pageRoom && (previous->GetProperty("PageNameID") != line->GetProperty("PageNameID") ||
                               previous->GetProperty("RoomNameID") != line->GetProperty("RoomNameID")))))
                subtotal();
            previous = line.get();

            const DeviceType type = line->GetDeviceType();
            // The line itself is rewritten, so it must pass here just once: a cable of 100 m with
            // 10 % becomes 110, and a second pass would make it 121.
            if (IsCountedByLength(type))
                line->SetProperty("Quantity", Format("%ld", OrderedLength(line->GetProperty("Quantity"),
                                                                          type == DEVTYPE_CABLE ? percent : 0.0)));
            if (pageRoom) {
                std::string name = line->GetProperty(Key::CategoryName);
                if (severalPages)
                    name += "\\" + line->GetProperty(Key::PageName);
                line->SetProperty(Key::CategoryName, name + "\\" + line->GetProperty(Key::RoomName));
            }
            Row& row = AppendRow(*sheet);
            for (const CategorisedColumn* column : columns) {
                const std::string key = column->key;
                if (key == "Quantity")
                    row.AddCell(line->GetProperty(key), EXCEL_STYLE_INTEGER, EXCEL_CELL_NUMBER);
                else if (key == Key::Price)
                    row.AddCell(line->GetProperty(key), EXCEL_STYLE_AMOUNT, EXCEL_CELL_NUMBER);
                else if (key == "PriceTotal")
                    row.AddCell("SUM(RC[-2]*RC[-1])", EXCEL_STYLE_AMOUNT, EXCEL_CELL_FORMULA);
                else if (key == Key::FixationHeight)
                    row.AddCell(line->GetProperty(key), EXCEL_STYLE_RIGHT, EXCEL_CELL_STRING);
                else
                    row.AddCell(line->GetProperty(key), EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
            }
            ++groupRows;
        }
        // A category with no lines is dropped here, before a sheet name is taken for it.
        if (previous == nullptr)
            continue;
        // The loop closes a group when the next one begins, so the last one is still open here.
        subtotal();
        const std::size_t above = sheet->GetRows().size();
        Row& sheetTotal = AppendRow(*sheet);
        // The blanks fill one cell more than there are columns, so the sum falls under the group
        // totals. Material lines have no cell there and the header is text, so SUM adds just the
        // group totals.
        for (std::size_t k = 0; k <= columns.size(); ++k)
            sheetTotal.AddCell(std::string(), EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
        sheetTotal.AddCell(SumOfRowsAbove(above), EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA);

        const std::string name = names.Add(category != nullptr ? category->GetDeviceName() : "Undefined");
        sheet->SetName(name);
        // Offsets are counted from the reference cell. While Total has just its header, the
        // reference goes in row 2; a sheet of 7 rows gives r = 5, and 2 + 5 is its total row. With
        // nine columns k is 8, which leads from the third cell to the eleventh. Must be computed
        // before the reference row is appended.
        const long r = static_cast<long>(sheet->GetRows().size()) - static_cast<long>(total->GetRows().size()) - 1;
        const long k = static_cast<long>(columns.size()) - 1;
        Row& reference = AppendRow(*total);
        reference.AddCell(name, EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
        reference.AddCell("1", EXCEL_STYLE_INTEGER, EXCEL_CELL_NUMBER);
        reference.AddCell(QuotedSheetName(name) + "!R[" + std::to_string(r) + "]C[" + std::to_string(k) + "]",
                          EXCEL_STYLE_AMOUNT, EXCEL_CELL_FORMULA);
        reference.AddCell("SUM(RC[-2]*RC[-1])", EXCEL_STYLE_AMOUNT, EXCEL_CELL_FORMULA);
        categorySheets.push_back(std::move(sheet));
    }
    const std::size_t above = total->GetRows().size();
    Row& last = AppendRow(*total);
    last.AddCell("Total", EXCEL_STYLE_BOLD_BORDERED, EXCEL_CELL_STRING);
    last.AddCell(std::string(), EXCEL_STYLE_BOLD_BORDERED, EXCEL_CELL_STRING);
    last.AddCell(std::string(), EXCEL_STYLE_BOLD_BORDERED, EXCEL_CELL_STRING);
    // Sums the fourth column, where each category's quantity times price stands. The number of
    // rows was taken before this row was added, so the sum does not include itself.
    last.AddCell(SumOfRowsAbove(above), EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA);

    workbook.m_arrWorksheets.push_back(std::move(total));
    for (auto& sheet : categorySheets)
        workbook.m_arrWorksheets.push_back(std::move(sheet));
    return workbook.Write();
}
