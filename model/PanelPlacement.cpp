/*
 * Tells the placement mode by comparing one stored property with the localized mode texts; a value
 * matching neither makes both answers false.
 */
#include "model/Panel.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

bool CVoPanel::IsPlacementAutomatic() const
{
    return EqualsNoCase(GetProperty("PanelPlacementFullAutomatic"), LoadResString(IDS_PLACEMENT_AUTOMATIC));
}

bool CVoPanel::IsPlacementManual() const
{
    return EqualsNoCase(GetProperty("PanelPlacementFullAutomatic"), LoadResString(IDS_PLACEMENT_MANUAL));
}
