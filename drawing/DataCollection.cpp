#include "drawing/DataCollection.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/ProgramData.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/Text.h"

IMPLEMENT_SERIAL_CLASS(CVoDataCollection, CVoObject, 1)

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

bool IsSkippedForDrawing(int nDataID) { return nDataID == DATAID_HIDDEN || nDataID == DATAID_SYMBOL_FRAME; }
bool IsGenerated(int nDataID) { return nDataID == DATAID_WALL_JOINT || nDataID == DATAID_TAG_TEXT; }

bool RectsIntersect(const CRect& a, const CRect& b)
{
    const CRect common(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
    return !common.IsRectEmpty();
}

CVoDataCollection::DataList CloneAll(const CVoDataCollection::DataList& source)
{
    CVoDataCollection::DataList clones;
    clones.reserve(source.size());
    for (const auto& pData : source) {
        if (auto pClone = pData->Clone())
            clones.push_back(std::move(pClone));
    }
    return clones;
}

void AppendAll(CVoDataCollection::DataList& target, CVoDataCollection::DataList&& source)
{
    target.reserve(target.size() + source.size());
    for (auto& pData : source)
        target.push_back(std::move(pData));
}

// Takes a shape's fill away for as long as it lives, and gives it back even when writing fails.
class UnfilledScope {
public:
    explicit UnfilledScope(CVoData& data) : m_data(data) { m_data.SetFilled(false); }
    ~UnfilledScope() { m_data.SetFilled(true); }
    UnfilledScope(const UnfilledScope&) = delete;
    UnfilledScope& operator=(const UnfilledScope&) = delete;

private:
    CVoData& m_data;
};

}  // namespace

CVoDataCollection::~CVoDataCollection() = default;

void CVoDataCollection::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nDataID << m_nAuxValue << m_ptReference << static_cast<int>(m_nKind) << m_nComponentID << m_nIndex;
        ar.SerializeObjects(m_listData);
    } else {
        // Read whole before anything is taken, so that a damaged record changes nothing.
        int nDataID = 0;
        int nAuxValue = 0;
        CPoint ptReference;
        int nKind = 0;
        int nComponentID = 0;
        int nIndex = 0;
        ar >> nDataID >> nAuxValue >> ptReference >> nKind >> nComponentID >> nIndex;
        DataList read;
        ar.SerializeObjects(read);
        AppendAll(m_listData, std::move(read));
        m_nDataID = nDataID;
        m_nAuxValue = nAuxValue;
        m_ptReference = ptReference;
        m_nKind = static_cast<ObjectKind>(nKind);
        m_nComponentID = nComponentID;
        m_nIndex = nIndex;
    }
    m_bVisible = true;
    m_bSelectable = true;
}

ObjectType CVoDataCollection::GetObjectType() const { return OBJECT_DATA_COLLECTION; }

void CVoDataCollection::Offset(int dx, int dy)
{
    for (auto& pData : m_listData)
        pData->Offset(dx, dy);
    m_ptReference.Offset(dx, dy);
}

void CVoDataCollection::Scale(float factor)
{
    for (auto& pData : m_listData)
        pData->Scale(factor);
    m_ptReference = CPoint(ScaleCoordinate(m_ptReference.x, factor), ScaleCoordinate(m_ptReference.y, factor));
}

void CVoDataCollection::ScaleX(float factor)
{
    for (auto& pData : m_listData) {
        if (!IsGenerated(pData->GetDataID()))
            pData->ScaleX(factor);
    }
}

void CVoDataCollection::ScaleY(float factor)
{
    for (auto& pData : m_listData) {
        if (!IsGenerated(pData->GetDataID()))
            pData->ScaleY(factor);
    }
}

void CVoDataCollection::MirrorX()
{
    for (auto& pData : m_listData)
        pData->MirrorX();
}

void CVoDataCollection::MirrorY()
{
    for (auto& pData : m_listData)
        pData->MirrorY();
}

void CVoDataCollection::Rotate(int cx, int cy, float angle)
{
    for (auto& pData : m_listData)
        pData->Rotate(cx, cy, angle);
    m_ptReference = RotatePoint(CPoint(cx, cy), m_ptReference, angle);
}

CVoData* CVoDataCollection::AddData(std::unique_ptr<CVoData> pData)
{
    if (!pData)
        return nullptr;
    m_listData.push_back(std::move(pData));
    return m_listData.back().get();
}

CVoData* CVoDataCollection::AddDataHead(std::unique_ptr<CVoData> pData)
{
    if (!pData)
        return nullptr;
    m_listData.insert(m_listData.begin(), std::move(pData));
    return m_listData.front().get();
}

bool CVoDataCollection::RemoveData(const CVoData* pData)
{
    const auto it = std::find_if(m_listData.begin(), m_listData.end(),
                                 [pData](const auto& pMember) { return pMember.get() == pData; });
    if (it == m_listData.end())
        return false;
    m_listData.erase(it);
    return true;
}

bool CVoDataCollection::RemoveDataByID(int nDataID)
{
    const auto it = std::find_if(m_listData.begin(), m_listData.end(),
                                 [nDataID](const auto& pMember) { return pMember->GetDataID() == nDataID; });
    if (it == m_listData.end())
        return false;
    m_listData.erase(it);
    return true;
}

void CVoDataCollection::RemoveAll() { m_listData.clear(); }

CVoData* CVoDataCollection::FindDataByID(int nDataID) const
{
    for (const auto& pData : m_listData) {
        if (pData->GetDataID() == nDataID)
            return pData.get();
    }
    return nullptr;
}

void CVoDataCollection::CollectDataByID(int nDataID, std::vector<CVoData*>& found) const
{
    for (const auto& pData : m_listData) {
        if (pData->GetDataID() == nDataID)
            found.push_back(pData.get());
    }
}

void CVoDataCollection::CopyFrom(const CVoDataCollection& other)
{
    // Cloned first: the other collection may be this one.
    AppendAll(m_listData, CloneAll(other.m_listData));
    m_nDataID = other.m_nDataID;
    m_nKind = other.m_nKind;
    m_nAuxValue = other.m_nAuxValue;
}

std::unique_ptr<CVoDataCollection> CVoDataCollection::Clone() const
{
    auto pClone = std::make_unique<CVoDataCollection>();
    CopyInto(*pClone);
    return pClone;
}

void CVoDataCollection::CopyInto(CVoDataCollection& target) const
{
    AppendAll(target.m_listData, CloneAll(m_listData));
    target.m_nDataID = m_nDataID;
    target.m_nAuxValue = m_nAuxValue;
    target.m_ptReference = m_ptReference;
    target.m_nComponentID = m_nComponentID;
    target.m_nIndex = m_nIndex;
    target.m_nKind = m_nKind;
    target.m_bVisible = m_bVisible;
    target.m_bSelectable = m_bSelectable;
}

void CVoDataCollection::Draw(CDeviceContext& dc)
{
    if (!m_bVisible)
        return;
    for (auto& pData : m_listData) {
        if (!IsSkippedForDrawing(pData->GetDataID()))
            pData->Draw(dc);
    }
}

void CVoDataCollection::DrawOutline(CDeviceContext& dc)
{
    if (!m_bVisible)
        return;
    for (auto& pData : m_listData) {
        if (!IsSkippedForDrawing(pData->GetDataID()))
            pData->DrawOutline(dc);
    }
}

CRect CVoDataCollection::GetBoundingRect() const
{
    RectUnion bounds;
    for (const auto& pData : m_listData) {
        if (!IsGenerated(pData->GetDataID()))
            bounds.Add(pData->GetBoundingRect());
    }
    return bounds.Get();
}

CRect CVoDataCollection::GetBodyRect() const
{
    RectUnion bounds;
    for (const auto& pData : m_listData) {
        const int nDataID = pData->GetDataID();
        if (!IsGenerated(nDataID) && nDataID != DATAID_SYMBOL_FRAME)
            bounds.Add(pData->GetBoundingRect());
    }
    return bounds.Get();
}

CRect CVoDataCollection::GetFrameRect() const
{
    if (const CVoData* pFrame = FindDataByID(DATAID_SYMBOL_FRAME))
        return pFrame->GetBoundingRect();
    RectUnion bounds;
    for (const auto& pData : m_listData)
        bounds.Add(pData->GetBoundingRect());
    return bounds.Get();
}

CRect CVoDataCollection::GetInkRect() const
{
    RectUnion bounds;
    for (const auto& pData : m_listData) {
        const CRect own = pData->GetBoundingRect();
        CRect ink = own;
        if (const auto* pText = dynamic_cast<const CVoDataText*>(pData.get())) {
            const int nHalf = pText->GetHeight() / 2;
            ink.InflateRect(nHalf, nHalf);
        } else {
            const int nWidth = pData->GetPenWidth();
            ink.InflateRect(nWidth, nWidth);
        }
        bounds.Add(own, ink);
    }
    return bounds.Get();
}

void CVoDataCollection::SetPenWidth(int nWidth)
{
    for (auto& pData : m_listData)
        pData->SetPenWidth(nWidth);
}

void CVoDataCollection::SetPenWidthWhereSolid(int nWidth)
{
    for (auto& pData : m_listData) {
        if (pData->GetPenStyle() == 0)
            pData->SetPenWidth(nWidth);
    }
}

void CVoDataCollection::SetLayer(int nLayer)
{
    for (auto& pData : m_listData)
        pData->SetLayer(nLayer);
}

void CVoDataCollection::SetColor(COLORREF color)
{
    if (m_nKind == KIND_BACKGROUND)
        return;
    for (auto& pData : m_listData) {
        if (IsSkippedForDrawing(pData->GetDataID()))
            continue;
        if (pData->GetPenColor() != kWhite)
            pData->SetPenColor(color);
        if (pData->GetBrushColor() != kWhite)
            pData->SetBrushColor(color);
    }
}

void CVoDataCollection::ApplyHighlightColor(int nMode)
{
    for (auto& pData : m_listData) {
        const COLORREF crPen = pData->GetPenColor();
        const COLORREF crBrush = pData->GetBrushColor();
        const bool bSolid = crBrush == crPen && pData->IsFilled();
        if (bSolid && nMode == 2) {
            if (crBrush != kWhite)
                pData->SetBrushColor(HighlightColor);
            if (crPen != kWhite)
                pData->SetPenColor(HighlightColor);
        } else if (bSolid) {
            if (crBrush != kWhite)
                pData->SetFilled(false);
        } else {
            if (crBrush != kWhite)
                pData->SetFilled(false);
            if (crPen != kWhite)
                pData->SetPenColor(HighlightColor);
        }
    }
}

COLORREF CVoDataCollection::GetMainPenColor() const
{
    if (m_nKind == KIND_BACKGROUND)
        return 0;
    for (const auto& pData : m_listData) {
        if (!IsSkippedForDrawing(pData->GetDataID()))
            return pData->GetPenColor();
    }
    return 0;
}

int CVoDataCollection::GetLength() const
{
    int nLength = 0;
    for (const auto& pData : m_listData)
        nLength += pData->GetLength();
    return nLength;
}

bool CVoDataCollection::SnapToVertices(int x, int y, CPoint& snapped, double& bestDistance, int radius) const
{
    bool bTaken = false;
    for (const auto& pData : m_listData) {
        if (pData->GetDataID() != DATAID_SYMBOL_FRAME && pData->SnapToVertex(x, y, snapped, bestDistance, radius))
            bTaken = true;
    }
    if (TrySnapPoint(bestDistance, CPoint(x, y), m_ptReference, radius, snapped))
        bTaken = true;
    return bTaken;
}

bool CVoDataCollection::HitTest(int x, int y, int tolerance) const
{
    for (const auto& pData : m_listData) {
        if (pData->GetDataID() != DATAID_SYMBOL_FRAME && pData->HitTest(x, y, tolerance))
            return true;
    }
    return false;
}

CVoData* CVoDataCollection::HitTestData(int x, int y, int tolerance) const
{
    for (auto it = m_listData.rbegin(); it != m_listData.rend(); ++it) {
        if ((*it)->GetDataID() != DATAID_SYMBOL_FRAME && (*it)->HitTest(x, y, tolerance))
            return it->get();
    }
    return nullptr;
}

void CVoDataCollection::CopyDataInRect(CVoDataCollection& target, const CRect& rect) const
{
    // Gathered first: the target may be this collection.
    DataList clones;
    for (const auto& pData : m_listData) {
        if (RectsIntersect(pData->GetBoundingRect(), rect)) {
            if (auto pClone = pData->Clone())
                clones.push_back(std::move(pClone));
        }
    }
    AppendAll(target.m_listData, std::move(clones));
}

void CVoDataCollection::GetPolygonPoints(std::vector<CPoint>& points) const
{
    for (const auto& pData : m_listData) {
        if (const auto* pPolygon = dynamic_cast<const CVoDataPolygon*>(pData.get()))
            pPolygon->AppendPointsTo(points);
    }
}

double CVoDataCollection::GetRoomArea() const
{
    if (m_nKind != KIND_ROOM || m_listData.empty())
        return 0.0;
    const auto* pOutline = dynamic_cast<const CVoDataPolygon*>(m_listData.front().get());
    return pOutline != nullptr ? pOutline->GetArea() : 0.0;
}

void CVoDataCollection::ResolveFormulas(PropertyMapStack maps, bool bFunctionLocation)
{
    for (auto& pData : m_listData)
        pData->ResolveFormula(maps, bFunctionLocation);
}

void CVoDataCollection::ReplaceInFormulas(const std::string& strOld, const std::string& strNew)
{
    // Nothing to look for: an empty text would be found at every position.
    if (strOld.empty())
        return;
    for (auto& pData : m_listData) {
        auto* pText = dynamic_cast<CVoDataText*>(pData.get());
        if (pText == nullptr)
            continue;
        std::string strFormula = pText->GetFormula();
        std::size_t pos = 0;
        while ((pos = strFormula.find(strOld, pos)) != std::string::npos) {
            strFormula.replace(pos, strOld.size(), strNew);
            pos += strNew.size();
        }
        pText->SetFormula(strFormula);
    }
}

void CVoDataCollection::SetFormulas(const std::string& strFormula)
{
    for (auto& pData : m_listData)
        pData->SetFormula(strFormula);
}

void CVoDataCollection::SetTextsFromFormulas()
{
    for (auto& pData : m_listData) {
        if (auto* pText = dynamic_cast<CVoDataText*>(pData.get()))
            pText->SetValueFromFormula();
    }
}

void CVoDataCollection::HideAllButTagTexts()
{
    for (auto& pData : m_listData) {
        if (pData->GetDataID() != DATAID_TAG_TEXT)
            pData->SetDataID(DATAID_HIDDEN);
    }
}

bool CVoDataCollection::FindTagTextAt(int x, int y, int& nComponentID, CPoint& snapped, double& bestDistance,
                                      int radius) const
{
    const auto* pTag = dynamic_cast<const CVoDataText*>(FindDataByID(DATAID_TAG_TEXT));
    if (pTag == nullptr)
        return false;
    if (!TrySnapPoint(bestDistance, CPoint(x, y), pTag->GetReference(), radius, snapped))
        return false;
    nComponentID = m_nComponentID;
    return true;
}

bool CVoDataCollection::ReplaceBySymbol(const SymbolCollectionMap& symbols, const std::string& strName, float angle,
                                        bool bMirror)
{
    const auto it = symbols.find(strName);
    if (it == symbols.end() || !it->second)
        return false;
    // Cloned before the members go, so that a collection can take its own symbol's place.
    DataList clones = CloneAll(it->second->m_listData);
    const CPoint ptReference = m_ptReference;
    m_listData = std::move(clones);
    m_ptReference = CPoint();
    if (bMirror)
        MirrorX();
    if (angle != 0.0f)
        Rotate(0, 0, angle);
    Offset(ptReference.x, ptReference.y);
    return true;
}

bool CVoDataCollection::ReplaceBySymbol(const std::string& strName, float angle, bool bMirror)
{
    return ReplaceBySymbol(SymbolMap, strName, angle, bMirror);
}

std::unique_ptr<CVoData> CreateDataForXmlTag(const std::string& strName)
{
    if (strName == "Line")
        return std::make_unique<CVoDataLine>();
    if (strName == "Text")
        return std::make_unique<CVoDataText>();
    if (strName == "Ellipse")
        return std::make_unique<CVoDataEllipse>();
    if (strName == "Polygon")
        return std::make_unique<CVoDataPolygon>();
    if (strName == "Metafile")
        return std::make_unique<CVoDataMetaFile>();
    if (strName == "Polyline")
        return std::make_unique<CVoDataPolyline>();
    if (strName == "Spline")
        return std::make_unique<CVoDataSpline>();
    return nullptr;
}

bool CVoDataCollection::LoadXml(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        MessageBox(Format("Failed to get the status for file %s, probably does not exist", path.string().c_str()));
        return false;
    }
    // A folder or device is no drawing; the parser would first try to size it as a file.
    if (!std::filesystem::is_regular_file(status))
        return false;
    XmlDocument document;
    if (!document.LoadFile(path))
        return false;
    const XmlNode root = document.GetDocumentElement();
    if (root.IsNull())
        return false;
    // Read aside and taken over whole, so that a reader failing half-way changes nothing here.
    CVoDataCollection read;
    read.ReadXmlChildren(root);
    AppendAll(m_listData, std::move(read.m_listData));
    return true;
}

void CVoDataCollection::ReadXmlChildren(XmlNode node)
{
    // Blocks are entered without recursion, so that no nesting depth can exhaust the stack; the
    // stack holds where to go on in each enclosing block.
    std::vector<XmlNode> resume;
    XmlNode child = node.GetFirstChild();
    for (;;) {
        if (child.IsNull()) {
            if (resume.empty())
                break;
            child = resume.back();
            resume.pop_back();
            continue;
        }
        const std::string strName = child.GetNodeName();
        const XmlNode next = child.GetNextSibling();
        if (auto pData = CreateDataForXmlTag(strName)) {
            pData->ReadXml(child);
            AddData(std::move(pData));
        } else if (strName == "Block" || strName == "DataCollection") {
            resume.push_back(next);
            child = child.GetFirstChild();
            continue;
        } else {
            ReportUnknownXmlTag(strName);
        }
        child = next;
    }
}

void CVoDataCollection::SaveXml(const std::filesystem::path& path) const
{
    XmlDocument document;
    document.AppendProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
    const XmlNode root = AppendXmlElement(document, document.GetRoot(), "DataCollection");
    for (const auto& pData : m_listData)
        pData->WriteXml(document, root);
    document.SaveFile(path);
}

void CVoDataCollection::WriteXml(XmlDocument& document, XmlNode parent)
{
    if (!m_bVisible)
        return;
    XmlNode element = AppendXmlElement(document, parent, "DataCollection");
    element.SetAttribute("DataID", FormatLong(m_nDataID));
    element.SetAttribute("ComponentID", FormatLong(m_nComponentID));
    for (auto& pData : m_listData) {
        if (IsSkippedForDrawing(pData->GetDataID()))
            continue;
        pData->WriteXml(document, element);
        if (pData->IsFilled()) {
            UnfilledScope outline(*pData);
            pData->WriteXml(document, element);
        }
    }
}
