#pragma once

#include <wx/treectrl.h>

#include "platform/TreeControl.h"

// The core's tree fill over the toolkit's tree control. An item's word is kept in a small item
// data object of the control, so that the control frees it with the item.
class CToolkitTreeControl final : public ITreeControl {
public:
    explicit CToolkitTreeControl(wxTreeCtrl& tree) : m_tree(tree) {}

    TreeItemId AddRoot(const std::string& text, int image, int selectedImage) override;
    TreeItemId InsertItem(TreeItemId parent, const std::string& text, int image, int selectedImage) override;
    void DeleteItem(TreeItemId item) override;
    void DeleteAllItems() override;
    std::string GetItemText(TreeItemId item) const override;
    void SetItemText(TreeItemId item, const std::string& text) override;
    void SetItemImage(TreeItemId item, int image, int selectedImage) override;
    TreeItemData GetItemData(TreeItemId item) const override;
    void SetItemData(TreeItemId item, TreeItemData data) override;
    void Expand(TreeItemId item) override;
    void SelectItem(TreeItemId item) override;
    void EnsureVisible(TreeItemId item) override;

private:
    wxTreeCtrl& m_tree;
};

// The toolkit's item and the core's, both ways.
inline wxTreeItemId ToolkitItem(TreeItemId item) { return wxTreeItemId(reinterpret_cast<void*>(item)); }
inline TreeItemId CoreItem(const wxTreeItemId& item) { return reinterpret_cast<TreeItemId>(item.GetID()); }

// The word the fill gave the item; 0 for an item without one.
TreeItemData ItemWord(const wxTreeCtrl& tree, const wxTreeItemId& item);
