#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Types.h"

// The fixed lists of texts from which option properties of components take their values. Files
// store the 1-based position of each text as well (key + "ID"), so that a build of another
// language can rebuild the texts in its own words.

enum ComponentOptionListIndex : int {
    OPTIONS_MOUNTING_MODE = 0,
    OPTIONS_PLACEMENT,
    OPTIONS_CONSTRUCTION1,
    OPTIONS_CONSTRUCTION2,
    OPTIONS_CONSTRUCTION3,
    OPTIONS_CONSTRUCTION4,
    OPTIONS_DENSITY,
    OPTIONS_MATERIAL_COLOR,
    OPTIONS_ROOM_TYPE,
    OPTIONS_CABLE_TYPE,
    OPTIONS_CHANNEL_TYPE,
    OPTIONS_MATERIAL_SURFACE1,
    OPTIONS_MATERIAL_SURFACE2,
    OPTIONS_HOLE_TYPE,
    OPTIONS_HOLE_SHAPE,
    OPTIONS_ORIENTATION,
    OPTIONS_COUNT
};

// Fills every list from the string table (the project's constructor does it once per run) and
// shows a message for each list whose number of texts is not the expected one; such a list is
// used as it is.
void LoadComponentOptionLists();

// Empties the list and appends the non-empty pieces of the text between separators.
void SplitOptionText(CStringArray& list, std::string_view text, char separator);

// Text to index in the live project's default property sets, for the option keys that every set
// may hold (MountingMode, Placement, Density, MaterialColor, CableType, ChannelType, HoleShape,
// HoleType). Without a live project nothing happens.
void StoreDefaultSetOptionIndexes();
// Replaces key + "ID" in the set by the 1-based position of the value in the list; an empty or
// unknown value leaves key + "ID" absent.
void StoreDefaultSetOptionIndex(const std::string& strKey, const std::string& strValue, const CStringArray& list,
                                PropertyMap& set);
// Index to text in the live project's default property sets. A value whose index is missing or
// outside its list keeps its stored text.
void ApplyDefaultSetOptionTexts();
