#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

#include "ui/App.h"
#include "ui/MainFrame.h"
#include "ui/SplashWnd.h"

// What the screen showed while the program started, looked at every few milliseconds by a timer
// that runs inside the start's own event loop: whether the splash and the main window were mapped.
class StartWatch {
public:
    struct Sample {
        std::chrono::milliseconds at;
        bool bSplash;
        bool bMainWindow;
    };

    // The step runs at every look while the splash is on the screen.
    explicit StartWatch(std::function<void(CVoSplashWnd&)> onSplash = {}) : m_onSplash(std::move(onSplash))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        m_timer.Start(25);
    }
    ~StartWatch() { m_timer.Stop(); }
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

    void Look()
    {
        CVoSplashWnd* splash = wxGetApp().GetSplash();
        CMainFrame* frame = wxGetApp().GetMainFrame();
        const bool splashUp = splash != nullptr && gtk_widget_get_mapped(splash->m_widget);
        const bool frameUp = frame != nullptr && gtk_widget_get_mapped(frame->m_widget);
        m_samples.push_back(
            {std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start), splashUp, frameUp});
        if (splashUp && m_onSplash)
            m_onSplash(*splash);
    }

    const std::vector<Sample>& Samples() const noexcept { return m_samples; }
    std::size_t Count(bool bSplash, bool bMainWindow) const
    {
        std::size_t count = 0;
        for (const Sample& sample : m_samples)
            count += sample.bSplash == bSplash && sample.bMainWindow == bMainWindow ? 1 : 0;
        return count;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start = Clock::now();
    std::function<void(CVoSplashWnd&)> m_onSplash;
    std::vector<Sample> m_samples;
    wxTimer m_timer;
};
