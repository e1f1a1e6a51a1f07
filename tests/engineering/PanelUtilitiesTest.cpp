/*
 * Checks the operations a panel offers on its components, circuit tree, cabinet tree and pages. A
 * test builds a small panel, mostly with Add for a top-level circuit node and AddBelow for a fed
 * one, runs one operation and then reads back IDs, properties, selection or pages. Components take
 * the lowest free ID, counting from 0, so the order of the Add calls fixes the literal IDs that
 * several tests expect. Tests that need no panel build a lone page, or their own node tree and
 * component map. The last test works that way, calling the free function CollectLinkedCables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/LinkedCables.h"
#include "model/ModelClasses.h"
#include "support/PanelOfKinds.h"
#include "support/ProjectComponents.h"

namespace {

class PanelUtilitiesTest : public PanelOfKinds {
protected:
    // gtest calls this once, before the first test of the suite, while it builds a new fixture
    // object for each test. The registration therefore has to serve all the tests that follow.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    std::vector<std::string> Names(const std::vector<CVoComponent*>& components)
    {
        std::vector<std::string> names;
        for (const CVoComponent* component : components)
            names.push_back(component->GetDeviceName());
        return names;
    }
};

// A cable component of the panel from one device to another.
void SetCable(CVoComponent& cable, int nSourceID, int nDestinationID)
{
    cable.SetSourceID(nSourceID);
    cable.SetDestinationID(nDestinationID);
}

}  // namespace

TEST_F(PanelUtilitiesTest, FreeIdIsTheLowestThatNothingHolds)
{
    // An empty panel starts at 0, which is what lets later tests use the position in a list of
    // added devices as the component ID.
    EXPECT_EQ(panel.GetFreeComponentId(), 0);
    for (int i = 0; i < 4; ++i)
        Add(kBreaker);
    // Deleting the circuit node takes its component out of the panel too, which opens a gap: of 0
    // to 3, ID 2 becomes free and is preferred to 4.
    panel.DeleteComponentNode(panel.FindCircuitNode(2));
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(panel.GetFreeComponentId(), 2);
    // Asking changes nothing.
    EXPECT_EQ(panel.GetFreeComponentId(), 2);
    EXPECT_EQ(panel.GetComponents().size(), 3u);
}

// Inside a scope that keeps the free IDs, components take the IDs they take without one, and
// the free ID asked for is the walk's, through additions and deletions.
TEST_F(PanelUtilitiesTest, KeptFreeIdsGiveTheIdsOfTheWalk)
{
    // IDs 0 to 5 are taken, then 1 and 4 are given up, so the free IDs in order are 1, 4, 6, 7 and
    // so on.
    for (int i = 0; i < 6; ++i)
        Add(kBreaker);
    panel.DeleteComponentNode(panel.FindCircuitNode(1));
    panel.DeleteComponentNode(panel.FindCircuitNode(4));
    std::vector<int> given;
    {
        // The object has to be named, since its lifetime is the scope: an unnamed temporary would
        // be destroyed at the end of this statement and the calls below would run without kept
        // IDs.
        const CVoPanel::CKeptFreeIds kept(panel);
        EXPECT_EQ(panel.GetFreeComponentId(), 1);
        given.push_back(Add(kBreaker));
        EXPECT_EQ(panel.GetFreeComponentId(), 4);
        given.push_back(Add(kBreaker));
        given.push_back(Add(kBreaker));
        // A deletion inside the scope frees an ID lower than the ones just handed out. The kept
        // state must step back to 2 and not go on from 7.
        panel.DeleteComponentNode(panel.FindCircuitNode(2));
        EXPECT_EQ(panel.GetFreeComponentId(), 2);
        given.push_back(Add(kBreaker));
        // Only asks for the ID and adds nothing, so 7 stands in the list of given IDs but not
        // among the components, and it is still free once the scope has ended.
        given.push_back(panel.GetFreeComponentId());
    }
    EXPECT_EQ(given, (std::vector<int>{1, 4, 6, 2, 7}));
    EXPECT_EQ(panel.GetFreeComponentId(), 7);
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(PanelUtilitiesTest, FindNextComponentByNameCyclesThroughTheMatches)
{
    // The index of a name is its component ID, 0 to 3. The lower-case q10 separates the
    // case-sensitive searches from the others.
    const char* names[] = {"Q1", "KM2", "q10", "Q2"};
    for (const char* name : names)
        panel.GetComponent(Add(kBreaker))->SetDeviceName(name);

    // One search text with its options, and the IDs expected to be selected after successive
    // calls. A repeated first ID at the end shows that the search wraps around.
    struct Case {
        const char* text;
        bool caseSensitive;
        bool wholeName;
        std::vector<int> found;
    };
    // For "q1" without case or whole name, Q1 (0) and q10 (2) match, so three calls select 0, 2
    // and 0 again. Whole name leaves only 0, which is then found twice in a row. "Q10" with case
    // matches nothing and leaves the selection at -1, while the empty text matches all four names.
    const Case cases[] = {
        {"q1", false, false, {0, 2, 0}},     {"Q1", true, false, {0, 0}},  {"q1", false, true, {0, 0}},
        {"Q", true, false, {0, 3, 0}},       {"m2", false, false, {1, 1}}, {"Q10", true, true, {-1}},
        {"", false, false, {0, 1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The search goes on from the current selection, so a case must not inherit the one left
        // by the case before it.
        panel.ResetSelection();
        for (const int expected : c.found) {
            // With 1 as the last argument the return value is -1 even when a component is found.
            // The result shows only in the selected ID.
            EXPECT_EQ(panel.FindNextComponentByName(c.text, c.caseSensitive, c.wholeName, 1), -1);
            EXPECT_EQ(panel.GetSelectedId(), expected);
        }
    }
    // A selection outside the matches starts from the first one.
    panel.SetSelectedId(1);
    panel.FindNextComponentByName("Q2", true, true, 1);
    EXPECT_EQ(panel.GetSelectedId(), 3);
}

TEST_F(PanelUtilitiesTest, FindNextComponentByNameWithoutPagesFindsNoPageAndKeepsTheSelection)
{
    panel.GetComponent(Add(kBreaker))->SetDeviceName("Q1");
    panel.SetSelectedId(ID_NONE);
    // With 0 as the last argument the match must also be drawn on a circuit page. Q1 exists but
    // there are no pages, so the result is -1 and the selection does not move.
    EXPECT_EQ(panel.FindNextComponentByName("Q1", true, true, 0), -1);
    EXPECT_EQ(panel.GetSelectedId(), ID_NONE);
    // A name that matches nothing gives the same -1 as a match without a page, so the return value
    // alone does not tell the two apart.
    EXPECT_EQ(panel.FindNextComponentByName("none", true, true, 0), -1);
    EXPECT_EQ(panel.GetSelectedId(), ID_NONE);
}

TEST_F(PanelUtilitiesTest, FindNextComponentByNameShowsTheFirstCircuitPageWithTheMatch)
{
    for (const char* name : {"Q1", "KM2", "Q3"})
        panel.GetComponent(Add(kBreaker))->SetDeviceName(name);
    CVoPaper& first = *panel.AddCircuitPage();
    CVoPaper& second = *panel.AddCircuitPage();
    // Component 2 is drawn on both circuit pages and component 0 only on the second, so the page
    // returned depends on the match and not just on the page order.
    first.AddObject(SymbolInstance(2));
    second.AddObject(SymbolInstance(0));
    second.AddObject(SymbolInstance(2));
    // A cabinet drawing is never searched.
    panel.AddCabinetPage()->AddObject(SymbolInstance(1));

    panel.SetSelectedId(ID_NONE);
    // The page index the call should return and the component ID selected after it.
    struct Step {
        const char* text;
        int page;
        int selected;
    };
    // The steps share one running selection and must stay in this order. "Q" first finds Q1 (0),
    // drawn on page 1, then Q3 (2), whose first page is 0, and then wraps to Q1 again.
    const Step steps[] = {
        {"Q", 1, 0},
        {"Q", 0, 2},
        {"Q", 1, 0},
        // Found but drawn on no circuit page: no page, and the selection stays.
        {"KM2", -1, 0},
        {"none", -1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(panel.FindNextComponentByName(step.text, true, false, 0), step.page);
        EXPECT_EQ(panel.GetSelectedId(), step.selected);
    }
}

TEST_F(PanelUtilitiesTest, PageViewsComeBackToTheirOwnPagesWhileTheCountStays)
{
    // Braced initialisers are evaluated left to right, so index 0 is the first page added. The
    // pointers are used again after a third page is added, so they must stay valid when the panel
    // gains pages.
    CVoPaper* circuit[] = {panel.AddCircuitPage(), panel.AddCircuitPage()};
    CVoPaper& cabinet = *panel.AddCabinetPage();
    // The zooms come from the pages' own bounds because SetView limits what it is given. A value
    // outside them would not read back unchanged.
    const double zooms[] = {circuit[0]->GetMinZoom(), circuit[1]->GetMaxZoom(), cabinet.GetMaxZoom()};
    circuit[0]->SetView(zooms[0], CPoint(100, 200));
    circuit[1]->SetView(zooms[1], CPoint(-300, 400));
    cabinet.SetView(zooms[2], CPoint(500, -600));

    std::vector<double> circuitZooms;
    std::vector<CPoint> circuitOrigins;
    // The last argument picks the kind of page, 0 for circuit and 1 for cabinet. Zooms and origins
    // are parallel lists in page order, so entry 1 of both belongs to the second page.
    panel.SavePageViews(circuitZooms, circuitOrigins, 0);
    EXPECT_EQ(circuitZooms, (std::vector<double>{zooms[0], zooms[1]}));
    EXPECT_EQ(circuitOrigins, (std::vector<CPoint>{CPoint(100, 200), CPoint(-300, 400)}));
    std::vector<double> cabinetZooms;
    std::vector<CPoint> cabinetOrigins;
    panel.SavePageViews(cabinetZooms, cabinetOrigins, 1);
    EXPECT_EQ(cabinetZooms, (std::vector<double>{zooms[2]}));
    EXPECT_EQ(cabinetOrigins, (std::vector<CPoint>{CPoint(500, -600)}));

    // A regeneration that keeps the count: every page is given its own view back.
    for (CVoPaper* page : {circuit[0], circuit[1], &cabinet})
        page->SetView(1.0, CPoint());
    panel.RestorePageViews(circuitZooms, circuitOrigins, 0);
    panel.RestorePageViews(cabinetZooms, cabinetOrigins, 1);
    EXPECT_DOUBLE_EQ(circuit[0]->GetZoom(), zooms[0]);
    EXPECT_EQ(circuit[1]->GetViewOrigin(), CPoint(-300, 400));
    EXPECT_DOUBLE_EQ(cabinet.GetZoom(), zooms[2]);
    EXPECT_EQ(cabinet.GetViewOrigin(), CPoint(500, -600));

    // One that adds a page: the saved views belong to other pages, so none is given back.
    CVoPaper& third = *panel.AddCircuitPage();
    // The views are set to a neutral value first, so that a restore that should not happen would
    // show up, for example as origin (100, 200) on the first page. Two saved views now face three
    // pages.
    for (CVoPaper* page : {circuit[0], circuit[1], &third})
        page->SetView(1.0, CPoint());
    panel.RestorePageViews(circuitZooms, circuitOrigins, 0);
    for (CVoPaper* page : {circuit[0], circuit[1], &third}) {
        EXPECT_DOUBLE_EQ(page->GetZoom(), 1.0);
        EXPECT_EQ(page->GetViewOrigin(), CPoint());
    }
}

TEST_F(PanelUtilitiesTest, PageViewsOfAnotherKindOrCountAreNotRestored)
{
    std::vector<double> zooms;
    std::vector<CPoint> origins;
    // The panel has no pages yet, and 2 is neither the circuit nor the cabinet kind. All three
    // calls must leave both lists empty.
    panel.SavePageViews(zooms, origins, 0);
    panel.SavePageViews(zooms, origins, 1);
    panel.SavePageViews(zooms, origins, 2);
    EXPECT_TRUE(zooms.empty());
    EXPECT_TRUE(origins.empty());
    // One saved view for no pages: nothing to give back and nothing breaks.
    panel.RestorePageViews({2.0}, {CPoint(1, 2)}, 0);
    panel.RestorePageViews({}, {}, 5);
    EXPECT_TRUE(panel.GetCircuitPages().empty());
}

TEST_F(PanelUtilitiesTest, SetViewPutsBackAPageViewWithinTheZoomBounds)
{
    CVoPaper page;
    page.SetView(3.5, CPoint(1200, -400));
    EXPECT_DOUBLE_EQ(page.GetZoom(), 3.5);
    EXPECT_EQ(page.GetViewOrigin(), CPoint(1200, -400));
    // A zoom below the lower bound is raised to the minimum and not refused, whereas 3.5 lies
    // within the bounds and is kept as it is.
    page.SetView(-1.0, CPoint());
    EXPECT_DOUBLE_EQ(page.GetZoom(), page.GetMinZoom());
}

TEST_F(PanelUtilitiesTest, EndTerminalsLeaveAndReenterTheCabinetTree)
{
    const int breaker = Add(kBreaker);
    const int terminal = AddBelow(breaker, kEndTerminal);
    const int output = AddBelow(terminal, kOutput);

    std::vector<CVoNode*> nodes;
    panel.CollectEndTerminalNodes(&Circuit(), nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0], panel.FindCircuitNode(terminal));
    nodes.clear();
    // A start node without a component is looked at, its component-less children are not.
    Circuit().AddChild(std::make_unique<CVoNode>(50))->AddChild(std::make_unique<CVoNode>(terminal));
    // Node 50 has no component, so the walk does not go into it and misses the second node with
    // the terminal's ID below it. The count stays 1 and does not become 2.
    panel.CollectEndTerminalNodes(&Circuit(), nodes);
    EXPECT_EQ(nodes.size(), 1u);
    // AddChild put node 50 last, so this removes it with its child. Left in place, the circuit
    // tree would hold two nodes with the terminal's ID during the steps below.
    Circuit().DeleteChild(Circuit().GetChild(Circuit().GetChildCount() - 1));

    // Excluding takes the terminal out of the cabinet tree and sets its front plate and cabinet
    // properties to "-1". The component itself stays in the panel.
    panel.ApplyExcludeEndTerminals(true);
    EXPECT_EQ(panel.FindCabinetNode(terminal), nullptr);
    EXPECT_EQ(panel.GetComponent(terminal)->GetProperty("FrontPlateTypeID"), "-1");
    EXPECT_EQ(panel.GetComponent(terminal)->GetProperty("UsedCabinetID"), "-1");
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{breaker}));

    // The second call must find the terminal already in place: it comes back once, after the
    // breaker, and not twice. Its circuit node keeps the output below it throughout.
    panel.ApplyExcludeEndTerminals(false);
    panel.ApplyExcludeEndTerminals(false);
    EXPECT_EQ(ChildIds(Cabinet()), (std::vector<int>{breaker, terminal}));
    EXPECT_EQ(panel.FindCircuitNode(output)->GetParent(), panel.FindCircuitNode(terminal));
}

TEST_F(PanelUtilitiesTest, DeviceNameDashGoesOnAndOffEveryComponent)
{
    const int first = Add(kBreaker);
    const int second = Add(kBreaker);
    // The default name "Q?" becomes "-Q?", and switching off takes the dash away again.
    panel.SetDeviceNameDashOnAll(true);
    EXPECT_EQ(panel.GetComponent(first)->GetDeviceName(), "-Q?");
    EXPECT_EQ(panel.GetComponent(second)->GetDeviceName(), "-Q?");
    panel.SetDeviceNameDashOnAll(false);
    EXPECT_EQ(panel.GetComponent(first)->GetDeviceName(), "Q?");
}

TEST_F(PanelUtilitiesTest, OrphanAccessoriesAndOutputsAreCollectedInMapOrder)
{
    // Registers a second orphan kind besides kOrphan, so that the order of the collected types can
    // be seen.
    Kind(20, DEVTYPE_ORPHAN_PANEL_ACCESSORY);
    const int breaker = Add(kBreaker);
    const int first = AddBelow(breaker, kOutput);
    Add(20);
    Add(kOrphan);
    const int second = Add(kOutput);
    panel.AddStandardMaterial(20);
    panel.AddStandardMaterial(kBreaker);

    std::vector<CVoComponent*> outputs;
    panel.CollectOutputs(outputs);
    EXPECT_EQ(outputs, (std::vector<CVoComponent*>{panel.GetComponent(first), panel.GetComponent(second)}));

    // The entry already in the list must survive, since the types are appended. "P20" comes before
    // "P4" because the component of kind 20 was added first and has the lower ID.
    CStringArray types{"kept"};
    panel.CollectOrphanAccessoryTypes(types);
    EXPECT_EQ(types, (CStringArray{"kept", "P20", "P4"}));

    // Clears two places: the orphan components, here IDs 2 and 3, leave the panel, and the orphan
    // kind 20 leaves the standard material. The breaker kind stays in that set.
    panel.RemoveOrphanAccessories();
    EXPECT_EQ(ComponentIds(panel), (std::vector<int>{breaker, first, second}));
    EXPECT_EQ(panel.GetStandardMaterial(), (StandardMaterialSet{kBreaker}));
}

TEST_F(PanelUtilitiesTest, CrossReferenceSymbolsNameTheTargetPageInTheirCell)
{
    // Each symbol holds the page placeholder as its first text and its own name as the second, so
    // a placed reference shows which symbol it was made from. The checks below rely on this order.
    for (const char* name : {"ref0", "ref270", "refroot"}) {
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->AddData(CVoDataText::CreateText("[RefPageID]", 0, 0, 3000, HALIGN_CENTER, VALIGN_MIDDLE))
            ->SetFormula("[RefPageID]");
        symbol->AddData(CVoDataText::CreateText(name, 0, 5000, 3000, HALIGN_CENTER, VALIGN_MIDDLE));
        SymbolMap[name] = std::move(symbol);
    }
    CVoPaper page;
    // The angle chooses the symbol: 270 gives ref270, 0 gives ref0 and -1 gives refroot. The next
    // two numbers are the cell and the last is the target page.
    panel.AddCrossReferenceSymbol(page, 270.0f, 2, 3, 4);
    panel.AddCrossReferenceSymbol(page, -1.0f, -1, 0, 0);
    panel.AddCrossReferenceSymbol(page, 0.0f, 6, 1, 12);
    // No "Ref90" in the library: nothing.
    panel.AddCrossReferenceSymbol(page, 90.0f, 0, 0, 1);
    // SymbolMap outlives the test, so the entries are removed before the first ASSERT, which could
    // leave the test early. The placed references are read after this and so must not depend on
    // the library entries.
    for (const char* name : {"ref0", "ref270", "refroot"})
        SymbolMap.erase(name);

    struct Placed {
        const char* symbol;
        CPoint centre;
        int target;
        const char* text;
    };
    // Cells are 50000 apart, counted from the centre of cell (0, 0) at (125000, 291000), with y
    // falling as the second number grows. Cell (2, 3) gives 125000 + 100000 = 225000 and 291000 -
    // 150000 = 141000, and cell -1 gives 75000. The text is "Foglio" followed by the target
    // number.
    const Placed expected[] = {
        {"ref270", CPoint(225000, 141000), 4, "Foglio4"},
        {"refroot", CPoint(75000, 291000), 0, "Foglio0"},
        {"ref0", CPoint(425000, 241000), 12, "Foglio12"},
    };
    // Must stop the test on a mismatch, because the loop indexes the page's objects by the
    // expected count. The call for 90 degrees adds no object, hence three.
    ASSERT_EQ(page.GetObjectCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].symbol);
        const CVoDataCollection& reference = *page.GetObjects()[i];
        EXPECT_EQ(reference.GetDataID(), DATAID_CROSS_REFERENCE);
        EXPECT_EQ(reference.GetIndex(), expected[i].target);
        EXPECT_EQ(reference.GetReferencePoint(), expected[i].centre);
        // The text was made at (0, 0) in the symbol, so once placed its reference point is the
        // cell centre itself. The page name replaces the placeholder in both value and formula.
        const auto* text = dynamic_cast<const CVoDataText*>(reference.GetData()[0].get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetValue(), expected[i].text);
        EXPECT_EQ(text->GetFormula(), expected[i].text);
        EXPECT_EQ(text->GetReference(), expected[i].centre);
        const auto* name = dynamic_cast<const CVoDataText*>(reference.GetData()[1].get());
        EXPECT_EQ(name->GetValue(), expected[i].symbol);
    }
    EXPECT_EQ(CircuitCellCentre(0, 0), CPoint(125000, 291000));
}

TEST_F(PanelUtilitiesTest, ConcurrencyFactorGoesToTheDeviceOrToItsParent)
{
    const int feeder = Add(kBreaker);
    const int device = AddBelow(feeder, kBreaker);
    const int load = AddBelow(device, kBreaker);
    const int output = AddBelow(load, kOutput);

    // The device feeds the load, which feeds the output: the device takes the factor.
    panel.SetConcurrencyFactor(*panel.GetComponent(device), 0.5f);
    // The factor is stored as text with three decimals, so the comparisons are between strings.
    EXPECT_EQ(panel.GetComponent(device)->GetProperty("ConcurrencyFactor"), "0.500");
    // The load feeds only its output, so its parent takes the factor.
    panel.SetConcurrencyFactor(*panel.GetComponent(load), 0.25f);
    EXPECT_EQ(panel.GetComponent(load)->GetProperty("ConcurrencyFactor"), "");
    EXPECT_EQ(panel.GetComponent(device)->GetProperty("ConcurrencyFactor"), "0.250");
    // Above 1 is ignored; the root is never a target.
    panel.SetConcurrencyFactor(*panel.GetComponent(device), 1.5f);
    EXPECT_EQ(panel.GetComponent(device)->GetProperty("ConcurrencyFactor"), "0.250");
    const int lone = Add(kBreaker);
    // This device feeds nothing and its parent is the root, so it takes the factor itself. The
    // value 1.0 is still accepted; only values above it are ignored.
    panel.SetConcurrencyFactor(*panel.GetComponent(lone), 1.0f);
    EXPECT_EQ(panel.GetComponent(lone)->GetProperty("ConcurrencyFactor"), "1.000");
    // A component of no circuit node, or of another panel, changes nothing.
    CVoComponent stranger;
    panel.SetConcurrencyFactor(stranger, 0.5f);
    EXPECT_EQ(stranger.GetProperty("ConcurrencyFactor"), "");

    std::vector<CVoComponent*> devices;
    // The walk goes down past the device, which feeds another device, to the load, which feeds
    // only an output. The load is therefore the only one collected.
    panel.CollectFeedingDevices(panel.FindCircuitNode(feeder), devices);
    EXPECT_EQ(devices, (std::vector<CVoComponent*>{panel.GetComponent(load)}));
    (void)output;
}

TEST_F(PanelUtilitiesTest, FeedingDevicesSkipEndTerminalsAndCountEachLeaf)
{
    const int feeder = Add(kBreaker);
    const int first = AddBelow(feeder, kBreaker);
    const int terminal = AddBelow(first, kEndTerminal);
    AddBelow(terminal, kOutput);
    const int second = AddBelow(feeder, kBreaker);
    const int bare = AddBelow(feeder, kBreaker);

    std::vector<CVoComponent*> devices;
    panel.CollectFeedingDevices(panel.FindCircuitNode(feeder), devices);
    // The first breaker counts because nothing but an end terminal and its output lies below it.
    // The other two have no children at all, and each counts separately, in tree order.
    EXPECT_EQ(devices, (std::vector<CVoComponent*>{panel.GetComponent(first), panel.GetComponent(second),
                                                   panel.GetComponent(bare)}));
    devices.clear();
    // The start node is not collected itself, so a leaf gives nothing. A null node is accepted and
    // also adds nothing.
    panel.CollectFeedingDevices(panel.FindCircuitNode(bare), devices);
    panel.CollectFeedingDevices(nullptr, devices);
    EXPECT_TRUE(devices.empty());
}

TEST_F(PanelUtilitiesTest, CoreSettingsReachTheComponentOrItsWholeBranch)
{
    const int feeder = Add(kBreaker);
    const int first = AddBelow(feeder, kBreaker);
    const int second = AddBelow(feeder, kBreaker);
    const int other = Add(kBreaker);

    // The feeder is at the top of the circuit, so the setting goes on the feeder alone and does
    // not reach the other top-level device.
    panel.SetFlexibleCores(*panel.GetComponent(feeder), true);
    EXPECT_EQ(panel.GetComponent(feeder)->GetProperty("FlexibleCores"), "On");
    EXPECT_EQ(panel.GetComponent(other)->GetProperty("FlexibleCores"), "");
    // Below a feeder the setting is shared: made through one device, it reaches its sibling as
    // well, and it can be switched off through either of them.
    panel.SetFlexibleCores(*panel.GetComponent(first), true);
    EXPECT_EQ(panel.GetComponent(second)->GetProperty("FlexibleCores"), "On");
    panel.SetFlexibleCores(*panel.GetComponent(second), false);
    // Switching off removes the device's own entry and does not store another text. The feeder
    // above keeps its own "On".
    EXPECT_FALSE(panel.GetComponent(first)->HasOwnProperty("FlexibleCores"));
    EXPECT_EQ(panel.GetComponent(feeder)->GetProperty("FlexibleCores"), "On");

    panel.SetSizeOfCores(*panel.GetComponent(first), "2.50mm");
    EXPECT_EQ(panel.GetComponent(first)->GetProperty("SizeOfCores"), "2.50mm");
    EXPECT_EQ(panel.GetComponent(second)->GetProperty("SizeOfCores"), "2.50mm");
    EXPECT_EQ(panel.GetComponent(feeder)->GetProperty("SizeOfCores"), "");
    // At the top level there is no shared branch: the size stays on this device and the feeder
    // beside it remains without one.
    panel.SetSizeOfCores(*panel.GetComponent(other), "10.00mm");
    EXPECT_EQ(panel.GetComponent(other)->GetProperty("SizeOfCores"), "10.00mm");
    EXPECT_EQ(panel.GetComponent(feeder)->GetProperty("SizeOfCores"), "");
}

TEST_F(PanelUtilitiesTest, SourceCandidatesAreTheFeederAndSiblingsWithEnoughPoles)
{
    const int feeder = Add(kBreaker);
    const int device = AddBelow(feeder, kBreaker);
    const int three = AddBelow(feeder, kBreaker);
    const int single = AddBelow(feeder, kBreaker);
    const int neutral = AddBelow(feeder, kBreaker);
    // Two poles is the number to reach. "3" is enough and "1+N" counts as two with the neutral,
    // while the sibling without an entry is left out. The feeder has no entry either but is
    // offered as the parent.
    panel.GetComponent(device)->SetProperty("NumberOfPoles", "2");
    panel.GetComponent(three)->SetProperty("NumberOfPoles", "3");
    panel.GetComponent(neutral)->SetProperty("NumberOfPoles", "1+N");

    std::vector<CVoComponent*> candidates;
    panel.CollectSourceCandidates(*panel.GetComponent(device), candidates);
    EXPECT_EQ(candidates, (std::vector<CVoComponent*>{panel.GetComponent(feeder), panel.GetComponent(three),
                                                      panel.GetComponent(neutral)}));
    candidates.clear();
    // The feeder has only the root above it and no siblings, so there is nothing to offer.
    panel.CollectSourceCandidates(*panel.GetComponent(feeder), candidates);
    EXPECT_TRUE(candidates.empty());
    (void)single;
}

TEST_F(PanelUtilitiesTest, CableLoopsAreFoundAndChainsEnteringALoopEnd)
{
    const int a = Add(kBreaker);
    const int b = Add(kBreaker);
    const int c = Add(kBreaker);
    const int ab = Add(kCable);
    const int bc = Add(kCable);
    SetCable(*panel.GetComponent(ab), a, b);
    SetCable(*panel.GetComponent(bc), b, c);
    // The result is 1 when there is no loop and 0 when there is one, the reverse of what the name
    // may suggest.
    EXPECT_EQ(panel.CheckCableLoops(), 1);
    std::vector<CVoComponent*> chain;
    EXPECT_EQ(panel.TraceCableChain(a, chain, -1), 1);
    // The chain lists the devices reached, in order, without the start device and without the
    // cables between them.
    EXPECT_EQ(chain, (std::vector<CVoComponent*>{panel.GetComponent(b), panel.GetComponent(c)}));

    // c feeds b again: b and c loop, and the chain from a runs into that loop.
    const int cb = Add(kCable);
    SetCable(*panel.GetComponent(cb), c, b);
    chain.clear();
    // The path runs a, b, c and back to b, never to a again. The trace must still end, and it
    // returns 1 here, while the check over the whole panel reports the loop with 0.
    EXPECT_EQ(panel.TraceCableChain(a, chain, -1), 1);
    EXPECT_EQ(panel.CheckCableLoops(), 0);

    // A cable whose destination is gone leads nowhere.
    SetCable(*panel.GetComponent(cb), c, 200);
    EXPECT_EQ(panel.CheckCableLoops(), 1);
}

TEST_F(PanelUtilitiesTest, LinkedCablesAreTheTransparentOnesBelowTheReferencesAbove)
{
    // root - reference 1 - reference 2 - consumer 3 - cable 4; transparent cables 5 (below 2), 6
    // (below 1) and an opaque 7 (below 1).
    ProjectComponents objects;
    objects.Add(1, DEVTYPE_REFERENCE);
    objects.Add(2, DEVTYPE_REFERENCE);
    objects.Add(3, DEVTYPE_CONSUMER);
    for (const std::uint16_t id : {4, 5, 6, 7})
        objects.Add(id, DEVTYPE_CABLE, {}, {{"Transparent", id == 7 ? "Off" : "On"}});
    // The root owns its children through unique_ptr, so the raw pointers taken below are valid
    // while it lives. Nodes carry only IDs, and the components are looked up in the separate map.
    CVoNode root(ID_NONE);
    CVoNode* first = root.AddChild(std::make_unique<CVoNode>(1));
    CVoNode* second = first->AddChild(std::make_unique<CVoNode>(2));
    second->AddChild(std::make_unique<CVoNode>(3))->AddChild(std::make_unique<CVoNode>(4));
    second->AddChild(std::make_unique<CVoNode>(5));
    first->AddChild(std::make_unique<CVoNode>(6));
    first->AddChild(std::make_unique<CVoNode>(7));

    std::vector<CVoComponent*> cables;
    // From cable 4 the way up is consumer 3, reference 2 and reference 1. Reference 2 contributes
    // cable 5, then reference 1 contributes cable 6, so the nearest comes first. Cable 7 is left
    // out as opaque, and cable 4 is not in its own result.
    CollectLinkedCables(root, objects.components, 4, cables);
    EXPECT_EQ(cables, (std::vector<CVoComponent*>{&objects.At(5), &objects.At(6)}));

    // A cable at the top of the tree has no grandparent: nothing, and no crash.
    for (const int id : {5, 6}) {
        cables.clear();
        CVoNode top(ID_NONE);
        top.AddChild(std::make_unique<CVoNode>(id));
        CollectLinkedCables(top, objects.components, id, cables);
        EXPECT_TRUE(cables.empty());
    }
    // Not a cable, not in the tree: nothing.
    CollectLinkedCables(root, objects.components, 3, cables);
    // The list is still empty from the last pass of the loop, so one check after the three calls
    // is enough to show that none of them added a cable.
    CollectLinkedCables(root, objects.components, 90, cables);
    CollectLinkedCables(root, objects.components, -1, cables);
    EXPECT_TRUE(cables.empty());
}
