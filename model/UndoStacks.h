#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "model/Node.h"

// What the project's and the panels' undo stacks share.

// Puts the entry at the head of the stack (newest first) and deletes what lies beyond the depth.
template <class T>
void PushSnapshot(std::vector<std::unique_ptr<T>>& stack, std::unique_ptr<T> entry, std::size_t depth)
{
    stack.insert(stack.begin(), std::move(entry));
    if (stack.size() > depth)
        stack.resize(depth);
}

// Hands every child of one root to another, in order, each with its subtree.
inline void MoveChildren(CVoNode& from, CVoNode& to)
{
    std::vector<std::unique_ptr<CVoNode>> children;
    // Taken from the back, so that each removal is at the end of the list.
    while (from.GetChildCount() > 0)
        children.push_back(from.RemoveChild(from.GetChild(from.GetChildCount() - 1)));
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        to.AddChild(std::move(*it));
}

// Deletes every child of the root with its subtree.
inline void DeleteChildren(CVoNode& root)
{
    while (root.GetChildCount() > 0)
        root.DeleteChild(root.GetChild(root.GetChildCount() - 1));
}
