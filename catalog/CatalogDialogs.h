#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/DeviceTables.h"
#include "platform/Types.h"

class CVoAssembly;
class CVoEquipment;
class CVoProject;
class CVoPropertyList;

// What the catalog dialogs (parts database, favourites, additives, replace device, properties)
// decide, without a window: which records are rows, which filters and choices exist, which
// accessories fit a device. The windows of ui/ show the rows and hand back the user's choice;
// core code opens them through the installed CatalogDialogs. Texts compare through MakeUpper,
// the one case fold of the program (ASCII and Latin-1 letters of UTF-8 text).

// Whether the record's kind is of the scope (a DeviceClass); false for any other scope.
bool RecordSuitsScope(const CVoEquipment& record, int scope);

// One row of the catalog lists: a catalog record (assembly ID -1) or a registered assembly.
struct CatalogListRow {
    std::string strDescription;
    std::string strPartnumber;
    std::string strManufacturer;
    std::string strDeviceType;  // the display text
    int nDeviceType = 0;
    std::int32_t nAssemblyID = -1;
};
CatalogListRow MakeCatalogListRow(const CVoEquipment& record);
CatalogListRow MakeAssemblyListRow(const CVoAssembly& assembly);
// <0, 0, >0 by the column the user sorts: 0 description, 1 part number, 2 manufacturer, 3 kind
// (by id); texts byte-wise. Another column compares equal.
int CompareCatalogListRows(const CatalogListRow& a, const CatalogListRow& b, int column);

// The parts database dialog's list: at most this many rows, however many records match.
inline constexpr std::size_t kDatabaseListRows = 251;

struct PartsDatabaseQuery {
    int scope = DEVCLASS_NONE;
    // Cables are listed only here, and some filter rows are locked.
    bool bChangeMode = false;
    // The row selected after a fill in change mode.
    std::string strPresetPartnumber;
    // Catalog key -> chosen value.
    std::map<std::string, std::string> filters;
};

// A filter value without its leading white space; an empty one is not set.
void SetFilter(PartsDatabaseQuery& query, const std::string& key, std::string_view value);

struct PartsDatabaseFill {
    std::vector<CVoEquipment*> rows;  // catalog order, at most kDatabaseListRows
    std::size_t matched = 0;          // every record that passed, shown or not
    int selectedRow = -1;             // the preset part's row in change mode
};
// Marks the eligible records of the catalog, filters them, takes the first rows, and refills
// FilterValueSets from every record that passed.
PartsDatabaseFill FillPartList(const PartsDatabaseQuery& query);

// One row of the filter grid.
struct FilterRow {
    std::string strKey;
    std::string strCaption;
    bool bPhysical = false;  // in the group of physical information
    bool bChoices = false;   // choice-only: the options, the last one empty
    std::vector<std::string> options;
    std::string strValue;  // as shown
    bool bEnabled = true;
};
// The rows of FilterPropertyNames that the scope has, with their choices from FilterValueSets.
std::vector<FilterRow> BuildFilterRows(const PartsDatabaseQuery& query);

// The non-empty values of the key's value set, sorted byte-wise.
std::vector<std::string> AddSortedTextOptions(std::string_view key);
// The positive values of the key's value set read as numbers, ascending, two decimals without
// ".00" ("16", "1.50"); one text per number.
std::vector<std::string> AddSortedNumericOptions(std::string_view key);

// The user changed a filter row to the text: the filter is set, or removed when it is empty.
// False, changing nothing, for a key that is no filter row.
bool ApplyFilterChange(PartsDatabaseQuery& query, const std::string& key, const std::string& text);
// Empties the filters, keeping the kind where the dialog is meant for one kind.
void ResetFilters(PartsDatabaseQuery& query);

// The keys the filter chooser offers, in its order, and whether they are physical ones.
struct FilterChoice {
    std::string_view key;
    bool bPhysical;
};
std::vector<FilterChoice> FilterChoices();
// The caption of a filter key.
std::string FilterCaption(std::string_view key);

// True when both are non-empty and a piece of the ';'-separated text (untrimmed) equals an element.
bool HasCommonListItem(const CStringArray& list, std::string_view text);

// The additives dialog. Scopes: the DeviceClass of the device, or -1 and -2 for the free panel
// and installation accessories.
inline constexpr int kFreePanelAccessories = -1;
inline constexpr int kFreeInstallationAccessories = -2;
inline constexpr std::size_t kAdditiveListRows = 250;

struct AdditiveChoice {
    CStringArray fixed;   // the starting parts that are no accessories; they go first
    CStringArray chosen;  // the accessories, editable
};
// Splits the starting list; part numbers the catalog lacks are dropped.
AdditiveChoice SplitStartingAdditives(const CStringArray& parts);
CStringArray AdditiveResult(const AdditiveChoice& choice);
// The group filters the combo box offers for the device.
std::set<std::string> AdditiveGroupFilters(int scope, const std::string& device);
// The accessories that fit the device, in catalog order, narrowed to the group filter when it is not empty.
std::vector<CVoEquipment*> AdditiveCandidates(int scope, const std::string& device, const std::string& groupFilter);

// The favourites dialog's rows: known favourites of the scope, in list order, at most 100.
inline constexpr std::size_t kFavoriteListRows = 100;
std::vector<CVoEquipment*> FavoriteRows(int scope);

// The properties dialog's result: every row below a top-level group, by key, as its text shows.
std::map<std::string, std::string> CollectPropertyValues(const CVoPropertyList& list);
// In checking mode: trims the "Partnumber" of the result (it is stored trimmed) and says whether
// it may be a new part: neither empty nor a catalog part number (compared exactly).
bool CheckNewPartnumber(std::map<std::string, std::string>& result);

// The windows that core code opens, installed by ui/; tests install stand-ins.
struct PartsDatabaseRequest {
    PartsDatabaseQuery query;
    // The additives chosen when the dialog opens, for the preset part: a changed part keeps the
    // additives of the one it replaces unless the user chooses others.
    CStringArray additives;
};
struct CatalogDialogs {
    // The assembly ID registered from the chosen part and additives, or -1.
    std::function<int(CVoProject&, const PartsDatabaseRequest&)> partsDatabase;
    // The assembly ID registered from the chosen favourite, or -1.
    std::function<int(CVoProject&, int scope)> favorites;
    // True on OK, parts then holds the result; false leaves parts unchanged.
    std::function<bool(int scope, const std::string& device, CStringArray& parts)> additives;
    // The chosen one of the assemblies, or -1; setStandard gives the title of the default-material choice.
    std::function<int(CVoProject&, const std::vector<std::int32_t>& assemblies, bool setStandard)> replaceDevice;
    // The properties dialog over the record's editable rows (FillEditPropertyList): true on OK,
    // values then holding every row's text; checking refuses an empty or a catalog part number.
    std::function<bool(CVoEquipment& record, bool partnumberFixed, bool checking,
                       std::map<std::string, std::string>& values)>
        editPart;
};
// Installs the dialogs and returns those installed before.
CatalogDialogs SetCatalogDialogs(CatalogDialogs dialogs);

// Opens the installed dialog; without one the dialog counts as cancelled.
int OpenPartsDatabase(CVoProject& project, const PartsDatabaseRequest& request);
int OpenFavorites(CVoProject& project, int scope);
bool ChooseAdditives(int scope, const std::string& device, CStringArray& parts);
int ChooseReplacement(CVoProject& project, const std::vector<std::int32_t>& assemblies, bool setStandard);
bool EditPartProperties(CVoEquipment& record, bool partnumberFixed, bool checking,
                        std::map<std::string, std::string>& values);
