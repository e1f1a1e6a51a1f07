#pragma once

#include <memory>

#include "drawing/DataAttributes.h"
#include "drawing/Geometry.h"
#include "platform/GdiObjects.h"

// An axis-parallel ellipse given by its centre and two radii, showing the whole outline or the
// arc from the start angle counter-clockwise (y up) to the end angle; filled, it fills the pie
// between the arc and the centre. Equal angles mean the whole ellipse. Centre, angles and radii
// are public: the code that builds drawings sets them directly.
class CVoDataEllipse : public CVoFilledData {
    DECLARE_SERIAL_CLASS(CVoDataEllipse)

    CVoDataEllipse() : CVoFilledData(false) {}
    ~CVoDataEllipse() override = default;

    DECLARE_DATA_SHAPE()

    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;

    CPoint m_ptReference;
    double m_dStartAngle = 0.0;
    double m_dEndAngle = 0.0;
    int m_nRadiusX = 0;
    int m_nRadiusY = 0;
};
