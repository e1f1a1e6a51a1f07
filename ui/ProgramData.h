#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The window layer's program-wide state.

// The main frame's switches, read once from the settings store when the frame is created
// (ReadFrameSwitches) and never written back; valid from then on. AutoExtendCableChannels, read
// with them, is the model's (model/ProgramData.h).
struct FrameSwitches {
    bool bAssembliesView = false;
    bool bPanUpdateMode = true;
    int nPanUpdateMarginFactor = 1;
    bool bAddSymbolsByClickMode = false;
    bool bDrawRoomByVectors = false;
};
extern FrameSwitches MainFrameSwitches;

// Told each step of start-up and shut-down by name, in order; null outside tests.
using StartupTracer = void (*)(std::string_view step);
extern StartupTracer TraceStartupStep;

// The named context menus that the views show, with their menu ids, in the order registered at
// start-up (CVoApp::RegisterContextMenus).
extern std::vector<std::pair<std::string, int>> ContextMenus;
