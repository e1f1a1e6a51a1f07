#pragma once

#include <memory>

#include "drawing/Data.h"
#include "drawing/Geometry.h"
#include "platform/GdiObjects.h"

// The straight segment between two points, drawn with its own pen. Start and End are public:
// the code that builds drawings sets them directly.
class CVoDataLine : public CVoData {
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
    void SetDataID(int nDataID) override;
    int GetDataID() const override;
    void SetLayer(int nLayer) override;
    int GetLayer() const override;
    void ReadXml(XmlNode element) override;
    void WriteXml(XmlDocument& document, XmlNode parent) const override;
    void Scale(float factor) override;
    void ScaleX(float factor) override;
    void ScaleY(float factor) override;
    void MirrorX() override;
    void MirrorY() override;
    void SetPenColor(COLORREF color) override;
    COLORREF GetPenColor() const override;
    void SetPenWidth(int nWidth) override;
    int GetPenWidth() const override;
    void SetPenStyle(int nStyle) override;
    int GetPenStyle() const override;
    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;
    bool SetProperty(const CVoBaseProp& prop) override;
    int GetLength() const override;
    void SetAuxValue(int nValue) override;
    int GetAuxValue() const override;
    bool HitTest(int x, int y, int tolerance) const override;

private:
    int m_nDataID = 0;
    int m_nLayer = 0;

public:
    CPoint m_ptStart;
    CPoint m_ptEnd;

private:
    COLORREF m_crPenColor = 0;
    int m_nPenWidth = UnitsPerMm / 4;
    int m_nPenStyle = PS_SOLID;
    int m_nAuxValue = -1;
};
