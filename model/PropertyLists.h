#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/PropertyTable.h"
#include "model/TreeType.h"
#include "platform/Types.h"

class CVoBaseProp;
class CVoComponent;
class CVoPropertyList;

// The property lists that stand for more than one object: a multiple selection and the default
// property sets of the installation kinds.

// The selected components in selection order, not owned.
using ComponentSelection = std::vector<CVoComponent*>;

// The DeviceType all components share; -1 for an empty selection, when two differ, or (when
// transparency counts) as soon as one is transparent.
DeviceType GetCommonDeviceType(const ComponentSelection& selection, bool bTransparentCounts);
// The value all share (a tag position as its option text), else the marker of differing values.
std::string GetCommonPropertyValue(const ComponentSelection& selection, const std::string& strKey);
bool AllGenericParts(const ComponentSelection& selection);
bool AnyTransparent(const ComponentSelection& selection);
bool AllChannels(const ComponentSelection& selection);
bool AllNameable(const ComponentSelection& selection);
void AddSelectionPropertyRow(const ComponentSelection& selection, TreeType nTreeType, CVoBaseProp& group,
                             std::string_view key, const PropertyRowSpec& spec);
void FillSelectionPropertyList(CVoPropertyList& list, TreeType nTreeType, const ComponentSelection& selection);

// The kinds the defaults list shows, in its order; the position of a kind is its index.
std::vector<std::string> GetDefaultsListKinds();
// One group per shown kind whose set the live project holds; a category row shows the name of the
// object its ID names.
void FillComponentDefaultsPropertyList(CVoPropertyList& list, const ComponentMap& mapObjects);
void AddDefaultsPropertyRow(CVoBaseProp& group, const PropertyKeyRow& declared, const std::string& strValue,
                            int nKindIndex, int nChoicesId);
