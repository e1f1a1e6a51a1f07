/*
 * Tests the XML document classes from building and saving to loading, error reports and the two
 * walks over a tree. XmlDocument owns the nodes and XmlNode is a handle into it; loading reports
 * failure through a result, while saving and wrong building steps throw XmlException. File tests
 * work in the folder made by the XmlFileTest fixture. The later tests flatten a tree into lines of
 * text, once through the node handles as reference and once through XmlElementWalk or
 * XmlChildWalk, and compare the two. They do so for both ways of loading: texts as nodes of their
 * own, or held in their elements.
 */
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <csignal>

#include "support/TestFolder.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder obtained in SetUp, so a test that lists the folder sees its own files
// and nothing left by another.
class XmlFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = FreshTestFolder("xml"); }

    fs::path File(const char* name) const { return m_folder / name; }

    // Binary mode keeps the bytes exactly as given, which the encoding tests depend on. The stream
    // is closed on return, so the file is complete for whoever reads it next.
    static void Write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    // Sorted because a directory is listed in no particular order. Comparing the full list also
    // reveals a temporary file left behind.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

// Node kinds and names of the children of a node, as "name=text" lines.
std::vector<std::string> Describe(XmlNode node)
{
    // Each line starts with the numeric node type, as in "1 Line=...": 1 is an element, 3 a text,
    // 4 a CDATA section, 7 a processing instruction and 8 a comment. Only direct children get a
    // line, but an element's text includes that of its descendants.
    std::vector<std::string> lines;
    for (XmlNode child : node.Children())
        lines.push_back(std::to_string(static_cast<int>(child.GetNodeType())) + " " + child.GetNodeName() + "=" +
                        child.GetText());
    return lines;
}

// Builds one document with every kind of node, in an order that matters at the start: the
// declaration must come before anything else. The texts are awkward on purpose, with markup
// characters, both quotes, multi-byte letters, and a "]]>" inside CDATA, which one section cannot
// hold as it stands.
XmlDocument BuildDrawing()
{
    XmlDocument doc;
    doc.AppendProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
    doc.AppendComment(" generated ");
    XmlNode root = doc.AppendElement("DataCollection");
    root.SetAttribute("DataID", "1000");
    XmlNode line = root.AppendElement("Line");
    line.AppendElement("Start").SetText("1.000000,2.000000");
    line.AppendElement("Text").SetText("Quadro <A> & \"B\" 'C' è €");
    root.AppendComment("a note");
    root.AppendProcessingInstruction("editor", "zoom=2");
    root.AppendElement("Raw").AppendCData("if a < b && c]]>d");
    return doc;
}

TEST_F(XmlFileTest, SavedDrawingStartsWithTheDeclarationAndLoadsBackUnchanged)
{
    XmlDocument doc = BuildDrawing();
    const fs::path path = File("drawing.xml");
    doc.SaveFile(path);

    const std::string bytes = ReadWholeFile(path);
    // rfind with position 0 tests for a prefix without searching the rest. The declaration was
    // given with single quotes and is written with double ones.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << bytes;

    XmlDocument loaded;
    XmlLoadResult result = loaded.LoadFile(path);
    ASSERT_TRUE(result.ok) << result.Message();
    // The text of DataCollection joins the texts of its descendants in document order and leaves
    // out comments and processing instructions.
    EXPECT_EQ(
        Describe(loaded.GetRoot()),
        (std::vector<std::string>{"7 xml=version=\"1.0\" encoding=\"UTF-8\"", "8 #comment=generated",
                                  "1 DataCollection=1.000000,2.000000Quadro <A> & \"B\" 'C' è €if a < b && c]]>d"}));
    XmlNode root = loaded.GetDocumentElement();
    EXPECT_EQ(root.GetAttribute("DataID"), "1000");
    EXPECT_EQ(Describe(root),
              (std::vector<std::string>{"1 Line=1.000000,2.000000Quadro <A> & \"B\" 'C' è €", "8 #comment=a note",
                                        "7 editor=zoom=2", "1 Raw=if a < b && c]]>d"}));
    // CDATA and plain text must stay different kinds of node after loading, or the second save
    // could not reproduce the file.
    EXPECT_EQ(root.FindChildElement("Raw").GetFirstChild().GetNodeName(), "#cdata-section");
    EXPECT_EQ(root.FindChildElement("Line").FindChildElement("Text").GetFirstChild().GetNodeName(), "#text");

    // Saving what was loaded gives the same file again.
    EXPECT_EQ(loaded.SaveString(), bytes);
}

TEST(XmlTest, ParsedNodesCarryTheNamesAndValuesOfTheDom)
{
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadString("<?xml version='1.0'?>\n<!--top-->\n<?style sheet?>\n"
                       "<Root a='1'>\n  <Item>  padded text  </Item>\n  <!--  inner  -->\n"
                       "  <Mixed>one <b>two</b> three</Mixed>\n  <![CDATA[ raw ]]>\n</Root>\n"));
    // The text of Root is joined first and trimmed only at its ends. The two blanks after "padded
    // text" are therefore the ones that ended the Item element.
    EXPECT_EQ(Describe(doc.GetRoot()),
              (std::vector<std::string>{"7 xml=version=\"1.0\"", "8 #comment=top", "7 style=sheet",
                                        "1 Root=padded text  one two three raw"}));
    XmlNode root = doc.GetDocumentElement();
    // Indentation between tags is not a node; text inside elements keeps its inner white space.
    EXPECT_EQ(Describe(root), (std::vector<std::string>{"1 Item=padded text", "8 #comment=inner",
                                                        "1 Mixed=one two three", "4 #cdata-section=raw"}));
    // GetNodeValue returns the text untouched, where GetText trims it.
    EXPECT_EQ(root.FindChildElement("Item").GetFirstChild().GetNodeValue(), "  padded text  ");
    EXPECT_EQ(root.GetLastChild().GetNodeValue(), " raw ");
    EXPECT_EQ(doc.GetRoot().GetNodeName(), "#document");
    EXPECT_EQ(doc.GetRoot().GetNodeType(), XmlNodeType::Document);
    // The document node is the top of the tree, so its parent is a null handle and not an error.
    EXPECT_TRUE(doc.GetRoot().GetParent().IsNull());
}

TEST(XmlTest, EntitiesAndAttributeWhiteSpaceAreResolvedAsTheStandardRequires)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString("<r v='a&#9;b\nc' w=\"&lt;&amp;&quot;\">&#x41;&#232;&gt;</r>"));
    XmlNode root = doc.GetDocumentElement();
    // A literal line break becomes a space, a tab written as a character reference stays a tab.
    EXPECT_EQ(root.GetAttribute("v"), "a\tb c");
    // Entities are resolved in attribute values and in text alike; in the text below, &#x41; is A
    // and &#232; is è.
    EXPECT_EQ(root.GetAttribute("w"), "<&\"");
    EXPECT_EQ(root.GetText(), "Aè>");
    EXPECT_EQ(root.GetAttributes(), (std::vector<XmlAttribute>{{"v", "a\tb c"}, {"w", "<&\""}}));
    // A missing attribute reads as an empty string, so only HasAttribute can tell it from one that
    // is present but empty.
    EXPECT_FALSE(root.HasAttribute("missing"));
    EXPECT_EQ(root.GetAttribute("missing"), "");
}

TEST(XmlTest, TextsSurviveSavingAndLoading)
{
    // Each text is stored both as content and as an attribute. The line break and the tab are the
    // hard ones for attributes: written literally they would load as spaces, so saving has to
    // write them as character references.
    const std::vector<std::string> texts = {"plain",       "a & b < c > d", "quote \" and ' apostrophe",
                                            "line\nbreak", "tab\tinside",   "Ω € è 中",
                                            "]]> in text", "<![CDATA[x]]>"};
    XmlDocument doc;
    XmlNode root = doc.AppendElement("r");
    for (const std::string& text : texts) {
        XmlNode item = root.AppendElement("t");
        item.SetText(text);
        item.SetAttribute("v", text);
    }
    XmlDocument loaded;
    ASSERT_TRUE(loaded.LoadString(doc.SaveString()));
    std::size_t index = 0;
    for (XmlNode item : loaded.GetDocumentElement().Children()) {
        // Must stop the test at once, because a surplus element would index past the end of the
        // texts.
        ASSERT_LT(index, texts.size());
        EXPECT_EQ(item.GetText(), texts[index]) << index;
        EXPECT_EQ(item.GetAttribute("v"), texts[index]) << index;
        ++index;
    }
    // Without this check the loop would pass even if elements were missing.
    EXPECT_EQ(index, texts.size());
}

TEST(XmlTest, LineEndsInTextReadBackAsLineFeeds)
{
    XmlDocument doc;
    // XML has a parser turn both CR LF and a lone CR into LF, so a text with other line ends does
    // not come back byte for byte.
    doc.AppendElement("r").SetText("first\r\nsecond\rthird");
    XmlDocument loaded;
    ASSERT_TRUE(loaded.LoadString(doc.SaveString()));
    EXPECT_EQ(loaded.GetDocumentElement().GetText(), "first\nsecond\nthird");
}

TEST(XmlTest, MalformedTextGivesTheParserDescriptionAndPosition)
{
    struct Case {
        const char* text;
        int line;
        int column;
    };
    // Lines and columns count from 1 and point at the offending character. In "<a><b></a>" column
    // 9 is the name in the closing tag that should have been b; in the second case, column 11 is
    // the 1 that lacks its quotes.
    const Case cases[] = {
        {"<a><b></a>", 1, 9},
        {"<a>\n  <b attr=1/>\n</a>", 2, 11},
        {"<a>\n</b>", 2, 3},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        XmlLoadResult result = doc.LoadString(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_FALSE(result.description.empty()) << c.text;
        EXPECT_EQ(result.line, c.line) << c.text;
        EXPECT_EQ(result.column, c.column) << c.text;
        // The full message must carry both the parser's description and the line, since it is what
        // a user gets to read.
        EXPECT_NE(result.Message().find(result.description), std::string::npos);
        EXPECT_NE(result.Message().find("line " + std::to_string(c.line)), std::string::npos) << result.Message();
        // Nothing half-read is kept.
        EXPECT_FALSE(doc.GetRoot().HasChildNodes()) << c.text;
    }
}

TEST(XmlTest, DocumentsWithoutAnElementDoNotLoad)
{
    // None of these has a root element. The last two are otherwise well formed, so the refusal
    // concerns the missing element and not the syntax.
    for (const char* text : {"", "   ", "<!-- only a comment -->", "<?xml version='1.0'?>"}) {
        XmlDocument doc;
        XmlLoadResult result = doc.LoadString(text);
        EXPECT_FALSE(result.ok) << '"' << text << '"';
        EXPECT_FALSE(result.Message().empty());
    }
}

TEST_F(XmlFileTest, LoadingAMissingOrMalformedFileIsAResult)
{
    XmlDocument doc;
    // A missing file is reported the same way as a malformed one, with a description and without
    // an exception.
    XmlLoadResult missing = doc.LoadFile(File("absent.xml"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.description.empty());

    Write(File("broken.xml"), "<DataCollection>\n<Line>\n</DataCollection>\n");
    XmlLoadResult broken = doc.LoadFile(File("broken.xml"));
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.line, 3);
    // The same document went through both failed loads and must still be empty.
    EXPECT_TRUE(doc.GetDocumentElement().IsNull());
}

TEST_F(XmlFileTest, FilesInOtherEncodingsAreReadAsUtf8AndSavedAsUtf8)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    // The UTF-16 case gives its length because the text is full of zero bytes: a 2-byte order mark
    // and 8 characters of 2 bytes make 18. In the Windows code page, bytes 0x80, 0x93 and 0x94 are
    // the euro sign and the curly quotes, which ISO-8859-1 does not have there.
    const Case cases[] = {
        {"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>perch\xE8</r>", "perchè"},
        {"cp1252.xml", "<?xml version='1.0' encoding='Windows-1252'?>\n<r>\x80 10 perch\xE8 \x93ok\x94</r>",
         "€ 10 perchè “ok”"},
        {"utf16.xml", std::string("\xFF\xFE<\0r\0>\0\xE8\0<\0/\0r\0>\0", 18), "è"},
        {"utf8.xml", "<?xml version='1.0' encoding='UTF-8'?><r>perch\xC3\xA8</r>", "perchè"},
    };
    for (const Case& c : cases) {
        Write(File(c.name), c.bytes);
        XmlDocument doc;
        XmlLoadResult result = doc.LoadFile(File(c.name));
        ASSERT_TRUE(result) << c.name << ": " << result.Message();
        EXPECT_EQ(doc.GetDocumentElement().GetText(), c.text) << c.name;

        // The same bytes are loaded from memory too, so the encoding is found from the content and
        // not only on the path that reads files.
        XmlDocument fromString;
        ASSERT_TRUE(fromString.LoadString(c.bytes)) << c.name;
        EXPECT_EQ(fromString.GetDocumentElement().GetText(), c.text) << c.name;

        // Written back as UTF-8, the declaration must not claim another encoding.
        doc.SaveFile(File(c.name));
        XmlDocument again;
        ASSERT_TRUE(again.LoadFile(File(c.name))) << c.name;
        EXPECT_EQ(again.GetDocumentElement().GetText(), c.text) << c.name;
        const std::string saved = ReadWholeFile(File(c.name));
        // Looks for the numbers in the two old encoding names; a file in UTF-8 that still named
        // one of them would be decoded wrongly at the next load.
        EXPECT_EQ(saved.find("8859"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("1252"), std::string::npos) << saved;
    }
}

TEST(XmlTest, MalformedTextInTheWindowsCodePageIsReportedWhereItIs)
{
    XmlDocument doc;
    XmlLoadResult result = doc.LoadString("<?xml version='1.0' encoding='windows-1252'?>\n<r>\xE8\n<a></r>");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 3);
}

TEST_F(XmlFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    const fs::path path = File("out.xml");
    Write(path, "old content");
    // Sets mode 0640, so that the check below can tell whether saving carries the permissions of
    // the old file over to the new content.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    XmlDocument doc = BuildDrawing();
    doc.SaveFile(path);
    EXPECT_EQ(ReadWholeFile(path), doc.SaveString());
    // The folder holds only the saved file; a helper file left from writing would appear in this
    // list.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.xml"}));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(XmlFileTest, SaveThroughALinkReplacesTheLinkedFile)
{
    const fs::path real = File("real.xml");
    const fs::path link = File("link.xml");
    Write(real, "old");
    // If saving simply renamed a new file onto the path, the link itself would be replaced and the
    // real file would keep its old content.
    fs::create_symlink(real, link);

    XmlDocument doc = BuildDrawing();
    doc.SaveFile(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), doc.SaveString());
}

TEST_F(XmlFileTest, FailedSaveLeavesTheOldFileIntact)
{
    const fs::path path = File("kept.xml");
    const std::string old = "<?xml version=\"1.0\"?>\n<Old/>\n";
    Write(path, old);

    XmlDocument doc;
    // 2000 elements of 40 characters make at least 80000 bytes, far above the 4096 allowed below,
    // so the save cannot finish.
    XmlNode root = doc.AppendElement("Big");
    for (int i = 0; i < 2000; ++i)
        root.AppendElement("Line").SetText("0123456789012345678901234567890123456789");

    // A file-size limit makes the write fail half way, as a full disk would.
    struct sigaction ignore {
    }, previousAction{};
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the save can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previousAction);
    rlimit previousLimit{};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit limit = previousLimit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    // The outcome is only noted here and checked later, so that the limit and the signal handler
    // are restored before any expectation runs.
    bool threw = false;
    std::string message;
    try {
        doc.SaveFile(path);
    } catch (const XmlException& e) {
        threw = true;
        message = e.what();
    }
    // Both settings belong to the whole process, so leaving them in place would break later tests
    // that write files.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_TRUE(threw);
    // The message must name the file, and the checks below require the old content with no partial
    // file beside it.
    EXPECT_NE(message.find("kept.xml"), std::string::npos) << message;
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"kept.xml"}));
}

TEST_F(XmlFileTest, SaveIntoAMissingFolderThrowsAClearError)
{
    XmlDocument doc = BuildDrawing();
    try {
        doc.SaveFile(File("no-such-folder") / "x.xml");
        // Reached only if the save returned normally. FAIL records the failure and leaves the
        // test.
        FAIL() << "no exception";
    } catch (const XmlException& e) {
        EXPECT_NE(std::string(e.what()).find("x.xml"), std::string::npos) << e.what();
    }
}

TEST(XmlTest, OperationsOnAMissingNodeThrowThePointerError)
{
    // A default-constructed handle refers to no node. Reading through it throws just as changing
    // does, so a failed lookup cannot pass for an empty element.
    XmlNode missing;
    // The calls are wrapped in functions so that each runs inside its own try block below; made
    // directly, the first throw would end the test.
    const std::vector<std::function<void()>> calls = {
        [&] { missing.GetNodeName(); }, [&] { missing.GetText(); },          [&] { missing.GetFirstChild(); },
        [&] { missing.Children(); },    [&] { missing.AppendElement("a"); }, [&] { missing.SetAttribute("a", "b"); },
        [&] { missing.SetText("x"); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " did not throw";
        } catch (const XmlException& e) {
            EXPECT_EQ(e.Code(), XmlErrorCode::Pointer) << i;
            EXPECT_STRNE(e.what(), "") << i;
        }
    }
}

// Covers names that break the XML rules, a second root element, text outside the root, children or
// attributes on a text node, and a declaration that is misplaced. "xml" is refused as a target in
// any letter case except for the declaration at the start of the document, and here Root already
// stands there.
TEST(XmlTest, InvalidBuildingStepsThrowAndChangeNothing)
{
    XmlDocument doc;
    XmlNode root = doc.AppendElement("Root");
    XmlNode text = root.AppendText("t");

    const std::vector<std::function<void()>> calls = {
        [&] { root.AppendElement(""); },
        [&] { root.AppendElement("two words"); },
        [&] { root.AppendElement("1st"); },
        [&] { root.AppendElement("a<b"); },
        [&] { root.SetAttribute("bad name", "v"); },
        [&] { doc.AppendElement("Second"); },
        [&] { doc.GetRoot().AppendText("loose"); },
        [&] { text.AppendElement("child"); },
        [&] { text.SetAttribute("a", "b"); },
        [&] { root.AppendProcessingInstruction("xml", "version='1.0'"); },
        [&] { doc.AppendProcessingInstruction("xml", "version='1.0'"); },
        [&] { root.AppendProcessingInstruction("XML", "x"); },
    };
    // The saved text serves as a snapshot. Comparing it after each call shows that a refused step
    // left no half-built node behind, even where the node would have been made before its name was
    // checked.
    const std::string before = doc.SaveString();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_THROW(calls[i](), XmlException) << "call " << i;
        EXPECT_EQ(doc.SaveString(), before) << "call " << i;
    }
}

TEST(XmlTest, TheDeclarationDataMustBePseudoAttributes)
{
    // Each value must be quoted and separated by white space from the next. The cases break this
    // one at a time: nothing at all, no value, no quotes, no closing quote, no gap.
    for (const char* data : {"", "version", "version=1.0", "version='1.0", "version='1.0'encoding='x'"}) {
        XmlDocument doc;
        EXPECT_THROW(doc.AppendProcessingInstruction("xml", data), XmlException) << data;
        EXPECT_FALSE(doc.GetRoot().HasChildNodes()) << data;
    }
    XmlDocument doc;
    // Accepted data is put into one form: the spare blanks go and the quotes become double.
    XmlNode declaration = doc.AppendProcessingInstruction("xml", " version = \"1.0\"  standalone='yes' ");
    EXPECT_EQ(declaration.GetNodeName(), "xml");
    EXPECT_EQ(declaration.GetNodeValue(), "version=\"1.0\" standalone=\"yes\"");
}

TEST(XmlTest, SetTextReplacesTheChildrenOfAnElement)
{
    XmlDocument doc;
    XmlNode root = doc.AppendElement("Root");
    root.AppendElement("a").SetText("1");
    root.AppendComment("c");
    // Removes the element and the comment added above, not just earlier texts, and leaves a single
    // text node.
    root.SetText("only");
    EXPECT_EQ(Describe(root), (std::vector<std::string>{"3 #text=only"}));
    // An empty text adds no node, so the element ends up without children and is saved in its
    // short form.
    root.SetText("");
    EXPECT_FALSE(root.HasChildNodes());
    EXPECT_EQ(doc.SaveString(), "<Root />\n");
}

TEST(XmlTest, AttributesAreSetReplacedAndRemoved)
{
    XmlDocument doc;
    XmlNode root = doc.AppendElement("Root");
    root.SetAttribute("name", "first");
    root.SetAttribute("id", "7");
    // Setting an existing attribute changes its value in place, so "name" stays in front of "id".
    root.SetAttribute("name", "second");
    EXPECT_EQ(root.GetAttributes(), (std::vector<XmlAttribute>{{"name", "second"}, {"id", "7"}}));
    // The return value tells whether there was something to remove, so the second call gives false
    // and does not throw.
    EXPECT_TRUE(root.RemoveAttribute("name"));
    EXPECT_FALSE(root.RemoveAttribute("name"));
    EXPECT_EQ(doc.SaveString(), "<Root id=\"7\" />\n");
}

TEST(XmlTest, NodesOfOneDocumentAreNotOwnedByAnother)
{
    XmlDocument first;
    XmlDocument second;
    XmlNode element = first.AppendElement("a");
    EXPECT_TRUE(first.Owns(element));
    // The document node counts as owned by its document; a null handle, checked last, is owned by
    // none.
    EXPECT_TRUE(first.Owns(first.GetRoot()));
    EXPECT_FALSE(second.Owns(element));
    EXPECT_FALSE(first.Owns(XmlNode()));
}

TEST(XmlTest, DeeplyNestedDocumentsAreWalkedWithoutRecursion)
{
    std::string text;
    // Deep enough that a function calling itself once per level would risk using up the stack,
    // both in the parser and in collecting the text.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(text));
    EXPECT_EQ(doc.GetDocumentElement().GetText(), "x");
}

TEST(XmlTest, ErrorTextsFallBackToTheStandardForms)
{
    struct Case {
        std::uint32_t code;
        const char* systemText;
        const char* expected;
    };
    // A system text wins once its line end is cut, and one that is only a line end counts as
    // empty. Without it, codes from 0x80040200 to 0x8004FFFF print their distance from 0x80040200:
    // 0x8004FFFF gives 0xFDFF, which is 65023. Other codes print in upper-case hex without leading
    // zeros.
    const Case cases[] = {
        {0x80070005u, "Access is denied.\r\n", "Access is denied."},
        {0x80004005u, "Failed\n", "Failed"},
        {0x80040200u, "", "IDispatch error #0"},
        {0x80040205u, "", "IDispatch error #5"},
        {0x8004FFFFu, "", "IDispatch error #65023"},
        {0x800401FFu, "", "Unknown error 0x800401FF"},
        {0x80004003u, "", "Unknown error 0x80004003"},
        {0x0u, "", "Unknown error 0x0"},
        {0xABCu, "\r\n", "Unknown error 0xABC"},
    };
    for (const Case& c : cases) {
        // The codes are written unsigned because those with the top bit set do not fit a signed
        // 32-bit literal; the cast keeps the same bits.
        const auto code = static_cast<std::int32_t>(c.code);
        EXPECT_EQ(FormatXmlErrorText(code, c.systemText), c.expected) << std::hex << c.code;
        // The exception must produce the same text as the free function and keep the code
        // unchanged, sign included.
        XmlException e(code, c.systemText);
        EXPECT_STREQ(e.what(), c.expected);
        EXPECT_EQ(e.Code(), code);
    }
}

TEST(XmlTest, XmlNamesFollowTheNameRule)
{
    // Digits, '-' and '.' are fine inside a name but not as its first character. Letters outside
    // ASCII are accepted, and so is a colon.
    for (const char* good : {"a", "DataCollection", "_x", "ns:tag", "a-b.c_d9", "perché"})
        EXPECT_TRUE(IsXmlName(good)) << good;
    for (const char* bad : {"", "9a", "-a", ".a", "a b", "a>b", "a/b", "a\"", "a=b"})
        EXPECT_FALSE(IsXmlName(bad)) << bad;
}

TEST(XmlTest, AMovedDocumentKeepsItsNodes)
{
    XmlDocument doc;
    XmlNode root = doc.AppendElement("Root");
    // The handle was taken before the move. It must stay valid and refer to the new owner, so that
    // the Child added through it appears in what the new document saves.
    XmlDocument moved = std::move(doc);
    EXPECT_TRUE(moved.Owns(root));
    root.AppendElement("Child");
    EXPECT_EQ(moved.SaveString(), "<Root>\n\t<Child />\n</Root>\n");
}

}  // namespace

// Text that is not valid UTF-8 must be refused and not repaired or guessed at. The position is
// that of the first wrong byte, even when the fault lies in a name, in an attribute or after the
// root element.
TEST(XmlTest, IllFormedUtf8IsRefusedWithItsPosition)
{
    struct Case {
        const char* name;
        std::string bytes;
        int line;
        int column;
    };
    // In the first case "<c v='a'>" fills columns 1 to 9 and "perch" 10 to 14, which puts the bad
    // byte at 15. An overlong form or a surrogate is reported at its first byte.
    const Case cases[] = {
        {"code-page byte in a text", "<r>\n<c v='a'>perch\xE8</c></r>", 2, 15},
        {"code-page byte in an attribute", "<r>\n<c v='\xE9'/></r>", 2, 7},
        {"code-page byte in a name", "<r\xE8/>", 1, 3},
        {"overlong slash", "<r>\xC0\xAF</r>", 1, 4},
        {"encoded surrogate", "<r>\xED\xA0\x80</r>", 1, 4},
        {"truncated at the end", "<r/>\xE2\x82", 1, 5},
        {"declared UTF-8", "<?xml version='1.0' encoding='UTF-8'?><r>\xFF</r>", 1, 42},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        XmlLoadResult result = doc.LoadString(c.bytes);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.description.find("UTF-8"), std::string::npos) << c.name << ": " << result.description;
        EXPECT_EQ(result.line, c.line) << c.name;
        EXPECT_EQ(result.column, c.column) << c.name;
        EXPECT_TRUE(doc.GetDocumentElement().IsNull()) << c.name;
    }
}

TEST(XmlTest, CodePointsBeyondUnicodeInUtf32AreRefused)
{
    // UTF-32 LE with a byte-order mark: "<r>", U+110000, "</r>".
    std::string bytes("\xFF\xFE\0\0", 4);
    // Appends one code point as four bytes, the lowest first: 0x110000 becomes 00 00 11 00.
    const auto put = [&bytes](char32_t cp) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((cp >> (8 * i)) & 0xFF));
    };
    // Looping over a literal also visits its terminating zero. The test on cp skips it, so that no
    // zero character gets into the document.
    for (char32_t cp : U"<r>")
        if (cp)
            put(cp);
    // One past U+10FFFF, the last code point there is. It fits easily into UTF-32 but has no valid
    // UTF-8 form.
    put(0x110000);
    for (char32_t cp : U"</r>")
        if (cp)
            put(cp);
    XmlDocument doc;
    XmlLoadResult result = doc.LoadString(bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.description.find("UTF-8"), std::string::npos) << result.description;
}

namespace {

// What the element walk sees from the start, each element as "name[attribute]=text", taken
// through the node handles one by one as a reference.
void DescribeElements(const XmlNode& node, std::vector<std::string>& out)
{
    // Adds an element before going into its children, which gives document order. The trailing "+"
    // marks an element with child nodes, so that one holding nothing differs from one whose text
    // only trims to nothing. Results are appended, so the caller must pass an empty list.
    if (node.GetNodeType() == XmlNodeType::Element) {
        std::string storage;
        EXPECT_EQ(node.GetTextView(storage), node.GetText()) << node.GetNodeName();
        out.push_back(node.GetNodeName() + "[" + node.GetAttribute("k") + "]=" + node.GetText() +
                      (node.HasChildNodes() ? "+" : ""));
    }
    for (const XmlNode& child : node.Children())
        DescribeElements(child, out);
}

// The same through the walk, which must see the same whether it reads the parser's records
// itself or through the library's accessors.
std::vector<std::string> WalkElements(const XmlNode& start, XmlElementWalk::Reads reads)
{
    std::vector<std::string> out;
    std::string storage;
    for (XmlElementWalk walk(start, reads); !walk.AtEnd(); walk.Next(true)) {
        // The cheap questions of the walk are checked against the full ones: the child test
        // against the node handle, NameIs against comparing the name.
        EXPECT_EQ(walk.HasChildNodes(), walk.Node().HasChildNodes()) << walk.Name();
        EXPECT_EQ(walk.NameIs("B"), walk.Name() == "B") << walk.Name();
        // A missing attribute is shown as an empty one, because the reference uses GetAttribute,
        // which returns an empty string for both. The text is copied at once, since the storage is
        // used again for the next element.
        out.push_back(std::string(walk.Name()) + "[" + std::string(walk.FindAttribute("k").value_or("")) +
                      "]=" + std::string(walk.TextView(storage)) + (walk.HasChildNodes() ? "+" : ""));
    }
    return out;
}

// Runs the walk with both kinds of read and requires equal results, so a caller that checks the
// returned list has checked both.
std::vector<std::string> WalkElements(const XmlNode& start)
{
    std::vector<std::string> direct = WalkElements(start, XmlElementWalk::Reads::Direct);
    EXPECT_EQ(WalkElements(start, XmlElementWalk::Reads::Accessors), direct);
    return direct;
}

// Texts before, between and after children, white space, CDATA, comments, entities.
constexpr const char* kMixedContent =
    "<?xml version='1.0'?><!--top--><?pi data?>"
    "<Root k='r' other='o'><A k='a'>  one  </A><!--c--><?p q?><B><C k=''>two<D/>three</C>"
    "<![CDATA[ cdata ]]></B>tail<E other='e' k='last'/><F><G>  </G></F><H>x &amp; y<I>i</I>z</H>"
    "<J><!--first-->after</J><K><![CDATA[c]]>d</K><L>\r\n l \t</L></Root>";

}  // namespace

TEST(XmlTest, TheElementWalkVisitsTheSubtreeInDocumentOrder)
{
    // The walk reads the parser's records itself where their layout is the checked one; without
    // that it is correct but pays a library call for every field.
    EXPECT_TRUE(XmlElementWalk::DirectRecordReads());

    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadString("<?xml version='1.0'?><!--top--><?pi data?>"
                       "<Root k='r' other='o'><A k='a'>  one  </A><!--c--><?p q?><B><C k=''>two<D/>three</C>"
                       "<![CDATA[ cdata ]]></B>tail<E other='e' k='last'/><F><G>  </G></F></Root>"));
    const XmlNode root = doc.GetDocumentElement();
    std::vector<std::string> expected;
    DescribeElements(root, expected);
    // Eight elements, from Root to G. The fixed count keeps the comparisons below from passing on
    // two empty lists.
    ASSERT_EQ(expected.size(), 8u);
    // From the document node and from its element alike; a subtree's walk stays inside it.
    EXPECT_EQ(WalkElements(doc.GetRoot()), expected);
    EXPECT_EQ(WalkElements(root), expected);
    // B's text joins "two", "three" and " cdata " and is trimmed at the end. The walk must stop
    // after D and not go on to E, which follows B in the document.
    const XmlNode b = root.FindChildElement("B");
    EXPECT_EQ(WalkElements(b), (std::vector<std::string>{"B[]=twothree cdata+", "C[]=twothree+", "D[]="}));
    EXPECT_EQ(WalkElements(root.FindChildElement("E")), (std::vector<std::string>{"E[last]="}));
    // Walks that start at a text node or at a null handle are at their end from the beginning and
    // do not throw.
    EXPECT_TRUE(WalkElements(b.GetFirstChild().GetFirstChild()).empty());  // a text node
    EXPECT_TRUE(WalkElements(XmlNode()).empty());

    // Skipping the children of one element goes on with its next sibling, then climbs out.
    std::vector<std::string> names;
    // Passing false at B leaves out C and D, so the next element is E; the text between B and E is
    // not an element and is passed over.
    for (XmlElementWalk walk(root); !walk.AtEnd(); walk.Next(walk.Name() != "B"))
        names.emplace_back(walk.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "A", "B", "E", "F", "G"}));
}

namespace {

// Each child of every element, as the readers of drawings take it: name and text.
std::vector<std::string> DescribeChildren(const XmlNode& element, bool throughWalk)
{
    // The flag chooses how the children are read; the outer loop over the elements is the same in
    // both cases. A line with the element's name and a colon heads its children, so a child listed
    // under the wrong parent would show up as a difference.
    std::vector<std::string> out;
    std::string storage;
    for (XmlElementWalk elements(element); !elements.AtEnd(); elements.Next(true)) {
        out.push_back(std::string(elements.Name()) + ":");
        if (throughWalk) {
            for (XmlChildWalk child(elements.Node()); !child.AtEnd(); child.Next())
                out.push_back(std::string(child.Name()) + "=" + std::string(child.TextView(storage)));
        } else {
            for (const XmlNode& child : elements.Node().Children())
                out.push_back(std::string(child.GetNodeNameView()) + "=" + std::string(child.GetTextView(storage)));
        }
    }
    return out;
}

}  // namespace

// The child walk gives every child's name and text as the accessors do, and shows a text an
// element holds itself as the text node it was in the file, first among the children.
TEST(XmlTest, TheChildWalkSeesWhatTheAccessorsSee)
{
    // Between them these documents place text before, between and after children, as CDATA, split
    // by a comment, made of entities, and as white space alone.
    const char* const documents[] = {
        kMixedContent,
        "<Line>stray<Start>1,2</Start>  <End> 3,4 </End>tail<!--c--><?Style 0?><![CDATA[5]]></Line>",
        "<DataCollection><Block>in block<Line><Start>1,<!--c-->2</Start></Line></Block><x/></DataCollection>",
        "<a><b>one<c/>two</b><d><![CDATA[ x ]]></d><e>&lt;&#x41;&gt;</e><f>\r\n</f></a>",
    };
    for (const char* text : documents) {
        XmlDocument nodes;
        XmlDocument inElements;
        ASSERT_TRUE(nodes.LoadString(text)) << text;
        ASSERT_TRUE(inElements.LoadString(text, XmlTexts::InElements)) << text;
        // The reference comes from the document whose texts are nodes, read through the accessors.
        // The other document is read only through the walk, which has to show the held texts as if
        // they were nodes.
        const std::vector<std::string> expected = DescribeChildren(nodes.GetDocumentElement(), false);
        EXPECT_EQ(DescribeChildren(nodes.GetDocumentElement(), true), expected) << text;
        EXPECT_EQ(DescribeChildren(inElements.GetDocumentElement(), true), expected) << text;
    }
    XmlDocument line;
    ASSERT_TRUE(line.LoadString("<Line>stray<Start>1,2</Start></Line>", XmlTexts::InElements));
    XmlChildWalk own(line.GetDocumentElement());
    std::string storage;
    EXPECT_EQ(own.Name(), "#text");
    EXPECT_EQ(own.TextView(storage), "stray");
    // No node exists for a text that its element holds, so the handle is null while the name and
    // the text are still available. Code using the walk must not call node methods on such an
    // entry.
    EXPECT_TRUE(own.Node().IsNull());
    own.Next();
    EXPECT_EQ(own.Name(), "Start");
    EXPECT_EQ(own.Node().GetNodeName(), "Start");
    own.Next();
    EXPECT_TRUE(own.AtEnd());
    // Unlike the element walk, which simply ends, the child walk refuses a null node.
    EXPECT_THROW(XmlChildWalk{XmlNode()}, XmlException);
}

TEST(XmlTest, ElementsHoldingTheirTextsReadAsTextNodesDo)
{
    // A document whose elements hold their first text themselves gives every reader of texts the
    // same: GetText, GetTextView, HasChildNodes and the walk, on either kind of read.
    XmlDocument nodes;
    XmlDocument inElements;
    ASSERT_TRUE(nodes.LoadString(kMixedContent));
    ASSERT_TRUE(inElements.LoadString(kMixedContent, XmlTexts::InElements));
    std::vector<std::string> expected;
    DescribeElements(nodes.GetDocumentElement(), expected);
    ASSERT_EQ(expected.size(), 13u);
    EXPECT_EQ(expected[8], "H[]=x & yiz+");
    EXPECT_EQ(expected[10], "J[]=after+");
    EXPECT_EQ(expected[12], "L[]=l+");
    std::vector<std::string> described;
    DescribeElements(inElements.GetDocumentElement(), described);
    EXPECT_EQ(described, expected);
    EXPECT_EQ(WalkElements(nodes.GetRoot()), expected);
    EXPECT_EQ(WalkElements(inElements.GetRoot()), expected);
    EXPECT_EQ(inElements.GetDocumentElement().GetText(), nodes.GetDocumentElement().GetText());

    // The same from a file, and a new text replaces the one the element held.
    const fs::path file = fs::path(PLANTORA_TEST_OUTPUT) / "xml" / "texts-in-elements.xml";
    fs::create_directories(file.parent_path());
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is loaded below.
    std::ofstream(file, std::ios::binary) << kMixedContent;
    XmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFile(file, XmlTexts::InElements));
    // DescribeElements only appends, so the lines from the first document have to go first.
    described.clear();
    DescribeElements(loaded.GetDocumentElement(), described);
    EXPECT_EQ(described, expected);
    XmlNode h = loaded.GetDocumentElement().FindChildElement("H");
    h.SetText("new");
    EXPECT_EQ(h.GetText(), "new");
    XmlNode a = loaded.GetDocumentElement().FindChildElement("A");
    // An empty text must clear the one held in the element too. The attribute k is not a child and
    // stays, so A is saved with it in the short form.
    a.SetText("");
    EXPECT_FALSE(a.HasChildNodes());
    EXPECT_EQ(a.GetText(), "");
    const std::string saved = loaded.SaveString();
    EXPECT_NE(saved.find("<H>new</H>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<A k=\"a\" />"), std::string::npos) << saved;
}
