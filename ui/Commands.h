#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <wx/defs.h>

#include "editing/ProgramIds.h"
#include "model/TreeType.h"

class CMainFrame;
class CVoBasePageView;
class wxCommandEvent;

// The framework's commands take the toolkit's standard ids (57600 New, 57601 Open, 57603 Save,
// 57604 Save As, 57606 Print setup, 57607 Print, 57609 Print preview, 57616 the first recent
// file, 57634 Copy, 57635 Cut, 57636 Find, 57637 Paste, 57641 Replace, 57643 Undo, 57644 Redo,
// 57664 About, 57665 Exit): the toolkit refuses menu ids from 0x7FFF on. They are commands like
// the program's own (editing/ProgramIds.h), which keep their numbers.
#define PLANTORA_FRAMEWORK_COMMAND_IDS(X)     \
    X(ID_FILE_NEW, wxID_NEW)                  \
    X(ID_FILE_OPEN, wxID_OPEN)                \
    X(ID_FILE_SAVE, wxID_SAVE)                \
    X(ID_FILE_SAVE_AS, wxID_SAVEAS)           \
    X(ID_FILE_PRINT, wxID_PRINT)              \
    X(ID_FILE_PRINT_DIRECT, wxID_HIGHEST + 1) \
    X(ID_FILE_PRINT_PREVIEW, wxID_PREVIEW)    \
    X(ID_FILE_PRINT_SETUP, wxID_PRINT_SETUP)  \
    X(ID_FILE_MRU_FILE1, wxID_FILE1)          \
    X(ID_APP_EXIT, wxID_EXIT)                 \
    X(ID_APP_ABOUT, wxID_ABOUT)               \
    X(ID_EDIT_UNDO, wxID_UNDO)                \
    X(ID_EDIT_REDO, wxID_REDO)                \
    X(ID_EDIT_CUT, wxID_CUT)                  \
    X(ID_EDIT_COPY, wxID_COPY)                \
    X(ID_EDIT_PASTE, wxID_PASTE)              \
    X(ID_EDIT_FIND, wxID_FIND)                \
    X(ID_EDIT_REPLACE, wxID_REPLACE)

#define PLANTORA_FRAMEWORK_COMMAND_ID(name, value) inline constexpr CommandId name = static_cast<CommandId>(value);
PLANTORA_FRAMEWORK_COMMAND_IDS(PLANTORA_FRAMEWORK_COMMAND_ID)
#undef PLANTORA_FRAMEWORK_COMMAND_ID

// Who carries a command out, as the command route finds it: the document or the main frame
// (through the row's run), the central view (the frame hands those to the view, which runs the
// row's view member), or nothing yet: a command whose work is not built stays disabled.
enum class CommandOwner { Document, Frame, View, NotBuilt };

// The page view's member that carries out a view command, and the one that tells whether it can.
using ViewCommandHandler = void (CVoBasePageView::*)(wxCommandEvent& event);
using ViewCommandEnabler = bool (CVoBasePageView::*)() const;

// One command, declared once: the menus, the accelerators and the update of its enabling and
// check mark all come from this line.
struct CommandEntry {
    int nId;
    // String-table id of the label.
    int nTextId;
    // String-table id of the help the status bar shows while the menu item is highlighted.
    int nHelpId;
    // Name of its 16-pixel menu icon in the bundled image set (the ribbon's), or null.
    const char* szImage;
    // As wxWidgets reads them ("Ctrl+N"); the first is shown in the menu.
    std::array<const char*, 2> arrShortcuts;
    CommandOwner owner;
    // The work of a document or frame command; null for the others.
    void (*run)(CMainFrame& frame);
    // The frame's answer, also for a view command; null: enabled whenever it runs.
    bool (*enabled)(const CMainFrame& frame);
    // Null: no check mark.
    bool (*checked)(const CMainFrame& frame);
    // The work of a view command, bound by every page view; null for the others.
    ViewCommandHandler onView = nullptr;
    // The view's answer; null: enabled whenever the view is there.
    ViewCommandEnabler viewEnabled = nullptr;
    // The view's check mark; null: none.
    ViewCommandEnabler viewChecked = nullptr;
};

// Every command of the program, once each.
std::span<const CommandEntry> AllCommands();
// The entry of the id, null when there is none.
const CommandEntry* FindCommand(int nId);

// One line of a menu: a command, a separator (0), the place of the recent files (-1), or a
// submenu.
inline constexpr int kMenuSeparator = 0;
inline constexpr int kMenuRecentFiles = -1;

struct MenuEntry;

struct MenuLine {
    constexpr MenuLine(int nLine) : nCommand(nLine) {}
    constexpr MenuLine(const MenuEntry& submenu) : pSubmenu(&submenu) {}
    int nCommand = kMenuSeparator;
    const MenuEntry* pSubmenu = nullptr;
};

struct MenuEntry {
    // String-table id of the menu's title.
    int nTitleId;
    std::span<const MenuLine> arrItems;
};

// The frame's menu bar, in order; File comes first. A menu groups its commands into submenus as
// the ribbon groups them, so that no menu is taller than the screen.
std::span<const MenuEntry> FrameMenus();
// The commands of the menu and of its submenus, in order.
std::vector<int> MenuCommands(const MenuEntry& menu);

// One item of a context menu: the command, or kMenuSeparator for a separator line, with the
// menu's own label (which shows the key where the command has one).
struct ContextMenuItem {
    int nCommand;
    int nLabelId;
};

struct ContextMenuEntry {
    int nMenuId;
    TreeType nPageKind;
    // The items every page view's menu starts with come first, then these.
    std::span<const ContextMenuItem> arrItems;
};

// The head every page view's context menu starts with, and the menus of the three page kinds.
std::span<const ContextMenuItem> ContextMenuHead();
std::span<const ContextMenuEntry> PageContextMenus();
// The whole context menu of the tree view of the tree; empty for a tree without a view.
std::span<const ContextMenuItem> TreeContextMenu(TreeType nTreeType);

// The toolkit's menu item id of a command, and back: the ids from 0x7FFF on move down below it.
inline constexpr int kMenuItemShift = 10000;
constexpr int MenuItemId(int nCommand) noexcept { return nCommand >= 0x7FFF ? nCommand - kMenuItemShift : nCommand; }
constexpr int CommandOfMenuItem(int nItem) noexcept
{
    return nItem >= 0x7FFF - kMenuItemShift && nItem <= ID_LOOK_LAST - kMenuItemShift ? nItem + kMenuItemShift : nItem;
}
