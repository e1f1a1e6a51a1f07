// CVoPanel members: the power-loss calculation.
#include "engineering/PowerLoss.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

namespace {

// Pole counts and phase numbers come from catalog texts and files and size the phase arrays; no
// real device has more than a handful, so a damaged value cannot make a huge array.
constexpr int kMaxPhases = 64;

// The sixth cabinet drawing, the one that shows the devices for the automatic core lengths.

constexpr PropertyKey kPanelResultKeys[] = {Key::PowerLossTotal,  Key::PowerLossComponents, Key::PowerLossWires,
                                            Key::PowerLossStatus, Key::PowerLossRated,      Key::PowerLossAvailable,
                                            Key::TotalLoadPhase1, Key::TotalLoadPhase2,     Key::TotalLoadPhase3,
                                            "RatedOutputCurrent"};
// Written during a calculation and dropped again by RemovePowerLossData. The concurrency factor is
// not among them, because in manual mode it is an input that has to outlast the removal.
constexpr PropertyKey kDeviceResultKeys[] = {
    Key::PowerLoss,           Key::PowerLossTotal,        Key::PolePowerLoss,
    Key::NumberOfLoadedPoles, Key::OperatingRatedCurrent, Key::OperatingCurrent};

// A negative count becomes 0 and one of 500 becomes 64, so the result can be cast to size_t and
// used as an array size.
int CappedCount(int nCount) { return std::clamp(nCount, 0, kMaxPhases); }

// Load sharing, component losses, the output list and the cables all select their devices through
// this test, so they work on the same set. UpdateDeviceLossValues also covers the end terminals.
bool IsLoadDevice(const CVoComponent& component)
{
    return component.IsPanelDevice() && component.GetDeviceType() != DEVTYPE_END_TERMINAL;
}

const CVoNode* NodeIn(const std::map<int, CVoNode*>& index, int nID)
{
    const auto found = index.find(nID);
    return found != index.end() ? found->second : nullptr;
}

// The current on each of the device's poles from the loads it feeds: a load of as many poles on
// every one, a single-pole load on its phase, any other spread from pole to pole, which gives it
// its phase numbers.
std::vector<float> PhaseCurrentsOf(const std::vector<CVoComponent*>& arrLoads, int nPoles)
{
    // With nPoles 0 the array is empty and no branch below writes to it, since the spreading one
    // asks for at least one pole.
    std::vector<float> phases(static_cast<std::size_t>(nPoles), 0.0f);
    // Kept from load to load so that the spread goes on where the last one stopped. On three
    // poles, two single-pole loads without a phase land on phases 1 and 2, and a two-pole load
    // after them on 3 and 1.
    int next = 0;
    for (CVoComponent* load : arrLoads) {
        const int loadPoles = CappedCount(load->GetNumberOfPoles());
        const float current = static_cast<float>(load->GetOperatingRatedCurrent());
        const int phase = load->GetPhaseNumber();
        // Tested first, so a single-pole load under a single-pole device lands here whatever its
        // phase number is.
        if (loadPoles == nPoles) {
            for (float& value : phases)
                value += current;
        } else if (loadPoles == 1 && phase >= 1 && phase <= nPoles) {
            phases[static_cast<std::size_t>(phase - 1)] += current;
        } else if (nPoles > 0) {
            // A load with more poles than its feeder wraps around: three poles on two phases go to
            // 1, 2 and 1 again. The phase number is written to the load itself, and
            // CreateTemporaryCables later reads it from the source of a cable.
            for (int i = 0; i < loadPoles; ++i) {
                phases[static_cast<std::size_t>(next)] += current;
                load->SetPhaseNumber(next + 1);
                next = (next + 1) % nPoles;
            }
        }
    }
    return phases;
}

// The combined current of a cable into the target and the chain behind it: each current on its
// phase, the cable's own on every phase when its target's lies outside, and one without a phase
// on every phase.
float ChainCurrentOf(const CVoComponent& cable, const CVoComponent& target, const std::vector<CVoComponent*>& arrChain)
{
    // Large enough for the poles of the target and of the chain and for the chain's phase numbers.
    // The target's own phase number is left out, which is why it can lie outside.
    int slots = CappedCount(target.GetNumberOfPoles());
    for (const CVoComponent* member : arrChain)
        slots = std::max({slots, CappedCount(member->GetNumberOfPoles()), CappedCount(member->GetPhaseNumber())});
    // An empty slot differs from one with 0 A, because the RMS divides by the number of entries. A
    // single 10 A on phase 1 of three gives 10 A; with the two others counted as zeros it would
    // give 8.16 A.
    std::vector<std::optional<float>> phases(static_cast<std::size_t>(slots));
    const auto add = [&](int nPhase, float fCurrent, bool bEveryWhenOutside) {
        const bool inside = nPhase >= 1 && nPhase <= slots;
        if (inside && nPhase != 0) {
            phases[static_cast<std::size_t>(nPhase - 1)] =
                phases[static_cast<std::size_t>(nPhase - 1)].value_or(0.0f) + fCurrent;
            return;
        }
        // A chain member with a negative phase, or one above the cap, adds nothing. The cable
        // itself is passed with true, so its current is always counted if there is a slot at all.
        if (nPhase == 0 || bEveryWhenOutside) {
            for (auto& slot : phases)
                slot = slot.value_or(0.0f) + fCurrent;
        }
    };
    // The cable's current goes on the phase of the device it ends at, not on the phase number
    // stored in the cable.
    add(target.GetPhaseNumber(), static_cast<float>(cable.GetOperatingRatedCurrent()), true);
    for (const CVoComponent* member : arrChain)
        add(member->GetPhaseNumber(), static_cast<float>(member->GetOperatingRatedCurrent()), false);
    std::vector<float> filled;
    for (const auto& slot : phases) {
        if (slot)
            filled.push_back(*slot);
    }
    // Without any slot the list is empty and the result 0, which CombineCableCurrents takes as no
    // combined current.
    return CalcPhaseRmsCurrent(filled);
}

// A missing value or one that reads as 0 takes the default.
void DefaultLength(CVoComponent& component, const PropertyKey& key, const char* pszDefault)
{
    // The default is stored in the component itself, so it stays there after the calculation and
    // counts as its own value next time.
    if (AtoF(component.GetProperty(key)) == 0.0)
        component.SetProperty(key, pszDefault);
}

// Drops the unit: "10.00mm" becomes "10.00", the form the cable's values are kept in.
std::string Format2(const std::string& strValue) { return Format("%.2f", AtoF(strValue)); }

// The core length between the symbols of the source and the device on the length page, rounded
// to 25 mm; empty when either symbol is missing there, so the old length stays.
std::optional<std::string> MeasureCoreLength(const CVoPaper& page, int nSourceID, int nDeviceID, bool bFromParent)
{
    const CVoDataCollection* source = page.FindSymbolInstance(nSourceID);
    const CVoDataCollection* device = page.FindSymbolInstance(nDeviceID);
    if (source == nullptr || device == nullptr)
        return std::nullopt;
    const CPoint s = source->GetReferencePoint();
    const CPoint d = device->GetReferencePoint();
    // Cores run along the axes, so the horizontal and vertical distances are added rather than
    // taking the straight line.
    double distance = std::abs(static_cast<double>(s.x) - d.x) + std::abs(static_cast<double>(s.y) - d.y);
    // From the parent, the vertical way is shortened at both ends by half the source's height less
    // 10 mm. With a source 100 mm high and a device whose y is 200 mm greater, h is 40 mm and 120
    // mm remain. On equal y the vertical part is 2h, and 50 mm more are added.
    if (bFromParent) {
        const CRect bounds = source->GetBoundingRect();
        const double h = std::abs(static_cast<double>(bounds.bottom) - bounds.top) / 2.0 - 10.0 * UnitsPerMm;
        distance = std::abs(static_cast<double>(s.x) - d.x) + std::abs((s.y + h) - (d.y - h));
        if (s.y == d.y)
            distance += 50.0 * UnitsPerMm;
    }
    // Adds 50 mm to the measured way and cuts the sum to whole millimetres before rounding.
    const int mm = static_cast<int>((distance + 50.0 * UnitsPerMm) / UnitsPerMm);
    const int remainder = mm % 25;
    // Rounding up starts at a remainder of 7, not at half a step: 306 mm becomes 300, 307 mm
    // becomes 325.
    const int rounded = remainder >= 7 ? mm - remainder + 25 : mm - remainder;
    return Format("%.2fmm", static_cast<double>(rounded));
}

}  // namespace

// Root of the sum of squares over the number of phases, with the difference between largest and
// smallest phase as an extra current. 10, 10 and 10 A give 10 A; 10, 0 and 0 A give the root of
// 200 / 3, about 8.16 A. The extra current is appended to the caller's vector, so a caller that
// still needs its phases must pass a copy.
float CalcPhaseRmsCurrent(std::vector<float>& arrCurrents)
{
    // Taken before the unbalance is appended, so that the extra entry raises the sum but not the
    // divisor.
    const std::size_t count = arrCurrents.size();
    if (count == 0)
        return 0.0f;
    const auto [smallest, largest] = std::minmax_element(arrCurrents.begin(), arrCurrents.end());
    // Computed before push_back, which may invalidate both iterators.
    const float unbalance = *largest - *smallest;
    if (unbalance > 0.0f)
        arrCurrents.push_back(unbalance);
    double sum = 0.0;
    for (const float current : arrCurrents)
        sum += static_cast<double>(current) * current;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

std::string LookupConductorResistance(float fCrossSection, bool bFlexible)
{
    struct Row {
        float crossSection;
        const char* flexible;
        const char* other;
    };
    static constexpr Row kRows[] = {{1.0f, "24.00", ""},     {1.5f, "16.44", "14.52"}, {2.5f, "9.85", "8.89"},
                                    {4.0f, "6.11", "5.53"},  {6.0f, "4.07", "3.70"},   {10.0f, "2.34", "2.20"},
                                    {16.0f, "1.49", "1.38"}, {25.0f, "0.96", "0.87"}};
    for (const Row& row : kRows) {
        // An exact comparison works here because each size in the table has an exact float value,
        // and the sizes read from text are the same plain numbers.
        if (row.crossSection == fCrossSection)
            return bFlexible ? row.flexible : row.other;
    }
    // A size outside the table, a missing one included, has no resistance. SumWireLosses reads the
    // empty text as 0, so such a cable adds no loss.
    return {};
}

// A missing value or any other text than "On", in whatever case, means manual mode. Automatic mode
// computes the concurrency factors and measures the core lengths; manual mode uses the stored
// ones.
bool CVoPanel::IsPowerLossAutomatic() const
{
    return CompareNoCase(GetProperty(Key::PowerLossAutomaticMode), "On") == 0;
}

// Looks at direct children only and returns the first output. CreateTemporaryCables calls it on an
// end terminal to see one level further.
CVoNode* CVoPanel::FindOutputChild(const CVoNode* pNode) const
{
    if (pNode == nullptr)
        return nullptr;
    for (const auto& child : pNode->GetChildren()) {
        if (child->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT)
            return child.get();
    }
    return nullptr;
}

// Goes by the device type alone, so every cable in the component map counts as temporary. The map
// owns the components, so pointers to cables are invalid afterwards.
void CVoPanel::DeleteTemporaryCables()
{
    ComponentsChanged();
    std::erase_if(m_mapComponents, [](const auto& entry) { return entry.second->GetDeviceType() == DEVTYPE_CABLE; });
}

// Undoes CalcPowerLoss in the same two parts: the loss results only where power loss is available,
// but the mounting and feeder texts in any case, since they are written before that is checked.
void CVoPanel::RemovePowerLossData()
{
    if (IsPowerLossAvailable()) {
        for (const PropertyKey& key : kPanelResultKeys)
            m_mapProperties.erase(key);
        for (const auto& [id, component] : m_mapComponents) {
            if (!component->IsPanelDevice())
                continue;
            for (const PropertyKey& key : kDeviceResultKeys)
                component->RemoveProperty(key);
        }
        DeleteTemporaryCables();
    }
    for (const auto& [id, component] : m_mapComponents) {
        if (component->IsPhysicalPart()) {
            component->RemoveProperty(Key::Mounted);
            component->RemoveProperty(Key::Partnumbers);
        }
        if (component->GetDeviceType() == DEVTYPE_OUTPUT) {
            // The four values that CopyFeedersToOutputs writes.
            for (const PropertyKey& key : {Key::Function, Key::Location, Key::OutputComponent, Key::RatedCurrent})
                component->RemoveProperty(key);
        }
    }
}

// Zero removes the results, any other value calculates. The steps build on each other: device
// values, sharing of the loads, component losses, then the cables, which copy the currents the
// devices have by then, and last the total and its rating. Changing the order makes a step read
// values of the previous run or none.
void CVoPanel::CalcPowerLoss(int nFlag)
{
    if (nFlag == 0) {
        RemovePowerLossData();
        return;
    }
    // A calculation without its removal in between would otherwise add a second set of cables.
    if (IsPowerLossAvailable())
        DeleteTemporaryCables();
    // These two steps serve the part and output texts too, so they run even when power loss is not
    // available.
    MarkMountingCabinets();
    CopyFeedersToOutputs();
    if (!IsPowerLossAvailable())
        return;

    const bool automatic = IsPowerLossAutomatic();
    UpdateDeviceLossValues(automatic);
    std::vector<CVoNode*> nodes;
    m_nodeCircuitRoot.CollectChildren(nodes, true);
    ShareLoadsOnPhases(nodes, automatic);
    SumComponentLosses();
    ListRatedOutputCurrents(nodes);
    // The automatic core lengths are measured on the sixth cabinet drawing.
    if (m_arrCabinetPages.size() <= kWiringModelPage)
        RebuildCabinetDrawings();
    // Has to follow SumComponentLosses, which sets the operating current that each cable copies
    // from its device.
    CreateTemporaryCables(automatic);
    CombineCableCurrents();
    SumWireLosses();
    // Read back from the stored texts, so the total is the sum of the two rounded values as shown:
    // 12.344 and 3.344 give 15.68, not 15.69.
    const double totalLoss = AtoF(GetProperty(Key::PowerLossComponents)) + AtoF(GetProperty(Key::PowerLossWires));
    SetProperty(Key::PowerLossTotal, Format("%.2fW", totalLoss));
    RateCabinetLoss(totalLoss);
}

// The cabinet tree is indexed once: a search of it for each part would make the step grow with
// the square of the panel.
void CVoPanel::MarkMountingCabinets()
{
    const std::map<int, CVoNode*> cabinetNodes = m_nodeCabinetRoot.IndexDescendants();
    for (const auto& [id, component] : m_mapComponents) {
        if (!component->IsPhysicalPart())
            continue;
        std::string mounted;
        // The walk starts at the part's own node and stops at the nearest cabinet, so a part that
        // is itself a cabinet gets its own name. A part outside the cabinet tree gets an empty
        // name, which replaces an earlier one.
        for (const CVoNode* node = NodeIn(cabinetNodes, id); node != nullptr; node = node->GetParent()) {
            if (node->GetDeviceType(m_mapComponents) == DEVTYPE_CABINET) {
                mounted = node->GetComponent(m_mapComponents)->GetDeviceName();
                break;
            }
        }
        component->SetMounted(mounted);
        component->UpdatePartnumbers();
    }
}

void CVoPanel::CopyFeedersToOutputs()
{
    const std::map<int, CVoNode*> circuitNodes = m_nodeCircuitRoot.IndexDescendants();
    for (const auto& [id, output] : m_mapComponents) {
        if (output->GetDeviceType() != DEVTYPE_OUTPUT)
            continue;
        const CVoNode* node = NodeIn(circuitNodes, id);
        // An output without a place in the circuit tree keeps the values it has.
        if (node == nullptr || node->GetParent() == nullptr)
            continue;
        // A circuit leaves through its terminals: its label names the device that protects it and
        // that device's rating, not the clamp's; the parent itself where no such device is above.
        const CVoComponent* feeder = FindProtectiveDevice(*node);
        if (feeder == nullptr)
            feeder = node->GetParent()->GetComponent(m_mapComponents);
        // Still null when there is no protective device and the parent has no component.
        if (feeder == nullptr)
            continue;
        output->SetProperty(Key::Function, feeder->GetProperty(Key::Function));
        output->SetProperty(Key::Location, feeder->GetProperty(Key::Location));
        output->SetProperty(Key::OutputComponent, feeder->GetDeviceName());
        output->SetProperty(Key::RatedCurrent, feeder->GetProperty(Key::RatedCurrent) + "A");
    }
}

// Must run before ShareLoadsOnPhases, which reads the operating rated current as the device's
// rating and then replaces it with the current of its loads.
void CVoPanel::UpdateDeviceLossValues(bool bAutomatic)
{
    const float temperature = static_cast<float>(AtoF(GetProperty(Key::ApplicationTemperature)));
    for (const auto& [id, device] : m_mapComponents) {
        if (!device->IsPanelDevice())
            continue;
        device->UpdateNumberOfLoadedPoles();
        device->UpdateOperatingRatedCurrent(temperature);
        device->UpdatePolePowerLoss();
        device->UpdatePowerLoss();
        // Start value for automatic mode. A device without loads is skipped by the sharing, so it
        // keeps 1 unless its feeder hands it a factor.
        if (bAutomatic)
            device->SetConcurrencyFactor(1.0);
    }
}

// For each device with loads, combines their currents into its operating rated current and derives
// the factor by which the loads run at once. The order of arrNodes matters: a device's value is
// replaced here, and the same value is read again where that device is a load of another.
void CVoPanel::ShareLoadsOnPhases(const std::vector<CVoNode*>& arrNodes, bool bAutomatic)
{
    std::vector<float> phaseLoads(3, 0.0f);
    for (const CVoNode* node : arrNodes) {
        CVoComponent* device = node->GetComponent(m_mapComponents);
        if (device == nullptr || !IsLoadDevice(*device))
            continue;
        // Saved first, because SetOperatingRatedCurrent below overwrites it and the factor needs
        // both values.
        const double rating = device->GetOperatingRatedCurrent();
        std::vector<CVoComponent*> loads;
        CollectFeedingDevices(node, loads);
        if (loads.empty())
            continue;
        const int poles = CappedCount(device->GetNumberOfPoles());
        const std::vector<float> phases = PhaseCurrentsOf(loads, poles);
        const bool topLevel = node->GetParent() == &m_nodeCircuitRoot;
        // Taken only from a three-pole device, so the vector keeps the three entries that the loop
        // over the phases indexes.
        if (topLevel && poles == 3)
            phaseLoads = phases;
        // A copy, since CalcPhaseRmsCurrent may append to what it is given.
        std::vector<float> combined = phases;
        const float total = CalcPhaseRmsCurrent(combined);
        device->SetOperatingRatedCurrent(total);
        double factor = device->GetConcurrencyFactor();
        // A device rated 25 A with loads of 40 A gets 0.625; with loads of 20 A it is capped at 1.
        // A total of 0 gives 0 and avoids the division.
        if (bAutomatic)
            factor = total > 0.0f ? std::min(rating / total, 1.0) : 0.0;
        device->SetConcurrencyFactor(factor);
        for (CVoComponent* load : loads)
            load->SetConcurrencyFactor(factor);
        if (topLevel) {
            for (int i = 0; i < 3; ++i)
                SetProperty(Format("TotalLoadPhase%ld", i + 1), Format("%.2fA", factor * phaseLoads[i]));
        }
    }
}

void CVoPanel::SumComponentLosses()
{
    double componentLoss = 0.0;
    for (const auto& [id, device] : m_mapComponents) {
        if (!IsLoadDevice(*device))
            continue;
        // Uses the shared values: 40 A from the loads at a factor of 0.625 is an operating current
        // of 25 A.
        const double current = device->GetOperatingRatedCurrent() * device->GetConcurrencyFactor();
        device->SetOperatingCurrent(current);
        const int rated = device->GetRatedCurrent();
        // A device without a rated current adds only its fixed loss.
        const double ratio = rated != 0 ? device->GetOperatingCurrent() / rated : 0.0;
        // The loss of the poles grows with the square of the load. A device rated 25 A and run at
        // 20 A has a ratio of 0.8; with 2 W fixed, three loaded poles and 1.5 W a pole it loses 2
        // + 0.64 * 3 * 1.5 = 4.88 W.
        device->SetPowerLossTotal(device->GetPowerLoss() +
                                  ratio * ratio * device->GetNumberOfLoadedPoles() * device->GetPolePowerLoss());
        componentLoss += device->GetPowerLossTotal();
    }
    SetProperty(Key::PowerLossComponents, Format("%.2f", componentLoss));
}

// The devices that feed one output alone, grouped by their operating rated current.
void CVoPanel::ListRatedOutputCurrents(const std::vector<CVoNode*>& arrNodes)
{
    std::map<std::string, std::vector<std::string>> groups;
    for (const CVoNode* node : arrNodes) {
        const CVoComponent* device = node->GetComponent(m_mapComponents);
        // The output must hang directly below the device as its only child; one behind an end
        // terminal does not count.
        if (device != nullptr && IsLoadDevice(*device) && node->GetChildCount() == 1 && FindOutputChild(node))
            groups[device->GetProperty(Key::OperatingRatedCurrent)].push_back(device->GetDeviceName());
    }
    std::vector<std::string> entries;
    for (const auto& [current, names] : groups) {
        std::string entry;
        for (const std::string& name : names)
            entry += (entry.empty() ? "" : ", ") + name;
        entries.push_back(entry + ";" + current);
    }
    // The groups come ordered by the text of the current; this orders them by their first device
    // name instead. Each entry is then led by a tab, as in "\tF1, F2;10.00\tF3;16.00".
    std::sort(entries.begin(), entries.end());
    std::string ratedOutputs;
    for (const std::string& entry : entries)
        ratedOutputs += "\t" + entry;
    SetProperty("RatedOutputCurrent", ratedOutputs);
}

// Names every temporary cable after its ends and gives a cable into a device the combined current
// of the chain it feeds.
void CVoPanel::CombineCableCurrents()
{
    // Built once for all cables, after the last one has been entered, so that each trace can look
    // up the cables leaving a device.
    const CableSourceIndex cablesBySource = IndexCablesBySource();
    for (const auto& [id, cable] : m_mapComponents) {
        if (cable->GetDeviceType() != DEVTYPE_CABLE)
            continue;
        const std::string destination = cable->GetDestination();
        cable->SetDeviceName(destination.empty() ? cable->GetSource() + ";x;" : cable->GetSource() + ";" + destination);
        // Most cables end at no device (outgoing ones, the supply); they are not traced.
        const CVoComponent* target = GetComponent(cable->GetDestinationID());
        if (target == nullptr)
            continue;
        // New for each cable, so that nothing entered by an earlier trace carries over.
        std::vector<CVoComponent*> chain;
        std::set<int> visited;
        TraceCableChain(cable->GetDestinationID(), chain, cable->GetSourceID(), cablesBySource, visited);
        if (chain.empty())
            continue;
        const float combined = ChainCurrentOf(*cable, *target, chain);
        // Kept under a key of its own, because the cables still to be traced must read the
        // original operating rated currents. SumWireLosses moves it over once all are combined.
        if (combined > 0.0f)
            cable->SetProperty("OperatingRatedCurrentX", Format("%.2f", combined));
    }
}

void CVoPanel::SumWireLosses()
{
    double wireLoss = 0.0;
    for (const auto& [id, cable] : m_mapComponents) {
        if (cable->GetDeviceType() != DEVTYPE_CABLE)
            continue;
        const double combined = AtoF(cable->GetProperty("OperatingRatedCurrentX"));
        // A cable without a combined current keeps the currents it copied from its device.
        if (combined > 0.0) {
            cable->SetOperatingRatedCurrent(combined);
            cable->SetOperatingCurrent(cable->GetConcurrencyFactor() * combined);
        }
        const std::string resistance = LookupConductorResistance(
            static_cast<float>(AtoF(cable->GetProperty(Key::SizeOfCores))), cable->IsFlexibleCores());
        cable->SetProperty(Key::Resistance, resistance);
        const double current = cable->GetOperatingCurrent();
        // Current squared times cores, resistance and length. Lengths are in millimetres and the
        // loss in watts, so the resistance counts as milliohms per metre, hence the two factors of
        // 0.001. 10 A through three flexible cores of 2.5 mm² and 1000 mm lose 100 * 3 * 9.85 *
        // 0.001 = 2.955 W.
        cable->SetPowerLossTotal(current * current * AtoI(cable->GetProperty(Key::NumberOfCores)) * AtoF(resistance) *
                                 0.001 * AtoF(cable->GetProperty(Key::Length)) * 0.001);
        wireLoss += cable->GetPowerLossTotal();
    }
    SetProperty(Key::PowerLossWires, Format("%.2f", wireLoss));
}

// The first cabinet at the top of the cabinet tree rates the loss.
void CVoPanel::RateCabinetLoss(double dTotalLoss)
{
    // Stops at the first cabinet. Without one, the rated, available and status values are not
    // written.
    for (const auto& child : m_nodeCabinetRoot.GetChildren()) {
        CVoComponent* cabinet = child->GetComponent(m_mapComponents);
        if (cabinet == nullptr || cabinet->GetDeviceType() != DEVTYPE_CABINET)
            continue;
        cabinet->UpdateOperatingRatedCurrent(static_cast<float>(AtoF(GetProperty(Key::OperatingTemperature))));
        const double rated = cabinet->GetOperatingRatedCurrent();
        SetProperty(Key::PowerLossRated, Format("%.2fW", rated));
        SetProperty(Key::PowerLossAvailable, Format("%.2fW", rated - dTotalLoss));
        // With 120 W rated, a loss of 100 W leaves 20 W and is "OK"; 130 W leaves -10 W and is
        // "Failed". A loss of 0 is "Failed" as well.
        SetProperty(Key::PowerLossStatus, dTotalLoss > 0.0 && dTotalLoss <= rated ? "OK" : "Failed");
        break;
    }
}

// Gives each load device in the circuit tree a cable that feeds it, and a device that feeds no
// other one also an outgoing cable towards its output. The devices take part too: missing core
// sizes and lengths are filled in, and their sources are set anew.
void CVoPanel::CreateTemporaryCables(bool bAutomatic)
{
    const std::map<int, CVoNode*> circuitNodes = m_nodeCircuitRoot.IndexDescendants();
    // Collected before the loop, because entering cables adds to the component map.
    std::vector<std::pair<int, const CVoNode*>> devices;
    for (const auto& [id, device] : m_mapComponents) {
        const auto node = circuitNodes.find(id);
        if (IsLoadDevice(*device) && node != circuitNodes.end())
            devices.emplace_back(id, node->second);
    }
    // May be null, in which case the core lengths stay as they are.
    const CVoPaper* lengthPage = GetPage(kWiringModelPage, TREE_CABINET);
    // At most two cables a device, each under the lowest ID free when it is entered.
    const std::vector<int> freeIds = GetFreeComponentIds(2 * devices.size());
    std::size_t nextFree = 0;
    // Hands the cable over to the component map. Once the free IDs are used up, a further cable is
    // dropped.
    const auto enter = [this, &freeIds, &nextFree](std::unique_ptr<CVoComponent> cable) {
        ComponentsChanged();
        if (nextFree < freeIds.size())
            m_mapComponents[static_cast<std::uint16_t>(freeIds[nextFree++])] = std::move(cable);
    };
    for (const auto& [id, node] : devices) {
        CVoComponent& device = *GetComponent(id);
        // No assembly: the cable's values are all its own.
        auto cable = std::make_unique<CVoComponent>();
        cable->SetAssemblyID(-1);
        cable->SetProperty(Key::DeviceType, "Cable");
        cable->SetProperty(Key::VirtualPart, "On");
        cable->SetSource("");
        cable->SetDestination(device.GetDeviceName());
        cable->SetProperty(Key::NumberOfCores, Format("%ld", device.GetNumberOfLoadedPoles()));
        // Stands only when no source component is found below; otherwise the device's core length
        // replaces it.
        cable->SetProperty(Key::Length, "100.00");
        // Copied whether the device holds the value itself or gets it from elsewhere, because the
        // cable has no assembly to fall back on. An empty value is copied only if it is the
        // device's own.
        for (const PropertyKey& key : {Key::OperatingRatedCurrent, Key::OperatingCurrent, Key::NumberOfPoles,
                                       Key::ConcurrencyFactor, Key::FlexibleCores}) {
            if (device.HasOwnProperty(key) || !device.GetProperty(key).empty())
                cable->SetProperty(key, device.GetProperty(key));
        }
        const CVoNode* parent = node->GetParent();
        // A device at the top of the circuit is fed from outside: its cable gets no source, and
        // the device's own size and length apply.
        if (parent == &m_nodeCircuitRoot || parent == nullptr) {
            DefaultLength(device, Key::SizeOfCores, "10.00mm");
            DefaultLength(device, Key::LengthOfCores, "250.00mm");
            cable->SetProperty(Key::SizeOfCores, Format2(device.GetProperty(Key::SizeOfCores)));
            cable->SetProperty(Key::Length, Format2(device.GetProperty(Key::LengthOfCores)));
        } else {
            DefaultLength(device, Key::SizeOfCores, "6.00mm");
            cable->SetProperty(Key::SizeOfCores, Format2(device.GetProperty(Key::SizeOfCores)));
            // Read before the source is cleared, since the choice below may return to it.
            const int formerSource = device.GetSourceID();
            device.SetSource("");
            device.SetSourceID(-1);
            int sourceID = parent->GetID();
            // A device may be fed from a neighbour instead of the parent. The former source is
            // kept only while it is still a child of the same parent and has at least as many
            // poles; otherwise the parent feeds the device.
            for (const auto& sibling : parent->GetChildren()) {
                const CVoComponent* candidate = sibling->GetComponent(m_mapComponents);
                if (sibling->GetID() == formerSource && candidate != nullptr &&
                    candidate->GetPoleCount() >= device.GetPoleCount())
                    sourceID = formerSource;
            }
            if (const CVoComponent* source = GetComponent(sourceID)) {
                device.SetSource(source->GetDeviceName());
                device.SetSourceID(sourceID);
                // A manual length is left alone. When a symbol is missing on the page, the former
                // length is used.
                if (bAutomatic && lengthPage != nullptr) {
                    if (auto length = MeasureCoreLength(*lengthPage, sourceID, id, sourceID == parent->GetID()))
                        device.SetProperty(Key::LengthOfCores, *length);
                }
                cable->SetProperty(Key::Length, Format2(device.GetProperty(Key::LengthOfCores)));
                cable->SetSourceID(sourceID);
                cable->SetSource(source->GetDeviceName());
                // A source without a phase gives -1, not 0: ChainCurrentOf would put a chain
                // member with phase 0 on every phase.
                cable->SetPhaseNumber(source->GetPhaseNumber() > 0 ? source->GetPhaseNumber() : -1);
                // The cable has the cores its source loads, replacing the count taken from the
                // device.
                cable->SetProperty(Key::NumberOfCores, Format("%ld", source->GetNumberOfLoadedPoles()));
                cable->SetDestinationID(id);
            }
        }
        cable->SetProperty("ComponentID", Format("%ld", id));

        bool feedsDevices = false;
        CVoComponent* output = nullptr;
        // Takes the first output, directly below or one level down behind an end terminal. Any
        // other kind of child means that the device feeds further devices and gets no outgoing
        // cable.
        for (const auto& child : node->GetChildren()) {
            const DeviceType type = child->GetDeviceType(m_mapComponents);
            if (type == DEVTYPE_OUTPUT && output == nullptr)
                output = child->GetComponent(m_mapComponents);
            else if (type == DEVTYPE_END_TERMINAL && output == nullptr) {
                if (const CVoNode* inner = FindOutputChild(child.get()))
                    output = inner->GetComponent(m_mapComponents);
            } else if (type != DEVTYPE_OUTPUT && type != DEVTYPE_END_TERMINAL)
                feedsDevices = true;
        }
        std::unique_ptr<CVoComponent> outgoing;
        if (!feedsDevices) {
            // Cloned before the cable is moved into the map. The clone keeps the currents and the
            // factor; its ends, size and length are reset, and the cores return to the device's
            // own count.
            outgoing = cable->Clone();
            outgoing->SetSource(device.GetDeviceName());
            outgoing->SetSourceID(-1);
            outgoing->SetDestination("");
            outgoing->SetDestinationID(-1);
            outgoing->SetProperty(Key::SizeOfCores, "");
            outgoing->SetProperty("ComponentID", "-1");
            outgoing->SetProperty(Key::NumberOfCores, Format("%ld", device.GetNumberOfLoadedPoles()));
            outgoing->SetFlexibleCores(false);
            outgoing->SetProperty(Key::Length, "");
        }
        enter(std::move(cable));
        if (!outgoing)
            continue;
        // Without an output the cable keeps neither size nor length and so adds no loss.
        if (output != nullptr) {
            CVoComponent& target = *output;
            DefaultLength(target, Key::LengthOfCores, "250.00mm");
            // Only an output with no consumers and no size gets one by the device's rating: 1.50mm
            // below 16 A, 2.50mm from 16 A on.
            if (AtoI(target.GetProperty(Key::NumberOfConsumers)) == 0 &&
                AtoF(target.GetProperty(Key::SizeOfCores)) == 0.0)
                target.SetProperty(Key::SizeOfCores, device.GetRatedCurrent() < 16 ? "1.50mm" : "2.50mm");
            outgoing->SetProperty(Key::Length, Format2(target.GetProperty(Key::LengthOfCores)));
            outgoing->SetFlexibleCores(target.IsFlexibleCores());
            outgoing->SetProperty("ComponentID", Format("%ld", GetComponentId(&target)));
            // An output still without a size leaves the cable's empty instead of writing "0.00".
            if (AtoF(target.GetProperty(Key::SizeOfCores)) != 0.0)
                outgoing->SetProperty(Key::SizeOfCores, Format2(target.GetProperty(Key::SizeOfCores)));
        }
        enter(std::move(outgoing));
    }
}
