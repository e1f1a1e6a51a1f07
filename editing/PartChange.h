#pragma once

#include "model/TreeType.h"

class CVoDoc;

// The part commands of a view of the tree, each one edit transaction of that tree: the project
// changed, or as it was when the user cancels. True when it changed.
bool RunChangePartNumber(CVoDoc& document, TreeType nTreeType);
bool RunConfigureAdditionalCodes(CVoDoc& document, TreeType nTreeType);
