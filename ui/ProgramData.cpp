#include "ui/ProgramData.h"

FrameSwitches MainFrameSwitches;
StartupTracer TraceStartupStep = nullptr;
std::vector<std::pair<std::string, int>> ContextMenus;
