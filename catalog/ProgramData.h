#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Types.h"

// The program-wide state of the parts catalog: loaded once at start by LoadPartsCatalog, freed
// at the end by ClearPartsCatalog, and shared by every catalog dialog. Only the user-interface
// thread touches it.

// The property keys the parts database dialog offers as filter rows; only membership counts.
// Read from Settings.txt at start, changed by the filter chooser, written back at the end.
extern std::set<std::string> FilterPropertyNames;

// The keys of the filter value sets, in the order of FilterValueSets.
inline constexpr std::array<std::string_view, 17> FilterValueSetKeys = {
    Key::DeviceType,
    Key::DeviceGroup,
    Key::Image,
    Key::NumberOfPoles,
    Key::RatedCurrent,
    Key::RatedVoltage,
    Key::Actuator,
    Key::AutomaticTripping,
    Key::ResidualCurrentProtection,
    Key::ResidualCurrentProtectionSensitivity,
    Key::ResidualCurrentProtectionClass,
    Key::BreakingCapacity,
    Key::Manufacturer,
    Key::Family,
    Key::Width,
    Key::Height,
    Key::Depth,
};

// The index in FilterValueSets of a key of FilterValueSetKeys; FilterValueSetKeys.size() for another key.
std::size_t FilterValueSetIndex(std::string_view key) noexcept;

// The distinct values of each key of FilterValueSetKeys among the records the last fill of the
// parts database dialog accepted; that dialog fills them, ClearPartsCatalog empties them.
extern std::array<std::set<std::string>, FilterValueSetKeys.size()> FilterValueSets;

// The favourite part numbers in list order. AddFavoritePart keeps out duplicates; a hand-edited
// Favorites.txt may bring them in, and they stay.
extern CStringArray FavoritePartnumbers;

// The part number of the record the catalog reader writes a row without part number into: the
// last one read, kept across rows, worksheets and files. Empty after ClearPartsCatalog and when
// that record is removed, so such a row is then dropped.
extern std::string CatalogCurrentPartnumber;
