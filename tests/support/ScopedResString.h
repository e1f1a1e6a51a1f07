#pragma once

#include <string>
#include <utility>

#include "resources/StringTable.h"

// Replaces one string-table text for the life of the object, so that a test can play another
// language build (the language code is IDS_LANGUAGE_CODE).
class ScopedResString {
public:
    ScopedResString(int id, std::string text) : m_id(id) { SetResStringOverride(id, std::move(text)); }
    ~ScopedResString() { RemoveResStringOverride(m_id); }
    ScopedResString(const ScopedResString&) = delete;
    ScopedResString& operator=(const ScopedResString&) = delete;

private:
    int m_id;
};
