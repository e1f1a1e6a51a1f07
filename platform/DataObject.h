#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What a drag or the clipboard offers, by registered format name; the window layer wraps the
// toolkit's data object in one, tests hand in their own.
class IDataObject {
public:
    virtual ~IDataObject() = default;
    virtual bool IsDataAvailable(std::string_view strFormat) const = 0;
    // The bytes of the format; empty when it is not offered.
    virtual std::vector<std::uint8_t> GetData(std::string_view strFormat) const = 0;
};

// The answers of a drop target.
enum DropEffect : unsigned {
    DROPEFFECT_NONE = 0,
    DROPEFFECT_COPY = 1,
    DROPEFFECT_MOVE = 2,
};
