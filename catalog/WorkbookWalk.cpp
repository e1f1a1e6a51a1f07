#include "catalog/WorkbookWalk.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <system_error>

#include "platform/Text.h"
#include "platform/Xml.h"

namespace {

// Far beyond the 16,384 columns a spreadsheet holds, and far below INT_MAX.
constexpr std::int64_t kColumnBound = 1 << 30;

}  // namespace

int WorkbookCellColumn(std::string_view index) noexcept
{
    const std::string text = Trim(index);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last || first == last) {
        return -1;
    }
    if (error == std::errc::result_out_of_range)
        return text.front() == '-' ? -1 : static_cast<int>(kColumnBound);
    if (error != std::errc() || value < 1)
        return -1;
    return static_cast<int>(std::min(value, kColumnBound + 1) - 1);
}

XmlNode LoadWorkbookRoot(const std::filesystem::path& path, XmlDocument& document)
{
    // The loader refuses a folder named like a workbook before the parser could try to size it.
    // The walk reads texts only through the element walk, so a cell's text needs no node.
    return document.LoadFileElement(path, XmlTexts::InElements);
}
