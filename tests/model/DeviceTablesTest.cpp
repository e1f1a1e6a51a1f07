/*
 * Pins the fixed tables of device kinds and groups: their numbers, internal names and Italian
 * display texts, the sets and classes of kinds, and the catalog keys. The expected rows are
 * written out here and run through the lookups in both directions, from name to number or text and
 * back. Display texts come from the string table, which one parameterized test replaces entry by
 * entry to see both directions follow. The set tests scan numbers beyond both ends of the table,
 * so they also fix the answer for numbers that are no kind.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/DeviceTables.h"
#include "support/ScopedResString.h"

namespace {

// The number is a plain int, so a row states the expected value itself and does not lean on the
// enum constant being checked.
struct TypeRow {
    int id;
    const char* name;
    const char* display;  // Italian build
};

// Literal numbers make a row fail if a kind is inserted or moved and the constants behind it
// shift. Rows 36 and 58 share the text "Accessorio", so a text alone does not identify a kind.
const TypeRow kTypes[] = {
    {1, "CircuitBreaker", "Interruttore di circuito"},
    {2, "Disconnector", "Sezionatore"},
    {3, "SwitchDisconnector", "Sezionatore di smistamento"},
    {4, "FuseCartridge", "Cartuccia fusibile"},
    {5, "FuseSwitch", "Interruttore a fusibili"},
    {6, "FuseDisconnector", "Sezionatore con fusibile"},
    {7, "Switch", "Passaggio"},
    {8, "Contactor", "Contattore"},
    {9, "ContactorNC", "Contattore NC"},
    {10, "SurgeProtection", "Protezione sezionabile"},
    {11, "Rectifier", "Raddrizzatore"},
    {12, "Transformer", "Trasformatore"},
    {13, "VoltMeter", "Voltmetro"},
    {14, "AmpereMeter", "Amperometro"},
    {15, "IndicatorLamp", "Lampada di segnalazione"},
    {16, "WattHourMeter", "Wattorametro"},
    {17, "TeleVariator", "Televariatore"},
    {18, "IndustrialSocket", "Presa industriale"},
    {19, "PanelSocketOutlet", "Presa di corrente del quadro"},
    {20, "Buzzer", "Ronzatore"},
    {21, "PushButtonInDoor", "Pulsante all'interno"},
    {22, "LampInDoor", "Lampada per l'interno"},
    {23, "Terminal", "Morsetto"},
    {24, "EndTerminal", "Terminale Destinazione"},
    {25, "BlackBox", "Black Box"},
    {26, "ShortCircuit", "Corto Circuito"},
    {27, "AuxiliaryContact", "Contatto ausiliare"},
    {28, "Cabinet", "Quadro"},
    {29, "CableDuctInternal", "Condotto cavi interno"},
    {30, "CableDuctExternal", "Condotto cavi esterno"},
    {31, "Busbar", "Sbarra"},
    {32, "BusbarSupport", "Supporto sbarra"},
    {33, "FrontPlate", "Piastra frontale"},
    {34, "Rail", "Guida"},
    {35, "Door", "Porta"},
    {36, "PanelAccessory", "Accessorio"},
    {37, "OrphanPanelAccessory", "OrphanPanelAccessory"},
    {38, "Panel", "Panel"},
    {39, "Output", "Output"},
    {40, "Consumer", "Consumer"},
    {41, "ChannelHorizontal", "Canale orizzontale"},
    {42, "ChannelVertical", "Canale verticale"},
    {43, "ChannelInnerCorner", "Angolo interno canale"},
    {44, "ChannelOuterCorner", "Angolo esterno canale"},
    {45, "ChannelElbow", "Gomito canale"},
    {46, "ChannelTee", "Tee canale"},
    {47, "ChannelEndCap", "Testata canale"},
    {48, "BuildingWall", "BuildingWall"},
    {49, "BuildingWindow", "BuildingWindow"},
    {50, "BuildingDoor", "BuildingDoor"},
    {51, "BuildingWallDuct", "Condotto muro di costruzione"},
    {52, "Furniture", "Furniture"},
    {53, "Reference", "Reference"},
    {54, "ConnectionPoint", "Connection Point"},
    {55, "Cable", "Cavo"},
    {56, "Room", "Room"},
    {57, "Category", "Category"},
    {58, "InstallationAccessory", "Accessorio"},
    {59, "OrphanInstallationAccessory", "OrphanInstallationAccessory"},
    {60, "Graphic", "Graphic"},
};

TEST(DeviceTypeTable, EveryKindHasItsNameNumberAndItalianText)
{
    // The loop checks only the rows it finds, so a row dropped from the list would otherwise go
    // unnoticed.
    ASSERT_EQ(std::size(kTypes), 60u);
    for (const TypeRow& row : kTypes) {
        // Adds the kind's name to each failure message; the comparisons alone would not always say
        // which row they belong to.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DeviceTypeFromName(row.name), row.id);
        EXPECT_EQ(DeviceTypeToName(static_cast<DeviceType>(row.id)), row.name);
        EXPECT_EQ(GetDeviceTypeDisplayName(row.name), row.display);
    }
}

// Going back from a text is not a perfect inverse: "Accessorio" belongs to kinds 36 and 58 and
// leads to the first, PanelAccessory.
TEST(DeviceTypeTable, DisplayTextsLeadBackToTheFirstKindThatShowsThem)
{
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE(row.name);
        // The two accessories share a text; the panel one comes first.
        const std::string expected = row.id == DEVTYPE_INSTALLATION_ACCESSORY ? "PanelAccessory" : row.name;
        EXPECT_EQ(DeviceTypeFromDisplayName(row.display), expected);
    }
    // A text that no kind shows comes back unchanged, so a caller can't tell from the result alone
    // that the lookup failed. Case counts: "cavo" is not the "Cavo" of Cable.
    for (const char* text : {"Undefined", "Non definito", "Lavatrice", "cavo", ""})
        EXPECT_EQ(DeviceTypeFromDisplayName(text), text);
}

// Neither case nor surrounding blanks are forgiven, and a name that is not found gives 0, the
// number below the first kind.
TEST(DeviceTypeTable, NamesCountOnlyWithTheirExactSpelling)
{
    // "Building" is a group, not a kind.
    for (const char* name :
         {"circuitbreaker", "CIRCUITBREAKER", " CircuitBreaker", "CircuitBreaker ", "Undefined", "", "Building"})
        EXPECT_EQ(DeviceTypeFromName(name), 0) << '"' << name << '"';
}

TEST(DeviceTypeTable, IdsOutsideTheTableAreUndefined)
{
    // 0 and 61 lie directly outside the table on either side. -60 would find a row if the sign
    // were lost.
    for (const int id : {-1, 0, 61, 100, -60})
        EXPECT_EQ(DeviceTypeToName(static_cast<DeviceType>(id)), "Undefined") << id;
}

// The name itself is the fallback, so an unknown kind still shows something. "cable" stays as it
// is, although "Cable" would show "Cavo".
TEST(DeviceTypeTable, NamesOutsideTheTableShowThemselves)
{
    for (const char* name : {"Undefined", "cable", "Lavatrice", ""})
        EXPECT_EQ(GetDeviceTypeDisplayName(name), name);
}

// A text of the string table replaced, and what the lookups between kinds and texts give then.
struct ReplacedTextCase {
    const char* name;
    // The entry in the string table to replace, not a device kind; one entry can serve several
    // kinds.
    int id;
    const char* text;
    // Each entry holds a lookup, its input and the expected result. Both directions have the same
    // signature, so one list can mix them.
    std::vector<std::tuple<std::string (*)(std::string_view), const char*, const char*>> lookups;
};

void PrintTo(const ReplacedTextCase& textCase, std::ostream* os) { *os << textCase.name; }

// Short names for the two directions; the failure message below compares against this pointer to
// say which one ran.
const auto kShown = &GetDeviceTypeDisplayName;
const auto kKindOf = &DeviceTypeFromDisplayName;

// In the first case a single entry changes the text of both accessory kinds, the way back still
// finds the panel one, and the old "Accessorio" now matches no kind and returns itself. In the
// second the kind falls back to its name, while an empty text still leads to no kind.
const ReplacedTextCase kReplacedTexts[] = {
    {"DisplayTextsComeFromTheBuildsStringTable",
     IDS_DEVICE_ACCESSORY,
     "Accessory",
     {{kShown, "InstallationAccessory", "Accessory"},
      {kShown, "PanelAccessory", "Accessory"},
      {kKindOf, "Accessory", "PanelAccessory"},
      {kKindOf, "Accessorio", "Accessorio"}}},
    // An empty cell must not turn into the first kind of the table.
    {"AKindWhoseTextTheTableLacksShowsItsName",
     IDS_DEVICE_CIRCUIT_BREAKER,
     "",
     {{kShown, "CircuitBreaker", "CircuitBreaker"}, {kKindOf, "", ""}, {kKindOf, "CircuitBreaker", "CircuitBreaker"}}},
};

class DeviceTypeTextTest : public testing::TestWithParam<ReplacedTextCase> {};

TEST_P(DeviceTypeTextTest, LookupsFollowTheReplacedText)
{
    const ReplacedTextCase& c = GetParam();
    // Needs a variable that lives through the loop; a temporary would be destroyed before the
    // first lookup.
    ScopedResString replaced(c.id, c.text);
    for (const auto& [lookup, input, expected] : c.lookups)
        EXPECT_EQ(lookup(input), expected) << (lookup == kShown ? "shown as " : "kind of ") << '"' << input << '"';
}

// The prefix equals the suite name of the plain tests above, so the filter DeviceTypeTable* runs
// both.
INSTANTIATE_TEST_SUITE_P(DeviceTypeTable, DeviceTypeTextTest, testing::ValuesIn(kReplacedTexts),
                         [](const testing::TestParamInfo<ReplacedTextCase>& info) { return info.param.name; });

// Groups have their own numbering, independent of the kinds: Switch is group 4 but kind 7.
struct GroupRow {
    int id;
    const char* name;
    const char* display;
};

const GroupRow kGroups[] = {
    {1, "Building", "Costruzione"},
    {2, "Trunking", "Canale"},
    {3, "SocketOutlet", "Presa"},
    {4, "Switch", "Commutatore"},
    {5, "Luminaire", "Illuminazione"},
    {6, "LightingOutlet", "Punto luce"},
    {7, "Signalling", "Segnalazione"},
    {8, "AudioVisual", "Audio - video"},
    {9, "Communication", "Comunicazioni"},
    {10, "Security", "Sicurezza"},
    {11, "Other", "Altro"},
};

TEST(DeviceGroupTable, EveryGroupHasItsNumberAndItalianText)
{
    for (const GroupRow& row : kGroups) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DeviceGroupFromName(row.name), row.id);
        EXPECT_EQ(GetDeviceGroupDisplayName(row.name), row.display);
    }
}

// Only the display text falls back to the kinds: "Cable" has no group number and gives 0, yet
// shows "Cavo". A name in neither table, such as "other" in lower case, shows itself.
TEST(DeviceGroupTable, NamesOutsideTheGroupTableAreReadAsKinds)
{
    for (const char* name : {"building", "Cable", ""})
        EXPECT_EQ(DeviceGroupFromName(name), 0) << '"' << name << '"';
    EXPECT_EQ(GetDeviceGroupDisplayName("Cable"), "Cavo");
    for (const char* name : {"Panel", "other"})
        EXPECT_EQ(GetDeviceGroupDisplayName(name), name);
}

// The group table has to be asked before the fallback to kinds, or the group Switch would show
// "Passaggio".
TEST(DeviceGroupTable, SwitchIsAKindAndAGroupAndEachTableAnswersForItself)
{
    EXPECT_EQ(DeviceTypeFromName("Switch"), DEVTYPE_SWITCH);
    EXPECT_EQ(DeviceGroupFromName("Switch"), DEVGROUP_SWITCH);
    EXPECT_EQ(GetDeviceTypeDisplayName("Switch"), "Passaggio");
    EXPECT_EQ(GetDeviceGroupDisplayName("Switch"), "Commutatore");
}

struct SetCase {
    const char* set;
    // noexcept is part of the function type since C++17, so a predicate that loses it no longer
    // fits here and the build fails.
    bool (*test)(DeviceType) noexcept;
    std::set<int> members;
};

TEST(DeviceTypeSets, EachSetHoldsExactlyItsKinds)
{
    std::set<int> panelDevices;
    for (int id = 1; id <= 27; ++id)
        panelDevices.insert(id);
    std::set<int> installationDevices;
    for (int id = 38; id <= 60; ++id)
        installationDevices.insert(id);
    std::set<int> allKinds;
    for (int id = 1; id <= 60; ++id)
        allKinds.insert(id);
    // Starts with every number of the scan, even those that are no kind, because physical parts
    // are defined by exclusion: 0 and 61 count as physical. The bounds must match the scan below,
    // or numbers at the edges would be reported wrongly.
    std::set<int> physical;
    for (int id = -2; id <= 62; ++id)
        physical.insert(id);
    // The kinds without a physical part, among them ShortCircuit (26), the building elements (48
    // to 50), Room (56) and Category (57).
    for (const int id : {26, 39, 48, 49, 50, 52, 53, 54, 56, 57, 60})
        physical.erase(id);

    // The sets overlap on purpose of the expected values: 27 is a panel device and an accessory,
    // 34 and 35 are cabinet parts and accessories. BusbarSupport (32) is in the physical set
    // alone.
    const SetCase cases[] = {
        {"panel devices", &IsPanelDeviceType, panelDevices},
        {"cabinet parts", &IsCabinetPartType, {28, 29, 30, 31, 33, 34, 35}},
        {"installation devices", &IsInstallationDeviceType, installationDevices},
        {"door devices", &IsDoorDeviceType, {21, 22}},
        {"accessories", &IsAccessoryType, {27, 34, 35, 36, 37, 58, 59}},
        {"channel pieces", &IsChannelPieceType, {41, 42, 43, 44, 45, 46, 47}},
        {"building elements", &IsBuildingElementType, {48, 49, 50}},
        {"physical parts", &IsPhysicalPartType, physical},
    };
    for (const SetCase& c : cases) {
        // Compares membership both ways, so a kind wrongly included fails just like one left out.
        for (int id = -2; id <= 62; ++id)
            EXPECT_EQ(c.test(static_cast<DeviceType>(id)), c.members.contains(id)) << c.set << ", id " << id;
    }
}

// Classes, unlike the sets, give one answer per kind. Cabinet parts have a gap at 32, and the
// accessories 36 and 37 between cabinet parts and installation devices have no class, so a plain
// range check from 28 to 37 would be wrong.
TEST(DeviceTypeSets, ClassesAtTheirBoundaries)
{
    const struct {
        int id;
        DeviceClass expected;
    } cases[] = {
        {-1, DEVCLASS_NONE},
        {0, DEVCLASS_NONE},
        {1, DEVCLASS_PANEL_DEVICE},
        {27, DEVCLASS_PANEL_DEVICE},
        {28, DEVCLASS_CABINET_PART},
        {31, DEVCLASS_CABINET_PART},
        {32, DEVCLASS_NONE},
        {33, DEVCLASS_CABINET_PART},
        {35, DEVCLASS_CABINET_PART},
        {36, DEVCLASS_NONE},
        {37, DEVCLASS_NONE},
        {38, DEVCLASS_INSTALLATION_DEVICE},
        {60, DEVCLASS_INSTALLATION_DEVICE},
        {61, DEVCLASS_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDeviceClassOfType(static_cast<DeviceType>(c.id)), c.expected) << c.id;
}

// The spelling is irregular and has to stay so: "FrontplateDefault" and "FrontPlateType" are both
// known, while "FrontPlateDefault" and "Frontplatetype" are not. Evening out the case would lose
// keys.
TEST(CatalogKeys, TheCatalogsOwnKeysAreKnownWithTheirExactSpelling)
{
    for (const char* key : {"DeviceType", "Partnumber", "EANnumber", "FrontplateDefault", "FrontPlateType",
                            "ResidualCurrentProtectionSensitivity", "AdditiveGroupIDs", "InnerOffsetZ3", "Position",
                            "Grouped", "HorizontalPosition", "BackPlateOffsetY3", "AdditiveAsCores"})
        EXPECT_TRUE(IsKnownCatalogKey(key)) << key;
    // Besides misspellings this holds ordinary names that are not catalog keys, such as
    // "Category", which is a device kind.
    for (const char* key :
         {"partnumber", "PartNumber", "FrontPlateDefault", "Frontplatetype", "UnitPerPack", "UserDefinedPart",
          "Transparent", "Hidden", "Category", "Object", "Comment", "", "Partnumber "})
        EXPECT_FALSE(IsKnownCatalogKey(key)) << key;
}

}  // namespace
