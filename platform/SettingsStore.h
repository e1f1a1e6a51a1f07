#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's settings in place of the registry: values by section and name. A section is a key
// path below the user's root with parts separated by '\\' or '/'
// ("Software\\Halvorn\\Plantora\\Settings\\WindowPlacement"); sections and names compare ignoring
// ASCII case, as registry keys do. A value has one type; reading it as another type finds nothing,
// so the caller keeps its default.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    virtual bool HasSection(std::string_view section) const = 0;
    virtual std::optional<std::string> ReadString(std::string_view section, std::string_view name) const = 0;
    virtual std::optional<std::int32_t> ReadInt(std::string_view section, std::string_view name) const = 0;
    virtual std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view section,
                                                                std::string_view name) const = 0;

    // Writing creates the section and its parents. False when the value could not be stored.
    virtual bool WriteString(std::string_view section, std::string_view name, std::string_view value) = 0;
    virtual bool WriteInt(std::string_view section, std::string_view name, std::int32_t value) = 0;
    virtual bool WriteBinary(std::string_view section, std::string_view name,
                             const std::vector<std::uint8_t>& value) = 0;

    virtual bool DeleteValue(std::string_view section, std::string_view name) = 0;

    std::string GetString(std::string_view section, std::string_view name, std::string_view fallback) const
    {
        std::optional<std::string> value = ReadString(section, name);
        return value ? *value : std::string(fallback);
    }
    std::int32_t GetInt(std::string_view section, std::string_view name, std::int32_t fallback) const
    {
        return ReadInt(section, name).value_or(fallback);
    }
};

// The members every store answers for itself, declared once here so that a store's header lists
// only what sets it apart.
#define DECLARE_SETTINGS_STORE()                                                                              \
    bool HasSection(std::string_view section) const override;                                                 \
    std::optional<std::string> ReadString(std::string_view section, std::string_view name) const override;    \
    std::optional<std::int32_t> ReadInt(std::string_view section, std::string_view name) const override;      \
    std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view section, std::string_view name)      \
        const override;                                                                                       \
    bool WriteString(std::string_view section, std::string_view name, std::string_view value) override;       \
    bool WriteInt(std::string_view section, std::string_view name, std::int32_t value) override;              \
    bool WriteBinary(std::string_view section, std::string_view name, const std::vector<std::uint8_t>& value) \
        override;                                                                                             \
    bool DeleteValue(std::string_view section, std::string_view name) override;

// A section path with its parts joined by '\\' and empty parts dropped ("software/Halvorn\\\\Plantora\\"
// is "software\\Halvorn\\Plantora"), and a text folded to ASCII upper case: together the key by
// which stores compare sections and names.
std::string SettingsSectionPath(std::string_view section);
std::string FoldSettingsCase(std::string_view text);

// The key of the program's own settings.
inline constexpr std::string_view kApplicationSettingsKey = "Software\\Halvorn\\Plantora";

// The process-wide store. Until the UI installs its own, an empty in-memory store answers, so
// that every default applies. Installing returns the previous store; nullptr puts back an empty one.
std::unique_ptr<ISettingsStore> SetSettingsStore(std::unique_ptr<ISettingsStore> store);
ISettingsStore& GetSettingsStore();
// True while a store installed through SetSettingsStore answers, false for the empty stand-in.
bool IsSettingsStoreInstalled() noexcept;
