#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class CSerialObject;

// The record of a persistent class: the name written into archives, the schema number, whether
// records of other schemas are accepted, the factory that creates an empty object, and the base
// class. Records are constant data (see DECLARE_SERIAL_CLASS in SerialObject.h); the registry
// maps names to them for the archive's object reader.
//
// The registry is filled explicitly (RegisterModelClasses in model/ModelClasses.h lists every
// class of the program) rather than by static initialisers, which a static library may drop
// without a word when nothing else uses their object file.
struct CRuntimeClass {
    using Factory = std::unique_ptr<CSerialObject> (*)();

    const char* m_lpszClassName;
    std::uint32_t m_nSchema;
    bool m_bVersionable;
    Factory m_pfnCreateObject;          // nullptr for a class that is never created from a file
    const CRuntimeClass* m_pBaseClass;  // nullptr only for the root
    // What one object of the class takes in memory, charged against a loading archive's budget.
    std::size_t m_nObjectSize = 0;

    std::unique_ptr<CSerialObject> CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass& base) const noexcept;

    // Enters a class into the registry. Registering the same record again does nothing;
    // another record under a name already taken is a programming error (std::logic_error).
    static void Register(const CRuntimeClass& runtimeClass);
    // The registered class of that exact name, or nullptr. The framework collection classes
    // that the archive knows ("CMapStringToString") are always registered.
    static const CRuntimeClass* FromName(std::string_view name);
};
