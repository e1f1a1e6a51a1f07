/*
 * Defines the tools' display override, with none in force at start.
 */
#include "editing/ProgramData.h"

int ToolConnectionsDisplay = -1;
