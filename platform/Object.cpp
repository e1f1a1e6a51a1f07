/*
 * Registers the root object class, which archives nothing and reports OBJECT_GENERIC.
 */
#include "platform/Object.h"

IMPLEMENT_SERIAL_CLASS(CVoObject, CSerialObject, 1)

void CVoObject::Serialize(Archive&) {}

ObjectType CVoObject::GetObjectType() const { return OBJECT_GENERIC; }
