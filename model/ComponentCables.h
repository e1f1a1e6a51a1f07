#pragma once

#include <string>

// The class label under which a millimetre value (read as its leading whole number, so
// "1234.56mm" is 1234) is listed: "0mm -> 3499mm" up to "10000mm -> ?". A negative value gives
// the text itself.
std::string GetCableLengthClass(const std::string& strMillimetres);
