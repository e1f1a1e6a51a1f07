/*
 * Measures between two caught points and writes the result onto an object as four properties. The
 * first caught click clears the record of the selected object and picks a start object; the second
 * stores both points and the two axis distances in one Commit. Between measurements Draw reads the
 * points back from the selected object, so the overlay follows the selection. The destructor takes
 * the record off the object picked last.
 */
#include "editing/FuncToolDistance.h"

#include <cstdlib>

#include "drawing/Formatting.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Component.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"

namespace {

// Does nothing for null, so callers can pass on the result of a lookup without testing it.
void RemoveDistance(CVoComponent* pObject)
{
    if (pObject == nullptr)
        return;
    for (const char* key : kDistanceKeys)
        pObject->RemoveProperty(key);
}

}  // namespace

CVoFuncToolDistance::~CVoFuncToolDistance()
{
    // The document makes the select tool current before it clears or replaces the project, so
    // the ID still names the object this tool picked.
    RemoveDistance(m_pProject->GetObject(m_nObjectId, TREE_INSTALLATION));
}

void CVoFuncToolDistance::Draw(const ToolView& view)
{
    // While a measurement runs, its ends must not be overwritten by stored ones.
    if (!m_bInProgress) {
        const TreeType nPageKind = view.nPageKind;
        if (const CVoComponent* selected = m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind)) {
            CPoint origin, fixation;
            // Both texts must parse before either point is taken over; with half a record the
            // overlay keeps its former ends.
            if (ParsePointMm(selected->GetProperty(Key::FixationPoint), fixation) &&
                ParsePointMm(selected->GetProperty(Key::FixationOriginPoint), origin)) {
                m_ptStart = origin;
                m_ptEnd = fixation;
            }
        }
    }
    DrawMeasureOverlay(view);
}

void CVoFuncToolDistance::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    bool snapped = false;
    const CPoint caught = m_pProject->SnapToObjects(view.dc, view.rect, view.nPage, nPageKind, event.point, snapped);
    if (!snapped)
        return;
    CVoComponent* selected = m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind);
    if (!m_bInProgress) {
        if (selected != nullptr) {
            Commit({std::nullopt, TREE_INSTALLATION}, [&] {
                RemoveDistance(selected);
                return true;
            });
        }
        m_nObjectId = PickStartObject(event, caught);
        if (m_nObjectId >= 0) {
            m_pProject->SetSelectedId(m_nObjectId, nPageKind);
            RedrawOverlay(view);
        }
        return;
    }
    if (selected == nullptr)
        return;
    m_ptEnd = caught;
    Commit({std::nullopt, TREE_INSTALLATION}, [&] {
        selected->SetProperty(Key::FixationOriginPoint, FormatPointMm(m_ptStart.x, m_ptStart.y));
        selected->SetProperty(Key::FixationPoint, FormatPointMm(m_ptEnd.x, m_ptEnd.y));
        // The lengths are unsigned: from (200, 500) to (50, 900) gives 150 and 400 units. The
        // direction survives only in the two stored points.
        selected->SetProperty(Key::DistanceX, FormatLengthMm(std::abs(m_ptEnd.x - m_ptStart.x)));
        selected->SetProperty(Key::DistanceY, FormatLengthMm(std::abs(m_ptEnd.y - m_ptStart.y)));
        return true;
    });
    m_bEndSnapped = true;
    m_bInProgress = false;
    RedrawOverlay(view);
}

std::unique_ptr<CVoFuncTool> MakeDistanceTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDistance>(document);
}
