#include "model/ModelClasses.h"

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
#include "engineering/SldPropertySwitch.h"
#include "engineering/SldSymbolDevice.h"
#include "engineering/SldSymbolElement.h"
#include "engineering/SldSymbolRules.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/Object.h"
#include "platform/RuntimeClass.h"

void RegisterModelClasses()
{
    CRuntimeClass::Register(CVoObject::GetThisClass());
    CRuntimeClass::Register(CVoData::GetThisClass());
    CRuntimeClass::Register(CVoEquipment::GetThisClass());
    CRuntimeClass::Register(CVoDataPolygon::GetThisClass());
    CRuntimeClass::Register(CVoDataPolyline::GetThisClass());
    CRuntimeClass::Register(CVoDataSpline::GetThisClass());
    CRuntimeClass::Register(CVoDataMetaFile::GetThisClass());
    CRuntimeClass::Register(CVoSldSymbolElement::GetThisClass());
    CRuntimeClass::Register(CVoSldPropertySwitch::GetThisClass());
    CRuntimeClass::Register(CVoSldSymbolDevice::GetThisClass());
    CRuntimeClass::Register(CVoSldSymbolRules::GetThisClass());
    CRuntimeClass::Register(CVoDataLine::GetThisClass());
    CRuntimeClass::Register(CVoDataEllipse::GetThisClass());
    CRuntimeClass::Register(CVoDataText::GetThisClass());
    CRuntimeClass::Register(CVoDataCollection::GetThisClass());
    CRuntimeClass::Register(CVoAssembly::GetThisClass());
    CRuntimeClass::Register(CVoComponent::GetThisClass());
    CRuntimeClass::Register(CVoViewpoint::GetThisClass());
    CRuntimeClass::Register(CVoNode::GetThisClass());
    CRuntimeClass::Register(CVoPaper::GetThisClass());
    CRuntimeClass::Register(CVoPanel::GetThisClass());
    CRuntimeClass::Register(CVoProject::GetThisClass());
}
