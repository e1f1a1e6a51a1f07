#pragma once

#include <chrono>

#include <wx/gdicmn.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "model/Project.h"
#include "platform/CairoDC.h"
#include "ui/PumpEvents.h"
#include "ui/pageview/BasePageView.h"

// The X server delivers the simulated input a little later than it is sent.
inline void SettleInput()
{
    for (int i = 0; i < 4; ++i) {
        wxMilliSleep(15);
        PumpEvents();
    }
}

// The screen point over the page point of the view's installation page as it shows it now.
inline wxPoint ScreenPointOf(CVoBasePageView& view, CVoProject& project, CPoint page)
{
    const wxSize size = view.GetClientSize();
    auto dc = CCairoDC::CreateImage(1, 1);
    project.PreparePageDC(*dc, CRect(0, 0, size.x, size.y), view.GetPageIndex(), TREE_INSTALLATION);
    const CPoint client = dc->LPtoDP(page);
    return view.ClientToScreen(wxPoint(client.x, client.y));
}

// The pointer moved onto the screen point in two steps, so that the window under it sees a motion
// onto the point whatever came before.
inline void MovePointerTo(wxUIActionSimulator& sim, wxPoint screen)
{
    sim.MouseMove(screen + wxPoint(3, 3));
    SettleInput();
    sim.MouseMove(screen);
    SettleInput();
}

// Lets the windows run until the state holds, for at most the bound; whether it holds.
template <typename Condition>
bool WaitFor(Condition holds, int nSeconds = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        wxMilliSleep(10);
        PumpEvents();
    }
    return true;
}
