// CVoComponent members: the cables and links of a component.
#include "model/ComponentCables.h"

#include <cstdint>
#include <string>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

// The limits are tested in rising order, so each test needs just its upper bound: "4999.9mm" reads
// as 4999, fails the 3500 test and gets "3500mm -> 4999mm", while 5000 falls to the next class.
std::string GetCableLengthClass(const std::string& strMillimetres)
{
    const std::int32_t value = AtoI(strMillimetres);
    if (value < 0)
        return strMillimetres;
    if (value < 3500)
        return "0mm -> 3499mm";
    if (value < 5000)
        return "3500mm -> 4999mm";
    if (value < 7000)
        return "5000mm -> 6999mm";
    if (value < 10000)
        return "7000mm -> 9999mm";
    return "10000mm -> ?";
}

std::string CVoComponent::GetCableType() const { return GetProperty(Key::CableType); }
std::string CVoComponent::GetCableCode() const { return GetProperty(Key::CableCode); }

// The text takes one of three forms: the fields of a generic cable, the hole of a generic wall
// duct, or the descriptions from the part records. Without an assembly it is empty.
std::string CVoComponent::GetListDescription() const
{
    const CVoAssembly* assembly = GetAssembly();
    if (assembly == nullptr)
        return std::string();

    const DeviceType type = assembly->GetDeviceType();
    // A transparent cable, or one with a catalog part, falls through to the part descriptions at
    // the end.
    if (type == DEVTYPE_CABLE && assembly->IsGenericPart() && !assembly->IsTransparent()) {
        // Each field brings its own blank even when it is empty, so a missing value leaves two
        // blanks in a row; HalveDoubleBlanks deals with these before the text is returned.
        std::string text = assembly->GetDeviceTypeDisplayName() + " ";
        text += GetProperty(Key::CableType) + " ";
        text += GetProperty(Key::CableCode) + " ";
        text += GetProperty(Key::NumberOfCores) + "P ";
        if (EqualsNoCase(GetProperty(Key::IncludeEarthCore), "On"))
            text += " + PE ";
        for (const PropertyKey& key : {Key::SizeOfCores, Key::Material, Key::NumberOfPairs, Key::SizeOfConcentricCore})
            text += GetProperty(key) + " ";
        return HalveDoubleBlanks(text);
    }
    if (type == DEVTYPE_BUILDING_WALL_DUCT && assembly->IsGenericPart()) {
        const std::string text = assembly->GetDeviceTypeDisplayName() + " " + GetProperty(Key::HoleType) + " " +
                                 GetProperty(Key::HoleShape) + " ";
        return HalveDoubleBlanks(text);
    }

    std::string text;
    const CStringArray& partnumbers = assembly->GetPartnumbers();
    // The brackets go by the index in the part list: descriptions A, B and C give "A [B] [C]". A
    // part without a record adds nothing.
    for (std::size_t i = 0; i < partnumbers.size(); ++i) {
        const CVoEquipment* record = FindPartRecord(partnumbers[i]);
        if (record == nullptr)
            continue;
        const std::string description = record->GetProperty(Key::Description);
        text += i == 0 ? description : " [" + description + "]";
    }
    return text;
}

void CVoComponent::SetFlexibleCores(bool bFlexible) { SetFlag(Key::FlexibleCores, bFlexible); }

bool CVoComponent::IsFlexibleCores() const { return GetFlag(Key::FlexibleCores); }

int CVoComponent::GetPhaseNumber() const { return GetInteger(Key::PhaseNumber); }

void CVoComponent::SetPhaseNumber(int nPhase)
{
    // The value -1 stands for no phase and is kept as the absence of the property, not as a stored
    // number.
    if (nPhase == -1)
        RemoveProperty(Key::PhaseNumber);
    else
        SetProperty(Key::PhaseNumber, Format("%ld", nPhase));
}

std::int32_t CVoComponent::GetSourceID() const { return GetOwnObjectID(Key::SourceID); }

// This writes the ID alone; the source text has its own setter, so a caller that changes the link
// sets both.
void CVoComponent::SetSourceID(std::int32_t nID) { SetProperty(Key::SourceID, Format("%ld", nID)); }
std::string CVoComponent::GetSource() const { return GetProperty(Key::Source); }
void CVoComponent::SetSource(const std::string& strSource) { SetProperty(Key::Source, strSource); }

std::int32_t CVoComponent::GetDestinationID() const { return GetOwnObjectID("DestinationID"); }

// The key is spelled out here and in GetDestinationID, and the two must stay the same.
void CVoComponent::SetDestinationID(std::int32_t nID) { SetProperty("DestinationID", Format("%ld", nID)); }
std::string CVoComponent::GetDestination() const { return GetProperty(Key::Destination); }
void CVoComponent::SetDestination(const std::string& strDestination) { SetProperty(Key::Destination, strDestination); }
