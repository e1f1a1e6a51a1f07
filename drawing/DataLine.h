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

    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    std::unique_ptr<CVoData> Clone() const override;
    void Offset(int dx, int dy) override;
    void Rotate(int cx, int cy, float angle) override;
    void Draw(CDeviceContext& dc) override;
    void DrawOutline(CDeviceContext& dc) override;
    CRect GetBoundingRect() const override;
    void ReadXml(XmlNode element) override;
    void WriteXml(XmlDocument& document, XmlNode parent) const override;
    void Scale(float factor) override;
    void ScaleX(float factor) override;
    void ScaleY(float factor) override;
    void MirrorX() override;
    void MirrorY() override;
    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;
    bool SetProperty(const CVoBaseProp& prop) override;
    int GetLength() const override;
    bool HitTest(int x, int y, int tolerance) const override;

    CPoint m_ptStart;
    CPoint m_ptEnd;
};
