/*
 * Builds the ribbon, the quick-access bar above it and the look menu's button from constant
 * tables, and routes their clicks to the main frame. The tables list categories, panels and
 * elements; the same tables answer which commands and images exist, without a window. CVoRibbon
 * makes a category's panels when that category is first shown and records every button it adds,
 * and later updates, clicks and queries look buttons up in that record. Commands reach the frame
 * as ordinary menu events, and enabling and check marks come back from the frame's update
 * handlers. Images go through one cache that the ribbon owns and lends to the other two parts.
 */
#include "ui/Ribbon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include "drawing/DataCollection.h"
#include "drawing/ProgramData.h"
#include "platform/CairoDC.h"
#include "platform/GdiMapping.h"
#include "platform/RecentFiles.h"
#include "resources/StringTable.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/RibbonImages.h"
#include "ui/Texts.h"

namespace {

using Kind = RibbonElementKind;
using When = RibbonCondition;

// The empty braces are the element's menu. The small name is loaded at 16 pixels and the large one
// at 32, so one name may stand for two different files.
constexpr RibbonElement Button(int nCommand, int nTextId, const char* szSmall, const char* szLarge,
                               When condition = When::Always)
{
    return {Kind::Button, nCommand, nTextId, szSmall, szLarge, {}, condition};
}

// An item of a drop-down menu. FillElementMenu shows just the small image, but the name fills both
// fields, so RibbonImageNames lists it at 32 pixels as well as at 16.
constexpr RibbonElement Item(int nCommand, int nTextId, const char* szImage = nullptr, When condition = When::Always)
{
    return {Kind::Button, nCommand, nTextId, szImage, szImage, {}, condition};
}

// An element that belongs to a panel without a button there: RibbonCommands reports its command,
// while AddElement passes over it.
constexpr RibbonElement Hidden(int nCommand, int nTextId, When condition = When::Always)
{
    return {Kind::Hidden, nCommand, nTextId, nullptr, nullptr, {}, condition};
}

// A heading inside a menu. It has no command, and FillElementMenu shows it as a disabled line.
constexpr RibbonElement Label(int nTextId) { return {Kind::Label, 0, nTextId, nullptr, nullptr}; }
constexpr RibbonElement kSeparator{Kind::Separator, 0, 0, nullptr, nullptr};

// The menu-only buttons take ids of their own, which no command has.
constexpr int kFirstMenuButtonId = 6100;
// These ids go to the toolkit as they stand, whereas command ids pass through MenuItemId first.
// AddElement and Find tell the two apart by Kind::MenuButton.
constexpr int kPanelsMenuId = kFirstMenuButtonId;
constexpr int kExportMenuId = kFirstMenuButtonId + 1;
constexpr int kDatabaseMenuId = kFirstMenuButtonId + 2;
// OnDropdown compares the clicked button with this id to decide whether to list the recent files.
constexpr int kRecentFilesMenuId = kFirstMenuButtonId + 3;
// Serves as the window id of the button in the tab row and as the value by which
// GetRibbonButtonRect is asked for that button.
constexpr int kLookMenuId = kFirstMenuButtonId + 4;

// The first command here is also the command of the hybrid button that opens this menu, so
// RibbonCommands returns ID_FILE_PRINT twice for that button: once for itself and once from its
// menu.
constexpr RibbonElement kPrintMenu[] = {
    Label(IDS_RIBBON_PRINT_MENU_LABEL),
    Item(ID_FILE_PRINT, IDS_RIBBON_PRINT, "document-print"),
    Item(ID_FILE_PRINT_DIRECT, IDS_RIBBON_QUICK_PRINT, "document-print"),
    Item(ID_FILE_PRINT_PREVIEW, IDS_RIBBON_PRINT_PREVIEW, "document-print-preview"),
    Item(ID_PRINT_ALL, IDS_RIBBON_PRINT_ALL, "document-print"),
    Item(ID_PRINT_INSTALLATION, IDS_RIBBON_PRINT_INSTALLATION, "document-print"),
    Item(ID_PRINT_PANEL, IDS_RIBBON_PRINT_PANEL, "document-print"),
};
constexpr RibbonElement kPanelsMenu[] = {
    Label(IDS_RIBBON_PANELS_MENU_LABEL),
    Item(ID_NEW_PANEL, IDS_RIBBON_NEW_PANEL, "document-new"),
    Item(ID_COPY_PANEL, IDS_RIBBON_COPY_PANEL, "edit-copy"),
    Item(ID_DELETE_PANEL, IDS_RIBBON_DELETE_PANEL, "edit-delete"),
};
// With the Danish language this yields six commands, with another language four, because the
// report and the XML parts list carry a condition.
constexpr RibbonElement kExportMenu[] = {
    Label(IDS_RIBBON_EXPORT_MENU_LABEL),
    Item(ID_EXPORT_BOM, IDS_RIBBON_EXPORT_BOM, "x-office-spreadsheet"),
    Item(ID_EXPORT_LIST, IDS_RIBBON_EXPORT_LIST, "x-office-spreadsheet"),
    Item(ID_EXPORT_REPORT, IDS_RIBBON_EXPORT_REPORT, "x-office-spreadsheet", When::DanishBuild),
    Item(ID_EXPORT_DWG, IDS_RIBBON_EXPORT_DWG, "x-office-drawing"),
    Item(ID_EXPORT_BOM_XML, IDS_RIBBON_EXPORT_BOM_XML, "x-office-spreadsheet", When::DanishBuild),
    Item(ID_EXPORT_CATEGORISED, IDS_RIBBON_EXPORT_SPREADSHEET_XML, "x-office-spreadsheet"),
};
constexpr RibbonElement kDatabaseMenu[] = {
    Label(IDS_RIBBON_DATABASE_MENU_LABEL),
    Item(ID_ADD_USER_PART, IDS_RIBBON_ADD_USER_PART, "list-add"),
    Item(ID_EDIT_USER_PART, IDS_RIBBON_EDIT_USER_PART, "document-properties"),
    Item(ID_COPY_USER_PART, IDS_RIBBON_COPY_USER_PART, "edit-copy"),
    Item(ID_DELETE_USER_PART, IDS_RIBBON_DELETE_USER_PART, "edit-delete"),
};

// Three of the menu buttons bring their items from a table; the recent files button has no table,
// so RibbonCommands reports nothing for it.
constexpr RibbonElement kFileElements[] = {
    Button(ID_FILE_NEW, IDS_RIBBON_NEW, "document-new", "document-new"),
    Button(ID_FILE_OPEN, IDS_RIBBON_OPEN, "document-open", "document-open"),
    Button(ID_FILE_SAVE, IDS_RIBBON_SAVE, "document-save", "document-save"),
    Button(ID_FILE_SAVE_AS, IDS_RIBBON_SAVE_AS, "document-save-as", "document-save-as"),
    {Kind::Hybrid, ID_FILE_PRINT, IDS_RIBBON_PRINT, "document-print", "document-print", kPrintMenu},
    {Kind::MenuButton, kPanelsMenuId, IDS_RIBBON_PANELS, "symbol:in-quadro", "symbol:in-quadro", kPanelsMenu},
    {Kind::MenuButton, kExportMenuId, IDS_RIBBON_EXPORT, "x-office-spreadsheet", "x-office-spreadsheet", kExportMenu},
    {Kind::MenuButton, kDatabaseMenuId, IDS_RIBBON_DATABASE, "package-x-generic", "package-x-generic", kDatabaseMenu},
    // The recent files open from a menu the button fills when it opens.
    {Kind::MenuButton, kRecentFilesMenuId, IDS_RIBBON_RECENT_FILES, "folder", "folder"},
    Button(ID_OPTIONS, IDS_RIBBON_OPTIONS, "preferences-system", "preferences-system"),
    Button(ID_APP_EXIT, IDS_RIBBON_EXIT, "system-log-out", "system-log-out"),
};

// Undo and redo are reached from the quick-access bar; the category only registers them.
constexpr RibbonElement kClipboard[] = {
    Button(ID_EDIT_PASTE, IDS_RIBBON_PASTE, "edit-paste", "edit-paste"),
    Button(ID_EDIT_CUT, IDS_RIBBON_CUT, "edit-cut", "edit-cut"),
    Button(ID_EDIT_COPY, IDS_RIBBON_COPY, "edit-copy", "edit-copy"),
    Button(ID_DELETE, IDS_RIBBON_DELETE, "edit-delete", "edit-delete"),
    Hidden(ID_EDIT_UNDO, IDS_RIBBON_UNDO),
    Hidden(ID_EDIT_REDO, IDS_RIBBON_REDO),
    Hidden(ID_EDIT_FIND, IDS_CMD_FIND),
};
constexpr RibbonElement kZoom[] = {
    Button(ID_ZOOM_WINDOW, IDS_RIBBON_ZOOM_WINDOW, "system-search", "system-search"),
    Button(ID_ZOOM_100, IDS_RIBBON_ZOOM_100, "view-fullscreen", "view-fullscreen"),
    Button(ID_ZOOM_IN, IDS_RIBBON_ZOOM_IN, "list-add", "list-add"),
    Button(ID_ZOOM_OUT, IDS_RIBBON_ZOOM_OUT, "list-remove", "list-remove"),
    Button(ID_ZOOM_PAN, IDS_RIBBON_ZOOM_PAN, "go-jump", "go-jump"),
};
constexpr RibbonElement kSelect[] = {
    Button(ID_SELECT_TOOL, IDS_RIBBON_SELECT, "edit-select-all", "edit-select-all"),
};
constexpr RibbonElement kEquipment[] = {
    Button(ID_INSERT_FROM_DATABASE, IDS_RIBBON_INSERT_FROM_DATABASE, "package-x-generic", "package-x-generic"),
    Hidden(ID_CHANGE_CODE, IDS_RIBBON_CHANGE),
    Hidden(ID_CONFIGURE_CODES, IDS_RIBBON_CONFIGURE),
    Hidden(ID_INSERT_FAVORITE, IDS_RIBBON_FAVORITES),
    Hidden(ID_ADD_FAVORITE, IDS_RIBBON_FAVORITES),
};
// Separators matter in a menu table, where FillElementMenu draws them. In a panel's table
// AddElement drops them.
constexpr RibbonElement kAlignMenu[] = {
    Item(ID_ALIGN_LEFT, IDS_CMD_ALIGN_LEFT),
    Item(ID_ALIGN_CENTER, IDS_CMD_ALIGN_CENTER),
    Item(ID_ALIGN_RIGHT, IDS_CMD_ALIGN_RIGHT),
    kSeparator,
    Item(ID_ALIGN_TOP, IDS_CMD_ALIGN_TOP),
    Item(ID_ALIGN_MIDDLE, IDS_CMD_ALIGN_MIDDLE),
    Item(ID_ALIGN_BOTTOM, IDS_CMD_ALIGN_BOTTOM),
    kSeparator,
    Item(ID_ALIGN_TO_PAGE, IDS_CMD_ALIGN_TO_PAGE),
    Item(ID_FIT_TO_CONTENTS, IDS_CMD_FIT_TO_CONTENTS),
    kSeparator,
    Item(ID_DISTANCE_TOOL, IDS_CMD_ALIGN_WITH_OFFSET),
    kSeparator,
    Item(ID_OFFSET_TAG_TEXT, IDS_CMD_OFFSET_TAG_TEXT),
};
constexpr RibbonElement kGroupMenu[] = {Item(ID_GROUP, IDS_CMD_GROUP), Item(ID_UNGROUP, IDS_CMD_UNGROUP)};
constexpr RibbonElement kConnectMenu[] = {Item(ID_CONNECT_TOOL, IDS_CMD_CONNECT_DEVICE),
                                          Item(ID_UNCONNECT_TOOL, IDS_CMD_UNCONNECT)};
constexpr RibbonElement kCablingMenu[] = {
    Item(ID_CABLE_LINEAR_TOOL, IDS_CMD_CABLE_LINEAR),
    Item(ID_CABLE_ORTHOGONAL_TOOL, IDS_CMD_CABLE_ORTHOGONAL),
    Item(ID_CABLE_CURVED_TOOL, IDS_CMD_CABLE_CURVED),
    Item(ID_CABLE_SPLINE_TOOL, IDS_CMD_CABLE_SPLINE),
};
constexpr RibbonElement kRoomMenu[] = {Item(ID_DRAW_ROOM_TOOL, IDS_CMD_DRAW_ROOM),
                                       Item(ID_DRAW_ROOM_BY_VECTORS_TOOL, IDS_CMD_DRAW_ROOM_BY_VECTORS)};
// The offset command stands here as a hidden element although the align menu offers it too, so a
// list of this panel's commands holds it twice.
constexpr RibbonElement kModify[] = {
    {Kind::Hybrid, ID_ALIGN_OBJECT, IDS_RIBBON_ALIGN, "format-justify-left", "format-justify-left", kAlignMenu},
    Hidden(ID_OFFSET_TAG_TEXT, IDS_RIBBON_OFFSET_TAG_TEXT),
    Button(ID_ROTATE_LEFT, IDS_RIBBON_ROTATE, "view-refresh", "view-refresh"),
    {Kind::Hybrid, ID_GROUPING, IDS_RIBBON_GROUP, "format-justify-fill", "format-justify-fill", kGroupMenu},
};
constexpr RibbonElement kWiring[] = {
    {Kind::Hybrid, ID_CONNECTION, IDS_RIBBON_CONNECT_DEVICE, "symbol:junctionbox", "symbol:junctionbox", kConnectMenu},
    {Kind::Hybrid, ID_CABLING, IDS_RIBBON_CABLING, "symbol:cable", "symbol:cable", kCablingMenu},
};
// Two elements stand for the room button under opposite conditions, so exactly one of them passes
// for given settings. With drawing by vectors it is the hybrid with a menu; without, a plain
// button that starts the room tool at once.
constexpr RibbonElement kDraw[] = {
    Button(ID_IMPORT_BACKGROUND, IDS_RIBBON_IMPORT_FLOOR_PLAN, "image-x-generic", "image-x-generic"),
    Button(ID_SET_ORIGIN, IDS_RIBBON_ORIGIN, "go-home", "go-home"),
    {Kind::Hybrid, ID_DRAW_ROOM_MENU, IDS_RIBBON_ROOM, "symbol:buildingwall", "symbol:buildingwall", kRoomMenu,
     When::RoomByVectors},
    Button(ID_DRAW_ROOM_TOOL, IDS_RIBBON_ROOM, "symbol:buildingwall", "symbol:buildingwall", When::RoomWithoutVectors),
    Button(ID_DRAW_DIMENSION_TOOL, IDS_RIBBON_DIMENSION, "format-indent-more", "format-indent-more"),
    // The page commands of the installation drawings.
    Hidden(ID_NEW_PAGE, IDS_RIBBON_NEW_PAGE),
    Hidden(ID_DELETE_PAGE, IDS_RIBBON_DELETE_PAGE),
    Hidden(ID_PAGE_FORWARD, IDS_RIBBON_MOVE_FORWARD),
    Hidden(ID_PAGE_BACKWARD, IDS_RIBBON_MOVE_BACKWARD),
    Hidden(ID_PROPERTIES, IDS_CMD_PROPERTIES),
    Hidden(ID_MOVE_FORWARD, IDS_RIBBON_MOVE_FORWARD),
    Hidden(ID_MOVE_BACKWARD, IDS_RIBBON_MOVE_BACKWARD),
};
// The separator here leaves no trace in the ribbon; it counts neither as a button nor as a
// command.
constexpr RibbonElement kPlacement[] = {
    Button(ID_AUTOMATIC_CALCULATION, IDS_RIBBON_AUTOMATIC_PLACEMENT, "symbol:in-quadro", "symbol:in-quadro"),
    kSeparator,
    Button(ID_RECALCULATE_PANEL, IDS_RIBBON_RECALCULATE_PANEL, "view-refresh", "view-refresh"),
    Button(ID_SET_STANDARD, IDS_RIBBON_DEFINE_STANDARD, "document-properties", "document-properties"),
    Button(ID_INSERT_BUSBAR, IDS_RIBBON_BUSBAR, "format-justify-fill", "format-justify-fill"),
    Button(ID_INSERT_ACCESSORIES, IDS_RIBBON_ACCESSORIES, "list-add", "list-add"),
};
// The power table command has no button, so its condition decides just whether RibbonCommands
// reports it.
constexpr RibbonElement kInstallationTools[] = {
    Button(ID_MEASURE_TOOL, IDS_RIBBON_MEASURE, "format-indent-more", "format-indent-more"),
    Hidden(ID_INSERT_POWER_TABLE, IDS_CMD_INSERT_POWER_TABLE, When::DutchBuild),
};
constexpr RibbonElement kPanelTools[] = {
    Button(ID_MEASURE_TOOL, IDS_RIBBON_MEASURE, "format-indent-more", "format-indent-more"),
};
constexpr RibbonElement kTest[] = {
    Button(ID_CHECK_DESIGN_RULES, IDS_CHECK_DESIGN_RULES, "emblem-important", "emblem-important"),
};

constexpr RibbonElement kLookMenu[] = {
    Item(ID_LOOK_BLUE, IDS_LOOK_BLUE),
    Item(ID_LOOK_BLACK, IDS_LOOK_BLACK),
    Item(ID_LOOK_SILVER, IDS_LOOK_SILVER),
    Item(ID_LOOK_AQUA, IDS_LOOK_AQUA),
};
// Toggles carry no state of their own in the table. Whether one is shown pressed comes from the
// frame's update handler through CVoRibbon::OnUpdate.
constexpr RibbonElement kToolbars[] = {
    {Kind::Toggle, ID_BAR_PROJECT, IDS_BAR_PROJECT, "system-file-manager", "system-file-manager"},
    {Kind::Toggle, ID_BAR_SYMBOLS, IDS_BAR_SYMBOLS, "applications-graphics", "applications-graphics"},
    {Kind::Toggle, ID_TOGGLE_PROPERTIES_BAR, IDS_VIEW_PROPERTIES, "document-properties", "document-properties"},
};
constexpr RibbonElement kHelp[] = {
    Button(ID_HELP_MANUAL, IDS_RIBBON_USER_MANUAL, "help-browser", "help-browser"),
};
// At the right end of the tab row, left of the About button.
constexpr RibbonElement kLookButton{Kind::MenuButton, kLookMenuId, IDS_RIBBON_LOOK, nullptr, nullptr, kLookMenu};

// The quick-access bar above the tabs, in its order: the buttons shown at first, and the hidden
// ones its menu offers to show.
constexpr RibbonElement QuickAccess(bool bShown, int nCommand, int nTextId, const char* szImage)
{
    // The kind here means only whether the button is shown at the start; hidden ones can still be
    // switched on from the menu. The large image stays null because the bar draws its buttons at
    // 16 pixels, and so no 32-pixel file is asked for.
    return {bShown ? Kind::Button : Kind::Hidden, nCommand, nTextId, szImage, nullptr};
}
constexpr RibbonElement kQuickAccess[] = {
    QuickAccess(false, ID_FILE_NEW, IDS_RIBBON_NEW, "document-new"),
    QuickAccess(false, ID_FILE_OPEN, IDS_RIBBON_OPEN, "document-open"),
    QuickAccess(true, ID_FILE_SAVE, IDS_RIBBON_SAVE, "document-save"),
    QuickAccess(true, ID_FILE_PRINT_DIRECT, IDS_RIBBON_QUICK_PRINT, "document-print"),
    QuickAccess(false, ID_FILE_PRINT_PREVIEW, IDS_RIBBON_PRINT_PREVIEW, "document-print-preview"),
    QuickAccess(true, ID_EDIT_UNDO, IDS_RIBBON_UNDO, "edit-undo"),
    QuickAccess(false, ID_EDIT_REDO, IDS_RIBBON_REDO, "edit-redo"),
};
// The choices of the quick-access bar's menu take ids no command has.
constexpr int kQuickAccessMenuId = kFirstMenuButtonId + 5;
// Choice i has the id 6110 + i, so the seven commands take 6110 to 6116, clear of the menu
// buttons' ids, which end at 6105.
constexpr int kFirstQuickAccessChoice = kFirstMenuButtonId + 10;

constexpr RibbonPanelEntry kFilePanels[] = {{IDS_RIBBON_FILE, kFileElements}};
constexpr RibbonPanelEntry kInstallationHomePanels[] = {
    {IDS_RIBBON_PANEL_CLIPBOARD, kClipboard}, {IDS_RIBBON_PANEL_ZOOM, kZoom},
    {IDS_RIBBON_PANEL_SELECT, kSelect},       {IDS_RIBBON_PANEL_EQUIPMENT, kEquipment},
    {IDS_RIBBON_PANEL_MODIFY, kModify},       {IDS_RIBBON_PANEL_WIRING, kWiring},
    {IDS_RIBBON_PANEL_DRAW, kDraw},           {IDS_RIBBON_PANEL_TOOLS, kInstallationTools},
    {IDS_RIBBON_PANEL_TEST, kTest},
};
// Shares several element tables with the installation home, so the same command ids occur on two
// pages. That is why buttons are looked up by bar and id, or by page visibility, and not by id
// alone.
constexpr RibbonPanelEntry kPanelHomePanels[] = {
    {IDS_RIBBON_PANEL_CLIPBOARD, kClipboard}, {IDS_RIBBON_PANEL_ZOOM, kZoom},
    {IDS_RIBBON_PANEL_SELECT, kSelect},       {IDS_RIBBON_PANEL_EQUIPMENT, kEquipment},
    {IDS_RIBBON_PANEL_PLACEMENT, kPlacement}, {IDS_RIBBON_PANEL_TOOLS, kPanelTools},
    {IDS_RIBBON_PANEL_TEST, kTest},
};
constexpr RibbonPanelEntry kViewPanels[] = {{IDS_RIBBON_PANEL_TOOLBARS, kToolbars}, {IDS_RIBBON_PANEL_HELP, kHelp}};

// The position in this table is the category's value, the index of its page in the bar and the
// index of its flag in m_bHasPanels. Both home categories bear the same caption, and ShowHome
// keeps one of them visible at a time.
constexpr RibbonCategoryEntry kCategories[] = {
    {CATEGORY_MAIN, IDS_RIBBON_FILE, kFilePanels},
    {CATEGORY_HOME_INSTALLATION, IDS_RIBBON_HOME, kInstallationHomePanels},
    {CATEGORY_HOME_PANEL, IDS_RIBBON_HOME, kPanelHomePanels},
    {CATEGORY_VIEW, IDS_RIBBON_VIEW, kViewPanels},
};
// Looked up by category.
static_assert([] {
    // Compares each entry's category with its position at compile time, so that a reordered or
    // inserted row stops the build instead of opening the wrong page.
    for (std::size_t i = 0; i < std::size(kCategories); ++i) {
        if (kCategories[i].nCategory != static_cast<RibbonCategory>(i))
            return false;
    }
    return true;
}());

// The panels' icon when the ribbon is too narrow to show a panel's buttons.
constexpr const char* kPanelImage = "x-office-drawing";

// A menu button's number is an id of its own and not a command, so it is left out along with
// labels and separators. Hybrids, toggles and hidden elements do count.
bool HasCommand(const RibbonElement& element)
{
    return element.kind != Kind::Label && element.kind != Kind::Separator && element.kind != Kind::MenuButton;
}

// Appends the images of the elements and, by calling itself, of their menus. Repeated names are
// appended again; RibbonImageNames removes them at the end.
void CollectImageNames(std::span<const RibbonElement> elements, std::vector<std::pair<std::string, int>>& names)
{
    for (const RibbonElement& element : elements) {
        if (element.szSmallImage != nullptr)
            names.emplace_back(element.szSmallImage, 16);
        if (element.szLargeImage != nullptr)
            names.emplace_back(element.szLargeImage, 32);
        // An element without a menu passes an empty span, which ends the recursion.
        CollectImageNames(element.arrMenu, names);
    }
}

// Keeps the mnemonic marks, as menu items need them; ButtonText removes them for everything else.
// A text id of zero gives an empty text.
wxString TextOf(const RibbonElement& element)
{
    return element.nTextId != 0 ? GetResString(element.nTextId) : wxString();
}

// The ribbon shows its texts without the menus' mnemonic marks.
wxString WithoutMnemonics(wxString text)
{
    // A doubled mark stands for a real ampersand, so it is put aside as a control character before
    // the single marks go. "Cut && &Paste" becomes "Cut \x01 &Paste", then "Cut \x01 Paste", and
    // ends as "Cut & Paste". Removing single marks first would lose the real one.
    text.Replace("&&", "\x01");
    text.Replace("&", "");
    text.Replace("\x01", "&");
    return text;
}

wxString ButtonText(const RibbonElement& element) { return WithoutMnemonics(TextOf(element)); }

// Image handlers form one list for the whole program, so the PNG handler is added only when none
// is there. The list takes ownership of the new handler.
void EnsurePngHandler()
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
}

// Each pixel of the square cover takes the largest cover within the radius along both axes,
// so that every stroke grows by twice the radius.
void ThickenInk(unsigned char* cover, int side, int radius)
{
    if (radius <= 0)
        return;
    // Holds a copy of the row or column being worked on. Reading from the cover itself would take
    // up values already widened, and the ink would run on across the whole line.
    std::vector<unsigned char> line(static_cast<std::size_t>(side));
    // Handles one line of pixels: first is the index where it begins and step the distance between
    // neighbours, so the same code serves rows and columns.
    const auto spread = [&](std::size_t first, std::size_t step) {
        for (int i = 0; i < side; ++i)
            line[static_cast<std::size_t>(i)] = cover[first + static_cast<std::size_t>(i) * step];
        for (int i = 0; i < side; ++i) {
            unsigned char most = 0;
            // The window is cut off at both ends of the line. With radius 2, a single ink pixel at
            // 10 fills 8 to 12, and one at 0 fills 0 to 2.
            for (int k = std::max(0, i - radius); k <= std::min(side - 1, i + radius); ++k)
                most = std::max(most, line[static_cast<std::size_t>(k)]);
            cover[first + static_cast<std::size_t>(i) * step] = most;
        }
    };
    const auto count = static_cast<std::size_t>(side);
    // Rows first, then columns over the widened rows: together the two passes turn a single pixel
    // into a square of 2 * radius + 1 pixels a side, at far less work than searching that square
    // for every pixel.
    for (std::size_t row = 0; row < count; ++row)
        spread(row * count, 1);
    for (std::size_t column = 0; column < count; ++column)
        spread(column, count);
}

// A bundled plan symbol drawn by the program's own drawing code, black on transparent, centred
// with a margin of one pixel in eight.
wxBitmap DrawSymbolImage(const std::string& strSymbol, int nSize)
{
    // A symbol that is not in the map, or whose entry holds nothing, gives an empty bitmap, as the
    // other failures in this function do.
    const auto found = SymbolMap.find(strSymbol);
    if (found == SymbolMap.end() || !found->second)
        return {};
    CVoDataCollection& symbol = *found->second;
    const CRect bounds = symbol.GetBoundingRect();
    // Both extents must be empty for the symbol to be refused; a single straight line has one
    // extent of zero and is still drawn.
    if (bounds.Width() <= 0 && bounds.Height() <= 0)
        return {};
    // Drawn at four times the size and scaled down, so that thin strokes keep their weight.
    const int scale = 4;
    // An image of 16 is drawn at 64 pixels and one of 32 at 128.
    const int pixels = nSize * scale;
    auto dc = CCairoDC::CreateImage(pixels, pixels, 96, RGB(255, 255, 255));
    if (!dc)
        return {};
    // At 64 pixels the margin is 8 on every side, which leaves 2 pixels of a 16-pixel image after
    // scaling.
    const int margin = pixels / 8;
    // The longer side sets the scale for both directions, so the symbol keeps its proportions.
    const int side = std::max(bounds.Width(), bounds.Height());
    dc->SetMapMode(MM_ISOTROPIC);
    // Moves the origin back by half the missing length of the shorter side. Bounds 100 wide and 40
    // high give a side of 100, and the window begins 30 units above the top, which centres the
    // symbol vertically.
    dc->SetWindowOrg(bounds.left - (side - bounds.Width()) / 2, bounds.top - (side - bounds.Height()) / 2);
    // The window extent is set before the viewport extent, the order that the isotropic mode of
    // GDI expects.
    dc->SetWindowExt(side, side);
    dc->SetViewportOrg(margin, margin);
    dc->SetViewportExt(pixels - 2 * margin, pixels - 2 * margin);
    symbol.Draw(*dc);
    const CRgbaImage drawn = dc->GetImage();
    // The loop below reads pixels * pixels entries of the drawn image, so an image of another size
    // must not get that far.
    if (drawn.width != pixels || drawn.height != pixels)
        return {};
    wxImage image(pixels, pixels);
    image.InitAlpha();
    // The colour is black throughout; the shape of the symbol lies in the alpha channel alone.
    std::fill_n(image.GetData(), static_cast<std::size_t>(pixels) * pixels * 3, 0);
    unsigned char* cover = image.GetAlpha();
    for (std::size_t at = 0; at < static_cast<std::size_t>(pixels) * pixels; ++at) {
        // The drawn image has four bytes to a pixel. The lowest of red, green and blue decides the
        // cover: white gives 0, and pure red gives 255, so coloured strokes become as solid as
        // black ones.
        const unsigned char* rgb = &drawn.pixels[at * 4];
        // What is not white is ink; its darkness becomes its cover.
        cover[at] = static_cast<unsigned char>(255 - std::min({rgb[0], rgb[1], rgb[2]}));
    }
    // The plan's pens are drawn for paper: on a button they grow by a pixel at 16, half a pixel
    // at 32, to read as clearly as the other images.
    ThickenInk(cover, pixels, std::max(1, 32 / nSize));
    wxImage small = image.Scale(nSize, nSize, wxIMAGE_QUALITY_HIGH);
    // A symbol of strokes thinner than a pixel at this size would show as a faint grey: its
    // darkest ink becomes full black and the rest follows in proportion.
    unsigned char* alpha = small.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(nSize) * nSize;
    // Without an alpha channel the value 255 makes the step below do nothing.
    const unsigned darkest = alpha != nullptr ? *std::max_element(alpha, alpha + count) : 255u;
    // Zero means there is no ink at all, and leaving it out also avoids a division by zero; 255
    // means there is nothing to raise. With a darkest value of 170, an alpha of 85 becomes (85 *
    // 255 + 85) / 170 = 128 and 170 itself becomes 255. Adding half the divisor rounds to the
    // nearest value.
    if (darkest > 0 && darkest < 255)
        for (std::size_t at = 0; at < count; ++at)
            alpha[at] = static_cast<unsigned char>((alpha[at] * 255u + darkest / 2) / darkest);
    return wxBitmap(small);
}

}  // namespace

// An element whose condition fails is left out everywhere: from the ribbon, from its menu and from
// the lists of commands. A condition without a case of its own, such as Always, holds.
bool HoldsCondition(RibbonCondition condition, const RibbonConditions& conditions)
{
    switch (condition) {
    case When::DanishBuild:
        return conditions.nLanguage == UILANG_DAN;
    case When::DutchBuild:
        return conditions.nLanguage == UILANG_NDL;
    case When::RoomByVectors:
        return conditions.bDrawRoomByVectors;
    case When::RoomWithoutVectors:
        return !conditions.bDrawRoomByVectors;
    default:
        return true;
    }
}

std::span<const RibbonCategoryEntry> RibbonCategories() { return kCategories; }

// The value is used directly as the index, so it must be one that the table has an entry for.
const RibbonCategoryEntry& GetRibbonCategory(RibbonCategory nCategory) { return kCategories[nCategory]; }

// Lists commands in table order, each element's own command before those of its menu. Duplicates
// stay in, and a menu button adds only what its menu holds.
std::vector<int> RibbonCommands(std::span<const RibbonElement> elements, const RibbonConditions& conditions)
{
    std::vector<int> commands;
    for (const RibbonElement& element : elements) {
        // Skipping the element here skips its whole menu too, whatever conditions the items carry.
        if (!HoldsCondition(element.condition, conditions))
            continue;
        if (HasCommand(element))
            commands.push_back(element.nCommand);
        const std::vector<int> menu = RibbonCommands(element.arrMenu, conditions);
        commands.insert(commands.end(), menu.begin(), menu.end());
    }
    return commands;
}

// Reads the table directly, so the answer needs no ribbon and does not depend on which categories
// have been built.
std::vector<int> RibbonExportMenu(const RibbonConditions& conditions)
{
    return RibbonCommands(kExportMenu, conditions);
}

// Ignores the conditions on purpose of completeness: the list covers the images of every language
// and setting. The look button is not walked, as neither it nor its items name an image.
std::vector<std::pair<std::string, int>> RibbonImageNames()
{
    std::vector<std::pair<std::string, int>> names{{kPanelImage, 16}};
    CollectImageNames(kQuickAccess, names);
    for (const RibbonCategoryEntry& category : kCategories)
        for (const RibbonPanelEntry& panel : category.arrPanels)
            CollectImageNames(panel.arrElements, names);
    // Sorting brings equal pairs together, which std::unique needs because it compares neighbours
    // only.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Accepts two sorts of name: "symbol:cable" draws the plan symbol "cable", and other names are
// searched among the embedded files. A name that is not found, or a file that does not decode,
// gives an empty bitmap.
wxBitmap LoadRibbonImage(const std::string& strName, int nSize)
{
    constexpr std::string_view kSymbolPrefix = "symbol:";
    if (strName.starts_with(kSymbolPrefix))
        return DrawSymbolImage(strName.substr(kSymbolPrefix.size()), nSize);
    for (const EmbeddedImage& file : RibbonImageFiles()) {
        // Name and size must both match; an image that exists only at another size is not scaled
        // to fit.
        if (file.nSize != nSize || strName != file.szName)
            continue;
        // Must come before the decoding below, which finds no PNG reader otherwise.
        EnsurePngHandler();
        wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
        const wxImage image(stream, wxBITMAP_TYPE_PNG);
        return image.IsOk() ? wxBitmap(image) : wxBitmap();
    }
    return {};
}

class CVoRibbon;

// The ribbon's windows paint every pixel themselves, yet every measure and paint asks a window
// for its font and colours, which the toolkit looks up in the theme afresh each time: a fifth of
// a start. The bar looks them up once; its pages, panels and button bars answer with the bar's.
template <class Base>
class CBarAttributes : public Base {
public:
    using Base::Base;
    // Defined after CVoRibbon, since its body needs that class complete.
    wxVisualAttributes GetDefaultAttributes() const override;
};

// A panel at least as wide as its caption: the toolkit sizes a panel by its buttons alone and
// cuts the caption of a panel with one narrow button.
class CVoRibbonPanel final : public CBarAttributes<wxRibbonPanel> {
public:
    using CBarAttributes::CBarAttributes;

    // The toolkit reaches a panel's size by several routes, and each one is overridden to pass
    // through WithCaption. A route left out would let the panel shrink below its caption again
    // during a layout.
    wxSize GetBestSizeForParentSize(const wxSize& parentSize) const override
    {
        return WithCaption(wxRibbonPanel::GetBestSizeForParentSize(parentSize));
    }

protected:
    wxSize DoGetBestSize() const override { return WithCaption(wxRibbonPanel::DoGetBestSize()); }
    // The caption sets a lower limit here, so the answer can be wider than the size the toolkit
    // worked out from the buttons.
    wxSize DoGetNextSmallerSize(wxOrientation direction, wxSize relative_to) const override
    {
        return WithCaption(wxRibbonPanel::DoGetNextSmallerSize(direction, relative_to));
    }
    wxSize DoGetNextLargerSize(wxOrientation direction, wxSize relative_to) const override
    {
        return WithCaption(wxRibbonPanel::DoGetNextLargerSize(direction, relative_to));
    }

private:
    // Widens a size to the caption and never narrows it; the height stays as it was.
    wxSize WithCaption(wxSize size) const
    {
        // Without an art provider there is no font to measure with, and a width of zero or less is
        // no real width, so both cases pass through unchanged.
        if (m_art == nullptr || size.x <= 0)
            return size;
        // The caption's own width and the art's margins on both sides of it.
        constexpr int kCaptionMargin = 16;
        // The device context takes a non-const window, though it is used here only to measure
        // text.
        wxClientDC dc(const_cast<CVoRibbonPanel*>(this));
        dc.SetFont(m_art->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT));
        // A caption 50 pixels wide asks for 66: a panel of 40 grows to 66, and one of 90 stays at
        // 90.
        size.x = std::max(size.x, dc.GetTextExtent(GetLabel()).x + kCaptionMargin);
        return size;
    }
};

namespace {

// The menu of an element: its items send their commands, whose enabling and marks come from the
// frame's update handlers as the menu bar's do. Each item has its image before it joins the menu:
// the toolkit makes a plain item when it joins without one.
void FillElementMenu(wxMenu& menu, const RibbonElement& element, const RibbonConditions& conditions,
                     const std::function<const wxBitmap&(const char*)>& image)
{
    // Items are appended to whatever the menu already holds, and an element without a menu adds
    // nothing. OnDropdown relies on both for the recent files.
    for (const RibbonElement& item : element.arrMenu) {
        if (!HoldsCondition(item.condition, conditions))
            continue;
        if (item.kind == Kind::Separator) {
            menu.AppendSeparator();
        } else if (item.kind == Kind::Label) {
            menu.Append(wxID_ANY, ButtonText(item))->Enable(false);
        } else {
            // May find no entry; the item is then made as a plain one without a help text.
            const CommandEntry* command = FindCommand(item.nCommand);
            // A command with either of the two check callbacks needs a check item from the outset,
            // because the kind of a menu item is fixed when it is made.
            const bool checkable =
                command != nullptr && (command->checked != nullptr || command->viewChecked != nullptr);
            // The text keeps its mnemonic marks here, unlike on the buttons. The menu owns the
            // item once it is appended.
            auto* menuItem = new wxMenuItem(&menu, MenuItemId(item.nCommand), TextOf(item),
                                            command != nullptr ? GetResString(command->nHelpId) : wxString(),
                                            checkable ? wxITEM_CHECK : wxITEM_NORMAL);
            // A check item shows its mark and gets no image, even when the table names one.
            if (!checkable && item.szSmallImage != nullptr)
                menuItem->SetBitmap(image(item.szSmallImage));
            menu.Append(menuItem);
        }
    }
}

// The quick-access bar: a row of small buttons above the ribbon, one click from every view. Its
// last button opens the menu that shows or hides each of the commands it offers.
class CVoQuickAccessBar final : public wxAuiToolBar {
public:
    // The starting state is taken from the table before Rebuild runs, since Rebuild adds only
    // buttons marked as shown. The customise button has its own handler because its id is no
    // command of the frame.
    CVoQuickAccessBar(wxWindow* pParent, std::function<const wxBitmap&(const char*)> image)
        : wxAuiToolBar(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_NO_AUTORESIZE),
          m_image(std::move(image))
    {
        for (std::size_t i = 0; i < std::size(kQuickAccess); ++i)
            m_bShown[i] = kQuickAccess[i].kind == Kind::Button;
        Bind(wxEVT_TOOL, &CVoQuickAccessBar::OnCustomise, this, kQuickAccessMenuId);
        Rebuild();
    }

    // Using a button leaves the keyboard focus where it is, so typing goes on in the view.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // Rebuild adds no tool for a hidden command, so the presence of the tool is the answer.
    bool IsShownCommand(int nCommand) const { return FindTool(MenuItemId(nCommand)) != nullptr; }

    // Asks the frame for each button, as the menu bar's items are asked.
    void UpdateButtons(wxWindow& frame)
    {
        for (const RibbonElement& element : kQuickAccess) {
            const int id = MenuItemId(element.nCommand);
            if (FindTool(id) == nullptr)
                continue;
            // A fresh event is sent to the frame directly, and the answer is read from it
            // afterwards. The frame's handlers need not know that the quick-access bar exists.
            wxUpdateUIEvent asked(id);
            asked.SetEventObject(&frame);
            frame.ProcessWindowEvent(asked);
            // When no handler sets the enabled state, the button counts as enabled.
            const bool enabled = !asked.GetSetEnabled() || asked.GetEnabled();
            // Repaints only when the state has changed, so repeated updates do not redraw the bar.
            if (GetToolEnabled(id) != enabled) {
                EnableTool(id, enabled);
                Refresh(false);
            }
        }
    }

    // Shows or hides the offered command, as its menu does.
    void ShowCommand(int nCommand, bool bShow)
    {
        // A command that the bar does not offer, or one already in the wanted state, changes
        // nothing and causes no new layout.
        for (std::size_t i = 0; i < std::size(kQuickAccess); ++i)
            if (kQuickAccess[i].nCommand == nCommand && m_bShown[i] != bShow) {
                // Must be stored before Rebuild, which reads it to choose the buttons.
                m_bShown[i] = bShow;
                Rebuild();
                // The number of buttons changes the bar's width, and the manager keeps the sizes
                // of a pane itself, so it is given the new ones. A bar that no manager looks after
                // is merely rebuilt.
                if (wxAuiManager* manager = wxAuiManager::GetManager(this)) {
                    manager->GetPane(this).BestSize(GetBestSize()).MinSize(GetBestSize());
                    manager->Update();
                }
            }
    }

private:
    void Rebuild()
    {
        // Starts from an empty bar and adds in table order, so a button that is shown again
        // returns to its old place. New tools start enabled; UpdateButtons sets the real state at
        // its next run.
        ClearTools();
        for (std::size_t i = 0; i < std::size(kQuickAccess); ++i) {
            const RibbonElement& element = kQuickAccess[i];
            if (!m_bShown[i])
                continue;
            const wxString text = ButtonText(element);
            AddTool(MenuItemId(element.nCommand), text, m_image(element.szSmallImage), text);
        }
        AddTool(kQuickAccessMenuId, wxString(), ArrowImage(), GetResString(IDS_QUICK_ACCESS_CUSTOMISE));
        // The added tools have no positions until this call lays them out.
        Realize();
    }

    // The small arrow of the customise button, drawn as the toolkit draws its drop-down arrows.
    static wxBitmap ArrowImage()
    {
        // Starts as 16 by 16 black pixels, fully transparent; the loops below make single pixels
        // opaque.
        wxImage image(16, 16);
        image.InitAlpha();
        std::fill_n(image.GetData(), 16 * 16 * 3, 0);
        std::fill_n(image.GetAlpha(), 16 * 16, 0);
        // Each row loses a pixel at either end: row 0 covers 4 to 11 and row 3 covers 7 and 8,
        // which makes a triangle pointing down at heights 7 to 10. The line above it lies at
        // height 4.
        for (int row = 0; row < 4; ++row)
            for (int x = 4 + row; x < 12 - row; ++x)
                image.SetAlpha(x, 7 + row, 255);
        for (int x = 4; x < 12; ++x)
            image.SetAlpha(x, 4, 255);
        return wxBitmap(image);
    }

    void OnCustomise(wxCommandEvent&)
    {
        wxMenu menu;
        // The choices are numbered by their place in the table, which the code below turns back
        // into an index.
        for (std::size_t i = 0; i < std::size(kQuickAccess); ++i)
            menu.AppendCheckItem(kFirstQuickAccessChoice + static_cast<int>(i), TextOf(kQuickAccess[i]))
                ->Check(m_bShown[i]);
        const wxRect tool = GetToolRect(kQuickAccessMenuId);
        // Returns the chosen id instead of sending a menu event, so these ids do not reach the
        // frame.
        const int chosen = GetPopupMenuSelectionFromUser(menu, tool.GetBottomLeft());
        const int index = chosen - kFirstQuickAccessChoice;
        // Closing the menu without a choice returns a negative id, which gives a negative index
        // and is dropped here. The id 6112 gives index 2, the save command, and its button is
        // hidden if it was shown.
        if (index >= 0 && static_cast<std::size_t>(index) < std::size(kQuickAccess))
            ShowCommand(kQuickAccess[index].nCommand, !m_bShown[static_cast<std::size_t>(index)]);
    }

    // The function passed in by CVoRibbon refers to the ribbon and its image cache, so the ribbon
    // must exist whenever this bar rebuilds its buttons.
    std::function<const wxBitmap&(const char*)> m_image;
    // Indexed as kQuickAccess is.
    std::array<bool, std::size(kQuickAccess)> m_bShown{};
};

// A button of the ribbon's tab row that opens its element's menu, drawn on the tab row's own
// background in the tab labels' font.
class CVoTabRowButton final : public wxWindow {
public:
    // A child of the ribbon, which positions it in the tab row. The element is kept by reference
    // and must outlive the button, as the constant table entry does.
    CVoTabRowButton(wxRibbonBar& ribbon, const RibbonElement& element, const RibbonConditions& conditions,
                    std::function<const wxBitmap&(const char*)> image)
        : wxWindow(&ribbon, kLookMenuId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
          m_ribbon(ribbon),
          m_element(element),
          m_conditions(conditions),
          m_image(std::move(image))
    {
        // The buffered paint context used in OnPaint requires this style; it also means that
        // OnPaint has to cover the whole area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetLabel(ButtonText(element));
        Bind(wxEVT_PAINT, &CVoTabRowButton::OnPaint, this);
        Bind(wxEVT_LEFT_UP, &CVoTabRowButton::OnClick, this);
        Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { SetHovered(true); });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { SetHovered(false); });
    }

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // The width of its text and arrow with a margin on both sides.
    int GetWantedWidth()
    {
        // Measures in the font that OnPaint draws with, so the reserved width fits the text.
        const wxFont font = m_ribbon.GetArtProvider()->GetFont(wxRIBBON_ART_TAB_LABEL_FONT);
        int width = 0;
        int height = 0;
        GetTextExtent(GetLabel(), &width, &height, nullptr, nullptr, &font);
        // The three margins lie left of the text, between text and arrow, and right of the arrow.
        // A text of 40 pixels gives 40 + 7 + 18 = 65; OnPaint then draws the arrow from 52 to 59
        // and leaves 6 free.
        return width + kArrowWidth + 3 * kMargin;
    }

private:
    static constexpr int kMargin = 6;
    static constexpr int kArrowWidth = 7;

    void SetHovered(bool bHovered)
    {
        m_bHovered = bHovered;
        Refresh(false);
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        wxRibbonArtProvider& art = *m_ribbon.GetArtProvider();
        // Fills the whole button with the tab row's background first, which also wipes out an
        // earlier hover frame.
        art.DrawTabCtrlBackground(dc, this, wxRect(size));
        if (m_bHovered) {
            dc.SetPen(wxPen(art.GetColour(wxRIBBON_ART_TAB_BORDER_COLOUR)));
            dc.SetBrush(wxBrush(art.GetColour(wxRIBBON_ART_TAB_HOVER_BACKGROUND_COLOUR)));
            dc.DrawRectangle(1, 2, size.x - 2, size.y - 4);
        }
        dc.SetFont(art.GetFont(wxRIBBON_ART_TAB_LABEL_FONT));
        const wxColour text = art.GetColour(wxRIBBON_ART_TAB_LABEL_COLOUR);
        dc.SetTextForeground(text);
        const wxSize extent = dc.GetTextExtent(GetLabel());
        dc.DrawText(GetLabel(), kMargin, (size.y - extent.y) / 2);
        // Follows the layout that GetWantedWidth counts on; the two have to change together.
        const int x = kMargin * 2 + extent.x;
        const int y = size.y / 2 - 1;
        const wxPoint arrow[] = {{x, y}, {x + kArrowWidth, y}, {x + kArrowWidth / 2, y + 4}};
        dc.SetPen(wxPen(text));
        dc.SetBrush(wxBrush(text));
        dc.DrawPolygon(3, arrow);
    }

    void OnClick(wxMouseEvent&)
    {
        // The menu is made anew for each click and filled from the table under the conditions the
        // ribbon was built with. It opens along the button's lower edge.
        wxMenu menu;
        FillElementMenu(menu, m_element, m_conditions, m_image);
        PopupMenu(&menu, 0, GetClientSize().y);
    }

    wxRibbonBar& m_ribbon;
    const RibbonElement& m_element;
    RibbonConditions m_conditions;
    std::function<const wxBitmap&(const char*)> m_image;
    bool m_bHovered = false;
};

}  // namespace

// The ribbon bar, with what it needs to route its clicks and menus to the frame.
class CVoRibbon : public wxRibbonBar {
public:
    // Adds the pages in table order, so that a page's index equals its category. The toolkit's
    // default attributes are fetched once by the qualified call, because the override in this
    // class would answer with the very member being set.
    CVoRibbon(CMainFrame& frame, wxWindow* pParent, const RibbonConditions& conditions)
        : wxRibbonBar(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                      wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_HELP_BUTTON),
          m_frame(frame),
          m_conditions(conditions),
          m_attributes(wxRibbonBar::GetDefaultAttributes())
    {
        // A category's panels are made when it is first shown, so that a start builds only the
        // one it shows; the others have their tab from the start.
        for (const RibbonCategoryEntry& category : kCategories)
            new CBarAttributes<wxRibbonPage>(this, wxID_ANY, WithoutMnemonics(GetResString(category.nTextId)));
        Bind(wxEVT_RIBBONBAR_HELP_CLICK, [this](wxRibbonBarEvent&) { SendCommand(ID_APP_ABOUT); });
        const auto image = [this](const char* szName) -> const wxBitmap& { return Image(szName, 16); };
        // Its parent is the ribbon's parent and not the ribbon, so the two windows stand side by
        // side and the ribbon keeps a plain pointer.
        m_pQuickAccess = new CVoQuickAccessBar(pParent, image);
        // The look menu stands in the tab row's right end, which the tabs leave to it.
        m_pLookButton = new CVoTabRowButton(*this, kLookButton, conditions, image);
        // The original margin is read before it is widened below; PlaceLookButton needs it to keep
        // the button clear of the right edge.
        m_nRightMargin = m_tab_margin_right;
        SetTabCtrlMargins(m_tab_margin_left, m_nRightMargin + m_pLookButton->GetWantedWidth());
        // Moves the look button with the right edge and then lets the ribbon handle the new size
        // itself.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            PlaceLookButton();
            event.Skip();
        });
        // The event comes before the page is switched, so a category opened for the first time has
        // its panels by the time it appears. A category that had them needs no new layout here.
        Bind(wxEVT_RIBBONBAR_PAGE_CHANGING, [this](wxRibbonBarEvent& event) {
            for (const RibbonCategoryEntry& category : kCategories)
                if (GetPage(category.nCategory) == event.GetPage() && AddCategory(category.nCategory))
                    Realize();
            event.Skip();
        });
    }

    // The active category gets its panels before the ribbon lays it out.
    bool Realize() override
    {
        // No active page is reported as a negative index, which the test below rejects.
        const int active = GetActivePage();
        if (active >= 0 && static_cast<std::size_t>(active) < std::size(kCategories))
            AddCategory(static_cast<RibbonCategory>(active));
        return wxRibbonBar::Realize();
    }

    // The pages, panels and button bars end up here through CBarAttributes.
    wxVisualAttributes GetDefaultAttributes() const override { return m_attributes; }

    // The ribbon leaves the keyboard to the view and the menus.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    void ShowHome(bool bPanelView)
    {
        // The early return also asks that the home page be active, so a call made while the File
        // or View tab is open still switches to the home page.
        const auto home = static_cast<int>(bPanelView ? CATEGORY_HOME_PANEL : CATEGORY_HOME_INSTALLATION);
        // Between two views of the same home the ribbon stays as it is, without a new layout.
        if (IsPageShown(CATEGORY_HOME_INSTALLATION) == !bPanelView && IsPageShown(CATEGORY_HOME_PANEL) == bPanelView &&
            GetActivePage() == home)
            return;
        // Both home pages are visible after construction, so the first call always gets this far
        // and hides one of them.
        ShowPage(CATEGORY_HOME_INSTALLATION, !bPanelView);
        ShowPage(CATEGORY_HOME_PANEL, bPanelView);
        SetActivePage(static_cast<size_t>(bPanelView ? CATEGORY_HOME_PANEL : CATEGORY_HOME_INSTALLATION));
        // Builds the panels of the page just made active, if it has none yet, and lays the ribbon
        // out.
        Realize();
    }

    void Update()
    {
        // The button bars send an update event for each button, which OnUpdate answers. Only bars
        // of categories built so far are in the list; the quick-access bar asks the frame on its
        // own.
        for (wxRibbonButtonBar* bar : m_arrBars)
            static_cast<wxWindow*>(bar)->UpdateWindowUI(wxUPDATE_UI_NONE);
        m_pQuickAccess->UpdateButtons(m_frame);
    }

    CVoQuickAccessBar& GetQuickAccess() const noexcept { return *m_pQuickAccess; }
    CVoTabRowButton& GetLookButton() const noexcept { return *m_pLookButton; }

    // One button as it was added to a bar. The element points into the constant tables and the bar
    // belongs to its panel, so nothing here is owned.
    struct Shown {
        RibbonCategory nCategory;
        const RibbonElement* element;
        wxRibbonButtonBar* pBar;
        int nButtonId;
        // A button whose own command is not built opens only its menu.
        bool bMenuOnly;
        // As the last update left it.
        bool bEnabled = true;
    };

    // Finds the first button for a command, or for a menu button's own id. Commands in a drop-down
    // menu are not searched, and neither are categories whose panels have not been made.
    const Shown* Find(int nCommand, bool bActiveOnly) const
    {
        for (const Shown& shown : m_arrShown) {
            if (shown.element->kind == Kind::MenuButton ? shown.nButtonId != nCommand
                                                        : shown.element->nCommand != nCommand)
                continue;
            // Paste, for example, can have a button on both home pages; passing over hidden pages
            // picks the one that belongs to the current view.
            if (!IsPageShown(static_cast<size_t>(shown.nCategory)))
                continue;
            if (bActiveOnly && GetActivePage() != static_cast<int>(shown.nCategory))
                continue;
            return &shown;
        }
        return nullptr;
    }

private:
    void PlaceLookButton()
    {
        // In a client area 1000 pixels wide, with a right margin of 10 and a button of 65, the
        // button starts at 925. The height is kept at 1 or more even if the tab row has none yet.
        const int width = m_pLookButton->GetWantedWidth();
        const int height = std::max(m_tab_height, 1);
        m_pLookButton->SetSize(GetClientSize().x - m_nRightMargin - width, 0, width, height);
    }

    // The category's panels, made once; false when it had them.
    bool AddCategory(RibbonCategory nCategory)
    {
        switch (nCategory) {
        case CATEGORY_HOME_INSTALLATION:
            return AddInstallationHomeCategory();
        case CATEGORY_HOME_PANEL:
            return AddPanelHomeCategory();
        case CATEGORY_VIEW:
            return AddViewCategory();
        default:
            return AddPanels(kCategories[nCategory]);
        }
    }
    bool AddInstallationHomeCategory() { return AddPanels(kCategories[CATEGORY_HOME_INSTALLATION]); }
    bool AddPanelHomeCategory() { return AddPanels(kCategories[CATEGORY_HOME_PANEL]); }
    bool AddViewCategory() { return AddPanels(kCategories[CATEGORY_VIEW]); }

    bool AddPanels(const RibbonCategoryEntry& category)
    {
        // A second call must not add the panels again, as every button would then appear twice.
        if (m_bHasPanels[category.nCategory])
            return false;
        m_bHasPanels[category.nCategory] = true;
        wxRibbonPage* page = GetPage(category.nCategory);
        for (const RibbonPanelEntry& panelEntry : category.arrPanels) {
            // The page owns the panel and the panel owns its bar, so neither is deleted here. A
            // panel is made even for elements that are all left out.
            auto* panel = new CVoRibbonPanel(page, wxID_ANY, WithoutMnemonics(GetResString(panelEntry.nTextId)),
                                             Image(kPanelImage, 16), wxDefaultPosition, wxDefaultSize,
                                             wxRIBBON_PANEL_NO_AUTO_MINIMISE);
            auto* bar = new CBarAttributes<wxRibbonButtonBar>(panel);
            for (const RibbonElement& element : panelEntry.arrElements)
                AddElement(category.nCategory, *bar, element);
            // The handlers belong to the ribbon and serve all bars, so each must find out from the
            // event which bar and button it concerns.
            bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CVoRibbon::OnClicked, this);
            bar->Bind(wxEVT_UPDATE_UI, &CVoRibbon::OnUpdate, this);
            bar->Bind(wxEVT_SET_FOCUS, &CVoRibbon::OnFocus, this);
            m_arrBars.push_back(bar);
            bar->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &CVoRibbon::OnDropdown, this);
        }
        return true;
    }

    // Each image is decoded or drawn once, however many elements and categories show it.
    const wxBitmap& Image(const char* szName, int nSize)
    {
        // The entry is inserted empty and filled only when new, so a failed image is remembered as
        // empty and not tried again. References into a std::map stay valid when entries are added,
        // which lets callers hold the returned one.
        auto [at, added] = m_images.try_emplace({szName, nSize});
        if (added)
            at->second = LoadRibbonImage(szName, nSize);
        return at->second;
    }

    void AddElement(RibbonCategory nCategory, wxRibbonButtonBar& bar, const RibbonElement& element)
    {
        // Elements left out here are not recorded in m_arrShown either, so Find does not return
        // them.
        if (!HoldsCondition(element.condition, m_conditions) || element.kind == Kind::Hidden ||
            element.kind == Kind::Label)
            return;
        if (element.kind == Kind::Separator) {
            // The toolkit's button bar has no separator; the next buttons start a new column.
            return;
        }
        const wxBitmap large = element.szLargeImage ? Image(element.szLargeImage, 32) : wxBitmap();
        const wxBitmap small = element.szSmallImage ? Image(element.szSmallImage, 16) : wxBitmap();
        const wxString text = ButtonText(element);
        // The number of a menu button is no command, so it is not looked up and the button has no
        // help text.
        const CommandEntry* command = element.kind == Kind::MenuButton ? nullptr : FindCommand(element.nCommand);
        // A hybrid normally runs its command on the main part and opens its menu on the arrow.
        // When its command has no implementation to run, the whole button opens the menu.
        const bool menuOnly =
            element.kind == Kind::Hybrid && command != nullptr && command->owner == CommandOwner::NotBuilt;
        const int id = element.kind == Kind::MenuButton ? element.nCommand : MenuItemId(element.nCommand);
        const wxString help = command != nullptr ? GetResString(command->nHelpId) : wxString();
        if (element.kind == Kind::MenuButton || menuOnly)
            bar.AddButton(id, text, large, small, wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_DROPDOWN, help);
        else if (element.kind == Kind::Hybrid)
            bar.AddButton(id, text, large, small, wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_HYBRID, help);
        else if (element.kind == Kind::Toggle)
            bar.AddButton(id, text, large, small, wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_TOGGLE, help);
        else
            bar.AddButton(id, text, large, small, wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_NORMAL, help);
        // The vector may move its entries as it grows, so pointers from Find and FindShown are for
        // immediate use and not for keeping across AddElement.
        m_arrShown.push_back({nCategory, &element, &bar, id, menuOnly});
    }

    // The same id can occur on both home pages, so the bar is compared too. A null bar matches
    // nothing.
    Shown* FindShown(const wxRibbonButtonBar* pBar, int nButtonId)
    {
        for (Shown& shown : m_arrShown)
            if (shown.pBar == pBar && shown.nButtonId == nButtonId)
                return &shown;
        return nullptr;
    }

    // Sends the same event that a menu item would, so one handler in the frame serves both. The
    // command has run by the time this returns.
    void SendCommand(int nCommand)
    {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(nCommand));
        event.SetEventObject(&m_frame);
        m_frame.ProcessWindowEvent(event);
    }

    // The button bar asks for each of its buttons at idle time; the frame's update handlers answer
    // as they answer the menu bar, and a button that only opens its menu is always offered.
    void OnUpdate(wxUpdateUIEvent& event)
    {
        // An event from something other than a button bar turns into a null pointer by the cast
        // and so finds no button.
        Shown* shown = FindShown(dynamic_cast<wxRibbonButtonBar*>(event.GetEventObject()), event.GetId());
        if (shown == nullptr) {
            // The items of a menu the bar opened go on to the frame.
            event.Skip();
            return;
        }
        bool enabled = true;
        if (shown->element->kind != Kind::MenuButton && !shown->bMenuOnly) {
            // The question goes to the frame in an event of its own, and the answer is copied back
            // into the one the button bar sent.
            wxUpdateUIEvent asked(event.GetId());
            asked.SetEventObject(&m_frame);
            m_frame.ProcessWindowEvent(asked);
            enabled = !asked.GetSetEnabled() || asked.GetEnabled();
            // The mark is passed on only if a handler set it; otherwise the button's pressed state
            // is left alone.
            if (asked.GetSetChecked())
                event.Check(asked.GetChecked());
        }
        event.Enable(enabled);
        // Kept for IsRibbonButtonEnabled, which reads it without asking the frame again.
        shown->bEnabled = enabled;
    }

    // A click leaves the keyboard where it was: with the view, or else with the frame.
    void OnFocus(wxFocusEvent& event)
    {
        // The window that is losing the focus; it is null when the toolkit knows of none.
        wxWindow* previous = event.GetWindow();
        bool inside = false;
        // Climbs from that window to see whether it lies inside the ribbon, since giving the focus
        // back to another of its bars would bring it straight here again.
        for (wxWindow* window = previous; window != nullptr && !inside; window = window->GetParent())
            inside = window == this;
        wxWindow* back = previous != nullptr && !inside ? previous : m_frame.GetCentralView();
        if (back == nullptr)
            back = &m_frame;
        // The focus is still changing hands while this handler runs, so it is handed back
        // afterwards. The call is queued on the target window itself and is dropped if that window
        // is destroyed first.
        back->CallAfter([back] { back->SetFocus(); });
    }

    void OnClicked(wxRibbonButtonBarEvent& event)
    {
        const Shown* shown = FindShown(event.GetBar(), event.GetId());
        if (shown == nullptr)
            return;
        // The main part of such a button has no command to send, so a click there opens the menu
        // as the arrow does.
        if (shown->element->kind == Kind::MenuButton || shown->bMenuOnly) {
            OnDropdown(event);
            return;
        }
        SendCommand(shown->element->nCommand);
        // The toolkit's bars take the focus on a click; it goes back to the view.
        for (wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent()) {
            // Checked after the command has run: if it moved the focus elsewhere, to a window it
            // opened for instance, no parent is the ribbon and the focus stays there.
            if (window == this) {
                wxWindow* view = m_frame.GetCentralView();
                (view != nullptr ? view : static_cast<wxWindow*>(&m_frame))->SetFocus();
                break;
            }
        }
    }

    void OnDropdown(wxRibbonButtonBarEvent& event)
    {
        const Shown* shown = FindShown(event.GetBar(), event.GetId());
        if (shown == nullptr)
            return;
        // May live on the stack because the popup at the end returns only after the menu has
        // closed.
        wxMenu menu;
        if (shown->nButtonId == kRecentFilesMenuId) {
            // Read at each opening, so the list is current. The first file gets ID_FILE_MRU_FILE1
            // and the text "&1" followed by its path, the second the next id and "&2".
            const std::vector<std::string> files = ReadRecentFiles();
            for (std::size_t i = 0; i < files.size(); ++i)
                menu.Append(ID_FILE_MRU_FILE1 + static_cast<int>(i),
                            wxString::Format("&%zu %s", i + 1, Utf8(files[i])));
            // An empty list shows one disabled line, so that the button still opens something.
            if (files.empty())
                menu.Append(wxID_ANY, GetResString(IDS_RIBBON_RECENT_FILES))->Enable(false);
        }
        // Adds nothing for the recent files, whose element has no menu of its own.
        FillElementMenu(menu, *shown->element, m_conditions,
                        [this](const char* szName) -> const wxBitmap& { return Image(szName, 16); });
        event.PopupMenu(&menu);
    }

    CMainFrame& m_frame;
    RibbonConditions m_conditions;
    // In the order the categories were built, which depends on the tabs opened so far and need not
    // be the table's order.
    std::vector<Shown> m_arrShown;
    std::vector<wxRibbonButtonBar*> m_arrBars;
    std::array<bool, std::size(kCategories)> m_bHasPanels{};
    std::map<std::pair<std::string, int>, wxBitmap> m_images;
    const wxVisualAttributes m_attributes;
    CVoQuickAccessBar* m_pQuickAccess = nullptr;
    CVoTabRowButton* m_pLookButton = nullptr;
    int m_nRightMargin = 0;
};

// Climbs the parents until it meets the ribbon and returns the attributes stored there. A window
// that is not inside a ribbon falls back on the toolkit's own lookup.
template <class Base>
wxVisualAttributes CBarAttributes<Base>::GetDefaultAttributes() const
{
    for (const wxWindow* window = this->GetParent(); window != nullptr; window = window->GetParent())
        if (const auto* ribbon = dynamic_cast<const CVoRibbon*>(window))
            return ribbon->GetDefaultAttributes();
    return Base::GetDefaultAttributes();
}

// Starts with the installation home, whose panels are the first to be made. The parent window owns
// the ribbon, so the caller does not delete it.
CVoRibbon* BuildRibbon(CMainFrame& frame, wxWindow* pParent, const RibbonConditions& conditions)
{
    auto* ribbon = new CVoRibbon(frame, pParent, conditions);
    ribbon->ShowHome(false);
    return ribbon;
}

wxRibbonBar* GetRibbonBar(CVoRibbon& ribbon) { return &ribbon; }

void ShowHomeCategory(CVoRibbon& ribbon, bool bPanelView) { ribbon.ShowHome(bPanelView); }

bool IsRibbonCategoryShown(const CVoRibbon& ribbon, RibbonCategory nCategory)
{
    return ribbon.IsPageShown(static_cast<size_t>(nCategory));
}

// A page's index is its category, so the cast is enough as long as a page is active.
RibbonCategory GetActiveRibbonCategory(const CVoRibbon& ribbon)
{
    return static_cast<RibbonCategory>(ribbon.GetActivePage());
}

void UpdateRibbon(CVoRibbon& ribbon) { ribbon.Update(); }

// The quick-access bar answers first if it shows the command. Otherwise the result is what the
// last update left, or true before the first one; a command without a button on a visible page
// gives false.
bool IsRibbonButtonEnabled(const CVoRibbon& ribbon, int nCommand)
{
    const CVoQuickAccessBar& quick = ribbon.GetQuickAccess();
    if (quick.IsShownCommand(nCommand))
        return quick.GetToolEnabled(MenuItemId(nCommand));
    const CVoRibbon::Shown* shown = ribbon.Find(nCommand, false);
    if (shown == nullptr)
        return false;
    return shown->bEnabled;
}

// Gives screen coordinates, and nothing when the button is not on the active page. The look button
// is asked for by its menu id, because it is a window of its own and not recorded among the
// ribbon's buttons.
std::optional<wxRect> GetRibbonButtonRect(const CVoRibbon& ribbon, int nCommand)
{
    if (nCommand == kLookMenuId) {
        const wxWindow& look = ribbon.GetLookButton();
        return look.GetScreenRect();
    }
    const CVoRibbon::Shown* shown = ribbon.Find(nCommand, true);
    if (shown == nullptr)
        return std::nullopt;
    // The bar reports the rectangle relative to itself, so only the position is converted; the
    // size stays the same.
    const wxRect rect = shown->pBar->GetItemRect(shown->nButtonId);
    return wxRect(shown->pBar->ClientToScreen(rect.GetPosition()), rect.GetSize());
}

wxWindow* GetQuickAccessBar(CVoRibbon& ribbon) { return &ribbon.GetQuickAccess(); }

std::span<const RibbonElement> RibbonQuickAccess() { return kQuickAccess; }

const RibbonElement& RibbonLookMenu() { return kLookButton; }

bool IsOnQuickAccessBar(const CVoRibbon& ribbon, int nCommand)
{
    return ribbon.GetQuickAccess().IsShownCommand(nCommand);
}

// A command of 0 stands for the customise button at the end. The result is empty for a command
// that is hidden at the moment, or while the bar itself is not on the screen.
std::optional<wxRect> GetQuickAccessRect(CVoRibbon& ribbon, int nCommand)
{
    CVoQuickAccessBar& quick = ribbon.GetQuickAccess();
    const int id = nCommand == 0 ? kQuickAccessMenuId : MenuItemId(nCommand);
    if (quick.FindTool(id) == nullptr || !quick.IsShownOnScreen())
        return std::nullopt;
    const wxRect rect = quick.GetToolRect(id);
    return wxRect(quick.ClientToScreen(rect.GetPosition()), rect.GetSize());
}
