#pragma once

#include <cstddef>

#include "editing/ToolList.h"

// The program's own ids, each number written once: its commands, its context menus, the
// notifications the document sends the main frame, and the central views. No toolkit header is
// needed, so the document posts them as the frame binds them. The framework's commands take the
// toolkit's standard ids instead (ui/Commands.h). The program's own ids keep their numbers;
// those from 0x7FFF on (the bars, the looks and most of the program's own) reach the menus
// through MenuItemId (ui/Commands.h). The commands that choose a tool take their numbers from
// the list of tools (editing/ToolList.h).

// The program's commands.
#define PLANTORA_BUILT_COMMAND_IDS(X)   \
    X(ID_OPTIONS, 1072)                 \
    X(ID_INSERT_FROM_DATABASE, 32700)   \
    X(ID_PROPERTIES, 32701)             \
    X(ID_INSERT_ACCESSORIES, 32729)     \
    X(ID_SET_STANDARD, 32744)           \
    X(ID_CABLE_TOOL, 32704)             \
    X(ID_INSERT_LEGEND, 32710)          \
    X(ID_INSERT_POWER_TABLE, 32712)     \
    X(ID_NEW_XML_SYMBOL, 32717)         \
    X(ID_OPEN_XML_SYMBOL, 32718)        \
    X(ID_SAVE_XML_SYMBOL, 32724)        \
    X(ID_COLLAPSE_ALL, 32733)           \
    X(ID_DELETE, 32735)                 \
    X(ID_ESCAPE, 32736)                 \
    X(ID_EXPAND_ALL, 32737)             \
    X(ID_MOVE_BACKWARD, 32739)          \
    X(ID_MOVE_FORWARD, 32740)           \
    X(ID_ZOOM_100, 32746)               \
    X(ID_ZOOM_IN, 32747)                \
    X(ID_ZOOM_OUT, 32748)               \
    X(ID_EXPORT_BOM, 32750)             \
    X(ID_EXPORT_BOM_XML, 32751)         \
    X(ID_EXPORT_LIST, 32752)            \
    X(ID_HELP_MANUAL, 32758)            \
    X(ID_EXPORT_CATEGORISED, 32759)     \
    X(ID_PRINT_ALL, 32770)              \
    X(ID_PRINT_INSTALLATION, 32771)     \
    X(ID_PRINT_PANEL, 32772)            \
    X(ID_BUILD_LIBRARIES, 32773)        \
    X(ID_CHECK_DESIGN_RULES, 32774)     \
    X(ID_BAR_SYMBOLS, 32777)            \
    X(ID_BAR_CAPTION, 32778)            \
    X(ID_CUSTOMIZE, 32779)              \
    X(ID_BAR_PROPERTIES, 32782)         \
    X(ID_TOGGLE_PROPERTIES_BAR, 32783)  \
    X(ID_BAR_PROJECT, 32784)            \
    X(ID_CONFIGURE_CODES, 32890)        \
    X(ID_IMPORT_CALCULATION, 32893)     \
    X(ID_NEW_PANEL, 32894)              \
    X(ID_COPY_PANEL, 32895)             \
    X(ID_DELETE_PANEL, 32896)           \
    X(ID_CHANGE_CODE, 32899)            \
    X(ID_PANEL_WIZARD, 32906)           \
    X(ID_INSERT_FAVORITE, 32913)        \
    X(ID_ADD_FAVORITE, 32914)           \
    X(ID_INSERT_MISSING_OUTPUTS, 32915) \
    X(ID_PAGE_BREAK, 32922)             \
    X(ID_EXPORT_NEUTRAL_XML, 32923)     \
    X(ID_RAIL_BREAK, 32924)             \
    X(ID_EXPORT_DWG, 32934)             \
    X(ID_ASSIGN_COLOR, 32940)

// The ribbon's commands whose work is not built yet.
#define PLANTORA_NOT_BUILT_COMMAND_IDS(X) \
    X(ID_DELETE_PAGE, 32706)              \
    X(ID_NEW_PAGE, 32716)                 \
    X(ID_INSERT_BUSBAR, 32732)            \
    X(ID_AUTOMATIC_CALCULATION, 32742)    \
    X(ID_EXPORT_REPORT, 32760)            \
    X(ID_PAGE_FORWARD, 32762)             \
    X(ID_PAGE_BACKWARD, 32763)            \
    X(ID_RECALCULATE_PANEL, 32769)        \
    X(ID_OFFLINE_MODE, 32781)             \
    X(ID_ALIGN_OBJECT, 32909)             \
    X(ID_GROUPING, 32910)                 \
    X(ID_CONNECTION, 32911)               \
    X(ID_CABLING, 32912)                  \
    X(ID_DRAW_ROOM_MENU, 32929)           \
    X(ID_ALIGN_LEFT, 32949)               \
    X(ID_ALIGN_CENTER, 32950)             \
    X(ID_ALIGN_RIGHT, 32951)              \
    X(ID_ALIGN_TOP, 32952)                \
    X(ID_ALIGN_MIDDLE, 32953)             \
    X(ID_ALIGN_BOTTOM, 32954)             \
    X(ID_ALIGN_TO_PAGE, 32955)            \
    X(ID_FIT_TO_CONTENTS, 32956)          \
    X(ID_ADD_USER_PART, 32960)            \
    X(ID_EDIT_USER_PART, 32961)           \
    X(ID_COPY_USER_PART, 32962)           \
    X(ID_DELETE_USER_PART, 32963)

// The viewpoint view's new viewpoint.
#define PLANTORA_VIEWPOINT_COMMAND_IDS(X) X(ID_NEW_VIEWPOINT, 32874)

// The tree views' own commands.
#define PLANTORA_TREE_COMMAND_IDS(X) \
    X(ID_NEW_CATEGORY, 32741)        \
    X(ID_SET_DEFAULT_CATEGORY, 32761)

// The looks of the program's windows.
#define PLANTORA_LOOK_COMMAND_IDS(X) \
    X(ID_LOOK_FIRST, 39500)          \
    X(ID_LOOK_BLUE, 39505)           \
    X(ID_LOOK_BLACK, 39506)          \
    X(ID_LOOK_SILVER, 39507)         \
    X(ID_LOOK_AQUA, 39508)

// The status bar and its indicators.
#define PLANTORA_STATUS_BAR_IDS(X) \
    X(ID_STATUS_BAR, 59393)        \
    X(ID_INDICATOR_CAPS, 59137)    \
    X(ID_INDICATOR_NUM, 59138)     \
    X(ID_INDICATOR_SCROLL, 59139)

#define PLANTORA_COMMAND_IDS(X)       \
    PLANTORA_BUILT_COMMAND_IDS(X)     \
    PLANTORA_NOT_BUILT_COMMAND_IDS(X) \
    PLANTORA_VIEWPOINT_COMMAND_IDS(X) \
    PLANTORA_TREE_COMMAND_IDS(X)      \
    PLANTORA_LOOK_COMMAND_IDS(X)      \
    PLANTORA_STATUS_BAR_IDS(X)

// The context menus of the views, as the application registers them by name.
#define PLANTORA_CONTEXT_MENU_IDS(X)       \
    X(IDR_CONTEXT_CATEGORIES, 114)         \
    X(IDR_CONTEXT_VIEWPOINTS, 116)         \
    X(IDR_CONTEXT_COMPONENT, 1074)         \
    X(IDR_CONTEXT_CIRCUIT_TREE, 1075)      \
    X(IDR_CONTEXT_CIRCUIT_DRAWINGS, 1099)  \
    X(IDR_CONTEXT_CABINET_TREE, 1129)      \
    X(IDR_CONTEXT_CABINET_DRAWINGS, 1130)  \
    X(IDR_CONTEXT_INSTALLATION_TREE, 1134) \
    X(IDR_CONTEXT_PAGE, 1138)

// Commands the document sends or posts to the main frame as notifications.
#define PLANTORA_FRAME_NOTIFICATIONS(X) \
    X(ID_SYMBOLS_BAR_MODE, 32754)       \
    X(ID_FOCUS_MAIN_FRAME, 32755)       \
    X(ID_REFRESH_PROJECT_TREE, 32756)   \
    X(ID_REFRESH_SYMBOLS_BAR, 32900)

// The central views; also the item data of the project tree and a command range of the main
// frame (kFirstViewId to kLastViewId).
#define PLANTORA_VIEW_IDS(X)               \
    X(VIEW_PROPERTIES, 39000)              \
    X(VIEW_DOCUMENTS, 39001)               \
    X(VIEW_ASSEMBLIES, 39002)              \
    X(VIEW_INSTALLATION_DOCUMENTS, 39003)  \
    X(VIEW_INSTALLATION_TREE, 39006)       \
    X(VIEW_INSTALLATION_DRAWINGS, 39007)   \
    X(VIEW_INSTALLATION_ASSEMBLIES, 39008) \
    X(VIEW_CATEGORY_TREE, 39009)           \
    X(VIEW_VIEWPOINTS, 39010)              \
    X(VIEW_PANEL_PROPERTIES, 39016)        \
    X(VIEW_PANEL_ASSEMBLIES, 39017)        \
    X(VIEW_CIRCUIT_TREE, 39018)            \
    X(VIEW_CIRCUIT_DIAGRAMS, 39019)        \
    X(VIEW_CABINET_TREE, 39020)            \
    X(VIEW_CABINET_DRAWINGS, 39021)        \
    X(VIEW_PANEL_DOCUMENTS, 39022)

#define PLANTORA_PROGRAM_ID_ENUMERATOR(name, value) name = value,
#define PLANTORA_TOOL_COMMAND_ENUMERATOR(id, number, maker, settings, command, commandNumber, ...) \
    command = commandNumber,
#define PLANTORA_NO_TOOL_COMMAND(...)

enum CommandId : int {
    PLANTORA_COMMAND_IDS(PLANTORA_PROGRAM_ID_ENUMERATOR)
        PLANTORA_TOOLS(PLANTORA_TOOL_COMMAND_ENUMERATOR, PLANTORA_NO_TOOL_COMMAND, PLANTORA_NO_TOOL_COMMAND)
    // The last look: the menu items up to it are the shifted commands (CommandOfMenuItem).
    ID_LOOK_LAST = ID_LOOK_AQUA,
};

enum ContextMenuId : int { PLANTORA_CONTEXT_MENU_IDS(PLANTORA_PROGRAM_ID_ENUMERATOR) };

enum MainFrameNotification : int { PLANTORA_FRAME_NOTIFICATIONS(PLANTORA_PROGRAM_ID_ENUMERATOR) };

enum DocViewId : int { PLANTORA_VIEW_IDS(PLANTORA_PROGRAM_ID_ENUMERATOR) };

#undef PLANTORA_TOOL_COMMAND_ENUMERATOR
#undef PLANTORA_PROGRAM_ID_ENUMERATOR

// The main frame's command range of the views, which leaves room for views to come.
inline constexpr int kFirstViewId = VIEW_PROPERTIES;
inline constexpr int kLastViewId = 39025;
// The views of the installation: its documents up to its last list.
inline constexpr int kFirstInstallationViewId = VIEW_INSTALLATION_DOCUMENTS;
inline constexpr int kLastInstallationViewId = 39011;

// Which table an id comes from; a range bound names the end of a range and may equal an id.
enum class ProgramIdKind { Command, ContextMenu, FrameNotification, View, RangeBound };

struct ProgramId {
    const char* szName;
    int nValue;
    ProgramIdKind kind;
};

// Every id of the program by name, then the range bounds.
inline constexpr ProgramId kProgramIds[] = {
#define PLANTORA_PROGRAM_ID_ROW(kind, name) {#name, name, ProgramIdKind::kind},
#define PLANTORA_COMMAND_ID_ROW(name, value) PLANTORA_PROGRAM_ID_ROW(Command, name)
#define PLANTORA_TOOL_COMMAND_ID_ROW(id, number, maker, settings, command, ...) \
    PLANTORA_PROGRAM_ID_ROW(Command, command)
#define PLANTORA_CONTEXT_MENU_ID_ROW(name, value) PLANTORA_PROGRAM_ID_ROW(ContextMenu, name)
#define PLANTORA_FRAME_NOTIFICATION_ROW(name, value) PLANTORA_PROGRAM_ID_ROW(FrameNotification, name)
#define PLANTORA_VIEW_ID_ROW(name, value) PLANTORA_PROGRAM_ID_ROW(View, name)
    // clang-format off
    PLANTORA_COMMAND_IDS(PLANTORA_COMMAND_ID_ROW)
    PLANTORA_TOOLS(PLANTORA_TOOL_COMMAND_ID_ROW, PLANTORA_NO_TOOL_COMMAND, PLANTORA_NO_TOOL_COMMAND)
    PLANTORA_CONTEXT_MENU_IDS(PLANTORA_CONTEXT_MENU_ID_ROW)
    PLANTORA_FRAME_NOTIFICATIONS(PLANTORA_FRAME_NOTIFICATION_ROW)
    PLANTORA_VIEW_IDS(PLANTORA_VIEW_ID_ROW)
    PLANTORA_PROGRAM_ID_ROW(RangeBound, ID_LOOK_LAST)
    PLANTORA_PROGRAM_ID_ROW(RangeBound, kFirstViewId)
    PLANTORA_PROGRAM_ID_ROW(RangeBound, kLastViewId)
    PLANTORA_PROGRAM_ID_ROW(RangeBound, kFirstInstallationViewId)
    PLANTORA_PROGRAM_ID_ROW(RangeBound, kLastInstallationViewId)
// clang-format on
#undef PLANTORA_VIEW_ID_ROW
#undef PLANTORA_FRAME_NOTIFICATION_ROW
#undef PLANTORA_CONTEXT_MENU_ID_ROW
#undef PLANTORA_TOOL_COMMAND_ID_ROW
#undef PLANTORA_COMMAND_ID_ROW
#undef PLANTORA_NO_TOOL_COMMAND
#undef PLANTORA_PROGRAM_ID_ROW
};

// Whether no two ids share a number: a menu, a key or a view would reach the other one. Only a
// range bound may equal an id.
constexpr bool ProgramIdsAreDistinct() noexcept
{
    constexpr std::size_t nCount = sizeof(kProgramIds) / sizeof(kProgramIds[0]);
    for (std::size_t i = 0; i < nCount; ++i) {
        for (std::size_t j = i + 1; j < nCount; ++j) {
            const ProgramId& first = kProgramIds[i];
            const ProgramId& second = kProgramIds[j];
            if (first.nValue == second.nValue && first.kind != ProgramIdKind::RangeBound &&
                second.kind != ProgramIdKind::RangeBound)
                return false;
        }
    }
    return true;
}
static_assert(ProgramIdsAreDistinct(), "two of the program's ids share a number");
