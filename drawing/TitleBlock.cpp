#include "drawing/TitleBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "drawing/Data.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "platform/GdiObjects.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMm = UnitsPerMm;

void AddLine(CVoDataCollection& collection, int x1, int y1, int x2, int y2)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    collection.AddData(std::move(line));
}

CVoDataText* AddText(CVoDataCollection& collection, int x, int y, int nHeight, int nWidth, bool bCentred)
{
    auto text = std::make_unique<CVoDataText>();
    text->SetReference(CPoint(x, y));
    text->SetHeight(nHeight);
    text->SetPenWidth(nWidth);
    if (bCentred) {
        text->SetHorizontal(HALIGN_CENTER);
        text->SetVertical(VALIGN_MIDDLE);
    }
    return static_cast<CVoDataText*>(collection.AddData(std::move(text)));
}

// A small text of the strip: "<label>: [<key>]".
void AddLabelledField(CVoDataCollection& strip, int x, int y, int nLabelID, const char* pszKey)
{
    AddText(strip, x, y, 5 * kMm, 1670, false)->SetFormula(LoadResString(nLabelID) + ": [" + pszKey + "]");
}

void AddPlaceholder(CVoDataCollection& strip, int x, int y, const char* pszKey)
{
    AddText(strip, x, y, 7 * kMm, 2 * kMm, true)->SetFormula(std::string("[") + pszKey + "]");
}

void AddColumnBand(CVoDataCollection& frame, int W, int H)
{
    AddLine(frame, W, H - 7 * kMm, 0, H - 7 * kMm);
    for (int i = 0; i <= CircuitColumnCount; ++i) {
        const int x = CircuitLabelWidth + CircuitColumnWidth * i;
        AddLine(frame, x, H, x, H - 7 * kMm);
        if (i < CircuitColumnCount)
            AddText(frame, x + CircuitColumnWidth / 2, H - 3500, 6 * kMm, 2 * kMm, true)
                ->SetValue(Format("%ld", i + 1));
    }
}

void AddEarthBus(CVoDataCollection& frame)
{
    const int y = CircuitDiagramHeight - CircuitBlockCount * CircuitBlockHeight - CircuitHeaderHeight;
    const int xEnd = CircuitLabelWidth + CircuitColumnCount * CircuitColumnWidth;
    auto bus = std::make_unique<CVoDataLine>();
    bus->SetStart(CircuitLabelWidth, y);
    bus->SetEnd(xEnd, y);
    bus->SetPenWidth(1);
    bus->SetPenStyle(PS_DASHDOT);
    frame.AddData(std::move(bus));
    // The earth symbol at the bus's end: shorter bars further out.
    constexpr int kHalfHeights[] = {3000, 2000, 1000, 500, 250};
    for (int i = 0; i < 5; ++i)
        AddLine(frame, xEnd + i * kMm, y + kHalfHeights[i], xEnd + i * kMm, y - kHalfHeights[i]);
}

void AddLabelRows(CVoDataCollection& frame, int nRows)
{
    const int bottom = 40 * kMm;
    const int xEnd = CircuitLabelWidth + CircuitColumnCount * CircuitColumnWidth;
    const int top = CircuitDiagramHeight - CircuitBlockCount * CircuitBlockHeight - 2 * CircuitHeaderHeight -
                    CircuitRowHeight * (CircuitRowCount - nRows);
    for (int j = 0; j <= nRows; ++j)
        AddLine(frame, 25 * kMm, top - CircuitRowHeight * j, xEnd, top - CircuitRowHeight * j);
    for (int k = 0; k <= CircuitColumnCount; ++k) {
        const int x = CircuitLabelWidth + CircuitColumnWidth * k;
        if (k == 0)
            AddLine(frame, 25 * kMm, top, 25 * kMm, bottom);
        AddLine(frame, x, top, x, bottom);
    }
}

// Whether the element is a text that shows nothing on any page: no value, no formula and no
// DataID by which the program would find it.
bool IsBlankText(XmlNode element, CPoint& reference)
{
    if (element.GetNodeNameView() != "Text")
        return false;
    std::string storage;
    for (XmlChildWalk child(element); !child.AtEnd(); child.Next()) {
        const std::string_view name = child.Name();
        if ((name == "Value" || name == "Formula") && !child.TextView(storage).empty())
            return false;
        if (name == "DataID" && AtoI(child.TextView(storage)) != 0)
            return false;
        if (name == "Reference")
            reference = XmlTextToPoint(child.TextView(storage));
    }
    return true;
}

// A blank text draws nothing and counts only by where it stands, in the strip's bounds: of the
// template's blank texts those at the four extremes keep the bounds, and the others are taken
// out of the document before it is read, so that a template of a great many costs each frame
// no object for each.
void DropBlankTexts(XmlNode root)
{
    struct Blank {
        XmlNode parent;
        XmlNode element;
        CPoint reference;
    };
    std::vector<Blank> blanks;
    std::vector<XmlNode> pending{root};
    while (!pending.empty()) {
        const XmlNode parent = pending.back();
        pending.pop_back();
        for (XmlNode child = parent.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (child.GetNodeType() != XmlNodeType::Element)
                continue;
            const std::string_view name = child.GetNodeNameView();
            CPoint reference;
            if (name == "Block" || name == "DataCollection")
                pending.push_back(child);
            else if (IsBlankText(child, reference))
                blanks.push_back({parent, child, reference});
        }
    }
    if (blanks.size() <= 4)
        return;
    std::size_t extremes[4] = {0, 0, 0, 0};
    for (std::size_t i = 1; i < blanks.size(); ++i) {
        const CPoint at = blanks[i].reference;
        if (at.x < blanks[extremes[0]].reference.x)
            extremes[0] = i;
        if (at.x > blanks[extremes[1]].reference.x)
            extremes[1] = i;
        if (at.y < blanks[extremes[2]].reference.y)
            extremes[2] = i;
        if (at.y > blanks[extremes[3]].reference.y)
            extremes[3] = i;
    }
    for (std::size_t i = 0; i < blanks.size(); ++i)
        if (std::find(std::begin(extremes), std::end(extremes), i) == std::end(extremes))
            blanks[i].parent.RemoveChild(blanks[i].element);
}

// The strip of the template file, or null when the setting names no readable template. Only a
// file that exists is handed to the reader, so a missing one gives no message.
std::unique_ptr<CVoDataCollection> LoadTemplateStrip(const std::string& strFileName)
{
    std::string name = MakeLower(strFileName);
    for (std::size_t pos = name.find(".xml"); pos != std::string::npos; pos = name.find(".xml"))
        name.erase(pos, 4);
    if (!IsSafeRelativeName(name))
        return nullptr;
    const fs::path path = ResolvePath(fs::path(ApplicationFolder), "Symbols\\TitleBlocks\\" + name + ".xml");
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return nullptr;
    XmlDocument document;
    const XmlNode root = document.LoadFileElement(path, XmlTexts::InElements);
    if (root.IsNull())
        return nullptr;
    DropBlankTexts(root);
    auto strip = std::make_unique<CVoDataCollection>();
    UnknownXmlTagReport report;
    strip->ReadXmlChildren(root);
    return strip;
}

}  // namespace

CPoint GetCircuitPageSize()
{
    const int width = static_cast<int>((CircuitColumnCount + 2.5) * CircuitColumnWidth);
    const int height = CircuitBlockCount * CircuitBlockHeight + static_cast<int>(4.5 * CircuitHeaderHeight) +
                       (CircuitRowCount + 1) * CircuitRowHeight + 30 * kMm;
    return CPoint(width, height);
}

std::string GetTitleBlockKey(TitleBlockKind nKind, int nRows)
{
    if (nKind != TITLEBLOCK_CIRCUIT)
        return kPlainTitleBlockName;
    return Format("%s-%ld", kCircuitTitleBlockName, nRows);
}

std::unique_ptr<CVoDataCollection> CreateDefaultTitleStrip()
{
    const int W = GetCircuitPageSize().x;
    const int xMiddle = 100 * kMm + (W - 250 * kMm) / 2;
    auto strip = std::make_unique<CVoDataCollection>();
    CVoDataCollection& T = *strip;
    AddLine(T, 0, 30 * kMm, W, 30 * kMm);
    AddLine(T, 0, 30 * kMm, 0, 0);
    AddLine(T, 400 * kMm, 20 * kMm, W, 20 * kMm);
    AddLabelledField(T, 403 * kMm, 21500, IDS_TITLE_DATE, "Date");
    AddLine(T, 400 * kMm, 10 * kMm, W, 10 * kMm);
    AddLabelledField(T, 403 * kMm, 11500, IDS_TITLE_REVISION, "Revision");
    AddLine(T, 400 * kMm, 30 * kMm, 400 * kMm, 0);
    AddText(T, 403 * kMm, 1500, 5 * kMm, 1670, false)
        ->SetFormula(Format(LoadResString(IDS_TITLE_PAGE_OF_PAGES).c_str(), "PageID", "NumberOfPagesID"));
    AddLine(T, 100 * kMm, 30 * kMm, 100 * kMm, 0);
    AddPlaceholder(T, xMiddle, 22500, "ProjectName");
    AddPlaceholder(T, xMiddle, 15 * kMm, "PageLabelID");
    AddPlaceholder(T, xMiddle, 7500, "PageDescriptionID");
    AddLine(T, 300 * kMm, 30 * kMm, 300 * kMm, 0);
    AddLabelledField(T, 303 * kMm, 1500, IDS_TITLE_CUSTOMER, "CustomerName");
    AddLine(T, 400 * kMm, 10 * kMm, 300 * kMm, 10 * kMm);
    AddLabelledField(T, 303 * kMm, 11500, IDS_TITLE_DESIGNER, "DesignerContact");
    AddLine(T, 400 * kMm, 20 * kMm, 300 * kMm, 20 * kMm);
    AddLabelledField(T, 303 * kMm, 21500, IDS_TITLE_PROJECT_NUMBER, "ProjectNumber");

    AddLogoOrName(T, CRect(3 * kMm, 3 * kMm, 97 * kMm, 27 * kMm), CPoint(50 * kMm, 15 * kMm));
    return strip;
}

void AddLogoOrName(CVoDataCollection& collection, const CRect& rect, CPoint nameAt)
{
    // FileExists refuses names that could leave the metafile folder; those show as text too.
    const std::string logoName = GetGeneralLogoFileName();
    if (CVoDataMetaFile::FileExists(logoName)) {
        auto logo = std::make_unique<CVoDataMetaFile>();
        logo->SetFileName(logoName);
        logo->SetRect(rect);
        collection.AddData(std::move(logo));
    } else {
        AddText(collection, nameAt.x, nameAt.y, 7 * kMm, 7 * kMm, true)->SetValue(logoName);
    }
}

CVoDataCollection* BuildTitleBlock(TitleBlockKind nKind, const std::string& strFileName, float fScale, int nRows)
{
    const std::string key = GetTitleBlockKey(nKind, nRows);
    if (auto it = SymbolMap.find(key); it != SymbolMap.end() && it->second)
        return it->second.get();

    const CPoint size = GetCircuitPageSize();
    const int W = size.x;
    const int H = size.y;
    auto frame = std::make_unique<CVoDataCollection>();
    AddLine(*frame, 0, H, 0, 0);
    AddLine(*frame, 0, 0, W, 0);
    AddLine(*frame, W, 0, W, H);
    AddLine(*frame, W, H, 0, H);
    if (nKind == TITLEBLOCK_CIRCUIT) {
        AddColumnBand(*frame, W, H);
        AddEarthBus(*frame);
        AddLabelRows(*frame, nRows);
    }

    std::unique_ptr<CVoDataCollection> strip = LoadTemplateStrip(strFileName);
    if (!strip)
        strip = CreateDefaultTitleStrip();

    // A factor of 0 would collapse the strip to a point, a negative one mirror it off the page.
    if (!(fScale > 0.0f) || !std::isfinite(fScale))
        fScale = 1.0f;
    if (fScale != 1.0f)
        strip->Scale(fScale);

    // Placed by its right edge, so that a strip drawn anywhere ends at the frame's right side.
    const CRect rect = strip->GetBoundingRect();
    strip->Offset(SaturatingSubtract(W, rect.right), 0);
    frame->SetReferencePoint(CPoint(W / 2, rect.Height() / 2 + H / 2));

    // Moved, not cloned: a template of many objects is held once while the frame is made.
    frame->MoveFrom(*strip);
    strip.reset();
    frame->SetDataID(DATAID_TITLE_BLOCK);
    CVoDataCollection* pFrame = frame.get();
    SymbolMap[key] = std::move(frame);
    return pFrame;
}

void ClearTitleBlockTemplates()
{
    // Both blocks, every row count of the circuit block, and the copies scaled to page sizes.
    const std::string plain = kPlainTitleBlockName;
    const std::string circuit = kCircuitTitleBlockName;
    const auto isTitleBlock = [&](const std::string& key) {
        return key == plain || key == circuit || key.starts_with(plain + "@") || key.starts_with(circuit + "-") ||
               key.starts_with(circuit + "@");
    };
    for (const std::string* prefix : {&plain, &circuit}) {
        for (auto it = SymbolMap.lower_bound(*prefix); it != SymbolMap.end() && it->first.starts_with(*prefix);)
            it = isTitleBlock(it->first) ? SymbolMap.erase(it) : std::next(it);
    }
}

namespace {

// Scaling truncates, so a page that already has the scaled block's size would come out a unit
// smaller on every rebuild, and each open of a project would shrink its pages.
CSize KeptPageSize(const CVoDataCollection& scaled, CSize page)
{
    const CRect rect = scaled.GetBoundingRect();
    const auto keep = [](int nScaled, int nPage) { return std::abs(nScaled - nPage) <= 1 ? nPage : nScaled; };
    return CSize(keep(rect.right, page.cx), keep(rect.bottom, page.cy));
}

const CVoDataCollection* FindTitleBlock(const CVoPaper& paper)
{
    for (const auto& object : paper.GetObjects()) {
        if (object->GetDataID() == DATAID_TITLE_BLOCK)
            return object.get();
    }
    return nullptr;
}

}  // namespace

bool RemoveTitleBlock(CVoPaper& paper)
{
    const CVoDataCollection* block = FindTitleBlock(paper);
    return block != nullptr && paper.RemoveObject(block);
}

namespace {

void PutTitleBlock(CVoPaper& paper, TitleBlockKind nKind, int nRows, bool bShared)
{
    const CSize page = paper.GetPageSize();
    // The block scaled to a page size is kept beside the block itself: the pages of one size
    // scale it once, and generated pages share its primitives.
    const std::string key = Format("%s@%ldx%ld", GetTitleBlockKey(nKind, nRows).c_str(), page.cx, page.cy);
    auto cached = SymbolMap.find(key);
    if (cached == SymbolMap.end() || !cached->second) {
        std::unique_ptr<CVoDataCollection> block =
            BuildTitleBlock(nKind, GetGeneralTitleBlockFile(), static_cast<float>(GetGeneralTitleBlockScalingFactor()),
                            nRows)
                ->Clone();
        // The larger factor, so that the whole page lies inside the frame.
        const CRect rect = block->GetBoundingRect();
        const float height = static_cast<float>(page.cy) / static_cast<float>(rect.bottom);
        const float width = static_cast<float>(page.cx) / static_cast<float>(rect.right);
        block->Scale(height > width ? height : width);
        block->SetPenWidthWhereSolid(KeptPageSize(*block, page).cx / 2000);
        // Shared, the frame is one entry of each generated page until the page resolves its texts.
        block->GroupMembers();
        cached = SymbolMap.insert_or_assign(key, std::move(block)).first;
    }
    const CSize kept = KeptPageSize(*cached->second, page);
    paper.SetPageSize(kept.cx, kept.cy);
    std::unique_ptr<CVoDataCollection> block = bShared ? cached->second->ShareClone() : cached->second->Clone();
    // A block that is replaced keeps its place in the drawing order, over the rooms, walls and
    // cables that were put below it, so that opening a project and saving it changes nothing.
    if (const CVoDataCollection* old = FindTitleBlock(paper))
        paper.ReplaceObject(old, std::move(block));
    else
        paper.InsertObjectAboveBackground(std::move(block));
}

}  // namespace

void RebuildTitleBlock(CVoPaper& paper, TitleBlockKind nKind, int nRows) { PutTitleBlock(paper, nKind, nRows, false); }

void RebuildSharedTitleBlock(CVoPaper& paper, TitleBlockKind nKind, int nRows)
{
    PutTitleBlock(paper, nKind, nRows, true);
}

namespace {

// Toward zero to whole steps; a step of 0 leaves the shift as it is.
int TruncateToStep(int nShift, int nStep) { return nStep == 0 ? nShift : nShift - nShift % nStep; }

int ScaleLength(int nLength, double dFactor) { return SaturateToInt32(std::trunc(nLength * dFactor)); }

void FitPageToContent(CVoPaper& paper, bool bKeepScale)
{
    RemoveTitleBlock(paper);
    const CRect rect = paper.GetFrameExtents();
    paper.Offset(SaturatingNegate(rect.left), SaturatingNegate(rect.top));
    if (!rect.IsRectNull()) {
        if (!bKeepScale) {
            const CRect moved = paper.GetFrameExtents();
            paper.SetPageSize(ScaleLength(moved.right, 1.25), ScaleLength(moved.bottom, 1.25));
        }
        RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, CircuitRowCount);
        CPoint centre;
        for (const auto& object : paper.GetObjects()) {
            if (object->GetDataID() == DATAID_TITLE_BLOCK) {
                centre = object->GetReferencePoint();
                break;
            }
        }
        RemoveTitleBlock(paper);
        const CRect content = paper.GetFrameExtents();
        if (!content.IsRectEmpty()) {
            const int dx = SaturatingSubtract(centre.x, Midpoint(content.left, content.right));
            const int dy = SaturatingSubtract(centre.y, Midpoint(content.top, content.bottom));
            const CSize step = paper.GetGridStep();
            paper.Offset(TruncateToStep(dx, step.cx), TruncateToStep(dy, step.cy));
        }
    }
    RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, CircuitRowCount);
}

}  // namespace

void FitToContent(CVoPaper& paper) { FitPageToContent(paper, false); }

void FitToContentKeepScale(CVoPaper& paper) { FitPageToContent(paper, true); }
