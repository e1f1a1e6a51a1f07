#pragma once

#include <filesystem>
#include <string>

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
// the path is not a regular file or does not load.
XmlNode LoadWorkbookRoot(const std::filesystem::path& path, XmlDocument& document);

namespace workbook_walk_detail {

enum class Step { Descend, Skip };

// What an element does to the walk's state; Skip when its children are not walked.
Step Enter(const XmlElementWalk& walk, CStringArray& header, int& column, bool& headerRow, bool& isData);
void AdvanceColumn(int& column) noexcept;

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
        bool isData = false;
        const std::size_t headerSize = header.size();
        descend = Enter(walk, header, column, headerRow, isData) == Step::Descend;
        if (header.size() != headerSize)
            headerChanged();
        if (isData) {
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
