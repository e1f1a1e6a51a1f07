#include "model/DeviceNames.h"

#include <limits>

#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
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

} // namespace

std::int32_t NextDeviceNumberAfter(std::int32_t n) noexcept
{
    return n == std::numeric_limits<std::int32_t>::max() ? n : n + 1;
}

std::string GetPrefix(const CVoComponent& component)
{
    return component.GetProperty("Prefix");
}

std::string GetFamily(const CVoComponent& component)
{
    return component.GetProperty("Family");
}

void ResetDeviceName(CVoComponent& component, bool bFunctionLocation)
{
    const std::string strPrefix = GetPrefix(component);
    if (bFunctionLocation && component.IsNameableDevice())
        component.SetDeviceName("-" + strPrefix + "?");
    else
        component.SetDeviceName(strPrefix + "?");
}

void SetDeviceNameDash(CVoComponent& component, bool bAdd)
{
    const std::string strName = component.GetDeviceName();
    std::string strNew = strName;
    if (bAdd) {
        if (!component.IsNameableDevice())
            return;
        if (!strNew.empty() && strNew[0] != '-')
            strNew.insert(0, "-");
    } else if (!strNew.empty() && strNew[0] == '-') {
        strNew[0] = ' ';
        strNew = TrimLeft(strNew);
    }
    if (strNew != strName)
        component.SetDeviceName(strNew);
}

std::string GetFullDeviceName(const CVoComponent& component)
{
    if (!IsGeneralFunctionLocationMode() || !component.IsNameableDevice())
        return component.GetDeviceName();
    const std::string strFull = component.GetProperty("Function") + " " + component.GetProperty("Location") + " " +
                                component.GetDeviceName();
    return TrimLeft(HalveDoubleBlanks(strFull));
}

void NumberDeviceName(CVoComponent& component, bool bAutomatic, bool bIncremental)
{
    if (component.GetDeviceType() == DEVTYPE_CATEGORY)
        return;
    std::string strPrefix = GetPrefix(component);
    const std::string strName = TrimLeft(component.GetDeviceName());

    if (!bAutomatic) {
        if (strName.empty())
            component.SetDeviceName(strPrefix + "?");
        return;
    }
    if (!bIncremental || strName.empty()) {
        component.SetDeviceName(strPrefix + "?");
        return;
    }
    if (strName.find('?') != std::string::npos)
        return;

    if (strPrefix.empty())
        strPrefix = "N";
    const std::string strNumbered = WithoutLeadingDash(strName);
    if (strNumbered.compare(0, strPrefix.size(), strPrefix) != 0)
        return;
    const std::int32_t nInUse = AtoI(RemoveAll(strNumbered, strPrefix));
    auto it = NextDeviceNumbers.find(strPrefix);
    if (it == NextDeviceNumbers.end())
        NextDeviceNumbers.emplace(strPrefix, NextDeviceNumberAfter(nInUse));
    else if (it->second <= nInUse)
        it->second = NextDeviceNumberAfter(nInUse);
}

CPoint GetOffsetOfTags(const CVoComponent& component)
{
    CPoint offset(0, 0);
    if (!ParsePointMm(component.GetProperty("OffsetOfTags"), offset))
        return CPoint(0, 0);
    return offset;
}

bool IsExcludeTags(const CVoComponent& component)
{
    return EqualsNoCase(component.GetProperty("ExcludeTags"), "On");
}
