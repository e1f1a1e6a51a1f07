#include "platform/CategoryPicker.h"

#include <utility>

namespace {

CategoryPicker& InstalledPicker()
{
    static CategoryPicker picker;
    return picker;
}

}  // namespace

CategoryPicker SetCategoryPicker(CategoryPicker picker) { return std::exchange(InstalledPicker(), std::move(picker)); }

CategoryPickResult PickCategory()
{
    // A copy, so that a picker that installs another one while it runs stays alive until it returns.
    CategoryPicker picker = InstalledPicker();
    if (!picker)
        return {};
    return picker();
}
