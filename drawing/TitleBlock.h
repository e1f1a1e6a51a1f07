#pragma once

#include <string>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "platform/Types.h"

class CVoPaper;

// Circuit layout metrics: the column, row and block sizes of circuit-diagram pages, in internal
// units. The circuit-diagram generation lays its pages out on the same grid as the frame.
inline constexpr int CircuitColumnCount = 7;
inline constexpr int CircuitColumnWidth = 50 * UnitsPerMm;
inline constexpr int CircuitBlockHeight = 50 * UnitsPerMm;
inline constexpr int CircuitBlockCount = 4;
inline constexpr int CircuitRowHeight = 7 * UnitsPerMm;
inline constexpr int CircuitRowCount = 8;
inline constexpr int CircuitHeaderHeight = 10 * UnitsPerMm;
inline constexpr int CircuitLabelWidth = 100 * UnitsPerMm;
inline constexpr int CircuitDiagramHeight = CircuitBlockHeight * CircuitBlockCount + 40 * UnitsPerMm +
                                            2 * CircuitHeaderHeight + CircuitRowHeight * CircuitRowCount;
inline constexpr int CircuitTextHeight = 3 * UnitsPerMm;
// The cell grid of the devices starts where the label column ends, at the top of the frame.
inline constexpr int CircuitGridLeft = CircuitLabelWidth;
inline constexpr int CircuitGridTop = CircuitDiagramHeight;

// The centre of a cell of the grid; column -1 lies left of it.
constexpr CPoint CircuitCellCentre(int nColumn, int nLevel) noexcept
{
    return {CircuitGridLeft + nColumn * CircuitColumnWidth + CircuitColumnWidth / 2,
            CircuitGridTop - CircuitBlockHeight / 2 - nLevel * CircuitBlockHeight};
}

// The label rows shown under a circuit page's grid: nCount defines, from index nFirst to the last.
// The band holds CircuitRowCount rows, and with symbol labels the symbols carry the first rows
// themselves and the page keeps the last four; the first defines give way.
inline constexpr int CircuitSymbolLabelRowCount = 4;

struct CircuitLabelRows {
    int nFirst;
    int nCount;
};

constexpr CircuitLabelRows GetCircuitLabelRows(int nDefines, bool bSymbolLabels) noexcept
{
    const int room = bSymbolLabels ? CircuitSymbolLabelRowCount : CircuitRowCount;
    const int shown = nDefines < room ? nDefines : room;
    return {nDefines - shown, shown};
}

// Kinds of title block: circuit-diagram pages carry the column band, the earth bus and the
// label rows; every other page a plain frame.
enum TitleBlockKind : int {
    TITLEBLOCK_CIRCUIT = 0,
    TITLEBLOCK_PLAIN = 1,
};

// Base names of the cached title blocks in SymbolMap.
inline constexpr const char* kCircuitTitleBlockName = "CabinetDiagramTemplate";
inline constexpr const char* kPlainTitleBlockName = "CircuitDiagramTemplate";

// The frame's width and height: 475 x 338 mm.
CPoint GetCircuitPageSize();

// The SymbolMap key of a title block. A circuit frame depends on its row count, so each row
// count has its own entry; the plain frame has one entry whatever the count.
std::string GetTitleBlockKey(TitleBlockKind nKind, int nRows);

// The cached title block of that kind and row count, built first when it is not cached; the
// cache owns it. The strip comes from Symbols/TitleBlocks/<file>.xml of the application folder
// (the name matched ignoring case), or is the default strip when there is no such readable
// file. A factor of 0 or below (or no number) counts as 1.
CVoDataCollection* BuildTitleBlock(TitleBlockKind nKind, const std::string& strFileName, float fScale, int nRows);

// Deletes every cached title block.
void ClearTitleBlockTemplates();

// The logo named by the setting GeneralLogoFileName stretched into the rectangle; when its file is
// not there, its name, 7 mm high, centred on the point.
void AddLogoOrName(CVoDataCollection& collection, const CRect& rect, CPoint nameAt);

// The default title strip, 475 mm wide and 30 mm high, with the logo named by the setting.
std::unique_ptr<CVoDataCollection> CreateDefaultTitleStrip();

// Sheet operations. The page's title block is its first page object with DataID 1200.

// Removes and deletes the page's title block; false when it has none.
bool RemoveTitleBlock(CVoPaper& paper);
// Replaces the page's title block by a copy of the cached one, scaled so that the page fits
// inside the frame, and gives the page the scaled frame's size.
void RebuildTitleBlock(CVoPaper& paper, TitleBlockKind nKind, int nRows);
// As RebuildTitleBlock, for a page the program generates and never stores: the page shares the
// block's primitives with the other pages of its size (an archive would store a shared one once).
void RebuildSharedTitleBlock(CVoPaper& paper, TitleBlockKind nKind, int nRows);
// Moves the content to the origin, sizes the page to 1.25 times the content and centres the
// content, in whole grid steps, in the new plain title block. A page without content only gets
// its title block rebuilt.
void FitToContent(CVoPaper& paper);
// As FitToContent, with the current page size as the starting point.
void FitToContentKeepScale(CVoPaper& paper);
