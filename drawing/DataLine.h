#pragma once

#include <memory>

#include "drawing/DataAttributes.h"
#include "drawing/Geometry.h"
#include "platform/GdiObjects.h"

// The straight segment between two points, drawn with its own pen. Start and End are public:
// the code that builds drawings sets them directly.
class CVoDataLine : public CVoPenData {
    DECLARE_SERIAL_CLASS(CVoDataLine)

    CVoDataLine() = default;
    ~CVoDataLine() override = default;

    void SetStart(int x, int y) noexcept { m_ptStart = CPoint(x, y); }
    void SetEnd(int x, int y) noexcept { m_ptEnd = CPoint(x, y); }

    DECLARE_DATA_SHAPE()

    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;
    int GetLength() const override;

    CPoint m_ptStart;
    CPoint m_ptEnd;
};
