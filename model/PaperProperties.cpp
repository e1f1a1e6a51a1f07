#include "model/PaperProperties.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "drawing/BaseProp.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "model/Component.h"
#include "model/Viewpoint.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

struct ViewpointSwitch {
    const char* pszKey;
    int nCaption;
    bool CVoViewpoint::*pFlag;
};

constexpr ViewpointSwitch kViewpointSwitches[] = {
    {"ViewpointConsumers", IDS_VIEWPOINT_CONSUMERS, &CVoViewpoint::m_bConsumers},
    {"ViewpointTrunking", IDS_VIEWPOINT_TRUNKING, &CVoViewpoint::m_bTrunking},
    {"ViewpointCables", IDS_VIEWPOINT_CABLES, &CVoViewpoint::m_bCables},
    {"ViewpointRooms", IDS_VIEWPOINT_ROOMS, &CVoViewpoint::m_bRooms},
    {"ViewpointBuildings", IDS_VIEWPOINT_BUILDINGS, &CVoViewpoint::m_bBuildings},
    {"ViewpointTags", IDS_VIEWPOINT_TAGS, &CVoViewpoint::m_bTags},
    {"ViewpointGuides", IDS_VIEWPOINT_GUIDES, &CVoViewpoint::m_bGuides},
    {"ViewpointTrackers", IDS_VIEWPOINT_TRACKERS, &CVoViewpoint::m_bTrackers},
    {"ViewpointDimming", IDS_VIEWPOINT_DIMMING, &CVoViewpoint::m_bDimming},
};

}  // namespace

void FillPropertyList(CVoPaper& paper, CVoPropertyList& list, CVoViewpoint& viewpoint,
                      const CStringArray& viewpointNames, const ComponentMap& components,
                      const std::vector<int>& categoryIds)
{
    paper.FillPageRows(list, viewpoint.GetName(), viewpointNames);

    CVoBaseProp* visibility = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_VISIBILITY)));
    for (const ViewpointSwitch& sw : kViewpointSwitches)
        AddPageSwitch(*visibility, LoadResString(sw.nCaption), viewpoint.*sw.pFlag, sw.pszKey, &viewpoint);

    CVoBaseProp* categories = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_CATEGORY)));
    for (const int id : categoryIds) {
        std::string caption = FormatLong(id);
        if (id >= 0 && id <= 0xFFFF) {
            const auto it = components.find(static_cast<std::uint16_t>(id));
            if (it != components.end() && it->second)
                caption = it->second->GetDeviceName();
        }
        const auto itSwitch = viewpoint.m_mapCategories.find(FormatLong(id));
        const bool on = itSwitch != viewpoint.m_mapCategories.end() && EqualsNoCase(itSwitch->second, "On");
        AddPageSwitch(*categories, std::move(caption), on, "ViewpointCategory", &viewpoint);
    }

    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS)));
}
