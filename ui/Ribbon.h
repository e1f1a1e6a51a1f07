#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "drawing/Settings.h"

class CMainFrame;
class wxBitmap;
class wxRibbonBar;
class wxWindow;

// The ribbon's layout, beside the command table: each element names the command it sends (a row
// of ui/Commands.cpp), its own text (a ribbon text may differ from the menu's), its images and
// its menu. A click goes the way a menu command goes; the update handlers of the command table
// grey the buttons and set the toggles.

enum class RibbonElementKind {
    // A button that sends its command.
    Button,
    // A button that sends its command, with an arrow part that opens its menu.
    Hybrid,
    // A button that only opens its menu.
    MenuButton,
    // A toggle of a bar, pressed while the bar is shown.
    Toggle,
    // A menu line: a caption over the items that follow, or a separator.
    Label,
    Separator,
    // Kept with its category for the keyboard and the menu bar; not shown on a panel.
    Hidden,
};

// When an element is there: the build's language or the room switch of the frame.
enum class RibbonCondition { Always, DanishBuild, DutchBuild, RoomByVectors, RoomWithoutVectors };

struct RibbonElement {
    RibbonElementKind kind;
    int nCommand;
    int nTextId;
    // Names of the images (resources/icons/ribbon/16 and 32, or "symbol:" and a bundled plan
    // symbol drawn for the ribbon); null for none.
    const char* szSmallImage;
    const char* szLargeImage;
    std::span<const RibbonElement> arrMenu = {};
    RibbonCondition condition = RibbonCondition::Always;
};

enum RibbonCategory { CATEGORY_MAIN = 0, CATEGORY_HOME_INSTALLATION = 1, CATEGORY_HOME_PANEL = 2, CATEGORY_VIEW = 3 };

struct RibbonPanelEntry {
    int nTextId;
    std::span<const RibbonElement> arrElements;
};

struct RibbonCategoryEntry {
    RibbonCategory nCategory;
    int nTextId;
    std::span<const RibbonPanelEntry> arrPanels;
};

// What the conditions are evaluated against, once, when the ribbon is built.
struct RibbonConditions {
    UiLanguage nLanguage = UILANG_ITA;
    bool bDrawRoomByVectors = false;
};

bool HoldsCondition(RibbonCondition condition, const RibbonConditions& conditions);

// The four categories in the ribbon's order.
std::span<const RibbonCategoryEntry> RibbonCategories();
const RibbonCategoryEntry& GetRibbonCategory(RibbonCategory nCategory);
// The commands of the elements that are there, menus included, in order (labels, separators
// and menu-only buttons left out).
std::vector<int> RibbonCommands(std::span<const RibbonElement> elements, const RibbonConditions& conditions);
// The export menu of the File category as the build shows it.
std::vector<int> RibbonExportMenu(const RibbonConditions& conditions);
// Every image name an element names, with its size (16 or 32).
std::vector<std::pair<std::string, int>> RibbonImageNames();
// The image of that name and size; a bitmap that is not IsOk() when there is none.
wxBitmap LoadRibbonImage(const std::string& strName, int nSize);

// The ribbon of the frame: the File category, the two Home categories (one shown at a time) and
// the View category, with the look menu at the right end of the tab row.
class CVoRibbon;
CVoRibbon* BuildRibbon(CMainFrame& frame, wxWindow* pParent, const RibbonConditions& conditions);
wxRibbonBar* GetRibbonBar(CVoRibbon& ribbon);
// Shows the Home category of the view (a panel view or not) and hides the other.
void ShowHomeCategory(CVoRibbon& ribbon, bool bPanelView);
// The category shown in the ribbon's tab row, active or not.
bool IsRibbonCategoryShown(const CVoRibbon& ribbon, RibbonCategory nCategory);
RibbonCategory GetActiveRibbonCategory(const CVoRibbon& ribbon);
// Applies the update handlers of the frame's command table to every shown element.
void UpdateRibbon(CVoRibbon& ribbon);
// Whether the element of the command (the first one shown) is enabled; false when none is shown.
bool IsRibbonButtonEnabled(const CVoRibbon& ribbon, int nCommand);
// Where the element of the command (or the id of a menu-only button) is on the screen, in the
// active category; nothing when it shows none.
std::optional<wxRect> GetRibbonButtonRect(const CVoRibbon& ribbon, int nCommand);

// The quick-access bar above the ribbon (a window of the ribbon's parent) and its commands: the
// elements shown at first are buttons, the others hidden until its menu shows them.
wxWindow* GetQuickAccessBar(CVoRibbon& ribbon);
std::span<const RibbonElement> RibbonQuickAccess();
bool IsOnQuickAccessBar(const CVoRibbon& ribbon, int nCommand);
// Where the command's button is on the screen, or with 0 the button of the bar's menu; nothing
// while it is not shown.
std::optional<wxRect> GetQuickAccessRect(CVoRibbon& ribbon, int nCommand);
// The look menu at the right end of the tab row; GetRibbonButtonRect finds it by its id.
const RibbonElement& RibbonLookMenu();
