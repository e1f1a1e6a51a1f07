#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "model/Project.h"

// A multiple selection filtered for a tree: the IDs it keeps and the selected ID it leaves.
struct SelectionFilterCase {
    const char* name;
    std::vector<std::int32_t> ids;
    TreeType tree;
    std::vector<std::int32_t> kept;
    int selected;
};

inline void ExpectFilteredSelections(CVoProject& project, const std::vector<SelectionFilterCase>& cases)
{
    for (const SelectionFilterCase& c : cases) {
        project.m_arrSelection = c.ids;
        project.SetSelectedId(ID_MULTIPLE_SELECTION, c.tree);
        project.FilterSelection(c.tree);
        EXPECT_EQ(project.m_arrSelection, c.kept) << c.name;
        EXPECT_EQ(project.GetSelectedId(c.tree), c.selected) << c.name;
    }
}
