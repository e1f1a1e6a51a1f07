#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/DeviceTables.h"
#include "model/PropertyTable.h"
#include "platform/Object.h"
#include "platform/Types.h"

class CVoBaseProp;
class CVoPropertyList;

// The column names of one table (a catalog workbook's header), shared by every record read from
// it, so that a record holds a key index per value rather than a copy of each name. A name that
// repeats in the header is one key: its later column's value replaces the earlier's.
class PropertyKeyTable {
public:
    explicit PropertyKeyTable(std::span<const std::string> columns);
    // The name index views the table's own names, so a table is shared, never copied.
    PropertyKeyTable(const PropertyKeyTable&) = delete;
    PropertyKeyTable& operator=(const PropertyKeyTable&) = delete;

    // The key of the column (counted from 0).
    std::uint32_t ColumnKey(std::size_t column) const noexcept { return m_columnKeys[column]; }
    const std::string& KeyName(std::uint32_t key) const noexcept { return m_keys[key]; }
    // The key of a name, if the table has it.
    std::optional<std::uint32_t> FindKey(std::string_view name) const;
    // Whether the table was built from exactly these columns.
    bool Matches(std::span<const std::string> columns) const noexcept;

private:
    std::vector<std::string> m_keys;
    std::vector<std::uint32_t> m_columnKeys;
    std::unordered_map<std::string_view, std::uint32_t> m_index;
};

// One value of a record read from a table: its key and where its text stands in the record's text.
struct PropertyTableCell {
    std::uint32_t key;
    std::uint32_t offset;
    std::uint32_t length;
};

// The values a record holds from a table: its cells and the text they point into, kept in one
// allocation, as a catalog of many records reads them, a row at a time.
class PropertyTableValues {
public:
    PropertyTableValues() noexcept = default;
    PropertyTableValues(std::span<const PropertyTableCell> cells, std::string_view text);
    PropertyTableValues(const PropertyTableValues& other) : PropertyTableValues(other.Cells(), other.Text()) {}
    PropertyTableValues& operator=(const PropertyTableValues& other);
    PropertyTableValues(PropertyTableValues&& other) noexcept
        : m_block(std::move(other.m_block)),
          m_cellCount(std::exchange(other.m_cellCount, 0)),
          m_textSize(std::exchange(other.m_textSize, 0))
    {
    }
    PropertyTableValues& operator=(PropertyTableValues&& other) noexcept
    {
        m_block = std::move(other.m_block);
        m_cellCount = std::exchange(other.m_cellCount, 0);
        m_textSize = std::exchange(other.m_textSize, 0);
        return *this;
    }

    bool Empty() const noexcept { return m_cellCount == 0; }
    std::span<const PropertyTableCell> Cells() const noexcept;
    std::string_view Text() const noexcept;

private:
    // The cells first, so that they stand aligned, then the text.
    std::unique_ptr<std::byte[]> m_block;
    std::size_t m_cellCount = 0;
    std::size_t m_textSize = 0;
};

// A part record: one row of the parts catalog, a map from property key to text value. The part
// number ("Partnumber") is also the key under which the catalog or the project holds the record.
// Only the property map is stored; the quantity is a count of the current project.
class CVoEquipment : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoEquipment)

    CVoEquipment();
    ~CVoEquipment() override;
    // Copies go through Clone and CopyFrom, which say what becomes of the quantity.
    CVoEquipment(const CVoEquipment&) = delete;
    CVoEquipment& operator=(const CVoEquipment&) = delete;

    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    // A new record with a copy of every property; its quantity is 0.
    std::unique_ptr<CVoEquipment> Clone() const;
    // Replaces every property by the other record's and takes over its quantity.
    void CopyFrom(const CVoEquipment& other);

    void SetProperty(const std::string& strKey, const std::string& strValue);
    // The value, empty when the key is missing.
    std::string GetProperty(const std::string& strKey) const;
    // True also for a key with an empty value.
    bool HasProperty(const std::string& strKey) const;
    void RemoveProperty(const std::string& strKey);
    // Counts as a change of the properties (see MarkDeviceTypesChanged).
    PropertyMap& GetPropertyMap();
    const PropertyMap& GetPropertyMap() const;
    // Sets the values of the cells (their texts stand in text), in order, as SetProperty with
    // the table's key names would; the record shares the table instead of copying the names.
    void SetTableProperties(const std::shared_ptr<const PropertyKeyTable>& table,
                            std::span<const PropertyTableCell> cells, std::string_view text);

    std::string GetPartnumber() const;
    void SetPartnumber(const std::string& strPartnumber);
    // The part number when the description is empty.
    std::string GetDescription() const;
    std::string GetManufacturer() const;
    // The symbol name of the part.
    std::string GetImage() const;
    std::string GetFamily() const;
    DeviceType GetDeviceType() const;
    DeviceGroup GetDeviceGroup() const;

    // Lengths in internal units, read from millimetres.
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    std::int32_t GetInnerOffsetX() const;
    std::int32_t GetInnerOffsetY() const;
    // The outer size when the inner one is 0.
    std::int32_t GetInnerWidth() const;
    std::int32_t GetInnerHeight() const;

    int GetRatedCurrent() const;
    // The number of poles plus one for a neutral ("N") and one for protective earth ("PE").
    int GetPoleCount() const;
    // 1 when the record does not say.
    int GetUnitPerPack() const;

    bool IsPanelDevice() const;
    bool IsCabinetPart() const;
    bool IsInstallationDevice() const;
    bool IsDoorDevice() const;
    bool IsAccessory() const;
    bool IsChannel() const;
    bool IsBuildingElement() const;
    // Only physical parts appear in bills of materials: not the kinds that stand for no part,
    // nor a part marked virtual.
    bool IsPhysicalPart() const;
    // The same for the record's type already read (GetDeviceType).
    bool IsPhysicalPart(DeviceType type) const;
    bool IsGenericPart() const;
    bool IsUserDefinedPart() const;
    bool IsResidualCurrentDevice() const;

    // The unit price, with the price list's entry for the part number or else the discount of
    // the record's discount group (both from the project's price map).
    float GetPrice(const PropertyMap& mapPrices) const;

    // What a bill of materials reads of a record, as the getters above give it, read in one walk
    // over the record's values. The texts view the record and hold until it changes.
    struct Listing {
        std::string_view partnumber;
        std::string_view description;
        std::string_view manufacturer;
        DeviceType type;
        bool physical;
        bool generic;
        int unitPerPack;
        float price;
    };
    Listing GetListing(const PropertyMap& mapPrices) const;

    std::int32_t GetQuantity() const noexcept { return m_nQuantity; }
    void SetQuantity(std::int32_t nQuantity) noexcept { m_nQuantity = nQuantity; }
    void AddQuantity(std::int32_t nQuantity) noexcept { m_nQuantity += nQuantity; }

    // The parts database dialog's mark while it filters the catalog; never stored, never copied.
    std::int32_t GetListed() const noexcept { return m_nListed; }
    void SetListed(std::int32_t nListed) noexcept { m_nListed = nListed; }

    // The read-only view of the record; bShowAll adds the less common keys.
    void FillPropertyList(CVoPropertyList& list, bool bShowAll);
    // The editor of a user-defined part; with bPartnumberFixed the part number cannot be edited.
    void FillEditPropertyList(CVoPropertyList& list, bool bPartnumberFixed);

    // The value of the key, none when the key is missing; a view valid until the record changes.
    std::optional<std::string_view> FindProperty(const std::string& strKey) const;

private:
    std::int32_t GetLength(const std::string& strKey) const;
    void AddPropertyRow(CVoBaseProp& group, const std::string& strKey);
    // A row of the key as its part-record row declares it (model/PropertyTable.h).
    void AddEditPropertyRow(CVoBaseProp& group, std::string_view key, const PropertyRowSpec& spec = {});

    // The values of the keys, given in ascending order, as FindProperty gives each: the map is
    // walked once for all of them.
    void FindProperties(std::span<const std::string_view> keys,
                        std::span<std::optional<std::string_view>> values) const;
    // Moves the table's values into the map, where every caller of the map sees them.
    void MergeTableProperties() const;

    // The properties are the map's, replaced by the table's values where both have a key. The
    // table's values are kept apart until a caller needs the map or changes a property.
    mutable PropertyMap m_mapProperties;
    mutable std::shared_ptr<const PropertyKeyTable> m_pKeyTable;
    mutable PropertyTableValues m_tableValues;
    std::int32_t m_nQuantity = 0;
    std::int32_t m_nListed = 0;
};

// The live project's record of the part number, or null when it has none or no project is live.
CVoEquipment* FindPartRecord(const std::string& strPartnumber);
