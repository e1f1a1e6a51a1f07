#pragma once

#include <optional>
#include <string_view>

// The classes of the central views, by which the document asks the window for a view; the
// window layer maps each to the window that shows it.
enum class ViewClass : int {
    PropertyView,
    DocumentView,
    AssemblyView,
    InstallationTreeView,
    InstallationDrawingView,
    CategoryTreeView,
    ViewpointView,
    PanelCircuitTreeView,
    PanelCircuitView,
    PanelCabinetTreeView,
    PanelCabinetView,
};

// The class's name as a view request carries it ("CVoPropertyView").
std::string_view ViewClassName(ViewClass viewClass);
// The class of the name; none for a name no class has.
std::optional<ViewClass> FindViewClass(std::string_view name);
