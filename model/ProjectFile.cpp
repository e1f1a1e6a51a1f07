// CVoProject members: storing and loading the project file.
#include <new>
#include <set>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/CableRoutes.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/DeviceTypePass.h"
#include "model/Equipment.h"
#include "model/OptionLists.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/PublishedMaps.h"
#include "model/UndoStacks.h"
#include "model/Viewpoint.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// LoadBody refuses a file whose leading number is above this, and ParseFileVersion uses it as the
// bound at which it stops adding digits.
constexpr int kNewestFileVersion = 6;

// The collections of a project read in full replace those of the live one; the maps themselves
// stay where they are, so the addresses the live project published hold.
void TakeCollections(CVoProject& from, CVoProject& to)
{
    // Both trees keep their root nodes in the live project: only the expanded state and the
    // children change hands. The root IDs are set afterwards by ResetRootsAndIndices.
    to.m_strVersion = std::move(from.m_strVersion);
    to.m_mapPartRecords = std::move(from.m_mapPartRecords);
    to.m_mapAssemblies = std::move(from.m_mapAssemblies);
    to.m_arrPanels = std::move(from.m_arrPanels);
    to.m_mapProperties = std::move(from.m_mapProperties);
    to.m_mapPrices = std::move(from.m_mapPrices);
    to.m_nodeInstallationTree.SetExpanded(from.m_nodeInstallationTree.IsExpanded());
    MoveChildren(from.m_nodeInstallationTree, to.m_nodeInstallationTree);
    to.m_mapInstallationObjects = std::move(from.m_mapInstallationObjects);
    to.m_arrInstallationPages = std::move(from.m_arrInstallationPages);
    to.m_nodeCategoryTree.SetExpanded(from.m_nodeCategoryTree.IsExpanded());
    MoveChildren(from.m_nodeCategoryTree, to.m_nodeCategoryTree);
    to.m_mapDefaultSets = std::move(from.m_mapDefaultSets);
    to.m_arrViewpoints = std::move(from.m_arrViewpoints);
    MarkDeviceTypesChanged();
}

// A range test, so it relies on the building types standing together in the enumeration; a type
// placed between wall and door would count as a building element too.
bool IsBuildingElement(DeviceType nType) { return nType >= DEVTYPE_BUILDING_WALL && nType <= DEVTYPE_BUILDING_DOOR; }

// The own "PanelLinkID" of an object, -1 when it has none.
int GetOwnPanelLink(const CVoComponent& object)
{
    // Panel indices start at 0, so a stored "0" is a real link and only -1 can mean none.
    return object.HasOwnProperty("PanelLinkID") ? AtoI(object.GetProperty("PanelLinkID")) : -1;
}

}  // namespace

// One routine both reads and writes, so the order of these calls is the layout of the file.
// Moving, adding or dropping a call makes existing files unreadable unless the version is taken
// into account. The version text comes before all this and is handled by the callers.
void CVoProject::SerializeCollections(Archive& ar)
{
    ar.SerializeObjectMap(m_mapPartRecords);
    ar.SerializeObjectMap(m_mapAssemblies);
    ar.SerializeObjects(m_arrPanels);
    ar.Serialize(m_mapProperties);
    ar.Serialize(m_mapPrices);
    m_nodeInstallationTree.Serialize(ar);
    ar.SerializeObjectMap(m_mapInstallationObjects);
    ar.SerializeObjects(m_arrInstallationPages);
    m_nodeCategoryTree.Serialize(ar);
    ar.SerializeMapObjects(m_mapDefaultSets);
    ar.SerializeObjects(m_arrViewpoints);
}

// Takes the leading digits only: "4.2" gives 4, while an empty text or one starting with a letter
// gives 0 and so later runs every migration step. Digits stop counting once the value exceeds the
// newest version: "612" becomes 6, then 61, and stays there. The result is therefore never above
// 69 and fits an int.
int CVoProject::ParseFileVersion(const std::string& strVersion)
{
    std::int64_t value = 0;
    for (const char c : strVersion) {
        if (c < '0' || c > '9')
            break;
        // Any value past the newest version is refused alike; stop before it can overflow.
        if (value <= kNewestFileVersion)
            value = value * 10 + (c - '0');
    }
    return static_cast<int>(value);
}

// Loading is handed to LoadBody, whose exceptions pass through to the caller. Storing changes the
// live project as well as writing it: unused entries are purged, the undo history ends and the
// pages are rebuilt.
void CVoProject::Serialize(Archive& ar)
{
    if (ar.IsLoading()) {
        LoadBody(ar);
        return;
    }
    PublishedMapsOf published(*this);
    // The language and the option indexes are written into the properties before the collections
    // go out, or the file would hold their former state. RunStepsAfterLoading applies option texts
    // only when this language property is filled.
    SetProperty("GeneralProjectLanguage", LoadResString(IDS_LANGUAGE_CODE));
    for (auto& [id, object] : m_mapInstallationObjects)
        object->StoreOptionIndexes();
    StoreDefaultSetOptionIndexes();
    // The version goes first because LoadBody must judge it before it reads any collection.
    m_strVersion = kFileVersion;
    ar << m_strVersion;
    // Must come before the collections are written, so that the file and the live project lose the
    // same entries.
    PurgeUnusedGroups();
    SerializeCollections(ar);
    // With false the active viewpoint is kept, since the user goes on working in the same project
    // after storing.
    ResetRootsAndIndices(false);
    ClearUndoRedo();
    for (const auto& panel : m_arrPanels)
        if (panel)
            panel->ClearUndoRedo();
    ImportPrices();
    RebuildPages(TREE_PROJECT);
}

// Turns archive, file and memory failures into false with a message in strError; other exceptions
// pass through. A failure while reading leaves the live project as it was, because LoadBody fills
// a separate project first.
bool CVoProject::LoadFrom(Archive& ar, std::string& strError)
{
    try {
        LoadBody(ar);
        return true;
    } catch (const ArchiveException& error) {
        // A file whose objects would take memory out of all proportion to it says so in the
        // user's words; the other faults of the archive only a developer can read anyway.
        if (error.GetCause() == ArchiveException::Cause::TooLarge)
            strError = LoadResString(IDS_ERR_PROJECT_TOO_LARGE, {std::to_string(Archive::kMemoryPerByte),
                                                                 std::to_string(Archive::kMemoryCap >> 20)});
        else
            strError = error.what();
    } catch (const FileException& error) {
        strError = error.what();
    } catch (const std::bad_alloc&) {
        strError = LoadResString(IDS_ERR_PROJECT_OUT_OF_MEMORY);
    }
    return false;
}

// Reads the whole file into a separate project and touches the live one only when that has
// succeeded. The order after that is fixed: empty the live project, take over the collections,
// reset the indices, then run the steps that need the complete project.
void CVoProject::LoadBody(Archive& ar)
{
    std::string strVersion;
    ar >> strVersion;
    // Parsed before the text is moved into the project below; the number is needed again for the
    // migration at the end.
    const int nVersion = ParseFileVersion(strVersion);
    // Opened as an empty project, a newer file would be overwritten with nothing by the next save.
    if (nVersion > kNewestFileVersion)
        throw ArchiveException(ArchiveException::Cause::BadValue, LoadResString(IDS_ERR_PROJECT_NEWER_FORMAT));

    CVoProject read(SnapshotTag{});
    read.m_strVersion = std::move(strVersion);
    {
        // The inner block ends the publication of the temporary project's maps before the live
        // project is changed.
        PublishedMapsOf published(read);
        read.SerializeCollections(ar);
    }

    ClearUndoRedo();
    Clear();
    m_arrSelection.clear();
    // The noted keys belong to the project being replaced. Left in place, they could mark equal
    // keys of the new one as copies and have them purged on the next store.
    m_catalogCopies = {};
    TakeCollections(read, *this);
    // Set before the steps after loading, since their placement checks ask for the active panel.
    m_nActivePanel = 0;
    ResetRootsAndIndices(true);
    RunStepsAfterLoading(nVersion);
}

// Shared by storing and loading: both root IDs, the installation selection and the current page go
// back to their start. Only loading also returns to the first viewpoint.
void CVoProject::ResetRootsAndIndices(bool bLoading)
{
    m_nodeInstallationTree.SetID(ID_NONE);
    m_nodeCategoryTree.SetID(ID_NONE);
    m_nSelectedInstallationId = ID_NONE;
    m_nCurrentInstallationPage = 0;
    ForgetShownDrawingElement();
    if (bLoading)
        m_nActiveViewpoint = 0;
}

// Completes a project just taken over from a file. Catalogue data comes first, then the assemblies
// with their symbols, then the objects that look for grouped assemblies among them. Migration
// precedes the option texts, prices and pages, so these already work on converted objects.
void CVoProject::RunStepsAfterLoading(int nVersion)
{
    PublishedMapsOf published(*this);
    const DeviceTypePass pass;
    for (auto& [partnumber, record] : m_mapPartRecords) {
        // A record whose part number the catalogue knows takes the catalogue's data; any other
        // keeps what the file held.
        const auto it = PartsCatalogMap.find(partnumber);
        if (it != PartsCatalogMap.end())
            record->CopyFrom(*it->second);
    }
    for (auto& [id, assembly] : m_mapAssemblies) {
        assembly->UpdateCombinedDescription();
        assembly->BuildSymbols();
    }
    // Every assembly's symbols were just built, so the equal ones the objects find need no
    // second build each.
    GroupingWalk walk;
    for (auto& [id, object] : m_mapInstallationObjects)
        object->UpdateGroupedAssembly(&walk);
    // Brings the active panel's mode and order into agreement: a panel that is not automatic
    // becomes manual, ordered by position, and an automatic one with neither known order is set to
    // order by circuit. Without a panel the test is false and SetPlacementManual does nothing.
    if (!IsPlacementAutomatic())
        SetPlacementManual();
    else if (!IsPlacementByCircuit() && !IsPlacementByType())
        SetPlacementByCircuit();
    ClearUndoRedo();
    MergeLibraries();
    for (auto& page : m_arrInstallationPages)
        RebuildTitleBlock(*page, TITLEBLOCK_PLAIN, 8);
    MigrateFileVersion(nVersion);
    // Needs both the language noted in the file and that of the resources; if either is empty, the
    // option texts stay as they were stored.
    if (!GetProperty("GeneralProjectLanguage").empty() && !LoadResString(IDS_LANGUAGE_CODE).empty()) {
        for (auto& [id, object] : m_mapInstallationObjects)
            object->ApplyOptionTexts();
        ApplyDefaultSetOptionTexts();
    }
    ImportPrices();
    RebuildPages(TREE_PROJECT);
}

// Each step tests the version the file was stored with, so one load runs all the steps it needs:
// version 3 runs all three, version 4 drops "Visibility" and converts the cables, and 5 or 6
// changes nothing.
void CVoProject::MigrateFileVersion(int nVersion)
{
    if (nVersion <= 4)
        for (auto& [id, object] : m_mapInstallationObjects)
            object->RemoveProperty("Visibility");
    if (nVersion < 4)
        MigrateInstallationKinds();
    if (nVersion <= 4)
        MigrateCablesBelowReferences();
}

void CVoProject::MigrateInstallationKinds()
{
    // The walk looks up every object's symbol and node; one index of each keeps it linear. The
    // first symbol in page order wins, as FindObjectGraphics finds it.
    std::map<int, CVoDataCollection*> symbols;
    for (const auto& page : m_arrInstallationPages) {
        for (const auto& drawn : page->GetObjects()) {
            if (drawn->GetDataID() == DATAID_SYMBOL_INSTANCE)
                symbols.try_emplace(drawn->GetComponentID(), drawn.get());
        }
    }
    const std::map<int, CVoNode*> nodes = m_nodeInstallationTree.IndexDescendants();
    bool bPanelConverted = false;
    for (auto& [id, object] : m_mapInstallationObjects) {
        const DeviceType nType = object->GetDeviceType();
        // A panel object's own link becomes its panel ID, and the property is removed. It needs no
        // graphics, so the rest of the loop is skipped.
        if (nType == DEVTYPE_PANEL) {
            const int nLink = GetOwnPanelLink(*object);
            if (nLink != -1) {
                object->SetPanelID(nLink);
                object->RemoveProperty("PanelLinkID");
                bPanelConverted = true;
            }
            continue;
        }
        // An object not drawn on any installation page has no graphics to convert and keeps its
        // data.
        const auto symbol = symbols.find(id);
        if (symbol == symbols.end())
            continue;
        CVoDataCollection* graphics = symbol->second;
        if (nType == DEVTYPE_ROOM) {
            graphics->SetKind(KIND_ROOM);
            graphics->SetColor(RoomPenColor);
            graphics->SetPenWidth(RoomPenWidth);
            // The two escaped bytes are the UTF-8 form of the superscript two, so an area of 12.5
            // is stored as "12.50m²".
            object->SetProperty(Key::RoomSize, Format("%.2fm\xC2\xB2", graphics->GetRoomArea()));
            const std::string strLocation = object->GetProperty(Key::Location);
            // For rooms the location text served as the name: it moves to the room name, and an
            // empty one leaves an existing name alone.
            if (!strLocation.empty()) {
                object->SetProperty(Key::RoomName, strLocation);
                object->RemoveProperty(Key::Location);
            }
        } else if (IsChannelPieceType(nType)) {
            graphics->SetKind(KIND_CHANNEL);
        } else if (IsBuildingElement(nType)) {
            graphics->SetKind(KIND_BUILDING);
        } else if (nType == DEVTYPE_CABLE) {
            graphics->SetKind(KIND_CABLE);
            graphics->SetPenWidth(CablePenWidth);
            // The order matters from here: the graphics are centred first, then their length
            // becomes the object's width and the segment lengths are taken from them, before the
            // cables of this object are updated.
            graphics->CenterOnLongestLine();
            object->SetWidth(graphics->GetLength());
            SetSegmentLengthsFromGraphics(*object, *graphics);
            UpdateCablesOfObject(id, nodes);
        }
    }
    // Waits until the loop is over, because a linked object may precede its panel object in the
    // map and the target is found through the panel ID set above. It also keeps the tree unmoved
    // while the node index is in use.
    if (bPanelConverted)
        MovePanelLinkedObjects();
}

// Hangs consumers and references that name a panel by "PanelLinkID" below the node of that panel's
// object. A link to panel 2, for example, leads through panelObjects to the object ID and from
// there to the node.
void CVoProject::MovePanelLinkedObjects()
{
    const std::map<int, CVoNode*> nodes = m_nodeInstallationTree.IndexDescendants();
    // The first panel object of each panel in ID order, as FindPanelObjectId names it.
    std::map<int, int> panelObjects;
    for (const auto& [id, object] : m_mapInstallationObjects) {
        if (object->GetDeviceType() == DEVTYPE_PANEL)
            panelObjects.try_emplace(object->GetPanelID(), id);
    }
    for (auto& [id, object] : m_mapInstallationObjects) {
        const DeviceType nType = object->GetDeviceType();
        if (nType != DEVTYPE_CONSUMER && nType != DEVTYPE_REFERENCE)
            continue;
        const int nLink = GetOwnPanelLink(*object);
        if (nLink == -1)
            continue;
        const auto node = nodes.find(id);
        const auto panelObject = panelObjects.find(nLink);
        const auto panelNode = nodes.find(panelObject != panelObjects.end() ? panelObject->second : -1);
        // Both nodes must be in the tree, and the object needs a parent it can be taken from.
        if (node != nodes.end() && panelNode != nodes.end() && node->second->GetParent() != nullptr &&
            !panelNode->second->IsWithin(node->second)) {
            // Below a node of its own subtree the object would hang in a cycle: it stays.
            CVoNode* parent = node->second->GetParent();
            // The node changes parent with its whole subtree; it is not copied, so the pointers in
            // the index remain usable for the next objects.
            panelNode->second->AddChild(parent->RemoveChild(node->second));
        }
        // The link goes even when the node could not be moved.
        object->RemoveProperty("PanelLinkID");
    }
}

// Gives each cable directly below a reference the generic assembly found with the transparent
// flag. When there is none, the cables keep their assemblies.
void CVoProject::MigrateCablesBelowReferences()
{
    const int nTransparent = CVoAssembly::FindGenericAssembly(DEVTYPE_CABLE, true);
    if (nTransparent < 0)
        return;
    const std::map<int, CVoNode*> nodes = m_nodeInstallationTree.IndexDescendants();
    for (auto& [id, object] : m_mapInstallationObjects) {
        if (object->GetDeviceType() != DEVTYPE_CABLE)
            continue;
        const auto node = nodes.find(id);
        if (node == nodes.end() || node->second->GetParent() == nullptr)
            continue;
        const CVoComponent* parent = node->second->GetParent()->GetComponent(m_mapInstallationObjects);
        if (parent != nullptr && parent->GetDeviceType() == DEVTYPE_REFERENCE)
            object->SetAssemblyID(nTransparent);
    }
}

namespace {

// The assemblies the installation objects and the panels' components are made of.
std::set<std::int32_t> AssembliesOfObjects(const CVoProject& project)
{
    // Counts an assembly as soon as an object names it, whatever its quantity. Panel standard
    // material is not included; GetUnusedOnStore adds it separately.
    std::set<std::int32_t> used;
    for (const auto& [id, object] : project.m_mapInstallationObjects)
        used.insert(object->GetAssemblyID());
    for (const auto& panel : project.m_arrPanels)
        for (const auto& [id, component] : panel->GetComponents())
            used.insert(component->GetAssemblyID());
    return used;
}

}  // namespace

// A snapshot of the assembly IDs and part numbers now in the project, in the form
// NoteCatalogCopies takes to compare against.
CVoProject::CatalogCopies CVoProject::GetRegisteredKeys() const
{
    CatalogCopies keys;
    for (const auto& [id, assembly] : m_mapAssemblies)
        keys.assemblies.insert(id);
    for (const auto& [partnumber, record] : m_mapPartRecords)
        keys.records.insert(partnumber);
    return keys;
}

// Notes the keys that have joined the project since the snapshot. With assemblies 3 and 5 before
// and 3, 5 and 9 now, only 9 is noted. Notes add up until a load or a purge clears them.
void CVoProject::NoteCatalogCopies(const CatalogCopies& before)
{
    for (const auto& [id, assembly] : m_mapAssemblies)
        if (!before.assemblies.contains(id))
            m_catalogCopies.assemblies.insert(id);
    for (const auto& [partnumber, record] : m_mapPartRecords)
        if (!before.records.contains(partnumber))
            m_catalogCopies.records.insert(partnumber);
}

// Finds what a store may drop, without dropping it. Assemblies are decided first, because a part
// record is needed only while a remaining assembly names it.
CVoProject::CatalogCopies CVoProject::GetUnusedOnStore()
{
    // The quantities must be current, as the test for unused groups below relies on them being 0.
    UpdateQuantities(true);
    const std::set<std::int32_t> made = AssembliesOfObjects(*this);
    std::set<std::int32_t> used = made;
    for (const auto& panel : m_arrPanels)
        used.insert(panel->GetStandardMaterial().begin(), panel->GetStandardMaterial().end());
    CatalogCopies unused;
    for (const auto& [id, assembly] : m_mapAssemblies) {
        // A cable or channel piece of length 0 counts nothing and still names its grouped
        // assembly: dropping that would leave the object without one in the stored file.
        const bool group = assembly && assembly->IsGrouped() && assembly->GetQuantity() == 0 && !made.contains(id);
        // Only noted copies go for lack of use; another assembly stays even if nothing refers to
        // it, unless it is an empty group. Standard material also keeps a copy.
        const bool copy = m_catalogCopies.assemblies.contains(id) && !used.contains(id);
        if (group || copy)
            unused.assemblies.insert(id);
    }
    // If unused assembly 9 alone names a noted part, that record goes too; if remaining assembly 5
    // names it as well, it stays.
    std::set<std::string> named;
    for (const auto& [id, assembly] : m_mapAssemblies)
        if (assembly && !unused.assemblies.contains(id))
            named.insert(assembly->GetPartnumbers().begin(), assembly->GetPartnumbers().end());
    // A noted record may have left the project since, so it is looked up first.
    for (const std::string& partnumber : m_catalogCopies.records)
        if (m_mapPartRecords.contains(partnumber) && !named.contains(partnumber))
            unused.records.insert(partnumber);
    return unused;
}

// The set is complete before anything is erased, since its decisions depend on both maps. Clearing
// the notes turns the surviving copies into ordinary entries, which later stores no longer drop
// for lack of use.
void CVoProject::PurgeUnusedGroups()
{
    const CatalogCopies unused = GetUnusedOnStore();
    std::erase_if(m_mapAssemblies, [&](const auto& entry) { return unused.assemblies.contains(entry.first); });
    std::erase_if(m_mapPartRecords, [&](const auto& entry) { return unused.records.contains(entry.first); });
    m_catalogCopies = {};
}
