#include "editing/FuncToolOffsetTagText.h"

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"

CVoFuncToolOffsetTagText::CVoFuncToolOffsetTagText(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolOffsetTagText::Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint)
{
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return true;
}

void CVoFuncToolOffsetTagText::Reset() noexcept
{
    m_ptStart = m_ptCurrent = m_ptHover = CPoint(0, 0);
    m_bHoverSnapped = false;
    m_bInProgress = false;
    m_nObjectID = -1;
}

void CVoFuncToolOffsetTagText::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    m_pProject->DrawSelectionMarks(dc, rect, nPage, nPageKind);
    const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    if (page == nullptr)
        return;
    if (m_bInProgress) {
        const CVoDataCollection* symbol = page->FindSymbolInstance(m_nObjectID);
        if (symbol == nullptr)
            return;
        auto tags = symbol->Clone();
        tags->HideAllButTagTexts();
        tags->Offset(m_ptCurrent.x - m_ptStart.x, m_ptCurrent.y - m_ptStart.y);
        m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
        tags->Draw(dc);
    } else if (m_bHoverSnapped) {
        m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
        DrawHandleMark(dc, m_ptHover);
    }
}

void CVoFuncToolOffsetTagText::OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                           unsigned, CPoint point)
{
    SetCrossCursor();
    if (m_bInProgress) {
        m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
        m_ptCurrent = dc.DPtoLP(point);
    } else {
        int id = -1;
        m_bHoverSnapped = false;
        m_ptHover = m_pProject->SnapToTagText(dc, rect, id, nPage, nPageKind, point, m_bHoverSnapped);
    }
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolOffsetTagText::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                             unsigned, CPoint point)
{
    if (!m_bInProgress) {
        int id = -1;
        bool found = false;
        const CPoint caught = m_pProject->SnapToTagText(dc, rect, id, nPage, nPageKind, point, found);
        if (found && m_pProject->GetObject(id, nPageKind) != nullptr) {
            m_pProject->SetSelectedId(id, nPageKind);
            m_nObjectID = id;
            m_ptStart = m_ptCurrent = caught;
            m_bInProgress = true;
            m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
            SetCursorToViewPoint(dc.LPtoDP(caught) + CPoint(1, 1));
        }
        RedrawOverlay(dc, rect, nPage, nPageKind);
        return;
    }
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    m_ptCurrent = dc.DPtoLP(point);
    CVoComponent* object = m_pProject->GetObject(m_nObjectID, nPageKind);
    if (object != nullptr && m_pDocument != nullptr) {
        CVoEditTransaction edit(*m_pDocument, {nPageKind, nPageKind});
        const CPoint offset = GetOffsetOfTags(*object) + (m_ptCurrent - m_ptStart);
        object->SetProperty("OffsetOfTags", FormatPointMm(offset.x, offset.y));
    }
    Reset();
}

std::unique_ptr<CVoFuncTool> MakeOffsetTagTextTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolOffsetTagText>(document);
}
