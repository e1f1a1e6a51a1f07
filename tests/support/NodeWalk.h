#pragma once

#include <gtest/gtest.h>

#include "model/Node.h"

// The first descendant with the ID by a walk of the test's own, which no index can fool.
inline const CVoNode* WalkFind(const CVoNode& node, int nID)
{
    for (const auto& child : node.GetChildren()) {
        if (child->GetID() == nID)
            return child.get();
        if (const CVoNode* found = WalkFind(*child, nID))
            return found;
    }
    return nullptr;
}

// Every ID up to the last one given, the special ones included, is found where the walk finds
// it: those in the tree, those that were and those that never were.
inline void ExpectFindsWhatTheWalkFinds(const CVoNode& root, int nLastID, const char* after)
{
    for (int id = ID_FRONT_PLATE_OPENING; id <= nLastID; ++id)
        EXPECT_EQ(root.FindNode(id), WalkFind(root, id)) << "ID " << id << " after " << after;
}
