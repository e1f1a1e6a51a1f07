#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog/ProgramData.h"
#include "platform/Types.h"

class CVoEquipment;
class XmlNode;

// Loading of the parts catalog from the SpreadsheetML workbooks of a Databases folder, the
// favourites and filter settings beside it, and the copy of a catalog record into the project.
//
// The installation folder may be read-only: what the program writes (Favorites.txt, Settings.txt,
// the user database) goes to the user's Databases folder (UserDataFolder() / "Databases"), and
// reading looks there first, then in the installation's folder.

// The user's Databases folder, where the program writes its catalog files.
std::filesystem::path UserDatabasesFolder();

// Clears the catalog and loads every "*.xml" workbook of the folder (sorted by name ignoring
// case; the user database of the user's folder in place of one of the installation), applies
// the front-plate defaults, then reads Favorites.txt and Settings.txt.
void LoadPartsCatalog(const std::filesystem::path& folder);
// The same with the user's folder given.
void LoadPartsCatalog(const std::filesystem::path& folder, const std::filesystem::path& userFolder);

// Writes Favorites.txt and Settings.txt into the user's counterpart of the folder (the folder of
// the installation is never written), CR LF line ends; a file that cannot be written is skipped.
void SavePartsCatalogSettings(const std::filesystem::path& folder);
// Writes the two files into the given folder, creating it when missing.
void WritePartsCatalogSettings(const std::filesystem::path& userFolder);

// Deletes every catalog record and empties the filter names, the value sets and the favourites.
void ClearPartsCatalog();

// Removes one record from the catalog; false when there is none. The reader's current record
// is forgotten with it, so a later row without part number cannot write into it.
bool RemoveCatalogPart(const std::string& partnumber);

// A column name longer than this is no property key anyone reads; as every row's record would
// copy it once its property map is read, such a column's values are not read (the longest key
// the program knows has 36).
inline constexpr std::size_t kMaxCatalogColumnName = 64;

// What a catalog load found that the user must hear of, told once when the load ends rather than
// once per finding: the workbooks refused with their cause, the rows that repeat a part number
// read before (the later record replaces the earlier), the columns whose name is too long.
struct CatalogLoadReport {
    // The columns (counted from 1) of one file whose values were dropped for their name.
    struct LongColumns {
        std::filesystem::path file;
        std::set<int> columns;
    };
    std::vector<std::pair<std::filesystem::path, std::string>> refusedFiles;
    int duplicateRows = 0;
    // The first few of the repeated part numbers, for the message.
    CStringArray duplicateExamples;
    std::vector<LongColumns> longColumns;

    bool Empty() const noexcept { return refusedFiles.empty() && duplicateRows == 0 && longColumns.empty(); }
    // One message for all of it, empty when there is nothing to tell.
    std::string Text() const;
};

// Shows the report in one message box, when it holds anything.
void ShowCatalogLoadReport(const CatalogLoadReport& report);

// Reads one workbook into PartsCatalogMap; false when the file cannot be loaded. What it finds
// is shown at its end.
bool LoadCatalogWorkbook(const std::filesystem::path& path);
// The same, adding what it finds to the caller's report.
bool LoadCatalogWorkbook(const std::filesystem::path& path, CatalogLoadReport& report);

// The walk of a catalog workbook, node by node (see LoadCatalogWorkbook): Worksheet empties the
// header, Row starts a row, Cell moves the column ("ss:Index"), Data takes a value. The report's
// long columns are told under the given file.
void ParseCatalogWorkbookNode(const XmlNode& node, CStringArray& header, int& column, bool& headerRow,
                              bool userDatabase, CatalogLoadReport& report, const std::filesystem::path& file);

// True when the path names the user database (User.xml of the user's or the installation's
// Databases folder), compared by resolved path.
bool IsUserDatabasePath(const std::filesystem::path& path);

// Sets InnerHeight and InnerOffsetY of DIN panel devices that lack them.
void ApplyFrontPlateDefaults();

// Replaces the live project's copy of the part by a fresh copy of the catalog record and
// returns it; null, leaving the project unchanged, when the catalog has no such part.
CVoEquipment* CopyCatalogPartToProject(const std::string& partnumber);

// Appends the part number to FavoritePartnumbers unless it is there already.
void AddFavoritePart(const std::string& partnumber);
