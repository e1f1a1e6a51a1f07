#pragma once

#include "drawing/Data.h"
#include "drawing/Geometry.h"
#include "platform/GdiObjects.h"

// The attributes the primitive kinds share, each written once: the data codes every kind has,
// the pen of the kinds that draw with their own pen, the brush of those that can be filled.
// They sit between CVoData and the kinds, so that every call still goes through CVoData's
// virtual operations; the accessors are final, so a kind's own code reads its fields without a
// virtual call (snapping and picking run them once per object). Each kind keeps its stored record's own field order by
// calling the Serialize helpers at the places its record holds those fields.

// DataID, layer and aux value.
class CVoCodedData : public CVoData {
public:
    void SetDataID(int nDataID) final { m_nDataID = nDataID; }
    int GetDataID() const final { return m_nDataID; }
    void SetLayer(int nLayer) final { m_nLayer = nLayer; }
    int GetLayer() const final { return m_nLayer; }
    void SetAuxValue(int nValue) final { m_nAuxValue = nValue; }
    int GetAuxValue() const final { return m_nAuxValue; }

    CVoGroupProp* AddDataAttributes(CVoPropertyList& list);

protected:
    CVoCodedData() = default;
    CVoCodedData(const CVoCodedData&) = default;
    CVoCodedData& operator=(const CVoCodedData&) = default;
    ~CVoCodedData() override = default;

    // DataID then layer: the first two fields of every kind's record.
    void SerializeCodes(Archive& ar);
    void SerializeAuxValue(Archive& ar);
    // "DataID" and "Layer"; TRUE when the name was one of them and its value has been applied.
    bool ReadDataXmlChild(std::string_view strName, std::string_view strText);

private:
    int m_nDataID = 0;
    int m_nLayer = 0;
    int m_nAuxValue = -1;
};

// The kind's own pen: colour, width and style.
class CVoPenData : public CVoCodedData {
public:
    void SetPenColor(COLORREF color) final { m_crPenColor = color; }
    COLORREF GetPenColor() const final { return m_crPenColor; }
    void SetPenWidth(int nWidth) final { m_nPenWidth = nWidth; }
    int GetPenWidth() const final { return m_nPenWidth; }
    void SetPenStyle(int nStyle) final { m_nPenStyle = nStyle; }
    int GetPenStyle() const final { return m_nPenStyle; }

    CVoGroupProp* AddPenAttributes(CVoPropertyList& list);

protected:
    CVoPenData() = default;
    CVoPenData(const CVoPenData&) = default;
    CVoPenData& operator=(const CVoPenData&) = default;
    ~CVoPenData() override = default;

    CPen MakePen() const { return CPen(m_nPenStyle, m_nPenWidth, m_crPenColor); }
    // Colour, width, style, as every record with a pen holds them.
    void SerializePen(Archive& ar);
    // The "Style", "Width" and "Color" elements, in that order.
    void WritePenXml(XmlDocument& document, XmlNode element) const;
    // "Width", "Style" (clamped) and "Color"; TRUE when the name was one of them.
    bool ReadPenXmlChild(std::string_view strName, std::string_view strText);

private:
    COLORREF m_crPenColor = 0;
    int m_nPenWidth = UnitsPerMm / 4;
    int m_nPenStyle = PS_SOLID;
};

// A pen and a brush that fills the shape when it is filled: colour, style (-1 solid, else a
// hatch) and the fill flag, whose default each kind gives.
class CVoFilledData : public CVoPenData {
public:
    void SetBrushColor(COLORREF color) final { m_crBrushColor = color; }
    COLORREF GetBrushColor() const final { return m_crBrushColor; }
    void SetBrushStyle(int nStyle) final { m_nBrushStyle = nStyle; }
    int GetBrushStyle() const final { return m_nBrushStyle; }
    void SetFilled(bool bFilled) final { m_bFilled = bFilled; }
    bool IsFilled() const final { return m_bFilled; }

    CVoGroupProp* AddBrushAttributes(CVoPropertyList& list);

protected:
    explicit CVoFilledData(bool bFilled) : m_bFilled(bFilled) {}
    CVoFilledData(const CVoFilledData&) = default;
    CVoFilledData& operator=(const CVoFilledData&) = default;
    ~CVoFilledData() override = default;

    CBrush MakeBrush() const
    {
        return m_nBrushStyle < 0 ? CBrush::Solid(m_crBrushColor) : CBrush::Hatched(m_nBrushStyle, m_crBrushColor);
    }
    // A solid white fill, which the kinds leave to the brush the caller has selected.
    bool HasPlainWhiteBrush() const { return m_crBrushColor == RGB(255, 255, 255) && m_nBrushStyle < 0; }
    // Colour, style, fill flag, as every record with a brush holds them.
    void SerializeBrush(Archive& ar);
    // The "BrushStyle" and "BrushColor" elements, in that order.
    void WriteBrushXml(XmlDocument& document, XmlNode element) const;
    // "BrushColor", "BrushStyle" (clamped) and "Filled"; TRUE when the name was one of them.
    bool ReadBrushXmlChild(std::string_view strName, std::string_view strText);

private:
    COLORREF m_crBrushColor = 0;
    int m_nBrushStyle = -1;
    bool m_bFilled;
};
