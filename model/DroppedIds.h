#pragma once

#include <vector>

// What a drop or a paste hands the project: the ID array of the one format the data offered.
// Object IDs name the objects of the source scope, to be moved; assembly IDs the kinds of new
// objects to make. The window layer reads the payload and fills this in.
struct DroppedIds {
    enum class Format { None, ComponentIds, AssemblyIds };

    Format format = Format::None;
    std::vector<int> ids;
};
