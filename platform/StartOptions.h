#pragma once

#include <chrono>
#include <cstdio>
#include <string_view>

// How a run of the program can be started, known to the program and to whoever starts it to
// test or time it.

// The settings value, below the program's key, of the splash screen's minimum time on screen in
// milliseconds; tests and benchmarks set 0.
inline constexpr std::string_view kSplashMinimumValue = "SplashMinimumTime";
inline constexpr std::chrono::milliseconds kSplashMinimum{4000};

// With this argument the program, once its main window is shown, writes kShownLine and a newline
// to its standard output and closes as after Exit, so that a start-up can be timed from outside.
inline constexpr std::string_view kExitWhenShownArgument = "--exit-when-shown";
inline constexpr std::string_view kShownLine = "shown";

// With this argument the main window is made without its ribbon (the menu bar alone), so that the
// ribbon's share of a start-up can be timed.
inline constexpr std::string_view kWithoutRibbonArgument = "--without-ribbon";

// Has the window, once the main loop runs it (the window being up by then), write kShownLine and
// close; a toolkit window drops the call when something closes it first. Window is a toolkit
// frame, which the platform does not know.
template <class Window>
void CloseOnceShown(Window& window)
{
    window.CallAfter([&window] {
        std::printf("%.*s\n", static_cast<int>(kShownLine.size()), kShownLine.data());
        std::fflush(stdout);
        window.Close(true);
    });
}
