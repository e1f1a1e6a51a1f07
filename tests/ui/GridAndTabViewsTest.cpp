#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/propgrid/manager.h>
#include <wx/uiaction.h>

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/PropertyListDump.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/ScopedResString.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PrintToPdf.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/SharedImages.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/AssemblyView.h"
#include "ui/views/BaseTabView.h"
#include "ui/views/BomView.h"
#include "ui/views/DocumentView.h"
#include "ui/views/PartlistView.h"
#include "ui/views/PropertyView.h"
#include "ui/views/ViewpointView.h"

namespace fs = std::filesystem;

namespace {

// The program on the example project with its first panel active, the frame on screen.
class ViewsInFrame : public ExampleInProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ExampleInProgramTest::SetUp());
        Project().RebuildPages(TREE_PROJECT);
        Frame().SetSize(1280, 860);
        Frame().Raise();
        PumpEvents();
    }

    void SaveShot(const std::string& name)
    {
        // Written, and neither blank nor uniform.
        EXPECT_GT(SavePaintedScreenshot(Frame(), name), 8u) << name;
    }

    std::vector<std::string> Captions(const CVoBaseTabView& tabs)
    {
        std::vector<std::string> captions;
        for (int tab = 0; tab < tabs.GetTabCount(); ++tab)
            captions.push_back(tabs.GetNotebook().GetPageText(static_cast<std::size_t>(tab)).utf8_string());
        return captions;
    }
};

// Each drawing view holds one page view a page, captioned as the pages are named; the cabinet
// drawings are always five tabs.
TEST_F(ViewsInFrame, TheDrawingTabsAreThePages)
{
    struct Case {
        int nViewId;
        TreeType nKind;
    };
    for (const Case& c : {Case{VIEW_INSTALLATION_DRAWINGS, TREE_INSTALLATION},
                          Case{VIEW_CIRCUIT_DIAGRAMS, TREE_CIRCUIT}, Case{VIEW_CABINET_DRAWINGS, TREE_CABINET}}) {
        SCOPED_TRACE(c.nViewId);
        auto* tabs = SwitchTo<CVoPageTabView>(c.nViewId);
        ASSERT_NE(tabs, nullptr);
        const int expected = c.nKind == TREE_CABINET ? 5 : GetPageCountOfKind(Document(), c.nKind);
        ASSERT_GT(expected, 0);
        EXPECT_EQ(tabs->GetTabCount(), expected);
        for (int tab = 0; tab < tabs->GetTabCount(); ++tab) {
            auto* view = dynamic_cast<CVoBasePageView*>(tabs->GetNotebook().GetPage(static_cast<std::size_t>(tab)));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetPageIndex(), tab);
            EXPECT_EQ(view->GetPageKind(), c.nKind);
            EXPECT_EQ(view->IsShownOnScreen(), tab == tabs->GetActiveTab()) << "only the shown page is on screen";
        }
    }
    auto* circuit = SwitchTo<CVoPageTabView>(VIEW_CIRCUIT_DIAGRAMS);
    ASSERT_NE(circuit, nullptr);
    EXPECT_EQ(Captions(*circuit).front(), "Foglio1");
    auto* cabinet = SwitchTo<CVoPageTabView>(VIEW_CABINET_DRAWINGS);
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(Captions(*cabinet), (std::vector<std::string>{"Struttura", "Assemblaggi", "Cablaggio del circuito",
                                                            "Piastre frontali", "Porte"}));
    cabinet->ShowPage(2);
    SaveShot("tab-view-cabinet");
    // Away and back: the same drawing again.
    SwitchTo<CVoPageTabView>(VIEW_INSTALLATION_DRAWINGS);
    cabinet = SwitchTo<CVoPageTabView>(VIEW_CABINET_DRAWINGS);
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->GetActiveTab(), 2);
}

// Ctrl+PgDn and Ctrl+PgUp step through the tabs; a right click on an installation tab makes it
// active and offers the page commands.
TEST_F(ViewsInFrame, TheKeyboardAndTheTabMenuOfTheInstallationDrawings)
{
    auto* tabs = SwitchTo<CVoPageTabView>(VIEW_INSTALLATION_DRAWINGS);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 2);
    tabs->ShowPage(0);
    tabs->GetPageView()->SetFocus();
    PumpEvents();
    {
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_PAGEDOWN, wxMOD_CONTROL);
        sim.KeyUp(WXK_PAGEDOWN, wxMOD_CONTROL);
        PumpEvents();
        EXPECT_EQ(tabs->GetActiveTab(), 1);
        sim.KeyDown(WXK_PAGEUP, wxMOD_CONTROL);
        sim.KeyUp(WXK_PAGEUP, wxMOD_CONTROL);
        PumpEvents();
        EXPECT_EQ(tabs->GetActiveTab(), 0);
    }
    std::vector<std::string> shown;
    tabs->SetMenuShower([&](CVoBaseTabView&, wxMenu& menu) {
        for (const wxMenuItem* item : menu.GetMenuItems())
            shown.push_back(item->GetItemLabelText().utf8_string());
    });
    tabs->OnTabRightClick(1);
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Nuovo foglio", "Cancella foglio"}));
    SaveShot("tab-view-installation");
}

// A page added and undone again: the tabs follow the page count, and the page shown last, now
// past the last tab, is held to it; without pages nothing is active.
TEST_F(ViewsInFrame, NewPageThenUndoClampsTheShownTab)
{
    auto* tabs = SwitchTo<CVoPageTabView>(VIEW_INSTALLATION_DRAWINGS);
    ASSERT_NE(tabs, nullptr);
    const int pages = tabs->GetTabCount();
    {
        const CVoEditTransaction edit(Document(), {TREE_INSTALLATION, TREE_INSTALLATION});
        ASSERT_NE(Project().AddInstallationPage(), nullptr);
    }
    PumpEvents();
    tabs = dynamic_cast<CVoPageTabView*>(Frame().GetCentralView());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), pages + 1);
    ASSERT_TRUE(tabs->ShowPage(pages));
    RunMenuCommand(Frame(), ID_EDIT_UNDO);
    PumpEvents();
    tabs = dynamic_cast<CVoPageTabView*>(Frame().GetCentralView());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetTabCount(), pages);
    EXPECT_EQ(tabs->GetActiveTab(), pages - 1);
    ASSERT_NE(tabs->GetPageView(), nullptr);
    EXPECT_EQ(tabs->GetPageView()->GetPageIndex(), pages - 1);
    tabs->ActivateTab(99);
    EXPECT_EQ(tabs->GetActiveTab(), pages - 1);
}

// The documents views: the installation and the panel with their lists, the power-loss tabs only
// in the English build.
TEST_F(ViewsInFrame, TheDocumentTabsOfEachScope)
{
    struct Case {
        int nViewId;
        const char* language;
        std::vector<std::string> captions;
    };
    const std::vector<Case> cases = {
        {VIEW_DOCUMENTS, "ITA", {"Lista Materiale"}},
        {VIEW_INSTALLATION_DOCUMENTS, "ITA", {"Lista Materiale", "Distinta", "Lista Cavi"}},
        {VIEW_PANEL_DOCUMENTS, "ITA", {"Lista Materiale", "Distinta", "Lista etichette"}},
        {VIEW_PANEL_DOCUMENTS,
         "ENG",
         {"Lista Materiale", "Distinta", "Lista etichette", "Power Loss In Panel", "Power Loss In Components",
          "Power Loss In Wires"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nViewId) + c.language);
        const ScopedResString language(IDS_LANGUAGE_CODE, c.language);
        auto* tabs = SwitchTo<CVoDocumentView>(c.nViewId);
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(Captions(*tabs), c.captions);
        EXPECT_EQ(tabs->GetActiveTab(), 0);
        EXPECT_NE(dynamic_cast<CVoBomView*>(tabs->GetActiveTabWindow()), nullptr);
    }
}

// The panel's power loss on its tab of the English build: the calculated values shown while none
// stays on the panel, and an edit of the panel shown at once, without the tab shown anew.
TEST_F(ViewsInFrame, ThePowerLossTabShowsThePanelsCalculation)
{
    const ScopedResString language(IDS_LANGUAGE_CODE, "ENG");
    auto* tabs = SwitchTo<CVoDocumentView>(VIEW_PANEL_DOCUMENTS);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 6);
    tabs->ActivateTab(3);
    PumpEvents();
    auto* view = dynamic_cast<CVoPanelPowerLossView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShownOnScreen());
    const CVoPropertyList& list = view->GetListWindow().GetList();
    ASSERT_NE(FindGroup(list, LoadResString(IDS_GROUP_POWER_LOSS)), nullptr);
    const CVoBaseProp* total = FindRow(list, "PowerLossTotal");
    ASSERT_NE(total, nullptr);
    EXPECT_FALSE(total->GetValueText().empty()) << "the calculation's total";
    EXPECT_FALSE(total->IsEnabled()) << "a calculated value is not edited";
    CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetProperty("PowerLossTotal").empty()) << "the list's values stay off the panel";
    EXPECT_GT(view->GetControl().GetGrid()->GetRoot()->GetChildCount(), 3u) << "the rows are on screen";

    {
        const CVoEditTransaction edit(Document(), {TREE_CABINET, TREE_CABINET});
        panel->SetProperty("RatedSupplyFuse", "63");
    }
    PumpEvents();
    view = dynamic_cast<CVoPanelPowerLossView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(view, nullptr);
    const CVoBaseProp* fuse = FindRow(view->GetListWindow().GetList(), "RatedSupplyFuse");
    ASSERT_NE(fuse, nullptr);
    EXPECT_EQ(fuse->GetValueText(), "63");
    SaveShot("tab-view-power-loss");
}

// The bill of materials on screen: prices right-aligned, the category hidden, the total last;
// a part list selects the row's object in its scope; both print and export from the File menu.
TEST_F(ViewsInFrame, TheBillOfMaterialsAndAPartListOnTheirTabs)
{
    auto* tabs = SwitchTo<CVoDocumentView>(VIEW_INSTALLATION_DOCUMENTS);
    ASSERT_NE(tabs, nullptr);
    auto* bom = dynamic_cast<CVoBomView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(bom, nullptr);
    wxDataViewCtrl& grid = bom->GetDataView();
    ASSERT_EQ(grid.GetColumnCount(), 7u);
    EXPECT_TRUE(grid.GetColumn(1)->IsHidden()) << "the category";
    for (unsigned column : {4u, 5u, 6u})
        EXPECT_EQ(grid.GetColumn(column)->GetAlignment(), wxALIGN_RIGHT) << column;
    EXPECT_EQ(grid.GetColumn(0)->GetAlignment(), wxALIGN_LEFT);
    EXPECT_TRUE(IsEnabled(Frame(), ID_EXPORT_LIST));
    EXPECT_TRUE(IsEnabled(Frame(), ID_FILE_PRINT));
    EXPECT_FALSE(IsEnabled(Frame(), ID_CHANGE_CODE));
    SaveShot("grid-view-bill-of-materials");
    // On screen the columns are fitted to the list's width, in their proportions.
    int shown = 0;
    for (unsigned column = 0; column < grid.GetColumnCount(); ++column)
        shown += grid.GetColumn(column)->IsHidden() ? 0 : grid.GetColumn(column)->GetWidth();
    EXPECT_NEAR(shown, grid.GetSize().x, 40) << "the columns share the window's width";
    EXPECT_GT(grid.GetColumn(0)->GetWidth(), grid.GetColumn(2)->GetWidth()) << "in their proportions";

    tabs->ActivateTab(1);
    PumpEvents();
    auto* parts = dynamic_cast<CVoBasePartlistView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(parts, nullptr);
    ASSERT_GT(parts->GetRows().GetRowCount(), 1u);
    const int selected = parts->GetRows().GetRow(1)->GetItemData();
    parts->SelectRow(parts->GetRows().GetRow(1));
    EXPECT_EQ(Project().GetSelectedId(TREE_INSTALLATION), selected);
    // An update refills the list and keeps the scope's selected object as the selected row.
    Document().UpdateAllViews();
    ASSERT_NE(parts->GetSelectedRow(), nullptr);
    EXPECT_EQ(parts->GetSelectedRow()->GetItemData(), selected);
    EXPECT_TRUE(IsEnabled(Frame(), ID_EXPORT_LIST));
    SaveShot("grid-view-part-list");
}

// The report editor's data set of the list shown: offered only once the editor's folder is known
// and only by the lists, written where the user chose as well-formed XML with the list's own
// columns, then handed to the editor.
TEST_F(ViewsInFrame, TheListShownGoesToTheReportEditor)
{
    struct Case {
        int nTab;
        const char* column;
        const char* name;
    };
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui" / "report-export";
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto* tabs = SwitchTo<CVoDocumentView>(VIEW_INSTALLATION_DOCUMENTS);
    ASSERT_NE(tabs, nullptr);
    {
        const ScopedOverride<std::string> unknown(CompanionProgramFolder2, std::string());
        EXPECT_FALSE(IsEnabled(Frame(), ID_EXPORT_REPORT)) << "no editor to hand the file to";
    }
    const ScopedOverride<std::string> editor(CompanionProgramFolder2, (folder / "editor").string());
    for (const Case& c :
         {Case{0, "PriceTotal", "bom.xml"}, Case{1, "RoomName", "parts.xml"}, Case{2, "LengthTotal", "cables.xml"}}) {
        SCOPED_TRACE(c.name);
        tabs->ActivateTab(c.nTab);
        PumpEvents();
        ASSERT_TRUE(IsEnabled(Frame(), ID_EXPORT_REPORT));
        const fs::path file = folder / c.name;
        RecordingLauncher launches;
        {
            RecordingDocumentWindow window;
            window.QueueDialogAnswer(file);
            RunMenuCommand(Frame(), ID_EXPORT_REPORT);
            ASSERT_EQ(window.dialogs.size(), 1u);
            EXPECT_EQ(window.dialogs[0].strTitle, LoadResString(IDS_EXPORT_REPORT_TITLE));
        }
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(RunToEnd({"xmllint", "--noout", file.string()}, folder / "xmllint.log", {}), 0)
            << ReadWholeFile(folder / "xmllint.log");
        const std::string text = ReadWholeFile(file);
        EXPECT_NE(text.find(std::string("<xs:element name=\"") + c.column + "\""), std::string::npos);
        EXPECT_NE(text.find(std::string("<") + c.column + ">"), std::string::npos) << "the rows carry the column";
        ASSERT_EQ(launches.Runs().size(), 1u);
        EXPECT_EQ(launches.Runs()[0].arguments.back(), fs::absolute(file).string());
    }
    for (const auto& [id, object] : Project().m_mapInstallationObjects) {
        EXPECT_TRUE(object->GetProperty("PageName").empty()) << id << ": no list-only property stays behind";
        EXPECT_TRUE(object->GetProperty("PageNameID").empty()) << id;
    }
    SwitchTo<CVoAssemblyView>(VIEW_PANEL_ASSEMBLIES);
    EXPECT_FALSE(IsEnabled(Frame(), ID_EXPORT_REPORT)) << "the assemblies are no list of the editor";
}

// The bill of materials tab prints its pages in landscape as one job, also when the printer's
// own orientation is portrait.
TEST_F(ViewsInFrame, PrintingTheBillOfMaterialsTabGivesALandscapePdf)
{
    auto* tabs = SwitchTo<CVoDocumentView>(VIEW_PANEL_DOCUMENTS);
    ASSERT_NE(tabs, nullptr);
    auto* bom = dynamic_cast<CVoBomView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(bom, nullptr);
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui";
    fs::create_directories(folder);
    const fs::path pdf = folder / "bill-of-materials-print.pdf";
    PrintThroughTheDialog(pdf, [bom] {
        PagePrintSettings().SetOrientation(wxPORTRAIT);
        EXPECT_GT(bom->PrintList(true), 0);
    });
    EXPECT_TRUE(prompts.Texts().empty());
    ASSERT_TRUE(fs::exists(pdf));
    const std::string command = "pdfinfo '" + pdf.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    char buffer[512];
    double width = 0;
    double height = 0;
    while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        if (std::sscanf(buffer, "Page size: %lf x %lf", &width, &height) == 2)
            break;
    EXPECT_GT(width, height) << "landscape";
    EXPECT_GT(height, 0);
}

// The assembly view: every assembly a collapsed group, its quantity right-aligned.
TEST_F(ViewsInFrame, TheAssemblyViewCollapsesItsGroups)
{
    auto* view = SwitchTo<CVoAssemblyView>(VIEW_PANEL_ASSEMBLIES);
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->GetRows().GetRowCount(), 0u);
    wxDataViewCtrl& grid = view->GetDataView();
    EXPECT_EQ(grid.GetColumn(3)->GetAlignment(), wxALIGN_RIGHT);
    const CVoGridRow* first = view->GetRows().GetRow(0);
    EXPECT_FALSE(grid.IsExpanded(CGridRowModel::ItemOf(first)));
    grid.Expand(CGridRowModel::ItemOf(first));
    EXPECT_TRUE(grid.IsExpanded(CGridRowModel::ItemOf(first)));
    SaveShot("grid-view-assemblies");
}

// Selecting a viewpoint does not make it active; a new one is active and listed; the first
// viewpoint's delete is refused without an undo step or a modified mark.
TEST_F(ViewsInFrame, TheViewpointView)
{
    auto* view = SwitchTo<CVoViewpointView>(VIEW_VIEWPOINTS);
    ASSERT_NE(view, nullptr);
    const std::size_t count = Project().m_arrViewpoints.size();
    ASSERT_EQ(view->GetRows().GetRowCount(), count);
    view->NewViewpoint();
    PumpEvents();
    ASSERT_EQ(view->GetRows().GetRowCount(), count + 1);
    EXPECT_EQ(view->GetRows().GetRow(count)->GetText(3), "Senza titolo");
    EXPECT_EQ(Project().m_nActiveViewpoint, static_cast<std::int32_t>(count));
    EXPECT_EQ(view->GetRows().GetRow(count)->GetCellImage(0), 22);

    view->SelectRow(view->GetRows().GetRow(0));
    EXPECT_EQ(view->GetSelectedIndex(), 0);
    EXPECT_EQ(Project().m_nActiveViewpoint, static_cast<std::int32_t>(count)) << "selecting does not activate";

    Document().SetModifiedFlag(false);
    const bool couldUndo = IsEnabled(Frame(), ID_EDIT_UNDO);
    const std::uint64_t snapshots = Project().GetTopUndoSerial();
    EXPECT_FALSE(view->DeleteSelectedViewpoint());
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(Project().GetTopUndoSerial(), snapshots);
    EXPECT_EQ(IsEnabled(Frame(), ID_EDIT_UNDO), couldUndo);
    EXPECT_EQ(Project().m_arrViewpoints.size(), count + 1);

    view->SelectRow(view->GetRows().GetRow(count));
    EXPECT_TRUE(view->DeleteSelectedViewpoint());
    PumpEvents();
    EXPECT_EQ(Project().m_arrViewpoints.size(), count);
    EXPECT_TRUE(Document().IsModified());
    ASSERT_NE(view->GetSelectedRow(), nullptr);
    EXPECT_EQ(view->GetSelectedIndex(), 0) << "the first row is selected after a delete";

    std::vector<std::string> shown;
    view->SetMenuShower([&](CVoBaseGridView&, wxMenu& menu) {
        for (const wxMenuItem* item : menu.GetMenuItems())
            shown.push_back(item->GetItemLabelText().utf8_string());
    });
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &view->GetDataView(), wxDataViewItem());
    view->GetDataView().GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(shown, (std::vector<std::string>{"Nuovo", "Elimina", "Proprietà"}));
    SaveShot("grid-view-viewpoints");
}

// The picture a cell of the grid shows, as the control's model hands it to the renderer.
wxImage CellImage(const CVoBaseGridView& view, const CVoGridRow& row, unsigned nColumn)
{
    wxVariant value;
    view.GetDataView().GetModel()->GetValue(value, CGridRowModel::ItemOf(&row), nColumn);
    wxDataViewIconText cell;
    cell << value;
    return cell.GetBitmapBundle().IsOk() ? cell.GetBitmapBundle().GetBitmap(wxSize(16, 16)).ConvertToImage()
                                         : wxImage();
}

// The pixels a person sees of a 16 x 16 image: neither transparent nor masked.
int VisiblePixels(const wxImage& image)
{
    if (!image.IsOk())
        return 0;
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += !image.IsTransparent(x, y) ? 1 : 0;
    return count;
}

bool SamePicture(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.IsTransparent(x, y) != b.IsTransparent(x, y) ||
                (!a.IsTransparent(x, y) && (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                                            a.GetBlue(x, y) != b.GetBlue(x, y))))
                return false;
    return true;
}

// The viewpoint list marks the active viewpoint, those used in the drawings and those printed
// with everything with pictures of their own, and each mark column's header shows its mark.
TEST_F(ViewsInFrame, TheViewpointListShowsItsMarksAndTheirHeaders)
{
    Project().AddViewpoint("Senza titolo");
    CVoViewpoint& second = *Project().m_arrViewpoints.back();
    second.m_bDrawing = false;
    second.m_bPrintAll = true;
    Project().m_arrViewpoints.front()->m_bDrawing = true;
    Project().m_arrViewpoints.front()->m_bPrintAll = false;
    Project().m_nActiveViewpoint = 0;
    auto* view = SwitchTo<CVoViewpointView>(VIEW_VIEWPOINTS);
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->GetRows().GetRowCount(), 2u);
    const CVoGridRow& first = *view->GetRows().GetRow(0);
    const CVoGridRow& last = *view->GetRows().GetRow(view->GetRows().GetRowCount() - 1);
    struct Case {
        const CVoGridRow* row;
        unsigned column;
        bool marked;
    };
    for (const Case& c : {Case{&first, 0, true}, Case{&first, 1, true}, Case{&first, 2, false}, Case{&last, 0, false},
                          Case{&last, 1, false}, Case{&last, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.column) + (c.row == &first ? " of the first" : " of the last"));
        EXPECT_EQ(VisiblePixels(CellImage(*view, *c.row, c.column)) > 20, c.marked);
    }
    const wxImage marks[] = {CellImage(*view, first, 0), CellImage(*view, first, 1), CellImage(*view, last, 2)};
    EXPECT_FALSE(SamePicture(marks[0], marks[1]));
    EXPECT_FALSE(SamePicture(marks[1], marks[2]));
    EXPECT_FALSE(SamePicture(marks[0], marks[2]));
    for (unsigned column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const wxBitmapBundle header = view->GetDataView().GetColumn(column)->GetBitmap();
        ASSERT_TRUE(header.IsOk());
        EXPECT_TRUE(SamePicture(header.GetBitmap(wxSize(16, 16)).ConvertToImage(), marks[column]));
    }
    // On screen too: each mark shows in its header and in the cells of the rows it marks, which
    // stand beside the row's expander space rather than under it. The active row is left
    // unselected, so that its cells show on the plain ground.
    view->SelectRow(&last);
    const wxImage shot = PaintedScreenshot(Frame());
    const wxRect list(view->GetDataView().GetScreenRect().GetPosition() - Frame().GetScreenRect().GetPosition(),
                      view->GetDataView().GetSize());
    const auto count = [](const wxImage& image, const wxRect& rect, const wxColour& colour) {
        int n = 0;
        for (int y = rect.y; y <= rect.GetBottom() && y < image.GetHeight(); ++y)
            for (int x = rect.x; x <= rect.GetRight() && x < image.GetWidth(); ++x)
                n += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                             image.GetBlue(x, y) == colour.Blue() && !image.IsTransparent(x, y)
                         ? 1
                         : 0;
        return n;
    };
    const wxColour tick(0x8A, 0xE2, 0x34);
    const wxColour plan(0x34, 0x65, 0xA4);
    const wxRect whole(0, 0, 16, 16);
    ASSERT_GT(count(marks[0], whole, tick), 5);
    ASSERT_GT(count(marks[1], whole, plan), 5);
    // Two pictures of each, less the odd pixel a cell's or the header's edge may cover; one alone
    // is half of it.
    EXPECT_GT(2 * count(shot, list, tick), 3 * count(marks[0], whole, tick)) << "the header and the active row";
    EXPECT_GT(2 * count(shot, list, plan), 3 * count(marks[1], whole, plan)) << "the header and the drawing's row";
    SaveShot("grid-view-viewpoint-marks");
}

// An assembly's main part is shown as a part, not as the cable the trees show at that index; its
// additives keep the device picture.
TEST_F(ViewsInFrame, TheAssemblyViewShowsMainPartsAsParts)
{
    auto* view = SwitchTo<CVoAssemblyView>(VIEW_PANEL_ASSEMBLIES);
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->GetRows().GetRowCount(), 0u);
    const std::unique_ptr<wxImageList> strip(MakeSharedImageList());
    const wxImage cable = strip->GetBitmap(PROPKIND_MAIN_PART_RECORD).ConvertToImage();
    const wxImage device = strip->GetBitmap(PROPKIND_ADDITIVE_PART_RECORD).ConvertToImage();
    int mainParts = 0;
    for (std::size_t index = 0; index < view->GetRows().GetRowCount(); ++index) {
        const CVoGridRow& assembly = *view->GetRows().GetRow(index);
        for (std::size_t child = 0; child < assembly.GetChildCount(); ++child) {
            const CVoGridRow& part = *assembly.GetChild(child);
            const wxImage shown = CellImage(*view, part, 0);
            if (part.GetImage() == PROPKIND_MAIN_PART_RECORD) {
                ++mainParts;
                EXPECT_GT(VisiblePixels(shown), 20);
                EXPECT_FALSE(SamePicture(shown, cable)) << part.GetText(0);
                EXPECT_FALSE(SamePicture(shown, device)) << part.GetText(0);
            } else {
                EXPECT_TRUE(SamePicture(shown, device)) << part.GetText(0);
            }
        }
    }
    EXPECT_EQ(mainParts, static_cast<int>(view->GetRows().GetRowCount()));
    view->GetDataView().Expand(CGridRowModel::ItemOf(view->GetRows().GetRow(0)));
    PumpEvents();
    SaveShot("grid-view-assembly-main-part");
}

}  // namespace
