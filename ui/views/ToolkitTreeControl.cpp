#include "ui/views/ToolkitTreeControl.h"

#include "ui/Texts.h"

namespace {

class CItemWord final : public wxTreeItemData {
public:
    explicit CItemWord(TreeItemData word) : m_word(word) {}
    TreeItemData m_word;
};

}  // namespace

TreeItemData ItemWord(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    if (!item.IsOk())
        return 0;
    const auto* word = dynamic_cast<const CItemWord*>(tree.GetItemData(item));
    return word != nullptr ? word->m_word : 0;
}

TreeItemId CToolkitTreeControl::AddRoot(const std::string& text, int image, int selectedImage)
{
    return CoreItem(m_tree.AddRoot(Utf8(text), image, selectedImage));
}

TreeItemId CToolkitTreeControl::InsertItem(TreeItemId parent, const std::string& text, int image, int selectedImage)
{
    wxTreeItemId under = ToolkitItem(parent);
    // Below the top level the control has one root; a second top item becomes its child.
    if (!under.IsOk())
        under = m_tree.GetRootItem();
    if (!under.IsOk())
        return CoreItem(m_tree.AddRoot(Utf8(text), image, selectedImage));
    return CoreItem(m_tree.AppendItem(under, Utf8(text), image, selectedImage));
}

void CToolkitTreeControl::DeleteItem(TreeItemId item) { m_tree.Delete(ToolkitItem(item)); }

void CToolkitTreeControl::DeleteAllItems() { m_tree.DeleteAllItems(); }

std::string CToolkitTreeControl::GetItemText(TreeItemId item) const
{
    return m_tree.GetItemText(ToolkitItem(item)).utf8_string();
}

void CToolkitTreeControl::SetItemText(TreeItemId item, const std::string& text)
{
    m_tree.SetItemText(ToolkitItem(item), Utf8(text));
}

void CToolkitTreeControl::SetItemImage(TreeItemId item, int image, int selectedImage)
{
    m_tree.SetItemImage(ToolkitItem(item), image, wxTreeItemIcon_Normal);
    m_tree.SetItemImage(ToolkitItem(item), selectedImage, wxTreeItemIcon_Selected);
}

TreeItemData CToolkitTreeControl::GetItemData(TreeItemId item) const { return ItemWord(m_tree, ToolkitItem(item)); }

void CToolkitTreeControl::SetItemData(TreeItemId item, TreeItemData data)
{
    // The control deletes the data object it held.
    m_tree.SetItemData(ToolkitItem(item), new CItemWord(data));
}

void CToolkitTreeControl::Expand(TreeItemId item)
{
    const wxTreeItemId id = ToolkitItem(item);
    // The control refuses to expand an item without children (it asserts), which the fill asks for.
    if (m_tree.ItemHasChildren(id))
        m_tree.Expand(id);
}

void CToolkitTreeControl::SelectItem(TreeItemId item) { m_tree.SelectItem(ToolkitItem(item)); }

void CToolkitTreeControl::EnsureVisible(TreeItemId item) { m_tree.EnsureVisible(ToolkitItem(item)); }
