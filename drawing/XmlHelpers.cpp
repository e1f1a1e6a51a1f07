/*
 * Appends elements to an XML document, copies a node's children or attributes into string maps,
 * and turns load results into messages for the user. The load function and the message function
 * share the load result: the first rewrites it when the document has no element, and the second
 * picks a string resource by its status and adds the position. Reading into a map merges with what
 * the caller already has there.
 */
#include "drawing/XmlHelpers.h"

#include <string>

#include "resources/StringTable.h"

XmlNode AppendXmlElement(XmlDocument& document, XmlNode parent, std::string_view tagName, std::string_view text,
                         std::string_view attributeName, std::string_view attributeValue)
{
    // Tested before ownership, so an empty parent is reported as a pointer error and not as a node
    // of another document.
    if (parent.IsNull())
        throw XmlException(XmlErrorCode::Pointer, "The parent XML node does not exist");
    if (!document.Owns(parent))
        throw XmlException(XmlErrorCode::InvalidArgument, "The parent XML node belongs to another document");
    XmlNode element = parent.AppendElement(tagName);
    if (!attributeName.empty())
        element.SetAttribute(attributeName, attributeValue);
    if (!text.empty())
        element.SetText(text);
    return element;
}

void ReadXmlChildTexts(XmlNode node, std::map<std::string, std::string>& map)
{
    // Assignment through the index operator lets the last of several children with one name win:
    // two children "A" with texts 1 and 2 leave "2".
    for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling())
        map[child.GetNodeName()] = child.GetText();
}

void ReadXmlAttributes(XmlNode node, std::map<std::string, std::string>& map)
{
    for (XmlAttribute& attribute : node.GetAttributes())
        map[attribute.name] = std::move(attribute.value);
}

namespace {

// Gives 0 for a status without a text of its own, which makes the caller fall back to the result's
// description.
int XmlLoadStatusTextId(XmlLoadStatus status)
{
    switch (status) {
    case XmlLoadStatus::FileNotFound:
        return IDS_XML_FILE_NOT_FOUND;
    case XmlLoadStatus::NotAFile:
        return IDS_XML_NOT_A_FILE;
    case XmlLoadStatus::FileNotOpened:
        return IDS_XML_FILE_NOT_OPENED;
    case XmlLoadStatus::FileNotRead:
        return IDS_XML_FILE_NOT_READ;
    case XmlLoadStatus::OutOfMemory:
        return IDS_XML_OUT_OF_MEMORY;
    case XmlLoadStatus::NotUtf8:
        return IDS_XML_NOT_UTF8;
    case XmlLoadStatus::InternalError:
        return IDS_XML_INTERNAL_ERROR;
    case XmlLoadStatus::UnrecognizedTag:
        return IDS_XML_UNRECOGNIZED_TAG;
    case XmlLoadStatus::BadProcessingInstruction:
        return IDS_XML_BAD_PROCESSING_INSTRUCTION;
    case XmlLoadStatus::BadComment:
        return IDS_XML_BAD_COMMENT;
    case XmlLoadStatus::BadCdata:
        return IDS_XML_BAD_CDATA;
    case XmlLoadStatus::BadDoctype:
        return IDS_XML_BAD_DOCTYPE;
    case XmlLoadStatus::BadText:
        return IDS_XML_BAD_TEXT;
    case XmlLoadStatus::BadStartElement:
        return IDS_XML_BAD_START_ELEMENT;
    case XmlLoadStatus::BadAttribute:
        return IDS_XML_BAD_ATTRIBUTE;
    case XmlLoadStatus::BadEndElement:
        return IDS_XML_BAD_END_ELEMENT;
    case XmlLoadStatus::EndElementMismatch:
        return IDS_XML_END_ELEMENT_MISMATCH;
    case XmlLoadStatus::AppendInvalidRoot:
        return IDS_XML_APPEND_INVALID_ROOT;
    case XmlLoadStatus::Ok:
    case XmlLoadStatus::NoDocumentElement:
        return IDS_XML_NO_DOCUMENT_ELEMENT;
    case XmlLoadStatus::Other:
        break;
    }
    return 0;
}

}  // namespace

XmlLoadResult LoadXmlElementFile(XmlDocument& document, const std::filesystem::path& path, XmlTexts texts)
{
    XmlLoadResult result = document.LoadFile(path, texts);
    // A file can parse without error and still hold no element; success is then turned into
    // failure here, so callers need to test only the result.
    if (result && document.GetDocumentElement().IsNull()) {
        document.Clear();
        result.ok = false;
        result.status = XmlLoadStatus::NoDocumentElement;
        result.description = "No document element";
    }
    return result;
}

std::string XmlLoadFailureText(const XmlLoadResult& result)
{
    // A result marked ok counts as a missing element, whatever its status says.
    const XmlLoadStatus status = result.ok ? XmlLoadStatus::NoDocumentElement : result.status;
    const int id = XmlLoadStatusTextId(status);
    std::string text = id != 0 ? LoadResString(id) : result.description;
    // Reached with nothing when the status has no text and the reader gave no description; the
    // general failure text then keeps the message from being blank.
    if (text.empty())
        text = LoadResString(IDS_XML_UNKNOWN_FAILURE);
    // Where a document without an element stopped says nothing: at its end.
    if (status != XmlLoadStatus::NoDocumentElement && result.line > 0)
        text = LoadResString(IDS_XML_FAILURE_AT, {text, std::to_string(result.line), std::to_string(result.column),
                                                  std::to_string(result.offset)});
    return text;
}
