#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/Data.h"
#include "platform/Archive.h"
#include "platform/Xml.h"
#include "support/ObjectRecord.h"
#include "support/RecordBytes.h"

// Helpers for the tests of the drawing primitives: the record byte builder, a primitive's own
// record stored and loaded, and its XML element written and read.
namespace PrimitiveTest {

using namespace TestBytes;

// Readable forms for comparisons: "(x,y) (x,y)" and "(left,top)-(right,bottom)".
inline std::string PointsText(std::span<const CPoint> points)
{
    std::string text;
    for (const CPoint& p : points) {
        if (!text.empty())
            text += ' ';
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return text;
}

inline std::string PointText(CPoint p) { return PointsText(std::span<const CPoint>(&p, 1)); }

inline std::string RectText(const CRect& r)
{
    return PointText(CPoint(r.left, r.top)) + "-" + PointText(CPoint(r.right, r.bottom));
}

// A fresh object of the kind reads the record to its end and stores the same bytes again.
template <class Kind>
void ExpectRecordReadsBack(const Bytes& record)
{
    Kind read;
    Archive ar{std::span<const std::uint8_t>(record)};
    read.Serialize(ar);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    EXPECT_EQ(StoreRecord(read), record);
}

// The points of a primitive that keeps a list of them, and the bounding box they must give.
struct BoundsCase {
    std::vector<CPoint> points;
    const char* bounds;
};

// An element a primitive's XML reader is given, and what the test expects of the primitive then.
template <class Expected>
struct XmlReadCase {
    const char* xml;
    Expected expected;
};

// Transforms and the points they give from kTransformedPoints: the kinds that keep a list of
// points all move each point alike.
inline const std::vector<CPoint> kTransformedPoints = {{1000, 0}, {3001, -3}, {-5, 2000}};

struct PointTransform {
    const char* name;
    void (*apply)(CVoData&);
    const char* points;
};

inline const PointTransform kPointTransforms[] = {
    {"Offset", [](CVoData& d) { d.Offset(10, -20); }, "(1010,-20) (3011,-23) (5,1980)"},
    {"Rotate", [](CVoData& d) { d.Rotate(1000, 0, 90.0f); }, "(1000,0) (1003,2001) (-1000,-1005)"},
    {"Scale", [](CVoData& d) { d.Scale(0.5f); }, "(500,0) (1500,-1) (-2,1000)"},
    {"ScaleX", [](CVoData& d) { d.ScaleX(2.0f); }, "(2000,0) (6002,-3) (-10,2000)"},
    {"ScaleY", [](CVoData& d) { d.ScaleY(-1.5f); }, "(1000,0) (3001,4) (-5,-3000)"},
    {"MirrorX", [](CVoData& d) { d.MirrorX(); }, "(-1000,0) (-3001,-3) (5,2000)"},
    {"MirrorY", [](CVoData& d) { d.MirrorY(); }, "(1000,0) (3001,3) (-5,-2000)"},
};

// The primitive's element written under a "DataCollection" root, as the saved document text.
inline std::string WriteXmlText(const CVoData& data)
{
    XmlDocument document;
    XmlNode root = document.AppendElement("DataCollection");
    data.WriteXml(document, root);
    return document.SaveString();
}

// The primitive's element written as above and read into another primitive of its kind.
inline void ReadWrittenXml(const CVoData& data, CVoData& read)
{
    XmlDocument document;
    XmlNode root = document.AppendElement("DataCollection");
    data.WriteXml(document, root);
    read.ReadXml(root.GetFirstChild());
}

// Reads the document element of the text into the primitive; false when the text is not XML.
inline bool ReadXmlText(CVoData& data, std::string_view xml)
{
    XmlDocument document;
    if (!document.LoadString(xml))
        return false;
    data.ReadXml(document.GetDocumentElement());
    return true;
}

}  // namespace PrimitiveTest
