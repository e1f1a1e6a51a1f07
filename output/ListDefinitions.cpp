// CVoProject: the definitions of the part lists and the list-only properties they show.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"

namespace {

// Names the third value in the column tables below, where a bare true would say nothing.
constexpr bool kRightAligned = true;

// One column of a list: the property it shows, its width, and whether it is right-aligned. A
// column that gives only two values is left-aligned.
struct ListColumn {
    PropertyKey key;
    int nWidth;
    bool bRightAligned = false;
};

// One part list, found by its tree and kind together. LIST_PARTS, for instance, occurs once for
// the installation and once for the cabinet. The pair has to be unique, because the lookup takes
// the first match.
struct ListDefinition {
    TreeType nTreeType;
    int nKind;
    // The device type the list is limited to. For the installation, 0 stands for no single type
    // and takes consumers and channel pieces instead.
    int nFilter;
    // Property names separated by semicolons, the most significant first; an empty string names no
    // sort property.
    const char* pszSortKeys;
    // Whether the function and location columns lead in function-location mode.
    bool bFunctionLocation;
    std::vector<ListColumn> columns;
};

// The table is built on the first call and kept, so the returned reference stays valid. The order
// of a list's columns is their order on screen and in the exports. The two power-loss lists must
// end with PowerLossTotal, since FillPartListGrid writes the total into the last column.
const std::vector<ListDefinition>& ListDefinitions()
{
    static const std::vector<ListDefinition> definitions = {
        {TREE_INSTALLATION,
         LIST_PARTS,
         0,
         "",
         true,
         {{Key::DeviceName, 50},
          {Key::Description, 300},
          {Key::Partnumbers, 200},
          {Key::Manufacturer, 75},
          {Key::PageName, 75},
          {Key::RoomName, 75}}},
        {TREE_INSTALLATION,
         LIST_CABLES,
         DEVTYPE_CABLE,
         "PanelName;OutputName",
         true,
         {{Key::DeviceName, 50},
          {Key::Description, 250},
          {Key::Partnumbers, 150},
          {Key::Manufacturer, 75},
          {Key::PanelName, 50},
          {Key::OutputName, 50},
          {Key::LengthTotal, 75, kRightAligned}}},
        {TREE_CABINET,
         LIST_PARTS,
         0,
         "",
         true,
         {{Key::DeviceName, 50},
          {Key::Description, 300},
          {Key::Partnumbers, 200},
          {Key::Manufacturer, 75},
          {Key::Mounted, 75}}},
        {TREE_CABINET,
         LIST_LABELS,
         DEVTYPE_OUTPUT,
         "",
         true,
         {{Key::DeviceName, 50},
          {Key::OutputComponent, 100},
          {Key::RatedCurrent, 100},
          {Key::Destination, 200},
          {Key::OutputName, 200}}},
        {TREE_CABINET,
         LIST_POWER_LOSS_CABLES,
         DEVTYPE_CABLE,
         "",
         false,
         {{Key::Source, 50},
          {Key::Destination, 50},
          {Key::SizeOfCores, 75, kRightAligned},
          {Key::NumberOfCores, 75, kRightAligned},
          {Key::Length, 75, kRightAligned},
          {Key::Resistance, 75, kRightAligned},
          {Key::OperatingRatedCurrent, 100, kRightAligned},
          {Key::OperatingCurrent, 75, kRightAligned},
          {Key::PowerLossTotal, 75, kRightAligned}}},
        {TREE_CIRCUIT,
         LIST_POWER_LOSS,
         0,
         "",
         false,
         {{Key::DeviceName, 50},
          {Key::Description, 200},
          {Key::RatedCurrent, 70, kRightAligned},
          {Key::PowerLoss, 70, kRightAligned},
          {Key::PolePowerLoss, 75, kRightAligned},
          {Key::NumberOfLoadedPoles, 75, kRightAligned},
          {Key::ConcurrencyFactor, 80, kRightAligned},
          {Key::OperatingRatedCurrent, 100, kRightAligned},
          {Key::OperatingCurrent, 75, kRightAligned},
          {Key::PowerLossTotal, 75, kRightAligned}}},
    };
    return definitions;
}

// The properties that the stamp sets on installation objects and the removal takes away again. A
// property newly stamped below belongs here too, or it would stay on the objects after the export.
constexpr PropertyKey kInstallationListKeys[] = {Key::PageName, "PageNameID", Key::RoomName, "RoomNameID",
                                                 Key::Partnumbers};

// Where the object stands on the page: a channel piece by the start of its hidden axis, a cable
// by the start of its route, anything else by its reference point.
CPoint PositionOnPage(const CVoComponent& object, const CVoDataCollection& instance)
{
    // The reference point is also the fallback for a channel piece whose hidden axis is missing or
    // is neither a line nor an ellipse.
    CPoint position = instance.GetReferencePoint();
    if (object.IsChannel()) {
        const CVoData* axis = instance.FindDataByID(DATAID_HIDDEN);
        if (const auto* line = dynamic_cast<const CVoDataLine*>(axis))
            position = line->m_ptStart;
        else if (const auto* ellipse = dynamic_cast<const CVoDataEllipse*>(axis))
            position = ellipse->m_ptReference;
    } else if (object.GetDeviceType() == DEVTYPE_CABLE) {
        instance.GetStartPoint(position);
    }
    return position;
}

// Page and room of each listed installation object stamped (bStamp) or removed.
void StampInstallationListProperties(CVoProject& project, bool bStamp)
{
    // Each page's symbol instances by object, the first of an ID as the page's own lookup finds
    // it: one walk a page instead of one a page for every object.
    std::vector<std::unordered_map<int, const CVoDataCollection*>> instances(project.m_arrInstallationPages.size());
    // The removal does not look at the pages, so the index is built only for the stamp.
    if (bStamp) {
        for (std::size_t index = 0; index < instances.size(); ++index) {
            for (const auto& item : project.m_arrInstallationPages[index]->GetObjects()) {
                // Since emplace does not overwrite, the first instance of an ID on a page stays
                // the one used.
                if (item->GetDataID() == DATAID_SYMBOL_INSTANCE)
                    instances[index].emplace(item->GetComponentID(), item.get());
            }
        }
    }
    // Shared by all objects of this walk, so that part numbers joined for one assembly can be used
    // again for the next object of it.
    std::map<const CVoAssembly*, std::string> joined;
    for (const auto& [id, object] : project.m_mapInstallationObjects) {
        const DeviceType type = object->GetDeviceType();
        // These are the kinds the installation lists can take, with the panels added. Anything
        // else keeps its properties untouched in both directions.
        if (!object->IsConsumer() && !object->IsChannel() && type != DEVTYPE_CABLE && type != DEVTYPE_PANEL)
            continue;
        // Old values are removed before stamping as well. An object that no longer lies on a page
        // or in a room would otherwise show the names of an earlier run.
        for (const PropertyKey& key : kInstallationListKeys)
            object->RemoveProperty(key);
        if (!bStamp)
            continue;
        object->UpdatePartnumbers(&joined);
        // The search does not stop at the first page, so an object drawn on pages 0 and 2 ends up
        // with the name and index of page 2.
        for (std::size_t index = 0; index < project.m_arrInstallationPages.size(); ++index) {
            const CVoPaper& page = *project.m_arrInstallationPages[index];
            const auto found = instances[index].find(id);
            if (found == instances[index].end())
                continue;
            const CVoDataCollection* instance = found->second;
            object->SetProperty(Key::PageName, page.GetProperty("PageLabelID"));
            // The zero-based index of the page goes with its name, so that pages with equal names
            // can still be told apart.
            object->SetProperty("PageNameID", FormatLong(static_cast<int>(index)));
            const CPoint at = PositionOnPage(*object, *instance);
            int roomID = -1;
            // An object outside every room of the page keeps its page name and gets no room from
            // it.
            if (!page.FindRoomAt(at.x, at.y, roomID))
                continue;
            if (const CVoComponent* room = project.GetObject(roomID, TREE_INSTALLATION)) {
                object->SetProperty(Key::RoomName, room->GetProperty(Key::RoomName));
                object->SetProperty("RoomNameID", FormatLong(roomID));
            }
        }
    }
}

// The panel scopes take the derived data of the power-loss calculation, the installation the page
// and room of each object.
void SetListProperties(CVoProject& project, TreeType nTreeType, bool bStamp)
{
    // Without an active panel there is nothing to calculate or to clear. A tree that is neither a
    // panel tree nor the installation is left alone.
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = project.GetActivePanel())
            panel->CalcPowerLoss(bStamp ? 1 : 0);
    } else if (nTreeType == TREE_INSTALLATION) {
        StampInstallationListProperties(project, bStamp);
    }
}

}  // namespace

// Turns a definition into the columns, filter and sort keys that the grid, the report and the
// printed lists share. In function-location mode, the installation's parts list grows from six
// columns to eight, with function and location in front. The power-loss lists are never extended.
ListColumns CVoProject::GetListColumns(TreeType nTreeType, int nKind) const
{
    ListColumns list;
    const auto& definitions = ListDefinitions();
    const auto it = std::find_if(definitions.begin(), definitions.end(), [&](const ListDefinition& definition) {
        return definition.nTreeType == nTreeType && definition.nKind == nKind;
    });
    // An unknown pair gives a list without columns, which callers have to expect.
    if (it == definitions.end())
        return list;
    list.nFilter = it->nFilter;
    list.strSortKeys = it->pszSortKeys;
    if (it->bFunctionLocation && IsGeneralFunctionLocationMode()) {
        list.columns.push_back({Key::Function, 50});
        list.columns.push_back({Key::Location, 50});
    }
    for (const ListColumn& column : it->columns)
        list.columns.push_back({column.key, column.nWidth, column.bRightAligned});
    return list;
}

// Has to be followed by ClearListProperties for the same tree. ListPropertiesScope pairs the two,
// also when a step in between throws.
void CVoProject::StampListProperties(TreeType nTreeType) { SetListProperties(*this, nTreeType, true); }

void CVoProject::ClearListProperties(TreeType nTreeType) { SetListProperties(*this, nTreeType, false); }

// Collects the IDs of the installation objects a list shows, in sort order. Each object's sort key
// is worked out once and stored beside its ID, so the comparisons do not ask the objects again.
// The list must be stamped beforehand if it sorts by a stamped property.
void CVoProject::CollectSortedInstallationIds(std::vector<int>& arrIds, const std::string& strSortKeys,
                                              int nFilter) const
{
    CStringArray keys;
    if (!strSortKeys.empty())
        SplitString(keys, strSortKeys, ';');
    std::vector<std::pair<std::string, int>> listed;
    for (const auto& [id, object] : m_mapInstallationObjects) {
        if (object->IsTransparent())
            continue;
        // With DEVTYPE_CABLE as the filter only cables are taken. With 0, cables are taken only if
        // they count as consumers or channel pieces.
        const bool taken =
            nFilter != 0 ? object->GetDeviceType() == nFilter : object->IsConsumer() || object->IsChannel();
        if (taken)
            listed.emplace_back(object->GetListSortKey(keys), id);
    }
    // Inserting each before the first greater key keeps equal keys in walking order.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Whatever the caller's vector held before is replaced, also when no object qualifies.
    arrIds.clear();
    for (const auto& entry : listed)
        arrIds.push_back(entry.second);
}
