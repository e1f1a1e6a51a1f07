// CVoProject members: the project's panels.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"

namespace {

// What an output feeds, summed over the objects gathered for it.
struct CRyOutputFeed {
    // Counts all nodes gathered for the output, cables included. A value above zero is what makes
    // WriteOutputFeed store totals.
    int nCount = 0;
    double dPower = 0.0;
    int nConsumers = 0;
    int nSocketOutlets = 0;
    int nLuminaires = 0;
    int nSwitches = 0;
    // Added up in 64 bits, so that many cables with three lengths apiece cannot overflow an int
    // while summing.
    std::int64_t nCableLength = 0;
    // Borrowed from the project's objects. The first cable in gathering order supplies the type,
    // code and core data of the output.
    const CVoComponent* pFirstCable = nullptr;
    // Number of consumers by assembly ID, filled only when symbol labels are on. The map order
    // makes the written list ascend by ID.
    std::map<int, int> mapConsumerAssemblies;
};

// Adds one gathered object to the sums and, for loads, references and connection points, hands the
// output's voltage down to it. The caller raises nCount itself, so device types that match no case
// here still count as connections.
void AddFedObject(CVoComponent& object, const CVoComponent& output, CRyOutputFeed& feed, bool bSymbolLabels)
{
    switch (object.GetDeviceType()) {
    case DEVTYPE_CONSUMER:
        // A consumer without an assembly adds no outlet counts, but its power is still summed
        // below.
        if (const CVoAssembly* assembly = object.GetAssembly()) {
            feed.nConsumers += assembly->CountOutletPoints();
            feed.nSocketOutlets += assembly->CountSocketOutlets();
            feed.nLuminaires += assembly->CountLuminaires();
            feed.nSwitches += assembly->CountSwitches();
        }
        object.SetVoltage(output.GetVoltage());
        feed.dPower += object.GetPower();
        if (bSymbolLabels)
            ++feed.mapConsumerAssemblies[object.GetAssemblyID()];
        break;
    // An inner panel counts as one load with its whole power. That power is up to date because
    // CollectPanelNodes lists inner panels before the panel around them.
    case DEVTYPE_PANEL:
        object.SetVoltage(output.GetVoltage());
        feed.dPower += object.GetPower();
        break;
    case DEVTYPE_CABLE:
        // A transparent cable adds no length, yet it may still become the first cable below.
        if (!object.IsTransparent())
            feed.nCableLength +=
                std::int64_t{object.GetLength()} + object.GetLengthVirtual() + object.GetLengthAdditional();
        if (feed.pFirstCable == nullptr)
            feed.pFirstCable = &object;
        break;
    // These pass the voltage on but add no power.
    case DEVTYPE_REFERENCE:
    case DEVTYPE_CONNECTION_POINT:
        object.SetVoltage(output.GetVoltage());
        break;
    default:
        break;
    }
}

// Stores the result of one output in one of three ways: totals when something is fed, the user's
// values when nothing was fed before or now, and cleared values when the last load has gone.
// nMarker is -1 for an output that had no connections before this run and -2 for one that had
// some.
void WriteOutputFeed(CVoComponent& output, int nMarker, const CRyOutputFeed& feed, bool bSymbolLabels)
{
    if (feed.nCount > 0) {
        output.SetNumberOfConnections(feed.nCount);
        output.SetPower(feed.dPower);
        output.SetProperty(Key::NumberOfConsumers, FormatLong(feed.nConsumers));
        output.SetProperty("NumberOfSocketOutlets", FormatLong(feed.nSocketOutlets));
        output.SetProperty("NumberOfLuminaires", FormatLong(feed.nLuminaires));
        output.SetProperty("NumberOfSwitches", FormatLong(feed.nSwitches));
        // Without a cable, empty strings replace what an earlier run may have stored.
        const CVoComponent* cable = feed.pFirstCable;
        output.SetProperty(Key::CableType, cable != nullptr ? cable->GetCableType() : std::string());
        output.SetProperty(Key::CableCode, cable != nullptr ? cable->GetCableCode() : std::string());
        output.SetProperty(Key::NumberOfCores,
                           cable != nullptr ? cable->GetProperty(Key::NumberOfCores) : std::string());
        output.SetProperty(Key::SizeOfCores, cable != nullptr ? cable->GetProperty(Key::SizeOfCores) : std::string());
        output.SetProperty(Key::CableLength, FormatLengthMm(static_cast<int>(feed.nCableLength)));
        if (bSymbolLabels) {
            // Two consumers with assembly 3 and one with assembly 7 give "3;2#7;1#".
            std::string entries;
            for (const auto& [assembly, count] : feed.mapConsumerAssemblies)
                entries += FormatLong(assembly) + ";" + FormatLong(count) + "#";
            output.SetProperty("UsedConsumerAssemblies", entries);
        }
    } else if (nMarker == -1) {
        // Nothing fed before either: the user's own values stay, and the current follows them.
        output.SetVoltage(output.GetVoltage());
        output.SetPower(output.GetPower());
        // Replaces the marker that UpdatePanelOutputs stored in this field, so the next run reads
        // zero again.
        output.SetNumberOfConnections(0);
    } else {
        // The stored power came from loads that are no longer linked, so it must not linger in the
        // panel's total.
        output.SetPower(0.0);
        for (const PropertyKey& key : std::initializer_list<PropertyKey>{
                 Key::CableType, Key::SizeOfCores, Key::NumberOfCores, Key::CableLength, Key::NumberOfConsumers,
                 "NumberOfSocketOutlets", "NumberOfLuminaires", "NumberOfSwitches"})
            output.SetProperty(key, "");
        // With zero stored here, the next run marks the output -1 and from then on leaves its
        // power to the user.
        output.SetNumberOfConnections(0);
    }
}

}  // namespace

// Appends the panels below pNode, inner ones before the one that contains them; pNode itself is
// not tested. A child without an installation object is skipped together with its branch.
void CVoProject::CollectPanelNodes(const CVoNode* pNode, std::vector<CVoNode*>& arrNodes) const
{
    if (pNode == nullptr)
        return;
    for (const auto& child : pNode->GetChildren()) {
        const CVoComponent* object = child->GetComponent(m_mapInstallationObjects);
        if (object == nullptr)
            continue;
        // The recursion comes before the push. Reversed, an outer panel would sum the power of an
        // inner one before it was recalculated.
        CollectPanelNodes(child.get(), arrNodes);
        if (object->GetDeviceType() == DEVTYPE_PANEL)
            arrNodes.push_back(child.get());
    }
}

// Gathers a branch from the top down, parents before their children, and stops at a panel.
// bIncludeSelf matters only for panels: it decides whether the panel's own node is taken. Each
// node appended has an installation object, which lets callers use GetComponent without a null
// test.
void CVoProject::CollectConnectedNodes(const CVoNode* pNode, std::vector<CVoNode*>& arrNodes, bool bIncludeSelf) const
{
    const CVoComponent* object = pNode != nullptr ? pNode->GetComponent(m_mapInstallationObjects) : nullptr;
    if (object == nullptr)
        return;
    auto* node = const_cast<CVoNode*>(pNode);
    if (object->GetDeviceType() == DEVTYPE_PANEL) {
        if (bIncludeSelf)
            arrNodes.push_back(node);
        // Of a panel's children only the cables are taken, since the other loads there belong to
        // that panel's own outputs.
        for (const auto& child : pNode->GetChildren()) {
            const CVoComponent* cable = child->GetComponent(m_mapInstallationObjects);
            if (cable != nullptr && cable->GetDeviceType() == DEVTYPE_CABLE)
                arrNodes.push_back(child.get());
        }
        return;
    }
    arrNodes.push_back(node);
    for (const auto& child : pNode->GetChildren())
        CollectConnectedNodes(child.get(), arrNodes, bIncludeSelf);
}

// Recalculates what each panel output feeds. It first strips the derived keys from all objects,
// then takes the panels from the inside out: outputs are marked, children without a valid link are
// set apart, and the rest are gathered and summed by output. The panel object's power comes last,
// because an enclosing panel reads it.
void CVoProject::UpdatePanelOutputs()
{
    // These keys are written afresh below, so an object that has left a panel must not keep its
    // old ones.
    static const std::string kFedKeys[] = {Key::PanelName, Key::OutputName, Key::CircuitGroup, "BranchIndexID"};
    bool anyPanel = false;
    for (auto& [id, object] : m_mapInstallationObjects) {
        // Most objects hold none of the fed keys: one look over the own keys spares the four
        // searches.
        const PropertyMap& own = object->GetPropertyMap();
        // The search is finished before anything is removed, so the property map does not change
        // under its own iterators. Comparing size and first character settles most mismatches
        // cheaply.
        if (std::any_of(own.begin(), own.end(), [](const auto& entry) {
                const std::string& key = entry.first;
                return std::any_of(std::begin(kFedKeys), std::end(kFedKeys), [&key](const std::string& fed) {
                    return key.size() == fed.size() && key.front() == fed.front() && key == fed;
                });
            })) {
            for (const std::string& key : kFedKeys)
                object->RemoveProperty(key);
        }
        anyPanel = anyPanel || object->GetDeviceType() == DEVTYPE_PANEL;
    }
    const bool dutch = GetLanguageIndex() == UILANG_NDL;
    const bool symbolLabels = IsGeneralIncludeSymbolLabels();

    // Without a panel object no node of the tree is a panel's: the walk over it is spared.
    std::vector<CVoNode*> panelNodes;
    if (anyPanel)
        CollectPanelNodes(&m_nodeInstallationTree, panelNodes);
    for (const CVoNode* panelNode : panelNodes) {
        CVoComponent* panelObject = panelNode->GetComponent(m_mapInstallationObjects);
        CVoPanel* panel =
            panelObject != nullptr && panelObject->GetPanelID() != -1 ? GetPanel(panelObject->GetPanelID()) : nullptr;
        if (panel == nullptr)
            continue;
        const std::string panelName = panelObject->GetDeviceName();
        // The names cross over: the panel receives the object's device name, and the object
        // receives the panel's name as its label.
        panel->SetProperty("PanelTagName", panelName);
        panelObject->SetProperty(Key::PanelLabel, panel->GetProperty(Key::PanelName));

        // The outputs with their IDs, in map order as CollectOutputs gives them.
        std::vector<std::pair<int, CVoComponent*>> outputs;
        for (const auto& [id, component] : panel->GetComponents()) {
            if (component->GetDeviceType() == DEVTYPE_OUTPUT)
                outputs.emplace_back(id, component.get());
        }
        // Runs parallel to outputs, so markers[i] belongs to outputs[i].
        std::vector<int> markers;
        for (const auto& [id, output] : outputs) {
            // An output with 4 connections is marked -2, one with 0 is marked -1. The old count
            // has to be read before the next line overwrites it.
            markers.push_back(output->GetNumberOfConnections() != 0 ? -2 : -1);
            output->SetNumberOfConnections(markers.back());
            // Removed up front because WriteOutputFeed does not touch these keys for an output
            // that stays unfed.
            for (const PropertyKey& key :
                 std::initializer_list<PropertyKey>{Key::NumberOfConsumers, "NumberOfSocketOutlets",
                                                    "NumberOfLuminaires", "NumberOfSwitches", "UsedConsumerAssemblies"})
                output->RemoveProperty(key);
        }

        std::vector<CVoNode*> children;
        panelNode->CollectChildren(children, false);
        if (dutch) {
            panel->AssignCircuitIndexLetters();
            // Counts branches separately by output: children linked to outputs 5, 5 and 6 get the
            // numbers 1, 2 and 1.
            std::map<int, int> branches;
            for (const CVoNode* child : children) {
                CVoComponent* object = child->GetComponent(m_mapInstallationObjects);
                if (object != nullptr && object->GetOutputLinkID() > -1)
                    object->SetProperty("BranchIndexID", FormatLong(++branches[object->GetOutputLinkID()]));
            }
        }

        // A link counts only when it names one of the panel's outputs; any other ID would leave
        // the object's power out of both the outputs and the panel.
        const auto isOutputOfPanel = [panel](int nID) {
            const CVoComponent* target = panel->GetComponent(nID);
            return target != nullptr && target->GetDeviceType() == DEVTYPE_OUTPUT;
        };
        // Power of children without a valid output, which still burdens the panel as a whole.
        float unlinkedPower = 0.0f;
        for (const CVoNode* child : children) {
            CVoComponent* object = child->GetComponent(m_mapInstallationObjects);
            if (object == nullptr || object->GetDeviceType() == DEVTYPE_CABLE)
                continue;
            if (object->GetOutputLinkID() != -1 && isOutputOfPanel(object->GetOutputLinkID()))
                continue;
            // Clears a link to an ID that is not an output, so that the grouping below files the
            // child under -1.
            object->SetOutputLinkID(-1);
            std::vector<CVoNode*> gathered;
            CollectConnectedNodes(child, gathered, true);
            for (const CVoNode* node : gathered) {
                CVoComponent* fed = node->GetComponent(m_mapInstallationObjects);
                // Gathering stops at inner panels, so the loads behind them keep the links to
                // their own outputs.
                fed->SetOutputLinkID(-1);
                fed->SetProperty(Key::PanelName, panelName);
                unlinkedPower += static_cast<float>(fed->GetPower());
            }
        }

        // The linked children by output, in installation order, so that each output finds its
        // own without a walk over all of them.
        std::map<int, std::vector<const CVoNode*>> linked;
        // Has to follow the loop above, which may have reset links to -1.
        for (const CVoNode* child : children) {
            const CVoComponent* object = child->GetComponent(m_mapInstallationObjects);
            if (object != nullptr && object->GetDeviceType() != DEVTYPE_CABLE)
                linked[object->GetOutputLinkID()].push_back(child);
        }
        double outputPower = 0.0;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            CVoComponent& output = *outputs[i].second;
            std::vector<CVoNode*> gathered;
            // An output without linked children keeps an empty list, and WriteOutputFeed then
            // decides by its marker.
            if (const auto found = linked.find(outputs[i].first); found != linked.end()) {
                for (const CVoNode* child : found->second)
                    CollectConnectedNodes(child, gathered, true);
            }
            CRyOutputFeed feed;
            // Only direct children of the panel were numbered for it. As a parent is gathered
            // before its children, the last number seen also holds for the objects below: with
            // index "A" and branch 2, the whole branch gets "A2".
            std::string lastBranch;
            for (const CVoNode* node : gathered) {
                CVoComponent& fed = *node->GetComponent(m_mapInstallationObjects);
                AddFedObject(fed, output, feed, symbolLabels);
                ++feed.nCount;
                fed.SetProperty(Key::PanelName, panelName);
                fed.SetProperty(Key::OutputName, output.GetDeviceName());
                if (dutch) {
                    const std::string branch = fed.GetProperty("BranchIndexID");
                    if (!branch.empty())
                        lastBranch = branch;
                    fed.SetProperty(Key::CircuitGroup, output.GetProperty("CircuitIndexID") + lastBranch);
                }
            }
            WriteOutputFeed(output, markers[i], feed, symbolLabels);
            output.SetProperty(Key::PanelName, panelName);
            // Read after WriteOutputFeed has settled the power. For an output that was never fed
            // this is the user's own value, which therefore counts towards the panel too.
            outputPower += output.GetPower();
        }
        panelObject->SetPower(outputPower + unlinkedPower);
    }
}
