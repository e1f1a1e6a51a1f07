/*
 * Stores and loads the text map through one shared archive call.
 */
#include "platform/MapStringToString.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL_CLASS_FIXED(CMapStringToString, CSerialObject, 0)

void CMapStringToString::Serialize(Archive& ar) { ar.Serialize(m_map); }
