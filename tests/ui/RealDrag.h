#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "ui/PumpEvents.h"
#include "ui/ServerInput.h"

// The toolkit's drag as its source widget's signals tell it: begun, the target's answer to the
// pointer's position, ended. Watches every drag that begins while it lives.
class ToolkitDragWatch {
public:
    ToolkitDragWatch()
        : m_nBegin(g_signal_lookup("drag-begin", GTK_TYPE_WIDGET)),
          m_nEnd(g_signal_lookup("drag-end", GTK_TYPE_WIDGET)),
          m_nFailed(g_signal_lookup("drag-failed", GTK_TYPE_WIDGET)),
          m_nBeginHook(g_signal_add_emission_hook(m_nBegin, 0, &ToolkitDragWatch::OnBegin, this, nullptr)),
          m_nEndHook(g_signal_add_emission_hook(m_nEnd, 0, &ToolkitDragWatch::OnEnd, this, nullptr)),
          m_nFailedHook(g_signal_add_emission_hook(m_nFailed, 0, &ToolkitDragWatch::OnFailed, this, nullptr))
    {
    }
    ~ToolkitDragWatch()
    {
        g_signal_remove_emission_hook(m_nBegin, m_nBeginHook);
        g_signal_remove_emission_hook(m_nEnd, m_nEndHook);
        g_signal_remove_emission_hook(m_nFailed, m_nFailedHook);
        if (m_pContext != nullptr)
            g_object_unref(m_pContext);
    }
    ToolkitDragWatch(const ToolkitDragWatch&) = delete;
    ToolkitDragWatch& operator=(const ToolkitDragWatch&) = delete;

    bool Begun() const noexcept { return m_pContext != nullptr; }
    bool Ended() const noexcept { return m_bEnded; }
    // Cancelled or refused rather than dropped.
    bool Failed() const noexcept { return m_bFailed; }
    // Whether a release now would drop: the toolkit drops only once a target has answered the
    // pointer's position with an action, and cancels the drag otherwise.
    bool Accepted() const
    {
        return m_pContext != nullptr && !m_bEnded && gdk_drag_context_get_selected_action(m_pContext) != 0 &&
               gdk_drag_context_get_dest_window(m_pContext) != nullptr;
    }

private:
    static gboolean OnBegin(GSignalInvocationHint*, guint nValues, const GValue* values, gpointer data)
    {
        auto* watch = static_cast<ToolkitDragWatch*>(data);
        if (nValues >= 2 && G_VALUE_HOLDS_OBJECT(&values[1])) {
            if (watch->m_pContext != nullptr)
                g_object_unref(watch->m_pContext);
            watch->m_pContext = GDK_DRAG_CONTEXT(g_object_ref(g_value_get_object(&values[1])));
            watch->m_bEnded = false;
            watch->m_bFailed = false;
        }
        return TRUE;
    }
    static gboolean OnFailed(GSignalInvocationHint*, guint, const GValue*, gpointer data)
    {
        static_cast<ToolkitDragWatch*>(data)->m_bFailed = true;
        return TRUE;
    }
    static gboolean OnEnd(GSignalInvocationHint*, guint, const GValue*, gpointer data)
    {
        static_cast<ToolkitDragWatch*>(data)->m_bEnded = true;
        return TRUE;
    }

    guint m_nBegin;
    guint m_nEnd;
    guint m_nFailed;
    gulong m_nBeginHook;
    gulong m_nEndHook;
    gulong m_nFailedHook;
    GdkDragContext* m_pContext = nullptr;
    bool m_bEnded = false;
    bool m_bFailed = false;
};

// A drag by the server's own pointer, from one point of the screen to another, with Ctrl held
// for a copy. The toolkit's drag loop runs nested inside the handling of the move that starts the
// drag and returns only once the button is released, so every step (the press, the moves, the
// release) is sent from timers, which also fire inside that loop; a test that sent the release
// after its own press and moves would wait for a loop that waits for it. The steps go straight to
// the server (ServerInput): the toolkit's simulator yields after each event, and a drag begun in
// one step's yield ran every later step inside it, where events held back came out again, late,
// and moved the drag back to points it had left.
//
// Each step waits for the state it needs, not for a time: the press for a window under the
// start point, the last moves over the target for the drag to have begun, and the release for
// the server's pointer at the target and the target's answer to it there; then the drag's end
// is awaited. Only the bound of the whole drag is a time, a generous one, after which a drag
// still running is ended with Escape. Returns whether every step was sent and the drag ended by the release.
// The last look before the release, at the target with the drag's frame for it shown, is the
// caller's, when it gives one.
inline bool RunRealDrag(wxPoint from, wxPoint to, bool bCtrl = false, const std::function<void()>& beforeRelease = {})
{
    ToolkitDragWatch drag;
    struct Step {
        std::function<bool()> ready;
        std::function<void()> send;
    };
    const auto always = [] { return true; };
    std::vector<Step> steps;
    steps.push_back(
        {[from] { return wxFindWindowAtPoint(from) != nullptr; }, [from] { ServerInput::MovePointer(from); }});
    if (bCtrl)
        steps.push_back({always, [] { ServerInput::ControlKey(true); }});
    steps.push_back({always, [] { ServerInput::LeftButton(true); }});
    // Small moves first, past every threshold the toolkit and the tools keep, then on to the
    // target; the last moves stay over it, once the drag runs, so that the target answers there.
    constexpr int kMoves = 12;
    for (int i = 1; i <= kMoves; ++i) {
        const wxPoint at(from.x + (to.x - from.x) * i / kMoves + (i == 1 ? 8 : 0),
                         from.y + (to.y - from.y) * i / kMoves);
        steps.push_back({always, [at] { ServerInput::MovePointer(at); }});
    }
    for (int i = 0; i < 3; ++i)
        steps.push_back(
            {[&drag] { return drag.Begun(); }, [to, i] { ServerInput::MovePointer(wxPoint(to.x + (i % 2), to.y)); }});
    // The answer to the last position comes back through the server: two looks at it, each after
    // a round trip that has the answers sent so far queued, see the answer to the pointer at rest.
    // The server's pointer itself must be at the last move's point by then: the release takes
    // the pointer's position as the server holds it.
    int answered = 0;
    steps.push_back({[&] {
                         gdk_display_sync(gdk_display_get_default());
                         answered = drag.Accepted() && wxGetMousePosition() == to ? answered + 1 : 0;
                         return answered >= 2;
                     },
                     [&] {
                         if (beforeRelease)
                             beforeRelease();
                         ServerInput::LeftButton(false);
                     }});
    const std::size_t release = steps.size() - 1;
    if (bCtrl)
        steps.push_back({always, [] { ServerInput::ControlKey(false); }});

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto late = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    std::size_t next = 0;
    // A drag that ended before its release waits for nothing more.
    const auto givenUp = [&] { return late() || (drag.Ended() && next <= release); };
    const auto running = [&drag] { return drag.Begun() && !drag.Ended(); };
    // Each step has a timer of its own, started before the step runs: a timer does not fire
    // again while its own handler still runs, and a handler may yet run a nested loop.
    bool escaped = false;
    std::vector<std::string> trace;
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<wxTimer>> timers;
    std::function<void()> schedule = [&] {
        auto& timer = timers.emplace_back(std::make_unique<wxTimer>());
        timer->Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // The toolkit waits for the clipboard in a loop of its own, where timers fire too;
            // the simulator's events would be handled inside that wait.
            if (wxTheClipboard->IsOpened()) {
                schedule();
                return;
            }
            if (next < steps.size() && !givenUp()) {
                schedule();
                if (steps[next].ready()) {
                    const std::size_t step = next;
                    const wxPoint before = wxGetMousePosition();
                    steps[next++].send();
                    const wxPoint after = wxGetMousePosition();
                    trace.push_back(std::to_string(step) + " at " +
                                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::chrono::steady_clock::now() - began)
                                                       .count()) +
                                    " ms: (" + std::to_string(before.x) + "," + std::to_string(before.y) + ") -> (" +
                                    std::to_string(after.x) + "," + std::to_string(after.y) + ") begun " +
                                    std::to_string(drag.Begun()) + " accepted " + std::to_string(drag.Accepted()));
                }
                return;
            }
            if (running()) {
                // Steps that never became ready, or a release that did not end the drag.
                if (!escaped && late()) {
                    escaped = true;
                    ServerInput::EscapeKey();
                }
                schedule();
            }
        });
        timer->StartOnce(20);
    };
    // The idle updates of menus and bars ask the clipboard whether Paste may run; inside the drag
    // that wait can wait on the drag itself. The drag needs none of them.
    wxUpdateUIEvent::SetUpdateInterval(-1);
    schedule();
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        while ((next < steps.size() && !givenUp()) || running())
            loop.DispatchTimeout(20);
    }
    for (auto& timer : timers)
        timer->Stop();
    wxUpdateUIEvent::SetUpdateInterval(0);
    PumpEvents();
    const bool ok = next == steps.size() && drag.Begun() && drag.Ended() && !drag.Failed() && !escaped;
    if (!ok) {
        const wxPoint at = wxGetMousePosition();
        std::fprintf(stderr,
                     "RunRealDrag: step %zu of %zu (release is %zu), begun %d, ended %d, failed %d, accepted %d, "
                     "escaped %d, pointer (%d,%d), target (%d,%d)\n",
                     next, steps.size(), release, drag.Begun(), drag.Ended(), drag.Failed(), drag.Accepted(), escaped,
                     at.x, at.y, to.x, to.y);
        for (const auto& line : trace)
            std::fprintf(stderr, "  %s\n", line.c_str());
    }
    return ok;
}
