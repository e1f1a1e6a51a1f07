#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "platform/Archive.h"
#include "platform/MemorySettingsStore.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/PeakMemory.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// A new document in an empty installation folder of the test's own, its settings in memory, its
// dialogs and messages recorded.
class DocumentOpenAsanTest : public testing::Test {
protected:
    static fs::path Folder()
    {
        RegisterModelClasses();
        const fs::path folder = FreshTestFolder("document-asan");
        fs::create_directories(folder / "installation");
        return folder;
    }

    DocumentOpenAsanTest() { document.OnNewDocument(); }

    const fs::path folder = Folder();
    ScopedOverride<std::string> installation{ApplicationFolder, (folder / "installation").string() + "/"};
    ScopedOverride<std::unique_ptr<ISettingsStore>> settings{SetSettingsStore, std::make_unique<MemorySettingsStore>()};
    RecordingPrompt prompts;
    RecordingDocumentWindow window;
    CVoDoc document;
};

// Every cut-short copy of a real project file is refused with a message, and the document keeps
// the project it had.
TEST_F(DocumentOpenAsanTest, EveryTruncatedProjectFileIsRefusedAndTheOpenProjectStays)
{
    document.m_project.SetProperty("Customer", "Bianchi");
    document.m_project.AddInstallationPage();
    const fs::path saved = folder / "real.vop";
    window.QueueDialogAnswer(saved);
    document.OnFileSaveAs();
    const std::string bytes = ReadWholeFile(saved);
    ASSERT_GT(bytes.size(), 100u);

    document.m_project.SetProperty("ProjectName", "Kept");
    const std::size_t pages = document.m_project.m_arrInstallationPages.size();
    const fs::path cut = folder / "cut.vop";
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        {
            std::ofstream out(cut, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(length));
        }
        prompts.Clear();
        ASSERT_FALSE(document.OnOpenDocument(cut)) << length;
        ASSERT_EQ(prompts.Count(), 1u) << length;
        ASSERT_EQ(document.m_project.GetProjectName(), "Kept") << length;
        ASSERT_EQ(document.m_project.m_arrInstallationPages.size(), pages) << length;
    }
    EXPECT_EQ(document.GetPathName(), saved);
    EXPECT_TRUE(document.OnOpenDocument(saved));
    EXPECT_EQ(document.m_project.GetProperty("Customer"), "Bianchi");
}

// A file of empty panels, a few bytes each in the file and many times that in memory, is refused
// within 20 bytes of memory for each of its bytes, with a message that says why; the open project
// and the file stay as they were.
TEST_F(DocumentOpenAsanTest, AFileOfEmptyObjectsIsRefusedWithinItsShareOfMemory)
{
    for (int i = 0; i < 40000; ++i)
        document.m_project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
    const fs::path hostile = folder / "empty-panels.vop";
    window.QueueDialogAnswer(hostile);
    document.OnFileSaveAs();
    const std::string bytes = ReadWholeFile(hostile);

    document.OnNewDocument();
    document.m_project.SetProperty("ProjectName", "Kept");
    prompts.Clear();
    std::int64_t peak = 0;
    {
        PeakMemory memory;
        EXPECT_FALSE(document.OnOpenDocument(hostile));
        peak = memory.Peak();
    }
    const auto size = static_cast<std::int64_t>(bytes.size());
    EXPECT_LE(peak, 20 * size) << peak / size << " bytes per byte";
    ASSERT_EQ(prompts.Count(), 1u);
    const std::string why = LoadResString(IDS_ERR_PROJECT_TOO_LARGE, {std::to_string(Archive::kMemoryPerByte),
                                                                      std::to_string(Archive::kMemoryCap >> 20)});
    EXPECT_NE(prompts.Texts().front().find(why), std::string::npos) << prompts.Texts().front();
    EXPECT_EQ(document.m_project.GetProjectName(), "Kept");
    EXPECT_TRUE(document.m_project.m_arrPanels.empty());
    EXPECT_EQ(ReadWholeFile(hostile), bytes);
}

}  // namespace
