#include "drawing/XmlHelpers.h"

XmlNode AppendXmlElement(XmlDocument& document, XmlNode parent, std::string_view tagName, std::string_view text,
                         std::string_view attributeName, std::string_view attributeValue)
{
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
    for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling())
        map[child.GetNodeName()] = child.GetText();
}

void ReadXmlAttributes(XmlNode node, std::map<std::string, std::string>& map)
{
    for (XmlAttribute& attribute : node.GetAttributes())
        map[attribute.name] = std::move(attribute.value);
}
