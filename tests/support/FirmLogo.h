#pragma once

#include <string>

#include "platform/GdiObjects.h"
#include "support/EmfWriter.h"

// The firm's mark of the page goldens, as the metafile the title strip shows: a yellow bolt in a
// blue square beside its name. False when the file cannot be written.
inline bool WriteFirmLogo(const std::string& path)
{
    return EmfWriter(CRect(0, 0, 999, 599), CRect(0, 0, 10000, 6000))
        .SetMapMode(MM_ANISOTROPIC)
        .SetWindowExt(100, 60)
        .SetViewportExt(1000, 600)
        .CreateBrush(1, BS_SOLID, RGB(0, 82, 164))
        .SelectObject(1)
        .Rectangle(CRect(2, 8, 46, 52))
        .CreateBrush(2, BS_SOLID, RGB(255, 204, 0))
        .SelectObject(2)
        .Polygon({{28, 12}, {12, 34}, {23, 34}, {18, 48}, {36, 24}, {25, 24}})
        .CreateFont(3, -10, 0, 0, FW_BOLD, u"Arial")
        .SelectObject(3)
        .SetTextColor(RGB(0, 82, 164))
        .SetBkMode(TRANSPARENT)
        .SetTextAlign(TA_LEFT | TA_BASELINE)
        .ExtTextOut(CPoint(50, 30), u"ELETTRA")
        .CreateFont(4, -8, 0, 0, FW_NORMAL, u"Arial")
        .SelectObject(4)
        .ExtTextOut(CPoint(50, 41), u"impianti")
        .WriteFile(path);
}
