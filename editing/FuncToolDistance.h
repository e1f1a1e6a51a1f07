#pragma once

#include <memory>

#include "editing/FuncToolMeasure.h"

// Records on the object picked by the first click its distance to a second caught point, as
// "FixationOriginPoint", "FixationPoint", "DistanceX" and "DistanceY"; the record lasts while
// the tool is current.
class CVoFuncToolDistance : public CVoFuncToolMeasure {
public:
    using CVoFuncToolMeasure::CVoFuncToolMeasure;
    // The object picked last loses its record.
    ~CVoFuncToolDistance() override;

    // The stored distance of the selected object, then the measure overlay.
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;

private:
    int m_nObjectId = -1;
};

// The four properties the distance tool writes.
inline constexpr const char* kDistanceKeys[] = {"FixationOriginPoint", "FixationPoint", "DistanceX", "DistanceY"};
