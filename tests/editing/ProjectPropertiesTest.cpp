/*
 * Tests both directions of a property list. ApplyPropertyAndNotify and ApplyColorProperty write an
 * edited row back to the object that owns it, and ShowObjectProperties fills a list window with an
 * object's rows. The apply tests build a row by hand or take one from a shown list, apply it, then
 * check the stored value; several also check the undo stacks, the modified flag or the posted
 * messages. The show tests follow what the project remembers between calls: the shown object's
 * type, the shown drawing element and the state of the list's groups. Recording windows and
 * prompts stand in for the real user interface.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/ColorProp.h"
#include "drawing/DataLine.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/StringProp.h"
#include "editing/ProjectProperties.h"
#include "model/Distance.h"
#include "model/Panel.h"
#include "model/PropertyRows.h"
#include "model/Viewpoint.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/InstallationFixture.h"
#include "support/PropertyListDump.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingListWindow.h"
#include "support/RecordingPrompt.h"

namespace {

// Two outlets on the installation page and one active panel, at index 0. The undo stacks are
// emptied last, so a later CanUndo reports steps taken by the test and not by this setup.
class ProjectPropertiesTest : public InstallationFixture {
protected:
    ProjectPropertiesTest()
    {
        m_nSocket = AddAt(kOutlet, 100, 50);
        m_nSecond = AddAt(kOutlet, 300, 50);
        project.CreatePanelData();
        project.m_nActivePanel = 0;
        project.ClearUndoRedo();
    }

    // A text row of the owner's data word and key, naming the target.
    static std::unique_ptr<CVoBaseProp> Row(int nDataWord, const char* pszKey, const char* pszValue,
                                            PropertyRowTarget target = {})
    {
        // With the default target the row names no owner. The cases for rows without an owner rely
        // on that, and the page, viewpoint and assembly rows add a data pointer afterwards.
        auto row = std::make_unique<CVoStringProp>("caption", pszValue, nDataWord, pszKey);
        SetRowTarget(*row, target);
        return row;
    }

    // The socket is looked up by id on each call, so a test never relies on a reference taken
    // before an apply or an undo.
    CVoComponent& Socket() { return ObjectAt(m_nSocket); }
    CVoPanel& Panel() { return *project.GetPanel(0); }

    int m_nSocket = -1;
    int m_nSecond = -1;
};

// One table runs a row for each kind of owner through the same call. Each case states the undo
// stacks that gain a step, the result, the messages posted to the window and whether the document
// becomes modified.
TEST_F(ProjectPropertiesTest, EveryOwnerTakesItsUndoStepRebuildAndNotification)
{
    RecordingDocumentWindow window;
    RecordingPrompt prompts;
    // Rows in the table keep raw pointers to these three objects, which therefore have to stay in
    // place until the last case has run. The checks look the owners up again through the project
    // instead of reading these references.
    CVoPaper& page = Page();
    CVoViewpoint& viewpoint = *project.GetActiveViewpoint();
    CVoAssembly& assembly = *project.m_mapAssemblies.at(kOutlet);
    const auto component = [this](const char* key, const char* value) {
        return Row(OBJECT_COMPONENT, key, value, {PropertyRowOwner::Component, TREE_INSTALLATION, m_nSocket});
    };
    const auto panel = [](const char* key, const char* value) {
        return Row(OBJECT_PANEL, key, value, {PropertyRowOwner::Panel, TREE_PROJECT, 0});
    };
    // These owners are named by address instead of by row target. The pointer's type is lost on
    // the way, so it has to fit the key: "page name" and "page viewpoint switch" share
    // OBJECT_PAPER, yet the first passes a page and the second a viewpoint.
    const auto pointing = [](int nDataWord, const char* key, const char* value, const void* owner) {
        auto row = Row(nDataWord, key, value);
        row->SetDataPtr(owner);
        return row;
    };

    // bModified comes last and defaults to true, so just the cases that must leave the document
    // untouched have to spell it out. The row is owned by its case, which makes a case impossible
    // to copy; the loop takes it by reference.
    struct Case {
        const char* name;
        std::unique_ptr<CVoBaseProp> row;
        bool bInstallationUndo;
        bool bCircuitUndo;
        PropertyApplyResult result;
        std::vector<int> posted;
        std::function<bool()> applied;
        bool bModified = true;
    };
    // Base for the "panel temperature" case: an operating temperature of 20 plus the ambient 30
    // typed there must give an ApplicationTemperature of 50.
    Panel().SetProperty("OperatingTemperature", "20");
    // Some keys are not stored as typed: a page's "Name" lands in PageLabelID, and "-1" for
    // FlexibleCores becomes "On". Among the panel rows here, the placement algorithm alone adds a
    // circuit undo step. Rebuild results come with one posted message, while PROPAPPLY_DONE posts
    // none. Code 18 without a target falls through to the project's own properties. The last three
    // rows find no owner: they still return PROPAPPLY_DONE, but change nothing and leave the
    // document unmodified.
    Case cases[] = {
        {"installation device",
         component("Comment", "vicino alla porta"),
         true,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return Socket().GetProperty("Comment") == "vicino alla porta"; }},
        {"page name",
         pointing(OBJECT_PAPER, "Name", "Cucina", &page),
         true,
         false,
         PROPAPPLY_REBUILD_DRAWINGS,
         {VIEW_INSTALLATION_DRAWINGS},
         [&] { return project.GetPaper(0, TREE_INSTALLATION)->GetProperty("PageLabelID") == "Cucina"; }},
        {"page viewpoint switch",
         pointing(OBJECT_PAPER, "ViewpointCables", "0", &viewpoint),
         true,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return !project.GetActiveViewpoint()->m_bCables; }},
        {"panel name",
         panel("PanelName", "QG-2"),
         false,
         false,
         PROPAPPLY_REBUILD_PROJECT_TREE,
         {ID_REFRESH_PROJECT_TREE},
         [&] { return Panel().GetProperty("PanelName") == "QG-2"; }},
        {"panel temperature",
         panel("AmbientTemperature", "30"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return Panel().GetProperty("ApplicationTemperature") == FormatFloat2(50.0f); }},
        {"panel flexible cores",
         panel("FlexibleCores", "-1"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return Panel().GetProperty("FlexibleCores") == "On"; }},
        {"panel placement algorithm",
         panel("PanelPlacementAlgorithm", "x"),
         false,
         true,
         PROPAPPLY_DONE,
         {},
         [&] { return Panel().GetProperty("PanelPlacementAlgorithm") == "x"; }},
        {"panel other key",
         panel("RatedSupplyFuse", "63A"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return Panel().GetProperty("RatedSupplyFuse") == "63A"; }},
        {"assembly",
         pointing(OBJECT_ASSEMBLY, "Comment", "di serie", &assembly),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return project.m_mapAssemblies.at(kOutlet)->GetProperty("Comment") == "di serie"; }},
        {"project",
         Row(OBJECT_PROJECT, "ProjectName", "Villa"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return project.GetProperty("ProjectName") == "Villa"; }},
        {"code above the selections",
         Row(18, "Customer", "Rossi"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return project.GetProperty("Customer") == "Rossi"; }},
        {"component without owner",
         Row(OBJECT_COMPONENT, "Comment", "perso"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return Socket().GetProperty("Comment") != "perso"; },
         false},
        {"page without owner",
         Row(OBJECT_PAPER, "Name", "perso"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [&] { return project.GetPaper(0, TREE_INSTALLATION)->GetProperty("PageLabelID") != "perso"; },
         false},
        {"primitive not shown",
         Row(OBJECT_LINE, "PenWidth", "5"),
         false,
         false,
         PROPAPPLY_DONE,
         {},
         [] { return true; },
         false},
    };
    // The cases share one project and run in order. Undo steps, the modified flag and posted
    // messages are cleared first, or an earlier case could satisfy a later expectation. Property
    // values do carry over: the socket still holds "vicino alla porta" when the row without an
    // owner tries to write "perso".
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.ClearUndoRedo();
        Panel().ClearUndoRedo();
        document.SetModifiedFlag(false);
        window.posted.clear();
        EXPECT_EQ(ApplyPropertyAndNotify(document, *c.row), c.result);
        EXPECT_EQ(project.CanUndo(TREE_INSTALLATION), c.bInstallationUndo);
        EXPECT_EQ(project.CanUndo(TREE_CIRCUIT), c.bCircuitUndo);
        EXPECT_EQ(window.posted, c.posted);
        EXPECT_EQ(document.IsModified(), c.bModified);
        EXPECT_TRUE(c.applied());
    }
    // The recorder has lived through the whole table, so this covers all cases at once: none of
    // them may ask the user anything.
    EXPECT_TRUE(prompts.Texts().empty());
}

// An output joins the panel to the installation: its lengths are stored in millimetres, its
// yes/no as "On"/"Off", its current as a number with its unit, the rest as typed; both undo
// stacks take each step.
TEST_F(ProjectPropertiesTest, AnOutputStoresEachKeyAsItsRowSaysOnBothUndoStacks)
{
    // The kind has to be registered before a component of it is added. The output is kept as an
    // id, since the component is looked up afresh after each apply.
    constexpr std::uint16_t kOutputKind = 21;
    Kind(kOutputKind, DEVTYPE_OUTPUT);
    const int output = Panel().AddComponent(kOutputKind, TREE_CIRCUIT)->GetID();
    struct Case {
        const char* key;
        const char* typed;
        const char* stored;
    };
    // Numbers are rounded to two decimals and get their unit, so 0.333 becomes "0.33mm". "2.5"
    // appears twice to show that the key decides: SizeOfCores turns it into "2.50mm", Comment
    // keeps it as it is. "On" is stored before "Off", so the second FlexibleCores case has a value
    // to change.
    const Case cases[] = {
        {"SizeOfCores", "2.5", "2.50mm"}, {"CableLength", "12", "12.00mm"}, {"LengthOfCores", "0.333", "0.33mm"},
        {"FlexibleCores", "-1", "On"},    {"FlexibleCores", "0", "Off"},    {"Current", "16", "16.00A"},
        {"Comment", "2.5", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        project.ClearUndoRedo();
        Panel().ClearUndoRedo();
        const auto row = Row(OBJECT_COMPONENT, c.key, c.typed, {PropertyRowOwner::Component, TREE_CIRCUIT, output});
        EXPECT_EQ(ApplyPropertyAndNotify(document, *row), PROPAPPLY_DONE);
        const CVoComponent* edited = Panel().GetComponent(output);
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->GetProperty(c.key), c.stored);
        EXPECT_TRUE(project.CanUndo(TREE_CIRCUIT));
        EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));
    }
}

// A colour row of a viewpoint's tag kind sets that kind's colour alone; a key of no kind's colour
// changes none.
TEST_F(ProjectPropertiesTest, AViewpointTagColourRowSetsItsKindsColourAlone)
{
    // The loop below fills "before" in this order but reads it as before[kind]. The list must
    // therefore name the kinds in the order of their enumerator values, starting at 0 and without
    // gaps; a kind inserted elsewhere would be compared with another kind's colour.
    const TagKind kinds[] = {TAG_CONSUMER, TAG_TRUNKING, TAG_CABLE, TAG_ROOM, TAG_REFERENCE};
    const struct {
        const char* key;
        int kind;
    } cases[] = {
        {"ViewpointConsumerTagColor", TAG_CONSUMER},
        {"ViewpointTrunkingTagColor", TAG_TRUNKING},
        {"ViewpointCableTagColor", TAG_CABLE},
        {"ViewpointRoomTagColor", TAG_ROOM},
        {"ViewpointReferenceTagColor", TAG_REFERENCE},
        {"ViewpointCableTagSize", -1},
        {"ViewpointTagColor", -1},
    };
    const int index = project.m_nActiveViewpoint;
    const COLORREF chosen = RGB(1, 2, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const CVoViewpoint& viewpoint = *project.GetActiveViewpoint();
        // Taken anew for each key, because colours set by earlier cases stay in the viewpoint and
        // count as unchanged here.
        std::vector<COLORREF> before;
        for (const TagKind kind : kinds)
            before.push_back(viewpoint.GetTagColor(kind));
        CVoColorProp row("caption", chosen, OBJECT_VIEWPOINT, c.key);
        SetRowTarget(row, {PropertyRowOwner::Viewpoint, TREE_PROJECT, index});
        EXPECT_EQ(ApplyColorProperty(document, row), PROPAPPLY_DONE);
        const CVoViewpoint& after = *project.GetActiveViewpoint();
        for (const TagKind kind : kinds)
            EXPECT_EQ(after.GetTagColor(kind), kind == c.kind ? chosen : before[kind]) << kind;
    }
}

// Two outlets with different switch codes share one row. Applying it while it still shows the
// "different values" mark must leave both alone; a typed value goes to both.
TEST_F(ProjectPropertiesTest, AMultipleSelectionAppliesToEachUnlessTheValuesDiffer)
{
    RecordingDocumentWindow window;
    Socket().SetProperty("SwitchCode", "a");
    ObjectAt(m_nSecond).SetProperty("SwitchCode", "b");
    // Two pieces of state make a multiple selection: the list of ids filled by toggling, and
    // ID_MULTIPLE_SELECTION as the selected id. Without the marker, PROPKIND_MULTIPLE_SELECTION
    // would leave the list as it was.
    project.ToggleSelected(m_nSocket, TREE_INSTALLATION);
    project.ToggleSelected(m_nSecond, TREE_INSTALLATION);
    project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_INSTALLATION);
    RecordingListWindow list;
    project.ShowObjectProperties(&project, PROPKIND_MULTIPLE_SELECTION, &list, TREE_INSTALLATION);
    CVoBaseProp* comment = FindRow(list.list, "SwitchCode");
    ASSERT_NE(comment, nullptr);
    EXPECT_NE(comment->GetValueText().find(LoadResString(IDS_DIFFERENT_VALUES)), std::string::npos);

    // The mark left in the value changes nothing.
    EXPECT_EQ(ApplyPropertyAndNotify(document, *comment), PROPAPPLY_DONE);
    EXPECT_EQ(Socket().GetProperty("SwitchCode"), "a");
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));

    // The string alternative is named outright, so the literal cannot be converted to another type
    // the variant may hold.
    comment->SetValue(PropVariant(std::in_place_type<std::string>, "uguale"));
    ApplyPropertyAndNotify(document, *comment);
    EXPECT_EQ(Socket().GetProperty("SwitchCode"), "uguale");
    EXPECT_EQ(ObjectAt(m_nSecond).GetProperty("SwitchCode"), "uguale");
    ASSERT_TRUE(project.CanUndo(TREE_INSTALLATION));
    // Undo has to give the second outlet its own "b" back, not the mark or the first outlet's "a".
    project.Undo(TREE_INSTALLATION);
    EXPECT_EQ(ObjectAt(m_nSecond).GetProperty("SwitchCode"), "b");
}

// Walks one list window through the kinds in sequence. Each step starts from what the previous one
// left, so the order of the calls matters.
TEST_F(ProjectPropertiesTest, ShowingKeepsOrClearsTheListAsTheKindSays)
{
    RecordingListWindow list;
    project.ShowObjectProperties(&Socket(), PROPKIND_MODEL_OBJECT, &list, TREE_INSTALLATION);
    const std::size_t rows = list.list.GetPropertyCount();
    // An empty list would make the "keeps what is shown" checks below pass for nothing, so the
    // test stops here without rows.
    ASSERT_GT(rows, 0u);
    EXPECT_EQ(project.GetShownPropertyObjectType(), OBJECT_COMPONENT);
    EXPECT_FALSE(list.bHidden);

    // Kind 1 with an object, and -2 without a multiple selection, keep what is shown.
    project.ShowObjectProperties(&Socket(), PROPKIND_NONE, &list, TREE_INSTALLATION);
    EXPECT_EQ(list.list.GetPropertyCount(), rows);
    project.ShowObjectProperties(&project, PROPKIND_MULTIPLE_SELECTION, &list, TREE_INSTALLATION);
    EXPECT_EQ(list.list.GetPropertyCount(), rows);

    // No object: empty on installation pages, the active panel's settings on panel pages.
    project.ShowObjectProperties(nullptr, PROPKIND_NONE, &list, TREE_INSTALLATION);
    EXPECT_EQ(list.list.GetPropertyCount(), 0u);
    EXPECT_EQ(project.GetShownPropertyObjectType(), 0);
    // The same call that emptied the list for the installation tree now falls back to panel 0,
    // which the fixture made active.
    project.ShowObjectProperties(nullptr, PROPKIND_NONE, &list, TREE_CIRCUIT);
    EXPECT_NE(FindRow(list.list, "PanelName"), nullptr);
    EXPECT_EQ(project.GetShownPropertyObjectType(), OBJECT_PANEL);
    // Without a list window nothing counts as shown: the type returns to 0 even for a tree that
    // would otherwise offer the panel.
    project.ShowObjectProperties(nullptr, PROPKIND_NONE, nullptr, TREE_CIRCUIT);
    EXPECT_EQ(project.GetShownPropertyObjectType(), 0);
}

TEST_F(ProjectPropertiesTest, AnObjectNotBelowAPanelOffersNoOutputs)
{
    RecordingListWindow list;
    // A leftover option list is planted first. Showing the object writes to the object itself, and
    // since the socket does not lie below a panel, the planted outputs must be gone afterwards.
    Socket().SetProperty("OutputLinkOptions", "Q1;Q2");
    project.ShowObjectProperties(&Socket(), PROPKIND_MODEL_OBJECT, &list, TREE_INSTALLATION);
    EXPECT_EQ(Socket().GetProperty("OutputLinkOptions"), "");
}

// Collapsed groups and the selected row are remembered by name and key, not by row, so they carry
// over to another object that has the same groups. Both objects here are outlets.
TEST_F(ProjectPropertiesTest, TheUsersPlaceInTheListOutlivesAnotherObject)
{
    RecordingListWindow list;
    project.ShowObjectProperties(&Socket(), PROPKIND_MODEL_OBJECT, &list, TREE_INSTALLATION);
    CVoBaseProp* first = list.list.GetProperty(0);
    ASSERT_TRUE(first->IsGroup());
    first->Expand(false);
    // The name is copied because the next show refills the list; "first" is not touched after
    // that, and the groups are fetched again by position.
    const std::string group = first->GetName();
    list.strSelectedKey = "Comment";
    list.nSelectedDataWord = OBJECT_COMPONENT;

    project.ShowObjectProperties(&ObjectAt(m_nSecond), PROPKIND_MODEL_OBJECT, &list, TREE_INSTALLATION);
    EXPECT_FALSE(list.list.GetProperty(0)->IsExpanded());
    EXPECT_TRUE(list.list.GetProperty(1)->IsExpanded());
    EXPECT_EQ(list.strSelectedKey, "Comment");
    EXPECT_EQ(project.m_mapPropListState.at("Group:" + group), "Off");
    // One hide and one show for each of the two calls: the window is hidden while its rows are
    // exchanged and then shown again.
    EXPECT_EQ(list.nHides, 2);
    EXPECT_EQ(list.nShows, 2);
}

// Unlike a model object, a measured distance fills the rows without hiding the window and leaves
// no group state behind in the project.
TEST_F(ProjectPropertiesTest, AMeasuredDistanceIsFilledInPlace)
{
    RecordingListWindow list;
    CVoPropObjectDistance distance;
    distance.m_nEndX = 3000 * kMm;
    distance.m_nEndY = 1000 * kMm;
    project.ShowObjectProperties(&distance, PROPKIND_MEASURED_DISTANCE, &list, TREE_INSTALLATION);
    EXPECT_GT(list.list.GetPropertyCount(), 0u);
    EXPECT_EQ(list.nHides, 0);
    EXPECT_TRUE(project.m_mapPropListState.empty());
}

// The project remembers the element it shows, but the page owns it and may lose it.
// GetShownDrawingElement must return null once the current page does not hold the element, and
// deleting must then refuse.
TEST_F(ProjectPropertiesTest, AShownElementIsEditedAndDeletedOnlyWhileItsPageHoldsIt)
{
    RecordingDocumentWindow window;
    auto line = std::make_unique<CVoDataLine>();
    line->SetEnd(1000, 0);
    // Ownership moves to the page; the returned pointer is valid just as long as the page keeps
    // this line.
    CVoData* element = Page().AddData(std::move(line));
    RecordingListWindow list;
    project.ShowObjectProperties(element, PROPKIND_DRAWING_ELEMENT, &list, TREE_INSTALLATION);
    EXPECT_EQ(project.GetShownDrawingElement(), element);

    project.AddInstallationPage();
    project.m_nCurrentInstallationPage = 1;
    EXPECT_EQ(project.GetShownDrawingElement(), nullptr) << "another page is current";
    EXPECT_FALSE(project.DeleteShownDrawingElement());
    project.m_nCurrentInstallationPage = 0;
    // Shown again with its page current, so that the null expected below comes from the undo and
    // not from the page change.
    project.ShowObjectProperties(element, PROPKIND_DRAWING_ELEMENT, &list, TREE_INSTALLATION);

    // Undoing the step just pushed puts stored pages in place of the live ones. From here on
    // "element" may point to a freed line and must not be used; the line is fetched again from the
    // page.
    project.PushUndo(TREE_INSTALLATION);
    project.Undo(TREE_INSTALLATION);
    EXPECT_EQ(project.GetShownDrawingElement(), nullptr) << "the undo replaced the pages";
    EXPECT_FALSE(project.DeleteShownDrawingElement());

    CVoData* kept = Page().GetData().back().get();
    project.ShowObjectProperties(kept, PROPKIND_DRAWING_ELEMENT, &list, TREE_INSTALLATION);
    const std::size_t count = Page().GetData().size();
    EXPECT_TRUE(project.DeleteShownDrawingElement());
    EXPECT_EQ(Page().GetData().size(), count - 1);
    EXPECT_EQ(project.GetShownDrawingElement(), nullptr);
}

}  // namespace
