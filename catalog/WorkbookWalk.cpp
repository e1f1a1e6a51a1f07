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

void AdvanceColumn(int& column) noexcept
{
    if (column < INT_MAX)
        ++column;
}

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

void WalkWorkbookNode(const XmlNode& start, CStringArray& header, int& column, bool& headerRow,
                      const WorkbookValueReader& readValue)
{
    XmlNode node = start;
    while (!node.IsNull()) {
        bool descend = true;
        if (node.GetNodeType() == XmlNodeType::Element) {
            const std::string name = node.GetNodeName();
            if (name == "Worksheet") {
                header.clear();
            } else if (name == "Row") {
                column = 0;
                headerRow = header.empty();
            } else if (name == "Cell") {
                if (node.HasAttribute("ss:Index")) {
                    const int index = WorkbookCellColumn(node.GetAttribute("ss:Index"));
                    if (index < 0)
                        descend = false;
                    else
                        column = index;
                }
                if (descend && !node.HasChildNodes())
                    AdvanceColumn(column);
            } else if (name == "Data") {
                std::string text = node.GetText();
                if (headerRow)
                    header.push_back(std::move(text));
                else
                    readValue(column, std::move(text));
                AdvanceColumn(column);
                descend = false;
            }
        }
        XmlNode next = descend ? node.GetFirstChild() : XmlNode();
        while (next.IsNull() && node != start) {
            next = node.GetNextSibling();
            if (next.IsNull())
                node = node.GetParent();
        }
        if (next.IsNull())
            break;
        node = next;
    }
}

XmlNode LoadWorkbookRoot(const std::filesystem::path& path, XmlDocument& document)
{
    // The loader refuses a folder named like a workbook before the parser could try to size it.
    return document.LoadFileElement(path);
}
