#pragma once

#include <vector>

#include "model/TreeType.h"

class CVoProject;

// The panels (by index) that CVoProject::InsertMissingOutputs gives an output, each once, in the
// order they first take one: the edit names them in its arrPanelUndo, so that each panel's own
// undo takes its outputs back as the installation's takes the links. None for a panel tree, whose
// tree's own snapshot is the active panel's.
std::vector<int> PanelsMissingOutputs(CVoProject& project, TreeType nTreeType);
