#pragma once

#include <cstdint>

#include "model/TreeType.h"
#include "platform/Object.h"

class CVoPropertyList;

// The two points the measuring tool picked on a page (internal units, y up), shown in the
// properties bar with the measured lengths, angle and spacing. Never stored, never placed in the
// model; its rows are read-only and do not point back at it, so it may go before they do.
class CVoPropObjectDistance : public CVoObject {
public:
    CVoPropObjectDistance() = default;

    ObjectType GetObjectType() const override;

    // Empties the list and fills it; on cabinet drawings (TREE_CABINET) the two lengths are the
    // width and height, on other pages the length and width.
    void FillProperties(CVoPropertyList& list, TreeType nTreeType) const;

    std::int32_t m_nStartX = 0;
    std::int32_t m_nStartY = 0;
    std::int32_t m_nEndX = 0;
    std::int32_t m_nEndY = 0;
};
