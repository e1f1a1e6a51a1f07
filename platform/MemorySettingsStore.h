#pragma once

#include "platform/SettingsStore.h"

#include <map>
#include <set>
#include <variant>

// A settings store held in memory: the stand-in for tests and the store in use until the UI
// installs the persistent one.
class MemorySettingsStore final : public ISettingsStore {
public:
    DECLARE_SETTINGS_STORE()

    // Makes the section (and its parents) exist without a value, as an installer would.
    void CreateSection(std::string_view section);

private:
    using Value = std::variant<std::string, std::int32_t, std::vector<std::uint8_t>>;

    const Value* Find(std::string_view section, std::string_view name) const;
    void Write(std::string_view section, std::string_view name, Value value);

    std::set<std::string> m_sections;
    std::map<std::string, std::map<std::string, Value>> m_values;
};
