#pragma once

#include <span>

class wxImageList;

// The PNG of those images side by side (resources/icons/ProjectTree.png), that the build puts
// into the program.
std::span<const unsigned char> ProjectTreeImagePng();

// The 16 x 16 images of the trees and grids, at the index the core's tree fill and grid rows
// store (resources/icons/README.md lists them). Every call makes a new list the caller owns, as
// a control that assigns it deletes it.
wxImageList* MakeSharedImageList();
