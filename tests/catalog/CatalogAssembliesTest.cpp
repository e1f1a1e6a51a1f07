#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "catalog/CatalogTestSupport.h"
#include "catalog/PartsCatalog.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "support/RecordingPrompt.h"

namespace fs = std::filesystem;

namespace {

// The bundled catalog and a live project with one panel, placed automatically as a new panel is.
class CatalogAssembliesTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        RegisterModelClasses();
        LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Databases");
        project.CreatePanelData();
    }

    const CVoAssembly& Assembly(int id) const
    {
        static const CVoAssembly none;
        const auto found = project.m_mapAssemblies.find(static_cast<std::uint16_t>(id));
        return found != project.m_mapAssemblies.end() ? *found->second : none;
    }

    const StandardMaterialSet& Material() const { return project.GetActivePanel()->GetStandardMaterial(); }

    // The standard material by main part number, each with its "Position" ("-" when none).
    std::multimap<std::string, std::string> MaterialParts() const
    {
        std::multimap<std::string, std::string> parts;
        for (const std::uint16_t id : Material()) {
            const CVoAssembly& assembly = Assembly(id);
            const std::string position = assembly.GetProperty("Position");
            parts.emplace(assembly.GetMainPartnumber(), position.empty() ? "-" : position);
        }
        return parts;
    }

    CVoProject project;
    RecordingPrompt prompts;
};

struct CabinetCase {
    const char* cabinet;
    std::vector<std::string> ducts;
    const char* plateSize;  // the letters of its plates' part numbers
    friend void PrintTo(const CabinetCase& c, std::ostream* os) { *os << c.cabinet; }
};

class CabinetMaterialTest : public CatalogAssembliesTest, public ::testing::WithParamInterface<CabinetCase> {};

// A cabinet brings its fixing kit and door earth, a left and a right of each side duct of its
// height, and every front plate of its type with the plate's screws (and its rail); a second choice of it finds
// every one of them registered.
TEST_P(CabinetMaterialTest, CabinetBringsItsDuctsAndPlatesAndIsRegisteredOnce)
{
    const CabinetCase& c = GetParam();
    const int id = CreateAssemblyFromCatalog(c.cabinet, {}, project);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Assembly(id).GetPartnumbers(), (CStringArray{c.cabinet, "MR-KF", "MR-KT"}));
    EXPECT_FALSE(Assembly(id).IsGrouped());

    std::multimap<std::string, std::string> expected = {{c.cabinet, "-"}};
    for (const std::string& duct : c.ducts) {
        expected.emplace(duct, "Left");
        expected.emplace(duct, "Right");
    }
    const std::string prefix = std::string("MR-P") + c.plateSize + "-";
    for (const char* plate : {"D150", "D200", "D300", "C50", "C100", "C150", "C200", "C300"})
        expected.emplace(prefix + plate, "-");
    EXPECT_EQ(MaterialParts(), expected);

    for (const std::uint16_t member : Material()) {
        const CVoAssembly& assembly = Assembly(member);
        const std::string main = assembly.GetMainPartnumber();
        const std::string position = assembly.GetProperty("Position");
        // As deep as the cabinet: a replacement of the cabinet finds its ducts by that depth.
        if (assembly.GetDeviceType() == DEVTYPE_CABLE_DUCT_EXTERNAL) {
            EXPECT_EQ(assembly.GetDepth(), Assembly(id).GetDepth()) << main;
        }
        if (!position.empty()) {
            EXPECT_EQ(assembly.GetDescription(),
                      PartsCatalogMap.at(main)->GetDescription() + (position == "Left" ? " (Left)" : " (Right)"));
            EXPECT_EQ(assembly.GetPartnumbers().size(), 1u) << main;
        } else if (assembly.GetDeviceType() == DEVTYPE_FRONT_PLATE && assembly.GetFrontPlateType() == "DIN") {
            // The rail behind the row of modules comes with a plate that shows them.
            EXPECT_EQ(assembly.GetPartnumbers(), (CStringArray{main, std::string("MR-G") + c.plateSize, "MR-VP"}));
        } else if (assembly.GetDeviceType() == DEVTYPE_FRONT_PLATE) {
            EXPECT_EQ(assembly.GetPartnumbers(), (CStringArray{main, "MR-VP"}));
        }
        EXPECT_FALSE(assembly.IsGrouped()) << main;
    }

    const StandardMaterialSet first = Material();
    const std::size_t registered = project.m_mapAssemblies.size();
    EXPECT_EQ(CreateAssemblyFromCatalog(c.cabinet, {}, project), id);
    EXPECT_EQ(Material(), first);
    EXPECT_EQ(project.m_mapAssemblies.size(), registered);
    EXPECT_TRUE(prompts.Empty());
}

INSTANTIATE_TEST_SUITE_P(BundledCabinets, CabinetMaterialTest,
                         ::testing::Values(CabinetCase{"MR-QS", {"MR-ES"}, "S"}, CabinetCase{"MR-QM", {"MR-EM"}, "M"},
                                           CabinetCase{"MR-QL", {"MR-EL", "MR-FL"}, "L"},
                                           CabinetCase{"MR-QXL", {"MR-EXL", "MR-FXL"}, "XL"}));

// An automatic layout is of one cabinet: a new cabinet replaces the cabinet material of the
// last, and only that. Placed by hand, the panel keeps both.
TEST_F(CatalogAssembliesTest, ANewCabinetReplacesTheLastOnesMaterialUnlessPlacedByHand)
{
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        project.GetActivePanel()->RemoveCabinetStandardMaterial();
        if (manual)
            project.SetPlacementManual();
        const int breaker = AddProtectiveDeviceForCurrent("Corvel", 16, 0, false);
        project.AddStandardMaterial(breaker);
        const int small = CreateAssemblyFromCatalog("MR-QS", {}, project);
        const std::size_t smallCount = MaterialParts().size();
        const int large = CreateAssemblyFromCatalog("MR-QL", {}, project);

        EXPECT_TRUE(Material().contains(static_cast<std::uint16_t>(breaker)));
        EXPECT_TRUE(Material().contains(static_cast<std::uint16_t>(large)));
        EXPECT_EQ(Material().contains(static_cast<std::uint16_t>(small)), manual);
        EXPECT_EQ(MaterialParts().count("MR-ES"), manual ? 2u : 0u);
        EXPECT_EQ(MaterialParts().count("MR-FL"), 2u);
        // The breaker, then the large cabinet, its four ducts and eight plates.
        EXPECT_EQ(MaterialParts().size(), (manual ? smallCount : 1u) + 13u);
    }
}

struct RequiredCase {
    const char* partnumber;
    CStringArray additives;
    CStringArray expected;  // the assembly's part numbers
    bool grouped;
    friend void PrintTo(const RequiredCase& c, std::ostream* os) { *os << c.partnumber; }
};

class RequiredPartsTest : public CatalogAssembliesTest, public ::testing::WithParamInterface<RequiredCase> {};

// The chosen additives come first, then the parts the main part requires; only a cabinet part
// is not marked grouped.
TEST_P(RequiredPartsTest, PartsBringTheirRequiredPartsAfterTheChosenAdditives)
{
    const RequiredCase& c = GetParam();
    std::vector<MissingRequiredPart> missing;
    const int id = CreateAssemblyFromCatalog(c.partnumber, c.additives, project, &missing);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(missing.empty());
    const CVoAssembly& assembly = Assembly(id);
    EXPECT_EQ(assembly.GetPartnumbers(), c.expected);
    EXPECT_EQ(assembly.IsGrouped(), c.grouped);
    for (const std::string& partnumber : c.expected)
        EXPECT_TRUE(project.m_mapPartRecords.contains(partnumber)) << partnumber;
    EXPECT_FALSE(project.m_mapPartRecords.contains("NO-SUCH-PART"));
    // Only a cabinet enters the standard material.
    EXPECT_EQ(Material().contains(static_cast<std::uint16_t>(id)), assembly.GetDeviceType() == DEVTYPE_CABINET);
    EXPECT_EQ(CreateAssemblyFromCatalog(c.partnumber, c.additives, project), id);
    EXPECT_TRUE(prompts.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    BundledParts, RequiredPartsTest,
    ::testing::Values(RequiredCase{"CV-PS10", {}, {"CV-PS10", "KV-B503"}, true},
                      RequiredCase{"SD-IC1", {"KV-J8080", "NO-SUCH-PART"}, {"SD-IC1", "KV-J8080", "KV-B503"}, true},
                      RequiredCase{"CV-LP36", {}, {"CV-LP36"}, true},
                      RequiredCase{"MR-PM-D200", {}, {"MR-PM-D200", "MR-GM", "MR-VP"}, false},
                      RequiredCase{"MR-PM-C50", {}, {"MR-PM-C50", "MR-VP"}, false},
                      RequiredCase{"MR-QM", {}, {"MR-QM", "MR-KF", "MR-KT"}, false},
                      RequiredCase{"MR-GM", {}, {"MR-GM"}, false},
                      RequiredCase{"CV-M1PB16", {"NO-SUCH-PART"}, {"CV-M1PB16"}, true}));

// A required part the catalog lacks is left out of an assembly made of the rest, without a
// message, and handed to the caller with the part that asked for it; a main part the catalog
// lacks makes and changes nothing.
TEST_F(CatalogAssembliesTest, AMissingRequiredPartIsLeftOutAndAMissingMainPartMakesNothing)
{
    ASSERT_TRUE(RemoveCatalogPart("MR-VP"));
    std::vector<MissingRequiredPart> missing = {{"kept", "kept"}};
    const int id = CreateAssemblyFromCatalog("MR-QS", {}, project, &missing);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Assembly(id).GetPartnumbers(), (CStringArray{"MR-QS", "MR-KF", "MR-KT"}));
    EXPECT_EQ(MaterialParts().count("MR-PS-D150"), 1u);
    std::vector<MissingRequiredPart> expected = {{"kept", "kept"}};
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetDeviceType() != DEVTYPE_FRONT_PLATE || record->GetProperty("CabinetType") != "QP-S")
            continue;
        expected.push_back({partnumber, "MR-VP"});
        const std::string& plate = partnumber;
        const CStringArray kept =
            record->GetProperty("FrontPlateType") == "DIN" ? CStringArray{plate, "MR-GS"} : CStringArray{plate};
        EXPECT_TRUE(std::any_of(Material().begin(), Material().end(), [&](std::uint16_t member) {
            return Assembly(member).GetPartnumbers() == kept;
        })) << partnumber;
    }
    EXPECT_EQ(missing, expected);
    EXPECT_EQ(missing.size(), 9u);
    EXPECT_FALSE(project.m_mapPartRecords.contains("MR-VP"));

    // The same choice again finds what it made the first time.
    const std::size_t registered = project.m_mapAssemblies.size();
    const StandardMaterialSet material = Material();
    EXPECT_EQ(CreateAssemblyFromCatalog("MR-QS", {}, project), id);
    EXPECT_EQ(project.m_mapAssemblies.size(), registered);

    const std::size_t records = project.m_mapPartRecords.size();
    missing.clear();
    EXPECT_EQ(CreateAssemblyFromCatalog("NO-SUCH-PART", {"CV-PS10", "MR-KF"}, project, &missing), -1);
    EXPECT_EQ(CreateAssemblyFromCatalog("", {}, project, &missing), -1);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(project.m_mapAssemblies.size(), registered);
    EXPECT_EQ(project.m_mapPartRecords.size(), records);
    EXPECT_EQ(Material(), material);
    EXPECT_TRUE(prompts.Empty());
}

// The list is trimmed as a whole, not piece by piece: an empty piece names nothing, a blank after
// a separator is part of the next part number.
TEST_F(CatalogAssembliesTest, PartListsAreSplitAtEverySeparatorAndTheirPiecesTakenAsTheyStand)
{
    CVoAssembly assembly;
    assembly.SetMainPartnumber("CV-PS10");
    EXPECT_EQ(AddPartListToAssembly("  KV-B503;;KV-J8080; MR-VP;NO-SUCH-PART  ", assembly),
              (CStringArray{" MR-VP", "NO-SUCH-PART"}));
    EXPECT_EQ(assembly.GetPartnumbers(), (CStringArray{"CV-PS10", "KV-B503", "KV-J8080"}));
    EXPECT_TRUE(AddPartListToAssembly(" \t ", assembly).empty());
    EXPECT_EQ(assembly.GetPartnumbers().size(), 3u);
}

struct CoresCase {
    const char* cable;
    CStringArray additives;
    const char* cores;  // NumberOfCores, SizeOfCores and Material of the assembly
    const char* size;
    const char* material;
    bool ownCores;  // whether the assembly holds its own NumberOfCores
    friend void PrintTo(const CoresCase& c, std::ostream* os) { *os << c.cable << " +" << c.additives.size(); }
};

class CableCoresTest : public CatalogAssembliesTest, public ::testing::WithParamInterface<CoresCase> {};

// A conduit counts the wires drawn into it as its cores and takes the first one's section and
// material; a cable with cores of its own keeps them whatever is added.
TEST_P(CableCoresTest, ACableWhoseAdditivesAreItsCoresCountsThem)
{
    const CoresCase& c = GetParam();
    const int id = CreateAssemblyFromCatalog(c.cable, c.additives, project);
    ASSERT_GE(id, 0);
    const CVoAssembly& cable = Assembly(id);
    EXPECT_EQ(cable.GetProperty("NumberOfCores"), c.cores);
    EXPECT_EQ(cable.GetProperty("SizeOfCores"), c.size);
    EXPECT_EQ(cable.GetProperty("Material"), c.material);
    EXPECT_EQ(cable.HasOwnProperty("NumberOfCores"), c.ownCores);
    EXPECT_TRUE(cable.IsGrouped());
    EXPECT_EQ(CreateAssemblyFromCatalog(c.cable, c.additives, project), id);
}

INSTANTIATE_TEST_SUITE_P(
    BundledCables, CableCoresTest,
    ::testing::Values(
        CoresCase{"CV-TC20-FS17", {"CV-FS17-1G2.5", "CV-FS17-1G2.5", "CV-FS17-1G2.5"}, "3", "2.5", "Rame", true},
        CoresCase{"CV-TC20-FS17", {"CV-FS17-1G4", "CV-FS17-1G2.5"}, "2", "4", "Rame", true},
        CoresCase{"CV-TC20-FS17", {"CV-FS17-1G6", "NO-SUCH-PART"}, "1", "6", "Rame", true},
        CoresCase{"CV-TC20-FS17", {}, "", "", "", false},
        CoresCase{"CV-FG16OR16-3G2.5", {"CV-FS17-1G6"}, "3", "2.5", "Rame", false}));

struct ProtectionCase {
    const char* manufacturer;
    double current;
    int poles;
    bool residual;
    const char* expected;  // picked by hand from the bundled workbooks; null for none
    friend void PrintTo(const ProtectionCase& c, std::ostream* os)
    {
        *os << '"' << c.manufacturer << "\" " << c.current << " A " << c.poles << (c.residual ? " RCD" : "");
    }
};

class ProtectiveDeviceTest : public CatalogAssembliesTest, public ::testing::WithParamInterface<ProtectionCase> {};

// The smallest rating that carries the current, of the manufacturer's DIN-rail breakers and
// switch-disconnectors, of the kind and poles asked for; the first in catalog order of equals.
TEST_P(ProtectiveDeviceTest, PicksTheSmallestFittingDinDevice)
{
    const ProtectionCase& c = GetParam();
    const int id = AddProtectiveDeviceForCurrent(c.manufacturer, c.current, c.poles, c.residual);
    if (c.expected == nullptr) {
        EXPECT_EQ(id, -1);
        EXPECT_TRUE(project.m_mapAssemblies.empty());
        return;
    }
    ASSERT_GE(id, 0);
    EXPECT_EQ(Assembly(id).GetPartnumbers(), (CStringArray{c.expected}));
    EXPECT_FALSE(Assembly(id).IsGrouped());
    EXPECT_TRUE(project.m_mapPartRecords.contains(c.expected));
    EXPECT_EQ(AddProtectiveDeviceForCurrent(c.manufacturer, c.current, c.poles, c.residual), id);
    EXPECT_EQ(project.m_mapAssemblies.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    BundledBreakers, ProtectiveDeviceTest,
    ::testing::Values(
        ProtectionCase{"Corvel", 16, 0, false, "CV-M1PB16"}, ProtectionCase{"Corvel", 16.5, 0, false, "CV-M1PB20"},
        ProtectionCase{"Corvel", 2.5, 0, false, "CV-M1PB06"}, ProtectionCase{"Corvel", 10, 2, false, "CV-M1PNB10"},
        ProtectionCase{"Corvel", 30, 4, false, "CV-M3PNB32"}, ProtectionCase{"Corvel", 16, 2, true, "CV-D1NB16030A"},
        ProtectionCase{"Corvel", 50, 4, true, "CV-R4P63030A"}, ProtectionCase{"Mirelli", 40, 4, true, "MR-R4P40030A"},
        ProtectionCase{"Mirelli", 25, 2, true, "MR-D1NB25030A"}, ProtectionCase{"Sandor", 63, 3, false, "SD-S3P063"},
        ProtectionCase{"Corvel", 16, 3, true, nullptr}, ProtectionCase{"Corvel", 64, 0, false, nullptr},
        ProtectionCase{"Sandor", 130, 0, false, nullptr}, ProtectionCase{"KV", 10, 0, false, nullptr},
        ProtectionCase{"corvel", 16, 0, false, nullptr}, ProtectionCase{"Corvel", 0, 0, false, nullptr},
        ProtectionCase{"", 16, 0, false, nullptr}));

TEST_F(CatalogAssembliesTest, CabinetsOfAManufacturerAreAppendedInCatalogOrder)
{
    CStringArray cabinets = {"kept"};
    FindCabinetsOfManufacturer("Mirelli", cabinets);
    EXPECT_EQ(cabinets, (CStringArray{"kept", "MR-QL", "MR-QM", "MR-QS", "MR-QXL"}));
    FindCabinetsOfManufacturer("Corvel", cabinets);
    FindCabinetsOfManufacturer("mirelli", cabinets);
    EXPECT_EQ(cabinets.size(), 5u);
}

TEST_F(CatalogAssembliesTest, UserPartsOfAKindAreTheCatalogsOwnRecords)
{
    PartsCatalogMap.at("CV-PS10")->SetProperty("UserDefinedPart", "on");
    PartsCatalogMap.at("SD-PS10")->SetProperty("UserDefinedPart", "On");
    PartsCatalogMap.at("CV-LP36")->SetProperty("UserDefinedPart", "Off");
    PartsCatalogMap.at("CV-M1PB16")->SetProperty("UserDefinedPart", "On");
    std::vector<CVoEquipment*> records = {nullptr};
    FindUserPartsOfType(DEVTYPE_CONSUMER, records);
    EXPECT_EQ(records, (std::vector<CVoEquipment*>{nullptr, PartsCatalogMap.at("CV-PS10").get(),
                                                   PartsCatalogMap.at("SD-PS10").get()}));
}

// The wiring devices that share a flush box under one plate may join a group; lamps and the
// like may not. The object asks through its assembly down to the catalog's value.
TEST_F(CatalogAssembliesTest, WiringDevicesOfTheCatalogAreGroupableAndLampsAreNot)
{
    const std::map<std::string, bool> cases = {{"CV-PS10", true},  {"SD-IC1", true},   {"CV-RJ45", true},
                                               {"CV-TV01", true},  {"CV-LP36", false}, {"CV-PL01", false},
                                               {"CV-SG01", false}, {"SD-RI01", false}};
    for (const auto& [partnumber, groupable] : cases) {
        CVoComponent object;
        object.SetAssemblyID(CreateAssemblyFromCatalog(partnumber, {}, project));
        EXPECT_EQ(object.IsGroupable(), groupable) << partnumber;
        EXPECT_EQ(object.GetAssembly()->GetPartnumbers().size(), groupable ? 2u : 1u) << partnumber;
    }
}

}  // namespace
