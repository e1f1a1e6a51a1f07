#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtk/gtk.h>

#include <wx/menu.h>
#include <wx/uiaction.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"

namespace fs = std::filesystem;

namespace {

// The commands of the menu's items, those of its submenus included.
void CollectMenuCommands(const wxMenu& menu, std::set<int>& commands)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu())
            CollectMenuCommands(*item->GetSubMenu(), commands);
        else if (!item->IsSeparator())
            commands.insert(CommandOfMenuItem(item->GetId()));
    }
}

// Runs the check in a new project, then in every view of the example with its panel.
void InEveryView(StartedProgram& program, const std::function<void(const std::string& where)>& check)
{
    check("new project");
    ASSERT_TRUE(program.Document().OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    PumpEvents();
    for (int view = kFirstViewId; view <= kLastViewId; ++view) {
        program.Document().SetViewId(-1);
        program.Frame().OnSwitchView(view);
        PumpEvents();
        check("view " + std::to_string(view));
    }
}

// Whatever the program lets the user do in a view, the menu bar offers it there: a command that is
// enabled while the view is shown is an item of the frame's menus, not only of a context menu, the
// ribbon or a key.
TEST(MenuBar, OffersEveryCommandTheProgramEnablesInEachView)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    std::set<int> offered;
    for (std::size_t menu = 0; menu < frame.GetMenuBar()->GetMenuCount(); ++menu)
        CollectMenuCommands(*frame.GetMenuBar()->GetMenu(menu), offered);
    ASSERT_GT(offered.size(), 50u);

    std::map<int, std::set<std::string>> missing;
    InEveryView(program, [&](const std::string& where) {
        // A ribbon group button's click does nothing: the tools of its menu are what it offers.
        for (const CommandEntry& command : AllCommands())
            if (IsEnabled(frame, command.nId) && !offered.contains(command.nId) &&
                command.onView != &CVoBasePageView::OnGroupButton)
                missing[command.nId].insert(where);
    });
    for (const auto& [command, where] : missing) {
        std::string views;
        for (const std::string& view : where)
            views += view + "; ";
        ADD_FAILURE() << "command " << command << " is enabled but on no menu, in: " << views;
    }
}

// The toolkit's menu of the menu once it is on screen, or null.
GtkWidget* ShownMenu(const wxMenu& menu)
{
    for (int wait = 0; wait < 200 && !gtk_widget_get_mapped(menu.m_menu); ++wait) {
        PumpEvents();
        wxMilliSleep(10);
    }
    return gtk_widget_get_mapped(menu.m_menu) ? menu.m_menu : nullptr;
}

// Each menu of the menu bar, opened with a click on its title, stands whole on a screen of 1080
// pixels: its window is as tall as its items and no taller than the screen, so that it needs no
// scroll arrows. The Draw menu and its Align submenu are kept as a screenshot.
TEST(MenuBar, EveryMenuOpensWholeOnTheScreen)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    ASSERT_TRUE(program.Document().OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    frame.SetSize(0, 0, 1920, 1080);
    frame.OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
    frame.Raise();
    PumpEvents();
    GdkRectangle monitor{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &monitor);
    const int screen = monitor.height;
    ASSERT_EQ(screen, 1080);
    wxMenuBar& bar = *frame.GetMenuBar();
    wxUIActionSimulator sim;
    for (std::size_t m = 0; m < bar.GetMenuCount(); ++m) {
        wxMenu& menu = *bar.GetMenu(m);
        SCOPED_TRACE(bar.GetMenuLabelText(m).utf8_string());
        wxPoint title;
        ASSERT_TRUE(WidgetCentre(menu.m_owner, title));
        ClickAt(title);
        GtkWidget* shown = ShownMenu(menu);
        ASSERT_NE(shown, nullptr) << "the menu opened";
        int minimum = 0;
        int natural = 0;
        gtk_widget_get_preferred_height(shown, &minimum, &natural);
        EXPECT_LE(natural, screen) << "items of " << natural << " pixels";
        EXPECT_EQ(gtk_widget_get_allocated_height(gtk_widget_get_toplevel(shown)), natural) << "shown whole";
        if (bar.GetMenuLabelText(m) == GetResString(IDS_RIBBON_PANEL_DRAW)) {
            wxMenuItem* align = nullptr;
            for (wxMenuItem* item : menu.GetMenuItems())
                if (item->IsSubMenu() && item->GetItemLabelText() == GetResString(IDS_RIBBON_ALIGN))
                    align = item;
            ASSERT_NE(align, nullptr);
            ASSERT_TRUE(OpenSubmenu(*align));
            wxMilliSleep(200);
            PumpEvents();
            const wxImage shot = ScreenshotOver(frame);
            EXPECT_GT(DistinctColours(shot), 8u);
            fs::create_directories(PLANTORA_TEST_OUTPUT);
            EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "menu-draw.png").string()));
            sim.Char(WXK_ESCAPE);
            PumpEvents();
        }
        sim.Char(WXK_ESCAPE);
        for (int i = 0; i < 5; ++i)
            PumpEvents();
    }
}

std::string ReadmeSection(const std::string& heading)
{
    std::ifstream in(fs::path(PLANTORA_SOURCE) / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const auto start = all.find("## " + heading);
    if (start == std::string::npos)
        return {};
    const auto end = all.find("\n## ", start + 3);
    std::string section = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The lines of a point are joined as a reader reads them.
    for (std::size_t at = section.find("\n  "); at != std::string::npos; at = section.find("\n  "))
        section.replace(at, 3, " ");
    return section;
}

// The README's list of what the program does not do holds when tried: each command it names as
// greyed is named by its label and enabled in no view, and the Italian panel documents have no
// power-loss tab.
TEST(Readme, WhatItSaysTheProgramDoesNotDoHoldsInTheWindow)
{
    const std::string section = ReadmeSection("What it does not do");
    ASSERT_FALSE(section.empty());
    const int greyed[] = {ID_EXPORT_DWG,     ID_EXPORT_REPORT,     ID_EDIT_FIND,        ID_EDIT_REPLACE,
                          ID_CHANGE_CODE,    ID_CONFIGURE_CODES,   ID_INSERT_BUSBAR,    ID_ADD_USER_PART,
                          ID_EDIT_USER_PART, ID_COPY_USER_PART,    ID_DELETE_USER_PART, ID_ASSIGN_COLOR,
                          ID_CUSTOMIZE,      ID_CHECK_DESIGN_RULES};
    for (const int command : greyed) {
        wxString label = GetResString(FindCommand(command)->nTextId);
        label.Replace("&", "");
        EXPECT_NE(section.find("\"" + label.utf8_string() + "\""), std::string::npos) << label;
    }
    RecordingPrompt prompts;
    StartedProgram program;
    InEveryView(program, [&](const std::string& where) {
        for (const int command : greyed)
            EXPECT_FALSE(IsEnabled(program.Frame(), command)) << command << " in " << where;
        if (auto* tabs = dynamic_cast<CVoBaseTabView*>(program.Frame().GetCentralView());
            tabs != nullptr && program.Document().GetViewId() == VIEW_PANEL_DOCUMENTS) {
            EXPECT_EQ(tabs->GetTabCount(), 3) << "the bill of materials, the part and the label lists";
        }
    });
    EXPECT_NE(section.find("no power-loss"), std::string::npos);
}

}  // namespace
