/*
 * Supplies the decisions behind the catalog dialogs and forwards calls from core code to whichever
 * dialog functions are installed. A PartsDatabaseQuery goes through FillPartList, which sets the
 * listed mark on the records of PartsCatalogMap and refills the shared FilterValueSets;
 * BuildFilterRows then turns those sets into the choices of the filter grid. A choice made there
 * returns through ApplyFilterChange into the query, and the next fill narrows rows and choices
 * again, so FillPartList has to run before BuildFilterRows for the choices to match the list. The
 * additive and favourite functions read the same catalog map but neither use nor change the listed
 * marks. Record pointers handed out are borrowed from the map, which keeps ownership.
 */
#include "catalog/CatalogDialogs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "catalog/ProgramData.h"
#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The filter keys that compare as numbers.
constexpr std::array<std::string_view, 7> kNumericFilterKeys = {Key::Width,
                                                                Key::Height,
                                                                Key::Depth,
                                                                Key::RatedCurrent,
                                                                Key::RatedVoltage,
                                                                Key::BreakingCapacity,
                                                                Key::ResidualCurrentProtectionSensitivity};

// The device groups in the order the filter row offers them, with their texts.
struct GroupText {
    std::string_view key;
    int text;
};
// The keys are the values stored in the catalog, the texts are what the user sees. BuildFilterRows
// and ApplyFilterChange translate between the two through this table, so a group without an entry
// is not offered as a choice.
constexpr std::array<GroupText, 11> kGroupOrder = {{
    {"Building", IDS_DEVICE_GROUP_BUILDING},
    {"Trunking", IDS_DEVICE_GROUP_TRUNKING},
    {"SocketOutlet", IDS_DEVICE_GROUP_SOCKET_OUTLET},
    {"Switch", IDS_DEVICE_GROUP_SWITCH},
    {"Luminaire", IDS_DEVICE_GROUP_LUMINAIRE},
    {"Signalling", IDS_DEVICE_GROUP_SIGNALLING},
    {"AudioVisual", IDS_DEVICE_GROUP_AUDIO_VISUAL},
    {"Security", IDS_DEVICE_GROUP_SECURITY},
    {"Communication", IDS_DEVICE_GROUP_COMMUNICATION},
    {"LightingOutlet", IDS_DEVICE_GROUP_LIGHTING_OUTLET},
    {"Other", IDS_DEVICE_GROUP_OTHER},
}};

// Every key the filter grid may have, in its order, with its caption, its group and its choices.
enum class Choices { None, DeviceType, DeviceGroup, Text, Numeric };
struct FilterKey {
    std::string_view key;
    int caption;
    bool bPhysical;
    int scope;  // the scope the row needs, DEVCLASS_NONE for every scope
    // None leaves the row open to typed text. The other values make it choice-only and select how
    // BuildFilterRows makes its options.
    Choices choices;
};
// The order is that of the grid rows and, after the first three keys, of the filter chooser. The
// scope also decides through CollectsValueSet which value sets a fill collects, so a wrong scope
// leaves a row without choices. The array size must equal the number of rows: a larger one would
// append entries with an empty key, which FindFilterKey would then find for an empty string.
constexpr std::array<FilterKey, 20> kFilterKeys = {{
    {Key::Partnumber, IDS_PROP_PARTNUMBER, false, DEVCLASS_NONE, Choices::None},
    {Key::EANnumber, IDS_PROP_EAN_NUMBER, false, DEVCLASS_NONE, Choices::None},
    {Key::Description, IDS_PROP_DESCRIPTION, false, DEVCLASS_NONE, Choices::None},
    {Key::DeviceType, IDS_PROP_DEVICE_TYPE, false, DEVCLASS_NONE, Choices::DeviceType},
    {Key::DeviceGroup, IDS_PROP_DEVICE_GROUP, false, DEVCLASS_INSTALLATION_DEVICE, Choices::DeviceGroup},
    {Key::Image, IDS_PROP_IMAGE, false, DEVCLASS_INSTALLATION_DEVICE, Choices::Text},
    {Key::Manufacturer, IDS_PROP_MANUFACTURER, false, DEVCLASS_NONE, Choices::Text},
    {Key::Family, IDS_PROP_FAMILY, false, DEVCLASS_NONE, Choices::Text},
    {Key::NumberOfPoles, IDS_PROP_NUMBER_OF_POLES, false, DEVCLASS_PANEL_DEVICE, Choices::Text},
    {Key::RatedCurrent, IDS_PROP_RATED_CURRENT, false, DEVCLASS_PANEL_DEVICE, Choices::Numeric},
    {Key::RatedVoltage, IDS_PROP_RATED_VOLTAGE, false, DEVCLASS_PANEL_DEVICE, Choices::Numeric},
    {Key::BreakingCapacity, IDS_PROP_BREAKING_CAPACITY, false, DEVCLASS_PANEL_DEVICE, Choices::Numeric},
    {Key::Actuator, IDS_PROP_ACTUATOR, false, DEVCLASS_PANEL_DEVICE, Choices::Text},
    {Key::AutomaticTripping, IDS_PROP_AUTOMATIC_TRIPPING, false, DEVCLASS_PANEL_DEVICE, Choices::Text},
    {Key::ResidualCurrentProtection, IDS_PROP_RESIDUAL_CURRENT_PROTECTION, false, DEVCLASS_PANEL_DEVICE, Choices::Text},
    {Key::ResidualCurrentProtectionClass, IDS_PROP_RESIDUAL_CURRENT_PROTECTION_CLASS, false, DEVCLASS_PANEL_DEVICE,
     Choices::Text},
    {Key::ResidualCurrentProtectionSensitivity, IDS_PROP_RESIDUAL_CURRENT_PROTECTION_SENSITIVITY, false,
     DEVCLASS_PANEL_DEVICE, Choices::Numeric},
    {Key::Width, IDS_PROP_WIDTH, true, DEVCLASS_CABINET_PART, Choices::Numeric},
    {Key::Height, IDS_PROP_HEIGHT, true, DEVCLASS_CABINET_PART, Choices::Numeric},
    {Key::Depth, IDS_PROP_DEPTH, true, DEVCLASS_CABINET_PART, Choices::Numeric},
}};

const FilterKey* FindFilterKey(std::string_view key)
{
    for (const FilterKey& entry : kFilterKeys)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// The keys listed here are the ones with Choices::Numeric in kFilterKeys, and the two must stay in
// step. Numeric choices are offered reformatted, "16" for a stored "16.00", and such a choice
// finds its record only when both sides are compared as numbers.
bool IsNumericFilterKey(std::string_view key)
{
    return std::find(kNumericFilterKeys.begin(), kNumericFilterKeys.end(), key) != kNumericFilterKeys.end();
}

// The value sets each scope collects beside DeviceType, Manufacturer and Family.
bool CollectsValueSet(std::string_view key, int scope)
{
    // These three have DEVCLASS_NONE as their scope in kFilterKeys, so the scope comparison below
    // would not collect them for a panel, cabinet or installation query.
    if (key == Key::DeviceType || key == Key::Manufacturer || key == Key::Family)
        return true;
    const FilterKey* entry = FindFilterKey(key);
    return entry && entry->scope == scope;
}

// One filter entry: the upper-cased value's pieces are found once per fill, not once per record.
struct PreparedFilter {
    std::string key;
    std::string value;
    // Words needs every word somewhere in the property, Substring the whole value in one piece,
    // Number equal numeric values, and Exact the identical text including case.
    enum Kind { Words, Substring, Number, Exact } kind;
    std::vector<std::string> words;
    double number = 0;
};

// Turns the query's filters into a form Passes can apply directly. A key that is neither in
// FilterPropertyNames nor CabinetType is dropped and so has no effect on the list.
std::vector<PreparedFilter> PrepareFilters(const PartsDatabaseQuery& query)
{
    std::vector<PreparedFilter> prepared;
    for (const auto& [key, value] : query.filters) {
        // Exact is the starting kind; a key that no branch below changes keeps it, with its value
        // as stored in the query.
        PreparedFilter filter{key, value, PreparedFilter::Exact, {}, 0};
        if (FilterPropertyNames.count(key) == 0) {
            // A preset of a key without its row acts only for the cabinet kind.
            if (key != Key::CabinetType)
                continue;
        } else if (key == Key::Description) {
            filter.kind = PreparedFilter::Words;
            const std::string upper = MakeUpper(value);
            std::size_t start = 0;
            // Cuts the text at blanks. For "MCB 16a", upper-cased to "MCB 16A" with size 7, the
            // first pass takes 0 to 3 and sets start to 4; the second finds no blank, so end is 7,
            // and start becomes 8, which ends the loop. Without the std::min, end would be npos
            // and end + 1 would wrap to 0, so the loop would never finish.
            while (start <= upper.size()) {
                const std::size_t end = std::min(upper.find(' ', start), upper.size());
                std::string word = Trim(std::string_view(upper).substr(start, end - start));
                // Two blanks in a row give an empty piece, which is left out. A description filter
                // without words passes each record.
                if (!word.empty())
                    filter.words.push_back(std::move(word));
                start = end + 1;
            }
        } else if (key == Key::Partnumber || key == Key::EANnumber) {
            filter.kind = PreparedFilter::Substring;
            filter.value = MakeUpper(value);
        } else if (IsNumericFilterKey(key)) {
            filter.kind = PreparedFilter::Number;
            filter.number = AtoF(value);
        }
        prepared.push_back(std::move(filter));
    }
    return prepared;
}

bool Passes(const CVoEquipment& record, const PreparedFilter& filter)
{
    // The upper-casing below is done only on the record's side, because PrepareFilters has already
    // folded the words and the substring. Exact compares both sides unfolded.
    const std::string value = record.GetProperty(filter.key);
    switch (filter.kind) {
    case PreparedFilter::Words: {
        const std::string upper = MakeUpper(value);
        return std::all_of(filter.words.begin(), filter.words.end(),
                           [&](const std::string& word) { return upper.find(word) != std::string::npos; });
    }
    case PreparedFilter::Substring:
        return MakeUpper(value).find(filter.value) != std::string::npos;
    case PreparedFilter::Number:
        // Compares the parsed numbers, so a stored "16.00" equals a filter "16". There is no
        // tolerance: values that parse to different numbers do not match.
        return AtoF(value) == filter.number;
    case PreparedFilter::Exact:
        break;
    }
    return value == filter.value;
}

// The conditions that hold before any user filter: the record is of the scope, is no accessory and
// no generic part, and is a cable only in change mode.
bool IsEligible(const CVoEquipment& record, const PartsDatabaseQuery& query)
{
    if (!RecordSuitsScope(record, query.scope))
        return false;
    const DeviceType type = record.GetDeviceType();
    if (IsAccessoryType(type) || record.IsGenericPart())
        return false;
    return type != DEVTYPE_CABLE || query.bChangeMode;
}

const std::set<std::string>& ValueSet(std::string_view key)
{
    // Static, because the function returns a reference and callers go on using it after the call.
    // A key without a value set thus reads as a set without values.
    static const std::set<std::string> none;
    const std::size_t index = FilterValueSetIndex(key);
    return index < FilterValueSets.size() ? FilterValueSets[index] : none;
}

std::string DeviceGroupText(std::string_view value)
{
    for (const GroupText& group : kGroupOrder)
        if (group.key == value)
            return LoadResString(group.text);
    // A group missing from the table is shown as its raw catalog value.
    return std::string(value);
}

// Splits at ';' and keeps empty pieces: "A;;B" gives "A", "" and "B", and an empty text gives one
// empty piece, not an empty list. HasCommonListItem has to allow for that.
CStringArray SplitList(const std::string& text)
{
    CStringArray pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Returns a borrowed pointer, or nullptr for an unknown part number. It is valid only as long as
// the catalog keeps the record.
CVoEquipment* FindCatalogRecord(const std::string& partnumber)
{
    const auto found = PartsCatalogMap.find(partnumber);
    return found == PartsCatalogMap.end() ? nullptr : found->second.get();
}

// What the additives dialog reads of the device: its maker, groups and required parts.
struct AdditiveDevice {
    std::string manufacturer;
    CStringArray groups;
    CStringArray required;
    bool bCable = false;
};

// An unknown device gives empty data. Its empty group list makes FitsDevice fail for each record,
// so such a device gets no accessories outside the free scopes.
AdditiveDevice ReadAdditiveDevice(const std::string& device)
{
    AdditiveDevice data;
    if (const CVoEquipment* record = FindCatalogRecord(device)) {
        data.manufacturer = record->GetManufacturer();
        data.groups = SplitList(record->GetProperty(Key::AdditiveGroupIDs));
        data.required = SplitList(record->GetProperty(Key::RequiredPartnumbers));
        data.bCable = record->GetDeviceType() == DEVTYPE_CABLE;
    }
    return data;
}

// Same maker (not asked of a cable) and a shared additive group.
bool FitsDevice(const CVoEquipment& record, const AdditiveDevice& device)
{
    if (!device.bCable && !EqualsNoCase(record.GetManufacturer(), device.manufacturer))
        return false;
    return HasCommonListItem(device.groups, record.GetProperty(Key::AdditiveGroupIDs));
}

CatalogDialogs& InstalledDialogs()
{
    // Created on first use with empty functions, which the Open and Choose functions treat as a
    // cancelled dialog.
    static CatalogDialogs dialogs;
    return dialogs;
}

}  // namespace

bool RecordSuitsScope(const CVoEquipment& record, int scope)
{
    const DeviceType type = record.GetDeviceType();
    switch (scope) {
    case DEVCLASS_PANEL_DEVICE:
        return IsPanelDeviceType(type);
    case DEVCLASS_CABINET_PART:
        return IsCabinetPartType(type);
    case DEVCLASS_INSTALLATION_DEVICE:
        return IsInstallationDeviceType(type);
    default:
        return false;
    }
}

CatalogListRow MakeCatalogListRow(const CVoEquipment& record)
{
    const std::string type = record.GetProperty(Key::DeviceType);
    // The kind is stored twice: as display text for the column and as an id, by which
    // CompareCatalogListRows sorts it.
    return {record.GetDescription(),        record.GetPartnumber(),   record.GetManufacturer(),
            GetDeviceTypeDisplayName(type), DeviceTypeFromName(type), -1};
}

CatalogListRow MakeAssemblyListRow(const CVoAssembly& assembly)
{
    return {assembly.GetDescription(),           assembly.GetMainPartnumber(), assembly.GetManufacturer(),
            assembly.GetDeviceTypeDisplayName(), assembly.GetDeviceType(),     assembly.GetID()};
}

int CompareCatalogListRows(const CatalogListRow& a, const CatalogListRow& b, int column)
{
    switch (column) {
    case 0:
        return a.strDescription.compare(b.strDescription);
    case 1:
        return a.strPartnumber.compare(b.strPartnumber);
    case 2:
        return a.strManufacturer.compare(b.strManufacturer);
    case 3:
        // Sorts by the id and not by the shown text, so kinds appear in id order and not
        // alphabetically.
        return a.nDeviceType < b.nDeviceType ? -1 : (a.nDeviceType > b.nDeviceType ? 1 : 0);
    default:
        return 0;
    }
}

void SetFilter(PartsDatabaseQuery& query, const std::string& key, std::string_view value)
{
    std::string trimmed = TrimLeft(value);
    // An empty value leaves a filter already set for the key as it is. To remove one, use
    // ApplyFilterChange with an empty text.
    if (!trimmed.empty())
        query.filters[key] = std::move(trimmed);
}

// Works in three passes over the catalog: mark the eligible records, unmark those a filter rejects
// while taking rows, then collect the values of those still marked. The marks stay on the records
// after the return and are replaced by the next fill.
PartsDatabaseFill FillPartList(const PartsDatabaseQuery& query)
{
    PartsDatabaseFill fill;
    // Writes the mark of each record, also the 0, so that none is left over from a fill with
    // another scope or mode.
    for (auto& [partnumber, record] : PartsCatalogMap)
        record->SetListed(IsEligible(*record, query) ? 1 : 0);

    // Done once before the loop, so the filter texts are not split, folded and parsed again for
    // each record.
    const std::vector<PreparedFilter> filters = PrepareFilters(query);
    for (auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetListed() != 1)
            continue;
        const auto& part = *record;
        const bool bPasses = std::all_of(filters.begin(), filters.end(),
                                         [&part](const PreparedFilter& filter) { return Passes(part, filter); });
        if (!bPasses) {
            record->SetListed(0);
            continue;
        }
        if (fill.rows.size() < kDatabaseListRows) {
            // The index is taken before the push, so it is the place the record is about to get. A
            // preset part that is filtered out, or that matches only after the list is full,
            // leaves selectedRow at -1.
            if (query.bChangeMode && partnumber == query.strPresetPartnumber)
                fill.selectedRow = static_cast<int>(fill.rows.size());
            fill.rows.push_back(record.get());
        }
        // Counted outside the row limit: with 300 matches, rows holds 251 and matched is 300. A
        // caller can tell from the difference that the list was cut.
        ++fill.matched;
    }

    // All sets are emptied, also those this scope does not collect; otherwise values from an
    // earlier scope would turn up as choices.
    for (std::set<std::string>& values : FilterValueSets)
        values.clear();
    std::vector<std::size_t> collected;
    for (std::size_t i = 0; i < FilterValueSetKeys.size(); ++i)
        if (CollectsValueSet(FilterValueSetKeys[i], query.scope))
            collected.push_back(i);
    std::string key;
    for (auto& [partnumber, record] : PartsCatalogMap) {
        // Goes by the mark and not by fill.rows, so values of records beyond the row limit are
        // offered too.
        if (record->GetListed() != 1)
            continue;
        for (std::size_t i : collected) {
            key.assign(FilterValueSetKeys[i]);
            // Empty property values go into the set as well; the functions that build the options
            // leave them out.
            FilterValueSets[i].insert(record->GetProperty(key));
        }
    }
    return fill;
}

std::vector<std::string> AddSortedTextOptions(std::string_view key)
{
    std::vector<std::string> options;
    // The std::set already holds the values unique and in byte order, so no sort is needed.
    for (const std::string& value : ValueSet(key))
        if (!value.empty())
            options.push_back(value);
    return options;
}

std::vector<std::string> AddSortedNumericOptions(std::string_view key)
{
    // A set of numbers gives numeric order: 6, 10, 16, where the texts would sort as "10", "16",
    // "6".
    std::set<double> numbers;
    for (const std::string& value : ValueSet(key)) {
        // A value no printf width can hold would make the offered text undefined: leave it out.
        const double number = AtoF(value);
        // Rounded to two decimals before the insert, so values that would show alike become one
        // entry: 1.499 and 1.5 both become 1.50.
        if (!value.empty() && std::isfinite(number) && number > 0 && number < 1e15)
            numbers.insert(std::stod(Format("%.2f", number)));
    }
    std::vector<std::string> options;
    for (double number : numbers) {
        // With two decimals ".00" can only stand at the end, so "16.00" becomes "16" while "1.50"
        // stays as it is.
        const std::string text = ReplaceAll(Format("%.2f", number), ".00", "");
        if (options.empty() || options.back() != text)
            options.push_back(text);
    }
    return options;
}

std::vector<FilterRow> BuildFilterRows(const PartsDatabaseQuery& query)
{
    std::vector<FilterRow> rows;
    for (const FilterKey& entry : kFilterKeys) {
        const std::string key(entry.key);
        // A row needs both its key in FilterPropertyNames and a scope that is either open to all
        // or the one of the query.
        if (FilterPropertyNames.count(key) == 0 || (entry.scope != DEVCLASS_NONE && entry.scope != query.scope))
            continue;
        FilterRow row;
        row.strKey = key;
        row.strCaption = LoadResString(entry.caption);
        row.bPhysical = entry.bPhysical;
        const auto found = query.filters.find(key);
        // The query holds catalog values. For the kind and the group, the cases below replace this
        // with the display text.
        row.strValue = found == query.filters.end() ? std::string() : found->second;
        const std::set<std::string>& values = ValueSet(key);
        switch (entry.choices) {
        case Choices::None:
            break;
        case Choices::DeviceType: {
            row.strValue = GetDeviceTypeDisplayName(row.strValue);
            // The bounds are DeviceType ids, both ends included. The start values 0 and -1 make
            // the loop below run zero times, which is the case for cabinet parts: their row gets
            // no kinds and is locked further down.
            int first = 0;
            int last = -1;
            if (query.scope == DEVCLASS_PANEL_DEVICE) {
                first = 1;
                last = 25;
            } else if (query.scope == DEVCLASS_INSTALLATION_DEVICE) {
                first = 40;
                last = 47;
            }
            row.bChoices = true;
            for (int type = first; type <= last; ++type) {
                const std::string name = DeviceTypeToName(static_cast<DeviceType>(type));
                // The value set holds catalog names while the options hold display texts, so the
                // test uses the name. Only kinds that occur among the records of the last fill are
                // offered.
                if (values.count(name))
                    row.options.push_back(GetDeviceTypeDisplayName(name));
            }
            // The kind cannot be changed for cabinet parts, nor for an installation device in
            // change mode. ResetFilters keeps the kind in the same two situations, though for
            // cabinet parts only while the value set contains it.
            row.bEnabled = query.scope != DEVCLASS_CABINET_PART &&
                           !(query.scope == DEVCLASS_INSTALLATION_DEVICE && query.bChangeMode);
            break;
        }
        case Choices::DeviceGroup:
            row.strValue = DeviceGroupText(row.strValue);
            row.bChoices = true;
            for (const GroupText& group : kGroupOrder)
                if (values.count(std::string(group.key)))
                    row.options.push_back(LoadResString(group.text));
            break;
        case Choices::Text:
            row.bChoices = true;
            row.options = AddSortedTextOptions(key);
            if (key == Key::Manufacturer && query.scope == DEVCLASS_CABINET_PART && query.bChangeMode)
                row.bEnabled = false;
            break;
        case Choices::Numeric:
            row.bChoices = true;
            row.options = AddSortedNumericOptions(key);
            break;
        }
        if (row.bChoices) {
            // Must come before the empty option is added, since after that the list is never
            // empty. The kind row is left out because its case has already decided whether it is
            // enabled.
            if (entry.choices != Choices::DeviceType && row.options.empty())
                row.bEnabled = false;
            // The empty last option lets the user clear the filter: ApplyFilterChange removes the
            // key when it gets an empty text.
            row.options.emplace_back();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The way back from the grid: shown texts of the kind and the group become catalog values again,
// since Passes compares those with the stored properties.
bool ApplyFilterChange(PartsDatabaseQuery& query, const std::string& key, const std::string& text)
{
    const FilterKey* entry = FindFilterKey(key);
    if (!entry)
        return false;
    std::string value = text;
    if (key == Key::DeviceType) {
        value = text.empty() ? std::string() : DeviceTypeFromDisplayName(text);
    } else if (key == Key::DeviceGroup) {
        // A text that matches no group stays as it is and is stored unchanged.
        for (const GroupText& group : kGroupOrder)
            if (LoadResString(group.text) == text)
                value = std::string(group.key);
    } else if (key == Key::AutomaticTripping || key == Key::ResidualCurrentProtection ||
               key == Key::ResidualCurrentProtectionClass || key == Key::ResidualCurrentProtectionSensitivity ||
               key == Key::Partnumber || key == Key::EANnumber || key == Key::Description) {
        value = TrimLeft(text);
    }
    // Tested after the conversion, so a text of blanks only also removes the filter for the keys
    // trimmed above.
    if (value.empty())
        query.filters.erase(key);
    else
        query.filters[key] = value;
    return true;
}

void ResetFilters(PartsDatabaseQuery& query)
{
    const auto found = query.filters.find(Key::DeviceType);
    // Copied before the clear, which destroys the map entry that found points to.
    const std::string type = found == query.filters.end() ? std::string() : found->second;
    query.filters.clear();
    // For cabinet parts the kind survives only if the last fill found it among its records; for an
    // installation device in change mode it always does. In panel scope everything goes, and so
    // does a preset CabinetType in each scope.
    const bool bKeep =
        (query.scope == DEVCLASS_CABINET_PART && !type.empty() && ValueSet(Key::DeviceType).count(type)) ||
        (query.scope == DEVCLASS_INSTALLATION_DEVICE && query.bChangeMode);
    if (bKeep && !type.empty())
        query.filters[Key::DeviceType] = type;
}

std::vector<FilterChoice> FilterChoices()
{
    // The chooser lists the description first, as the user looks for it most.
    std::vector<FilterChoice> choices{{Key::Description, false}, {Key::Partnumber, false}, {Key::EANnumber, false}};
    // The three keys already placed in front are skipped here so that they are not listed twice.
    for (const FilterKey& entry : kFilterKeys)
        if (entry.key != Key::Description && entry.key != Key::Partnumber && entry.key != Key::EANnumber)
            choices.push_back({entry.key, entry.bPhysical});
    return choices;
}

std::string FilterCaption(std::string_view key)
{
    const FilterKey* entry = FindFilterKey(key);
    return entry ? LoadResString(entry->caption) : std::string(key);
}

bool HasCommonListItem(const CStringArray& list, std::string_view text)
{
    // The test of the text is needed because SplitList gives one empty piece for an empty text. A
    // device and a record that both lack groups would otherwise share that empty piece and count
    // as fitting.
    if (list.empty() || text.empty())
        return false;
    const CStringArray pieces = SplitList(std::string(text));
    return std::any_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
        return std::find(list.begin(), list.end(), piece) != list.end();
    });
}

AdditiveChoice SplitStartingAdditives(const CStringArray& parts)
{
    AdditiveChoice choice;
    for (const std::string& partnumber : parts)
        if (const CVoEquipment* record = FindCatalogRecord(partnumber))
            (record->IsAccessory() ? choice.chosen : choice.fixed).push_back(partnumber);
    return choice;
}

CStringArray AdditiveResult(const AdditiveChoice& choice)
{
    // The fixed parts go first, so a mixed list can change its order on the way through: accessory
    // A, device D, accessory B comes back as D, A, B.
    CStringArray result = choice.fixed;
    result.insert(result.end(), choice.chosen.begin(), choice.chosen.end());
    return result;
}

std::set<std::string> AdditiveGroupFilters(int scope, const std::string& device)
{
    const AdditiveDevice data = ReadAdditiveDevice(device);
    std::set<std::string> filters;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        const std::string filter = record->GetProperty("AdditiveGroupFilter");
        if (filter.empty())
            continue;
        // The free scopes have no device to fit, so they skip the comparison of maker and groups.
        const bool bFree = scope == kFreePanelAccessories || scope == kFreeInstallationAccessories;
        if (!bFree && !FitsDevice(*record, data))
            continue;
        const DeviceType type = record->GetDeviceType();
        // Lets an accessory count only in the scope of its own kind. Panel accessories serve both
        // panel devices and cabinet parts, and the orphan kinds belong to the free scopes alone.
        const bool bAgrees =
            (type == DEVTYPE_PANEL_ACCESSORY && (scope == DEVCLASS_PANEL_DEVICE || scope == DEVCLASS_CABINET_PART)) ||
            (type == DEVTYPE_INSTALLATION_ACCESSORY && scope == DEVCLASS_INSTALLATION_DEVICE) ||
            (type == DEVTYPE_ORPHAN_PANEL_ACCESSORY && scope == kFreePanelAccessories) ||
            (type == DEVTYPE_ORPHAN_INSTALLATION_ACCESSORY && scope == kFreeInstallationAccessories);
        if (bAgrees)
            filters.insert(filter);
    }
    return filters;
}

std::vector<CVoEquipment*> AdditiveCandidates(int scope, const std::string& device, const std::string& groupFilter)
{
    const AdditiveDevice data = ReadAdditiveDevice(device);
    std::vector<CVoEquipment*> rows;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        const DeviceType type = record->GetDeviceType();
        if (!IsAccessoryType(type))
            continue;
        // The free scopes take just their orphan kind. With a device, the other accessories
        // qualify by maker and group, or by being named in its required parts, which lets in a
        // part of another maker or without a shared group.
        bool bCandidate = false;
        if (scope == kFreePanelAccessories)
            bCandidate = type == DEVTYPE_ORPHAN_PANEL_ACCESSORY;
        else if (scope == kFreeInstallationAccessories)
            bCandidate = type == DEVTYPE_ORPHAN_INSTALLATION_ACCESSORY;
        else if (type != DEVTYPE_ORPHAN_PANEL_ACCESSORY && type != DEVTYPE_ORPHAN_INSTALLATION_ACCESSORY)
            bCandidate = FitsDevice(*record, data) ||
                         std::find(data.required.begin(), data.required.end(), partnumber) != data.required.end();
        // The group filter also applies to required parts, so choosing a group can hide them.
        if (!bCandidate || (!groupFilter.empty() && record->GetProperty("AdditiveGroupFilter") != groupFilter))
            continue;
        rows.push_back(record.get());
        // Stops at the limit, so accessories later in the catalog order do not appear; choosing a
        // group filter can bring them into reach.
        if (rows.size() >= kAdditiveListRows)
            break;
    }
    return rows;
}

std::vector<CVoEquipment*> FavoriteRows(int scope)
{
    std::vector<CVoEquipment*> rows;
    for (const std::string& partnumber : FavoritePartnumbers) {
        CVoEquipment* record = FindCatalogRecord(partnumber);
        // A favourite whose part is no longer in the catalog is passed over and does not count
        // towards the limit.
        if (!record)
            continue;
        if (RecordSuitsScope(*record, scope))
            rows.push_back(record);
        if (rows.size() >= kFavoriteListRows)
            break;
    }
    return rows;
}

// Reads exactly two levels: the top-level entries are only groups, and their direct sub-items give
// the values. If two rows share a key, the later one wins.
std::map<std::string, std::string> CollectPropertyValues(const CVoPropertyList& list)
{
    std::map<std::string, std::string> result;
    for (std::size_t i = 0; i < list.GetPropertyCount(); ++i) {
        const CVoBaseProp* group = list.GetProperty(i);
        for (std::size_t j = 0; j < group->GetSubItemsCount(); ++j) {
            const CVoBaseProp* row = group->GetSubItem(j);
            // A yes/no row gets the localized active or inactive text from the string table, not
            // the text of GetValueText.
            if (const bool* flag = std::get_if<bool>(&row->GetValue()))
                result[row->GetKey()] = LoadResString(*flag ? IDS_ACTIVE : IDS_INACTIVE);
            else
                result[row->GetKey()] = row->GetValueText();
        }
    }
    return result;
}

bool CheckNewPartnumber(std::map<std::string, std::string>& result)
{
    // The index operator adds the key if it is missing, so the result has a part number entry
    // after the call, possibly an empty one.
    std::string partnumber = Trim(result[Key::Partnumber]);
    // Decided before the string is moved into the map, since its content cannot be relied on
    // afterwards.
    const bool bNew = !partnumber.empty() && PartsCatalogMap.count(partnumber) == 0;
    result[Key::Partnumber] = std::move(partnumber);
    return bNew;
}

CatalogDialogs SetCatalogDialogs(CatalogDialogs dialogs)
{
    // Returns the replaced set, so that a caller can put it back with a second call.
    return std::exchange(InstalledDialogs(), std::move(dialogs));
}

int OpenPartsDatabase(CVoProject& project, const PartsDatabaseRequest& request)
{
    // A copy, so that a dialog that installs others while it runs stays alive until it returns.
    const auto dialog = InstalledDialogs().partsDatabase;
    return dialog ? dialog(project, request) : -1;
}

int OpenFavorites(CVoProject& project, int scope)
{
    // Copied for the same reason as in OpenPartsDatabase, as are the functions in the calls below.
    const auto dialog = InstalledDialogs().favorites;
    return dialog ? dialog(project, scope) : -1;
}

bool ChooseAdditives(int scope, const std::string& device, CStringArray& parts)
{
    const auto dialog = InstalledDialogs().additives;
    // Without a dialog, parts stays untouched, just as after a cancel.
    return dialog ? dialog(scope, device, parts) : false;
}

int ChooseReplacement(CVoProject& project, const std::vector<std::int32_t>& assemblies, bool setStandard)
{
    const auto dialog = InstalledDialogs().replaceDevice;
    return dialog ? dialog(project, assemblies, setStandard) : -1;
}

bool EditPartProperties(CVoEquipment& record, bool partnumberFixed, bool checking,
                        std::map<std::string, std::string>& values)
{
    const auto dialog = InstalledDialogs().editPart;
    // False without a dialog, and values then keeps what the caller put in.
    return dialog ? dialog(record, partnumberFixed, checking, values) : false;
}
