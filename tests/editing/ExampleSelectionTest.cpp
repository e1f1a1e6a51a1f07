/*
 * Exercises what a project does with a set of selected objects: toggling, filtering, grouping,
 * colouring, deleting, selecting by output and replacing parts. A selection consists of the id
 * list in m_arrSelection and a selected id per tree, which holds ID_MULTIPLE_SELECTION while the
 * list counts. Tests pick their objects from the example by type and page instead of by fixed ids,
 * set both halves of the selection, run one operation and then check objects, selection and
 * recorded prompts.
 */
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CatalogAssemblies.h"
#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/SelectionFilterCases.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Archive.h"
#include "resources/StringTable.h"
#include "support/ObjectRecord.h"
#include "support/OpenedExampleTest.h"
#include "support/PanelComponents.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands for an id that no object has; the tests use it to see how stale or unknown ids are
// treated.
constexpr int kAbsent = 60000;
constexpr COLORREF kRed = RGB(200, 0, 0);

// The selection set on the bundled example flat: two installation pages, the panel with its
// circuits, wiring devices, lamps, cables, rooms and their labels.
class ExampleSelectionTest : public OpenedExampleTest {
protected:
    ExampleSelectionTest() : OpenedExampleTest("example-selection") {}

    // Gives null for an id that is no longer in the project, which the deletion test relies on.
    CVoComponent* Object(int nID) { return Project().GetObject(nID, TREE_INSTALLATION); }
    CVoPaper& Page(int nPage) { return *Project().GetInstallationPage(nPage); }
    CVoPanel& Panel() { return *Project().GetActivePanel(); }

    // The installation objects drawn on the page, in ID order, of the type (any type for -1) and
    // when asked only those that may join a group.
    std::vector<int> Drawn(int nPage, int nType = -1, bool bGroupable = false)
    {
        std::vector<int> ids;
        for (const auto& [id, object] : Project().m_mapInstallationObjects) {
            // A negative type switches the type filter off. The page lookup comes last and drops
            // objects that are drawn only on another page.
            if ((nType < 0 || object->GetDeviceType() == nType) && (!bGroupable || object->IsGroupable()) &&
                Page(nPage).FindSymbolInstance(id) != nullptr)
                ids.push_back(id);
        }
        return ids;
    }

    // The panel's components of the type, in ID order.
    std::vector<int> PanelParts(DeviceType nType) { return ComponentIdsOfType(Panel(), nType); }

    // A catalog part placed on the first page, as the Add tool places it.
    int Place(const char* pszPartnumber, int x, int y)
    {
        const int assembly = CreateAssemblyFromCatalog(pszPartnumber, {}, Project());
        // EXPECT is used instead of ASSERT because GoogleTest's fatal assertions need a function
        // returning void, and this one returns the id.
        EXPECT_GE(assembly, 0) << pszPartnumber;
        // AddInstallationObject is given no page, so the first page is made the current one
        // beforehand.
        Project().m_nCurrentInstallationPage = 0;
        const CVoNode* node = Project().AddInstallationObject(assembly, -1);
        EXPECT_NE(node, nullptr) << pszPartnumber;
        if (node == nullptr)
            return -1;
        // The coordinates come in millimetres, are scaled to drawing units and are handed over as
        // text, since the position is applied as a property.
        Project().ApplyComponentProperty(Object(node->GetID()), "Position",
                                         FormatPointMm(x * UnitsPerMm, y * UnitsPerMm), TREE_INSTALLATION);
        return node->GetID();
    }

    // The colours of the pens and brushes of the object's symbol that are not white.
    std::set<COLORREF> ColoursOf(int nID)
    {
        std::set<COLORREF> colours;
        const CVoDataCollection* symbol = Project().FindObjectGraphics(0, TREE_INSTALLATION, nID);
        // A missing symbol and one drawn only in white both give the empty set, so an empty result
        // does not tell the two apart.
        if (symbol == nullptr)
            return colours;
        for (const auto& data : symbol->GetData()) {
            if (data->GetPenColor() != RGB(255, 255, 255))
                colours.insert(data->GetPenColor());
        }
        return colours;
    }

    void SelectAll(std::vector<std::int32_t> ids)
    {
        // The list and the marker belong together: the operations under test are run with both
        // set.
        Project().m_arrSelection = std::move(ids);
        Project().m_nSelectedInstallationId = ID_MULTIPLE_SELECTION;
    }

    Bytes Store()
    {
        // The whole document is serialized to memory, so two calls can be compared to show that
        // nothing stored has changed.
        return StoreBytes([this](Archive& ar) { m_pDocument->Serialize(ar); });
    }
};

TEST_F(ExampleSelectionTest, TogglingAnyObjectTwiceLeavesTheSelectionAsItWas)
{
    ASSERT_TRUE(opened);
    struct Case {
        const char* name;
        int id;
        TreeType tree;
        bool exists;
    };
    // The consumer is the last one on its page while the starting selection holds the first, so
    // the first toggle adds it instead of removing it. The last case uses an id that does exist,
    // but in a tree where it is not expected to be found.
    const std::vector<Case> cases = {
        {"Consumer", Drawn(0, DEVTYPE_CONSUMER).back(), TREE_INSTALLATION, true},
        {"Panel", Drawn(0, DEVTYPE_PANEL).front(), TREE_INSTALLATION, true},
        {"Cable", Drawn(1, DEVTYPE_CABLE).front(), TREE_INSTALLATION, true},
        {"Room", Drawn(1, DEVTYPE_ROOM).front(), TREE_INSTALLATION, true},
        {"Breaker", PanelParts(DEVTYPE_CIRCUIT_BREAKER).front(), TREE_CIRCUIT, true},
        {"Cabinet", PanelParts(DEVTYPE_CABINET).front(), TREE_CABINET, true},
        {"Absent", kAbsent, TREE_INSTALLATION, false},
        {"NoSuchTree", Drawn(0, DEVTYPE_CONSUMER).back(), TREE_PROJECT, false},
    };
    const std::vector<std::int32_t> start = {Drawn(0, DEVTYPE_CONSUMER).front(), Drawn(1, DEVTYPE_CONSUMER).front()};
    for (const Case& c : cases) {
        // Each case starts from the same list, so a failure in one does not carry over to the
        // next.
        Project().m_arrSelection = start;
        Project().ToggleSelected(c.id, c.tree);
        // Starting from two ids, an existing object gives three and then two again; an absent one
        // leaves two both times.
        EXPECT_EQ(Project().GetSelectionCount(), static_cast<int>(start.size()) + (c.exists ? 1 : 0)) << c.name;
        Project().ToggleSelected(c.id, c.tree);
        EXPECT_EQ(Project().m_arrSelection, start) << c.name;
        EXPECT_EQ(Project().GetFirstSelectedId(), start.front()) << c.name;
    }
}

TEST_F(ExampleSelectionTest, FilteringDownToOneObjectMakesItTheSelection)
{
    ASSERT_TRUE(opened);
    const std::vector<int> consumers = Drawn(0, DEVTYPE_CONSUMER);
    const int breaker = PanelParts(DEVTYPE_CIRCUIT_BREAKER).front();
    const int output = PanelParts(DEVTYPE_OUTPUT).front();
    const int cabinet = PanelParts(DEVTYPE_CABINET).front();
    // Each row gives the ids to filter, the tree, the list expected to remain and the selected id
    // expected. A single survivor leaves the list empty and becomes the selected id, two keep the
    // list and the marker, and none gives ID_NONE. The output is dropped in both panel trees:
    // {output, breaker} ends as the breaker although the output is listed first.
    ExpectFilteredSelections(Project(),
                             {
                                 {"ConsumerAndAbsent", {kAbsent, consumers[0]}, TREE_INSTALLATION, {}, consumers[0]},
                                 {"TwoConsumers",
                                  {consumers[0], kAbsent, consumers[1]},
                                  TREE_INSTALLATION,
                                  {consumers[0], consumers[1]},
                                  ID_MULTIPLE_SELECTION},
                                 {"NothingLeft", {kAbsent}, TREE_INSTALLATION, {}, ID_NONE},
                                 {"BreakerAndOutput", {output, breaker}, TREE_CIRCUIT, {}, breaker},
                                 {"CabinetAndOutput", {cabinet, output}, TREE_CABINET, {}, cabinet},
                             });
}

TEST_F(ExampleSelectionTest, GroupingAcrossPagesIsRefusedWithItsMessageAndChangesNothing)
{
    ASSERT_TRUE(opened);
    const std::vector<int> day = Drawn(0, DEVTYPE_CONSUMER, true);
    const std::vector<int> night = Drawn(1, DEVTYPE_CONSUMER, true);
    // Two objects from one page and one from the other are needed, so that the set is mixed but
    // would otherwise be large enough to group.
    ASSERT_GE(day.size(), 2u);
    ASSERT_FALSE(night.empty());
    Project().m_nCurrentInstallationPage = 0;
    // A store forgets the selection, so the bytes are taken first.
    const Bytes before = Store();
    SelectAll({day[0], day[1], night[0]});
    // Every one of them could join a group: only the pages stand in the way.
    ASSERT_TRUE(Project().CanGroupSelection());
    EXPECT_FALSE(Project().GroupSelection());
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_GROUP_NOT_ON_ONE_PAGE)}));
    // The selection is checked before the document is stored again, because storing would clear
    // it.
    EXPECT_EQ(Project().m_arrSelection, (std::vector<std::int32_t>{day[0], day[1], night[0]}));
    EXPECT_EQ(Project().m_nSelectedInstallationId, ID_MULTIPLE_SELECTION);
    EXPECT_EQ(Store(), before);
}

TEST_F(ExampleSelectionTest, TheColourResetKeepsChannelsWallDuctsAndPanels)
{
    ASSERT_TRUE(opened);
    // Both parts are placed before the list of drawn objects is taken, so they are coloured red
    // together with the rest.
    Place("CV-CN6040", 2000, 2000);
    Place("CV-PM050", 2500, 2000);
    const std::vector<int> drawn = Drawn(0);
    SelectAll({drawn.begin(), drawn.end()});
    Project().SetSelectionColor(TREE_INSTALLATION, kRed);
    // Colouring ends the selection, so the reset below runs without one.
    EXPECT_EQ(Project().m_nSelectedInstallationId, ID_NONE);
    for (const int id : drawn) {
        // Symbols that have no pen other than white are skipped, as they offer no colour to
        // compare.
        if (!ColoursOf(id).empty()) {
            EXPECT_EQ(ColoursOf(id), std::set<COLORREF>{kRed}) << id;
        }
    }

    Project().ResetColors(TREE_INSTALLATION);
    // The reset asks for confirmation first, and the recorded prompt must be exactly that one
    // question.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ASK_RESET_COLORS)}));
    // Pairs a device type with its colour after the reset. Those expected to stay red are the ones
    // the reset passes over; the others return to the default of their type.
    const std::vector<std::pair<DeviceType, COLORREF>> cases = {
        {DEVTYPE_CONSUMER, RGB(0, 0, 0)},   {DEVTYPE_CABLE, CablePenColor}, {DEVTYPE_ROOM, RoomPenColor},
        {DEVTYPE_GRAPHIC, GraphicColor},    {DEVTYPE_PANEL, kRed},          {DEVTYPE_CHANNEL_HORIZONTAL, kRed},
        {DEVTYPE_BUILDING_WALL_DUCT, kRed},
    };
    for (const auto& [type, colour] : cases) {
        const std::vector<int> ids = Drawn(0, type);
        // Without this check a type that is not on the page would pass unnoticed, since the loop
        // below would have nothing to compare.
        EXPECT_FALSE(ids.empty()) << DeviceTypeToName(type);
        for (const int id : ids)
            EXPECT_EQ(ColoursOf(id), std::set<COLORREF>{colour}) << DeviceTypeToName(type) << " " << id;
    }
}

TEST_F(ExampleSelectionTest, DeletingTheSelectionLooksUpEachIdAgainAndKeepsThePanel)
{
    ASSERT_TRUE(opened);
    // A consumer first, then its own cable, which goes with it.
    int consumer = -1;
    int cable = -1;
    for (const int id : Drawn(1, DEVTYPE_CONSUMER)) {
        for (const auto& child : Project().m_nodeInstallationTree.FindNode(id)->GetChildren()) {
            // The test on the cable id keeps the first pair found; later consumers with a cable no
            // longer change it.
            if (cable < 0 && Object(child->GetID()) != nullptr &&
                Object(child->GetID())->GetDeviceType() == DEVTYPE_CABLE) {
                consumer = id;
                cable = child->GetID();
            }
        }
    }
    ASSERT_GE(cable, 0);
    const int panel = Drawn(0, DEVTYPE_PANEL).front();
    // The order matters. Deleting the consumer also removes its cable, so the cable's id is
    // already stale when its turn comes, and the last id never existed. The panel sits between
    // them and is refused with a message, which must not stop the rest.
    SelectAll({consumer, cable, panel, kAbsent});
    Project().DeleteSelection(TREE_INSTALLATION);
    EXPECT_EQ(Object(consumer), nullptr);
    EXPECT_EQ(Object(cable), nullptr);
    EXPECT_NE(Object(panel), nullptr);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_DELETE_PANELS_IN_SELECTION)}));
    EXPECT_EQ(Project().m_nSelectedInstallationId, ID_NONE);

    // In the circuit tree a breaker takes its output along.
    const int breaker = PanelParts(DEVTYPE_CIRCUIT_BREAKER).back();
    // The output is the first child of the breaker in the circuit tree. Its id has to be read now,
    // while the breaker still exists.
    const int output = Panel().FindCircuitNode(breaker)->GetChild(0)->GetID();
    Project().m_arrSelection = {breaker, output};
    // The circuit tree has a selected id of its own, so the marker is set through SetSelectedId
    // with that tree and not through the installation field.
    Project().SetSelectedId(ID_MULTIPLE_SELECTION, TREE_CIRCUIT);
    Project().DeleteSelection(TREE_CIRCUIT);
    EXPECT_EQ(Panel().GetComponent(breaker), nullptr);
    EXPECT_EQ(Panel().GetComponent(output), nullptr);
    EXPECT_EQ(Project().GetSelectedId(TREE_CIRCUIT), ID_NONE);
}

TEST_F(ExampleSelectionTest, SelectingByOutputTakesWhatHangsOnItAndNoMore)
{
    ASSERT_TRUE(opened);
    const CVoNode* panel = Project().m_nodeInstallationTree.FindNode(Drawn(0, DEVTYPE_PANEL).front());
    // The output is taken from the panel's first child, so at least one branch is certain to hang
    // on it.
    const int output = Object(panel->GetChild(0)->GetID())->GetOutputLinkID();
    std::set<int> expected;
    for (const auto& child : panel->GetChildren()) {
        // Only direct children of the panel are tested for their output. A matching child then
        // contributes the ids of its branch, whatever output link the objects further down have.
        if (Object(child->GetID()) == nullptr || Object(child->GetID())->GetOutputLinkID() != output)
            continue;
        std::vector<int> ids;
        child->CollectIds(ids);
        expected.insert(ids.begin(), ids.end());
    }
    // More than one id is required, so that the multiple selection expected below is a real one.
    ASSERT_GT(expected.size(), 1u);
    Project().SelectObjectsOfOutput(0, output);
    // The set comparison ignores order but also hides duplicates; the count after it catches
    // those. A list 5, 6, 6 would equal the set {5, 6} yet count three.
    EXPECT_EQ(std::set<int>(Project().m_arrSelection.begin(), Project().m_arrSelection.end()), expected);
    EXPECT_EQ(Project().GetSelectionCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(Project().m_nSelectedInstallationId, ID_MULTIPLE_SELECTION);

    // An output that nothing hangs on empties the list, but the marker stays at multiple selection
    // instead of changing to ID_NONE.
    Project().SelectObjectsOfOutput(0, -7);
    EXPECT_EQ(Project().GetSelectionCount(), 0);
    EXPECT_EQ(Project().m_nSelectedInstallationId, ID_MULTIPLE_SELECTION);
}

TEST_F(ExampleSelectionTest, CommonValuesAndTheReplacementOfTheSelectedParts)
{
    ASSERT_TRUE(opened);
    const std::vector<int> consumers = Drawn(0, DEVTYPE_CONSUMER);
    std::vector<int> alike;
    int other = -1;
    // The first consumer lands in the list of like parts itself, so one more with the same
    // assembly is enough. The other one must differ in description as well as in assembly, or the
    // second case below could not expect an empty common description.
    for (const int id : consumers) {
        if (Object(id)->GetAssemblyID() == Object(consumers[0])->GetAssemblyID())
            alike.push_back(id);
        else if (other < 0 && Object(id)->GetDescription() != Object(consumers[0])->GetDescription())
            other = id;
    }
    ASSERT_GE(alike.size(), 2u);
    ASSERT_GE(other, 0);
    const int cable = Drawn(0, DEVTYPE_CABLE).front();
    const std::string description = Object(alike[0])->GetDescription();
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        int type;
        std::string description;
    };
    // A common value exists only if the selected objects agree: differing descriptions give an
    // empty text, and a mix of device types gives -1.
    const std::vector<Case> cases = {
        {"SamePart", {alike[0], alike[1]}, DEVTYPE_CONSUMER, description},
        {"OtherPart", {alike[0], other}, DEVTYPE_CONSUMER, ""},
        {"WithACable", {alike[0], cable}, -1, ""},
    };
    for (const Case& c : cases) {
        SelectAll(c.ids);
        EXPECT_EQ(Project().GetCommonDeviceTypeOfSelection(TREE_INSTALLATION), c.type) << c.name;
        EXPECT_EQ(Project().GetCommonPropertyOfSelection("Description", TREE_INSTALLATION), c.description) << c.name;
    }

    // Both take the other part with its symbol; the selection is the set again.
    const int part = Object(other)->GetAssemblyID();
    SelectAll({alike[0], alike[1]});
    EXPECT_TRUE(Project().ReplacePartOfSelection(part, TREE_INSTALLATION));
    // At the size of a newly placed one: the flat's plan shows its symbols 25 times larger.
    const int placed = Place(Object(other)->GetAssembly()->GetMainPartnumber().c_str(), 2000, 2000);
    // Frames are normalized before measuring, so a flipped one does not yield negative sizes and
    // fail the comparison.
    const auto size = [&](int nID) {
        CRect frame = Page(0).FindSymbolInstance(nID)->GetFrameRect();
        frame.NormalizeRect();
        return std::make_pair(frame.Width(), frame.Height());
    };
    for (const int id : {alike[0], alike[1]}) {
        EXPECT_EQ(Object(id)->GetAssemblyID(), part) << id;
        EXPECT_EQ(size(id), size(placed)) << id;
    }
    EXPECT_EQ(Project().m_nSelectedInstallationId, ID_MULTIPLE_SELECTION);
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(ExampleSelectionTest, APartReplacedInAllItsUsersTellsWhetherItWasReplaced)
{
    ASSERT_TRUE(opened);
    // The breakers of the example are no standard material; their replacement is one all the same.
    std::map<int, std::vector<int>> users;
    // Breakers are grouped by the assembly they use. One with at least two users is needed to show
    // that a replacement reaches each of them and not just the first.
    for (const int id : PanelParts(DEVTYPE_CIRCUIT_BREAKER))
        users[Panel().GetComponent(id)->GetAssemblyID()].push_back(id);
    const auto shared = std::find_if(users.begin(), users.end(), [](const auto& e) { return e.second.size() > 1; });
    ASSERT_NE(shared, users.end());
    const int breaker = CreateAssemblyFromCatalog("CV-M1PNC10", {}, Project());
    ASSERT_GE(breaker, 0);
    // If the new assembly were the old one, the checks on the users would hold even without a
    // replacement.
    ASSERT_NE(breaker, shared->first);
    ASSERT_FALSE(Panel().IsStandardMaterial(shared->first));
    EXPECT_TRUE(Project().ReplaceAssemblyInComponents(shared->first, breaker, TREE_CIRCUIT, false));
    for (const int id : shared->second)
        EXPECT_EQ(Panel().GetComponent(id)->GetAssemblyID(), breaker) << id;
    // A part of another kind of place is refused and changes nothing.
    const int cabinet = PanelParts(DEVTYPE_CABINET).front();
    // The refusal is checked twice, by the returned false and by a former user that still has the
    // new breaker assembly.
    EXPECT_FALSE(Project().ReplaceAssemblyInComponents(breaker, Panel().GetComponent(cabinet)->GetAssemblyID(),
                                                       TREE_CIRCUIT, false));
    EXPECT_EQ(Panel().GetComponent(shared->second.front())->GetAssemblyID(), breaker);

    // An installation object whose graphics are gone stops the replacement, and it says so.
    const std::vector<int> consumers = Drawn(0, DEVTYPE_CONSUMER);
    int other = -1;
    // The loop does not stop at a hit, so the last consumer with a different image is the one
    // used.
    for (const int id : consumers) {
        if (Object(id)->GetImage() != Object(consumers[0])->GetImage())
            other = id;
    }
    ASSERT_GE(other, 0);
    const int part = Object(consumers[0])->GetAssemblyID();
    // Only the symbol leaves the page; the object stays in the project, so its assembly can still
    // be read after the failed replacement.
    Page(0).RemoveObject(Page(0).FindSymbolInstance(consumers[0]));
    EXPECT_FALSE(Project().ReplaceAssemblyInComponents(part, Object(other)->GetAssemblyID(), TREE_INSTALLATION, false));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_REPLACE_NO_GRAPHICS)}));
    EXPECT_EQ(Object(consumers[0])->GetAssemblyID(), part);
}

}  // namespace
