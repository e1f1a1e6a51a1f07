#pragma once

#include <filesystem>
#include <string>

#include "platform/FileException.h"
#include "resources/StringTable.h"

// The messages the drawing readers show, filled as the program fills them, for the tests that
// expect them by the names, keys and files they quote.

// The unknown XML elements of one read, as the list the reader makes of them ("line (3), Foo").
inline std::string UnknownTags(const std::string& strList) { return LoadResString(IDS_UNKNOWN_XML_TAGS, {strList}); }

inline std::string NotSettable(const std::string& strKey)
{
    return LoadResString(IDS_ERR_PROPERTY_NOT_SETTABLE, {strKey});
}

inline std::string RefusedImageName(const std::string& strName)
{
    return LoadResString(IDS_ERR_METAFILE_NAME_REFUSED, {strName});
}
