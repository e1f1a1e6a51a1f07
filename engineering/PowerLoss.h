#pragma once

#include <string>
#include <vector>

// The combined current of per-phase currents: an unbalance (largest minus smallest) above 0 is
// appended as one more value, then the root of the sum of squares over the original count. The
// array is changed; an empty one gives 0.
float CalcPhaseRmsCurrent(std::vector<float>& arrCurrents);

// Ohms per kilometre of a conductor of that exact cross-section (mm²); empty for any other.
std::string LookupConductorResistance(float fCrossSection, bool bFlexible);
