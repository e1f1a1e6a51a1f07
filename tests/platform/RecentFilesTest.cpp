/*
 * Checks the list of recent files that AddToRecentFiles, RemoveFromRecentFiles and ReadRecentFiles
 * keep in the process-wide settings store. The fixture puts an empty in-memory store in its place,
 * so each test starts from an empty list. The tests work through those three functions, and two of
 * them also look at the stored values directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/MemorySettingsStore.h"
#include "platform/RecentFiles.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::string>;

class RecentFilesTest : public ::testing::Test {
protected:
    // A member, so the replacement is in place before a test body runs. Googletest builds a new
    // fixture for each test, so no entries carry over.
    ScopedOverride<std::unique_ptr<ISettingsStore>> m_settings{SetSettingsStore,
                                                               std::make_unique<MemorySettingsStore>()};
};

TEST_F(RecentFilesTest, KeepsFourNewestFirst)
{
    EXPECT_TRUE(ReadRecentFiles().empty());
    for (const char* path : {"/p/1.vop", "/p/2.vop", "/p/3.vop", "/p/4.vop", "/p/5.vop"})
        AddToRecentFiles(path);
    // Five files go in and four stay: the fifth pushes out the oldest, /p/1.vop.
    EXPECT_EQ(ReadRecentFiles(), (Files{"/p/5.vop", "/p/4.vop", "/p/3.vop", "/p/2.vop"}));
}

TEST_F(RecentFilesTest, AListedFileMovesUpInsteadOfTwice)
{
    for (const char* path : {"/p/1.vop", "/p/2.vop", "/p/3.vop", "/p/2.vop"})
        AddToRecentFiles(path);
    // Before the last call the list is 3, 2, 1. Adding 2 again takes it to the front and leaves
    // three entries, not four.
    EXPECT_EQ(ReadRecentFiles(), (Files{"/p/2.vop", "/p/3.vop", "/p/1.vop"}));
}

TEST_F(RecentFilesTest, LivesInTheSettingsStoreAsTheFrameworkKeepsIt)
{
    AddToRecentFiles("/p/a.vop");
    AddToRecentFiles("/p/b.vop");
    const ISettingsStore& store = GetSettingsStore();
    const std::string section = "Software\\Halvorn\\Plantora\\Recent File List";
    EXPECT_EQ(store.GetString(section, "File1", ""), "/p/b.vop");
    EXPECT_EQ(store.GetString(section, "File2", ""), "/p/a.vop");
    EXPECT_FALSE(store.ReadString(section, "File3"));
}

TEST_F(RecentFilesTest, RemovingAFileClosesTheGap)
{
    for (const char* path : {"/p/1.vop", "/p/2.vop", "/p/3.vop"})
        AddToRecentFiles(path);
    RemoveFromRecentFiles("/p/2.vop");
    RemoveFromRecentFiles("/p/unknown.vop");
    EXPECT_EQ(ReadRecentFiles(), (Files{"/p/3.vop", "/p/1.vop"}));
    // Two of three entries remain, so they are renumbered File1 and File2, and the value of the
    // old last place must be gone.
    EXPECT_FALSE(GetSettingsStore().ReadString("Software\\Halvorn\\Plantora\\Recent File List", "File3"));
}

}  // namespace

namespace {

// A file named relative to the current folder, through "..", through a link or absolutely is
// one entry, stored under its one absolute name.
TEST_F(RecentFilesTest, AFileHasOneEntryUnderAnyOfItsNames)
{
    const fs::path folder = EmptyOutputFolder("recent-files");
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "Casa.vop") << "x";
    // The link leads back to its own folder, so ./link/Casa.vop is the same file.
    fs::create_directory_symlink(folder, folder / "link");
    const fs::path canonical = fs::canonical(folder / "Casa.vop");
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    for (const fs::path& name :
         {fs::path("Casa.vop"), fs::path("sub/../Casa.vop"), fs::path("./link/Casa.vop"), folder / "Casa.vop"})
        AddToRecentFiles(name);
    EXPECT_EQ(ReadRecentFiles(), (Files{canonical.string()}));
    // Must run before the current folder is put back, because the relative name is resolved
    // against it.
    RemoveFromRecentFiles("Casa.vop");
    fs::current_path(saved);
    EXPECT_TRUE(ReadRecentFiles().empty()) << "removed under another of its names";
}

}  // namespace
