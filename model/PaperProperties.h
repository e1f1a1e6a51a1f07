#pragma once

#include <vector>

#include "model/Node.h"
#include "platform/Types.h"

class CVoPaper;
class CVoPropertyList;
class CVoViewpoint;

// Empties the list and fills it with the page's groups: general, grid, the viewpoint's
// visibility switches, one row per category ID and an empty group for the rest. Page rows point
// at the sheet, viewpoint and category rows at the viewpoint.
void FillPropertyList(CVoPaper& paper, CVoPropertyList& list, CVoViewpoint& viewpoint,
                      const CStringArray& viewpointNames, const ComponentMap& components,
                      const std::vector<int>& categoryIds);
