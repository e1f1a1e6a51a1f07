#pragma once

#include <cstdint>
#include <limits>

// Coordinates and lengths are 32-bit, and stored or saturated values reach both ends of the
// range. Everything that combines them goes through these helpers: the result is taken in 64 bits
// and stops at the end of the range, so a box at the limit stays a box, in its place, instead of
// wrapping round to the far side of the sheet.

constexpr std::int32_t SaturateToInt32(std::int64_t value) noexcept
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return value > highest  ? static_cast<std::int32_t>(highest)
           : value < lowest ? static_cast<std::int32_t>(lowest)
                            : static_cast<std::int32_t>(value);
}

// Truncates toward zero; what fits is converted exactly, and NaN gives 0.
constexpr std::int32_t SaturateToInt32(double value) noexcept
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) noexcept
{
    return SaturateToInt32(std::int64_t{a} + b);
}

constexpr std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) noexcept
{
    return SaturateToInt32(std::int64_t{a} - b);
}

constexpr std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b) noexcept
{
    return SaturateToInt32(std::int64_t{a} * b);
}

// The mirror image of the lowest coordinate is the highest, not the lowest again.
constexpr std::int32_t SaturatingNegate(std::int32_t a) noexcept { return SaturateToInt32(-std::int64_t{a}); }

// The midpoint of two coordinates, rounded toward zero; it always fits.
constexpr std::int32_t Midpoint(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>((std::int64_t{a} + b) / 2);
}
