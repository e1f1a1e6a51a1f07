// CVoProject members: the shared libraries and the price list a new project takes in.
#include "catalog/LibraryArchives.h"
#include "catalog/PriceList.h"
#include "drawing/ProgramData.h"
#include "model/Project.h"

void CVoProject::MergeLibraries() { ::MergeLibraries(); }

bool CVoProject::ImportPrices() { return ::ImportPrices(ApplicationFolder, m_mapPrices); }
