/*
 * Defines the shared drawing switches with their start values, all off.
 */
#include "drawing/PageSwitches.h"

bool PrintScaleBar = false;
bool ExcludeRoomsFromPick = false;
int CableRouteMode = 0;
CRgbaImage PageScreenImage;
