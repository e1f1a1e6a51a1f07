#include "ui/ServerInput.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

// The X headers come last: their macros (None, True, Status) would clash with the others.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// The toolkit's own connection, so that the test's events and the toolkit's requests reach the
// server in the order they were made.
Display* ServerDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

void Key(KeySym sym, bool bDown)
{
    Display* display = ServerDisplay();
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), bDown ? True : False, CurrentTime);
    XFlush(display);
}
}  // namespace

namespace ServerInput {
void MovePointer(wxPoint screen)
{
    Display* display = ServerDisplay();
    XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
    XFlush(display);
}

void LeftButton(bool bDown)
{
    Display* display = ServerDisplay();
    XTestFakeButtonEvent(display, 1, bDown ? True : False, CurrentTime);
    XFlush(display);
}

void ControlKey(bool bDown) { Key(XK_Control_L, bDown); }

void EscapeKey()
{
    Key(XK_Escape, true);
    Key(XK_Escape, false);
}
}  // namespace ServerInput
