#pragma once

#include <initializer_list>
#include <string>

#include "platform/Types.h"

class CVoPanel;

// Builds the example panels of the bundled folder from part numbers of the bundled parts catalog,
// through the model's own operations, in the live project whose catalog is loaded: each part
// enters the project as the catalog puts it there and gets an assembly of its own.
class CVoBundledPanelBuilder {
public:
    // nOutputAssembly: the generic output that ends each circuit.
    CVoBundledPanelBuilder(CVoPanel& panel, int nOutputAssembly) : m_panel(panel), m_nOutputAssembly(nOutputAssembly) {}

    // The assembly of the catalog part with its additive parts and its own properties, registered
    // once; -1 for a part the catalog lacks.
    static int RegisterCatalogAssembly(const std::string& strPartnumber,
                                       std::initializer_list<std::string> additives = {},
                                       const PropertyMap& properties = {});

    // Automatic placement by circuit, and every wall cabinet with its door, its wiring duct and its
    // front plates as the standard material, each DIN plate with the rail behind its row; false
    // when a part is missing from the catalog.
    bool PrepareResidentialCabinets();
    // A device of the part below the circuit node of the parent (the root for ID_NONE); its ID,
    // -1 when it cannot be made.
    int Add(int nParentID, const std::string& strPartnumber);
    int AddAssembly(int nParentID, int nAssemblyID);
    // A breaker of the part with its outgoing circuit below the parent, through a terminal of
    // the part when one is given; the ID of the output.
    int AddCircuit(int nParentID, const std::string& strPartnumber, const std::string& strTerminal = {});

    // The 12-circuit panel of a flat: a 2-pole main switch, two residual-current breakers, six
    // breakers below each, and each circuit leaving through a terminal.
    void BuildResidentialPanel();
    // The 60-circuit panel of an office floor: a 4-pole main switch, six 4-pole residual-current
    // breakers of ten circuits each.
    void BuildCommercialPanel();

private:
    CVoPanel& m_panel;
    int m_nOutputAssembly;
};
