/*
 * Shows a list of rows in a data view control and keeps it in step with the project. An update has
 * the derived view fill m_rows, rebuilds the columns only if their description changed, resets the
 * model over those rows and then lets the derived view expand or select. A selection by the user
 * goes to OnRowSelected, while print and export commands go to the virtual methods a derived view
 * overrides. Each size event queues a new fit of the columns that have no fixed width.
 */
#include "ui/views/BaseGridView.h"

#include <algorithm>
#include <cmath>

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Project.h"
#include "ui/Commands.h"
#include "ui/SharedImages.h"
#include "ui/Texts.h"
#include "ui/views/ListPrint.h"

namespace {

// A column fitted to a narrow window still shows a few letters.
constexpr int kMinimumColumnWidth = 24;

// Covers each field RebuildColumns reads, so a change in any of them leads to new columns. Lists
// of different length compare unequal, because std::equal gets both end iterators.
bool SameColumns(const std::vector<CVoGridColumn>& a, const std::vector<CVoGridColumn>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CVoGridColumn& x, const CVoGridColumn& y) {
        return x.strCaption == y.strCaption && x.nWidth == y.nWidth && x.bRightAligned == y.bRightAligned &&
               x.bFixed == y.bFixed && x.nHeaderImage == y.nHeaderImage;
    });
}

}  // namespace

bool UpdateView(wxWindow* window)
{
    // A cross-cast: wxWindow and IUpdatableView are unrelated, and only the object's own class
    // joins them. A null window or one without the interface gives false.
    auto* view = dynamic_cast<IUpdatableView*>(window);
    if (view == nullptr)
        return false;
    view->OnUpdate();
    return true;
}

CVoBaseGridView::CVoBaseGridView(wxWindow* parent, CVoDoc& document, bool bWithImages)
    : wxPanel(parent), m_document(document)
{
    // Without images both lists stay null: the model gets a null list and RebuildColumns sets no
    // header bitmaps.
    if (bWithImages) {
        m_pImages.reset(MakeSharedImageList());
        m_pHeaderImages.reset(MakeHeaderImageList());
    }
    // The new model starts with one reference, which m_model takes over; AssociateModel adds the
    // control's own. The model goes only when both are released.
    m_model = new CGridRowModel(m_rows, m_pImages.get());
    m_pDataView = new wxDataViewCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxDV_SINGLE | wxDV_ROW_LINES | wxBORDER_NONE);
    m_pDataView->AssociateModel(m_model.get());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pDataView, 1, wxEXPAND);
    SetSizer(sizer);
    m_pDataView->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &CVoBaseGridView::OnSelectionChanged, this);
    m_pDataView->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &CVoBaseGridView::OnContextMenu, this);
    // The control takes its new size in the toolkit's own layout pass, after this event.
    const auto fitLater = [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] { FitColumns(); });
    };
    Bind(wxEVT_SIZE, fitLater);
    m_pDataView->Bind(wxEVT_SIZE, fitLater);
    // CVoBaseTabView passes menu and update events to its active tab's own handlers, so the
    // commands are bound on the view itself.
    for (const int id : {int(ID_FILE_PRINT), int(ID_FILE_PRINT_DIRECT), int(ID_FILE_PRINT_PREVIEW), int(ID_EXPORT_LIST),
                         int(ID_CHANGE_CODE), int(ID_CONFIGURE_CODES)}) {
        Bind(wxEVT_MENU, &CVoBaseGridView::OnCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CVoBaseGridView::OnUpdateCommand, this, id);
    }
}

CVoBaseGridView::~CVoBaseGridView()
{
    // The control lets go of the model before the rows it reads go.
    m_pDataView->AssociateModel(nullptr);
}

CVoProject& CVoBaseGridView::GetProject() const noexcept { return m_document.m_project; }

void CVoBaseGridView::OnUpdate()
{
    // While the flag is set, OnSelectionChanged ignores the control's events, so the view is not
    // told of a selection that only changes because of the refill. The selection goes before Fill
    // because its item stands for a row of the old content.
    m_bFilling = true;
    m_pDataView->UnselectAll();
    Fill(m_rows);
    if (!SameColumns(m_rows.GetColumns(), m_shownColumns))
        RebuildColumns();
    m_model->Reset();
    // Cleared before AfterFill, so that a selection made there can reach OnRowSelected.
    m_bFilling = false;
    AfterFill();
}

void CVoBaseGridView::RebuildColumns()
{
    m_pDataView->ClearColumns();
    // The index in this copy is both the model's column number and the control's column position,
    // which FitColumns relies on.
    m_shownColumns = m_rows.GetColumns();
    for (std::size_t index = 0; index < m_shownColumns.size(); ++index) {
        const CVoGridColumn& column = m_shownColumns[index];
        auto* renderer = new wxDataViewIconTextRenderer();
        renderer->SetAlignment((column.bRightAligned ? wxALIGN_RIGHT : wxALIGN_LEFT) | wxALIGN_CENTER_VERTICAL);
        auto* shown = new wxDataViewColumn(
            Utf8(column.strCaption), renderer, static_cast<unsigned>(index), std::max(column.nWidth, 1),
            column.bRightAligned ? wxALIGN_RIGHT : wxALIGN_LEFT, column.bFixed ? 0 : wxDATAVIEW_COL_RESIZABLE);
        if (m_pHeaderImages != nullptr && column.nHeaderImage >= 0 &&
            column.nHeaderImage < m_pHeaderImages->GetImageCount())
            shown->SetBitmap(m_pHeaderImages->GetBitmap(column.nHeaderImage));
        // Only a fixed column is hidden at width 0. A flexible one of width 0 stays visible and
        // gets the minimum width once FitColumns can scale.
        shown->SetHidden(column.bFixed && column.nWidth == 0);
        m_pDataView->AppendColumn(shown);
    }
    // The toolkit keeps the rows' expander space in one column: a narrow mark column there
    // would show its image cut off, so the first column of a free width takes it.
    for (std::size_t index = 0; index < m_shownColumns.size(); ++index) {
        if (!m_shownColumns[index].bFixed) {
            m_pDataView->SetExpanderColumn(m_pDataView->GetColumn(static_cast<unsigned>(index)));
            break;
        }
    }
    FitColumns();
}

// Shares what the fixed columns leave among the flexible ones. With 600 for client, 100 fixed and
// flexible widths of 100 and 300, the scale is 500 / 400 = 1.25 and the widths become 125 and 375.
void CVoBaseGridView::FitColumns()
{
    // The toolkit gives the list's client size as what its columns take, so the outer width counts.
    const int client = m_pDataView->GetSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) - 4;
    int fixed = 0;
    int flexible = 0;
    for (const CVoGridColumn& column : m_shownColumns)
        (column.bFixed ? fixed : flexible) += column.nWidth;
    // Guards the division by flexible below, and the count check keeps each GetColumn index within
    // the columns the control has.
    if (flexible <= 0 || client <= 0 || m_pDataView->GetColumnCount() != m_shownColumns.size())
        return;
    // The columns keep their proportions and fill the window's width.
    const double scale = static_cast<double>(std::max(client - fixed, kMinimumColumnWidth)) / flexible;
    for (std::size_t index = 0; index < m_shownColumns.size(); ++index) {
        const CVoGridColumn& column = m_shownColumns[index];
        // Rounding down keeps the sum within the width; only columns raised to the minimum can
        // push the list beyond it.
        if (!column.bFixed)
            m_pDataView->GetColumn(static_cast<unsigned>(index))
                ->SetWidth(std::max(kMinimumColumnWidth, static_cast<int>(std::floor(column.nWidth * scale))));
    }
}

CVoGridRow* CVoBaseGridView::GetSelectedRow() const { return CGridRowModel::RowOf(m_pDataView->GetSelection()); }

void CVoBaseGridView::SelectRow(const CVoGridRow* row)
{
    if (row == nullptr) {
        m_pDataView->UnselectAll();
    } else {
        m_pDataView->Select(CGridRowModel::ItemOf(row));
        m_pDataView->EnsureVisible(CGridRowModel::ItemOf(row));
    }
    // Called directly, so the view hears of the row without depending on an event from the
    // control. The cast is needed because OnRowSelected takes a non-const row.
    OnRowSelected(const_cast<CVoGridRow*>(row));
}

void CVoBaseGridView::OnSelectionChanged(wxDataViewEvent&)
{
    if (!m_bFilling)
        OnRowSelected(GetSelectedRow());
}

void CVoBaseGridView::OnContextMenu(wxDataViewEvent&)
{
    // The menu is made anew for each request and destroyed when this block ends, so a shower must
    // not keep a reference to it.
    if (std::unique_ptr<wxMenu> menu = CreateContextMenu())
        m_showMenu(*this, *menu);
}

bool CVoBaseGridView::RecordPrintPages(CDeviceContext& pages, const CRect& rect)
{
    if (!CanPrint())
        return false;
    DrawPrintPages(pages, rect);
    return true;
}

int CVoBaseGridView::PrintList(bool bPrompt)
{
    // CanPrint is tested inside the callback, when PrintListPages asks for the pages, and a false
    // result means nothing was drawn.
    return PrintListPages(
        this, [this](CDeviceContext& dc, const CRect& rect) { return RecordPrintPages(dc, rect); }, bPrompt);
}

void CVoBaseGridView::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_FILE_PRINT:
        PrintList(true);
        break;
    case ID_FILE_PRINT_DIRECT:
        PrintList(false);
        break;
    case ID_EXPORT_LIST:
        // Tested again here, so the export does not depend on the command having been disabled
        // beforehand.
        if (CanExportList())
            ExportList();
        break;
    // The preview and part-number commands end here without effect; they are bound so that
    // OnUpdateCommand can disable them.
    default:
        break;
    }
}

void CVoBaseGridView::OnUpdateCommand(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        event.Enable(CanPrint());
        break;
    case ID_EXPORT_LIST:
        event.Enable(CanExportList());
        break;
    default:
        // The preview of a list and the part-number commands are not offered in the grids.
        event.Enable(false);
        break;
    }
}

void CVoBaseGridView::ShowInPropertiesBar(CVoObject* pObject, PropertyObjectKind nKind, TreeType nTreeType)
{
    // The project fills the window GetPropertyListWindow returns; this view holds no property list
    // of its own.
    GetProject().ShowObjectProperties(pObject, nKind, GetPropertyListWindow(), nTreeType);
}
