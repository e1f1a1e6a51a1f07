#include "ui/views/ToolkitTreeControl.h"

#include "ui/Texts.h"

namespace {

class CItemWord final : public wxTreeItemData {
public:
    explicit CItemWord(TreeItemData word) : m_word(word) {}
    TreeItemData m_word;
};

// How far past the next kept item a fill looks for an item of the same text; the items in
// between are taken for deleted. A few places cover a deletion and a move up or down.
constexpr std::size_t kKeepLookAhead = 8;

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
    const wxTreeItemId root = m_tree.GetRootItem();
    if (m_bRefilling && !m_bRootKept && root.IsOk()) {
        m_bRootKept = true;
        return CoreItem(Keep(root, Utf8(text), image, selectedImage));
    }
    return CoreItem(m_tree.AddRoot(Utf8(text), image, selectedImage));
}

TreeItemId CToolkitTreeControl::InsertItem(TreeItemId parent, const std::string& text, int image, int selectedImage)
{
    wxTreeItemId under = ToolkitItem(parent);
    // Below the top level the control has one root; a second top item becomes its child.
    if (!under.IsOk() && (!m_bRefilling || m_bRootKept))
        under = m_tree.GetRootItem();
    if (!under.IsOk())
        return AddRoot(text, image, selectedImage);
    if (!m_bRefilling)
        return CoreItem(m_tree.AppendItem(under, Utf8(text), image, selectedImage));
    return CoreItem(Place(under, Utf8(text), image, selectedImage));
}

wxTreeItemId CToolkitTreeControl::Place(const wxTreeItemId& parent, const wxString& text, int image, int selectedImage)
{
    KeptChildren& children = ChildrenOf(parent);
    for (std::size_t ahead = 0; ahead < kKeepLookAhead && children.next + ahead < children.items.size(); ++ahead) {
        const wxTreeItemId candidate = children.items[children.next + ahead];
        if (m_tree.GetItemText(candidate) != text)
            continue;
        for (std::size_t gone = children.next; gone < children.next + ahead; ++gone)
            m_tree.Delete(children.items[gone]);
        children.next += ahead + 1;
        ++children.placed;
        return Keep(candidate, text, image, selectedImage);
    }
    const wxTreeItemId item = children.next < children.items.size()
                                  ? m_tree.InsertItem(parent, children.placed, text, image, selectedImage)
                                  : m_tree.AppendItem(parent, text, image, selectedImage);
    ++children.placed;
    return item;
}

wxTreeItemId CToolkitTreeControl::Keep(const wxTreeItemId& item, const wxString& text, int image, int selectedImage)
{
    // Each change makes the control measure the item again; an unchanged one keeps its measure.
    if (m_tree.GetItemText(item) != text)
        m_tree.SetItemText(item, text);
    SetItemImage(CoreItem(item), image, selectedImage);
    m_kept.push_back(item);
    return item;
}

CToolkitTreeControl::KeptChildren& CToolkitTreeControl::ChildrenOf(const wxTreeItemId& parent)
{
    auto [at, added] = m_children.try_emplace(parent.GetID());
    if (added) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree.GetFirstChild(parent, cookie); child.IsOk();
             child = m_tree.GetNextChild(parent, cookie))
            at->second.items.push_back(child);
    }
    return at->second;
}

void CToolkitTreeControl::Finish()
{
    if (!m_bRefilling)
        return;
    m_bRefilling = false;
    if (!m_bRootKept) {
        m_tree.DeleteAllItems();
        return;
    }
    for (const wxTreeItemId& item : m_kept) {
        const auto children = m_children.find(item.GetID());
        if (children == m_children.end()) {
            if (m_tree.GetChildrenCount(item, false) > 0)
                m_tree.DeleteChildren(item);
            continue;
        }
        const std::vector<wxTreeItemId>& items = children->second.items;
        for (std::size_t gone = children->second.next; gone < items.size(); ++gone)
            m_tree.Delete(items[gone]);
    }
    // A fill that selects nothing leaves the control's choice at idle time, as in an empty control.
    if (!m_bSelected)
        m_tree.Unselect();
    // A new item starts collapsed; a kept one the fill did not expand is collapsed, the same as
    // one that lost its children.
    for (const wxTreeItemId& item : m_kept)
        if (m_tree.IsExpanded(item) &&
            (!m_expanded.contains(item.GetID()) || m_tree.GetChildrenCount(item, false) == 0))
            m_tree.Collapse(item);
    // The deleted items above it may have moved the shown item.
    if (m_shown.IsOk())
        m_tree.EnsureVisible(m_shown);
}

void CToolkitTreeControl::DeleteItem(TreeItemId item)
{
    Finish();
    m_tree.Delete(ToolkitItem(item));
}

void CToolkitTreeControl::DeleteAllItems()
{
    if (m_bRefilling || !m_tree.GetRootItem().IsOk()) {
        // A second emptying within one fill empties the control.
        m_tree.DeleteAllItems();
        m_bRefilling = m_bRootKept = m_bSelected = false;
        m_shown = wxTreeItemId();
        m_children.clear();
        m_kept.clear();
        m_expanded.clear();
        return;
    }
    m_bRefilling = true;
}

std::string CToolkitTreeControl::GetItemText(TreeItemId item) const
{
    return m_tree.GetItemText(ToolkitItem(item)).utf8_string();
}

void CToolkitTreeControl::SetItemText(TreeItemId item, const std::string& text)
{
    const wxString value = Utf8(text);
    if (m_tree.GetItemText(ToolkitItem(item)) != value)
        m_tree.SetItemText(ToolkitItem(item), value);
}

void CToolkitTreeControl::SetItemImage(TreeItemId item, int image, int selectedImage)
{
    const wxTreeItemId id = ToolkitItem(item);
    if (m_tree.GetItemImage(id, wxTreeItemIcon_Normal) != image)
        m_tree.SetItemImage(id, image, wxTreeItemIcon_Normal);
    if (m_tree.GetItemImage(id, wxTreeItemIcon_Selected) != selectedImage)
        m_tree.SetItemImage(id, selectedImage, wxTreeItemIcon_Selected);
}

TreeItemData CToolkitTreeControl::GetItemData(TreeItemId item) const { return ItemWord(m_tree, ToolkitItem(item)); }

void CToolkitTreeControl::SetItemData(TreeItemId item, TreeItemData data)
{
    // The control deletes the data object it holds with the item, but not one that is replaced.
    if (auto* word = dynamic_cast<CItemWord*>(m_tree.GetItemData(ToolkitItem(item)))) {
        word->m_word = data;
        return;
    }
    m_tree.SetItemData(ToolkitItem(item), new CItemWord(data));
}

void CToolkitTreeControl::Expand(TreeItemId item)
{
    const wxTreeItemId id = ToolkitItem(item);
    m_expanded.insert(id.GetID());
    // The control refuses to expand an item without children (it asserts), which the fill asks for.
    if (m_tree.ItemHasChildren(id))
        m_tree.Expand(id);
}

void CToolkitTreeControl::SelectItem(TreeItemId item)
{
    const wxTreeItemId id = ToolkitItem(item);
    m_bSelected = true;
    if (id.IsOk())
        WantExpandedAbove(id);
    m_tree.SelectItem(id);
}

void CToolkitTreeControl::EnsureVisible(TreeItemId item)
{
    const wxTreeItemId id = ToolkitItem(item);
    if (id.IsOk())
        WantExpandedAbove(id);
    m_shown = id;
    m_tree.EnsureVisible(id);
}

void CToolkitTreeControl::WantExpandedAbove(const wxTreeItemId& item)
{
    for (wxTreeItemId parent = m_tree.GetItemParent(item); parent.IsOk(); parent = m_tree.GetItemParent(parent))
        m_expanded.insert(parent.GetID());
}
