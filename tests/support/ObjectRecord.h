#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Archive.h"

// What write puts into a storing archive, closed.
template <class Write>
std::vector<std::uint8_t> StoreBytes(Write write)
{
    std::vector<std::uint8_t> bytes;
    Archive ar(bytes, Archive::Mode::Store);
    write(ar);
    ar.Close();
    return bytes;
}

// An object's own record, without the class and object header that WriteObject puts first.
inline std::vector<std::uint8_t> StoreRecord(CSerialObject& object)
{
    return StoreBytes([&object](Archive& ar) { object.Serialize(ar); });
}

inline void LoadRecord(CSerialObject& object, const std::vector<std::uint8_t>& bytes)
{
    Archive ar{std::span<const std::uint8_t>(bytes)};
    object.Serialize(ar);
}

// A persistent object's record as the archive writes it, class header first.
inline std::vector<std::uint8_t> StoreObjectRecord(CSerialObject& object)
{
    return StoreBytes([&object](Archive& ar) { ar.WriteObject(&object); });
}

// The object a record holds; the record must be read to its end.
template <class Kind>
std::unique_ptr<Kind> LoadObjectRecord(const std::vector<std::uint8_t>& bytes)
{
    Archive ar{std::span<const std::uint8_t>(bytes)};
    auto object = ar.ReadObject<Kind>();
    EXPECT_EQ(ar.GetBytesLeft(), 0u) << "the record was not read to its end";
    return object;
}
