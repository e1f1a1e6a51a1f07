// CVoComponent members: electrical values (power, current, voltage, cos phi).
#include <cmath>
#include <string>

#include "model/Component.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

namespace {

// Only a supply of exactly this voltage is three-phase.
constexpr double kThreePhaseVoltage = 400.0;

// The current from the stored power and voltage, so from values already rounded to two
// decimals. A power factor of 0 or below at three-phase would divide by zero or give a current
// against the power's sign; it takes the zero guard like a missing power or voltage.
void DeriveCurrent(CVoComponent& component)
{
    const double power = component.GetPower();
    const double voltage = component.GetVoltage();
    double current = 0.0;
    if (power != 0.0 && voltage != 0.0) {
        if (voltage == kThreePhaseVoltage) {
            const double factor = component.GetCosinePhi();
            if (factor > 0.0)
                current = power / (voltage * factor * std::sqrt(3.0));
        } else {
            current = power / voltage;
        }
    }
    component.SetProperty(Key::Current, Format("%.2fA", current));
}

}  // namespace

double CVoComponent::GetPower() const { return AtoF(GetProperty(Key::Power)); }

double CVoComponent::GetCurrent() const { return AtoF(GetProperty(Key::Current)); }

double CVoComponent::GetVoltage() const { return AtoF(GetProperty(Key::Voltage)); }

double CVoComponent::GetCosinePhi()
{
    if (!HasOwnProperty(Key::CosinePi))
        SetProperty(Key::CosinePi, "1.00");
    return AtoF(GetProperty(Key::CosinePi));
}

void CVoComponent::SetPower(double dPower)
{
    SetProperty(Key::Power, Format("%.2fW", dPower));
    DeriveCurrent(*this);
}

void CVoComponent::SetVoltage(double dVoltage)
{
    SetProperty(Key::Voltage, Format("%.2fV", dVoltage));
    DeriveCurrent(*this);
}

void CVoComponent::SetCosinePhi(double dCosinePhi)
{
    SetProperty(Key::CosinePi, Format("%.2f", dCosinePhi));
    SetPower(GetPower());
}

void CVoComponent::SetCurrent(double dCurrent)
{
    SetProperty(Key::Current, Format("%.2fA", dCurrent));
    const double voltage = GetVoltage();
    double power = GetCurrent() * voltage;
    if (voltage == kThreePhaseVoltage)
        power = GetCurrent() * (voltage * GetCosinePhi()) * std::sqrt(3.0);
    SetProperty(Key::Power, Format("%.2fW", power));
}
