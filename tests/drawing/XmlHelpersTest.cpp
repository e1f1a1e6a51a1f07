/*
 * Checks the XML helpers from three sides: the text given for a failed load, elements appended to
 * a document, and children or attributes read into string maps. The table-driven tests give each
 * row a fresh XmlDocument, so no row sees the tree of another. LoadRoot parses the input for the
 * reading tests, and the last test sends the output of AppendXmlElement back through
 * ReadXmlChildTexts. Message texts are compared with the string table, but the positions are
 * spelled out in Italian, so the strings must load in that language.
 */
#include "drawing/XmlHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "resources/StringTable.h"

namespace {

// Each way a document fails to load, told in the program's language: its own text, where it
// stopped when that is known, and never the parser's English.
TEST(XmlHelpersTest, EveryLoadFailureHasATextOfItsOwnInTheProgramsLanguage)
{
    struct Case {
        const char* text;
        int nTextId;
        // Start of what follows the message. A row may stop after the line number and leave the
        // column open.
        const char* where;
    };
    // In "<a><b></a>" the parser stops at the "a" of the closing tag: offset 8 counted from zero,
    // hence column 9 counted from one.
    const Case cases[] = {
        {"", IDS_XML_NO_DOCUMENT_ELEMENT, ""},
        {"<!-- solo un commento -->", IDS_XML_NO_DOCUMENT_ELEMENT, ""},
        {"<a><b></a>", IDS_XML_END_ELEMENT_MISMATCH, " (riga 1, colonna 9, posizione 8)"},
        {"<a>\n  <b attr=1/>\n</a>", IDS_XML_BAD_ATTRIBUTE, " (riga 2, "},
        {"<a><!-- x", IDS_XML_BAD_COMMENT, " (riga 1, "},
        {"<a><![CDATA[x</a>", IDS_XML_BAD_CDATA, " (riga 1, "},
        {"<a><? x</a>", IDS_XML_BAD_PROCESSING_INSTRUCTION, " (riga 1, "},
        {"<a></a", IDS_XML_BAD_END_ELEMENT, " (riga 1, "},
        {"<a", IDS_XML_UNRECOGNIZED_TAG, " (riga 1, "},
        {"<a><b/x></a>", IDS_XML_BAD_START_ELEMENT, " (riga 1, "},
        {"<a>\xC3(</a>", IDS_XML_NOT_UTF8, " (riga 1, "},
    };
    std::set<std::string> texts;
    for (const Case& c : cases) {
        XmlDocument document;
        const XmlLoadResult result = document.LoadString(c.text);
        const std::string text = XmlLoadFailureText(result);
        const std::string own = LoadResString(c.nTextId);
        EXPECT_FALSE(own.empty()) << c.text;
        EXPECT_EQ(text.substr(0, own.size()), own) << c.text << ": " << text;
        // Cuts the remainder to the length of where before comparing, so " (riga 1, " matches
        // whatever column comes after it.
        EXPECT_EQ(text.substr(own.size()).substr(0, std::string(c.where).size()), c.where) << c.text << ": " << text;
        // Searching for an empty string succeeds at position 0, so without this guard a result
        // with no description would fail the check.
        if (!result.description.empty())
            EXPECT_EQ(text.find(result.description), std::string::npos) << text;
        // Eleven rows give ten texts, because the empty input and the lone comment share one id.
        // Two ids with the same wording would shrink the set.
        texts.insert(own);
    }
    // Each status its own words.
    EXPECT_EQ(texts.size(), 10u);

    XmlDocument document;
    // The subfolder is not created here, so the path leads nowhere; the folder above it exists and
    // serves for the next case.
    const XmlLoadResult missing =
        document.LoadFile(std::filesystem::temp_directory_path() / "plantora-assente" / "assente.xml");
    EXPECT_EQ(XmlLoadFailureText(missing), LoadResString(IDS_XML_FILE_NOT_FOUND));
    const XmlLoadResult folder = document.LoadFile(std::filesystem::temp_directory_path());
    EXPECT_EQ(XmlLoadFailureText(folder), LoadResString(IDS_XML_NOT_A_FILE));
    // Filled by hand with nothing but a description, which is then passed on unchanged. A result
    // without even that gets the text for an unknown failure.
    XmlLoadResult refused;
    refused.description = "rifiutato dal lettore";
    EXPECT_EQ(XmlLoadFailureText(refused), "rifiutato dal lettore");
    EXPECT_EQ(XmlLoadFailureText(XmlLoadResult{}), LoadResString(IDS_XML_UNKNOWN_FAILURE));
}

using TextMap = std::map<std::string, std::string>;

TEST(XmlHelpersTest, AppendXmlElementAddsTextAndAttributeOnlyWhenGiven)
{
    struct Case {
        const char* text;
        const char* attributeName;
        const char* attributeValue;
        const char* written;
    };
    // The attribute name alone decides whether an attribute is written: an empty value still gives
    // name="", while a value without a name is dropped. Empty text leaves a self-closing tag. In
    // the last row quotes are escaped only inside the attribute, and ">" there stays as it is.
    const Case cases[] = {
        {"", "", "", "<P>\n\t<Line />\n</P>\n"},
        {"1.000000,2.000000", "", "", "<P>\n\t<Line>1.000000,2.000000</Line>\n</P>\n"},
        {"", "name", "Quadro 1", "<P>\n\t<Line name=\"Quadro 1\" />\n</P>\n"},
        {"On", "id", "7", "<P>\n\t<Line id=\"7\">On</Line>\n</P>\n"},
        {"", "", "ignored without a name", "<P>\n\t<Line />\n</P>\n"},
        {"", "name", "", "<P>\n\t<Line name=\"\" />\n</P>\n"},
        {"a < b & \"c\"", "v", "<&>\"", "<P>\n\t<Line v=\"&lt;&amp;>&quot;\">a &lt; b &amp; \"c\"</Line>\n</P>\n"},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        XmlNode parent = doc.AppendElement("P");
        XmlNode element = AppendXmlElement(doc, parent, "Line", c.text, c.attributeName, c.attributeValue);
        EXPECT_EQ(element.GetNodeName(), "Line");
        EXPECT_EQ(element.GetParent(), parent);
        EXPECT_EQ(doc.SaveString(), c.written) << c.text << "|" << c.attributeName;
    }
}

TEST(XmlHelpersTest, AppendXmlElementAppendsAfterTheExistingChildren)
{
    XmlDocument doc;
    // With the document's root node as parent, the new element becomes the document element.
    XmlNode root = AppendXmlElement(doc, doc.GetRoot(), "DataCollection");
    AppendXmlElement(doc, root, "Line");
    AppendXmlElement(doc, root, "Text", "x");
    XmlNode last = AppendXmlElement(doc, root, "Line");
    EXPECT_EQ(doc.GetDocumentElement(), root);
    EXPECT_EQ(root.GetLastChild(), last);
    EXPECT_EQ(root.GetFirstChild().GetNextSibling().GetText(), "x");
}

TEST(XmlHelpersTest, AppendXmlElementRaisesForAMissingOrForeignParentAndBadNames)
{
    XmlDocument doc;
    XmlDocument other;
    // A valid node of another document, to tell a foreign parent apart from a missing one.
    XmlNode foreign = other.AppendElement("Other");
    XmlNode root = doc.AppendElement("Root");

    // Caught by hand because EXPECT_THROW checks only the type, and the error code matters here.
    try {
        AppendXmlElement(doc, XmlNode(), "Line");
        FAIL() << "no exception";
    } catch (const XmlException& e) {
        EXPECT_EQ(e.Code(), XmlErrorCode::Pointer);
    }
    EXPECT_THROW(AppendXmlElement(doc, foreign, "Line"), XmlException);
    EXPECT_FALSE(foreign.HasChildNodes());
    // The space makes the tag name invalid; the call must fail before anything is attached to
    // root.
    EXPECT_THROW(AppendXmlElement(doc, root, "bad tag"), XmlException);
    EXPECT_FALSE(root.HasChildNodes());

    // The element is already in the document when its attribute fails.
    EXPECT_THROW(AppendXmlElement(doc, root, "Line", "t", "bad name", "v"), XmlException);
    // Stops the test here if nothing was added, since the next lines use the first child.
    ASSERT_TRUE(root.HasChildNodes());
    EXPECT_EQ(root.GetFirstChild().GetNodeName(), "Line");
    // The text "t" is absent, so the attribute is set before the text is appended.
    EXPECT_FALSE(root.GetFirstChild().HasChildNodes());
}

// The caller passes in the document that holds the tree. EXPECT is used since ASSERT cannot return
// from a function with a result; after a failed load the test is marked as failed but runs on.
XmlNode LoadRoot(XmlDocument& doc, const char* text)
{
    XmlLoadResult result = doc.LoadString(text);
    EXPECT_TRUE(result.ok) << result.Message();
    return doc.GetDocumentElement();
}

TEST(XmlHelpersTest, ReadXmlChildTextsTakesEveryChildByItsNodeName)
{
    struct Case {
        const char* xml;
        TextMap expected;
    };
    // Keys are node names, so "loose" and "tail" both fall under "#text" and the later one stays.
    // An element's value joins the text of its descendants and skips comments: x, y and z give
    // "xyz". Blanks at both ends are trimmed, as " note " shows.
    const Case cases[] = {
        {"<R><A>1</A><B>2</B></R>", {{"A", "1"}, {"B", "2"}}},
        // A later child of the same name replaces the earlier one.
        {"<R><A>first</A><B>b</B><A>second</A></R>", {{"A", "second"}, {"B", "b"}}},
        {"<R><A>1</A><!-- note --></R>", {{"A", "1"}, {"#comment", "note"}}},
        {"<R>loose<A>1</A>tail</R>", {{"#text", "tail"}, {"A", "1"}}},
        {"<R><A>x<B>y</B><!--c-->z</A></R>", {{"A", "xyz"}}},
        {"<R><A/><B></B></R>", {{"A", ""}, {"B", ""}}},
        {"<R><![CDATA[<raw>]]><?pi data?></R>", {{"#cdata-section", "<raw>"}, {"pi", "data"}}},
        {"<R attr='not read'>\n  <A>\n    indented\n  </A>\n</R>", {{"A", "indented"}}},
        {"<R/>", {}},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        XmlNode root = LoadRoot(doc, c.xml);
        TextMap map;
        ReadXmlChildTexts(root, map);
        EXPECT_EQ(map, c.expected) << c.xml;
    }
}

TEST(XmlHelpersTest, ReadXmlChildTextsAddsToTheMapWithoutClearingIt)
{
    XmlDocument doc;
    TextMap map = {{"Kept", "k"}, {"A", "old"}};
    ReadXmlChildTexts(LoadRoot(doc, "<R><A>new</A></R>"), map);
    EXPECT_EQ(map, (TextMap{{"Kept", "k"}, {"A", "new"}}));

    // An element without children changes nothing, so values from the earlier read remain.
    ReadXmlChildTexts(LoadRoot(doc, "<R/>"), map);
    EXPECT_EQ(map, (TextMap{{"Kept", "k"}, {"A", "new"}}));
}

TEST(XmlHelpersTest, ReadingAMissingNodeRaises)
{
    TextMap map;
    EXPECT_THROW(ReadXmlChildTexts(XmlNode(), map), XmlException);
    EXPECT_THROW(ReadXmlAttributes(XmlNode(), map), XmlException);
    // Neither call may leave entries behind when it raises.
    EXPECT_TRUE(map.empty());
}

TEST(XmlHelpersTest, ReadXmlAttributesCopiesEveryAttribute)
{
    XmlDocument doc;
    // "name" is present beforehand to show that an attribute overwrites an entry, while "Kept"
    // survives. The child's y must not appear, an empty value still gets its entry, and &amp;
    // arrives decoded.
    TextMap map = {{"Kept", "k"}, {"name", "old"}};
    ReadXmlAttributes(
        LoadRoot(doc,
                 "<Properties name='A1' PartSet_Code='' Device_FunctionalLabel='Q&amp;1'><x y='no'/></Properties>"),
        map);
    EXPECT_EQ(map, (TextMap{{"Kept", "k"}, {"name", "A1"}, {"PartSet_Code", ""}, {"Device_FunctionalLabel", "Q&1"}}));
}

TEST(XmlHelpersTest, WrittenElementsReadBackAsChildTexts)
{
    XmlDocument doc;
    XmlNode root = AppendXmlElement(doc, doc.GetRoot(), "Rules");
    AppendXmlElement(doc, root, "RatedCurrent", "16A");
    AppendXmlElement(doc, root, "Description", "Interruttore  magnetotermico");
    AppendXmlElement(doc, root, "Empty");

    // A second document, so that the values pass through the saved text. The line breaks and tabs
    // written between the elements must not come back as a "#text" entry, and the double space
    // inside the description must survive.
    XmlDocument loaded;
    TextMap map;
    ReadXmlChildTexts(LoadRoot(loaded, doc.SaveString().c_str()), map);
    EXPECT_EQ(map, (TextMap{{"RatedCurrent", "16A"}, {"Description", "Interruttore  magnetotermico"}, {"Empty", ""}}));
}

}  // namespace
