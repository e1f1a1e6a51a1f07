#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/ModelClasses.h"
#include "platform/MemorySettingsStore.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Every cut-short copy of a real project file is refused with a message, and the document keeps
// the project it had.
TEST(DocumentOpenAsanTest, EveryTruncatedProjectFileIsRefusedAndTheOpenProjectStays)
{
    RegisterModelClasses();
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "document-asan";
    fs::remove_all(folder);
    fs::create_directories(folder / "installation");
    ScopedOverride<std::string> installation(ApplicationFolder, (folder / "installation").string() + "/");
    ScopedOverride<std::unique_ptr<ISettingsStore>> settings(SetSettingsStore, std::make_unique<MemorySettingsStore>());
    RecordingPrompt prompts;
    RecordingDocumentWindow window;
    CVoDoc document;
    document.OnNewDocument();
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

}  // namespace
