#pragma once

#include <wx/event.h>

#include "ui/Commands.h"
#include "ui/MainFrame.h"

// What the menus and the ribbon would show for the command: enabled or not.
inline bool IsEnabled(CMainFrame& frame, int nCommand)
{
    wxUpdateUIEvent event(MenuItemId(nCommand));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
    return event.GetSetEnabled() && event.GetEnabled();
}

// The command chosen from the menu, carried out before this returns.
inline void RunMenuCommand(CMainFrame& frame, int nCommand)
{
    wxCommandEvent event(wxEVT_MENU, MenuItemId(nCommand));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
}
