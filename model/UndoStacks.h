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
inline void MoveChildren(CVoNode& from, CVoNode& to) { to.TakeChildrenOf(from); }

// Deletes every child of the root with its subtree.
inline void DeleteChildren(CVoNode& root)
{
    while (root.GetChildCount() > 0)
        root.DeleteChild(root.GetChild(root.GetChildCount() - 1));
}
