#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogDialogs.h"
#include "catalog/CatalogTestSupport.h"
#include "catalog/PartsCatalog.h"
#include "drawing/Formatting.h"
#include "model/DeviceTables.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {

class BundledAccessoriesTest : public BundledCatalogTest {
protected:
    static CStringArray Pieces(const std::string& list)
    {
        CStringArray pieces;
        if (!list.empty())
            SplitString(pieces, list, ';');
        return pieces;
    }

    // The accessories the additives dialog lists for the device, by the filter each is offered under.
    static std::map<std::string, std::set<std::string>> Offered(int scope, const std::string& device)
    {
        std::map<std::string, std::set<std::string>> offered;
        for (const CVoEquipment* record : AdditiveCandidates(scope, device, ""))
            offered[record->GetProperty("AdditiveGroupFilter")].insert(record->GetPartnumber());
        return offered;
    }
};

// What an electrician picks in the additives dialog for each kind of part: the groups the combo
// box offers, and under each what the list shows.
TEST_F(BundledAccessoriesTest, EachPartIsOfferedTheAccessoriesOfItsMakerAndSeries)
{
    struct Case {
        int scope;
        std::string device;
        std::set<std::string> filters;
        std::map<std::string, std::set<std::string>> offered;
    };
    const std::set<std::string> contacts = {"CV-AX11", "CV-AX20", "CV-SD11"};
    const std::set<std::string> lock = {"CV-BL01"};
    const std::vector<Case> cases = {
        {DEVCLASS_PANEL_DEVICE,
         "CV-M1PC16",
         {"Blocchi di manovra", "Contatti ausiliari", "Sganciatori"},
         {{"Contatti ausiliari", contacts},
          {"Sganciatori", {"CV-SG415", "CV-SG048", "CV-SM230"}},
          {"Blocchi di manovra", lock}}},
        // A residual current device has no shunt trip of its own.
        {DEVCLASS_PANEL_DEVICE,
         "CV-R2P40030A",
         {"Blocchi di manovra", "Contatti ausiliari"},
         {{"Contatti ausiliari", contacts}, {"Blocchi di manovra", lock}}},
        // Another maker's breaker takes none of Corvel's.
        {DEVCLASS_PANEL_DEVICE, "MR-M1PC16", {}, {}},
        // A cabinet: its closures and cable entry besides what it always brings.
        {DEVCLASS_CABINET_PART,
         "MR-QS",
         {"Chiusure", "Documentazione", "Ingresso cavi"},
         {{"Chiusure", {"MR-SK", "MR-SM"}},
          {"Ingresso cavi", {"MR-FP"}},
          {"Documentazione", {"MR-TS"}},
          {"", {"MR-KF", "MR-KT"}}}},
        // A socket of one series takes its own plates and supports, and its flush box.
        {DEVCLASS_INSTALLATION_DEVICE,
         "CV-PS16",
         {"Coprifori", "Placche", "Supporti"},
         {{"Placche", {"CV-PL3B", "CV-PL3A", "CV-PL3V"}},
          {"Supporti", {"CV-SP3"}},
          {"Coprifori", {"CV-CM1"}},
          {"", {"KV-B503"}}}},
        {DEVCLASS_INSTALLATION_DEVICE,
         "SD-IC1",
         {"Coprifori", "Placche", "Supporti"},
         {{"Placche", {"SD-PL3B", "SD-PL3A", "SD-PL3V"}},
          {"Supporti", {"SD-SP3"}},
          {"Coprifori", {"SD-CM1"}},
          {"", {"KV-B503"}}}},
        // A lamp sits in no flush box under no plate.
        {DEVCLASS_INSTALLATION_DEVICE, "CV-LP36", {}, {}},
        // A cable is joined with any maker's parts.
        {DEVCLASS_INSTALLATION_DEVICE,
         "CV-FG16OR16-3G2.5",
         {"Giunzioni", "Isolamento"},
         {{"Giunzioni", {"KV-ML3", "KV-ML5"}}, {"Isolamento", {"KV-NI19"}}}},
        // The free accessories of a panel and of an installation, which no part brings along.
        {kFreePanelAccessories,
         "",
         {"Cablaggio", "Finitura", "Siglatura"},
         {{"Finitura", {"MR-CF1", "MR-CF5"}},
          {"Cablaggio", {"KV-FC200", "KV-PC20", "KV-CG10"}},
          {"Siglatura", {"KV-ES01"}}}},
        {kFreeInstallationAccessories,
         "",
         {"Fissaggio", "Tubazioni"},
         {{"Fissaggio", {"KV-TS6", "KV-CL20"}}, {"Tubazioni", {"KV-CT20"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.empty() ? "free accessories of scope " + std::to_string(c.scope) : c.device);
        ASSERT_TRUE(c.device.empty() || PartsCatalogMap.count(c.device)) << "the part is in the catalog";
        EXPECT_EQ(AdditiveGroupFilters(c.scope, c.device), c.filters);
        EXPECT_EQ(Offered(c.scope, c.device), c.offered);
        for (const std::string& filter : c.filters)
            EXPECT_EQ(AdditiveCandidates(c.scope, c.device, filter).size(), c.offered.at(filter).size()) << filter;
    }
}

// No accessory the program can never offer, and no group a part lists that offers nothing.
TEST_F(BundledAccessoriesTest, EveryAdditiveGroupHasItsPartsAndItsAccessories)
{
    // Group -> makers of the parts that list it, and of the accessories in it.
    std::map<std::string, std::set<std::string>> partMakers, accessoryMakers;
    std::size_t accessories = 0;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        const DeviceType type = record->GetDeviceType();
        const CStringArray groups = Pieces(record->GetProperty("AdditiveGroupIDs"));
        if (type == DEVTYPE_ORPHAN_PANEL_ACCESSORY || type == DEVTYPE_ORPHAN_INSTALLATION_ACCESSORY) {
            EXPECT_TRUE(groups.empty()) << partnumber << ": a free accessory belongs to no part";
            EXPECT_FALSE(record->GetProperty("AdditiveGroupFilter").empty()) << partnumber;
            ++accessories;
            continue;
        }
        for (const std::string& group : groups) {
            EXPECT_EQ(group, Trim(group)) << partnumber;
            (record->IsAccessory() ? accessoryMakers : partMakers)[group].insert(record->GetManufacturer());
        }
        if (record->IsAccessory() && !groups.empty()) {
            EXPECT_FALSE(record->GetProperty("AdditiveGroupFilter").empty()) << partnumber << " has no filter name";
            ++accessories;
        }
    }
    EXPECT_GE(accessories, 30u);
    EXPECT_EQ(partMakers.size(), accessoryMakers.size());
    for (const auto& [group, makers] : partMakers) {
        ASSERT_TRUE(accessoryMakers.count(group)) << group << " offers nothing";
        // Apart from a cable's, a part is offered its own maker's accessories only.
        if (group != "KV-GIUNZ") {
            EXPECT_EQ(makers, accessoryMakers[group]) << group;
        }
    }
    for (const auto& [group, makers] : accessoryMakers)
        EXPECT_TRUE(partMakers.count(group)) << "no part lists " << group;
}

}  // namespace
