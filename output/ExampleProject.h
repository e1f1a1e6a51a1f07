#pragma once

class CVoProject;

// The symbol scale of the bundled plans: the devices' symbols are drawn to paper size, the floor
// plans at the flat's true size, so a plan shows the symbols this many times larger. The new-project
// template and the example take it, so that placed devices read beside the walls.
inline constexpr const char* kBundledPlansSymbolScale = "25";
// The panel maker of the new-project template and the example: the bundled catalog's maker of
// wall cabinets, whose circuit breakers and residual-current devices the panel wizard picks and
// whose cabinets a new panel is laid out in.
inline constexpr const char* kBundledPanelManufacturer = "Mirelli";

// The example project of the bundled folder, Projects/Appartamento.vop: a flat on two installation
// pages, its day area and its night area, with rooms, lights, switches and sockets fed by cables
// from its 12-circuit panel. Built into the live project, reset and with the shared data of the
// installation folder loaded (archives and parts catalog), through the model's own operations.
// False when a part or a generic assembly it needs is missing.
bool BuildExampleProject(CVoProject& project);
