#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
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

// Whatever the program lets the user do in a view, the menu bar offers it there: a command that is
// enabled while the view is shown is an item of the frame's menus, not only of a context menu, the
// ribbon or a key. The views are those of a new project and of the example with its panel.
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
    const auto check = [&](const std::string& where) {
        for (const CommandEntry& command : AllCommands())
            if (IsEnabled(frame, command.nId) && !offered.contains(command.nId))
                missing[command.nId].insert(where);
    };
    check("new project");
    ASSERT_TRUE(program.Document().OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    PumpEvents();
    for (int view = kFirstViewId; view <= kLastViewId; ++view) {
        program.Document().SetViewId(-1);
        frame.OnSwitchView(view);
        PumpEvents();
        check("view " + std::to_string(view));
    }
    for (const auto& [command, where] : missing) {
        std::string views;
        for (const std::string& view : where)
            views += view + "; ";
        ADD_FAILURE() << "command " << command << " is enabled but on no menu, in: " << views;
    }
}

}  // namespace
