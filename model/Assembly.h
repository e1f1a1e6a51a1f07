#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/DeviceTables.h"
#include "model/DeviceTypePass.h"
#include "model/PropertyKeys.h"
#include "model/TreeType.h"
#include "platform/Object.h"
#include "platform/Types.h"

class CVoBaseProp;
class CVoDataCollection;
class CVoEquipment;
class CVoGridRowList;
class CVoPropertyList;

// The keys of what every device is asked in a count and a page rebuild, each made once.
inline const std::string kDeviceTypeKey = Key::DeviceType;
inline const std::string kDeviceNameKey = Key::DeviceName;
inline const std::string kPrefixKey = Key::Prefix;

// A device as the project uses it: a main catalog part, additive parts and the assembly's own
// property overrides. Placed objects refer to an assembly by its ID in the project's assembly
// table (ProjectAssemblies), which owns it. Properties are answered by the overrides first, then
// by the project's part record (ProjectPartRecords) of the main part number.
//
// Only the ID, the part-number list and the overrides are stored; the quantity and the user count
// are counts of the current scope, and the symbol is composed again after loading.
class CVoAssembly : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoAssembly)

    CVoAssembly();
    ~CVoAssembly() override;
    // Copies go through Clone, which says what becomes of the counts.
    CVoAssembly(const CVoAssembly&) = delete;
    CVoAssembly& operator=(const CVoAssembly&) = delete;

    // ID (32-bit), the part-number list as a string array, the overrides as a text map.
    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    // Same ID, part numbers and overrides; quantity and user count 0.
    std::unique_ptr<CVoAssembly> Clone() const;

    std::int32_t GetID() const noexcept { return m_nID; }
    void SetID(std::int32_t nID) noexcept { m_nID = nID; }

    // "Assy" and the ID: the key of the composed symbol in SymbolMap.
    std::string GetSymbolKey() const;

    // Element 0 is the main part number, the others the additives in the order they were added.
    const CStringArray& GetPartnumbers() const noexcept { return m_arrPartnumbers; }
    void AddPartnumber(const std::string& strPartnumber);
    // Empty when the list is empty.
    std::string GetMainPartnumber() const;
    // Replaces element 0 (or becomes it), unless it is already the main part number.
    void SetMainPartnumber(const std::string& strPartnumber);

    void SetProperty(const std::string& strKey, const std::string& strValue);
    // The override when there is one (also when it is empty), else the main part record's value,
    // else empty.
    std::string GetProperty(const std::string& strKey) const;
    // The same as a view into the assembly or its main record, nothing for a missing key.
    std::optional<std::string_view> FindProperty(const std::string& strKey) const;
    bool HasOwnProperty(const std::string& strKey) const;
    // Counts as a change of the properties (see MarkDeviceTypesChanged).
    PropertyMap& GetPropertyMap() noexcept;
    const PropertyMap& GetPropertyMap() const noexcept { return m_mapProperties; }

    // The project's record of the main part number, null when there is none. Inside a
    // MainRecordPass it is looked up once and kept until the pass closes.
    CVoEquipment* GetMainRecord() const;

    // Lengths in internal units, read from millimetres and truncated.
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    std::int32_t GetDepth() const;
    std::int32_t GetLength() const;
    std::int32_t GetInnerOffsetX() const;
    std::int32_t GetInnerOffsetY() const;
    // The outer size when the inner one is 0.
    std::int32_t GetInnerWidth() const;
    std::int32_t GetInnerHeight() const;

    std::string GetFrontPlateType() const;
    std::string GetCabinetType() const;
    std::string GetImage() const;
    // The "Description" as it is, without falling back on the part number.
    std::string GetDescription() const;
    std::string GetManufacturer() const;
    std::string GetPrefix() const;
    std::string GetFamily() const;

    int GetNumberOfCutOuts() const;
    int GetMaximumEquipments() const;
    // The leading integer of "Category", -1 when it is empty or blank.
    int GetCategory() const;
    DeviceType GetDeviceType() const;
    std::string GetDeviceTypeDisplayName() const;
    DeviceGroup GetDeviceGroup() const;

    bool IsGrouped() const;
    bool IsHidden() const;
    bool IsGenericPart() const;
    bool IsTransparent() const;
    bool IsPanelDevice() const;
    bool IsCabinetPart() const;
    bool IsInstallationDevice() const;
    bool IsDoorDevice() const;
    bool IsChannel() const;
    bool IsBuildingElement() const;
    bool IsConsumer() const;
    // The kinds that get a device name.
    bool IsNameableDevice() const;
    bool IsPanelConsumerOrReference() const;
    // False without a record of the main part.
    bool IsPhysicalPart() const;

    // Over the records of all listed parts; a part without record is skipped.
    std::int32_t GetPartsWidthSum() const;
    int CountConsumerParts() const;
    int CountOutletPoints() const;
    int CountSocketOutlets() const;
    int CountLuminaires() const;
    int CountSwitches() const;
    bool HasGenericPart() const;
    // Adds the quantity to the record of every listed part, once per listing.
    void AddQuantityToParts() const;

    // Transient counts of the current scope, never stored.
    std::int32_t GetQuantity() const noexcept { return m_nQuantity; }
    void SetQuantity(std::int32_t nQuantity) noexcept { m_nQuantity = nQuantity; }
    void AddQuantity(std::int32_t nQuantity) noexcept { m_nQuantity += nQuantity; }
    std::int32_t GetUserCount() const noexcept { return m_nUserCount; }
    void SetUserCount(std::int32_t nUserCount) noexcept { m_nUserCount = nUserCount; }
    void AddUserCount(std::int32_t nUserCount) noexcept { m_nUserCount += nUserCount; }

    // Enters the assembly into ProjectAssemblies, or finds a registered equal one. True when an
    // equal one exists: nID is its ID and the given assembly is deleted. False otherwise: the
    // table owns the assembly under the lowest free ID, given in nID. When it cannot be entered
    // (no project, no assembly, all 65536 IDs in use) the result is false, nID is -1 and the
    // assembly is deleted. The assembly entered has its symbols built, and so has the equal one
    // found unless bRebuildFound is false: a walk run after every registered assembly's symbols
    // were built, changing no part record, finds them as they would be built again.
    static bool Register(std::unique_ptr<CVoAssembly> pAssembly, int& nID, bool bRebuildFound = true);
    // While one is open, Register finds the assembly handed in, its registered equal and the
    // lowest free ID through an index of the table, rather than by walks over the table for each:
    // an import registers thousands one after another. Register gives what it gives without one.
    // The index sees a registered assembly's contents change; assemblies must enter the table only
    // through Register while it is open. Nested scopes share the outermost one's index.
    class CRegisterIndex {
    public:
        CRegisterIndex();
        ~CRegisterIndex();
        CRegisterIndex(const CRegisterIndex&) = delete;
        CRegisterIndex& operator=(const CRegisterIndex&) = delete;
        struct CIndex;

    private:
        std::unique_ptr<CIndex> m_pIndex;
    };
    // The live project's assembly under the ID; null outside 0 to 65535 or when there is none.
    static CVoAssembly* Find(int nAssemblyID);
    // The first registered generic assembly of that DeviceType and transparency; -1 when none.
    static int FindGenericAssembly(DeviceType nDeviceType, bool bTransparent);
    // Deletes the project's record of the part number and returns a new empty record, which the
    // caller fills and stores under that part number.
    static std::unique_ptr<CVoEquipment> CreateCatalogEquipment(const std::string& strPartnumber);

    // Same part numbers in the same order and the same overrides apart from "Partnumber".
    bool IsEqual(const CVoAssembly& other) const;
    // A hash of what IsEqual compares: equal assemblies have the same.
    std::size_t HashContents() const;
    // Panel devices: "Description" becomes the main part's description and those of the
    // auxiliary contacts, joined by " + ".
    void UpdateCombinedDescription();
    // The grouping key of the assembly views: DeviceType "%04ld" and further marks.
    std::string GetSortKey() const;
    // Composes the circuit-diagram symbol anew into SymbolMap and drops the cached front views of
    // the parts; also drops overrides that only repeat the main record.
    void BuildSymbols();
    // Drops the overrides that only repeat the main record, as registering does: an assembly
    // compared with the registered ones must be in the form they are kept in.
    void DropOverridesOfMainRecord();
    // A copy of the composed symbol, null when none is cached.
    std::unique_ptr<CVoDataCollection> GetSymbol() const;

    // The assembly's row and its parts' rows in an assembly view of that scope.
    void AddGridRows(CVoGridRowList& grid, TreeType nTreeType);
    // The read-only property grid of the assembly.
    void FillPropertyList(CVoPropertyList& list);
    // One row of that grid: the override, else the main record's value; no row for neither.
    void AddPropertyRow(CVoBaseProp& group, const std::string& strKey);

    // The value of the key as a length in internal units, 0 where it is none.
    std::int32_t GetLengthProperty(const std::string& strKey) const;

private:
    bool IsOn(const std::string& strKey) const;
    // Every change of the part numbers or the overrides: the device types and the open
    // register index learn of it.
    void ContentsChanged();

    std::int32_t m_nID = 0;
    CStringArray m_arrPartnumbers;
    PropertyMap m_mapProperties;
    std::int32_t m_nQuantity = 0;
    std::int32_t m_nUserCount = 0;
    PassDeviceType m_passDeviceType;
    // The main record as found in the MainRecordPass of that number (0 is no pass's).
    mutable std::uint64_t m_nRecordPass = 0;
    mutable CVoEquipment* m_pPassRecord = nullptr;
    // The prefix as read in the MainRecordPass of that number (0 is no pass's): a count names
    // every device of the assembly by it, twice. A change of the properties or of the main part
    // number forgets it.
    mutable std::uint64_t m_nPrefixPass = 0;
    mutable std::string m_strPassPrefix;
};

// A count asks each assembly for its main part record several times a device (the prefix, the
// device type, the quantities), each a search of the project's part records by part number.
// While a pass is open an assembly keeps the record it found, and its prefix once read; the pass
// must be one that makes, replaces and deletes no part record and changes no record's prefix, and
// closing it forgets every kept record, so that no record pointer outlives the walk it was found
// in. Nested passes share the outermost one.
class MainRecordPass {
public:
    MainRecordPass();
    ~MainRecordPass();
    // The number of the open pass, 0 while none is open. A device keeps its assembly for the
    // pass as well: the pass makes, replaces and deletes no assembly either.
    static std::uint64_t Open() noexcept;
    MainRecordPass(const MainRecordPass&) = delete;
    MainRecordPass& operator=(const MainRecordPass&) = delete;
};
