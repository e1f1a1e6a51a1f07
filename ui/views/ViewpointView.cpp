/*
 * Shows the project's viewpoints as grid rows and creates or deletes them through edit
 * transactions. The view remembers the selected row as a number, which AfterFill turns back into a
 * selection once the rows are rebuilt. That number comes from the row's item data, which also
 * serves as the index into the project's viewpoint array, so the two orders must agree.
 */
#include "ui/views/ViewpointView.h"

#include <wx/menu.h>

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/DocumentWindow.h"
#include "resources/StringTable.h"
#include "ui/Commands.h"
#include "ui/Texts.h"

CVoViewpointView::CVoViewpointView(wxWindow* parent, CVoDoc& document) : CVoBaseGridView(parent, document, true)
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { NewViewpoint(); }, MenuItemId(ID_NEW_VIEWPOINT));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { DeleteSelectedViewpoint(); }, ID_DELETE);
    for (const int id : {MenuItemId(ID_NEW_VIEWPOINT), int(ID_PROPERTIES)})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, id);
    // A selected row is enough to enable the command; DeleteSelectedViewpoint itself turns down
    // the first one.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetSelectedRow() != nullptr); }, ID_DELETE);
    Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            if (IDocumentWindow* window = GetDocumentWindow())
                window->PostCommand(ID_TOGGLE_PROPERTIES_BAR);
        },
        ID_PROPERTIES);
}

void CVoViewpointView::Fill(CVoGridRowList& rows) { GetProject().FillViewpointGrid(rows); }

void CVoViewpointView::AfterFill()
{
    const CVoGridRowList& rows = GetRows();
    // A number past the end falls back to the first row: with 3 rows, 2 is kept and 3 becomes 0.
    if (m_nSelectedRow < 0 || static_cast<std::size_t>(m_nSelectedRow) >= rows.GetRowCount())
        m_nSelectedRow = 0;
    if (const CVoGridRow* row = rows.GetRow(static_cast<std::size_t>(m_nSelectedRow)))
        GetDataView().Select(CGridRowModel::ItemOf(row));
}

void CVoViewpointView::OnRowSelected(CVoGridRow* row)
{
    // A cleared selection keeps the old number, so the next fill can restore that row.
    if (row == nullptr)
        return;
    m_nSelectedRow = row->GetItemData();
    ShowInPropertiesBar(row->GetObject(), PROPKIND_VIEWPOINT, TREE_INSTALLATION);
}

void CVoViewpointView::NewViewpoint()
{
    const CVoEditTransaction edit(GetDocument(), {TREE_INSTALLATION, TREE_PROJECT});
    GetProject().AddViewpoint(LoadResString(IDS_UNTITLED));
}

bool CVoViewpointView::DeleteSelectedViewpoint()
{
    const CVoGridRow* row = GetSelectedRow();
    CVoProject& project = GetProject();
    // Index 0 is refused here, and so is an index the array no longer has, before a transaction
    // exists.
    if (row == nullptr || row->GetItemData() <= 0 ||
        static_cast<std::size_t>(row->GetItemData()) >= project.m_arrViewpoints.size())
        return false;
    auto* viewpoint = project.m_arrViewpoints[static_cast<std::size_t>(row->GetItemData())].get();
    // Reset before the edit ends, because the view update that follows an edit should find the
    // first row instead of the deleted one.
    m_nSelectedRow = 0;
    const CVoEditTransaction edit(GetDocument(), {TREE_INSTALLATION, TREE_PROJECT});
    project.DeleteViewpoint(viewpoint);
    return true;
}

std::unique_ptr<wxMenu> CVoViewpointView::CreateContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    // These ids are the ones bound in the constructor, so its handlers and enabling rules serve
    // the menu too.
    menu->Append(MenuItemId(ID_NEW_VIEWPOINT), Utf8(LoadResString(IDS_CMD_NEW)));
    menu->Append(ID_DELETE, Utf8(LoadResString(IDS_CMD_DELETE)));
    menu->Append(ID_PROPERTIES, Utf8(LoadResString(IDS_CMD_PROPERTIES)));
    return menu;
}
