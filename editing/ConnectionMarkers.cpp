// CVoProject: the show-connections switch and the cabling markers; the tools' display of the
// connections.
#include "drawing/DataCollection.h"
#include "editing/ConnectionsDisplay.h"
#include "editing/ProgramData.h"
#include "model/Project.h"
#include "model/Viewpoint.h"

bool CVoProject::GetShowConnections() const
{
    const CVoViewpoint* viewpoint = GetActiveViewpoint();
    return viewpoint != nullptr && viewpoint->m_bGuides;
}

// Returns the ID of the first marker in map order whose rectangle holds the point, edges included,
// or -1. Where markers overlap, later ones are not reached.
int CVoProject::FindConnectionMarkerAt(CPoint point) const
{
    for (const auto& [id, marker] : m_mapConnectionMarkers) {
        if (marker == nullptr)
            continue;
        CRect rect = marker->GetBoundingRect();
        rect.NormalizeRect();
        if (point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom)
            return id;
    }
    return -1;
}

// The shared value has three states: 1 shows, 0 hides, and -1 leaves the choice to the viewpoint.
void ShowConnectionsWhileToolIsCurrent(bool bShow) { ToolConnectionsDisplay = bShow ? 1 : 0; }

void EndToolConnectionsDisplay() { ToolConnectionsDisplay = -1; }

bool AreConnectionsShown(const CVoProject& project)
{
    // A tool's 0 therefore hides the connections even when the viewpoint's switch is on.
    return ToolConnectionsDisplay >= 0 ? ToolConnectionsDisplay == 1 : project.GetShowConnections();
}
