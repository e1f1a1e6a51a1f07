/*
 * Defines the commands of the main window and the menus that offer them. Each row of kCommands
 * joins an ID to its texts, image, shortcuts, owner and the functions that run, enable and
 * check-mark it. The menu tables refer to commands by ID, so FindCommand leads from a menu line to
 * its behaviour. Frame and document rows hold functions that receive the frame, while view rows
 * hold member pointers of CVoBasePageView for the central view. The builders before the table put
 * null in the slots that do not apply.
 */
#include "ui/Commands.h"

#include <algorithm>
#include <utility>

#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/ToolTable.h"
#include "output/CalculationImport.h"
#include "output/ExportDialogs.h"
#include "resources/StringTable.h"
#include "ui/App.h"
#include "ui/MainFrame.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseGridView.h"
#include "ui/views/OptionsSheet.h"
#include "ui/views/PropertyView.h"

namespace {

using Owner = CommandOwner;

constexpr std::array<const char*, 2> kNoKey{nullptr, nullptr};

// A row has room for two shortcuts: Key("Ctrl+Z", "Alt+Back") fills both, Key("Ctrl+O") gives
// {"Ctrl+O", nullptr}. Only the pointers are kept, so the texts must outlive the table, as
// literals do.
constexpr std::array<const char*, 2> Key(const char* szFirst, const char* szSecond = nullptr)
{
    return {szFirst, szSecond};
}

// The look is a template argument because the table stores a function that receives the frame and
// nothing else; each instance is a plain function with its ID built in, where a lambda with a
// captured value would not fit. The bar and print functions below work the same way.
template <int nLook>
void RunLook(CMainFrame& frame)
{
    frame.OnApplicationLook(nLook);
}

// The look rows all compare the frame's one current look with their own ID, so at most one of them
// is checked, and choosing another look moves the mark without a clearing step.
template <int nLook>
bool IsLook(const CMainFrame& frame)
{
    return frame.GetApplicationLook() == nLook;
}

// nBar is the ID of the bar, which may differ from that of the command: the row
// ID_TOGGLE_PROPERTIES_BAR toggles ID_BAR_PROPERTIES, while ID_BAR_PROJECT serves as both. The
// IsBarShown of the same row has to name the same bar, or the check mark would follow another one.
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

template <PrintMode nMode>
void RunPrint(CMainFrame& frame)
{
    frame.OnPrintProject(nMode);
}

// A command the central view carries out with its member; the frame hands it on.
constexpr CommandEntry ViewRow(int nId, int nTextId, int nHelpId, const char* szImage,
                               std::array<const char*, 2> arrShortcuts, ViewCommandHandler onView,
                               ViewCommandEnabler viewEnabled = nullptr)
{
    // The three nulls are the frame's run, enable and check slots; Delete is written out in full
    // because it sets the frame's enabler. onView may be null too: Expand all and Collapse all use
    // such a row for their texts and shortcut while the tree views do the work. The view's check
    // slot is not set here, so a row that needs it sets it afterwards or is written out.
    return {nId, nTextId, nHelpId, szImage, arrShortcuts, Owner::View, nullptr, nullptr, nullptr, onView, viewEnabled};
}

// A command the list shown (a bill of materials or a part list, alone or on a tab) carries out
// with its member, offered while the view can.
template <bool (CVoBaseGridView::*can)() const, void (CVoBaseGridView::*carryOut)()>
constexpr CommandEntry ShownListRow(int nId, int nTextId, int nHelpId)
{
    // The two members are template arguments, so the lambdas capture nothing and convert to the
    // plain functions the row stores. The view is looked up at each call, because the central view
    // may be another one by the time the command runs.
    return {nId,
            nTextId,
            nHelpId,
            nullptr,
            kNoKey,
            Owner::Frame,
            [](CMainFrame& frame) {
                // Asks again at the moment of running, so a command that arrives when no list is
                // shown, or when the list cannot do the work, does nothing. The null test comes
                // first, as a member pointer must not be called on a null view.
                if (CVoBaseGridView* view = FindGridView(frame.GetCentralView()); view != nullptr && (view->*can)())
                    (view->*carryOut)();
            },
            [](const CMainFrame& frame) {
                const CVoBaseGridView* view = FindGridView(frame.GetCentralView());
                return view != nullptr && (view->*can)();
            },
            nullptr};
}

// One name for the test shared by the installation-only tools, the ribbon's group buttons and
// several page commands; changing it changes when all of these are offered.
constexpr ViewCommandEnabler kOnInstallationPages = &CVoBasePageView::IsInstallationPage;

// The tool commands whose enabling is their own; each refuses itself the pages its tool's row
// does not allow.
constexpr std::pair<ToolId, ViewCommandEnabler> kOwnToolEnablers[] = {
    {TOOL_MEASURE, &CVoBasePageView::IsMeasurablePage},
    {TOOL_DISTANCE, &CVoBasePageView::CanRecordDistance},
    {TOOL_UNCONNECT, &CVoBasePageView::HasSelectedInstallationNode},
    {TOOL_ROTATE_RIGHT, &CVoBasePageView::CanTurnSelection},
    {TOOL_ROTATE_LEFT, &CVoBasePageView::CanTurnSelection},
    {TOOL_MIRROR_VERTICAL, &CVoBasePageView::CanTurnSelection},
    {TOOL_MIRROR_HORIZONTAL, &CVoBasePageView::CanTurnSelection},
    {TOOL_GROUP, &CVoBasePageView::CanGroupSelection},
    {TOOL_UNGROUP, &CVoBasePageView::CanUngroupSelection},
};

// The first entry for a tool wins. TOOL_MEASURE gives IsMeasurablePage; a tool without an entry,
// such as TOOL_DRAW_ROOM, gives null, which ToolRow takes as "no rule of its own" and not as
// "never offered".
constexpr ViewCommandEnabler OwnToolEnabler(ToolId nToolId)
{
    for (const auto& [nId, enabler] : kOwnToolEnablers)
        if (nId == nToolId)
            return enabler;
    return nullptr;
}

// The command of a tool, as its row of the tool table (editing/ToolTable.h) says: an interactive
// tool's switch is check-marked while its tool (or one of its range) is current, a one-shot
// tool's command has no check mark. An installation-only tool is offered on installation pages
// only, unless its command has an enabler of its own.
template <int nToolId, int nFirstChecked = nToolId, int nLastChecked = nFirstChecked>
CommandEntry ToolRow(int nId, int nTextId, int nHelpId, ViewCommandEnabler viewEnabled = nullptr)
{
    // Looked up while kCommands is being filled. ToolRow is not constexpr, so neither is the
    // table, and its rows may be set only at program start: the static initialisers of other files
    // must not count on them.
    const auto& tool = GetToolRow(static_cast<ToolId>(nToolId));
    // An enabler passed in replaces the page test and is not combined with it: with
    // IsMeasurablePage given, bInstallationOnly is not even looked at. Without one, an
    // installation-only tool gets kOnInstallationPages and any other tool keeps null.
    if (viewEnabled == nullptr && tool.bInstallationOnly)
        viewEnabled = kOnInstallationPages;
    // Null means that the command has no check mark at all, which differs from a test that answers
    // false. With the default arguments ToolRow<id> tests the range from id to id, so just that
    // tool; the cabling command passes a wider range than the tool it starts.
    const ViewCommandEnabler viewChecked =
        tool.start == ToolStart::Interactive ? &CVoBasePageView::IsToolCurrent<nFirstChecked, nLastChecked> : nullptr;
    return {nId,         nTextId,    nHelpId, nullptr, kNoKey,
            Owner::View, nullptr,    nullptr, nullptr, &CVoBasePageView::OnToolSwitch<nToolId>,
            viewEnabled, viewChecked};
}

// A command of one page kind: the view of that kind carries it out and answers for it.
template <int nId>
constexpr CommandEntry PageKindRow(int nTextId, int nHelpId, bool bChecked = false)
{
    // The ID is given once, as the template argument, and the row and its handlers all take it
    // from there, so they cannot drift apart. With bChecked false the check slot stays null, as
    // for ID_RECALCULATE_PANEL; ID_PAGE_BREAK passes true and gets a check mark.
    return {nId,
            nTextId,
            nHelpId,
            nullptr,
            kNoKey,
            Owner::View,
            nullptr,
            nullptr,
            nullptr,
            &CVoBasePageView::OnPageKindCommand<nId>,
            &CVoBasePageView::IsPageKindCommandEnabled<nId>,
            bChecked ? &CVoBasePageView::IsPageKindCommandChecked<nId> : nullptr};
}

// A button of the ribbon that groups the tools of its menu: checked while one of them is current;
// its click does nothing.
template <int nFirstChecked, int nLastChecked>
constexpr CommandEntry GroupButtonRow(int nId, int nTextId, int nHelpId)
{
    CommandEntry row =
        ViewRow(nId, nTextId, nHelpId, nullptr, kNoKey, &CVoBasePageView::OnGroupButton, kOnInstallationPages);
    // ViewRow has no parameter for the check mark, so it is added to the finished row. The
    // arguments are the ends of a range of tools, TOOL_CONNECT to TOOL_UNCONNECT for
    // ID_CONNECTION, so the numbering of the tools matters here.
    row.viewChecked = &CVoBasePageView::IsToolCurrent<nFirstChecked, nLastChecked>;
    return row;
}

// A command whose work is not built yet: it is shown, and stays disabled.
constexpr CommandEntry NotBuilt(int nId, int nTextId, int nHelpId, const char* szImage = nullptr,
                                std::array<const char*, 2> arrShortcuts = kNoKey)
{
    // All handler slots are empty, so code that carries out a row has to look at the owner or the
    // pointer first. The texts and shortcuts are still there: ID_EDIT_FIND holds Ctrl+F and stands
    // in the Edit menu and three page context menus. Building the command means giving its row an
    // owner and a handler; the menus name only the ID and need no change.
    return {nId, nTextId, nHelpId, szImage, arrShortcuts, Owner::NotBuilt, nullptr, nullptr, nullptr};
}

// The command of each tool that has one, from the list of tools (editing/ToolList.h).
#define PLANTORA_TOOL_COMMAND_ROW(id, number, maker, settings, command, commandNumber, text, help) \
    ToolRow<id>(command, text, help, OwnToolEnabler(id)),
// Takes any arguments and leaves nothing, not even a comma, for the tools that are to have no row.
// The macro above ends each row with its own comma, which is why the cabling ToolRow can follow
// the PLANTORA_TOOLS call without one.
#define PLANTORA_NO_TOOL_COMMAND_ROW(...)

// The commands in the order of the menus, then those only the keyboard or the views reach.
const CommandEntry kCommands[] = {
    {ID_FILE_NEW, IDS_RIBBON_NEW, IDS_PROMPT_FILE_NEW, "document-new", Key("Ctrl+N"), Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnFileNew(); }, nullptr, nullptr},
    {ID_FILE_OPEN, IDS_RIBBON_OPEN, IDS_PROMPT_FILE_OPEN, "document-open", Key("Ctrl+O"), Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnFileOpen(); }, nullptr, nullptr},
    {ID_FILE_SAVE, IDS_RIBBON_SAVE, IDS_PROMPT_FILE_SAVE, "document-save", Key("Ctrl+S"), Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnFileSave(); }, nullptr, nullptr},
    {ID_FILE_SAVE_AS, IDS_RIBBON_SAVE_AS, IDS_PROMPT_FILE_SAVE_AS, "document-save-as", kNoKey, Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnFileSaveAs(); }, nullptr, nullptr},
    ViewRow(ID_FILE_PRINT, IDS_RIBBON_PRINT, IDS_PROMPT_FILE_PRINT, "document-print", Key("Ctrl+P"),
            &CVoBasePageView::OnPrintCommand, &CVoBasePageView::HasPage),
    ViewRow(ID_FILE_PRINT_DIRECT, IDS_RIBBON_QUICK_PRINT, IDS_PROMPT_FILE_PRINT_DIRECT, nullptr, kNoKey,
            &CVoBasePageView::OnPrintCommand, &CVoBasePageView::HasPage),
    ViewRow(ID_FILE_PRINT_PREVIEW, IDS_RIBBON_PRINT_PREVIEW, IDS_PROMPT_FILE_PRINT_PREVIEW, nullptr, kNoKey,
            &CVoBasePageView::OnPrintCommand, &CVoBasePageView::HasPage),
    {ID_PRINT_ALL, IDS_RIBBON_PRINT_ALL, IDS_PROMPT_PRINT_ALL, nullptr, kNoKey, Owner::Frame, RunPrint<PRINT_ALL>,
     nullptr, nullptr},
    {ID_PRINT_INSTALLATION, IDS_RIBBON_PRINT_INSTALLATION, IDS_PROMPT_PRINT_INSTALLATION, nullptr, kNoKey, Owner::Frame,
     RunPrint<PRINT_INSTALLATION>, [](const CMainFrame& frame) { return frame.IsInstallationViewShown(); }, nullptr},
    {ID_PRINT_PANEL, IDS_RIBBON_PRINT_PANEL, IDS_PROMPT_PRINT_PANEL, nullptr, kNoKey, Owner::Frame,
     RunPrint<PRINT_ACTIVE_PANEL>,
     [](const CMainFrame& frame) { return frame.IsPanelViewShown() && frame.HasActivePanel(); }, nullptr},
    {ID_FILE_PRINT_SETUP, IDS_CMD_PRINT_SETUP, IDS_PROMPT_FILE_PRINT_SETUP, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnPrintSetup(); }, nullptr, nullptr},
    {ID_NEW_PANEL, IDS_RIBBON_NEW_PANEL, IDS_PROMPT_NEW_PANEL, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnNewPanel(); }, nullptr, nullptr},
    {ID_COPY_PANEL, IDS_RIBBON_COPY_PANEL, IDS_PROMPT_COPY_PANEL, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnCopyPanel(); }, [](const CMainFrame& frame) { return frame.GetPanelCount() > 0; },
     nullptr},
    // The last panel cannot be deleted.
    {ID_DELETE_PANEL, IDS_RIBBON_DELETE_PANEL, IDS_PROMPT_DELETE_PANEL, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnDeletePanel(); },
     [](const CMainFrame& frame) { return frame.GetPanelCount() >= 2; }, nullptr},
    // The frame exports the bill of materials of all scopes, the neutral XML bill of materials
    // and the categorised workbook; the shown page's drawing XML comes from the page view.
    {ID_EXPORT_BOM, IDS_RIBBON_EXPORT_BOM, IDS_PROMPT_EXPORT_BOM, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { RunBillOfMaterialsExport(frame.GetDocument().m_project, CVoProject::kAllScopes); },
     nullptr, nullptr},
    // The list shown exports itself, and so does the panel's power-loss data.
    {ID_EXPORT_LIST, IDS_RIBBON_EXPORT_LIST, IDS_PROMPT_EXPORT_LIST, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) {
         // A grid list that can export wins. When there is no list, or it cannot export, the
         // document property view is tried, and with neither the command does nothing.
         if (CVoBaseGridView* list = FindGridView(frame.GetCentralView()); list != nullptr && list->CanExportList())
             list->ExportList();
         else if (CVoDocumentPropertyView* data = FindDocumentPropertyView(frame.GetCentralView()))
             data->ExportList();
     },
     [](const CMainFrame& frame) {
         // Mirrors the two cases of the handler, so the command is offered exactly when running it
         // would reach an ExportList call; a change to one must be made in the other. The property
         // view has no condition beyond being found.
         const CVoBaseGridView* list = FindGridView(frame.GetCentralView());
         return (list != nullptr && list->CanExportList()) ||
                FindDocumentPropertyView(frame.GetCentralView()) != nullptr;
     },
     nullptr},
    {ID_EXPORT_NEUTRAL_XML, IDS_CMD_EXPORT_NEUTRAL_XML, IDS_PROMPT_EXPORT_NEUTRAL_XML, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnExportDrawingXml(); }, [](const CMainFrame& frame) { return frame.HasPageView(); },
     nullptr},
    // The page views keep the DWG export disabled; ExportDrawingDwg works when it is carried out.
    NotBuilt(ID_EXPORT_DWG, IDS_RIBBON_EXPORT_DWG, IDS_PROMPT_EXPORT_DWG),
    {ID_EXPORT_BOM_XML, IDS_RIBBON_EXPORT_BOM_XML, IDS_PROMPT_EXPORT_BOM_XML, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { RunBillOfMaterialsXmlExport(frame.GetDocument().m_project); }, nullptr, nullptr},
    {ID_EXPORT_CATEGORISED, IDS_RIBBON_EXPORT_SPREADSHEET_XML, IDS_PROMPT_EXPORT_CATEGORISED, nullptr, kNoKey,
     Owner::Frame, [](CMainFrame& frame) { RunCategorisedExport(frame.GetDocument().m_project); }, nullptr, nullptr},
    {ID_IMPORT_CALCULATION, IDS_CMD_IMPORT_CALCULATION, IDS_PROMPT_IMPORT_CALCULATION, nullptr, kNoKey, Owner::Document,
     [](CMainFrame& frame) { RunCalculationImport(frame.GetDocument()); }, nullptr, nullptr},
    {ID_OPTIONS, IDS_RIBBON_OPTIONS, IDS_PROMPT_OPTIONS, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnOptions(RunOptionsSheet); }, nullptr, nullptr},
    {ID_APP_EXIT, IDS_RIBBON_EXIT, IDS_PROMPT_APP_EXIT, "system-log-out", kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.Close(); }, nullptr, nullptr},

    {ID_EDIT_UNDO, IDS_RIBBON_UNDO, IDS_PROMPT_EDIT_UNDO, "edit-undo", Key("Ctrl+Z", "Alt+Back"), Owner::Frame,
     [](CMainFrame& frame) { frame.OnUndo(); }, [](const CMainFrame& frame) { return frame.CanUndo(); }, nullptr},
    {ID_EDIT_REDO, IDS_RIBBON_REDO, IDS_PROMPT_EDIT_REDO, "edit-redo", Key("Ctrl+Y"), Owner::Frame,
     [](CMainFrame& frame) { frame.OnRedo(); }, [](const CMainFrame& frame) { return frame.CanRedo(); }, nullptr},
    ViewRow(ID_EDIT_CUT, IDS_RIBBON_CUT, IDS_PROMPT_EDIT_CUT, "edit-cut", Key("Ctrl+X", "Shift+Delete"),
            &CVoBasePageView::OnEditCut),
    ViewRow(ID_EDIT_COPY, IDS_RIBBON_COPY, IDS_PROMPT_EDIT_COPY, "edit-copy", Key("Ctrl+C", "Ctrl+Insert"),
            &CVoBasePageView::OnEditCopy),
    ViewRow(ID_EDIT_PASTE, IDS_RIBBON_PASTE, IDS_PROMPT_EDIT_PASTE, "edit-paste", Key("Ctrl+V", "Shift+Insert"),
            &CVoBasePageView::OnEditPaste, &CVoBasePageView::CanPaste),
    // The frame decides whether Delete is offered; the view carries it out.
    {ID_DELETE, IDS_RIBBON_DELETE, IDS_PROMPT_DELETE, "edit-delete", Key("Delete"), Owner::View, nullptr,
     [](const CMainFrame& frame) { return frame.IsDeleteEnabled(); }, nullptr, &CVoBasePageView::OnDelete},
    NotBuilt(ID_EDIT_FIND, IDS_CMD_FIND, IDS_PROMPT_EDIT_FIND, "edit-find", Key("Ctrl+F")),
    NotBuilt(ID_EDIT_REPLACE, IDS_CMD_REPLACE_CODE, IDS_PROMPT_EDIT_REPLACE, "edit-find-replace", Key("F3")),
    // The tools' own commands, then the cabling command, which starts the orthogonal route and is
    // checked for every route mode.
    PLANTORA_TOOLS(PLANTORA_TOOL_COMMAND_ROW, PLANTORA_NO_TOOL_COMMAND_ROW, PLANTORA_NO_TOOL_COMMAND_ROW)
        ToolRow<TOOL_CABLE_ORTHOGONAL, TOOL_CABLE_LINEAR, TOOL_CABLE_SPLINE>(ID_CABLE_TOOL, IDS_CMD_CABLE,
                                                                             IDS_PROMPT_CABLE_TOOL),

    {ID_BAR_PROJECT, IDS_BAR_PROJECT, IDS_PROMPT_BAR_PROJECT, nullptr, kNoKey, Owner::Frame, ToggleBar<ID_BAR_PROJECT>,
     nullptr, IsBarShown<ID_BAR_PROJECT>},
    {ID_BAR_SYMBOLS, IDS_BAR_SYMBOLS, IDS_PROMPT_BAR_SYMBOLS, nullptr, kNoKey, Owner::Frame, ToggleBar<ID_BAR_SYMBOLS>,
     nullptr, IsBarShown<ID_BAR_SYMBOLS>},
    {ID_TOGGLE_PROPERTIES_BAR, IDS_VIEW_PROPERTIES, IDS_PROMPT_TOGGLE_PROPERTIES_BAR, nullptr, kNoKey, Owner::Frame,
     ToggleBar<ID_BAR_PROPERTIES>, nullptr, IsBarShown<ID_BAR_PROPERTIES>},
    {ID_LOOK_BLUE, IDS_LOOK_BLUE, IDS_PROMPT_LOOK_BLUE, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_BLUE>, nullptr,
     IsLook<ID_LOOK_BLUE>},
    {ID_LOOK_BLACK, IDS_LOOK_BLACK, IDS_PROMPT_LOOK_BLACK, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_BLACK>,
     nullptr, IsLook<ID_LOOK_BLACK>},
    {ID_LOOK_SILVER, IDS_LOOK_SILVER, IDS_PROMPT_LOOK_SILVER, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_SILVER>,
     nullptr, IsLook<ID_LOOK_SILVER>},
    {ID_LOOK_AQUA, IDS_LOOK_AQUA, IDS_PROMPT_LOOK_AQUA, nullptr, kNoKey, Owner::Frame, RunLook<ID_LOOK_AQUA>, nullptr,
     IsLook<ID_LOOK_AQUA>},
    // The toolkit has no toolbar customisation dialog to offer.
    NotBuilt(ID_CUSTOMIZE, IDS_CMD_CUSTOMIZE, IDS_PROMPT_CUSTOMIZE),

    // The project as the editor of one symbol file.
    {ID_NEW_XML_SYMBOL, IDS_CMD_NEW_XML_SYMBOL, IDS_PROMPT_NEW_XML_SYMBOL, nullptr, kNoKey, Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnNewXmlSymbol(); }, nullptr, nullptr},
    {ID_OPEN_XML_SYMBOL, IDS_CMD_OPEN_XML_SYMBOL, IDS_PROMPT_OPEN_XML_SYMBOL, nullptr, kNoKey, Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnOpenXmlSymbol(); }, nullptr, nullptr},
    {ID_SAVE_XML_SYMBOL, IDS_CMD_SAVE_XML_SYMBOL, IDS_PROMPT_SAVE_XML_SYMBOL, nullptr, kNoKey, Owner::Document,
     [](CMainFrame& frame) { frame.GetDocument().OnSaveXmlSymbol(); }, nullptr, nullptr},
    {ID_BUILD_LIBRARIES, IDS_CMD_BUILD_LIBRARIES, IDS_PROMPT_BUILD_LIBRARIES, nullptr, Key("Ctrl+Shift+Alt+F12"),
     Owner::Frame, [](CMainFrame& frame) { frame.OnBuildLibraries(); }, nullptr, nullptr},
    // The installation drawings' power table and the page views' panel wizard; the ribbon has no
    // element for them, the menu bar carries them.
    {ID_INSERT_POWER_TABLE, IDS_CMD_INSERT_POWER_TABLE, IDS_PROMPT_INSERT_POWER_TABLE, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnInsertPowerTable(); },
     [](const CMainFrame& frame) { return frame.CanInsertPowerTable(); }, nullptr},
    {ID_PANEL_WIZARD, IDS_CMD_PANEL_WIZARD, IDS_PROMPT_PANEL_WIZARD, nullptr, kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnPanelWizard(); }, [](const CMainFrame& frame) { return frame.IsPageViewShown(); },
     nullptr},
    // The design rule check is never offered from the window.
    {ID_CHECK_DESIGN_RULES, IDS_CHECK_DESIGN_RULES, IDS_PROMPT_CHECK_DESIGN_RULES, nullptr, kNoKey, Owner::NotBuilt,
     nullptr, [](const CMainFrame&) { return false; }, nullptr},

    {ID_HELP_MANUAL, IDS_RIBBON_USER_MANUAL, IDS_PROMPT_HELP_MANUAL, "help-browser", kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnHelpManual(); }, nullptr, nullptr},
    {ID_APP_ABOUT, IDS_CMD_ABOUT, IDS_PROMPT_APP_ABOUT, "dialog-information", kNoKey, Owner::Frame,
     [](CMainFrame& frame) { frame.OnAppAbout(); }, nullptr, nullptr},

    // Reached by the keyboard and the views; changing and configuring a part number are not
    // built yet.
    ViewRow(ID_ESCAPE, IDS_CMD_ESCAPE, IDS_PROMPT_ESCAPE, nullptr, Key("Escape"), &CVoBasePageView::OnEscape),
    ViewRow(ID_INSERT_FROM_DATABASE, IDS_CMD_INSERT_FROM_DATABASE, IDS_PROMPT_INSERT_FROM_DATABASE, nullptr, Key("F5"),
            &CVoBasePageView::OnInsertFromDatabase),
    NotBuilt(ID_CHANGE_CODE, IDS_CMD_CHANGE_CODE, IDS_PROMPT_CHANGE_CODE, nullptr, Key("F6")),
    NotBuilt(ID_CONFIGURE_CODES, IDS_CMD_CONFIGURE_CODES, IDS_PROMPT_CONFIGURE_CODES, nullptr, Key("F7")),
    ViewRow(ID_INSERT_FAVORITE, IDS_CMD_INSERT_FAVORITE, IDS_PROMPT_INSERT_FAVORITE, nullptr, Key("F8"),
            &CVoBasePageView::OnInsertFavorite),
    ViewRow(ID_MOVE_FORWARD, IDS_CMD_MOVE_FORWARD, IDS_PROMPT_MOVE_FORWARD, nullptr, Key("Ctrl+Up"),
            &CVoBasePageView::OnMoveNode, &CVoBasePageView::CanMoveNode),
    ViewRow(ID_MOVE_BACKWARD, IDS_CMD_MOVE_BACKWARD, IDS_PROMPT_MOVE_BACKWARD, nullptr, Key("Ctrl+Down"),
            &CVoBasePageView::OnMoveNode, &CVoBasePageView::CanMoveNode),
    // The tree views bind these themselves; the page views do not answer them.
    ViewRow(ID_EXPAND_ALL, IDS_CMD_EXPAND_ALL, IDS_PROMPT_EXPAND_ALL, nullptr, Key("Ctrl+PageDown"), nullptr),
    ViewRow(ID_COLLAPSE_ALL, IDS_CMD_COLLAPSE_ALL, IDS_PROMPT_COLLAPSE_ALL, nullptr, Key("Ctrl+PageUp"), nullptr),
    ViewRow(ID_ZOOM_100, IDS_RIBBON_ZOOM_100, IDS_PROMPT_ZOOM_100, nullptr, kNoKey, &CVoBasePageView::OnZoomCommand),
    ViewRow(ID_ZOOM_IN, IDS_RIBBON_ZOOM_IN, IDS_PROMPT_ZOOM_IN, "list-add", kNoKey, &CVoBasePageView::OnZoomCommand),
    ViewRow(ID_ZOOM_OUT, IDS_RIBBON_ZOOM_OUT, IDS_PROMPT_ZOOM_OUT, "list-remove", kNoKey,
            &CVoBasePageView::OnZoomCommand),

    // The ribbon's group buttons, then its commands whose work is not built yet; the status bar
    // shows the label.
    GroupButtonRow<TOOL_DRAW_ROOM, TOOL_DRAW_ROOM_BY_VECTORS>(ID_DRAW_ROOM_MENU, IDS_CMD_DRAW_ROOM_MENU,
                                                              IDS_PROMPT_DRAW_ROOM_MENU),
    GroupButtonRow<TOOL_OFFSET_TAG_TEXT, TOOL_DISTANCE>(ID_ALIGN_OBJECT, IDS_CMD_ALIGN_OBJECT, IDS_PROMPT_ALIGN_OBJECT),
    ViewRow(ID_GROUPING, IDS_CMD_GROUPING, IDS_PROMPT_GROUPING, nullptr, kNoKey, &CVoBasePageView::OnGroupButton,
            &CVoBasePageView::CanGroupOrUngroupSelection),
    GroupButtonRow<TOOL_CONNECT, TOOL_UNCONNECT>(ID_CONNECTION, IDS_CMD_CONNECTION, IDS_PROMPT_CONNECTION),
    GroupButtonRow<TOOL_CABLE_LINEAR, TOOL_CABLE_SPLINE>(ID_CABLING, IDS_CMD_CABLING, IDS_PROMPT_CABLING),
    NotBuilt(ID_INSERT_BUSBAR, IDS_CMD_INSERT_BUSBAR, IDS_PROMPT_INSERT_BUSBAR),
    // The list shown hands its rows to the report editor.
    ShownListRow<&CVoBaseGridView::CanExportReport, &CVoBaseGridView::ExportReport>(
        ID_EXPORT_REPORT, IDS_RIBBON_EXPORT_REPORT, IDS_PROMPT_EXPORT_REPORT),
    NotBuilt(ID_ADD_USER_PART, IDS_RIBBON_ADD_USER_PART, IDS_PROMPT_ADD_USER_PART),
    NotBuilt(ID_EDIT_USER_PART, IDS_RIBBON_EDIT_USER_PART, IDS_PROMPT_EDIT_USER_PART),
    NotBuilt(ID_COPY_USER_PART, IDS_RIBBON_COPY_USER_PART, IDS_PROMPT_COPY_USER_PART),
    NotBuilt(ID_DELETE_USER_PART, IDS_RIBBON_DELETE_USER_PART, IDS_PROMPT_DELETE_USER_PART),

    // Reached only by the page views' context menus; their work is not built yet.
    ViewRow(ID_ADD_FAVORITE, IDS_CMD_ADD_FAVORITE, IDS_PROMPT_ADD_FAVORITE, nullptr, kNoKey,
            &CVoBasePageView::OnAddFavorite, &CVoBasePageView::CanAddFavorite),
    // The cabinet pages' standard front plate and free accessories.
    ViewRow(ID_SET_STANDARD, IDS_CMD_SET_STANDARD, IDS_PROMPT_SET_STANDARD, nullptr, kNoKey,
            &CVoBasePageView::OnSetStandardMaterial, &CVoBasePageView::CanSetStandardMaterial),
    NotBuilt(ID_ASSIGN_COLOR, IDS_CMD_ASSIGN_COLOR, IDS_PROMPT_ASSIGN_COLOR),
    PageKindRow<ID_PAGE_BREAK>(IDS_CMD_PAGE_BREAK, IDS_PROMPT_PAGE_BREAK, true),
    PageKindRow<ID_RAIL_BREAK>(IDS_CMD_RAIL_BREAK, IDS_PROMPT_RAIL_BREAK, true),
    ViewRow(ID_PROPERTIES, IDS_CMD_PROPERTIES, IDS_PROMPT_PROPERTIES, nullptr, kNoKey, &CVoBasePageView::OnProperties),

    // The panel's placement and drawing, from its circuit and cabinet pages.
    {ID_AUTOMATIC_CALCULATION, IDS_CMD_AUTOMATIC_CALCULATION, IDS_PROMPT_AUTOMATIC_CALCULATION, nullptr, kNoKey,
     Owner::View, nullptr, nullptr, nullptr, &CVoBasePageView::OnAutomaticCalculation, &CVoBasePageView::IsPanelPage,
     &CVoBasePageView::IsAutomaticPlacement},
    PageKindRow<ID_RECALCULATE_PANEL>(IDS_CMD_RECALCULATE_PANEL, IDS_PROMPT_RECALCULATE_PANEL),
    PageKindRow<ID_INSERT_ACCESSORIES>(IDS_CMD_INSERT_ACCESSORIES, IDS_PROMPT_INSERT_ACCESSORIES),
    PageKindRow<ID_OFFLINE_MODE>(IDS_CMD_OFFLINE_MODE, IDS_PROMPT_OFFLINE_MODE, true),
    // Reached by the viewpoint view's context menu, which the view carries out.
    NotBuilt(ID_NEW_VIEWPOINT, IDS_CMD_NEW, IDS_PROMPT_NEW_VIEWPOINT),

    // Reached by the tree views' context menus, which carry them out.
    ViewRow(ID_NEW_CATEGORY, IDS_CMD_NEW_CATEGORY, IDS_PROMPT_NEW_CATEGORY, nullptr, kNoKey, nullptr),
    ViewRow(ID_SET_DEFAULT_CATEGORY, IDS_CMD_SET_DEFAULT_CATEGORY, IDS_PROMPT_SET_DEFAULT_CATEGORY, nullptr, kNoKey,
            nullptr),

    // The installation page commands and the alignments; the ribbon and the context menus place
    // them. The legend is built but never offered from the window.
    ViewRow(ID_NEW_PAGE, IDS_CMD_NEW_PAGE, IDS_PROMPT_NEW_PAGE, nullptr, kNoKey,
            &CVoBasePageView::OnNewInstallationPage, kOnInstallationPages),
    ViewRow(ID_DELETE_PAGE, IDS_CMD_DELETE_PAGE, IDS_PROMPT_DELETE_PAGE, nullptr, kNoKey,
            &CVoBasePageView::OnDeleteInstallationPage, kOnInstallationPages),
    ViewRow(ID_PAGE_FORWARD, IDS_CMD_PAGE_FORWARD, IDS_PROMPT_PAGE_FORWARD, nullptr, kNoKey,
            &CVoBasePageView::OnMovePageForward, &CVoBasePageView::CanMovePageForward),
    ViewRow(ID_PAGE_BACKWARD, IDS_CMD_PAGE_BACKWARD, IDS_PROMPT_PAGE_BACKWARD, nullptr, kNoKey,
            &CVoBasePageView::OnMovePageBackward, &CVoBasePageView::CanMovePageBackward),
    ViewRow(ID_FIT_TO_CONTENTS, IDS_CMD_FIT_TO_CONTENTS, IDS_PROMPT_FIT_TO_CONTENTS, nullptr, kNoKey,
            &CVoBasePageView::OnFitPageToContents, kOnInstallationPages),
    ViewRow(ID_ALIGN_TO_PAGE, IDS_CMD_ALIGN_TO_PAGE, IDS_PROMPT_ALIGN_TO_PAGE, nullptr, kNoKey,
            &CVoBasePageView::OnAlignContentsToPage, kOnInstallationPages),
    ViewRow(ID_ALIGN_LEFT, IDS_CMD_ALIGN_LEFT, IDS_PROMPT_ALIGN_LEFT, nullptr, kNoKey,
            &CVoBasePageView::OnAlignSelection<0>, &CVoBasePageView::CanAlignSelection),
    ViewRow(ID_ALIGN_CENTER, IDS_CMD_ALIGN_CENTER, IDS_PROMPT_ALIGN_CENTER, nullptr, kNoKey,
            &CVoBasePageView::OnAlignSelection<1>, &CVoBasePageView::CanAlignSelection),
    ViewRow(ID_ALIGN_RIGHT, IDS_CMD_ALIGN_RIGHT, IDS_PROMPT_ALIGN_RIGHT, nullptr, kNoKey,
            &CVoBasePageView::OnAlignSelection<2>, &CVoBasePageView::CanAlignSelection),
    ViewRow(ID_ALIGN_TOP, IDS_CMD_ALIGN_TOP, IDS_PROMPT_ALIGN_TOP, nullptr, kNoKey,
            &CVoBasePageView::OnAlignSelection<3>, &CVoBasePageView::CanAlignSelection),
    ViewRow(ID_ALIGN_MIDDLE, IDS_CMD_ALIGN_MIDDLE, IDS_PROMPT_ALIGN_MIDDLE, nullptr, kNoKey,
            &CVoBasePageView::OnAlignSelection<4>, &CVoBasePageView::CanAlignSelection),
    ViewRow(ID_ALIGN_BOTTOM, IDS_CMD_ALIGN_BOTTOM, IDS_PROMPT_ALIGN_BOTTOM, nullptr, kNoKey,
            &CVoBasePageView::OnAlignSelection<5>, &CVoBasePageView::CanAlignSelection),
    ViewRow(ID_INSERT_MISSING_OUTPUTS, IDS_CMD_INSERT_MISSING_OUTPUTS, IDS_PROMPT_INSERT_MISSING_OUTPUTS, nullptr,
            kNoKey, &CVoBasePageView::OnInsertMissingOutputs),
    ViewRow(ID_INSERT_LEGEND, IDS_CMD_INSERT_LEGEND, IDS_PROMPT_INSERT_LEGEND, nullptr, kNoKey,
            &CVoBasePageView::OnInsertLegend, &CVoBasePageView::IsNeverOffered),
};

#undef PLANTORA_NO_TOOL_COMMAND_ROW
#undef PLANTORA_TOOL_COMMAND_ROW

// Among the IDs stand two markers that are not commands: kMenuSeparator, and kMenuRecentFiles for
// the place of the recent files. MenuCommands drops both, so of the 28 lines here it returns 23,
// leaving out 4 separators and the recent files marker. An ID added to a menu needs a row in
// kCommands, or FindCommand returns null for it.
constexpr MenuLine kFileMenu[] = {ID_FILE_NEW,           ID_FILE_OPEN,
                                  ID_FILE_SAVE,          ID_FILE_SAVE_AS,
                                  kMenuSeparator,        ID_FILE_PRINT,
                                  ID_FILE_PRINT_DIRECT,  ID_FILE_PRINT_PREVIEW,
                                  ID_PRINT_ALL,          ID_PRINT_INSTALLATION,
                                  ID_PRINT_PANEL,        ID_FILE_PRINT_SETUP,
                                  kMenuSeparator,        ID_NEW_PANEL,
                                  ID_COPY_PANEL,         ID_DELETE_PANEL,
                                  kMenuSeparator,        ID_EXPORT_BOM,
                                  ID_EXPORT_BOM_XML,     ID_EXPORT_LIST,
                                  ID_EXPORT_NEUTRAL_XML, ID_EXPORT_DWG,
                                  ID_EXPORT_CATEGORISED, ID_IMPORT_CALCULATION,
                                  kMenuSeparator,        ID_OPTIONS,
                                  kMenuRecentFiles,      ID_APP_EXIT};
constexpr MenuLine kEditMenu[] = {ID_EDIT_UNDO, ID_EDIT_REDO,    kMenuSeparator,  ID_EDIT_CUT,
                                  ID_EDIT_COPY, ID_EDIT_PASTE,   ID_DELETE,       kMenuSeparator,
                                  ID_EDIT_FIND, ID_EDIT_REPLACE, kMenuSeparator,  ID_SELECT_TOOL,
                                  ID_ESCAPE,    kMenuSeparator,  ID_MOVE_FORWARD, ID_MOVE_BACKWARD};
// The properties bar is listed by its command, ID_TOGGLE_PROPERTIES_BAR; ID_BAR_PROPERTIES names
// the bar and has no row of its own. ID_PROPERTIES is a different command, which runs the view's
// OnProperties.
constexpr MenuLine kViewMenu[] = {ID_BAR_PROJECT, ID_BAR_SYMBOLS, ID_TOGGLE_PROPERTIES_BAR,
                                  ID_PROPERTIES,  ID_EXPAND_ALL,  ID_COLLAPSE_ALL,
                                  kMenuSeparator, ID_ZOOM_100,    ID_ZOOM_IN,
                                  ID_ZOOM_OUT,    kMenuSeparator, ID_LOOK_BLUE,
                                  ID_LOOK_BLACK,  ID_LOOK_SILVER, ID_LOOK_AQUA,
                                  kMenuSeparator, ID_CUSTOMIZE};
// The Draw menu's submenus hold what the ribbon's buttons of the same name offer.
constexpr MenuLine kRoomItems[] = {ID_DRAW_ROOM_TOOL, ID_DRAW_ROOM_BY_VECTORS_TOOL};
// A submenu line holds a pointer to its MenuEntry, so each submenu is a named object that lasts as
// long as the program and is declared before kDrawMenu; a temporary written into that list would
// be gone when the menu is read.
constexpr MenuEntry kRoomSubmenu{IDS_RIBBON_ROOM, kRoomItems};
constexpr MenuLine kConnectItems[] = {ID_CONNECT_TOOL, ID_UNCONNECT_TOOL};
constexpr MenuEntry kConnectSubmenu{IDS_RIBBON_CONNECT_DEVICE, kConnectItems};
// ID_CABLE_TOOL starts the orthogonal route but is checked for the whole range of route tools, so
// its line can be checked together with the line of the route in use; the marks in this submenu
// are not exclusive.
constexpr MenuLine kCablingItems[] = {ID_CABLE_TOOL, ID_CABLE_ORTHOGONAL_TOOL, ID_CABLE_LINEAR_TOOL,
                                      ID_CABLE_CURVED_TOOL, ID_CABLE_SPLINE_TOOL};
constexpr MenuEntry kCablingSubmenu{IDS_RIBBON_CABLING, kCablingItems};
constexpr MenuLine kRotateItems[] = {ID_ROTATE_LEFT, ID_ROTATE_RIGHT, ID_MIRROR_VERTICAL, ID_MIRROR_HORIZONTAL};
constexpr MenuEntry kRotateSubmenu{IDS_RIBBON_ROTATE, kRotateItems};
// These two have separate enablers, CanGroupSelection and CanUngroupSelection, while the ribbon
// button ID_GROUPING uses a third, CanGroupOrUngroupSelection. A change to when one of the tools
// is offered has to be carried over to the button.
constexpr MenuLine kGroupItems[] = {ID_GROUP, ID_UNGROUP};
constexpr MenuEntry kGroupSubmenu{IDS_RIBBON_GROUP, kGroupItems};
// The alignment is chosen by the number in the command's row and not by the position here: left,
// center and right run OnAlignSelection with 0, 1 and 2, top, middle and bottom with 3, 4 and 5.
// These six depend on the selection, while aligning to the page and fitting to the contents need
// an installation page.
constexpr MenuLine kAlignItems[] = {ID_ALIGN_LEFT,    ID_ALIGN_CENTER,    ID_ALIGN_RIGHT,  kMenuSeparator,
                                    ID_ALIGN_TOP,     ID_ALIGN_MIDDLE,    ID_ALIGN_BOTTOM, kMenuSeparator,
                                    ID_ALIGN_TO_PAGE, ID_FIT_TO_CONTENTS, kMenuSeparator,  ID_DISTANCE_TOOL,
                                    kMenuSeparator,   ID_OFFSET_TAG_TEXT};
constexpr MenuEntry kAlignSubmenu{IDS_RIBBON_ALIGN, kAlignItems};
// Submenus stand in the list by name and turn into lines that point at them. The last two IDs
// belong to the category tree: their rows have a null view handler, so a page view has nothing to
// run for them.
constexpr MenuLine kDrawMenu[] = {ID_DRAW_LINE_TOOL,
                                  ID_DRAW_ELLIPSE_TOOL,
                                  ID_DRAW_POLYGON_TOOL,
                                  ID_DRAW_POLYLINE_TOOL,
                                  ID_DRAW_SPLINE_TOOL,
                                  ID_DRAW_TEXT_TOOL,
                                  ID_DRAW_DIMENSION_TOOL,
                                  kMenuSeparator,
                                  kRoomSubmenu,
                                  ID_DRAW_CHANNEL_TOOL,
                                  kMenuSeparator,
                                  kConnectSubmenu,
                                  kCablingSubmenu,
                                  kMenuSeparator,
                                  ID_MEASURE_TOOL,
                                  ID_ZOOM_PAN,
                                  ID_ZOOM_WINDOW,
                                  ID_SET_ORIGIN,
                                  kMenuSeparator,
                                  kRotateSubmenu,
                                  kGroupSubmenu,
                                  kAlignSubmenu,
                                  kMenuSeparator,
                                  ID_NEW_PAGE,
                                  ID_DELETE_PAGE,
                                  ID_PAGE_FORWARD,
                                  ID_PAGE_BACKWARD,
                                  ID_IMPORT_BACKGROUND,
                                  kMenuSeparator,
                                  ID_ADD_TOOL,
                                  ID_INSERT_FROM_DATABASE,
                                  ID_INSERT_FAVORITE,
                                  ID_INSERT_MISSING_OUTPUTS,
                                  ID_NEW_CATEGORY,
                                  ID_SET_DEFAULT_CATEGORY};
// Mixes commands of the frame, the view and the document, each enabled by its own row. The symbol
// file and library rows name no enabler, whereas the one of ID_CHECK_DESIGN_RULES answers false at
// all times.
constexpr MenuLine kToolsMenu[] = {ID_INSERT_POWER_TABLE,    ID_PANEL_WIZARD,      kMenuSeparator,
                                   ID_AUTOMATIC_CALCULATION, ID_RECALCULATE_PANEL, ID_INSERT_ACCESSORIES,
                                   ID_OFFLINE_MODE,          ID_PAGE_BREAK,        ID_RAIL_BREAK,
                                   ID_SET_STANDARD,          ID_ADD_FAVORITE,      kMenuSeparator,
                                   ID_NEW_XML_SYMBOL,        ID_OPEN_XML_SYMBOL,   ID_SAVE_XML_SYMBOL,
                                   kMenuSeparator,           ID_BUILD_LIBRARIES,   ID_CHECK_DESIGN_RULES};
constexpr MenuLine kHelpMenu[] = {ID_HELP_MANUAL, ID_APP_ABOUT};

// The order here is the order FrameMenus hands out. Only top-level menus belong in it; a submenu
// is reached through the line that points to it.
const MenuEntry kMenus[] = {
    {IDS_RIBBON_FILE, kFileMenu},       {IDS_RIBBON_PANEL_MODIFY, kEditMenu}, {IDS_RIBBON_VIEW, kViewMenu},
    {IDS_RIBBON_PANEL_DRAW, kDrawMenu}, {IDS_RIBBON_PANEL_TOOLS, kToolsMenu}, {IDS_RIBBON_PANEL_HELP, kHelpMenu},
};

// Text ID 0 stands for no label, so whoever builds a menu has to recognise kMenuSeparator before
// looking up the text.
constexpr ContextMenuItem kSeparator{kMenuSeparator, 0};

// Labels are given for each item and not taken from the command's row, so one command can read
// differently by place: ID_INSERT_MISSING_OUTPUTS is IDS_MENU_OUTPUT on installation and cabinet
// pages and IDS_MENU_OUTPUTS on circuit pages. No separator ends this head and none starts the
// page menus below, so a page menu put after it continues its last group.
constexpr ContextMenuItem kContextHead[] = {
    {ID_EDIT_CUT, IDS_MENU_CUT},
    {ID_EDIT_COPY, IDS_MENU_COPY},
    {ID_EDIT_PASTE, IDS_MENU_PASTE},
    kSeparator,
    {ID_DELETE, IDS_MENU_DELETE},
    kSeparator,
    {ID_INSERT_FROM_DATABASE, IDS_MENU_INSERT},
    {ID_CHANGE_CODE, IDS_MENU_CHANGE},
    {ID_CONFIGURE_CODES, IDS_MENU_CONFIGURE},
    {ID_INSERT_FAVORITE, IDS_MENU_FAVOURITES},
    {ID_ADD_FAVORITE, IDS_MENU_ADD_TO_FAVOURITES},
};
// The one page menu without the forward and backward moves, and the one with the legend and the
// colour. Neither of those two can be used from it: the legend's row has IsNeverOffered as its
// enabler and the colour's row is NotBuilt.
constexpr ContextMenuItem kInstallationMenu[] = {
    {ID_INSERT_MISSING_OUTPUTS, IDS_MENU_OUTPUT},
    {ID_INSERT_LEGEND, IDS_MENU_LEGENDS},
    kSeparator,
    {ID_EDIT_FIND, IDS_MENU_FIND},
    kSeparator,
    {ID_ASSIGN_COLOR, IDS_MENU_COLOUR},
    kSeparator,
    {ID_PROPERTIES, IDS_MENU_PROPERTIES},
};
constexpr ContextMenuItem kCircuitMenu[] = {
    {ID_INSERT_MISSING_OUTPUTS, IDS_MENU_OUTPUTS},
    kSeparator,
    {ID_EDIT_FIND, IDS_MENU_FIND},
    kSeparator,
    {ID_PAGE_BREAK, IDS_MENU_PAGE_BREAK},
    kSeparator,
    {ID_MOVE_FORWARD, IDS_MENU_MOVE_FORWARD},
    {ID_MOVE_BACKWARD, IDS_MENU_MOVE_BACKWARD},
    kSeparator,
    {ID_PROPERTIES, IDS_MENU_PROPERTIES},
};
// Matches the circuit menu but for two items: the rail break takes the place of the page break,
// and the outputs have another label.
constexpr ContextMenuItem kCabinetMenu[] = {
    {ID_INSERT_MISSING_OUTPUTS, IDS_MENU_OUTPUT},
    kSeparator,
    {ID_EDIT_FIND, IDS_MENU_FIND},
    kSeparator,
    {ID_RAIL_BREAK, IDS_MENU_RAIL_BREAK},
    kSeparator,
    {ID_MOVE_FORWARD, IDS_MENU_MOVE_FORWARD},
    {ID_MOVE_BACKWARD, IDS_MENU_MOVE_BACKWARD},
    kSeparator,
    {ID_PROPERTIES, IDS_MENU_PROPERTIES},
};

// TREE_CATEGORY has no entry, although TreeContextMenu does have a menu for it, so a search by
// tree type has to allow for finding nothing.
const ContextMenuEntry kContextMenus[] = {
    {IDR_CONTEXT_COMPONENT, TREE_INSTALLATION, kInstallationMenu},
    {IDR_CONTEXT_CIRCUIT_DRAWINGS, TREE_CIRCUIT, kCircuitMenu},
    {IDR_CONTEXT_CABINET_DRAWINGS, TREE_CABINET, kCabinetMenu},
};

}  // namespace

// The span points into kCommands and stays valid while the program runs. It includes the NotBuilt
// rows and the view rows without a handler, so a caller that binds commands has to sort these out
// itself.
std::span<const CommandEntry> AllCommands() { return kCommands; }

// Null means that no row has the ID. The pointer leads into the table and must not be deleted.
const CommandEntry* FindCommand(int nId)
{
    // Takes the first match in table order. Should an ID get two rows, the later one would never
    // be found here, although AllCommands would still list it.
    const auto found =
        std::find_if(std::begin(kCommands), std::end(kCommands), [nId](const CommandEntry& e) { return e.nId == nId; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

std::span<const MenuEntry> FrameMenus() { return kMenus; }

// Flattens a menu, depth first, into its commands. For kDrawMenu the seven drawing tools come
// first, then ID_DRAW_ROOM_TOOL and ID_DRAW_ROOM_BY_VECTORS_TOOL in the place of the room submenu,
// then ID_DRAW_CHANNEL_TOOL. Nothing removes duplicates, so a command that stands in two places is
// listed twice.
std::vector<int> MenuCommands(const MenuEntry& menu)
{
    std::vector<int> commands;
    for (const MenuLine& line : menu.arrItems) {
        // The submenu is tested first, so the nCommand of a submenu line is not read and its title
        // leaves no trace in the result.
        if (line.pSubmenu != nullptr) {
            // A menu must not contain itself, directly or through a submenu, or this call would
            // not end. The tables here go one level down; kAlignSubmenu, for one, adds 10 commands
            // from its 14 lines, the other four being separators.
            const std::vector<int> inner = MenuCommands(*line.pSubmenu);
            commands.insert(commands.end(), inner.begin(), inner.end());
        } else if (line.nCommand != kMenuSeparator && line.nCommand != kMenuRecentFiles) {
            commands.push_back(line.nCommand);
        }
    }
    return commands;
}

std::span<const ContextMenuItem> ContextMenuHead() { return kContextHead; }

std::span<const ContextMenuEntry> PageContextMenus() { return kContextMenus; }

namespace {

// The tree views' menus: the clipboard, the favourites and the outputs, then the tree's own
// commands.
constexpr ContextMenuItem kInstallationTreeMenu[] = {
    {ID_EDIT_CUT, IDS_MENU_CUT},
    {ID_EDIT_COPY, IDS_MENU_COPY},
    {ID_EDIT_PASTE, IDS_MENU_PASTE},
    kSeparator,
    {ID_DELETE, IDS_MENU_DELETE},
    kSeparator,
    {ID_INSERT_FAVORITE, IDS_MENU_FAVOURITES},
    {ID_ADD_FAVORITE, IDS_MENU_ADD_TO_FAVOURITES},
    {ID_INSERT_MISSING_OUTPUTS, IDS_MENU_OUTPUT},
    kSeparator,
    {ID_EXPAND_ALL, IDS_CMD_EXPAND_ALL},
    {ID_COLLAPSE_ALL, IDS_CMD_COLLAPSE_ALL},
    {ID_MOVE_FORWARD, IDS_MENU_MOVE_FORWARD},
    {ID_MOVE_BACKWARD, IDS_MENU_MOVE_BACKWARD},
    kSeparator,
    {ID_PROPERTIES, IDS_MENU_PROPERTIES},
};
// Has no clipboard, favourites or outputs. As ID_NEW_CATEGORY and ID_SET_DEFAULT_CATEGORY have no
// view handler in their rows, these two items work only where the tree view binds them itself.
constexpr ContextMenuItem kCategoryTreeMenu[] = {
    {ID_NEW_CATEGORY, IDS_CMD_NEW_CATEGORY},
    {ID_SET_DEFAULT_CATEGORY, IDS_CMD_SET_DEFAULT_CATEGORY},
    kSeparator,
    {ID_DELETE, IDS_MENU_DELETE},
    kSeparator,
    {ID_EXPAND_ALL, IDS_CMD_EXPAND_ALL},
    {ID_COLLAPSE_ALL, IDS_CMD_COLLAPSE_ALL},
    kSeparator,
    {ID_PROPERTIES, IDS_MENU_PROPERTIES},
};
// The installation tree's menu with one group added, for the page break and the automatic
// calculation, and with another label for the outputs. Both added commands have a check slot
// filled in their rows, so they can show a state.
constexpr ContextMenuItem kCircuitTreeMenu[] = {
    {ID_EDIT_CUT, IDS_MENU_CUT},
    {ID_EDIT_COPY, IDS_MENU_COPY},
    {ID_EDIT_PASTE, IDS_MENU_PASTE},
    kSeparator,
    {ID_DELETE, IDS_MENU_DELETE},
    kSeparator,
    {ID_INSERT_FAVORITE, IDS_MENU_FAVOURITES},
    {ID_ADD_FAVORITE, IDS_MENU_ADD_TO_FAVOURITES},
    {ID_INSERT_MISSING_OUTPUTS, IDS_MENU_OUTPUTS},
    kSeparator,
    {ID_PAGE_BREAK, IDS_MENU_PAGE_BREAK},
    {ID_AUTOMATIC_CALCULATION, IDS_CMD_AUTOMATIC_CALCULATION},
    kSeparator,
    {ID_EXPAND_ALL, IDS_CMD_EXPAND_ALL},
    {ID_COLLAPSE_ALL, IDS_CMD_COLLAPSE_ALL},
    {ID_MOVE_FORWARD, IDS_MENU_MOVE_FORWARD},
    {ID_MOVE_BACKWARD, IDS_MENU_MOVE_BACKWARD},
    kSeparator,
    {ID_PROPERTIES, IDS_MENU_PROPERTIES},
};
// Compared with the circuit tree it has the rail break for the page break and adds
// ID_RECALCULATE_PANEL and ID_SET_STANDARD to that group. The common items are written out in each
// tree menu and not shared, so a change to one has to be repeated in the others.
constexpr ContextMenuItem kCabinetTreeMenu[] = {
    {ID_EDIT_CUT, IDS_MENU_CUT},
    {ID_EDIT_COPY, IDS_MENU_COPY},
    {ID_EDIT_PASTE, IDS_MENU_PASTE},
    kSeparator,
    {ID_DELETE, IDS_MENU_DELETE},
    kSeparator,
    {ID_INSERT_FAVORITE, IDS_MENU_FAVOURITES},
    {ID_ADD_FAVORITE, IDS_MENU_ADD_TO_FAVOURITES},
    {ID_INSERT_MISSING_OUTPUTS, IDS_MENU_OUTPUT},
    kSeparator,
    {ID_RAIL_BREAK, IDS_MENU_RAIL_BREAK},
    {ID_AUTOMATIC_CALCULATION, IDS_CMD_AUTOMATIC_CALCULATION},
    {ID_RECALCULATE_PANEL, IDS_CMD_RECALCULATE_PANEL},
    {ID_SET_STANDARD, IDS_CMD_SET_STANDARD},
    kSeparator,
    {ID_EXPAND_ALL, IDS_CMD_EXPAND_ALL},
    {ID_COLLAPSE_ALL, IDS_CMD_COLLAPSE_ALL},
    {ID_MOVE_FORWARD, IDS_MENU_MOVE_FORWARD},
    {ID_MOVE_BACKWARD, IDS_MENU_MOVE_BACKWARD},
    kSeparator,
    {ID_PROPERTIES, IDS_MENU_PROPERTIES},
};

}  // namespace

// Unlike the page menus, each result is complete and must not be put after ContextMenuHead, which
// would repeat Delete and, in all but the category tree's menu, the clipboard and favourites
// items.
std::span<const ContextMenuItem> TreeContextMenu(TreeType nTreeType)
{
    switch (nTreeType) {
    case TREE_INSTALLATION:
        return kInstallationTreeMenu;
    case TREE_CATEGORY:
        return kCategoryTreeMenu;
    case TREE_CIRCUIT:
        return kCircuitTreeMenu;
    case TREE_CABINET:
        return kCabinetTreeMenu;
    default:
        // A tree type without a menu gives an empty span, which the caller has to test for before
        // it shows anything. The other spans point to static arrays and stay valid after the
        // return.
        return {};
    }
}
