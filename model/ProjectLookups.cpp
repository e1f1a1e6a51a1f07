// CVoProject members: lookups of panels, placement and objects for views and tools.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// Puts the element before the first one of the array whose key is larger, so that equal keys
// keep the order in which they come. An array that is already in order is searched by halves;
// any other is walked, since elements the caller put there take part in the ordering.
template <class T, class Key>
void InsertByKey(std::vector<T*>& array, T* element, Key key, bool sorted)
{
    // The new element's key is read once, and both searches compare against it. Inserting 3 into
    // keys 1, 3, 3, 5 puts it just before the 5; in the unordered 5, 1 it goes before the 5 as
    // well, giving 3, 5, 1.
    const auto value = key(element);
    const auto larger = [&](const T* other) { return value < key(other); };
    typename std::vector<T*>::iterator at;
    if (sorted) {
        // The first argument of the comparison is the element itself, whose key is already in
        // value, so it is left unnamed.
        at = std::upper_bound(array.begin(), array.end(), element,
                              [&](const T*, const T* other) { return value < key(other); });
    } else {
        at = std::find_if(array.begin(), array.end(), larger);
    }
    array.insert(at, element);
}

// An empty array and equal neighbours count as ordered, which is what the search by halves in
// InsertByKey requires.
template <class T, class Key>
bool IsOrderedBy(const std::vector<T*>& array, Key key)
{
    return std::is_sorted(array.begin(), array.end(), [&](const T* a, const T* b) { return key(a) < key(b); });
}

}  // namespace

// The one range check the other panel lookups rely on: any index outside the array gives null, and
// the negative test comes first because the cast would turn -1 into a huge number.
CVoPanel* CVoProject::GetPanel(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_arrPanels.size())
        return nullptr;
    return m_arrPanels[static_cast<std::size_t>(nIndex)].get();
}

CVoPanel* CVoProject::GetActivePanel() const { return GetPanel(m_nActivePanel); }

// An index without a panel is ignored and the former panel stays active.
void CVoProject::SetActivePanelIndex(int nIndex)
{
    if (GetPanel(nIndex) != nullptr)
        m_nActivePanel = nIndex;
}

// A missing panel yields the text "NULL", not an empty string, so callers cannot take an empty
// result as the sign of a bad index.
std::string CVoProject::GetPanelName(int nIndex) const
{
    const CVoPanel* panel = GetPanel(nIndex);
    return panel != nullptr ? panel->GetProperty(Key::PanelName) : std::string("NULL");
}

// Appends a panel with default properties and makes it the active one. The project owns it; the
// returned pointer survives later growth of the array, because the array holds pointers and not
// the panels themselves.
CVoPanel* CVoProject::CreatePanelData()
{
    m_arrPanels.push_back(std::make_unique<CVoPanel>());
    CVoPanel& panel = *m_arrPanels.back();
    // Counted after the panel was added, so the third panel gets the default name followed by 3,
    // while its index is 2.
    const int count = static_cast<int>(m_arrPanels.size());
    panel.SetProperty(Key::PanelName, Format("%s%ld", LoadResString(IDS_PANEL_DEFAULT_NAME).c_str(), count));
    panel.SetProperty(Key::PanelModularSpace, "0");
    panel.SetProperty(Key::PanelFreeSpace, "0");
    // Mode and order are stored as the texts of the current resource language, not as numbers.
    panel.SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_AUTOMATIC));
    panel.SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_CIRCUIT));
    if (IsPowerLossAvailable()) {
        panel.SetProperty(Key::AmbientTemperature, "25.00");
        panel.SetProperty(Key::OperatingTemperature, "20.00");
        panel.SetProperty(Key::ApplicationTemperature, "45.00");
        panel.SetProperty(Key::PowerLossAutomaticMode, "On");
        panel.SetProperty(Key::SizeOfSupplyCores, "10.00mm");
        panel.SetProperty(Key::SizeOfInternalCores, "6.00mm");
    }
    m_nActivePanel = count - 1;
    return &panel;
}

// The first match in the map's order wins. MovePanelLinkedObjects builds its index by the same
// rule, so the two must change together.
int CVoProject::FindPanelObjectId(int nPanelIndex) const
{
    for (const auto& [id, object] : m_mapInstallationObjects) {
        if (object->GetDeviceType() == DEVTYPE_PANEL && object->GetPanelID() == nPanelIndex)
            return id;
    }
    return -1;
}

// The three placement queries answer false without an active panel, so a false here does not prove
// that placement is manual.
bool CVoProject::IsPlacementAutomatic() const
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr && panel->IsPlacementAutomatic();
}

bool CVoProject::IsPlacementByCircuit() const
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr && panel->IsPlacementByCircuit();
}

bool CVoProject::IsPlacementByType() const
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr && panel->IsPlacementByType();
}

void CVoProject::SetPlacementByCircuit()
{
    if (CVoPanel* panel = GetActivePanel())
        panel->SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_CIRCUIT));
}

// Sets mode and order together, because manual placement goes with order by position.
// SetPlacementByCircuit changes only the order and leaves the mode alone.
void CVoProject::SetPlacementManual()
{
    if (CVoPanel* panel = GetActivePanel()) {
        panel->SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_MANUAL));
        panel->SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_POSITION));
    }
}

// The page number matters only in the panel trees. In the installation tree all pages are searched
// and the first symbol found is returned; other trees give null.
CVoDataCollection* CVoProject::FindObjectGraphics(int nPage, TreeType nTreeType, int nObjectID) const
{
    if (IsPanelTree(nTreeType)) {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->FindSymbolInstance(nPage, nTreeType, nObjectID) : nullptr;
    }
    if (nTreeType == TREE_INSTALLATION) {
        for (const auto& page : m_arrInstallationPages) {
            if (CVoDataCollection* instance = page->FindSymbolInstance(nObjectID))
                return instance;
        }
    }
    return nullptr;
}

// Without a matching page, because of an unknown tree or no active panel, arrObjects is left
// untouched.
void CVoProject::SelectObjectsInRect(int nPage, TreeType nTreeType, const CRect& rect,
                                     std::vector<CVoDataCollection*>& arrObjects) const
{
    const CVoPaper* page = nullptr;
    if (nTreeType == TREE_INSTALLATION) {
        page = GetInstallationPage(nPage);
    } else if (IsPanelTree(nTreeType)) {
        if (const CVoPanel* panel = GetActivePanel())
            page = panel->GetPage(nPage, nTreeType);
    }
    if (page != nullptr)
        page->CollectObjectsInRect(rect, arrObjects);
}

// The cabinet ID is written only on a hit, so callers must look at it only then. The symbol is
// searched on page 0 of the cabinet tree.
CVoDataCollection* CVoProject::HitTestCabinet(CPoint point, int& nCabinetID)
{
    const CVoPanel* panel = GetActivePanel();
    const CVoComponent* cabinet = panel != nullptr ? panel->HitTestCabinet(point) : nullptr;
    if (cabinet == nullptr)
        return nullptr;
    nCabinetID = panel->GetComponentId(cabinet);
    return panel->FindSymbolInstance(0, TREE_CABINET, nCabinetID);
}

int CVoProject::FindCircuitPageOfSelection()
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr ? panel->FindCircuitPageOfSelection() : 0;
}

void CVoProject::AddStandardMaterial(int nAssemblyID)
{
    // The panel keeps the ID in 16 bits. Without this check 65536 would be cut to 0 and name a
    // different assembly.
    if (nAssemblyID < 0 || nAssemblyID > 0xFFFF)
        return;
    if (CVoPanel* panel = GetActivePanel())
        panel->AddStandardMaterial(static_cast<std::uint16_t>(nAssemblyID));
}

void CVoProject::ClearStandardCabinetMaterials()
{
    if (CVoPanel* panel = GetActivePanel())
        panel->RemoveCabinetStandardMaterial();
}

void CVoProject::CollectEquipmentsByDeviceType(std::vector<CVoEquipment*>& arrEquipments) const
{
    const auto key = [](const CVoEquipment* record) { return static_cast<int>(record->GetDeviceType()); };
    // In an unordered array the place of each record depends on the elements already there, so a
    // merge would give another result; the records are inserted one by one.
    if (!IsOrderedBy(arrEquipments, key)) {
        for (const auto& [partnumber, record] : m_mapPartRecords)
            InsertByKey(arrEquipments, record.get(), key, false);
        return;
    }
    // A bill of materials orders every record of the project: each kind is read from its text
    // once, and the records join the array in one stable merge, behind their equals, as one
    // insertion after another would put them.
    std::vector<std::pair<int, CVoEquipment*>> keyed;
    keyed.reserve(arrEquipments.size() + m_mapPartRecords.size());
    for (CVoEquipment* record : arrEquipments)
        keyed.emplace_back(key(record), record);
    // Marks where the caller's records end and the project's begin. Only the second part is
    // sorted, as the first was found in order.
    const auto added = static_cast<std::ptrdiff_t>(keyed.size());
    for (const auto& [partnumber, record] : m_mapPartRecords)
        keyed.emplace_back(key(record.get()), record.get());
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(keyed.begin() + added, keyed.end(), byKey);
    // With keys 2, 4 from the caller and 4, 1 from the project, the second part becomes 1, 4 and
    // the merge gives 1, 2, 4, 4, the caller's 4 first.
    std::inplace_merge(keyed.begin(), keyed.begin() + added, keyed.end(), byKey);
    arrEquipments.clear();
    for (const auto& [type, record] : keyed)
        arrEquipments.push_back(record);
}

// The project, circuit and cabinet trees take every assembly, the installation tree only
// installation devices; any other tree leaves the array unchanged.
void CVoProject::CollectAssembliesSorted(std::vector<CVoAssembly*>& arrAssemblies, TreeType nTreeType) const
{
    const bool all = nTreeType == TREE_PROJECT || nTreeType == TREE_CIRCUIT || nTreeType == TREE_CABINET;
    if (!all && nTreeType != TREE_INSTALLATION)
        return;
    const auto key = [](const CVoAssembly* assembly) { return assembly->GetSortKey(); };
    // Tested once for all insertions: each one keeps an ordered array in order, so the answer
    // holds throughout the loop.
    const bool sorted = IsOrderedBy(arrAssemblies, key);
    for (const auto& [id, assembly] : m_mapAssemblies) {
        if (all || assembly->IsInstallationDevice())
            InsertByKey(arrAssemblies, assembly.get(), key, sorted);
    }
}
