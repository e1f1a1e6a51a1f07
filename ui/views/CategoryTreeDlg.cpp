/*
 * Lets the user pick one node of the document's category tree and returns its ID as text. The
 * constructor fills the tree; the OK button and the activation of an item both end in OnOk, which
 * stores the result before it closes the dialog. The picker reads that result after a confirmed
 * close.
 */
#include "ui/views/CategoryTreeDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "editing/Document.h"
#include "model/Node.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/Texts.h"
#include "ui/views/ToolkitTreeControl.h"

CVoCategoryTreeDlg::CVoCategoryTreeDlg(wxWindow* parent, CVoDoc& document)
    : wxDialog(parent, wxID_ANY, Utf8(LoadResString(IDS_VIEW_CATEGORY_TREE)), wxDefaultPosition, wxSize(360, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_pTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_THEME);
    CToolkitTreeControl tree(*m_pTree);
    document.FillTree(tree, TREE_CATEGORY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(sizer);
    // Handled without Skip, so the default OK handling of wxDialog, which would close without
    // storing the selection, does not run.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    m_pTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CVoCategoryTreeDlg::OnActivated, this);
}

void CVoCategoryTreeDlg::OnOk()
{
    const wxTreeItemId item = m_pTree->GetSelection();
    // The word kept with a tree item is read back as a node pointer, so the items must carry nodes
    // and nothing else.
    const auto* node = reinterpret_cast<const CVoNode*>(ItemWord(*m_pTree, item));
    // A node without a parent is the root and counts as no choice: the root gives "-1", while a
    // node below it with ID 42 gives "42".
    m_strResult = node != nullptr && node->GetParent() != nullptr ? Format("%ld", static_cast<long>(node->GetID()))
                                                                  : std::string("-1");
    EndModal(wxID_OK);
}

void CVoCategoryTreeDlg::OnActivated(wxTreeEvent&) { OnOk(); }

CategoryPicker MakeCategoryTreePicker(CVoDoc& document)
{
    // The closure holds a reference, so the document must outlive the picker. Each call makes a
    // new dialog and so fills the tree anew.
    return [&document] {
        CVoCategoryTreeDlg dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, document);
        CategoryPickResult result;
        result.bConfirmed = dialog.ShowModal() == wxID_OK;
        if (result.bConfirmed)
            result.strResult = dialog.GetResult();
        return result;
    };
}
