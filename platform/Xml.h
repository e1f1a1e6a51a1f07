#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small document object model over pugixml, shaped after the DOM the program's XML readers
// and writers were written against: node names as that DOM reports them ("#text", "#comment",
// "#cdata-section", "#document"), a text that concatenates the descendants' texts, comments and
// processing instructions kept on load, and failures of node operations raised as XmlException.
// Loading reports failure as a result; a document that did not load holds nothing.

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

// Result codes carried by XmlException, with the values the original platform used for them.
namespace XmlErrorCode {
inline constexpr std::int32_t Pointer = static_cast<std::int32_t>(0x80004003u);
inline constexpr std::int32_t Fail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t InvalidArgument = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t OutOfMemory = static_cast<std::int32_t>(0x8007000Eu);
}  // namespace XmlErrorCode

// The text a caller shows for a failed XML operation: the system text without its trailing line
// break; without one, "IDispatch error #%d" for interface codes (0x80040200 to 0x8004FFFF, less
// 0x80040200), else "Unknown error 0x%0lX".
std::string FormatXmlErrorText(std::int32_t code, std::string_view systemText);

class XmlException : public std::runtime_error {
public:
    // The text is what the user is shown; an empty one falls back to the standard texts of the code.
    XmlException(std::int32_t code, std::string_view text);
    std::int32_t Code() const noexcept { return m_code; }

private:
    std::int32_t m_code;
};

// Node types with the numbers of the DOM.
enum class XmlNodeType {
    Other = 0,
    Element = 1,
    Text = 3,
    CData = 4,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
};

struct XmlAttribute {
    std::string name;
    std::string value;
    bool operator==(const XmlAttribute&) const = default;
};

class XmlNode;

// Iterates the children of a node in document order.
class XmlChildIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = XmlNode;
    using difference_type = std::ptrdiff_t;
    using pointer = const XmlNode*;
    using reference = XmlNode;

    XmlChildIterator() noexcept = default;
    explicit XmlChildIterator(pugi::xml_node_struct* node) noexcept : m_node(node) {}
    XmlNode operator*() const noexcept;
    XmlChildIterator& operator++() noexcept;
    XmlChildIterator operator++(int) noexcept
    {
        XmlChildIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const XmlChildIterator& other) const noexcept { return m_node == other.m_node; }

private:
    pugi::xml_node_struct* m_node = nullptr;
};

class XmlChildRange {
public:
    explicit XmlChildRange(pugi::xml_node_struct* first) noexcept : m_first(first) {}
    XmlChildIterator begin() const noexcept { return XmlChildIterator(m_first); }
    XmlChildIterator end() const noexcept { return XmlChildIterator(); }

private:
    pugi::xml_node_struct* m_first;
};

// A handle to a node of an XmlDocument; valid while the document lives and the node is in it.
// Every operation on an empty handle throws XmlException with XmlErrorCode::Pointer, as a call
// through a missing node did in the original program.
class XmlNode {
public:
    XmlNode() noexcept = default;
    explicit XmlNode(pugi::xml_node_struct* node) noexcept : m_node(node) {}

    bool IsNull() const noexcept { return m_node == nullptr; }
    explicit operator bool() const noexcept { return m_node != nullptr; }
    bool operator==(const XmlNode& other) const noexcept { return m_node == other.m_node; }

    XmlNodeType GetNodeType() const;
    // Element name, processing-instruction target, or "#text", "#cdata-section", "#comment", "#document".
    std::string GetNodeName() const;
    // The same name as a view into the document, for readers that only compare it; valid while
    // the node keeps its name.
    std::string_view GetNodeNameView() const;
    // The node's own content: text of a text, CDATA or comment node, data of a processing
    // instruction; empty for elements and the document.
    std::string GetNodeValue() const;
    // The texts of the node and all its descendants (text and CDATA nodes, and the texts elements
    // hold themselves, see XmlTexts) concatenated in document order, without leading and trailing
    // white space; the own text of a comment or processing instruction.
    std::string GetText() const;
    // The text of GetText as a view: into the document when the node's text is one text or CDATA
    // node or the element's own (the common case, read without a copy), else into storage, which
    // it then fills.
    std::string_view GetTextView(std::string& storage) const;
    // Replaces every child of an element with one text node (none for an empty text); sets the
    // content of a text, CDATA or comment node.
    void SetText(std::string_view text);

    XmlNode GetParent() const;
    XmlNode GetFirstChild() const;
    XmlNode GetLastChild() const;
    XmlNode GetNextSibling() const;
    // Also true for an element that holds its text itself.
    bool HasChildNodes() const;
    XmlChildRange Children() const;
    // The first child element with exactly this name; an empty handle when there is none.
    XmlNode FindChildElement(std::string_view name) const;

    // Attributes exist on elements only; the accessors answer "none" on other nodes.
    bool HasAttribute(std::string_view name) const;
    // The attribute's value, empty when the element has no such attribute.
    std::string GetAttribute(std::string_view name) const;
    std::vector<XmlAttribute> GetAttributes() const;
    // Sets or replaces the attribute; throws for a name that is not an XML name or a node that is not an element.
    void SetAttribute(std::string_view name, std::string_view value);
    bool RemoveAttribute(std::string_view name);

    // Appending: the new node becomes the last child. Names must be XML names; the document node
    // takes one element and any comments and processing instructions, no text.
    XmlNode AppendElement(std::string_view name);
    XmlNode AppendText(std::string_view text);
    XmlNode AppendCData(std::string_view text);
    XmlNode AppendComment(std::string_view text);
    // The target "xml" makes the declaration; its data must then be pseudo-attributes such as
    // "version='1.0' encoding='UTF-8'", and it can stand only first in the document.
    XmlNode AppendProcessingInstruction(std::string_view target, std::string_view data);
    void RemoveChild(XmlNode child);

    pugi::xml_node_struct* Handle() const noexcept { return m_node; }

private:
    pugi::xml_node_struct* Checked() const;

    pugi::xml_node_struct* m_node = nullptr;
};

namespace xml_detail {

// A text of the document without its leading and trailing white space, as the texts are given.
inline std::string_view TrimmedText(const char* text) noexcept
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (space(*text))
        ++text;
    std::size_t size = std::strlen(text);
    while (size > 0 && space(text[size - 1]))
        --size;
    return {text, size};
}

// The parser library offers its node records only through out-of-line accessors, a call per
// field, which the element walk would pay several times on every step. Its records are a header
// word with the node type in the low four bits, then the pointers, in the order below. The walks
// read them themselves once the layout has been checked against the accessors on a probe
// document (XmlElementWalk::DirectRecordReads), and go through the accessors when it does not match.
namespace record {

inline constexpr std::size_t kHeader = 0;
inline constexpr std::size_t kName = 1;
inline constexpr std::size_t kValue = 2;
inline constexpr std::size_t kParent = 3;
inline constexpr std::size_t kFirstChild = 4;
inline constexpr std::size_t kNextSibling = 6;
inline constexpr std::size_t kFirstAttribute = 7;
inline constexpr std::size_t kNextAttribute = 4;
inline constexpr std::uintptr_t kTypeMask = 15;
// The library's type number of an element.
inline constexpr std::uintptr_t kElementType = 2;

template <class T>
T Word(const void* object, std::size_t index) noexcept
{
    T value;
    std::memcpy(&value, static_cast<const char*>(object) + index * sizeof(void*), sizeof value);
    return value;
}

inline const char* Text(const void* object, std::size_t index) noexcept
{
    const char* text = Word<const char*>(object, index);
    return text != nullptr ? text : "";
}

// The fields the element walk reads, straight from the records; only where the layout matched.
struct DirectReads {
    static bool IsElement(pugi::xml_node_struct* node) noexcept
    {
        return (Word<std::uintptr_t>(node, kHeader) & kTypeMask) == kElementType;
    }
    static const char* Name(pugi::xml_node_struct* node) noexcept { return Text(node, kName); }
    static const char* Value(pugi::xml_node_struct* node) noexcept { return Text(node, kValue); }
    static pugi::xml_node_struct* Parent(pugi::xml_node_struct* node) noexcept
    {
        return Word<pugi::xml_node_struct*>(node, kParent);
    }
    static pugi::xml_node_struct* FirstChild(pugi::xml_node_struct* node) noexcept
    {
        return Word<pugi::xml_node_struct*>(node, kFirstChild);
    }
    static pugi::xml_node_struct* NextSibling(pugi::xml_node_struct* node) noexcept
    {
        return Word<pugi::xml_node_struct*>(node, kNextSibling);
    }
    static const void* FirstAttribute(pugi::xml_node_struct* node) noexcept
    {
        return Word<const void*>(node, kFirstAttribute);
    }
};

}  // namespace record

}  // namespace xml_detail

// Steps through the elements of a subtree in document order, the start first when it is an
// element, without recursion, so that a deeply nested file cannot exhaust the stack. For readers
// that look at every element: a step is one call, which reads the element's name, first child,
// first attribute and own text once, so that the questions below cost no further call.
class XmlElementWalk {
public:
    // How the walk reads the parser's node records: straight from memory where their layout is
    // the one checked (Direct, the default when it is), else through the library's accessors.
    enum class Reads { Direct, Accessors };

    explicit XmlElementWalk(XmlNode start);
    // The walk on the given reads; Direct falls back to Accessors where the layout did not match.
    XmlElementWalk(XmlNode start, Reads reads);

    // The element the walk stands on; an empty handle once it has ended.
    XmlNode Node() const noexcept { return XmlNode(m_node); }
    bool AtEnd() const noexcept { return m_node == nullptr; }
    // Its name, valid while the document keeps the element's name.
    std::string_view Name() const noexcept { return m_name; }
    // Whether its name is exactly this one (a literal), compared without measuring the name first.
    template <std::size_t N>
    bool NameIs(const char (&name)[N]) const noexcept
    {
        // Byte by byte up to the literal's terminator, so that no byte past a shorter name is read.
        return [&]<std::size_t... I>(std::index_sequence<I...>) { return ((m_name[I] == name[I]) && ...); }
        (std::make_index_sequence<N>{});
    }
    bool HasChildNodes() const noexcept { return m_firstChild != nullptr || *m_ownText != '\0'; }
    // Its text, as XmlNode::GetTextView gives it.
    std::string_view TextView(std::string& storage) const
    {
        if (m_node != nullptr && m_firstChild == nullptr)
            return xml_detail::TrimmedText(m_ownText);
        return TextViewOfChildren(storage);
    }
    // The value of its attribute, as a view into the document; none when it has no such attribute.
    std::optional<std::string_view> FindAttribute(std::string_view name) const
    {
        if (m_firstAttribute == nullptr)
            return std::nullopt;
        return FindAttributeValue(name);
    }

    // Moves to the next element of the subtree: the first among the children when descend is
    // true, else the next one past them. False, with the walk at its end, when there is none.
    // In line, as it runs once for every element of a file.
    bool Next(bool descend)
    {
        if (!m_direct) [[unlikely]]
            return NextOnAccessors(descend);
        return Step(descend, xml_detail::record::DirectReads{});
    }

    // Whether walks read the parser's node records directly, their layout being the one checked
    // (else every read is a call of the parser library).
    static bool DirectRecordReads() noexcept;

private:
    template <class Records>
    void Arrive(pugi::xml_node_struct* element, const Records& read) noexcept;
    template <class Records>
    bool Step(bool descend, const Records& read);
    bool NextOnAccessors(bool descend);
    std::string_view TextViewOfChildren(std::string& storage) const;
    std::optional<std::string_view> FindAttributeValue(std::string_view name) const;

    pugi::xml_node_struct* m_start = nullptr;
    bool m_direct = false;
    pugi::xml_node_struct* m_node = nullptr;
    pugi::xml_node_struct* m_firstChild = nullptr;
    const void* m_firstAttribute = nullptr;
    // The name and the element's own text (see XmlTexts::InElements), "" for none.
    const char* m_name = "";
    const char* m_ownText = "";
};

template <class Records>
[[gnu::always_inline]] inline void XmlElementWalk::Arrive(pugi::xml_node_struct* element, const Records& read) noexcept
{
    m_node = element;
    m_firstChild = read.FirstChild(element);
    m_firstAttribute = read.FirstAttribute(element);
    m_name = read.Name(element);
    m_ownText = read.Value(element);
}

// The step of Next, for each kind of read, so that no read asks which it is.
template <class Records>
[[gnu::always_inline]] inline bool XmlElementWalk::Step(bool descend, const Records& read)
{
    if (m_node == nullptr)
        return false;
    pugi::xml_node_struct* node = m_node;
    pugi::xml_node_struct* next = descend ? m_firstChild : nullptr;
    for (;;) {
        while (next == nullptr) {
            if (node == m_start) {
                m_node = nullptr;
                m_firstChild = nullptr;
                m_firstAttribute = nullptr;
                m_name = "";
                m_ownText = "";
                return false;
            }
            next = read.NextSibling(node);
            if (next == nullptr)
                node = read.Parent(node);
        }
        if (read.IsElement(next)) {
            Arrive(next, read);
            return true;
        }
        // Texts, comments and processing instructions have no children: the walk steps past them.
        node = next;
        next = nullptr;
    }
}

// Steps through the children of a node in document order, of every kind, as Children() does, and
// gives each one's GetNodeNameView and GetTextView; a step is one call, and the name and text
// cost none, read from the parser's records as XmlElementWalk reads them. For the readers that
// look at every child of an element. A text the element holds itself (XmlTexts::InElements)
// comes first, as the "#text" child it was in the file, with an empty Node().
class XmlChildWalk {
public:
    explicit XmlChildWalk(XmlNode parent);

    bool AtEnd() const noexcept { return m_node == nullptr && !m_atOwnText; }
    // The child the walk stands on; an empty handle on the parent's own text and at the end.
    XmlNode Node() const noexcept { return XmlNode(m_node); }
    std::string_view Name() const noexcept { return m_name; }
    // The child's text, as XmlNode::GetTextView gives it.
    std::string_view TextView(std::string& storage) const
    {
        if (m_plainText)
            return xml_detail::TrimmedText(m_value);
        return TextViewOfChildren(storage);
    }
    void Next();

private:
    void Arrive(pugi::xml_node_struct* node);
    std::string_view TextViewOfChildren(std::string& storage) const;

    bool m_direct = false;
    bool m_atOwnText = false;
    // Whether the text is a trimmed value, held in m_value: of a text, CDATA, comment or
    // processing instruction, the parent's own text, an element without children, or the one
    // text or CDATA child of an element.
    bool m_plainText = false;
    pugi::xml_node_struct* m_node = nullptr;
    pugi::xml_node_struct* m_first = nullptr;
    std::string_view m_name;
    const char* m_value = "";
};

// Where a loaded document keeps the texts of its elements.
enum class XmlTexts {
    // Every text is a node of its own, as the DOM has it.
    AsNodes,
    // An element's text that comes before any child of it is held by the element itself, with no
    // node of its own: a third fewer nodes in a sheet of cells. For readers that take texts only
    // through GetText, GetTextView and XmlElementWalk; Children and GetFirstChild do not show
    // such a text.
    InElements,
};

// Why a document did not load, one value for each kind of failure the user is told of in words
// of the program's language (the parser's own description is English).
enum class XmlLoadStatus {
    Ok,
    FileNotFound,
    NotAFile,
    FileNotOpened,
    FileNotRead,
    OutOfMemory,
    NotUtf8,
    InternalError,
    UnrecognizedTag,
    BadProcessingInstruction,
    BadComment,
    BadCdata,
    BadDoctype,
    BadText,
    BadStartElement,
    BadAttribute,
    BadEndElement,
    EndElementMismatch,
    AppendInvalidRoot,
    NoDocumentElement,
    // Refused by the reader that loaded it; the description says why.
    Other,
};

struct XmlLoadResult {
    bool ok = false;
    XmlLoadStatus status = XmlLoadStatus::Other;
    // The parser's description of the failure ("File was not found", "Error parsing start element tag" ...).
    std::string description;
    // Where parsing stopped: byte offset in the input, and its 1-based line and column (0 when unknown).
    std::ptrdiff_t offset = 0;
    int line = 0;
    int column = 0;

    explicit operator bool() const noexcept { return ok; }
    // A text for the user: the description with line, column and offset where they are known.
    std::string Message() const;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content with the file's; on failure the document is empty.
    XmlLoadResult LoadFile(const std::filesystem::path& path, XmlTexts texts = XmlTexts::AsNodes);
    // Loads the file and gives its document element; an empty handle when it does not load or
    // holds no element, for readers that only need to know whether there is something to read.
    XmlNode LoadFileElement(const std::filesystem::path& path, XmlTexts texts = XmlTexts::AsNodes);
    XmlLoadResult LoadString(std::string_view text, XmlTexts texts = XmlTexts::AsNodes);

    // Writes UTF-8, replacing the file only once the whole document is written and flushed (a
    // temporary file in the same folder renamed over the target). Throws XmlException on failure;
    // the old file is then untouched.
    void SaveFile(const std::filesystem::path& path) const;
    std::string SaveString() const;

    void Clear();

    // The document node, parent of the declaration, comments, processing instructions and the root element.
    XmlNode GetRoot() const noexcept;
    // The root element; an empty handle when there is none.
    XmlNode GetDocumentElement() const noexcept;
    bool Owns(XmlNode node) const noexcept;

    XmlNode AppendElement(std::string_view name) { return GetRoot().AppendElement(name); }
    XmlNode AppendComment(std::string_view text) { return GetRoot().AppendComment(text); }
    XmlNode AppendProcessingInstruction(std::string_view target, std::string_view data)
    {
        return GetRoot().AppendProcessingInstruction(target, data);
    }

private:
    std::unique_ptr<pugi::xml_document> m_doc;
};

inline XmlNode XmlChildIterator::operator*() const noexcept { return XmlNode(m_node); }

// True when the text is an XML name (element, attribute or processing-instruction target).
bool IsXmlName(std::string_view name) noexcept;
