// CVoPanel and CVoProject members: the design rule check of a panel or of the installation.
#include "engineering/DesignRuleCheck.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/DialogHost.h"
#include "platform/DocumentWindow.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

using Report = std::vector<CVoDesignRuleCheckError>;

constexpr const char* kSlashLine = "///////////////////////////////////////";

// The sections of one check: each a header, its findings and its count line, one empty line
// between two sections.
class ReportSections {
public:
    // The report is held by reference and must outlive this object.
    explicit ReportSections(Report& report) : m_report(report) {}
    // A copy would write the open section's count line a second time from its own destructor.
    ReportSections(const ReportSections&) = delete;
    ReportSections& operator=(const ReportSections&) = delete;
    // Closes the last section, so the object has to go out of scope before anything else is
    // appended to the report; otherwise the last count line would land behind it.
    ~ReportSections() { EndSection(); }

    // Starting a section ends the one before, so callers never close one themselves. The
    // separating empty line is left out before the first section.
    void Begin(int nTitleID)
    {
        EndSection();
        if (m_bAnySection)
            m_report.emplace_back(std::string());
        m_report.emplace_back("// " + LoadResString(nTitleID));
        m_bOpen = true;
        m_bAnySection = true;
        m_nCount = 0;
    }
    // Needs an open section: a finding added before the first Begin would have no header, and
    // Begin would reset its count.
    void Add(const std::string& strLine, int nObjectID)
    {
        m_report.emplace_back(strLine, nObjectID);
        ++m_nCount;
    }
    void Add(const std::string& strName, int nTextID, int nObjectID)
    {
        Add(strName + " - " + LoadResString(nTextID), nObjectID);
    }

private:
    void EndSection()
    {
        if (!m_bOpen)
            return;
        std::string count = LoadResString(IDS_CHECK_ERROR_COUNT);
        const std::string number = Format("%d", m_nCount);
        // The placeholder is replaced by hand, so the resource text is not used as a format
        // string; a text without %ld is reported unchanged.
        if (const auto at = count.find("%ld"); at != std::string::npos)
            count.replace(at, 3, number);
        m_report.emplace_back(count);
        m_bOpen = false;
    }

    Report& m_report;
    bool m_bOpen = false;
    bool m_bAnySection = false;
    int m_nCount = 0;
};

// Decides in both checks whether the socket section exists at all; with another language not even
// its header is written.
bool IsSocketCheckBuild() { return GetLanguageIndex() == UILANG_FRE; }

// The fed types plus the panel. A panel without a source is not reported as unconnected, but one
// that has a source is still asked for a child cable.
bool IsFeedingType(DeviceType type)
{
    return type == DEVTYPE_PANEL || type == DEVTYPE_CONSUMER || type == DEVTYPE_REFERENCE ||
           type == DEVTYPE_CONNECTION_POINT;
}

bool IsFedType(DeviceType type)
{
    return type == DEVTYPE_CONSUMER || type == DEVTYPE_REFERENCE || type == DEVTYPE_CONNECTION_POINT;
}

// A device name is wrong while it still holds a placeholder, and for every later device of a
// name met already.
void CheckAnnotation(ReportSections& sections, std::set<std::string>& names, const CVoComponent& component, int nID)
{
    const std::string name = component.GetDeviceName();
    // A name with a placeholder is reported without entering the set, so each such device gives
    // exactly one finding. Three devices named "A1" give two, since the first one keeps the name.
    if (name.find('?') != std::string::npos || !names.insert(name).second)
        sections.Add(name, IDS_FINDING_ANNOTATION, nID);
}

// The core section a socket circuit needs: 2.5 for six to eight sockets, 1.5 for up to five.
double RequiredSocketSection(int nSockets) { return nSockets >= 6 ? 2.5 : 1.5; }

// Walks the object map once per section, so that the report is grouped by rule; an object breaking
// several rules appears in several sections. The findings carry installation object IDs, which the
// caller uses for the selection.
void CheckInstallation(CVoProject& project, Report& report)
{
    ReportSections sections(report);
    const ComponentMap& objects = project.m_mapInstallationObjects;
    const CVoNode& root = project.m_nodeInstallationTree;

    sections.Begin(IDS_CHECK_ANNOTATION);
    // Only the types tested below enter the set; a name shared with an object of another type is
    // no duplicate.
    std::set<std::string> names;
    for (const auto& [id, object] : objects) {
        const DeviceType type = object->GetDeviceType();
        if (type == DEVTYPE_CONSUMER || IsChannelPieceType(type) || type == DEVTYPE_REFERENCE ||
            type == DEVTYPE_CONNECTION_POINT || type == DEVTYPE_CABLE)
            CheckAnnotation(sections, names, *object, id);
    }

    sections.Begin(IDS_CHECK_GENERIC_PARTS);
    for (const auto& [id, object] : objects) {
        const DeviceType type = object->GetDeviceType();
        const CVoAssembly* assembly = object->GetAssembly();
        // Objects whose Transparent property is "On" may keep generic parts.
        if (assembly != nullptr && assembly->HasGenericPart() && object->GetProperty("Transparent") != "On" &&
            (type == DEVTYPE_CONSUMER || type == DEVTYPE_CABLE || IsChannelPieceType(type)))
            sections.Add(object->GetDeviceName(), IDS_FINDING_GENERIC_PARTS, id);
    }

    sections.Begin(IDS_CHECK_NOT_CONNECTED);
    for (const auto& [id, object] : objects) {
        if (IsFedType(object->GetDeviceType()) && project.GetSourceObjectId(id) == -1)
            sections.Add(object->GetDeviceName(), IDS_FINDING_NOT_CONNECTED, id);
    }

    sections.Begin(IDS_CHECK_NOT_WIRED);
    for (const auto& [id, object] : objects) {
        // A fed object without a source was already reported in the section before; skipping it
        // here avoids a second finding for the same gap.
        if (!IsFeedingType(object->GetDeviceType()) || project.GetSourceObjectId(id) == -1)
            continue;
        const CVoNode* node = root.FindNode(id);
        if (node != nullptr && !project.HasChildCable(*node))
            sections.Add(object->GetDeviceName(), IDS_FINDING_NOT_WIRED, id);
    }

    // Leaving early still writes the last count line, through the destructor of sections.
    if (!IsSocketCheckBuild())
        return;
    sections.Begin(IDS_CHECK_SOCKETS);
    for (std::size_t index = 0; index < project.m_arrPanels.size(); ++index) {
        const CVoPanel& panel = *project.m_arrPanels[index];
        std::vector<CVoComponent*> outputs;
        panel.CollectOutputs(outputs);
        // Leads from the panel's index to its object in the installation and on to that object's
        // node. When the node is missing, only the number of sockets is checked for this panel.
        const CVoNode* panelNode = root.FindNode(project.FindPanelObjectId(static_cast<int>(index)));
        for (const CVoComponent* output : outputs) {
            const int sockets = AtoI(output->GetProperty("NumberOfSocketOutlets"));
            // Zero means no sockets to judge. A negative number passes on to the range test and is
            // reported there.
            if (sockets == 0)
                continue;
            if (sockets < 1 || sockets > 8) {
                // The output belongs to the panel's component map, so its ID would select an
                // unrelated installation object. The finding therefore carries -1 and names the
                // panel in its text.
                sections.Add(output->GetProperty(Key::PanelName) + " " + output->GetDeviceName() + " - " +
                                 LoadResString(IDS_FINDING_TOO_MANY_SOCKETS),
                             -1);
                continue;
            }
            if (panelNode == nullptr)
                continue;
            // Installation objects refer to the output that feeds them by this ID, so only the
            // branches hanging on this output are followed.
            const int outputID = panel.GetComponentId(output);
            std::vector<CVoNode*> fed;
            for (const auto& child : panelNode->GetChildren()) {
                const CVoComponent* object = child->GetComponent(objects);
                if (object != nullptr && object->GetOutputLinkID() == outputID)
                    project.CollectConnectedNodes(child.get(), fed, true);
            }
            for (const CVoNode* node : fed) {
                const CVoComponent* cable = node->GetComponent(objects);
                // The section must match exactly: for three sockets 1.5 is required, and a thicker
                // 4 is a finding as well. Comparing doubles for equality works here because 1.5
                // and 2.5 have exact binary values.
                if (cable != nullptr && cable->GetDeviceType() == DEVTYPE_CABLE &&
                    AtoF(cable->GetProperty(Key::SizeOfCores)) != RequiredSocketSection(sockets))
                    sections.Add(cable->GetDeviceName(), IDS_FINDING_SOCKET_WIRE_TYPE, node->GetID());
            }
        }
    }
}

}  // namespace

// The tree type plays no part: the circuit tree and the cabinet tree get the same sections. The
// findings carry IDs of the panel's components.
void CVoPanel::CheckDesignRules(TreeType /*nTreeType*/, std::vector<CVoDesignRuleCheckError>& arrReport) const
{
    ReportSections sections(arrReport);

    sections.Begin(IDS_CHECK_ANNOTATION);
    std::set<std::string> names;
    for (const auto& [id, component] : m_mapComponents) {
        if (component->IsPanelDevice() || component->IsCabinetPart())
            CheckAnnotation(sections, names, *component, id);
    }

    sections.Begin(IDS_CHECK_GENERIC_PARTS);
    for (const auto& [id, component] : m_mapComponents) {
        const CVoAssembly* assembly = component->GetAssembly();
        if (component->IsPanelDevice() && assembly != nullptr && assembly->HasGenericPart())
            sections.Add(component->GetDeviceName(), IDS_FINDING_GENERIC_PARTS, id);
    }

    sections.Begin(IDS_CHECK_CURRENT);
    for (const auto& [id, component] : m_mapComponents) {
        const CVoNode* node = FindCircuitNode(id);
        const CVoNode* parentNode = node != nullptr ? node->GetParent() : nullptr;
        const CVoComponent* parent = parentNode != nullptr ? parentNode->GetComponent(m_mapComponents) : nullptr;
        // Without a circuit node, or without a component above it, there is no feeding device to
        // compare with.
        if (parent == nullptr)
            continue;
        // An output is measured by its load current, other components by their rated current. An
        // output with 20.00 under a device rated 16 is a finding; equal values pass.
        const long value = component->GetDeviceType() == DEVTYPE_OUTPUT
                               ? static_cast<long>(AtoF(component->GetProperty(Key::Current)))
                               : AtoI(component->GetProperty(Key::RatedCurrent));
        if (AtoI(parent->GetProperty(Key::RatedCurrent)) < value)
            sections.Add(component->GetDeviceName(), IDS_FINDING_EXCESS_CURRENT, id);
    }

    if (IsSocketCheckBuild()) {
        sections.Begin(IDS_CHECK_SOCKETS);
        for (const auto& [id, component] : m_mapComponents) {
            // The node is looked up for outputs only, so the null test below also drops the other
            // types.
            const CVoNode* node = component->GetDeviceType() == DEVTYPE_OUTPUT ? FindCircuitNode(id) : nullptr;
            if (node == nullptr)
                continue;
            const int sockets = AtoI(component->GetProperty("NumberOfSocketOutlets"));
            if (sockets == 0)
                continue;
            if (sockets < 1 || sockets > 8) {
                sections.Add(component->GetDeviceName(), IDS_FINDING_TOO_MANY_SOCKETS, id);
                continue;
            }
            const CVoNode* deviceNode = node->GetParent();
            const CVoComponent* device = deviceNode != nullptr ? deviceNode->GetComponent(m_mapComponents) : nullptr;
            if (device == nullptr)
                continue;
            // The pairing findings below concern the protecting device, not the output, so they
            // carry the device's ID.
            const int deviceID = deviceNode->GetID();
            const DeviceType type = device->GetDeviceType();
            const int rated = AtoI(device->GetProperty(Key::RatedCurrent));
            // Relies on the order of the enumeration: a type placed between these two counts as a
            // fuse.
            const bool fuse = type >= DEVTYPE_FUSE_CARTRIDGE && type <= DEVTYPE_FUSE_DISCONNECTOR;
            if (sockets >= 6) {
                // Six to eight sockets need a circuit breaker of 20 or a fuse of 16. A mismatch
                // gives one finding: a breaker of 16 is reported for its type, since 16 would suit
                // a fuse, and a breaker of 10 for its current.
                const bool paired = (type == DEVTYPE_CIRCUIT_BREAKER && rated == 20) || (fuse && rated == 16);
                if (!paired)
                    sections.Add(
                        device->GetDeviceName(),
                        rated == 16 || rated == 20 ? IDS_FINDING_SOCKET_DEVICE_TYPE : IDS_FINDING_SOCKET_CURRENT,
                        deviceID);
            } else {
                // Up to five sockets need a circuit breaker of 16. The two tests are independent,
                // so a fuse of 10 gives two findings.
                if (rated != 16)
                    sections.Add(device->GetDeviceName(), IDS_FINDING_SOCKET_CURRENT, deviceID);
                if (type != DEVTYPE_CIRCUIT_BREAKER)
                    sections.Add(device->GetDeviceName(), IDS_FINDING_SOCKET_DEVICE_TYPE, deviceID);
            }
        }
    }

    sections.Begin(IDS_CHECK_NOT_IN_CABINET);
    for (const auto& [id, component] : m_mapComponents) {
        const DeviceType type = component->GetDeviceType();
        // These two types may stand directly under the cabinet root.
        if (type == DEVTYPE_CABINET || type == DEVTYPE_ORPHAN_PANEL_ACCESSORY)
            continue;
        const CVoNode* node = FindCabinetNode(id);
        // A node directly under the root sits in no cabinet. A component without any cabinet node
        // is not reported.
        if (node != nullptr && node->GetParent() == &m_nodeCabinetRoot)
            sections.Add(component->GetDeviceName(), IDS_FINDING_NOT_IN_CABINET, id);
    }
}

// Builds the report, selects the objects it names in the checked tree and hands the lines to the
// dialog host. A tree type with no check yields just the frame lines and an empty selection.
std::vector<std::string> CVoProject::CheckDesignRules(TreeType nTreeType)
{
    const WaitCursor wait;
    Report report;
    report.emplace_back(kSlashLine);
    report.emplace_back("// " + LoadResString(IDS_CHECK_DESIGN_RULES));
    report.emplace_back(kSlashLine);
    report.emplace_back(std::string());

    // The old selection goes first, so that a check without findings leaves nothing selected.
    SetSelectedId(ID_NONE, nTreeType);
    m_arrSelection.clear();

    if (nTreeType == TREE_CIRCUIT || nTreeType == TREE_CABINET) {
        // The check returns with its last section closed, so the closing lines below follow the
        // final count line.
        if (const CVoPanel* panel = GetActivePanel())
            panel->CheckDesignRules(nTreeType, report);
    } else if (nTreeType == TREE_INSTALLATION) {
        CheckInstallation(*this, report);
    }

    report.emplace_back(std::string());
    report.emplace_back(kSlashLine);
    report.emplace_back(std::string());

    // An object with findings in several sections is selected once.
    std::vector<int> faulty;
    for (const CVoDesignRuleCheckError& line : report) {
        const int id = line.GetObjectId();
        // Headers, count lines and socket findings about panel outputs carry -1 and select
        // nothing.
        if (id != -1 && std::find(faulty.begin(), faulty.end(), id) == faulty.end())
            faulty.push_back(id);
    }
    if (faulty.size() == 1) {
        SetSelectedId(faulty.front(), nTreeType);
    } else if (faulty.size() > 1) {
        // One object is selected by its own ID; several go into this list, with the ID replaced by
        // the multiple selection marker.
        m_arrSelection.assign(faulty.begin(), faulty.end());
        SetSelectedId(ID_MULTIPLE_SELECTION, nTreeType);
    }

    std::vector<std::string> lines;
    lines.reserve(report.size());
    for (const CVoDesignRuleCheckError& line : report)
        lines.push_back(line.GetMessage());
    // Without a host nothing is shown, but the caller still gets the lines.
    if (IDialogHost* host = GetDialogHost())
        host->ShowDesignRuleReport(lines);
    return lines;
}
