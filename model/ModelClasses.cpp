/*
 * Registers the model's serial classes by handing their descriptors to CRuntimeClass, after
 * RegisterDrawingClasses has done the same for the drawing classes.
 */
#include "model/ModelClasses.h"

#include "drawing/DrawingClasses.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/SldPropertySwitch.h"
#include "model/SldSymbolDevice.h"
#include "model/SldSymbolElement.h"
#include "model/SldSymbolRules.h"
#include "model/Viewpoint.h"
#include "platform/RuntimeClass.h"

void RegisterModelClasses()
{
    RegisterDrawingClasses();
    // A class added here also needs its header included above. The descriptor comes from the class
    // itself; CVoNode, for one, has IMPLEMENT_SERIAL_CLASS in its own source file.
    CRuntimeClass::Register(CVoEquipment::GetThisClass());
    CRuntimeClass::Register(CVoSldSymbolElement::GetThisClass());
    CRuntimeClass::Register(CVoSldPropertySwitch::GetThisClass());
    CRuntimeClass::Register(CVoSldSymbolDevice::GetThisClass());
    CRuntimeClass::Register(CVoSldSymbolRules::GetThisClass());
    CRuntimeClass::Register(CVoAssembly::GetThisClass());
    CRuntimeClass::Register(CVoComponent::GetThisClass());
    CRuntimeClass::Register(CVoViewpoint::GetThisClass());
    CRuntimeClass::Register(CVoNode::GetThisClass());
    CRuntimeClass::Register(CVoPanel::GetThisClass());
    CRuntimeClass::Register(CVoProject::GetThisClass());
}
