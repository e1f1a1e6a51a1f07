#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/Archive.h"
#include "support/RecordBytes.h"

// What the tests of the archive itself share: an item to store, its record, and the check that
// a read fails with an archive error.
namespace ArchiveTestSupport {

// An item's fields, a value and a name: enough for a record to show where it stands and how it
// holds a string. Each test derives its own persistent class from it, under its own name.
template <class Base>
class ItemFields : public Base {
public:
    void Serialize(Archive& ar) override
    {
        ar.Serialize(m_nValue);
        ar.Serialize(m_strName);
    }

    std::int32_t m_nValue = 0;
    std::string m_strName;
};

// A pointer to an object the archive holds elsewhere: stored as a reference to it, or read back.
template <class T>
void SerializeReference(Archive& ar, T*& pointer)
{
    if (ar.IsStoring())
        ar.WriteObject(pointer);
    else
        pointer = ar.ReadObjectReference<T>();
}

// An item's record: the value, then the name behind its one-byte length.
inline TestBytes::Bytes ItemRecord(std::int32_t value, const std::string& nameCp1252)
{
    return TestBytes::RecordBytes().Int32(value).Raw({static_cast<int>(nameCp1252.size())}).Chars(nameCp1252).bytes();
}

// Runs the read, which must fail with an archive error that says so, and gives its cause.
inline ArchiveException::Cause ReadFailure(Archive& ar, const std::function<void(Archive&)>& read)
{
    try {
        read(ar);
    } catch (const ArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find("Error in the archive"), std::string::npos) << e.what();
        return e.GetCause();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not an archive error: " << e.what();
        return ArchiveException::Cause::Generic;
    }
    ADD_FAILURE() << "reading did not fail";
    return ArchiveException::Cause::Generic;
}

}  // namespace ArchiveTestSupport
