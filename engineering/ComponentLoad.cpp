// CVoComponent members: the device load and power-loss values.
#include <algorithm>
#include <cstdint>
#include <string>

#include "drawing/Formatting.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

namespace {

// Serves both as the property that receives the result and as the stem of the table keys, which
// append a temperature to it.
constexpr PropertyKey kOperatingRatedCurrent = Key::OperatingRatedCurrent;

// Every occurrence of the word removed, blanks trimmed: the temperature of a derating key.
std::string TableTemperatureText(std::string strKey)
{
    const std::string word = kOperatingRatedCurrent;
    // The search resumes at the same position because erase has moved the following text there.
    for (std::size_t pos = strKey.find(word); pos != std::string::npos; pos = strKey.find(word, pos))
        strKey.erase(pos, word.size());
    return Trim(strKey);
}

// The assembly's value of the key (its override, else the main part record's), written over
// the component's own when it is not empty.
void TakeOverFromAssembly(CVoComponent& component, const CVoAssembly& assembly, const std::string& strKey)
{
    const std::string value = assembly.GetProperty(strKey);
    if (!value.empty())
        component.SetProperty(strKey, FormatFloat2(static_cast<float>(AtoF(value))));
}

}  // namespace

int CVoComponent::GetNumberOfPoles() const { return GetInteger(Key::NumberOfPoles); }

// CollectSourceCandidates compares devices by this count, not by the plain integer of
// GetNumberOfPoles.
int CVoComponent::GetPoleCount() const { return PoleCountFromText(GetProperty(Key::NumberOfPoles)); }

void CVoComponent::UpdateNumberOfLoadedPoles()
{
    const std::string poles = GetProperty(Key::NumberOfPoles);
    int loaded = AtoI(poles);
    // Only these two texts add a pole: "1P+N", read as 1, is stored as 2, while "3P+N" gets no
    // addition.
    if (poles == "1N" || poles == "1P+N")
        ++loaded;
    SetProperty(Key::NumberOfLoadedPoles, Format("%ld", loaded));
}

int CVoComponent::GetNumberOfLoadedPoles() const { return GetInteger(Key::NumberOfLoadedPoles); }
int CVoComponent::GetRatedCurrent() const { return GetInteger(Key::RatedCurrent); }
int CVoComponent::GetRatedVoltage() const { return GetInteger(Key::RatedVoltage); }

double CVoComponent::GetOperatingRatedCurrent() const { return AtoF(GetProperty(kOperatingRatedCurrent)); }

void CVoComponent::SetOperatingRatedCurrent(double dCurrent)
{
    SetProperty(kOperatingRatedCurrent, Format("%.2f", dCurrent));
}

// Rates the device for a temperature: the assembly's own value for the whole degree wins,
// otherwise the current is interpolated between the two nearest table points of the main part's
// record. Without an assembly or a record the stored current stays as it was.
void CVoComponent::UpdateOperatingRatedCurrent(float fTemperature)
{
    const CVoAssembly* assembly = GetAssembly();
    if (assembly == nullptr)
        return;

    const double temperature = fTemperature;
    // The cast cuts towards zero, so 35.7 looks for the key ending in 35.
    const std::int32_t nTemperature = static_cast<std::int32_t>(fTemperature);
    const std::string exact = assembly->GetProperty(kOperatingRatedCurrent + Format("%ld", nTemperature));
    if (!exact.empty()) {
        SetProperty(kOperatingRatedCurrent, FormatFloat2(static_cast<float>(AtoF(exact))));
        return;
    }

    const CVoEquipment* record = FindPartRecord(GetMainPartnumber());
    if (record == nullptr)
        return;

    // The nearest table temperatures on either side; their keys are kept so that a temperature
    // written with decimals or blanks is read back under its own key.
    double lower = temperature;
    // Both bounds start at the temperature itself, so they mean nothing until their key is set; an
    // empty key lets the first point on that side in, however far away it is.
    double upper = temperature;
    std::string lowerKey;
    std::string upperKey;
    // The record only tells which temperatures exist. The currents are read through the assembly
    // further down, so that its overrides count.
    for (const auto& [strKey, strValue] : record->GetPropertyMap()) {
        if (strKey.find(kOperatingRatedCurrent) == std::string::npos)
            continue;
        const std::string temperatureText = TableTemperatureText(strKey);
        // The bare key holds the device's current and no temperature; read as a number it would
        // pass for a table point.
        if (temperatureText.empty())
            continue;
        const double x = AtoF(temperatureText);
        if (x < temperature && (lowerKey.empty() || x > lower)) {
            lower = x;
            lowerKey = strKey;
        } else if (x > temperature && (upperKey.empty() || x < upper)) {
            upper = x;
            upperKey = strKey;
        }
    }

    // Outside the table the device has no rating; the record keeps only its real table points.
    if (lowerKey.empty() || upperKey.empty()) {
        SetProperty(kOperatingRatedCurrent, "0.00");
        return;
    }

    // The key was built from the truncated temperature, so the table is read there too.
    const double at = std::clamp(static_cast<double>(nTemperature), lower, upper);
    const double lowerCurrent = AtoF(assembly->GetProperty(lowerKey));
    const double upperCurrent = AtoF(assembly->GetProperty(upperKey));
    // With 16 at 30 degrees and 14 at 40, a temperature of 35 gives 16 + (14 - 16) * 5 / 10 = 15,
    // stored as "15.00". The divisor cannot be zero, because the bounds were chosen strictly below
    // and strictly above the temperature.
    const double current = lowerCurrent + (upperCurrent - lowerCurrent) * (at - lower) / (upper - lower);
    SetProperty(kOperatingRatedCurrent, Format("%.2f", current));
}

double CVoComponent::GetPolePowerLoss() const { return AtoF(GetProperty(Key::PolePowerLoss)); }

void CVoComponent::UpdatePolePowerLoss()
{
    if (const CVoAssembly* assembly = GetAssembly())
        TakeOverFromAssembly(*this, *assembly, Key::PolePowerLoss);
}

double CVoComponent::GetPowerLoss() const { return AtoF(GetProperty(Key::PowerLoss)); }

// Like UpdatePolePowerLoss, this leaves the component's value alone when it has no assembly or the
// assembly's value is empty.
void CVoComponent::UpdatePowerLoss()
{
    if (const CVoAssembly* assembly = GetAssembly())
        TakeOverFromAssembly(*this, *assembly, Key::PowerLoss);
}

double CVoComponent::GetOperatingCurrent() const { return AtoF(GetProperty(Key::OperatingCurrent)); }
void CVoComponent::SetOperatingCurrent(double dCurrent)
{
    SetProperty(Key::OperatingCurrent, Format("%.2f", dCurrent));
}

float CVoComponent::GetPowerLossTotal() const { return static_cast<float>(AtoF(GetProperty(Key::PowerLossTotal))); }
void CVoComponent::SetPowerLossTotal(double dPowerLoss)
{
    SetProperty(Key::PowerLossTotal, Format("%.2f", dPowerLoss));
}

float CVoComponent::GetConcurrencyFactor() const
{
    return static_cast<float>(AtoF(GetProperty(Key::ConcurrencyFactor)));
}

void CVoComponent::SetConcurrencyFactor(double dFactor)
{
    // Three decimals, where the currents and losses take two: a factor of 0.125 is kept exactly.
    SetProperty(Key::ConcurrencyFactor, Format("%.3f", dFactor));
}

void CVoComponent::SetMounted(const std::string& strMounted) { SetProperty(Key::Mounted, strMounted); }

void CVoComponent::SetPageBreak(bool bPageBreak) { SetFlag("PageBreak", bPageBreak); }

bool CVoComponent::IsPageBreak() const { return GetFlag("PageBreak"); }

void CVoComponent::SetForceNewRail(bool bForceNewRail) { SetFlag("ForceNewRail", bForceNewRail); }

bool CVoComponent::IsForceNewRail() const { return GetFlag("ForceNewRail"); }
