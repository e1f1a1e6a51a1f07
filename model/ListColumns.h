#pragma once
#include <string>
#include <vector>

// One column of a part list: the property it shows, its width, and whether its values stand
// right-aligned (the printed pages align so only in the lists that end in a total).
struct ListColumnSpec {
    std::string strKey;
    int nWidth = 100;
    bool bRightAligned = false;
};

// A part list's definition: its columns in order, the ";"-separated sort keys and the DeviceType
// filter (0 for none).
struct ListColumns {
    std::vector<ListColumnSpec> columns;
    std::string strSortKeys;
    int nFilter = 0;

    // The columns' keys in order.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        keys.reserve(columns.size());
        for (const ListColumnSpec& column : columns)
            keys.push_back(column.strKey);
        return keys;
    }
};
