/*
 * Checks how a page is written to XML. A sheet is filled with objects whose pens and layers mostly
 * differ from what the file must show, it is written out, and the file is read back into plain
 * records for comparison. The sheet's own primitives come first in the file, followed by its
 * visible objects in page order, so an index into the records stands for a known object. One test
 * compares the bytes with a stored document instead; others cover an empty page, a path that
 * cannot be written, and the sheet staying as it was.
 */
#include "drawing/Paper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/DrawingClasses.h"
#include "platform/Archive.h"
#include "platform/Xml.h"
#include "support/Golden.h"
#include "support/ObjectRecord.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Coordinates and widths are in thousandths of a millimetre, so the default pen of 250 is 0.25 mm
// wide. The caller owns the line until it hands it on with AddData.
std::unique_ptr<CVoDataLine> Line(int x1, int y1, int x2, int y2, COLORREF color = 0, int nWidth = 250, int nLayer = 0)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    line->SetPenColor(color);
    line->SetPenWidth(nWidth);
    line->SetLayer(nLayer);
    return line;
}

std::unique_ptr<CVoDataText> Text(const std::string& strValue, int x, int y, int nHeight, int nWidth)
{
    auto text = CVoDataText::CreateText(strValue, x, y, nHeight, HALIGN_LEFT, VALIGN_BOTTOM);
    // For a text the pen width is the width of its characters. The export keeps it, while it
    // replaces the pen widths of lines and polygons.
    text->SetPenWidth(nWidth);
    return text;
}

CVoDataCollection& Add(CVoPaper& sheet, int nDataID, ObjectKind nKind, int nComponentID)
{
    auto object = std::make_unique<CVoDataCollection>();
    object->SetDataID(nDataID);
    object->SetKind(nKind);
    object->SetComponentID(nComponentID);
    // The object now belongs to the sheet; the reference lets the caller fill it in place.
    return *sheet.AddObject(std::move(object));
}

// A page with one object of every kind that the export tells apart, and one hidden instance.
void FillPage(CVoPaper& sheet)
{
    sheet.SetPageSize(420000, 297000);
    // Width 700 and layer 9 differ from the 0.25 and layer 5 expected in the file, so replaced
    // values can be told from copied ones.
    sheet.AddData(Line(0, 0, 420000, 0, 0, 700, 9));
    sheet.AddData(Text("Note", 10000, 10000, 3000, 1200));

    CVoDataCollection& title = Add(sheet, DATAID_TITLE_BLOCK, KIND_NONE, -1);
    title.AddData(CVoDataPolygon::CreateRectangle(300000, 0, 420000, 40000, false, 0, 0, 500));
    title.AddData(Text("Piano terra", 305000, 20000, 5000, 2000));

    CVoDataCollection& background = Add(sheet, DATAID_DRAWING, KIND_BACKGROUND, -1);
    // Black, white, and a coloured pen with a white brush: dimming must grey the first and the
    // coloured pen and leave both whites.
    background.AddData(Line(0, 50000, 200000, 50000, RGB(0, 0, 0), 2000));
    background.AddData(Line(0, 60000, 200000, 60000, kWhite, 2000));
    background.AddData(CVoDataPolygon::CreateRectangle(10000, 10000, 20000, 20000, true, RGB(10, 20, 30), kWhite, 250));
    auto marker = std::make_unique<CVoDataEllipse>();
    // Hidden by its data ID, unlike the instance further down, which is hidden by its visibility
    // flag. Neither may reach the file.
    marker->SetDataID(DATAID_HIDDEN);
    marker->m_nRadiusX = marker->m_nRadiusY = 1000;
    background.AddData(std::move(marker));

    CVoDataCollection& room = Add(sheet, DATAID_SYMBOL_INSTANCE, KIND_ROOM, 20);
    // The pen of 15000 must come out as 0.35, and the channel's pen of 0 as 0.25, so scaling the
    // object's own width cannot pass the test.
    room.AddData(CVoDataPolygon::CreateRectangle(20000, 70000, 120000, 150000, false, RGB(164, 128, 96), 0, 15000));

    CVoDataCollection& channel = Add(sheet, DATAID_SYMBOL_INSTANCE, KIND_CHANNEL, 21);
    channel.AddData(CVoDataPolygon::CreateRectangle(20000, 160000, 200000, 166000, true, 0, 0, 0));

    CVoDataCollection& cable = Add(sheet, DATAID_SYMBOL_INSTANCE, KIND_CABLE, 22);
    cable.AddData(Line(30000, 80000, 30000, 163000, RGB(96, 96, 128), 15000));

    CVoDataCollection& symbol = Add(sheet, DATAID_SYMBOL_INSTANCE, KIND_NONE, 7);
    symbol.AddData(
        CVoDataPolygon::CreateRectangle(50000, 90000, 56000, 96000, true, RGB(200, 0, 0), RGB(200, 0, 0), 400));
    symbol.AddData(Text("L1", 58000, 92000, 4000, 1600));

    CVoDataCollection& hidden = Add(sheet, DATAID_SYMBOL_INSTANCE, KIND_NONE, 8);
    hidden.AddData(Line(0, 0, 1000, 1000));
    // It takes no place in the file: the legend added next gets index 7, right behind the symbol
    // at 6.
    hidden.SetVisible(false);

    Add(sheet, DATAID_SYMBOL_INSTANCE, KIND_LEGEND, -1).AddData(Line(1, 2, 3, 4, 0, 100));
    Add(sheet, DATAID_DRAWING, KIND_BUILDING, 30).AddData(Line(5, 6, 7, 8, 0, 100));
    Add(sheet, DATAID_CROSS_REFERENCE, KIND_NONE, -1).AddData(Line(9, 9, 19, 19, 0, 100));
}

fs::path OutputPath(const std::string& name)
{
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "drawing";
    // A folder that already exists is no error here, so the tests can run in any order.
    fs::create_directories(folder);
    return folder / name;
}

// One collection of the file, with its values kept as text. The sets drop repeats, so a set with a
// single value proves that the primitives of the collection agree on it.
struct Written {
    std::string dataID;
    std::string componentID;
    // In file order and with repeats, so a polygon written twice gives two entries.
    std::vector<std::string> elements;
    std::set<std::string> widths;  // of the primitives that are not texts
    std::set<std::string> textWidths;
    std::set<std::string> layers;
    std::set<std::string> colors;
};

// Reports problems with EXPECT, because ASSERT cannot leave a function that returns a value. After
// a failed load the list may be short, so callers check its size before indexing.
std::vector<Written> ReadBack(const fs::path& path)
{
    XmlDocument document;
    EXPECT_TRUE(document.LoadFile(path));
    const XmlNode root = document.GetDocumentElement();
    EXPECT_EQ(root.GetNodeName(), "Drawing");
    EXPECT_TRUE(root.GetAttributes().empty());
    std::vector<Written> written;
    for (XmlNode collection : root.Children()) {
        // Text nodes, such as line breaks between the collections, are not objects.
        if (collection.GetNodeType() != XmlNodeType::Element)
            continue;
        EXPECT_EQ(collection.GetNodeName(), "DataCollection");
        Written w;
        w.dataID = collection.GetAttribute("DataID");
        w.componentID = collection.GetAttribute("ComponentID");
        for (XmlNode primitive : collection.Children()) {
            const std::string name = primitive.GetNodeName();
            w.elements.push_back(name);
            for (XmlNode child : primitive.Children()) {
                const std::string strChild = child.GetNodeName();
                // Texts are kept apart for their widths alone; their layers and colours join the
                // common sets, where pen and brush colours are mixed.
                if (strChild == "Width")
                    (name == "Text" ? w.textWidths : w.widths).insert(child.GetText());
                else if (strChild == "Layer")
                    w.layers.insert(child.GetText());
                else if (strChild == "Color" || strChild == "BrushColor")
                    w.colors.insert(child.GetText());
            }
        }
        written.push_back(std::move(w));
    }
    return written;
}

class PageExportTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterDrawingClasses(); }

    // The filled page exported into the output file of the name, and what it holds.
    static std::vector<Written> Export(const std::string& name, bool bDimmed)
    {
        // The sheet is gone when this returns, so the tests judge the file alone.
        CVoPaper sheet;
        FillPage(sheet);
        const fs::path path = OutputPath(name);
        sheet.WriteXml(path, bDimmed);
        return ReadBack(path);
    }
};

TEST_F(PageExportTest, EveryVisibleObjectIsACollectionWithThePenAndLayerOfItsKind)
{
    const std::vector<Written> written = Export("page-export-kinds.xml", false);

    struct Expected {
        const char* dataID;
        const char* componentID;
        std::vector<std::string> elements;
        std::set<std::string> widths;
        std::string layer;
    };
    // One row for each collection in file order. The width follows the kind and not the object:
    // the sheet's 700 becomes 0.25, the background's 2000 becomes 0 and the room's 15000 becomes
    // 0.35. Legend, building and cross-reference get the same pen and layer as a plain symbol.
    const Expected expected[] = {
        {"1000", "-1", {"Line", "Text"}, {"0.250000"}, "5"},
        {"1200", "-1", {"Polygon", "Text"}, {"0.250000"}, "0"},
        // The hidden marker is left out; the filled polygon comes twice, filled and as outline.
        {"1000", "-1", {"Line", "Line", "Polygon", "Polygon"}, {"0.000000"}, "1"},
        {"1100", "20", {"Polygon"}, {"0.350000"}, "2"},
        {"1100", "21", {"Polygon", "Polygon"}, {"0.250000"}, "3"},
        {"1100", "22", {"Line"}, {"0.350000"}, "4"},
        {"1100", "7", {"Polygon", "Polygon", "Text"}, {"0.250000"}, "5"},
        {"1100", "-1", {"Line"}, {"0.250000"}, "5"},
        {"1000", "30", {"Line"}, {"0.250000"}, "5"},
        {"1300", "-1", {"Line"}, {"0.250000"}, "5"},
    };
    // Must stop the test on a wrong count, since the loop and the fixed indexes below would read
    // past the end of a list.
    ASSERT_EQ(written.size(), std::size(expected));
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].dataID, expected[i].dataID) << i;
        EXPECT_EQ(written[i].componentID, expected[i].componentID) << i;
        EXPECT_EQ(written[i].elements, expected[i].elements) << i;
        EXPECT_EQ(written[i].widths, expected[i].widths) << i;
        EXPECT_EQ(written[i].layers, std::set<std::string>{expected[i].layer}) << i;
    }
    // Texts keep their character widths.
    EXPECT_EQ(written[0].textWidths, std::set<std::string>{"1.200000"});
    // 2000 units are 2 mm, written with six decimals.
    EXPECT_EQ(written[1].textWidths, std::set<std::string>{"2.000000"});
    EXPECT_EQ(written[6].textWidths, std::set<std::string>{"1.600000"});
    // Without dimming the background keeps its colours.
    EXPECT_EQ(written[2].colors, (std::set<std::string>{"0,0,0", "255,255,255", "10,20,30"}));
}

TEST_F(PageExportTest, DimmingGreysTheBackgroundButLeavesWhiteAndOtherObjects)
{
    const std::vector<Written> written = Export("page-export-dimmed.xml", true);
    ASSERT_EQ(written.size(), 10u);
    // Black and 10,20,30 both turn into the same grey, so two of the three undimmed colours are
    // left as one.
    EXPECT_EQ(written[2].colors, (std::set<std::string>{"196,196,196", "255,255,255"}));
    EXPECT_EQ(written[2].widths, std::set<std::string>{"0.000000"});
    EXPECT_EQ(written[2].layers, std::set<std::string>{"1"});
    EXPECT_EQ(written[6].colors, (std::set<std::string>{"0,0,0", "200,0,0"}));
    // The building has the same data ID as the background, so it is the kind that decides about
    // dimming.
    EXPECT_EQ(written[8].colors, std::set<std::string>{"0,0,0"});
}

TEST_F(PageExportTest, ExportMatchesItsGoldenDocument)
{
    CVoPaper sheet;
    FillPage(sheet);
    const fs::path path = OutputPath("page-export.xml");
    sheet.WriteXml(path, true);
    const std::string actual = ReadWholeFile(path);
    ASSERT_FALSE(actual.empty());
    // A backward search from position 0 can match at the very start alone, which makes this a test
    // for a prefix.
    EXPECT_EQ(actual.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << actual.substr(0, 60);

    // Compared byte for byte, so the order of elements and the number format count as well.
    ExpectMatchesGoldenBytes(fs::path(PLANTORA_FIXTURES) / "pages" / "page-export.xml", actual,
                             ", actual in " + path.string());
}

TEST_F(PageExportTest, TheSheetIsUnchangedAndWritingAgainGivesTheSameDocument)
{
    CVoPaper sheet;
    FillPage(sheet);
    const Bytes before = StoreObjectRecord(sheet);
    const fs::path first = OutputPath("page-export-first.xml");
    const fs::path second = OutputPath("page-export-second.xml");
    sheet.WriteXml(first, true);
    sheet.WriteXml(second, true);
    EXPECT_EQ(StoreObjectRecord(sheet), before);
    EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));
    // In the file this line has width 0.25 and layer 5; those values must not be left behind on
    // the sheet.
    EXPECT_EQ(sheet.GetData()[0]->GetPenWidth(), 700);
    EXPECT_EQ(sheet.GetData()[0]->GetLayer(), 9);
}

TEST_F(PageExportTest, AnEmptyPageStillHasItsOwnCollection)
{
    CVoPaper sheet;
    const fs::path path = OutputPath("page-export-empty.xml");
    sheet.WriteXml(path, false);
    const std::vector<Written> written = ReadBack(path);
    // The sheet is itself a collection, so a page without contents still gives one record.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].dataID, "1000");
    EXPECT_EQ(written[0].componentID, "-1");
    EXPECT_TRUE(written[0].elements.empty());
}

TEST_F(PageExportTest, AnUnwritablePathRaisesAndWritesNothing)
{
    CVoPaper sheet;
    FillPage(sheet);
    const Bytes before = StoreObjectRecord(sheet);
    // OutputPath creates the drawing folder but not no-such-folder, and the export must not create
    // it either, so the file cannot be opened.
    const fs::path missing = OutputPath("no-such-folder") / "inner" / "page.xml";
    EXPECT_THROW(sheet.WriteXml(missing, false), XmlException);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(StoreObjectRecord(sheet), before);
}

}  // namespace
