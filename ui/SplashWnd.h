#pragma once

#include <chrono>

#include <wx/frame.h>
#include <wx/timer.h>

class wxMouseEvent;
class wxPaintEvent;
class wxCloseEvent;
class wxTimerEvent;
class wxGraphicsContext;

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
    bool IsCloseAllowed() const noexcept { return m_bCloseAllowed; }

    static constexpr int kWidth = 520;
    static constexpr int kHeight = 300;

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
    wxPoint m_dragOffset;
    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_shown;
};
