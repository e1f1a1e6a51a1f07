/*
 * Turns two measured points into the rows of the properties bar: the points themselves, the
 * distances along both axes, the angle and the straight distance. Each value is formatted to text
 * at the time of the call, so the rows keep nothing of the object. Moving a point later means
 * filling the list again.
 */
#include "model/Distance.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "drawing/BaseProp.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/Saturating.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The row gets object type 0 and no data pointer, and it is disabled, so it can't be edited.
void AddReadOnlyRow(CVoBaseProp& group, int nCaption, std::string strValue, std::string strKey = {})
{
    auto row = std::make_unique<CVoStringProp>(LoadResString(nCaption), std::move(strValue), 0, std::move(strKey));
    row->Enable(false);
    group.AddSubItem(std::move(row));
}

}  // namespace

ObjectType CVoPropObjectDistance::GetObjectType() const { return OBJECT_GENERIC; }

void CVoPropObjectDistance::FillProperties(CVoPropertyList& list, TreeType nTreeType) const
{
    list.RemoveAll();
    CVoBaseProp& general = *list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_GENERAL)));
    AddReadOnlyRow(general, IDS_PROP_DEVICE_NAME, "D1");
    AddReadOnlyRow(general, IDS_OBJECT_CAPTION, "Measure", "Object");
    AddReadOnlyRow(general, IDS_MEASURE_START, FormatPointMm(m_nStartX, m_nStartY));
    AddReadOnlyRow(general, IDS_MEASURE_END, FormatPointMm(m_nEndX, m_nEndY));

    // The differences and their squares leave the 32-bit range long before the page does.
    const std::int64_t dx = std::int64_t{m_nEndX} - m_nStartX;
    const std::int64_t dy = std::int64_t{m_nEndY} - m_nStartY;
    // With differences of 300 and 400 units this gives 500.
    const double spacing = std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                     static_cast<double>(dy) * static_cast<double>(dy));
    const double angle = GetVectorAngle(CPoint(m_nStartX, m_nStartY), CPoint(m_nEndX, m_nEndY));
    // The sign is dropped while the value still has 64 bits, then it is clamped: 4,000,000,000
    // units become 2,147,483,647 instead of wrapping to a negative length.
    const std::string across = FormatLengthMm(SaturateToInt32(dx < 0 ? -dx : dx));
    const std::string up = FormatLengthMm(SaturateToInt32(dy < 0 ? -dy : dy));

    auto physical = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_PHYSICAL));
    if (nTreeType == TREE_CABINET) {
        AddReadOnlyRow(*physical, IDS_MEASURE_WIDTH, across);
        AddReadOnlyRow(*physical, IDS_MEASURE_HEIGHT, up);
    } else {
        AddReadOnlyRow(*physical, IDS_MEASURE_LENGTH, across);
        AddReadOnlyRow(*physical, IDS_MEASURE_WIDTH, up);
    }
    AddReadOnlyRow(*physical, IDS_MEASURE_ANGLE, Format("%.2f", angle));
    // Fractions of a unit are cut, not rounded: 1.41 units show as 1.
    AddReadOnlyRow(*physical, IDS_MEASURE_SPACING, FormatLengthMm(SaturateToInt32(std::trunc(spacing))));
    list.AddProperty(std::move(physical));

    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS)));
}
