#pragma once

#include <memory>

#include "editing/FuncToolMeasure.h"

// Lays a straight horizontal channel piece from a vertex of an object to a second caught point,
// joined to the object the first point lies on.
class CVoFuncToolDrawChannel : public CVoFuncToolMeasure {
public:
    using CVoFuncToolMeasure::CVoFuncToolMeasure;

    void OnLButtonDown(const ToolEvent& event) override;

private:
    int m_nObjectId = -1;
};
