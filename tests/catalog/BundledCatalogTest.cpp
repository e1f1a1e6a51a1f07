/*
 * Holds the catalog data under PLANTORA_DATA to the rules the program relies on, so most failures
 * here call for a change to the data or to the lists and counts below. The catalog tests walk
 * PartsCatalogMap, the shared map from part number to record, which must be filled before their
 * bodies run. KeysOfKind turns a record's device type into the property keys it must carry, and
 * the later tests then compare the values behind those keys with each other. Lower bounds on the
 * number of parts seen keep a loop over an empty or badly read catalog from passing unnoticed. Two
 * tests load data themselves, and one of them replaces the map's contents on the way.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogTestSupport.h"
#include "catalog/PartsCatalog.h"
#include "catalog/PriceList.h"
#include "drawing/Formatting.h"
#include "model/DeviceTables.h"
#include "support/RecordingPrompt.h"

namespace fs = std::filesystem;

namespace {

// The keys the program reads for each kind of part, beyond those every part has.
std::vector<std::string> KeysOfKind(const CVoEquipment& record)
{
    const DeviceType type = record.GetDeviceType();
    std::vector<std::string> keys = {"Partnumber", "Description", "DeviceType",   "Manufacturer",
                                     "Family",     "Price",       "DiscountGroup"};
    // A panel or installation accessory is drawn with the part that requires it, a free one nowhere.
    if (type != DEVTYPE_PANEL_ACCESSORY && type != DEVTYPE_INSTALLATION_ACCESSORY &&
        type != DEVTYPE_ORPHAN_PANEL_ACCESSORY && type != DEVTYPE_ORPHAN_INSTALLATION_ACCESSORY)
        keys.push_back("Image");
    // Captures the list by reference, so each call appends to the result in place and the branches
    // below can add their keys in several steps.
    const auto add = [&keys](std::initializer_list<const char*> more) {
        keys.insert(keys.end(), more.begin(), more.end());
    };
    // The first branch that matches decides. Cabinets and front plates are asked about before
    // IsCabinetPart, so they get their own longer lists rather than just the three outer sizes. A
    // type that meets no branch keeps the common keys alone.
    if (record.IsPanelDevice()) {
        add({"Prefix", "Width", "Height", "Depth"});
        if (type != DEVTYPE_FUSE_CARTRIDGE)
            add({"FrontPlateType", "InnerWidth", "InnerHeight", "InnerOffsetY"});
        // Compares positions in the DeviceType enumeration: whatever is declared up to
        // DEVTYPE_CONTACTOR_NC counts as carrying current. Inserting or moving an enumerator
        // changes which parts need these keys.
        if (type <= DEVTYPE_CONTACTOR_NC)
            add({"RatedCurrent", "RatedVoltage", "PowerLoss"});
        if (type != DEVTYPE_FUSE_CARTRIDGE && type != DEVTYPE_TERMINAL && type != DEVTYPE_END_TERMINAL)
            add({"NumberOfPoles"});
        if (record.IsResidualCurrentDevice())
            add({"ResidualCurrentProtectionSensitivity", "ResidualCurrentProtectionClass"});
        // Only a pure RCCB is let off the tripping curve and breaking capacity. A breaker that is
        // a residual current device with another value here needs the two keys above as well as
        // these two.
        if (record.GetProperty("ResidualCurrentProtection") != "RCCB" && type == DEVTYPE_CIRCUIT_BREAKER)
            add({"AutomaticTripping", "BreakingCapacity"});
    } else if (type == DEVTYPE_CABINET) {
        add({"CabinetType", "Width", "Height", "Depth", "InnerWidth", "InnerHeight", "InnerOffsetX", "InnerOffsetY"});
    } else if (type == DEVTYPE_FRONT_PLATE) {
        add({"CabinetType", "FrontPlateType", "NumberOfCutOuts", "FrontplateDefault", "Width", "Height"});
        // Only a DIN plate has an opening for modules and a rail behind it, so other plates need
        // no inner area and no back plate offsets.
        if (record.GetProperty("FrontPlateType") == "DIN")
            add({"InnerWidth", "InnerHeight", "InnerOffsetX", "InnerOffsetY", "BackPlateOffsetX", "BackPlateOffsetY"});
    } else if (record.IsCabinetPart() || type == DEVTYPE_BUSBAR_SUPPORT) {
        add({"Width", "Height", "Depth"});
    } else if (type == DEVTYPE_CABLE) {
        add({"Prefix", "CableType"});
        // A conduit's cores are the wires added to it, which give their number and section.
        if (record.GetProperty("AdditiveAsCores") != "On")
            add({"NumberOfCores", "SizeOfCores", "IncludeEarthCore", "Material"});
    } else if (record.IsInstallationDevice()) {
        add({"Prefix", "DeviceGroup", "Width", "Height"});
    }
    return keys;
}

TEST_F(BundledCatalogTest, EveryRecordHasTheKeysItsKindNeeds)
{
    // Stops at once on a catalog that was not read, since the loop below would pass over an empty
    // map without a single check.
    ASSERT_GT(PartsCatalogMap.size(), 400u);
    // A closed list: a part from a new maker fails below until the maker's name is added here,
    // which also catches a misspelt name.
    const std::set<std::string> makers = {"Corvel", "Sandor", "Mirelli", "KV", "Ostra", "Ardesi"};
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        // Ends the test rather than going on, because KeysOfKind picks its keys by device type and
        // would ask an undefined one for the wrong set.
        ASSERT_NE(record->GetDeviceType(), DEVTYPE_UNDEFINED) << partnumber;
        for (const std::string& key : KeysOfKind(*record))
            EXPECT_FALSE(record->GetProperty(key).empty()) << partnumber << " lacks " << key;
        EXPECT_EQ(makers.count(record->GetManufacturer()), 1u) << partnumber;
        // The key check above is content with any text in DeviceGroup; here the name must also be
        // one the device tables know.
        if (record->IsInstallationDevice() && record->GetDeviceType() == DEVTYPE_CONSUMER) {
            EXPECT_NE(DeviceGroupFromName(record->GetProperty("DeviceGroup")), DEVGROUP_UNDEFINED) << partnumber;
        }
        // A text such as "0" passes the key check, so the sizes are checked again as numbers. The
        // inner offset has to be positive because it marks the middle of the module row, measured
        // from the upper edge.
        if (record->IsPanelDevice() && record->GetDeviceType() != DEVTYPE_FUSE_CARTRIDGE) {
            EXPECT_GT(record->GetWidth(), 0) << partnumber;
            EXPECT_GT(record->GetInnerOffsetY(), 0) << partnumber;
        }
    }
}

TEST_F(BundledCatalogTest, LoadsWithoutWarningsAndCoversTheFamiliesOfAPanel)
{
    // Has to exist before the load, so that it is in place to record what the load reports.
    RecordingPrompt prompts;
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Databases");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list of texts.
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();

    std::map<std::string, int> kinds;
    std::set<std::string> poles, curves, sensitivities;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        ++kinds[record->GetProperty("DeviceType")];
        // Residual current devices are left out because an RCCB need not have a tripping curve,
        // and its empty text would end up among the curves.
        if (record->GetDeviceType() == DEVTYPE_CIRCUIT_BREAKER && !record->IsResidualCurrentDevice()) {
            poles.insert(record->GetProperty("NumberOfPoles"));
            curves.insert(record->GetProperty("AutomaticTripping"));
        }
        if (record->IsResidualCurrentDevice())
            sensitivities.insert(record->GetProperty("ResidualCurrentProtectionSensitivity"));
    }
    // Looking up a kind that no part has inserts a count of 0, so the check fails with the kind's
    // name instead of throwing.
    for (const char* kind :
         {"CircuitBreaker", "SwitchDisconnector", "FuseCartridge", "FuseDisconnector", "Contactor", "ContactorNC",
          "Terminal", "EndTerminal", "Cabinet", "FrontPlate", "Rail", "Door", "CableDuctInternal", "CableDuctExternal",
          "Busbar", "Consumer", "ConnectionPoint", "Cable"})
        EXPECT_GT(kinds[kind], 0) << kind;
    // The sets are compared whole: a value that disappears from the catalog fails, and so does a
    // new one, such as a first breaker with curve D.
    EXPECT_EQ(poles, (std::set<std::string>{"1P", "1P+N", "2P", "3P", "3P+N", "4P"}));
    EXPECT_EQ(curves, (std::set<std::string>{"B", "C"}));
    EXPECT_EQ(sensitivities, (std::set<std::string>{"30", "300"}));
    EXPECT_GE(kinds["Cabinet"], 3);
}

// What a part brings along must be there to be brought: every required part number is an
// accessory of the catalog, named without blanks around it.
TEST_F(BundledCatalogTest, EveryRequiredPartIsACatalogAccessory)
{
    std::map<std::string, int> requiring;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        const std::string list = record->GetProperty("RequiredPartnumbers");
        if (list.empty())
            continue;
        // Counts the parts that bring something along, not the pieces: a part whose list names
        // three accessories adds 1.
        ++requiring[record->GetProperty("DeviceType")];
        CStringArray pieces;
        SplitString(pieces, list, ';');
        for (const std::string& piece : pieces) {
            // The pieces are looked up just as the split leaves them, so a blank still attached to
            // a part number makes the lookup miss.
            const auto found = PartsCatalogMap.find(piece);
            // Must end the test on a miss, because the next line dereferences the iterator.
            ASSERT_NE(found, PartsCatalogMap.end()) << partnumber << " requires '" << piece << "'";
            EXPECT_TRUE(found->second->IsAccessory()) << partnumber << " requires " << piece;
        }
    }
    // Stands before the lookups by name, since operator[] inserts a missing kind and would change
    // the size. The exact counts below must be adjusted when a cabinet or front plate with
    // required parts is added or removed.
    EXPECT_EQ(requiring.size(), 3u);
    EXPECT_EQ(requiring["Cabinet"], 4);
    EXPECT_EQ(requiring["FrontPlate"], 32);
    EXPECT_GE(requiring["Consumer"], 10);
}

// The layout needs, per cabinet type, a default DIN plate and blank plates to fill the rest.
TEST_F(BundledCatalogTest, EveryCabinetTypeHasItsDefaultDinPlateAndBlankPlates)
{
    std::map<std::string, int> defaults, blanks;
    std::set<std::string> cabinets;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetDeviceType() == DEVTYPE_CABINET)
            cabinets.insert(record->GetProperty("CabinetType"));
        if (record->GetDeviceType() != DEVTYPE_FRONT_PLATE)
            continue;
        const std::string type = record->GetProperty("CabinetType");
        // Both properties are needed to count as a default: a DIN plate without "On" is merely an
        // alternative, and a default of another plate type does not serve.
        if (record->GetProperty("FrontPlateType") == "DIN" && record->GetProperty("FrontplateDefault") == "On")
            ++defaults[type];
        if (record->GetProperty("FrontPlateType") == "Full")
            ++blanks[type];
    }
    // Goes by the types of the cabinets, not of the plates, so a cabinet type with no plates at
    // all reads 0 from both maps and fails. Two defaults fail as well, as the choice would be
    // ambiguous.
    for (const std::string& type : cabinets) {
        EXPECT_EQ(defaults[type], 1) << type;
        EXPECT_GE(blanks[type], 3) << type;
    }
}

// The offsets as a panel builder reads them: a cabinet's mounting area lies inside the enclosure,
// a plate's row of modules inside the plate and within the cabinet's mounting width, and the rail
// of the same cabinet type behind the middle of that row.
TEST_F(BundledCatalogTest, OffsetsPlaceInnerAreasOpeningsAndRailsInsideTheirParts)
{
    // Keeps one cabinet and one rail per type; a later record of the same type replaces the
    // earlier one. The pointers belong to the catalog's records and hold only as long as the
    // catalog is not cleared or loaded again.
    std::map<std::string, const CVoEquipment*> cabinets, rails;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetDeviceType() == DEVTYPE_CABINET)
            cabinets[record->GetProperty("CabinetType")] = record.get();
        if (record->GetDeviceType() == DEVTYPE_RAIL)
            rails[record->GetProperty("CabinetType")] = record.get();
    }
    ASSERT_FALSE(cabinets.empty());
    for (const auto& [type, cabinet] : cabinets) {
        EXPECT_GT(cabinet->GetInnerOffsetX(), 0) << type;
        EXPECT_GT(cabinet->GetInnerOffsetY(), 0) << type;
        // Offset and inner size together must not pass the outer size: an offset of 50 with an
        // inner width of 500 needs a cabinet at least 550 wide.
        EXPECT_LE(cabinet->GetInnerOffsetX() + cabinet->GetInnerWidth(), cabinet->GetWidth()) << type;
        EXPECT_LE(cabinet->GetInnerOffsetY() + cabinet->GetInnerHeight(), cabinet->GetHeight()) << type;
    }
    int plates = 0;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetDeviceType() != DEVTYPE_FRONT_PLATE || record->GetProperty("FrontPlateType") != "DIN")
            continue;
        ++plates;
        const std::string type = record->GetProperty("CabinetType");
        // These two checks end the test if the type is unknown, so that the at() calls further
        // down cannot throw.
        ASSERT_EQ(cabinets.count(type), 1u) << partnumber;
        ASSERT_EQ(rails.count(type), 1u) << partnumber;
        const CVoEquipment& rail = *rails.at(type);
        const int x = record->GetInnerOffsetX();
        const int middle = record->GetInnerOffsetY();  // from the plate's upper edge
        EXPECT_GE(x, 0) << partnumber;
        EXPECT_LE(x + record->GetInnerWidth(), record->GetWidth()) << partnumber;
        // The plate is fixed into the cabinet's inner area, beside the bay its wiring duct takes.
        int fixX = 0;
        ASSERT_TRUE(ParseLengthMm(record->GetProperty("FrontPlateFixX"), fixX)) << partnumber;
        EXPECT_GE(fixX, 0) << partnumber;
        EXPECT_LE(fixX + record->GetWidth(), cabinets.at(type)->GetInnerWidth()) << partnumber;
        // The vertical offset gives the middle of the opening, so half its height goes each way.
        // With a middle at 75 and an opening 46 high, the row runs from 52 to 98 and fits a plate
        // 150 high.
        EXPECT_GE(middle - record->GetInnerHeight() / 2, 0) << partnumber;
        EXPECT_LE(middle + record->GetInnerHeight() / 2, record->GetHeight()) << partnumber;
        int railX = 0;
        int railY = 0;
        ASSERT_TRUE(ParseLengthMm(record->GetProperty("BackPlateOffsetX"), railX)) << partnumber;
        ASSERT_TRUE(ParseLengthMm(record->GetProperty("BackPlateOffsetY"), railY)) << partnumber;
        // The rail's offset is to its upper edge, the row's to its middle, hence the half height:
        // a rail 36 high at 57 has its middle at 57 + 18 = 75. The match is exact, with no
        // tolerance.
        EXPECT_EQ(railY + rail.GetHeight() / 2, middle) << partnumber;
        // The rail's offset runs from the cabinet's inner edge, as the plate's fixing does.
        EXPECT_GE(railX, fixX) << partnumber;
        // Both sides are measured from the cabinet's inner edge. A plate 500 wide fixed at 20 ends
        // at 520, so a rail 480 wide placed at 30 ends at 510 and stays behind it.
        EXPECT_LE(railX + rail.GetWidth(), fixX + record->GetWidth()) << partnumber;
    }
    EXPECT_GE(plates, 4);
}

// The program reads these as numbers: a unit after the number would be read past by some readers
// and written twice by others ("16 AA").
bool IsNumericKey(const std::string& key)
{
    static const std::set<std::string> keys = {"RatedCurrent",
                                               "RatedVoltage",
                                               "BreakingCapacity",
                                               "ResidualCurrentProtectionSensitivity",
                                               "Power",
                                               "PowerLoss",
                                               "PolePowerLoss",
                                               "Width",
                                               "Height",
                                               "Depth",
                                               "InnerWidth",
                                               "InnerHeight",
                                               "InnerWidth1",
                                               "InnerOffsetX",
                                               "InnerOffsetY",
                                               "BackPlateOffsetX",
                                               "BackPlateOffsetY",
                                               "Length",
                                               "SizeOfCores",
                                               "NumberOfCores",
                                               "NumberOfRows",
                                               "NumberOfCutOuts",
                                               "MaximumEquipments",
                                               "NumberOfConnections",
                                               "Price",
                                               "UnitPerPack"};
    // The derating keys carry their temperature at the end, as in OperatingRatedCurrent35, so they
    // are recognised by how they begin; rfind with position 0 tests the start of the key only.
    return keys.count(key) == 1 || key.rfind("OperatingRatedCurrent", 0) == 0;
}

// True when strtod consumes the text to its last character. For "16 A" it stops after the 6, short
// of the end.
bool IsPlainNumber(const std::string& text)
{
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // Two cases need their own test. An empty text leaves the end pointer at the start, which is
    // also the end of the text, and strtod skips leading blanks, so " 16" would otherwise pass.
    // The cast keeps isspace defined for characters with a negative value.
    return !text.empty() && end == text.c_str() + text.size() && !std::isspace(static_cast<unsigned char>(text[0]));
}

TEST(CatalogNumbers, APlainNumberIsTheWholeText)
{
    for (const char* number : {"16", "0.5", "230", "111.65"})
        EXPECT_TRUE(IsPlainNumber(number)) << number;
    for (const char* text : {"16 A", "16A", "30 mA", "6 kA", "", " 16", "450/750"})
        EXPECT_FALSE(IsPlainNumber(text)) << text;
}

TEST_F(BundledCatalogTest, NumericPropertiesHoldPlainNumbersAlsoInTheGenerics)
{
    const auto check = [](const CVoEquipment& record, const std::string& partnumber) {
        for (const auto& [key, value] : record.GetPropertyMap()) {
            // Empty values are passed over here; whether a key may be empty is decided by
            // KeysOfKind, not by this check.
            if (IsNumericKey(key) && !value.empty()) {
                EXPECT_TRUE(IsPlainNumber(value)) << partnumber << " " << key << " = \"" << value << '"';
            }
        }
    };
    std::size_t numbers = 0;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        check(*record, partnumber);
        // Counts the records with a rated current, so the bound after the loop shows that the
        // check really had numbers to look at.
        numbers += record->GetProperty("RatedCurrent").empty() ? 0 : 1;
    }
    EXPECT_GT(numbers, 300u);
    // Without clearing, the parts just checked would still be in the map and could satisfy the
    // count below by themselves. After the load, the map holds the generics in place of the
    // bundled parts.
    ClearPartsCatalog();
    ASSERT_TRUE(LoadCatalogWorkbook(fs::path(PLANTORA_DATA) / "Assemblies" / "Generics.xml"));
    ASSERT_GT(PartsCatalogMap.size(), 10u);
    for (const auto& [partnumber, record] : PartsCatalogMap)
        check(*record, partnumber);
}

// The power loss needs, for every device that carries current, its loss per pole and its rated
// current at every temperature the panel settings give (ambient 10-40 plus a rise of 10-40 K),
// and, for every cabinet, the loss it gives off at every rise.
TEST_F(BundledCatalogTest, CurrentCarryingDevicesHaveDeratingTablesAndCabinetsTheirRatedLoss)
{
    int devices = 0;
    int cabinets = 0;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        const int rated = record->GetRatedCurrent();
        // A rated current of 0 marks a device that carries none, such as one without the property,
        // and asks for no derating table.
        if (record->IsPanelDevice() && rated > 0) {
            ++devices;
            // A cartridge takes the poles of its holder.
            if (record->GetDeviceType() != DEVTYPE_FUSE_CARTRIDGE) {
                EXPECT_FALSE(record->GetProperty("NumberOfPoles").empty()) << partnumber;
            }
            // The loss per pole must be above zero, while the loss of the whole device may be zero
            // but must be present: stod throws on an empty text.
            EXPECT_GT(std::stod(record->GetProperty("PolePowerLoss")), 0.0) << partnumber;
            EXPECT_GE(std::stod(record->GetProperty("PowerLoss")), 0.0) << partnumber;
            // Starts far above any rating, so the first temperature has nothing to exceed.
            double previous = 1e9;
            // The ends are the sums of the extremes: 10 + 10 gives 20 and 40 + 40 gives 80, with
            // 13 keys in steps of 5.
            for (int temperature = 20; temperature <= 80; temperature += 5) {
                const std::string value = record->GetProperty("OperatingRatedCurrent" + std::to_string(temperature));
                // Ends the test before stod is given an empty text, which would throw without
                // naming the part and the temperature.
                ASSERT_FALSE(value.empty()) << partnumber << " at " << temperature;
                const double current = std::stod(value);
                // A device carries less the warmer it is, and never much more than its rating.
                EXPECT_LE(current, previous) << partnumber << " at " << temperature;
                // For a device rated 16, each value must lie above 8 and at most at 17.6. Equal
                // values at neighbouring temperatures are allowed.
                EXPECT_GT(current, 0.5 * rated) << partnumber << " at " << temperature;
                EXPECT_LE(current, 1.1 * rated) << partnumber << " at " << temperature;
                previous = current;
            }
        }
        if (record->GetDeviceType() == DEVTYPE_CABINET) {
            ++cabinets;
            EXPECT_EQ(record->GetProperty("Prefix"), "A") << partnumber;
            double previous = 0.0;
            // On a cabinet the same key prefix holds the loss given off at a temperature rise, not
            // a current at a temperature. The values must grow strictly with the rise, and
            // starting from 0 makes the first one positive.
            for (int rise = 10; rise <= 40; rise += 5) {
                const std::string value = record->GetProperty("OperatingRatedCurrent" + std::to_string(rise));
                ASSERT_FALSE(value.empty()) << partnumber << " at " << rise;
                EXPECT_GT(std::stod(value), previous) << partnumber << " at " << rise;
                previous = std::stod(value);
            }
        }
    }
    EXPECT_GT(devices, 300);
    // An exact count, unlike the one for devices: a new cabinet in the catalog has to be counted
    // here too.
    EXPECT_EQ(cabinets, 4);
}

TEST_F(BundledCatalogTest, ThePriceListNamesCatalogPartsAndDiscountGroups)
{
    PropertyMap prices;
    ASSERT_TRUE(ImportPrices(PLANTORA_DATA, prices));
    std::set<std::string> groups;
    for (const auto& [partnumber, record] : PartsCatalogMap)
        groups.insert(record->GetProperty("DiscountGroup"));
    for (const auto& [key, value] : prices) {
        // A key may name a single part or a whole discount group. One that matches neither would
        // price nothing, as after a renamed part number.
        EXPECT_TRUE(PartsCatalogMap.count(key) == 1 || groups.count(key) == 1) << key;
        EXPECT_GT(std::stod(value), 0.0) << key;
    }
    for (const std::string& group : groups) {
        // The reverse direction: the loop above finds entries without parts, this one finds parts
        // without an entry. A group that has its own entry covers its parts, so they are not
        // looked at one by one.
        if (prices.count(group) == 0) {
            // A group without discount must have every part priced on its own.
            for (const auto& [partnumber, record] : PartsCatalogMap)
                if (record->GetProperty("DiscountGroup") == group) {
                    EXPECT_EQ(prices.count(partnumber), 1u) << partnumber;
                }
        }
    }
}

}  // namespace
