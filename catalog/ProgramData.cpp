/*
 * Defines the catalog's shared globals and the lookup that turns a filter key into its slot in
 * FilterValueSets.
 */
#include "catalog/ProgramData.h"

#include <algorithm>

#include "model/Equipment.h"

std::set<std::string> FilterPropertyNames;
std::array<std::set<std::string>, FilterValueSetKeys.size()> FilterValueSets;
CStringArray FavoritePartnumbers;
std::string CatalogCurrentPartnumber;

std::size_t FilterValueSetIndex(std::string_view key) noexcept
{
    // An unknown key gives 17, one past the last set, so test the result before indexing.
    return static_cast<std::size_t>(std::find(FilterValueSetKeys.begin(), FilterValueSetKeys.end(), key) -
                                    FilterValueSetKeys.begin());
}
