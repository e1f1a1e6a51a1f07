/*
 * Exercises the drawing collection's XML reading and writing through real files and in-memory
 * documents. Most tests build a collection or write a small XML file, run a load or a save, then
 * compare the member kinds, the recorded prompts or the bytes on disk. A RecordingPrompt has to
 * exist before the load it observes, because the messages are read back from it afterwards.
 * Loading reports failure by its return value and through prompts, while writing reports it by
 * throwing XmlException. Generated files go to one shared output folder, where the tests keep
 * apart by using different file names.
 */
#include "drawing/DataCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/XmlHelpers.h"
#include "platform/FileException.h"
#include "support/ContactorSymbol.h"
#include "support/DrawingMessages.h"
#include "support/RecordingPrompt.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// An empty name yields the drawings folder itself, which the failed-load test uses as a path that
// exists but is not a file.
fs::path Fixture(const std::string& name) { return fs::path(PLANTORA_FIXTURES) / "drawings" / name; }

// Creating the folder again when it already exists is harmless, so tests call this freely without
// depending on which of them runs first. Files from earlier runs stay there and are overwritten.
fs::path OutputFolder()
{
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "drawing-xml";
    fs::create_directories(folder);
    return folder;
}

void WriteFile(const fs::path& path, const std::string& text)
{
    // Binary mode keeps the newline bytes as given on every platform. The stream closes when the
    // function returns, so the text is on disk before the caller loads the file.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Reduces a collection to its member types in stored order, so one comparison checks the count,
// the kinds and the order together. Tests also rely on it before they static_cast a member to its
// concrete class.
std::vector<ObjectType> KindsOf(const CVoDataCollection& collection)
{
    std::vector<ObjectType> kinds;
    for (const auto& data : collection.GetData())
        kinds.push_back(data->GetObjectType());
    return kinds;
}

// Coordinates are whole thousandths of the unit written to the file: an end of 10000 is saved as
// 10.000000.
std::unique_ptr<CVoDataLine> MakeLine(int x1, int y1, int x2, int y2)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    return line;
}

// The names of the member elements under a written node, in order.
std::vector<std::string> ChildNames(XmlNode node)
{
    std::vector<std::string> names;
    for (XmlNode child : node.Children())
        names.push_back(child.GetNodeName());
    return names;
}

// Matching is by exact case, so "Line" gives an object and "line" gives a null pointer. "Metafile"
// with a small f is the accepted spelling, and "MetaFile" is refused.
TEST(DrawingXmlTest, TagDispatchKnowsTheSevenKindsByTheirExactNames)
{
    const struct {
        const char* name;
        ObjectType type;
    } known[] = {{"Line", OBJECT_LINE},       {"Text", OBJECT_TEXT},         {"Ellipse", OBJECT_ELLIPSE},
                 {"Polygon", OBJECT_POLYGON}, {"Metafile", OBJECT_METAFILE}, {"Polyline", OBJECT_POLYLINE},
                 {"Spline", OBJECT_SPLINE}};
    for (const auto& k : known) {
        const auto data = CreateDataForXmlTag(k.name);
        // Stops the test on a null result, since the next line dereferences it.
        ASSERT_TRUE(data) << k.name;
        EXPECT_EQ(data->GetObjectType(), k.type) << k.name;
    }
    for (const char* unknown : {"line", "MetaFile", "Block", "DataCollection", "Circle", "#comment", ""})
        EXPECT_FALSE(CreateDataForXmlTag(unknown)) << unknown;
}

TEST(DrawingXmlTest, AnyRootNameIsReadAndItsAttributesIgnored)
{
    RecordingPrompt prompts;
    CVoDataCollection collection;
    ASSERT_TRUE(collection.LoadXml(Fixture("symbol-root.xml")));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    // Has to be an assertion that ends the test: the cast below is valid only if the first member
    // exists and is a line.
    ASSERT_EQ(KindsOf(collection), (std::vector<ObjectType>{OBJECT_LINE}));
    const auto* line = static_cast<const CVoDataLine*>(collection.GetData()[0].get());
    EXPECT_EQ(line->m_ptEnd, CPoint(10000, 0));
    EXPECT_EQ(line->GetPenWidth(), 350);
}

TEST(DrawingXmlTest, NestedBlocksAreReadInPlaceInDocumentOrder)
{
    RecordingPrompt prompts;
    CVoDataCollection collection;
    ASSERT_TRUE(collection.LoadXml(Fixture("nested-blocks.xml")));
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    // Members of nested blocks land in the outer list at the place where their block stands, not
    // after the outer members. The indexes used below, 3 for the text and 2 for the ellipse,
    // follow from this order.
    EXPECT_EQ(KindsOf(collection), (std::vector<ObjectType>{OBJECT_LINE, OBJECT_POLYGON, OBJECT_ELLIPSE, OBJECT_TEXT,
                                                            OBJECT_POLYLINE, OBJECT_SPLINE}));
    // The nested collection's attributes are not read: the file gives one flat drawing.
    EXPECT_EQ(collection.GetDataID(), DATAID_DRAWING);
    // -1 is the value a collection has when no component was set, so it shows that nothing was
    // taken over from the nested element.
    EXPECT_EQ(collection.GetComponentID(), -1);
    EXPECT_EQ(static_cast<const CVoDataText*>(collection.GetData()[3].get())->GetValue(), "K1");
    EXPECT_EQ(static_cast<const CVoDataEllipse*>(collection.GetData()[2].get())->m_ptReference, CPoint(2000, 2000));
}

// An unknown node is not a load failure: LoadXml still returns true and the known shapes around it
// are kept. Comments and stray text count as unknown nodes too, under their DOM names #comment and
// #text.
TEST(DrawingXmlTest, UnknownNodesAreReportedByNameAndSkipped)
{
    const struct {
        const char* file;
        std::vector<std::string> messages;
        std::vector<ObjectType> kinds;
    } cases[] = {
        {"lowercase-line.xml", {UnknownTags("line, POLYGON")}, {OBJECT_LINE}},
        {"comment.xml", {UnknownTags("#comment (2), marker, #text")}, {OBJECT_LINE}},
    };
    for (const auto& c : cases) {
        RecordingPrompt prompts;
        CVoDataCollection collection;
        EXPECT_TRUE(collection.LoadXml(Fixture(c.file))) << c.file;
        EXPECT_EQ(prompts.Texts(), c.messages) << c.file;
        EXPECT_EQ(KindsOf(collection), c.kinds) << c.file;
    }
    CVoDataCollection collection;
    RecordingPrompt prompts;
    ASSERT_TRUE(collection.LoadXml(Fixture("lowercase-line.xml")));
    EXPECT_EQ(static_cast<const CVoDataLine*>(collection.GetData()[0].get())->m_ptEnd, CPoint(2000, 0));
}

// Unknown names are gathered over the whole read and shown in one message, in order of first
// appearance, with a count in brackets when a name occurs more than once. In the "mixed" case,
// line is met three times around marker and Foo, giving "line (3), marker, Foo".
TEST(DrawingXmlTest, AFileAsksOnceAboutItsUnknownTags)
{
    const struct {
        const char* name;
        std::string body;
        std::string message;
    } cases[] = {
        {"one", "<marker/>", UnknownTags("marker")},
        {"repeated", "<line/><line/><line/>", UnknownTags("line (3)")},
        {"mixed", "<line/><marker/><line/><Line><Foo/></Line><line/>", UnknownTags("line (3), marker, Foo")},
        {"many names", "<a/><b/><c/><d/><e/><f/><g/><h/><i/><j/><k/><l/><k/><a/>",
         UnknownTags("a (2), b, c, d, e, f, g, h, i, j e altri 3")},
        // Texts before the first child: of the file, of a primitive, of a block.
        {"leading texts", "first<Line>stray<Start>1,2</Start></Line><Block>in block<Line/></Block>",
         UnknownTags("#text (3)")},
    };
    for (const auto& c : cases) {
        const fs::path path = OutputFolder() / "unknown-tags.xml";
        WriteFile(path, "<DataCollection>" + c.body + "</DataCollection>");
        RecordingPrompt prompts;
        CVoDataCollection collection;
        ASSERT_TRUE(collection.LoadXml(path)) << c.name;
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{c.message}) << c.name;
    }

    std::ostringstream flood;
    flood << "<DataCollection>";
    // Repeats must raise a counter instead of adding prompts or lengthening the text: 20000 bad
    // nodes still give a single short message.
    for (int i = 0; i < 20000; ++i)
        flood << "<line/>";
    flood << "</DataCollection>";
    const fs::path path = OutputFolder() / "unknown-flood.xml";
    WriteFile(path, flood.str());
    RecordingPrompt prompts;
    CVoDataCollection collection;
    ASSERT_TRUE(collection.LoadXml(path));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{UnknownTags("line (20000)")});

    // Outside a file's read a primitive reports at once, and the next file starts afresh.
    RecordingPrompt later;
    CVoDataLine line;
    XmlDocument document;
    // Parsed from a string and read directly by the primitive, so no collection load is there to
    // gather the names. Foo and Bar therefore arrive as two messages instead of one.
    ASSERT_TRUE(document.LoadString("<Line><Foo/><Bar/></Line>").ok);
    line.ReadXml(document.GetDocumentElement());
    EXPECT_EQ(later.Texts(), (std::vector<std::string>{UnknownTags("Foo"), UnknownTags("Bar")}));
}

TEST(DrawingXmlTest, LoadingAppendsAndAFailedLoadLeavesTheCollectionAsItWas)
{
    const fs::path missing = Fixture("no-such-symbol.xml");
    const fs::path inMissingFolder = Fixture("no-such-folder") / "symbol.xml";
    const fs::path folder = Fixture("");
    // Taken from the standard library at run time, so the expected detail follows the wording of
    // the platform the test runs on.
    const std::string noSuchFile = std::make_error_code(std::errc::no_such_file_or_directory).message();
    const struct {
        fs::path path;
        std::vector<std::string> messages;
    } failures[] = {
        {Fixture("not-well-formed.xml"), {}},
        {missing, {WithDetail(LoadResString(IDS_ERR_DRAWING_FILE_MISSING, {QuotedPath(missing)}), noSuchFile)}},
        {inMissingFolder,
         {WithDetail(LoadResString(IDS_ERR_DRAWING_FILE_MISSING, {QuotedPath(inMissingFolder)}), noSuchFile)}},
        {folder, {}},
    };
    for (const auto& f : failures) {
        RecordingPrompt prompts;
        CVoDataCollection collection;
        // Keeping the raw pointer lets the check below prove that the very same object survived,
        // not an equal copy. The collection owns the line, so the pointer is valid as long as the
        // member stays.
        CVoData* kept = collection.AddData(MakeLine(1, 2, 3, 4));
        EXPECT_FALSE(collection.LoadXml(f.path)) << f.path;
        EXPECT_EQ(prompts.Texts(), f.messages) << f.path;
        ASSERT_EQ(collection.GetCount(), 1u) << f.path;
        EXPECT_EQ(collection.GetData()[0].get(), kept);
    }

    RecordingPrompt prompts;
    CVoDataCollection collection;
    collection.AddData(MakeLine(1, 2, 3, 4));
    ASSERT_TRUE(collection.LoadXml(Fixture("symbol-root.xml")));
    ASSERT_TRUE(collection.LoadXml(Fixture("symbol-root.xml")));
    // One line from the start plus one from each of the two loads: a load adds to the members and
    // does not clear them.
    EXPECT_EQ(collection.GetCount(), 3u);
}

// Reading and freeing the tree must not use call stack in proportion to the nesting depth or the
// number of siblings. A recursive walk over 100000 nested blocks could overflow the stack and end
// the whole test run.
TEST(DrawingXmlTest, DeeplyNestedAndWideFilesAreReadWithoutExhaustingTheStack)
{
    RecordingPrompt prompts;
    const int depth = 100000;
    std::string text = "<DataCollection>";
    for (int i = 0; i < depth; ++i)
        text += "<Block>";
    text += "<Line><End>1,0</End></Line>";
    for (int i = 0; i < depth; ++i)
        text += "</Block>";
    // This line follows the last closing tag, so finding it as the second member proves that the
    // reader climbed back out of the nesting and went on with the outer level.
    text += "<Line><End>2,0</End></Line></DataCollection>";
    const fs::path deep = OutputFolder() / "deep.xml";
    WriteFile(deep, text);

    CVoDataCollection collection;
    ASSERT_TRUE(collection.LoadXml(deep));
    ASSERT_EQ(KindsOf(collection), (std::vector<ObjectType>{OBJECT_LINE, OBJECT_LINE}));
    EXPECT_EQ(static_cast<const CVoDataLine*>(collection.GetData()[1].get())->m_ptEnd, CPoint(2000, 0));

    std::ostringstream wide;
    wide << "<DataCollection>";
    const int members = 50000;
    for (int i = 0; i < members; ++i)
        wide << "<Line><Start>" << i << ",0</Start><End>" << i << ",1</End></Line>";
    wide << "</DataCollection>";
    const fs::path widePath = OutputFolder() / "wide.xml";
    WriteFile(widePath, wide.str());
    CVoDataCollection many;
    ASSERT_TRUE(many.LoadXml(widePath));
    EXPECT_EQ(many.GetCount(), static_cast<std::size_t>(members));
    EXPECT_TRUE(prompts.Empty());
}

// Covers WriteXml, which puts the collection as an element with its IDs under a given parent. Of
// the five members, the frame and the hidden ellipse are left out, and the filled polygon gives
// two elements, so four children remain.
TEST(DrawingXmlTest, WriteXmlNestsTheCollectionAndWritesFilledShapesTwice)
{
    CVoDataCollection collection;
    collection.SetDataID(DATAID_SYMBOL_INSTANCE);
    collection.SetComponentID(42);
    auto frame = CVoDataPolygon::CreateRectangle(0, 0, 5000, 5000, false, 0, 0, 250);
    frame->SetDataID(DATAID_SYMBOL_FRAME);
    collection.AddData(std::move(frame));
    // AddData returns a plain pointer to the member it now owns, which allows the fill state to be
    // checked again after writing.
    auto* filled = collection.AddData(CVoDataPolygon::CreateRectangle(0, 0, 1000, 1000, true, 0, 0, 250));
    auto marker = std::make_unique<CVoDataEllipse>();
    marker->SetDataID(DATAID_HIDDEN);
    collection.AddData(std::move(marker));
    collection.AddData(MakeLine(0, 0, 1000, 0));
    auto tag = CVoDataText::CreateText("T", 0, 0, 2500, HALIGN_LEFT, VALIGN_BOTTOM);
    tag->SetDataID(DATAID_TAG_TEXT);
    collection.AddData(std::move(tag));

    XmlDocument document;
    XmlNode page = document.AppendElement("Page");
    collection.WriteXml(document, page);
    XmlNode element = page.GetFirstChild();
    ASSERT_FALSE(element.IsNull());
    EXPECT_EQ(element.GetNodeName(), "DataCollection");
    EXPECT_EQ(element.GetAttributes(), (std::vector<XmlAttribute>{{"DataID", "1100"}, {"ComponentID", "42"}}));
    EXPECT_EQ(ChildNames(element), (std::vector<std::string>{"Polygon", "Polygon", "Line", "Text"}));
    // The filled version comes first and the outline second, and a reader that keeps document
    // order adds the outline after the fill.
    EXPECT_EQ(element.GetFirstChild().FindChildElement("Filled").GetText(), "On");
    EXPECT_EQ(element.GetFirstChild().GetNextSibling().FindChildElement("Filled").GetText(), "Off");
    // The outline is produced by switching the member's own fill off for the second write, so the
    // fill must be back on afterwards.
    EXPECT_TRUE(filled->IsFilled());

    // An invisible collection adds nothing to the parent, not even an empty element.
    collection.SetVisible(false);
    XmlNode hidden = page.AppendElement("Hidden");
    collection.WriteXml(document, hidden);
    EXPECT_FALSE(hidden.HasChildNodes());
}

// A shape whose outline cannot be written: the DOM fails on the second write.
class FailingOutline : public CVoDataPolygon {
public:
    FailingOutline() { SetRectangle(0, 0, 10, 10); }
    void WriteXml(XmlDocument& document, XmlNode parent) const override
    {
        // The first write sees a filled shape and succeeds. The second comes while the fill is
        // switched off, which is the moment where an exception could leave the shape changed.
        if (!IsFilled())
            throw XmlException(XmlErrorCode::OutOfMemory, "");
        CVoDataPolygon::WriteXml(document, parent);
    }
};

// The fill has to be restored on the exception path too, otherwise a failed write would silently
// turn the drawing's filled shape into an outline.
TEST(DrawingXmlTest, AShapeStaysFilledWhenWritingItsOutlineFails)
{
    CVoDataCollection collection;
    CVoData* shape = collection.AddData(std::make_unique<FailingOutline>());
    ASSERT_TRUE(shape->IsFilled());
    XmlDocument document;
    XmlNode page = document.AppendElement("Page");
    EXPECT_THROW(collection.WriteXml(document, page), XmlException);
    EXPECT_TRUE(shape->IsFilled());
}

// Unlike the nested form, the saved root carries no DataID or ComponentID although both are set,
// and the member marked as symbol frame is written. The comparison is byte for byte, so
// indentation, six decimals, element order and the space in an empty element are all part of the
// format. The text position 1500,-2500 becomes 1.500000,-2.500000.
TEST(DrawingXmlTest, SaveXmlWritesTheDeclarationTheRootAndEveryMember)
{
    CVoDataCollection collection;
    collection.SetDataID(DATAID_SYMBOL_INSTANCE);
    collection.SetComponentID(7);
    auto line = MakeLine(0, 0, 10000, 0);
    line->SetDataID(DATAID_SYMBOL_FRAME);
    collection.AddData(std::move(line));
    collection.AddData(CVoDataText::CreateText("K1", 1500, -2500, 3000, HALIGN_CENTER, VALIGN_TOP));

    const fs::path path = OutputFolder() / "saved.xml";
    collection.SaveXml(path);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<DataCollection>\n"
        "\t<Line>\n"
        "\t\t<Start>0.000000,0.000000</Start>\n"
        "\t\t<End>10.000000,0.000000</End>\n"
        "\t\t<Style>0</Style>\n"
        "\t\t<Width>0.250000</Width>\n"
        "\t\t<Color>0,0,0</Color>\n"
        "\t\t<Layer>0</Layer>\n"
        "\t</Line>\n"
        "\t<Text>\n"
        "\t\t<Reference>1.500000,-2.500000</Reference>\n"
        "\t\t<Formula />\n"
        "\t\t<Value>K1</Value>\n"
        "\t\t<Height>3.000000</Height>\n"
        "\t\t<Width>3.000000</Width>\n"
        "\t\t<Angle>-0.000000</Angle>\n"
        "\t\t<Horizontal>1</Horizontal>\n"
        "\t\t<Vertical>2</Vertical>\n"
        "\t\t<Color>0,0,0</Color>\n"
        "\t\t<Layer>0</Layer>\n"
        "\t</Text>\n"
        "</DataCollection>\n";
    EXPECT_EQ(ReadWholeFile(path), expected);
}

// The library's contactor with a coloured arrow and name, so that colours travel through the
// file too.
std::unique_ptr<CVoDataCollection> MakeRealisticSymbol()
{
    auto symbol = MakeContactorSymbol();
    const auto& data = symbol->GetData();
    // The arrow is expected second from the end and the name last, so this needs a symbol with at
    // least two members. The list is const, but the objects its pointers refer to can still be
    // changed.
    CVoData& arrow = *data[data.size() - 2];
    arrow.SetPenColor(RGB(0, 0, 255));
    arrow.SetBrushColor(RGB(0, 0, 255));
    data.back()->SetPenColor(RGB(0, 0, 128));
    return symbol;
}

// Loading must lose nothing that saving writes: a second save of the loaded drawing has to match
// the first file byte for byte. The IDs set here are not stored, so the loaded collection keeps
// its defaults.
TEST(DrawingXmlTest, SavedDrawingLoadsBackInOrderAndSavesToTheSameBytes)
{
    const auto symbol = MakeRealisticSymbol();
    symbol->SetDataID(DATAID_SYMBOL_INSTANCE);
    symbol->SetComponentID(12);
    const fs::path first = OutputFolder() / "round-trip-1.xml";
    const fs::path second = OutputFolder() / "round-trip-2.xml";
    symbol->SaveXml(first);

    RecordingPrompt prompts;
    CVoDataCollection loaded;
    ASSERT_TRUE(loaded.LoadXml(first));
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    EXPECT_EQ(KindsOf(loaded), KindsOf(*symbol));
    EXPECT_EQ(loaded.GetDataID(), DATAID_DRAWING);
    EXPECT_EQ(loaded.GetComponentID(), -1);
    EXPECT_EQ(loaded.GetBoundingRect(), symbol->GetBoundingRect());
    const auto* text = static_cast<const CVoDataText*>(loaded.GetData().back().get());
    EXPECT_EQ(text->GetFormula(), "[DeviceName]");
    EXPECT_EQ(text->GetPenColor(), RGB(0, 0, 128));

    loaded.SaveXml(second);
    EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
}

TEST(DrawingXmlTest, SaveXmlReplacesTheFileAndAFailedSaveThrows)
{
    const fs::path path = OutputFolder() / "replaced.xml";
    // The old text is longer than the new document, so leftover bytes at the end would show if the
    // file were overwritten without being shortened.
    WriteFile(path, "old content that is much longer than what replaces it ...........................");
    CVoDataCollection empty;
    empty.SaveXml(path);
    EXPECT_EQ(ReadWholeFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DataCollection />\n");

    CVoDataCollection collection;
    collection.AddData(MakeLine(0, 0, 1, 1));
    // Saving does not create the missing parent folder; it throws, so callers have to handle the
    // exception instead of testing a result.
    EXPECT_THROW(collection.SaveXml(OutputFolder() / "no-such-folder" / "x.xml"), XmlException);
}

}  // namespace
