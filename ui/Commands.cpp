#include "ui/Commands.h"

#include <algorithm>

#include "editing/Document.h"
#include "resources/StringTable.h"
#include "ui/App.h"
#include "ui/MainFrame.h"

namespace {

using Owner = CommandOwner;

constexpr std::array<const char*, 2> kNoKey{nullptr, nullptr};

constexpr std::array<const char*, 2> Key(const char* szFirst, const char* szSecond = nullptr)
{
    return {szFirst, szSecond};
}

template <int nLook>
void RunLook(CMainFrame& frame)
{
    frame.OnApplicationLook(nLook);
}

template <int nLook>
bool IsLook(const CMainFrame& frame)
{
    return frame.GetApplicationLook() == nLook;
}

template <int nBar>
void ToggleBar(CMainFrame& frame)
{
    frame.ToggleBar(nBar);
}

template <int nBar>
bool IsBarShown(const CMainFrame& frame)
{
    return frame.IsBarVisible(nBar);
}

// The commands in the order of the menus, then those only the keyboard or the views reach.
const CommandEntry kCommands[] = {
    {ID_FILE_NEW, IDS_RIBBON_NEW, "wxART_NEW", Key("Ctrl+N"), Owner::Application,
     [](CMainFrame& frame) { frame.GetDocument().OnFileNew(); }, nullptr, nullptr},
    {ID_FILE_OPEN, IDS_RIBBON_OPEN, "wxART_FILE_OPEN", Key("Ctrl+O"), Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnFileOpen(); }, nullptr, nullptr},
    {ID_FILE_SAVE, IDS_RIBBON_SAVE, "wxART_FILE_SAVE", Key("Ctrl+S"), Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnFileSave(); }, nullptr, nullptr},
    {ID_FILE_SAVE_AS, IDS_RIBBON_SAVE_AS, "wxART_FILE_SAVE_AS", kNoKey, Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnFileSaveAs(); }, nullptr, nullptr},
    {ID_FILE_PRINT, IDS_RIBBON_PRINT, "wxART_PRINT", Key("Ctrl+P"), Owner::View, nullptr, nullptr, nullptr},
    {ID_FILE_PRINT_DIRECT, IDS_RIBBON_QUICK_PRINT, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},
    {ID_FILE_PRINT_PREVIEW, IDS_RIBBON_PRINT_PREVIEW, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},
    // Print all waits for the printing of the generated pages.
    {ID_PRINT_ALL, IDS_RIBBON_PRINT_ALL, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_PRINT_INSTALLATION, IDS_RIBBON_PRINT_INSTALLATION, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_PRINT_PANEL, IDS_RIBBON_PRINT_PANEL, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_FILE_PRINT_SETUP, IDS_CMD_PRINT_SETUP, nullptr, kNoKey, Owner::Application,
     [](CMainFrame& frame) { frame.OnPrintSetup(); }, nullptr, nullptr},
    {ID_NEW_PANEL, IDS_RIBBON_NEW_PANEL, nullptr, kNoKey, Owner::Frame, [](CMainFrame& frame) { frame.OnNewPanel(); },
     nullptr, nullptr},
    {ID_COPY_PANEL, IDS_RIBBON_COPY_PANEL, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnCopyPanel(); }, [](const CMainFrame& frame) { return frame.GetPanelCount() > 0; },
     nullptr},
    // The last panel cannot be deleted.
    {ID_DELETE_PANEL, IDS_RIBBON_DELETE_PANEL, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnDeletePanel(); },
     [](const CMainFrame& frame) { return frame.GetPanelCount() >= 2; }, nullptr},
    // The exports and the import wait for their writers and reader.
    {ID_EXPORT_BOM, IDS_RIBBON_EXPORT_BOM, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_EXPORT_LIST, IDS_RIBBON_EXPORT_LIST, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},
    {ID_EXPORT_DWG, IDS_RIBBON_EXPORT_DWG, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},
    {ID_EXPORT_BOM_XML, IDS_RIBBON_EXPORT_BOM_XML, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_EXPORT_CATEGORISED, IDS_RIBBON_EXPORT_SPREADSHEET_XML, nullptr, kNoKey, Owner::Frame, nullptr, nullptr,
     nullptr},
    {ID_IMPORT_CALCULATION, IDS_CMD_IMPORT_CALCULATION, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    // The options sheet waits for its pages.
    {ID_OPTIONS, IDS_RIBBON_OPTIONS, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_APP_EXIT, IDS_RIBBON_EXIT, "wxART_QUIT", kNoKey, Owner::Application, [](CMainFrame& frame) { frame.Close(); },
     nullptr, nullptr},

    {ID_EDIT_UNDO, IDS_RIBBON_UNDO, "wxART_UNDO", Key("Ctrl+Z", "Alt+Back"), Owner::Frame,
     [](CMainFrame& frame) { frame.OnUndo(); }, [](const CMainFrame& frame) { return frame.CanUndo(); }, nullptr},
    {ID_EDIT_REDO, IDS_RIBBON_REDO, "wxART_REDO", Key("Ctrl+Y"), Owner::Frame,
     [](CMainFrame& frame) { frame.OnRedo(); }, [](const CMainFrame& frame) { return frame.CanRedo(); }, nullptr},
    {ID_EDIT_CUT, IDS_RIBBON_CUT, "wxART_CUT", Key("Ctrl+X", "Shift+Delete"), Owner::View, nullptr, nullptr, nullptr},
    {ID_EDIT_COPY, IDS_RIBBON_COPY, "wxART_COPY", Key("Ctrl+C", "Ctrl+Insert"), Owner::View, nullptr, nullptr, nullptr},
    {ID_EDIT_PASTE, IDS_RIBBON_PASTE, "wxART_PASTE", Key("Ctrl+V", "Shift+Insert"), Owner::View, nullptr, nullptr,
     nullptr},
    // The frame decides whether Delete is offered; the views carry it out.
    {ID_DELETE, IDS_RIBBON_DELETE, "wxART_DELETE", Key("Delete"), Owner::View, nullptr,
     [](const CMainFrame& frame) { return frame.IsDeleteEnabled(); }, nullptr},
    {ID_EDIT_FIND, IDS_CMD_FIND, "wxART_FIND", Key("Ctrl+F"), Owner::View, nullptr, nullptr, nullptr},
    {ID_EDIT_REPLACE, IDS_CMD_REPLACE_CODE, "wxART_FIND_AND_REPLACE", Key("F3"), Owner::View, nullptr, nullptr,
     nullptr},
    {ID_SELECT_TOOL, IDS_RIBBON_SELECT, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},

    {ID_BAR_PROJECT, IDS_BAR_PROJECT, nullptr, kNoKey, Owner::Frame, ToggleBar<ID_BAR_PROJECT>, nullptr,
     IsBarShown<ID_BAR_PROJECT>},
    {ID_BAR_SYMBOLS, IDS_BAR_SYMBOLS, nullptr, kNoKey, Owner::Frame, ToggleBar<ID_BAR_SYMBOLS>, nullptr,
     IsBarShown<ID_BAR_SYMBOLS>},
    {ID_TOGGLE_PROPERTIES_BAR, IDS_VIEW_PROPERTIES, nullptr, kNoKey, Owner::Frame, ToggleBar<ID_BAR_PROPERTIES>,
     nullptr, IsBarShown<ID_BAR_PROPERTIES>},
    {ID_LOOK_BLUE, IDS_LOOK_BLUE, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_BLUE>, nullptr, IsLook<ID_LOOK_BLUE>},
    {ID_LOOK_BLACK, IDS_LOOK_BLACK, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_BLACK>, nullptr,
     IsLook<ID_LOOK_BLACK>},
    {ID_LOOK_SILVER, IDS_LOOK_SILVER, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_SILVER>, nullptr,
     IsLook<ID_LOOK_SILVER>},
    {ID_LOOK_AQUA, IDS_LOOK_AQUA, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_AQUA>, nullptr, IsLook<ID_LOOK_AQUA>},
    // The toolkit has no toolbar customisation dialog to offer.
    {ID_CUSTOMIZE, IDS_CMD_CUSTOMIZE, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},

    // The symbol editing of the project is not built yet.
    {ID_NEW_XML_SYMBOL, IDS_CMD_NEW_XML_SYMBOL, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_OPEN_XML_SYMBOL, IDS_CMD_OPEN_XML_SYMBOL, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_SAVE_XML_SYMBOL, IDS_CMD_SAVE_XML_SYMBOL, nullptr, kNoKey, Owner::Frame, nullptr, nullptr, nullptr},
    {ID_BUILD_LIBRARIES, IDS_CMD_BUILD_LIBRARIES, nullptr, Key("Ctrl+Shift+Alt+F12"), Owner::Frame,
     [](CMainFrame& frame) { frame.OnBuildLibraries(); }, nullptr, nullptr},
    // The design rule check is never offered from the window.
    {ID_CHECK_DESIGN_RULES, IDS_CHECK_DESIGN_RULES, nullptr, kNoKey, Owner::Frame, nullptr,
     [](const CMainFrame&) { return false; }, nullptr},

    {ID_HELP_MANUAL, IDS_RIBBON_USER_MANUAL, "wxART_HELP_BOOK", kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnHelpManual(); }, nullptr, nullptr},
    {ID_APP_ABOUT, IDS_CMD_ABOUT, "wxART_INFORMATION", kNoKey, Owner::Application,
     [](CMainFrame& frame) { frame.OnAppAbout(); }, nullptr, nullptr},

    // Reached by the keyboard and the views.
    {ID_ESCAPE, IDS_CMD_ESCAPE, nullptr, Key("Escape"), Owner::View, nullptr, nullptr, nullptr},
    {ID_INSERT_FROM_DATABASE, IDS_CMD_INSERT_FROM_DATABASE, nullptr, Key("F5"), Owner::View, nullptr, nullptr, nullptr},
    {ID_CHANGE_CODE, IDS_CMD_CHANGE_CODE, nullptr, Key("F6"), Owner::View, nullptr, nullptr, nullptr},
    {ID_CONFIGURE_CODES, IDS_CMD_CONFIGURE_CODES, nullptr, Key("F7"), Owner::View, nullptr, nullptr, nullptr},
    {ID_INSERT_FAVORITE, IDS_CMD_INSERT_FAVORITE, nullptr, Key("F8"), Owner::View, nullptr, nullptr, nullptr},
    {ID_MOVE_FORWARD, IDS_CMD_MOVE_FORWARD, nullptr, Key("Ctrl+Up"), Owner::View, nullptr, nullptr, nullptr},
    {ID_MOVE_BACKWARD, IDS_CMD_MOVE_BACKWARD, nullptr, Key("Ctrl+Down"), Owner::View, nullptr, nullptr, nullptr},
    {ID_EXPAND_ALL, IDS_CMD_EXPAND_ALL, nullptr, Key("Ctrl+PageDown"), Owner::View, nullptr, nullptr, nullptr},
    {ID_COLLAPSE_ALL, IDS_CMD_COLLAPSE_ALL, nullptr, Key("Ctrl+PageUp"), Owner::View, nullptr, nullptr, nullptr},
    {ID_ZOOM_WINDOW, IDS_RIBBON_ZOOM_WINDOW, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},
    {ID_ZOOM_100, IDS_RIBBON_ZOOM_100, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},
    {ID_ZOOM_IN, IDS_RIBBON_ZOOM_IN, "wxART_PLUS", kNoKey, Owner::View, nullptr, nullptr, nullptr},
    {ID_ZOOM_OUT, IDS_RIBBON_ZOOM_OUT, "wxART_MINUS", kNoKey, Owner::View, nullptr, nullptr, nullptr},
    {ID_ZOOM_PAN, IDS_RIBBON_ZOOM_PAN, nullptr, kNoKey, Owner::View, nullptr, nullptr, nullptr},
};

constexpr int kFileMenu[] = {ID_FILE_NEW,           ID_FILE_OPEN,
                             ID_FILE_SAVE,          ID_FILE_SAVE_AS,
                             kMenuSeparator,        ID_FILE_PRINT,
                             ID_FILE_PRINT_DIRECT,  ID_FILE_PRINT_PREVIEW,
                             ID_PRINT_ALL,          ID_PRINT_INSTALLATION,
                             ID_PRINT_PANEL,        ID_FILE_PRINT_SETUP,
                             kMenuSeparator,        ID_NEW_PANEL,
                             ID_COPY_PANEL,         ID_DELETE_PANEL,
                             kMenuSeparator,        ID_EXPORT_BOM,
                             ID_EXPORT_LIST,        ID_EXPORT_DWG,
                             ID_EXPORT_CATEGORISED, ID_IMPORT_CALCULATION,
                             kMenuSeparator,        ID_OPTIONS,
                             kMenuRecentFiles,      ID_APP_EXIT};
constexpr int kEditMenu[] = {ID_EDIT_UNDO, ID_EDIT_REDO,    kMenuSeparator, ID_EDIT_CUT,
                             ID_EDIT_COPY, ID_EDIT_PASTE,   ID_DELETE,      kMenuSeparator,
                             ID_EDIT_FIND, ID_EDIT_REPLACE, kMenuSeparator, ID_SELECT_TOOL};
constexpr int kViewMenu[] = {ID_BAR_PROJECT, ID_BAR_SYMBOLS, ID_TOGGLE_PROPERTIES_BAR, kMenuSeparator,
                             ID_LOOK_BLUE,   ID_LOOK_BLACK,  ID_LOOK_SILVER,           ID_LOOK_AQUA,
                             kMenuSeparator, ID_CUSTOMIZE};
constexpr int kToolsMenu[] = {ID_NEW_XML_SYMBOL, ID_OPEN_XML_SYMBOL, ID_SAVE_XML_SYMBOL,
                              kMenuSeparator,    ID_BUILD_LIBRARIES, ID_CHECK_DESIGN_RULES};
constexpr int kHelpMenu[] = {ID_HELP_MANUAL, ID_APP_ABOUT};

const MenuEntry kMenus[] = {
    {IDS_RIBBON_FILE, kFileMenu},         {IDS_RIBBON_PANEL_MODIFY, kEditMenu}, {IDS_RIBBON_VIEW, kViewMenu},
    {IDS_RIBBON_PANEL_TOOLS, kToolsMenu}, {IDS_RIBBON_PANEL_HELP, kHelpMenu},
};

}  // namespace

std::span<const CommandEntry> AllCommands() { return kCommands; }

const CommandEntry* FindCommand(int nId)
{
    const auto found =
        std::find_if(std::begin(kCommands), std::end(kCommands), [nId](const CommandEntry& e) { return e.nId == nId; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

std::span<const MenuEntry> FrameMenus() { return kMenus; }
