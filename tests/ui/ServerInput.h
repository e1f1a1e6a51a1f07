#pragma once

#include <wx/gdicmn.h>

// The pointer and the keyboard as the X server's test extension drives them: each event is sent
// and flushed, and the call returns at once. Unlike the toolkit's simulator it neither waits for
// the server nor yields to the event loop, so a step never runs inside another step's yield,
// where the toolkit keeps events it may not handle yet and hands them back later, out of order.
namespace ServerInput {
void MovePointer(wxPoint screen);
void LeftButton(bool bDown);
void ControlKey(bool bDown);
void EscapeKey();
}  // namespace ServerInput
