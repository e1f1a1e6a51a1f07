#pragma once

#include <functional>

#include "platform/Types.h"

class CDeviceContext;
class wxWindow;

// Lays a list's pages out for the printer; false when the list prints nothing.
using ListPageDrawer = std::function<bool(CDeviceContext& dc, const CRect& rect)>;

// The pages of a list (a grid's or a property view's) drawn once, under a wait cursor, on the
// print settings' sheet in landscape, then printed as one job without page choice; without the
// prompt they go to the printer found ready. A drawing that throws is told to the user. The
// number of pages the printer got, 0 when nothing printed.
int PrintListPages(wxWindow* parent, const ListPageDrawer& draw, bool bPrompt);
