#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class ISettingsStore;

// The values of the settings file that the main window hands to the toolkit, each checked first:
// the file may have been edited by hand or cut short, and the toolkit asserts on what it cannot
// take. A value that does not pass is left for the default, without a word.

// A pane the window manages, by the name its layout text gives it; the centre pane alone lies in
// the middle.
struct PerspectivePane {
    std::string_view name;
    bool bCentre = false;
};

// Whether the layout text is one the docking manager wrote for these panes: "layout2|", then one
// part a pane ("name=...;caption=...;state=...;dir=...;" and the numbers it writes), then the dock
// sizes "dock_size(direction,layer,row)=size", each part ended by '|'. Every key known and once, every
// number in the range the manager and the display server use, every pane one of these and once.
bool IsUsablePerspective(std::string_view text, std::span<const PerspectivePane> panes);

// The panes of the main window by the names its layout text gives them.
inline constexpr PerspectivePane kMainFramePanes[] = {
    {"Centre", true}, {"Ribbon"}, {"QuickAccess"}, {"ProjectBar"}, {"SymbolsBar"}, {"PropertiesBar"},
};

// The looks of the main window, by their command ids; the stored one when it is one of them.
inline constexpr std::int32_t kFirstApplicationLook = 39505;
inline constexpr std::int32_t kLastApplicationLook = 39508;
inline constexpr std::int32_t kDefaultApplicationLook = 39507;
std::int32_t ReadApplicationLook(const ISettingsStore& store);

// The pixels a pan moves before the page is drawn again: the number the text begins with (0 for
// none), and the default 1 for a number below 0 or above what a screen could use.
int ParsePanUpdateMarginFactor(std::string_view text);

// A companion program's installation folder: an absolute path without control characters; empty
// for any other text, which is as if the program were not installed.
std::string UsableProgramFolder(std::string_view text);
