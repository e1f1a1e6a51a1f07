#include "model/DeviceNames.h"

#include <cstddef>
#include <limits>
#include <unordered_map>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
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

const std::string kDeviceNameKey = Key::DeviceName;

// The name the component holds itself, null when it inherits one.
const std::string* OwnDeviceName(const CVoComponent& component)
{
    const PropertyMap& own = component.GetPropertyMap();
    const auto it = own.find(kDeviceNameKey);
    return it != own.end() ? &it->second : nullptr;
}

// Writes the name unless the component holds it already: the same map as writing it again.
void KeepDeviceName(CVoComponent& component, const std::string& name)
{
    const std::string* own = OwnDeviceName(component);
    if (own == nullptr || *own != name)
        component.SetDeviceName(name);
}

// The numbering of the devices in the order of their trees. The components are found by ID in a
// table made once, and what numbering reads of an assembly, its prefix, whether its devices take
// the dash and its entry in NextDeviceNumbers, is read once for all its devices.
class TreeNumbering {
public:
    TreeNumbering(const ComponentMap& components, bool bFunctionLocation) : m_bFunctionLocation(bFunctionLocation)
    {
        if (!components.empty())
            m_components.assign(static_cast<std::size_t>(components.rbegin()->first) + 1, nullptr);
        for (const auto& [id, component] : components)
            m_components[id] = component.get();
    }

    CVoComponent* Find(int nID) const
    {
        return nID >= 0 && static_cast<std::size_t>(nID) < m_components.size()
                   ? m_components[static_cast<std::size_t>(nID)]
                   : nullptr;
    }

    // Marks the components whose placeholder a run without incremental annotation would have
    // written before numbering: each of them waits for its number whatever its name now is.
    void MarkPlaceholders()
    {
        m_placeholders.assign(m_components.size(), false);
        for (std::size_t id = 0; id < m_components.size(); ++id) {
            if (m_components[id] != nullptr && m_components[id]->GetDeviceType() != DEVTYPE_CATEGORY)
                m_placeholders[id] = true;
        }
    }

    // Whether a component that waited for no placeholder was numbered: a category whose name
    // held a "?", which the next run leaves alone.
    bool NumberedUnmarked() const noexcept { return m_bNumberedUnmarked; }

    // The components still marked take the placeholder: those the trees did not number.
    void WriteRemainingPlaceholders()
    {
        for (std::size_t id = 0; id < m_placeholders.size(); ++id) {
            if (m_placeholders[id])
                KeepDeviceName(*m_components[id], GetPrefix(*m_components[id]) + "?");
        }
    }

    // The node's component, found by its parent, its last cable child's subtree before it and
    // then its children's subtrees; the children's components are put on the stack above what it
    // held, and taken off again at the end.
    void Walk(CVoNode& node, CVoComponent* pComponent)
    {
        const auto& children = node.GetChildren();
        const std::size_t base = m_stack.size();
        for (const auto& child : children)
            m_stack.push_back(Find(child->GetID()));

        // A device's cable is named before the device.
        for (std::size_t i = children.size(); i-- > 0;) {
            CVoComponent* childComponent = m_stack[base + i];
            if (childComponent != nullptr && childComponent->GetDeviceType() == DEVTYPE_CABLE) {
                Walk(*children[i], childComponent);
                break;
            }
        }
        if (pComponent != nullptr)
            Number(node.GetID(), *pComponent);
        for (std::size_t i = 0; i < children.size(); ++i) {
            children[i]->SetParent(&node);
            Walk(*children[i], m_stack[base + i]);
        }
        m_stack.resize(base);
    }

private:
    struct Kind {
        std::string prefix;
        bool dash = false;
        std::int32_t* next = nullptr;
    };

    bool AwaitsNumber(int nID, const CVoComponent& component) const
    {
        if (static_cast<std::size_t>(nID) < m_placeholders.size() && m_placeholders[static_cast<std::size_t>(nID)])
            return true;
        if (const std::string* own = OwnDeviceName(component))
            return own->find('?') != std::string::npos;
        return component.GetDeviceName().find('?') != std::string::npos;
    }

    Kind& KindOf(const CVoAssembly& assembly)
    {
        const auto [it, added] = m_kinds.try_emplace(&assembly);
        if (added) {
            it->second.prefix = assembly.GetPrefix();
            if (it->second.prefix.empty())
                it->second.prefix = "N";
            it->second.dash = m_bFunctionLocation && assembly.IsNameableDevice();
        }
        return it->second;
    }

    void Number(int nID, CVoComponent& component)
    {
        const CVoAssembly* assembly = component.GetAssembly();
        if (assembly == nullptr || !AwaitsNumber(nID, component))
            return;
        Kind& kind = KindOf(*assembly);
        // The entry is made when the first device of the prefix is numbered, as one at a time
        // makes it; entries of a map of nodes stay where they are while others are added.
        if (kind.next == nullptr)
            kind.next = &NextDeviceNumbers.try_emplace(kind.prefix, 1).first->second;
        const std::int32_t number = *kind.next;
        *kind.next = NextDeviceNumberAfter(number);
        m_name.assign(kind.dash ? "-" : "").append(kind.prefix).append(std::to_string(number));
        KeepDeviceName(component, m_name);
        if (static_cast<std::size_t>(nID) < m_placeholders.size() && m_placeholders[static_cast<std::size_t>(nID)])
            m_placeholders[static_cast<std::size_t>(nID)] = false;
        else
            m_bNumberedUnmarked = true;
    }

    const bool m_bFunctionLocation;
    std::vector<CVoComponent*> m_components;
    std::vector<bool> m_placeholders;
    std::vector<CVoComponent*> m_stack;
    std::unordered_map<const CVoAssembly*, Kind> m_kinds;
    std::string m_name;
    bool m_bNumberedUnmarked = false;
};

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

std::string GetFamily(const CVoComponent& component) { return component.GetProperty(Key::Family); }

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
    const std::string full = component.GetProperty(Key::Function) + " " + component.GetProperty(Key::Location) + " " +
                             component.GetDeviceName();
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
    if (!ParsePointMm(component.GetProperty(Key::OffsetOfTags), offset))
        return CPoint(0, 0);
    return offset;
}

bool IsExcludeTags(const CVoComponent& component)
{
    return EqualsNoCase(component.GetProperty(Key::ExcludeTags), "On");
}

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

void NumberDevicesInTreeOrder(CVoNode& root, const ComponentMap& components, bool bFunctionLocation)
{
    TreeNumbering numbering(components, bFunctionLocation);
    numbering.Walk(root, numbering.Find(root.GetID()));
}

bool RunAnnotation(ComponentMap& components, std::initializer_list<CVoNode*> roots, bool* pSettled)
{
    const bool functionLocation = IsGeneralFunctionLocationMode();
    if (!IsGeneralAutomaticAnnotation() || IsGeneralIncrementalAnnotation()) {
        const bool automatic = StartAnnotationRun(components);
        if (automatic) {
            for (CVoNode* root : roots)
                NumberDevicesInTreeOrder(*root, components, functionLocation);
        }
        if (pSettled != nullptr)
            *pSettled = !automatic;
        return automatic;
    }
    NextDeviceNumbers.clear();
    TreeNumbering numbering(components, functionLocation);
    numbering.MarkPlaceholders();
    for (CVoNode* root : roots)
        numbering.Walk(*root, numbering.Find(root->GetID()));
    numbering.WriteRemainingPlaceholders();
    if (pSettled != nullptr)
        *pSettled = !numbering.NumberedUnmarked();
    return true;
}

AnnotationRecord::Settings AnnotationRecord::CurrentSettings()
{
    return {IsGeneralAutomaticAnnotation(), IsGeneralIncrementalAnnotation(), IsGeneralFunctionLocationMode()};
}

void AnnotationRecord::Record(const ComponentMap& components)
{
    m_nTick = NextModelEditTick();
    m_nAssemblyTick = AssemblyEditTick;
    m_pAssemblies = ProjectAssemblies;
    m_settings = CurrentSettings();
    m_nComponents = components.size();
    m_identity = {};
    for (const auto& [id, component] : components)
        m_identity.Add(id, component.get());
    m_mapNextNumbers = NextDeviceNumbers;
}

bool AnnotationRecord::BeginReplay(const ComponentMap& components) const
{
    return m_nTick != 0 && m_nTick != ModelEditClockStopped && m_nAssemblyTick == AssemblyEditTick &&
           m_pAssemblies == ProjectAssemblies && components.size() == m_nComponents && m_settings == CurrentSettings();
}

bool AnnotationRecord::EndReplay(const Identity& seen, std::initializer_list<const CVoNode*> roots) const
{
    if (!(seen == m_identity))
        return false;
    for (const CVoNode* root : roots) {
        if (!root->UnchangedSince(m_nTick))
            return false;
    }
    NextDeviceNumbers = m_mapNextNumbers;
    return true;
}
