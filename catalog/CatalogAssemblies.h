#pragma once

#include <string>
#include <vector>

#include "model/DeviceTables.h"
#include "platform/Types.h"

class CVoAssembly;
class CVoEquipment;
class CVoProject;

// Catalog parts entering the project as registered assemblies, and the catalog queries of the
// panel wizard and the user database. Every part number that goes into an assembly is first
// copied into the project (CopyCatalogPartToProject), so the project holds the catalog's
// current values of what it uses; a part number the catalog lacks is left out.

// Registers an assembly of the part with the additives the catalog knows, in their order, and
// what a part of its kind brings along: its required parts and, for a cabinet, its side ducts and
// front plates in the active panel's standard material. A cable whose additives count as its
// cores takes their number (and, when it has none, the first one's section and material). Returns
// the ID, the one of an equal assembly registered before when there is one; -1, changing nothing,
// when the catalog has no such part. A required part the catalog lacks is left out, the assembly
// being made of the rest, and appended to missing when given, for the caller to tell.
struct MissingRequiredPart {
    std::string owner;  // the part that requires it
    std::string partnumber;
    bool operator==(const MissingRequiredPart&) const = default;
};
int CreateAssemblyFromCatalog(const std::string& partnumber, const CStringArray& additives, CVoProject& project,
                              std::vector<MissingRequiredPart>* missing = nullptr);

// Adds the parts of the ';'-separated list (trimmed at both ends; the pieces are not) that the
// catalog knows to the assembly as additives, in order; returns the non-empty pieces it does not.
CStringArray AddPartListToAssembly(const std::string& list, CVoAssembly& assembly);

// The registered assembly of the manufacturer's DIN-rail circuit breaker or switch-disconnector
// of the smallest rated current that carries the current, residual-current or not as asked, with
// that pole count (0 for any; a neutral and an earth count as poles); the first in catalog order
// of equal ones. -1 when nothing fits, the manufacturer is empty or the current 0.
int AddProtectiveDeviceForCurrent(const std::string& manufacturer, double current, int poles, bool residual);
// The catalog record that AddProtectiveDeviceForCurrent registers, found without registering it;
// null when nothing fits.
const CVoEquipment* FindProtectiveDeviceForCurrent(const std::string& manufacturer, double current, int poles,
                                                   bool residual);

// Appends the part numbers of the manufacturer's cabinets, in catalog order.
void FindCabinetsOfManufacturer(const std::string& manufacturer, CStringArray& partnumbers);

// Puts every catalog cabinet of the manufacturer, each with the side ducts and front plates it
// brings, into the active panel's standard material; nothing without an active panel or maker.
void AddCabinetsOfManufacturer(const std::string& manufacturer, CVoProject& project);

// Appends the catalog's own user-defined records of the kind, in catalog order.
void FindUserPartsOfType(DeviceType type, std::vector<CVoEquipment*>& records);
