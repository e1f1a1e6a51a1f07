/*
 * Checks a drawing object that shows a picture file inside a rectangle: how it finds the file,
 * draws it, moves, and passes through the binary record, the XML text and the property list. Tests
 * that need files use the fixture, which points the static MetaFileFolder at a directory of their
 * own; that setting is shared state, so it is overridden only while a test lives. Drawing goes to
 * a recording device context whose calls are then compared. Messages are collected by a prompt
 * recorder, which has to exist before the call that may raise them.
 */
#include "drawing/DataMetaFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/ColorProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/RecordingDC.h"
#include "support/DrawingMessages.h"
#include "support/EmfWriter.h"
#include "support/PrimitiveTestSupport.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"

namespace {

namespace fs = std::filesystem;
using namespace PrimitiveTest;

// The rectangle is stored as given, with swapped corners left swapped, which the scaling and hit
// tests rely on. Without a name the object has no picture, which is enough for tests that do not
// draw.
std::unique_ptr<CVoDataMetaFile> MakeMetaFile(const CRect& rect, const std::string& fileName = {})
{
    auto metaFile = std::make_unique<CVoDataMetaFile>();
    metaFile->SetRect(rect);
    metaFile->SetFileName(fileName);
    return metaFile;
}

// A metafile folder of its own for each test, given back to the program's value afterwards.
class DataMetaFileFolderTest : public ::testing::Test {
protected:
    // The directory carries the test's name, so fixture tests do not share files, and remove_all
    // clears what an earlier run left: a stale picture could turn a missing-file case into a hit.
    // The picture folder sits one level below m_root, which leaves room for files that exist but
    // lie outside it.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::path(PLANTORA_TEST_OUTPUT) / "drawing" / "metafile" / info->name();
        fs::remove_all(m_root);
        m_folder = m_root / "Settings";
        fs::create_directories(m_folder / "Logos");
        m_folderOverride.emplace(CVoDataMetaFile::MetaFileFolder, m_folder.string());
    }

    static void WriteText(const fs::path& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // A picture of 10 mm square with one rectangle over its whole frame.
    static void WritePicture(const fs::path& path)
    {
        // ASSERT_TRUE returns from this helper only, so after a failed write the test is marked as
        // failed but its body still runs on.
        ASSERT_TRUE(EmfWriter(CRect(0, 0, 99, 99), CRect(0, 0, 1000, 1000))
                        .Rectangle(CRect(0, 0, 100, 100))
                        .WriteFile(path.string()));
    }

    fs::path m_root;
    fs::path m_folder;
    // Optional because the folder path is known only in SetUp. The override ends with the fixture
    // object, so it is undone even when an assertion leaves the test body early.
    std::optional<ScopedOverride<std::string>> m_folderOverride;
};

// Getters for attributes this type lacks answer with fixed values: white for the pen colour, -1
// for width and style. SetPenColor can be called but leaves the answer unchanged.
TEST(DataMetaFileTest, FreshMetaFileHasNoPenBrushOrSnapPoints)
{
    CVoDataMetaFile metaFile;
    EXPECT_EQ(metaFile.GetObjectType(), OBJECT_METAFILE);
    EXPECT_EQ(RectText(metaFile.GetRect()), "(0,0)-(0,0)");
    EXPECT_EQ(metaFile.GetFileName(), "");
    EXPECT_EQ(metaFile.GetDataID(), 0);
    EXPECT_EQ(metaFile.GetLayer(), 0);
    EXPECT_EQ(metaFile.GetAuxValue(), -1);
    metaFile.SetPenColor(RGB(1, 2, 3));
    // Recolouring looks for a non-white pen, and finds none here.
    EXPECT_EQ(metaFile.GetPenColor(), 0xFFFFFFu);
    EXPECT_EQ(metaFile.GetPenWidth(), -1);
    EXPECT_EQ(metaFile.GetPenStyle(), -1);
    EXPECT_FALSE(metaFile.IsFilled());
    EXPECT_EQ(metaFile.GetLength(), 0);
    // With this rectangle the point (0,0) is exactly a corner: distance 0, within the radius of
    // 5000 and better than 1e9. The refusal therefore shows that corners are not offered, and the
    // output point keeps its (-1,-1).
    metaFile.SetRect(CRect(0, 0, 1000, 1000));
    CPoint snapped(-1, -1);
    double best = 1e9;
    EXPECT_FALSE(metaFile.SnapToVertex(0, 0, snapped, best, 5000));
    EXPECT_EQ(PointText(snapped), "(-1,-1)");
}

// Folder and name are joined with a slash even when the folder is empty, so the result hangs under
// the root. Backslashes in the name become slashes, and neither file has to exist for a path to be
// returned.
TEST(DataMetaFileTest, WithoutAFolderTheNameIsTakenFromTheRoot)
{
    ScopedOverride noFolder(CVoDataMetaFile::MetaFileFolder, std::string());
    EXPECT_EQ(CVoDataMetaFile::GetFilePath("Logo.emf").string(), "/Logo.emf");
    EXPECT_EQ(CVoDataMetaFile::GetFilePath("NoSuchFolder\\Logo.emf").string(), "/NoSuchFolder/Logo.emf");
}

// Names match without regard to case and with either separator. An empty name, a rooted name and
// one that climbs out of the folder are refused; "\Logo.emf" fails although Logo.emf is there, so
// a leading separator is not simply dropped.
TEST_F(DataMetaFileFolderTest, FileExistsLooksOnlyInsideTheFolder)
{
    WriteText(m_folder / "Logo.emf", "x");
    WriteText(m_folder / "Logos" / "Firm.emf", "x");
    // This file exists, so a false for the names leading to it comes from the folder rule and not
    // from a missing file. For example, "Logos\..\..\Outside.emf" enters Logos, climbs to Settings
    // and then to m_root, where it would find it.
    WriteText(m_root / "Outside.emf", "x");
    struct Case {
        std::string name;
        bool exists;
    };
    const Case cases[] = {
        {"Logo.emf", true},
        {"LOGO.EMF", true},
        {"Logos\\Firm.emf", true},
        {"logos/firm.EMF", true},
        {"Missing.emf", false},
        {"", false},
        {"..\\Outside.emf", false},
        {"Logos\\..\\..\\Outside.emf", false},
        {(m_root / "Outside.emf").string(), false},
        {"\\Logo.emf", false},
        {"C:\\Logo.emf", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVoDataMetaFile::FileExists(c.name), c.exists) << c.name;
    // The path comes back in the spelling found on disk, not in the one asked for, which matters
    // where the file system is case sensitive.
    EXPECT_EQ(CVoDataMetaFile::GetFilePath("logo.EMF"), m_folder / "Logo.emf");
}

// When no picture can be found, a plain rectangle stands in for it, in both Draw and DrawOutline.
// A name that leaves the folder is treated like a missing file even though Outside.emf exists.
TEST_F(DataMetaFileFolderTest, MissingPictureDrawsTheRectangleWithTheCallersPenAndBrush)
{
    const CPen callerPen(PS_DASH, 30, RGB(9, 8, 7));
    const CBrush callerBrush = CBrush::Hatched(HS_CROSS, RGB(1, 1, 1));
    WriteText(m_root / "Outside.emf", "x");
    for (const std::string name : {"Missing.emf", "", "..\\Outside.emf"}) {
        auto metaFile = MakeMetaFile(CRect(100, 200, 500, 400), name);
        for (bool outline : {false, true}) {
            CRecordingDC dc;
            dc.SelectPen(callerPen);
            dc.SelectBrush(callerBrush);
            // Clearing drops the calls recorded so far but keeps the selected pen and brush. The
            // list then holds what the metafile did itself: one Rectangle, with no selecting or
            // saving around it.
            dc.Clear();
            outline ? metaFile->DrawOutline(dc) : metaFile->Draw(dc);
            ASSERT_EQ(dc.Names(), (std::vector<std::string>{"Rectangle"})) << name;
            EXPECT_EQ(PointsText(dc.Calls()[0].points), "(100,200) (500,400)") << name;
            EXPECT_EQ(dc.Calls()[0].pen, callerPen) << name;
            EXPECT_EQ(dc.Calls()[0].brush, callerBrush) << name;
        }
    }
}

// The picture's rectangle fills its frame, so its corners must land on the corners of the target:
// (0,0) goes to (100,400) and (100,100) to (500,200). SaveDC has to come first and RestoreDC last,
// so that nothing set up for playing stays behind in the caller's device context.
TEST_F(DataMetaFileFolderTest, PictureIsPlayedUprightIntoTheRectangle)
{
    WritePicture(m_folder / "Logos" / "Firm.emf");
    auto metaFile = MakeMetaFile(CRect(100, 200, 500, 400), "Logos\\Firm.emf");
    for (bool outline : {false, true}) {
        CRecordingDC dc;
        const CPen callerPen = dc.GetPen();
        outline ? metaFile->DrawOutline(dc) : metaFile->Draw(dc);
        const std::vector<CDcCall> rectangles = dc.Find("Rectangle");
        ASSERT_EQ(rectangles.size(), 1u);
        // The picture's top edge lies at the rectangle's bottom value, the larger y of a page.
        EXPECT_EQ(PointsText(rectangles[0].points), "(100,400) (500,200)");
        ASSERT_FALSE(dc.Names().empty());
        EXPECT_EQ(dc.Names().front(), "SaveDC");
        EXPECT_EQ(dc.Names().back(), "RestoreDC");
        EXPECT_EQ(dc.GetPen(), callerPen);
    }
}

TEST_F(DataMetaFileFolderTest, UnreadablePictureOrHiddenRectangleDrawsNothing)
{
    WriteText(m_folder / "Broken.emf", "not a metafile at all, but long enough to be looked at as one .......");
    WritePicture(m_folder / "Logo.emf");
    struct Case {
        const char* name;
        CRect rect;
        const char* file;
    };
    const Case cases[] = {
        {"unreadable", CRect(100, 200, 500, 400), "Broken.emf"},
        {"outside the device", CRect(2000, 2000, 3000, 3000), "Logo.emf"},
        {"outside the device, file missing", CRect(2000, 2000, 3000, 3000), "Missing.emf"},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        MakeMetaFile(c.rect, c.file)->Draw(dc);
        EXPECT_EQ(dc.Count("Rectangle"), 0) << c.name;
        EXPECT_EQ(dc.Count("SaveDC"), 0) << c.name;
    }
}

// Rotation returns ordered corners: by 90 degrees (2000,1000) goes to (-1000,2000), and with (0,0)
// this gives (-1000,0)-(0,2000). Scaling works on each coordinate and truncates toward zero, so
// 1001 times 0.5 is 500 and -3 times 0.5 is -1; corners that were swapped stay swapped.
TEST(DataMetaFileTest, TransformsMoveTheRectangleButMirrorsLeaveIt)
{
    struct Case {
        const char* name;
        CRect rect;
        std::function<void(CVoData&)> apply;
        const char* result;
    };
    const Case cases[] = {
        {"Rotate", CRect(0, 0, 2000, 1000), [](CVoData& d) { d.Rotate(0, 0, 90.0f); }, "(-1000,0)-(0,2000)"},
        {"Rotate 180", CRect(0, 0, 2000, 1000), [](CVoData& d) { d.Rotate(0, 0, 180.0f); }, "(-2000,-1000)-(0,0)"},
        {"Offset", CRect(1, 2, 3, 4), [](CVoData& d) { d.Offset(10, -20); }, "(11,-18)-(13,-16)"},
        {"Scale", CRect(1001, -3, 5, 7), [](CVoData& d) { d.Scale(0.5f); }, "(500,-1)-(2,3)"},
        {"ScaleX", CRect(1001, -3, 5, 7), [](CVoData& d) { d.ScaleX(2.0f); }, "(2002,-3)-(10,7)"},
        {"ScaleY", CRect(1001, -3, 5, 7), [](CVoData& d) { d.ScaleY(-1.5f); }, "(1001,4)-(5,-10)"},
        {"MirrorX", CRect(1, 2, 3, 4), [](CVoData& d) { d.MirrorX(); }, "(1,2)-(3,4)"},
        {"MirrorY", CRect(1, 2, 3, 4), [](CVoData& d) { d.MirrorY(); }, "(1,2)-(3,4)"},
    };
    for (const Case& c : cases) {
        auto metaFile = MakeMetaFile(c.rect);
        c.apply(*metaFile);
        EXPECT_EQ(RectText(metaFile->GetRect()), c.result) << c.name;
    }
}

// Both corner orders must give the same bounds and hits. The stored rectangle may be swapped, and
// a plain point-in-rectangle test on it would then find nothing.
TEST(DataMetaFileTest, BoundsAndHitsUseTheNormalisedRectangle)
{
    for (const CRect& rect : {CRect(1000, 2000, 5000, 4000), CRect(5000, 4000, 1000, 2000)}) {
        auto metaFile = MakeMetaFile(rect);
        EXPECT_EQ(RectText(metaFile->GetBoundingRect()), "(1000,2000)-(5000,4000)");
        struct Case {
            int x, y, tolerance;
            bool hit;
        };
        // Left and top edges belong to the rectangle, right and bottom do not: 4999 hits and 5000
        // misses. The tolerance has no effect, since 999 misses by one unit even with 100000
        // allowed.
        const Case cases[] = {
            {3000, 3000, 0, true},  {1000, 2000, 0, true},      {4999, 3999, 0, true},  {5000, 3000, 0, false},
            {3000, 4000, 0, false}, {999, 3000, 100000, false}, {3000, 3000, -5, true},
        };
        for (const Case& c : cases)
            EXPECT_EQ(metaFile->HitTest(c.x, c.y, c.tolerance), c.hit) << RectText(rect) << " " << c.x << "," << c.y;
    }
}

// Each value differs from that of a fresh object, so a field dropped in writing or reading changes
// the compared output.
std::unique_ptr<CVoDataMetaFile> RecordSample(const std::string& name = "Logo.emf")
{
    auto metaFile = MakeMetaFile(CRect(1000, 2000, 5000, 4000), name);
    metaFile->SetDataID(1200);
    metaFile->SetLayer(2);
    metaFile->SetAuxValue(9);
    return metaFile;
}

// Order of the record: data ID, layer, left, top, right, bottom, then the name behind a length
// byte and without a terminator, then the auxiliary value. Spelling the bytes out catches a format
// change that writer and reader make together.
const Bytes kSampleRecord = Cat({Int32s({1200, 2, 1000, 2000, 5000, 4000}), Raw({8}), Chars("Logo.emf"), Int32s({9})});

TEST(DataMetaFileTest, RecordHoldsIdsRectangleNameAndAuxValue)
{
    EXPECT_EQ(StoreRecord(*RecordSample()), kSampleRecord);
    const std::string longName(300, 'a');
    // A name too long for the single length byte is announced by 0xFF and a two-byte length, low
    // byte first: 0x2C + 0x01 * 256 = 300.
    EXPECT_EQ(StoreRecord(*RecordSample(longName)),
              Cat({Int32s({1200, 2, 1000, 2000, 5000, 4000}), Raw({0xFF, 0x2C, 0x01}), Chars(longName), Int32s({9})}));

    CVoDataMetaFile read;
    LoadRecord(read, kSampleRecord);
    EXPECT_EQ(read.GetFileName(), "Logo.emf");
    EXPECT_EQ(StoreRecord(read), kSampleRecord);
}

// Coordinates are stored in thousandths of a millimetre and written in millimetres, so 1000
// becomes 1.000000. The sample's data ID and auxiliary value do not appear in the XML.
TEST(DataMetaFileTest, XmlElementHoldsNameRectangleAndLayer)
{
    EXPECT_EQ(WriteXmlText(*RecordSample()),
              "<DataCollection>\n"
              "\t<Metafile>\n"
              "\t\t<FileName>Logo.emf</FileName>\n"
              "\t\t<Rectangle>1.000000,2.000000,5.000000,4.000000</Rectangle>\n"
              "\t\t<Layer>2</Layer>\n"
              "\t</Metafile>\n"
              "</DataCollection>\n");
    // The digits show the precision used: 123456789 / 1000 in single precision is 123456.7890625,
    // printed as .789062, while the top value keeps .789000 as a double. The comparison is on
    // exact text, so a change of type in the writer shows here.
    auto wide = MakeMetaFile(CRect(123456789, 123456789, 123456789, 123456789));
    EXPECT_EQ(WriteXmlText(*wide),
              "<DataCollection>\n"
              "\t<Metafile>\n"
              "\t\t<FileName />\n"
              "\t\t<Rectangle>123456.789062,123456.789000,123456.789062,123456.789062</Rectangle>\n"
              "\t\t<Layer>0</Layer>\n"
              "\t</Metafile>\n"
              "</DataCollection>\n");
}

TEST(DataMetaFileTest, XmlReaderTakesFourRectangleValuesAndSafeNamesOnly)
{
    // The defaults are the values the object has before reading, so a case lists only what its XML
    // must change.
    struct Expected {
        const char* rect = "(7,7)-(8,8)";
        const char* name = "Old.emf";
        int layer = 0;
        int dataId = 0;
        std::vector<std::string> messages = {};
    };
    // Fewer than four numbers leave the rectangle alone, and a fifth is ignored. Huge values stop
    // at the int limits, 0.0015 mm is 1.5 units and becomes 2, and text that is no number counts
    // as 0. A refused name keeps the old one and raises a message, yet the Layer after it is still
    // read.
    const XmlReadCase<Expected> cases[] = {
        {"<Metafile><Rectangle>1,2,5,4</Rectangle></Metafile>", {.rect = "(1000,2000)-(5000,4000)"}},
        {"<Metafile><Rectangle>1,2,3</Rectangle></Metafile>", {}},
        {"<Metafile><Rectangle>1,2,3,4,5</Rectangle></Metafile>", {.rect = "(1000,2000)-(3000,4000)"}},
        {"<Metafile><Rectangle>1e12,-1e12,0.0015,x</Rectangle></Metafile>", {.rect = "(2147483647,-2147483648)-(2,0)"}},
        {"<Metafile><FileName>Logos\\Firm.emf</FileName></Metafile>", {.name = "Logos\\Firm.emf"}},
        {"<Metafile><FileName></FileName></Metafile>", {.name = ""}},
        {"<Metafile><FileName>..\\x.emf</FileName><Layer>2</Layer></Metafile>",
         {.layer = 2, .messages = {RefusedImageName("..\\x.emf")}}},
        {"<Metafile><FileName>/etc/passwd</FileName></Metafile>", {.messages = {RefusedImageName("/etc/passwd")}}},
        {"<Metafile><FileName>C:\\Logo.emf</FileName></Metafile>", {.messages = {RefusedImageName("C:\\Logo.emf")}}},
        {"<Metafile><Color>1,2,3</Color><DataID>1200</DataID></Metafile>",
         {.dataId = 1200, .messages = {UnknownTags("Color")}}},
    };
    for (const auto& c : cases) {
        RecordingPrompt prompts;
        auto metaFile = MakeMetaFile(CRect(7, 7, 8, 8), "Old.emf");
        ASSERT_TRUE(ReadXmlText(*metaFile, c.xml)) << c.xml;
        const Expected& e = c.expected;
        EXPECT_EQ(RectText(metaFile->GetRect()), e.rect) << c.xml;
        EXPECT_EQ(metaFile->GetFileName(), e.name) << c.xml;
        EXPECT_EQ(metaFile->GetLayer(), e.layer) << c.xml;
        EXPECT_EQ(metaFile->GetDataID(), e.dataId) << c.xml;
        EXPECT_EQ(prompts.Texts(), e.messages) << c.xml;
    }
}

// Comparing the text written again covers exactly the fields that the XML carries; the data ID is
// lost on this way, so whole objects would differ.
TEST(DataMetaFileTest, XmlRoundTripKeepsNameAndRectangle)
{
    const std::string xml = WriteXmlText(*RecordSample("Logos\\Firm.emf"));
    XmlDocument document;
    ASSERT_TRUE(document.LoadString(xml));
    CVoDataMetaFile read;
    read.ReadXml(document.GetDocumentElement().GetFirstChild());
    EXPECT_EQ(read.GetFileName(), "Logos\\Firm.emf");
    EXPECT_EQ(RectText(read.GetRect()), "(1000,2000)-(5000,4000)");
    EXPECT_EQ(WriteXmlText(read), xml);
}

// Name and rectangle are set in the sample but get no rows. The single row shows "CVoData" and not
// a type name of its own.
TEST(DataMetaFileTest, PropertyListHoldsOnlyTheObjectGroup)
{
    auto metaFile = RecordSample();
    CVoPropertyList list;
    metaFile->FillPropertyList(list);
    ASSERT_EQ(list.GetPropertyCount(), 1u);
    ASSERT_EQ(list.GetProperty(0)->GetSubItemsCount(), 1u);
    EXPECT_EQ(list.GetProperty(0)->GetSubItem(0)->GetValueText(), "CVoData");
}

TEST(DataMetaFileTest, EditedRowsApplyCommonKeysAndReportOthers)
{
    RecordingPrompt prompts;
    CVoDataMetaFile metaFile;
    EXPECT_TRUE(metaFile.SetProperty(CVoStringProp("Layer", "5", OBJECT_METAFILE, "Layer")));
    EXPECT_EQ(metaFile.GetLayer(), 5);
    EXPECT_TRUE(metaFile.SetProperty(CVoStringProp("DataID", "1200", OBJECT_METAFILE, "DataID")));
    EXPECT_EQ(metaFile.GetDataID(), 1200);
    // A colour row with the key of a non-colour field is refused without a message, while the
    // unknown text key FileName below is refused with one.
    EXPECT_FALSE(metaFile.SetColorProperty(CVoColorProp("Layer", RGB(1, 2, 3), OBJECT_METAFILE, "Layer")));
    EXPECT_EQ(metaFile.GetLayer(), 5);
    EXPECT_TRUE(prompts.Empty());
    EXPECT_FALSE(metaFile.SetProperty(CVoStringProp("FileName", "x.emf", OBJECT_METAFILE, "FileName")));
    EXPECT_EQ(metaFile.GetFileName(), "");
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{NotSettable("FileName")}));
}

}  // namespace
