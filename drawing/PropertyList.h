#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/BaseProp.h"

// The rows of one property list (properties bar, property views, options pages, catalog
// dialogs). The list owns its top-level rows, each group owns its rows; clearing deletes them.
// A window shows the list (see the property grid adapter of the UI).
class CVoPropertyList {
public:
    CVoPropertyList() = default;
    CVoPropertyList(const CVoPropertyList&) = delete;
    CVoPropertyList& operator=(const CVoPropertyList&) = delete;

    // Takes ownership of the row and returns it, so that the filler can still add rows to a group.
    CVoBaseProp* AddProperty(std::unique_ptr<CVoBaseProp> pProp);
    void RemoveAll() noexcept;

    std::size_t GetPropertyCount() const noexcept { return m_arrProps.size(); }
    CVoBaseProp* GetProperty(std::size_t nIndex) const noexcept;

    // Counts the RemoveAll calls, so that a window holding rows can tell that they are gone.
    std::uint64_t GetClearCount() const noexcept { return m_nClearCount; }

private:
    std::vector<std::unique_ptr<CVoBaseProp>> m_arrProps;
    std::uint64_t m_nClearCount = 0;
};
