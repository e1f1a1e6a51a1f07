#pragma once

#include <vector>

#include "model/DeviceTables.h"
#include "model/Node.h"
#include "platform/Types.h"

class ResolvedTextCache;

class CVoDataCollection;
class CVoPaper;
class CVoViewpoint;

// Where a page meets the project: its symbol instances take their visibility and tag texts from
// their components, and its texts resolve through the components' maps.

// The maps a text is resolved against, nearest first.
using PropertyMapArray = std::vector<const PropertyMap*>;

// Takes every symbol instance's visibility from its component and, with a viewpoint whose tags
// are on, regenerates its tag texts from the viewpoint's formulas.
void UpdateSymbolInstances(CVoPaper& paper, const ComponentMap& components, const CVoViewpoint* pViewpoint);

// Resolves every text of the sheet against the caller's maps, the page properties and, for
// symbol instances, their component, assembly and part record. The stack is given back as it
// was passed, whatever happens.
void ResolveTexts(CVoPaper& paper, PropertyMapArray& stack, const ComponentMap& components, bool bFunctionLocation);
// As ResolveTexts, for pages resolved one after another against the same caller's maps: what
// resolves the same on every page (the project's properties in the title block) is resolved once
// and shared by the pages.
void ResolveTexts(CVoPaper& paper, PropertyMapArray& stack, const ComponentMap& components, bool bFunctionLocation,
                  ResolvedTextCache& cache);

// A channel piece's symbol is drawn as a channel (as loading makes it), which is also how a cable
// finds the channels it runs along; a building element's as one. Others keep their kind.
void MarkSymbolKind(CVoDataCollection& symbol, DeviceType type);

// Mirrors the symbol in its own unturned frame, about its reference point: across the vertical
// axis (x -> -x), or across the horizontal one; turned by the object's angle (degrees) before and
// after, so that a turned symbol mirrors as the user sees it.
void MirrorSymbol(CVoDataCollection& symbol, double dAngle, bool bAcrossHorizontal = false);
