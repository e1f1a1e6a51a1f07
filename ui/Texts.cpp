/*
 * A string-table text takes the same UTF-8 path as a model text.
 */
#include "ui/Texts.h"

#include "resources/StringTable.h"

wxString Utf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

wxString GetResString(int nId) { return Utf8(LoadResString(nId)); }
