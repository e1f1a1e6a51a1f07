#pragma once

#include <string_view>

#include <wx/string.h>

// The model's texts are UTF-8; these turn them into toolkit strings.
wxString Utf8(std::string_view text);
// The string-table text of the id.
wxString GetResString(int nId);
