/*
 * Implements an assembly: a list of part numbers whose first entry is the main part, with property
 * overrides laid over the main part's record. Reads go through FindProperty, overrides first, and
 * changes are reported through ContentsChanged. Register puts an assembly into the project table
 * under the lowest free ID, or finds an equal one there, and BuildSymbols then composes its
 * drawing into SymbolMap for GetSymbol to copy out. Two optional scopes, MainRecordPass and
 * CRegisterIndex, speed up record and duplicate searches. Both keep their state in file-level
 * variables without a lock, so they belong to one thread at a time.
 */
#include "model/Assembly.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/GridRow.h"
#include "drawing/GridRowList.h"
#include "drawing/GroupProp.h"
#include "drawing/ProgramData.h"
#include "drawing/PropertyList.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "model/SldSymbolElement.h"
#include "model/SldSymbolRules.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoAssembly, CVoObject, 1)

namespace {

// The number of the open MainRecordPass, 0 while none is open; every pass gets a new one, so a
// record kept in an earlier pass never answers.
std::uint64_t OpenRecordPass = 0;
// Only counts up: after pass 1 closes, the next one is 2, and a record an assembly remembered
// under 1 no longer matches. The 0 stays reserved for "no pass".
std::uint64_t LastRecordPass = 0;
// Passes may nest. Only the step from 0 to 1 opens one and only the step back to 0 closes it.
int RecordPassDepth = 0;

// The live project's part records by part number, hashed once when a MainRecordPass opens: the
// count finds the main record of every assembly it touches, and a search of the ordered map
// compares a dozen part numbers for each. Open addressing in one array, at most half full; a
// record slot left null is empty, which a null record in the map also finds.
class PassRecordIndex {
public:
    // The slots hold views of the map's own keys and bare pointers to its records, so no entry may
    // leave the map between Build and Clear. Rebuilding on a null map leaves the index answering
    // for no map at all.
    void Build(const PartRecordMap* pRecords)
    {
        // Reset first and set again as the last step: if the allocation below throws, Indexes says
        // no and the searches go to FindPartRecord instead of a half-filled array.
        m_pRecords = nullptr;
        if (pRecords == nullptr)
            return;
        std::size_t size = 16;
        // The size stays a power of two, which Start needs for its mask. With 20 records the limit
        // is 40, so it grows 16, 32, 64 and 20 of 64 slots are used.
        while (size < 2 * pRecords->size())
            size *= 2;
        m_slots.assign(size, Slot{});
        for (const auto& [partnumber, record] : *pRecords) {
            if (!record)
                continue;
            std::size_t at = Start(partnumber);
            // Linear probing: a taken slot sends the record to the next one, wrapping at the end.
            // It ends because at least half of the slots are empty.
            while (m_slots[at].record != nullptr)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = {partnumber, record.get()};
        }
        m_pRecords = pRecords;
    }
    void Clear() noexcept
    {
        m_pRecords = nullptr;
        m_slots.clear();
    }
    // Whether it holds the records of the map.
    bool Indexes(const PartRecordMap* pRecords) const noexcept
    {
        // Compares addresses, so when another project's map is published during a pass the index
        // steps aside rather than answer with the old project's records.
        return m_pRecords != nullptr && m_pRecords == pRecords;
    }

    // As FindPartRecord finds it.
    CVoEquipment* Find(std::string_view partnumber) const
    {
        // Walks the same probe path as Build and stops at the first empty slot, which proves the
        // part number absent. Call it only after Indexes has said yes: with no slots the mask in
        // Start would wrap round to its largest value.
        for (std::size_t at = Start(partnumber); m_slots[at].record != nullptr; at = (at + 1) & (m_slots.size() - 1)) {
            if (m_slots[at].partnumber == partnumber)
                return m_slots[at].record;
        }
        return nullptr;
    }

private:
    struct Slot {
        std::string_view partnumber;
        CVoEquipment* record = nullptr;
    };
    std::size_t Start(std::string_view partnumber) const
    {
        // The mask stands in for a modulo and works only for a power of two: with 64 slots a hash
        // of 200 starts at 200 & 63 = 8.
        return std::hash<std::string_view>{}(partnumber) & (m_slots.size() - 1);
    }

    const PartRecordMap* m_pRecords = nullptr;
    std::vector<Slot> m_slots;
};

// The hash of what IsEqual compares: the part numbers in order and the overrides but
// "Partnumber".
std::size_t ContentHash(const CStringArray& partnumbers, const PropertyMap& properties)
{
    // Must stay in step with IsEqual: whatever that ignores has to be left out here too, or two
    // equal assemblies would land under different hashes and the indexed search would miss the
    // match.
    std::size_t hash = partnumbers.size();
    const auto mix = [&hash](std::string_view text) {
        // The running hash enters each step, so order counts: the part numbers A, B give another
        // chain of steps than B, A, just as IsEqual tells them apart.
        hash ^= std::hash<std::string_view>{}(text) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    for (const std::string& partnumber : partnumbers)
        mix(partnumber);
    for (const auto& [key, value] : properties) {
        if (key == Key::Partnumber)
            continue;
        mix(key);
        mix(value);
    }
    return hash;
}

}  // namespace

// The registered assemblies of the published table by the hash of their contents, with the lowest
// free ID. Built on its first use and again when the table is another or its size is not what
// Register left; a registered assembly whose contents changed is hashed again before the next
// search, and one deleted has the index built anew.
struct CVoAssembly::CRegisterIndex::CIndex {
    // Remembers the hash an assembly was entered under. Once its contents have changed that hash
    // can't be computed again, yet Sync needs it to find the old pair in keysByHash.
    struct Entry {
        std::size_t nHash = 0;
        std::uint16_t nKey = 0;
    };
    const AssemblyMap* pTable = nullptr;
    std::size_t nSize = 0;
    bool bValid = false;
    std::unordered_map<const CVoAssembly*, Entry> entries;
    std::unordered_multimap<std::size_t, std::uint16_t> keysByHash;
    std::vector<const CVoAssembly*> changed;
    std::int32_t nFree = 0;

    void Build(const AssemblyMap& table)
    {
        entries.clear();
        keysByHash.clear();
        changed.clear();
        for (const auto& [key, assembly] : table)
            if (assembly != nullptr)
                Enter(*assembly, key);
        nFree = 0;
        for (const auto& entry : table) {
            // Counts up while the keys have no gap: keys 0, 1, 3 stop the loop at 3 with nFree at
            // 2. An empty table gives 0.
            if (entry.first != nFree)
                break;
            ++nFree;
        }
        pTable = &table;
        nSize = table.size();
        bValid = true;
    }
    // An assembly the table holds twice is found under its first key, as the walk finds it.
    void Enter(const CVoAssembly& assembly, std::uint16_t nKey)
    {
        const std::size_t hash = assembly.HashContents();
        if (entries.try_emplace(&assembly, Entry{hash, nKey}).second)
            keysByHash.emplace(hash, nKey);
    }
    // Has to run before any search of the index. It either builds everything anew or rehashes just
    // the assemblies that ContentsChanged has queued since the last call.
    void Sync(const AssemblyMap& table)
    {
        // The size catches assemblies added or removed without Register, and the destructor of an
        // indexed assembly clears bValid. The rebuild also empties the queue, so no pointer to a
        // deleted assembly is followed below.
        if (!bValid || pTable != &table || nSize != table.size()) {
            Build(table);
            return;
        }
        for (const CVoAssembly* assembly : changed) {
            const auto found = entries.find(assembly);
            // An assembly queued more than once is harmless: it is found again under its new entry
            // and simply entered a second time with the same hash and key.
            if (found == entries.end())
                continue;
            const Entry entry = found->second;
            auto [first, last] = keysByHash.equal_range(entry.nHash);
            // Other assemblies may share this hash, so only the pair carrying this assembly's key
            // is erased, not the whole range.
            for (; first != last; ++first)
                if (first->second == entry.nKey) {
                    keysByHash.erase(first);
                    break;
                }
            entries.erase(found);
            Enter(*assembly, entry.nKey);
        }
        changed.clear();
    }
    // The lowest key of a registered assembly equal to the given one, as the walk in key order
    // finds it.
    std::optional<std::uint16_t> FindEqual(const AssemblyMap& table, const CVoAssembly& assembly) const
    {
        // A shared hash only makes a candidate, and IsEqual decides. The multimap does not order
        // equal hashes by key, so the lowest has to be kept by hand: for equal candidates 7, 3, 5
        // it takes 7, then 3, and skips 5 without comparing.
        std::optional<std::uint16_t> best;
        auto [first, last] = keysByHash.equal_range(assembly.HashContents());
        for (; first != last; ++first) {
            if (best && *best <= first->second)
                continue;
            const auto registered = table.find(first->second);
            if (registered != table.end() && registered->second != nullptr && assembly.IsEqual(*registered->second))
                best = first->second;
        }
        return best;
    }
    // Call it after the table has taken the assembly, since both the size and the search for the
    // next gap are read from the table.
    void Entered(const AssemblyMap& table, const CVoAssembly& assembly, std::uint16_t nKey)
    {
        Enter(assembly, nKey);
        // Without the new size the next Sync would see a difference and rebuild the whole index
        // after each new assembly.
        nSize = table.size();
        // Moves past keys already in use: with 0, 1, 3 present and 2 just entered, nFree goes from
        // 2 to 4. Being 32 bits wide it can reach 65536, which Register reads as a full table,
        // where a 16-bit counter would wrap to 0.
        while (nFree <= std::numeric_limits<std::uint16_t>::max() && table.contains(static_cast<std::uint16_t>(nFree)))
            ++nFree;
    }
};

namespace {

// The index of the outermost open CRegisterIndex, null while none is open.
CVoAssembly::CRegisterIndex::CIndex* OpenRegisterIndex = nullptr;

// Built and cleared by the outermost MainRecordPass and read through FindRecord, which checks that
// it belongs to the current project.
PassRecordIndex OpenRecordIndex;

// FindPartRecord, through the index while a pass is open.
CVoEquipment* FindRecord(const std::string& strPartnumber)
{
    return OpenRecordPass != 0 && OpenRecordIndex.Indexes(ProjectPartRecords) ? OpenRecordIndex.Find(strPartnumber)
                                                                              : FindPartRecord(strPartnumber);
}

constexpr int kGridImageAssembly = 2;
constexpr int kGridImageMainPart = 3;
constexpr int kGridImageAdditive = 4;

// Factor from the offsets of a symbol element to drawing units: an element offset of 5 moves the
// drawing by 5000.
constexpr int kUnitsPerMm = 1000;

const std::string kPartnumberKey = Key::Partnumber;

// Goes by the image name alone, and by its exact spelling. The French counts in CountOutletPoints
// and CountSocketOutlets take such a part as two.
bool IsMultipleSocketOutlet(const CVoEquipment& record)
{
    const std::string image = record.GetImage();
    return image == "SocketOutletMultiple3" || image == "SocketOutletMultiple4";
}

// The pole symbol of a "NumberOfPoles" value, empty for a value without one.
std::string PoleSymbolTag(const std::string& strPoles)
{
    // Two spellings lead to one tag: both "3N" and "3P+N" give "S00002-3NP". The comparison is
    // exact, so a value with other letter case or extra spaces finds no symbol.
    struct PoleSymbol {
        std::string_view first;
        std::string_view second;
        std::string_view tag;
    };
    static constexpr std::array<PoleSymbol, 8> kPoleSymbols{{
        {"1", "1P", "S00002-1P"},
        {"2", "2P", "S00002-2P"},
        {"3", "3P", "S00002-3P"},
        {"4", "4P", "S00002-4P"},
        {"1N", "1P+N", "S00002-1NP"},
        {"1N+PE", "1P+N+PE", "S00002-1NP+PE"},
        {"3N", "3P+N", "S00002-3NP"},
        {"3N+PE", "3P+N+PE", "S00002-3NP+PE"},
    }};
    for (const PoleSymbol& symbol : kPoleSymbols) {
        if (strPoles == symbol.first || strPoles == symbol.second)
            return std::string(symbol.tag);
    }
    return {};
}

const CVoDataCollection* FindCachedSymbol(const std::string& strTag)
{
    // Tags are looked up in lower case, so a rule may spell them in any case. Assembly symbols are
    // different: they are stored, removed and fetched under GetSymbolKey exactly as it is written.
    const auto it = SymbolMap.find(MakeLower(strTag));
    return it != SymbolMap.end() ? it->second.get() : nullptr;
}

void RemoveCachedSymbol(const std::string& strKey) { SymbolMap.erase(strKey); }

// The row is disabled and carries the assembly as its data pointer, a bare pointer that does not
// keep the assembly alive.
std::unique_ptr<CVoStringProp> MakeRow(CVoAssembly* pAssembly, std::string strCaption, std::string strValue,
                                       std::string strKey)
{
    auto row =
        std::make_unique<CVoStringProp>(std::move(strCaption), std::move(strValue), OBJECT_ASSEMBLY, std::move(strKey));
    row->Enable(false);
    row->SetDataPtr(pAssembly);
    return row;
}

}  // namespace

// An assembly made, deleted or changed may change the kind of the components on it.
CVoAssembly::CVoAssembly() { MarkDeviceTypesChanged(); }

CVoAssembly::~CVoAssembly()
{
    MarkDeviceTypesChanged();
    // The index holds bare pointers, so an indexed assembly that dies marks it invalid and the
    // next Sync rebuilds it. A duplicate that Register discards was never entered and costs no
    // rebuild.
    if (OpenRegisterIndex != nullptr && OpenRegisterIndex->entries.contains(this))
        OpenRegisterIndex->bValid = false;
}

// Only announces a change; the rehash waits for the next Sync. That is why callers may call it
// before they touch the data, as Serialize and SetMainPartnumber do, or after, as SetProperty
// does. It doesn't reset the remembered main record or prefix; the callers do that where it is
// needed.
void CVoAssembly::ContentsChanged()
{
    MarkDeviceTypesChanged();
    if (OpenRegisterIndex != nullptr && OpenRegisterIndex->entries.contains(this))
        OpenRegisterIndex->changed.push_back(this);
}

std::size_t CVoAssembly::HashContents() const { return ContentHash(m_arrPartnumbers, m_mapProperties); }

// Only the outermost scope owns an index; an inner one leaves m_pIndex null and shares the open
// one. The new index starts invalid, so the first Register under it pays for the build.
CVoAssembly::CRegisterIndex::CRegisterIndex()
{
    if (OpenRegisterIndex == nullptr) {
        m_pIndex = std::make_unique<CIndex>();
        OpenRegisterIndex = m_pIndex.get();
    }
}

CVoAssembly::CRegisterIndex::~CRegisterIndex()
{
    // An inner scope must leave the pointer alone, as the outer one still uses it. The scopes
    // therefore have to end in reverse order of their start.
    if (m_pIndex)
        OpenRegisterIndex = nullptr;
}

// Reading must take the fields in the order of storing: ID, part numbers, overrides. The quantity
// is not part of the record.
void CVoAssembly::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nID << m_arrPartnumbers << m_mapProperties;
        return;
    }
    // Read into locals first, so that a record that breaks off leaves the assembly as it was.
    std::int32_t id = 0;
    CStringArray arrPartnumbers;
    PropertyMap mapProperties;
    ar >> id >> arrPartnumbers >> mapProperties;
    ContentsChanged();
    m_nID = id;
    m_arrPartnumbers = std::move(arrPartnumbers);
    // The main part may now be another one, so the record and prefix remembered for the open pass
    // are forgotten. As 0 is no pass number, the next read looks them up again.
    m_nRecordPass = 0;
    m_nPrefixPass = 0;
    // The overrides read are merged into the existing ones: a key in both takes the value read,
    // and a key only the assembly had stays.
    for (auto& [strKey, strValue] : mapProperties)
        m_mapProperties[strKey] = std::move(strValue);
}

// Hands out the map for writing and reports the change at once, before the caller has written.
// Make the edits right away and call again for later ones: writes through a kept reference reach
// neither the remembered prefix and device type nor the register index.
PropertyMap& CVoAssembly::GetPropertyMap() noexcept
{
    m_nPrefixPass = 0;
    ContentsChanged();
    return m_mapProperties;
}

ObjectType CVoAssembly::GetObjectType() const { return OBJECT_ASSEMBLY; }

// Copies the ID, the part numbers and the overrides, but not the quantity or what was remembered
// for a pass. The copied ID holds only until Register enters the copy as a new assembly and
// assigns a free one.
std::unique_ptr<CVoAssembly> CVoAssembly::Clone() const
{
    auto copy = std::make_unique<CVoAssembly>();
    copy->m_nID = m_nID;
    copy->m_arrPartnumbers = m_arrPartnumbers;
    copy->m_mapProperties = m_mapProperties;
    return copy;
}

// Depends on the ID alone: ID 12 gives "Assy12". The ID must therefore be final before
// BuildSymbols stores a drawing under this key.
std::string CVoAssembly::GetSymbolKey() const { return Format("%s%ld", "Assy", m_nID); }

// The first number added to an empty list becomes the main part, later ones are additives. The
// remembered record is dropped because it may have been the null of an empty list.
void CVoAssembly::AddPartnumber(const std::string& strPartnumber)
{
    m_arrPartnumbers.push_back(strPartnumber);
    m_nRecordPass = 0;
    m_nPrefixPass = 0;
    ContentsChanged();
}

std::string CVoAssembly::GetMainPartnumber() const
{
    return m_arrPartnumbers.empty() ? std::string() : m_arrPartnumbers.front();
}

void CVoAssembly::SetMainPartnumber(const std::string& strPartnumber)
{
    if (strPartnumber == GetMainPartnumber())
        return;
    ContentsChanged();
    // Replaces the first entry and leaves the additives in place: A, B, C with X becomes X, B, C.
    // An empty list simply gets X as its only entry.
    if (!m_arrPartnumbers.empty())
        m_arrPartnumbers.erase(m_arrPartnumbers.begin());
    m_arrPartnumbers.insert(m_arrPartnumbers.begin(), strPartnumber);
    m_nRecordPass = 0;
    m_nPrefixPass = 0;
}

void CVoAssembly::SetProperty(const std::string& strKey, const std::string& strValue)
{
    m_mapProperties[strKey] = strValue;
    m_nPrefixPass = 0;
    ContentsChanged();
}

// A property found nowhere comes back as an empty string, the same as one set to empty. Use
// FindProperty where the two must be told apart.
std::string CVoAssembly::GetProperty(const std::string& strKey) const
{
    return std::string(FindProperty(strKey).value_or(std::string_view()));
}

// An override wins even when its value is empty, and additives are not asked. The view points into
// the override map or the record, so use it before either is changed.
std::optional<std::string_view> CVoAssembly::FindProperty(const std::string& strKey) const
{
    const auto it = m_mapProperties.find(strKey);
    if (it != m_mapProperties.end())
        return std::string_view(it->second);
    const CVoEquipment* record = GetMainRecord();
    return record != nullptr ? record->FindProperty(strKey) : std::nullopt;
}

bool CVoAssembly::HasOwnProperty(const std::string& strKey) const { return m_mapProperties.contains(strKey); }

CVoEquipment* CVoAssembly::GetMainRecord() const
{
    // The test for 0 is needed because a reset mark and "no pass open" are both 0; without it a
    // call outside a pass would return a stale pointer. A null result is remembered as well, so an
    // unknown part number is searched once per pass.
    if (OpenRecordPass != 0 && m_nRecordPass == OpenRecordPass)
        return m_pPassRecord;
    CVoEquipment* record = m_arrPartnumbers.empty() ? nullptr : FindRecord(m_arrPartnumbers.front());
    if (OpenRecordPass != 0) {
        m_pPassRecord = record;
        m_nRecordPass = OpenRecordPass;
    }
    return record;
}

MainRecordPass::MainRecordPass()
{
    // Built first, so that a failure leaves no pass open.
    if (RecordPassDepth == 0)
        OpenRecordIndex.Build(ProjectPartRecords);
    // A nested pass keeps the number and the index of the outer one, so what the assemblies have
    // remembered stays valid through it.
    if (RecordPassDepth++ == 0)
        OpenRecordPass = ++LastRecordPass;
}

MainRecordPass::~MainRecordPass()
{
    if (--RecordPassDepth == 0) {
        // Setting the number to 0 makes every remembered record and prefix stale at once, without
        // visiting the assemblies.
        OpenRecordPass = 0;
        OpenRecordIndex.Clear();
    }
}

std::uint64_t MainRecordPass::Open() noexcept { return OpenRecordPass; }

std::int32_t CVoAssembly::GetLengthProperty(const std::string& strKey) const
{
    // Starts at 0 because the result of the parse is not checked. The getters below take 0 as the
    // answer for a length that is not given.
    int length = 0;
    ParseLengthMm(GetProperty(strKey), length);
    return length;
}

// Letter case does not matter, so "on" and "ON" count. Any other value, such as "1" or "true", and
// a missing property count as off.
bool CVoAssembly::IsOn(const std::string& strKey) const { return EqualsNoCase(GetProperty(strKey), "On"); }

std::int32_t CVoAssembly::GetWidth() const { return GetLengthProperty(Key::Width); }

std::int32_t CVoAssembly::GetHeight() const { return GetLengthProperty(Key::Height); }

std::int32_t CVoAssembly::GetDepth() const { return GetLengthProperty(Key::Depth); }

std::int32_t CVoAssembly::GetLength() const { return GetLengthProperty(Key::Length); }

std::int32_t CVoAssembly::GetInnerOffsetX() const { return GetLengthProperty(Key::InnerOffsetX); }

std::int32_t CVoAssembly::GetInnerOffsetY() const { return GetLengthProperty(Key::InnerOffsetY); }

std::int32_t CVoAssembly::GetInnerWidth() const
{
    const std::int32_t width = GetLengthProperty(Key::InnerWidth);
    // Zero stands for "not given", and the outer width takes its place: a Width of 600 without an
    // InnerWidth gives 600. GetInnerHeight works the same way.
    return width != 0 ? width : GetWidth();
}

std::int32_t CVoAssembly::GetInnerHeight() const
{
    const std::int32_t height = GetLengthProperty(Key::InnerHeight);
    return height != 0 ? height : GetHeight();
}

std::string CVoAssembly::GetFrontPlateType() const { return GetProperty(Key::FrontPlateType); }

std::string CVoAssembly::GetCabinetType() const { return GetProperty(Key::CabinetType); }

std::string CVoAssembly::GetImage() const { return GetProperty(Key::Image); }

std::string CVoAssembly::GetDescription() const { return GetProperty(Key::Description); }

std::string CVoAssembly::GetManufacturer() const { return GetProperty(Key::Manufacturer); }

std::string CVoAssembly::GetPrefix() const
{
    if (OpenRecordPass != 0 && m_nPrefixPass == OpenRecordPass)
        return m_strPassPrefix;
    const std::string_view prefix = FindProperty(kPrefixKey).value_or(std::string_view());
    if (OpenRecordPass != 0) {
        m_strPassPrefix = prefix;
        // Marked only after the text has been copied, so a copy that throws does not leave an old
        // prefix marked as current.
        m_nPrefixPass = OpenRecordPass;
    }
    return std::string(prefix);
}

std::string CVoAssembly::GetFamily() const { return GetProperty(Key::Family); }

int CVoAssembly::GetNumberOfCutOuts() const { return AtoI(GetProperty(Key::NumberOfCutOuts)); }

int CVoAssembly::GetMaximumEquipments() const { return AtoI(GetProperty(Key::MaximumEquipments)); }

int CVoAssembly::GetCategory() const
{
    const std::string category = TrimLeft(GetProperty(Key::Category));
    // A missing or blank category gives -1, which keeps it apart from a category of 0.
    return category.empty() ? -1 : AtoI(category);
}

// Every change of the assembly or its records starts a new generation, so the pass's answer
// holds until then.
DeviceType CVoAssembly::GetDeviceType() const
{
    return m_passDeviceType.Get(
        [this] { return DeviceTypeFromName(FindProperty(kDeviceTypeKey).value_or(std::string_view())); });
}

std::string CVoAssembly::GetDeviceTypeDisplayName() const
{
    return ::GetDeviceTypeDisplayName(GetProperty(Key::DeviceType));
}

DeviceGroup CVoAssembly::GetDeviceGroup() const { return DeviceGroupFromName(GetProperty(Key::DeviceGroup)); }

bool CVoAssembly::IsGrouped() const { return IsOn("Grouped"); }

bool CVoAssembly::IsHidden() const { return IsOn("Hidden"); }

bool CVoAssembly::IsGenericPart() const { return IsOn("GenericPart"); }

bool CVoAssembly::IsTransparent() const { return IsOn("Transparent"); }

bool CVoAssembly::IsPanelDevice() const { return IsPanelDeviceType(GetDeviceType()); }

bool CVoAssembly::IsCabinetPart() const { return IsCabinetPartType(GetDeviceType()); }

bool CVoAssembly::IsInstallationDevice() const { return IsInstallationDeviceType(GetDeviceType()); }

bool CVoAssembly::IsDoorDevice() const { return IsDoorDeviceType(GetDeviceType()); }

bool CVoAssembly::IsChannel() const { return IsChannelPieceType(GetDeviceType()); }

bool CVoAssembly::IsBuildingElement() const { return IsBuildingElementType(GetDeviceType()); }

bool CVoAssembly::IsConsumer() const { return GetDeviceType() == DEVTYPE_CONSUMER; }

bool CVoAssembly::IsNameableDevice() const
{
    const DeviceType type = GetDeviceType();
    // Relies on the order of the DeviceType values: those before DEVTYPE_BUILDING_WALL count, and
    // the cable is named on its own. A new type's place in the enumeration decides its answer
    // here.
    return type != DEVTYPE_UNDEFINED && (type == DEVTYPE_CABLE || type < DEVTYPE_BUILDING_WALL);
}

bool CVoAssembly::IsPanelConsumerOrReference() const
{
    const DeviceType type = GetDeviceType();
    return type == DEVTYPE_PANEL || type == DEVTYPE_CONSUMER || type == DEVTYPE_REFERENCE ||
           type == DEVTYPE_CONNECTION_POINT;
}

bool CVoAssembly::IsPhysicalPart() const
{
    const CVoEquipment* record = GetMainRecord();
    return record != nullptr && record->IsPhysicalPart();
}

// Adds up the catalog widths of the records, not the overrides. A part listed twice counts twice,
// an unknown one adds nothing, and the sum stops at the limit instead of overflowing.
std::int32_t CVoAssembly::GetPartsWidthSum() const
{
    std::int32_t sum = 0;
    for (const std::string& partnumber : m_arrPartnumbers) {
        if (const CVoEquipment* record = FindPartRecord(partnumber))
            sum = SaturatingAdd(sum, record->GetWidth());
    }
    return sum;
}

int CVoAssembly::CountConsumerParts() const
{
    int count = 0;
    for (const std::string& partnumber : m_arrPartnumbers) {
        const CVoEquipment* record = FindPartRecord(partnumber);
        if (record != nullptr && record->GetDeviceType() == DEVTYPE_CONSUMER)
            ++count;
    }
    return count;
}

// Counts only consumer records in the socket, luminaire and lighting outlet groups. With one
// multiple socket outlet and one luminaire the result is 2, or 2 + 1 = 3 in French.
int CVoAssembly::CountOutletPoints() const
{
    const bool french = GetLanguageIndex() == UILANG_FRE;
    int count = 0;
    for (const std::string& partnumber : m_arrPartnumbers) {
        const CVoEquipment* record = FindPartRecord(partnumber);
        if (record == nullptr || record->GetDeviceType() != DEVTYPE_CONSUMER)
            continue;
        const DeviceGroup group = record->GetDeviceGroup();
        if (group != DEVGROUP_SOCKET_OUTLET && group != DEVGROUP_LUMINAIRE && group != DEVGROUP_LIGHTING_OUTLET)
            continue;
        ++count;
        if (french && IsMultipleSocketOutlet(*record))
            ++count;
    }
    return count;
}

int CVoAssembly::CountSocketOutlets() const
{
    const bool french = GetLanguageIndex() == UILANG_FRE;
    int count = 0;
    for (const std::string& partnumber : m_arrPartnumbers) {
        const CVoEquipment* record = FindPartRecord(partnumber);
        if (record == nullptr || record->GetDeviceGroup() != DEVGROUP_SOCKET_OUTLET)
            continue;
        // In French, two multiple outlets give 2 + 2 = 4 sockets and so 2 boxes below; a third
        // makes 6 and reaches the limit of 3. Other languages return the plain number of parts.
        // Unlike CountOutletPoints, the device type is not asked for.
        count += french && IsMultipleSocketOutlet(*record) ? 2 : 1;
    }
    if (!french)
        return count;
    // The French build counts outlet boxes of up to two sockets each, at most three.
    if (count == 0)
        return 0;
    if (count <= 2)
        return 1;
    if (count <= 4)
        return 2;
    return 3;
}

int CVoAssembly::CountLuminaires() const
{
    int count = 0;
    for (const std::string& partnumber : m_arrPartnumbers) {
        const CVoEquipment* record = FindPartRecord(partnumber);
        if (record != nullptr && record->GetDeviceGroup() == DEVGROUP_LUMINAIRE)
            ++count;
    }
    return count;
}

int CVoAssembly::CountSwitches() const
{
    int count = 0;
    for (const std::string& partnumber : m_arrPartnumbers) {
        const CVoEquipment* record = FindPartRecord(partnumber);
        if (record != nullptr && record->GetDeviceGroup() == DEVGROUP_SWITCH)
            ++count;
    }
    return count;
}

// Looks at the record of each part, additives included, and ignores the overrides. IsGenericPart
// instead goes by the assembly's own property, which comes from the overrides or the main record.
bool CVoAssembly::HasGenericPart() const
{
    for (const std::string& partnumber : m_arrPartnumbers) {
        const CVoEquipment* record = FindPartRecord(partnumber);
        if (record != nullptr && record->IsGenericPart())
            return true;
    }
    return false;
}

void CVoAssembly::AddQuantityToParts() const
{
    // The quantities run over every assembly of the project, most of them unused in one scope.
    if (m_nQuantity == 0)
        return;
    for (std::size_t i = 0; i < m_arrPartnumbers.size(); ++i) {
        // Adds to counters in records that several assemblies may share, so a second run over the
        // same assemblies counts them twice. The main part uses the record remembered for the
        // pass, and the additives use its index.
        if (CVoEquipment* record = i == 0 ? GetMainRecord() : FindRecord(m_arrPartnumbers[i]))
            record->AddQuantity(m_nQuantity);
    }
}

// Takes ownership in any case. True means the contents were already registered; false means either
// newly entered or failed, and only nID tells these apart, being -1 on failure. Without an open
// CRegisterIndex the same answers come from walking the table.
bool CVoAssembly::Register(std::unique_ptr<CVoAssembly> pAssembly, int& nID, bool bRebuildFound)
{
    nID = -1;
    if (!pAssembly || ProjectAssemblies == nullptr)
        return false;
    AssemblyMap& table = *ProjectAssemblies;
    CRegisterIndex::CIndex* index = OpenRegisterIndex;
    // Comes before both searches below: assemblies already in the table may have changed since the
    // last call and still stand under their old hash.
    if (index != nullptr)
        index->Sync(table);

    // An assembly handed in again while the table holds it stays the table's alone: it is its
    // own registered equal, and deleting it here would leave the table pointing at nothing.
    std::optional<std::uint16_t> own;
    if (index != nullptr) {
        if (const auto found = index->entries.find(pAssembly.get()); found != index->entries.end())
            own = found->second.nKey;
    } else {
        for (const auto& [nKey, pRegistered] : table)
            if (pRegistered.get() == pAssembly.get()) {
                own = nKey;
                break;
            }
    }
    if (own) {
        CVoAssembly* registered = pAssembly.release();
        // Done whatever bRebuildFound says, since the caller may have changed this very assembly
        // before handing it in.
        registered->BuildSymbols();
        nID = *own;
        return true;
    }

    std::optional<std::uint16_t> equal;
    if (index != nullptr) {
        equal = index->FindEqual(table, *pAssembly);
    } else {
        for (const auto& [nKey, pRegistered] : table)
            if (pRegistered != nullptr && pAssembly->IsEqual(*pRegistered)) {
                equal = nKey;
                break;
            }
    }
    if (equal) {
        // The assembly handed in is deleted on return, and the caller goes on with the registered
        // one. bRebuildFound has that one's drawing composed again.
        if (bRebuildFound)
            table.at(*equal)->BuildSymbols();
        nID = *equal;
        return true;
    }

    // The keys come in ascending order: the first gap is the lowest free ID.
    std::int32_t free = 0;
    if (index != nullptr) {
        free = index->nFree;
    } else {
        for (const auto& entry : table) {
            if (entry.first != free)
                break;
            ++free;
        }
    }
    // Keys have 16 bits, so 0 to 65535 can be given out. A free ID of 65536 means the table is
    // full: the assembly is dropped and nID stays -1.
    if (free > std::numeric_limits<std::uint16_t>::max())
        return false;

    // Kept because pAssembly is empty after the move into the table, while the assembly itself
    // stays where it is in memory.
    CVoAssembly* entered = pAssembly.get();
    entered->m_nID = free;
    table[static_cast<std::uint16_t>(free)] = std::move(pAssembly);
    MarkDeviceTypesChanged();
    // Entered before BuildSymbols on purpose: that call may drop or set overrides, and
    // ContentsChanged queues a rehash only for assemblies the index already knows.
    if (index != nullptr)
        index->Entered(table, *entered, static_cast<std::uint16_t>(free));
    nID = free;
    entered->BuildSymbols();
    return false;
}

int CVoAssembly::FindGenericAssembly(DeviceType nDeviceType, bool bTransparent)
{
    if (ProjectAssemblies == nullptr)
        return -1;
    for (const auto& [nKey, pAssembly] : *ProjectAssemblies) {
        if (pAssembly != nullptr && pAssembly->GetDeviceType() == nDeviceType && pAssembly->IsGenericPart() &&
            pAssembly->IsTransparent() == bTransparent)
            return nKey;
    }
    return -1;
}

// Removes the project's record of this part number and returns a blank one. The removal ends the
// life of the old record, so no pointer to it may be in use, nor one that an open MainRecordPass
// remembers.
std::unique_ptr<CVoEquipment> CVoAssembly::CreateCatalogEquipment(const std::string& strPartnumber)
{
    if (ProjectPartRecords != nullptr)
        ProjectPartRecords->erase(strPartnumber);
    return std::make_unique<CVoEquipment>();
}

// Compares part numbers, in order, and overrides; the ID and the quantity do not count.
// "Partnumber" is left out because BuildSymbols writes it into registered assemblies, and a fresh
// one without it must still match.
bool CVoAssembly::IsEqual(const CVoAssembly& other) const
{
    if (GetMainPartnumber() != other.GetMainPartnumber())
        return false;
    if (m_arrPartnumbers != other.m_arrPartnumbers)
        return false;
    const auto containsAll = [](const PropertyMap& from, const PropertyMap& in) {
        for (const auto& [strKey, strValue] : from) {
            if (strKey == kPartnumberKey)
                continue;
            const auto it = in.find(strKey);
            if (it == in.end() || it->second != strValue)
                return false;
        }
        return true;
    };
    // Both directions are needed: Width=10 is contained in Width=10, Height=5, but not the other
    // way round, so those two differ.
    return containsAll(other.m_mapProperties, m_mapProperties) && containsAll(m_mapProperties, other.m_mapProperties);
}

// Joins the main part's description with those of its auxiliary contacts; other additives are
// passed over. The result becomes an override and so hides the record's own text. With no contacts
// it normally equals that text, and DropOverridesOfMainRecord then removes it again.
void CVoAssembly::UpdateCombinedDescription()
{
    if (!IsPanelDevice())
        return;
    std::string description;
    for (std::size_t i = 0; i < m_arrPartnumbers.size(); ++i) {
        const CVoEquipment* record = FindPartRecord(m_arrPartnumbers[i]);
        if (record == nullptr)
            continue;
        if (i == 0)
            description = record->GetDescription() + " ";
        else if (record->GetDeviceType() == DEVTYPE_AUXILIARY_CONTACT)
            description += " + " + record->GetDescription();
    }
    SetProperty(Key::Description, TrimRight(description));
}

std::string CVoAssembly::GetSortKey() const
{
    const DeviceType type = GetDeviceType();
    // Four digits with leading zeros make text order agree with number order: type 12 gives "0012"
    // and sorts before "0100". A panel device of that type with only an actuator gives "0012:C".
    std::string key = Format("%04ld", type);
    if (IsPanelDeviceType(type)) {
        if (!GetProperty(Key::AutomaticTripping).empty())
            key += ":A";
        if (!GetProperty(Key::ResidualCurrentProtection).empty())
            key += ":B";
        if (!GetProperty(Key::Actuator).empty())
            key += ":C";
    }
    if (type == DEVTYPE_CONSUMER)
        key += GetMainPartnumber();
    return key;
}

// Brings equal assemblies to one form: an override that repeats the main record adds nothing, yet
// would make IsEqual tell two alike assemblies apart. The remembered prefix needs no reset, as the
// record gives the same value once the override is gone.
void CVoAssembly::DropOverridesOfMainRecord()
{
    const CVoEquipment* mainRecord = GetMainRecord();
    if (mainRecord == nullptr)
        return;
    ContentsChanged();
    for (auto it = m_mapProperties.begin(); it != m_mapProperties.end();) {
        if (it->second == mainRecord->GetProperty(it->first))
            it = m_mapProperties.erase(it);
        else
            ++it;
    }
}

// Composes the drawing stored under the assembly's symbol key and brings overrides and record part
// numbers into line on the way. Run it again after a change of parts or properties, since
// GetSymbol only reads what was stored last.
void CVoAssembly::BuildSymbols()
{
    using ElementArray = CVoSldSymbolRules::ElementArray;

    const std::string symbolKey = GetSymbolKey();
    // The old drawing has to go first: the try_emplace at the end does not replace an existing
    // entry, and the early returns below would otherwise leave an outdated one behind.
    RemoveCachedSymbol(symbolKey);
    for (const std::string& partnumber : m_arrPartnumbers)
        RemoveCachedSymbol(Format("%s-%s", "Zoduv", partnumber.c_str()));

    CVoEquipment* mainRecord = GetMainRecord();
    DropOverridesOfMainRecord();

    const DeviceType type = GetDeviceType();
    // Installation devices other than DEVTYPE_OUTPUT get no drawing under the assembly's key, so
    // GetSymbol returns null for them.
    if (IsInstallationDeviceType(type) && type != DEVTYPE_OUTPUT)
        return;

    const std::string mainPartnumber = GetMainPartnumber();
    // Cabinet parts have no drawing here either. Their records still get the part number they are
    // filed under, which AddGridRows reads back from them.
    if (IsCabinetPartType(type)) {
        if (mainRecord != nullptr) {
            SetProperty(kPartnumberKey, mainPartnumber);
            mainRecord->SetPartnumber(mainPartnumber);
            for (std::size_t i = 1; i < m_arrPartnumbers.size(); ++i) {
                if (CVoEquipment* record = FindPartRecord(m_arrPartnumbers[i]))
                    record->SetPartnumber(m_arrPartnumbers[i]);
            }
        }
        return;
    }

    auto symbol = std::make_unique<CVoDataCollection>();

    if (mainRecord != nullptr) {
        SetProperty(kPartnumberKey, mainPartnumber);
        mainRecord->SetPartnumber(mainPartnumber);

        // Works on a copy, with the overrides laid over the record, so the rules see the values
        // the assembly really has and the record stays as it is.
        PropertyMap mapSymbolProperties = mainRecord->GetPropertyMap();
        for (const auto& [strKey, strValue] : m_mapProperties)
            mapSymbolProperties[strKey] = strValue;

        for (const std::string& partnumber : m_arrPartnumbers) {
            CVoEquipment* record = FindPartRecord(partnumber);
            if (record == nullptr)
                continue;
            record->SetPartnumber(partnumber);
            if (record->GetDeviceType() != DEVTYPE_AUXILIARY_CONTACT)
                continue;
            if (record->IsResidualCurrentDevice()) {
                // The protection goes only into the copy the rules are matched against, while the
                // class and sensitivity below become overrides of the assembly. With several such
                // contacts, the last one in the list decides.
                mapSymbolProperties[Key::ResidualCurrentProtection] =
                    record->GetProperty(Key::ResidualCurrentProtection);
                SetProperty(Key::ResidualCurrentProtectionClass,
                            record->GetProperty(Key::ResidualCurrentProtectionClass));
                SetProperty(Key::ResidualCurrentProtectionSensitivity,
                            record->GetProperty(Key::ResidualCurrentProtectionSensitivity));
            } else {
                // A mere mark for the rules: two auxiliary contacts still give "1".
                mapSymbolProperties["AuxiliaryContacts"] = "1";
            }
        }

        ElementArray arrElements;
        // The rules are chosen by the device type in the main record and refined by the merged
        // properties. If they resolve nothing, no pole symbol is added either.
        if (SymbolRules.ResolveSymbols(mainRecord->GetProperty(Key::DeviceType), mapSymbolProperties, arrElements)) {
            const auto itPoles = mapSymbolProperties.find(Key::NumberOfPoles);
            if (itPoles != mapSymbolProperties.end()) {
                std::string poleTag = PoleSymbolTag(itPoles->second);
                if (!poleTag.empty() && type != DEVTYPE_TERMINAL) {
                    auto pole = std::make_unique<CVoSldSymbolElement>();
                    pole->SetTag(std::move(poleTag));
                    // Appended after the elements of the rules, so the same loop below copies it
                    // in last. A NumberOfPoles of "3P" adds the tag "S00002-3P"; terminals get
                    // none.
                    arrElements.push_back(std::move(pole));
                }
            }
            for (const auto& element : arrElements) {
                const CVoDataCollection* cached = FindCachedSymbol(element->GetTag());
                // A tag without a cached drawing is left out and the rest of the symbol is still
                // built.
                if (cached == nullptr)
                    continue;
                symbol->CopyFrom(*cached);
                if (element->GetOffsetX() != 0 || element->GetOffsetY() != 0)
                    symbol->Offset(SaturatingMultiply(element->GetOffsetX(), kUnitsPerMm),
                                   SaturatingMultiply(element->GetOffsetY(), kUnitsPerMm));
            }
        }
    }

    // Additives of one direction are lined up one after another from the symbol's origin.
    static constexpr std::array<std::string_view, 4> kDirections{"North", "South", "East", "West"};
    // One running position for each direction, all starting at the origin and kept across the
    // additives, so the second part's elements continue where the first part's ended.
    std::array<CPoint, kDirections.size()> arrRunningOffsets{};
    for (std::size_t i = 1; i < m_arrPartnumbers.size(); ++i) {
        const CVoEquipment* record = FindPartRecord(m_arrPartnumbers[i]);
        if (record == nullptr)
            continue;
        ElementArray arrElements;
        // Additives are matched on their own record alone; the overrides belong to the main part
        // and are not applied.
        SymbolRules.ResolveSymbols(record->GetProperty(Key::DeviceType), record->GetPropertyMap(), arrElements);
        for (const auto& element : arrElements) {
            const CVoDataCollection* cached = FindCachedSymbol(element->GetTag());
            if (cached == nullptr)
                continue;
            // The cached drawing is shared by the assemblies that use the tag, so a private copy
            // is moved instead.
            CVoDataCollection copy;
            copy.CopyFrom(*cached);
            for (std::size_t direction = 0; direction < kDirections.size(); ++direction) {
                if (element->GetDirection() != kDirections[direction])
                    continue;
                CPoint& running = arrRunningOffsets[direction];
                // Moved first, advanced after: an element's offset is the step to the next one,
                // not its own shift. Two "North" elements with a vertical offset of 5 land at 0
                // and 5000, and a third would start at 10000. An element with none of the four
                // directions stays at the origin.
                copy.Offset(running.x, running.y);
                running.Offset(SaturatingMultiply(element->GetOffsetX(), kUnitsPerMm),
                               SaturatingMultiply(element->GetOffsetY(), kUnitsPerMm));
                break;
            }
            symbol->CopyFrom(copy);
        }
    }

    // Stored even when nothing was drawn, for example without a main record, so GetSymbol then
    // returns an empty drawing rather than null.
    SymbolMap.try_emplace(symbolKey, std::move(symbol));
}

std::unique_ptr<CVoDataCollection> CVoAssembly::GetSymbol() const
{
    const auto it = SymbolMap.find(GetSymbolKey());
    if (it == SymbolMap.end() || it->second == nullptr)
        return nullptr;
    // The caller gets a copy it may move or change without touching the cached drawing.
    return it->second->Clone();
}

void CVoAssembly::AddGridRows(CVoGridRowList& grid, TreeType nTreeType)
{
    const DeviceType type = GetDeviceType();
    switch (nTreeType) {
    case TREE_CIRCUIT:
    case TREE_CABINET:
        // Depends on the order of the DeviceType values: types after
        // DEVTYPE_ORPHAN_PANEL_ACCESSORY are not listed in these two trees, nor are assemblies
        // with a quantity below 1.
        if (m_nQuantity < 1 || type > DEVTYPE_ORPHAN_PANEL_ACCESSORY)
            return;
        break;
    case TREE_INSTALLATION:
        if (m_nQuantity < 1)
            return;
        switch (type) {
        case DEVTYPE_PANEL:
        case DEVTYPE_OUTPUT:
        case DEVTYPE_REFERENCE:
        case DEVTYPE_CONNECTION_POINT:
        case DEVTYPE_ROOM:
        case DEVTYPE_CATEGORY:
        case DEVTYPE_GRAPHIC:
            return;
        default:
            break;
        }
        if (type == DEVTYPE_CABLE && IsTransparent())
            return;
        break;
    // Other trees filter nothing here, so unused assemblies are listed as well.
    default:
        break;
    }

    CVoEquipment* mainRecord = GetMainRecord();
    // An assembly whose main part has no record gets no row at all, even if its additives are
    // known.
    if (mainRecord == nullptr)
        return;

    const auto fillPartRow = [](CVoGridRow& row, CVoEquipment& record) {
        row.SetText(0, record.GetDescription());
        row.SetText(1, record.GetPartnumber());
        row.SetText(2, ::GetDeviceTypeDisplayName(record.GetProperty(Key::DeviceType)));
        row.SetObject(&record);
    };

    auto newRow = std::make_unique<CVoGridRow>();
    newRow->SetImage(kGridImageAssembly);
    newRow->SetText(0, GetDescription());
    newRow->SetText(3, Format("%ld", m_nQuantity));
    newRow->SetObject(this);
    // The grid owns the row, and the returned pointer is used to hang the part rows below it.
    CVoGridRow* assemblyRow = grid.AddRow(std::move(newRow));

    auto mainRow = std::make_unique<CVoGridRow>();
    mainRow->SetImage(kGridImageMainPart);
    fillPartRow(*mainRow, *mainRecord);
    assemblyRow->AddChild(std::move(mainRow));

    for (std::size_t i = 1; i < m_arrPartnumbers.size(); ++i) {
        auto partRow = std::make_unique<CVoGridRow>();
        partRow->SetImage(kGridImageAdditive);
        // An additive without a record still gets its row, with the image but no text, so the
        // number of child rows equals the number of parts.
        if (CVoEquipment* pRecord = FindPartRecord(m_arrPartnumbers[i]))
            fillPartRow(*partRow, *pRecord);
        assemblyRow->AddChild(std::move(partRow));
    }
}

// Takes the override first and the main record second, like FindProperty, but adds no row when
// neither has the property. A property that exists with an empty value is still shown.
void CVoAssembly::AddPropertyRow(CVoBaseProp& group, const std::string& strKey)
{
    std::string value;
    const auto it = m_mapProperties.find(strKey);
    if (it != m_mapProperties.end()) {
        value = it->second;
    } else {
        const CVoEquipment* record = GetMainRecord();
        if (record == nullptr || !record->HasProperty(strKey))
            return;
        value = record->GetProperty(strKey);
    }
    // Only the text shown is translated; the row keeps the original property key.
    if (strKey == Key::DeviceType)
        value = ::GetDeviceTypeDisplayName(value);
    group.AddSubItem(MakeRow(this, GetPropertyDisplayName(strKey), std::move(value), strKey));
}

void CVoAssembly::FillPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    auto general = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_GENERAL));
    auto logical = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_LOGICAL));
    auto physical = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_PHYSICAL));
    auto additional = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_ADDITIONAL));
    auto miscellaneous = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS));
    const auto addRows = [this](CVoBaseProp& group, std::initializer_list<PropertyKey> keys) {
        // The order of the keys in the lists is the order of the rows. Naming a key costs nothing
        // for assemblies without it, as AddPropertyRow skips it.
        for (const PropertyKey& key : keys)
            AddPropertyRow(group, key);
    };

    general->AddSubItem(MakeRow(this, LoadResString(IDS_OBJECT_CAPTION), LoadResString(IDS_OBJECT_ASSEMBLY), "Object"));
    addRows(*general, {Key::Partnumber, Key::EANnumber, Key::Description, Key::DeviceType, Key::DeviceGroup,
                       Key::Manufacturer, Key::Family, Key::Price, Key::DiscountGroup, Key::Prefix});
    addRows(*logical, {Key::NumberOfPoles,
                       Key::RatedCurrent,
                       Key::TimeCurrentTripping,
                       Key::RatedVoltage,
                       Key::BreakingCapacity,
                       Key::Actuator,
                       Key::AutomaticTripping,
                       Key::ResidualCurrentProtection,
                       Key::ResidualCurrentProtectionClass,
                       Key::ResidualCurrentProtectionSensitivity,
                       Key::ChannelType,
                       Key::CableType,
                       Key::CableCode,
                       Key::NumberOfCores,
                       Key::SizeOfCores,
                       Key::IncludeEarthCore,
                       Key::Material,
                       Key::NumberOfPairs,
                       Key::SizeOfConcentricCore,
                       Key::AdditiveAsCores,
                       Key::MaterialColor,
                       Key::Density,
                       Key::RequiredPartnumbers,
                       Key::Groupable,
                       "GenericPart",
                       Key::VirtualPart,
                       Key::AdditiveGroupIDs,
                       Key::Image});
    addRows(*physical, {Key::Fixation,
                        Key::Position,
                        Key::CabinetType,
                        Key::FrontPlateType,
                        Key::ImplementationType,
                        Key::MaximumEquipments,
                        Key::FrontplateDefault,
                        Key::Length,
                        Key::Width,
                        Key::Height,
                        Key::Depth,
                        Key::NumberOfCutOuts,
                        Key::InnerWidth,
                        Key::InnerHeight,
                        Key::InnerDepth,
                        Key::InnerOffsetX,
                        Key::InnerOffsetY,
                        Key::InnerOffsetZ,
                        "FrontPlateFixX",
                        "FrontPlateFixY",
                        "FrontPlateFixZ",
                        Key::InnerWidth1,
                        Key::InnerHeight1,
                        Key::InnerDepth1,
                        Key::InnerOffsetX1,
                        Key::InnerOffsetY1,
                        Key::InnerOffsetZ1,
                        Key::InnerWidth2,
                        Key::InnerHeight2,
                        Key::InnerDepth2,
                        Key::InnerOffsetX2,
                        Key::InnerOffsetY2,
                        Key::InnerOffsetZ2,
                        Key::InnerWidth3,
                        Key::InnerHeight3,
                        Key::InnerDepth3,
                        Key::InnerOffsetX3,
                        Key::InnerOffsetY3,
                        Key::InnerOffsetZ3,
                        Key::BackPlateOffsetX,
                        Key::BackPlateOffsetY,
                        Key::BackPlateOffsetX1,
                        Key::BackPlateOffsetY1,
                        Key::BackPlateOffsetX2,
                        Key::BackPlateOffsetY2,
                        Key::BackPlateOffsetX3,
                        Key::BackPlateOffsetY3,
                        Key::AdditionalOffsetX,
                        Key::AdditionalOffsetY,
                        Key::HorizontalPosition});

    // Overrides the catalog does not know are still shown, under their own names.
    for (const auto& [strKey, strValue] : m_mapProperties) {
        // A key the catalog knows is not shown here, so it appears only if one of the three lists
        // above names it.
        if (!IsKnownCatalogKey(strKey))
            miscellaneous->AddSubItem(MakeRow(this, strKey, strValue, strKey));
    }

    // Lists all part numbers in order, the main one included, whether or not they have a record.
    for (const std::string& partnumber : m_arrPartnumbers)
        additional->AddSubItem(MakeRow(this, LoadResString(IDS_ADDITIONAL_CAPTION), partnumber, "-1"));

    // Handed over last, because the moves leave the group pointers empty; the order here is the
    // order of the groups in the list.
    list.AddProperty(std::move(general));
    list.AddProperty(std::move(logical));
    list.AddProperty(std::move(physical));
    list.AddProperty(std::move(additional));
    list.AddProperty(std::move(miscellaneous));
}

CVoAssembly* CVoAssembly::Find(int nAssemblyID)
{
    // The range is checked before the cast to 16 bits: 65536 would turn into 0 and -1, Register's
    // mark for failure, into 65535, and either could find a wrong assembly. The table keeps
    // ownership of what is returned.
    if (ProjectAssemblies == nullptr || nAssemblyID < 0 || nAssemblyID > 0xFFFF)
        return nullptr;
    const auto it = ProjectAssemblies->find(static_cast<std::uint16_t>(nAssemblyID));
    return it != ProjectAssemblies->end() ? it->second.get() : nullptr;
}
