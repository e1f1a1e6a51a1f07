/*
 * Checks the ribbon at two levels. The layout tests read the tables of categories, panels and
 * elements with no program running, while the image and window tests start a program and look at
 * its live frame. A window test first changes the view or the project, pumps the pending events
 * and calls UpdateRibbon, and only then asks for a button's state, so that the answer belongs to
 * the new situation. Clicks and keys go through the desktop's input simulation at screen
 * positions, so the frame has to be in front and laid out before a rectangle is used.
 */
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/Ribbon.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

// Joins the commands of the category's panels into one list, in panel order, keeping what
// RibbonCommands gives for these conditions. Duplicates stay in, so the result suits membership
// checks rather than counting.
std::vector<int> CategoryCommands(RibbonCategory nCategory, const RibbonConditions& conditions)
{
    std::vector<int> commands;
    for (const RibbonPanelEntry& panel : GetRibbonCategory(nCategory).arrPanels) {
        const std::vector<int> some = RibbonCommands(panel.arrElements, conditions);
        commands.insert(commands.end(), some.begin(), some.end());
    }
    return commands;
}

// Serves panel text ids as well as commands, since both are held as plain ints here. An empty list
// holds nothing.
bool Holds(const std::vector<int>& commands, int nCommand)
{
    return std::find(commands.begin(), commands.end(), nCommand) != commands.end();
}

// Italian appears with the switch off and on, so elements that depend on the switch alone are met
// in both states; the other rows vary the language.
const RibbonConditions kBuilds[] = {
    {UILANG_ITA, false}, {UILANG_ITA, true}, {UILANG_DAN, true}, {UILANG_NDL, false}, {UILANG_GER, false}};

TEST(RibbonLayout, EveryElementSendsACommandOfTheCommandTable)
{
    // Each build is crossed with each category. EXPECT rather than ASSERT lets one run report
    // every command that the table lacks.
    for (const RibbonConditions& build : kBuilds)
        for (const RibbonCategoryEntry& category : RibbonCategories())
            for (const int command : CategoryCommands(category.nCategory, build))
                EXPECT_NE(FindCommand(command), nullptr) << "command " << command << " of category "
                                                         << category.nCategory << ", language " << build.nLanguage;
}

// The ribbon speaks the build's language: no text of its own, every one from the string table.
void ExpectTextsOfTheTable(std::span<const RibbonElement> elements)
{
    // No build conditions are applied, so elements that only some builds show have their texts
    // checked too.
    for (const RibbonElement& element : elements) {
        // A separator is the one kind excused from having a text.
        if (element.kind != RibbonElementKind::Separator) {
            EXPECT_FALSE(LoadResString(element.nTextId).empty()) << "element of command " << element.nCommand;
        }
        // Menus may nest: the call descends into the element's own menu and ends where arrMenu is
        // empty, because the loop then has nothing to visit.
        ExpectTextsOfTheTable(element.arrMenu);
    }
}

TEST(RibbonLayout, EveryTextItShowsComesFromTheStringTable)
{
    for (const RibbonCategoryEntry& category : RibbonCategories())
        for (const RibbonPanelEntry& panel : category.arrPanels) {
            EXPECT_FALSE(LoadResString(panel.nTextId).empty()) << "panel of category " << category.nCategory;
            ExpectTextsOfTheTable(panel.arrElements);
        }
    // A text that is merely not empty could still be the wrong one, so one known text is compared
    // word for word.
    EXPECT_EQ(LoadResString(IDS_RIBBON_LOOK), "Stile");
}

// One build's language with the export commands expected for it, in menu order.
struct ExportMenuCase {
    UiLanguage nLanguage;
    std::vector<int> arrCommands;
};

class RibbonExportMenu : public ::testing::TestWithParam<ExportMenuCase> {};

TEST_P(RibbonExportMenu, HoldsTheBuildsExportsInOrder)
{
    // The leading :: reaches the function under test; without it the name would mean the fixture
    // class. Vectors are compared whole, so a missing, extra or swapped command fails.
    EXPECT_EQ(::RibbonExportMenu({GetParam().nLanguage, false}), GetParam().arrCommands);
}

// The Danish list is the Italian one with two insertions: the report between the list and the DWG
// export, and the BOM as XML before the categorised export, six commands against four.
INSTANTIATE_TEST_SUITE_P(
    Builds, RibbonExportMenu,
    ::testing::Values(ExportMenuCase{UILANG_ITA, {ID_EXPORT_BOM, ID_EXPORT_LIST, ID_EXPORT_DWG, ID_EXPORT_CATEGORISED}},
                      ExportMenuCase{UILANG_DAN,
                                     {ID_EXPORT_BOM, ID_EXPORT_LIST, ID_EXPORT_REPORT, ID_EXPORT_DWG, ID_EXPORT_BOM_XML,
                                      ID_EXPORT_CATEGORISED}}));

TEST(RibbonLayout, OnlyTheDutchInstallationHomeRegistersThePowerTable)
{
    // The two negative checks each change one input of the positive one, first the category and
    // then the language, so the table must depend on both.
    EXPECT_TRUE(Holds(CategoryCommands(CATEGORY_HOME_INSTALLATION, {UILANG_NDL, false}), ID_INSERT_POWER_TABLE));
    EXPECT_FALSE(Holds(CategoryCommands(CATEGORY_HOME_PANEL, {UILANG_NDL, false}), ID_INSERT_POWER_TABLE));
    EXPECT_FALSE(Holds(CategoryCommands(CATEGORY_HOME_INSTALLATION, {UILANG_ITA, false}), ID_INSERT_POWER_TABLE));
}

TEST(RibbonLayout, TheRoomSwitchChoosesTheRoomButton)
{
    // Both lists are for the same language and category, so any difference between them comes from
    // the switch alone.
    const std::vector<int> plain = CategoryCommands(CATEGORY_HOME_INSTALLATION, {UILANG_ITA, false});
    EXPECT_TRUE(Holds(plain, ID_DRAW_ROOM_TOOL));
    EXPECT_FALSE(Holds(plain, ID_DRAW_ROOM_MENU));
    EXPECT_FALSE(Holds(plain, ID_DRAW_ROOM_BY_VECTORS_TOOL));
    const std::vector<int> vectors = CategoryCommands(CATEGORY_HOME_INSTALLATION, {UILANG_ITA, true});
    EXPECT_TRUE(Holds(vectors, ID_DRAW_ROOM_MENU));
    EXPECT_TRUE(Holds(vectors, ID_DRAW_ROOM_BY_VECTORS_TOOL));
}

TEST(RibbonLayout, EachHomeCategoryHasItsOwnPanels)
{
    // A panel is identified by the id of its caption, which is enough to tell the two Home
    // categories apart.
    const auto panelTexts = [](RibbonCategory nCategory) {
        std::vector<int> texts;
        for (const RibbonPanelEntry& panel : GetRibbonCategory(nCategory).arrPanels)
            texts.push_back(panel.nTextId);
        return texts;
    };
    const std::vector<int> installation = panelTexts(CATEGORY_HOME_INSTALLATION);
    const std::vector<int> panel = panelTexts(CATEGORY_HOME_PANEL);
    // These three must be in the installation's Home and absent from the panel's; the placement
    // panel below is checked the other way round.
    for (const int text : {IDS_RIBBON_PANEL_MODIFY, IDS_RIBBON_PANEL_WIRING, IDS_RIBBON_PANEL_DRAW}) {
        EXPECT_TRUE(Holds(installation, text)) << text;
        EXPECT_FALSE(Holds(panel, text)) << text;
    }
    EXPECT_FALSE(Holds(installation, IDS_RIBBON_PANEL_PLACEMENT));
    EXPECT_TRUE(Holds(panel, IDS_RIBBON_PANEL_PLACEMENT));
}

// The bundled symbols the field's images are drawn from come with the shared data.
TEST(RibbonImages, EveryImageAnElementNamesIsThereInItsSize)
{
    StartedProgram program;
    const std::vector<std::pair<std::string, int>> names = RibbonImageNames();
    // An empty list would let the loop pass without looking at a single image.
    ASSERT_FALSE(names.empty());
    for (const auto& [name, size] : names) {
        const wxBitmap image = LoadRibbonImage(name, size);
        // The size checks need a valid bitmap, so a failed load ends the test here and names the
        // image.
        ASSERT_TRUE(image.IsOk()) << name << " at " << size;
        EXPECT_EQ(image.GetWidth(), size) << name;
        EXPECT_EQ(image.GetHeight(), size) << name;
    }
    // Unknown names must give an invalid bitmap, with and without the symbol prefix. If a
    // substitute image came back instead, the IsOk check in the loop would prove nothing.
    EXPECT_FALSE(LoadRibbonImage("no-such-image", 16).IsOk());
    EXPECT_FALSE(LoadRibbonImage("symbol:no-such-symbol", 32).IsOk());
}

// The menus show the bundled images the command table names, as the ribbon does: none is looked
// up in the toolkit's icon theme, and none is missing.
TEST(RibbonImages, EveryMenuIconIsTheBundledImageItsCommandNames)
{
    StartedProgram program;
    // Counts the items really compared, because the loop skips commands for several reasons.
    std::size_t icons = 0;
    for (const CommandEntry& command : AllCommands()) {
        if (command.szImage == nullptr)
            continue;
        const wxImage bundled = LoadRibbonImage(command.szImage, 16).ConvertToImage();
        ASSERT_TRUE(bundled.IsOk()) << command.szImage;
        const wxMenuItem* item = program.Frame().GetMenuBar()->FindItem(MenuItemId(command.nId));
        // A command may have an image and yet no menu item. Check and radio items are left out
        // too, so only plain items are compared.
        if (item == nullptr || item->GetKind() != wxITEM_NORMAL)
            continue;
        ++icons;
        const wxImage shown = item->GetBitmap().ConvertToImage();
        ASSERT_EQ(shown.GetSize(), bundled.GetSize()) << command.szImage;
        // wxImage keeps three bytes per pixel for the colours, so a 16 by 16 icon compares 768
        // bytes. Transparency is held in a separate array and is not part of this. The equal sizes
        // asserted just before keep the comparison inside both buffers.
        const std::size_t bytes = 3u * static_cast<std::size_t>(shown.GetWidth() * shown.GetHeight());
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + bytes, bundled.GetData())) << command.szImage;
    }
    // With too many skips the test would pass on next to nothing, so at least eleven icons must
    // have been compared.
    EXPECT_GT(icons, 10u);
}

// A field image drawn from a plan symbol reads as clearly as the set's own: its strokes are full
// black, however thin the symbol's pens are at that size, and they fill a real part of it.
TEST(RibbonImages, TheSymbolImagesAreInkedInFullBlack)
{
    StartedProgram program;
    std::size_t symbols = 0;
    for (const auto& [name, size] : RibbonImageNames()) {
        if (!name.starts_with("symbol:"))
            continue;
        ++symbols;
        const wxImage image = LoadRibbonImage(name, size).ConvertToImage();
        // GetAlpha gives null for an image without an alpha channel, and the lines below read
        // through that pointer.
        ASSERT_TRUE(image.IsOk() && image.HasAlpha()) << name;
        const unsigned char* alpha = image.GetAlpha();
        const std::size_t count = static_cast<std::size_t>(size) * size;
        EXPECT_EQ(*std::max_element(alpha, alpha + count), 255) << name << " at " << size;
        // Opacity is what is measured: 192 of 255 counts a pixel as inked when it is about three
        // quarters opaque, which leaves out the faint edges of smoothed strokes.
        const auto inked = std::count_if(alpha, alpha + count, [](unsigned char a) { return a >= 192; });
        // At size 32 at least 16 pixels must be that dark, at size 16 at least 8.
        EXPECT_GE(inked, size / 2) << name << " at " << size << ": a dark stroke across half the image at least";
    }
    EXPECT_GT(symbols, 0u);
}

// Every command of a built row that the ribbon offers is reachable from the menu bar or its key.
TEST(RibbonLayout, TheMenuBarCarriesEveryBuiltCommandOfTheRibbon)
{
    // The menu commands are gathered once, before the loop, and each ribbon command is then looked
    // up in them.
    std::vector<int> menus;
    for (const MenuEntry& menu : FrameMenus()) {
        const std::vector<int> commands = MenuCommands(menu);
        menus.insert(menus.end(), commands.begin(), commands.end());
    }
    for (const RibbonCategoryEntry& category : RibbonCategories()) {
        // The switch is on here, so the room menu and the room by vectors tool are among the
        // commands checked.
        for (const int command : CategoryCommands(category.nCategory, {UILANG_ITA, true})) {
            const CommandEntry* entry = FindCommand(command);
            ASSERT_NE(entry, nullptr);
            // A command marked as not built owes the user no menu item or key.
            if (entry->owner == CommandOwner::NotBuilt)
                continue;
            // A group button's click does nothing; the tools of its menu are what it offers.
            if (entry->onView == &CVoBasePageView::OnGroupButton)
                continue;
            // Either way will do: an item in some menu, or a first shortcut in the command's own
            // row.
            EXPECT_TRUE(Holds(menus, command) || entry->arrShortcuts[0] != nullptr) << command;
        }
    }
}

CVoRibbon& RibbonOf(StartedProgram& program)
{
    CVoRibbon* ribbon = program.Frame().GetRibbon();
    EXPECT_NE(ribbon, nullptr);
    return *ribbon;
}

// Brings up a view as the window tests need it. The switch comes first, then the events it queued,
// and UpdateRibbon last, so button states read right after the call are those of the new view.
void ShowView(StartedProgram& program, int nViewId)
{
    program.Frame().OnSwitchView(nViewId);
    PumpEvents();
    UpdateRibbon(*program.Frame().GetRibbon());
}

// The buttons of the active category as the update handlers leave them.
void ExpectButtonsFollowTheUpdateHandlers(StartedProgram& program, RibbonCategory nCategory)
{
    CVoRibbon& ribbon = RibbonOf(program);
    std::size_t enabled = 0, disabled = 0;
    for (const RibbonPanelEntry& panel : GetRibbonCategory(nCategory).arrPanels) {
        for (const RibbonElement& element : panel.arrElements) {
            // Only plain buttons and toggles are compared; other kinds of element are passed over.
            if (element.kind != RibbonElementKind::Button && element.kind != RibbonElementKind::Toggle)
                continue;
            // Elements whose condition fails for the Italian build with the switch off are left
            // out of the comparison.
            if (!HoldsCondition(element.condition, {UILANG_ITA, false}))
                continue;
            // The frame's own answer for the command is the reference, and the ribbon's button has
            // to agree with it.
            const bool frameSays = IsEnabled(program.Frame(), element.nCommand);
            EXPECT_EQ(IsRibbonButtonEnabled(ribbon, element.nCommand), frameSays) << element.nCommand;
            // The conditional yields the counter itself, so exactly one of the two goes up.
            ++(frameSays ? enabled : disabled);
        }
    }
    // Both states must occur in the category, otherwise agreement would show little: a category
    // with everything enabled could not reveal a button that fails to grey.
    EXPECT_GT(enabled, 0u);
    EXPECT_GT(disabled, 0u);
}

// Takes a rectangle in screen coordinates and clicks its middle: one at (100, 40) that is 30 wide
// and 20 high is clicked at (115, 50). The events are pumped between move and click so that the
// control has seen the pointer arrive before the button goes down.
void Click(const wxRect& rect)
{
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    PumpEvents();
    sim.MouseClick();
    PumpEvents();
}

// Walks up the parents. A window counts as inside itself, and null, which FindFocus gives when no
// window of the program has the focus, counts as outside.
bool IsInside(const wxWindow* window, const wxWindow* ancestor)
{
    for (; window != nullptr; window = window->GetParent())
        if (window == ancestor)
            return true;
    return false;
}

TEST(RibbonWindow, AViewSwitchSwapsTheHomeCategories)
{
    StartedProgram program;
    CVoRibbon& ribbon = RibbonOf(program);
    // The installation's Home is already there at start, before any switch of view.
    EXPECT_TRUE(IsRibbonCategoryShown(ribbon, CATEGORY_HOME_INSTALLATION));
    EXPECT_FALSE(IsRibbonCategoryShown(ribbon, CATEGORY_HOME_PANEL));
    RunMenuCommand(program.Frame(), ID_NEW_PANEL);
    PumpEvents();
    // The circuit diagrams are shown next, so the test stops here if the command created no panel.
    ASSERT_FALSE(program.Document().m_project.m_arrPanels.empty());

    ShowView(program, VIEW_CIRCUIT_DIAGRAMS);
    EXPECT_FALSE(IsRibbonCategoryShown(ribbon, CATEGORY_HOME_INSTALLATION));
    EXPECT_TRUE(IsRibbonCategoryShown(ribbon, CATEGORY_HOME_PANEL));
    EXPECT_EQ(GetActiveRibbonCategory(ribbon), CATEGORY_HOME_PANEL);
    // Only the Home categories swap; these two stay through the change of view.
    EXPECT_TRUE(IsRibbonCategoryShown(ribbon, CATEGORY_MAIN));
    EXPECT_TRUE(IsRibbonCategoryShown(ribbon, CATEGORY_VIEW));
    ExpectButtonsFollowTheUpdateHandlers(program, CATEGORY_HOME_PANEL);
    EXPECT_TRUE(SaveWindowScreenshot(program.Frame(), "ribbon-home-panel.png"));

    ShowView(program, VIEW_INSTALLATION_DRAWINGS);
    EXPECT_TRUE(IsRibbonCategoryShown(ribbon, CATEGORY_HOME_INSTALLATION));
    EXPECT_FALSE(IsRibbonCategoryShown(ribbon, CATEGORY_HOME_PANEL));
    EXPECT_EQ(GetActiveRibbonCategory(ribbon), CATEGORY_HOME_INSTALLATION);
    ExpectButtonsFollowTheUpdateHandlers(program, CATEGORY_HOME_INSTALLATION);
    const wxImage shot = PaintedScreenshot(program.Frame());
    // A blank or evenly filled window has very few colours, so more than 16 shows that something
    // was really painted.
    EXPECT_GT(DistinctColours(shot), 16u);
    EXPECT_TRUE(SaveWindowScreenshot(program.Frame(), "ribbon-home-installation.png"));
}

// The undo button greys with the update handler: nothing to undo on the project's properties,
// a step to undo once the installation drawings have one.
TEST(RibbonWindow, GreyedButtonsFollowTheUpdateHandlers)
{
    StartedProgram program;
    CVoRibbon& ribbon = RibbonOf(program);
    ShowView(program, VIEW_INSTALLATION_DRAWINGS);
    EXPECT_FALSE(IsRibbonButtonEnabled(ribbon, ID_EDIT_UNDO));
    EXPECT_TRUE(IsRibbonButtonEnabled(ribbon, ID_SELECT_TOOL));
    EXPECT_FALSE(IsRibbonButtonEnabled(ribbon, ID_CHECK_DESIGN_RULES)) << "never offered";
    // The step goes straight into the project, past any command of the frame, so UpdateRibbon is
    // called below before the button is asked again.
    program.Document().m_project.PushUndo(TREE_INSTALLATION);
    PumpEvents();
    UpdateRibbon(ribbon);
    EXPECT_TRUE(IsRibbonButtonEnabled(ribbon, ID_EDIT_UNDO));
}

TEST(RibbonWindow, AClickOnAButtonRunsItsCommandAndLeavesTheFocusAlone)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoRibbon& ribbon = RibbonOf(program);
    // The category's value doubles as the page's index in the bar. Realize then lays the bar out,
    // so that the button's rectangle can be asked for.
    GetRibbonBar(ribbon)->SetActivePage(static_cast<size_t>(CATEGORY_VIEW));
    GetRibbonBar(ribbon)->Realize();
    // A simulated click lands on whatever window is at that point of the screen, so the frame has
    // to be in front.
    frame.Raise();
    PumpEvents();
    // The starting state is read rather than assumed: the first click must reverse it and the
    // second must restore it.
    const bool shown = frame.IsBarVisible(ID_BAR_PROJECT);
    const std::optional<wxRect> rect = GetRibbonButtonRect(ribbon, ID_BAR_PROJECT);
    ASSERT_TRUE(rect.has_value());
    Click(*rect);
    EXPECT_NE(frame.IsBarVisible(ID_BAR_PROJECT), shown) << "the project bar toggled";
    EXPECT_FALSE(IsInside(wxWindow::FindFocus(), GetRibbonBar(ribbon))) << "the ribbon took the focus";
    Click(*rect);
    EXPECT_EQ(frame.IsBarVisible(ID_BAR_PROJECT), shown);
    EXPECT_TRUE(SaveWindowScreenshot(frame, "ribbon-view.png"));
}

// A page can have children other than panels, so the cast keeps only the panels, in child order.
std::vector<wxRibbonPanel*> PanelsOf(wxRibbonPage& page)
{
    std::vector<wxRibbonPanel*> panels;
    for (wxWindow* child : page.GetChildren())
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(child))
            panels.push_back(panel);
    return panels;
}

// A category gets its panels when it is first shown, by the view or by the user's choice of its
// tab; each panel is then wide enough for its whole caption.
TEST(RibbonWindow, EachCategoryShowsItsPanelsWithTheirWholeCaptions)
{
    StartedProgram program;
    CVoRibbon& ribbon = RibbonOf(program);
    wxRibbonBar& bar = *GetRibbonBar(ribbon);
    EXPECT_TRUE(PanelsOf(*bar.GetPage(CATEGORY_VIEW)).empty()) << "not shown yet";
    RunMenuCommand(program.Frame(), ID_NEW_PANEL);
    PumpEvents();
    for (const RibbonCategoryEntry& category : RibbonCategories()) {
        SCOPED_TRACE(category.nCategory);
        wxRibbonPage* page = bar.GetPage(category.nCategory);
        if (category.nCategory == CATEGORY_HOME_PANEL) {
            ShowView(program, VIEW_CIRCUIT_DIAGRAMS);
        } else if (category.nCategory == CATEGORY_HOME_INSTALLATION) {
            ShowView(program, VIEW_INSTALLATION_DRAWINGS);
        } else {
            // The user's click on the tab asks the bar before it changes the page.
            wxRibbonBarEvent changing(wxEVT_RIBBONBAR_PAGE_CHANGING, bar.GetId(), page);
            changing.SetEventObject(&bar);
            bar.ProcessWindowEvent(changing);
            // SetActivePage sends no events of its own, which is why the changing event is sent by
            // hand before it.
            bar.SetActivePage(page);
        }
        PumpEvents();
        // The count is asserted first, since a page without panels would let the caption loop pass
        // unnoticed.
        ASSERT_EQ(PanelsOf(*page).size(), category.arrPanels.size());
        for (wxRibbonPanel* panel : PanelsOf(*page)) {
            wxClientDC dc(panel);
            // The caption is measured in the font the art provider draws it with; another font
            // would give another width. With 8 pixels to spare, a caption 60 wide needs a panel of
            // at least 68.
            dc.SetFont(panel->GetArtProvider()->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT));
            EXPECT_GE(panel->GetSize().x, dc.GetTextExtent(panel->GetLabel()).x + 8) << panel->GetLabel() << " is cut";
        }
    }
}

// The popup menu on the screen, null while none is mapped.
GtkWidget* ShownPopupMenu()
{
    GtkWidget* found = nullptr;
    // GTK puts a popup menu into a top-level window of its own as the only child, so the menu is
    // found through the list of top-levels. A closed menu can still be in that list, hence the
    // check that it is mapped.
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr && found == nullptr; at = at->next) {
        GtkWidget* window = GTK_WIDGET(at->data);
        GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child))
            found = child;
    }
    // Only the list belongs to the caller. The widgets in it are not freed, so the menu found
    // stays usable.
    g_list_free(windows);
    return found;
}

// Opens a popup menu with a click on the rectangle and picks its item at the position (from 1)
// with the keys, as a user who reads the menu does; false when no menu opened. The menu runs
// its own loop, so the keys are sent from a timer that waits until the menu is on the screen.
bool PickFromPopup(const wxRect& rect, int nPosition)
{
    bool opened = false;
    wxTimer timer;
    int waited = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (ShownPopupMenu() == nullptr) {
            // At 25 milliseconds a tick, the timer gives up after about ten seconds without a
            // menu.
            if (++waited > 400)
                timer.Stop();
            return;
        }
        // The timer has to stop before the keys go out: PumpEvents below could otherwise run this
        // handler again and send them twice.
        timer.Stop();
        opened = true;
        wxUIActionSimulator sim;
        // A freshly opened menu has no item selected, so the first Down reaches item 1 and
        // position 7 takes seven presses.
        for (int i = 0; i < nPosition; ++i) {
            sim.Char(WXK_DOWN);
            PumpEvents();
        }
        sim.Char(WXK_RETURN);
    });
    // Started before the click, because Click may not return until the menu has closed, and then
    // nobody would be left to send the keys.
    timer.Start(25);
    Click(rect);
    // Click can also return early, so this waits until the timer has ended and the menu is gone,
    // for 400 rounds of 10 milliseconds at most.
    for (int wait = 0; wait < 400 && (timer.IsRunning() || ShownPopupMenu() != nullptr); ++wait) {
        wxMilliSleep(10);
        PumpEvents();
    }
    PumpEvents();
    // True says that a menu appeared, not that the position held an item, so the callers check the
    // effect of the choice themselves.
    return opened;
}

// Save, quick print and undo stand above the tabs, one click away in every view; the bar's menu
// shows the commands it offers; the Home categories show neither undo nor redo. The look menu
// stands at the right end of the tab row.
TEST(RibbonWindow, TheQuickAccessBarAboveTheTabsAndTheLookMenuInTheTabRow)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoRibbon& ribbon = RibbonOf(program);
    frame.SetSize(1280, 860);
    frame.Raise();
    const fs::path copy = fs::path(PLANTORA_TEST_OUTPUT) / "quick-access" / "Appartamento.vop";
    fs::create_directories(copy.parent_path());
    // The test cuts this file short and saves over it, so it works on a copy. Overwriting is
    // allowed because a copy from an earlier run may still be there, and copy_file would then
    // throw.
    fs::copy_file(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop", copy,
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(document.OnOpenDocument(copy));
    PumpEvents();
    ShowView(program, VIEW_INSTALLATION_DRAWINGS);

    // The kind tells the starting state: an element of kind Button stands on the bar from the
    // start, any other is absent from it.
    for (const RibbonElement& element : RibbonQuickAccess())
        EXPECT_EQ(IsOnQuickAccessBar(ribbon, element.nCommand), element.kind == RibbonElementKind::Button)
            << element.nCommand;
    for (int command : {ID_FILE_SAVE, ID_FILE_PRINT_DIRECT, ID_EDIT_UNDO})
        EXPECT_TRUE(IsOnQuickAccessBar(ribbon, command)) << command;
    // No rectangle means that no panel of the ribbon carries the command.
    for (int command : {ID_EDIT_UNDO, ID_EDIT_REDO})
        EXPECT_FALSE(GetRibbonButtonRect(ribbon, command).has_value()) << command << " is on a panel";
    const wxRect bar = GetRibbonBar(ribbon)->GetScreenRect();
    const std::optional<wxRect> save = GetQuickAccessRect(ribbon, ID_FILE_SAVE);
    const std::optional<wxRect> undo = GetQuickAccessRect(ribbon, ID_EDIT_UNDO);
    ASSERT_TRUE(save && undo);
    EXPECT_LE(save->GetBottom(), bar.GetTop()) << "above the tabs";
    EXPECT_LE(undo->GetBottom(), bar.GetTop());

    // Undo with one click, from the installation drawings.
    CVoProject& project = document.m_project;
    project.PushUndo(TREE_INSTALLATION);
    UpdateRibbon(ribbon);
    EXPECT_TRUE(IsRibbonButtonEnabled(ribbon, ID_EDIT_UNDO));
    // A redo step must exist afterwards, which tells a real undo from a step that was simply
    // dropped.
    Click(*undo);
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION)) << "the click undid the step";
    EXPECT_TRUE(project.CanRedo(TREE_INSTALLATION));
    UpdateRibbon(ribbon);
    EXPECT_FALSE(IsRibbonButtonEnabled(ribbon, ID_EDIT_UNDO));
    EXPECT_FALSE(IsInside(wxWindow::FindFocus(), GetQuickAccessBar(ribbon))) << "the bar took the focus";

    // The bar's menu shows redo, its seventh command, beside undo.
    const std::optional<wxRect> customise = GetQuickAccessRect(ribbon, 0);
    // The id 0 asks for the button that opens the bar's own menu, not for a command.
    ASSERT_TRUE(customise.has_value());
    ASSERT_TRUE(PickFromPopup(*customise, 7));
    EXPECT_TRUE(IsOnQuickAccessBar(ribbon, ID_EDIT_REDO));
    PumpEvents();
    UpdateRibbon(ribbon);
    EXPECT_TRUE(IsRibbonButtonEnabled(ribbon, ID_EDIT_REDO));
    // Asked for only now, since redo had no place on the bar until the menu added it.
    const std::optional<wxRect> redo = GetQuickAccessRect(ribbon, ID_EDIT_REDO);
    ASSERT_TRUE(redo.has_value());
    Click(*redo);
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION)) << "the redo button redid the step";

    // Save with one click writes the open project in place.
    document.SetModifiedFlag(true);
    // Cut to 10 bytes, the file can only exceed 1000 again if the save really wrote it. The
    // cleared modified flag alone would not show that.
    fs::resize_file(copy, 10);
    Click(*save);
    EXPECT_FALSE(document.IsModified());
    EXPECT_GT(fs::file_size(copy), 1000u) << "the project was written again";

    // The look menu stands in the tab row, right of the tabs, and its first item is the blue look.
    const std::optional<wxRect> look = GetRibbonButtonRect(ribbon, RibbonLookMenu().nCommand);
    ASSERT_TRUE(look.has_value());
    EXPECT_GE(look->GetTop(), bar.GetTop());
    // The button's middle is compared with the top of the page: with a top of 30 and a height of
    // 20, the page has to begin below 40.
    EXPECT_LT(look->GetTop() + look->height / 2, GetRibbonBar(ribbon)->GetPage(CATEGORY_MAIN)->GetScreenRect().GetTop())
        << "in the tab row, above the category's panels";
    EXPECT_GT(look->GetLeft(), bar.GetLeft() + bar.width / 2);
    const std::vector<int> view = CategoryCommands(CATEGORY_VIEW, {UILANG_ITA, false});
    for (const RibbonElement& item : RibbonLookMenu().arrMenu)
        EXPECT_FALSE(Holds(view, item.nCommand)) << "the View category keeps no look";
    const wxImage shot = PaintedScreenshot(frame);
    EXPECT_GT(DistinctColours(shot), 16u);
    EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "ribbon-quick-access.png").string()));
    // Picked last, because it changes the look that the screenshot above records.
    ASSERT_TRUE(PickFromPopup(*look, 1));
    EXPECT_EQ(frame.GetApplicationLook(), ID_LOOK_BLUE);
}

// The menu bar stays with the ribbon: the File menu comes first, its items take the keys.
TEST(RibbonWindow, KeyboardUseStillWorksThroughTheMenus)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    wxMenuItem* save = bar->FindItem(MenuItemId(ID_FILE_SAVE));
    ASSERT_NE(save, nullptr);
    // GetItemLabel keeps the tab and the key after it, which GetItemLabelText would strip.
    EXPECT_TRUE(save->GetItemLabel().Contains("\tCtrl+S"));
    EXPECT_NE(bar->FindItem(MenuItemId(ID_OPTIONS)), nullptr);
    EXPECT_NE(bar->FindItem(MenuItemId(ID_APP_EXIT)), nullptr);
    // Moving the focus with the Tab key must pass the ribbon by.
    EXPECT_FALSE(GetRibbonBar(RibbonOf(program))->AcceptsFocusFromKeyboard());
    // The undo key reaches its command with the ribbon there.
    ShowView(program, VIEW_INSTALLATION_DRAWINGS);
    CVoProject& project = program.Document().m_project;
    project.PushUndo(TREE_INSTALLATION);
    // Without a step to undo, the check after the key press would pass even if the key did
    // nothing.
    ASSERT_TRUE(project.CanUndo(TREE_INSTALLATION));
    frame.Raise();
    // Simulated keys go to the window with the focus, so the frame is raised and its view focused
    // before Ctrl+Z is sent.
    frame.GetCentralView()->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    PumpEvents();
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_TRUE(project.CanRedo(TREE_INSTALLATION));
}

}  // namespace
