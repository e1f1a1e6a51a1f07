#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drawing/GridRowList.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CPoint Mm(int xMm, int yMm) { return CPoint(xMm * UnitsPerMm, yMm * UnitsPerMm); }

// A folder nobody may write into while this lives: without write permission, and for the
// superuser, whom permissions do not stop, also marked immutable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path folder) : m_folder(std::move(folder))
    {
        fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        if (::geteuid() == 0)
            m_bImmutable = SetImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (m_bImmutable)
            SetImmutable(false);
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::replace);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // Whether a new file in the folder is refused.
    bool Holds() const
    {
        const fs::path probe = m_folder / "probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        fs::remove(probe);
        return false;
    }

private:
    bool SetImmutable(bool bOn)
    {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = bOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    fs::path m_folder;
    bool m_bImmutable = false;
};

class JourneyFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        frame.SetSize(1280, 860);
        frame.Raise();
        PumpEvents();
    }

    void Step(const std::string& name) { EXPECT_GT(SaveStep(frame, "files-" + name), 8u) << name; }

    // The file chosen in the File menu's dialog: opened, or saved under its name.
    void OpenFile(const fs::path& file)
    {
        StandInUser user({AnswerFileDialog(file)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
        EXPECT_EQ(user.Opened(), 1u);
    }
    void SaveAs(const fs::path& file)
    {
        StandInUser user({AnswerFileDialog(file)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_SAVE_AS));
        EXPECT_EQ(user.Opened(), 1u);
    }

    // What the user sees of the project: the pages of each drawing kind with their element
    // counts and the installation pages' labels, and the bill of materials, row by row.
    std::vector<std::string> Shown()
    {
        CVoProject& project = document.m_project;
        std::vector<std::string> shown;
        for (TreeType kind : {TREE_INSTALLATION, TREE_CIRCUIT, TREE_CABINET})
            for (int page = 0; project.GetPaper(page, kind) != nullptr; ++page)
                shown.push_back(std::to_string(kind) + ":" + std::to_string(project.GetPaper(page, kind)->GetCount()) +
                                (kind == TREE_INSTALLATION ? project.GetInstallationPageLabel(page) : ""));
        CVoGridRowList rows;
        project.FillBomGrid(rows, TREE_PROJECT);
        for (std::size_t r = 0; r < rows.GetRowCount(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < 7; ++c)
                line += rows.GetRow(r)->GetText(c) + "|";
            shown.push_back(line);
        }
        return shown;
    }

    bool AnyUndo() const
    {
        const CVoProject& project = document.m_project;
        for (TreeType kind : {TREE_INSTALLATION, TREE_CIRCUIT, TREE_CABINET, TREE_PROJECT})
            if (project.CanUndo(kind) || project.CanRedo(kind))
                return true;
        return false;
    }

    const fs::path m_folder = fs::path(PLANTORA_TEST_OUTPUT) / "journey-files";
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
};

// Save, close and open again: the same pages and bill of materials, no undo history, unmodified.
// A cut-short copy and a save into a folder nobody may write each get a clear message and leave
// the open project and the old file as they were.
TEST_F(JourneyFiles, ASavedProjectOpensAgainAsItWasAndBadFilesLoseNothing)
{
    OpenFile(fs::path(ApplicationFolder) / "Projects" / "Appartamento.vop");
    const fs::path saved = m_folder / "Casa.vop";
    SaveAs(saved);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(frame.GetTitle(), "Casa.vop - Plantora");
    const std::vector<std::string> before = Shown();
    ASSERT_GT(before.size(), 10u);
    Step("01-saved");

    {
        StandInUser none;
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_NEW));
        EXPECT_EQ(frame.GetTitle(), "Senza titolo - Plantora");
        EXPECT_EQ(none.Opened(), 0u) << "an unmodified project closes without a question";
    }
    EXPECT_TRUE(prompts.Texts().empty());
    OpenFile(saved);
    EXPECT_EQ(frame.GetTitle(), "Casa.vop - Plantora");
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(AnyUndo()) << "an opened project has no undo history";
    EXPECT_FALSE(document.IsModified());
    Step("02-reopened");

    // The first half of the file.
    const std::vector<char> bytes = Bytes(saved);
    const fs::path cut = m_folder / "Troncato.vop";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    OpenFile(cut);
    ASSERT_EQ(prompts.Texts().size(), 1u) << "one message";
    EXPECT_NE(prompts.Texts()[0].find("Troncato.vop"), std::string::npos) << prompts.Texts()[0];
    EXPECT_EQ(document.GetPathName(), saved);
    EXPECT_EQ(frame.GetTitle(), "Casa.vop - Plantora");
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(document.IsModified());
    Step("03-cut-short-refused");
    prompts.Clear();

    // A project saved in a folder that then becomes read-only, changed and saved again.
    const fs::path locked = m_folder / "Protetta";
    fs::create_directories(locked);
    const fs::path inLocked = locked / "Casa.vop";
    SaveAs(inLocked);
    const std::vector<char> old = Bytes(inLocked);
    ASSERT_FALSE(old.empty());
    {
        const ReadOnlyFolder readOnly(locked);
        ASSERT_TRUE(readOnly.Holds());
        ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
        ASSERT_TRUE(ChooseFromMenu(frame, ID_NEW_PAGE));
        EXPECT_TRUE(document.IsModified());
        PressInView(frame, 'S', wxMOD_CONTROL);
        ASSERT_EQ(prompts.Texts().size(), 1u) << "one message";
        EXPECT_NE(prompts.Texts()[0].find("Casa.vop"), std::string::npos) << prompts.Texts()[0];
        EXPECT_EQ(Bytes(inLocked), old) << "the old file is intact";
        EXPECT_TRUE(document.IsModified()) << "the change is kept for another try";
        Step("04-read-only-refused");
    }
    for (const auto& entry : fs::directory_iterator(locked))
        EXPECT_EQ(entry.path().filename(), "Casa.vop") << "no temporary file is left";
    prompts.Clear();
}

}  // namespace
