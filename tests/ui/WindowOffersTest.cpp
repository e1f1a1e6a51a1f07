#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <wx/menu.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"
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
        for (const CommandEntry& command : AllCommands())
            if (IsEnabled(frame, command.nId) && !offered.contains(command.nId))
                missing[command.nId].insert(where);
    });
    for (const auto& [command, where] : missing) {
        std::string views;
        for (const std::string& view : where)
            views += view + "; ";
        ADD_FAILURE() << "command " << command << " is enabled but on no menu, in: " << views;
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
            tabs != nullptr && program.Document().GetViewId() == VIEW_PANEL_DOCUMENTS)
            EXPECT_EQ(tabs->GetTabCount(), 3) << "the bill of materials, the part and the label lists";
    });
    EXPECT_NE(section.find("no power-loss"), std::string::npos);
}

}  // namespace
