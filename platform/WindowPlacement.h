#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the settings keep the workspace of the main window (its look, bars and placement): the
// section below the program's key, and the value of the placement in it.
inline constexpr const char* kWorkspaceSettingsSection = "Software\\Halvorn\\Plantora\\Settings4";
inline constexpr const char* kWindowPlacementValue = "WindowPlacement";

// The main window's place and size as the settings keep them: "x,y,width,height,maximized".
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool bMaximized = false;

    bool operator==(const WindowPlacement&) const = default;
};

// The placement of the text; nothing for a text of another form, a window too small to use
// (below 200 x 150) or beyond what the display server can place (coordinates and sizes past
// 32767), so that a hand-edited or damaged value leaves the window where the toolkit puts it.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);
std::string FormatWindowPlacement(const WindowPlacement& placement);
