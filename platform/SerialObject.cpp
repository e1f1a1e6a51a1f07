/*
 * Defines the root's record, without base or factory, and its empty Serialize.
 */
#include "platform/SerialObject.h"

constinit const CRuntimeClass CSerialObject::classCSerialObject{"CSerialObject", 0, false, nullptr, nullptr};

void CSerialObject::Serialize(Archive&) {}
