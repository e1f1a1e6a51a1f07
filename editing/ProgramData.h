#pragma once

// The program-wide state of the editing layer; each line says who writes it and when it holds.

// How the logical connections are drawn while a tool that needs them is current: 1 shown, 0
// hidden, -1 as the active viewpoint's switch says. The cable and connect tools write it (through
// editing/ConnectionsDisplay.h) from their start until they go, when -1 is put back. It is never
// stored, so that no snapshot, undo or save takes a tool's value for the user's.
extern int ToolConnectionsDisplay;
