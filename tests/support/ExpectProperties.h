#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// Each key has its value in the object (a component, panel, record, assembly or project); a
// failure names the key.
template <class Object>
void ExpectProperties(const Object& object, std::initializer_list<std::pair<const char*, const char*>> values)
{
    for (const auto& [pszKey, pszValue] : values)
        EXPECT_EQ(object.GetProperty(pszKey), pszValue) << pszKey;
}
