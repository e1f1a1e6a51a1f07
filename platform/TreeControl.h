#pragma once

#include <cstdint>
#include <string>

// An item of a tree control; 0 is no item.
using TreeItemId = std::uintptr_t;
// The word an item carries for its owner: a node's address, or a number the owner chose.
using TreeItemData = std::uintptr_t;

// What the model needs of a tree control to show a tree. The window side implements it over the
// toolkit's tree control; tests use a recorder.
class ITreeControl {
public:
    virtual ~ITreeControl() = default;

    // The single top item of the control.
    virtual TreeItemId AddRoot(const std::string& text, int image = -1, int selectedImage = -1) = 0;
    // Appends an item as the last child of the parent (0: below the top level).
    virtual TreeItemId InsertItem(TreeItemId parent, const std::string& text, int image = -1,
                                  int selectedImage = -1) = 0;
    // Removes the item together with its children.
    virtual void DeleteItem(TreeItemId item) = 0;
    virtual void DeleteAllItems() = 0;

    virtual std::string GetItemText(TreeItemId item) const = 0;
    virtual void SetItemText(TreeItemId item, const std::string& text) = 0;
    virtual void SetItemImage(TreeItemId item, int image, int selectedImage) = 0;
    virtual TreeItemData GetItemData(TreeItemId item) const = 0;
    virtual void SetItemData(TreeItemId item, TreeItemData data) = 0;

    virtual void Expand(TreeItemId item) = 0;
    // Makes the item the selected (caret) item.
    virtual void SelectItem(TreeItemId item) = 0;
    // Expands the item's ancestors and scrolls the control so that the item is in view.
    virtual void EnsureVisible(TreeItemId item) = 0;
};
