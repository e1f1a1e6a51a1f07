#pragma once

#include <memory>
#include <string>

class CVoDataCollection;

// A copy of the library symbol of that name (the exact key, else its lower-case form): scaled by
// the factor unless it is 0, mirrored when asked, turned about its origin by the angle in degrees
// unless it is 0, then moved by (x, y). Null when the library has no such symbol.
std::unique_ptr<CVoDataCollection> PlaceLibrarySymbol(const std::string& strName, float fScale, int x, int y,
                                                      float fAngle, bool bMirror);
