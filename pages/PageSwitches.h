// What one cabinet drawing page draws. The page table of pages/CabinetDrawings.cpp gives each page
// its switches, and every step of that page's drawing, the front views of parts included, takes
// them from its caller.
#pragma once

struct PageSwitches {
    bool dimensions = false;
    bool frontPlates = false;
    bool hideFrontPlates = false;
    bool mountedDevices = false;
    bool rails = false;
    bool doors = false;
    bool deviceNames = false;
    bool busbars = false;
};
