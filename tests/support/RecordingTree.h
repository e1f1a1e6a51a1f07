/*
 * Implements the tree control interface in memory, so a test can run tree-filling code and then
 * inspect the result. Calls that name an item pass through Live, which throws std::logic_error for
 * a number that is 0, was not handed out or belongs to a deleted item. Insertions append to one
 * item list, while the top-level list and each item's children hold the numbers that give the
 * order. Deletion unlinks an item and flags its branch, and Outline prints what is still linked.
 */
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/TreeControl.h"

// A tree control that keeps what it was told, for tests of code that fills trees. Items are
// numbered from 1 in order of insertion; deleted items keep their number and drop out of the
// outline.
class RecordingTree : public ITreeControl {
public:
    struct Item {
        TreeItemId parent = 0;
        std::string text;
        int image = -1;
        int selectedImage = -1;
        TreeItemData data = 0;
        bool expanded = false;
        bool deleted = false;
        std::vector<TreeItemId> children;
    };

    TreeItemId AddRoot(const std::string& text, int image, int selectedImage) override
    {
        return Add(0, text, image, selectedImage);
    }
    TreeItemId InsertItem(TreeItemId parent, const std::string& text, int image, int selectedImage) override
    {
        // Parent 0 puts the item at the top level. Any other parent is checked here because Add
        // indexes by it unchecked.
        if (parent != 0)
            Live(parent);
        return Add(parent, text, image, selectedImage);
    }
    void DeleteItem(TreeItemId item) override
    {
        const Item& target = Live(item);
        // Only the branch's top is unlinked from its siblings; the items below it stay in their
        // parents' lists and are just flagged.
        Erase(target.parent == 0 ? m_topLevel : m_items[target.parent - 1].children, item);
        MarkDeleted(item);
    }
    void DeleteAllItems() override
    {
        // The items stay stored, so numbering goes on: after three insertions and this call, the
        // next item is 4.
        for (Item& item : m_items)
            item.deleted = true;
        m_topLevel.clear();
    }
    std::string GetItemText(TreeItemId item) const override { return Live(item).text; }
    void SetItemText(TreeItemId item, const std::string& text) override { Live(item).text = text; }
    void SetItemImage(TreeItemId item, int image, int selectedImage) override
    {
        Item& target = Live(item);
        target.image = image;
        target.selectedImage = selectedImage;
    }
    TreeItemData GetItemData(TreeItemId item) const override { return Live(item).data; }
    void SetItemData(TreeItemId item, TreeItemData data) override { Live(item).data = data; }
    void Expand(TreeItemId item) override { Live(item).expanded = true; }
    void SelectItem(TreeItemId item) override
    {
        // 0 is accepted and leaves nothing selected.
        if (item != 0)
            Live(item);
        m_selected = item;
    }
    void EnsureVisible(TreeItemId item) override
    {
        Live(item);
        m_visible = item;
    }

    // The reference points into the item vector, so a later insertion may invalidate it.
    const Item& At(TreeItemId item) const { return Live(item); }
    const std::vector<TreeItemId>& TopLevel() const noexcept { return m_topLevel; }
    TreeItemId Selected() const noexcept { return m_selected; }
    // The item last scrolled into view.
    TreeItemId Visible() const noexcept { return m_visible; }
    // Counts deleted items too.
    std::size_t InsertedCount() const noexcept { return m_items.size(); }

    // The live items below the parent (0: the whole control), one line each, indented by two
    // blanks a level: text, " [image/selected image]", and " +" for an expanded item.
    std::string Outline(TreeItemId parent = 0) const
    {
        std::string text;
        // The parent itself is not printed; its children start unindented.
        for (TreeItemId child : parent == 0 ? m_topLevel : Live(parent).children)
            AppendOutline(text, child, 0);
        return text;
    }

private:
    TreeItemId Add(TreeItemId parent, const std::string& text, int image, int selectedImage)
    {
        Item item;
        item.parent = parent;
        item.text = text;
        item.image = image;
        item.selectedImage = selectedImage;
        m_items.push_back(item);
        // Taken after the push, so the first item gets 1 and lies at index 0.
        const TreeItemId id = m_items.size();
        (parent == 0 ? m_topLevel : m_items[parent - 1].children).push_back(id);
        return id;
    }
    Item& Live(TreeItemId item) { return const_cast<Item&>(static_cast<const RecordingTree&>(*this).Live(item)); }
    const Item& Live(TreeItemId item) const
    {
        // The range tests come first, as they guard the index in the last one.
        if (item == 0 || item > m_items.size() || m_items[item - 1].deleted)
            throw std::logic_error("tree item " + std::to_string(item) + " does not exist");
        return m_items[item - 1];
    }
    void MarkDeleted(TreeItemId id)
    {
        m_items[id - 1].deleted = true;
        for (TreeItemId child : m_items[id - 1].children)
            MarkDeleted(child);
    }
    static void Erase(std::vector<TreeItemId>& items, TreeItemId item)
    {
        for (auto it = items.begin(); it != items.end(); ++it)
            if (*it == item) {
                // Erasing invalidates the iterator, hence the return straight after.
                items.erase(it);
                return;
            }
    }
    void AppendOutline(std::string& text, TreeItemId id, int level) const
    {
        // Needs no Live check, since deleted items can't be reached from a live list.
        const Item& item = m_items[id - 1];
        text += std::string(static_cast<std::size_t>(level) * 2, ' ') + item.text +
                Format(" [%ld/%ld]", item.image, item.selectedImage) + (item.expanded ? " +" : "") + "\n";
        for (TreeItemId child : item.children)
            AppendOutline(text, child, level + 1);
    }

    // Never shrinks, which keeps item n at index n - 1.
    std::vector<Item> m_items;
    std::vector<TreeItemId> m_topLevel;
    TreeItemId m_selected = 0;
    TreeItemId m_visible = 0;
};
