/*
 * Checks how devices get and show their names: the "?" placeholder, the leading dash, the full
 * designation, automatic numbering, and a few properties read through a component. Numbering works
 * in two passes that share the global map NextDeviceNumbers, which holds the next free number for
 * each prefix. NumberDeviceName first visits the components, turning names into placeholders or
 * recording the numbers in use, and the node tree's NumberDeviceNames then replaces the
 * placeholders with numbers. The single-device tests look at the map and the name between these
 * passes, while the parameterized runs check only the final names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/ProgramData.h"
#include "support/ProjectComponents.h"

namespace {

// The map of next numbers is global and outlives a test, so it is cleared on both sides: a test
// starts from empty counts and leaves none behind for tests outside this fixture.
class DeviceNamesTest : public testing::Test {
protected:
    void SetUp() override { NextDeviceNumbers.clear(); }
    void TearDown() override { NextDeviceNumbers.clear(); }

    // A breaker (nameable) or a room (not nameable) with the prefix in its record.
    CVoComponent& Device(std::uint16_t nID, const char* pszPrefix, const char* pszName, bool bNameable = true)
    {
        // The first property list is the record the component inherits from, the second holds its
        // own values. The prefix is therefore inherited here, while the name belongs to the
        // component.
        return project.Add(nID, bNameable ? DEVTYPE_CIRCUIT_BREAKER : DEVTYPE_ROOM, {{"Prefix", pszPrefix}},
                           {{"DeviceName", pszName}});
    }

    // One annotation run over a flat tree of the components in ID order.
    void Annotate(bool bIncremental, bool bFunctionLocation)
    {
        // Entries are only ever raised while collecting, so a leftover entry from an earlier run
        // would make this run start too high.
        NextDeviceNumbers.clear();
        CVoNode root(ID_NONE);
        for (auto& [nID, pComponent] : project.components) {
            // With incremental false this turns names into placeholders, so old numbers don't
            // count. With true it keeps existing names and records their numbers.
            NumberDeviceName(*pComponent, true, bIncremental);
            root.AddChild(std::make_unique<CVoNode>(nID));
        }
        // Must follow the complete loop: a device late in the tree may hold the highest number,
        // and handing out numbers earlier could give a number that is already taken.
        root.NumberDeviceNames(project.components, bFunctionLocation);
    }

    ProjectComponents project;
};

// The old name Q12 plays no part in the result, which is the prefix followed by "?". An empty
// prefix gives a bare "?" here, although numbering later uses the letter N for it.
TEST_F(DeviceNamesTest, ResetGivesThePlaceholderWithTheDashOnlyForNameableDevicesInFunctionLocationMode)
{
    struct Case {
        const char* prefix;
        bool nameable;
        bool functionLocation;
        const char* expected;
    };
    const Case cases[] = {
        {"Q", true, false, "Q?"}, {"Q", true, true, "-Q?"}, {"", true, false, "?"},
        {"", true, true, "-?"},   {"R", false, true, "R?"}, {"R", false, false, "R?"},
    };
    std::uint16_t nID = 1;
    for (const Case& c : cases) {
        CVoComponent& component = Device(nID++, c.prefix, "Q12", c.nameable);
        ResetDeviceName(component, c.functionLocation);
        EXPECT_EQ(component.GetDeviceName(), c.expected) << c.prefix << " " << c.functionLocation;
    }
}

// Adding is idempotent and leaves an empty name empty, so no lone dash appears. Removing also
// drops blanks behind the dash, "- Q1" becoming "Q1", while adding keeps a leading blank, " Q1"
// becoming "- Q1". Whether the device is nameable matters for adding only.
TEST_F(DeviceNamesTest, DashIsAddedToNameableNamesAndRemovedFromAnyName)
{
    struct Case {
        const char* name;
        bool nameable;
        bool add;
        const char* expected;
    };
    const Case cases[] = {
        {"Q1", true, true, "-Q1"},  {"-Q1", true, true, "-Q1"},  {"", true, true, ""},      {"Q1", false, true, "Q1"},
        {"-Q1", true, false, "Q1"}, {"- Q1", true, false, "Q1"}, {"Q1", true, false, "Q1"}, {"-X3", false, false, "X3"},
        {"-", true, false, ""},     {" Q1", true, true, "- Q1"},
    };
    std::uint16_t nID = 1;
    for (const Case& c : cases) {
        CVoComponent& component = Device(nID++, "Q", c.name, c.nameable);
        SetDeviceNameDash(component, c.add);
        EXPECT_EQ(component.GetDeviceName(), c.expected) << '"' << c.name << '"' << c.add;
    }
}

// An own value hides the one from the record, so writing an unchanged name would cut the component
// off from its record. Removing the dash does change the text, and only then does the component
// get its own "Q1".
TEST_F(DeviceNamesTest, DashLeavesAnInheritedNameUnwrittenWhenNothingChanges)
{
    CVoComponent& component = project.Add(1, DEVTYPE_CIRCUIT_BREAKER, {{"DeviceName", "-Q1"}});
    SetDeviceNameDash(component, true);
    EXPECT_FALSE(component.HasOwnProperty("DeviceName"));
    SetDeviceNameDash(component, false);
    EXPECT_EQ(component.GetProperty("DeviceName"), "Q1");
    EXPECT_TRUE(component.HasOwnProperty("DeviceName"));
}

// The three parts are joined with a blank between neighbours, pairs of blanks are reduced once,
// and leading blanks go. With only "=A1" set, the joined "=A1" plus two blanks ends as "=A1 " with
// one; with all parts empty nothing remains.
TEST_F(DeviceNamesTest, FullDesignationJoinsFunctionLocationAndNameInFunctionLocationMode)
{
    struct Case {
        const char* function;
        const char* location;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"=A1", "", "-Q1", "=A1 -Q1"},
        {"", "", "", ""},
        {"", "+L2", "-Q1", "+L2 -Q1"},
        {"=A1", "+L2", "-Q1", "=A1 +L2 -Q1"},
        // One pass: three blanks become two; trailing blanks stay.
        {"=A1 ", "", "-Q1", "=A1  -Q1"},
        {"=A1", "", "", "=A1 "},
        {"  =A1", "", "-Q1", "=A1 -Q1"},
    };
    project.SetFunctionLocationMode(true);
    std::uint16_t nID = 1;
    for (const Case& c : cases) {
        CVoComponent& component = Device(nID++, "Q", c.name);
        component.SetProperty("Function", c.function);
        component.SetProperty("Location", c.location);
        EXPECT_EQ(GetFullDeviceName(component), c.expected) << c.function << "|" << c.location << "|" << c.name;
    }

    // A device that is not nameable shows its bare name even in function/location mode, whatever
    // its function says.
    CVoComponent& room = Device(nID++, "R", "R1", false);
    room.SetProperty("Function", "=A1");
    EXPECT_EQ(GetFullDeviceName(room), "R1");

    // With the mode off, the function is left out for nameable devices too, and the dash in the
    // name stays as it is.
    project.SetFunctionLocationMode(false);
    CVoComponent& device = Device(nID++, "Q", "-Q1");
    device.SetProperty("Function", "=A1");
    EXPECT_EQ(GetFullDeviceName(device), "-Q1");
}

// Without automatic numbering only a blank name becomes a placeholder. A full automatic run
// replaces any of these names and drops the dash, "-Q4" becoming "Q?"; the dash comes back in the
// tree pass. An incremental run fills blank names and keeps both numbers and existing
// placeholders, dashed or not.
TEST_F(DeviceNamesTest, NumberDeviceNameHandlesPlaceholdersByMode)
{
    struct Case {
        const char* name;
        bool automatic;
        bool incremental;
        const char* expected;
    };
    const Case cases[] = {
        {"", false, false, "Q?"},  {"  ", false, true, "Q?"},  {"Q4", false, false, "Q4"},
        {"Q4", true, false, "Q?"}, {"-Q4", true, false, "Q?"}, {"", true, true, "Q?"},
        {"Q?", true, true, "Q?"},  {"-Q?", true, true, "-Q?"}, {"Q4", true, true, "Q4"},
    };
    std::uint16_t nID = 1;
    for (const Case& c : cases) {
        CVoComponent& component = Device(nID++, "Q", c.name);
        NumberDeviceName(component, c.automatic, c.incremental);
        EXPECT_EQ(component.GetDeviceName(), c.expected) << '"' << c.name << '"' << c.automatic << c.incremental;
    }
}

// A blank category name stays blank in every mode instead of becoming "C?". The name C9 matches
// its prefix, yet it must not create an entry that would push other devices with prefix C to 10.
TEST_F(DeviceNamesTest, CategoriesNeverTakePartInNumbering)
{
    CVoComponent& category = project.Add(1, DEVTYPE_CATEGORY, {{"Prefix", "C"}}, {{"DeviceName", ""}});
    const bool modes[][2] = {{false, false}, {true, false}, {true, true}};
    for (const auto& mode : modes) {
        NumberDeviceName(category, mode[0], mode[1]);
        EXPECT_EQ(category.GetDeviceName(), "");
    }
    category.SetDeviceName("C9");
    NumberDeviceName(category, true, true);
    EXPECT_TRUE(NextDeviceNumbers.empty());
}

// Leading blanks and a dash are skipped before the prefix is compared, and the entry is the number
// found plus one. A name without digits counts as 0, so "Q" gives 1. The prefix inside the number
// is passed over as well: "Q2Q5" reads as 25 and gives 26. An empty prefix is treated as "N".
TEST_F(DeviceNamesTest, CollectingCountsOnlyNamesThatBeginWithThePrefix)
{
    struct Case {
        const char* prefix;
        const char* name;
        bool counted;
        std::int32_t next;
    };
    const Case cases[] = {
        {"Q", "Q12a", true, 13}, {"Q", "Q", true, 1},    {"Q", "K1", false, 0},  {"Q", "  Q5", true, 6},
        {"", "N7", true, 8},     {"", "7", false, 0},    {"KA", "KA3", true, 4}, {"Q", "Q2Q5", true, 26},
        {"Q", "-Q4", true, 5},   {"Q", "- Q4", true, 5}, {"Q", "xQ4", false, 0},
    };
    for (const Case& c : cases) {
        NextDeviceNumbers.clear();
        CVoComponent& component = Device(1, c.prefix, c.name);
        NumberDeviceName(component, true, true);
        const std::string key = *c.prefix == '\0' ? "N" : c.prefix;
        // Stops the test when the count is wrong, because the lookup below throws if the key is
        // absent. One entry in total also proves that nothing was stored under another key.
        ASSERT_EQ(NextDeviceNumbers.size(), c.counted ? 1u : 0u) << c.name;
        if (c.counted) {
            EXPECT_EQ(NextDeviceNumbers.at(key), c.next) << c.name;
        }
        EXPECT_EQ(component.GetDeviceName(), c.name);
    }
}

// The entry becomes the larger of its old value and the name's number plus one: Q3 offers 4, which
// loses against 10 and wins against 3.
TEST_F(DeviceNamesTest, CollectingOnlyRaisesTheEntry)
{
    CVoComponent& component = Device(1, "Q", "Q3");
    NextDeviceNumbers["Q"] = 10;
    NumberDeviceName(component, true, true);
    EXPECT_EQ(NextDeviceNumbers["Q"], 10);
    NextDeviceNumbers["Q"] = 3;
    NumberDeviceName(component, true, true);
    EXPECT_EQ(NextDeviceNumbers["Q"], 4);
    // Prefixes are compared case-sensitively.
    NextDeviceNumbers.clear();
    Device(2, "q", "q8");
    NumberDeviceName(project.At(2), true, true);
    // Uses count because operator[] would insert the missing key.
    EXPECT_EQ(NextDeviceNumbers.count("Q"), 0u);
    EXPECT_EQ(NextDeviceNumbers["q"], 9);
}

// One annotation run over devices given as prefix, name and whether they are nameable, and the
// names the run leaves them, in ID order from 1.
struct AnnotationRunCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique among the runs.
    const char* name;
    bool incremental;
    bool functionLocation;
    std::vector<std::tuple<const char*, const char*, bool>> devices;
    // Needs one entry per device, since the check walks this list and takes position n - 1 as the
    // name of ID n.
    std::vector<std::string> expected;
};

// GoogleTest finds this overload through the type's namespace and prints the run's name instead of
// the raw bytes of the struct.
void PrintTo(const AnnotationRunCase& runCase, std::ostream* os) { *os << runCase.name; }

// In the first run Q7 raises the entry to 8, which "Q?" receives. K1 appears twice there because
// the last device has prefix Q: its name doesn't match, so K starts at 1. In the second run the
// room gets R1 without a dash, as it is not nameable.
const AnnotationRunCase kAnnotationRuns[] = {
    {"IncrementalRunContinuesAfterTheHighestNumberInUse",
     true,
     false,
     {{"Q", "Q1", true}, {"Q", "Q7", true}, {"Q", "Q?", true}, {"K", "", true}, {"Q", "K1", true}},
     {"Q1", "Q7", "Q8", "K1", "K1"}},
    {"FullRunRenumbersEveryNameFromOneInTreeOrder",
     false,
     true,
     {{"Q", "Q7", true}, {"Q", "Q?", true}, {"", "N4", true}, {"", "", true}, {"R", "R5", false}},
     {"-Q1", "-Q2", "-N1", "-N2", "R1"}},
    // New devices in function/location mode must not take numbers the dashed names already have.
    {"IncrementalRunInFunctionLocationModeCountsDashedNames",
     true,
     true,
     {{"Q", "-Q4", true}, {"Q", "-Q?", true}, {"Q", "", true}, {"", "-N2", true}, {"", "-?", true}},
     {"-Q4", "-Q5", "-Q6", "-N2", "-N3"}},
};

// Takes the parameter interface alone, because the fixture already derives from testing::Test and
// TestWithParam would bring in that base a second time.
class DeviceNamesRunTest : public DeviceNamesTest, public testing::WithParamInterface<AnnotationRunCase> {};

TEST_P(DeviceNamesRunTest, EveryDeviceEndsWithItsExpectedName)
{
    const AnnotationRunCase& c = GetParam();
    std::uint16_t nID = 1;
    for (const auto& [prefix, name, nameable] : c.devices)
        Device(nID++, prefix, name, nameable);
    Annotate(c.incremental, c.functionLocation);
    for (std::uint16_t n = 1; n <= c.expected.size(); ++n)
        EXPECT_EQ(project.Name(n), c.expected[n - 1]) << "device " << n;
}

INSTANTIATE_TEST_SUITE_P(Runs, DeviceNamesRunTest, testing::ValuesIn(kAnnotationRuns),
                         [](const testing::TestParamInfo<AnnotationRunCase>& info) { return info.param.name; });

// The digits exceed 32 bits, so the number is held at the maximum, 2147483647, and the step to the
// next number stays there too. Wrapping would give negative device numbers.
TEST_F(DeviceNamesTest, TheLargestNumberDoesNotWrapAround)
{
    CVoComponent& component = Device(1, "Q", "Q99999999999");
    NumberDeviceName(component, true, true);
    EXPECT_EQ(NextDeviceNumbers["Q"], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(NextDeviceNumberAfter(41), 42);
    EXPECT_EQ(NextDeviceNumberAfter(-1), 0);
}

TEST_F(DeviceNamesTest, PrefixAndFamilyResolveThroughTheComponent)
{
    CVoComponent& component = project.Add(1, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}, {"Family", "S200"}});
    EXPECT_EQ(GetPrefix(component), "Q");
    EXPECT_EQ(GetFamily(component), "S200");
    component.SetProperty("Prefix", "F");
    EXPECT_EQ(GetPrefix(component), "F");
}

// Numbers are millimetres with or without the unit and come back in thousandths, so 1.5mm is 1500.
// Any count of numbers other than two gives the origin, not a partly filled point.
TEST_F(DeviceNamesTest, TagOffsetIsTwoMillimetreNumbersElseOrigin)
{
    struct Case {
        const char* text;
        CPoint expected;
    };
    const Case cases[] = {
        {"1.5mm,-2mm", {1500, -2000}}, {"3,4", {3000, 4000}}, {"", {0, 0}}, {"1,2,3", {0, 0}}, {"7mm", {0, 0}},
        {"abc,def", {0, 0}},
    };
    // One component serves all rows, so a failed parse that kept the previous offset would show
    // up.
    CVoComponent& component = Device(1, "Q", "Q1");
    for (const Case& c : cases) {
        component.SetProperty("OffsetOfTags", c.text);
        EXPECT_EQ(GetOffsetOfTags(component), c.expected) << c.text;
    }
}

// The whole text has to match apart from case. Blanks are not trimmed, so "On " does not exclude
// the tags.
TEST_F(DeviceNamesTest, TagsAreExcludedOnlyByOnInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"On", true}, {"on", true}, {"ON", true}, {"Off", false}, {"", false}, {"On ", false}, {"1", false},
    };
    CVoComponent& component = Device(1, "Q", "Q1");
    for (const auto& [text, expected] : cases) {
        component.SetProperty("ExcludeTags", text);
        EXPECT_EQ(IsExcludeTags(component), expected) << text;
    }
}

}  // namespace
