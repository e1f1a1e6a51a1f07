#pragma once

#include <wx/treectrl.h>

#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/ProjectBar.h"
#include "ui/PumpEvents.h"

// The tree of the frame's project bar.
inline CVoProjectTreeCtrl& ProjectTree(CMainFrame& frame)
{
    return dynamic_cast<CVoProjectsBar&>(*frame.GetBar(ID_BAR_PROJECT)).GetTree();
}

// Selects the item of the view (of the panel, for a panel's view) as the keyboard would, and lets
// the frame handle what the selection posts; false when the tree shows no such item.
inline bool SelectInProjectTree(CMainFrame& frame, int nViewId, int nPanelIndex = 0)
{
    CVoProjectTreeCtrl& tree = ProjectTree(frame);
    const wxTreeItemId item = tree.FindViewItem(nViewId, nPanelIndex);
    if (!item.IsOk())
        return false;
    tree.SelectItem(item);
    PumpEvents();
    return true;
}
