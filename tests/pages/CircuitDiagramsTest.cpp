/*
 * Checks how a panel's circuit tree is laid out on sheets: which page and grid cell a component
 * gets, where cross-references appear, and what the label rows below the grid show. A test builds
 * the tree with Add or AddCircuit, calls RebuildCircuitDiagrams, and then reads the result through
 * Page, References and InstanceOf; tree or setting changes have to come before the rebuild that is
 * to show them. The expected positions rest on a grid of seven columns (0 to 6) and four levels (0
 * to 3). Page counts sheets from 0, while a reference's target counts from 1, with 0 on the
 * supply's reference. The golden tests at the end build fuller panels and compare rendered pages
 * with stored images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/TitleBlock.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "pages/CircuitDiagramFixture.h"
#include "support/GoldenImage.h"
#include "support/RenderSheet.h"

namespace {

constexpr int kMm = UnitsPerMm;
// Heights grow upwards on the page, so the label rows lie at y values below this one, and the
// drop-line test measures its line ends downwards from here.
constexpr int kGridBottom = 96 * kMm;

// Eight defines of the outgoing circuits, each shown by its own property.
const CStringArray kDefines = {"DeviceName", "Description", "RatedCurrent", "NumberOfPoles",
                               "CableType",  "SizeOfCores", "CableLength",  "Power"};

// Maps each define to its own name in brackets, so "Power" gets the rule "[Power]".
std::map<std::string, std::string> RulesOf(const CStringArray& defines)
{
    std::map<std::string, std::string> rules;
    for (const std::string& key : defines)
        rules[key] = "[" + key + "]";
    return rules;
}

// Replaces the global label defines and their rules with the eight above for the whole test. The
// derived golden tests share this setup, so their images depend on kDefines too.
class CircuitDiagramsTest : public CircuitDiagramFixture {
protected:
    // Gives the first nCount defines and pads past the eighth with made-up names: 12 yields the
    // eight real ones, then Extra8 to Extra11. The padding has no entry in m_rules.
    CStringArray Defines(std::size_t nCount) const
    {
        CStringArray defines;
        for (std::size_t i = 0; i < nCount; ++i)
            defines.push_back(i < kDefines.size() ? kDefines[i] : "Extra" + std::to_string(i));
        return defines;
    }

    // A device in the last level of the first page, below the main switch, a residual-current
    // breaker and a breaker; its ID, and the breaker's where asked.
    int AddDeviceInTheLastLevel(int* pParentID = nullptr)
    {
        // The innermost call runs first, so the main switch takes level 0, the residual-current
        // breaker level 1 and the breaker level 2. The device added to that breaker then lands in
        // level 3, and anything but an output below it needs another sheet.
        const int parent = Add(Add(Add(ID_NONE, kMainSwitch), kResidualBreaker), kBreaker);
        if (pParentID != nullptr)
            *pParentID = parent;
        return Add(parent, kBreaker);
    }

    // The checked access throws on an index past the last page, so a missing page fails the test
    // instead of reading beyond the vector.
    const CVoPaper& Page(int nIndex) const { return *panel.GetCircuitPages().at(static_cast<std::size_t>(nIndex)); }

    // The lowest end of the page's vertical lines at that x.
    static int LowestLineEnd(const CVoPaper& page, int x)
    {
        // Stays at this huge value when no line matches, which puts the result far from any
        // expected height and fails the comparison.
        int lowest = 1 << 30;
        for (const auto& data : page.GetData()) {
            const auto* line = dynamic_cast<const CVoDataLine*>(data.get());
            if (line == nullptr)
                continue;
            // A vertical line is recognised by a box narrower than a millimetre and centred on x;
            // an exact zero width can't be asked for because of the pen. Both top and bottom enter
            // the minimum, so it doesn't matter which way round the box is stored.
            const CRect bounds = line->GetBoundingRect();
            // The box of a line takes in its pen.
            if (bounds.CenterPoint().x == x && bounds.Width() < kMm)
                lowest = std::min({lowest, bounds.top, bounds.bottom});
        }
        return lowest;
    }

    // Members are constructed before SetUp runs, so the defines and rules are in place by the time
    // the fixture builds its kinds and symbols.
    ScopedOverride<CStringArray> m_defines{PropertyGridDefines, kDefines};
    ScopedOverride<std::map<std::string, std::string>> m_rules{PropertyGridRules, RulesOf(kDefines)};
};

TEST_F(CircuitDiagramsTest, AnEmptyPanelGetsOnePageWithTheSupplyOnly)
{
    EXPECT_NE(panel.RebuildCircuitDiagrams(), nullptr);
    ASSERT_EQ(panel.GetCircuitPages().size(), 1u);
    // The single reference is the supply's, in column 0, and its target 0 stands for no sheet.
    EXPECT_EQ(References(Page(0)), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(CircuitDiagramsTest, AnEighthDeviceInARowStartsANewPageWithReferencesBothWays)
{
    std::vector<int> breakers;
    // Seven breakers fill columns 0 to 6; the eighth has no column left and moves to cell (0, 0)
    // of the second page.
    for (int i = 0; i < 8; ++i)
        breakers.push_back(Add(ID_NONE, kBreaker));
    panel.RebuildCircuitDiagrams();

    ASSERT_EQ(panel.GetCircuitPages().size(), 2u);
    // The onward reference sits in the last column, 6, and names sheet 2; the one on the new page
    // sits in column 0 and points back to sheet 1.
    EXPECT_EQ(References(Page(0)), (std::vector<std::pair<int, int>>{{0, 0}, {6, 2}}));
    EXPECT_EQ(References(Page(1)), (std::vector<std::pair<int, int>>{{0, 1}}));
    ASSERT_NE(InstanceOf(Page(1), breakers.back()), nullptr);
    EXPECT_EQ(InstanceOf(Page(1), breakers.back())->GetReferencePoint(), CircuitCellCentre(0, 0));
    // The reference names the other sheet with the sheet word.
    const CVoDataCollection& reference = *Page(0).GetObjects().back();
    // Relies on the onward reference being the last object of the page, as the order of the pairs
    // above shows.
    bool named = false;
    for (const auto& data : reference.GetData()) {
        if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()))
            named = named || text->GetValue() == "Foglio2";
    }
    EXPECT_TRUE(named);
}

TEST_F(CircuitDiagramsTest, APageBreakStartsANewPageWithColumnsFree)
{
    Add(ID_NONE, kBreaker);
    // Without the break this breaker would stand in column 1 of the first page, with room to
    // spare, so a second page can come only from the property.
    const int second = Add(ID_NONE, kBreaker, {{"PageBreak", "On"}});
    panel.RebuildCircuitDiagrams();
    ASSERT_EQ(panel.GetCircuitPages().size(), 2u);
    EXPECT_NE(InstanceOf(Page(1), second), nullptr);
}

TEST_F(CircuitDiagramsTest, ABranchBelowTheLastLevelGoesOnANewPageAndItsSiblingsStay)
{
    int c = ID_NONE;
    // d fills level 3 under c. Its child e has no level left and starts a page, while the sibling
    // added to c afterwards must still find its place beside d on the first page.
    const int d = AddDeviceInTheLastLevel(&c);
    const int e = Add(d, kBreaker);
    const int sibling = Add(c, kBreaker);
    panel.RebuildCircuitDiagrams();

    ASSERT_EQ(panel.GetCircuitPages().size(), 2u);
    EXPECT_NE(InstanceOf(Page(0), d), nullptr);
    EXPECT_NE(InstanceOf(Page(1), e), nullptr);
    EXPECT_NE(InstanceOf(Page(0), sibling), nullptr);
    // Ref270 in d's cell names the new page; the new page's Ref90 names the page of d's parent.
    EXPECT_EQ(References(Page(0)), (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}}));
    // Column -1 is what References gives for an object left of the grid: a branch that continues
    // from a deeper level is referred to from the side, not from above a column.
    EXPECT_EQ(References(Page(1)), (std::vector<std::pair<int, int>>{{-1, 1}}));
}

TEST_F(CircuitDiagramsTest, APageBreakBelowTheLastLevelIsServedByTheBranchsOwnPage)
{
    // The page the branch goes on is the break's new page: no page of references only before it,
    // no references below the grid, and no second break on the branch's page. A later sibling's
    // break there still starts a page.
    const int d = AddDeviceInTheLastLevel();
    // Both e and g ask for a break. The overflow below d already opens sheet 2, so e's break is
    // used up there and e takes cell (0, 0); f follows in column 1, and g's break opens sheet 3.
    const int e = Add(d, kBreaker, {{"PageBreak", "On"}});
    const int f = Add(d, kBreaker);
    const int g = Add(d, kBreaker, {{"PageBreak", "On"}});
    panel.RebuildCircuitDiagrams();

    ASSERT_EQ(panel.GetCircuitPages().size(), 3u);
    EXPECT_EQ(References(Page(0)), (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}}));
    // The onward reference stands in column 6 although the sheet's devices take up just columns 0
    // and 1.
    EXPECT_EQ(References(Page(1)), (std::vector<std::pair<int, int>>{{-1, 1}, {6, 3}}));
    EXPECT_EQ(References(Page(2)), (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(InstanceOf(Page(1), e)->GetReferencePoint(), CircuitCellCentre(0, 0));
    EXPECT_EQ(InstanceOf(Page(1), f)->GetReferencePoint(), CircuitCellCentre(1, 0));
    EXPECT_EQ(InstanceOf(Page(2), g)->GetReferencePoint(), CircuitCellCentre(0, 0));
    for (int i = 0; i < 3; ++i) {
        for (const auto& object : Page(i).GetObjects()) {
            if (object->GetDataID() == DATAID_CROSS_REFERENCE) {
                // A reference lower than the centre of the last level would lie in the area below
                // the devices, which a second reference for the same branch would reach.
                EXPECT_GE(object->GetReferencePoint().y, CircuitCellCentre(0, 3).y) << "sheet " << i + 1;
            }
        }
    }
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(CircuitDiagramsTest, APageBreakOnTheFirstDeviceLeavesNoEmptyFirstPage)
{
    // The break is asked for while the page is still empty, so it must not open another; the
    // breaker keeps the first cell of the first sheet.
    const int first = Add(ID_NONE, kBreaker, {{"PageBreak", "On"}});
    panel.RebuildCircuitDiagrams();
    ASSERT_EQ(panel.GetCircuitPages().size(), 1u);
    EXPECT_EQ(InstanceOf(Page(0), first)->GetReferencePoint(), CircuitCellCentre(0, 0));
}

TEST_F(CircuitDiagramsTest, AnOutputOfADeviceInTheLastLevelStaysClearOfTheDevice)
{
    // The output shares its feeding device's cell: its terminal and designation keep to the
    // lower edge, below the device's body, texts and pole marks.
    const int d = AddDeviceInTheLastLevel();
    const int output = Add(d, kOutput, {{"DeviceName", "W6"}});
    // Registered under the lower-case key used to look it up below; PutSymbol also notes the key,
    // so TearDown removes it again.
    PutSymbol("s00002-3np+pe", Load("S00002-3NP+PE"));
    panel.RebuildCircuitDiagrams();

    ASSERT_EQ(panel.GetCircuitPages().size(), 1u);
    const CVoDataCollection* device = InstanceOf(Page(0), d);
    const CVoDataCollection* outgoing = InstanceOf(Page(0), output);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(outgoing, nullptr);
    EXPECT_EQ(device->GetReferencePoint(), CircuitCellCentre(0, 3));
    EXPECT_EQ(outgoing->GetReferencePoint(), CircuitCellCentre(0, 3));
    const CPoint centre = CircuitCellCentre(0, 3);
    // The device's drawing other than its conductor, with the marks of the most conductors a
    // device shows.
    const auto normal = [](CRect r) {
        // Boxes may come with top and bottom swapped; the overlap test below needs left <= right
        // and top <= bottom.
        r.NormalizeRect();
        return r;
    };
    std::vector<CRect> body;
    const CVoDataCollection* marks = SymbolMap.at("s00002-3np+pe").get();
    for (const CVoDataCollection* part : {device, marks}) {
        for (const auto& data : part->GetData()) {
            CRect r = normal(data->GetBoundingRect());
            // The marks come straight from the library, drawn around the origin, so they are moved
            // to the cell's centre. The device's instance already has page coordinates.
            if (part == marks)
                r.OffsetRect(centre.x, centre.y);
            // Drops thin vertical parts such as the conductor, which the output is meant to meet.
            if (r.Width() > kMm)
                body.push_back(r);
        }
    }
    for (const auto& data : outgoing->GetData()) {
        // Data with this ID are the label rows counted in the drop-line test; they belong below
        // the grid and aren't part of the cell.
        if (data->GetDataID() == -2000)
            continue;
        const CRect r = normal(data->GetBoundingRect());
        for (const CRect& other : body) {
            // The comparisons are strict, so boxes that merely touch count as meeting.
            const bool apart =
                r.right < other.left || other.right < r.left || r.bottom < other.top || other.bottom < r.top;
            EXPECT_TRUE(apart) << "output " << r.left << "," << r.top << " meets " << other.left << "," << other.top;
        }
        // The output may reach at most 25 mm below the cell's centre, with one unit of slack for
        // rounding.
        EXPECT_GE(std::min(r.top, r.bottom), centre.y - 25 * kMm - 1);
    }
}

TEST_F(CircuitDiagramsTest, AnEndTerminalOfTheFirstLevelIsDrawnInTheLastLevel)
{
    Add(ID_NONE, kBreaker);
    const int terminal = Add(ID_NONE, kEndTerminal);
    panel.RebuildCircuitDiagrams();
    ASSERT_NE(InstanceOf(Page(0), terminal), nullptr);
    // Its column still follows the order in the tree, 1 after the breaker, while its level jumps
    // from 0 to 3.
    EXPECT_EQ(InstanceOf(Page(0), terminal)->GetReferencePoint(), CircuitCellCentre(1, 3));
}

TEST_F(CircuitDiagramsTest, AMovedEndTerminalContinuingOnTheNextPageStopsAtTheRoot)
{
    // Seven breakers use up the row, so the terminal has to continue on the second page. It is
    // drawn in level 3 but hangs directly on the root, so there are no ancestors to match the
    // levels above it, and the rebuild must cope without raising a prompt.
    for (int i = 0; i < 7; ++i)
        Add(ID_NONE, kBreaker);
    const int terminal = Add(ID_NONE, kEndTerminal);
    panel.RebuildCircuitDiagrams();
    ASSERT_EQ(panel.GetCircuitPages().size(), 2u);
    EXPECT_NE(InstanceOf(Page(1), terminal), nullptr);
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(CircuitDiagramsTest, DropLinesEndAtTheFirstLabelRowShownForAnyNumberOfDefines)
{
    struct Case {
        std::size_t nDefines;
        bool bSymbolLabels;
        int nEnd;  // millimetres below the grid's bottom
    };
    // A row is 7 mm high and the rows are stacked from the bottom of an eight-row band, so the
    // line runs 7 mm further for each row not shown. Five defines leave three rows free: 21 mm.
    // With symbol labels at most four rows are shown, so eight defines give 4 x 7 = 28 mm and
    // three give 5 x 7 = 35 mm. Twelve defines are cut to eight, hence 0.
    for (const Case& test :
         {Case{8, false, 0}, Case{5, false, 21}, Case{12, false, 0}, Case{8, true, 28}, Case{3, true, 35}}) {
        const std::string what = std::to_string(test.nDefines) + (test.bSymbolLabels ? " with labels" : "");
        ScopedOverride<CStringArray> defines(PropertyGridDefines, Defines(test.nDefines));
        properties["GeneralIncludeSymbolLabels"] = test.bSymbolLabels ? "On" : "Off";
        // The circuit is built in the first case alone; later cases redraw the same tree with
        // other settings.
        if (panel.GetComponents().empty())
            AddCircuit(ID_NONE, 1, "Prese cucina", "16 A", "FG16OR16 3G2,5", "2000.00");
        panel.RebuildCircuitDiagrams();
        EXPECT_NEAR(LowestLineEnd(Page(0), CircuitCellCentre(0, 0).x), kGridBottom - test.nEnd * kMm, 1) << what;

        // No label row lies above the band, however many defines there are.
        const CVoDataCollection* output = nullptr;
        // AddCircuit returns the breaker's ID, not the output's, so the output is picked out by
        // its height: it stands in the lower part of the page, the breaker in the first level.
        for (const auto& object : Page(0).GetObjects()) {
            if (object->GetDataID() == DATAID_SYMBOL_INSTANCE && object->GetReferencePoint().y < 200 * kMm)
                output = object.get();
        }
        ASSERT_NE(output, nullptr) << what;
        int rows = 0;
        for (const auto& data : output->GetData()) {
            if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()); text && data->GetDataID() == -2000) {
                EXPECT_LT(text->GetReference().y, kGridBottom) << what;
                ++rows;
            }
        }
        EXPECT_EQ(rows, static_cast<int>(std::min<std::size_t>(test.nDefines, test.bSymbolLabels ? 4 : 8))) << what;
    }
}

// An output's label rows show the rating and poles of the breaker that protects its circuit, also
// through the terminals it leaves by, whose own rating is the clamp's; an output nothing protects
// shows none.
TEST_F(CircuitDiagramsTest, OutputsTakeTheRatingAndPolesOfTheBreakerAboveTheirTerminals)
{
    constexpr std::uint16_t kTerminal = 9;
    // An ID beyond those of the fixture's own kinds. Its 32 and 1P are decoys: if the search
    // upwards stopped at the nearest component with a rating, the output would show these.
    Kind(kTerminal, DEVTYPE_TERMINAL, {{"Prefix", "X"}, {"RatedCurrent", "32"}, {"NumberOfPoles", "1P"}});
    const int breaker = Add(ID_NONE, kBreaker, {{"DeviceName", "Q1"}, {"RatedCurrent", "16"}});
    const int direct = Add(Add(ID_NONE, kBreaker, {{"DeviceName", "Q2"}, {"RatedCurrent", "16"}}), kOutput);
    const int terminal = Add(breaker, kTerminal);
    const int end = Add(terminal, kEndTerminal);
    // The chain is breaker, terminal, end terminal, output, so the search has to pass two
    // components before it reaches the 16 and 1P+N of Q1.
    const int through = Add(end, kOutput);
    // Starts with values of its own, which the rebuild must blank since no breaker stands above
    // it.
    const int bare = Add(ID_NONE, kOutput, {{"RatedCurrent", "10A"}, {"NumberOfPoles", "3P"}});
    panel.RebuildCircuitDiagrams();
    for (const int output : {direct, through}) {
        // The breaker was given a plain "16"; the output receives it with the unit added.
        EXPECT_EQ(panel.GetComponent(output)->GetProperty("RatedCurrent"), "16A") << output;
        EXPECT_EQ(panel.GetComponent(output)->GetProperty("NumberOfPoles"), "1P+N") << output;
    }
    EXPECT_EQ(panel.GetComponent(bare)->GetProperty("RatedCurrent"), "");
    EXPECT_EQ(panel.GetComponent(bare)->GetProperty("NumberOfPoles"), "");
}

TEST_F(CircuitDiagramsTest, TheSelectionIsFoundOnItsPage)
{
    std::vector<int> breakers;
    // Breakers 0 to 6 fill the first page, so 7 and 8 are on the second, at index 1.
    for (int i = 0; i < 9; ++i)
        breakers.push_back(Add(ID_NONE, kBreaker));
    panel.RebuildCircuitDiagrams();
    panel.SetSelectedId(breakers[8]);
    EXPECT_EQ(panel.FindCircuitPageOfSelection(), 1);
    panel.SetSelectedId(breakers[0]);
    EXPECT_EQ(panel.FindCircuitPageOfSelection(), 0);
    // With nothing selected the first page is the answer.
    panel.SetSelectedId(ID_NONE);
    EXPECT_EQ(panel.FindCircuitPageOfSelection(), 0);
}

TEST_F(CircuitDiagramsTest, DevicesWithChildrenLoseTheirCircuitValuesAndOutputsGetEmptyOnes)
{
    const int breaker = Add(ID_NONE, kBreaker, {{"Power", "100.00"}, {"CableType", "X"}});
    const int output = Add(breaker, kOutput, {{"Power", "5.00"}});
    panel.RebuildCircuitDiagrams();
    // The rebuild changes the components themselves, not just the drawing: a device with a child
    // loses these values as its own, so that they are held by the output.
    EXPECT_FALSE(panel.GetComponent(breaker)->HasOwnProperty("Power"));
    EXPECT_FALSE(panel.GetComponent(breaker)->HasOwnProperty("CableType"));
    EXPECT_EQ(panel.GetComponent(output)->GetProperty("Power"), "5.00");
    // CableLength was never set here; the rebuild adds it as an own property.
    EXPECT_TRUE(panel.GetComponent(output)->HasOwnProperty("CableLength"));
}

TEST_F(CircuitDiagramsTest, ConsumerSummariesSkipEmptySymbolsAndScaleFlatOnes)
{
    properties["GeneralIncludeSymbolLabels"] = "On";
    Kind(40, DEVTYPE_CONSUMER, {{"Image", "FlatLine"}});
    Kind(41, DEVTYPE_CONSUMER, {{"Image", "Nothing"}});
    auto flat = std::make_unique<CVoDataCollection>();
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(-5 * kMm, 0);
    line->SetEnd(5 * kMm, 0);
    flat->AddData(std::move(line));
    PutSymbol("flatline", std::move(flat));
    // The symbol exists but has no contents, which is a different case from a key that isn't
    // found.
    PutSymbol("nothing", std::make_unique<CVoDataCollection>());
    const int breaker = Add(ID_NONE, kBreaker);
    // Entries are assembly ID, semicolon, count, each closed by a hash: three of assembly 40 and
    // two of 41. The first must show up as the text "3x".
    const int output = Add(breaker, kOutput, {{"UsedConsumerAssemblies", "40;3#41;2#"}});
    panel.RebuildCircuitDiagrams();

    const CVoDataCollection* instance = InstanceOf(Page(0), output);
    ASSERT_NE(instance, nullptr);
    bool counted = false;
    for (const auto& data : instance->GetData()) {
        if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()))
            counted = counted || text->GetValue() == "3x";
    }
    EXPECT_TRUE(counted);
    // The rebuild stores the scaled copy under the symbol's key with "-LABEL" added; the empty
    // symbol must not get one.
    ASSERT_NE(SymbolMap.find("flatline-LABEL"), SymbolMap.end());
    EXPECT_EQ(SymbolMap.find("nothing-LABEL"), SymbolMap.end());
    const CRect bounds = SymbolMap.at("flatline-LABEL")->GetBoundingRect();
    EXPECT_LE(bounds.Width(), 10 * kMm);
    // The rebuild put this entry in the map, not PutSymbol, so TearDown doesn't know its key and
    // it has to be removed here to keep it from later tests.
    SymbolMap.erase("flatline-LABEL");
}

class CircuitDiagramGoldenTest : public CircuitDiagramsTest {
protected:
    // The 12-circuit panel of a flat: the main switch, two residual-current breakers of six
    // circuits each.
    void BuildResidentialPanel()
    {
        const int main =
            Add(ID_NONE, kMainSwitch,
                {{"DeviceName", "Q0"}, {"RatedCurrent", "40 A"}, {"Description", "Interruttore generale"}});
        const int rcd1 = Add(main, kResidualBreaker, {{"DeviceName", "Q10"}, {"RatedCurrent", "40 A"}});
        const int rcd2 = Add(main, kResidualBreaker, {{"DeviceName", "Q20"}, {"RatedCurrent", "40 A"}});
        const char* const day[] = {"Luce zona giorno", "Prese soggiorno", "Prese cucina", "Forno",
                                   "Lavastoviglie",    "Piano cottura"};
        const char* const night[] = {"Luce zona notte", "Prese camere", "Prese bagni",
                                     "Lavatrice",       "Scaldabagno",  "Climatizzatore"};
        // Names run from Q11 to Q16 here and Q21 to Q26 below. The first circuit of either group
        // is the lighting one, at 10 A; the others have 16 A.
        for (int i = 0; i < 6; ++i)
            AddCircuit(rcd1, 11 + i, day[i], i == 0 ? "10 A" : "16 A", "FG16OR16 3G2,5", "2000.00");
        for (int i = 0; i < 6; ++i)
            AddCircuit(rcd2, 21 + i, night[i], i == 0 ? "10 A" : "16 A", "FG16OR16 3G2,5", "1500.00");
    }

    // Needs RebuildCircuitDiagrams to have run, since it renders whatever pages the panel holds.
    // Pages are renumbered with the project's properties before rendering, and image names count
    // from 1, as in "circuit-diagram-residential-1".
    void ExpectPagesMatch(const std::string& strName)
    {
        PropertyMapArray stack{&properties};
        panel.RenumberPages(stack);
        for (std::size_t i = 0; i < panel.GetCircuitPages().size(); ++i)
            ExpectMatchesGolden(render_sheet::RenderImage(*panel.GetCircuitPages()[i], 1900, 1350),
                                strName + "-" + std::to_string(i + 1), "model");
    }
};

TEST_F(CircuitDiagramGoldenTest, TheResidentialPanelIsDrawnOnTwoSheets)
{
    BuildResidentialPanel();
    panel.RebuildCircuitDiagrams();
    EXPECT_TRUE(prompts.Empty());
    // Twelve circuit breakers side by side don't fit in seven columns, so the panel needs a second
    // sheet.
    ASSERT_EQ(panel.GetCircuitPages().size(), 2u);
    ExpectPagesMatch("circuit-diagram-residential");
}

TEST_F(CircuitDiagramGoldenTest, AnEmptyPanelIsDrawnWithItsSupplyOnly)
{
    panel.RebuildCircuitDiagrams();
    ExpectPagesMatch("circuit-diagram-empty");
}

TEST_F(CircuitDiagramGoldenTest, APageBreakIsDrawnOnTwoSheets)
{
    const int main = Add(ID_NONE, kMainSwitch, {{"DeviceName", "Q0"}, {"RatedCurrent", "25 A"}});
    AddCircuit(main, 1, "Luce", "10 A", "FG16OR16 3G1,5", "500.00");
    const int second = AddCircuit(main, 2, "Prese", "16 A", "FG16OR16 3G2,5", "2000.00");
    // AddCircuit has no argument for the break, so it is set on the returned breaker, before the
    // rebuild. The third circuit follows the second onto the new sheet.
    panel.GetComponent(second)->SetProperty("PageBreak", "On");
    AddCircuit(main, 3, "Caldaia", "10 A", "FG16OR16 3G1,5", "300.00");
    panel.RebuildCircuitDiagrams();
    ASSERT_EQ(panel.GetCircuitPages().size(), 2u);
    ExpectPagesMatch("circuit-diagram-page-break");
}

TEST_F(CircuitDiagramGoldenTest, ALevelOverflowIsDrawnOnItsOwnSheet)
{
    const int main = Add(ID_NONE, kMainSwitch, {{"DeviceName", "Q0"}, {"RatedCurrent", "63 A"}});
    const int rcd = Add(main, kResidualBreaker, {{"DeviceName", "Q1"}, {"RatedCurrent", "40 A"}});
    const int group = Add(rcd, kBreaker, {{"DeviceName", "Q2"}, {"RatedCurrent", "32 A"}});
    // Q3 takes the last level, so Q4 and Q5 below it go to the second sheet. Q6 hangs on Q2, one
    // level higher, and stays on the first beside Q3.
    const int sub = Add(group, kBreaker, {{"DeviceName", "Q3"}, {"RatedCurrent", "25 A"}});
    AddCircuit(sub, 4, "Luce garage", "10 A", "FG16OR16 3G1,5", "200.00");
    AddCircuit(sub, 5, "Prese garage", "16 A", "FG16OR16 3G2,5", "1000.00");
    AddCircuit(group, 6, "Cancello", "10 A", "FG16OR16 3G1,5", "400.00");
    panel.RebuildCircuitDiagrams();
    ASSERT_EQ(panel.GetCircuitPages().size(), 2u);
    ExpectPagesMatch("circuit-diagram-level-overflow");
}

}  // namespace
