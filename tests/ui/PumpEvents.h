#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

// Lets the windows of a GUI test handle what is queued for them, as the main loop would
// between two user actions: pending events first, then idle time.
inline void PumpEvents()
{
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    for (int i = 0; i < 50 && loop.Pending(); ++i)
        loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}
