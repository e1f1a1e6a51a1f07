#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Assembly.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "support/CommandOutput.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/ProjectTree.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/ServerInput.h"
#include "ui/StandInUser.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTreeView.h"
#include "ui/views/SymbolsBar.h"

// What a user's journey through the program needs: menu items chosen with the pointer, the file
// dialogs answered as the user types a path, and a screenshot of each step kept to look at.

// How many looks of 10 ms a step waits for the state it needs (a menu mapped, a dialog's folder
// read): generous, as a loaded machine takes seconds for what an idle one does at once; the
// state, once there, ends the wait.
constexpr int kStateWaits = 3000;

// The middle of a toolkit widget on the screen; false while it is not on screen.
inline bool WidgetCentre(GtkWidget* widget, wxPoint& point)
{
    if (widget == nullptr || !gtk_widget_get_mapped(widget))
        return false;
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr)
        return false;
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    if (!gtk_widget_get_has_window(widget)) {
        x += allocation.x;
        y += allocation.y;
    }
    point = wxPoint(x + allocation.width / 2, y + allocation.height / 2);
    return true;
}

inline void ClickAt(const wxPoint& point)
{
    wxUIActionSimulator sim;
    sim.MouseMove(point);
    PumpEvents();
    sim.MouseClick();
}

// A submenu of an open menu opened as the user does: the pointer rests on its item, which opens
// it after the toolkit's delay, and clicks it should it not. False when it did not open.
inline bool OpenSubmenu(wxMenuItem& item)
{
    wxPoint point;
    for (int wait = 0; wait < kStateWaits && !WidgetCentre(item.GetMenuItem(), point); ++wait) {
        PumpEvents();
        wxMilliSleep(10);
    }
    if (!WidgetCentre(item.GetMenuItem(), point))
        return false;
    wxUIActionSimulator sim;
    sim.MouseMove(point + wxPoint(-2, 0));
    PumpEvents();
    sim.MouseMove(point);
    GtkWidget* submenu = item.GetSubMenu()->m_menu;
    for (int wait = 0; wait < kStateWaits && !gtk_widget_get_mapped(submenu); ++wait) {
        if (wait == 50)
            sim.MouseClick();
        PumpEvents();
        wxMilliSleep(10);
    }
    return gtk_widget_get_mapped(submenu);
}

// The command chosen as the user does: a click on its menu's title in the menu bar, then on the
// item in the menu that opens. False when the menu bar holds no enabled item of the command or the
// menu did not open; what the item runs (dialogs included) has run when it returns true.
inline bool ChooseFromMenu(CMainFrame& frame, int nCommand)
{
    wxMenuBar* bar = frame.GetMenuBar();
    wxMenu* owner = nullptr;
    wxMenuItem* item = bar != nullptr ? bar->FindItem(MenuItemId(nCommand), &owner) : nullptr;
    if (item == nullptr || owner == nullptr)
        return false;
    // The submenus' items that lead to the item, from the menu bar's menu down.
    std::vector<wxMenuItem*> path;
    while (owner->GetParent() != nullptr) {
        wxMenu* parent = owner->GetParent();
        for (wxMenuItem* candidate : parent->GetMenuItems())
            if (candidate->GetSubMenu() == owner)
                path.insert(path.begin(), candidate);
        owner = parent;
    }
    frame.Raise();
    PumpEvents();
    bar->UpdateMenus();
    if (!item->IsEnabled())
        return false;
    wxPoint title;
    if (!WidgetCentre(owner->m_owner, title))
        return false;
    ClickAt(title);
    wxPoint point;
    const auto reach = [&point](wxMenuItem* shown) {
        for (int wait = 0; wait < kStateWaits && !WidgetCentre(shown->GetMenuItem(), point); ++wait) {
            PumpEvents();
            wxMilliSleep(10);
        }
        return WidgetCentre(shown->GetMenuItem(), point);
    };
    for (wxMenuItem* submenu : path)
        if (!OpenSubmenu(*submenu))
            return false;
    if (!reach(item))
        return false;
    // The menu takes the click once the pointer has entered the item.
    wxUIActionSimulator sim;
    sim.MouseMove(point + wxPoint(-2, 0));
    PumpEvents();
    ClickAt(point);
    for (int i = 0; i < 5; ++i)
        PumpEvents();
    return true;
}

// The row of the list scrolled into view and double-clicked on its label as the user does;
// false when the row shows no label.
inline bool DoubleClickListRow(wxListCtrl& list, int nRow)
{
    list.EnsureVisible(nRow);
    wxRect rect;
    if (!list.GetItemRect(nRow, rect, wxLIST_RECT_LABEL))
        return false;
    // A press long after the last one, so that the two clicks are one double click.
    wxMilliSleep(600);
    wxUIActionSimulator sim;
    sim.MouseMove(list.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    SettleInput();
    sim.MouseDblClick();
    SettleInput();
    return true;
}

// The first device of the symbols bar's page, double-clicked as the user does: the Add tool takes
// it. Its assembly; null when the page is empty or the assembly unknown.
inline const CVoAssembly* PickSymbol(CMainFrame& frame, CVoDoc& document, std::size_t nTab)
{
    CVoSymbolsBar& bar = *frame.GetSymbolsBar();
    bar.GetTabs().SetSelection(nTab);
    SettleInput();
    CVoSymbolListCtrl& list = *bar.GetPages().at(nTab);
    if (list.GetItemCount() == 0)
        return nullptr;
    if (!DoubleClickListRow(list, 0))
        return nullptr;
    if (document.GetToolId() != TOOL_ADD)
        return nullptr;
    const auto found = document.m_project.m_mapAssemblies.find(static_cast<std::uint16_t>(list.GetItemData(0)));
    return found == document.m_project.m_mapAssemblies.end() ? nullptr : found->second.get();
}

// Pops the menu up with popup, whose loop runs inside it, and from a timer clicks the command's
// item there as the user does; Escape closes the menu when the item is shown disabled or does not
// come. Whether the item was clicked. The pointer enters the item one tick before the click; a
// click the menu did not take (sent, under load, before the menu held the pointer) is sent again
// while the menu stays up, and Escape ends a menu that takes none, so that no test waits on it.
inline bool ClickMenuItemWhileShown(wxMenu& menu, int nCommand, const std::function<void()>& popup)
{
    enum class Phase { Waiting, Entered, Clicked, Escaped };
    constexpr auto kTaken = std::chrono::seconds(3);
    constexpr int kClicks = 3;
    Phase phase = Phase::Waiting;
    std::chrono::steady_clock::time_point sent;
    int clicks = 0;
    bool chosen = false;
    wxTimer timer;
    int tries = 0;
    wxPoint centre;
    const auto escape = [&] {
        ServerInput::EscapeKey();
        phase = Phase::Escaped;
        sent = std::chrono::steady_clock::now();
    };
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const bool up = menu.m_menu != nullptr && gtk_widget_get_mapped(menu.m_menu);
        const bool waited = std::chrono::steady_clock::now() - sent >= kTaken;
        wxMenuItem* entry = menu.FindItem(MenuItemId(nCommand));
        switch (phase) {
        case Phase::Waiting:
            if (entry != nullptr && entry->IsEnabled() && WidgetCentre(entry->GetMenuItem(), centre)) {
                ServerInput::MovePointer(centre + wxPoint(-2, 0));
                ServerInput::MovePointer(centre);
                phase = Phase::Entered;
            } else if ((entry != nullptr && !entry->IsEnabled() && WidgetCentre(entry->GetMenuItem(), centre)) ||
                       ++tries > kStateWaits / 5) {
                // An item shown disabled waits for nothing more.
                escape();
            }
            break;
        case Phase::Entered:
            ServerInput::LeftButton(true);
            ServerInput::LeftButton(false);
            chosen = true;
            ++clicks;
            phase = Phase::Clicked;
            sent = std::chrono::steady_clock::now();
            break;
        case Phase::Clicked:
            if (up && waited && clicks < kClicks) {
                ServerInput::MovePointer(centre + wxPoint(-2, 0));
                ServerInput::MovePointer(centre);
                phase = Phase::Entered;
            } else if (up && waited) {
                chosen = false;
                escape();
            }
            break;
        case Phase::Escaped:
            if (up && waited)
                escape();
            break;
        }
    });
    timer.Start(50);
    popup();
    timer.Stop();
    return chosen;
}

// The command chosen from the tree's context menu as the user does: a right click on the item,
// then a click on the command's item in the menu that pops up. The menu's own loop runs inside
// the right click, so the pointer is moved and clicked there from a timer. False when the menu
// did not show or held no enabled item of the command.
inline bool ChooseFromTreeMenu(CVoBaseTreeView& tree, const wxTreeItemId& item, int nCommand)
{
    tree.EnsureVisible(item);
    PumpEvents();
    wxRect rect;
    if (!tree.GetBoundingRect(item, rect, true))
        return false;
    const wxPoint at = tree.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    bool chosen = false;
    tree.SetMenuShower([&](CVoBaseTreeView& view, wxMenu& menu, const wxPoint& point) {
        chosen = ClickMenuItemWhileShown(menu, nCommand, [&] { view.PopupMenu(&menu, point); });
    });
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    for (int i = 0; i < 10; ++i)
        PumpEvents();
    tree.SetMenuShower([](CVoBaseTreeView& view, wxMenu& menu, const wxPoint& point) { view.PopupMenu(&menu, point); });
    return chosen;
}

// The middle of a tree's item label on the screen, the tree scrolled to show it; false without it.
inline bool ScreenOfTreeItem(wxTreeCtrl& tree, const wxTreeItemId& item, wxPoint& point)
{
    if (!item.IsOk())
        return false;
    tree.EnsureVisible(item);
    PumpEvents();
    wxRect rect;
    if (!tree.GetBoundingRect(item, rect, true))
        return false;
    point = tree.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    return true;
}

// A click on the project tree's item of the view, as the user picks it; false without the item.
inline bool ClickProjectTreeItem(CMainFrame& frame, int nViewId, int nPanelIndex = 0)
{
    CVoProjectTreeCtrl& tree = ProjectTree(frame);
    wxPoint point;
    if (!ScreenOfTreeItem(tree, tree.FindViewItem(nViewId, nPanelIndex), point))
        return false;
    ClickAt(point);
    for (int i = 0; i < 5; ++i)
        PumpEvents();
    return true;
}

// A key pressed with the central view focused, as the user types it.
inline void PressInView(CMainFrame& frame, int nKey, int nModifiers = wxMOD_NONE)
{
    frame.GetCentralView()->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.KeyDown(nKey, nModifiers);
    sim.KeyUp(nKey, nModifiers);
    for (int i = 0; i < 3; ++i)
        PumpEvents();
}

// The screen point of a point of the page the view shows, as it shows it now.
inline wxPoint ScreenOfPagePoint(CVoBasePageView& view, const CVoPaper& page, CPoint point)
{
    const wxSize size = view.GetClientSize();
    auto dc = CCairoDC::CreateImage(size.x, size.y, 96, RGB(255, 255, 255));
    page.PrepareDC(*dc, CRect(0, 0, size.x, size.y));
    const CPoint client = dc->LPtoDP(point);
    return view.ClientToScreen(wxPoint(client.x, client.y));
}

// The pointer moves onto the page point in steps, as a hand moves it, and clicks there.
inline void ClickOnPage(CVoBasePageView& view, const CVoPaper& page, CPoint point, int button = wxMOUSE_BTN_LEFT)
{
    const wxPoint target = ScreenOfPagePoint(view, page, point);
    const wxPoint from = wxGetMousePosition();
    wxUIActionSimulator sim;
    for (int step = 1; step <= 3; ++step) {
        sim.MouseMove(wxPoint(from.x + (target.x - from.x) * step / 3, from.y + (target.y - from.y) * step / 3));
        PumpEvents();
    }
    sim.MouseClick(button);
    PumpEvents();
}

// The user at a file dialog, typing the path and pressing OK.
inline StandInUser::Script AnswerFileDialog(std::filesystem::path path)
{
    return [path = std::move(path)](wxDialog& dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(&dialog);
        if (files == nullptr) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.m_widget);
        // The chooser reads another folder before a name or a file there is its answer; until
        // then it would answer with the name in the folder it started in.
        const auto chosen = [chooser, &path] {
            gchar* name = gtk_file_chooser_get_filename(chooser);
            const bool same = name != nullptr && std::filesystem::path(name) == path;
            g_free(name);
            return same;
        };
        if (files->HasFlag(wxFD_SAVE)) {
            for (int wait = 0; wait < kStateWaits && !chosen(); ++wait) {
                gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
                gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
                PumpEvents();
                wxMilliSleep(10);
            }
        } else {
            for (int wait = 0; wait < kStateWaits && !chosen(); ++wait) {
                gtk_file_chooser_select_filename(chooser, path.c_str());
                PumpEvents();
                wxMilliSleep(10);
            }
        }
        gtk_dialog_response(GTK_DIALOG(dialog.m_widget), GTK_RESPONSE_ACCEPT);
    };
}

// A step's screenshot, painted, written as journeys/<name>.png; its distinct colours.
inline std::size_t SaveStep(CMainFrame& frame, const std::string& strName)
{
    const wxImage image = PaintedScreenshot(frame);
    const std::filesystem::path folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "journeys";
    std::filesystem::create_directories(folder);
    return SavePng(image, (folder / (strName + ".png")).string()) ? DistinctColours(image) : 0;
}

// A journey's step: its screenshot, which must be neither blank nor uniform.
inline void ExpectStep(CMainFrame& frame, const std::string& strName)
{
    EXPECT_GT(SaveStep(frame, strName), 8u) << strName;
}

// The window as a journey starts: a laptop screen's width and the height given, raised and shown.
inline void ShowForJourney(CMainFrame& frame, int height)
{
    frame.SetSize(1280, height);
    frame.Raise();
    PumpEvents();
}
