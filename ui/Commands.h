#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <wx/defs.h>

#include "model/TreeType.h"

class CMainFrame;
class CVoBasePageView;
class wxCommandEvent;

// The program's commands. The framework's own commands take the toolkit's standard ids in their
// place (57600 New, 57601 Open, 57603 Save, 57604 Save As, 57606 Print setup, 57607 Print,
// 57609 Print preview, 57616 the first recent file, 57634 Copy, 57635 Cut, 57636 Find, 57637
// Paste, 57641 Replace, 57643 Undo, 57644 Redo, 57664 About, 57665 Exit): the toolkit refuses
// menu ids from 0x7FFF on. The program's own ids keep their numbers; those from 0x7FFF on (the
// bars, the looks and most of the program's own) reach the menus through MenuItemId.
enum CommandId : int {
    ID_FILE_NEW = wxID_NEW,
    ID_FILE_OPEN = wxID_OPEN,
    ID_FILE_SAVE = wxID_SAVE,
    ID_FILE_SAVE_AS = wxID_SAVEAS,
    ID_FILE_PRINT = wxID_PRINT,
    ID_FILE_PRINT_DIRECT = wxID_HIGHEST + 1,
    ID_FILE_PRINT_PREVIEW = wxID_PREVIEW,
    ID_FILE_PRINT_SETUP = wxID_PRINT_SETUP,
    ID_FILE_MRU_FILE1 = wxID_FILE1,
    ID_APP_EXIT = wxID_EXIT,
    ID_APP_ABOUT = wxID_ABOUT,
    ID_EDIT_UNDO = wxID_UNDO,
    ID_EDIT_REDO = wxID_REDO,
    ID_EDIT_CUT = wxID_CUT,
    ID_EDIT_COPY = wxID_COPY,
    ID_EDIT_PASTE = wxID_PASTE,
    ID_EDIT_FIND = wxID_FIND,
    ID_EDIT_REPLACE = wxID_REPLACE,

    ID_OPTIONS = 1072,
    ID_INSERT_FROM_DATABASE = 32700,
    ID_PROPERTIES = 32701,
    ID_ADD_TOOL = 32702,
    ID_INSERT_ACCESSORIES = 32729,
    ID_SET_STANDARD = 32744,
    ID_CABLE_TOOL = 32704,
    ID_DRAW_CHANNEL_TOOL = 32705,
    ID_DRAW_DIMENSION_TOOL = 32707,
    ID_DISTANCE_TOOL = 32708,
    ID_DRAW_ELLIPSE_TOOL = 32709,
    ID_INSERT_LEGEND = 32710,
    ID_INSERT_POWER_TABLE = 32712,
    ID_DRAW_LINE_TOOL = 32713,
    ID_NEW_XML_SYMBOL = 32717,
    ID_OPEN_XML_SYMBOL = 32718,
    ID_DRAW_POLYGON_TOOL = 32719,
    ID_DRAW_ROOM_TOOL = 32720,
    ID_SAVE_XML_SYMBOL = 32724,
    ID_DRAW_TEXT_TOOL = 32728,
    ID_COLLAPSE_ALL = 32733,
    ID_CONNECT_TOOL = 32734,
    ID_DELETE = 32735,
    ID_ESCAPE = 32736,
    ID_EXPAND_ALL = 32737,
    ID_MEASURE_TOOL = 32738,
    ID_MOVE_BACKWARD = 32739,
    ID_MOVE_FORWARD = 32740,
    ID_SELECT_TOOL = 32743,
    ID_ZOOM_PAN = 32745,
    ID_ZOOM_100 = 32746,
    ID_ZOOM_IN = 32747,
    ID_ZOOM_OUT = 32748,
    ID_ZOOM_WINDOW = 32749,
    ID_EXPORT_BOM = 32750,
    ID_EXPORT_BOM_XML = 32751,
    ID_EXPORT_LIST = 32752,
    ID_HELP_MANUAL = 32758,
    ID_EXPORT_CATEGORISED = 32759,
    ID_PRINT_ALL = 32770,
    ID_PRINT_INSTALLATION = 32771,
    ID_PRINT_PANEL = 32772,
    ID_BUILD_LIBRARIES = 32773,
    ID_CHECK_DESIGN_RULES = 32774,
    ID_BAR_SYMBOLS = 32777,
    ID_BAR_CAPTION = 32778,
    ID_CUSTOMIZE = 32779,
    ID_BAR_PROPERTIES = 32782,
    ID_TOGGLE_PROPERTIES_BAR = 32783,
    ID_BAR_PROJECT = 32784,
    ID_DRAW_POLYLINE_TOOL = 32888,
    ID_DRAW_SPLINE_TOOL = 32889,
    ID_CONFIGURE_CODES = 32890,
    ID_IMPORT_CALCULATION = 32893,
    ID_NEW_PANEL = 32894,
    ID_COPY_PANEL = 32895,
    ID_DELETE_PANEL = 32896,
    ID_CHANGE_CODE = 32899,
    ID_CABLE_ORTHOGONAL_TOOL = 32901,
    ID_CABLE_LINEAR_TOOL = 32902,
    ID_CABLE_CURVED_TOOL = 32903,
    ID_UNCONNECT_TOOL = 32905,
    ID_PANEL_WIZARD = 32906,
    ID_INSERT_FAVORITE = 32913,
    ID_ADD_FAVORITE = 32914,
    ID_INSERT_MISSING_OUTPUTS = 32915,
    ID_PAGE_BREAK = 32922,
    ID_EXPORT_NEUTRAL_XML = 32923,
    ID_RAIL_BREAK = 32924,
    ID_DRAW_ROOM_BY_VECTORS_TOOL = 32928,
    ID_EXPORT_DWG = 32934,
    ID_CABLE_SPLINE_TOOL = 32939,
    ID_ASSIGN_COLOR = 32940,
    // The ribbon's commands whose work is not built yet.
    ID_IMPORT_BACKGROUND = 32703,
    ID_DELETE_PAGE = 32706,
    ID_GROUP = 32711,
    ID_MIRROR_VERTICAL = 32714,
    ID_MIRROR_HORIZONTAL = 32715,
    ID_NEW_PAGE = 32716,
    ID_ROTATE_RIGHT = 32721,
    ID_ROTATE_LEFT = 32723,
    ID_INSERT_BUSBAR = 32732,
    ID_AUTOMATIC_CALCULATION = 32742,
    ID_EXPORT_REPORT = 32760,
    ID_PAGE_FORWARD = 32762,
    ID_PAGE_BACKWARD = 32763,
    ID_RECALCULATE_PANEL = 32769,
    ID_OFFLINE_MODE = 32781,
    ID_SET_ORIGIN = 32775,
    ID_UNGROUP = 32904,
    ID_OFFSET_TAG_TEXT = 32907,
    ID_ALIGN_OBJECT = 32909,
    ID_GROUPING = 32910,
    ID_CONNECTION = 32911,
    ID_CABLING = 32912,
    ID_DRAW_ROOM_MENU = 32929,
    ID_ALIGN_LEFT = 32949,
    ID_ALIGN_CENTER = 32950,
    ID_ALIGN_RIGHT = 32951,
    ID_ALIGN_TOP = 32952,
    ID_ALIGN_MIDDLE = 32953,
    ID_ALIGN_BOTTOM = 32954,
    ID_ALIGN_TO_PAGE = 32955,
    ID_FIT_TO_CONTENTS = 32956,
    ID_ADD_USER_PART = 32960,
    ID_EDIT_USER_PART = 32961,
    ID_COPY_USER_PART = 32962,
    ID_DELETE_USER_PART = 32963,

    // The viewpoint view's new viewpoint.
    ID_NEW_VIEWPOINT = 32874,
    // The tree views' own commands.
    ID_NEW_CATEGORY = 32741,
    ID_SET_DEFAULT_CATEGORY = 32761,
    ID_LOOK_FIRST = 39500,
    ID_LOOK_BLUE = 39505,
    ID_LOOK_BLACK = 39506,
    ID_LOOK_SILVER = 39507,
    ID_LOOK_AQUA = 39508,
    ID_LOOK_LAST = 39508,

    ID_STATUS_BAR = 59393,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCROLL = 59139,
};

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

// The context menus of the views, as the application registers them by name.
enum ContextMenuId : int {
    IDR_CONTEXT_CATEGORIES = 114,
    IDR_CONTEXT_VIEWPOINTS = 116,
    IDR_CONTEXT_COMPONENT = 1074,
    IDR_CONTEXT_CIRCUIT_TREE = 1075,
    IDR_CONTEXT_CIRCUIT_DRAWINGS = 1099,
    IDR_CONTEXT_CABINET_TREE = 1129,
    IDR_CONTEXT_CABINET_DRAWINGS = 1130,
    IDR_CONTEXT_INSTALLATION_TREE = 1134,
    IDR_CONTEXT_PAGE = 1138,
};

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
