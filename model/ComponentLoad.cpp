/*
 * Keeps a component's load values, and two layout flags, as text properties: poles, currents,
 * power loss and the concurrency factor. The getters parse the stored text at each call, and the
 * numeric setters write it with fixed decimals, so a value reads back rounded. The Update methods
 * renew stored values: the loaded poles from the component's own pole text, the rest from its
 * assembly and part record. Reading triggers no update, so a getter gives the result of the last
 * write until the matching Update method runs.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "drawing/Formatting.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "platform/Text.h"

namespace {

// This is both the key of the component's own rating and the stem of the derating keys:
// "OperatingRatedCurrent40" holds the rating at 40.
constexpr const char* kOperatingRatedCurrent = "OperatingRatedCurrent";

// Every occurrence of the word removed, blanks trimmed: the temperature of a derating key.
std::string TableTemperatureText(std::string strKey)
{
    const std::string strWord = kOperatingRatedCurrent;
    // The search resumes at the same position because the erase moves the rest of the text there.
    // The bare key leaves an empty text, which the caller skips.
    for (std::size_t pos = strKey.find(strWord); pos != std::string::npos; pos = strKey.find(strWord, pos))
        strKey.erase(pos, strWord.size());
    return Trim(strKey);
}

// The assembly's value of the key (its override, else the main part record's), written over
// the component's own when it is not empty.
void TakeOverFromAssembly(CVoComponent& component, const CVoAssembly& assembly, const std::string& strKey)
{
    const std::string strValue = assembly.GetProperty(strKey);
    if (!strValue.empty())
        component.SetProperty(strKey, FormatFloat2(static_cast<float>(AtoF(strValue))));
}

}

int CVoComponent::GetNumberOfPoles() const { return GetInteger("NumberOfPoles"); }

// Counts neutral and earth as poles: "3P+N" gives 3 + 1 = 4, and "3P+N+PE" gives 5.
int CVoComponent::GetPoleCount() const
{
    const std::string strPoles = GetProperty("NumberOfPoles");
    int nCount = AtoI(strPoles);
    if (strPoles.find('N') != std::string::npos)
        ++nCount;
    if (strPoles.find("PE") != std::string::npos)
        ++nCount;
    return nCount;
}

void CVoComponent::UpdateNumberOfLoadedPoles()
{
    const std::string strPoles = GetProperty("NumberOfPoles");
    int nLoaded = AtoI(strPoles);
    // The neutral counts as loaded for these two exact texts, giving 2; "3P+N" stays at 3.
    if (strPoles == "1N" || strPoles == "1P+N")
        ++nLoaded;
    SetProperty("NumberOfLoadedPoles", Format("%ld", nLoaded));
}

int CVoComponent::GetNumberOfLoadedPoles() const { return GetInteger("NumberOfLoadedPoles"); }
int CVoComponent::GetRatedCurrent() const { return GetInteger("RatedCurrent"); }
int CVoComponent::GetRatedVoltage() const { return GetInteger("RatedVoltage"); }

double CVoComponent::GetOperatingRatedCurrent() const { return AtoF(GetProperty(kOperatingRatedCurrent)); }

void CVoComponent::SetOperatingRatedCurrent(double dCurrent)
{
    SetProperty(kOperatingRatedCurrent, Format("%.2f", dCurrent));
}

// An entry at the whole temperature wins, otherwise the two nearest table points are interpolated.
// Without an assembly or a part record the stored rating stays as it was.
void CVoComponent::UpdateOperatingRatedCurrent(float fTemperature)
{
    const CVoAssembly* pAssembly = GetAssembly();
    if (pAssembly == nullptr)
        return;

    const double dTemperature = fTemperature;
    // The cast cuts off the decimals, so 35.7 looks for the key ending in 35.
    const std::int32_t nTemperature = static_cast<std::int32_t>(fTemperature);
    const std::string strExact = pAssembly->GetProperty(Format("%s%ld", kOperatingRatedCurrent, nTemperature));
    if (!strExact.empty()) {
        SetProperty(kOperatingRatedCurrent, FormatFloat2(static_cast<float>(AtoF(strExact))));
        return;
    }

    const CVoEquipment* pRecord = FindPartRecord(GetMainPartnumber());
    if (pRecord == nullptr)
        return;

    // The nearest table temperatures on either side; their keys are kept so that a temperature
    // written with decimals or blanks is read back under its own key.
    double dLower = dTemperature;
    double dUpper = dTemperature;
    std::string strLowerKey;
    std::string strUpperKey;
    for (const auto& [strKey, strValue] : pRecord->GetPropertyMap()) {
        if (strKey.find(kOperatingRatedCurrent) == std::string::npos)
            continue;
        const std::string strTemperature = TableTemperatureText(strKey);
        if (strTemperature.empty())
            continue;
        const double x = AtoF(strTemperature);
        // An empty key means that no point was found yet on that side, since both bounds start at
        // the temperature itself. The strict comparisons keep the two bounds apart, so the later
        // division is not by zero.
        if (x < dTemperature && (strLowerKey.empty() || x > dLower)) {
            dLower = x;
            strLowerKey = strKey;
        } else if (x > dTemperature && (strUpperKey.empty() || x < dUpper)) {
            dUpper = x;
            strUpperKey = strKey;
        }
    }

    // Outside the table the device has no rating; the record keeps only its real table points.
    if (strLowerKey.empty() || strUpperKey.empty()) {
        SetProperty(kOperatingRatedCurrent, "0.00");
        return;
    }

    // The key was built from the truncated temperature, so the table is read there too.
    const double dAt = std::clamp(static_cast<double>(nTemperature), dLower, dUpper);
    // The keys come from the part record, but the currents are read through the assembly so that
    // its overrides count.
    const double dLowerCurrent = AtoF(pAssembly->GetProperty(strLowerKey));
    const double dUpperCurrent = AtoF(pAssembly->GetProperty(strUpperKey));
    // With 20 A at 30 and 18 A at 40, a temperature of 35.7 is read at 35: 20 + (18 - 20) * 5 / 10
    // = 19.00.
    const double dCurrent = dLowerCurrent + (dUpperCurrent - dLowerCurrent) * (dAt - dLower) / (dUpper - dLower);
    SetProperty(kOperatingRatedCurrent, Format("%.2f", dCurrent));
}

double CVoComponent::GetPolePowerLoss() const { return AtoF(GetProperty("PolePowerLoss")); }

void CVoComponent::UpdatePolePowerLoss()
{
    if (const CVoAssembly* pAssembly = GetAssembly())
        TakeOverFromAssembly(*this, *pAssembly, "PolePowerLoss");
}

double CVoComponent::GetPowerLoss() const { return AtoF(GetProperty("PowerLoss")); }

void CVoComponent::UpdatePowerLoss()
{
    if (const CVoAssembly* pAssembly = GetAssembly())
        TakeOverFromAssembly(*this, *pAssembly, "PowerLoss");
}

double CVoComponent::GetOperatingCurrent() const { return AtoF(GetProperty("OperatingCurrent")); }
void CVoComponent::SetOperatingCurrent(double dCurrent) { SetProperty("OperatingCurrent", Format("%.2f", dCurrent)); }

float CVoComponent::GetPowerLossTotal() const { return static_cast<float>(AtoF(GetProperty("PowerLossTotal"))); }
void CVoComponent::SetPowerLossTotal(double dPowerLoss) { SetProperty("PowerLossTotal", Format("%.2f", dPowerLoss)); }

float CVoComponent::GetConcurrencyFactor() const
{
    return static_cast<float>(AtoF(GetProperty("ConcurrencyFactor")));
}

// Three decimals keep a factor such as 0.667, which two would turn into 0.67.
void CVoComponent::SetConcurrencyFactor(double dFactor) { SetProperty("ConcurrencyFactor", Format("%.3f", dFactor)); }

void CVoComponent::SetMounted(const std::string& strMounted) { SetProperty("Mounted", strMounted); }

void CVoComponent::SetPageBreak(bool bPageBreak)
{
    // Off is the absence of the key, not a stored "Off".
    if (bPageBreak)
        SetProperty("PageBreak", "On");
    else
        RemoveProperty("PageBreak");
}

bool CVoComponent::IsPageBreak() const { return GetFlag("PageBreak"); }

void CVoComponent::SetForceNewRail(bool bForceNewRail)
{
    if (bForceNewRail)
        SetProperty("ForceNewRail", "On");
    else
        RemoveProperty("ForceNewRail");
}

bool CVoComponent::IsForceNewRail() const { return GetFlag("ForceNewRail"); }
