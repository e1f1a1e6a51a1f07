/*
 * Keeps settings in two nested maps, sections and then values, and mirrors them to a text file.
 * The constructor reads the file once through Parse; after that the Read methods answer from
 * memory through Find. Write and DeleteValue change the maps first and then call Save, which puts
 * the whole text from ToText on disk again. Escape and Unescape must stay inverse to each other,
 * and Parse must accept what ToText produces, or saved settings are lost at the next load.
 */
#include "platform/FileSettingsStore.h"

#include <charconv>

#include "platform/AtomicFile.h"
#include "platform/FileException.h"
#include "platform/RegularFile.h"

namespace {

// Each map key passes through this on insertion and on lookup; a key used unfolded could miss its
// entry. The spelling for output is kept apart in strName.
std::string FoldCase(std::string_view text) { return FoldSettingsCase(text); }
std::string SectionPath(std::string_view section) { return SettingsSectionPath(section); }

// Makes text fit on one line and hides the characters Parse splits on: the name "a=b" becomes
// "a\=b", so the first bare '=' is still the separator.
std::string Escape(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\\':
        case '=':
        case '[':
        case ']':
        case ';':
            escaped += '\\';
            escaped += c;
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string Unescape(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        // Only n and r have a special meaning; after a backslash, other characters stand for
        // themselves, which covers the punctuation Escape marks.
        plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return plain;
}

// The first character c not escaped by a backslash, npos when none.
std::size_t FindUnescaped(std::string_view line, char c)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Steps over the escaped character as well, so in "a\=b=s:x" the search for '=' returns 4,
        // not 2.
        if (line[i] == '\\')
            ++i;
        else if (line[i] == c)
            return i;
    }
    return std::string_view::npos;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file) : m_file(std::move(file))
{
    std::string text;
    try {
        text = ReadRegularFile(m_file);
    } catch (const FileException&) {
        // The store stays empty but m_file is kept, so a later write saves to that path.
        return;
    }
    Parse(text);
}

FileSettingsStore FileSettingsStore::FromText(std::string_view text)
{
    FileSettingsStore store;
    store.Parse(text);
    // m_file is empty here, which makes Save succeed without touching the disk.
    return store;
}

void FileSettingsStore::Parse(std::string_view text)
{
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Accepts CRLF files. A carriage return belonging to a value is written as "\r" in escaped
        // form, so a raw one here is part of the line end.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // Cleared before the header is checked, so that values below a rejected header are
            // dropped instead of landing in the previous section.
            current = nullptr;
            // The search starts after the '[', which shifts positions by one: "[ab]" finds the
            // bracket at 2, equal to 4 - 2, while "[a]b" finds it at 1 and is skipped. The pointer
            // stays valid as more sections are added, because std::map does not move its elements.
            if (FindUnescaped(line.substr(1), ']') == line.size() - 2)
                current = &MakeSection(Unescape(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t separator = FindUnescaped(line, '=');
        // The tests run in this order so that the type letter and colon are indexed only once they
        // are known to exist. In "n=i:5" the separator is 1, the type is at 2, the colon at 3 and
        // the body starts at 4; an empty body is allowed.
        if (current == nullptr || separator == std::string_view::npos || separator == 0 ||
            line.size() < separator + 3 || line[separator + 2] != ':')
            continue;
        const std::string name = Unescape(line.substr(0, separator));
        const std::string_view body = line.substr(separator + 3);
        Value value;
        switch (line[separator + 1]) {
        case 's':
            value = Unescape(body);
            break;
        case 'i': {
            std::int32_t number = 0;
            const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), number);
            // The number must fill the body and fit 32 bits; "12x" and an empty body are skipped
            // before an entry is made.
            if (error != std::errc() || end != body.data() + body.size())
                continue;
            value = number;
            break;
        }
        case 'b': {
            if (body.size() % 2 != 0)
                continue;
            std::vector<std::uint8_t> bytes;
            bool valid = true;
            for (std::size_t i = 0; i < body.size() && valid; i += 2) {
                // Two digits form one byte, high half first: "a1" gives 10 * 16 + 1 = 161. One bad
                // digit rejects the whole value.
                const int high = HexDigit(body[i]);
                const int low = HexDigit(body[i + 1]);
                valid = high >= 0 && low >= 0;
                bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
            }
            if (!valid)
                continue;
            value = std::move(bytes);
            break;
        }
        default:
            continue;
        }
        // When a name occurs twice in a section, the later value wins and the first spelling
        // stays.
        Entry& entry = current->mapValues[FoldCase(name)];
        if (entry.strName.empty())
            entry.strName = name;
        entry.value = std::move(value);
    }
}

std::string FileSettingsStore::ToText() const
{
    std::string text;
    // The maps are ordered by folded key, so the output order does not depend on the order of
    // writing. Sections without values still get their header line and survive a reload.
    for (const auto& [key, section] : m_mapSections) {
        text += "[" + Escape(section.strName) + "]\n";
        for (const auto& [folded, entry] : section.mapValues) {
            text += Escape(entry.strName) + "=";
            if (const auto* string = std::get_if<std::string>(&entry.value)) {
                text += "s:" + Escape(*string);
            } else if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
                text += "i:" + std::to_string(*number);
            } else {
                static constexpr char digits[] = "0123456789abcdef";
                text += "b:";
                for (std::uint8_t byte : std::get<std::vector<std::uint8_t>>(entry.value)) {
                    text += digits[byte >> 4];
                    text += digits[byte & 15];
                }
            }
            text += "\n";
        }
    }
    return text;
}

FileSettingsStore::Section& FileSettingsStore::MakeSection(std::string_view section)
{
    const std::string path = SectionPath(section);
    // The parents exist with their child, as registry keys do.
    for (std::size_t pos = path.find('\\'); pos != std::string::npos; pos = path.find('\\', pos + 1)) {
        // For "A\B\C" the loop creates "A" and "A\B"; the full path follows below. Existing
        // sections keep their values and spelling.
        Section& parent = m_mapSections[FoldCase(path.substr(0, pos))];
        if (parent.strName.empty())
            parent.strName = path.substr(0, pos);
    }
    Section& created = m_mapSections[FoldCase(path)];
    if (created.strName.empty())
        created.strName = path;
    return created;
}

bool FileSettingsStore::HasSection(std::string_view section) const
{
    const std::string key = FoldCase(SectionPath(section));
    // The empty key is the root, which counts as present even in an empty store.
    return key.empty() || m_mapSections.count(key) != 0;
}

// Looks up without creating anything, unlike MakeSection. The pointer leads into the map and is
// good only until that entry is erased.
const FileSettingsStore::Entry* FileSettingsStore::Find(std::string_view section, std::string_view name) const
{
    const auto found = m_mapSections.find(FoldCase(SectionPath(section)));
    if (found == m_mapSections.end())
        return nullptr;
    const auto entry = found->second.mapValues.find(FoldCase(name));
    return entry == found->second.mapValues.end() ? nullptr : &entry->second;
}

std::optional<std::string> FileSettingsStore::ReadString(std::string_view section, std::string_view name) const
{
    const Entry* entry = Find(section, name);
    // A value of another type counts as absent; nothing is converted, so the number 5 cannot be
    // read as text.
    if (entry == nullptr || !std::holds_alternative<std::string>(entry->value))
        return std::nullopt;
    return std::get<std::string>(entry->value);
}

std::optional<std::int32_t> FileSettingsStore::ReadInt(std::string_view section, std::string_view name) const
{
    const Entry* entry = Find(section, name);
    if (entry == nullptr || !std::holds_alternative<std::int32_t>(entry->value))
        return std::nullopt;
    return std::get<std::int32_t>(entry->value);
}

std::optional<std::vector<std::uint8_t>> FileSettingsStore::ReadBinary(std::string_view section,
                                                                       std::string_view name) const
{
    const Entry* entry = Find(section, name);
    if (entry == nullptr || !std::holds_alternative<std::vector<std::uint8_t>>(entry->value))
        return std::nullopt;
    return std::get<std::vector<std::uint8_t>>(entry->value);
}

bool FileSettingsStore::Write(std::string_view section, std::string_view name, Value value)
{
    // Tested before MakeSection, so a refused write leaves no new section behind. Parse refuses
    // empty names too, which lets an empty strName mark a fresh entry.
    if (name.empty())
        return false;
    Entry& entry = MakeSection(section).mapValues[FoldCase(name)];
    if (entry.strName.empty())
        entry.strName = std::string(name);
    entry.value = std::move(value);
    // The new value is already in memory at this point and stays there even when saving returns
    // false.
    return Save();
}

bool FileSettingsStore::WriteString(std::string_view section, std::string_view name, std::string_view value)
{
    // The explicit std::string is needed because a string_view does not convert to one implicitly.
    return Write(section, name, std::string(value));
}

bool FileSettingsStore::WriteInt(std::string_view section, std::string_view name, std::int32_t value)
{
    return Write(section, name, value);
}

bool FileSettingsStore::WriteBinary(std::string_view section, std::string_view name,
                                    const std::vector<std::uint8_t>& value)
{
    return Write(section, name, value);
}

bool FileSettingsStore::DeleteValue(std::string_view section, std::string_view name)
{
    const auto found = m_mapSections.find(FoldCase(SectionPath(section)));
    // The section stays when its last value goes, so HasSection still finds it.
    if (found == m_mapSections.end() || found->second.mapValues.erase(FoldCase(name)) == 0)
        return false;
    Save();
    return true;
}

bool FileSettingsStore::Save() const
{
    if (m_file.empty())
        return true;
    const std::string text = ToText();
    std::error_code error;
    // The error code keeps this call from throwing on a file system error; the write below decides
    // the result.
    std::filesystem::create_directories(m_file.parent_path(), error);
    try {
        WriteFileAtomically(m_file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const FileException&) {
        // Only FileException turns into false; other exceptions reach the caller.
        return false;
    }
    return true;
}
