/*
 * Checks how a cable's numbered segment properties are rebuilt from the heights of the objects at
 * its two ends. The tests write segments under keys such as Orientation2 and Length2, call
 * RebuildSegments and read the keys back as a list. Horizontal segments are kept in order, old
 * vertical ones are thrown away and new ones are put in where the height changes. The same call
 * renumbers the segments and refreshes the cable's total height, its own fixation height and its
 * active segment. Several tests run it twice, because a rebuild of its own result must change
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/Component.h"
#include "support/ExpectProperties.h"
#include "support/PublishedProjectMaps.h"

namespace {

// The values of one segment's numbered keys, kept as text so that the formatting is compared too.
// The segment lists below fill the fields by position, so a change of their order would silently
// mix up the values.
struct Segment {
    std::string strOrientation;
    std::string strFixationHeight;
    std::string strLength;
    std::string strMountingMode;
    std::string strPlacement;
    std::string strConstruction;
};

// The orientations are compared as these literal words. The table kRebuildCases copies both
// strings while the static objects are being set up, so they have to be defined above it.
const std::string H = "Orizzontale";
const std::string V = "Verticale";

class CableSegmentsTest : public testing::Test {
protected:
    // Gives an end object that carries a fixation height and nothing else.
    static std::unique_ptr<CVoComponent> MakeHeight(const char* pszHeight)
    {
        auto object = std::make_unique<CVoComponent>();
        object->SetProperty("FixationHeight", pszHeight);
        return object;
    }

    // Rebuilds the segments between the fixation heights of the objects at its start and end.
    static void Rebuild(CVoComponent& cable, const char* pszStart, const char* pszEnd)
    {
        const auto start = MakeHeight(pszStart);
        const auto end = MakeHeight(pszEnd);
        // RebuildSegments takes the end object first, while this helper takes the start first.
        // Mixing them up would put the verticals at the wrong end whenever the two heights differ.
        cable.RebuildSegments(end.get(), start.get());
    }

    static void SetSegments(CVoComponent& cable, const std::vector<Segment>& segments)
    {
        // The count is set here and the keys follow, numbered from 1 while the list counts from 0.
        cable.SetNumberOfSegments(static_cast<int>(segments.size()));
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const Segment& s = segments[i];
            cable.SetProperty("Orientation" + n, s.strOrientation);
            cable.SetProperty("FixationHeight" + n, s.strFixationHeight);
            cable.SetProperty("Length" + n, s.strLength);
            cable.SetProperty("MountingMode" + n, s.strMountingMode);
            cable.SetProperty("Placement" + n, s.strPlacement);
            cable.SetProperty("Construction" + n, s.strConstruction);
        }
    }

    // Reads only up to the stored count, so keys left over from higher segment numbers do not show
    // up here and need a check of their own.
    static std::vector<Segment> GetSegments(const CVoComponent& cable)
    {
        std::vector<Segment> segments;
        for (int k = 1; k <= cable.GetNumberOfSegments(); ++k) {
            const std::string n = std::to_string(k);
            segments.push_back({cable.GetProperty("Orientation" + n), cable.GetProperty("FixationHeight" + n),
                                cable.GetProperty("Length" + n), cable.GetProperty("MountingMode" + n),
                                cable.GetProperty("Placement" + n), cable.GetProperty("Construction" + n)});
        }
        return segments;
    }

    // Components are not handed these maps, yet they find the values of their assembly and parts
    // through them. GoogleTest makes a new fixture for each test, so every test starts with its
    // own maps.
    PublishedProjectMaps maps;
};

void ExpectSegments(const std::vector<Segment>& actual, const std::vector<Segment>& expected)
{
    // The loop reads both lists by the expected size, so a shorter actual list must end the helper
    // here. The assertion leaves only this function, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].strOrientation, expected[i].strOrientation);
        EXPECT_EQ(actual[i].strFixationHeight, expected[i].strFixationHeight);
        EXPECT_EQ(actual[i].strLength, expected[i].strLength);
        EXPECT_EQ(actual[i].strMountingMode, expected[i].strMountingMode);
        EXPECT_EQ(actual[i].strPlacement, expected[i].strPlacement);
        EXPECT_EQ(actual[i].strConstruction, expected[i].strConstruction);
    }
}

}  // namespace

TEST_F(CableSegmentsTest, HorizontalOrientationIsRecognisedIgnoringCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"Orizzontale", true}, {"orizzontale", true}, {"ORIZZONTALE", true},   {"Verticale", false},
        {"", false},           {"Orizzontal", false}, {"Orizzontale ", false},
    };
    // Only segment 2 is given an orientation. Segment 1 has none and must read as not horizontal.
    // The whole word has to match, so a missing last letter or a blank at the end is enough to
    // fail.
    for (const auto& [pszOrientation, bHorizontal] : cases) {
        CVoComponent cable;
        cable.SetProperty("Orientation2", pszOrientation);
        EXPECT_EQ(cable.IsSegmentHorizontal(2), bHorizontal) << '"' << pszOrientation << '"';
        EXPECT_FALSE(cable.IsSegmentHorizontal(1));
    }
}

// The path climbs from 300 to 2500 mm, stays there for two segments, drops to 300 mm and ends at
// that height. That calls for two verticals of 2200 mm each and none at the end. The second one is
// written with 2500 mm, the height of the segment before it.
TEST_F(CableSegmentsTest, VerticalSegmentsAreInsertedWhereHeightsChange)
{
    CVoComponent cable;
    // These values of the cable itself fill whatever a segment leaves empty, and the new verticals
    // take all three of them.
    cable.SetProperty("MountingMode", "Su");
    cable.SetProperty("Placement", "Parete");
    cable.SetProperty("Construction", "Mattone");
    cable.SetActiveSegment(1);
    SetSegments(cable, {
                           {H, "2500.00mm", "5000.00mm", "In", "", ""},
                           {H, "2500.00mm", "3000.00mm", "", "Soffitto", ""},
                           {H, "300.00mm", "1000.00mm", "", "", "Legno"},
                       });
    Rebuild(cable, "300.00mm", "300.00mm");

    ExpectSegments(GetSegments(cable), {
                                           {V, "300.00mm", "2200.00mm", "Su", "Parete", "Mattone"},
                                           {H, "2500.00mm", "5000.00mm", "In", "Parete", "Mattone"},
                                           {H, "2500.00mm", "3000.00mm", "Su", "Soffitto", "Mattone"},
                                           {V, "2500.00mm", "2200.00mm", "Su", "Parete", "Mattone"},
                                           {H, "300.00mm", "1000.00mm", "Su", "Parete", "Legno"},
                                       });
    // Height adds up the verticals: 2200 + 2200 mm.
    ExpectProperties(cable,
                     {{"NumberOfSegments", "5"}, {"ActiveSegmentOptions", "1;2;3;4;5"}, {"Height", "4400.00mm"}});
    // The active segment moved with its segment.
    EXPECT_EQ(cable.GetProperty("ActiveSegment"), "2");
    // The height of the longest horizontal segment.
    EXPECT_EQ(cable.GetProperty("FixationHeight"), "2500.00mm");

    // The second run starts from five segments, two of them made by the first run. It must drop
    // and make them again, not add more.
    const PropertyMap rebuilt = cable.GetPropertyMap();
    Rebuild(cable, "300.00mm", "300.00mm");
    EXPECT_EQ(cable.GetPropertyMap(), rebuilt);
}

TEST_F(CableSegmentsTest, RebuildingAgainChangesNothing)
{
    CVoComponent cable;
    cable.SetActiveSegment(3);
    SetSegments(cable, {
                           {H, "2500.00mm", "5000.00mm", "", "", ""},
                           {H, "2500.00mm", "3000.00mm", "", "", ""},
                           {H, "300.00mm", "1000.00mm", "", "", ""},
                       });
    // Here the end lies at 1100 mm, so a third vertical of 800 mm follows the last segment. The
    // count is 3 + 3, Height is 2200 + 2200 + 800 = 5200 mm, and the old segment 3 is now number
    // 5.
    Rebuild(cable, "300.00mm", "1100.00mm");
    const PropertyMap first = cable.GetPropertyMap();
    EXPECT_EQ(cable.GetNumberOfSegments(), 6);
    EXPECT_EQ(cable.GetProperty("Height"), "5200.00mm");
    EXPECT_EQ(cable.GetProperty("ActiveSegment"), "5");

    Rebuild(cable, "300.00mm", "1100.00mm");
    EXPECT_EQ(cable.GetPropertyMap(), first);
    Rebuild(cable, "300.00mm", "1100.00mm");
    EXPECT_EQ(cable.GetPropertyMap(), first);
}

namespace {

// A cable's segments rebuilt between two end heights (none: the end object is missing), and what
// the rebuild leaves.
struct RebuildCase {
    const char* name;
    std::vector<Segment> segments;
    // The end comes before the start, in the order in which RebuildSegments takes them.
    const char* pszEndHeight;
    const char* pszStartHeight;
    std::vector<Segment> rebuilt;
    // The expected sum of the vertical segments, not the height at which the cable runs.
    const char* pszHeight;
    // The expected height of the longest horizontal segment.
    const char* pszFixationHeight;
};

// The case's name, so that test listings do not spell the row out byte by byte.
void PrintTo(const RebuildCase& rebuildCase, std::ostream* os) { *os << rebuildCase.name; }

// In the first row two old verticals of 900 mm give way to a single one, since 200 to 1100 mm is
// one climb. In the second row the cable goes from 0 up to 500 mm and back, so Height is 1000 mm,
// and both verticals carry an empty height text because their end objects are missing. The last
// row keeps equal heights from being taken as different through rounding.
const RebuildCase kRebuildCases[] = {
    {"OldVerticalSegmentsAreDroppedWhateverTheirCase",
     {
         {H, "200.00mm", "4000.00mm", "", "", ""},
         {"verticale", "200.00mm", "900.00mm", "", "", ""},
         {"VERTICALE", "200.00mm", "900.00mm", "", "", ""},
         {H, "1100.00mm", "2000.00mm", "", "", ""},
     },
     "1100.00mm",
     "200.00mm",
     {
         {H, "200.00mm", "4000.00mm", "", "", ""},
         {V, "200.00mm", "900.00mm", "", "", ""},
         {H, "1100.00mm", "2000.00mm", "", "", ""},
     },
     "900.00mm",
     "200.00mm"},
    {"MissingEndObjectsCountAsTheFloor",
     {{H, "500.00mm", "1.00mm", "", "", ""}},
     nullptr,
     nullptr,
     {
         {V, "", "500.00mm", "", "", ""},
         {H, "500.00mm", "1.00mm", "", "", ""},
         {V, "", "500.00mm", "", "", ""},
     },
     "1000.00mm",
     "500.00mm"},
    // Neither value is exact in single precision.
    {"EqualHeightTextsNeverGetAVerticalBetweenThem",
     {
         {H, "1234.56mm", "2.00mm", "", "", ""},
         {H, "1234.56mm", "3.00mm", "", "", ""},
     },
     "1234.56mm",
     "1234.56mm",
     {
         {H, "1234.56mm", "2.00mm", "", "", ""},
         {H, "1234.56mm", "3.00mm", "", "", ""},
     },
     "0.00mm",
     "1234.56mm"},
};

// Adds the table row to the fixture, so the parameterised test can use the same helpers.
class CableRebuildTest : public CableSegmentsTest, public testing::WithParamInterface<RebuildCase> {};

}  // namespace

TEST_P(CableRebuildTest, SegmentsAndHeightsFollowTheEndsAndASecondRebuildChangesNothing)
{
    const RebuildCase& c = GetParam();
    CVoComponent cable;
    cable.SetActiveSegment(1);
    SetSegments(cable, c.segments);
    // A null height text stands for a missing object and is passed on as a null pointer, which is
    // not the same as an object with an empty height.
    const auto end = c.pszEndHeight ? MakeHeight(c.pszEndHeight) : nullptr;
    const auto start = c.pszStartHeight ? MakeHeight(c.pszStartHeight) : nullptr;
    cable.RebuildSegments(end.get(), start.get());
    ExpectSegments(GetSegments(cable), c.rebuilt);
    EXPECT_EQ(cable.GetProperty("Height"), c.pszHeight);
    EXPECT_EQ(cable.GetProperty("FixationHeight"), c.pszFixationHeight);

    const PropertyMap rebuilt = cable.GetPropertyMap();
    cable.RebuildSegments(end.get(), start.get());
    EXPECT_EQ(cable.GetPropertyMap(), rebuilt);
}

// GoogleTest makes the row's name part of the test name, so names must be unique and consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cables, CableRebuildTest, testing::ValuesIn(kRebuildCases),
                         [](const testing::TestParamInfo<RebuildCase>& info) { return info.param.name; });

TEST_F(CableSegmentsTest, ACableWithoutSegmentsKeepsItsHeight)
{
    CVoComponent cable;
    cable.SetProperty("NumberOfSegments", "0");
    cable.SetProperty("FixationHeight", "700.00mm");
    cable.SetProperty("ActiveSegment", "1");
    // The ends differ by 800 mm, yet without a horizontal segment no vertical is made. Height
    // becomes zero and the list of options empty, while the fixation height and the active number
    // stay as they were.
    Rebuild(cable, "300.00mm", "1100.00mm");
    EXPECT_EQ(cable.GetPropertyMap(), (PropertyMap{{"ActiveSegment", "1"},
                                                   {"ActiveSegmentOptions", ""},
                                                   {"FixationHeight", "700.00mm"},
                                                   {"Height", "0.00mm"},
                                                   {"NumberOfSegments", "0"}}));
}

TEST_F(CableSegmentsTest, ASingleSegmentAtBothEndsHeightsStaysAlone)
{
    // The cable takes over a segment's height only if that segment has a length above zero. With
    // "12.50mm" it changes to 850 mm, but with a zero or empty length it keeps its own 700 mm.
    const std::pair<const char*, const char*> cases[] = {
        {"12.50mm", "850.00mm"},
        {"0.00mm", "700.00mm"},
        {"", "700.00mm"},
    };
    for (const auto& [pszLength, pszFixationHeight] : cases) {
        CVoComponent cable;
        cable.SetProperty("FixationHeight", "700.00mm");
        SetSegments(cable, {{H, "850.00mm", pszLength, "", "", ""}});
        // The three heights are spelled differently but are equal as numbers. A comparison of the
        // texts would put in verticals of zero length.
        Rebuild(cable, "850mm", "850.000mm");
        ExpectSegments(GetSegments(cable), {{H, "850.00mm", pszLength, "", "", ""}});
        EXPECT_EQ(cable.GetProperty("Height"), "0.00mm");
        EXPECT_EQ(cable.GetProperty("ActiveSegmentOptions"), "1");
        EXPECT_EQ(cable.GetProperty("FixationHeight"), pszFixationHeight) << pszLength;
    }
}

TEST_F(CableSegmentsTest, EmptySegmentValuesAreFilledFromTheCable)
{
    // The part supplies a mounting mode for the whole cable and a construction for segment 3
    // alone. The placement below comes from the cable itself, so the fill is tested from both
    // sources.
    maps.AddPart("W-1", {{"DeviceType", "Cable"}, {"MountingMode", "Sotto"}, {"Construction3", "Canale"}});
    maps.AddAssembly(1, "W-1");
    CVoComponent cable;
    cable.SetAssemblyID(1);
    cable.SetProperty("Placement", "Pavimento");
    SetSegments(cable, {
                           {H, "0.00mm", "1.00mm", "In", "", ""},
                           {H, "0.00mm", "1.00mm", "", "Parete", ""},
                       });
    // Segment 3 is added by hand with nothing but an orientation. Its Construction3 is therefore
    // not set on the cable and resolves to "Canale" from the part, whereas segments 1 and 2 find
    // no construction anywhere and stay empty.
    cable.SetNumberOfSegments(3);
    cable.SetProperty("Orientation3", H);
    const auto floor = MakeHeight("0.00mm");
    cable.RebuildSegments(floor.get(), floor.get());

    ExpectSegments(GetSegments(cable), {
                                           {H, "0.00mm", "1.00mm", "In", "Pavimento", ""},
                                           {H, "0.00mm", "1.00mm", "Sotto", "Parete", ""},
                                           {H, "", "", "Sotto", "Pavimento", "Canale"},
                                       });
    // Segment 3 had no height: it reads 0 and needs no vertical.
    EXPECT_EQ(cable.GetNumberOfSegments(), 3);
}

TEST_F(CableSegmentsTest, SegmentsBeyondTheNewCountAreRemoved)
{
    CVoComponent cable;
    SetSegments(cable, {
                           {H, "300.00mm", "1.00mm", "In", "", ""},
                           {V, "300.00mm", "900.00mm", "Su", "Parete", "Legno"},
                           {H, "1200.00mm", "1.00mm", "", "", ""},
                           {V, "1200.00mm", "900.00mm", "Su", "Parete", "Legno"},
                           {H, "300.00mm", "1.00mm", "", "", ""},
                       });
    // The companion keys ending in ID go with their segment: numbers 4 and 5 vanish, while
    // Placement2ID stays because there is still a segment 2.
    cable.SetProperty("Placement4ID", "2");
    cable.SetProperty("Orientation5ID", "1");
    // Number 12 is above even the old count of 5, so the clean-up cannot stop at the segments that
    // used to exist.
    cable.SetProperty("FixationHeight12", "1.00mm");
    cable.SetProperty("Placement2ID", "2");
    // Keys that only look like segment keys stay.
    cable.SetProperty("LengthVirtual", "1.00mm");
    // The leading zero makes this no segment key, though its number would read as 7, which is
    // beyond the new count.
    cable.SetProperty("Orientation07", "x");
    cable.SetActiveSegment(5);
    // All heights equal now: the three horizontal segments are all that is left.
    cable.SetProperty("FixationHeight3", "300.00mm");
    // With both ends at 300 mm as well, the old verticals 2 and 4 go and nothing replaces them, so
    // segments 1, 3 and 5 become 1, 2 and 3.
    const auto level = MakeHeight("300.00mm");
    cable.RebuildSegments(level.get(), level.get());

    EXPECT_EQ(cable.GetNumberOfSegments(), 3);
    // Checked key by key, because GetSegments would not notice leftovers above the count.
    for (const char* pszKey :
         {"Orientation4", "MountingMode4", "Placement4", "Construction4", "FixationHeight4", "Length4", "Orientation5",
          "Length5", "Placement4ID", "Orientation5ID", "FixationHeight12"})
        EXPECT_FALSE(cable.HasOwnProperty(pszKey)) << pszKey;
    for (const char* pszKey : {"Placement2ID", "LengthVirtual", "Orientation07", "Length3"})
        EXPECT_TRUE(cable.HasOwnProperty(pszKey)) << pszKey;
    // Segment 5 became segment 3 and stays the active one.
    EXPECT_EQ(cable.GetProperty("ActiveSegment"), "3");
}

// Three segments remain. Number 4 follows its segment to 3, 9 is cut down to the last one, and 0
// and an empty text go up to 1. A text that is no number, such as "Tutti", is left alone.
TEST_F(CableSegmentsTest, ActiveSegmentStaysWithinTheSegmentsThatExist)
{
    struct Case {
        const char* pszActive;
        const char* pszExpected;
    };
    const Case cases[] = {
        // Segment 2 is vertical and dropped: no segment carries the mark, the number stays when it can.
        {"2", "2"}, {"4", "3"}, {"9", "3"}, {"0", "1"}, {"", "1"}, {"Tutti", "Tutti"},
    };
    for (const Case& c : cases) {
        CVoComponent cable;
        cable.SetProperty("ActiveSegment", c.pszActive);
        SetSegments(cable, {
                               {H, "300.00mm", "1.00mm", "", "", ""},
                               {V, "300.00mm", "900.00mm", "", "", ""},
                               {H, "300.00mm", "1.00mm", "", "", ""},
                               {V, "300.00mm", "900.00mm", "", "", ""},
                           });
        // Makes the last segment horizontal, so that 1, 3 and 4 survive and only segment 2 is
        // dropped.
        cable.SetProperty("Orientation4", H);
        cable.SetProperty("Orientation2", V);
        const auto level = MakeHeight("300.00mm");
        cable.RebuildSegments(level.get(), level.get());
        ASSERT_EQ(cable.GetNumberOfSegments(), 3) << c.pszActive;
        EXPECT_EQ(cable.GetProperty("ActiveSegment"), c.pszExpected) << '"' << c.pszActive << '"';
    }
}

TEST_F(CableSegmentsTest, ADamagedSegmentCountIsWalkedOnlyUpToTheBound)
{
    CVoComponent cable;
    cable.SetProperty("NumberOfSegments", "2000000000");
    // With two billion as the count, a walk without a bound would take far too long. Both end
    // objects are missing as well, which must not matter.
    cable.RebuildSegments(nullptr, nullptr);
    EXPECT_LE(cable.GetNumberOfSegments(), kMaxCableSegments);
    // The count is limited but not thrown away: some segments have to remain.
    EXPECT_GT(cable.GetNumberOfSegments(), 0);
}
