#pragma once

#include <wx/bmpbndl.h>

// The parts database's picture of the parts a scope lists: a cabinet for cabinet parts, a cover
// plate for installation devices, modular devices on their rail for panel devices and any other
// scope. Drawn from the program's own embedded drawings.
wxBitmapBundle CatalogPicture(int scope);
