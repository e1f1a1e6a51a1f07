#pragma once

#include "platform/Xml.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// Shared by the XML readers and writers of drawings, settings and exports. Failures of the
// document (an empty node, a node of another document, a name that is not an XML name) are
// raised as XmlException for the caller to report.

// Appends an element as the last child of the parent, with one attribute when the attribute name
// is not empty and with the text as its only child when the text is not empty; returns it.
// Should setting the attribute fail, the element stays in the document.
XmlNode AppendXmlElement(XmlDocument& document, XmlNode parent, std::string_view tagName, std::string_view text = {},
                         std::string_view attributeName = {}, std::string_view attributeValue = {});

// For every child of the node in document order, whatever its kind: map[child's node name] =
// the child's text. Comments are stored under "#comment", text under "#text"; a later child of
// the same name replaces an earlier one. The map is not cleared and the node's attributes are not read.
void ReadXmlChildTexts(XmlNode node, std::map<std::string, std::string>& map);

// The loop of the primitives' ReadXml: read(name, text) for every child of the element in
// document order, each as XmlChildWalk gives it.
template <class Read>
void ForEachXmlChild(XmlNode element, Read&& read)
{
    std::string storage;
    for (XmlChildWalk child(element); !child.AtEnd(); child.Next()) {
        const std::string_view name = child.Name();
        read(name, child.TextView(storage));
    }
}

// Every attribute of the node: map[name] = value.
void ReadXmlAttributes(XmlNode node, std::map<std::string, std::string>& map);

// Loads the file for a reader of its document element: a document without one is refused as
// NoDocumentElement (and emptied), so that on success GetDocumentElement is never empty.
XmlLoadResult LoadXmlElementFile(XmlDocument& document, const std::filesystem::path& path,
                                 XmlTexts texts = XmlTexts::AsNodes);

// Why the document did not load, in the user's language: the text of its status, with line,
// column and offset where they are known. A result of a reader's own refusal gives its
// description. A loaded document without an element is told as such.
std::string XmlLoadFailureText(const XmlLoadResult& result);
