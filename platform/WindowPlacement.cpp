/*
 * Turns a window placement into five comma-separated decimal numbers and back. Parsing checks the
 * form first and the ranges afterwards; formatting checks nothing, so values outside the limits
 * are written but refused when read.
 */
#include "platform/WindowPlacement.h"

#include <array>
#include <charconv>

namespace {

constexpr int kMinimumWidth = 200;
constexpr int kMinimumHeight = 150;
// The display server keeps positions and sizes in 16 bits.
constexpr int kLargest = 32767;

}  // namespace

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text)
{
    std::array<int, 5> values{};
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            if (position == end || *position != ',')
                return std::nullopt;
            ++position;
        }
        // from_chars accepts no leading blank or plus sign, so "10, 20" is refused, and a number
        // too large for int comes back as an error.
        const auto [next, error] = std::from_chars(position, end, values[i]);
        if (error != std::errc() || next == position)
            return std::nullopt;
        position = next;
    }
    // Text left after the fifth number, even a lone comma or blank, refuses the whole value.
    if (position != end)
        return std::nullopt;
    const auto [x, y, width, height, maximized] = values;
    if (width < kMinimumWidth || height < kMinimumHeight || width > kLargest || height > kLargest || x < -kLargest ||
        x > kLargest || y < -kLargest || y > kLargest)
        return std::nullopt;
    // A nonzero fifth number means maximized: 2 is accepted and later written as 1.
    return WindowPlacement{x, y, width, height, maximized != 0};
}

std::string FormatWindowPlacement(const WindowPlacement& placement)
{
    return std::to_string(placement.x) + "," + std::to_string(placement.y) + "," + std::to_string(placement.width) +
           "," + std::to_string(placement.height) + "," + (placement.bMaximized ? "1" : "0");
}
