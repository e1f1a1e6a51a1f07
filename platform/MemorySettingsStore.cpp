/*
 * Keeps settings in two containers: the set of existing sections and, per section, a map of typed
 * values. Both are keyed by the folded section path. The typed writers go through Write, which
 * registers the section before it stores the value; the typed readers go through Find and then
 * check which type the variant holds.
 */
#include "platform/MemorySettingsStore.h"

namespace {

// Names must be folded the same way when written and when looked up, or a stored value is not
// found again.
std::string FoldCase(std::string_view text) { return FoldSettingsCase(text); }
std::string SectionKey(std::string_view section) { return FoldSettingsCase(SettingsSectionPath(section)); }

}  // namespace

bool MemorySettingsStore::HasSection(std::string_view section) const
{
    std::string key = SectionKey(section);
    // The empty key counts as an existing section even in a fresh store.
    return key.empty() || m_sections.count(key) != 0;
}

void MemorySettingsStore::CreateSection(std::string_view section)
{
    std::string key = SectionKey(section);
    // Each backslash ends a parent path: a key of the form a\b\c inserts a and a\b here, and the
    // whole key after the loop. The set ignores repeats.
    for (std::size_t pos = key.find('\\'); pos != std::string::npos; pos = key.find('\\', pos + 1))
        m_sections.insert(key.substr(0, pos));
    m_sections.insert(key);
}

const MemorySettingsStore::Value* MemorySettingsStore::Find(std::string_view section, std::string_view name) const
{
    // Uses find, not the index operator, so that a lookup never adds an empty section or value.
    auto values = m_values.find(SectionKey(section));
    if (values == m_values.end())
        return nullptr;
    auto value = values->second.find(FoldCase(name));
    return value == values->second.end() ? nullptr : &value->second;
}

void MemorySettingsStore::Write(std::string_view section, std::string_view name, Value value)
{
    CreateSection(section);
    // Replaces an older value whatever its type: after a string is written over an integer,
    // ReadInt finds nothing.
    m_values[SectionKey(section)][FoldCase(name)] = std::move(value);
}

std::optional<std::string> MemorySettingsStore::ReadString(std::string_view section, std::string_view name) const
{
    const Value* value = Find(section, name);
    // A value of another type reads as missing; nothing is converted.
    if (value == nullptr || !std::holds_alternative<std::string>(*value))
        return std::nullopt;
    return std::get<std::string>(*value);
}

std::optional<std::int32_t> MemorySettingsStore::ReadInt(std::string_view section, std::string_view name) const
{
    const Value* value = Find(section, name);
    if (value == nullptr || !std::holds_alternative<std::int32_t>(*value))
        return std::nullopt;
    return std::get<std::int32_t>(*value);
}

std::optional<std::vector<std::uint8_t>> MemorySettingsStore::ReadBinary(std::string_view section,
                                                                         std::string_view name) const
{
    const Value* value = Find(section, name);
    if (value == nullptr || !std::holds_alternative<std::vector<std::uint8_t>>(*value))
        return std::nullopt;
    return std::get<std::vector<std::uint8_t>>(*value);
}

bool MemorySettingsStore::WriteString(std::string_view section, std::string_view name, std::string_view value)
{
    Write(section, name, std::string(value));
    return true;
}

bool MemorySettingsStore::WriteInt(std::string_view section, std::string_view name, std::int32_t value)
{
    Write(section, name, value);
    return true;
}

bool MemorySettingsStore::WriteBinary(std::string_view section, std::string_view name,
                                      const std::vector<std::uint8_t>& value)
{
    Write(section, name, value);
    return true;
}

bool MemorySettingsStore::DeleteValue(std::string_view section, std::string_view name)
{
    auto values = m_values.find(SectionKey(section));
    // False when there was nothing to erase. The section stays in m_sections, so HasSection still
    // finds it after its last value is gone.
    return values != m_values.end() && values->second.erase(FoldCase(name)) != 0;
}
