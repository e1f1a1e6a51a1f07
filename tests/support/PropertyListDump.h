#pragma once

#include <cstddef>
#include <string>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"

// One line per row: groups as "[caption]", value rows indented under them with their caption,
// value, key, kind code and data word, "R" when read-only, "L" when only a choice may be taken,
// and their choices. Data words that are pointers would differ from run to run and are left out.
inline void DumpPropertyRow(const CVoBaseProp& row, int nDepth, std::string& strOut)
{
    const std::string indent(static_cast<std::size_t>(nDepth) * 2, ' ');
    if (row.IsGroup()) {
        strOut += indent + "[" + row.GetName() + "]";
        if (!row.IsEnabled())
            strOut += " R";
        if (!row.IsExpanded())
            strOut += " collapsed";
        strOut += "\n";
    } else {
        strOut += indent + row.GetName() + " = \"" + row.GetValueText() + "\" key=" + row.GetKey() +
                  " kind=" + std::to_string(row.GetKindCode()) + " word=" + std::to_string(row.GetDataWord());
        if (!row.IsEnabled())
            strOut += " R";
        if (!row.IsAllowEdit())
            strOut += " L";
        if (row.GetOptionCount() > 0) {
            strOut += " {";
            for (std::size_t i = 0; i < row.GetOptions().size(); ++i)
                strOut += (i ? "|" : "") + row.GetOptions()[i];
            strOut += "}";
        }
        strOut += "\n";
    }
    for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i)
        DumpPropertyRow(*row.GetSubItem(i), nDepth + 1, strOut);
}

inline std::string DumpPropertyList(const CVoPropertyList& list)
{
    std::string out;
    for (std::size_t i = 0; i < list.GetPropertyCount(); ++i)
        DumpPropertyRow(*list.GetProperty(i), 0, out);
    return out;
}

// The first row of that key anywhere in the list, null when none.
inline CVoBaseProp* FindRowInGroup(CVoBaseProp& row, const std::string& strKey)
{
    if (!row.IsGroup() && row.GetKey() == strKey)
        return &row;
    for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i) {
        if (CVoBaseProp* found = FindRowInGroup(*row.GetSubItem(i), strKey))
            return found;
    }
    return nullptr;
}

inline CVoBaseProp* FindRow(const CVoPropertyList& list, const std::string& strKey)
{
    for (std::size_t i = 0; i < list.GetPropertyCount(); ++i) {
        if (CVoBaseProp* found = FindRowInGroup(*list.GetProperty(i), strKey))
            return found;
    }
    return nullptr;
}

// The group of that caption, null when none.
inline CVoBaseProp* FindGroup(const CVoPropertyList& list, const std::string& strCaption)
{
    for (std::size_t i = 0; i < list.GetPropertyCount(); ++i) {
        if (list.GetProperty(i)->GetName() == strCaption)
            return list.GetProperty(i);
    }
    return nullptr;
}
