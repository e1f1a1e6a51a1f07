#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/treectrl.h>

#include "platform/TreeControl.h"

// The core's tree fill over the toolkit's tree control. An item's word is kept in a small item
// data object of the control, so that the control frees it with the item.
//
// A fill into a control that already shows items keeps the items it asks for again: the
// toolkit's tree measures the text of every item it lays out, which for a tree of thousands of
// items costs far more than the fill, and a kept item keeps its measure. A fill asks for items in
// order; an item of the same text at or a few places after the parent's next kept item is taken
// over (those in between are gone), any other item is new. Finish (or the end of the fill's
// scope) deletes what the fill did not ask for again and collapses what it did not expand, so
// that the control ends as an empty control filled the same way would.
class CToolkitTreeControl final : public ITreeControl {
public:
    explicit CToolkitTreeControl(wxTreeCtrl& tree) : m_tree(tree) {}
    ~CToolkitTreeControl() override { Finish(); }
    CToolkitTreeControl(const CToolkitTreeControl&) = delete;
    CToolkitTreeControl& operator=(const CToolkitTreeControl&) = delete;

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

    // Ends a fill into a control that showed items: what the fill did not ask for again goes.
    void Finish();

private:
    // The items a parent held before the fill, and how far the fill has come through them.
    struct KeptChildren {
        std::vector<wxTreeItemId> items;
        std::size_t next = 0;
        // The children the fill has placed so far, the control's index of the next one.
        std::size_t placed = 0;
    };

    wxTreeItemId Place(const wxTreeItemId& parent, const wxString& text, int image, int selectedImage);
    wxTreeItemId Keep(const wxTreeItemId& item, const wxString& text, int image, int selectedImage);
    KeptChildren& ChildrenOf(const wxTreeItemId& parent);
    // The item and its ancestors: the control expands them to select or show it.
    void WantExpandedAbove(const wxTreeItemId& item);

    wxTreeCtrl& m_tree;
    bool m_bRefilling = false;
    bool m_bRootKept = false;
    bool m_bSelected = false;
    wxTreeItemId m_shown;
    std::unordered_map<void*, KeptChildren> m_children;
    std::vector<wxTreeItemId> m_kept;
    std::unordered_set<void*> m_expanded;
};

// The toolkit's item and the core's, both ways.
inline wxTreeItemId ToolkitItem(TreeItemId item) { return wxTreeItemId(reinterpret_cast<void*>(item)); }
inline TreeItemId CoreItem(const wxTreeItemId& item) { return reinterpret_cast<TreeItemId>(item.GetID()); }

// The word the fill gave the item; 0 for an item without one.
TreeItemData ItemWord(const wxTreeCtrl& tree, const wxTreeItemId& item);
