#include "editing/FuncToolConnect.h"

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/ConnectionsDisplay.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"

namespace {

bool IsConnectable(const CVoComponent* pObject) { return pObject != nullptr && pObject->IsPanelConsumerOrReference(); }

}  // namespace

CVoFuncToolConnect::CVoFuncToolConnect(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

CVoFuncToolConnect::~CVoFuncToolConnect()
{
    EndToolConnectionsDisplay();
    m_pDocument->UpdateAllViews();
}

bool CVoFuncToolConnect::Start(CDeviceContext&, const CRect&, int, TreeType, CPoint)
{
    ShowConnectionsWhileToolIsCurrent(true);
    m_pDocument->UpdateAllViews();
    return true;
}

void CVoFuncToolConnect::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    CVoFuncTool::Draw(dc, rect, nPage, nPageKind);
    if (m_ptStart == m_ptEnd)
        return;
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    DrawRubberLine(dc, m_ptStart, m_ptEnd, false, false);
}

void CVoFuncToolConnect::OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                     CPoint point)
{
    SetCrossCursor();
    if (!m_bInProgress)
        return;
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    m_ptEnd = dc.DPtoLP(point);
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolConnect::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                       CPoint point)
{
    CVoComponent* hit = m_pProject->SelectObjectAt(dc, rect, nPage, nPageKind, point);
    if (!m_bInProgress) {
        if (!IsConnectable(hit))
            return;
        m_nFirstId = m_pProject->GetObjectId(hit, nPageKind);
        const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
        const CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(m_nFirstId) : nullptr;
        if (symbol == nullptr)
            return;
        m_bInProgress = true;
        m_ptStart = m_ptEnd = symbol->GetReferencePoint();
        RedrawOverlay(dc, rect, nPage, nPageKind);
        return;
    }
    bool refused = false;
    {
        CVoEditTransaction edit(*m_pDocument, {TREE_INSTALLATION, nPageKind});
        if (IsConnectable(hit)) {
            m_nSecondId = m_pProject->GetObjectId(hit, nPageKind);
            // A refused connection changes nothing, so it leaves no undo step behind either.
            refused = !m_pProject->ConnectObjects(m_nSecondId, m_nFirstId);
        } else {
            m_pProject->DisconnectObject(m_nFirstId);
        }
        if (refused)
            edit.Refuse();
        m_pProject->SetSelectedId(m_nFirstId, nPageKind);
    }
    if (refused) {
        // The user may click another source.
        m_pProject->SetSelectedId(m_nFirstId, nPageKind);
        RedrawPage(dc, rect, nPage, nPageKind);
        return;
    }
    m_ptStart = m_ptEnd = CPoint(0, 0);
    m_bInProgress = false;
    RedrawPage(dc, rect, nPage, nPageKind);
}

std::unique_ptr<CVoFuncTool> MakeConnectTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolConnect>(document);
}
