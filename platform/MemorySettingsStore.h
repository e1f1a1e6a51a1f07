#pragma once

#include "platform/SettingsStore.h"

#include <map>
#include <set>
#include <variant>

// A settings store held in memory: the stand-in for tests and the store in use until the UI
// installs the persistent one.
class MemorySettingsStore final : public ISettingsStore {
public:
    bool HasSection(std::string_view section) const override;
    std::optional<std::string> ReadString(std::string_view section, std::string_view name) const override;
    std::optional<std::int32_t> ReadInt(std::string_view section, std::string_view name) const override;
    std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view section, std::string_view name) const override;

    bool WriteString(std::string_view section, std::string_view name, std::string_view value) override;
    bool WriteInt(std::string_view section, std::string_view name, std::int32_t value) override;
    bool WriteBinary(std::string_view section, std::string_view name, const std::vector<std::uint8_t>& value) override;
    bool DeleteValue(std::string_view section, std::string_view name) override;

    // Makes the section (and its parents) exist without a value, as an installer would.
    void CreateSection(std::string_view section);

private:
    using Value = std::variant<std::string, std::int32_t, std::vector<std::uint8_t>>;

    const Value* Find(std::string_view section, std::string_view name) const;
    void Write(std::string_view section, std::string_view name, Value value);

    std::set<std::string> m_sections;
    std::map<std::string, std::map<std::string, Value>> m_values;
};
