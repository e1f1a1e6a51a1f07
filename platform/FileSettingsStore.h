#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "platform/SettingsStore.h"

// The settings store of the running program, in place of the registry: a text file in the
// user's configuration folder, one "[section]" line per section and one "name=type:value" line
// per value (s text, i number, b hexadecimal bytes; '\\', line ends, '=', '[', ']' and ';'
// escaped with a backslash). Sections and names keep the case of their first write and compare
// ignoring ASCII case. Every write replaces the file at once (atomically), so a crash loses
// nothing and two programs writing see each other's values on their next start.
class FileSettingsStore final : public ISettingsStore {
public:
    // Reads the file; a missing file is an empty store, and lines that cannot be read are left out.
    explicit FileSettingsStore(std::filesystem::path file);
    // A store of the text alone, written nowhere.
    static FileSettingsStore FromText(std::string_view text);

    DECLARE_SETTINGS_STORE()

    // The file's text as it is written.
    std::string ToText() const;

private:
    using Value = std::variant<std::string, std::int32_t, std::vector<std::uint8_t>>;
    struct Entry {
        std::string strName;
        Value value;
    };
    struct Section {
        std::string strName;
        std::map<std::string, Entry> mapValues;
    };

    FileSettingsStore() = default;
    void Parse(std::string_view text);
    Section& MakeSection(std::string_view section);
    const Entry* Find(std::string_view section, std::string_view name) const;
    bool Write(std::string_view section, std::string_view name, Value value);
    bool Save() const;

    std::filesystem::path m_file;
    // By section key (the parts joined by '\\', upper case).
    std::map<std::string, Section> m_mapSections;
};
