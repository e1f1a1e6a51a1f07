#pragma once

#include <memory>

#include "platform/RuntimeClass.h"

class Archive;

// Declares the run-time class record of a persistent class; put it first in the class body.
// Leaves the access at public.
#define DECLARE_SERIAL_CLASS(cls)                                                         \
public:                                                                                   \
    static const CRuntimeClass class##cls;                                                \
    static const CRuntimeClass& GetThisClass() noexcept { return class##cls; }            \
    const CRuntimeClass& GetRuntimeClass() const noexcept override { return class##cls; } \
    static std::unique_ptr<CSerialObject> CreateObject();

// Defines the record in the class's source file: archives name the class exactly as it is
// spelled here, and accept its records under any schema number (versionable).
#define IMPLEMENT_SERIAL_CLASS(cls, base, schema) IMPLEMENT_RUNTIME_CLASS_RECORD(cls, base, schema, true)

// As IMPLEMENT_SERIAL_CLASS for a class whose records are only accepted under its own schema.
#define IMPLEMENT_SERIAL_CLASS_FIXED(cls, base, schema) IMPLEMENT_RUNTIME_CLASS_RECORD(cls, base, schema, false)

#define IMPLEMENT_RUNTIME_CLASS_RECORD(cls, base, schema, versionable)                     \
    std::unique_ptr<CSerialObject> cls::CreateObject() { return std::make_unique<cls>(); } \
    constinit const CRuntimeClass cls::class##cls {                                        \
#cls, schema, versionable, &cls::CreateObject, &base::class##base, sizeof(cls)     \
    };

// The root of every persistent object: the framework root. CVoObject, the model root, derives
// from it, and so do the classes that the model stores without being model objects (tree nodes,
// symbol rules, the framework's collections). Serialize writes the object's record when the
// archive stores and reads it when it loads; the root's own record is empty.
class CSerialObject {
public:
    static const CRuntimeClass classCSerialObject;
    static const CRuntimeClass& GetThisClass() noexcept { return classCSerialObject; }

    virtual const CRuntimeClass& GetRuntimeClass() const noexcept { return classCSerialObject; }
    virtual ~CSerialObject() = default;
    virtual void Serialize(Archive& ar);

    bool IsKindOf(const CRuntimeClass& runtimeClass) const noexcept
    {
        return GetRuntimeClass().IsDerivedFrom(runtimeClass);
    }
    template <class T>
    bool IsKindOf() const noexcept
    {
        return IsKindOf(T::GetThisClass());
    }

protected:
    CSerialObject() = default;
    CSerialObject(const CSerialObject&) = default;
    CSerialObject& operator=(const CSerialObject&) = default;
};
