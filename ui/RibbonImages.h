#pragma once

#include <span>

// One PNG of resources/icons/ribbon/<size>/, built into the program: its name without the
// extension, its size and its bytes.
struct EmbeddedImage {
    const char* szName;
    int nSize;
    std::span<const unsigned char> bytes;
};

// Written by the build (resources/EmbedImageSet.cmake).
std::span<const EmbeddedImage> RibbonImageFiles();
