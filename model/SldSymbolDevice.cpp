/*
 * Holds the symbol rules of one device: a base tag, two lists of property switches, for the base
 * and for decorations, and the additive tags. Both lists go through the same helpers for finding,
 * adding and archiving, so they follow the same rules. Switches keep the order in which they were
 * added, and a key stands once in its list.
 */
#include "model/SldSymbolDevice.h"

#include <algorithm>

#include "platform/Archive.h"

IMPLEMENT_SERIAL_CLASS(CVoSldSymbolDevice, CSerialObject, 1)

namespace {

// The pointer is to the switch itself, which the list entry owns, so it stays valid when the list
// grows but not when the switch is replaced.
CVoSldPropertySwitch* FindSwitch(SldSwitchList& switches, const std::string& strKey)
{
    auto it = std::find_if(switches.begin(), switches.end(), [&](const auto& entry) { return entry.first == strKey; });
    return it == switches.end() ? nullptr : it->second.get();
}

// Null means that the key is taken; the existing switch is left alone and not returned.
CVoSldPropertySwitch* AddSwitch(SldSwitchList& switches, const std::string& strKey)
{
    if (FindSwitch(switches, strKey) != nullptr)
        return nullptr;
    switches.emplace_back(strKey, std::make_unique<CVoSldPropertySwitch>());
    return switches.back().second.get();
}

// The archive form of a switch map. Loading reads every entry before it changes the list, so a
// failed read leaves the list as it was; a key the list holds already takes the archived switch.
void SerializeSwitches(Archive& ar, SldSwitchList& switches)
{
    if (ar.IsStoring()) {
        ar.WriteCount(switches.size());
        for (auto& [strKey, pSwitch] : switches) {
            ar.WriteString(strKey);
            ar.WriteObject(pSwitch.get());
        }
        return;
    }
    // A key and an object reference take at least three bytes.
    const std::uint32_t nCount = ar.ReadCount(3);
    // Entries gather here first, so an exception part way through drops them without touching the
    // list.
    SldSwitchList read;
    read.reserve(nCount);
    for (std::uint32_t i = 0; i < nCount; ++i) {
        std::string strKey = ar.ReadString();
        std::unique_ptr<CVoSldPropertySwitch> pSwitch = ar.ReadObject<CVoSldPropertySwitch>();
        if (!pSwitch)
            throw ArchiveException(ArchiveException::Cause::BadIndex,
                                   "a property switch of the symbol rules is an empty object reference.");
        read.emplace_back(std::move(strKey), std::move(pSwitch));
    }
    // Entries are merged in archive order. If the list holds A and the archive has A, B, B, then A
    // is replaced in its place, the first B is appended and the second B replaces it. Replacing
    // destroys the old switch, so pointers to it end here.
    for (auto& [strKey, pSwitch] : read) {
        auto it = std::find_if(switches.begin(), switches.end(),
                               [&key = strKey](const auto& entry) { return entry.first == key; });
        if (it != switches.end())
            it->second = std::move(pSwitch);
        else
            switches.emplace_back(std::move(strKey), std::move(pSwitch));
    }
}

}  // namespace

CVoSldSymbolDevice::CVoSldSymbolDevice() = default;

CVoSldSymbolDevice::~CVoSldSymbolDevice() = default;

// The order of the four fields is the archive format. Each switch list is replaced only after it
// was read whole, but a failure in the decoration switches leaves the base tag and base switches
// already loaded.
void CVoSldSymbolDevice::Serialize(Archive& ar)
{
    ar.Serialize(m_strBaseTag);
    SerializeSwitches(ar, m_arrBaseSwitches);
    SerializeSwitches(ar, m_arrDecorationSwitches);
    ar.Serialize(m_arrAdditiveTags);
}

CVoSldPropertySwitch* CVoSldSymbolDevice::FindBaseSwitch(const std::string& strKey)
{
    return FindSwitch(m_arrBaseSwitches, strKey);
}

CVoSldPropertySwitch* CVoSldSymbolDevice::FindDecorationSwitch(const std::string& strKey)
{
    return FindSwitch(m_arrDecorationSwitches, strKey);
}

CVoSldPropertySwitch* CVoSldSymbolDevice::AddBaseSwitch(const std::string& strKey)
{
    return AddSwitch(m_arrBaseSwitches, strKey);
}

CVoSldPropertySwitch* CVoSldSymbolDevice::AddDecorationSwitch(const std::string& strKey)
{
    return AddSwitch(m_arrDecorationSwitches, strKey);
}
