/*
 * Loads the price workbook into a scratch map and swaps that map into the caller's once the walk
 * is over. The walk calls back for each data cell, and the current key carries over from one call
 * to the next.
 */
#include "catalog/PriceList.h"

#include <system_error>

#include "catalog/WorkbookWalk.h"
#include "platform/Paths.h"
#include "platform/Xml.h"

namespace fs = std::filesystem;

bool ImportPrices(const fs::path& programFolder, PropertyMap& mapPrices)
{
    const fs::path path = ResolvePath(programFolder, "Settings\\Prices.xml");
    std::error_code error;
    if (!fs::exists(path, error))
        return false;
    XmlDocument document;
    const XmlNode root = LoadWorkbookRoot(path, document);
    if (root.IsNull())
        return false;
    // Read aside and taken over whole, so that a list failing to load keeps the prices there were.
    PropertyMap prices;
    WorkbookWalkState state;
    std::string key;
    ParsePriceWorkbookNode(root, state.header, state.column, state.headerRow, key, prices);
    mapPrices.swap(prices);
    return true;
}

void ParsePriceWorkbookNode(const XmlNode& node, CStringArray& header, int& column, bool& headerRow, std::string& key,
                            PropertyMap& mapPrices)
{
    WalkWorkbookNode(node, header, column, headerRow, [&](int index, std::string_view text) {
        // Cells right of the header are dropped: with three header cells, only columns 0 to 2 are
        // read. The test for a negative index comes before the cast to an unsigned type.
        if (index < 0 || static_cast<std::size_t>(index) >= header.size())
            return;
        if (index == 0)
            key.assign(text);
        else if (!key.empty())
            mapPrices[key].assign(text);
    });
}
