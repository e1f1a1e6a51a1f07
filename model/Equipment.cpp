/*
 * Keeps a part record as named text values and answers typed questions about them. The values have
 * two forms: an ordered map, and compact cells that refer to a key table shared between records
 * and to one block of text. Lookups try the cells before the map, while writing, storing and
 * handing out the map first merge the cells into it. The getters parse the text anew on each call.
 * Two further methods lay the values out as property rows, one for viewing and one for editing.
 * Changes are reported through MarkDeviceTypesChanged.
 */
#include "model/Equipment.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

#include "drawing/BooleanProp.h"
#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoEquipment, CVoObject, 1)

namespace {

// Choices are separated by semicolons. AddEditPropertyRow uses these lists only when the key's own
// declaration names no list.
constexpr const char* kChoicesBreakerActuator = "Motor;ThermalTripping;";
constexpr const char* kChoicesSwitchActuator = "ProgrammableTime;Thermal;Electromagnetic;PushButton;";
constexpr const char* kChoicesResidualCurrent = "RCCB;RCBO";

// Any text other than "On", in whatever case, is off, and so is an empty one.
bool IsOn(std::string_view strValue) { return EqualsNoCase(strValue, "On"); }

// The rules of the getters below, shared with the listing that reads all the values at once.
std::string_view DescriptionOr(std::string_view description, std::string_view partnumber)
{
    // Returns one of the two views it was given, so the result lives only as long as the text
    // behind them.
    return description.empty() ? partnumber : description;
}

// Only a missing value means 1; one that is present is taken as parsed, so "0" gives 0.
int UnitPerPackOf(std::optional<std::string_view> value) { return value ? AtoI(*value) : 1; }

// Both conditions must hold: a cable is a physical kind, but a cable record with "VirtualPart" set
// to "On" is not a physical part.
bool IsPhysicalOf(DeviceType type, std::string_view virtualPart)
{
    return IsPhysicalPartType(type) && !IsOn(virtualPart);
}

// One map holds both fixed prices by part number and discounts by discount group. A fixed price
// replaces the record's own and takes no discount; the discount is looked up only when there is no
// fixed price.
float PriceOf(std::string_view recordPrice, std::string_view partnumber, std::string_view discountGroup,
              const PropertyMap& mapPrices)
{
    float price = static_cast<float>(AtoF(recordPrice));
    const auto itPart = mapPrices.find(std::string(partnumber));
    if (itPart != mapPrices.end()) {
        price = static_cast<float>(AtoF(itPart->second));
    } else {
        const auto itDiscount = mapPrices.find(std::string(discountGroup));
        if (itDiscount != mapPrices.end()) {
            const float discount = static_cast<float>(AtoF(itDiscount->second));
            // The discount is a percentage: a record price of 80 with a discount of "25" gives 80
            // - 25 * 80 * 0.01 = 60.
            price = static_cast<float>(price - discount * price * 0.01);
        }
    }
    // Only positive prices are rounded; zero and negative ones are returned as they are.
    if (price > 0)
        price = static_cast<float>(RoundToHundredths(static_cast<double>(price)));
    return price;
}

std::unique_ptr<CVoBaseProp> MakeGroup(int nCaptionId)
{
    return std::make_unique<CVoGroupProp>(LoadResString(nCaptionId));
}

// The four groups of both lists, in the order they are added to the list.
struct RecordGroups {
    std::unique_ptr<CVoBaseProp> pGeneral = MakeGroup(IDS_GROUP_GENERAL);
    std::unique_ptr<CVoBaseProp> pLogical = MakeGroup(IDS_GROUP_LOGICAL);
    std::unique_ptr<CVoBaseProp> pPhysical = MakeGroup(IDS_GROUP_PHYSICAL);
    std::unique_ptr<CVoBaseProp> pMiscellaneous = MakeGroup(IDS_GROUP_MISCELLANEOUS);

    // Moves the groups out and leaves the four pointers null, so it is called once, at the end.
    // References to the groups taken earlier stay valid, since only ownership moves.
    void AddTo(CVoPropertyList& list)
    {
        list.AddProperty(std::move(pGeneral));
        list.AddProperty(std::move(pLogical));
        list.AddProperty(std::move(pPhysical));
        list.AddProperty(std::move(pMiscellaneous));
    }
};

}  // namespace

// Numbers the distinct column names in order of first appearance and notes the key of each column.
// Columns A, B, A give the names A, B and the column keys 0, 1, 0, so both A columns write the
// same property.
PropertyKeyTable::PropertyKeyTable(std::span<const std::string> columns)
{
    std::unordered_map<std::string_view, std::uint32_t> keys;
    m_columnKeys.reserve(columns.size());
    for (const std::string& name : columns) {
        // This helper map views the caller's names, not those in m_keys, because m_keys is still
        // growing and may move its strings.
        const auto [found, added] = keys.try_emplace(name, static_cast<std::uint32_t>(m_keys.size()));
        if (added)
            m_keys.push_back(name);
        m_columnKeys.push_back(found->second);
    }
    // Views into the table's own names, which stay where they are once the table is made.
    m_index.reserve(m_keys.size());
    for (std::uint32_t key = 0; key < m_keys.size(); ++key)
        m_index.emplace(m_keys[key], key);
}

// No result means only that no column has this name; a record using the table may still hold the
// property in its map.
std::optional<std::uint32_t> PropertyKeyTable::FindKey(std::string_view name) const
{
    const auto it = m_index.find(name);
    if (it == m_index.end())
        return std::nullopt;
    return it->second;
}

// True when a table made from these columns would be the same as this one: equal count and equal
// names at each position. The table of A, B, A doesn't match A, A, B, though the set of names is
// the same.
bool PropertyKeyTable::Matches(std::span<const std::string> columns) const noexcept
{
    if (columns.size() != m_columnKeys.size())
        return false;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (columns[column] != m_keys[m_columnKeys[column]])
            return false;
    }
    return true;
}

// A part record made, deleted or changed may change the kind of the components on it.
CVoEquipment::CVoEquipment() { MarkDeviceTypesChanged(); }

CVoEquipment::~CVoEquipment() { MarkDeviceTypesChanged(); }

// Only the map goes through the archive, so values still held as cells must be merged before it or
// they would be left out. The quantity isn't stored.
void CVoEquipment::Serialize(Archive& ar)
{
    MergeTableProperties();
    ar.Serialize(m_mapProperties);
    MarkDeviceTypesChanged();
}

ObjectType CVoEquipment::GetObjectType() const { return OBJECT_EQUIPMENT; }

// Takes the values in the form they are in, without a merge, and shares the key table. Unlike
// CopyFrom it doesn't take over the quantity.
std::unique_ptr<CVoEquipment> CVoEquipment::Clone() const
{
    auto copy = std::make_unique<CVoEquipment>();
    copy->m_mapProperties = m_mapProperties;
    copy->m_pKeyTable = m_pKeyTable;
    copy->m_tableValues = m_tableValues;
    return copy;
}

void CVoEquipment::CopyFrom(const CVoEquipment& other)
{
    // Copying a record onto itself changes nothing, so it returns before reporting a change.
    if (&other == this)
        return;
    m_mapProperties = other.m_mapProperties;
    m_pKeyTable = other.m_pKeyTable;
    m_tableValues = other.m_tableValues;
    m_nQuantity = other.m_nQuantity;
    MarkDeviceTypesChanged();
}

// The caller may write to the map, so the cells must be gone first: a remaining cell would hide
// the new value from FindProperty. The change is reported once, at the call, so fetch the map
// again for a later change instead of keeping the reference.
PropertyMap& CVoEquipment::GetPropertyMap()
{
    MergeTableProperties();
    MarkDeviceTypesChanged();
    return m_mapProperties;
}

// Merges although it is const, which ends the life of views that FindProperty returned into the
// cells. No change is reported, since every property keeps its value.
const PropertyMap& CVoEquipment::GetPropertyMap() const
{
    MergeTableProperties();
    return m_mapProperties;
}

// Puts everything into one allocation: the cells at the front, where the block's alignment suits
// them, and the text right behind, since characters need no alignment.
PropertyTableValues::PropertyTableValues(std::span<const PropertyTableCell> cells, std::string_view text)
    : m_cellCount(cells.size()), m_textSize(text.size())
{
    // A record without table values allocates nothing; the block stays null, and the accessors
    // check their counts before touching it.
    if (cells.empty() && text.empty())
        return;
    const std::size_t cellBytes = cells.size() * sizeof(PropertyTableCell);
    m_block.reset(new std::byte[cellBytes + text.size()]);
    std::uninitialized_copy(cells.begin(), cells.end(), reinterpret_cast<PropertyTableCell*>(m_block.get()));
    // An empty view may have a null pointer, which memcpy must not be given even for a length of
    // zero.
    if (!text.empty())
        std::memcpy(m_block.get() + cellBytes, text.data(), text.size());
}

// Builds the full copy first and then moves it in, so if the allocation throws, this object still
// has its old values.
PropertyTableValues& PropertyTableValues::operator=(const PropertyTableValues& other)
{
    if (&other != this)
        *this = PropertyTableValues(other);
    return *this;
}

std::span<const PropertyTableCell> PropertyTableValues::Cells() const noexcept
{
    if (m_cellCount == 0)
        return {};
    // The cells were constructed inside a byte array; launder gives a pointer through which they
    // may be read as cells.
    return {std::launder(reinterpret_cast<const PropertyTableCell*>(m_block.get())), m_cellCount};
}

std::string_view PropertyTableValues::Text() const noexcept
{
    if (m_textSize == 0)
        return {};
    // The text starts where the cells end, so its position follows from the cell count and needs
    // no field of its own.
    return {reinterpret_cast<const char*>(m_block.get()) + m_cellCount * sizeof(PropertyTableCell), m_textSize};
}

// Lays one row of table values over the record; the offsets in the cells count from the start of
// the given text. New values win over whatever the record has for the same key, in either form. A
// single ascending row is stored as it is, further rows of the same table are joined to it, and
// text too long for 32-bit offsets goes straight to the map.
void CVoEquipment::SetTableProperties(const std::shared_ptr<const PropertyKeyTable>& table,
                                      std::span<const PropertyTableCell> cells, std::string_view text)
{
    MarkDeviceTypesChanged();
    // Values of another table are written over what this one holds, which the map then keeps.
    if (m_pKeyTable != table || m_tableValues.Text().size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        MergeTableProperties();
    // Here the merge above has already run, since the sum was too large as well. No cells remain
    // that could hide the values written to the map.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        for (const PropertyTableCell& cell : cells)
            m_mapProperties[table->KeyName(cell.key)].assign(text.substr(cell.offset, cell.length));
        return;
    }
    // Must come after the merge, which reads the old table and then lets go of it.
    m_pKeyTable = table;
    const std::string_view heldText = m_tableValues.Text();
    const auto base = static_cast<std::uint32_t>(heldText.size());
    // A row as a sheet holds it names each key once, in ascending order: taken as it stands.
    const bool ascending = std::adjacent_find(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
                               return a.key >= b.key;
                           }) == cells.end();
    // Keys 0, 2, 5 qualify. Keys 0, 2, 2 don't: they go through the join below, which leaves one
    // cell for each key.
    if (m_tableValues.Empty() && base == 0 && ascending) {
        m_tableValues = PropertyTableValues(cells, text);
        return;
    }
    const std::span<const PropertyTableCell> heldCells = m_tableValues.Cells();
    std::vector<PropertyTableCell> joinedCells(heldCells.begin(), heldCells.end());
    std::string joinedText;
    joinedText.reserve(heldText.size() + text.size());
    joinedText.append(heldText).append(text);
    for (PropertyTableCell cell : cells) {
        // The new text follows the held text, so offsets shift by its length: with 40 characters
        // held, a cell at offset 5 ends up at 45.
        cell.offset += base;
        // The later value of a key replaces the earlier cell; the earlier characters stay in the
        // text, unused. New keys are appended, so joined cells need not be in order, and readers
        // must search them by equality.
        const auto same = std::find_if(joinedCells.begin(), joinedCells.end(),
                                       [&](const PropertyTableCell& held) { return held.key == cell.key; });
        if (same != joinedCells.end())
            *same = cell;
        else
            joinedCells.push_back(cell);
    }
    // The held views point into the block that this assignment replaces, which is why cells and
    // text were gathered in separate buffers first.
    m_tableValues = PropertyTableValues(joinedCells, joinedText);
}

// Writes the cells over map entries of the same key, the same precedence FindProperty applies, so
// lookups give equal results before and after. Views into the cells end here. Once the key table
// is released, further calls return at once.
void CVoEquipment::MergeTableProperties() const
{
    if (m_pKeyTable == nullptr)
        return;
    const std::string_view text = m_tableValues.Text();
    for (const PropertyTableCell& cell : m_tableValues.Cells())
        m_mapProperties[m_pKeyTable->KeyName(cell.key)].assign(text.substr(cell.offset, cell.length));
    // Table and cells are dropped together: cells without their table couldn't be read, and
    // FindProperty uses the table whenever there are cells.
    m_pKeyTable.reset();
    m_tableValues = PropertyTableValues();
}

// The result is a view into the record, good only until the record is changed or its cells are
// merged, which even the const GetPropertyMap does. No value means the property is missing; an
// empty view means it is there without text.
std::optional<std::string_view> CVoEquipment::FindProperty(const std::string& strKey) const
{
    // A record is asked for several of its many columns in a row: the name is looked up once in
    // the shared table, and the cells are compared by key.
    if (!m_tableValues.Empty()) {
        // A name the table lacks, or one whose key has no cell in this record, falls through to
        // the map.
        if (const std::optional<std::uint32_t> key = m_pKeyTable->FindKey(strKey)) {
            for (const PropertyTableCell& cell : m_tableValues.Cells()) {
                if (cell.key == *key)
                    return m_tableValues.Text().substr(cell.offset, cell.length);
            }
        }
    }
    const auto it = m_mapProperties.find(strKey);
    if (it == m_mapProperties.end())
        return std::nullopt;
    return std::string_view(it->second);
}

// Looks up several keys in one forward walk over the map. The keys must be in ascending order and
// values must have at least as many places as keys. The results are views with the same short life
// as those of FindProperty.
void CVoEquipment::FindProperties(std::span<const std::string_view> keys,
                                  std::span<std::optional<std::string_view>> values) const
{
    auto entry = m_mapProperties.begin();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        values[i].reset();
        if (!m_tableValues.Empty()) {
            if (const std::optional<std::uint32_t> key = m_pKeyTable->FindKey(keys[i])) {
                for (const PropertyTableCell& cell : m_tableValues.Cells()) {
                    if (cell.key == *key) {
                        values[i] = m_tableValues.Text().substr(cell.offset, cell.length);
                        break;
                    }
                }
            }
            // A cell wins over the map, so the walk isn't moved for this key; the next key that
            // needs the map moves it on.
            if (values[i])
                continue;
        }
        for (; entry != m_mapProperties.end(); ++entry) {
            const int order = std::string_view(entry->first).compare(keys[i]);
            if (order == 0)
                values[i] = std::string_view(entry->second);
            // Stops at the first entry not below the key and stays there for the next key. With
            // entries A, C, D and the keys B, C, the walk for B stops at C without a value, and C
            // is then found at once.
            if (order >= 0)
                break;
        }
    }
}

void CVoEquipment::SetProperty(const std::string& strKey, const std::string& strValue)
{
    // Without the merge, an old cell for this key would go on hiding the value written to the map.
    MergeTableProperties();
    m_mapProperties[strKey] = strValue;
    MarkDeviceTypesChanged();
}

// Returns a copy, which outlives later changes to the record. Missing and empty values look alike
// here; HasProperty tells them apart.
std::string CVoEquipment::GetProperty(const std::string& strKey) const
{
    const std::optional<std::string_view> value = FindProperty(strKey);
    return value ? std::string(*value) : std::string();
}

bool CVoEquipment::HasProperty(const std::string& strKey) const { return FindProperty(strKey).has_value(); }

void CVoEquipment::RemoveProperty(const std::string& strKey)
{
    // The merge brings all values into the map; a property still held as a cell would otherwise
    // survive its removal.
    MergeTableProperties();
    m_mapProperties.erase(strKey);
    MarkDeviceTypesChanged();
}

std::string CVoEquipment::GetPartnumber() const { return GetProperty(Key::Partnumber); }

void CVoEquipment::SetPartnumber(const std::string& strPartnumber) { SetProperty(Key::Partnumber, strPartnumber); }

std::string CVoEquipment::GetDescription() const
{
    // The part number is read only when it stands in for the description.
    const std::string_view description = FindProperty(Key::Description).value_or(std::string_view());
    const std::string_view partnumber =
        description.empty() ? FindProperty(Key::Partnumber).value_or(std::string_view()) : std::string_view();
    return std::string(DescriptionOr(description, partnumber));
}

std::string CVoEquipment::GetManufacturer() const { return GetProperty(Key::Manufacturer); }

std::string CVoEquipment::GetImage() const { return GetProperty(Key::Image); }

std::string CVoEquipment::GetFamily() const { return GetProperty(Key::Family); }

// Looks the name up on each call, so callers asking several questions about the kind do better to
// keep the result. A missing or unknown name gives DEVTYPE_UNDEFINED.
DeviceType CVoEquipment::GetDeviceType() const { return DeviceTypeFromName(GetProperty(Key::DeviceType)); }

DeviceGroup CVoEquipment::GetDeviceGroup() const { return DeviceGroupFromName(GetProperty(Key::DeviceGroup)); }

// Starts from 0, which is what a caller gets when the parse writes nothing. GetInnerWidth and
// GetInnerHeight read 0 as "not given".
std::int32_t CVoEquipment::GetLength(const std::string& strKey) const
{
    int length = 0;
    ParseLengthMm(GetProperty(strKey), length);
    return length;
}

std::int32_t CVoEquipment::GetWidth() const { return GetLength(Key::Width); }

std::int32_t CVoEquipment::GetHeight() const { return GetLength(Key::Height); }

std::int32_t CVoEquipment::GetInnerOffsetX() const { return GetLength(Key::InnerOffsetX); }

std::int32_t CVoEquipment::GetInnerOffsetY() const { return GetLength(Key::InnerOffsetY); }

std::int32_t CVoEquipment::GetInnerWidth() const
{
    const std::int32_t width = GetLength(Key::InnerWidth);
    // A record without an inner width, or with one of 0, is as wide inside as outside;
    // GetInnerHeight follows the same rule.
    return width != 0 ? width : GetWidth();
}

std::int32_t CVoEquipment::GetInnerHeight() const
{
    const std::int32_t height = GetLength(Key::InnerHeight);
    return height != 0 ? height : GetHeight();
}

int CVoEquipment::GetRatedCurrent() const { return AtoI(GetProperty(Key::RatedCurrent)); }

int CVoEquipment::GetPoleCount() const { return PoleCountFromText(GetProperty(Key::NumberOfPoles)); }

int CVoEquipment::GetUnitPerPack() const { return UnitPerPackOf(FindProperty("UnitPerPack")); }

bool CVoEquipment::IsPanelDevice() const { return IsPanelDeviceType(GetDeviceType()); }

bool CVoEquipment::IsCabinetPart() const { return IsCabinetPartType(GetDeviceType()); }

bool CVoEquipment::IsInstallationDevice() const { return IsInstallationDeviceType(GetDeviceType()); }

bool CVoEquipment::IsDoorDevice() const { return IsDoorDeviceType(GetDeviceType()); }

bool CVoEquipment::IsAccessory() const { return IsAccessoryType(GetDeviceType()); }

bool CVoEquipment::IsChannel() const { return IsChannelPieceType(GetDeviceType()); }

bool CVoEquipment::IsBuildingElement() const { return IsBuildingElementType(GetDeviceType()); }

bool CVoEquipment::IsPhysicalPart() const { return IsPhysicalPart(GetDeviceType()); }

// For callers that already have the kind: it spares the second lookup of the name, while the
// virtual mark is still read from the record.
bool CVoEquipment::IsPhysicalPart(DeviceType type) const
{
    return IsPhysicalOf(type, FindProperty(Key::VirtualPart).value_or(std::string_view()));
}

bool CVoEquipment::IsGenericPart() const { return IsOn(GetProperty("GenericPart")); }

bool CVoEquipment::IsUserDefinedPart() const { return IsOn(GetProperty("UserDefinedPart")); }

// Accepts the same two names that kChoicesResidualCurrent offers for editing, in any case; other
// text, or none, means no such protection.
bool CVoEquipment::IsResidualCurrentDevice() const
{
    const std::string protection = GetProperty(Key::ResidualCurrentProtection);
    return EqualsNoCase(protection, "RCCB") || EqualsNoCase(protection, "RCBO");
}

float CVoEquipment::GetPrice(const PropertyMap& mapPrices) const
{
    return PriceOf(FindProperty(Key::Price).value_or(std::string_view()),
                   FindProperty(Key::Partnumber).value_or(std::string_view()),
                   FindProperty(Key::DiscountGroup).value_or(std::string_view()), mapPrices);
}

// Gathers what a parts list needs with one call of FindProperties instead of a search for each
// value. The shared rules at the top keep its results equal to those of the single getters.
CVoEquipment::Listing CVoEquipment::GetListing(const PropertyMap& mapPrices) const
{
    static constexpr std::array<std::string_view, 9> kKeys = {Key::Description, Key::DeviceType,   Key::DiscountGroup,
                                                              "GenericPart",    Key::Manufacturer, Key::Partnumber,
                                                              Key::Price,       "UnitPerPack",     Key::VirtualPart};
    // FindProperties walks forward only, so a key out of order could be passed over; this stops
    // the build instead.
    static_assert(std::is_sorted(kKeys.begin(), kKeys.end()));
    std::array<std::optional<std::string_view>, kKeys.size()> values;
    FindProperties(kKeys, values);
    const auto text = [&](std::size_t i) { return values[i].value_or(std::string_view()); };
    Listing listing;
    // The numbers are positions in kKeys, 5 being the part number. A key inserted there shifts all
    // the later ones, and each index below has to follow.
    listing.partnumber = text(5);
    listing.description = DescriptionOr(text(0), listing.partnumber);
    listing.manufacturer = text(4);
    listing.type = DeviceTypeFromName(text(1));
    listing.physical = IsPhysicalOf(listing.type, text(8));
    listing.generic = IsOn(text(3));
    // Passes the optional itself rather than text(7), because a missing pack size means 1 and must
    // not turn into an empty text.
    listing.unitPerPack = UnitPerPackOf(values[7]);
    listing.price = PriceOf(text(6), listing.partnumber, text(2), mapPrices);
    return listing;
}

// A missing property gets no row, one with empty text does. The row carries this record's address,
// so the record has to outlive the list.
void CVoEquipment::AddPropertyRow(CVoBaseProp& group, const std::string& strKey)
{
    const std::optional<std::string_view> found = FindProperty(strKey);
    if (!found)
        return;
    const std::string value = strKey == Key::DeviceType ? GetDeviceTypeDisplayName(*found) : std::string(*found);
    auto row = std::make_unique<CVoStringProp>(GetPropertyDisplayName(strKey), value, OBJECT_EQUIPMENT, strKey);
    row->Enable(false);
    row->SetDataPtr(this);
    group.AddSubItem(std::move(row));
}

// Builds the view-only list. With bShowAll off, the catalog's technical keys are left out; the
// cable rows depend on the kind alone.
void CVoEquipment::FillPropertyList(CVoPropertyList& list, bool bShowAll)
{
    list.RemoveAll();
    RecordGroups groups;
    CVoBaseProp& general = *groups.pGeneral;
    CVoBaseProp& logical = *groups.pLogical;
    CVoBaseProp& physical = *groups.pPhysical;
    CVoBaseProp& miscellaneous = *groups.pMiscellaneous;
    const auto addRows = [this](CVoBaseProp& group, std::initializer_list<PropertyKey> keys) {
        for (const PropertyKey& key : keys)
            AddPropertyRow(group, key);
    };

    auto object = std::make_unique<CVoStringProp>(LoadResString(IDS_OBJECT_CAPTION),
                                                  LoadResString(IDS_OBJECT_PARTNUMBER), OBJECT_EQUIPMENT, "Object");
    object->Enable(false);
    object->SetDataPtr(this);
    general.AddSubItem(std::move(object));
    addRows(general, {Key::Partnumber, Key::EANnumber, Key::Description, Key::DeviceType, Key::DeviceGroup,
                      Key::Manufacturer, Key::Family, Key::Price, Key::DiscountGroup});
    if (bShowAll)
        addRows(general, {Key::Prefix});

    addRows(logical, {Key::NumberOfPoles, Key::RatedCurrent, Key::TimeCurrentTripping, Key::RatedVoltage,
                      Key::BreakingCapacity, Key::Actuator, Key::AutomaticTripping, Key::ResidualCurrentProtection,
                      Key::ResidualCurrentProtectionClass, Key::ResidualCurrentProtectionSensitivity});
    if (bShowAll)
        addRows(logical, {Key::ChannelType});

    if (GetDeviceType() == DEVTYPE_CABLE)
        addRows(logical, {Key::CableType, Key::CableCode, Key::NumberOfCores, Key::SizeOfCores, Key::IncludeEarthCore,
                          Key::Material, Key::NumberOfPairs, Key::SizeOfConcentricCore});

    if (bShowAll) {
        addRows(logical, {Key::AdditiveAsCores, Key::MaterialColor, Key::Density, Key::RequiredPartnumbers,
                          Key::Groupable, "GenericPart", Key::VirtualPart, Key::AdditiveGroupIDs, Key::Image});
        addRows(physical, {Key::Fixation, Key::Position, Key::CabinetType, Key::FrontPlateType, Key::ImplementationType,
                           Key::MaximumEquipments, Key::FrontplateDefault});
    }

    addRows(physical, {Key::Length, Key::Width, Key::Height, Key::Depth});

    if (bShowAll)
        addRows(physical,
                {Key::NumberOfCutOuts,   Key::InnerWidth,        Key::InnerHeight,       Key::InnerDepth,
                 Key::InnerOffsetX,      Key::InnerOffsetY,      Key::InnerOffsetZ,      "FrontPlateFixX",
                 "FrontPlateFixY",       "FrontPlateFixZ",       Key::InnerWidth1,       Key::InnerHeight1,
                 Key::InnerDepth1,       Key::InnerOffsetX1,     Key::InnerOffsetY1,     Key::InnerOffsetZ1,
                 Key::InnerWidth2,       Key::InnerHeight2,      Key::InnerDepth2,       Key::InnerOffsetX2,
                 Key::InnerOffsetY2,     Key::InnerOffsetZ2,     Key::InnerWidth3,       Key::InnerHeight3,
                 Key::InnerDepth3,       Key::InnerOffsetX3,     Key::InnerOffsetY3,     Key::InnerOffsetZ3,
                 Key::BackPlateOffsetX,  Key::BackPlateOffsetY,  Key::BackPlateOffsetX1, Key::BackPlateOffsetY1,
                 Key::BackPlateOffsetX2, Key::BackPlateOffsetY2, Key::BackPlateOffsetX3, Key::BackPlateOffsetY3,
                 Key::AdditionalOffsetX, Key::AdditionalOffsetY, Key::HorizontalPosition});

    // Keys the catalog does not know are still shown, under their own names.
    for (const auto& [strKey, strValue] : GetPropertyMap()) {
        // Skips every known key, including those that bShowAll kept out above, so "Image" doesn't
        // turn up here when it wasn't listed. These rows show the raw key as their caption.
        if (IsKnownCatalogKey(strKey))
            continue;
        auto row = std::make_unique<CVoStringProp>(strKey, strValue, OBJECT_EQUIPMENT, strKey);
        row->Enable(false);
        row->SetDataPtr(this);
        miscellaneous.AddSubItem(std::move(row));
    }

    groups.AddTo(list);
}

// Makes a row even when the record lacks the property, so that a value can be entered;
// AddPropertyRow would leave it out. The declared value type picks between a yes/no row and a text
// row, which may offer choices.
void CVoEquipment::AddEditPropertyRow(CVoBaseProp& group, std::string_view key, const PropertyRowSpec& spec)
{
    const PropertyKeyRow& declared = FindPropertyRow(PropertyOwner::PartRecord, key);
    const std::string strKey(key);
    std::string value = GetProperty(strKey);
    // A generic part stands for any part number: the user gives the real one.
    if (key == Key::Partnumber && IsGenericPart())
        value.clear();

    std::unique_ptr<CVoBaseProp> row;
    if (declared.value == RowValue::YesNo) {
        row = std::make_unique<CVoBooleanProp>(GetPropertyDisplayName(strKey), IsOn(value), OBJECT_EQUIPMENT, strKey);
    } else {
        row = std::make_unique<CVoStringProp>(GetPropertyDisplayName(strKey), value, OBJECT_EQUIPMENT, strKey);
        // A list declared for the key takes precedence over the one the caller passes.
        const std::string options = declared.nChoicesId != 0 ? LoadResString(declared.nChoicesId) : spec.strOptions;
        if (!options.empty()) {
            CStringArray choices;
            SplitString(choices, options, ';');
            for (std::string& choice : choices) {
                const CStringArray& options = row->GetOptions();
                // Leaves out repeated choices: "A;B;A" offers A and B.
                if (std::find(options.begin(), options.end(), choice) == options.end())
                    row->AddOption(std::move(choice));
            }
            // Set only on rows with choices, whose value is to come from the list; plain text rows
            // aren't touched.
            row->AllowEdit(false);
        }
    }
    row->Enable(spec.bEditable);
    row->SetDataPtr(this);
    group.AddSubItem(std::move(row));
}

// The kind, read once at the start, decides which rows appear, so after a change of kind the list
// must be filled again. bPartnumberFixed affects only the part number's row.
void CVoEquipment::FillEditPropertyList(CVoPropertyList& list, bool bPartnumberFixed)
{
    list.RemoveAll();
    RecordGroups groups;
    CVoBaseProp& general = *groups.pGeneral;
    CVoBaseProp& logical = *groups.pLogical;
    CVoBaseProp& physical = *groups.pPhysical;
    const auto addTexts = [this](CVoBaseProp& group, std::initializer_list<PropertyKey> keys) {
        for (const PropertyKey& key : keys)
            AddEditPropertyRow(group, key, {.bEditable = true});
    };

    const DeviceType type = GetDeviceType();
    const bool consumer = type == DEVTYPE_CONSUMER;
    const bool channel = IsChannelPieceType(type);
    const bool panelDevice = IsPanelDeviceType(type);
    const bool breakerOrSwitchDisconnector = type == DEVTYPE_CIRCUIT_BREAKER || type == DEVTYPE_SWITCH_DISCONNECTOR;

    AddEditPropertyRow(general, Key::Partnumber, {.bEditable = !bPartnumberFixed});
    AddEditPropertyRow(general, Key::Description, {.bEditable = true});
    AddEditPropertyRow(general, Key::DeviceType);
    if (consumer || channel)
        AddEditPropertyRow(general, Key::DeviceGroup);
    AddEditPropertyRow(general, Key::Manufacturer, {.bEditable = true});
    AddEditPropertyRow(general, Key::Price, {.bEditable = true});
    // Accessories get the group IDs in the place where other kinds have their prefix.
    if (type == DEVTYPE_PANEL_ACCESSORY || type == DEVTYPE_INSTALLATION_ACCESSORY)
        AddEditPropertyRow(general, Key::AdditiveGroupIDs, {.bEditable = true});
    else
        AddEditPropertyRow(general, Key::Prefix, {.bEditable = true});

    if (consumer) {
        AddEditPropertyRow(logical, Key::AdditiveGroupIDs, {.bEditable = true});
        AddEditPropertyRow(logical, Key::Groupable, {.bEditable = true});
        AddEditPropertyRow(logical, Key::Image);
    }

    if (panelDevice) {
        AddEditPropertyRow(logical, Key::NumberOfPoles, {.bEditable = true});
        addTexts(logical, {Key::RatedCurrent, Key::BreakingCapacity});
        // Asks for empty values, while the rows further down ask whether the property exists. A
        // breaker with an empty "AutomaticTripping" and no residual current protection therefore
        // gets both the actuator row and the tripping row.
        if (type == DEVTYPE_CIRCUIT_BREAKER && GetProperty(Key::AutomaticTripping).empty() &&
            GetProperty(Key::ResidualCurrentProtection).empty())
            AddEditPropertyRow(logical, Key::Actuator, {.bEditable = true, .strOptions = kChoicesBreakerActuator});
        // These kinds exclude the circuit breaker above, so a record gets at most one actuator
        // row.
        if (type == DEVTYPE_SWITCH || type == DEVTYPE_CONTACTOR || type == DEVTYPE_CONTACTOR_NC)
            AddEditPropertyRow(logical, Key::Actuator, {.bEditable = true, .strOptions = kChoicesSwitchActuator});
        if (breakerOrSwitchDisconnector && HasProperty(Key::AutomaticTripping))
            AddEditPropertyRow(logical, Key::AutomaticTripping, {.bEditable = true});
        if (breakerOrSwitchDisconnector && HasProperty(Key::ResidualCurrentProtection)) {
            AddEditPropertyRow(logical, Key::ResidualCurrentProtection,
                               {.bEditable = true, .strOptions = kChoicesResidualCurrent});
            addTexts(logical, {Key::ResidualCurrentProtectionClass, Key::ResidualCurrentProtectionSensitivity});
        }
        AddEditPropertyRow(logical, Key::FrontPlateType);
        addTexts(physical, {Key::Width, Key::Height, Key::Depth});
    }

    if (type == DEVTYPE_CABLE) {
        AddEditPropertyRow(logical, Key::VirtualPart, {.bEditable = true});
        AddEditPropertyRow(logical, Key::AdditiveAsCores, {.bEditable = true});
        AddEditPropertyRow(logical, Key::AdditiveGroupIDs, {.bEditable = true});
        AddEditPropertyRow(physical, Key::CableType, {.bEditable = true});
        addTexts(physical, {Key::CableCode, Key::NumberOfCores, Key::SizeOfCores});
        AddEditPropertyRow(physical, Key::IncludeEarthCore, {.bEditable = true});
        AddEditPropertyRow(physical, Key::Material, {.bEditable = true});
        addTexts(physical, {Key::NumberOfPairs, Key::SizeOfConcentricCore});
    }

    if (channel) {
        AddEditPropertyRow(logical, Key::ChannelType, {.bEditable = true});
        AddEditPropertyRow(logical, Key::Image);
        addTexts(physical, {Key::Width, Key::Height, Key::Length});
    }

    if (type == DEVTYPE_CABINET) {
        addTexts(logical, {Key::CabinetType});
        addTexts(physical, {Key::Width, Key::Height, Key::Depth, Key::InnerWidth, Key::InnerHeight, Key::InnerDepth,
                            Key::InnerOffsetX, Key::InnerOffsetY, Key::InnerOffsetZ});
    }

    if (type == DEVTYPE_FRONT_PLATE) {
        AddEditPropertyRow(logical, Key::VirtualPart, {.bEditable = true});
        addTexts(logical, {Key::CabinetType});
        AddEditPropertyRow(logical, Key::FrontPlateType);
        addTexts(logical, {Key::RequiredPartnumbers, Key::NumberOfCutOuts});
        addTexts(physical, {Key::Width, Key::Height, Key::Depth, Key::InnerWidth, Key::InnerHeight, Key::InnerOffsetX,
                            Key::InnerOffsetY, Key::BackPlateOffsetX, Key::BackPlateOffsetY});
        // The numbered sets 1 to 3 repeat the unnumbered opening fields above; they are added
        // whatever "NumberOfCutOuts" says.
        addTexts(physical, {Key::InnerWidth1, Key::InnerHeight1, Key::InnerOffsetX1, Key::InnerOffsetY1,
                            Key::BackPlateOffsetX1, Key::BackPlateOffsetY1});
        addTexts(physical, {Key::InnerWidth2, Key::InnerHeight2, Key::InnerOffsetX2, Key::InnerOffsetY2,
                            Key::BackPlateOffsetX2, Key::BackPlateOffsetY2});
        addTexts(physical, {Key::InnerWidth3, Key::InnerHeight3, Key::InnerOffsetX3, Key::InnerOffsetY3,
                            Key::BackPlateOffsetX3, Key::BackPlateOffsetY3});
    }

    if (type == DEVTYPE_RAIL)
        AddEditPropertyRow(physical, Key::VirtualPart, {.bEditable = true});

    // The miscellaneous group goes in too, though nothing here adds rows to it.
    groups.AddTo(list);
}

// The map keeps ownership: the pointer is good only while the entry stays in it. Null means either
// that no project records are set or that the part number isn't among them.
CVoEquipment* FindPartRecord(const std::string& strPartnumber)
{
    if (ProjectPartRecords == nullptr)
        return nullptr;
    const auto it = ProjectPartRecords->find(strPartnumber);
    return it != ProjectPartRecords->end() ? it->second.get() : nullptr;
}
