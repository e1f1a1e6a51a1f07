// CVoComponent members: grouped assemblies.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

namespace {

// The first part's description and a blank, then each later part of the given kind joined as
// the text before and after it say.
std::string DescribeParts(const CVoAssembly& assembly, DeviceType nJoinedType, const char* pszBefore,
                          const char* pszAfter)
{
    std::string d;
    const CStringArray& partnumbers = assembly.GetPartnumbers();
    for (std::size_t i = 0; i < partnumbers.size(); ++i) {
        const CVoEquipment* record = FindPartRecord(partnumbers[i]);
        // A part number without a record is passed over. If that is the first one, the text has no
        // leading description, because the test below goes by position and not by the first record
        // found.
        if (record == nullptr)
            continue;
        if (i == 0)
            d = record->GetDescription() + " ";
        else if (record->GetDeviceType() == nJoinedType)
            d += pszBefore + record->GetDescription() + pszAfter;
    }
    return d;
}

// Turns each run of blanks into one and trims both ends. The search starts over after each erased
// blank, so a run of three shrinks to two and then to one. A text of blanks alone gives an empty
// string.
std::string CleanUpDescription(std::string d)
{
    for (std::size_t pos = d.find("  "); pos != std::string::npos; pos = d.find("  "))
        d.erase(pos, 1);
    const std::size_t first = d.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return d.substr(first, d.find_last_not_of(' ') - first + 1);
}

// These kinds are grouped whether generic or not. Panel devices are not listed, as
// UpdateGroupedAssembly takes them only when they are generic.
bool IsGroupedKind(DeviceType nType)
{
    return nType == DEVTYPE_CONSUMER || IsChannelPieceType(nType) || nType == DEVTYPE_CABLE ||
           nType == DEVTYPE_BUILDING_WALL_DUCT || nType == DEVTYPE_PANEL;
}

std::uint64_t ConsultedBit(const std::string& strKey)
{
    // The low six bits of the first character pick the bit: 'W' is 87, and 87 & 63 gives bit 23.
    // Characters 64 apart share a bit, so a set bit only means that a key may be there, while a
    // clear one proves that none is. An empty key takes bit 0.
    return strKey.empty() ? 1 : std::uint64_t{1} << (static_cast<unsigned char>(strKey.front()) & 63U);
}

// What the walk reads of the own keys, in one look over them: the own "GenericPart" and a bit
// for the first character of each key (ConsultedBit).
struct OwnKeys {
    explicit OwnKeys(const PropertyMap& own)
    {
        static const std::string kGeneric = "GenericPart";
        for (const auto& [strKey, strValue] : own) {
            nFirstCharacters |= ConsultedBit(strKey);
            if (strKey == kGeneric)
                pGeneric = &strValue;
        }
    }

    // Points into the own map, so it holds only until that entry is removed. UpdateGroupedAssembly
    // reads it before it moves any value.
    const std::string* pGeneric = nullptr;
    std::uint64_t nFirstCharacters = 0;
};

// Whether the own map holds any of the outcome's keys, in one walk over it; none can when no own
// key starts as one of them.
bool OwnsAnyConsulted(const PropertyMap& own, const OwnKeys& keys, const GroupingWalk::Outcome& outcome)
{
    if ((outcome.nFirstCharacters & keys.nFirstCharacters) == 0)
        return false;
    for (const auto& [strKey, strValue] : own) {
        // The bit spares most keys the search. The binary search relies on the consulted keys
        // being sorted, which is done before an outcome is stored.
        if ((outcome.nFirstCharacters & ConsultedBit(strKey)) != 0 &&
            std::binary_search(outcome.consulted.begin(), outcome.consulted.end(), strKey))
            return true;
    }
    return false;
}

// IsGenericPart, with the assembly's answer kept by the walk.
bool IsGenericInWalk(const CVoComponent& object, const OwnKeys& keys, GroupingWalk& walk)
{
    static const std::string kKey = "GenericPart";
    // An own value decides alone: any text other than "On" makes the object not generic, even when
    // its assembly says "On".
    if (keys.pGeneric != nullptr)
        return EqualsNoCase(*keys.pGeneric, "On");
    const auto known = walk.genericAssemblies.find(object.GetAssemblyID());
    if (known != walk.genericAssemblies.end())
        return known->second;
    // A free ID is not kept: the walk may enter a new assembly under it.
    const CVoAssembly* assembly = object.GetAssembly();
    if (assembly == nullptr)
        return false;
    const bool generic = EqualsNoCase(assembly->FindProperty(kKey).value_or(std::string_view()), "On");
    walk.genericAssemblies.emplace(object.GetAssemblyID(), generic);
    return generic;
}

}  // namespace

void CVoComponent::MoveOverrideToAssembly(const std::string& strKey, CVoAssembly& assembly)
{
    // Without an own value the assembly keeps what it has. Otherwise the value must be read before
    // it is removed from the object.
    if (!HasOwnProperty(strKey))
        return;
    assembly.SetProperty(strKey, GetProperty(strKey));
    RemoveProperty(strKey);
}

// Moves the object's own values for its kind into a clone of its assembly, builds the description
// from them, registers the clone and takes the ID that comes back. With a walk, an earlier result
// is reused where it must come out the same.
void CVoComponent::UpdateGroupedAssembly(GroupingWalk* pWalk)
{
    const DeviceType type = GetDeviceType();
    const std::optional<OwnKeys> ownKeys =
        pWalk != nullptr ? std::optional<OwnKeys>(std::in_place, m_mapProperties) : std::nullopt;
    const bool generic = pWalk != nullptr ? IsGenericInWalk(*this, *ownKeys, *pWalk) : IsGenericPart();
    const bool panelDevice = IsPanelDeviceType(type);
    if (!IsGroupedKind(type) && !(panelDevice && generic))
        return;
    const CVoAssembly* assembly = GetAssembly();
    if (assembly == nullptr)
        return;

    // The generic answer belongs in the key, since an own "GenericPart" can make two objects of
    // one assembly differ, and it decides which keys are moved. The ID is the one from before the
    // change.
    const auto key = std::make_tuple(m_nAssemblyID, type, generic);
    if (pWalk != nullptr) {
        const auto known = pWalk->outcomes.find(key);
        // An object that owns one of the consulted keys would put its own value into the clone, so
        // the stored ID does not hold for it and it takes the full path.
        if (known != pWalk->outcomes.end() && !OwnsAnyConsulted(m_mapProperties, *ownKeys, known->second)) {
            SetAssemblyID(known->second.nAssemblyID);
            return;
        }
    }
    std::vector<std::string> consulted;
    bool bMoved = false;

    // A copy of the own values, so that a table that takes no more assemblies loses nothing.
    const PropertyMap mapOwnBefore = GetPropertyMap();
    // Other objects may share the assembly, so the changes go into a clone.
    std::unique_ptr<CVoAssembly> pCopy = assembly->Clone();
    CVoAssembly& copy = *pCopy;
    copy.SetProperty("Grouped", "On");

    std::string d;
    const auto move = [&](const PropertyKey& propertyKey) {
        consulted.emplace_back(propertyKey);
        // Asked before the move, which removes the own value.
        bMoved = bMoved || HasOwnProperty(propertyKey);
        MoveOverrideToAssembly(propertyKey, copy);
    };
    // Reads from the clone, so a key has to be moved first for the object's own value to show. An
    // empty value adds just a blank, which CleanUpDescription takes out.
    const auto append = [&](const PropertyKey& propertyKey) { d += copy.GetProperty(propertyKey) + " "; };
    const auto moveAndAppend = [&](const PropertyKey& propertyKey) {
        move(propertyKey);
        append(propertyKey);
    };

    if (panelDevice) {
        // The blank after each contact keeps it apart from the manufacturer that follows.
        d = DescribeParts(copy, DEVTYPE_AUXILIARY_CONTACT, " + ", " ");
        for (const PropertyKey& propertyKey :
             {Key::NumberOfPoles, Key::RatedCurrent, Key::BreakingCapacity, Key::Manufacturer})
            move(propertyKey);
        append(Key::Manufacturer);
        append(Key::NumberOfPoles);
        if (const std::string rated = copy.GetProperty(Key::RatedCurrent); !rated.empty())
            d += rated + "A ";
        // Listed in whole thousands: 6000 gives "6kA ". The division is an integer one and drops
        // any remainder.
        if (const std::string breaking = copy.GetProperty(Key::BreakingCapacity); !breaking.empty())
            d += Format("%ld", AtoI(breaking) / 1000) + "kA ";
    } else {
        d = DescribeParts(copy, DEVTYPE_CONSUMER, " (", ") ");
        if (type == DEVTYPE_CONSUMER) {
            move(Key::Manufacturer);
            if (generic) {
                append(Key::Manufacturer);
                moveAndAppend(Key::MaterialColor);
                moveAndAppend(Key::Density);
            }
        } else if (type == DEVTYPE_PANEL) {
            for (const PropertyKey& propertyKey : {Key::Width, Key::Height, Key::Length})
                move(propertyKey);
            if (generic) {
                for (const PropertyKey& propertyKey : {Key::Manufacturer, Key::MaterialColor, Key::Density})
                    moveAndAppend(propertyKey);
            }
        } else if (type == DEVTYPE_BUILDING_WALL_DUCT) {
            for (const PropertyKey& propertyKey : {Key::Width, Key::Height, Key::Length, Key::HoleType, Key::HoleShape})
                move(propertyKey);
            if (generic) {
                append(Key::HoleType);
                append(Key::HoleShape);
                d += copy.GetProperty(Key::Length) + "/" + copy.GetProperty(Key::Width) + "/" +
                     copy.GetProperty(Key::Height) + " ";
                moveAndAppend(Key::MaterialSurface);
            }
        } else if (type == DEVTYPE_CABLE) {
            for (const PropertyKey& propertyKey :
                 {Key::Manufacturer, Key::CableType, Key::NumberOfCores, Key::IncludeEarthCore, Key::SizeOfCores,
                  Key::Material, Key::NumberOfPairs, Key::SizeOfConcentricCore})
                move(propertyKey);
            // A transparent cable still has its values moved, but its description stays that of
            // its parts.
            if (generic && !assembly->IsTransparent()) {
                append(Key::CableType);
                d += copy.GetProperty(Key::NumberOfCores) + "P ";
                // With three cores the text so far ends in "3P ", and this makes it "3P  + PE ",
                // which the clean-up turns into "3P + PE".
                if (EqualsNoCase(copy.GetProperty(Key::IncludeEarthCore), "On"))
                    d += " + PE ";
                for (const PropertyKey& propertyKey :
                     {Key::SizeOfCores, Key::Material, Key::NumberOfPairs, Key::SizeOfConcentricCore})
                    append(propertyKey);
            }
        } else {
            // Only channel pieces get here, as the branches above take the other grouped kinds.
            if (generic) {
                moveAndAppend(Key::Manufacturer);
                moveAndAppend(Key::ChannelType);
            }
            // What is not moved stays with the object: a vertical piece keeps its own Height and a
            // horizontal one its own Length, so pieces that differ only in that can share an
            // assembly.
            if (type == DEVTYPE_CHANNEL_VERTICAL) {
                move(Key::Width);
                move(Key::Length);
            } else if (type == DEVTYPE_CHANNEL_HORIZONTAL) {
                move(Key::Width);
                move(Key::Height);
            } else {
                for (const PropertyKey& propertyKey : {Key::Width, Key::Height, Key::Length})
                    move(propertyKey);
            }
            if (generic) {
                if (type == DEVTYPE_CHANNEL_VERTICAL) {
                    d += copy.GetProperty(Key::Width) + "/" + copy.GetProperty(Key::Length) + " ";
                } else if (type == DEVTYPE_CHANNEL_TEE || type == DEVTYPE_CHANNEL_OUTER_CORNER ||
                           type == DEVTYPE_CHANNEL_INNER_CORNER) {
                    // These pieces list half their width: a Width of 100 gives "50.00mm/",
                    // followed by the Height.
                    d += Format("%.2fmm/", AtoF(copy.GetProperty(Key::Width)) / 2.0);
                    append(Key::Height);
                } else {
                    d += copy.GetProperty(Key::Width) + "/" + copy.GetProperty(Key::Height) + " ";
                }
                moveAndAppend(Key::MaterialColor);
                moveAndAppend(Key::MaterialSurface);
            }
        }
    }

    copy.SetProperty(Key::Description, CleanUpDescription(d));

    // Values equal to the main part's record are dropped, so the clone holds only what differs
    // from it. Without a record everything stays. The iterator must come from erase, as the erased
    // one is no longer valid.
    if (const CVoEquipment* record = FindPartRecord(copy.GetMainPartnumber())) {
        PropertyMap& overrides = copy.GetPropertyMap();
        for (auto it = overrides.begin(); it != overrides.end();) {
            if (it->second == record->GetProperty(it->first))
                it = overrides.erase(it);
            else
                ++it;
        }
    }

    // Stays negative unless Register sets an ID. The clone is handed over here, so the reference
    // to it must not be used afterwards.
    int id = -1;
    CVoAssembly::Register(std::move(pCopy), id, pWalk == nullptr);
    if (id < 0) {
        // The moved values go back to the object, which keeps its old assembly.
        for (const auto& [strKey, strValue] : mapOwnBefore)
            SetProperty(strKey, strValue);
        return;
    }
    // Once a value has moved, the ID depends on this object's own values and is no answer for
    // others. When nothing moved, it holds for each object with the same key that owns none of the
    // consulted keys.
    if (pWalk != nullptr && !bMoved) {
        std::sort(consulted.begin(), consulted.end());
        std::uint64_t firstCharacters = 0;
        for (const std::string& strKey : consulted)
            firstCharacters |= ConsultedBit(strKey);
        pWalk->outcomes[key] = {std::move(consulted), firstCharacters, id};
    }
    SetAssemblyID(id);
}
