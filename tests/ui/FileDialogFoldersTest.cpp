#include <gtest/gtest.h>

#include <cairo.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <string>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/graphics.h>

#include "editing/Document.h"
#include "platform/Paths.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedEnvironment.h"
#include "ui/Commands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/Screenshot.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"

namespace fs = std::filesystem;

namespace {

// The folder the file dialog shows once it is up, then the dialog cancelled as the user does.
struct DialogFolder {
    fs::path folder;
    std::size_t colours = 0;
};

// The toolkit's own dialog window as the screen shows it: the wxWidgets window of a file dialog
// does not know the size of the toolkit's.
wxImage ScreenshotOfDialog(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr)
        return {};
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    const int width = gdk_window_get_width(window);
    const int height = gdk_window_get_height(window);
    wxBitmap bitmap(width, height);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    if (wxGraphicsContext* context = screen.GetGraphicsContext())
        if (auto* cr = static_cast<cairo_t*>(context->GetNativeContext()))
            cairo_surface_mark_dirty(cairo_get_target(cr));
    memory.Blit(0, 0, width, height, &screen, x, y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

StandInUser::Script ReadFolderAndCancel(DialogFolder& seen, const fs::path& screenshot)
{
    return [&seen, screenshot](wxDialog& dialog) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.m_widget);
        for (int wait = 0; wait < 300 && seen.folder.empty(); ++wait) {
            if (gchar* folder = gtk_file_chooser_get_current_folder(chooser)) {
                seen.folder = folder;
                g_free(folder);
            } else {
                PumpEvents();
                wxMilliSleep(10);
            }
        }
        // The dialog paints its list of files once it has read the folder.
        for (int wait = 0; wait < 300 && !screenshot.empty() && seen.colours <= 8; ++wait) {
            const wxImage shot = ScreenshotOfDialog(dialog.m_widget);
            seen.colours = DistinctColours(shot);
            SavePng(shot, screenshot.string());
            PumpEvents();
            wxMilliSleep(10);
        }
        gtk_dialog_response(GTK_DIALOG(dialog.m_widget), GTK_RESPONSE_CANCEL);
    };
}

// The folder the command's dialog starts in, chosen from the menu with the pointer.
fs::path FolderOfDialog(CMainFrame& frame, int nCommand, const fs::path& screenshot = {})
{
    DialogFolder seen;
    StandInUser user({ReadFolderAndCancel(seen, screenshot)});
    EXPECT_TRUE(ChooseFromMenu(frame, nCommand)) << nCommand;
    EXPECT_EQ(user.Opened(), 1u) << nCommand;
    if (!screenshot.empty())
        EXPECT_GT(seen.colours, 8u) << "the dialog was on the screen";
    return seen.folder;
}

// A new project is saved and exported to the user's own Projects, never to the installation's,
// which an installed program cannot write; it is opened from the installation's, where the
// example lies. Once a project is open, its folder is where all three start.
TEST(FileDialogFolders, SaveAndExportStartWhereTheUserCanWriteAndOpenWhereTheProjectsAre)
{
    RecordingPrompt prompts;
    const fs::path home = fs::path(PLANTORA_TEST_OUTPUT) / "dialog-folders-home";
    fs::remove_all(home);
    ScopedEnvironment user("PLANTORA_USER_HOME", home.string().c_str());
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    frame.SetSize(1280, 860);
    frame.Raise();
    PumpEvents();
    const fs::path installed = fs::weakly_canonical(fs::path(PLANTORA_DATA) / "Projects");
    const fs::path own = UserDataFolder() / "Projects";
    fs::remove_all(own);

    const fs::path shots = fs::path(PLANTORA_TEST_OUTPUT) / "dialog-folders";
    fs::create_directories(shots);
    EXPECT_EQ(FolderOfDialog(frame, ID_FILE_SAVE_AS, shots / "save-new-project.png"), own);
    EXPECT_TRUE(fs::is_directory(own)) << "made for the first save";
    EXPECT_EQ(FolderOfDialog(frame, ID_EXPORT_BOM), own);
    EXPECT_EQ(fs::weakly_canonical(FolderOfDialog(frame, ID_FILE_OPEN)), installed);

    const fs::path work = home / "work";
    fs::create_directories(work);
    fs::copy_file(installed / "Appartamento.vop", work / "Appartamento.vop");
    ASSERT_TRUE(program.Document().OnOpenDocument(work / "Appartamento.vop"));
    PumpEvents();
    EXPECT_EQ(FolderOfDialog(frame, ID_FILE_SAVE_AS, shots / "save-open-project.png"), work);
    EXPECT_EQ(FolderOfDialog(frame, ID_EXPORT_BOM), work);
    EXPECT_EQ(FolderOfDialog(frame, ID_FILE_OPEN), work);
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

}  // namespace
