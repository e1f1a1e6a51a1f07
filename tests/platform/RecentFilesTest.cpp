#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/MemorySettingsStore.h"
#include "platform/RecentFiles.h"
#include "support/ScopedOverride.h"

namespace {

using Files = std::vector<std::string>;

class RecentFilesTest : public ::testing::Test {
protected:
    ScopedOverride<std::unique_ptr<ISettingsStore>> m_settings{SetSettingsStore,
                                                               std::make_unique<MemorySettingsStore>()};
};

TEST_F(RecentFilesTest, KeepsFourNewestFirst)
{
    EXPECT_TRUE(ReadRecentFiles().empty());
    for (const char* path : {"/p/1.vop", "/p/2.vop", "/p/3.vop", "/p/4.vop", "/p/5.vop"})
        AddToRecentFiles(path);
    EXPECT_EQ(ReadRecentFiles(), (Files{"/p/5.vop", "/p/4.vop", "/p/3.vop", "/p/2.vop"}));
}

TEST_F(RecentFilesTest, AListedFileMovesUpInsteadOfTwice)
{
    for (const char* path : {"/p/1.vop", "/p/2.vop", "/p/3.vop", "/p/2.vop"})
        AddToRecentFiles(path);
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
    EXPECT_FALSE(GetSettingsStore().ReadString("Software\\Halvorn\\Plantora\\Recent File List", "File3"));
}

}  // namespace
