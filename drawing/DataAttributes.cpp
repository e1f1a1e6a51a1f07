/*
 * Gives the primitive kinds their shared handling of data codes, pen and brush: the stored record,
 * the XML child elements and the property rows. A kind calls these helpers from its own Serialize,
 * ReadXml, WriteXml and property listing, at the places where its format holds the fields. Each
 * XML reader takes one child name and reports whether it was its own, so a kind can try one reader
 * after another.
 */
#include "drawing/DataAttributes.h"

#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "platform/Archive.h"
#include "platform/Text.h"

void CVoCodedData::SerializeCodes(Archive& ar)
{
    // The record has no field names, so this order is the format: swapping the two calls would
    // exchange ID and layer in every stored drawing.
    ar.Serialize(m_nDataID);
    ar.Serialize(m_nLayer);
}

void CVoCodedData::SerializeAuxValue(Archive& ar) { ar.Serialize(m_nAuxValue); }

bool CVoCodedData::ReadDataXmlChild(std::string_view strName, std::string_view strText)
{
    if (strName == "DataID")
        SetDataID(AtoI(strText));
    else if (strName == "Layer")
        SetLayer(AtoI(strText));
    else
        return false;
    return true;
}

CVoGroupProp* CVoCodedData::AddDataAttributes(CVoPropertyList& list)
{
    auto group = std::make_unique<CVoGroupProp>("DataAttributes");
    AddLongRow(*group, "DataID", GetDataID(), "DataID", true);
    AddLongRow(*group, "Layer", GetLayer(), "Layer", true);
    // The local pointer is empty after the move, so the list's returned pointer is used; the cast
    // holds because the added row is a group.
    return static_cast<CVoGroupProp*>(list.AddProperty(std::move(group)));
}

void CVoPenData::SerializePen(Archive& ar)
{
    ar.Serialize(m_crPenColor);
    ar.Serialize(m_nPenWidth);
    ar.Serialize(m_nPenStyle);
}

void CVoPenData::WritePenXml(XmlDocument& document, XmlNode element) const
{
    AppendLongElement(document, element, "Style", m_nPenStyle);
    AppendLengthElement(document, element, "Width", m_nPenWidth);
    AppendColorElement(document, element, "Color", m_crPenColor);
}

bool CVoPenData::ReadPenXmlChild(std::string_view strName, std::string_view strText)
{
    // The setters store what they are given, so only this reader brings a style into range.
    if (strName == "Width")
        SetPenWidth(XmlTextToLength(strText));
    else if (strName == "Style")
        SetPenStyle(ClampPenStyle(AtoI(strText)));
    else if (strName == "Color")
        SetPenColor(ParseColor(strText));
    else
        return false;
    return true;
}

CVoGroupProp* CVoPenData::AddPenAttributes(CVoPropertyList& list)
{
    auto group = std::make_unique<CVoGroupProp>("PenAttributes");
    // The width is shown as millimetre text, while the style below is a plain number.
    AddStringRow(*group, "PenWidth", FormatLengthMm(GetPenWidth()), "PenWidth", true);
    AddLongRow(*group, "PenStyle", GetPenStyle(), "PenStyle", true);
    AddColorRow(*group, "PenColor", GetPenColor(), "PenColor", true);
    return static_cast<CVoGroupProp*>(list.AddProperty(std::move(group)));
}

void CVoFilledData::SerializeBrush(Archive& ar)
{
    ar.Serialize(m_crBrushColor);
    ar.Serialize(m_nBrushStyle);
    ar.SerializeBool(m_bFilled);
}

void CVoFilledData::WriteBrushXml(XmlDocument& document, XmlNode element) const
{
    AppendLongElement(document, element, "BrushStyle", m_nBrushStyle);
    AppendColorElement(document, element, "BrushColor", m_crBrushColor);
}

bool CVoFilledData::ReadBrushXmlChild(std::string_view strName, std::string_view strText)
{
    if (strName == "BrushColor") {
        SetBrushColor(ParseColor(strText));
    } else if (strName == "BrushStyle") {
        SetBrushStyle(ClampBrushStyle(AtoI(strText)));
    } else if (strName == "Filled") {
        // Starts from the current flag because XmlTextToFlag leaves it alone for any text but "On"
        // or "Off"; an unreadable value thus keeps the kind's default.
        bool filled = IsFilled();
        XmlTextToFlag(strText, filled);
        SetFilled(filled);
    } else {
        return false;
    }
    return true;
}

CVoGroupProp* CVoFilledData::AddBrushAttributes(CVoPropertyList& list)
{
    auto group = std::make_unique<CVoGroupProp>("BrushAttributes");
    AddBooleanRow(*group, "Filled", IsFilled(), "Filled", true);
    AddLongRow(*group, "BrushStyle", GetBrushStyle(), "BrushStyle", true);
    AddColorRow(*group, "BrushColor", GetBrushColor(), "BrushColor", true);
    return static_cast<CVoGroupProp*>(list.AddProperty(std::move(group)));
}
