#pragma once

#include "drawing/DataCollection.h"

// A consumer's symbol stands at the project's symbol scale, as a placed one does: a symbol put in
// its place afresh is scaled about its reference point, where it stays.
inline void ScaleAboutReference(CVoDataCollection& symbol, float scale)
{
    if (scale == 1.0f)
        return;
    const CPoint reference = symbol.GetReferencePoint();
    symbol.Offset(-reference.x, -reference.y);
    symbol.Scale(scale);
    symbol.Offset(reference.x, reference.y);
}
