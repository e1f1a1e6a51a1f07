#include "catalog/PartsCatalog.h"

#include <system_error>

#include "catalog/WorkbookWalk.h"
#include "drawing/ProgramData.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/Xml.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFavoritesFile = "Favorites.txt";
constexpr const char* kSettingsFile = "Settings.txt";
constexpr const char* kUserDatabaseFile = "User.xml";

const char* const kDefaultFilterNames[] = {"DeviceType",    "DeviceGroup",  "Manufacturer",
                                           "NumberOfPoles", "RatedCurrent", "ResidualCurrentProtection"};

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
    for (const fs::path& path : ListXmlFiles(folder)) {
        if (ownUserDatabase && EqualsNoCase(path.filename().string(), kUserDatabaseFile)) {
            LoadCatalogWorkbook(userDatabase);
            userDatabaseRead = true;
            continue;
        }
        LoadCatalogWorkbook(path);
    }
    if (ownUserDatabase && !userDatabaseRead)
        LoadCatalogWorkbook(userDatabase);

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

bool LoadCatalogWorkbook(const fs::path& path)
{
    XmlDocument document;
    const XmlNode root = LoadWorkbookRoot(path, document);
    if (root.IsNull())
        return false;
    WorkbookWalkState state;
    ParseCatalogWorkbookNode(root, state.header, state.column, state.headerRow, IsUserDatabasePath(path));
    return true;
}

void ParseCatalogWorkbookNode(const XmlNode& node, CStringArray& header, int& column, bool& headerRow,
                              bool userDatabase)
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

    WalkWorkbookNode(node, header, column, headerRow, [&](int index, std::string text) {
        if (index < 0 || static_cast<std::size_t>(index) >= header.size())
            return;
        if (index == 0) {
            // A row whose first cell is empty continues the previous record.
            if (text.empty())
                return;
            auto found = PartsCatalogMap.find(text);
            if (found != PartsCatalogMap.end()) {
                MessageBox("Partnumber " + text + " already exist is overwritten - WARNING");
                PartsCatalogMap.erase(found);
            }
            auto fresh = std::make_unique<CVoEquipment>();
            fresh->SetPartnumber(text);
            if (userDatabase)
                fresh->SetProperty("UserDefinedPart", "On");
            record = fresh.get();
            CatalogCurrentPartnumber = text;
            PartsCatalogMap.emplace(std::move(text), std::move(fresh));
            return;
        }
        if (record != nullptr && !text.empty())
            record->SetProperty(header[static_cast<std::size_t>(index)], text);
    });
}

void ApplyFrontPlateDefaults()
{
    for (auto& [partnumber, record] : PartsCatalogMap) {
        if (!record->IsPanelDevice() || record->GetProperty("FrontPlateType") != "DIN")
            continue;
        if (!record->HasProperty("InnerHeight"))
            record->SetProperty("InnerHeight", "45.00");
        if (!record->HasProperty("InnerOffsetY")) {
            const double height = AtoF(record->GetProperty("Height"));
            const double innerHeight = AtoF(record->GetProperty("InnerHeight"));
            if (height > 0 && innerHeight > 0)
                record->SetProperty("InnerOffsetY", Format("%.2f", (height - innerHeight) * 0.5 + innerHeight * 0.5));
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
