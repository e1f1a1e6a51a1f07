#pragma once

#include <string>

#include "platform/Types.h"

class CDeviceContext;

// Marks drawn over an installation page in device pixels, at a page point of the DC's mapping.
// The mapping is reset to pixels and left so; callers prepare the page mapping again.

// One logical connection: a cubic curve bowed by an eighth of the distance.
void DrawConnectionArc(CDeviceContext& dc, CPoint start, CPoint end);
// A plug on a stalk: a minus sign (stalk down-left) or a plus sign (up-right), of radius r.
void DrawConnectionPlug(CDeviceContext& dc, CPoint point, int nSize, COLORREF color, bool bMinus);
// A circle or diamond of radius r with the text above its centre.
void DrawLabelledMarker(CDeviceContext& dc, CPoint point, int nRadius, COLORREF penColor, COLORREF brushColor,
                        const std::string& strText, bool bCircle);
