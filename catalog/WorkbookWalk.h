#pragma once

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Types.h"
#include "platform/Xml.h"

// The walk that the catalog and the price list share over a SpreadsheetML workbook, depth-first
// in document order on element names as written: "Worksheet" empties the header, "Row" sets the
// column to 0 and is the header row while the header is empty, "Cell" moves the column to its
// "ss:Index" less 1 and advances it when it has no child, "Data" appends its text to the header
// or hands it to the reader with its column, then advances the column; other elements are
// passed through. A cell whose "ss:Index" is not a whole number of at least 1 is passed over
// whole. Walked without recursion, so that a deeply nested file cannot exhaust the stack.
// The reader is called as readValue(int column, std::string_view text); the text is valid for
// the call only. Names and texts are read as views, so a cell costs no string of its own.
// headerChanged() is called after each change of the header.
template <class Reader, class HeaderChanged>
void WalkWorkbookNode(const XmlNode& start, CStringArray& header, int& column, bool& headerRow, Reader&& readValue,
                      HeaderChanged&& headerChanged);
template <class Reader>
void WalkWorkbookNode(const XmlNode& start, CStringArray& header, int& column, bool& headerRow, Reader&& readValue)
{
    WalkWorkbookNode(start, header, column, headerRow, readValue, [] {});
}

// The column a cell's "ss:Index" text names (the index less 1), or -1 when the text is not a
// whole number of at least 1. Indexes beyond any real sheet are held at a bound, so counting on
// from them cannot overflow.
int WorkbookCellColumn(std::string_view index) noexcept;

// The state a walk of a whole workbook starts from: no header, column -1, the header row.
struct WorkbookWalkState {
    CStringArray header;
    int column = -1;
    bool headerRow = true;
};

// Loads a workbook file into the document and gives its document element; an empty handle when
// the path is not a regular file or does not load. Elements hold their texts themselves
// (XmlTexts::InElements): read them through GetText or the walk.
XmlNode LoadWorkbookRoot(const std::filesystem::path& path, XmlDocument& document);

namespace workbook_walk_detail {

// What an element asks of the walk: to walk its children, to pass over them, to read it as a
// Data element, or to tell that the header was emptied and walk its children.
enum class Step { Descend, Skip, Data, HeaderCleared };

inline void AdvanceColumn(int& column) noexcept
{
    if (column < INT_MAX)
        ++column;
}

// What an element does to the walk's state. Called for every element of a sheet, so it is kept
// in line with the walk.
[[gnu::always_inline]] inline Step Enter(const XmlElementWalk& walk, CStringArray& header, int& column, bool& headerRow)
{
    if (walk.NameIs("Data"))
        return Step::Data;
    if (walk.NameIs("Cell")) {
        if (const std::optional<std::string_view> value = walk.FindAttribute("ss:Index")) {
            const int index = WorkbookCellColumn(*value);
            if (index < 0)
                return Step::Skip;
            column = index;
        }
        if (!walk.HasChildNodes())
            AdvanceColumn(column);
    } else if (walk.NameIs("Row")) {
        column = 0;
        headerRow = header.empty();
    } else if (walk.NameIs("Worksheet") && !header.empty()) {
        header.clear();
        return Step::HeaderCleared;
    }
    return Step::Descend;
}

}  // namespace workbook_walk_detail

template <class Reader, class HeaderChanged>
void WalkWorkbookNode(const XmlNode& start, CStringArray& header, int& column, bool& headerRow, Reader&& readValue,
                      HeaderChanged&& headerChanged)
{
    using namespace workbook_walk_detail;
    std::string storage;
    XmlElementWalk walk(start);
    bool descend = true;
    for (bool more = !walk.AtEnd(); more; more = walk.Next(descend)) {
        const Step step = Enter(walk, header, column, headerRow);
        descend = step == Step::Descend || step == Step::HeaderCleared;
        if (step == Step::HeaderCleared)
            headerChanged();
        if (step == Step::Data) {
            const std::string_view text = walk.TextView(storage);
            if (headerRow) {
                header.emplace_back(text);
                headerChanged();
            } else {
                readValue(column, text);
            }
            AdvanceColumn(column);
        }
    }
}
