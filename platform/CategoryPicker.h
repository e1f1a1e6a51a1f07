#pragma once

#include <functional>
#include <string>

// How a category row reaches the category tree dialog: the UI installs a picker that runs the
// dialog modally (no parent window) and destroys it; tests install a scripted one.

struct CategoryPickResult {
    // True when the dialog ended with OK.
    bool bConfirmed = false;
    // The dialog's result text: the chosen node's object ID ("%ld"), or "-1" for the root or nothing.
    std::string strResult;
};

using CategoryPicker = std::function<CategoryPickResult()>;

// Installs the picker (an empty one removes it) and returns the one installed before.
CategoryPicker SetCategoryPicker(CategoryPicker picker);

// Runs the installed picker; without one the pick counts as cancelled.
CategoryPickResult PickCategory();
