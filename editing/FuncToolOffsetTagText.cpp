/*
 * Moves the tag texts of a symbol with two clicks, leaving the symbol in place. The first click
 * catches a tag text and stores its object's id and the caught point; moves then shift a preview,
 * and the second click adds the shift to the object's stored offset in one edit. Points are kept
 * in page units, so the context must be mapped with PreparePageDC before a client point is
 * converted.
 */
#include "editing/FuncToolOffsetTagText.h"

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/DeviceContext.h"

CVoFuncToolOffsetTagText::CVoFuncToolOffsetTagText(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolOffsetTagText::Start(const ToolEvent& event)
{
    RedrawOverlay(event.view);
    return true;
}

void CVoFuncToolOffsetTagText::Reset() noexcept
{
    m_ptStart = m_ptCurrent = m_ptHover = CPoint(0, 0);
    m_bHoverSnapped = false;
    m_bInProgress = false;
    m_nObjectID = -1;
}

void CVoFuncToolOffsetTagText::Draw(const ToolView& view)
{
    m_pProject->DrawSelectionMarks(view.dc, view.rect, view.nPage, view.nPageKind);
    const CVoPaper* page = m_pProject->GetPaper(view.nPage, view.nPageKind);
    if (page == nullptr)
        return;
    if (m_bInProgress) {
        // The symbol is looked up by id for each drawing rather than held as a pointer; if it is
        // no longer on the page, the preview is left out.
        const CVoDataCollection* symbol = page->FindSymbolInstance(m_nObjectID);
        if (symbol == nullptr)
            return;
        // Hiding and shifting change the collection, so they are done on a copy and the page's own
        // symbol stays intact.
        auto tags = symbol->Clone();
        tags->HideAllButTagTexts();
        tags->Offset(m_ptCurrent.x - m_ptStart.x, m_ptCurrent.y - m_ptStart.y);
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
        tags->Draw(view.dc);
    } else if (m_bHoverSnapped) {
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
        DrawHandleMark(view.dc, m_ptHover);
    }
}

void CVoFuncToolOffsetTagText::OnMouseMove(const ToolEvent& event)
{
    const ToolView& view = event.view;
    SetCrossCursor();
    if (m_bInProgress) {
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
        // While dragging, the pointer is converted without snapping, so the texts can go anywhere.
        m_ptCurrent = view.dc.DPtoLP(event.point);
    } else {
        int id = -1;
        m_bHoverSnapped = false;
        m_ptHover =
            m_pProject->SnapToTagText(view.dc, view.rect, id, view.nPage, view.nPageKind, event.point, m_bHoverSnapped);
    }
    RedrawOverlay(view);
}

void CVoFuncToolOffsetTagText::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    CDeviceContext& dc = view.dc;
    const TreeType nPageKind = view.nPageKind;
    if (!m_bInProgress) {
        int id = -1;
        bool found = false;
        const CPoint caught = m_pProject->SnapToTagText(dc, view.rect, id, view.nPage, nPageKind, event.point, found);
        if (found && m_pProject->GetObject(id, nPageKind) != nullptr) {
            m_pProject->SetSelectedId(id, nPageKind);
            m_nObjectID = id;
            m_ptStart = m_ptCurrent = caught;
            m_bInProgress = true;
            m_pProject->PreparePageDC(dc, view.rect, view.nPage, nPageKind);
            // The pointer is moved next to the caught point, because the shift is measured from
            // there. Otherwise the first move would make the texts jump by the distance between
            // click and catch.
            SetCursorToViewPoint(dc.LPtoDP(caught) + CPoint(1, 1));
        }
        RedrawOverlay(view);
        return;
    }
    m_pProject->PreparePageDC(dc, view.rect, view.nPage, nPageKind);
    m_ptCurrent = dc.DPtoLP(event.point);
    // Looked up again, as the object may have gone since the first click; then nothing is
    // committed and the tool is only reset.
    CVoComponent* object = m_pProject->GetObject(m_nObjectID, nPageKind);
    if (object != nullptr && m_pDocument != nullptr) {
        Commit({nPageKind, nPageKind}, [&] {
            // The shift adds to earlier ones: with a stored offset of (300, 0), a drag from (1000,
            // 500) to (1200, 450) gives (500, -50).
            const CPoint offset = GetOffsetOfTags(*object) + (m_ptCurrent - m_ptStart);
            object->SetProperty(Key::OffsetOfTags, FormatPointMm(offset.x, offset.y));
            return true;
        });
    }
    Reset();
}

std::unique_ptr<CVoFuncTool> MakeOffsetTagTextTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolOffsetTagText>(document);
}
