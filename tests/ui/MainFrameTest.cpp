/*
 * Checks the main window of a wxWidgets program with GoogleTest, together with the tables that its
 * menus, shortcuts and help texts are built from. Table tests walk the command, menu and context
 * menu entries and compare them with each other or with what the toolkit makes of them. Window
 * tests hold a StartedProgram, take the frame, the document and the settings store from it, and
 * either call the frame directly or queue commands with Post. What is queued takes effect only
 * while PumpEvents runs, so the checks follow the pump. Several tests note the length of the
 * frame's list of handled notifications beforehand and look only at what was added. Settings are
 * written before Start, because the frame reads them while it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "catalog/PartsCatalog.h"
#include "catalog/ProgramData.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/ProgramIds.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/FileSettingsStore.h"
#include "platform/WorkspaceSettings.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"
#include "ui/AboutDlg.h"
#include "ui/App.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/ManualFrame.h"
#include "ui/ProgramData.h"
#include "ui/ProjectTree.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/SplashWnd.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"
#include "ui/ToolkitMessages.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

// The event is only queued here and belongs to the queue from then on, so it must be allocated
// with new and never deleted by the caller; its handler runs in the next PumpEvents. View switches
// and other notifications are posted with their plain id, while commands of the menus have to go
// through MenuItemId first, as that is the id their menu items carry.
void Post(CMainFrame& frame, int nCommand) { wxQueueEvent(&frame, new wxCommandEvent(wxEVT_MENU, nCommand)); }

// Starts the application object by hand instead of through StartedProgram, so the start and the
// close are themselves what is tested.
TEST(MainFrame, StartsCaptionedAndClosesCleanly)
{
    auto& app = wxGetApp();
    ASSERT_TRUE(app.OnInit());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    PumpEvents();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Senza titolo - Plantora");
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);

    // Passing true forces the close, so a handler cannot veto it. The toolkit destroys a closed
    // top-level window later, from its event loop, which is why the list of top-level windows is
    // checked only after another pump.
    EXPECT_TRUE(frame->Close(true));
    PumpEvents();
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

// Walks the window tree depth first and appends to the caller's vector without clearing it. The
// recursion also enters hidden children; that adds nothing wrong, because IsShownOnScreen is true
// only when the window and its parents up to the top level are shown.
void CollectShownTexts(wxWindow& window, std::vector<wxStaticText*>& texts)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child); text != nullptr && text->IsShownOnScreen())
            texts.push_back(text);
        CollectShownTexts(*child, texts);
    }
}

// After the start the central view shows the heading of what the tree selects, in its larger
// bold face: each label on screen is as large as its text and lies within its parent.
TEST(MainFrame, EveryLabelShownAfterTheStartHoldsItsWholeText)
{
    StartedProgram program;
    std::vector<wxStaticText*> texts;
    CollectShownTexts(program.Frame(), texts);
    // Without a single label the loop below would check nothing and the test would pass empty, so
    // this stops it first.
    ASSERT_FALSE(texts.empty());
    bool heading = false;
    for (wxStaticText* text : texts) {
        const wxString label = text->GetLabel();
        // The extent is measured with the label's own font, so the larger bold heading needs more
        // room than the same text in the normal face.
        const wxSize extent = text->GetTextExtent(label);
        const wxRect rect = text->GetRect();
        // A child's rectangle is given in the client coordinates of its parent, so the parent's
        // client size is the limit for the right and bottom edges.
        const wxSize room = text->GetParent()->GetClientSize();
        EXPECT_GE(rect.width, extent.x) << label;
        EXPECT_GE(rect.height, extent.y) << label;
        EXPECT_GE(rect.x, 0) << label;
        EXPECT_GE(rect.y, 0) << label;
        EXPECT_LE(rect.GetRight(), room.x) << label;
        EXPECT_LE(rect.GetBottom(), room.y) << label;
        // Stays true once one bold label was met, whatever the labels after it use; the check
        // after the loop thus asks for at least one heading.
        heading = heading || text->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
    }
    EXPECT_TRUE(heading);
    const wxImage shot = PaintedScreenshot(program.Frame());
    // An unpainted or blank picture has very few colours, so a count above eight shows that the
    // window really drew its content.
    EXPECT_GT(DistinctColours(shot), 8u);
    EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "start-heading.png").string()));
}

// The rows must be unique by id, have a label, and survive the way to a menu item id and back,
// since a menu event brings only the item id and the command is found from it.
TEST(CommandTable, EveryCommandHasItsTextAndOneLine)
{
    std::set<int> ids;
    for (const CommandEntry& command : AllCommands()) {
        SCOPED_TRACE(command.nId);
        // insert reports false in its second member when the id is already in the set, which is
        // how a second row for the same command shows up.
        EXPECT_TRUE(ids.insert(command.nId).second) << "declared twice";
        EXPECT_FALSE(LoadResString(command.nTextId).empty());
        // MenuItemId and CommandOfMenuItem must be inverse to each other for each command. If they
        // were not, choosing an item would look up a different row or none.
        EXPECT_EQ(CommandOfMenuItem(MenuItemId(command.nId)), command.nId);
        EXPECT_LT(MenuItemId(command.nId), 0x7FFF);
        // A command the view carries out has no handler of the frame.
        if (command.owner == CommandOwner::View) {
            EXPECT_EQ(command.run, nullptr);
        }
    }
    // Held in a std::function captured by reference so that the lambda can call itself for
    // submenus; an auto lambda could not name itself in its own body.
    std::function<void(const MenuEntry&)> check = [&check](const MenuEntry& menu) {
        EXPECT_FALSE(LoadResString(menu.nTitleId).empty());
        for (const MenuLine& line : menu.arrItems) {
            if (line.pSubmenu != nullptr) {
                check(*line.pSubmenu);
            } else if (line.nCommand != kMenuSeparator && line.nCommand != kMenuRecentFiles) {
                // Separators and the place of the recent files are markers in the line list rather
                // than commands, so only other lines are looked up in the table.
                EXPECT_NE(FindCommand(line.nCommand), nullptr) << line.nCommand;
            }
        }
    };
    for (const MenuEntry& menu : FrameMenus())
        check(menu);
}

TEST(CommandTable, NoTwoIdsMeetAsMenuItems)
{
    // A menu item carries the id moved below 0x7FFF: two ids that meet there would run each
    // other's command.
    std::set<int> ids;
    // Range bounds are left out, as they mark the ends of a range and are not compared as items of
    // their own.
    for (const ProgramId& id : kProgramIds) {
        if (id.kind != ProgramIdKind::RangeBound)
            ids.insert(id.nValue);
    }
    // The set drops an id that stands in both sources, so the clash check below sees each value
    // once and can fail only for two different ids.
    for (const CommandEntry& command : AllCommands())
        ids.insert(command.nId);
    // Maps the menu item id back to the id that took it first. When a second id arrives at the
    // same item, emplace leaves the entry alone and returns it, so the message can name both ids.
    std::map<int, int> items;
    for (const int nId : ids) {
        const auto [met, inserted] = items.emplace(MenuItemId(nId), nId);
        EXPECT_TRUE(inserted) << nId << " and " << met->second << " both are menu item " << MenuItemId(nId);
    }
}

// Each command says in the status bar what it does: a text of its own from the table, which no
// other command shares and which is not its label again.
TEST(CommandTable, EveryCommandHasAHelpTextOfItsOwn)
{
    // Keyed by the help text with the command as its value, so a repeated text is refused by
    // emplace and the message can tell which command had it first.
    std::map<std::string, int> helps;
    for (const CommandEntry& command : AllCommands()) {
        SCOPED_TRACE(command.nId);
        const std::string help = LoadResString(command.nHelpId);
        EXPECT_FALSE(help.empty());
        // Repeating the label would tell the user nothing new, so the two texts have to differ.
        EXPECT_NE(help, LoadResString(command.nTextId));
        EXPECT_EQ(help.find('\n'), std::string::npos) << "one line of the status bar";
        const auto [it, inserted] = helps.emplace(help, command.nId);
        EXPECT_TRUE(inserted) << "shared with " << it->second;
    }
}

// Highlighting an item of the menu bar, as the toolkit does while the pointer moves over the
// open menu, puts the item's help into the first field of the status bar.
TEST(MainFrame, EveryMenuItemShowsItsHelpInTheStatusBarWhileHighlighted)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    wxStatusBar* status = frame.GetStatusBar();
    ASSERT_NE(status, nullptr);
    const wxMenuBar& bar = *frame.GetMenuBar();
    // Counts the commands the tables promise. Comparing it with the number of items visited at the
    // end catches an item that never reached the menu bar, which the loop over existing items
    // could not notice.
    std::size_t expected = 0;
    for (const MenuEntry& menu : FrameMenus())
        expected += MenuCommands(menu).size();
    std::size_t highlighted = 0;
    std::vector<wxMenu*> menus;
    for (std::size_t m = 0; m < bar.GetMenuCount(); ++m)
        menus.push_back(bar.GetMenu(m));
    // Runs by index because the body appends submenus to the same vector while it is walked. An
    // append may move the storage, so iterators or a range-for would become invalid; reading the
    // size anew on each turn also makes the loop reach the submenus, nested ones included.
    for (std::size_t m = 0; m < menus.size(); ++m) {
        wxMenu* menu = menus[m];
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            const int id = item->GetId();
            if (item->IsSubMenu())
                menus.push_back(item->GetSubMenu());
            // A submenu's title and a separator carry no command, and the sixteen ids from
            // ID_FILE_MRU_FILE1 on belong to recent files, which have no rows in the command
            // table. They are not counted in highlighted either.
            if (item->IsSubMenu() || item->IsSeparator() || (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16))
                continue;
            const CommandEntry* command = FindCommand(CommandOfMenuItem(id));
            ASSERT_NE(command, nullptr) << item->GetItemLabelText();
            SCOPED_TRACE(item->GetItemLabelText().utf8_string());
            EXPECT_EQ(item->GetHelp(), GetResString(command->nHelpId));
            EXPECT_FALSE(item->GetHelp().empty());
            // ProcessWindowEvent runs the handlers at once, so no pump is needed before the status
            // bar is read. The menu is given as the event's object as well as its menu, as the
            // toolkit sends it.
            wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, id, menu);
            highlight.SetEventObject(menu);
            frame.ProcessWindowEvent(highlight);
            EXPECT_EQ(status->GetStatusText(0), item->GetHelp());
            ++highlighted;
        }
    }
    // Equal numbers mean that no promised command is missing from the menu bar and that none
    // appears there beyond the tables.
    EXPECT_EQ(highlighted, expected);
    // The indicators keep their fields.
    EXPECT_EQ(status->GetFieldsCount(), 4);
}

// The page views' context menus name rows of the table only, and each row has what its owner
// runs: the frame's or the document's work, the view's member, or nothing for work not built yet.
TEST(CommandTable, EveryContextMenuItemHasARowAndEveryRowWhatItsOwnerRuns)
{
    // Goes from the page kind to the menu id and to the items, so an entry that is listed but
    // cannot be found by its kind fails here.
    for (const ContextMenuEntry& menu : PageContextMenus()) {
        SCOPED_TRACE(menu.nMenuId);
        EXPECT_EQ(ContextMenuIdOfKind(menu.nPageKind), menu.nMenuId);
        for (const ContextMenuItem& item : ContextMenuItems(menu.nPageKind)) {
            if (item.nCommand == kMenuSeparator)
                continue;
            EXPECT_NE(FindCommand(item.nCommand), nullptr) << item.nCommand;
            EXPECT_FALSE(LoadResString(item.nLabelId).empty()) << item.nCommand;
        }
    }
    for (const CommandEntry& command : AllCommands()) {
        SCOPED_TRACE(command.nId);
        // The two pointers say who does the work: run is called for the frame or the document,
        // onView names a member of a page view. The switch below allows just the combinations that
        // fit the row's owner.
        const bool runs = command.run != nullptr;
        const bool viewRuns = command.onView != nullptr;
        switch (command.owner) {
        case CommandOwner::Document:
        case CommandOwner::Frame:
            // Work of the document or the frame must have run and must not name a view member as
            // well, or it would be unclear which of the two carries the command out.
            EXPECT_TRUE(runs && !viewRuns);
            break;
        case CommandOwner::View:
            // A tree view's own command (expand, collapse, the categories) is bound by the tree
            // itself; a page view command names the page view's handler.
            EXPECT_TRUE(!runs && (viewRuns || command.viewEnabled == nullptr));
            break;
        case CommandOwner::NotBuilt:
            // A command whose work is not built has none of the three pointers. Whoever builds it
            // has to change the owner together with the pointer, or this check fails.
            EXPECT_TRUE(!runs && !viewRuns && command.viewEnabled == nullptr);
            break;
        }
    }
}

// The frame's accelerator table, key by key.
TEST(CommandTable, TheShortcutsAreThoseOfTheFrame)
{
    // The key text is the map's key and the command its value, so one command may have two keys:
    // undo, for instance, is reached by Ctrl+Z and by Alt+Back.
    const std::map<std::string, int> expected = {
        {"Ctrl+N", ID_FILE_NEW},
        {"Ctrl+O", ID_FILE_OPEN},
        {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},
        {"Ctrl+Z", ID_EDIT_UNDO},
        {"Alt+Back", ID_EDIT_UNDO},
        {"Ctrl+Y", ID_EDIT_REDO},
        {"Ctrl+X", ID_EDIT_CUT},
        {"Shift+Delete", ID_EDIT_CUT},
        {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+Insert", ID_EDIT_COPY},
        {"Ctrl+V", ID_EDIT_PASTE},
        {"Shift+Insert", ID_EDIT_PASTE},
        {"Delete", ID_DELETE},
        {"Escape", ID_ESCAPE},
        {"Ctrl+F", ID_EDIT_FIND},
        {"F3", ID_EDIT_REPLACE},
        {"F5", ID_INSERT_FROM_DATABASE},
        {"F6", ID_CHANGE_CODE},
        {"F7", ID_CONFIGURE_CODES},
        {"F8", ID_INSERT_FAVORITE},
        {"Ctrl+Up", ID_MOVE_FORWARD},
        {"Ctrl+Down", ID_MOVE_BACKWARD},
        {"Ctrl+PageDown", ID_EXPAND_ALL},
        {"Ctrl+PageUp", ID_COLLAPSE_ALL},
        {"Ctrl+Shift+Alt+F12", ID_BUILD_LIBRARIES},
    };
    // Compared as the toolkit reads the keys, so that "Ctrl+PageDown" and "Ctrl+PgDn" are one key.
    const auto key = [](const std::string& text) {
        // Parses the text into modifier flags and a key code. That pair is what the maps below
        // compare, so two spellings of one key count as the same.
        wxAcceleratorEntry entry;
        EXPECT_TRUE(entry.FromString(text)) << text;
        return std::pair(entry.GetFlags(), entry.GetKeyCode());
    };
    std::map<std::pair<int, int>, int> table;
    for (const CommandEntry& command : AllCommands())
        for (const char* shortcut : command.arrShortcuts) {
            // A command without a shortcut, or with fewer than the array has room for, leaves null
            // slots.
            if (shortcut != nullptr) {
                // The table maps a key to its command, so emplace fails when two rows claim the
                // same key, or one row names it twice.
                EXPECT_TRUE(table.emplace(key(shortcut), command.nId).second) << shortcut << " twice";
            }
        }
    std::map<std::pair<int, int>, int> wanted;
    for (const auto& [text, id] : expected)
        wanted.emplace(key(text), id);
    // Comparing whole maps finds a missing key, an extra key and a key bound to another command in
    // one step. A new shortcut in the table therefore has to be added to the expected list too.
    EXPECT_EQ(table, wanted);
}

// A context menu names a command's key as the frame's menus do: the key of the command table, one
// key for one command (the Delete key is not the keypad's there), none where the table has none.
TEST(CommandTable, TheContextMenusShowTheKeysOfTheCommandTable)
{
    // Gathers the common head, the menus of the page kinds and those of the four trees, so that
    // one loop can check them all alike.
    std::vector<std::span<const ContextMenuItem>> menus = {ContextMenuHead()};
    for (const ContextMenuEntry& entry : PageContextMenus())
        menus.push_back(entry.arrItems);
    for (TreeType tree : {TREE_INSTALLATION, TREE_CATEGORY, TREE_CIRCUIT, TREE_CABINET})
        menus.push_back(TreeContextMenu(tree));
    std::size_t keyed = 0;
    for (const std::span<const ContextMenuItem> items : menus) {
        // Builds the real menu from the items, so the check reads what the user would see and not
        // just the table again.
        const std::unique_ptr<wxMenu> menu = CreateContextMenuOfItems(items);
        ASSERT_NE(menu, nullptr);
        for (const ContextMenuItem& item : items) {
            if (item.nCommand == kMenuSeparator)
                continue;
            const CommandEntry* command = FindCommand(item.nCommand);
            ASSERT_NE(command, nullptr) << item.nCommand;
            const wxMenuItem* shown = menu->FindItem(MenuItemId(item.nCommand));
            ASSERT_NE(shown, nullptr) << item.nCommand;
            // The toolkit returns a newly allocated entry, or null when the item shows no key; the
            // caller has to delete it, hence the unique_ptr.
            const std::unique_ptr<wxAcceleratorEntry> accel(shown->GetAccel());
            wxAcceleratorEntry wanted;
            // Only the first slot counts. A command with two keys, such as cut with Ctrl+X and
            // Shift+Delete, shows the one its row names first.
            const bool hasKey = command->arrShortcuts[0] != nullptr && wanted.FromString(command->arrShortcuts[0]);
            // Covers both directions: a key shown that the table does not have, and a key of the
            // table that the menu leaves out. It must stop the test on failure, because accel is
            // dereferenced below.
            ASSERT_EQ(accel != nullptr, hasKey) << shown->GetItemLabel();
            if (!hasKey)
                continue;
            ++keyed;
            EXPECT_EQ(accel->GetKeyCode(), wanted.GetKeyCode()) << shown->GetItemLabel();
            EXPECT_EQ(accel->GetFlags(), wanted.GetFlags()) << shown->GetItemLabel();
        }
    }
    // Makes sure the key comparison really took place for a fair number of items and was not
    // skipped for lack of shortcuts.
    EXPECT_GT(keyed, 10u);
}

// Nothing the window offers does nothing: an enabled command has its handler, or the view that
// answered for it.
TEST(CommandTable, EveryEnabledCommandHasAHandler)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    std::vector<int> enabled;
    for (const CommandEntry& command : AllCommands()) {
        // Greyed commands are allowed to have no handler, so only those the window offers at this
        // moment are examined.
        if (!IsEnabled(frame, command.nId))
            continue;
        enabled.push_back(command.nId);
        // A view's command is handled by the central view that enables it.
        bool viewAnswers = false;
        // A view's command has no run pointer, so the central view itself is asked, in the same
        // way the toolkit asks when it updates its menus.
        if (command.owner == CommandOwner::View && frame.GetCentralView() != nullptr) {
            wxUpdateUIEvent asked(MenuItemId(command.nId));
            asked.SetEventObject(frame.GetCentralView());
            frame.GetCentralView()->ProcessWindowEvent(asked);
            // GetSetEnabled tells whether a handler gave an answer at all, and GetEnabled what it
            // was. Both are needed: an event nobody handled must not count as an answer from the
            // view.
            viewAnswers = asked.GetSetEnabled() && asked.GetEnabled();
        }
        EXPECT_TRUE(command.run != nullptr || viewAnswers) << command.nId << " is offered without a handler";
    }
    // The start view, the project's settings, prints them.
    EXPECT_TRUE(IsEnabled(frame, ID_FILE_PRINT));
    // Direct printing has to be available together with the print command, as both print the start
    // view.
    EXPECT_TRUE(IsEnabled(frame, ID_FILE_PRINT_DIRECT));
    // The placeholder views answer for nothing, and the commands of later work stay greyed.
    for (int id : {ID_FILE_PRINT_PREVIEW, ID_EDIT_COPY, ID_DELETE, ID_EXPORT_LIST, ID_EXPORT_DWG, ID_EXPORT_NEUTRAL_XML,
                   ID_CHECK_DESIGN_RULES, ID_EDIT_FIND, ID_CHANGE_CODE, ID_CONFIGURE_CODES})
        EXPECT_FALSE(IsEnabled(frame, id)) << id;
    // The project's settings belong to no scope: neither the installation nor a panel prints alone.
    for (int id : {ID_PRINT_INSTALLATION, ID_PRINT_PANEL})
        EXPECT_FALSE(IsEnabled(frame, id)) << id;
    // These have to be usable right after the start with an untitled project, without a panel or a
    // selection. The list collected above is searched, so a command that is missing from the table
    // fails here as well.
    for (int id : {ID_FILE_NEW,  ID_FILE_OPEN,          ID_FILE_SAVE,      ID_FILE_SAVE_AS,    ID_APP_EXIT,
                   ID_APP_ABOUT, ID_HELP_MANUAL,        ID_BAR_PROJECT,    ID_LOOK_BLUE,       ID_BUILD_LIBRARIES,
                   ID_NEW_PANEL, ID_PRINT_ALL,          ID_EXPORT_BOM,     ID_EXPORT_BOM_XML,  ID_EXPORT_CATEGORISED,
                   ID_OPTIONS,   ID_IMPORT_CALCULATION, ID_NEW_XML_SYMBOL, ID_OPEN_XML_SYMBOL, ID_SAVE_XML_SYMBOL})
        EXPECT_NE(std::find(enabled.begin(), enabled.end(), id), enabled.end()) << id;
}

// Follows the frame from its state after the start through a series of queued notifications, and
// checks their order as well as the view, tree and caption they leave behind.
TEST(MainFrame, TheFrameShowsItsBarsStatusBarAndCaptionAndFollowsTheNotifications)
{
    const fs::path folder = EmptyOutputFolder("main-frame");
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    EXPECT_EQ(wxGetApp().GetSplash(), nullptr) << "the splash is gone once the main window is up";

    // One expected bar: the id the frame knows it by, its caption in UTF-8, and the side it is
    // docked on.
    struct Bar {
        int nId;
        const char* caption;
        int nDirection;
    };
    wxAuiManager* manager = wxAuiManager::GetManager(&frame);
    ASSERT_NE(manager, nullptr);
    for (const Bar& bar :
         {Bar{ID_BAR_PROJECT, "Progetto", wxAUI_DOCK_LEFT}, Bar{ID_BAR_SYMBOLS, "Simboli", wxAUI_DOCK_BOTTOM},
          Bar{ID_BAR_PROPERTIES, "Proprietà", wxAUI_DOCK_RIGHT}}) {
        SCOPED_TRACE(bar.caption);
        ASSERT_NE(frame.GetBar(bar.nId), nullptr);
        // The manager finds the pane by its window, so the bar must not be null; the assertion
        // before this line guarantees it.
        const wxAuiPaneInfo& pane = manager->GetPane(frame.GetBar(bar.nId));
        EXPECT_TRUE(pane.IsShown());
        EXPECT_EQ(pane.caption.utf8_string(), bar.caption);
        EXPECT_EQ(pane.dock_direction, bar.nDirection);
    }
    wxStatusBar* status = frame.GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 4);
    // The caption reads view first, then the part of the project it belongs to, after two leading
    // blanks.
    EXPECT_EQ(frame.GetCaptionText(), "  Proprietà - Progetto");
    EXPECT_EQ(frame.GetMenuBar()->GetMenuCount(), FrameMenus().size());

    // Notifications run after the handler that posts them, in the order posted.
    Post(frame, VIEW_INSTALLATION_DRAWINGS);
    Post(frame, ID_FOCUS_MAIN_FRAME);
    Post(frame, VIEW_CATEGORY_TREE);
    Post(frame, ID_REFRESH_SYMBOLS_BAR);
    // Taken after the posts but before the pump. The four events are still waiting in the queue at
    // this point, so none of them is part of the count.
    const std::size_t before = frame.GetHandledNotifications().size();
    PumpEvents();
    const std::vector<int> handled(frame.GetHandledNotifications().begin() + static_cast<long>(before),
                                   frame.GetHandledNotifications().end());
    // Each view switch sends the focus and the symbols-bar mode itself.
    const std::vector<int> expected = {VIEW_INSTALLATION_DRAWINGS, ID_FOCUS_MAIN_FRAME,   ID_SYMBOLS_BAR_MODE,
                                       ID_FOCUS_MAIN_FRAME,        VIEW_CATEGORY_TREE,    ID_FOCUS_MAIN_FRAME,
                                       ID_SYMBOLS_BAR_MODE,        ID_REFRESH_SYMBOLS_BAR};
    // The fourth entry is the focus that was posted here; the second and third come from the first
    // view switch. A switch thus finishes its own focus and symbols bar notifications before the
    // next queued event runs, which gives eight entries for four posts.
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(document.GetViewId(), VIEW_CATEGORY_TREE);
    EXPECT_EQ(frame.GetActiveTreeType(), TREE_CATEGORY);
    EXPECT_EQ(frame.GetCaptionText(), "  Albero delle categorie - Installazione");

    Post(frame, VIEW_INSTALLATION_DRAWINGS);
    PumpEvents();
    EXPECT_EQ(frame.GetActiveTreeType(), TREE_INSTALLATION);
    EXPECT_EQ(frame.GetCaptionText(), "  Disegni installazione - Installazione");

    const wxImage shot = Screenshot(frame);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(SavePng(shot, (folder / "main-frame.png").string()));
    EXPECT_GT(DistinctColours(shot), 8u) << "the screenshot is not blank";
}

// Each bar is hidden and shown again by its command, and the check mark of its menu item has to
// follow. Closing a bar by its own button must not change the view in the centre.
TEST(MainFrame, BarsToggleAndAClosedBarLeavesTheViewInPlace)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    Post(frame, VIEW_CATEGORY_TREE);
    PumpEvents();
    for (int bar : {ID_BAR_PROJECT, ID_BAR_SYMBOLS, ID_TOGGLE_PROPERTIES_BAR}) {
        SCOPED_TRACE(bar);
        // The properties bar is toggled by a command with an id of its own, while the frame knows
        // the window by ID_BAR_PROPERTIES. For the other two bars the command and the window share
        // one id.
        const int window = bar == ID_TOGGLE_PROPERTIES_BAR ? ID_BAR_PROPERTIES : bar;
        Post(frame, MenuItemId(bar));
        PumpEvents();
        EXPECT_FALSE(frame.IsBarVisible(window));
        // Asks the frame for the item's state as the toolkit does before it draws the menu; the
        // handler writes the check mark into the event.
        wxUpdateUIEvent update(MenuItemId(bar));
        frame.ProcessWindowEvent(update);
        EXPECT_FALSE(update.GetChecked());
        Post(frame, MenuItemId(bar));
        PumpEvents();
        EXPECT_TRUE(frame.IsBarVisible(window));
    }
    EXPECT_TRUE(frame.IsPropertiesBarVisible());

    wxAuiManager* manager = wxAuiManager::GetManager(&frame);
    // Builds the event the docking manager sends when the user clicks a pane's close button and
    // hands it straight to the frame, so no click on the screen is needed.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(manager);
    close.SetPane(&manager->GetPane(frame.GetBar(ID_BAR_SYMBOLS)));
    const std::size_t before = frame.GetHandledNotifications().size();
    frame.ProcessWindowEvent(close);
    PumpEvents();
    EXPECT_EQ(program.Document().GetViewId(), VIEW_CATEGORY_TREE);
    ASSERT_GT(frame.GetHandledNotifications().size(), before);
    // The number of entries before the close is also the index of the first new one, which is why
    // the size is asserted first. That entry must be the current view's own id: the close brings
    // the same view up again.
    EXPECT_EQ(frame.GetHandledNotifications()[before], VIEW_CATEGORY_TREE);
}

// The pointer drags the sash on the inner side of the bar by the offset, pressed and released as
// the user does it.
void DragSash(CMainFrame& frame, int nBarId, wxPoint offset)
{
    // The manager and its art provider know the real sizes of sash, border and caption, so the
    // point to grab follows the theme and is not fixed in pixels.
    wxAuiManager& manager = *wxAuiManager::GetManager(&frame);
    const wxAuiPaneInfo& pane = manager.GetPane(frame.GetBar(nBarId));
    wxAuiDockArt& art = *manager.GetArtProvider();
    const int sash = art.GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const int border = art.GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    // The pane's rectangle is the bar's own, without its caption and border.
    const wxRect rect = pane.rect;
    // Finds the middle of the sash by going outward from the bar. As an example, with a bottom bar
    // at y 600, a caption of 20, a border of 1 and a sash of 4, the pointer starts at 600 - 20 - 1
    // - 2 - 1 = 576. The caption is counted only for the bottom bar, as it lies between that bar
    // and its sash.
    wxPoint start;
    if (pane.dock_direction == wxAUI_DOCK_BOTTOM)
        start = wxPoint(rect.x + rect.width / 2,
                        rect.y - art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE) - border - sash / 2 - 1);
    else if (pane.dock_direction == wxAUI_DOCK_RIGHT)
        start = wxPoint(rect.x - border - sash / 2 - 1, rect.y + rect.height / 2);
    else
        start = wxPoint(rect.GetRight() + border + sash / 2 + 1, rect.y + rect.height / 2);
    // The simulator moves the real pointer and expects screen coordinates, while the pane's
    // rectangle is relative to the frame.
    start = frame.ClientToScreen(start);
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    PumpEvents();
    sim.MouseDown();
    PumpEvents();
    // Moves in four steps, each measured from the start: an offset of 600 gives 150, 300, 450 and
    // 600. Pumping in between lets the manager see a drag with movement, not a press followed by a
    // release far away.
    for (int step = 1; step <= 4; ++step) {
        sim.MouseMove(start + wxPoint(offset.x * step / 4, offset.y * step / 4));
        PumpEvents();
    }
    sim.MouseUp();
    PumpEvents();
}

// Each bar dragged to its smallest and the window made small: every notebook, list and tree
// still gets the room its own parts need, so the toolkit says nothing.
TEST(MainFrame, BarsResizedSmallLeaveTheToolkitQuiet)
{
    // Declared before the program so that it outlives it: locals are destroyed in reverse order,
    // and the program shuts down first.
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    ASSERT_TRUE(program.Document().OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    PumpEvents();
    frame.OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
    PumpEvents();
    wxAuiManager& manager = *wxAuiManager::GetManager(&frame);
    // Reads the pane's rectangle anew at each call, so the same lambda gives the size before and
    // after a drag.
    const auto sizeOf = [&](int nBarId) { return manager.GetPane(frame.GetBar(nBarId)).rect.GetSize(); };
    const wxSize symbols = sizeOf(ID_BAR_SYMBOLS);
    const wxSize properties = sizeOf(ID_BAR_PROPERTIES);
    const wxSize project = sizeOf(ID_BAR_PROJECT);

    // From here on what is written to the error stream is kept back, until GetCapturedStderr
    // returns it. The two calls belong together, and the drags, the resizing and the painting have
    // to lie between them to be covered.
    testing::internal::CaptureStderr();
    // Each offset points from the sash towards the outer edge the bar is docked on: down for the
    // symbols, right for the properties, left for the project. Pulled that way, the bar shrinks.
    DragSash(frame, ID_BAR_SYMBOLS, {0, 600});
    DragSash(frame, ID_BAR_PROPERTIES, {600, 0});
    DragSash(frame, ID_BAR_PROJECT, {-600, 0});
    // Measured before the window is made smaller. Taken later, the sizes could have shrunk through
    // the window, and the comparisons below would no longer show what the drags did.
    const wxSize small[] = {sizeOf(ID_BAR_SYMBOLS), sizeOf(ID_BAR_PROPERTIES), sizeOf(ID_BAR_PROJECT)};
    frame.SetSize(640, 420);
    PumpEvents();
    // Asks for less than the frame permits. The size has to stop at the minimum, which is the room
    // the bars need.
    frame.SetSize(360, 260);
    PumpEvents();
    EXPECT_EQ(frame.GetSize(), frame.GetMinSize()) << "the window keeps the bars' room";
    // Painting happens before the capture ends, so messages that only appear while the parts are
    // drawn are caught as well.
    const wxImage shot = PaintedScreenshot(frame);
    ExpectToolkitQuiet(testing::internal::GetCapturedStderr());

    EXPECT_LT(small[0].y, symbols.y) << "the symbols bar was dragged lower";
    EXPECT_LT(small[1].x, properties.x) << "the properties bar was dragged narrower";
    EXPECT_LT(small[2].x, project.x) << "the project bar was dragged narrower";
    EXPECT_GT(DistinctColours(shot), 8u);
    fs::create_directories(PLANTORA_TEST_OUTPUT);
    EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "bars-small.png").string()));
}

// The bars' layout, the look and the window's place come back on the next start.
TEST(MainFrame, TheWorkspaceIsKeptBetweenRuns)
{
    StartedProgram program;
    // The symbols bar starts visible, so one toggle hides it; that and the look differ from the
    // defaults, and a restart that ignored the store would be noticed.
    program.Frame().ToggleBar(ID_BAR_SYMBOLS);
    program.Frame().OnApplicationLook(ID_LOOK_AQUA);
    program.Frame().SetSize(40, 30, 1000, 700);
    // The close is what writes the workspace, so the stored look can be read right after it,
    // before the second start.
    program.Close();
    EXPECT_EQ(program.Store().ReadInt(kWorkspaceSection, "ApplicationLook"), ID_LOOK_AQUA);

    // The same StartedProgram is started again and keeps its store, which is how the second run
    // finds the values of the first.
    ASSERT_TRUE(program.Start());
    CMainFrame& frame = program.Frame();
    EXPECT_FALSE(frame.IsBarVisible(ID_BAR_SYMBOLS));
    EXPECT_TRUE(frame.IsBarVisible(ID_BAR_PROJECT));
    EXPECT_EQ(frame.GetApplicationLook(), ID_LOOK_AQUA);
    EXPECT_TRUE(IsEnabled(frame, ID_LOOK_BLUE));
    // The look that was restored must also be the one checked in the menu, not only the one the
    // frame reports.
    wxUpdateUIEvent aqua(MenuItemId(ID_LOOK_AQUA));
    frame.ProcessWindowEvent(aqua);
    EXPECT_TRUE(aqua.GetChecked());
    EXPECT_EQ(frame.GetSize(), wxSize(1000, 700));
}

// Counts failed toolkit assertions. It lives outside the test because the handler is a plain
// function pointer, and a lambda that converts to one cannot capture a local variable.
int g_nToolkitAsserts = 0;

// Values of the settings file the toolkit could not take (a layout it cannot read, a look, a pan
// margin and companion folders of no use) leave the defaults, and the start shows no assertion.
// The layout the frame writes itself is one it takes back.
TEST(MainFrameMends, MalformedWorkspaceValuesOfTheSettingsFileStartCleanlyWithTheDefaults)
{
    g_nToolkitAsserts = 0;
    // Replaces the handler that would report an assertion to the user by one that counts. The
    // former handler is kept and put back at the end, as the setting holds for the whole process
    // and would affect later tests.
    const wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++g_nToolkitAsserts; });
    // A well-formed pane entry for the project bar. The layouts below that use it change or add
    // one or two details, so each fails for its own reason and not for a broken entry as a whole.
    const std::string pane =
        "name=ProjectBar;caption=Progetto;state=2099196;dir=4;layer=2;row=0;pos=0;prop=100000;"
        "bestw=250;besth=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1";
    // In order: an unknown field, a dock direction of 77, a changed state with a negative dock
    // size, a dock size cut off before its closing bracket, and a negative floating width. Each of
    // them has to lead to the same default layout.
    const std::string layouts[] = {
        "layout2|name=ProjectBar;bogus=1|",
        "layout2|" + std::regex_replace(pane, std::regex("dir=4"), "dir=77") + "|",
        "layout2|" + std::regex_replace(pane, std::regex("state=2099196"), "state=1") + "|dock_size(4,2,0)=-900|",
        "layout2|" + pane + "|dock_size(4,2|",
        "layout2|" + std::regex_replace(pane, std::regex("floatw=-1"), "floatw=-40000") + "|",
    };
    std::string savedLayout;
    for (const std::string& layout : layouts) {
        SCOPED_TRACE(layout);
        // Created with false the program does not start yet, which leaves time to fill its store;
        // Start then reads the spoilt values.
        StartedProgram program(false);
        ISettingsStore& store = program.Store();
        store.WriteString(kWorkspaceSection, "Perspective", layout);
        // No look has this number, so the frame is expected to come up with ID_LOOK_SILVER, as
        // checked below.
        store.WriteInt(kWorkspaceSection, "ApplicationLook", 4711);
        store.WriteString(kApplicationSettingsKey, "PanUpdateMarginFactor", "-12");
        // A companion folder has to be absolute to be of use; this relative one must leave the
        // folder empty after the start.
        store.WriteString("Software\\Halvorn\\Astrel DWG Editor", "InstallDir", "relative/dwg");
        ASSERT_TRUE(program.Start());
        CMainFrame& frame = program.Frame();
        // Checked right after the start, before anything else is done with the window, so a count
        // above zero points to the reading of the stored values.
        EXPECT_EQ(g_nToolkitAsserts, 0) << "the toolkit asserted on the stored layout";
        wxAuiManager* manager = wxAuiManager::GetManager(&frame);
        ASSERT_NE(manager, nullptr);
        for (const auto& [id, direction] :
             {std::pair{ID_BAR_PROJECT, wxAUI_DOCK_LEFT}, std::pair{ID_BAR_SYMBOLS, wxAUI_DOCK_BOTTOM},
              std::pair{ID_BAR_PROPERTIES, wxAUI_DOCK_RIGHT}}) {
            const wxAuiPaneInfo& info = manager->GetPane(frame.GetBar(id));
            EXPECT_TRUE(info.IsShown()) << id;
            EXPECT_TRUE(info.IsDocked()) << id;
            EXPECT_EQ(info.dock_direction, direction) << id;
        }
        EXPECT_EQ(frame.GetApplicationLook(), ID_LOOK_SILVER);
        // The stored "-12" must not get through as a negative margin; the factor ends up as 1.
        EXPECT_EQ(MainFrameSwitches.nPanUpdateMarginFactor, 1);
        EXPECT_TRUE(CompanionProgramFolder1.empty());
        // The window works: a view picked in the project tree comes up.
        frame.SetSize(1280, 860);
        frame.Raise();
        PumpEvents();
        ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
        // The click reaches the window through the event loop, so the view may change a little
        // later. The loop gives it up to 500 rounds of 10 ms, at least five seconds, and ends as
        // soon as the view is there.
        for (int wait = 0; wait < 500 && program.Document().GetViewId() != VIEW_INSTALLATION_DRAWINGS; ++wait) {
            wxMilliSleep(10);
            PumpEvents();
        }
        EXPECT_EQ(program.Document().GetViewId(), VIEW_INSTALLATION_DRAWINGS);
        // savedLayout is empty only in the first round, so a single picture is saved although five
        // layouts are tried.
        if (savedLayout.empty()) {
            const wxImage shot = PaintedScreenshot(frame);
            EXPECT_GT(DistinctColours(shot), 16u);
            EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "malformed-layout-start.png").string()));
        }
        program.Close();
        // The close has replaced the malformed text with a layout of the frame's own making. That
        // one must pass the same test of usability; the value of the last round is used again
        // below.
        savedLayout = store.GetString(kWorkspaceSection, "Perspective", "");
        EXPECT_TRUE(IsUsablePerspective(savedLayout, kMainFramePanes)) << savedLayout;
    }
    // The frame's own layout, with a bar it closed, comes back as it was.
    {
        // The block ends this program's life before the next one begins, while the layout it wrote
        // is carried over in savedLayout.
        StartedProgram program(false);
        program.Store().WriteString(kWorkspaceSection, "Perspective", savedLayout);
        ASSERT_TRUE(program.Start());
        // Hides the symbols bar, so the layout written at the close differs from the default and
        // the last start can show whether it was really used.
        program.Frame().ToggleBar(ID_BAR_SYMBOLS);
        program.Close();
        savedLayout = program.Store().GetString(kWorkspaceSection, "Perspective", "");
    }
    StartedProgram program(false);
    program.Store().WriteString(kWorkspaceSection, "Perspective", savedLayout);
    ASSERT_TRUE(program.Start());
    EXPECT_FALSE(program.Frame().IsBarVisible(ID_BAR_SYMBOLS));
    EXPECT_TRUE(program.Frame().IsBarVisible(ID_BAR_PROJECT));
    // The counter was set to zero only at the beginning, so this covers the starts with the
    // frame's own layouts too.
    EXPECT_EQ(g_nToolkitAsserts, 0);
    wxSetAssertHandler(previous);
}

// Reads the switches from a store in memory, without a window, and compares them field by field
// with the expected ones.
TEST(MainFrame, SwitchesComeFromTheSettingsStore)
{
    // One set of stored texts and what must be read from it. The cable channel switch stands apart
    // because it is read by a function of its own and is not a member of FrameSwitches.
    struct Case {
        std::map<std::string, std::string> values;
        bool bDanish;
        FrameSwitches expected;
        bool bAutoExtendCableChannels;
    };
    const FrameSwitches defaults;
    // Copies the defaults and lets the caller change the copy, so a case names only what differs
    // from them and stays right if another default changes.
    auto with = [&defaults](auto change) {
        FrameSwitches switches = defaults;
        change(switches);
        return switches;
    };
    // The cases show how texts are read: "on" counts in any mix of capitals, "3x" gives the margin
    // 3 from its leading digit, and "none", having no digit, gives 0. The last case has no stored
    // values at all and shows that the Danish flag alone turns on drawing rooms by vectors.
    const Case cases[] = {
        {{}, false, defaults, false},
        {{{"AssembliesView", "on"},
          {"AutoExtendCableChannels", "ON"},
          {"AddSymbolsByClickMode", "On"},
          {"DrawRoomByVectors", "oN"},
          {"PanUpdateMarginFactor", "3x"}},
         false,
         with([](FrameSwitches& s) {
             s.bAssembliesView = s.bAddSymbolsByClickMode = s.bDrawRoomByVectors = true;
             s.nPanUpdateMarginFactor = 3;
         }),
         true},
        // Any other text turns AssembliesView off and leaves the others; no text turns panning off.
        {{{"AssembliesView", "Yes"},
          {"AutoExtendCableChannels", "Off"},
          {"PanUpdateMode", "Off"},
          {"PanUpdateMarginFactor", "none"}},
         false,
         with([](FrameSwitches& s) { s.nPanUpdateMarginFactor = 0; }),
         false},
        {{}, true, with([](FrameSwitches& s) { s.bDrawRoomByVectors = true; }), false},
    };
    for (const Case& c : cases) {
        // A new store for each case, so no value of an earlier one is left behind.
        MemorySettingsStore store;
        for (const auto& [name, value] : c.values)
            store.WriteString(kApplicationSettingsKey, name, value);
        const FrameSwitches switches = ReadFrameSwitches(store, c.bDanish);
        EXPECT_EQ(switches.bAssembliesView, c.expected.bAssembliesView);
        EXPECT_EQ(ReadAutoExtendCableChannels(store), c.bAutoExtendCableChannels);
        EXPECT_EQ(switches.bPanUpdateMode, c.expected.bPanUpdateMode);
        EXPECT_EQ(switches.nPanUpdateMarginFactor, c.expected.nPanUpdateMarginFactor);
        EXPECT_EQ(switches.bAddSymbolsByClickMode, c.expected.bAddSymbolsByClickMode);
        EXPECT_EQ(switches.bDrawRoomByVectors, c.expected.bDrawRoomByVectors);
    }
}

// Stores the folders and switches before the start and checks that they arrive in the global
// variables other parts of the program read.
TEST(MainFrame, TheCompanionFoldersAreReadWithTheSwitches)
{
    StartedProgram program(false);
    program.Store().WriteString("Software\\Halvorn\\Astrel DWG Editor", "InstallDir", "/opt/dwg");
    program.Store().WriteString("Software\\Halvorn\\Astrel Report Editor", "InstallDir", "/opt/report");
    program.Store().WriteString(kApplicationSettingsKey, "AssembliesView", "On");
    program.Store().WriteString(kApplicationSettingsKey, "AutoExtendCableChannels", "on");
    // Begins with the switch off, so finding it on after the start proves that the stored "on" was
    // taken over and not a value left by an earlier test.
    ScopedOverride<bool> extend(AutoExtendCableChannels, false);
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(CompanionProgramFolder1, "/opt/dwg");
    EXPECT_EQ(CompanionProgramFolder2, "/opt/report");
    EXPECT_TRUE(MainFrameSwitches.bAssembliesView);
    EXPECT_TRUE(AutoExtendCableChannels) << "the exports' folds find it in the model";
    EXPECT_FALSE(IsEnabled(program.Frame(), ID_EXPORT_DWG)) << "the page views keep the DWG export disabled";
}

// Undo works on the tree that belongs to the current view, so the commands are greyed while the
// view has no tree or its tree has no snapshot.
TEST(MainFrame, UndoFollowsTheViewsTree)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoProject& project = program.Document().m_project;
    EXPECT_FALSE(IsEnabled(frame, ID_EDIT_UNDO)) << "the project's properties have no tree";
    Post(frame, VIEW_INSTALLATION_TREE);
    PumpEvents();
    EXPECT_FALSE(IsEnabled(frame, ID_EDIT_UNDO));
    // The snapshot is taken before the change, so that undo has the earlier state to go back to.
    project.PushUndo(TREE_INSTALLATION);
    project.AddInstallationPage();
    // Counted with the added page. Undo must therefore lead to one page less and redo back to this
    // number.
    const std::size_t pages = project.m_arrInstallationPages.size();
    EXPECT_TRUE(IsEnabled(frame, ID_EDIT_UNDO));
    Post(frame, MenuItemId(ID_EDIT_UNDO));
    PumpEvents();
    EXPECT_EQ(project.m_arrInstallationPages.size(), pages - 1);
    EXPECT_TRUE(program.Document().IsModified());
    EXPECT_TRUE(IsEnabled(frame, ID_EDIT_REDO));
    // There was a single snapshot, and it has been used up; what was undone is now offered by redo
    // instead.
    EXPECT_FALSE(IsEnabled(frame, ID_EDIT_UNDO));
    Post(frame, MenuItemId(ID_EDIT_REDO));
    PumpEvents();
    EXPECT_EQ(project.m_arrInstallationPages.size(), pages);
}

// The frame's undo and redo in the category tree leave no multiple selection behind, as in the
// other trees; the category tree's selection is the installation's.
TEST(MainFrameMends, UndoAndRedoInTheCategoryTreeDissolveAMultipleSelection)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoProject& project = program.Document().m_project;
    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_CATEGORY_TREE));
    ASSERT_EQ(frame.GetActiveTreeType(), TREE_CATEGORY);
    // Several objects selected, then a change: its snapshot holds the multiple selection.
    const auto selectSeveral = [&project] {
        // A multiple selection consists of two parts, the special id and the list of selected
        // objects; both are set here, and both must be gone after the command.
        project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_CATEGORY);
        project.m_arrSelection = {1, 2};
    };
    selectSeveral();
    project.PushUndo(TREE_CATEGORY);
    // Gives undo a visible change to take back, so the test can also tell that both commands
    // really did their work.
    project.SetProperty("ProjectName", "Casa Rossi");
    for (const int command : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
        SCOPED_TRACE(command);
        // Set again before each command, so an empty selection afterwards is the command's doing
        // and not a remnant of the round before.
        selectSeveral();
        ASSERT_TRUE(IsEnabled(frame, command));
        Post(frame, MenuItemId(command));
        PumpEvents();
        // Written through the category tree but read through the installation tree, since the two
        // share one selection.
        EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_NONE);
        EXPECT_TRUE(project.m_arrSelection.empty());
    }
    EXPECT_EQ(project.GetProperty("ProjectName"), "Casa Rossi") << "undone and redone";
}

// Each panel command changes the panels, has the project tree filled again, which chooses the
// view anew, and marks the project modified; copy needs a panel and delete a second one.
TEST(MainFrame, ThePanelCommandsAddCopyAndDeletePanels)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    RecordingPrompt prompts;
    const auto panelNames = [&project] {
        std::vector<std::string> names;
        for (int i = 0; i < static_cast<int>(project.m_arrPanels.size()); ++i)
            names.push_back(project.GetPanelName(i));
        return names;
    };
    // Runs one command to its end and returns the notifications handled on the way. An empty
    // result means that the command did nothing the rest of the window had to hear of.
    const auto run = [&frame](int nCommand) {
        const std::size_t before = frame.GetHandledNotifications().size();
        Post(frame, MenuItemId(nCommand));
        PumpEvents();
        return std::vector<int>(frame.GetHandledNotifications().begin() + static_cast<long>(before),
                                frame.GetHandledNotifications().end());
    };
    ASSERT_TRUE(panelNames().empty()) << "the template has no panel";
    EXPECT_FALSE(IsEnabled(frame, ID_COPY_PANEL));
    EXPECT_FALSE(IsEnabled(frame, ID_DELETE_PANEL));
    // A posted event goes to its handler even while the menu item is greyed, so the handler itself
    // has to refuse when there is no panel.
    EXPECT_TRUE(run(ID_COPY_PANEL).empty()) << "nothing to copy, from the keyboard either";
    EXPECT_FALSE(document.IsModified());

    // Leaves the properties view first, so that finding it again after the new panel shows that
    // the view was really chosen anew.
    Post(frame, VIEW_INSTALLATION_DRAWINGS);
    PumpEvents();
    // The refilled tree selects the project's properties, which switches the view and makes the
    // first panel the active one.
    const std::vector<int> expected = {ID_REFRESH_PROJECT_TREE, VIEW_PROPERTIES, ID_FOCUS_MAIN_FRAME,
                                       ID_SYMBOLS_BAR_MODE};
    // The refill of the tree comes first, and its selection brings the view switch with the focus
    // and the symbols bar mode behind it.
    EXPECT_EQ(run(ID_NEW_PANEL), expected);
    EXPECT_EQ(panelNames(), (std::vector<std::string>{"Quadro1"}));
    // The index counts panels from 0; a panel without an object in the installation would give -1.
    EXPECT_GE(project.FindPanelObjectId(0), 0) << "with its object in the installation";
    EXPECT_EQ(document.GetViewId(), VIEW_PROPERTIES) << "the view is chosen again";
    EXPECT_TRUE(ProjectTree(frame).FindViewItem(VIEW_CIRCUIT_DIAGRAMS, 0).IsOk()) << "the tree shows the panel";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(frame.GetTitle(), "Senza titolo * - Plantora");
    EXPECT_TRUE(IsEnabled(frame, ID_COPY_PANEL));
    EXPECT_FALSE(IsEnabled(frame, ID_DELETE_PANEL)) << "the last panel stays";
    // As with the copy above, the handler must refuse on its own: a project with one panel keeps
    // it, even when the command arrives directly.
    EXPECT_TRUE(run(ID_DELETE_PANEL).empty());

    // The second panel gets the next free number in its name and makes deletion possible.
    run(ID_NEW_PANEL);
    EXPECT_EQ(panelNames(), (std::vector<std::string>{"Quadro1", "Quadro2"}));
    ASSERT_EQ(project.m_arrPanels.size(), 2u);
    EXPECT_FALSE(project.m_arrPanels[1]->GetCircuitPages().empty()) << "its pages are made at once";
    EXPECT_FALSE(project.m_arrPanels[1]->GetCabinetPages().empty());
    EXPECT_TRUE(IsEnabled(frame, ID_DELETE_PANEL));

    // The panel commands take the panel whose view the tree selects.
    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_CIRCUIT_TREE, 1));
    EXPECT_EQ(project.m_nActivePanel, 1);
    EXPECT_EQ(run(ID_COPY_PANEL), expected);
    // The copy goes to the end of the list and adds "-1" to the name of the panel it was made
    // from.
    EXPECT_EQ(panelNames(), (std::vector<std::string>{"Quadro1", "Quadro2", "Quadro2-1"}));
    EXPECT_GE(project.FindPanelObjectId(2), 0);

    // The copy brought back the properties view, which makes the first panel active, so the second
    // has to be selected once more before it can be deleted.
    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_CABINET_TREE, 1));
    // The answer must be queued before the command runs, because the question is asked and
    // answered while the events are pumped.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    run(ID_DELETE_PANEL);
    EXPECT_EQ(prompts.Count(), 1u) << "the deletion asks first";
    EXPECT_EQ(panelNames().size(), 3u) << "Cancel keeps the panel";

    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_CABINET_TREE, 1));
    prompts.QueueAnswer(PromptAnswer::Ok);
    // The cabinet tree in the centre is refilled by the edit, which tells the symbols bar first.
    std::vector<int> fromCabinetTree = {ID_SYMBOLS_BAR_MODE};
    fromCabinetTree.insert(fromCabinetTree.end(), expected.begin(), expected.end());
    // Deleting from the cabinet tree gives one more notification in front; the remaining four are
    // the same as for adding and copying.
    EXPECT_EQ(run(ID_DELETE_PANEL), fromCabinetTree);
    EXPECT_EQ(panelNames(), (std::vector<std::string>{"Quadro1", "Quadro2-1"}));
    EXPECT_EQ(project.m_nActivePanel, 0) << "the first panel becomes the active one";
    // Three panels with the indices 0 to 2 have become two, so index 2 must no longer have an
    // object, while the copy has moved from 2 to 1 together with its own.
    EXPECT_EQ(project.FindPanelObjectId(2), -1);
    EXPECT_GE(project.FindPanelObjectId(1), 0) << "the copy's object follows its panel down";
    EXPECT_FALSE(ProjectTree(frame).FindViewItem(VIEW_CIRCUIT_TREE, 2).IsOk()) << "the tree follows";
}

// Whether delete is allowed depends on the view, and in the installation tree also on the
// selection: without one it is refused, with several objects selected it is granted.
TEST(MainFrame, DeleteIsOfferedOnlyWhereTheFrameAllowsIt)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    EXPECT_FALSE(frame.IsDeleteEnabled());
    Post(frame, VIEW_VIEWPOINTS);
    PumpEvents();
    EXPECT_TRUE(frame.IsDeleteEnabled());
    Post(frame, VIEW_INSTALLATION_TREE);
    PumpEvents();
    EXPECT_FALSE(frame.IsDeleteEnabled());
    // No pump follows, as the frame works the answer out when asked and does not wait for a
    // notification.
    program.Document().m_project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_INSTALLATION);
    EXPECT_TRUE(frame.IsDeleteEnabled());
    // The installation tree carries Delete out, so the window offers it there.
    EXPECT_TRUE(IsEnabled(frame, ID_DELETE));
}

// Lists the open manual windows among the frame's children. A closed window may remain a child
// until the event loop destroys it, so those already being deleted are left out.
std::vector<CVoManualFrame*> ManualWindows(CMainFrame& frame)
{
    std::vector<CVoManualFrame*> windows;
    for (wxWindow* child : frame.GetChildren())
        if (auto* manual = dynamic_cast<CVoManualFrame*>(child); manual != nullptr && !manual->IsBeingDeleted())
            windows.push_back(manual);
    return windows;
}

// The bundled manual opens in a window of the program, one however often it is asked for; a
// manual that is not there is said in words first, its path only after.
TEST(MainFrame, TheManualOpensInAWindowOfItsOwn)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    RecordingPrompt prompts;
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "manual folder";
    fs::remove_all(folder);
    // Two ways for the manual to be absent: nothing at its path, and a folder that bears the
    // file's name. The second shows that a mere check for existence would not do.
    for (const bool bFolderOfThatName : {false, true}) {
        SCOPED_TRACE(bFolderOfThatName);
        if (bFolderOfThatName)
            fs::create_directories(folder / "Documentation" / "Plantora.html");
        // The application folder is expected to end with a slash, since file names are appended to
        // it directly.
        ScopedOverride<std::string> application(ApplicationFolder, folder.string() + "/");
        const std::size_t before = prompts.Count();
        Post(frame, MenuItemId(ID_HELP_MANUAL));
        PumpEvents();
        ASSERT_EQ(prompts.Count(), before + 1);
        const std::string text = prompts.Texts().back();
        // Takes the text up to the first line break, so the first line has to be the plain
        // sentence and nothing else.
        EXPECT_EQ(text.substr(0, text.find('\n')), "Il manuale di Plantora non è installato.");
        EXPECT_LT(text.find("Reinstallare"), text.find(folder.string())) << "the path comes after the words";
        EXPECT_NE(text.find((folder / "Documentation" / "Plantora.html").string()), std::string::npos);
        EXPECT_TRUE(ManualWindows(frame).empty());
    }

    ScopedOverride<std::string> application(ApplicationFolder, std::string(PLANTORA_DATA) + "/");
    const std::size_t before = prompts.Count();
    // Both requests are queued before the pump, so the second is handled when the first has just
    // opened the window; it has to find that one and not open another.
    Post(frame, MenuItemId(ID_HELP_MANUAL));
    Post(frame, MenuItemId(ID_HELP_MANUAL));
    PumpEvents();
    EXPECT_EQ(prompts.Count(), before);
    const std::vector<CVoManualFrame*> windows = ManualWindows(frame);
    ASSERT_EQ(windows.size(), 1u) << "asked twice, shown once";
    CVoManualFrame& manual = *windows.front();
    EXPECT_TRUE(manual.IsShown());
    EXPECT_EQ(manual.GetTitle().utf8_string(), "Manuale di Plantora");
    // Compares only the end of the opened page's name, as the part before it depends on where the
    // data folder lies.
    EXPECT_TRUE(manual.GetPage().GetOpenedPage().EndsWith("Plantora.html"));
    EXPECT_NE(manual.GetPage().ToText().utf8_string().find("La barra di progetto"), std::string::npos);
    const wxImage shot = PaintedScreenshot(manual);
    EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "manual.png").string()));
    EXPECT_GT(DistinctColours(shot), 8u);
    manual.Close(true);
    PumpEvents();
    EXPECT_TRUE(ManualWindows(frame).empty());
}

// The manual tells the program's main road, and every command it names is one of the window's
// menus whose work is built.
TEST(MainFrame, TheManualNamesOnlyCommandsTheWindowCarriesOut)
{
    std::ifstream file(fs::path(PLANTORA_DATA) / "Documentation" / "Plantora.html");
    // The extra brackets around the first iterator are needed: without them the line would be read
    // as the declaration of a function.
    const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(html.empty());
    std::vector<std::string> headings;
    // Captures the title that follows the number and the dot, so the headings can be compared in
    // their order without their numbers.
    const std::regex heading(R"(<h2><a name="\w+">\d+\. ([^<]+)</a></h2>)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), heading); it != std::sregex_iterator(); ++it)
        headings.push_back((*it)[1]);
    EXPECT_EQ(headings,
              (std::vector<std::string>{"La strada principale", "Avvio", "Aprire il progetto di esempio",
                                        "La barra di progetto", "Disegni installazione", "Disegno Elettrico",
                                        "Disegni quadro", "Stampa e anteprima", "Salvare", "Cosa non fa ancora"}));

    StartedProgram program;
    const wxMenuBar& bar = *program.Frame().GetMenuBar();
    // Looks for the item by the label of its menu and its own, both without mnemonics. Only the
    // items directly in a menu of the bar are searched, not those of submenus, and null means
    // there is no such item.
    const auto findCommand = [&bar](const std::string& menuLabel, const std::string& itemLabel) -> const CommandEntry* {
        for (std::size_t m = 0; m < bar.GetMenuCount(); ++m) {
            if (bar.GetMenuLabelText(m).utf8_string() != menuLabel)
                continue;
            for (const wxMenuItem* item : bar.GetMenu(m)->GetMenuItems())
                if (!item->IsSeparator() && item->GetItemLabelText().utf8_string() == itemLabel)
                    return FindCommand(CommandOfMenuItem(item->GetId()));
        }
        return nullptr;
    };
    // Matches a bold "menu > item", with the sign written as an entity in the page. The character
    // classes also accept line breaks, so a name that is wrapped in the source is still found.
    const std::regex path(R"(<b>([^<>]+?) &gt; ([^<>]+?)</b>)");
    std::size_t named = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), path); it != std::sregex_iterator(); ++it) {
        std::string item = (*it)[2];
        // Turns a line break inside the wrapped item name into a blank, or the name would never
        // equal the label of the menu.
        std::replace(item.begin(), item.end(), '\n', ' ');
        SCOPED_TRACE((*it)[1].str() + " > " + item);
        const CommandEntry* command = findCommand((*it)[1], item);
        ASSERT_NE(command, nullptr) << "no such menu item";
        EXPECT_NE(command->owner, CommandOwner::NotBuilt);
        ++named;
    }
    // Keeps the test from passing without effect, should the page change its way of writing
    // commands and the pattern match nothing.
    EXPECT_GE(named, 10u);
}

// The dialog is built but never shown; its texts can be read right after construction.
TEST(MainFrame, TheAboutBoxNamesVersionAndBuild)
{
    StartedProgram program;
    CAboutDlg dialog(&program.Frame());
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "Informazioni su Plantora");
    EXPECT_EQ(dialog.GetVersionLabel(), "Plantora - V1R2B7");
    EXPECT_TRUE(dialog.GetLinkUrl().StartsWith("https://"));
}

// Return, as the user presses it in the About box just shown, closes the box through its OK
// button and follows no link.
TEST(MainFrame, ReturnInTheAboutBoxClosesIt)
{
    StartedProgram program;
    CAboutDlg dialog(&program.Frame());
    int links = 0;
    // Handled here, the link opens no browser during the test.
    dialog.Bind(wxEVT_HYPERLINK, [&links](wxHyperlinkEvent&) { ++links; });
    bool pressed = false;
    const auto started = std::chrono::steady_clock::now();
    // ShowModal does not return before the box is closed, so the key has to be sent from within
    // its event loop, which is what the timer is for.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The key goes once the box is on the screen with the focus in it; the bound is generous,
        // as a loaded machine maps a window late.
        wxWindow* focus = wxWindow::FindFocus();
        // A window manager may show the box without making it the active window; raising it on
        // each tick asks again until the key can reach it.
        if (!pressed && dialog.IsShownOnScreen() && !dialog.IsActive())
            dialog.Raise();
        if (!pressed && dialog.IsShownOnScreen() && dialog.IsActive() && focus != nullptr &&
            wxGetTopLevelParent(focus) == &dialog) {
            // Set before the key is sent, so later ticks do not send a second Return, which could
            // land in another window once the box is gone.
            pressed = true;
            wxUIActionSimulator sim;
            sim.Char(WXK_RETURN);
        } else if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30)) {
            // Reached both when the box never got the focus and when the key did not close it.
            // After 30 seconds the box is ended with wxID_ABORT, so the test fails at the checks
            // below and does not hang.
            dialog.EndModal(wxID_ABORT);
        }
    });
    timer.Start(50);
    const int answer = dialog.ShowModal();
    timer.Stop();
    EXPECT_TRUE(pressed) << "the box never had the focus";
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(links, 0) << "Return followed the link";
}

// The rebuild resets the project: without the save question, a modified project was lost and a
// later Save wrote the reset project over its file.
TEST(MainFrameMends, TheLibraryRebuildAsksToSaveFirstAndLeavesANewProject)
{
    const fs::path home = fs::path(PLANTORA_TEST_OUTPUT) / "rebuild-home";
    // Removes what an earlier run left, since the test judges by the Settings folder whether a
    // rebuild took place.
    fs::remove_all(home);
    // Points the user's folder to the test output before the program starts, so the rebuild writes
    // there and not into the real home.
    ScopedEnvironment user("PLANTORA_USER_HOME", home.string().c_str());
    StartedProgram program;
    CVoDoc& document = program.Document();
    const fs::path file = home / "Casa.vop";
    fs::create_directories(home);
    document.m_project.SetProperty("ProjectName", "Casa Rossi");
    // The document gets a path, but no file is written there. Should the file exist at the end,
    // the answer No would have saved the project after all.
    document.SetPathName(file, false);
    document.SetModifiedFlag();
    RecordingPrompt prompts;

    // First round: Cancel must leave the path, the modified flag, the project's name and the disk
    // as they were.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    Post(program.Frame(), MenuItemId(ID_BUILD_LIBRARIES));
    PumpEvents();
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(document.GetPathName(), file) << "Cancel stops the rebuild";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.m_project.GetProperty("ProjectName"), "Casa Rossi");
    EXPECT_FALSE(fs::exists(home / "Settings")) << "nothing was rebuilt";

    // Second round: No goes on without saving, and the document ends as a new, untitled and
    // unmodified project that has lost its former path.
    prompts.QueueAnswer(PromptAnswer::No);
    Post(program.Frame(), MenuItemId(ID_BUILD_LIBRARIES));
    PumpEvents();
    EXPECT_TRUE(fs::exists(home / "Settings"));
    EXPECT_NE(document.GetPathName(), file) << "a later Save cannot overwrite the file";
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(program.Frame().GetTitle(), "Senza titolo - Plantora");
    EXPECT_FALSE(fs::exists(file));
}

// The import replaces what is in the project, so the modified one has to be offered for saving
// before the first value is touched.
TEST(MainFrameMends, TheCalculationImportAsksToSaveFirst)
{
    StartedProgram program;
    CVoDoc& document = program.Document();
    document.m_project.SetProperty("ProjectName", "Casa Rossi");
    document.SetModifiedFlag();
    RecordingPrompt prompts;
    int imports = 0;
    // Stands in for the choice and reading of a file. It counts its calls, so the test can tell
    // that the question comes before the import, and returns true for success.
    const auto importFile = [&imports](CVoProject& project) {
        ++imports;
        project.SetProperty("ProjectName", "Calcolo");
        return true;
    };

    prompts.QueueAnswer(PromptAnswer::Cancel);
    // Called directly instead of posted, so the question and the import are over when the call
    // returns and no pump is needed.
    program.Frame().OnImportCalculation(importFile);
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(imports, 0) << "Cancel stops the import";
    EXPECT_EQ(document.m_project.GetProperty("ProjectName"), "Casa Rossi");

    prompts.QueueAnswer(PromptAnswer::No);
    program.Frame().OnImportCalculation(importFile);
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(document.m_project.GetProperty("ProjectName"), "Calcolo");
    // In contrast to a new project, the imported one counts as modified, because its content is in
    // no file yet.
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(program.Frame().GetTitle(), "Senza titolo * - Plantora");
}

// The Defaults page edits the default property sets, which undo snapshots do not hold.
TEST(MainFrameMends, CancellingTheOptionsRestoresTheDefaultSetsToo)
{
    StartedProgram program;
    CVoProject& project = program.Document().m_project;
    project.m_mapDefaultSets["Socket"]["Height"] = "300.00mm";
    // A copy taken before the edits, against which the state after the cancel is compared.
    const DefaultSetMap sets = project.m_mapDefaultSets;
    // Makes a callback that takes the place of the options dialog: it changes the project as the
    // pages would and then returns true for OK or false for Cancel.
    const auto edit = [](bool bOk) {
        return [bOk](CMainFrame& frame) {
            CVoProject& edited = frame.GetDocument().m_project;
            edited.m_mapDefaultSets["Socket"]["Height"] = "1100.00mm";
            edited.m_mapDefaultSets["Switch"]["Height"] = "900.00mm";
            edited.SetProperty("DesignerName", "Bianchi");
            return bOk;
        };
    };
    program.Frame().OnOptions(edit(false));
    // Needs both kinds of change taken back: the socket's height returns from 1100 to 300 mm, and
    // the set for the switch, which was not there before, is gone again.
    EXPECT_EQ(project.m_mapDefaultSets, sets);
    EXPECT_EQ(project.GetProperty("DesignerName"), "");
    EXPECT_FALSE(program.Document().IsModified());

    // The same edits confirmed with OK must stay and mark the project as modified, so the
    // restoring above is tied to the cancel alone.
    program.Frame().OnOptions(edit(true));
    EXPECT_EQ(project.m_mapDefaultSets["Socket"]["Height"], "1100.00mm");
    EXPECT_EQ(project.GetProperty("DesignerName"), "Bianchi");
    EXPECT_TRUE(program.Document().IsModified());
}

}  // namespace
