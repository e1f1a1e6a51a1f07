#include "catalog/PartsCatalog.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>

#include "catalog/WorkbookWalk.h"
#include "drawing/ProgramData.h"
#include "drawing/XmlHelpers.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFavoritesFile = "Favorites.txt";
constexpr const char* kSettingsFile = "Settings.txt";
constexpr const char* kUserDatabaseFile = "User.xml";

constexpr PropertyKey kDefaultFilterNames[] = {Key::DeviceType,    Key::DeviceGroup,  Key::Manufacturer,
                                               Key::NumberOfPoles, Key::RatedCurrent, Key::ResidualCurrentProtection};

// The trimmed, non-empty lines of the user's copy of a file, else of the installation's.
CStringArray ReadEntries(const fs::path& folder, const fs::path& userFolder, const char* name)
{
    std::optional<CStringArray> lines = ReadTextLines(ResolvePath(userFolder, name));
    if (!lines)
        lines = ReadTextLines(ResolvePath(folder, name));
    CStringArray entries;
    if (lines) {
        for (const std::string& line : *lines) {
            std::string entry = Trim(line);
            if (!entry.empty())
                entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// Whether the two name one file, with the file names matched ignoring case as the file system
// the names come from did.
bool SamePath(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    const fs::path first = fs::weakly_canonical(ResolvePath(a.parent_path(), a.filename().string()), error);
    if (error)
        return false;
    const fs::path second = fs::weakly_canonical(b, error);
    return !error && first == second;
}

}  // namespace

fs::path UserDatabasesFolder() { return UserDataFolder() / "Databases"; }

void LoadPartsCatalog(const fs::path& folder) { LoadPartsCatalog(folder, UserDatabasesFolder()); }

void LoadPartsCatalog(const fs::path& folder, const fs::path& userFolder)
{
    ClearPartsCatalog();

    // The user database the program writes lives in the user's folder and stands in for the
    // installation's copy, keeping its place in the reading order.
    const fs::path userDatabase = ResolvePath(userFolder, kUserDatabaseFile);
    std::error_code error;
    const bool ownUserDatabase = fs::is_regular_file(userDatabase, error);
    bool userDatabaseRead = false;
    CatalogLoadReport report;
    for (const fs::path& path : ListXmlFiles(folder)) {
        if (ownUserDatabase && EqualsNoCase(path.filename().string(), kUserDatabaseFile)) {
            LoadCatalogWorkbook(userDatabase, report);
            userDatabaseRead = true;
            continue;
        }
        LoadCatalogWorkbook(path, report);
    }
    if (ownUserDatabase && !userDatabaseRead)
        LoadCatalogWorkbook(userDatabase, report);
    ShowCatalogLoadReport(report);

    ApplyFrontPlateDefaults();

    FavoritePartnumbers = ReadEntries(folder, userFolder, kFavoritesFile);
    for (std::string& name : ReadEntries(folder, userFolder, kSettingsFile))
        FilterPropertyNames.insert(std::move(name));
    if (FilterPropertyNames.empty())
        FilterPropertyNames.insert(std::begin(kDefaultFilterNames), std::end(kDefaultFilterNames));
}

void SavePartsCatalogSettings(const fs::path& /*folder*/) { WritePartsCatalogSettings(UserDatabasesFolder()); }

void WritePartsCatalogSettings(const fs::path& userFolder)
{
    std::error_code error;
    fs::create_directories(userFolder, error);
    WriteTextLines(ResolvePath(userFolder, kFavoritesFile), FavoritePartnumbers);
    WriteTextLines(ResolvePath(userFolder, kSettingsFile),
                   CStringArray(FilterPropertyNames.begin(), FilterPropertyNames.end()));
}

void ClearPartsCatalog()
{
    PartsCatalogMap.clear();
    CatalogCurrentPartnumber.clear();
    FilterPropertyNames.clear();
    for (auto& values : FilterValueSets)
        values.clear();
    FavoritePartnumbers.clear();
}

bool RemoveCatalogPart(const std::string& partnumber)
{
    if (partnumber == CatalogCurrentPartnumber)
        CatalogCurrentPartnumber.clear();
    return PartsCatalogMap.erase(partnumber) > 0;
}

bool IsUserDatabasePath(const fs::path& path)
{
    if (!EqualsNoCase(path.filename().string(), kUserDatabaseFile))
        return false;
    if (SamePath(path, ResolvePath(UserDatabasesFolder(), kUserDatabaseFile)))
        return true;
    return !ApplicationFolder.empty() && SamePath(path, ResolvePath(ApplicationFolder, "Databases\\User.xml"));
}

namespace {

constexpr std::size_t kDuplicateExamples = 3;

std::string JoinExamples(const CStringArray& examples, int count)
{
    std::string text;
    for (const std::string& example : examples) {
        if (!text.empty())
            text += ", ";
        text += example;
    }
    if (count > static_cast<int>(examples.size()))
        text += ", ...";
    return text;
}

}  // namespace

std::string CatalogLoadReport::Text() const
{
    if (Empty())
        return {};
    std::string text = LoadResString(IDS_CATALOG_LOAD_REPORT);
    for (const auto& [file, cause] : refusedFiles)
        text += "\n" + Format(LoadResString(IDS_CATALOG_FILE_REFUSED).c_str(), file.string().c_str(), cause.c_str());
    if (duplicateRows == 1)
        text += "\n" + Format(LoadResString(IDS_CATALOG_DUPLICATE_PART).c_str(), duplicateExamples.front().c_str());
    else if (duplicateRows > 1)
        text += "\n" + Format(LoadResString(IDS_CATALOG_DUPLICATE_PARTS).c_str(), duplicateRows,
                              JoinExamples(duplicateExamples, duplicateRows).c_str());
    for (const LongColumns& columns : longColumns)
        text += "\n" + Format(LoadResString(IDS_CATALOG_LONG_COLUMN_NAMES).c_str(), columns.file.string().c_str(),
                              static_cast<int>(columns.columns.size()), static_cast<int>(kMaxCatalogColumnName),
                              *columns.columns.begin());
    return text;
}

void ShowCatalogLoadReport(const CatalogLoadReport& report)
{
    if (!report.Empty())
        MessageBox(report.Text());
}

bool LoadCatalogWorkbook(const fs::path& path)
{
    CatalogLoadReport report;
    const bool loaded = LoadCatalogWorkbook(path, report);
    ShowCatalogLoadReport(report);
    return loaded;
}

bool LoadCatalogWorkbook(const fs::path& path, CatalogLoadReport& report)
{
    XmlDocument document;
    const XmlLoadResult loaded = document.LoadFile(path, XmlTexts::InElements);
    const XmlNode root = loaded ? document.GetDocumentElement() : XmlNode();
    if (root.IsNull()) {
        // A file that is not there was not meant to be read; one that is there and does not load
        // would vanish from the catalog unnoticed.
        std::error_code error;
        if (fs::is_regular_file(path, error))
            report.refusedFiles.emplace_back(path, XmlLoadFailureText(loaded));
        return false;
    }
    WorkbookWalkState state;
    ParseCatalogWorkbookNode(root, state.header, state.column, state.headerRow, IsUserDatabasePath(path), report, path);
    return true;
}

void ParseCatalogWorkbookNode(const XmlNode& node, CStringArray& header, int& column, bool& headerRow,
                              bool userDatabase, CatalogLoadReport& report, const fs::path& file)
{
    // The walk holds the record in hand; between walks only its part number is kept, so a
    // record removed in the meantime cannot be written into.
    CVoEquipment* record = nullptr;
    if (!CatalogCurrentPartnumber.empty()) {
        const auto found = PartsCatalogMap.find(CatalogCurrentPartnumber);
        if (found != PartsCatalogMap.end())
            record = found->second.get();
        else
            CatalogCurrentPartnumber.clear();
    }

    // Where the previous row's record stands in the map.
    auto previous = PartsCatalogMap.end();

    // The values of the record in hand gather here and go into it whole, with the keys of the
    // header's table, when the next record starts, the header changes or the walk ends.
    std::shared_ptr<const PropertyKeyTable> table;
    std::vector<PropertyTableCell> cells;
    std::string text;
    const auto flush = [&] {
        if (record != nullptr && !cells.empty())
            record->SetTableProperties(table, cells, text);
        cells.clear();
        text.clear();
    };
    // The key of the first column when the header names it "Partnumber", as the bundled sheets
    // do: the part number is then one of the table's values, not an entry of the record's map.
    std::optional<std::uint32_t> partnumberKey;
    const auto MakeTable = [&] {
        if (table != nullptr)
            return;
        table = std::make_shared<const PropertyKeyTable>(header);
        if (!header.empty() && header.front() == Key::Partnumber)
            partnumberKey = table->ColumnKey(0);
    };

    // A row's first cell starts its record: once a row, so kept out of the walk's line, where
    // the cell's text is then held in registers rather than copied through memory.
    const auto StartRecord = [&](std::string_view value) __attribute__((noinline))
    {
        flush();
        auto fresh = std::make_unique<CVoEquipment>();
        if (userDatabase)
            fresh->SetProperty("UserDefinedPart", "On");
        record = fresh.get();
        // One search of the map a row, and none where the part number goes right after the
        // previous row's, as in a sheet sorted by part number (also one counted 1, 2, ..., 10,
        // 11, which sorts by text mostly so), or at the map's end.
        const auto end = PartsCatalogMap.end();
        const auto after = previous != end ? std::next(previous) : end;
        auto found = end;
        if (!PartsCatalogMap.empty() && (after == end || value < after->first) && std::prev(after)->first < value) {
            found = PartsCatalogMap.emplace_hint(after, value, std::move(fresh));
        } else {
            bool added = false;
            std::tie(found, added) = PartsCatalogMap.try_emplace(std::string(value), std::move(fresh));
            if (!added) {
                if (report.duplicateExamples.size() < kDuplicateExamples)
                    report.duplicateExamples.push_back(found->first);
                ++report.duplicateRows;
                found->second = std::move(fresh);
            }
        }
        previous = found;
        CatalogCurrentPartnumber = found->first;
        MakeTable();
        if (partnumberKey) {
            // The part number is the record's first value, under the header's key for it.
            cells.push_back({*partnumberKey, 0, static_cast<std::uint32_t>(value.size())});
            text.append(value);
        } else {
            record->SetPartnumber(found->first);
        }
    };
    // A value whose column name is too long is not read; the report names the column.
    const auto ReportLongColumn = [&](int index) __attribute__((noinline))
    {
        if (report.longColumns.empty() || report.longColumns.back().file != file)
            report.longColumns.push_back({file, {}});
        report.longColumns.back().columns.insert(index + 1);
    };

    WalkWorkbookNode(
        node, header, column, headerRow,
        [&](int index, std::string_view value) {
            if (index < 0 || static_cast<std::size_t>(index) >= header.size())
                return;
            if (index == 0) {
                // A row whose first cell is empty continues the previous record.
                if (!value.empty())
                    StartRecord(value);
                return;
            }
            if (record == nullptr || value.empty())
                return;
            if (header[static_cast<std::size_t>(index)].size() > kMaxCatalogColumnName) {
                ReportLongColumn(index);
                return;
            }
            if (text.size() + value.size() > std::numeric_limits<std::uint32_t>::max())
                flush();
            if (table == nullptr)
                MakeTable();
            cells.push_back({table->ColumnKey(static_cast<std::size_t>(index)), static_cast<std::uint32_t>(text.size()),
                             static_cast<std::uint32_t>(value.size())});
            text.append(value);
        },
        [&] {
            flush();
            table.reset();
            partnumberKey.reset();
        });
    flush();
}

void ApplyFrontPlateDefaults()
{
    for (auto& [partnumber, record] : PartsCatalogMap) {
        if (!record->IsPanelDevice() || record->GetProperty(Key::FrontPlateType) != "DIN")
            continue;
        if (!record->HasProperty(Key::InnerHeight))
            record->SetProperty(Key::InnerHeight, "45.00");
        if (!record->HasProperty(Key::InnerOffsetY)) {
            const double height = AtoF(record->GetProperty(Key::Height));
            const double innerHeight = AtoF(record->GetProperty(Key::InnerHeight));
            if (height > 0 && innerHeight > 0)
                record->SetProperty(Key::InnerOffsetY,
                                    Format("%.2f", (height - innerHeight) * 0.5 + innerHeight * 0.5));
        }
    }
}

CVoEquipment* CopyCatalogPartToProject(const std::string& partnumber)
{
    const auto found = PartsCatalogMap.find(partnumber);
    if (found == PartsCatalogMap.end() || ProjectPartRecords == nullptr)
        return nullptr;
    std::unique_ptr<CVoEquipment> copy = found->second->Clone();
    CVoEquipment* result = copy.get();
    (*ProjectPartRecords)[partnumber] = std::move(copy);
    return result;
}

void AddFavoritePart(const std::string& partnumber)
{
    if (std::find(FavoritePartnumbers.begin(), FavoritePartnumbers.end(), partnumber) == FavoritePartnumbers.end())
        FavoritePartnumbers.push_back(partnumber);
}
