/*
 * Holds a project's properties, installation objects, categories, viewpoints and pages. The
 * default constructor publishes the project's maps through global pointers, the snapshot
 * constructor does not, and the destructor withdraws only pointers that still name its own maps.
 * Installation objects and categories are owned by one map with 16-bit IDs; the tree nodes carry
 * those IDs, so a lookup goes from node to ID to object. Requests for the circuit and cabinet
 * trees go to the active panel. RelinkCategories returns one category per object in map order, the
 * form ApplyViewpointFilter accepts.
 */
#include "model/Project.h"

#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DisplayNames.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/LinkedCables.h"
#include "model/OptionLists.h"
#include "model/Panel.h"
#include "model/PropertyKeys.h"
#include "model/PropertyTable.h"
#include "model/Viewpoint.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoProject, CVoObject, 1)

namespace {

using KeyList = std::initializer_list<std::string_view>;

// The second list must have an even number of entries, because each step reads a key and the entry
// after it. A key named in both lists ends with its value from the second.
PropertyMap MakeSet(KeyList empty, KeyList values)
{
    PropertyMap set;
    for (const std::string_view key : empty)
        set[std::string(key)] = "";
    // The values come as key and value in turn.
    for (auto it = values.begin(); it != values.end(); it += 2)
        set[std::string(*it)] = std::string(*std::next(it));
    return set;
}

// The default property sets of a new project, by ComponentKind.
const DefaultSetMap& DefaultPropertySets()
{
    // The lambda runs once, at the first call; later calls return the same map by reference.
    static const DefaultSetMap sets = [] {
        // The kinds built from this list have the same empty keys and differ at most in their
        // fixation height. An empty entry still makes the key present in the set.
        const KeyList outlet = {Key::Manufacturer,  Key::MountingMode, Key::Placement, Key::Construction,
                                Key::MaterialColor, Key::Density,      Key::Category};
        DefaultSetMap made;
        made["Trunking"] =
            MakeSet({Key::Manufacturer, Key::ChannelType, Key::MountingMode, Key::Placement, Key::Construction,
                     Key::MaterialColor, Key::MaterialSurface, "MountingSystem", Key::Category},
                    {Key::FixationHeight, "0.00mm"});
        made["SocketOutlet"] = MakeSet(outlet, {Key::FixationHeight, "200.00mm"});
        made["Switch"] = MakeSet(outlet, {Key::FixationHeight, "1100.00mm"});
        made["LightingOutlet"] = MakeSet(outlet, {Key::FixationHeight, "2500.00mm"});
        made["Luminaire"] = MakeSet(outlet, {Key::FixationHeight, "2500.00mm"});
        made["Other"] = MakeSet(outlet, {Key::FixationHeight, "0.00mm"});
        made["Cable"] = MakeSet({Key::Manufacturer, Key::MountingMode, Key::Placement, Key::Construction,
                                 Key::CableType, Key::IncludeEarthCore, Key::Material, Key::Category},
                                {Key::NumberOfCores, "3", Key::SizeOfCores, "1.50mm", Key::FixationHeight, "0.00mm"});
        made["BuildingWallDuct"] =
            MakeSet({Key::HoleType, Key::HoleShape, Key::Construction, Key::MaterialSurface, Key::Category},
                    {Key::FixationHeight, "0.00mm"});
        made["Panel"] = MakeSet(outlet, {Key::FixationHeight, "1000.00mm"});
        made["Window"] = MakeSet({}, {Key::FixationHeight, "1000.00mm"});
        made["Reference"] = MakeSet({}, {Key::FixationHeight, "0.00mm"});
        return made;
    }();
    return sets;
}

// Three places depend on this list: IsKindShown puts these kinds under the consumers flag,
// IsCategoryFiltered ties them to their category, and RelinkCategories keeps their category name
// up to date. A kind added here changes all three.
bool IsSourceKind(DeviceType type)
{
    return type == DEVTYPE_PANEL || type == DEVTYPE_CONSUMER || type == DEVTYPE_REFERENCE ||
           type == DEVTYPE_CONNECTION_POINT;
}

// The kinds a viewpoint shows only when their category is switched on.
bool IsCategoryFiltered(DeviceType type)
{
    return IsSourceKind(type) || IsChannelPieceType(type) || IsBuildingElementType(type) || type == DEVTYPE_CABLE ||
           type == DEVTYPE_BUILDING_WALL_DUCT || type == DEVTYPE_ROOM;
}

// The first matching test decides, so each kind obeys one flag of the viewpoint. A kind that no
// test names has no flag and is shown.
bool IsKindShown(const CVoViewpoint& viewpoint, DeviceType type)
{
    if (type == DEVTYPE_CABLE)
        return viewpoint.m_bCables;
    if (IsChannelPieceType(type))
        return viewpoint.m_bTrunking;
    if (IsSourceKind(type))
        return viewpoint.m_bConsumers;
    if (type == DEVTYPE_ROOM)
        return viewpoint.m_bRooms;
    if (IsBuildingElementType(type) || type == DEVTYPE_GRAPHIC)
        return viewpoint.m_bBuildings;
    return true;
}

}  // namespace

CVoProject::CVoProject()
{
    ProjectPartRecords = &m_mapPartRecords;
    ProjectAssemblies = &m_mapAssemblies;
    ProjectDefaultSets = &m_mapDefaultSets;
    ProjectPropertyMap = &m_mapProperties;
    // Follows the four pointers because a device type worked out from the maps published before no
    // longer holds once these are in place.
    MarkDeviceTypesChanged();
    // Both refill their tables from the string table, so a second live project changes nothing.
    LoadPropertyDisplayNames();
    LoadComponentOptionLists();
}

// Publishing nothing keeps lookups through the global pointers on the live project while a copy of
// it exists.
CVoProject::CVoProject(SnapshotTag) {}

CVoProject::~CVoProject()
{
    ClearUndoRedo();
    // Must run before the pointers are withdrawn: Clear recognises the live project by
    // ProjectPropertyMap, and with that already null it would leave the device numbers and
    // title-block templates behind.
    Clear();
    // A project that goes leaves no published pointer behind.
    if (ProjectPartRecords == &m_mapPartRecords)
        ProjectPartRecords = nullptr;
    if (ProjectAssemblies == &m_mapAssemblies)
        ProjectAssemblies = nullptr;
    if (ProjectDefaultSets == &m_mapDefaultSets)
        ProjectDefaultSets = nullptr;
    if (ProjectPropertyMap == &m_mapProperties)
        ProjectPropertyMap = nullptr;
    MarkDeviceTypesChanged();
}

ObjectType CVoProject::GetObjectType() const { return OBJECT_PROJECT; }

void CVoProject::Clear()
{
    m_mapPartRecords.clear();
    m_mapAssemblies.clear();
    m_arrPanels.clear();
    m_mapProperties.clear();
    ForgetShownDrawingElement();
    m_arrInstallationPages.clear();
    m_arrDocumentPages.clear();
    m_mapPrices.clear();
    m_mapInstallationObjects.clear();
    // The roots of both trees are members of the project, so only their children are deleted.
    m_nodeInstallationTree.DeleteChildren();
    m_nodeCategoryTree.DeleteChildren();
    m_mapDefaultSets.clear();
    m_arrViewpoints.clear();
    m_mapConnectionMarkers.clear();
    m_catalogCopies = {};
    // The device numbers and the title-block templates belong to the live project; an undo
    // snapshot or the project a file is read into must not take them with it when it goes.
    if (ProjectPropertyMap == &m_mapProperties) {
        NextDeviceNumbers.clear();
        ClearTitleBlockTemplates();
    }
}

void CVoProject::ClearUndoRedo()
{
    m_arrUndo.clear();
    m_arrRedo.clear();
}

void CVoProject::SetApplicationFolder(const std::string& strFolder)
{
    // Every path of the program is the folder text followed by a relative one; no folder stays
    // no folder rather than becoming the root.
    ApplicationFolder = strFolder;
    // A folder that already ends in either kind of slash is left alone: "/opt/app" and "/opt/app/"
    // both become "/opt/app/".
    if (!ApplicationFolder.empty() && ApplicationFolder.back() != '/' && ApplicationFolder.back() != '\\')
        ApplicationFolder += '/';
    // With no folder set this is the relative path "Settings", looked up from the working
    // directory.
    CVoDataMetaFile::MetaFileFolder = ApplicationFolder + "Settings";
}

// Gives a project its starting content. It does not call Clear itself, so on a filled project
// properties not named here stay and the new installation page is added behind those already
// there.
void CVoProject::Reset()
{
    m_bFillingTree = false;
    m_nActivePanel = 0;
    SetProperty("ProjectName", LoadResString(IDS_UNTITLED));
    SetProperty("ProjectNumber", "123456789");
    SetProperty("Revision", "A");
    SetProperty("Date", FormatToday());
    if (GetLanguageIndex() == UILANG_DAN)
        SetProperty("GeneralTarvoMode", "On");
    AddInstallationPage();
    MergeLibraries();
    ImportPrices();
    // Tested only after the libraries are merged, so the default viewpoint is added only if there
    // is still none by then.
    if (m_arrViewpoints.empty())
        AddViewpoint(LoadResString(IDS_DEFAULT_VIEWPOINT_NAME));
    // A set already stored under one of these kinds is replaced; sets under other names stay.
    for (const auto& [kind, set] : DefaultPropertySets())
        m_mapDefaultSets[kind] = set;
    RebuildPages(TREE_INSTALLATION);
    // Comes last, so that building the starting content leaves no step to undo.
    ClearUndoRedo();
}

void CVoProject::SetProperty(const std::string& strKey, const std::string& strValue)
{
    m_mapProperties[strKey] = strValue;
}

// A missing key and an empty value both give an empty string; code that must tell them apart has
// to search the map itself.
std::string CVoProject::GetProperty(const std::string& strKey) const
{
    const auto it = m_mapProperties.find(strKey);
    return it == m_mapProperties.end() ? std::string() : it->second;
}

std::string CVoProject::GetProjectName() const { return GetProperty("ProjectName"); }

void CVoProject::SetNameAndDate(const std::string& strName)
{
    SetProperty("ProjectName", strName);
    SetProperty("Date", FormatToday());
}

std::string CVoProject::FormatToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, while FormatDate expects the full year and
    // a month from 1 to 12.
    return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string CVoProject::FormatDate(int nYear, int nMonth, int nDay)
{
    // The month is the build's abbreviation from the string table, whatever the machine's locale:
    // a project file written under one locale must show the same date under another.
    static constexpr int kMonths[] = {IDS_MONTH_JANUARY,   IDS_MONTH_FEBRUARY, IDS_MONTH_MARCH,    IDS_MONTH_APRIL,
                                      IDS_MONTH_MAY,       IDS_MONTH_JUNE,     IDS_MONTH_JULY,     IDS_MONTH_AUGUST,
                                      IDS_MONTH_SEPTEMBER, IDS_MONTH_OCTOBER,  IDS_MONTH_NOVEMBER, IDS_MONTH_DECEMBER};
    // Clamping keeps the index between 0 and 11: month 0 gives January and month 13 gives December
    // instead of reading outside the table.
    const std::string month = LoadResString(kMonths[std::clamp(nMonth, 1, 12) - 1]);
    return Format("%ld-%s-%04ld", nDay, month.c_str(), nYear);
}

int CVoProject::GetFreeObjectId() const
{
    // The map is ordered: when its last key is its own position there is no gap below it, which
    // spares a walk over every object at each add.
    if (m_mapInstallationObjects.empty())
        return 0;
    // Keys 0, 1, 2 have the last key 2, equal to size 3 minus 1, so 3 is the next ID. Keys 0, 1, 3
    // fail the test, and the walk below stops at key 3 with id at 2, the gap. The map must not be
    // empty here, as it would have no last key.
    if (m_mapInstallationObjects.rbegin()->first == m_mapInstallationObjects.size() - 1) {
        const std::size_t next = m_mapInstallationObjects.size();
        // With all 65536 IDs taken the answer is -1, so callers must check it before using it as a
        // key.
        return next <= 0xFFFF ? static_cast<int>(next) : -1;
    }
    // Otherwise the first key that is not its own position marks the lowest gap.
    int id = 0;
    for (const auto& [key, object] : m_mapInstallationObjects) {
        if (key != id)
            break;
        ++id;
    }
    return id <= 0xFFFF ? id : -1;
}

int CVoProject::GetDefaultCategoryId() const
{
    // Categories live in the category tree, a handful of nodes, while every object added asks for
    // the default: a walk over all installation objects here made adding grow with the square.
    std::vector<CVoNode*> nodes;
    m_nodeCategoryTree.CollectChildren(nodes, true);
    int found = ID_NONE;
    for (const CVoNode* node : nodes) {
        const int id = node->GetID();
        // When several categories are marked as default the lowest ID wins. With 7 already found,
        // 9 is skipped without looking up its object, while 4 is still examined.
        if (found != ID_NONE && id >= found)
            continue;
        const CVoComponent* object = GetObject(id, TREE_CATEGORY);
        if (object != nullptr && object->GetDeviceType() == DEVTYPE_CATEGORY &&
            EqualsNoCase(object->GetProperty("DefaultCategory"), "On"))
            found = id;
    }
    return found;
}

CVoComponent* CVoProject::GetObject(int nID, TreeType nTreeType) const
{
    switch (nTreeType) {
    case TREE_CIRCUIT:
    case TREE_CABINET: {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->GetComponent(nID) : nullptr;
    }
    case TREE_INSTALLATION:
    case TREE_CATEGORY: {
        // Without this check the cast to 16 bits would wrap and find the wrong object: -1 would
        // become 65535 and 65536 would become 0.
        if (nID < 0 || nID > 0xFFFF)
            return nullptr;
        const auto it = m_mapInstallationObjects.find(static_cast<std::uint16_t>(nID));
        if (it == m_mapInstallationObjects.end())
            return nullptr;
        // Leaves the ID with the object, so that GetObjectId can later answer without walking the
        // map.
        it->second->SetIdHint(nID);
        return it->second.get();
    }
    default:
        return nullptr;
    }
}

int CVoProject::GetObjectId(const CVoComponent* pObject, TreeType nTreeType) const
{
    if (pObject == nullptr)
        return -1;
    if (IsPanelTree(nTreeType)) {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->GetComponentId(pObject) : -1;
    }
    // Only TREE_INSTALLATION is answered from the object map; TREE_CATEGORY gives -1 here,
    // although GetObject accepts it for the same map.
    if (nTreeType == TREE_INSTALLATION) {
        const int hint = pObject->GetIdHint();
        if (hint >= 0 && hint <= 0xFFFF) {
            const auto it = m_mapInstallationObjects.find(static_cast<std::uint16_t>(hint));
            // The hint may be out of date, so it counts only when the entry under that ID is this
            // very object.
            if (it != m_mapInstallationObjects.end() && it->second.get() == pObject)
                return hint;
        }
        // Reached when the hint fails: a walk over all objects finds the ID by address and stores
        // it as the new hint, so the next call is quick again.
        for (const auto& [id, object] : m_mapInstallationObjects) {
            if (object.get() == pObject) {
                pObject->SetIdHint(id);
                return id;
            }
        }
    }
    return -1;
}

int CVoProject::GetSelectedId(TreeType nTreeType) const
{
    if (IsPanelTree(nTreeType)) {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->GetSelectedId() : -1;
    }
    return nTreeType == TREE_INSTALLATION ? m_nSelectedInstallationId : -1;
}

void CVoProject::SetSelectedId(int nID, TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->SetSelectedId(nID);
    } else if (nTreeType == TREE_INSTALLATION || nTreeType == TREE_CATEGORY) {
        // The installation and category trees share one selected ID, so selecting in one replaces
        // the selection of the other.
        m_nSelectedInstallationId = nID;
    }
}

CVoNode* CVoProject::GetSelectedNode(TreeType nTreeType) const
{
    if (IsPanelTree(nTreeType)) {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->GetSelectedNode(nTreeType) : nullptr;
    }
    // No selection and a multiple one name no node.
    if (m_nSelectedInstallationId < 0)
        return nullptr;
    if (nTreeType == TREE_INSTALLATION)
        return m_nodeInstallationTree.FindNode(m_nSelectedInstallationId);
    if (nTreeType == TREE_CATEGORY)
        return m_nodeCategoryTree.FindNode(m_nSelectedInstallationId);
    return nullptr;
}

// The value is dropped without notice when there is no active panel or no installation object with
// this ID, and for tree types other than the panel trees and the installation tree.
void CVoProject::SetObjectProperty(int nID, TreeType nTreeType, const std::string& strKey, const std::string& strValue)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->SetComponentProperty(nID, strKey, strValue);
    } else if (nTreeType == TREE_INSTALLATION) {
        if (CVoComponent* object = GetObject(nID, TREE_INSTALLATION))
            object->SetProperty(strKey, strValue);
    }
}

CVoComponent* CVoProject::GetParentObject(const CVoComponent* pObject) const
{
    // The way goes from the object to its ID, to its node, to the parent node and back to that
    // node's object; a missing ID, node or parent gives null.
    const int id = GetObjectId(pObject, TREE_INSTALLATION);
    if (id < 0)
        return nullptr;
    const CVoNode* node = m_nodeInstallationTree.FindNode(id);
    if (node == nullptr || node->GetParent() == nullptr)
        return nullptr;
    return node->GetParent()->GetComponent(m_mapInstallationObjects);
}

float CVoProject::GetSymbolScale() const
{
    const double scale = AtoF(Trim(GetProperty("GeneralSymbolScale")));
    // Zero, negative and tiny scales up to 0.001 fall back to 1, so a missing setting cannot
    // shrink symbols to nothing; 0.5 is used as it is.
    return scale > 0.001 ? static_cast<float>(scale) : 1.0f;
}

void CVoProject::AddViewpoint(const std::string& strName)
{
    auto viewpoint = std::make_unique<CVoViewpoint>();
    viewpoint->m_strName = strName;
    m_arrViewpoints.push_back(std::move(viewpoint));
    // The new viewpoint becomes the active one; its index is the new size minus 1, so a third
    // viewpoint gets index 2.
    m_nActiveViewpoint = static_cast<std::int32_t>(m_arrViewpoints.size()) - 1;
}

void CVoProject::DeleteViewpoint(CVoViewpoint* pViewpoint)
{
    if (pViewpoint == nullptr)
        return;
    const auto it = std::find_if(m_arrViewpoints.rbegin(), m_arrViewpoints.rend(),
                                 [&](const auto& viewpoint) { return viewpoint.get() == pViewpoint; });
    // The base of a reverse iterator lies one past its element, so one more step gives the forward
    // position to erase: for index 1, it.base() is at 2 and std::next(it).base() at 1. A step that
    // reaches rend means the match is index 0, so the first viewpoint is never deleted.
    if (it != m_arrViewpoints.rend() && std::next(it) != m_arrViewpoints.rend())
        m_arrViewpoints.erase(std::next(it).base());
    // Goes back to the first viewpoint even when nothing was erased, since the old index may now
    // name another viewpoint or lie past the end.
    m_nActiveViewpoint = 0;
}

void CVoProject::ApplyViewpointFilter(int nIndex, const std::vector<int>* pKnownCategories)
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_arrViewpoints.size())
        return;
    const CVoViewpoint& viewpoint = *m_arrViewpoints[static_cast<std::size_t>(nIndex)];

    std::vector<int> visibleCategories;
    viewpoint.GetVisibleCategories(visibleCategories);
    // Collects the IDs found from the node of each visible category; a category no longer in the
    // tree adds none, and IDs reached twice count once.
    std::set<int> shown;
    for (const int category : visibleCategories) {
        if (const CVoNode* node = m_nodeCategoryTree.FindNode(category)) {
            std::vector<int> ids;
            node->CollectIds(ids);
            shown.insert(ids.begin(), ids.end());
        }
    }

    // Known categories count only when there is one for every object.
    if (pKnownCategories != nullptr && pKnownCategories->size() != m_mapInstallationObjects.size())
        pKnownCategories = nullptr;
    // One walk gives each object the flag the three steps leave it: hidden by its category
    // unless a category switched on shows it, and hidden by its kind in any case.
    std::size_t index = 0;
    for (const auto& [id, object] : m_mapInstallationObjects) {
        // The list is matched by position, so it must be in the order of the object map. The index
        // moves on for every object, hidden ones included, or the later categories would belong to
        // the wrong objects.
        const int known = pKnownCategories != nullptr ? (*pKnownCategories)[index] : kCategoryUnknown;
        ++index;
        const DeviceType type = object->GetDeviceType();
        bool visible = IsKindShown(viewpoint, type);
        if (visible && (IsCategoryFiltered(type) || !shown.empty())) {
            const int category = known != kCategoryUnknown ? known : object->GetCategory();
            // A filtered kind with category 5 is visible only if 5 is in shown. With category -1
            // it stays visible, and so does a kind that is not filtered by category, whatever
            // shown holds.
            visible = !(IsCategoryFiltered(type) && category != -1) || shown.count(category) > 0;
        }
        object->SetVisible(visible);
    }
}

CVoViewpoint* CVoProject::GetActiveViewpoint() const
{
    if (m_nActiveViewpoint < 0 || static_cast<std::size_t>(m_nActiveViewpoint) >= m_arrViewpoints.size())
        return nullptr;
    return m_arrViewpoints[static_cast<std::size_t>(m_nActiveViewpoint)].get();
}

int CVoProject::GetRootCategoryId(int nCategoryID) const
{
    const CVoNode* node = m_nodeCategoryTree.FindNode(nCategoryID);
    if (node == nullptr)
        return ID_NONE;
    // Climbs until the parent is the tree's own root: for A with child B with child C, the ID of C
    // leads to that of A.
    while (node->GetParent() != nullptr && node->GetParent() != &m_nodeCategoryTree)
        node = node->GetParent();
    return node->GetID();
}

std::string CVoProject::GetCategoryPath(int nCategoryID) const
{
    const CVoNode* node = m_nodeCategoryTree.FindNode(nCategoryID);
    if (node == nullptr)
        return {};
    // A node whose category object is gone adds no name, so the path keeps one separator
    // between the names that are left.
    std::string path;
    for (; node != nullptr && node != &m_nodeCategoryTree; node = node->GetParent()) {
        const CVoComponent* category = node->GetComponent(m_mapInstallationObjects);
        if (category == nullptr)
            continue;
        // The climb starts at the category itself, so each parent's name goes in front: first "B",
        // then "A\B".
        path = path.empty() ? category->GetDeviceName() : category->GetDeviceName() + "\\" + path;
    }
    return path;
}

std::vector<int> CVoProject::RelinkCategories()
{
    static const std::string kCategory = Key::Category;
    static const std::string kCategoryName = Key::CategoryName;
    static const std::string kNone = "-1";
    static const std::string kEmpty;
    // Many objects share a category: each path is put together once.
    std::map<int, std::string> paths;
    std::vector<int> categories;
    categories.reserve(m_mapInstallationObjects.size());
    for (const auto& [id, object] : m_mapInstallationObjects) {
        // The entry is added before anything can skip the object, which keeps the result at one
        // entry per object. Kinds without a relinked category keep kCategoryUnknown, and the
        // filter then asks the object itself.
        int& left = categories.emplace_back(kCategoryUnknown);
        const DeviceType type = object->GetDeviceType();
        if (!IsSourceKind(type) && !IsChannelPieceType(type) && type != DEVTYPE_BUILDING_WALL_DUCT &&
            type != DEVTYPE_CABLE)
            continue;
        // Both keys are looked up once: the name sorts right after the category but for a key
        // between them, and the map's entries stay where they are while values are written.
        const PropertyMap& own = object->GetPropertyMap();
        const auto ownCategory = own.lower_bound(kCategory);
        const bool bOwnCategory = ownCategory != own.end() && ownCategory->first == kCategory;
        const auto ownName = bOwnCategory ? std::next(ownCategory) : ownCategory;
        const int category = bOwnCategory ? CVoComponent::CategoryFromText(ownCategory->second) : object->GetCategory();
        const CVoComponent* named = category >= 0 ? GetObject(category, TREE_INSTALLATION) : nullptr;
        // Categories share one ID range with the other installation objects, so a stored number
        // may name something that is no category; such a link is treated as broken.
        if (named != nullptr && named->GetDeviceType() == DEVTYPE_CATEGORY) {
            auto path = paths.find(category);
            if (path == paths.end())
                path = paths.emplace(category, GetCategoryPath(category)).first;
            object->KeepProperty(ownName, kCategoryName, path->second);
            left = category;
        } else {
            // A broken or missing link is written back as "-1" with an empty name, so that no name
            // of a former category stays on the object.
            object->KeepProperty(bOwnCategory ? ownCategory : own.end(), kCategory, kNone);
            object->KeepProperty(ownName, kCategoryName, kEmpty);
            // Here -1 says that the object is known to have no category, so the filter need not
            // ask again; kCategoryUnknown would make it do so.
            left = -1;
        }
    }
    return categories;
}

CVoPaper* CVoProject::AddInstallationPage()
{
    auto owned = std::make_unique<CVoPaper>();
    // Moving the owner into the array does not move the page itself, so this reference, and the
    // pointer returned at the end, stay valid when the array grows.
    CVoPaper& page = *owned;
    m_arrInstallationPages.push_back(std::move(owned));
    // Counted after the page is added, so page IDs and labels start at 1 while array indexes start
    // at 0.
    const int count = static_cast<int>(m_arrInstallationPages.size());
    page.SetPageID(count);
    // Sizes are millimetres times UnitsPerMm: the sheet is 12 m by 10 m, and the 100 mm step gives
    // 120 by 100 grid cells, with the snap on the same step.
    page.SetPageSize(12000 * UnitsPerMm, 10000 * UnitsPerMm);
    page.SetGridOn(true);
    page.SetGridStep(100 * UnitsPerMm, 100 * UnitsPerMm);
    page.SetGridFactor(5);
    page.SetSnapSize(100 * UnitsPerMm);
    RebuildTitleBlock(page, TITLEBLOCK_PLAIN, CircuitRowCount);
    page.SetProperty("PageLabelID", Format("%s%ld", LoadResString(IDS_PAGE_LABEL).c_str(), count));
    return &page;
}

CVoPaper* CVoProject::GetInstallationPage(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_arrInstallationPages.size())
        return nullptr;
    return m_arrInstallationPages[static_cast<std::size_t>(nIndex)].get();
}

// The index is checked in GetInstallationPage, so a current index that fits no page gives null.
CVoPaper* CVoProject::GetCurrentInstallationPage() const { return GetInstallationPage(m_nCurrentInstallationPage); }

// The leading :: in the call selects the free function of the same name; without it the name would
// find this member, which does not take the tree and the object map.
void CVoProject::CollectLinkedCables(int nCableID, std::vector<CVoComponent*>& arrCables) const
{
    ::CollectLinkedCables(m_nodeInstallationTree, m_mapInstallationObjects, nCableID, arrCables);
}
