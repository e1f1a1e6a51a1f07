#pragma once

#include "platform/Types.h"

class CDeviceContext;
class CVoPaper;

// What the printed documents of panels and of the project share.
// A print switch is on unless it holds the "off" text of the user interface (in any case); a
// missing one is on.
bool IsPrintSwitchOn(const PropertyMap& mapSwitches, const char* pszKey);
// One printer page: the whole page drawn into the printable rectangle.
void PrintPaper(CDeviceContext& dc, const CRect& rect, CVoPaper& page, bool bDim = false);
