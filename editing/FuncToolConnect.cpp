/*
 * Links an object to its source with two clicks, or cuts it loose. m_bInProgress tells the clicks
 * apart: the first stores m_nFirstId and starts a rubber line at that object's symbol, mouse moves
 * drag the line's free end, and the second makes the change inside one Commit. A refused
 * connection keeps the tool waiting with the same first object. The display of connections that
 * Start turns on is ended by the destructor.
 */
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

bool CVoFuncToolConnect::Start(const ToolEvent&)
{
    ShowConnectionsWhileToolIsCurrent(true);
    m_pDocument->UpdateAllViews();
    return true;
}

void CVoFuncToolConnect::Draw(const ToolView& view)
{
    CVoFuncTool::Draw(view);
    // Equal ends mean that no line is under way, as after construction and after a finished pair
    // of clicks.
    if (m_ptStart == m_ptEnd)
        return;
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    DrawRubberLine(view.dc, m_ptStart, m_ptEnd, false, false);
}

void CVoFuncToolConnect::OnMouseMove(const ToolEvent& event)
{
    SetCrossCursor();
    if (!m_bInProgress)
        return;
    const ToolView& view = event.view;
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    // The conversion uses the mapping that PreparePageDC has just set, so the order of the two
    // matters.
    m_ptEnd = view.dc.DPtoLP(event.point);
    RedrawOverlay(view);
}

void CVoFuncToolConnect::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    CVoComponent* hit = m_pProject->SelectObjectAt(view.dc, view.rect, view.nPage, nPageKind, event.point);
    if (!m_bInProgress) {
        if (!IsConnectable(hit))
            return;
        m_nFirstId = m_pProject->GetObjectId(hit, nPageKind);
        const CVoPaper* page = m_pProject->GetPaper(view.nPage, nPageKind);
        const CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(m_nFirstId) : nullptr;
        if (symbol == nullptr)
            return;
        m_bInProgress = true;
        // The line starts at the symbol's reference point, wherever on the symbol the click fell.
        m_ptStart = m_ptEnd = symbol->GetReferencePoint();
        RedrawOverlay(view);
        return;
    }
    const bool kept = Commit({TREE_INSTALLATION, nPageKind}, [&] {
        bool connected = true;
        // Whatever is not connectable takes the other branch: a hit on an unsuitable object
        // disconnects the first one just as empty space does.
        if (IsConnectable(hit)) {
            m_nSecondId = m_pProject->GetObjectId(hit, nPageKind);
            // A refused connection changes nothing, so it leaves no undo step behind either.
            connected = m_pProject->ConnectObjects(m_nSecondId, m_nFirstId);
        } else {
            m_pProject->DisconnectObject(m_nFirstId);
        }
        m_pProject->SetSelectedId(m_nFirstId, nPageKind);
        return connected;
    });
    if (!kept) {
        // The user may click another source.
        m_pProject->SetSelectedId(m_nFirstId, nPageKind);
        RedrawPage(view);
        return;
    }
    m_ptStart = m_ptEnd = CPoint(0, 0);
    m_bInProgress = false;
    RedrawPage(view);
}

std::unique_ptr<CVoFuncTool> MakeConnectTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolConnect>(document);
}
