/*
 * Converts between a ViewClass and the name a view request carries, both ways, from one constant
 * table. ViewClassName uses the enumeration value as the table index, so the table's order is
 * checked at compile time; FindViewClass searches the names instead.
 */
#include "editing/ViewClasses.h"

#include <array>

namespace {

struct ViewClassEntry {
    ViewClass viewClass;
    std::string_view name;
};

// In the order of the enumeration.
constexpr std::array<ViewClassEntry, 11> kViewClasses{{
    {ViewClass::PropertyView, "CVoPropertyView"},
    {ViewClass::DocumentView, "CVoDocumentView"},
    {ViewClass::AssemblyView, "CVoAssemblyView"},
    {ViewClass::InstallationTreeView, "CVoInstallationTreeView"},
    {ViewClass::InstallationDrawingView, "CVoInstallationDrawingView"},
    {ViewClass::CategoryTreeView, "CVoCategoryTreeView"},
    {ViewClass::ViewpointView, "CVoViewpointView"},
    {ViewClass::PanelCircuitTreeView, "CVoPanelCircuitTreeView"},
    {ViewClass::PanelCircuitView, "CVoPanelCircuitView"},
    {ViewClass::PanelCabinetTreeView, "CVoPanelCabinetTreeView"},
    {ViewClass::PanelCabinetView, "CVoPanelCabinetView"},
}};

constexpr bool IsInEnumOrder()
{
    for (std::size_t i = 0; i < kViewClasses.size(); ++i)
        if (static_cast<std::size_t>(kViewClasses[i].viewClass) != i)
            return false;
    return true;
}
// Stops the build when an entry stands out of place, which would make ViewClassName return another
// class's name.
static_assert(IsInEnumOrder());

}  // namespace

std::string_view ViewClassName(ViewClass viewClass)
{
    // at() throws std::out_of_range for a value beyond the table; a negative one becomes a huge
    // index and throws too.
    return kViewClasses.at(static_cast<std::size_t>(viewClass)).name;
}

std::optional<ViewClass> FindViewClass(std::string_view name)
{
    for (const ViewClassEntry& entry : kViewClasses)
        if (entry.name == name)
            return entry.viewClass;
    return std::nullopt;
}
