#include "ui/SplashWnd.h"

#include <memory>

#include <gdk/gdk.h>

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/graphics.h>

#include "platform/Version.h"
#include "resources/StringTable.h"
#include "ui/Texts.h"

CVoSplashWnd::CVoSplashWnd()
    : wxFrame(nullptr, wxID_ANY, "Plantora", wxDefaultPosition, wxSize(kWidth, kHeight),
              wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP | wxBORDER_NONE),
      m_timer(this),
      m_shown(std::chrono::steady_clock::now())
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Centre(wxBOTH);
    Bind(wxEVT_PAINT, &CVoSplashWnd::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CVoSplashWnd::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CVoSplashWnd::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CVoSplashWnd::OnLeftUp, this);
    // The toolkit takes the pointer back when the window hides under a held button; the drag is over.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    Bind(wxEVT_CLOSE_WINDOW, &CVoSplashWnd::OnClose, this);
    Bind(wxEVT_TIMER, &CVoSplashWnd::OnTimer, this);
}

void CVoSplashWnd::CloseAfter(std::chrono::milliseconds minimum)
{
    m_bCloseAllowed = true;
    const auto shown =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_shown);
    if (shown >= minimum)
        Leave();
    else
        m_timer.StartOnce(static_cast<int>((minimum - shown).count()));
}

void CVoSplashWnd::WaitUntilShownFor(std::chrono::milliseconds minimum)
{
    const auto shown =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_shown);
    if (shown >= minimum)
        return;
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(static_cast<int>((minimum - shown).count()));
    loop.Run();
}

void CVoSplashWnd::WaitUntilPainted(std::chrono::milliseconds bound)
{
    if (m_bPainted)
        return;
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(static_cast<int>(bound.count()));
    m_pPaintWait = &loop;
    loop.Run();
    m_pPaintWait = nullptr;
    // What the paint drew waits in the connection's buffer until the next loop, after the loads.
    gdk_display_flush(gdk_display_get_default());
}

void CVoSplashWnd::OnTimer(wxTimerEvent&) { Leave(); }

void CVoSplashWnd::Leave()
{
    // The start may end while the user holds the window by the mouse: the pointer is freed first.
    if (HasCapture())
        ReleaseMouse();
    // Gone from the screen at once, not at the next idle time.
    Hide();
    Destroy();
}

// Drawn straight onto the window, which the toolkit buffers: a picture made first in a bitmap of
// its own would cost its making, and its conversion at every paint, on the way to the main window.
void CVoSplashWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc)
        DrawPicture(*gc);
    m_bPainted = true;
    // Ended after the toolkit has finished the frame this paint belongs to.
    if (m_pPaintWait != nullptr)
        CallAfter([this] {
            if (m_pPaintWait != nullptr)
                m_pPaintWait->Exit();
        });
}

void CVoSplashWnd::OnLeftDown(wxMouseEvent& event)
{
    m_dragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
    if (!HasCapture())
        CaptureMouse();
}

void CVoSplashWnd::OnMotion(wxMouseEvent& event)
{
    if (event.Dragging() && event.LeftIsDown() && HasCapture())
        Move(ClientToScreen(event.GetPosition()) - m_dragOffset);
}

void CVoSplashWnd::OnLeftUp(wxMouseEvent&)
{
    if (HasCapture())
        ReleaseMouse();
}

void CVoSplashWnd::OnClose(wxCloseEvent& event)
{
    // Alt+F4 and the window manager's close are refused until start-up allows it.
    if (!m_bCloseAllowed && event.CanVeto()) {
        event.Veto();
        return;
    }
    Leave();
}

void CVoSplashWnd::DrawPicture(wxGraphicsContext& gc)
{
    constexpr int width = kWidth;
    constexpr int height = kHeight;
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(wxColour(250, 250, 247)));
    gc.DrawRectangle(0, 0, width, height);
    // A band in the program's colour with a floor plan drawn over it: walls, a room, a cable
    // from the panel to the outlets.
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(wxColour(54, 92, 148)));
    gc.DrawRectangle(0, 0, width, 96);
    gc.SetPen(wxPen(wxColour(255, 255, 255, 110), 3));
    gc.StrokeLine(300, 16, 500, 16);
    gc.StrokeLine(500, 16, 500, 84);
    gc.StrokeLine(500, 84, 300, 84);
    gc.StrokeLine(300, 84, 300, 16);
    gc.StrokeLine(400, 16, 400, 60);
    gc.SetPen(wxPen(wxColour(255, 214, 90), 2));
    gc.StrokeLine(320, 70, 360, 70);
    gc.StrokeLine(360, 70, 360, 36);
    gc.StrokeLine(360, 36, 470, 36);
    gc.SetBrush(wxBrush(wxColour(255, 214, 90)));
    gc.DrawRectangle(312, 62, 16, 16);
    for (int x : {380, 430, 470})
        gc.DrawEllipse(x - 6, 30, 12, 12);

    gc.SetFont(wxFont(wxFontInfo(30).Family(wxFONTFAMILY_SWISS).Bold()), *wxWHITE);
    gc.DrawText("Plantora", 24, 26);
    gc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)), wxColour(40, 48, 60));
    gc.DrawText(GetResString(IDS_SPLASH_SUBTITLE), 24, 124);
    gc.DrawText(GetResString(IDS_SPLASH_CONTENTS), 24, 148);
    gc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS)), wxColour(110, 116, 126));
    gc.DrawText(wxString::Format(GetResString(IDS_SPLASH_VERSION), PLANTORA_VERSION), 24, height - 56);
    gc.DrawText(GetResString(IDS_SPLASH_LOADING), 24, height - 36);
    gc.SetPen(wxPen(wxColour(180, 186, 196), 1));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawRectangle(0, 0, width - 1, height - 1);
}
