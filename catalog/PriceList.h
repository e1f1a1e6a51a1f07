#pragma once

#include <filesystem>
#include <string>

#include "platform/Types.h"

class XmlNode;

// The price list: Settings\Prices.xml of the program folder, a SpreadsheetML workbook read with
// the walk of the parts workbooks into a map from part number or discount group to the text of
// its price or discount. The project's ImportPrices calls this with its own price map.

// Reads the price list of the program folder into the map. False, leaving the map as it was,
// when the file is missing or cannot be loaded; the map is replaced only by a list read whole.
bool ImportPrices(const std::filesystem::path& programFolder, PropertyMap& mapPrices);

// The walk of a price workbook: column 0 of a data row becomes the current key (also when
// empty), every later column within the header's width sets mapPrices[key] while the key is
// not empty. The key, like the header and column, lives across rows and worksheets.
void ParsePriceWorkbookNode(const XmlNode& node, CStringArray& header, int& column, bool& headerRow, std::string& key,
                            PropertyMap& mapPrices);
