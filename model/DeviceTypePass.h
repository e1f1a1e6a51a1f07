#pragma once

#include <cstdint>

#include "model/DeviceTables.h"
#include "model/ProgramData.h"

// Opens the device-type pass for a scope (see DeviceTypePassDepth); nested scopes share the
// outermost one's pass.
class DeviceTypePass {
public:
    DeviceTypePass() noexcept
    {
        // A new generation, not an edit: what the pass's objects worked out before is forgotten.
        if (DeviceTypePassDepth++ == 0)
            ++DeviceTypeGeneration;
    }
    ~DeviceTypePass() { --DeviceTypePassDepth; }
    DeviceTypePass(const DeviceTypePass&) = delete;
    DeviceTypePass& operator=(const DeviceTypePass&) = delete;
};

// An object's device type as worked out in the open pass, kept until the generation moves on;
// outside a pass it is worked out on every call.
class PassDeviceType {
public:
    template <typename Compute>
    DeviceType Get(Compute compute) const
    {
        if (DeviceTypePassDepth > 0 && m_nGeneration == DeviceTypeGeneration)
            return m_nType;
        const DeviceType type = compute();
        if (DeviceTypePassDepth > 0) {
            m_nType = type;
            m_nGeneration = DeviceTypeGeneration;
        }
        return type;
    }
    // For a change of the object's own inputs, which moves no generation on.
    void Forget() noexcept { m_nGeneration = 0; }

private:
    // 0 is no generation's.
    mutable std::uint64_t m_nGeneration = 0;
    mutable DeviceType m_nType = DEVTYPE_UNDEFINED;
};
