#pragma once

#include <span>

class wxBitmap;
class wxImageList;

// The PNG of those images side by side (resources/icons/ProjectTree.png), that the build puts
// into the program.
std::span<const unsigned char> ProjectTreeImagePng();
// The PNG of the viewpoint list's column-header images side by side
// (resources/icons/GridHeader.png).
std::span<const unsigned char> GridHeaderImagePng();

// The 16 x 16 images of the trees and grids, at the index the core's tree fill and grid rows
// store (resources/icons/README.md lists them). Every call makes a new list the caller owns, as
// a control that assigns it deletes it.
wxImageList* MakeSharedImageList();
// The images of the grids' column headers, at the index the core's grid columns store.
wxImageList* MakeHeaderImageList();

// The image the assembly view shows on the row of an assembly's main part. That row's image
// index is also the kind of object it shows, and the trees give that index to cables.
wxBitmap MainPartRowImage();
