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
    {"ViewpointConsumers", 35159, &CVoViewpoint::m_bConsumers},
    {"ViewpointTrunking", 35160, &CVoViewpoint::m_bTrunking},
    {"ViewpointCables", 35161, &CVoViewpoint::m_bCables},
    {"ViewpointRooms", 35180, &CVoViewpoint::m_bRooms},
    {"ViewpointBuildings", 35181, &CVoViewpoint::m_bBuildings},
    {"ViewpointTags", 35136, &CVoViewpoint::m_bTags},
    {"ViewpointGuides", 35162, &CVoViewpoint::m_bGuides},
    {"ViewpointTrackers", 35196, &CVoViewpoint::m_bTrackers},
    {"ViewpointDimming", 35163, &CVoViewpoint::m_bDimming},
};

}  // namespace

void FillPropertyList(CVoPaper& paper, CVoPropertyList& list, CVoViewpoint& viewpoint,
                      const CStringArray& viewpointNames, const ComponentMap& components,
                      const std::vector<int>& categoryIds)
{
    paper.FillPageRows(list, viewpoint.GetName(), viewpointNames);

    CVoBaseProp* pVisibility = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32920)));
    for (const ViewpointSwitch& sw : kViewpointSwitches)
        AddPageSwitch(*pVisibility, LoadResString(sw.nCaption), viewpoint.*sw.pFlag, sw.pszKey, &viewpoint);

    CVoBaseProp* pCategories = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32908)));
    for (const int nID : categoryIds) {
        std::string strCaption = FormatLong(nID);
        if (nID >= 0 && nID <= 0xFFFF) {
            const auto it = components.find(static_cast<std::uint16_t>(nID));
            if (it != components.end() && it->second)
                strCaption = it->second->GetDeviceName();
        }
        const auto itSwitch = viewpoint.m_mapCategories.find(FormatLong(nID));
        const bool bOn = itSwitch != viewpoint.m_mapCategories.end() && EqualsNoCase(itSwitch->second, "On");
        AddPageSwitch(*pCategories, std::move(strCaption), bOn, "ViewpointCategory", &viewpoint);
    }

    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32862)));
}
