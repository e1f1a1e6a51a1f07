// CVoProject: the fills of the assembly, bill-of-materials, part-list and viewpoint grids.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/GridRowList.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/ComponentProperties.h"
#include "model/DeviceTypePass.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/Viewpoint.h"
#include "output/ListPropertiesScope.h"
#include "resources/StringTable.h"

namespace {

// The images of the shared strip that mark a viewpoint's switches.
constexpr int kImageActiveViewpoint = 22;
constexpr int kImageViewpointDrawing = 23;
constexpr int kImageViewpointPrintAll = 24;

// The header images of the viewpoint grid's mark columns.
constexpr int kHeaderImageActive = 1;
// These numbers do not follow the column order: the columns stand as active, drawing, print-all
// and so take the images 1, 0 and 2.
constexpr int kHeaderImageDrawing = 0;
constexpr int kHeaderImagePrintAll = 2;

// The number of tab-separated fields in a row of BuildBomRows, one for each column FillBomGrid
// adds. A new column needs a new field and a new count here, or the size test drops the rows.
constexpr std::size_t kBomFields = 7;

// Each fill defines its own columns, so those of the previous fill have to go as well as its rows,
// or they would pile up.
void ResetGrid(CVoGridRowList& grid)
{
    grid.RemoveAll();
    grid.RemoveAllColumns();
}

std::string WithCurrency(int nTextId)
{
    return LoadResString(nTextId) + " (" + LoadResString(IDS_CURRENCY_SYMBOL) + ")";
}

}  // namespace

// Lists the assemblies of a scope, each adding its own rows in the sorted order. The quantities
// are brought up to date first, over the whole project only for TREE_PROJECT. The columns are
// added before the panel test, so a panel scope without an active panel shows its headers and no
// rows.
void CVoProject::FillAssemblyGrid(CVoGridRowList& grid, TreeType nTreeType)
{
    UpdateQuantities(nTreeType == TREE_PROJECT);
    ResetGrid(grid);
    grid.AddColumn({LoadResString(IDS_PROP_DESCRIPTION), 400});
    grid.AddColumn({LoadResString(IDS_PROP_PARTNUMBER), 150});
    grid.AddColumn({LoadResString(IDS_PROP_DEVICE_TYPE), 150});
    grid.AddColumn({LoadResString(IDS_COLUMN_QUANTITY), 100, true});
    if (nTreeType != TREE_PROJECT && nTreeType != TREE_INSTALLATION && GetActivePanel() == nullptr)
        return;
    std::vector<CVoAssembly*> assemblies;
    CollectAssembliesSorted(assemblies, nTreeType);
    for (CVoAssembly* assembly : assemblies)
        assembly->AddGridRows(grid, nTreeType);
}

// Fills the grid from text: BuildBomRows gives one tab-separated line a row, and field n goes into
// column n. The order of the AddColumn calls must therefore match the order of the fields:
// description, category, part number, manufacturer, quantity, unit price, price.
void CVoProject::FillBomGrid(CVoGridRowList& grid, TreeType nTreeType)
{
    UpdateQuantities(nTreeType == TREE_PROJECT);
    ResetGrid(grid);
    grid.AddColumn({LoadResString(IDS_PROP_DESCRIPTION), 400});
    // The category is carried for the exports and stays hidden on screen.
    grid.AddColumn({LoadResString(IDS_PROP_CATEGORY), 0, false, true});
    grid.AddColumn({LoadResString(IDS_PROP_PARTNUMBER), 150});
    grid.AddColumn({LoadResString(IDS_PROP_MANUFACTURER), 150});
    grid.AddColumn({LoadResString(IDS_COLUMN_QUANTITY), 100, true});
    grid.AddColumn({WithCurrency(IDS_COLUMN_UNIT_PRICE), 100, true});
    grid.AddColumn({WithCurrency(IDS_PROP_PRICE), 100, true});

    CStringArray rows;
    BuildBomRows(rows, nTreeType);
    CStringArray fields;
    for (const std::string& text : rows) {
        fields.clear();
        SplitString(fields, text, '\t');
        // A line that splits into six or eight fields would put values under the wrong headers, so
        // it is left out.
        if (fields.size() != kBomFields)
            continue;
        auto row = std::make_unique<CVoGridRow>();
        for (std::size_t column = 0; column < kBomFields; ++column)
            row->SetText(column, std::move(fields[column]));
        // The part number is read back from the row because the fields have been moved into it. A
        // row whose number has no record stays in the grid without an object; otherwise it points
        // at a record that m_mapPartRecords keeps owning.
        if (!row->GetText(2).empty()) {
            const auto record = m_mapPartRecords.find(row->GetText(2));
            if (record != m_mapPartRecords.end())
                row->SetObject(record->second.get());
        }
        grid.AddRow(std::move(row));
    }
}

// Builds a part list from its definition: columns first, then one row for each collected ID, then
// a total for the two power-loss lists. The rows copy their texts while the list properties are
// stamped, so they stay readable after the stamp is removed.
void CVoProject::FillPartListGrid(CVoGridRowList& grid, TreeType nTreeType, int nKind)
{
    const ListColumns list = GetListColumns(nTreeType, nKind);
    const CStringArray keys = list.Keys();
    // The kinds the quantities work out hold for the list's walk too.
    const DeviceTypePass pass;
    UpdateQuantities(false);
    ResetGrid(grid);
    for (const ListColumnSpec& column : list.columns)
        grid.AddColumn({GetPropertyDisplayName(column.strKey), column.nWidth, column.bRightAligned});
    // A tree and kind without a definition give no keys and leave the grid empty. The return also
    // keeps keys.size() - 1 below from wrapping round.
    if (keys.empty())
        return;

    // The power-loss values, the temporary cables and the page and room names live only as long
    // as this scope, also when a step throws.
    const ListPropertiesScope stamped(*this, nTreeType);
    // The IDs are collected after the stamp, since the temporary cables of the wire list do not
    // exist before it.
    std::vector<int> ids;
    CollectListIds(ids, list.strSortKeys, list.nFilter, nTreeType, nKind);
    CVoPanel* panel = GetActivePanel();
    const bool wires = nTreeType == TREE_CABINET && nKind == LIST_POWER_LOSS_CABLES;
    // Most rows share their assembly with many others.
    AssemblyValueCache inherited;
    for (const int id : ids) {
        CVoComponent* object = GetObject(id, nTreeType);
        if (object == nullptr)
            continue;
        auto row = std::make_unique<CVoGridRow>();
        row->SetTexts(GetProperties(*object, keys, inherited));
        // A wire exists only during the fill: its row selects the device it serves.
        CVoComponent* selected = object;
        int selectedId = id;
        if (wires) {
            // The wire's ComponentID is text: "17" selects component 17 of the active panel. When
            // the panel has no such component the row gets a null object and -1, so it never
            // refers to the wire itself.
            selectedId = std::atoi(object->GetProperty("ComponentID").c_str());
            selected = panel != nullptr ? panel->GetComponent(selectedId) : nullptr;
            if (selected == nullptr)
                selectedId = -1;
        }
        row->SetObject(selected);
        row->SetItemData(selectedId);
        grid.AddRow(std::move(row));
    }
    const bool totals = (nTreeType == TREE_CIRCUIT && nKind == LIST_POWER_LOSS) || wires;
    if (totals && panel != nullptr) {
        auto row = std::make_unique<CVoGridRow>();
        // The total goes into the last column, which is PowerLossTotal in both lists: index 9 of
        // the ten circuit columns, index 8 of the nine wire columns. A new column has to go before
        // it. This row selects nothing, as it gets neither object nor item data.
        row->SetText(keys.size() - 1,
                     panel->GetProperty(nKind == LIST_POWER_LOSS ? Key::PowerLossComponents : Key::PowerLossWires));
        grid.AddRow(std::move(row));
    }
}

void CVoProject::FillViewpointGrid(CVoGridRowList& grid)
{
    RebuildPages(TREE_INSTALLATION);
    ResetGrid(grid);
    grid.AddColumn({std::string(), 20, false, true, kHeaderImageActive});
    grid.AddColumn({std::string(), 20, false, true, kHeaderImageDrawing});
    grid.AddColumn({std::string(), 20, false, true, kHeaderImagePrintAll});
    grid.AddColumn({LoadResString(IDS_PROP_DEVICE_NAME), 150});
    grid.AddColumn({LoadResString(IDS_PROP_DESCRIPTION), 500});
    for (std::size_t index = 0; index < m_arrViewpoints.size(); ++index) {
        CVoViewpoint* viewpoint = m_arrViewpoints[index].get();
        auto row = std::make_unique<CVoGridRow>();
        // At most one row gets this mark; an active index outside the array, such as -1, marks
        // none.
        if (static_cast<std::int32_t>(index) == m_nActiveViewpoint)
            row->SetCellImage(0, kImageActiveViewpoint);
        if (viewpoint->m_bDrawing)
            row->SetCellImage(1, kImageViewpointDrawing);
        if (viewpoint->m_bPrintAll)
            row->SetCellImage(2, kImageViewpointPrintAll);
        row->SetText(0, std::string());
        row->SetText(3, viewpoint->GetName());
        row->SetText(4, viewpoint->GetDescription());
        row->SetObject(viewpoint);
        // The item data is the position in m_arrViewpoints, so it fits only until viewpoints are
        // added, removed or reordered and the grid is filled again.
        row->SetItemData(static_cast<int>(index));
        grid.AddRow(std::move(row));
    }
}
