/*
 * Passes the class descriptors of the object base, the drawing primitives and the page to the
 * run-time class registry, one call each. Nothing is entered until RegisterDrawingClasses runs, so
 * it has to come before the first page or symbol file is read.
 */
#include "drawing/DrawingClasses.h"

#include "drawing/Data.h"
#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "platform/Object.h"
#include "platform/RuntimeClass.h"

void RegisterDrawingClasses()
{
    CRuntimeClass::Register(CVoObject::GetThisClass());
    CRuntimeClass::Register(CVoData::GetThisClass());
    // A new persistent primitive needs its own line among these, or files that contain it cannot
    // be read.
    CRuntimeClass::Register(CVoDataPolygon::GetThisClass());
    CRuntimeClass::Register(CVoDataPolyline::GetThisClass());
    CRuntimeClass::Register(CVoDataSpline::GetThisClass());
    CRuntimeClass::Register(CVoDataMetaFile::GetThisClass());
    CRuntimeClass::Register(CVoDataLine::GetThisClass());
    CRuntimeClass::Register(CVoDataEllipse::GetThisClass());
    CRuntimeClass::Register(CVoDataText::GetThisClass());
    CRuntimeClass::Register(CVoDataCollection::GetThisClass());
    CRuntimeClass::Register(CVoPaper::GetThisClass());
}
