// CVoProject members: the bill-of-materials, part-list and power-loss workbooks.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "output/ListPropertiesScope.h"
#include "output/Workbook.h"
#include "resources/StringTable.h"

namespace {

using Workbook = CVoProject::CVoExportExcelSpreadsheet;
using Worksheet = CVoProject::CVoExportExcelWorksheet;
using Row = CVoProject::CVoExportExcelRow;

// The workbook of one export: the path, the format its extension names, the document properties.
std::unique_ptr<Workbook> NewWorkbook(const CVoProject& project, const std::string& strPath)
{
    auto workbook = std::make_unique<Workbook>();
    workbook->SetFileName(strPath);
    std::string extension = std::filesystem::path(strPath).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    workbook->SetFileFormat(extension);
    SetExportDocumentProperties(*workbook, project.GetProjectName());
    return workbook;
}

// The bill-of-materials sheet of the scope's rows as BuildBomRows makes them, taken as values
// instead of as text: the cells hold the fields its rows hold, and its total row is replaced by a
// formula over the sheet.
std::unique_ptr<Worksheet> BomSheet(const std::string& strName, const CVoProject& project, TreeType nRows)
{
    auto sheet = std::make_unique<Worksheet>();
    sheet->SetName(strName);
    sheet->m_arrColumnWidths = {400, 100, 100, 75, 75, 75};
    Row& header = AppendRow(*sheet);
    for (const int id : {IDS_PROP_DESCRIPTION, IDS_PROP_PARTNUMBER, IDS_PROP_MANUFACTURER, IDS_COLUMN_QUANTITY})
        header.AddCell(LoadResString(id), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
    header.AddCell(LoadResString(IDS_COLUMN_UNIT_PRICE) + CurrencySuffix(), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
    header.AddCell(LoadResString(IDS_PROP_PRICE) + CurrencySuffix(), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);

    class Rows final : public CVoProject::BomRowVisitor {
    public:
        explicit Rows(Worksheet& sheet) : m_sheet(sheet) {}
        void Expect(std::size_t nRows) override { m_sheet.GetRows().reserve(m_sheet.GetRows().size() + nRows + 1); }
        void Row(const CVoProject::BomRowValues& values) override
        {
            CVoProject::CVoExportExcelRow& row = AppendRow(m_sheet);
            row.m_arrCells.reserve(6);
            row.AddCell(Field(values.description), EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
            row.AddCell(Field(values.partnumber), EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
            row.AddCell(Field(values.manufacturer), EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
            row.AddCell(std::to_string(values.quantity), EXCEL_STYLE_INTEGER, EXCEL_CELL_NUMBER);
            row.AddCell(FormatAmount(static_cast<double>(values.price), m_strMark), EXCEL_STYLE_AMOUNT,
                        EXCEL_CELL_NUMBER);
            row.AddCell("SUM(RC[-2]*RC[-1])", EXCEL_STYLE_AMOUNT, EXCEL_CELL_FORMULA);
        }

    private:
        static std::string Field(std::string_view text)
        {
            std::string field;
            return CVoProject::AppendBomField(field, text);
        }

        Worksheet& m_sheet;
        const std::string m_strMark = LoadResString(IDS_DECIMAL_MARK);
    };
    Rows rows(*sheet);
    project.VisitBomRows(rows, nRows);

    const std::size_t above = sheet->GetRows().size();
    Row& total = AppendRow(*sheet);
    for (int i = 0; i < 5; ++i)
        total.AddCell(std::string(), EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
    total.AddCell(SumOfRowsAbove(above), EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA);
    return sheet;
}

// The export moves through the panels and recounts; whatever happens, the user gets back the
// active panel with its counts. The sheets count through Count, which leaves out a count that
// would take in the same panels as the one before: nothing between them changes a quantity, so it
// would give the same (the first count is always made, the quantities found may be of any scope).
// Nor does anything between them change a name, so a later count of panels that an earlier one
// named only counts, where that one's names were settled (naming again would leave them as they are).
class ActivePanelRestorer {
public:
    explicit ActivePanelRestorer(CVoProject& project) : m_project(project), m_nPanel(project.m_nActivePanel) {}
    ~ActivePanelRestorer()
    {
        m_project.m_nActivePanel = m_nPanel;
        try {
            // A count of all panels with settled names worked out what recounting the user's
            // panel alone would leave: nothing since changed a quantity.
            if (m_activeAlone && m_bNamed && CountedPanels(false) != m_counted)
                m_project.RestoreQuantities(*m_activeAlone);
            else
                Count(false);
        } catch (...) {
            // A destructor must not throw; the panel at least is back.
        }
    }
    ActivePanelRestorer(const ActivePanelRestorer&) = delete;
    ActivePanelRestorer& operator=(const ActivePanelRestorer&) = delete;

    void Count(bool bAllPanels)
    {
        std::vector<const CVoPanel*> panels = CountedPanels(bAllPanels);
        if (m_bCounted && panels == m_counted)
            return;
        if (!m_bNamed)
            m_named.clear();
        const bool named = m_bNamed && std::all_of(panels.begin(), panels.end(),
                                                   [this](const CVoPanel* panel) { return m_named.contains(panel); });
        // A count that stops half way, or whose names are not settled, leaves the next one to
        // name anew.
        m_bCounted = false;
        m_bNamed = false;
        if (named) {
            m_project.RecountQuantities(bAllPanels);
            m_bNamed = true;
        } else {
            // A count of all panels while the user's is active also works out the user's counts.
            const bool withActive = bAllPanels && m_project.m_nActivePanel == m_nPanel;
            CVoProject::CountedQuantities activeAlone;
            if (withActive ? m_project.UpdateQuantities(activeAlone) : m_project.UpdateQuantities(bAllPanels)) {
                m_named.insert(panels.begin(), panels.end());
                m_bNamed = true;
                if (withActive)
                    m_activeAlone = std::move(activeAlone);
            }
        }
        m_counted = std::move(panels);
        m_bCounted = true;
    }

private:
    // The panels a count takes in, in its order.
    std::vector<const CVoPanel*> CountedPanels(bool bAllPanels) const
    {
        std::vector<const CVoPanel*> panels;
        if (!bAllPanels) {
            if (const CVoPanel* panel = m_project.GetActivePanel())
                panels.push_back(panel);
            return panels;
        }
        for (const auto& panel : m_project.m_arrPanels) {
            if (panel)
                panels.push_back(panel.get());
        }
        return panels;
    }

    CVoProject& m_project;
    std::int32_t m_nPanel;
    bool m_bCounted = false;
    std::vector<const CVoPanel*> m_counted;
    // Whether a count with settled names named the installation and the panels of m_named.
    bool m_bNamed = false;
    std::set<const CVoPanel*> m_named;
    // What the user's panel counted alone leaves, worked out by a count of all panels.
    std::optional<CVoProject::CountedQuantities> m_activeAlone;
};

bool IsPowerLossKind(int nKind) { return nKind == LIST_POWER_LOSS || nKind == LIST_POWER_LOSS_CABLES; }

// The cell format of a list column's values.
std::pair<std::int32_t, std::int32_t> ListCellFormat(const ListColumnSpec& column, int nKind)
{
    // The right-aligned columns of the power-loss lists are its numbers, whole or with decimals.
    if (!column.bRightAligned)
        return {EXCEL_STYLE_NONE, EXCEL_CELL_STRING};
    if (!IsPowerLossKind(nKind))
        return {EXCEL_STYLE_RIGHT, EXCEL_CELL_STRING};
    if (column.strKey == Key::RatedCurrent || column.strKey == Key::NumberOfLoadedPoles)
        return {EXCEL_STYLE_INTEGER, EXCEL_CELL_NUMBER};
    return {EXCEL_STYLE_AMOUNT, EXCEL_CELL_NUMBER};
}

}  // namespace

std::string CVoProject::GetListExportName(int nKind)
{
    switch (nKind) {
    case LIST_PARTS:
        return LoadResString(IDS_TAB_PART_LIST);
    case LIST_CABLES:
        return LoadResString(IDS_TAB_CABLE_LIST);
    case LIST_LABELS:
        return LoadResString(IDS_TAB_LABEL_LIST);
    case LIST_POWER_LOSS:
        return LoadResString(IDS_TAB_POWER_LOSS_COMPONENTS);
    case LIST_POWER_LOSS_CABLES:
        return LoadResString(IDS_TAB_POWER_LOSS_WIRES);
    default:
        return LoadResString(IDS_LIST_BILL_OF_MATERIALS);
    }
}

bool CVoProject::ExportBillOfMaterialsSpreadsheet(int nScope, const std::string& strPath)
{
    ActivePanelRestorer restorer(*this);
    auto workbook = NewWorkbook(*this, strPath);
    SheetNames names;
    const auto addSheet = [&](const std::string& strName, TreeType nRows) {
        workbook->m_arrWorksheets.push_back(BomSheet(names.Add(strName), *this, nRows));
    };
    if (nScope == kAllScopes || nScope == TREE_PROJECT) {
        restorer.Count(true);
        addSheet(LoadResString(IDS_PROJECT), TREE_PROJECT);
    }
    if (nScope == kAllScopes || nScope == TREE_INSTALLATION) {
        restorer.Count(false);
        addSheet(LoadResString(IDS_INSTALLATION), TREE_INSTALLATION);
    }
    if (nScope == kAllScopes) {
        for (int index = 0; index < static_cast<int>(m_arrPanels.size()); ++index) {
            SetActivePanelIndex(index);
            restorer.Count(false);
            addSheet(GetPanelName(index), TREE_CIRCUIT);
        }
    } else if (IsPanelTree(static_cast<TreeType>(nScope))) {
        // Without an active panel the sheet is the empty bill of materials of no panel.
        restorer.Count(false);
        const CVoPanel* panel = GetActivePanel();
        addSheet(panel != nullptr ? GetPanelName(m_nActivePanel) : LoadResString(IDS_LIST_BILL_OF_MATERIALS),
                 static_cast<TreeType>(nScope));
    }
    return workbook->Write();
}

bool CVoProject::ExportPartListSpreadsheet(TreeType nTreeType, int nKind, const std::string& strPath)
{
    const ListColumns list = GetListColumns(nTreeType, nKind);
    const CStringArray keys = list.Keys();

    auto workbook = NewWorkbook(*this, strPath);
    auto sheet = std::make_unique<Worksheet>();
    if (nKind >= LIST_PARTS && nKind <= LIST_POWER_LOSS_CABLES)
        sheet->SetName(SheetNames().Add(GetListExportName(nKind)));
    for (const ListColumnSpec& column : list.columns)
        sheet->m_arrColumnWidths.push_back(column.nWidth > 0 ? column.nWidth : 100);
    Row& header = AppendRow(*sheet);
    for (const std::string& key : keys)
        header.AddCell(GetPropertyDisplayName(key), EXCEL_STYLE_BOLD, EXCEL_CELL_STRING);
    {
        const ListPropertiesScope stamped(*this, nTreeType);
        std::vector<int> ids;
        CollectListIds(ids, list.strSortKeys, list.nFilter, nTreeType, nKind);
        for (const int id : ids) {
            const CVoComponent* object = GetObject(id, nTreeType);
            if (object == nullptr)
                continue;
            Row& row = AppendRow(*sheet);
            for (const ListColumnSpec& column : list.columns) {
                const auto [style, type] = ListCellFormat(column, nKind);
                row.AddCell(object->GetProperty(column.strKey), style, type);
            }
        }
    }
    if (IsPowerLossKind(nKind) && !keys.empty()) {
        const std::size_t above = sheet->GetRows().size();
        Row& total = AppendRow(*sheet);
        for (std::size_t k = 0; k + 1 < keys.size(); ++k)
            total.AddCell(std::string(), EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
        total.AddCell(SumOfRowsAbove(above), EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA);
    }
    workbook->m_arrWorksheets.push_back(std::move(sheet));
    return workbook->Write();
}

bool CVoProject::ExportPowerLossSpreadsheet(TreeType nTreeType, bool bWithData, const std::string& strPath)
{
    auto workbook = NewWorkbook(*this, strPath);
    auto sheet = std::make_unique<Worksheet>();
    sheet->m_arrColumnWidths = {200, 200};
    CStringArray lines;
    if (nTreeType == TREE_CABINET && bWithData && GetActivePanel() != nullptr) {
        CollectPanelDataRows(lines, TREE_CABINET, true, std::string());
        sheet->SetName(LoadResString(IDS_TAB_POWER_LOSS_PANEL));
    } else {
        sheet->SetName(SheetNames().Add(std::string()));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CStringArray cells;
        SplitString(cells, lines[i], '\t');
        Row& row = AppendRow(*sheet);
        for (const std::string& cell : cells)
            row.AddCell(cell, i == 0 ? EXCEL_STYLE_BOLD : EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
    }
    workbook->m_arrWorksheets.push_back(std::move(sheet));
    return workbook->Write();
}
