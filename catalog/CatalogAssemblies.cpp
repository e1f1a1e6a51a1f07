#include "catalog/CatalogAssemblies.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/PartsCatalog.h"
#include "drawing/Formatting.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

namespace {

// A rated current no catalog part reaches: the search's start.
constexpr int kNoRatedCurrent = 99999;

// The required parts the catalog lacks, with the part that names them.
struct MissingParts {
    std::vector<MissingRequiredPart> entries;

    void Add(const std::string& owner, const CStringArray& missing)
    {
        for (const std::string& partnumber : missing)
            entries.push_back({owner, partnumber});
    }
};

// Registers the assembly as it is kept (without overrides that repeat its main record, so that an
// equal one registered before is found) and returns the ID.
int RegisterAssembly(std::unique_ptr<CVoAssembly> assembly)
{
    assembly->DropOverridesOfMainRecord();
    int id = -1;
    CVoAssembly::Register(std::move(assembly), id);
    return id;
}

std::unique_ptr<CVoAssembly> NewAssembly(const std::string& partnumber)
{
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetMainPartnumber(partnumber);
    return assembly;
}

// The side ducts and front plates that fit the cabinet, registered into the active panel's
// standard material.
void AddStandardCabinetMaterial(const CVoEquipment& cabinet, CVoProject& project, MissingParts& missing)
{
    const std::string cabinetType = cabinet.GetProperty(Key::CabinetType);
    const std::int32_t height = cabinet.GetHeight();
    const std::string family = cabinet.GetFamily();
    // The visit copies parts into the project, never into the catalog, so the walk stays valid.
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        const DeviceType type = record->GetDeviceType();
        if (type == DEVTYPE_CABLE_DUCT_EXTERNAL && record->GetHeight() == height && record->GetFamily() == family) {
            if (CopyCatalogPartToProject(partnumber) == nullptr)
                continue;
            for (const auto& [position, side] : {std::pair{"Left", " (Left)"}, std::pair{"Right", " (Right)"}}) {
                auto duct = NewAssembly(partnumber);
                duct->SetProperty(Key::Position, position);
                duct->SetProperty(Key::Description, duct->GetDescription() + side);
                project.AddStandardMaterial(RegisterAssembly(std::move(duct)));
            }
        } else if (type == DEVTYPE_FRONT_PLATE && record->GetProperty(Key::CabinetType) == cabinetType) {
            if (CopyCatalogPartToProject(partnumber) == nullptr)
                continue;
            auto plate = NewAssembly(partnumber);
            missing.Add(partnumber, AddPartListToAssembly(record->GetProperty(Key::RequiredPartnumbers), *plate));
            project.AddStandardMaterial(RegisterAssembly(std::move(plate)));
        }
    }
}

// A cable whose additives stand for its cores counts one core per additive and takes the section
// and material of the first when its own record gives none.
void CountAdditivesAsCores(CVoAssembly& cable)
{
    const CStringArray& partnumbers = cable.GetPartnumbers();
    if (cable.GetDeviceType() != DEVTYPE_CABLE || partnumbers.size() < 2 ||
        !EqualsNoCase(cable.GetProperty(Key::AdditiveAsCores), "On"))
        return;
    if (cable.GetProperty(Key::SizeOfCores).empty()) {
        if (const CVoEquipment* core = FindPartRecord(partnumbers[1])) {
            cable.SetProperty(Key::SizeOfCores, core->GetProperty(Key::SizeOfCores));
            cable.SetProperty(Key::Material, core->GetProperty(Key::Material));
        }
    }
    cable.SetProperty(Key::NumberOfCores, Format("%ld", static_cast<long>(partnumbers.size() - 1)));
}

}  // namespace

CStringArray AddPartListToAssembly(const std::string& list, CVoAssembly& assembly)
{
    CStringArray missing;
    const std::string trimmed = Trim(list);
    if (trimmed.empty())
        return missing;
    CStringArray pieces;
    SplitString(pieces, trimmed, ';');
    for (const std::string& piece : pieces) {
        if (CopyCatalogPartToProject(piece) != nullptr)
            assembly.AddPartnumber(piece);
        else if (!piece.empty())
            missing.push_back(piece);
    }
    return missing;
}

int CreateAssemblyFromCatalog(const std::string& partnumber, const CStringArray& additives, CVoProject& project,
                              std::vector<MissingRequiredPart>* missingRequired)
{
    const CVoProject::CatalogCopies before = project.GetRegisteredKeys();
    if (CopyCatalogPartToProject(partnumber) == nullptr)
        return -1;
    // The catalog's record, not the project's copy: an additive or a required part naming the
    // main part again replaces the copy.
    const CVoEquipment& record = *PartsCatalogMap.at(partnumber);
    auto assembly = NewAssembly(partnumber);
    for (const std::string& additive : additives) {
        if (CopyCatalogPartToProject(additive) != nullptr)
            assembly->AddPartnumber(additive);
    }

    MissingParts missing;
    const std::string required = record.GetProperty(Key::RequiredPartnumbers);
    const DeviceType type = record.GetDeviceType();
    if (type == DEVTYPE_FRONT_PLATE || type == DEVTYPE_CABLE || type == DEVTYPE_CONSUMER) {
        missing.Add(partnumber, AddPartListToAssembly(required, *assembly));
    } else if (type == DEVTYPE_CABINET) {
        // Automatic placement lays out one cabinet's material: a new cabinet replaces the old's.
        if (!project.IsPlacementManual())
            project.ClearStandardCabinetMaterials();
        missing.Add(partnumber, AddPartListToAssembly(required, *assembly));
        AddStandardCabinetMaterial(record, project, missing);
    }

    if (!assembly->IsCabinetPart()) {
        assembly->SetProperty("Grouped", "On");
        assembly->UpdateCombinedDescription();
    }
    CountAdditivesAsCores(*assembly);

    const int id = RegisterAssembly(std::move(assembly));
    if (ProjectAssemblies != nullptr) {
        const auto found = ProjectAssemblies->find(static_cast<std::uint16_t>(id));
        if (id >= 0 && found != ProjectAssemblies->end() && found->second->GetDeviceType() == DEVTYPE_CABINET)
            project.AddStandardMaterial(id);
    }
    if (missingRequired != nullptr)
        missingRequired->insert(missingRequired->end(), missing.entries.begin(), missing.entries.end());
    project.NoteCatalogCopies(before);
    return id;
}

const CVoEquipment* FindProtectiveDeviceForCurrent(const std::string& manufacturer, double current, int poles,
                                                   bool residual)
{
    if (manufacturer.empty() || current == 0)
        return nullptr;
    int best = kNoRatedCurrent;
    const CVoEquipment* chosen = nullptr;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        const DeviceType type = record->GetDeviceType();
        const int rated = record->GetRatedCurrent();
        if (record->GetManufacturer() == manufacturer &&
            (type == DEVTYPE_CIRCUIT_BREAKER || type == DEVTYPE_SWITCH_DISCONNECTOR) &&
            record->GetProperty(Key::FrontPlateType) == "DIN" && rated >= current && rated < best &&
            record->IsResidualCurrentDevice() == residual && (poles == 0 || record->GetPoleCount() == poles)) {
            chosen = record.get();
            best = rated;
        }
    }
    return chosen;
}

int AddProtectiveDeviceForCurrent(const std::string& manufacturer, double current, int poles, bool residual)
{
    const CVoEquipment* chosen = FindProtectiveDeviceForCurrent(manufacturer, current, poles, residual);
    if (chosen == nullptr)
        return -1;
    const std::string partnumber = chosen->GetPartnumber();
    if (CopyCatalogPartToProject(partnumber) == nullptr)
        return -1;
    return RegisterAssembly(NewAssembly(partnumber));
}

void FindCabinetsOfManufacturer(const std::string& manufacturer, CStringArray& partnumbers)
{
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetManufacturer() == manufacturer && record->GetDeviceType() == DEVTYPE_CABINET)
            partnumbers.push_back(partnumber);
    }
}

void AddCabinetsOfManufacturer(const std::string& manufacturer, CVoProject& project)
{
    CVoPanel* panel = project.GetActivePanel();
    if (panel == nullptr || manufacturer.empty())
        return;
    CStringArray cabinets;
    FindCabinetsOfManufacturer(manufacturer, cabinets);
    // Each cabinet chosen clears the material of the one before in a panel laid out automatically:
    // what each one brought is kept and given back at the end.
    StandardMaterialSet gathered = panel->GetStandardMaterial();
    for (const std::string& partnumber : cabinets) {
        CreateAssemblyFromCatalog(partnumber, {}, project);
        gathered.insert(panel->GetStandardMaterial().begin(), panel->GetStandardMaterial().end());
    }
    for (const std::uint16_t id : gathered)
        panel->AddStandardMaterial(id);
}

void FindUserPartsOfType(DeviceType type, std::vector<CVoEquipment*>& records)
{
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetDeviceType() == type && record->IsUserDefinedPart())
            records.push_back(record.get());
    }
}
