#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "platform/Archive.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/ProjectFixture.h"

namespace {

using ProjectFileTemplateTest = ProjectFixture;

// The build writes the bundled template from the bundled archives; it opens as a new project.
TEST_F(ProjectFileTemplateTest, TheBuiltTemplateOpensAsANewProject)
{
    const std::filesystem::path path = std::filesystem::path(PLANTORA_DATA) / "Templates" / "Default.vot";
    ASSERT_TRUE(std::filesystem::exists(path));
    project.SetProperty("ProjectName", "Open");
    Archive ar(path, Archive::Mode::Load);
    std::string error;
    ASSERT_TRUE(project.LoadFrom(ar, error)) << error;
    EXPECT_EQ(project.m_strVersion, "6");
    EXPECT_EQ(project.GetProperty("ProjectName"), LoadResString(IDS_UNTITLED));
    EXPECT_EQ(project.GetProperty("GeneralProjectLanguage"), "ITA");
    EXPECT_EQ(project.m_arrInstallationPages.size(), 1u);
    EXPECT_EQ(project.m_arrViewpoints.size(), 1u);
    EXPECT_FALSE(project.m_mapDefaultSets.empty());
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    // Its devices are drawn at the size the bundled plans need, not as dots beside the walls.
    EXPECT_EQ(project.GetSymbolScale(), 25.0f);
    // The generics of the bundled archives came with it.
    EXPECT_FALSE(project.m_mapAssemblies.empty());
}

}  // namespace
