#pragma once

#include "platform/SerialObject.h"
#include "platform/Types.h"

// The framework's text-to-text map as it appears in archives when it is written as an object
// (the project's default property sets): class "CMapStringToString", schema 0, not versionable.
// Its record is the archive's text map: count, then key and value of each entry.
class CMapStringToString : public CSerialObject {
    DECLARE_SERIAL_CLASS(CMapStringToString)

    CMapStringToString() = default;
    explicit CMapStringToString(PropertyMap map) : m_map(std::move(map)) {}

    void Serialize(Archive& ar) override;

    PropertyMap& GetMap() noexcept { return m_map; }
    const PropertyMap& GetMap() const noexcept { return m_map; }

private:
    PropertyMap m_map;
};
