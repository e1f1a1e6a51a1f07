#pragma once

#include <chrono>

#include <wx/frame.h>
#include <wx/timer.h>

class wxMouseEvent;
class wxPaintEvent;
class wxCloseEvent;
class wxTimerEvent;
class wxGraphicsContext;
class wxEventLoopBase;

// The start-up picture: a frameless window centred on the screen, with no taskbar button, that
// the user can drag away but not close. It lives on the main thread: it is painted before the
// long loads begin and stays until the main window is up and its minimum time has passed.
class CVoSplashWnd : public wxFrame {
public:
    CVoSplashWnd();

    // Allows the close, and closes now or once the window has been up for the minimum.
    void CloseAfter(std::chrono::milliseconds minimum);
    // Returns once the window has been up for the minimum; meanwhile it paints and can be dragged.
    void WaitUntilShownFor(std::chrono::milliseconds minimum);
    // Returns once the shown window's picture is on the screen, or after the bound: the toolkit
    // paints a newly shown window only from a running loop, and the loads that follow run none,
    // so on a slow machine the splash would stay blank until they were done.
    void WaitUntilPainted(std::chrono::milliseconds bound);
    bool IsPainted() const noexcept { return m_bPainted; }

    static constexpr int kWidth = 520;
    static constexpr int kHeight = 300;
    // How long the start waits for the splash's first picture at most.
    static constexpr std::chrono::milliseconds kPaintBound{5000};

    // The picture of the program, in a window-sized area from (0, 0).
    static void DrawPicture(wxGraphicsContext& gc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    // Frees the pointer, hides the window and destroys it.
    void Leave();

    bool m_bCloseAllowed = false;
    bool m_bPainted = false;
    // The loop of WaitUntilPainted while it runs.
    wxEventLoopBase* m_pPaintWait = nullptr;
    wxPoint m_dragOffset;
    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_shown;
};
