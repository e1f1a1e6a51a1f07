#pragma once

#include <vector>

#include "catalog/CatalogDialogs.h"

// The catalog dialogs of a stand-in user: the parts database and the favourites note the scope
// they were opened for in asked and answer chosen as it stands when they open (-1: cancelled);
// the other dialogs are those of others.
inline CatalogDialogs ChoosingCatalogDialogs(std::vector<int>& asked, const int& chosen, CatalogDialogs others = {})
{
    others.partsDatabase = [&asked, &chosen](CVoProject&, const PartsDatabaseRequest& request) {
        asked.push_back(request.query.scope);
        return chosen;
    };
    others.favorites = [&asked, &chosen](CVoProject&, int scope) {
        asked.push_back(scope);
        return chosen;
    };
    return others;
}
