#pragma once

#include "platform/GdiObjects.h"

// Process-wide switches of page drawing, picking and routing. They belong to no project: the
// page views, the tools and the printing code set them around the calls that read them.

// Printer drawings of installation pages show the scale text and bar while this is set.
extern bool PrintScaleBar;
// While set, a sheet's object search passes over rooms.
extern bool ExcludeRoomsFromPick;
// How the cable tool routes: 0 orthogonal, 1 linear, 2 curved, 3 spline.
extern int CableRouteMode;
// The off-screen image of the page under the tools' feedback; empty until a view draws.
extern CRgbaImage PageScreenImage;
