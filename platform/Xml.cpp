/*
 * Wraps a pugixml document in node handles that behave like a DOM, with loading, saving and two
 * kinds of walk. A load brings the input into a buffer the parser can own, converts a declared
 * windows-1252 text to UTF-8, parses in place, and refuses ill-formed UTF-8. XmlNode is a bare
 * pointer into the tree, so handles are good only while the document keeps that node. The walks
 * read node records directly when a probe shows their layout is as expected, and otherwise use the
 * library's accessors. With XmlTexts::InElements an element's first text sits in the element's own
 * value instead of a child node, so the text methods look in both places.
 */
#include "platform/Xml.h"

#include "platform/AtomicFile.h"
#include "platform/FileException.h"
#include "platform/RegularFile.h"

#include "platform/Codepage.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Comments and processing instructions are kept; text nodes of white space only (the indentation
// between tags) are dropped, as the DOM did when it did not preserve white space.
constexpr unsigned int kParseFlags =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;
// Without the second flag pugixml may put in a declaration of its own; here the output has one
// only if the tree has one.
constexpr unsigned int kFormatFlags = pugi::format_indent | pugi::format_no_declaration;
constexpr const char* kIndent = "\t";

// Both ends belong to the range; the number shown to the user counts from the first.
constexpr std::uint32_t kInterfaceErrorFirst = 0x80040200u;
constexpr std::uint32_t kInterfaceErrorLast = 0x8004FFFFu;

// A pugi::xml_node is its node's pointer and nothing else; converting between the two here, where
// the library would call out to its constructor and accessor, saves two calls on every step of a walk.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*) && std::is_trivially_copyable_v<pugi::xml_node>);
// Neither direction owns or checks anything: a null pointer becomes an empty handle and back.
pugi::xml_node Wrap(pugi::xml_node_struct* node) noexcept { return std::bit_cast<pugi::xml_node>(node); }
pugi::xml_node_struct* Unwrap(pugi::xml_node node) noexcept { return std::bit_cast<pugi::xml_node_struct*>(node); }

// The four characters XML counts as white space; std::isspace would add others and depend on the
// locale.
bool IsXmlSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result points into the caller's bytes and lives no longer than they do. "  a b\n" gives
// first 2 and last 5, so "a b": white space inside is kept.
std::string_view TrimXmlSpaceView(std::string_view text) noexcept
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsXmlSpace(text[first]))
        ++first;
    // The bound is first, not 0, so a text of white space alone ends as an empty view instead of
    // crossing over.
    while (last > first && IsXmlSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string TrimXmlSpace(std::string_view text) { return std::string(TrimXmlSpaceView(text)); }

// Takes an unsigned char because plain char may be signed, and a byte of a UTF-8 sequence would
// then compare below 0x80.
bool IsNameStart(unsigned char c) noexcept
{
    // Bytes from 0x80 up pass without being decoded, so names with letters outside ASCII are
    // accepted; which letters XML allows there is not checked.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) noexcept { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// pugixml reports a failed allocation by an empty handle or a false result, not by an exception;
// callers turn that into this one.
[[noreturn]] void ThrowNoMemory()
{
    throw XmlException(XmlErrorCode::OutOfMemory, "Out of memory while building the XML document");
}

// Called before the tree is touched, so a refused name leaves the document as it was. The second
// argument opens the message, as in "The element name".
void RequireName(std::string_view name, const char* what)
{
    if (!IsXmlName(name))
        throw XmlException(XmlErrorCode::InvalidArgument,
                           std::string(what) + " " + Quoted(name) + " is not a valid XML name");
}

// Comments, processing instructions and the declaration may stand beside the root element, so only
// element children are looked for.
bool HasDocumentElement(pugi::xml_node document) noexcept
{
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return true;
    return false;
}

// The data of a declaration ("version='1.0' encoding='UTF-8'") as name/value pairs.
bool ParsePseudoAttributes(std::string_view data, std::vector<XmlAttribute>& out)
{
    // A false result may leave the pairs read so far in the output; the callers throw the vector
    // away in that case.
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < data.size() && IsXmlSpace(data[i]))
            ++i;
    };
    skipSpace();
    // One round takes a name, '=', and a quoted value, with white space allowed around the '='.
    // version='1.0' encoding="UTF-8" gives two pairs in two rounds.
    while (i < data.size()) {
        std::size_t nameStart = i;
        while (i < data.size() && IsNameChar(static_cast<unsigned char>(data[i])))
            ++i;
        std::string_view name = data.substr(nameStart, i - nameStart);
        // An empty name, as when the data begins with '=' or a quote, fails here too, so a round
        // cannot end without moving forward.
        if (!IsXmlName(name))
            return false;
        skipSpace();
        if (i >= data.size() || data[i] != '=')
            return false;
        ++i;
        skipSpace();
        if (i >= data.size() || (data[i] != '\'' && data[i] != '"'))
            return false;
        char quote = data[i++];
        std::size_t valueStart = i;
        // The value runs to the same quote that opened it, so the other kind may stand inside.
        // Entities are not decoded.
        while (i < data.size() && data[i] != quote)
            ++i;
        if (i >= data.size())
            return false;
        out.push_back({std::string(name), std::string(data.substr(valueStart, i - valueStart))});
        ++i;
        // Two pairs need white space between them: a="1"b="2" is refused at the b.
        if (i < data.size() && !IsXmlSpace(data[i]))
            return false;
        skipSpace();
    }
    // Data that is empty or blank is no declaration.
    return !out.empty();
}

// Turns the declaration's attributes back into the one string a DOM shows as its value, joined by
// single spaces and with double quotes whatever the source used.
std::string DeclarationData(pugi::xml_node declaration)
{
    std::string data;
    for (pugi::xml_attribute attribute : declaration.attributes()) {
        if (!data.empty())
            data += ' ';
        data += attribute.name();
        data += "=\"";
        data += attribute.value();
        data += '"';
    }
    return data;
}

// The text is always written in UTF-8, so a declaration naming another encoding is written as UTF-8.
void PrintDocument(const pugi::xml_document& document, pugi::xml_writer& writer)
{
    // The document's children are printed one by one, so that a declaration can be replaced on its
    // way out.
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_declaration) {
            pugi::xml_attribute encoding = child.attribute("encoding");
            std::string_view name = encoding ? std::string_view(encoding.value()) : std::string_view("UTF-8");
            if (name != "UTF-8" && name != "utf-8") {
                // The document is const and must stay as loaded, so the change is made to a copy
                // in a scratch document. A file read as windows-1252 is thus saved with
                // encoding="UTF-8", matching the bytes written, while the tree still says
                // windows-1252.
                pugi::xml_document scratch;
                pugi::xml_node copy = scratch.append_copy(child);
                if (!copy)
                    ThrowNoMemory();
                copy.attribute("encoding").set_value("UTF-8");
                copy.print(writer, kIndent, kFormatFlags, pugi::encoding_utf8);
                continue;
            }
        }
        child.print(writer, kIndent, kFormatFlags, pugi::encoding_utf8);
    }
}

// pugixml hands over its output in pieces, so write appends rather than assigns.
class StringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// Line and column of a byte offset, counted in the file as it was read.
void LocateOffset(std::string_view text, std::ptrdiff_t offset, int& line, int& column)
{
    // An offset equal to the size is allowed, since an error can lie at the very end. One outside
    // the text leaves line and column as the caller set them.
    if (offset < 0 || static_cast<std::size_t>(offset) > text.size())
        return;
    line = 1;
    std::size_t lineStart = 0;
    // Stops before the offset, so a line feed at the offset itself still belongs to the line it
    // ends.
    for (std::size_t i = 0; i < static_cast<std::size_t>(offset); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(static_cast<std::size_t>(offset) - lineStart) + 1;
}

// There is no default label, so a compiler that warns of unhandled enumerators can point to a
// status a newer pugixml adds; at run time such a value becomes Other.
XmlLoadStatus StatusOf(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_ok:
        return XmlLoadStatus::Ok;
    case pugi::status_file_not_found:
        return XmlLoadStatus::FileNotFound;
    case pugi::status_io_error:
        return XmlLoadStatus::FileNotRead;
    case pugi::status_out_of_memory:
        return XmlLoadStatus::OutOfMemory;
    case pugi::status_internal_error:
        return XmlLoadStatus::InternalError;
    case pugi::status_unrecognized_tag:
        return XmlLoadStatus::UnrecognizedTag;
    case pugi::status_bad_pi:
        return XmlLoadStatus::BadProcessingInstruction;
    case pugi::status_bad_comment:
        return XmlLoadStatus::BadComment;
    case pugi::status_bad_cdata:
        return XmlLoadStatus::BadCdata;
    case pugi::status_bad_doctype:
        return XmlLoadStatus::BadDoctype;
    case pugi::status_bad_pcdata:
        return XmlLoadStatus::BadText;
    case pugi::status_bad_start_element:
        return XmlLoadStatus::BadStartElement;
    case pugi::status_bad_attribute:
        return XmlLoadStatus::BadAttribute;
    case pugi::status_bad_end_element:
        return XmlLoadStatus::BadEndElement;
    case pugi::status_end_element_mismatch:
        return XmlLoadStatus::EndElementMismatch;
    case pugi::status_append_invalid_root:
        return XmlLoadStatus::AppendInvalidRoot;
    case pugi::status_no_document_element:
        return XmlLoadStatus::NoDocumentElement;
    }
    return XmlLoadStatus::Other;
}

// Line and column are not filled in here: the parse result has only an offset, and the text needed
// to count them may already be rewritten.
XmlLoadResult MakeLoadResult(const pugi::xml_parse_result& parsed)
{
    XmlLoadResult result;
    result.ok = static_cast<bool>(parsed);
    result.status = StatusOf(parsed.status);
    if (!result.ok) {
        result.description = parsed.description();
        result.offset = parsed.offset;
    }
    return result;
}

// pugixml knows Latin-1 but not the Windows code page, which files written on Windows declare;
// such files are converted to UTF-8 before parsing.
bool DeclaresWindows1252(std::string_view head)
{
    if (head.substr(0, 5) != "<?xml")
        return false;
    // The head may be cut off inside a long declaration; without the closing mark nothing is
    // concluded from it.
    std::size_t end = head.find("?>");
    if (end == std::string_view::npos)
        return false;
    // Each name of the code page ends so: a declaration without it names another encoding.
    if (head.substr(0, end).find("1252") == std::string_view::npos)
        return false;
    std::vector<XmlAttribute> pseudo;
    // The five characters of "<?xml" are skipped. For "<?xml-stylesheet ...?>" the rest begins
    // with "-stylesheet", which is no XML name, so it is not taken for a declaration.
    if (!ParsePseudoAttributes(head.substr(5, end - 5), pseudo))
        return false;
    for (const XmlAttribute& attribute : pseudo) {
        if (attribute.name != "encoding")
            continue;
        // Encoding names are compared without regard to case: "Windows-1252" becomes
        // "windows-1252" and matches.
        std::string name;
        for (char c : attribute.value)
            name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The first encoding attribute decides; later ones are not looked at.
        return name == "windows-1252" || name == "cp1252" || name == "x-cp1252";
    }
    return false;
}

// Only this many bytes at the start are searched for the declaration; one that closes later is not
// recognised, and the text goes to the parser unconverted.
constexpr std::size_t kDeclarationSniffSize = 512;

}  // namespace

// Prefers the system's text; without one it makes a text from the code. 0x80040205 lies in the
// interface range and gives "IDispatch error #5"; 0x80004005 lies below it and gives "Unknown
// error 0x80004005".
std::string FormatXmlErrorText(std::int32_t code, std::string_view systemText)
{
    // System messages often end in a line break, which would spoil a message built around them. A
    // text of line breaks alone counts as none.
    while (!systemText.empty() && (systemText.back() == '\n' || systemText.back() == '\r'))
        systemText.remove_suffix(1);
    if (!systemText.empty())
        return std::string(systemText);

    // Failure codes are negative as signed numbers; unsigned, they compare with the range and
    // print as their 32 bits.
    const auto value = static_cast<std::uint32_t>(code);
    char digits[16];
    if (value >= kInterfaceErrorFirst && value <= kInterfaceErrorLast) {
        auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int>(value - kInterfaceErrorFirst)).ptr;
        return "IDispatch error #" + std::string(digits, end);
    }
    auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    std::string hex(digits, end);
    // std::to_chars writes hexadecimal letters in lower case; the message shows them in upper
    // case.
    for (char& c : hex)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return "Unknown error 0x" + hex;
}

XmlException::XmlException(std::int32_t code, std::string_view text)
    : std::runtime_error(FormatXmlErrorText(code, text)), m_code(code)
{
}

// Checks bytes, not characters: "_a1" passes, while "1a", "a b" and the empty name do not. Colons
// pass like letters, so a prefix is not looked at separately.
bool IsXmlName(std::string_view name) noexcept
{
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front())))
        return false;
    for (char c : name)
        if (!IsNameChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The node must still be in the tree when this runs, since the step reads its sibling link;
// removing the current child inside a loop needs its successor fetched beforehand.
XmlChildIterator& XmlChildIterator::operator++() noexcept
{
    m_node = Unwrap(Wrap(m_node).next_sibling());
    return *this;
}

// The gate the node methods pass through before touching the tree: an empty handle, such as
// FindChildElement gives for no match, ends in an exception instead of a read through null. A
// handle to a removed node is not noticed here.
pugi::xml_node_struct* XmlNode::Checked() const
{
    if (m_node == nullptr) [[unlikely]]
        throw XmlException(XmlErrorCode::Pointer, "The XML node does not exist");
    return m_node;
}

// pugixml keeps the XML declaration as a type of its own; it is shown as a processing instruction,
// in step with the name "xml" that GetNodeNameView gives it.
XmlNodeType XmlNode::GetNodeType() const
{
    switch (Wrap(Checked()).type()) {
    case pugi::node_document:
        return XmlNodeType::Document;
    case pugi::node_element:
        return XmlNodeType::Element;
    case pugi::node_pcdata:
        return XmlNodeType::Text;
    case pugi::node_cdata:
        return XmlNodeType::CData;
    case pugi::node_comment:
        return XmlNodeType::Comment;
    case pugi::node_pi:
    case pugi::node_declaration:
        return XmlNodeType::ProcessingInstruction;
    default:
        return XmlNodeType::Other;
    }
}

std::string XmlNode::GetNodeName() const { return std::string(GetNodeNameView()); }

// The view points to a literal or into the document's memory, so a real name lasts only until the
// node is renamed or removed, or the document is reset. GetNodeName makes a copy.
std::string_view XmlNode::GetNodeNameView() const
{
    pugi::xml_node node = Wrap(Checked());
    switch (node.type()) {
    case pugi::node_document:
        return "#document";
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    case pugi::node_comment:
        return "#comment";
    case pugi::node_declaration:
        return "xml";
    default:
        return node.name();
    }
}

// An element has no value here, even when it holds its first text itself; GetText is the way to
// that.
std::string XmlNode::GetNodeValue() const
{
    pugi::xml_node node = Wrap(Checked());
    switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        return node.value();
    case pugi::node_declaration:
        return DeclarationData(node);
    default:
        return {};
    }
}

std::string XmlNode::GetText() const
{
    // Other nodes than elements and the document have no descendants, so their own value, trimmed,
    // is the whole text.
    pugi::xml_node node = Wrap(Checked());
    if (node.type() != pugi::node_element && node.type() != pugi::node_document)
        return TrimXmlSpace(GetNodeValue());

    // Walked without recursion, so that a deeply nested file cannot exhaust the stack. An
    // element's own text comes before its children's.
    std::string text = node.value();
    // Goes down to the first child, else across to the next sibling, else up until a parent has
    // one. "<a>one <b>two</b></a>" gives "one two". Comments and processing instructions add
    // nothing.
    pugi::xml_node current = node.first_child();
    while (current) {
        const pugi::xml_node_type type = current.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata || type == pugi::node_element)
            text += current.value();
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        // Climbs out of finished subtrees. The test against the start node comes first, so that
        // the walk does not go on into the start's own siblings.
        while (current != node && !current.next_sibling())
            current = current.parent();
        if (current == node)
            break;
        current = current.next_sibling();
    }
    return TrimXmlSpace(text);
}

// Gives the text of GetText without copying where a single stored string holds it. The result
// points into the document or into storage, so both must stay unchanged while it is used; storage
// is written only when the text had to be composed.
std::string_view XmlNode::GetTextView(std::string& storage) const
{
    pugi::xml_node node = Wrap(Checked());
    if (node.type() == pugi::node_element) {
        const pugi::xml_node child = node.first_child();
        const bool ownText = *node.value() != '\0';
        // The element holds its text itself and has no child to add to it.
        if (Unwrap(child) == nullptr && ownText)
            return TrimXmlSpaceView(node.value());
        // The text is one child node and the element holds none itself. A second child of whatever
        // type sends the call to GetText, even a comment that would add nothing.
        if (Unwrap(child) != nullptr && !ownText && Unwrap(child.next_sibling()) == nullptr &&
            (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata))
            return TrimXmlSpaceView(child.value());
    }
    storage = GetText();
    return storage;
}

// On an element this replaces the whole content, child elements included. The text must not be a
// view into that element, as from GetTextView: the old content is released before the new text is
// copied.
void XmlNode::SetText(std::string_view text)
{
    pugi::xml_node node = Wrap(Checked());
    switch (node.type()) {
    case pugi::node_element: {
        while (pugi::xml_node child = node.first_child())
            node.remove_child(child);
        // A text the element holds itself goes with its children.
        if (*node.value() != '\0' && !node.text().set(""))
            ThrowNoMemory();
        // An empty text leaves the element without children rather than with an empty text node.
        if (!text.empty()) {
            pugi::xml_node child = node.append_child(pugi::node_pcdata);
            if (!child || !child.set_value(text.data(), text.size()))
                ThrowNoMemory();
        }
        return;
    }
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        if (!node.set_value(text.data(), text.size()))
            ThrowNoMemory();
        return;
    // The document and the XML declaration end here; the declaration's value is made of attributes
    // and cannot be set as a string.
    default:
        throw XmlException(XmlErrorCode::InvalidArgument, "This XML node cannot take a text");
    }
}

// The four moves below give an empty handle at the edge of the tree; only calling them on an empty
// handle throws.
XmlNode XmlNode::GetParent() const { return XmlNode(Unwrap(Wrap(Checked()).parent())); }
XmlNode XmlNode::GetFirstChild() const { return XmlNode(Unwrap(Wrap(Checked()).first_child())); }
XmlNode XmlNode::GetLastChild() const { return XmlNode(Unwrap(Wrap(Checked()).last_child())); }
XmlNode XmlNode::GetNextSibling() const { return XmlNode(Unwrap(Wrap(Checked()).next_sibling())); }
// A text held by the element counts as a child, though no node stands for it. So this can be true
// where GetFirstChild gives an empty handle.
bool XmlNode::HasChildNodes() const
{
    const pugi::xml_node node = Wrap(Checked());
    return Unwrap(node.first_child()) != nullptr || (node.type() == pugi::node_element && *node.value() != '\0');
}
XmlChildRange XmlNode::Children() const { return XmlChildRange(Unwrap(Wrap(Checked()).first_child())); }

// Looks at direct children only and gives the first match in document order, or an empty handle.
// The name is compared byte for byte, prefix included.
XmlNode XmlNode::FindChildElement(std::string_view name) const
{
    for (pugi::xml_node child = Wrap(Checked()).first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && name == child.name())
            return XmlNode(child.internal_object());
    return XmlNode();
}

namespace {

// An attribute handle is one pointer too; tested for null without the library's call.
static_assert(sizeof(pugi::xml_attribute) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_attribute>);
bool Present(pugi::xml_attribute attribute) noexcept { return std::bit_cast<void*>(attribute) != nullptr; }

// Compares by string_view because the caller's name need not end in a null character, as the
// library's own lookup would need.
pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name)
{
    // A declaration has attributes in pugixml, but here they are its value, so HasAttribute and
    // GetAttribute find none on it.
    if (node.type() != pugi::node_element)
        return {};
    for (pugi::xml_attribute attribute = node.first_attribute(); Present(attribute);
         attribute = attribute.next_attribute())
        if (name == attribute.name())
            return attribute;
    return {};
}

}  // namespace

namespace {

namespace record = xml_detail::record;
// The element test on a raw record compares with the constant of the record description, which
// must therefore be the library's number.
static_assert(record::kElementType == pugi::node_element);

// Whether the record's text field is what the accessor gives, which stands in "" for none.
bool SameText(const void* object, std::size_t index, const char* given) noexcept
{
    const char* held = record::Word<const char*>(object, index);
    // Compares addresses, not characters: the field must hold the very pointer the accessor
    // returned, since an equal text elsewhere would prove nothing about the layout.
    return held == given || (held == nullptr && *given == '\0');
}

// Compares each field the direct reads use with what the library's accessor gives, for the node,
// its attributes and its whole subtree. It recurses, which is harmless on the small fixed probe
// but not meant for documents from files.
bool RecordsMatch(pugi::xml_node node)
{
    const void* object = Unwrap(node);
    if (static_cast<pugi::xml_node_type>(record::Word<std::uintptr_t>(object, record::kHeader) & record::kTypeMask) !=
            node.type() ||
        !SameText(object, record::kName, node.name()) || !SameText(object, record::kValue, node.value()) ||
        record::Word<void*>(object, record::kParent) != Unwrap(node.parent()) ||
        record::Word<void*>(object, record::kFirstChild) != Unwrap(node.first_child()) ||
        record::Word<void*>(object, record::kNextSibling) != Unwrap(node.next_sibling()) ||
        record::Word<void*>(object, record::kFirstAttribute) != std::bit_cast<void*>(node.first_attribute()))
        return false;
    for (pugi::xml_attribute attribute = node.first_attribute(); Present(attribute);
         attribute = attribute.next_attribute()) {
        const void* held = std::bit_cast<void*>(attribute);
        if (!SameText(held, record::kName, attribute.name()) || !SameText(held, record::kValue, attribute.value()) ||
            record::Word<void*>(held, record::kNextAttribute) != std::bit_cast<void*>(attribute.next_attribute()))
            return false;
    }
    for (pugi::xml_node child = node.first_child(); Unwrap(child) != nullptr; child = child.next_sibling())
        if (!RecordsMatch(child))
            return false;
    return true;
}

// Checked once a run, on a document with every kind of node the parser keeps.
bool RecordLayoutMatches()
{
    // A static local is initialised once, also when several threads arrive together. If the probe
    // does not parse or one field differs, the answer is false and the walks use the accessors.
    static const bool matches = [] {
        // The root has two attributes and several children, so that the links to the next
        // attribute and next sibling are tested with real targets as well as with null.
        static const char probe[] =
            "<?xml version=\"1.0\"?><!--c--><r a=\"1\" b=\"2\"><e x=\"y\">t</e>"
            "<![CDATA[d]]><?p q?>u<f/></r>";
        pugi::xml_document document;
        return document.load_buffer(probe, sizeof probe - 1, kParseFlags, pugi::encoding_utf8) &&
               RecordsMatch(document);
    }();
    return matches;
}

// The fields the element walk reads, straight from the records when their layout matched.
struct RecordReader {
    // The default asks the probe; the walks pass their stored flag instead, and false forces the
    // accessors.
    bool direct = RecordLayoutMatches();

    pugi::xml_node_type Type(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? static_cast<pugi::xml_node_type>(record::Word<std::uintptr_t>(node, record::kHeader) &
                                                         record::kTypeMask)
                      : Wrap(node).type();
    }
    bool IsElement(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? record::DirectReads::IsElement(node) : Wrap(node).type() == pugi::node_element;
    }
    const char* Name(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? record::DirectReads::Name(node) : Wrap(node).name();
    }
    const char* Value(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? record::DirectReads::Value(node) : Wrap(node).value();
    }
    pugi::xml_node_struct* Parent(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? record::DirectReads::Parent(node) : Unwrap(Wrap(node).parent());
    }
    pugi::xml_node_struct* FirstChild(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? record::DirectReads::FirstChild(node) : Unwrap(Wrap(node).first_child());
    }
    pugi::xml_node_struct* NextSibling(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? record::DirectReads::NextSibling(node) : Unwrap(Wrap(node).next_sibling());
    }
    const void* FirstAttribute(pugi::xml_node_struct* node) const noexcept
    {
        return direct ? record::DirectReads::FirstAttribute(node)
                      : std::bit_cast<const void*>(Wrap(node).first_attribute());
    }
    // The value of the attribute of that name in the chain from the first, null when none has it.
    const char* AttributeValue(const void* first, std::string_view name) const
    {
        // The pointer passed in is the attribute handle's own bits, so it can be turned back into
        // a handle and followed with the library's calls.
        if (!direct) {
            for (pugi::xml_attribute attribute = std::bit_cast<pugi::xml_attribute>(first); Present(attribute);
                 attribute = attribute.next_attribute())
                if (name == attribute.name())
                    return attribute.value();
            return nullptr;
        }
        for (const void* attribute = first; attribute != nullptr;
             attribute = record::Word<const void*>(attribute, record::kNextAttribute))
            if (name == record::Text(attribute, record::kName))
                return record::Text(attribute, record::kValue);
        return nullptr;
    }
};

}  // namespace

XmlElementWalk::XmlElementWalk(XmlNode start) : XmlElementWalk(start, Reads::Direct) {}

// Direct reads need both the caller's wish and a matching layout; asking for them never overrides
// the probe.
XmlElementWalk::XmlElementWalk(XmlNode start, Reads reads)
    : m_start(start.Handle()), m_direct(reads == Reads::Direct && RecordLayoutMatches())
{
    // An empty start makes a walk that is over at once, not an exception.
    if (m_start == nullptr)
        return;
    // A start element is itself the first stop of the walk. The reader's type is chosen here so
    // that Arrive need not ask for each field.
    if (Wrap(m_start).type() == pugi::node_element) {
        if (m_direct)
            Arrive(m_start, record::DirectReads{});
        else
            Arrive(m_start, RecordReader{false});
        return;
    }
    // Only the document node has children without being an element: the walk starts below it.
    m_node = m_start;
    // Set by hand because Arrive is not run for the document; Next then has a child to descend to.
    m_firstChild = Unwrap(Wrap(m_start).first_child());
    Next(true);
}

// The walk on the library's accessors, apart, so that the direct step in line needs no more.
bool XmlElementWalk::NextOnAccessors(bool descend) { return Step(descend, RecordReader{false}); }

std::string_view XmlElementWalk::TextViewOfChildren(std::string& storage) const
{
    // Once the walk is past its end there is no element; this throws the same error as an empty
    // node handle.
    if (m_node == nullptr)
        throw XmlException(XmlErrorCode::Pointer, "The XML node does not exist");
    const RecordReader read{m_direct};
    // The first child is used without a test for null, so this is meant for an element that has
    // children. A lone text or CDATA child is viewed in place; other content is composed into
    // storage by GetText.
    if (*m_ownText == '\0' && read.NextSibling(m_firstChild) == nullptr) {
        const pugi::xml_node_type type = read.Type(m_firstChild);
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            return TrimXmlSpaceView(read.Value(m_firstChild));
    }
    storage = XmlNode(m_node).GetText();
    return storage;
}

// An attribute that is present but empty gives an empty view, and a missing one gives nullopt, a
// difference GetAttribute does not show. The view points into the document.
std::optional<std::string_view> XmlElementWalk::FindAttributeValue(std::string_view name) const
{
    const char* value = RecordReader{m_direct}.AttributeValue(m_firstAttribute, name);
    if (value == nullptr)
        return std::nullopt;
    return std::string_view(value);
}

bool XmlElementWalk::DirectRecordReads() noexcept { return RecordLayoutMatches(); }

XmlChildWalk::XmlChildWalk(XmlNode parent) : m_direct(RecordLayoutMatches())
{
    // An empty handle throws here, as Children() does.
    const bool element = parent.GetNodeType() == XmlNodeType::Element;
    const RecordReader read{m_direct};
    pugi::xml_node_struct* node = parent.Handle();
    m_first = read.FirstChild(node);
    // A text held by the element is shown as a first "#text" stop, as if it were a node. With
    // XmlTexts::InElements the children of "<a>x<b/></a>" are thus "#text" with "x", then "b", the
    // same as with texts in nodes of their own.
    if (element && *read.Value(node) != '\0') {
        m_atOwnText = true;
        m_plainText = true;
        m_name = "#text";
        m_value = read.Value(node);
        return;
    }
    Arrive(m_first);
}

void XmlChildWalk::Next()
{
    // The held text has no node to take a sibling from, so the step after it goes to the first
    // child saved by the constructor.
    if (m_atOwnText) {
        m_atOwnText = false;
        Arrive(m_first);
    } else if (m_node != nullptr) {
        // Past the last child the node is null, and further calls change nothing.
        Arrive(RecordReader{m_direct}.NextSibling(m_node));
    }
}

namespace {

// What the child walk shows of a node: GetNodeNameView's name, and the value that is the node's
// text trimmed where GetTextView gives just that (null where it composes the text). Compiled for
// each kind of read, so that no read asks which it is.
template <bool Direct>
[[gnu::always_inline]] inline const char* DescribeChild(pugi::xml_node_struct* node, std::string_view& name)
{
    // The flag is a compile-time constant here, so the choice inside each read can be folded away.
    const RecordReader read{Direct};
    switch (read.Type(node)) {
    case pugi::node_element: {
        name = read.Name(node);
        // An element without children, or one whose only child is a text, as most are.
        pugi::xml_node_struct* first = read.FirstChild(node);
        // An element with no children gives its own value, which is "" for an empty one. That is
        // not null, so it still counts as plain text.
        if (first == nullptr)
            return read.Value(node);
        if (*read.Value(node) == '\0' && read.NextSibling(first) == nullptr) {
            const pugi::xml_node_type type = read.Type(first);
            if (type == pugi::node_pcdata || type == pugi::node_cdata)
                return read.Value(first);
        }
        // Several children, or one beside a held text: no single stored string is the text, and
        // the caller has to compose it.
        return nullptr;
    }
    case pugi::node_pcdata:
        name = "#text";
        return read.Value(node);
    case pugi::node_cdata:
        name = "#cdata-section";
        return read.Value(node);
    case pugi::node_comment:
        name = "#comment";
        return read.Value(node);
    case pugi::node_pi:
        name = read.Name(node);
        return read.Value(node);
    default:
        // The XML declaration comes this way: its name is "xml", and null sends the caller to
        // GetTextView, which builds the value from the attributes.
        name = XmlNode(node).GetNodeNameView();
        return nullptr;
    }
}

}  // namespace

void XmlChildWalk::Arrive(pugi::xml_node_struct* node)
{
    m_node = node;
    // The end of the walk has an empty name and value, so nothing of the last child shows through.
    if (node == nullptr) {
        m_name = {};
        m_value = "";
        m_plainText = false;
        return;
    }
    const char* value = m_direct ? DescribeChild<true>(node, m_name) : DescribeChild<false>(node, m_name);
    // Null means only that the text must be composed; m_value still gets "" so that it can be read
    // as a string.
    m_plainText = value != nullptr;
    m_value = m_plainText ? value : "";
}

std::string_view XmlChildWalk::TextViewOfChildren(std::string& storage) const
{
    return XmlNode(m_node).GetTextView(storage);
}

bool XmlNode::HasAttribute(std::string_view name) const { return Present(FindAttribute(Wrap(Checked()), name)); }

// A missing attribute and an empty one both give an empty string; HasAttribute tells them apart.
std::string XmlNode::GetAttribute(std::string_view name) const
{
    pugi::xml_attribute attribute = FindAttribute(Wrap(Checked()), name);
    return Present(attribute) ? std::string(attribute.value()) : std::string();
}

// The pairs are copies in document order, so they outlive changes to the node. A node that is no
// element gives an empty list.
std::vector<XmlAttribute> XmlNode::GetAttributes() const
{
    pugi::xml_node node = Wrap(Checked());
    std::vector<XmlAttribute> attributes;
    if (node.type() != pugi::node_element)
        return attributes;
    for (pugi::xml_attribute attribute : node.attributes())
        attributes.push_back({attribute.name(), attribute.value()});
    return attributes;
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value)
{
    pugi::xml_node node = Wrap(Checked());
    if (node.type() != pugi::node_element)
        throw XmlException(XmlErrorCode::InvalidArgument, "Only an XML element can have attributes");
    RequireName(name, "The attribute name");
    // An existing attribute gets the new value and keeps its place; only a missing one is
    // appended, so no name is added twice.
    pugi::xml_attribute attribute = FindAttribute(node, name);
    if (!attribute) {
        // The library wants a name ended by a null character, which a string_view does not
        // promise.
        attribute = node.append_attribute(std::string(name).c_str());
        if (!attribute)
            ThrowNoMemory();
    }
    if (!attribute.set_value(value.data(), value.size()))
        ThrowNoMemory();
}

// False means there was nothing to remove, which is no error.
bool XmlNode::RemoveAttribute(std::string_view name)
{
    pugi::xml_node node = Wrap(Checked());
    pugi::xml_attribute attribute = FindAttribute(node, name);
    return attribute && node.remove_attribute(attribute);
}

namespace {

// Guards the document's shape before appending: only elements and the document take children, and
// the document takes neither text nor CDATA nor a second root element. Comments and processing
// instructions pass in both.
pugi::xml_node AppendChecked(pugi::xml_node parent, pugi::xml_node_type type)
{
    const bool document = parent.type() == pugi::node_document;
    if (parent.type() != pugi::node_element && !document)
        throw XmlException(XmlErrorCode::InvalidArgument, "This XML node cannot have children");
    if (document) {
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            throw XmlException(XmlErrorCode::InvalidArgument, "Text cannot stand outside the root element");
        if (type == pugi::node_element && HasDocumentElement(parent))
            throw XmlException(XmlErrorCode::InvalidArgument, "An XML document has only one root element");
    }
    pugi::xml_node child = parent.append_child(type);
    if (!child)
        ThrowNoMemory();
    return child;
}

// A text, CDATA or comment node with its text.
pugi::xml_node AppendValueNode(pugi::xml_node parent, pugi::xml_node_type type, std::string_view text)
{
    pugi::xml_node child = AppendChecked(parent, type);
    if (!child.set_value(text.data(), text.size()))
        ThrowNoMemory();
    return child;
}

}  // namespace

XmlNode XmlNode::AppendElement(std::string_view name)
{
    pugi::xml_node parent = Wrap(Checked());
    RequireName(name, "The element name");
    pugi::xml_node child = AppendChecked(parent, pugi::node_element);
    // The node must exist before it can be named. If naming fails it is taken out again, so no
    // element without a name stays in the tree.
    if (!child.set_name(std::string(name).c_str())) {
        parent.remove_child(child);
        ThrowNoMemory();
    }
    return XmlNode(child.internal_object());
}

XmlNode XmlNode::AppendText(std::string_view text)
{
    return XmlNode(AppendValueNode(Wrap(Checked()), pugi::node_pcdata, text).internal_object());
}

XmlNode XmlNode::AppendCData(std::string_view text)
{
    return XmlNode(AppendValueNode(Wrap(Checked()), pugi::node_cdata, text).internal_object());
}

XmlNode XmlNode::AppendComment(std::string_view text)
{
    return XmlNode(AppendValueNode(Wrap(Checked()), pugi::node_comment, text).internal_object());
}

XmlNode XmlNode::AppendProcessingInstruction(std::string_view target, std::string_view data)
{
    pugi::xml_node parent = Wrap(Checked());
    RequireName(target, "The processing-instruction target");
    // This exact target makes a declaration node, with its data split into attributes. It must be
    // tested before the reserved names below, which would refuse it.
    if (target == "xml") {
        // XML allows the declaration only as the very first thing, so a document that has even a
        // comment already is refused.
        if (parent.type() != pugi::node_document || parent.first_child())
            throw XmlException(XmlErrorCode::InvalidArgument,
                               "The XML declaration can stand only at the start of the document");
        std::vector<XmlAttribute> pseudo;
        if (!ParsePseudoAttributes(data, pseudo))
            throw XmlException(XmlErrorCode::InvalidArgument, "The XML declaration " + Quoted(data) + " is not valid");
        pugi::xml_node declaration = parent.append_child(pugi::node_declaration);
        if (!declaration)
            ThrowNoMemory();
        for (const XmlAttribute& attribute : pseudo)
            if (!declaration.append_attribute(attribute.name.c_str()).set_value(attribute.value.c_str())) {
                parent.remove_child(declaration);
                ThrowNoMemory();
            }
        return XmlNode(declaration.internal_object());
    }
    // Setting bit 0x20 turns 'X' (0x58) into 'x' (0x78), so "XML" and "Xml" are caught here; plain
    // "xml" has already returned above.
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
        throw XmlException(XmlErrorCode::InvalidArgument, "The target " + Quoted(target) + " is reserved");
    pugi::xml_node child = AppendChecked(parent, pugi::node_pi);
    // Both the name and the data must be stored, or the half-made node is removed before the
    // exception.
    if (!child.set_name(std::string(target).c_str()) || !child.set_value(data.data(), data.size())) {
        parent.remove_child(child);
        ThrowNoMemory();
    }
    return XmlNode(child.internal_object());
}

// Only a direct child is accepted; a grandchild or a node of another document throws. Afterwards
// the handle passed in, and handles to nodes below it, must not be used.
void XmlNode::RemoveChild(XmlNode child)
{
    pugi::xml_node parent = Wrap(Checked());
    if (child.IsNull() || Wrap(child.m_node).parent() != parent)
        throw XmlException(XmlErrorCode::InvalidArgument, "The node is not a child of this XML node");
    parent.remove_child(Wrap(child.m_node));
}

std::string XmlLoadResult::Message() const
{
    if (ok)
        return {};
    std::string text = description;
    if (line > 0) {
        text += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ", offset " +
                std::to_string(offset) + ")";
    }
    return text;
}

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
// The destructor and moves are defined here, where pugixml's header is included, because
// unique_ptr needs the complete type to delete it.
XmlDocument::~XmlDocument() = default;
// A move hands over the pointer, so node handles stay good and belong to the target. The source is
// left with a null m_doc, which the other members allow for.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

namespace {

constexpr const char* kNotUtf8 = "The file is not valid UTF-8 and declares no other encoding";

bool TreeIsValidUtf8(const pugi::xml_document& doc)
{
    // The nodes still to visit are kept in a vector, not on the call stack, so deep nesting in a
    // file costs heap memory only.
    std::vector<pugi::xml_node> pending{doc};
    while (!pending.empty()) {
        pugi::xml_node node = pending.back();
        pending.pop_back();
        if (FindInvalidUtf8(node.name()) >= 0 || FindInvalidUtf8(node.value()) >= 0)
            return false;
        for (pugi::xml_attribute attribute : node.attributes())
            if (FindInvalidUtf8(attribute.name()) >= 0 || FindInvalidUtf8(attribute.value()) >= 0)
                return false;
        for (pugi::xml_node child : node.children())
            pending.push_back(child);
    }
    return true;
}

// A buffer the parser can take over, allocated as the parser frees it.
char* AllocateParserBuffer(std::size_t size)
{
    // One byte more, so that an empty input still has a buffer to hand over.
    return static_cast<char*>(pugi::get_memory_allocation_function()(size + 1));
}

// Resets the document first, so that after a failed load no content of an earlier one is left to
// be taken for the new.
XmlLoadResult LoadFailure(pugi::xml_document& doc, XmlLoadStatus status, const char* description)
{
    doc.reset();
    XmlLoadResult result;
    result.status = status;
    result.description = description;
    return result;
}

// Parses the buffer where it stands, so the input is held once; the document owns the buffer from
// here on, also when parsing fails. An error of the parser leaves line and column for the caller,
// which alone still has the text as it was read.
XmlLoadResult ParseOwnedBuffer(pugi::xml_document& doc, char* buffer, std::size_t size, pugi::xml_encoding encoding,
                               XmlTexts texts, bool& locateParseError)
{
    locateParseError = false;
    // A failed allocation in ParseText arrives here as null, so it is reported in one place.
    if (buffer == nullptr)
        return LoadFailure(doc, XmlLoadStatus::OutOfMemory, "Out of memory");
    // The parser rewrites the buffer in place, so UTF-8 is checked, and its error located, first.
    const std::string_view text(buffer, size);
    const std::ptrdiff_t invalid = FindInvalidUtf8(text);
    int invalidLine = 0;
    int invalidColumn = 0;
    if (invalid >= 0)
        LocateOffset(text, invalid, invalidLine, invalidColumn);
    // With this flag the first text of an element goes into the element's value, which saves a
    // node for each; later texts still become nodes.
    const unsigned int flags = kParseFlags | (texts == XmlTexts::InElements ? pugi::parse_embed_pcdata : 0u);
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace_own(buffer, size, flags, encoding);
    XmlLoadResult result = MakeLoadResult(parsed);
    // The encoding is what the parser settled on, not what was asked for. The byte check above
    // says nothing about a UTF-16 input, so its result is used only for UTF-8.
    const bool utf8 = parsed.encoding == pugi::encoding_utf8;
    if (result.ok) {
        // The parser passes ill-formed UTF-8 through unchanged; the archives would then store it as
        // replacement characters, so two distinct keys could become one. Such input is refused. The
        // other encodings are converted by the parser and checked in the tree it built.
        const std::ptrdiff_t bad = utf8 ? invalid : (TreeIsValidUtf8(doc) ? -1 : 0);
        if (bad >= 0) {
            result.ok = false;
            result.status = XmlLoadStatus::NotUtf8;
            result.description = kNotUtf8;
            result.offset = bad;
            if (utf8) {
                result.line = invalidLine;
                result.column = invalidColumn;
            }
        }
    } else {
        // The offset of a parse error counts in the parsed bytes only for UTF-8; after a
        // conversion it does not fit the source, so no line is asked for.
        locateParseError = utf8;
    }
    // pugixml keeps the part it parsed before an error; a caller is not to find half a document.
    if (!result.ok)
        doc.reset();
    return result;
}

// A text declared as windows-1252 is parsed as its UTF-8 conversion; offsets then count in that.
XmlLoadResult ParseText(pugi::xml_document& doc, std::string_view text, XmlTexts texts)
{
    std::string converted;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (DeclaresWindows1252(text.substr(0, kDeclarationSniffSize))) {
        // The string must outlive the parse, since text now points into it. A character such as e
        // with an acute accent grows from one byte to two and moves the columns after it by one;
        // line numbers stay the same.
        converted = Cp1252ToUtf8(text);
        text = converted;
        encoding = pugi::encoding_utf8;
    }
    // The parser writes into its buffer and frees it, so it gets a copy. The caller's text stays
    // intact and can still be searched for the place of an error.
    char* buffer = AllocateParserBuffer(text.size());
    if (buffer != nullptr)
        std::memcpy(buffer, text.data(), text.size());
    bool locate = false;
    XmlLoadResult result = ParseOwnedBuffer(doc, buffer, text.size(), encoding, texts, locate);
    if (locate)
        LocateOffset(text, result.offset, result.line, result.column);
    return result;
}

}  // namespace

XmlLoadResult XmlDocument::LoadFile(const fs::path& path, XmlTexts texts)
{
    // A document that was moved from has no pugixml object until it is loaded or cleared.
    if (!m_doc)
        m_doc = std::make_unique<pugi::xml_document>();
    // Optional, so that opening can fail inside the try while the reader stays open afterwards,
    // for a second read when an error must be located.
    std::optional<RegularFileReader> file;
    try {
        file.emplace(path);
    } catch (const FileException& e) {
        const int error = e.GetError();
        // The kind is tested before the error number, so a directory or device is reported as
        // such.
        if (e.GetKind() == FileException::Kind::NotRegularFile)
            return LoadFailure(*m_doc, XmlLoadStatus::NotAFile, "Not a file");
        // ENOTDIR means that a part of the path before the last is no directory, so the file
        // cannot exist either.
        if (error == ENOENT || error == ENOTDIR)
            return LoadFailure(*m_doc, XmlLoadStatus::FileNotFound, "File was not found");
        return LoadFailure(*m_doc, XmlLoadStatus::FileNotOpened, "File could not be opened");
    }

    // The file is read in one call at its size; a file that shrank meanwhile is read as it now is.
    const auto size = static_cast<std::size_t>(file->Size());
    char* buffer = AllocateParserBuffer(size);
    if (buffer == nullptr)
        return LoadFailure(*m_doc, XmlLoadStatus::OutOfMemory, "Out of memory");
    std::size_t count = 0;
    try {
        count = file->Read(buffer, size);
    } catch (const FileException&) {
        // The document has not taken the buffer over yet, so it is freed here with the function
        // that matches its allocation.
        pugi::get_memory_deallocation_function()(buffer);
        return LoadFailure(*m_doc, XmlLoadStatus::FileNotRead, "File could not be read");
    }
    // The count actually read is used, not the size asked for, as bytes beyond it were never
    // filled.
    const std::string_view text(buffer, count);
    if (DeclaresWindows1252(text.substr(0, kDeclarationSniffSize))) {
        // ParseText makes its own buffer, so the bytes are copied out and this one is released;
        // the document never owned it.
        const std::string original(text);
        pugi::get_memory_deallocation_function()(buffer);
        return ParseText(*m_doc, original, texts);
    }
    bool locate = false;
    XmlLoadResult result = ParseOwnedBuffer(*m_doc, buffer, text.size(), pugi::encoding_auto, texts, locate);
    if (locate) {
        // The buffer was rewritten by the parser; the place of its error is counted in the file.
        std::string original(static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)), '\0');
        try {
            // Only the bytes before the error are read again, which is all LocateOffset looks at.
            // Since the file may have become shorter meanwhile, the offset is limited below to
            // what came back.
            file->Rewind();
            original.resize(file->Read(original.data(), original.size()));
        } catch (const FileException&) {
            original.clear();
        }
        LocateOffset(original, std::min<std::ptrdiff_t>(result.offset, static_cast<std::ptrdiff_t>(original.size())),
                     result.line, result.column);
    }
    return result;
}

// For callers that need only the root element: a failed load gives an empty handle and its reason
// is dropped. The handle belongs to this document, which must outlive it.
XmlNode XmlDocument::LoadFileElement(const fs::path& path, XmlTexts texts)
{
    return LoadFile(path, texts) ? GetDocumentElement() : XmlNode();
}

XmlLoadResult XmlDocument::LoadString(std::string_view text, XmlTexts texts)
{
    if (!m_doc)
        m_doc = std::make_unique<pugi::xml_document>();
    return ParseText(*m_doc, text, texts);
}

// Gives UTF-8 text whatever encoding the document was read from, and an empty string for a
// document that was moved from.
std::string XmlDocument::SaveString() const
{
    StringWriter writer;
    if (m_doc)
        PrintDocument(*m_doc, writer);
    return std::move(writer.text);
}

void XmlDocument::SaveFile(const fs::path& path) const
{
    // The whole text is built before the file is touched, so running out of memory here leaves an
    // existing file alone.
    const std::string text = SaveString();
    try {
        WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const FileException& e) {
        // Callers thus see one exception type for saving; the file error's own number is not
        // passed on, only its text.
        throw XmlException(XmlErrorCode::Fail, e.what());
    }
}

// Handles into the old content are no longer good after this. A document that was moved from
// becomes usable again.
void XmlDocument::Clear()
{
    if (m_doc)
        m_doc->reset();
    else
        m_doc = std::make_unique<pugi::xml_document>();
}

// The document node itself, the parent of the declaration and the root element; top-level comments
// are appended through it.
XmlNode XmlDocument::GetRoot() const noexcept { return m_doc ? XmlNode(m_doc->internal_object()) : XmlNode(); }

// An empty handle when there is no root element, as in a new document or after a failed load.
XmlNode XmlDocument::GetDocumentElement() const noexcept
{
    return m_doc ? XmlNode(m_doc->document_element().internal_object()) : XmlNode();
}

// Climbs to the top of the node's tree and compares that with this document, so the document node
// counts as its own. An empty handle belongs to none.
bool XmlDocument::Owns(XmlNode node) const noexcept { return m_doc && node && Wrap(node.Handle()).root() == *m_doc; }
