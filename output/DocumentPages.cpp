// CVoProject: the generated document pages and their tables.
#include <algorithm>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "drawing/TitleBlock.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/PrintPages.h"
#include "model/Project.h"
#include "model/ProjectFields.h"
#include "model/PropertyKeys.h"
#include "model/SymbolInstances.h"
#include "platform/DeviceContext.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kMm = UnitsPerMm;
// The distance from one table row to the next. The visible cell is 1 mm lower, as it is inset by
// half a millimetre on each side.
constexpr int kRowHeight = 7 * kMm;
// Body rows a page holds below its header row.
constexpr std::size_t kBodyRowsPerPage = 32;
// The last cell of a section heading in a table built with emphasis.
constexpr const char* kEmphasisMark = "#@#";
constexpr COLORREF kHeaderGrey = RGB(200, 200, 200);
constexpr COLORREF kShadeGrey = RGB(230, 230, 230);
constexpr COLORREF kBandGrey = RGB(225, 225, 225);

// The collection takes ownership of the text. The returned pointer lets the caller add the
// content: SetValue for text that stands as given, SetFormula for text whose bracketed names are
// filled in when the page is resolved.
CVoDataText* AddText(CVoDataCollection& collection, CPoint at, int nHeight, int nWidth,
                     TextHorizontalAlign nHorizontal = HALIGN_LEFT, TextVerticalAlign nVertical = VALIGN_BOTTOM)
{
    auto text = std::make_unique<CVoDataText>();
    text->SetReference(at);
    text->SetHeight(nHeight);
    text->SetPenWidth(nWidth);
    text->SetHorizontal(nHorizontal);
    text->SetVertical(nVertical);
    return static_cast<CVoDataText*>(collection.AddData(std::move(text)));
}

void AddLine(CVoDataCollection& collection, int x1, int y1, int x2, int y2)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    collection.AddData(std::move(line));
}

// The shrunk cell: lower left, upper left, upper right, lower right, lower left.
void AddCell(CVoDataCollection& table, const CRect& cell, bool bFilled, COLORREF color)
{
    // The y axis points up, so cell.top is the larger value. Border and filling share one colour,
    // and the border is a quarter of a millimetre wide.
    table.AddData(CVoDataPolygon::CreateRectangle(cell.left, cell.bottom, cell.right, cell.top, bFilled, color, color,
                                                  UnitsPerMm / 4));
}

// While a page is being built, its snap offset is the anchor at which tables are placed. It is set
// to zero here, so tables must be placed before the page is handed over.
void ResetAndAppend(std::vector<std::unique_ptr<CVoPaper>>& arrPages, std::unique_ptr<CVoPaper> page)
{
    page->SetSnapOffset(CPoint());
    arrPages.push_back(std::move(page));
}

// Keeps the reading order, first page and then its continuation. The pages are moved out, so the
// continuation array holds null pointers afterwards.
void AppendPages(std::vector<std::unique_ptr<CVoPaper>>& arrPages, std::unique_ptr<CVoPaper> page,
                 std::vector<std::unique_ptr<CVoPaper>>& continuation)
{
    ResetAndAppend(arrPages, std::move(page));
    for (auto& next : continuation)
        ResetAndAppend(arrPages, std::move(next));
}

// The tab is the cell separator at which CreateTableGraphics splits a row again.
std::string PropertyRow(int nLabelID, const std::string& strValue) { return LoadResString(nLabelID) + "\t" + strValue; }

// Fills in the formula texts of one page from the project's properties and the installation's
// objects. The cache comes from the caller, so that several pages can share it.
void ResolvePage(CVoProject& project, CVoPaper& page, ResolvedTextCache& cache)
{
    PropertyMapArray stack{&project.m_mapProperties};
    ResolveTexts(page, stack, project.m_mapInstallationObjects, IsGeneralFunctionLocationMode(), cache);
}

// Building leaves formulas such as [ProjectName] unresolved, so resolving has to follow. The index
// -1 stands for no panel, as both callers pass a project-wide tree.
void BuildResolvedDocumentPages(CVoProject& project, TreeType nTreeType)
{
    project.BuildDocumentPages(project.m_arrDocumentPages, nTreeType, -1);
    project.ResolveDocumentPages(project.m_arrDocumentPages);
}

// A page built for the printer alone: its texts resolved, drawn on a printer page of its own.
void PrintBuiltPage(CVoProject& project, CDeviceContext& dc, const CRect& rect, CVoPaper& page)
{
    // The anchor has done its work once the tables are placed. Resolving must come before
    // printing, as the page's formulas are filled in there.
    page.SetSnapOffset(CPoint());
    ResolvedTextCache cache;
    ResolvePage(project, page, cache);
    PrintPaper(dc, rect, page);
}

}  // namespace

// One cache serves the whole run, and it ends with the call, so later changes to properties are
// seen the next time. Null entries are skipped.
void CVoProject::ResolveDocumentPages(const PageArray& arrPages)
{
    ResolvedTextCache cache;
    for (const auto& page : arrPages) {
        if (page)
            ResolvePage(*this, *page, cache);
    }
}

// Makes a page with frame, title block and project fields but no table. The kind decides the
// title, the tree and panel index its suffix. Callers read the snap offset set here as the place
// for their table and reset it when the page is complete.
std::unique_ptr<CVoPaper> CVoProject::CreateDocumentPage(int nKind, TreeType nTreeType, int nPanelIndex,
                                                         const std::string& strTitle) const
{
    auto page = std::make_unique<CVoPaper>();
    const CPoint size = GetCircuitPageSize();
    const int w = size.x;
    const int h = size.y;
    page->SetPageSize(w, h);
    // The anchor for tables: 20 mm from the left edge and 52500 units below the top. The title's
    // reference point lies 40 mm below the top.
    page->SetSnapOffset(CPoint(20 * kMm, h - 52500));

    const std::string panelName = GetPanelName(nPanelIndex);
    const bool panelScope = IsPanelTree(nTreeType);
    std::string title;
    std::string suffix;
    // Each case sets the title and, after a dash, what the page covers: the panel, the project or
    // the installation. The front page falls to the default and keeps an empty title, as it shows
    // its names in large type instead.
    switch (nKind) {
    case DOCPAGE_DATA:
        title = LoadResString(IDS_DOCPAGE_PROPERTIES);
        suffix = panelScope ? panelName : LoadResString(IDS_GROUP_PROJECT);
        break;
    case DOCPAGE_BOM:
        title = LoadResString(IDS_TAB_BILL_OF_MATERIALS);
        suffix = panelScope                  ? panelName
                 : nTreeType == TREE_PROJECT ? LoadResString(IDS_GROUP_PROJECT)
                                             : LoadResString(IDS_INSTALLATION);
        break;
    case LIST_PARTS:
    case LIST_CABLES:
        title = LoadResString(nKind == LIST_PARTS ? IDS_TAB_PART_LIST : IDS_TAB_CABLE_LIST);
        suffix = panelScope ? panelName : LoadResString(IDS_INSTALLATION);
        break;
    case LIST_LABELS:
    case LIST_POWER_LOSS:
    case LIST_POWER_LOSS_CABLES:
    case DOCPAGE_PANEL_DATA:
        title = LoadResString(nKind == LIST_LABELS          ? IDS_TAB_LABEL_LIST
                              : nKind == LIST_POWER_LOSS    ? IDS_TAB_POWER_LOSS_COMPONENTS
                              : nKind == DOCPAGE_PANEL_DATA ? IDS_TAB_POWER_LOSS_PANEL
                                                            : IDS_TAB_POWER_LOSS_WIRES);
        suffix = panelName;
        break;
    case DOCPAGE_CONFORMITY:
        title = strTitle;
        suffix = panelName;
        break;
    default:
        break;
    }
    if (!suffix.empty())
        title += " - " + suffix;

    auto block = std::make_unique<CVoDataCollection>();
    block->AddData(
        CVoDataPolygon::CreateRectangle(0, h - 11 * kMm, w, h - 21 * kMm, true, kBandGrey, kBandGrey, UnitsPerMm / 4));
    AddLogoOrName(*block, CRect(20 * kMm, 8 * kMm, 114 * kMm, 32 * kMm), CPoint(50 * kMm, 15 * kMm));
    AddLine(*block, 0, h, 0, 0);
    AddLine(*block, 0, 0, w, 0);
    AddLine(*block, w, 0, w, h);
    AddLine(*block, w, h, 0, h);
    AddLine(*block, 10 * kMm, h, 10 * kMm, 0);
    AddText(*block, CPoint(20 * kMm, h - 40 * kMm), 10 * kMm, 3 * kMm)->SetValue(title);

    if (nKind == DOCPAGE_FRONT) {
        // The frame lines already span the whole page, so the centre of the block is that of the
        // page as long as nothing in it reaches past the edges. It is taken before the large texts
        // are added.
        const CPoint centre = block->GetBoundingRect().CenterPoint();
        std::string scopeName;
        if (nTreeType == TREE_PROJECT)
            scopeName = LoadResString(IDS_GROUP_PROJECT);
        else if (panelScope)
            scopeName = panelName;
        else if (nTreeType == TREE_INSTALLATION)
            scopeName = LoadResString(IDS_INSTALLATION);
        AddText(*block, CPoint(centre.x, centre.y + 22500), 30 * kMm, 20 * kMm, HALIGN_CENTER, VALIGN_MIDDLE)
            ->SetFormula("[ProjectName]");
        AddText(*block, centre, 20 * kMm, 20 * kMm, HALIGN_CENTER, VALIGN_MIDDLE)->SetFormula("[CustomerName]");
        AddText(*block, CPoint(centre.x, centre.y - 20 * kMm), 20 * kMm, 20 * kMm, HALIGN_CENTER, VALIGN_MIDDLE)
            ->SetValue(scopeName);
    }

    // The fields run downwards from 26250 in steps of 6250: 26250, 20000, 13750, 7500, 1250. A
    // sixth field would come to -5000, below the lower edge of the page, so a longer
    // kProjectFields needs a higher start or a smaller step.
    int y = 26250;
    for (const auto& [label, key] : kProjectFields) {
        AddText(*block, CPoint(w - 105 * kMm, y), 5 * kMm, 1670)->SetFormula(LoadResString(label) + ": [" + key + "]");
        y -= 6250;
    }

    // Comes after the last part is added, so that it reaches the whole block. The width follows
    // the page, a two-thousandth of its breadth.
    block->SetPenWidthWhereSolid(w / 2000);
    block->SetDataID(DATAID_TITLE_BLOCK);
    page->InsertObjectAboveBackground(std::move(block));
    return page;
}

// Draws tab-separated rows, the first being the header. arrColumns holds column borders, not
// widths, so {0, 100 mm, 200 mm} makes two cells. Cells beyond the last border are not drawn, and
// a short row leaves its remaining cells out. The caller moves the finished table to its place.
std::unique_ptr<CVoDataCollection> CVoProject::CreateTableGraphics(const CStringArray& arrRows,
                                                                   const std::vector<int>& arrColumns,
                                                                   bool bBoldLastRow,
                                                                   const std::vector<int>& arrRightAligned,
                                                                   bool bEmphasis) const
{
    auto table = std::make_unique<CVoDataCollection>();
    const std::size_t drawnCells = arrColumns.size() > 1 ? arrColumns.size() - 1 : 0;
    const auto rightAligned = [&](std::size_t k) {
        return std::find(arrRightAligned.begin(), arrRightAligned.end(), static_cast<int>(k)) != arrRightAligned.end();
    };
    for (std::size_t r = 0; r < arrRows.size(); ++r) {
        CStringArray cells;
        SplitString(cells, arrRows[r], '\t');
        const bool header = r == 0;
        // A row counts as a section heading when its last cell is the mark. The header row is
        // exempt.
        const bool emphasised = bEmphasis && !header && cells.back() == kEmphasisMark;
        const bool bold = header || emphasised || (bBoldLastRow && r + 1 == arrRows.size());
        // Rows grow downwards from y = 0, which is the lower edge of the header. Row 2 therefore
        // has its lower edge 14 mm below it.
        const int bottom = -kRowHeight * static_cast<int>(r);
        const std::size_t count = std::min(cells.size(), drawnCells);
        for (std::size_t k = 0; k < count; ++k) {
            // y up: top holds the upper edge here.
            CRect cell(arrColumns[k], bottom + kRowHeight, arrColumns[k + 1], bottom);
            cell.left += kMm / 2;
            cell.right -= kMm / 2;
            cell.top -= kMm / 2;
            cell.bottom += kMm / 2;
            if (header)
                AddCell(*table, cell, true, kHeaderGrey);
            else if (bEmphasis ? emphasised : r % 2 == 0)
                AddCell(*table, cell, true, kShadeGrey);
            else
                AddCell(*table, cell, false, RGB(255, 255, 255));

            // Captions stay left-aligned even above a right-aligned column. The text starts 1 mm
            // inside the edge it is aligned to.
            const bool right = !header && rightAligned(k);
            CPoint at(right ? cell.right - kMm : cell.left + kMm, cell.bottom + kMm);
            int height = 4 * kMm;
            // Bold text is set larger, so its reference point is lowered by a quarter of a
            // millimetre.
            if (bold) {
                height = 4500;
                at.y -= kMm / 4;
            }
            CVoDataText* text = AddText(*table, at, height, kMm, right ? HALIGN_RIGHT : HALIGN_LEFT);
            text->SetBold(bold);
            // A heading shows its first cell alone, which also keeps the mark itself from being
            // printed.
            text->SetValue(emphasised && k > 0 ? std::string() : cells[k]);
        }
    }
    if (!arrRows.empty()) {
        // The extent is read before the frame is added. Inflating by 1 mm puts the frame's left
        // edge left of the first column, whose cells are inset by just half a millimetre; the
        // shift at the end moves the whole table back to the right. A table without rows gets no
        // frame.
        CRect outline = table->GetBoundingRect();
        outline.InflateRect(kMm, kMm);
        auto frame = std::make_unique<CVoDataPolygon>();
        frame->SetFilled(false);
        frame->SetRectangle(outline.left, outline.bottom, outline.right, outline.top);
        table->AddData(std::move(frame));
        table->Offset(kMm, 0);
    }
    return table;
}

// Places a table at the page's snap offset and spreads a long one over further pages, which go to
// arrContinuation. It must run before that offset is reset. The given page takes the first part
// and is not appended to any array here.
void CVoProject::LayOutTableOnPages(CVoPaper& page, PageArray& arrContinuation, const CStringArray& arrRows,
                                    const std::vector<int>& arrColumns, bool bBoldLastRow,
                                    const std::vector<int>& arrRightAligned) const
{
    const CPoint anchor = page.GetSnapOffset();
    const auto place = [&](CVoPaper& target, const CStringArray& rows, bool bold) {
        auto table = CreateTableGraphics(rows, arrColumns, bold, arrRightAligned, false);
        table->Offset(anchor.x, anchor.y);
        target.AddObject(std::move(table));
    };
    // The size includes the header. An empty table also ends here, so the loop below can rely on a
    // first row to repeat.
    if (arrRows.size() <= kBodyRowsPerPage) {
        place(page, arrRows, bBoldLastRow);
        return;
    }
    // Taken before any table is placed: every further page starts as this one did.
    const std::unique_ptr<CVoPaper> blank = page.Clone();
    // Starts at 1 to leave out the header, which every part gets anew. A table of 70 rows is cut
    // at 1, 33 and 65, giving three pages with 32, 32 and 5 body rows.
    for (std::size_t first = 1; first < arrRows.size(); first += kBodyRowsPerPage) {
        const std::size_t last = std::min(first + kBodyRowsPerPage, arrRows.size());
        CStringArray chunk{arrRows.front()};
        chunk.insert(chunk.end(), arrRows.begin() + static_cast<std::ptrdiff_t>(first),
                     arrRows.begin() + static_cast<std::ptrdiff_t>(last));
        // The bold last row is normally a total, so it applies just to the part that holds the end
        // of the table, not to the last row of each page.
        const bool bold = bBoldLastRow && last == arrRows.size();
        if (first == 1) {
            place(page, chunk, bold);
        } else {
            arrContinuation.push_back(blank->Clone());
            place(*arrContinuation.back(), chunk, bold);
        }
    }
}

// Fills arrPages anew with the front page, for the project tree the property tables, and then the
// bill of materials with its continuation. Formula texts are left unresolved; that is up to the
// caller.
void CVoProject::BuildDocumentPages(PageArray& arrPages, TreeType nTreeType, int nPanelIndex)
{
    const std::string currency = LoadResString(IDS_CURRENCY_SYMBOL);
    const std::string header = LoadResString(IDS_COLUMN_PROPERTY) + "\t" + LoadResString(IDS_COLUMN_VALUE);
    arrPages.clear();

    ResetAndAppend(arrPages, CreateDocumentPage(DOCPAGE_FRONT, nTreeType, nPanelIndex, std::string()));

    if (nTreeType == TREE_PROJECT) {
        auto page = CreateDocumentPage(DOCPAGE_DATA, nTreeType, nPanelIndex, std::string());
        const auto rows = [&](std::span<const std::pair<int, const char*>> fields) {
            CStringArray table{header};
            for (const auto& [label, key] : fields)
                table.push_back(PropertyRow(label, GetProperty(key)));
            return table;
        };
        const CStringArray tables[] = {
            rows(kProjectFields),
            rows(kDesignerFields),
            rows(kCustomerFields),
        };
        const CPoint anchor = page->GetSnapOffset();
        // Counts how far the next table is set below the anchor: the height of each table placed
        // so far, plus 10 mm after each. The three tables share one page and are not split.
        int down = 0;
        for (const CStringArray& rowsOfTable : tables) {
            auto table = CreateTableGraphics(rowsOfTable, {0, 100 * kMm, 200 * kMm}, false, {}, false);
            const int height = table->GetBoundingRect().Height();
            table->Offset(anchor.x, anchor.y - down);
            page->AddObject(std::move(table));
            down += height + 10 * kMm;
        }
        ResetAndAppend(arrPages, std::move(page));
    }

    auto page = CreateDocumentPage(DOCPAGE_BOM, nTreeType, nPanelIndex, std::string());
    const std::string priceSuffix = " (" + currency + ")";
    CStringArray rows{LoadResString(IDS_PROP_DESCRIPTION) + "\t" + LoadResString(IDS_PROP_PARTNUMBER) + "\t" +
                      LoadResString(IDS_PROP_MANUFACTURER) + "\t" + LoadResString(IDS_COLUMN_QUANTITY) + "\t" +
                      LoadResString(IDS_COLUMN_UNIT_PRICE) + priceSuffix + "\t" + LoadResString(IDS_PROP_PRICE) +
                      priceSuffix};
    CStringArray bom;
    BuildBomRows(bom, nTreeType);
    for (const std::string& line : bom) {
        CStringArray fields;
        SplitString(fields, line, '\t');
        std::string row;
        // The second field is dropped, so that the rest fall under the six captions. Each kept
        // field is followed by a tab; the empty cell this may leave at the end is not drawn, as
        // seven borders make six cells.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i != 1)
                row += fields[i] + "\t";
        }
        rows.push_back(std::move(row));
    }
    PageArray continuation;
    // The last row from BuildBomRows is drawn bold. Counted from zero, 3, 4 and 5 are quantity,
    // unit price and price.
    LayOutTableOnPages(*page, continuation, rows, {0, 250 * kMm, 300 * kMm, 350 * kMm, 380 * kMm, 410 * kMm, 440 * kMm},
                       true, {3, 4, 5});
    AppendPages(arrPages, std::move(page), continuation);
}

// Fills the same page array as the installation's variant, so building one set replaces the other.
void CVoProject::BuildProjectDocumentPages() { BuildResolvedDocumentPages(*this, TREE_PROJECT); }

void CVoProject::BuildInstallationDocumentPages() { BuildResolvedDocumentPages(*this, TREE_INSTALLATION); }

// Draws from the pages built last; a number outside them draws nothing.
void CVoProject::DrawDocumentPage(CDeviceContext& dc, const CRect& rect, int nPage)
{
    if (nPage < 0 || nPage >= GetDocumentPageCount())
        return;
    m_arrDocumentPages[static_cast<std::size_t>(nPage)]->DrawPage(dc, rect, false, true);
}

// Turns a list definition into pages: one row per object, one cell per key. The listed properties
// are stamped on the objects before sorting and reading, and cleared again at the end, so an early
// return added in between would leave them behind. Formulas in the title block stay unresolved
// here.
void CVoProject::BuildPanelListPages(PageArray& arrPages, const ListColumns& list, TreeType nTreeType, int nPanelIndex,
                                     int nKind)
{
    const CStringArray arrKeys = list.Keys();
    arrPages.clear();
    auto page = CreateDocumentPage(nKind, nTreeType, nPanelIndex, std::string());

    std::string header;
    for (std::size_t k = 0; k < arrKeys.size(); ++k)
        header += (k > 0 ? "\t" : "") + GetPropertyDisplayName(arrKeys[k]);
    CStringArray rows{header};

    StampListProperties(nTreeType);
    std::vector<int> ids;
    const CVoPanel* panel = GetActivePanel();
    CollectListIds(ids, list.strSortKeys, list.nFilter, nTreeType, nKind);
    for (const int id : ids) {
        const CVoComponent* object = GetObject(id, nTreeType);
        if (object == nullptr)
            continue;
        std::string row;
        for (std::size_t k = 0; k < arrKeys.size(); ++k)
            row += (k > 0 ? "\t" : "") + object->GetProperty(arrKeys[k]);
        rows.push_back(std::move(row));
    }

    const bool totals = (nTreeType == TREE_CIRCUIT && nKind == LIST_POWER_LOSS) ||
                        (nTreeType == TREE_CABINET && nKind == LIST_POWER_LOSS_CABLES);
    // On paper only the columns of the lists that end in a total stand right-aligned.
    std::vector<int> columns{0};
    std::vector<int> rightAligned;
    for (const ListColumnSpec& column : list.columns) {
        // Before its right border is added, the number of borders less one is the index of this
        // column: with just the border 0 present, it is column 0.
        if (totals && column.bRightAligned)
            rightAligned.push_back(static_cast<int>(columns.size()) - 1);
        // The width is halved in whole numbers and taken as millimetres. Widths of 100 and 75 give
        // borders at 0, 50 and 87 mm, as 75 / 2 is cut to 37.
        columns.push_back(columns.back() + column.nWidth / 2 * kMm);
    }
    if (totals && panel != nullptr) {
        // One tab fewer than there are keys puts the total in the last column: four keys give
        // three tabs, hence three empty cells before the figure.
        const std::size_t tabs = arrKeys.empty() ? 0 : arrKeys.size() - 1;
        rows.push_back(std::string(tabs, '\t') +
                       panel->GetProperty(nKind == LIST_POWER_LOSS ? Key::PowerLossComponents : Key::PowerLossWires));
    }
    PageArray continuation;
    LayOutTableOnPages(*page, continuation, rows, columns, totals, rightAligned);
    AppendPages(arrPages, std::move(page), continuation);
    ClearListProperties(nTreeType);
}

// The result is empty for a panel tree when no panel is active. The two power loss lists pass
// DEVTYPE_END_TERMINAL as device type where the other lists pass -1; the installation's list does
// not depend on the kind.
void CVoProject::CollectListIds(std::vector<int>& arrIds, const std::string& strSortKeys, int nFilter,
                                TreeType nTreeType, int nKind) const
{
    arrIds.clear();
    const CVoPanel* panel = GetActivePanel();
    if (IsPanelTree(nTreeType) && panel != nullptr) {
        const bool powerLoss = nKind == LIST_POWER_LOSS || nKind == LIST_POWER_LOSS_CABLES;
        panel->GetSortedComponentIds(arrIds, strSortKeys, nFilter, powerLoss ? DEVTYPE_END_TERMINAL : -1, nTreeType);
    } else if (nTreeType == TREE_INSTALLATION) {
        CollectSortedInstallationIds(arrIds, strSortKeys, nFilter);
    }
}

// Appends to arrRows without clearing it. Headings carry strHeadingMark as their last cell, so a
// caller that draws with emphasis can have them stand out. The early return lies before the
// stamping, so stamping and clearing stay paired.
void CVoProject::CollectPanelDataRows(CStringArray& arrRows, TreeType nTreeType, bool bWithData,
                                      const std::string& strHeadingMark)
{
    arrRows.push_back(LoadResString(IDS_COLUMN_PROPERTY) + "\t" + LoadResString(IDS_COLUMN_VALUE));
    // Without an active panel there are no values to show: the header stays alone.
    const CVoPanel* panel = GetActivePanel();
    if (!bWithData || panel == nullptr)
        return;
    StampListProperties(nTreeType);
    for (const CVoPanel::TechnicalSection& section : CVoPanel::GetTechnicalSections()) {
        arrRows.push_back(LoadResString(section.nCaptionID) + "\t" + strHeadingMark);
        for (const PropertyKey& key : section.keys) {
            // An empty key in a section gives no row.
            if (!key.empty())
                arrRows.push_back(GetPropertyDisplayName(key) + "\t" + panel->GetProperty(key));
        }
    }
    arrRows.push_back(LoadResString(IDS_GROUP_RATED_CURRENT) + "\t" + strHeadingMark);
    for (const auto& [name, current] : panel->GetRatedOutputCurrents())
        arrRows.push_back(name + "\t" + current);
    ClearListProperties(nTreeType);
}

// Prints the panel's technical data straight away, without keeping the page. The table goes on one
// page whatever its length, as it is not passed through LayOutTableOnPages. Outside the panel
// trees nothing is printed.
void CVoProject::DrawPanelDataPage(CDeviceContext& dc, const CRect& rect, TreeType nTreeType, bool bWithData)
{
    if (!IsPanelTree(nTreeType))
        return;
    auto page = CreateDocumentPage(DOCPAGE_PANEL_DATA, nTreeType, m_nActivePanel, std::string());
    CStringArray rows;
    CollectPanelDataRows(rows, nTreeType, bWithData, kEmphasisMark);
    auto table = CreateTableGraphics(rows, {0, 100 * kMm, 200 * kMm}, false, {}, true);
    const CPoint anchor = page->GetSnapOffset();
    table->Offset(anchor.x, anchor.y);
    page->AddObject(std::move(table));
    PrintBuiltPage(*this, dc, rect, *page);
}

// Prints the declaration, whose wording is fixed in Danish, so it does nothing under another
// interface language or outside the circuit tree.
void CVoProject::BuildDeclarationOfConformityPage(CDeviceContext& dc, const CRect& rect, TreeType nTreeType)
{
    if (GetLanguageIndex() != UILANG_DAN || nTreeType != TREE_CIRCUIT)
        return;
    auto page = CreateDocumentPage(DOCPAGE_CONFORMITY, TREE_CIRCUIT, m_nActivePanel, "Overensstemmelseserkl\u00e6ring");
    const CSize size = page->GetPageSize();
    // Line offsets are measured downwards from 100 mm above the middle of the page. The line at
    // 115 thus stands 15 mm below the middle, the one at 190 90 mm below it.
    const int top = size.cy / 2 + 100 * kMm;

    char year[8] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(year, sizeof year, "%Y", &local);

    // bFormula separates texts with bracketed names, filled in when the page is resolved, from
    // texts to be printed as they stand.
    struct Line {
        int nOffsetMm;
        std::string strText;
        bool bFormula;
    };
    std::vector<Line> lines = {
        {0, "[DesignerName]", true},
        {10, "[DesignerStreet]", true},
        {20, "[DesignerPostalCode] [DesignerCity]", true},
        {30, "[DesignerCountry]", true},
        {40, "Telefon: [DesignerPhone]", true},
        {65, "erkl\u00e6rer herved at,", false},
    };
    // Without an active panel this line is missing and its place at 85 stays blank, as each line
    // has its own fixed offset. The fixed lines are appended afterwards.
    if (const CVoPanel* panel = GetActivePanel())
        lines.push_back(
            {85, GetPropertyDisplayName(Key::PanelNumberID) + ": " + panel->GetProperty(Key::PanelNumberID), false});
    const Line fixed[] = {
        {95, std::string("Fabrikations\u00e5r: ") + year, false},
        {115, "tavlen er fremstillet i overensstemmelse med St\u00e6rkstr\u00f8msbekendtg\u00f8relsen for", false},
        {125, "Lavsp\u00e6ndingstavler DS/EN 60439-3, DS/EN 61000-6-3", false},
        {140, "og er dermed fremstillet i overensstemmelse med f\u00f8lgende direktiver med senere \u00e6ndringer",
         false},
        {150, "Lavsp\u00e6ndingsdirektivet (73/23/E\u00d8F) og EMC-direktivet (89/336/E\u00d8F)", false},
        {180, std::string(56, '_'), false},
        {190, "Underskrift og Dato", false},
    };
    lines.insert(lines.end(), std::begin(fixed), std::end(fixed));

    for (const Line& line : lines) {
        CVoDataText* data = AddText(*page, CPoint(size.cx / 2, top - line.nOffsetMm * kMm), 8 * kMm, 8 * kMm,
                                    HALIGN_CENTER, VALIGN_MIDDLE);
        data->SetFont("Verdana");
        if (line.bFormula)
            data->SetFormula(line.strText);
        else
            data->SetValue(line.strText);
    }
    PrintBuiltPage(*this, dc, rect, *page);
}
