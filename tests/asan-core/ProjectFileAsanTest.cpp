#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Panel.h"
#include "platform/Archive.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Damaged project files opened into a project that holds a project of its own.
class ProjectFileAsanTest : public ProjectFixture {
protected:
    ProjectFileAsanTest()
    {
        project.SetProperty("ProjectName", "Open");
        auto panel = std::make_unique<CVoPanel>();
        panel->SetProperty("PanelName", "Main");
        project.m_arrPanels.push_back(std::move(panel));
        AddObject(1, kPanelAssembly, ID_NONE, {{"PanelLinkID", "0"}});
        AddObject(2, kSocketAssembly, 1, {{"PanelLinkID", "0"}});
        AddObject(3, kRoomAssembly, ID_NONE, {{"Location", "Kitchen"}});
        AddObject(4, kCableAssembly, 2);
        for (int id = 1; id <= 4; ++id)
            PlaceSymbol(Page(), id);
        Archive ar(m_file, Archive::Mode::Store);
        project.Serialize(ar);
        ar.Close();
        // Read under version 3, so that intact parts run through every migration.
        m_file[1] = '3';
    }

    // Opens the bytes; a refused file must say why and leave the open project as it was.
    void Open(const Bytes& bytes)
    {
        const std::size_t objects = project.m_mapInstallationObjects.size();
        const std::string name = project.GetProperty("ProjectName");
        Archive ar{std::span<const std::uint8_t>(bytes)};
        std::string error;
        if (project.LoadFrom(ar, error))
            return;
        ASSERT_FALSE(error.empty());
        ASSERT_EQ(project.m_mapInstallationObjects.size(), objects);
        ASSERT_EQ(project.GetProperty("ProjectName"), name);
        ASSERT_EQ(ProjectAssemblies, &project.m_mapAssemblies);
    }

    Bytes m_file;
    RecordingPrompt m_prompts;
};

TEST_F(ProjectFileAsanTest, EveryPrefixIsRefused)
{
    for (std::size_t size = 0; size < m_file.size(); ++size) {
        const Bytes prefix(m_file.begin(), m_file.begin() + static_cast<std::ptrdiff_t>(size));
        Archive ar{std::span<const std::uint8_t>(prefix)};
        std::string error;
        ASSERT_FALSE(project.LoadFrom(ar, error)) << size;
        ASSERT_FALSE(error.empty());
    }
    EXPECT_EQ(project.GetProperty("ProjectName"), "Open");
    EXPECT_EQ(project.m_mapInstallationObjects.size(), 4u);
}

// 10^5 mutated files in all, in ten runs of their own, so that each stays within a test's time.
class ProjectFileMutationTest : public ProjectFileAsanTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProjectFileMutationTest, MutatedFilesAreReadOrRefusedCleanly)
{
    std::mt19937 random(20261215u + static_cast<unsigned>(GetParam()));
    for (int round = 0; round < 10000; ++round) {
        Bytes mutated = m_file;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
        Open(mutated);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(TenRuns, ProjectFileMutationTest, ::testing::Range(0, 10));

}  // namespace
