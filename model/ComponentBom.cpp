// CVoComponent and CVoAssembly members: bill-of-materials entries.
#include <memory>
#include <string>
#include <utility>

#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/ComponentCables.h"
#include "model/Equipment.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

namespace {

// Only these two kinds are counted by running length; corners, tees and the other channel pieces
// count as one piece in ChannelQuantity.
bool IsStraightChannel(DeviceType type)
{
    return type == DEVTYPE_CHANNEL_HORIZONTAL || type == DEVTYPE_CHANNEL_VERTICAL;
}

// The kinds both folds count: consumers, channel pieces, cables, wall ducts and panels.
bool IsCountedKind(DeviceType type)
{
    return type == DEVTYPE_CONSUMER || IsChannelPieceType(type) || type == DEVTYPE_CABLE ||
           type == DEVTYPE_BUILDING_WALL_DUCT || type == DEVTYPE_PANEL;
}

// A count of the component's assembly; 0 without one.
int CountOfAssembly(const CVoComponent& component, int (CVoAssembly::*count)() const)
{
    const CVoAssembly* assembly = component.GetAssembly();
    return assembly ? (assembly->*count)() : 0;
}

// Quantities live as texts with three decimals, and merging reads the text back before adding, so
// each sum is rounded to a thousandth: adding 0.0004 to "1.000" leaves "1.000".
std::string FormatQuantity(double dQuantity) { return Format("%.3f", dQuantity); }

// A straight channel counts its running length in metres, one width added at each end when
// channels are extended; every other piece counts one.
double ChannelQuantity(const CVoComponent& component, bool bExtendChannels)
{
    const DeviceType type = component.GetDeviceType();
    if (!IsStraightChannel(type))
        return 1.0;
    // A vertical channel runs along its height and a horizontal one along its length, so the
    // measured key depends on the kind.
    const PropertyKey key = type == DEVTYPE_CHANNEL_VERTICAL ? Key::Height : Key::Length;
    double metres = AtoF(component.GetProperty(key)) / 1000.0;
    // The width is added once per end: a 2500 mm channel of width 60 mm gives 2.5 + 0.12 = 2.62 m.
    if (bExtendChannels)
        metres += 2.0 * AtoF(component.GetProperty(Key::Width)) / 1000.0;
    return metres;
}

// Segment i of n in metres; the additional length goes half to the first and half to the last
// segment, all of it to a single one.
double SegmentQuantity(const CVoComponent& cable, int nSegment, int nCount, double dAdditional)
{
    double metres = AtoF(cable.GetProperty(Key::Length + std::to_string(nSegment))) / 1000.0;
    // With 1000 mm extra, segments of 4000, 6000 and 2000 mm count 4.5, 6.0 and 2.5 m. The halves
    // always add up to the whole, because with two or more segments the first and the last are
    // different ones.
    if (dAdditional != 0.0) {
        const double extra = dAdditional / 1000.0;
        if (nCount == 1)
            metres += extra;
        else if (nSegment == 1 || nSegment == nCount)
            metres += extra / 2.0;
    }
    return metres;
}

// Both folds take their count from here, so the capped number is also the one SegmentQuantity
// treats as last and gives the second half of the additional length. A count of zero or less
// yields no segments at all.
int SegmentCount(const CVoComponent& cable) { return std::min(cable.GetNumberOfSegments(), kMaxCableSegments); }

// The equipment entry of the part number: found, or made from the project's record; -1 when the
// project has no record of it.
int EquipmentEntryNumber(const std::string& strPartnumber, PartRecordMap& mapEquipments)
{
    const auto it = mapEquipments.find(strPartnumber);
    // The quantity of an equipment entry holds its number in this map, not a count of pieces. An
    // entry stored as null answers -1 like a missing record.
    if (it != mapEquipments.end())
        return it->second ? it->second->GetQuantity() : -1;
    const CVoEquipment* record = FindPartRecord(strPartnumber);
    if (record == nullptr)
        return -1;
    // The entry is a new record with just these five values, so the numbering below never touches
    // the project's own record.
    auto entry = std::make_unique<CVoEquipment>();
    for (const PropertyKey& key : {Key::Description, Key::DeviceType, Key::DeviceGroup, Key::Image, Key::Partnumber})
        entry->SetProperty(key, record->GetProperty(key));
    // The number is the map's size before the insertion, so in an empty map the first part gets 0,
    // the next 1. Taking the size after the emplace would shift every number by one.
    const int number = static_cast<int>(mapEquipments.size());
    entry->SetQuantity(number);
    mapEquipments.emplace(strPartnumber, std::move(entry));
    return number;
}

// The value goes into the entry's assembly and, followed by a blank, into its key.
void AddKeyedValue(const std::string& strKey, const std::string& strValue, CVoAssembly& assembly,
                   std::string& strEntryKey)
{
    // Being in the key as well as in the assembly, the value separates entries: objects that
    // differ in it are not counted together.
    assembly.SetProperty(strKey, strValue);
    strEntryKey += strValue + " ";
}

// A column with both flags false is taken in every export; a set flag makes it depend on the
// matching general setting.
struct WorkbookColumn {
    PropertyKey key;
    bool tarvoOnly;
    bool pageRoomOnly;
};

// The line key is built by walking this table in order, so each added column can split lines that
// were counted as one before, and each removed column can join them.
constexpr WorkbookColumn kWorkbookColumns[] = {
    {Key::DeviceType, false, false},     {Key::Manufacturer, false, false},   {Key::Partnumbers, false, false},
    {Key::MountingMode, false, false},   {Key::Placement, false, false},      {Key::Construction, false, false},
    {Key::Comment, false, false},        {Key::ChannelType, false, false},    {Key::CableType, false, false},
    {Key::CableCode, false, false},      {Key::Density, true, false},         {Key::MaterialColor, true, false},
    {Key::MaterialSurface, true, false}, {Key::FixationHeight, false, false}, {Key::Category, false, false},
    {Key::CategoryName, false, false},   {"PageNameID", false, true},         {Key::PageName, false, true},
    {"RoomNameID", false, true},         {Key::RoomName, false, true},        {Key::Length, false, false},
    {Key::Width, false, false},          {Key::Height, false, false},         {Key::HoleType, false, false},
    {Key::HoleShape, false, false},
};

bool IsSizeColumn(const std::string& strKey)
{
    return strKey == Key::Length || strKey == Key::Width || strKey == Key::Height;
}

// The value of a workbook column for a whole object, or false when the object skips it.
bool WorkbookValue(const CVoComponent& component, const std::string& strKey, std::string& strValue)
{
    const DeviceType type = component.GetDeviceType();
    // The height enters as the text GetCableLengthClass returns, so objects whose heights give the
    // same text can share a line. This is tested before the kinds, and so applies to all of them.
    if (strKey == Key::FixationHeight) {
        strValue = GetCableLengthClass(component.GetProperty(strKey));
        return true;
    }
    // Consumers leave out their sizes, so equal ones drawn at different sizes still fall into one
    // line.
    if (type == DEVTYPE_CONSUMER && IsSizeColumn(strKey))
        return false;
    // The running dimension of a straight channel is already its quantity. In the key it would
    // give each different length a line of its own instead of adding the metres up.
    if (type == DEVTYPE_CHANNEL_VERTICAL && strKey == Key::Height)
        return false;
    if (type == DEVTYPE_CHANNEL_HORIZONTAL && strKey == Key::Length)
        return false;
    const bool corner = type == DEVTYPE_CHANNEL_INNER_CORNER || type == DEVTYPE_CHANNEL_OUTER_CORNER;
    // A corner lists half of its stored width and length: "100.00mm" becomes "50.00mm".
    if (corner && (strKey == Key::Width || strKey == Key::Length)) {
        strValue = Format("%.2fmm", AtoF(component.GetProperty(strKey)) / 2.0);
        return true;
    }
    if (type == DEVTYPE_CHANNEL_TEE && (strKey == Key::Width || strKey == Key::Length)) {
        strValue = Format("%.2fmm", AtoF(component.GetProperty(Key::Length)) * 0.33333334);
        return true;
    }
    strValue = component.GetProperty(strKey);
    return true;
}

bool IsCableSegmentColumn(const std::string& strKey)
{
    return strKey == Key::MountingMode || strKey == Key::Placement || strKey == Key::Construction ||
           IsSizeColumn(strKey);
}

std::string CableSegmentValue(const CVoComponent& cable, const std::string& strKey, int nSegment)
{
    const std::string suffix = std::to_string(nSegment);
    // The segment's height is read under the suffixed key, such as "FixationHeight2" for segment
    // 2, and then goes through the same classing as that of a whole object.
    if (strKey == Key::FixationHeight)
        return GetCableLengthClass(cable.GetProperty(strKey + suffix));
    if (IsCableSegmentColumn(strKey))
        return cable.GetProperty(strKey + suffix);
    // The remaining columns, such as manufacturer or cable type, belong to the cable as a whole
    // and repeat for each segment.
    return cable.GetProperty(strKey);
}

void AddWorkbookColumn(const std::string& strKey, const std::string& strValue, CVoAssembly& assembly,
                       std::string& strLineKey)
{
    assembly.SetProperty(strKey, strValue);
    // Each value is enclosed in its own marks, so an empty one still leaves a trace: "A" followed
    // by an empty value gives "#A###".
    strLineKey += "#" + strValue + "#";
}

}  // namespace

std::string CleanUpEntryKey(const std::string& strKey)
{
    std::string text = strKey;
    // One pass over pairs can leave new pairs, as four blanks become two, so the replacement
    // repeats until no pair is found. Each pass shortens the text, which ends the loop.
    for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  "))
        text = ReplaceAll(text, "  ", " ");
    return Trim(text);
}

void AddWorkbookLine(const std::string& strKey, double dQuantity, std::unique_ptr<CVoAssembly> pAssembly,
                     WorkbookLineMap& mapLines)
{
    // Search and storage both use the cleaned key; a raw key that differs only in blanks would
    // otherwise open a second line.
    const std::string key = CleanUpEntryKey(strKey);
    const auto it = mapLines.find(key);
    // A key stored with a null line counts as absent and is filled by the assignment at the end.
    if (it != mapLines.end() && it->second) {
        // Only the quantity of the stored line changes; its other values stay those of the first
        // object, and the assembly passed in is destroyed on return.
        it->second->SetProperty("Quantity", FormatQuantity(AtoF(it->second->GetProperty("Quantity")) + dQuantity));
        return;
    }
    // The ID is the number of lines before this one is inserted, so it has to be read before the
    // map is indexed with the new key.
    pAssembly->SetID(static_cast<std::int32_t>(mapLines.size()));
    pAssembly->SetProperty("Quantity", FormatQuantity(dQuantity));
    mapLines[key] = std::move(pAssembly);
}

void CVoComponent::SetCategory(long nCategoryID) { SetProperty(Key::Category, Format("%ld", nCategoryID)); }

bool CVoComponent::IsInstallationDevice() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsInstallationDevice();
}

// The order of the questions decides: an object that answers to more than one gets the first class
// that fits, panel device before cabinet part before installation device.
DeviceClass CVoComponent::GetDeviceClass() const
{
    if (IsPanelDevice())
        return DEVCLASS_PANEL_DEVICE;
    if (IsCabinetPart())
        return DEVCLASS_CABINET_PART;
    if (IsInstallationDevice())
        return DEVCLASS_INSTALLATION_DEVICE;
    return DEVCLASS_NONE;
}

bool CVoComponent::IsUserDefinedPart() const { return GetFlag("UserDefinedPart"); }

int CVoComponent::CountConsumerParts() const { return CountOfAssembly(*this, &CVoAssembly::CountConsumerParts); }

int CVoComponent::CountOutletPoints() const { return CountOfAssembly(*this, &CVoAssembly::CountOutletPoints); }

int CVoComponent::CountSocketOutlets() const { return CountOfAssembly(*this, &CVoAssembly::CountSocketOutlets); }

int CVoComponent::CountLuminaires() const { return CountOfAssembly(*this, &CVoAssembly::CountLuminaires); }

int CVoComponent::CountSwitches() const { return CountOfAssembly(*this, &CVoAssembly::CountSwitches); }

bool CVoComponent::HasGenericPart() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->HasGenericPart();
}

void CVoComponent::UpdatePartnumbers(std::map<const CVoAssembly*, std::string>* pJoined)
{
    // The old text goes first, so that an object that is generic, has no assembly or has no
    // counting part ends without an own value instead of keeping an outdated one.
    RemoveProperty(Key::Partnumbers);
    const CVoAssembly* assembly = GetAssembly();
    if (IsGenericPart() || assembly == nullptr)
        return;
    std::map<const CVoAssembly*, std::string> own;
    std::map<const CVoAssembly*, std::string>& texts = pJoined != nullptr ? *pJoined : own;
    // A newly inserted text is empty and is built once. An empty result stays in the map too, so
    // an assembly without counting parts is not walked again. The key is the assembly's address,
    // so a shared map holds good only while the assemblies and their parts stay unchanged.
    const auto [it, added] = texts.try_emplace(assembly);
    std::string& joined = it->second;
    if (added) {
        for (const std::string& partnumber : assembly->GetPartnumbers()) {
            const CVoEquipment* record = FindPartRecord(partnumber);
            if (record == nullptr || !record->IsPhysicalPart())
                continue;
            // The separator goes in front of every number but the first one accepted, so skipped
            // parts leave no stray commas.
            if (!joined.empty())
                joined += ",";
            joined += partnumber;
        }
    }
    if (!joined.empty())
        SetProperty(Key::Partnumbers, joined);
}

bool CVoComponent::AddToBomEntries(PartRecordMap& mapEquipments, BomAssemblyMap& mapEntries, BomRowArray& arrRows,
                                   double dAdditionalCableLength, bool bExtendChannels)
{
    // Grouping can give the object another assembly, so it must run before the type and the
    // assembly are read. It also runs for objects that are then turned down.
    UpdateGroupedAssembly();
    const DeviceType type = GetDeviceType();
    const CVoAssembly* assembly = GetAssembly();
    if (!IsInstallationDevice() || !IsCountedKind(type) || assembly == nullptr)
        return false;

    // The entry is built apart from the project's assembly, and its part list holds the equipment
    // entry numbers as texts, such as "0" or "3", in place of part numbers. Parts without a record
    // are left out.
    auto entry = std::make_unique<CVoAssembly>();
    for (const std::string& partnumber : assembly->GetPartnumbers()) {
        const int number = EquipmentEntryNumber(partnumber, mapEquipments);
        if (number >= 0)
            entry->AddPartnumber(Format("%ld", static_cast<long>(number)));
    }
    std::string key = assembly->GetDescription() + " ";
    // The description is carried by the key instead, which each row later shows as its own
    // description.
    for (const auto& [name, value] : assembly->GetPropertyMap()) {
        if (name != "Grouped" && name != Key::Description && name != Key::Partnumber)
            entry->SetProperty(name, value);
    }

    if (type == DEVTYPE_CABLE) {
        // The loop overwrites the cable's fixation height for each segment, so the value is kept
        // here and put back after the last one.
        const std::string height = GetProperty(Key::FixationHeight);
        const int count = SegmentCount(*this);
        for (int segment = 1; segment <= count; ++segment) {
            const std::string suffix = std::to_string(segment);
            std::string segmentKey = key;
            // Each segment fills its own copy; otherwise the values of one would show up in the
            // entry of another.
            std::unique_ptr<CVoAssembly> copy = entry->Clone();
            // The value is read under the suffixed key, such as "Placement2", but stored under the
            // plain one, so a segment's entry reads like that of any other object.
            for (const PropertyKey& name : {Key::MountingMode, Key::Placement, Key::Construction})
                AddKeyedValue(name, GetProperty(name + suffix), *copy, segmentKey);
            AddKeyedValue(Key::Comment, GetProperty(Key::Comment), *copy, segmentKey);
            // AddBomEntry copies the object's fixation height into the row, so the segment's
            // height has to stand there before the call.
            SetProperty(Key::FixationHeight, GetProperty(Key::FixationHeight + suffix));
            AddBomEntry(segmentKey, GetDeviceName() + "-" + suffix,
                        SegmentQuantity(*this, segment, count, dAdditionalCableLength), std::move(copy), mapEntries,
                        arrRows);
        }
        SetProperty(Key::FixationHeight, height);
        // The segments are the cable's whole count: the entry made for the cable itself goes.
        return true;
    }

    double quantity = 1.0;
    // A wall duct is told apart by construction and comment alone; its mounting mode and placement
    // take no part in the key.
    if (type == DEVTYPE_BUILDING_WALL_DUCT) {
        for (const PropertyKey& name : {Key::Construction, Key::Comment})
            AddKeyedValue(name, GetProperty(name), *entry, key);
    } else {
        for (const PropertyKey& name : {Key::MountingMode, Key::Placement, Key::Construction, Key::Comment})
            AddKeyedValue(name, GetProperty(name), *entry, key);
        if (IsChannelPieceType(type))
            quantity = ChannelQuantity(*this, bExtendChannels);
    }
    AddBomEntry(key, GetDeviceName(), quantity, std::move(entry), mapEntries, arrRows);
    return true;
}

void CVoComponent::AddBomEntry(const std::string& strKey, const std::string& strRowName, double dQuantity,
                               std::unique_ptr<CVoAssembly> pAssembly, BomAssemblyMap& mapEntries, BomRowArray& arrRows)
{
    const std::string key = CleanUpEntryKey(strKey);
    const std::string quantity = FormatQuantity(dQuantity);
    std::int32_t id = 0;
    // As in AddWorkbookLine, a key stored with a null entry is treated as new.
    const auto it = mapEntries.find(key);
    if (it != mapEntries.end() && it->second) {
        CVoAssembly& existing = *it->second;
        existing.SetProperty("Quantity", FormatQuantity(AtoF(existing.GetProperty("Quantity")) + dQuantity));
        id = existing.GetID();
    } else {
        id = static_cast<std::int32_t>(mapEntries.size());
        pAssembly->SetID(id);
        pAssembly->SetProperty("Quantity", quantity);
        mapEntries[key] = std::move(pAssembly);
    }

    // Each call adds a row, whether the entry is new or not: two equal devices give one entry of
    // "2.000" and two rows of "1.000".
    auto row = std::make_unique<CVoComponent>();
    row->SetProperty(Key::DeviceName, strRowName);
    // These are resolved values written as the row's own, since the row cannot reach them through
    // the object's assembly.
    for (const PropertyKey& name :
         {Key::Category, Key::CategoryName, Key::DeviceType, Key::FixationHeight, Key::Manufacturer})
        row->SetProperty(name, GetProperty(name));
    row->SetProperty(Key::Description, key);
    row->SetProperty("Quantity", quantity);
    // This ID names an entry of mapEntries, not an assembly of the project, so GetAssembly on a
    // row would look in the wrong table.
    row->SetAssemblyID(id);
    arrRows.push_back(std::move(row));
}

// In contrast to AddToBomEntries, this fold only reads the object: it neither regroups it nor
// writes to its fixation height, and it does not ask whether it is an installation device.
void CVoComponent::BuildWorkbookLines(WorkbookLineMap& mapLines, double dAdditionalCableLength, bool bExtendChannels)
{
    const DeviceType type = GetDeviceType();
    if (!IsCountedKind(type))
        return;

    auto line = std::make_unique<CVoAssembly>();
    std::string key = GetListDescription();
    line->SetProperty(Key::Description, key);
    key += "#";
    // The price is the sum over the parts that have a record and is part of the key, so a changed
    // price opens another line. Prices of 12.50 and 3.00 add "#15.50#"; without an assembly or
    // records the text is "0.00". Generic objects get no price at all.
    if (!IsGenericPart()) {
        double price = 0.0;
        if (const CVoAssembly* assembly = GetAssembly()) {
            for (const std::string& partnumber : assembly->GetPartnumbers()) {
                if (const CVoEquipment* record = FindPartRecord(partnumber))
                    price += AtoF(record->GetProperty(Key::Price));
            }
        }
        const std::string text = Format("%.2f", price);
        line->SetProperty(Key::Price, text);
        key += "#" + text + "#";
    }

    // The settings are read once, so that all segments of a cable are keyed by the same columns.
    const bool tarvo = IsGeneralTarvoMode();
    const bool pageRoom = IsGeneralIncludePageRoomCategory();
    const auto taken = [&](const WorkbookColumn& column) {
        return (!column.tarvoOnly || tarvo) && (!column.pageRoomOnly || pageRoom);
    };

    if (type == DEVTYPE_CABLE) {
        const int count = SegmentCount(*this);
        for (int segment = 1; segment <= count; ++segment) {
            // The description and price are common to the segments; the copy keeps the columns of
            // each apart.
            std::unique_ptr<CVoAssembly> copy = line->Clone();
            std::string segmentKey = key;
            for (const WorkbookColumn& column : kWorkbookColumns) {
                if (taken(column))
                    AddWorkbookColumn(column.key, CableSegmentValue(*this, column.key, segment), *copy, segmentKey);
            }
            AddWorkbookLine(segmentKey, SegmentQuantity(*this, segment, count, dAdditionalCableLength), std::move(copy),
                            mapLines);
        }
        return;
    }

    // A skipped column sets no property and adds no marks to the key, unlike an empty value, which
    // adds "##".
    for (const WorkbookColumn& column : kWorkbookColumns) {
        std::string value;
        if (taken(column) && WorkbookValue(*this, column.key, value))
            AddWorkbookColumn(column.key, value, *line, key);
    }
    // Corners and tees pass through ChannelQuantity too and come back as 1, so only straight
    // channels yield metres here.
    const double quantity = IsChannelPieceType(type) ? ChannelQuantity(*this, bExtendChannels) : 1.0;
    AddWorkbookLine(key, quantity, std::move(line), mapLines);
}
