/*
 * Switching offline mode rebuilds the active panel's cabinet drawings and then renumbers its
 * pages; without such a panel only the mode is stored.
 */
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"

void CVoProject::SetOfflineMode(bool bOffline)
{
    OfflineMode = bOffline;
    RegeneratePanelCabinetPages(m_nActivePanel);
}

void CVoProject::RegeneratePanelCabinetPages(int nPanelIndex)
{
    CVoPanel* panel = GetPanel(nPanelIndex);
    if (panel == nullptr)
        return;
    panel->RebuildCabinetDrawings();
    PropertyMapArray stack{&m_mapProperties};
    panel->RenumberPages(stack);
}
