#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/DeviceTables.h"
#include "model/DeviceTypePass.h"
#include "model/ProgramData.h"
#include "model/PropertyTable.h"
#include "model/TreeType.h"
#include "platform/Object.h"
#include "platform/Types.h"

class CVoAssembly;
class CVoBaseProp;
class CVoComponent;
class CVoPropertyList;

// The containers of the neutral XML bill of materials, owned by the export that passes them in:
// one assembly entry per entry key and one row component per counted object or cable segment.
using BomAssemblyMap = std::map<std::string, std::unique_ptr<CVoAssembly>>;
using BomRowArray = std::vector<std::unique_ptr<CVoComponent>>;
// The lines of the installation-components workbook by line key.
using WorkbookLineMap = std::map<std::string, std::unique_ptr<CVoAssembly>>;

// Counts the new assembly into the line of the key (cleaned up), or stores it as a new line.
void AddWorkbookLine(const std::string& strKey, double dQuantity, std::unique_ptr<CVoAssembly> pAssembly,
                     WorkbookLineMap& mapLines);
// Every run of blanks becomes one blank, and the ends lose theirs.
std::string CleanUpEntryKey(const std::string& strKey);

// One placed object of a project: an installation device, channel piece, cable, room, building
// element, category, panel or output, or a device or cabinet part inside a panel. It keeps only
// the ID of its assembly and its own property overrides; every value it shows is a text resolved
// from its own map, then its assembly, then the catalog part record of the assembly's main part.
//
// Typed values are read and written in the model's text forms: lengths "%.2fmm" (read as the
// leading number times UnitsPerMm, truncated), flags "On"/"Off" (only "On", in any case, is
// true), counts "%ld", object IDs "%ld" (an empty text is -1).
// A cable route has at most a few hundred segments; the walks over a stored segment count stop
// here, so a damaged count cannot make them build millions.
inline constexpr int kMaxCableSegments = 4096;

// The assemblies of a table by ID for one count, each with its device type, so that a count of
// thousands of devices finds a device's assembly at its index rather than by a search of the table,
// and asks each assembly its kind once. Valid while no assembly is made, deleted or changed, as
// during a count, which changes only quantities. The IDs past the first kDenseIds are searched.
class CountedAssemblies {
public:
    explicit CountedAssemblies(AssemblyMap& mapAssemblies);
    // The component's GetDeviceType.
    DeviceType TypeOf(const CVoComponent& component) const;
    // The component's AddQuantityToAssembly of the table.
    void Add(const CVoComponent& component, std::optional<std::int64_t> nCableUnits = std::nullopt) const;

private:
    struct Entry {
        CVoAssembly* assembly = nullptr;
        DeviceType type = DEVTYPE_UNDEFINED;
    };
    static constexpr std::size_t kDenseIds = 4096;
    // Null past the dense IDs.
    const Entry* Find(std::int32_t nAssemblyID) const noexcept;

    AssemblyMap& m_map;
    // Whether the table is the live one, through which a component finds its assembly itself.
    bool m_bLive = false;
    DeviceType m_nNoAssemblyType = DEVTYPE_UNDEFINED;
    std::vector<Entry> m_entries;
};

// A walk that groups many objects in turn, after every registered assembly's symbols were built
// and with no part record changed meanwhile (the steps after an open). Objects on one assembly,
// of one kind and genericness, that hold none of the values the grouping moves come out alike:
// the first one's grouped assembly is given to the others without building it again.
struct GroupingWalk {
    struct Outcome {
        // The keys whose own values the grouping would have moved, sorted, and a bit for the
        // first character of each (ConsultedBit), so that most own keys need no comparison.
        std::vector<std::string> consulted;
        std::uint64_t nFirstCharacters = 0;
        std::int32_t nAssemblyID = -1;
    };
    std::map<std::tuple<std::int32_t, DeviceType, bool>, Outcome> outcomes;
    // The assemblies' own answer to "GenericPart", by assembly ID: the walk enters no assembly
    // under an ID that another had.
    std::map<std::int32_t, bool> genericAssemblies;
};

class CVoComponent : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoComponent)

    CVoComponent();
    ~CVoComponent() override;
    // Copies go through Clone, which gives a fresh visible flag.
    CVoComponent(const CVoComponent&) = delete;
    CVoComponent& operator=(const CVoComponent&) = delete;

    // The assembly ID, then the overrides. Schema 1 records held the tag position as its option
    // text; they are read into the index form of schema 2, which is the one written.
    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    std::unique_ptr<CVoComponent> Clone() const;

    // The ID the project last found this object under: a hint that the project checks against
    // its map before it trusts it, so that finding an object's ID costs one look-up, not a walk.
    int GetIdHint() const noexcept { return m_nIdHint; }
    void SetIdHint(int nID) const noexcept { m_nIdHint = nID; }
    // A panel's name index holds the component from now on: a change of its own device name
    // moves IndexedNameGeneration on.
    void MarkNameIndexed() const noexcept { m_bNameIndexed = true; }
    // The assembly and the overrides of another component, this object staying where it is; the
    // other one is left without overrides.
    void TakeValuesOf(CVoComponent&& other);

    std::int32_t GetAssemblyID() const noexcept { return m_nAssemblyID; }
    void SetAssemblyID(std::int32_t nAssemblyID) noexcept
    {
        if (nAssemblyID != m_nAssemblyID) {
            ForgetDeviceType();
            Edited();
        }
        m_nAssemblyID = nAssemblyID;
    }
    // The ModelEditClock tick of the component's making or its last change of its own values or
    // assembly ID.
    ModelEditTick GetEditTick() const noexcept { return m_nEditTick; }
    // The live project's assembly under the low 16 bits of the ID; null when there is none.
    CVoAssembly* GetAssembly() const;

    void SetProperty(const std::string& strKey, const std::string& strValue);
    // SetProperty unless the own value is that already, so that an unchanged value is no edit
    // (GetEditTick). The own value is looked for at the hint first, when one is given.
    void KeepProperty(const std::string& strKey, const std::string& strValue);
    void KeepProperty(PropertyMap::const_iterator hint, const std::string& strKey, const std::string& strValue);
    // Own value (even an empty one), else the assembly's, else the empty text.
    std::string GetProperty(const std::string& strKey) const;
    void RemoveProperty(const std::string& strKey);
    // Only the own map counts, an empty value included.
    bool HasOwnProperty(const std::string& strKey) const;
    const PropertyMap& GetPropertyMap() const noexcept { return m_mapProperties; }

    // Not stored; true after construction and after every read or write.
    bool IsVisible() const noexcept { return m_bVisible; }
    void SetVisible(bool bVisible) noexcept { m_bVisible = bVisible; }

    std::int32_t GetWidth() const;
    void SetWidth(std::int32_t nWidth);
    std::int32_t GetHeight() const;
    void SetHeight(std::int32_t nHeight);
    std::int32_t GetDepth() const;
    std::int32_t GetLength() const;
    void SetLength(std::int32_t nLength);
    std::int32_t GetLengthVirtual() const;
    std::int32_t GetLengthAdditional() const;
    std::int32_t GetFixationHeight() const;
    void SetFixationHeight(std::int32_t nHeight);
    // Degrees.
    double GetAngle() const;
    // Brought into [0, 360) and written "%.2f".
    void SetAngle(double dAngle);

    bool IsMirror() const;
    bool IsGenericPart() const;
    bool IsScalable() const;
    bool IsGroupable() const;
    bool IsTransparent() const;

    // The file name of the component's symbol.
    std::string GetImage() const;
    // The id of the resolved "DeviceType" name, 0 for an unknown or empty one.
    DeviceType GetDeviceType() const;
    DeviceGroup GetDeviceGroup() const;
    std::string GetDeviceName() const;
    void SetDeviceName(const std::string& strName);
    std::string GetDescription() const;
    std::string GetManufacturer() const;
    std::string GetOutputName() const;

    int GetNumberOfConnections() const;
    void SetNumberOfConnections(int nCount);
    int GetNumberOfSegments() const;
    void SetNumberOfSegments(int nCount);
    void SetActiveSegment(int nSegment);
    std::int32_t GetPanelID() const;
    void SetPanelID(std::int32_t nID);
    std::int32_t GetOutputLinkID() const;
    void SetOutputLinkID(std::int32_t nID);

    // 0 left, 1 right, 2 top, 3 bottom; any other stored value reads 0.
    int GetPositionOfTags() const;
    // The category object the "Category" property names, -1 when it names none.
    int GetCategory() const;
    // The category a "Category" text names: -1 for a blank one.
    static int CategoryFromText(std::string_view strValue);
    // Takes the option text (compared ignoring case) and stores its position; a manual tag
    // offset is dropped.
    void SetPositionOfTags(const std::string& strOption);

    // These ask the assembly and give false, 0 or the empty text without one.
    bool IsPanelDevice() const;
    bool IsCabinetPart() const;
    bool IsDoorDevice() const;
    bool IsConsumer() const;
    bool IsChannel() const;
    bool IsNameableDevice() const;
    bool IsPanelConsumerOrReference() const;
    bool IsBuildingElement() const;
    bool IsPhysicalPart() const;
    std::int32_t GetPartsWidthSum() const;
    std::int32_t GetInnerWidth() const;
    std::int32_t GetInnerHeight() const;
    std::int32_t GetInnerOffsetX() const;
    std::int32_t GetInnerOffsetY() const;
    std::string GetFrontPlateType() const;
    std::string GetCabinetType() const;
    std::string GetMainPartnumber() const;

    // Counts the component into its assembly of the table: cables by their whole millimetres of
    // length, straight channels by their length or height, everything else as one piece.
    // A cable's count takes its three lengths summed in units from the caller when it has just
    // written them.
    void AddQuantityToAssembly(AssemblyMap& mapAssemblies,
                               std::optional<std::int64_t> nCableUnits = std::nullopt) const;
    // The same into the assembly found, of that device type.
    void AddQuantityTo(CVoAssembly& assembly, DeviceType nAssemblyType,
                       std::optional<std::int64_t> nCableUnits = std::nullopt) const;
    // The type the own "DeviceType" names; nothing without one.
    std::optional<DeviceType> FindOwnDeviceType() const noexcept
    {
        return m_bOwnDeviceType ? std::optional<DeviceType>(static_cast<DeviceType>(m_nOwnDeviceType)) : std::nullopt;
    }

    // The device name's letters, then its other characters right-aligned in nine places padded
    // with "0": Q2 sorts before Q10 when the keys are compared as texts.
    std::string GetDeviceNameSortKey() const;
    // The values of the keys one after another, then the device-name key: the order of lists.
    std::string GetListSortKey(const CStringArray& keys) const;

    // Fills in the values a new component lacks, by its kind, and then its kind's default
    // property sets. A category ID of -1 gives none.
    void SetDefaultProperties(int nCategoryID);
    // Copies every default property set of the live project that matches the component.
    void ApplyKindDefaults(int nCategoryID);

    // Before saving: key + "ID" := the 1-based position of each option text of the kind.
    void StoreOptionIndexes();
    void StoreOptionIndex(const std::string& strKey, const CStringArray& list);
    // After loading: each option text of the kind rebuilt from its stored position.
    void ApplyOptionTexts();
    void ApplyOptionText(const std::string& strKey, const CStringArray& list);

    // Whether "Orientation" + n is the horizontal option (ignoring case).
    bool IsSegmentHorizontal(int nSegment) const;
    // Normalises a cable's segments: drops the vertical ones and inserts one wherever two
    // neighbouring heights differ, the start and end objects' heights included (a missing object
    // counts as height 0), then renumbers them and derives the cable's rise, vertical lengths,
    // fill-in values and own fixation height.
    void RebuildSegments(const CVoComponent* pEnd, const CVoComponent* pStart);

    // Electrical values (ComponentElectrical.cpp): "Power" in W, "Current" in A, "Voltage" in V
    // and the power factor "CosinePi", each the leading number of its text. Setting power,
    // voltage or power factor derives the current, setting the current derives the power; only
    // exactly 400 V counts as three-phase.
    double GetPower() const;
    double GetCurrent() const;
    double GetVoltage() const;
    // Only the component's own factor counts; one without it first gets "1.00".
    double GetCosinePhi();
    void SetPower(double dPower);
    void SetCurrent(double dCurrent);
    void SetVoltage(double dVoltage);
    void SetCosinePhi(double dCosinePhi);

    // Cables and links, device load and power loss, grouped assemblies (ComponentCables.cpp,
    // engineering/ComponentLoad.cpp, GroupedAssemblies.cpp) up to the end mark below.
    std::string GetCableType() const;
    std::string GetCableCode() const;
    // A generic cable or wall duct by its own values, anything else by its parts' descriptions;
    // empty without an assembly.
    std::string GetListDescription() const;
    void SetFlexibleCores(bool bFlexible);
    bool IsFlexibleCores() const;
    // 0 when no phase is set.
    int GetPhaseNumber() const;
    // -1 removes the own value.
    void SetPhaseNumber(int nPhase);
    // Links count only as the component's own values: -1 when it has none.
    std::int32_t GetSourceID() const;
    void SetSourceID(std::int32_t nID);
    std::string GetSource() const;
    void SetSource(const std::string& strSource);
    std::int32_t GetDestinationID() const;
    void SetDestinationID(std::int32_t nID);
    std::string GetDestination() const;
    void SetDestination(const std::string& strDestination);

    int GetNumberOfPoles() const;
    // The poles plus one for a neutral ("N") and one for protective earth ("PE").
    int GetPoleCount() const;
    void UpdateNumberOfLoadedPoles();
    int GetNumberOfLoadedPoles() const;
    int GetRatedCurrent() const;
    int GetRatedVoltage() const;
    double GetOperatingRatedCurrent() const;
    void SetOperatingRatedCurrent(double dCurrent);
    // The rated current at that temperature, from the derating table of the main part; the part
    // record is only read.
    void UpdateOperatingRatedCurrent(float fTemperature);
    double GetPolePowerLoss() const;
    void UpdatePolePowerLoss();
    double GetPowerLoss() const;
    void UpdatePowerLoss();
    double GetOperatingCurrent() const;
    void SetOperatingCurrent(double dCurrent);
    float GetPowerLossTotal() const;
    void SetPowerLossTotal(double dPowerLoss);
    float GetConcurrencyFactor() const;
    void SetConcurrencyFactor(double dFactor);
    void SetMounted(const std::string& strMounted);
    void SetPageBreak(bool bPageBreak);
    bool IsPageBreak() const;
    void SetForceNewRail(bool bForceNewRail);
    bool IsForceNewRail() const;

    // Gives the component a registered assembly marked "Grouped" holding its own values, shared
    // with every equal object, so that lists count equal objects together. Within a walk (see
    // GroupingWalk) the equal assembly found keeps its symbols.
    void UpdateGroupedAssembly(GroupingWalk* pWalk = nullptr);
    // Moves the own value of the key (when there is one) into the assembly.
    void MoveOverrideToAssembly(const std::string& strKey, CVoAssembly& assembly);
    // End of cables and links, device load and power loss, grouped assemblies.

    // Bill-of-materials entries and the classification that lists use (ComponentBom.cpp).
    void SetCategory(long nCategoryID);
    // The assembly's DeviceType lies in 38 to 60; false without an assembly.
    bool IsInstallationDevice() const;
    DeviceClass GetDeviceClass() const;
    bool IsUserDefinedPart() const;
    int CountConsumerParts() const;
    int CountOutletPoints() const;
    int CountSocketOutlets() const;
    int CountLuminaires() const;
    int CountSwitches() const;
    bool HasGenericPart() const;
    // "Partnumbers" := the physical part numbers of the assembly joined with ","; none for a
    // generic object or when no part counts. A walk over many objects passes one map of the texts
    // joined so far, as they depend on the assembly alone.
    void UpdatePartnumbers(std::map<const CVoAssembly*, std::string>* pJoined = nullptr);
    // Folds the object into the entries: its catalog parts, its assembly entry and one row per
    // object or cable segment. False when the object takes no part. Lengths in millimetres.
    bool AddToBomEntries(PartRecordMap& mapEquipments, BomAssemblyMap& mapEntries, BomRowArray& arrRows,
                         double dAdditionalCableLength, bool bExtendChannels);
    // Takes over the new assembly: stored as a new entry, or counted into an existing one and
    // dropped.
    void AddBomEntry(const std::string& strKey, const std::string& strRowName, double dQuantity,
                     std::unique_ptr<CVoAssembly> pAssembly, BomAssemblyMap& mapEntries, BomRowArray& arrRows);
    void BuildWorkbookLines(WorkbookLineMap& mapLines, double dAdditionalCableLength, bool bExtendChannels);

    // The property list (ComponentPropertyList.cpp). The rows name the object by its ID in the
    // tree it was selected in, so that an edit finds it again, or nothing when it is gone. The
    // origin, in internal units, is that of the page showing the symbol; only the position row
    // uses it.
    void FillPropertyList(CVoPropertyList& list, TreeType nTreeType, int nOriginX, int nOriginY, int nObjectID);
    // A row of the key as its component row declares it (model/PropertyTable.h).
    void AddPropertyRow(CVoBaseProp& group, std::string_view key, const PropertyRowSpec& spec = {});
    // The value of key + suffix under the caption and key of the key alone.
    void AddSegmentPropertyRow(CVoBaseProp& group, std::string_view key, const std::string& strSuffix,
                               const PropertyRowSpec& spec = {});

private:
    // One segment while RebuildSegments works on the list.
    struct CRySegmentElement {
        std::string strOrientation;
        std::string strMountingMode;
        std::string strPlacement;
        std::string strConstruction;
        std::string strFixationHeight;
        std::string strLength;
        int nActive = 0;
    };

    // The groups of the property list: the panel trees show a device as a part of the panel, the
    // installation and category trees as an object of the plan.
    struct CRyListScope;
    void AddPanelDeviceGroups(CVoPropertyList& list, CVoBaseProp& general, const CRyListScope& scope,
                              bool bGenericInTree);
    void AddInstallationGroups(CVoPropertyList& list, CVoBaseProp& general, const CRyListScope& scope, int nOriginX,
                               int nOriginY);
    void AddFunctionLocationRows(CVoBaseProp& general);
    void AddPanelGeneralRows(CVoBaseProp& general, const CRyListScope& scope, bool bGenericInTree);
    void AddPanelLogicalGroup(CVoPropertyList& list, const CRyListScope& scope, bool bGenericInTree);
    void AddPowerLossGroup(CVoPropertyList& list);
    void AddPanelPhysicalGroup(CVoPropertyList& list);
    void AddTerminalGroup(CVoPropertyList& list, DeviceType nType);
    void AddInstallationGeneralRows(CVoBaseProp& general, const CRyListScope& scope);
    void AddLogicalGroup(CVoPropertyList& list, const CRyListScope& scope);
    void AddPhysicalGroup(CVoPropertyList& list, const CRyListScope& scope);
    void AddPositioningGroup(CVoPropertyList& list, const CRyListScope& scope, int nOriginX, int nOriginY);
    void AddFixingGroup(CVoPropertyList& list, DeviceType nType);
    void AddMountingGroup(CVoPropertyList& list, const CRyListScope& scope);
    void AddElectricalGroup(CVoPropertyList& list, const CRyListScope& scope);
    void AddCableGroup(CVoPropertyList& list, const CRyListScope& scope);
    void AddAssemblyGroup(CVoPropertyList& list, bool bListParts);
    void AddMiscellaneousGroup(CVoPropertyList& list, bool bComment);
    // The segment rows of a cable's mounting group.
    void AddSegmentRows(CVoBaseProp& group, bool bEditable);
    std::int32_t GetLengthOf(const std::string& strKey) const;
    void SetLengthOf(const std::string& strKey, std::int32_t nLength);
    bool GetFlag(const std::string& strKey) const;
    // "On", or no value of its own.
    void SetFlag(const std::string& strKey, bool bOn);
    int GetInteger(const std::string& strKey) const;
    std::int32_t GetObjectID(const std::string& strKey) const;
    // The component's own value only, -1 when it has none.
    std::int32_t GetOwnObjectID(const std::string& strKey) const;
    void ConvertSchema1PositionOfTags();
    void RemoveSegmentsFrom(int nFirst);
    // Also forgets the assembly kept in a MainRecordPass: both follow the assembly ID.
    void ForgetDeviceType() noexcept
    {
        m_passDeviceType.Forget();
        m_nAssemblyPass = 0;
    }
    // Reads the type the own "DeviceType" names, after the own map was replaced.
    void ReadOwnDeviceType();
    void OwnNameChanged() const noexcept
    {
        if (m_bNameIndexed)
            ++IndexedNameGeneration;
    }
    void Edited() noexcept { m_nEditTick = NextModelEditTick(); }

    std::int32_t m_nAssemblyID = 0;
    // Beside the assembly ID, in room the map's alignment leaves: a count reads both of every
    // component, and then touches one cache line of it.
    ModelEditTick m_nEditTick = NextModelEditTick();
    PropertyMap m_mapProperties;
    bool m_bVisible = true;
    // Set once a panel's name index holds the component; a copy starts without it. Beside the
    // other flag, in room the next member's alignment leaves.
    mutable bool m_bNameIndexed = false;
    // The type of the own "DeviceType", kept as that value is written, so that a count, which
    // asks every device its kind in every pass, searches no device's map for it.
    bool m_bOwnDeviceType = false;
    static_assert(DEVTYPE_LAST <= UINT8_MAX);
    std::uint8_t m_nOwnDeviceType = DEVTYPE_UNDEFINED;
    mutable int m_nIdHint = -1;
    PassDeviceType m_passDeviceType;
    // The assembly as found in the MainRecordPass of that number (0 is no pass's): a count asks
    // for it for every question of every device.
    mutable std::uint64_t m_nAssemblyPass = 0;
    mutable CVoAssembly* m_pPassAssembly = nullptr;
};
