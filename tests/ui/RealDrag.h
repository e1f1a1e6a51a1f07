#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "ui/PumpEvents.h"

// A drag by the server's own pointer, from one point of the screen to another, with Ctrl held
// for a copy. The toolkit's drag loop runs nested inside the move that starts the drag and
// returns only once the button is released, so every step (the press, the moves, the release) is
// sent from timers, which also fire inside that loop; a test that sent the release after its
// own press and moves would wait for a loop that waits for it. Returns whether every step was
// sent and the loop let the test go on; a drag that is still running once the steps are sent is
// ended with Escape.
inline bool RunRealDrag(wxPoint from, wxPoint to, bool bCtrl = false)
{
    wxUIActionSimulator sim;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { sim.MouseMove(from); });
    if (bCtrl)
        steps.push_back([&] { sim.KeyDown(WXK_CONTROL); });
    steps.push_back([&] { sim.MouseDown(); });
    // Small moves first, past every threshold the toolkit and the tools keep, then on to the
    // target; the last moves stay over it, so that the target answers before the release.
    constexpr int kMoves = 12;
    for (int i = 1; i <= kMoves; ++i) {
        const wxPoint at(from.x + (to.x - from.x) * i / kMoves + (i == 1 ? 8 : 0),
                         from.y + (to.y - from.y) * i / kMoves);
        steps.push_back([&sim, at] { sim.MouseMove(at); });
    }
    for (int i = 0; i < 3; ++i)
        steps.push_back([&sim, to, i] { sim.MouseMove(wxPoint(to.x + (i % 2), to.y)); });
    steps.push_back([&] { sim.MouseUp(); });
    if (bCtrl)
        steps.push_back([&] { sim.KeyUp(WXK_CONTROL); });

    // Each step has a timer of its own, started before the step runs: the simulator lets the
    // toolkit handle the event it sends, so the drag loop may run inside a step, and a timer does
    // not fire again while its own handler still runs.
    std::size_t next = 0;
    int spare = 0;
    std::vector<std::unique_ptr<wxTimer>> timers;
    std::function<void()> schedule = [&] {
        auto& timer = timers.emplace_back(std::make_unique<wxTimer>());
        timer->Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            schedule();
            // The toolkit waits for the clipboard in a loop of its own, where timers fire too;
            // the simulator's events would be handled inside that wait.
            if (wxTheClipboard->IsOpened())
                return;
            if (next < steps.size())
                steps[next++]();
            else if (++spare % 10 == 0)
                sim.Char(WXK_ESCAPE);
        });
        timer->StartOnce(40);
    };
    // The idle updates of menus and bars ask the clipboard whether Paste may run; inside the drag
    // that wait can wait on the drag itself. The drag needs none of them.
    wxUpdateUIEvent::SetUpdateInterval(-1);
    schedule();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        while (next < steps.size() && std::chrono::steady_clock::now() < deadline)
            loop.DispatchTimeout(20);
    }
    for (auto& timer : timers)
        timer->Stop();
    wxUpdateUIEvent::SetUpdateInterval(0);
    PumpEvents();
    return next == steps.size() && spare < 10;
}
