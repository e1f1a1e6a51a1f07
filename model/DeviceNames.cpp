#include "model/DeviceNames.h"

#include <limits>

#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/ProgramData.h"
#include "platform/Text.h"

namespace {

std::string RemoveAll(std::string text, const std::string& what)
{
    if (what.empty())
        return text;
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        result.append(text, from, at - from);
        from = at + what.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

// A name numbered in function/location mode carries the dash of the designation in front; the
// number in use is that of the name after it.
std::string WithoutLeadingDash(const std::string& name)
{
    if (name.empty() || name[0] != '-')
        return name;
    return TrimLeft(std::string_view(name).substr(1));
}

}  // namespace

std::int32_t NextDeviceNumberAfter(std::int32_t n) noexcept
{
    return n == std::numeric_limits<std::int32_t>::max() ? n : n + 1;
}

std::string GetPrefix(const CVoComponent& component)
{
    // As GetProperty reads it, the assembly's through the prefix it keeps for a count.
    const PropertyMap& own = component.GetPropertyMap();
    if (const auto it = own.find(kPrefixKey); it != own.end())
        return it->second;
    const CVoAssembly* assembly = component.GetAssembly();
    return assembly != nullptr ? assembly->GetPrefix() : std::string();
}

std::string GetFamily(const CVoComponent& component) { return component.GetProperty("Family"); }

void ResetDeviceName(CVoComponent& component, bool bFunctionLocation)
{
    const std::string prefix = GetPrefix(component);
    if (bFunctionLocation && component.IsNameableDevice())
        component.SetDeviceName("-" + prefix + "?");
    else
        component.SetDeviceName(prefix + "?");
}

void SetDeviceNameDash(CVoComponent& component, bool bAdd)
{
    const std::string name = component.GetDeviceName();
    std::string newName = name;
    if (bAdd) {
        if (!component.IsNameableDevice())
            return;
        if (!newName.empty() && newName[0] != '-')
            newName.insert(0, "-");
    } else if (!newName.empty() && newName[0] == '-') {
        newName[0] = ' ';
        newName = TrimLeft(newName);
    }
    if (newName != name)
        component.SetDeviceName(newName);
}

std::string GetFullDeviceName(const CVoComponent& component)
{
    if (!IsGeneralFunctionLocationMode() || !component.IsNameableDevice())
        return component.GetDeviceName();
    const std::string full =
        component.GetProperty("Function") + " " + component.GetProperty("Location") + " " + component.GetDeviceName();
    return TrimLeft(HalveDoubleBlanks(full));
}

void NumberDeviceName(CVoComponent& component, bool bAutomatic, bool bIncremental)
{
    if (component.GetDeviceType() == DEVTYPE_CATEGORY)
        return;
    std::string prefix = GetPrefix(component);
    // Without incremental annotation every name starts over, whatever it was; a count numbers
    // every device this way, so the name is not even read.
    if (bAutomatic && !bIncremental) {
        component.SetDeviceName(prefix + "?");
        return;
    }
    const std::string name = TrimLeft(component.GetDeviceName());

    if (!bAutomatic) {
        if (name.empty())
            component.SetDeviceName(prefix + "?");
        return;
    }
    if (name.empty()) {
        component.SetDeviceName(prefix + "?");
        return;
    }
    if (name.find('?') != std::string::npos)
        return;

    if (prefix.empty())
        prefix = "N";
    const std::string numbered = WithoutLeadingDash(name);
    if (numbered.compare(0, prefix.size(), prefix) != 0)
        return;
    const std::int32_t inUse = AtoI(RemoveAll(numbered, prefix));
    auto it = NextDeviceNumbers.find(prefix);
    if (it == NextDeviceNumbers.end())
        NextDeviceNumbers.emplace(prefix, NextDeviceNumberAfter(inUse));
    else if (it->second <= inUse)
        it->second = NextDeviceNumberAfter(inUse);
}

CPoint GetOffsetOfTags(const CVoComponent& component)
{
    CPoint offset(0, 0);
    if (!ParsePointMm(component.GetProperty("OffsetOfTags"), offset))
        return CPoint(0, 0);
    return offset;
}

bool IsExcludeTags(const CVoComponent& component) { return EqualsNoCase(component.GetProperty("ExcludeTags"), "On"); }

bool StartAnnotationRun(ComponentMap& components)
{
    NextDeviceNumbers.clear();
    const bool automatic = IsGeneralAutomaticAnnotation();
    if (automatic) {
        const bool incremental = IsGeneralIncrementalAnnotation();
        for (auto& [id, component] : components)
            NumberDeviceName(*component, true, incremental);
    }
    return automatic;
}
