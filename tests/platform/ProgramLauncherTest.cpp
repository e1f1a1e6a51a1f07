#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProgramLauncher.h"
#include "support/RecordingLauncher.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

fs::path TestFolder()
{
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "program-launcher" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The launcher does not wait; the started program writes its file under another name and
// renames it when done.
std::string WaitForFile(const fs::path& file)
{
    for (int i = 0; i < 200 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ReadWholeFile(file);
}

TEST(ProgramLauncherTest, ThePlatformLauncherHandsEachArgumentOverAsItIs)
{
    ASSERT_EQ(SetProgramLauncher(nullptr), nullptr) << "another test left its launcher installed";
    const fs::path file = TestFolder() / "arguments.txt";
    // Blanks, a semicolon and a substitution would be taken apart or run by a shell command line.
    const std::vector<std::string> arguments = {"sh",
                                                "-c",
                                                R"(printf '%s\n' "$@" > "$0.part" && mv "$0.part" "$0")",
                                                file.string(),
                                                "Distinta Q1.xml",
                                                "a;touch b",
                                                "$(echo no)"};
    ASSERT_TRUE(GetProgramLauncher().Launch(arguments));
    EXPECT_EQ(WaitForFile(file), "Distinta Q1.xml\na;touch b\n$(echo no)\n");
}

TEST(ProgramLauncherTest, AProgramThatIsNotThereIsNotStarted)
{
    EXPECT_FALSE(GetProgramLauncher().Launch({"plantora-no-such-program"}));
    EXPECT_FALSE(GetProgramLauncher().Launch({}));
}

TEST(ProgramLauncherTest, TheDesktopOpensTheFileByItsAbsolutePath)
{
    const RecordingLauncher launches;
    const fs::path folder = TestFolder();
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // A relative name beginning with a dash would be read as an option of the opener.
    const bool opened = OpenInDesktopProgram("-Distinta Q1.xml");
    fs::current_path(previous);
    EXPECT_TRUE(opened);
    EXPECT_EQ(launches.Launches(),
              (std::vector<std::vector<std::string>>{{"xdg-open", (folder / "-Distinta Q1.xml").string()}}));
}

}  // namespace
