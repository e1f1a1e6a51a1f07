/*
 * Fills the property list of a drawing page. The paper puts in its own rows first; the viewpoint's
 * groups are then appended, and their rows carry the viewpoint as the object to change.
 */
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

void FillPropertyList(CVoPaper& paper, CVoPropertyList& list, CVoViewpoint& viewpoint,
                      const CStringArray& viewpointNames, const ComponentMap& components,
                      const std::vector<int>& categoryIds)
{
    paper.FillPageRows(list, viewpoint.GetName(), viewpointNames);

    CVoBaseProp* visibility = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_VISIBILITY)));
    // The table holds pointers to members, so each flag is read from the viewpoint passed in.
    for (const ViewpointSwitch& sw : kViewpointSwitches)
        AddPageSwitch(*visibility, LoadResString(sw.nCaption), viewpoint.*sw.pFlag, sw.pszKey, &viewpoint);

    CVoBaseProp* categories = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_CATEGORY)));
    for (const int id : categoryIds) {
        std::string caption = FormatLong(id);
        // The map's keys are 16 bits wide: without this check 65537 would wrap to 1 and show
        // another component's name. An ID without a component keeps its number as caption.
        if (id >= 0 && id <= 0xFFFF) {
            const auto it = components.find(static_cast<std::uint16_t>(id));
            if (it != components.end() && it->second)
                caption = it->second->GetDeviceName();
        }
        // The map is keyed by the ID as text; a category missing from it counts as off.
        const auto itSwitch = viewpoint.m_mapCategories.find(FormatLong(id));
        const bool on = itSwitch != viewpoint.m_mapCategories.end() && EqualsNoCase(itSwitch->second, "On");
        AddPageSwitch(*categories, std::move(caption), on, "ViewpointCategory", &viewpoint);
    }

    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS)));
}
