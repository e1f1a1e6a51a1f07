/*
 * Checks that the properties bar follows the selection on the drawing page, and that what is typed
 * into a property grid reaches the model. The fixture opens the example's installation drawings; a
 * test then sets the selection in the project and calls Paint, because the bar is filled when the
 * page is updated, not when the selection is set. From there the rows are looked up by key and
 * compared with the model. The last test leaves the bar and uses the grids of separate property
 * views.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/propgrid/manager.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringTable.h"
#include "support/PropertyListDump.h"
#include "support/RecordingPrompt.h"
#include "ui/ExampleDrawings.h"
#include "ui/MainFrame.h"
#include "ui/PropertiesBar.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/PropertyView.h"

namespace fs = std::filesystem;

namespace {

void SaveShot(wxTopLevelWindow& window, const std::string& name)
{
    EXPECT_GT(SavePaintedScreenshot(window, name), 8u) << name;
}

// The program on the example flat, showing its installation drawings.
class PropertiesBarTest : public StartedProgramTest {
protected:
    // A constructor cannot use the ASSERT macros, so the tests that need the view check it for
    // null themselves.
    PropertiesBarTest() { view = ShowExampleDrawings(frame, document); }

    CVoProject& Project() { return document.m_project; }
    CVoPropertiesBar& Bar() { return frame.GetPropertiesBar(); }
    wxPropertyGrid& Grid() { return *Bar().GetControl().GetGrid(); }
    CVoPropertyList& List() { return Bar().GetListWindow().GetList(); }

    // The consumers of the view's page, in ID order.
    std::vector<int> Consumers()
    {
        // A consumer of the model without a symbol on the shown page is left out, so the tests
        // select only what the page has.
        std::vector<int> found;
        const CVoPaper* page = Project().GetPaper(view->GetPageIndex(), TREE_INSTALLATION);
        for (const auto& [id, object] : Project().m_mapInstallationObjects)
            if (object->GetDeviceType() == DEVTYPE_CONSUMER && page->FindSymbolInstance(id) != nullptr)
                found.push_back(id);
        return found;
    }

    // The page is updated as after a change of the model, which shows what is selected in the
    // bar, and painted.
    void Paint()
    {
        // Invalidate is what makes the page update itself and refill the bar; Refresh and Update
        // alone only repaint it. Update paints at once, and the pump then handles what was posted
        // meanwhile.
        view->Invalidate();
        view->Refresh();
        view->Update();
        PumpEvents();
    }

    wxPGProperty* Cell(const char* key)
    {
        // Goes from the key to the bar's row and from the row to its property in the grid. A
        // rebuild of the grid may replace the property, so look it up again after one.
        return Bar().GetListWindow().GetAdapter().FindGridProperty(FindRow(List(), key));
    }

    CVoBasePageView* view = nullptr;
};

// Goes the whole way of an edit: selection, bar, typed text, model, and back by undo.
TEST_F(PropertiesBarTest, TypingASocketsPowerChangesTheModelAndUndoRestoresIt)
{
    ASSERT_NE(view, nullptr);
    int socket = -1;
    for (const int id : Consumers()) {
        const CVoAssembly* assembly = Project().GetObject(id, TREE_INSTALLATION)->GetAssembly();
        // Takes the first socket outlet in ID order; socket stays -1 if there is none. An object
        // may have no assembly.
        if (socket < 0 && assembly != nullptr && assembly->GetDeviceGroup() == DEVGROUP_SOCKET_OUTLET)
            socket = id;
    }
    ASSERT_GE(socket, 0);
    CVoComponent* object = Project().GetObject(socket, TREE_INSTALLATION);
    const std::string before = object->GetProperty("Power");
    Project().SetSelectedId(socket, TREE_INSTALLATION);
    Paint();
    EXPECT_EQ(Project().GetShownPropertyObjectType(), OBJECT_COMPONENT);
    wxPGProperty* power = Cell("Power");
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetValueAsString().utf8_string(), before);
    SaveShot(frame, "properties-bar-socket");

    // A repaint with nothing changed keeps the grid as it is.
    const int rebuilds = Bar().GetListWindow().GetRebuildCount();
    Paint();
    EXPECT_EQ(Bar().GetListWindow().GetRebuildCount(), rebuilds);
    // The same property object, not just an equal one: a rebuild here would take the editor away
    // from a user who is typing.
    ASSERT_EQ(Cell("Power"), power);

    // The user clicks into the value, types over it and presses Enter.
    Grid().SetFocus();
    // Selecting with focus opens the cell's editor, which GetEditorControl returns below.
    ASSERT_TRUE(Grid().SelectProperty(power, true));
    PumpEvents();
    auto* editor = dynamic_cast<wxTextCtrl*>(Grid().GetEditorControl());
    ASSERT_NE(editor, nullptr);
    editor->SetFocus();
    // With the old text selected the typed digits replace it instead of being added to it. The
    // keys go to the window that has the focus, so the events are pumped before typing.
    editor->SelectAll();
    PumpEvents();
    wxUIActionSimulator keys;
    keys.Text("2300");
    keys.Char(WXK_RETURN);
    PumpEvents();
    // The object is looked up again by its id, as the edit and the undo may each put another
    // object in its place.
    object = Project().GetObject(socket, TREE_INSTALLATION);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetProperty("Power"), before);
    // The stored text only has to contain the number, whatever is written around it.
    EXPECT_NE(object->GetProperty("Power").find("2300"), std::string::npos);
    EXPECT_TRUE(document.IsModified());

    frame.OnUndo();
    PumpEvents();
    object = Project().GetObject(socket, TREE_INSTALLATION);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetProperty("Power"), before);
    EXPECT_TRUE(prompts.Texts().empty());
}

// Gives two consumers different switch codes, "a" and "b", and selects both; the row then has to
// show the text for differing values instead of either code.
TEST_F(PropertiesBarTest, AMultipleSelectionShowsTheMarkWhereValuesDiffer)
{
    ASSERT_NE(view, nullptr);
    const std::vector<int> consumers = Consumers();
    ASSERT_GE(consumers.size(), 2u);
    Project().GetObject(consumers[0], TREE_INSTALLATION)->SetProperty("SwitchCode", "a");
    Project().GetObject(consumers[1], TREE_INSTALLATION)->SetProperty("SwitchCode", "b");
    Project().ToggleSelected(consumers[0], TREE_INSTALLATION);
    Project().ToggleSelected(consumers[1], TREE_INSTALLATION);
    // The two consumers are in the selection by now; this id stands for the group where a single
    // object's id would be.
    Project().SetSelectedId(ID_MULTIPLE_SELECTION, TREE_INSTALLATION);
    Paint();
    wxPGProperty* code = Cell("SwitchCode");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->GetValueAsString().utf8_string(), LoadResString(IDS_DIFFERENT_VALUES));
    SaveShot(frame, "properties-bar-multiple-selection");
}

// An expose of the page view repaints it and leaves the bar as a tree's selection filled it; it
// used to refill the bar with the page's selection.
TEST_F(PropertiesBarTest, ARepaintOfThePageLeavesTheRowsATreeShowed)
{
    ASSERT_NE(view, nullptr);
    const std::vector<int> consumers = Consumers();
    ASSERT_FALSE(consumers.empty());
    Project().SetSelectedId(consumers[0], TREE_INSTALLATION);
    Paint();
    ASSERT_EQ(Project().GetShownPropertyObjectType(), OBJECT_COMPONENT);
    const std::size_t consumerRows = List().GetPropertyCount();
    ASSERT_GT(consumerRows, 0u);

    // A tree with nothing selected empties the bar, as selecting no node does.
    Project().ShowObjectProperties(nullptr, PROPKIND_NONE, &Bar().GetListWindow(), TREE_CIRCUIT);
    const std::size_t treeRows = List().GetPropertyCount();
    // The row count serves to tell the two fillings apart, so it must differ between them.
    ASSERT_NE(treeRows, consumerRows);
    const int rebuilds = Bar().GetListWindow().GetRebuildCount();
    int painted = 0;
    const auto countPaint = [&painted](wxPaintEvent& event) {
        // A handler added with Bind runs before the view's own; Skip passes the event on, so that
        // the page is really painted.
        ++painted;
        event.Skip();
    };
    view->Bind(wxEVT_PAINT, countPaint);
    view->Refresh();
    view->Update();
    PumpEvents();
    // The handler refers to the local counter, so it must be gone before the test returns.
    view->Unbind(wxEVT_PAINT, countPaint);
    ASSERT_GT(painted, 0) << "the page was not repainted";
    EXPECT_EQ(List().GetPropertyCount(), treeRows);
    EXPECT_EQ(Bar().GetListWindow().GetRebuildCount(), rebuilds);
    // A change on the page shows its selection again.
    Paint();
    // Paint also invalidates the page, unlike the plain repaint above, and so brings the
    // consumer's rows back.
    EXPECT_EQ(List().GetPropertyCount(), consumerRows);
    EXPECT_EQ(Project().GetShownPropertyObjectType(), OBJECT_COMPONENT);
}

TEST_F(PropertiesBarTest, ThePanelsSettingsAndItsPowerLossShowAsPropertyViews)
{
    ASSERT_FALSE(Project().m_arrPanels.empty());
    Project().m_nActivePanel = 0;
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_PANEL_PROPERTIES);
    PumpEvents();
    auto* settings = dynamic_cast<CVoPropertyView*>(frame.GetCentralView());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetTreeType(), TREE_CIRCUIT);
    CVoBaseProp* name = FindRow(settings->GetListWindow().GetList(), "PanelName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetValueText(), Project().GetPanel(0)->GetProperty("PanelName"));
    SaveShot(frame, "property-view-panel-settings");

    // Renaming the panel in the view renames it in the project tree.
    wxPropertyGrid* grid = settings->GetControl().GetGrid();
    // This view has its own list and adapter; Cell would search those of the bar.
    wxPGProperty* cell = settings->GetListWindow().GetAdapter().FindGridProperty(name);
    ASSERT_NE(cell, nullptr);
    // Changes the value as a user's input would, with the validation and the change event that a
    // plain setting of the value leaves out.
    ASSERT_TRUE(grid->ChangePropertyValue(cell, wxVariant("QG-Nuovo")));
    PumpEvents();
    EXPECT_EQ(Project().GetPanel(0)->GetProperty("PanelName"), "QG-Nuovo");
    EXPECT_NE(std::find(frame.GetHandledNotifications().begin(), frame.GetHandledNotifications().end(),
                        ID_REFRESH_PROJECT_TREE),
              frame.GetHandledNotifications().end());

    // The power loss view is shown in a window of its own. The window owns the view and the sizer,
    // and is ended with Destroy, not delete.
    auto& host = *new wxFrame(nullptr, wxID_ANY, "Perdite di potenza", wxPoint(0, 0), wxSize(640, 720));
    auto* powerLoss = new CVoPanelPowerLossView(&host, document);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(powerLoss, 1, wxEXPAND);
    host.SetSizer(sizer);
    host.Show();
    host.Layout();
    PumpEvents();
    EXPECT_GT(powerLoss->GetListWindow().GetList().GetPropertyCount(), 0u);
    SaveShot(host, "property-view-power-loss");
    host.Destroy();
    // Destroy may put off the deletion until the events are handled; pumping them here ends the
    // view while its document still exists.
    PumpEvents();
}

}  // namespace
