/*
 * Checks how a panel creates, numbers, finds, views and draws its circuit and cabinet pages, and
 * how its component trees are listed and numbered. Fixtures build on one another: the base one
 * clears the global title block templates and symbols around each test, and derived ones add a
 * front plate, tree items, terminal strips or the data for golden images. Hit tests start from
 * millimetres on a page, turn them into device points with the page's own mapping and give them to
 * the panel, which has to find the way back. Numbering tests change the panel first and call the
 * renumbering afterwards, because page texts keep their placeholders until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/DisplayNames.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyTable.h"
#include "model/SymbolInstances.h"
#include "platform/RecordingDC.h"
#include "support/DrawnCalls.h"
#include "support/FirmLogo.h"
#include "support/GoldenImage.h"
#include "support/PanelOfKinds.h"
#include "support/RecordingTree.h"
#include "support/RenderSheet.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Drawing units in a millimetre. Lengths in the helpers below are millimetres as double, so that
// half millimetres such as 317.5 can be written directly.
constexpr int kMm = UnitsPerMm;

// A symbol instance of the component: a rectangle from (l, b) to (r, t), in millimetres.
std::unique_ptr<CVoDataCollection> MakeInstance(int nComponentID, double l, double b, double r, double t)
{
    // The component ID is stored on the instance only; nothing here requires the panel to have
    // such a component, which the tests with ID 77 use for stale instances.
    auto object = SymbolInstance(nComponentID);
    object->SetReferencePoint(CPoint(static_cast<int>((l + r) / 2 * kMm), static_cast<int>((b + t) / 2 * kMm)));
    // CreateRectangle takes left, top, right, bottom, so the last two heights are passed in the
    // opposite order to this function's parameters.
    object->AddData(CVoDataPolygon::CreateRectangle(static_cast<int>(l * kMm), static_cast<int>(t * kMm),
                                                    static_cast<int>(r * kMm), static_cast<int>(b * kMm), false,
                                                    RGB(0, 0, 0), RGB(0, 0, 0), 350));
    return object;
}

// End points are in millimetres while the pen width is in drawing units.
std::unique_ptr<CVoDataLine> Line(double x1, double y1, double x2, double y2, int nWidth = 350)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(static_cast<int>(x1 * kMm), static_cast<int>(y1 * kMm));
    line->SetEnd(static_cast<int>(x2 * kMm), static_cast<int>(y2 * kMm));
    line->SetPenWidth(nWidth);
    return line;
}

// The formula keeps the [Key] placeholders and is resolved when the pages are renumbered. The
// value starts as the same string, so a text without placeholders reads correctly at once.
std::unique_ptr<CVoDataText> Text(const std::string& strFormula, double x, double y, double height)
{
    auto text = std::make_unique<CVoDataText>();
    text->SetFormula(strFormula);
    text->SetValue(strFormula);
    text->SetReference(CPoint(static_cast<int>(x * kMm), static_cast<int>(y * kMm)));
    text->SetHeight(static_cast<int>(height * kMm));
    text->SetHorizontal(HALIGN_CENTER);
    text->SetVertical(VALIGN_MIDDLE);
    return text;
}

// Gives the first object marked as a title block, or null if the page has none; the page keeps
// ownership.
const CVoDataCollection* FindTitleBlock(const CVoPaper& page)
{
    for (const auto& object : page.GetObjects())
        if (object->GetDataID() == DATAID_TITLE_BLOCK)
            return object.get();
    return nullptr;
}

// The page's own texts, in order.
std::vector<const CVoDataText*> PageTexts(const CVoPaper& page)
{
    // Looks only at the data lying directly on the page. Texts inside placed objects, such as
    // those of the title block, are not included, so the row labels can be counted on their own.
    std::vector<const CVoDataText*> texts;
    for (const auto& data : page.GetData())
        if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()))
            texts.push_back(text);
    return texts;
}

// The title block is scaled to fit the page, which may move its lines by a unit or two.
constexpr int kFitTolerance = 5;

bool IsNear(int a, int b) { return std::abs(a - b) <= kFitTolerance; }

// The heights of the title block's label-row lines: horizontal, from x 25 mm to the grid's right
// edge at 450 mm.
std::vector<int> LabelRowLines(const CVoPaper& page)
{
    // A page with n label rows gives n + 1 heights, in drawing order and not sorted. Without a
    // title block the list is empty, which fails the callers' size check.
    std::vector<int> heights;
    const CVoDataCollection* block = FindTitleBlock(page);
    if (block == nullptr)
        return heights;
    // Members() is used instead of GetData() because the block may hold its lines inside groups.
    for (const CVoData* data : block->Members()) {
        const auto* line = dynamic_cast<const CVoDataLine*>(data);
        if (line != nullptr && line->m_ptStart.y == line->m_ptEnd.y && IsNear(line->m_ptStart.x, 25 * kMm) &&
            IsNear(line->m_ptEnd.x, 450 * kMm))
            heights.push_back(line->m_ptStart.y);
    }
    return heights;
}

// Base of all fixtures here: a panel with device kinds, plus a recording device context of 1000 by
// 700 pixels that the client rectangle covers completely.
class PanelPagesTest : public PanelOfKinds {
protected:
    void SetUp() override
    {
        PanelOfKinds::SetUp();
        RegisterModelClasses();
        LoadPropertyDisplayNames();
        // Cleared before and after each test, since the templates are global and the golden tests
        // work with another application folder.
        ClearTitleBlockTemplates();
    }
    void TearDown() override
    {
        ClearTitleBlockTemplates();
        // Both symbols live in the global map, and a new circuit page would draw a "refroot" left
        // there. Erasing a name that was never added does nothing.
        for (const char* name : {"refroot", "ref0"})
            SymbolMap.erase(name);
    }

    // Moves the component's circuit node to the end of the parent's children.
    void MoveUnder(int nID, int nParentID)
    {
        // Only the circuit tree changes; the component keeps its place in the cabinet tree. The
        // node must have a parent, so the root cannot be moved.
        CVoNode* node = panel.FindCircuitNode(nID);
        CVoNode* parent = panel.FindCircuitNode(nParentID);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(parent, nullptr);
        // RemoveChild hands over the ownership of the node and AddChild takes it, so the node's
        // address stays the same and pointers to it remain valid.
        parent->AddChild(node->GetParent()->RemoveChild(node));
    }

    void SetSetting(const char* pszKey, const char* pszValue) { properties[pszKey] = pszValue; }

    // The device point of a page point in millimetres, at the page's current view.
    CPoint DeviceAt(const CVoPaper& page, double x, double y)
    {
        // Sets the shared device context to the page's mapping at this moment. A point computed
        // before a zoom or a move of the view no longer fits afterwards.
        page.PrepareDC(dc, client);
        return dc.LPtoDP(CPoint(static_cast<int>(x * kMm), static_cast<int>(y * kMm)));
    }

    CRecordingDC dc{CSize(1000, 700)};
    const CRect client{0, 0, 1000, 700};
};

TEST_F(PanelPagesTest, GetPageAnswersOnlyForAnIndexWithinTheArrayOfItsTree)
{
    panel.AddCircuitPage();
    panel.AddCircuitPage();
    panel.AddCabinetPage();

    struct Case {
        int nIndex;
        TreeType nTreeType;
        const CVoPaper* pExpected;
    };
    // Two circuit pages and one cabinet page make index 2 and index 1 the first ones outside their
    // arrays. The last two trees have no pages at all, so even index 0 gives null.
    const Case cases[] = {
        {0, TREE_CIRCUIT, panel.GetCircuitPages()[0].get()},
        {1, TREE_CIRCUIT, panel.GetCircuitPages()[1].get()},
        {0, TREE_CABINET, panel.GetCabinetPages()[0].get()},
        {-1, TREE_CIRCUIT, nullptr},
        {2, TREE_CIRCUIT, nullptr},
        {1, TREE_CABINET, nullptr},
        {0, TREE_INSTALLATION, nullptr},
        {0, TREE_PROJECT, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panel.GetPage(c.nIndex, c.nTreeType), c.pExpected) << c.nIndex << " of tree " << c.nTreeType;
}

TEST_F(PanelPagesTest, CentringAndZoomingReportFailureForAMissingPage)
{
    panel.AddCircuitPage();
    panel.AddCabinetPage();
    struct Case {
        int nIndex;
        TreeType nTreeType;
    };
    // Covers a negative index, one just past the end, one far past it, and trees without pages;
    // each must return 0 instead of reaching into an array.
    for (const Case c : {Case{-1, TREE_CIRCUIT}, Case{1, TREE_CIRCUIT}, Case{5, TREE_CABINET},
                         Case{0, TREE_INSTALLATION}, Case{0, TREE_CATEGORY}}) {
        EXPECT_EQ(panel.CenterOnPoint(dc, client, c.nIndex, c.nTreeType, CPoint(500, 350)), 0) << c.nIndex;
        EXPECT_EQ(panel.ZoomAtPoint(dc, client, c.nIndex, c.nTreeType, CPoint(500, 350), true), 0) << c.nIndex;
    }
}

TEST_F(PanelPagesTest, ZoomingOrCentringACabinetPageGivesEveryCabinetPageItsView)
{
    for (int i = 0; i < 3; ++i)
        panel.AddCabinetPage()->SetPageSize(600 * kMm, 400 * kMm);
    // A reference to the panel's own array, so the checks below see each change of view without
    // fetching the pages again.
    const auto& pages = panel.GetCabinetPages();

    // In the page view there is nothing to centre.
    EXPECT_EQ(panel.CenterOnPoint(dc, client, 1, TREE_CABINET, CPoint(300, 200)), 0);

    // Returns 1 because the view changed. Zooming in also leaves the page view, which is the
    // condition for the centring further down to have an effect.
    EXPECT_EQ(panel.ZoomAtPoint(dc, client, 1, TREE_CABINET, CPoint(300, 200), true), 1);
    EXPECT_GT(pages[1]->GetZoom(), CVoPaper::kPageViewZoom);
    // Zoom and origin are both compared with the zoomed page, so a page that took over just one of
    // them fails.
    for (const auto& page : pages) {
        EXPECT_EQ(page->GetZoom(), pages[1]->GetZoom());
        EXPECT_EQ(page->GetViewOrigin(), pages[1]->GetViewOrigin());
    }

    const CPoint before = pages[2]->GetViewOrigin();
    // Goes through page 2 although page 1 was zoomed: the shared view can be moved from another
    // page as well. The point lies away from the window's centre at (500, 350), so the origin has
    // to change.
    EXPECT_EQ(panel.CenterOnPoint(dc, client, 2, TREE_CABINET, CPoint(700, 500)), 1);
    EXPECT_NE(pages[2]->GetViewOrigin(), before);
    for (const auto& page : pages)
        EXPECT_EQ(page->GetViewOrigin(), pages[2]->GetViewOrigin());
}

TEST_F(PanelPagesTest, ZoomingACircuitPageLeavesTheOtherCircuitPagesAlone)
{
    panel.AddCircuitPage();
    panel.AddCircuitPage();
    const auto& pages = panel.GetCircuitPages();
    EXPECT_EQ(panel.ZoomAtPoint(dc, client, 0, TREE_CIRCUIT, CPoint(300, 200), true), 1);
    EXPECT_GT(pages[0]->GetZoom(), CVoPaper::kPageViewZoom);
    // Unlike the cabinet pages, circuit pages each keep a view of their own; the second one is
    // still in the page view with its origin at zero.
    EXPECT_EQ(pages[1]->GetZoom(), CVoPaper::kPageViewZoom);
    EXPECT_EQ(pages[1]->GetViewOrigin(), CPoint(0, 0));
}

TEST_F(PanelPagesTest, HitTestSelectsTheComponentUnderThePointAndNothingElse)
{
    const int breaker = Add(kBreaker);
    CVoPaper* page = panel.AddCircuitPage();
    page->AddObject(MakeInstance(breaker, 140, 260, 160, 300));
    // An instance left behind by a component the panel no longer has.
    page->AddObject(MakeInstance(77, 240, 260, 260, 300));

    struct Case {
        const char* pszName;
        int nPage;
        TreeType nTreeType;
        double x, y;
        const CVoComponent* pExpected;
    };
    // The breaker covers x 140 to 160 and y 260 to 300, so (150, 280) hits it and (200, 280) does
    // not. At (250, 280) there is an instance, but component 77 does not exist and the result must
    // be null.
    const Case cases[] = {
        {"on the breaker", 0, TREE_CIRCUIT, 150, 280, panel.GetComponent(breaker)},
        {"beside it", 0, TREE_CIRCUIT, 200, 280, nullptr},
        {"on a stale instance", 0, TREE_CIRCUIT, 250, 280, nullptr},
        {"on a missing page", 1, TREE_CIRCUIT, 150, 280, nullptr},
        {"in another tree", 0, TREE_CABINET, 150, 280, nullptr},
    };
    for (const Case& c : cases) {
        // The breaker is selected before each case, so a miss has to clear the selection to
        // ID_NONE and cannot pass merely because nothing was selected.
        panel.SetSelectedId(breaker);
        // The point is computed from the first page in each case, also where another page or tree
        // is asked for, so that only the index or the tree differs.
        const CPoint point = DeviceAt(*page, c.x, c.y);
        EXPECT_EQ(panel.HitTestComponent(dc, client, c.nPage, c.nTreeType, point), c.pExpected) << c.pszName;
        EXPECT_EQ(panel.GetSelectedId(), c.pExpected != nullptr ? breaker : ID_NONE) << c.pszName;
    }
}

TEST_F(PanelPagesTest, FindSymbolInstanceNeedsThePageTheComponentAndItsInstance)
{
    const int breaker = Add(kBreaker);
    // A component of the panel that gets no instance on the page; ID 77 below is the reverse, an
    // instance without a component. Both must give null.
    const int lamp = Add(kBreaker);
    CVoPaper* page = panel.AddCircuitPage();
    const CVoDataCollection* instance = page->AddObject(MakeInstance(breaker, 140, 260, 160, 300));
    page->AddObject(MakeInstance(77, 240, 260, 260, 300));

    EXPECT_EQ(panel.FindSymbolInstance(0, TREE_CIRCUIT, breaker), instance);
    EXPECT_EQ(panel.FindSymbolInstance(0, TREE_CIRCUIT, lamp), nullptr);
    EXPECT_EQ(panel.FindSymbolInstance(0, TREE_CIRCUIT, 77), nullptr);
    EXPECT_EQ(panel.FindSymbolInstance(1, TREE_CIRCUIT, breaker), nullptr);
    EXPECT_EQ(panel.FindSymbolInstance(0, TREE_CABINET, breaker), nullptr);
}

// Places the plate at full size with its lower-left corner at (100, 100), so a distance on the
// plate is the same distance on the page.
class FrontPlateSectionTest : public PanelPagesTest {
protected:
    void SetUp() override
    {
        PanelPagesTest::SetUp();
        // A 500 x 300 mm plate with three 45 mm openings, 60, 150 and 240 mm below its top.
        Kind(kFrontPlate, DEVTYPE_FRONT_PLATE,
             {{"NumberOfCutOuts", "3"},
              {"Width", "500"},
              {"Height", "300"},
              {"InnerWidth", "400"},
              {"InnerHeight", "45"},
              {"InnerOffsetX", "50"},
              {"InnerOffsetY", "60"},
              {"InnerWidth1", "400"},
              {"InnerHeight1", "45"},
              {"InnerOffsetX1", "50"},
              {"InnerOffsetY1", "150"},
              {"InnerWidth2", "400"},
              {"InnerHeight2", "45"},
              {"InnerOffsetX2", "50"},
              {"InnerOffsetY2", "240"}});
        // The kind has to be registered before this call. Adding the plate also gives its cabinet
        // node the children that stand for its openings.
        plate = Add(kFrontPlate);
        breaker = Add(kBreaker);
        page = panel.AddCabinetPage();
        page->SetPageSize(700 * kMm, 500 * kMm);
        page->AddObject(MakeInstance(plate, 100, 100, 600, 400));
    }

    // Child n belongs to the properties with suffix n, and the first opening has no suffix: child
    // 1 is described by InnerOffsetY1. The node is looked up on each call.
    CVoNode* Opening(int nIndex) const { return panel.FindCabinetNode(plate)->GetChild(nIndex); }

    int plate = -1;
    int breaker = -1;
    // Owned by the panel; this is only a shortcut to it.
    CVoPaper* page = nullptr;
};

TEST_F(FrontPlateSectionTest, GivesTheOpeningUnderThePointOrElseThePlate)
{
    struct Case {
        const char* pszName;
        int nPage;
        double x, y;
        int nPlate;
        const CVoNode* pExpected;
    };
    // InnerOffsetY leads to the middle of an opening: 400 - 60 = 340, and with 45 mm height the
    // first one spans 317.5 to 362.5. The others lie around 250 and 160, all from x 150 to 550. So
    // (150, 317.5) is a corner and must count as inside, while y 300 falls between two openings.
    // Points off the plate and a page that does not exist still give the plate's node; only a
    // component that is no front plate, or none at all, gives null.
    const Case cases[] = {
        {"first opening", 0, 300, 340, plate, Opening(0)},
        {"first opening, lower edge", 0, 150, 317.5, plate, Opening(0)},
        {"second opening", 0, 549, 250, plate, Opening(1)},
        {"third opening", 0, 300, 160, plate, Opening(2)},
        {"between openings", 0, 300, 300, plate, panel.FindCabinetNode(plate)},
        {"right of the openings", 0, 580, 340, plate, panel.FindCabinetNode(plate)},
        {"off the plate", 0, 50, 50, plate, panel.FindCabinetNode(plate)},
        {"no such page", 3, 300, 340, plate, panel.FindCabinetNode(plate)},
        {"not a front plate", 0, 300, 340, breaker, nullptr},
        {"no such component", 0, 300, 340, 99, nullptr},
    };
    for (const Case& c : cases) {
        const CPoint point = DeviceAt(*page, c.x, c.y);
        EXPECT_EQ(panel.FindFrontPlateSectionAt(dc, client, c.nPage, TREE_CABINET, point, c.nPlate), c.pExpected)
            << c.pszName;
    }
}

TEST_F(FrontPlateSectionTest, ThePlateIsNoAnswerWhenTheCabinetTreeHoldsItTwice)
{
    // The second node has the plate's ID but no openings of its own. It is appended, so the node
    // found for the plate is still the first one with its openings.
    panel.GetTreeRoot(TREE_CABINET)->AddChild(std::make_unique<CVoNode>(plate));
    EXPECT_EQ(panel.FindFrontPlateSectionAt(dc, client, 0, TREE_CABINET, DeviceAt(*page, 300, 340), plate), Opening(0));
    // Off the openings the answer would be the plate's node, and with two nodes for the same plate
    // there is no single one to give.
    EXPECT_EQ(panel.FindFrontPlateSectionAt(dc, client, 0, TREE_CABINET, DeviceAt(*page, 300, 300), plate), nullptr);
}

TEST_F(FrontPlateSectionTest, ACutOutCountBeyondTheMaximumLooksAtNoMoreOpenings)
{
    // A damaged record claims a billion cut-outs; only the one past the maximum is where the
    // point lies.
    const std::string last = std::to_string(MaxFrontPlateOpenings);
    // The shared assembly of the kind is changed, which the plate refers to, so no new component
    // is needed.
    CVoAssembly& assembly = *assemblies.at(kFrontPlate);
    assembly.SetProperty("NumberOfCutOuts", "1000000000");
    // With no width left, the three regular openings cannot be hit at x 300 and do not hide the
    // result.
    for (const char* key : {"InnerWidth", "InnerWidth1", "InnerWidth2"})
        assembly.SetProperty(key, "0");
    // Suffixes start at none for opening 0, so the suffix equal to the maximum names the first
    // opening beyond the limit. It takes the position of the regular first opening, exactly under
    // the tested point.
    assembly.SetProperty("InnerWidth" + last, "400");
    assembly.SetProperty("InnerHeight" + last, "45");
    assembly.SetProperty("InnerOffsetX" + last, "50");
    assembly.SetProperty("InnerOffsetY" + last, "60");
    // The node must really have a child at the index of that opening. Otherwise the plate would be
    // returned simply because there is nothing else, and the limit would not be tested.
    CVoNode* node = panel.FindCabinetNode(plate);
    while (node->GetChildCount() <= static_cast<std::size_t>(MaxFrontPlateOpenings))
        node->AddChild(std::make_unique<CVoNode>(ID_FRONT_PLATE_OPENING));

    // The plate's node as the answer shows that the search stopped before the opening beyond the
    // maximum.
    EXPECT_EQ(panel.FindFrontPlateSectionAt(dc, client, 0, TREE_CABINET, DeviceAt(*page, 300, 340), plate), node);
}

TEST_F(PanelPagesTest, TheSelectedComponentIsDrawnInTheHighlightColourOverThePage)
{
    const int breaker = Add(kBreaker);
    CVoPaper* page = panel.AddCircuitPage();
    const CVoDataCollection* instance = page->AddObject(MakeInstance(breaker, 140, 260, 160, 300));

    panel.SetSelectedId(breaker);
    // Drops the calls recorded so far, so that only those of the highlighted drawing are looked
    // at.
    dc.Clear();
    panel.DrawSelectedComponent(dc, client, 0, TREE_CIRCUIT);
    const std::vector<CDcCall> drawn = DrawnCalls(dc);
    // Without this, an empty recording would pass the colour check below.
    ASSERT_FALSE(drawn.empty());
    for (const CDcCall& call : drawn)
        EXPECT_EQ(call.pen.color, HighlightColor) << call.name;
    // Drawn at the page's mapping, over the instance itself.
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
    // The page keeps its own colours.
    EXPECT_EQ(instance->GetData().front()->GetPenColor(), RGB(0, 0, 0));

    struct Case {
        const char* pszName;
        int nSelected;
        int nPage;
    };
    // In each case nothing may be drawn: no selection, a selection on a page that does not exist,
    // and an ID without a component.
    for (const Case c :
         {Case{"nothing selected", ID_NONE, 0}, Case{"no such page", breaker, 1}, Case{"a stale selection", 77, 0}}) {
        panel.SetSelectedId(c.nSelected);
        dc.Clear();
        panel.DrawSelectedComponent(dc, client, c.nPage, TREE_CIRCUIT);
        EXPECT_TRUE(DrawnCalls(dc).empty()) << c.pszName;
    }
}

TEST_F(PanelPagesTest, TreeOutputsComeInCircuitOrderWithTheirPanelNodeAndExpansion)
{
    const int breaker = Add(kBreaker);
    const int first = Add(kOutput);
    Add(kBreaker);
    const int second = Add(kOutput);
    // Below the first breaker, so that circuit order is not the order of the IDs.
    MoveUnder(second, breaker);
    // The node and the component's own property are made to disagree on purpose. The node's state
    // has to win, so the old "On" must be gone after collecting.
    panel.FindCircuitNode(first)->SetExpanded(false);
    panel.GetComponent(first)->SetProperty("Expanded", "On");

    std::vector<CVoComponent*> outputs;
    // The list holds pointers to the panel's own components, not copies; the panel ID, link ID and
    // expansion are written into those components.
    panel.CollectTreeOutputs(4, outputs);
    ASSERT_EQ(outputs.size(), 2u);
    // The second output now hangs below the first breaker and is therefore met before the first
    // output, although its ID is higher.
    EXPECT_EQ(outputs[0], panel.GetComponent(second));
    EXPECT_EQ(outputs[1], panel.GetComponent(first));
    for (const CVoComponent* output : outputs)
        EXPECT_EQ(output->GetPanelID(), 4);
    // Each output links to its own component ID.
    EXPECT_EQ(outputs[0]->GetOutputLinkID(), second);
    EXPECT_EQ(outputs[1]->GetOutputLinkID(), first);
    EXPECT_EQ(outputs[0]->GetProperty("Expanded"), "On");
    // A collapsed output is marked by having no "Expanded" property of its own, not by the value
    // "Off".
    EXPECT_FALSE(outputs[1]->HasOwnProperty("Expanded"));
}

// Builds two trees that differ: in the circuit tree the terminal hangs below the breaker, in the
// cabinet tree breaker, terminal and cabinet lie side by side.
class PanelTreeFillTest : public PanelPagesTest {
protected:
    void SetUp() override
    {
        PanelPagesTest::SetUp();
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}, {"Description", "Interruttore 2P 16 A"}});
        Kind(kEndTerminal, DEVTYPE_END_TERMINAL, {{"Prefix", "X"}, {"Description", "Morsetto 4 mm2"}});
        Kind(kCabinet, DEVTYPE_CABINET, {{"Prefix", "A"}, {"Description", "Quadro da parete 24 moduli"}});
        breaker = Add(kBreaker);
        terminal = Add(kEndTerminal);
        // Moves the circuit node only, which is why the cabinet outline below still shows the
        // terminal at the first level.
        MoveUnder(terminal, breaker);
        cabinet = Add(kCabinet);
    }

    int breaker = -1;
    int terminal = -1;
    int cabinet = -1;
    RecordingTree tree;
};

TEST_F(PanelTreeFillTest, EachTreeBecomesATopLevelItemWithTheSelectionInView)
{
    // The selection has to be set before the fill, because filling is what selects the item and
    // scrolls to it.
    panel.SetSelectedId(terminal);
    panel.FillTree(tree, assemblies, &parts, TREE_CIRCUIT);
    // Collapses the root before its fill. In the outline below "Quadri" therefore lacks the
    // trailing plus sign that "Circuiti" has.
    panel.GetTreeRoot(TREE_CABINET)->SetExpanded(false);
    panel.FillTree(tree, assemblies, &parts, TREE_CABINET);

    // The question marks stand where the number of a device would be, as no numbering has run. The
    // cabinet appears under "Quadri" only, since it has no circuit node.
    EXPECT_EQ(tree.Outline(),
              "Circuiti [6/6] +\n"
              "  Q? - Interruttore 2P 16 A [4/4] +\n"
              "    X? - Morsetto 4 mm2 [4/4] +\n"
              "Quadri [13/13]\n"
              "  Q? - Interruttore 2P 16 A [4/4] +\n"
              "  X? - Morsetto 4 mm2 [4/4] +\n"
              "  A? - Quadro da parete 24 moduli [15/15] +\n");
    ASSERT_EQ(tree.TopLevel().size(), 2u);
    // Each item carries the address of its node, so the items are usable only as long as the panel
    // keeps those nodes.
    EXPECT_EQ(tree.At(tree.TopLevel()[0]).data, reinterpret_cast<TreeItemData>(panel.GetTreeRoot(TREE_CIRCUIT)));
    EXPECT_EQ(tree.At(tree.TopLevel()[1]).data, reinterpret_cast<TreeItemData>(panel.GetTreeRoot(TREE_CABINET)));
    // The last fill selected the terminal's item of the cabinet tree.
    EXPECT_EQ(tree.Selected(), panel.FindCabinetNode(terminal)->GetTreeItem());
    EXPECT_EQ(tree.Visible(), tree.Selected());
    EXPECT_EQ(tree.GetItemText(tree.Selected()), "X? - Morsetto 4 mm2");
}

TEST_F(PanelTreeFillTest, NothingIsFilledForAnotherTreeNorSelectedWithoutASelection)
{
    panel.FillTree(tree, assemblies, &parts, TREE_INSTALLATION);
    panel.FillTree(tree, assemblies, &parts, TREE_PROJECT);
    // Zero insertions means that not even an empty top-level item is made for a tree that is not
    // shown.
    EXPECT_EQ(tree.InsertedCount(), 0u);

    panel.FillTree(tree, assemblies, &parts, TREE_CIRCUIT);
    EXPECT_EQ(tree.Selected(), 0u);
    EXPECT_EQ(tree.Visible(), 0u);
}

TEST_F(PanelTreeFillTest, ARefillNeverSelectsAnItemOfAnEarlierFill)
{
    panel.SetSelectedId(terminal);
    panel.FillTree(tree, assemblies, &parts, TREE_CIRCUIT);
    // Kept to compare with later: deleting the items does not reset what the recording tree
    // reports as selected, so a new selection would show as another value.
    const TreeItemId shown = tree.Selected();
    ASSERT_NE(shown, 0u);

    // The breaker's assembly is gone: the refill leaves out the breaker and the terminal below
    // it, whose node still names the item of the first fill.
    assemblies.erase(static_cast<std::uint16_t>(panel.GetComponent(breaker)->GetAssemblyID()));
    tree.DeleteAllItems();
    EXPECT_NO_THROW(panel.FillTree(tree, assemblies, &parts, TREE_CIRCUIT));
    EXPECT_EQ(tree.Outline(), "Circuiti [6/6] +\n");
    // Nothing was selected or scrolled to since the first fill.
    EXPECT_EQ(tree.Selected(), shown);
    EXPECT_EQ(tree.Visible(), shown);
}

class PanelNumberingTest : public PanelPagesTest {
protected:
    void SetUp() override
    {
        PanelPagesTest::SetUp();
        Kind(kCabinet, DEVTYPE_CABINET, {{"Prefix", "A"}});
        // Two breakers, each feeding terminals of the strips X1 and X2; the cabinet has no
        // circuit node and is named from the cabinet tree.
        first = Add(kBreaker);
        // The strips are mixed deliberately: X1 occurs below both breakers and X2 comes between
        // its terminals, so that counting per breaker or per run of equal names would give other
        // numbers.
        firstTerminals = {Terminal("X1", 2), Terminal("X1", 3)};
        second = Add(kBreaker);
        secondTerminals = {Terminal("X2", 6), Terminal("X1", 1)};
        for (int id : firstTerminals)
            MoveUnder(id, first);
        for (int id : secondTerminals)
            MoveUnder(id, second);
        cabinet = Add(kCabinet);
    }

    // Strip name and pole count are set on the component itself, so terminals of the same kind can
    // differ.
    int Terminal(const char* pszStrip, int nPoles)
    {
        const int id = Add(kEndTerminal);
        panel.SetComponentProperty(id, "TerminalName", pszStrip);
        panel.SetComponentProperty(id, "NumberOfPoles", std::to_string(nPoles));
        return id;
    }

    // A "-" stands for a property that the component does not have itself; GetProperty alone would
    // not tell that apart from a value coming from elsewhere.
    std::string Own(int nID, const std::string& strKey)
    {
        const CVoComponent* component = panel.GetComponent(nID);
        return component->HasOwnProperty(strKey) ? component->GetProperty(strKey) : "-";
    }

    int first = -1;
    int second = -1;
    int cabinet = -1;
    std::vector<int> firstTerminals;
    std::vector<int> secondTerminals;
};

TEST_F(PanelNumberingTest, NamesFollowTheTreesAndEachStripCountsOnePerPoleAcrossTheCircuitTree)
{
    // Has to be switched on before the update, which otherwise leaves names and terminal numbers
    // alone.
    SetSetting("GeneralAutomaticAnnotation", "On");
    // Numbers of an earlier run do not carry over.
    NextDeviceNumbers["Q"] = 40;
    panel.UpdateQuantitiesAndNumbering(assemblies);

    struct Row {
        const char* pszWhat;
        int nID;
        const char* pszName;
        const char* pszIDs[4];
    };
    // Strip X1 counts 1 and 2, then 3 to 5, and goes on with 6 below the second breaker; X2 starts
    // at 1 for itself. The device names follow the prefix instead: X1 to X4 in circuit order over
    // both strips. A terminal named "X2" may thus belong to strip X1.
    const Row rows[] = {
        {"first breaker", first, "Q1", {"-", "-", "-", "-"}},
        {"X1, 2 poles", firstTerminals[0], "X1", {"1", "2", "-", "-"}},
        {"X1, 3 poles", firstTerminals[1], "X2", {"3", "4", "5", "-"}},
        {"second breaker", second, "Q2", {"-", "-", "-", "-"}},
        {"X2, 6 poles", secondTerminals[0], "X3", {"1", "2", "3", "4"}},
        {"X1, 1 pole", secondTerminals[1], "X4", {"6", "-", "-", "-"}},
        {"cabinet", cabinet, "A1", {"-", "-", "-", "-"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(panel.GetComponent(row.nID)->GetDeviceName(), row.pszName) << row.pszWhat;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Own(row.nID, "TerminalID" + std::to_string(k + 1)), row.pszIDs[k]) << row.pszWhat;
    }
    // Six poles still give no more than four terminal numbers.
    EXPECT_FALSE(panel.GetComponent(secondTerminals[0])->HasOwnProperty("TerminalID5"));
}

TEST_F(PanelNumberingTest, EveryComponentIsCountedIntoItsAssemblyOfTheGivenMap)
{
    for (const char* annotation : {"On", "Off"}) {
        SetSetting("GeneralAutomaticAnnotation", annotation);
        // Reset before each pass; otherwise the counts of the "On" pass would still be there and
        // an "Off" pass that counts nothing would succeed.
        for (auto& [id, assembly] : assemblies)
            assembly->SetQuantity(0);
        panel.UpdateQuantitiesAndNumbering(assemblies);

        // The expected counts come from the components themselves, through the assembly each of
        // them points to, so the test does not repeat the numbering's own walk over the trees.
        std::map<const CVoAssembly*, int> expected;
        for (const auto& [id, component] : panel.GetComponents())
            ++expected[component->GetAssembly()];
        int total = 0;
        for (const auto& [assembly, count] : expected) {
            EXPECT_EQ(assembly->GetQuantity(), count) << annotation;
            total += assembly->GetQuantity();
        }
        // Two breakers, four terminals and one cabinet make seven. The sum guards against an
        // expected list that is too short.
        EXPECT_EQ(total, 7) << annotation;
    }
}

TEST_F(PanelNumberingTest, WithoutAutomaticAnnotationNamesAndTerminalsStayAsTheyAre)
{
    SetSetting("GeneralAutomaticAnnotation", "Off");
    // A name given by hand, to be compared with the second breaker, which keeps the placeholder
    // "Q?".
    panel.SetComponentProperty(first, "DeviceName", "Q7");
    panel.UpdateQuantitiesAndNumbering(assemblies);

    EXPECT_EQ(panel.GetComponent(first)->GetDeviceName(), "Q7");
    EXPECT_EQ(panel.GetComponent(second)->GetDeviceName(), "Q?");
    EXPECT_EQ(panel.GetComponent(cabinet)->GetDeviceName(), "A?");
    for (int id : {firstTerminals[0], firstTerminals[1], secondTerminals[0], secondTerminals[1]})
        EXPECT_EQ(Own(id, "TerminalID1"), "-");
}

// The property-grid defines of a circuit page, most important first.
const CStringArray kDefinePool = {"DeviceName", "Description", "RatedCurrent", "NumberOfPoles",
                                  "CableType",  "SizeOfCores", "CableLength",  "Power",
                                  "Current",    "Voltage",     "PhaseNumber",  "CosinePi"};

// The count may not exceed the twelve entries of the pool, as the end iterator is computed without
// a check.
CStringArray FirstDefines(std::size_t count)
{
    return CStringArray(kDefinePool.begin(), kDefinePool.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST_F(PanelPagesTest, EachRowLabelSitsOnARowOfTheFrameForAnyNumberOfDefines)
{
    // The numbers lie on and around the two limits: 4 and 5 for the band with symbol labels, 8 and
    // 10 for the band without, with none at all and the whole pool as extremes.
    for (const std::size_t defines : {0u, 1u, 4u, 5u, 8u, 10u, 12u}) {
        for (const bool symbolLabels : {false, true}) {
            const std::string what = std::to_string(defines) + " defines" + (symbolLabels ? " with symbol labels" : "");
            // The list and the setting must be in place before the page is added, because the
            // labels and the frame are made at that moment. The override ends with each round.
            ScopedOverride<CStringArray> list(PropertyGridDefines, FirstDefines(defines));
            SetSetting("GeneralIncludeSymbolLabels", symbolLabels ? "On" : "Off");
            // A new panel per round, so that the page looked at is always a first page drawn with
            // the settings of this round.
            CVoPanel fresh;
            const CVoPaper& page = *fresh.AddCircuitPage();

            // The band keeps the last defines: four with symbol labels, at most eight without.
            const std::size_t shown = std::min<std::size_t>(defines, symbolLabels ? 4 : 8);
            const std::vector<const CVoDataText*> texts = PageTexts(page);
            ASSERT_EQ(texts.size(), shown) << what;
            std::vector<int> lines = LabelRowLines(page);
            // Ascending heights make lines[0] the lower edge of the band, and lines[k] and lines[k
            // + 1] the borders of row k counted from below.
            std::sort(lines.begin(), lines.end());
            // With no defines a single line at 40 mm is still expected, where the band would
            // begin.
            ASSERT_EQ(lines.size(), shown + 1) << what;
            EXPECT_NEAR(lines.front(), 40 * kMm, kFitTolerance) << what;
            // The band ends below the earth bus at 106 mm and the diagram's last level at 96 mm.
            EXPECT_LE(lines.back(), 96 * kMm + kFitTolerance) << what;

            for (std::size_t j = 0; j < shown; ++j) {
                const CVoDataText& text = *texts[j];
                // The first defines are the ones left out: with twelve defines and eight rows the
                // labels start at entry 4, "CableType", and with symbol labels at entry 8,
                // "Current".
                EXPECT_EQ(text.GetValue(), GetPropertyDisplayName(kDefinePool[defines - shown + j])) << what;
                // Top to bottom, each midway between two lines of the frame.
                const std::size_t row = shown - 1 - j;
                // Twice the label's height is compared with the sum of the two lines, which avoids
                // rounding from halving; the tolerance is doubled to match.
                EXPECT_NEAR(text.GetReference().y * 2, lines[row] + lines[row + 1], 2 * kFitTolerance)
                    << what << ", label " << j;
                EXPECT_EQ(text.GetReference().x, 62500) << what;
                EXPECT_EQ(text.GetHeight(), CircuitTextHeight) << what;
                EXPECT_EQ(text.GetHorizontal(), HALIGN_CENTER) << what;
                EXPECT_EQ(text.GetVertical(), VALIGN_MIDDLE) << what;
            }
        }
    }
}

TEST_F(PanelPagesTest, EightDefinesFillTheBandFromTheTopDown)
{
    // Eight rows share the 56 mm between 40 and 96 mm, 7 mm each. The first centre is 96 - 3.5 =
    // 92.5 mm and the last 92.5 - 49 = 43.5 mm, that is 3.5 mm above the lower edge.
    ScopedOverride<CStringArray> list(PropertyGridDefines, FirstDefines(8));
    const std::vector<const CVoDataText*> texts = PageTexts(*panel.AddCircuitPage());
    ASSERT_EQ(texts.size(), 8u);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i]->GetReference(), CPoint(62500, 92500 - static_cast<int>(i) * 7000)) << i;
}

TEST_F(PanelPagesTest, CircuitPagesAreNumberedNamedAndSizedAndOnlyTheFirstTakesTheSupply)
{
    // Registered before the first page is added, since adding that page is what places the supply
    // symbol.
    auto symbol = std::make_unique<CVoDataCollection>();
    symbol->AddData(Line(0, 25, 0, 0));
    SymbolMap["refroot"] = std::move(symbol);
    // The page label is taken from this name when a page is added, so it has to be set first.
    panel.SetProperty("PanelName", "QG");

    const CVoPaper* first = panel.AddCircuitPage();
    const CVoPaper* second = panel.AddCircuitPage();
    for (const CVoPaper* page : {first, second}) {
        EXPECT_EQ(page->GetPageSize(), CSize(475 * kMm, 338 * kMm));
        EXPECT_EQ(page->GetProperty("PageDescriptionID"), "Schema del circuito");
        EXPECT_EQ(page->GetProperty("PageLabelID"), "QG");
        EXPECT_NE(FindTitleBlock(*page), nullptr);
    }
    EXPECT_EQ(first->GetPageID(), 1);
    EXPECT_EQ(second->GetPageID(), 2);

    // Collects the cross-reference objects of a page, so that both their number and their place
    // can be checked.
    auto references = [](const CVoPaper& page) {
        std::vector<const CVoDataCollection*> found;
        for (const auto& object : page.GetObjects())
            if (object->GetDataID() == DATAID_CROSS_REFERENCE)
                found.push_back(object.get());
        return found;
    };
    ASSERT_EQ(references(*first).size(), 1u);
    // The supply comes in at the first cell of the circuit grid, on the first page only; a second
    // one would show the panel as fed twice.
    EXPECT_EQ(references(*first)[0]->GetReferencePoint(), CircuitCellCentre(0, 0));
    EXPECT_EQ(references(*first)[0]->GetIndex(), 0);
    EXPECT_TRUE(references(*second).empty());
}

TEST_F(PanelPagesTest, CabinetPagesAreNumberedAndSnapAtTenMillimetres)
{
    const CVoPaper* first = panel.AddCabinetPage();
    const CVoPaper* second = panel.AddCabinetPage();
    EXPECT_EQ(first->GetPageID(), 1);
    // The numbers count cabinet pages only, starting from 1.
    EXPECT_EQ(second->GetPageID(), 2);
    EXPECT_EQ(second->GetSnapSize(), 10 * kMm);
    // A new cabinet page starts empty, without the title block that a circuit page receives at
    // once; the drawing and its frame are added later.
    EXPECT_EQ(first->GetObjectCount(), 0u);
    EXPECT_EQ(panel.GetCircuitPages().size(), 0u);
}

TEST_F(PanelPagesTest, RenumberingCountsEachKindAndResolvesEveryPageAgainstThePanel)
{
    panel.SetProperty("PanelName", "QG");
    for (int i = 0; i < 2; ++i)
        panel.AddCircuitPage();
    for (int i = 0; i < 3; ++i)
        panel.AddCabinetPage();
    panel.GetDocumentPages().push_back(std::make_unique<CVoPaper>());

    // Pages numbered out of turn, as after deleting one.
    panel.GetPage(1, TREE_CIRCUIT)->SetPageID(7);
    panel.GetPage(2, TREE_CABINET)->SetPageID(0);
    // The loop relies on GetPage giving null just past the last page, so it needs no page count.
    for (TreeType tree : {TREE_CIRCUIT, TREE_CABINET})
        for (int i = 0; panel.GetPage(i, tree) != nullptr; ++i)
            panel.GetPage(i, tree)->AddData(Text("[ProjectName] [PanelName] [PageID]/[NumberOfPagesID]", 10, 10, 3));
    CVoPaper& document = *panel.GetDocumentPages().front();
    document.AddData(Text("[PanelName]", 10, 10, 3));

    // The stack stores only the address of this map, so the map has to stay alive until the
    // renumbering is done.
    const PropertyMap projectProperties{{"ProjectName", "Scuola"}};
    PropertyMapArray stack{&projectProperties};
    panel.RenumberPages(stack);
    // Whatever levels the renumbering adds for panel and page must be taken off again, so the
    // caller gets the stack back with its single entry.
    EXPECT_EQ(stack.size(), 1u);

    // Reads the text added last to the page. The downcast holds because nothing was added after
    // it.
    auto last = [](const CVoPaper& page) { return static_cast<const CVoDataText&>(*page.GetData().back()).GetValue(); };
    // The wrong IDs 7 and 0 are replaced by the position in the array, and the totals are
    // separate: 2 for circuit pages, 3 for cabinet pages.
    EXPECT_EQ(last(*panel.GetPage(0, TREE_CIRCUIT)), "Scuola QG 1/2");
    EXPECT_EQ(last(*panel.GetPage(1, TREE_CIRCUIT)), "Scuola QG 2/2");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(last(*panel.GetPage(i, TREE_CABINET)), "Scuola QG " + std::to_string(i + 1) + "/3");
    // Document pages are resolved against the panel as well.
    EXPECT_EQ(last(document), "QG");
}

// The circuit pages hold their frame once: from the second page on, a page's title block is the
// frame's shared groups around its own page number, each page still shows and exports its own
// number, and a change of one page's title block reaches no other page.
TEST_F(PanelPagesTest, CircuitPagesHoldTheirFrameOnceAndTheirNumberAlone)
{
    panel.SetProperty("PanelName", "QG");
    for (int i = 0; i < 4; ++i)
        panel.AddCircuitPage();
    const PropertyMap projectProperties{{"ProjectName", "Scuola"}, {"Date", "18/09/2024"}};
    PropertyMapArray stack{&projectProperties};
    // The blocks are compared after this step, when their texts have real values and their page
    // numbers differ.
    panel.RenumberPages(stack);

    const auto block = [this](int i) { return FindTitleBlock(*panel.GetPage(i, TREE_CIRCUIT)); };
    // Gathers the texts in all groups of the block, in order, so two blocks can be compared by
    // what they show regardless of how they are stored.
    const auto shown = [](const CVoDataCollection& b) {
        std::vector<std::string> texts;
        for (const CVoData* data : b.Members())
            if (const auto* text = dynamic_cast<const CVoDataText*>(data))
                texts.push_back(text->GetValue());
        return texts;
    };
    // Writes the page to a file of its own and reads the bytes back, so that the comparison covers
    // the complete export and not just the texts.
    const auto exported = [this](int i) {
        const fs::path path = fs::path(PLANTORA_TEST_OUTPUT) / ("circuit-page-" + std::to_string(i) + ".xml");
        panel.GetPage(i, TREE_CIRCUIT)->WriteXml(path, false);
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::vector<std::string> firstShown = shown(*block(0));
    const std::string firstExport = exported(0);
    // Turns what the first page shows into what page i must show: ": 1 di 4" becomes ": 3 di 4"
    // for i = 2. Only the first occurrence is replaced, and a text without it comes back
    // unchanged.
    const auto numbered = [](std::string text, int i) {
        const std::string one = ": 1 di 4";
        const std::size_t at = text.find(one);
        return at == std::string::npos ? text : text.replace(at, one.size(), ": " + std::to_string(i + 1) + " di 4");
    };
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The middle entry holds the page's own number; the entries on either side are the shared
        // groups, compared by address because equal content would not prove sharing.
        ASSERT_EQ(block(i)->GetCount(), 3u);
        EXPECT_EQ(block(i)->GetData()[0].get(), block(1)->GetData()[0].get());
        EXPECT_EQ(block(i)->GetData()[2].get(), block(1)->GetData()[2].get());
        std::vector<std::string> expected;
        for (const std::string& text : firstShown)
            expected.push_back(numbered(text, i));
        EXPECT_EQ(shown(*block(i)), expected);
        // Makes sure that the page number was found among the texts. If it were not, the expected
        // list would equal the first page's and the comparison above would prove nothing.
        EXPECT_NE(expected, firstShown);
        EXPECT_EQ(exported(i), numbered(firstExport, i));
    }

    CVoPaper& third = *panel.GetPage(2, TREE_CIRCUIT);
    // Taken before the change, as the reference for both the moved block and the one that must
    // stay.
    const CRect fourthBounds = block(3)->GetBoundingRect();
    // The helper returns a const pointer, but the page and its block are not const, so the cast
    // may be used to change the block. Its shared groups have to be separated from the other
    // pages' before they move.
    const_cast<CVoDataCollection*>(block(2))->Offset(1000, 0);
    EXPECT_EQ(block(2)->GetBoundingRect().left, fourthBounds.left + 1000);
    EXPECT_EQ(block(3)->GetBoundingRect(), fourthBounds);
    // The pages that were not changed go on sharing the same group after the third one has gone
    // its own way.
    EXPECT_EQ(block(3)->GetData()[0].get(), block(1)->GetData()[0].get());
    EXPECT_EQ(shown(*block(3)).size(), firstShown.size());
    EXPECT_EQ(third.GetPageID(), 3);
}

// A filled black polygon through the given points in millimetres, drawn on top of a line's end.
std::unique_ptr<CVoDataPolygon> Arrowhead(std::vector<std::pair<double, double>> points)
{
    auto arrow = std::make_unique<CVoDataPolygon>();
    for (const auto& [x, y] : points)
        arrow->AddVertex(static_cast<int>(x * kMm), static_cast<int>(y * kMm));
    arrow->SetFilled(true);
    arrow->SetBrushColor(RGB(0, 0, 0));
    arrow->SetPenWidth(250);
    return arrow;
}

// Takes left, bottom, right, top and passes top before bottom, as CreateRectangle expects. The pen
// width is in drawing units.
std::unique_ptr<CVoDataPolygon> Rectangle(double l, double b, double r, double t, int nWidth = 500)
{
    return CVoDataPolygon::CreateRectangle(static_cast<int>(l * kMm), static_cast<int>(t * kMm),
                                           static_cast<int>(r * kMm), static_cast<int>(b * kMm), false, RGB(0, 0, 0),
                                           RGB(0, 0, 0), nWidth);
}

// Gives the pages fixed title block data, a template folder from the fixtures and a logo written
// for the test, so the rendered images depend on nothing of the machine's own setup.
class PanelPageGoldenTest : public PanelPagesTest {
protected:
    void SetUp() override
    {
        PanelPagesTest::SetUp();
        // Each test's own folder: the tests run side by side, and each writes the logo anew.
        m_folder = FreshTestFolder("panel-pages");
        // Held in optionals because the paths are known only now; the old folders come back when
        // the fixture is destroyed, which is after TearDown.
        m_applicationFolder.emplace(ApplicationFolder, (fs::path(PLANTORA_FIXTURES) / "titleblocks" / "app").string());
        m_metaFileFolder.emplace(CVoDataMetaFile::MetaFileFolder, m_folder.string());
        // The logo must be on disk before a page is drawn. An ASSERT, since without it each image
        // would differ for a reason unrelated to the page.
        ASSERT_TRUE(WriteFirmLogo((m_folder / "Logo.emf").string()));
        // Replaces the whole map, so settings left from the base setup do not influence the image.
        // The tests put this map on the stack when renumbering.
        properties = {
            {"ProjectName", "Scuola primaria G. Verdi - ampliamento"},
            {"CustomerName", "Comune di Pavia"},
            {"DesignerContact", "p.i. Luca Bianchi"},
            {"Date", "18/09/2024"},
            {"Revision", "A"},
            {"ProjectNumber", "2024-017"},
        };
        panel.SetProperty("PanelName", "QG - Quadro generale");
    }

    fs::path m_folder;
    std::optional<ScopedOverride<std::string>> m_applicationFolder;
    std::optional<ScopedOverride<std::string>> m_metaFileFolder;
};

// The first sheet of a panel's circuit diagram before its devices are drawn: the frame with the
// column band, the earth bus and the eight label rows, the supply coming in at the first column
// and the continuation to the next sheet at the last.
TEST_F(PanelPageGoldenTest, CircuitDiagramFrameWithLabelRowsAndCrossReferencesMatchesItsGoldenImage)
{
    ScopedOverride<CStringArray> list(PropertyGridDefines, FirstDefines(8));

    // Drawn around the origin, which comes to lie on the reference point at which the page places
    // the symbol.
    auto supply = std::make_unique<CVoDataCollection>();
    supply->AddData(Line(-12, 12, 12, 12, 700));
    supply->AddData(Line(0, 12, 0, -25));
    supply->AddData(Arrowhead({{-2, 7}, {2, 7}, {0, 2}}));
    supply->AddData(Text("Rete 400 V 3F+N", 0, 17, 3));
    SymbolMap["refroot"] = std::move(supply);
    auto next = std::make_unique<CVoDataCollection>();
    next->AddData(Line(-25, 0, 20, 0));
    next->AddData(Arrowhead({{18, 2}, {18, -2}, {23, 0}}));
    // The page number in the continuation stays a placeholder until the renumbering below fills it
    // in.
    next->AddData(Text("[RefPageID]", 10, 4, 3));
    SymbolMap["ref0"] = std::move(next);

    // Both symbols and the list of defines have to be ready by now: the page takes the supply
    // symbol and the row labels as it is created.
    CVoPaper* page = panel.AddCircuitPage();
    panel.AddCrossReferenceSymbol(*page, 0.0f, 6, 0, 2);
    PropertyMapArray stack{&properties};
    panel.RenumberPages(stack);

    ExpectMatchesGolden(render_sheet::RenderImage(*page, 1400, 1000), "page-circuit-diagram-frame", "model");
}

// A cabinet drawing as the layout leaves it: the front of a wall cabinet with two plates of DIN
// openings, fitted into a plain frame.
TEST_F(PanelPageGoldenTest, CabinetDrawingFrameMatchesItsGoldenImage)
{
    CVoPaper* page = panel.AddCabinetPage();
    auto cabinet = std::make_unique<CVoDataCollection>();
    // Marks the group as a placed device, the way a layout would leave it, instead of loose lines
    // on the page.
    cabinet->SetDataID(DATAID_SYMBOL_INSTANCE);
    cabinet->AddData(Rectangle(0, 0, 360, 560, 700));
    cabinet->AddData(Rectangle(20, 20, 340, 540));
    // Two plates 230 mm high, from 40 to 270 and from 290 to 520 mm, both within the inner
    // rectangle that runs from 20 to 540 mm.
    for (double bottom : {40.0, 290.0}) {
        cabinet->AddData(Rectangle(30, bottom, 330, bottom + 230, 350));
        for (double offset : {50.0, 130.0}) {
            // Offsets count down from the plate's upper edge to the middle of the opening: for the
            // lower plate 270 - 50 = 220 and 270 - 130 = 140, each opening reaching 22.5 mm to
            // either side.
            const double y = bottom + 230 - offset;
            cabinet->AddData(Rectangle(60, y - 22.5, 300, y + 22.5, 350));
        }
    }
    cabinet->AddData(Text("A1", 180, -15, 12));
    page->AddObject(std::move(cabinet));
    // Comes after the drawing was added, since the page is fitted to what it contains.
    FitToContent(*page);
    // A cabinet page gets its label and description here, before the renumbering that resolves the
    // page's texts.
    page->SetProperty("PageLabelID", panel.GetProperty("PanelName"));
    page->SetProperty("PageDescriptionID", "Fronte quadro");
    PropertyMapArray stack{&properties};
    panel.RenumberPages(stack);

    ExpectMatchesGolden(render_sheet::RenderImage(*page, 1000, 1000), "page-cabinet-drawing-frame", "model");
}

}  // namespace
