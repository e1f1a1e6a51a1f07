/*
 * Starts real programs through the platform launcher and checks what reaches them and what comes
 * back: arguments, working folder, exit status, and the end of a wait by time limit or cancelling.
 * Launch returns without waiting, so its result is picked up from a file, while Run with wait set
 * reports through its outcome. The last test puts a recorder in the launcher's place to see which
 * command opens a file. The platform tests rely on no replacement launcher being installed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProgramLauncher.h"
#include "support/RecordingLauncher.h"
#include "support/TestFolder.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

fs::path TestFolder() { return FreshTestFolder("program-launcher"); }

// The launcher does not wait; the started program writes its file under another name and
// renames it when done.
std::string WaitForFile(const fs::path& file)
{
    // Gives up after 200 rounds of 50 ms, about 10 seconds, so a program that writes nothing
    // cannot hang the tests.
    for (int i = 0; i < 200 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ReadWholeFile(file);
}

TEST(ProgramLauncherTest, ThePlatformLauncherHandsEachArgumentOverAsItIs)
{
    // The call returns the launcher that was installed before, so a null result shows that none
    // was left over.
    ASSERT_EQ(SetProgramLauncher(nullptr), nullptr) << "another test left its launcher installed";
    // sh -c takes the argument after the script as $0, here this path, and the three after it as
    // "$@". printf repeats its format for each of them, which gives one line per argument.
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
    // An empty list names no program and must be refused like an unknown one.
    EXPECT_FALSE(GetProgramLauncher().Launch({}));
}

TEST(ProgramLauncherTest, AWaitedProgramGivesItsExitStatusAndRunsInTheGivenFolder)
{
    ASSERT_EQ(SetProgramLauncher(nullptr), nullptr) << "another test left its launcher installed";
    const fs::path folder = TestFolder();
    ProgramRun run;
    // The relative file name proves the working folder, and a status of 3 cannot be mistaken for
    // plain success.
    run.arguments = {"sh", "-c", "pwd > where.txt; exit 3"};
    run.workingFolder = folder;
    run.wait = true;
    const ProgramOutcome outcome = GetProgramLauncher().Run(run);
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitStatus, 3);
    EXPECT_EQ(ReadWholeFile(folder / "where.txt"), folder.string() + "\n");
}

TEST(ProgramLauncherTest, AFolderThatIsNotThereStartsNothing)
{
    ProgramRun run;
    // A program that normally starts, so the missing folder is what prevents it.
    run.arguments = {"true"};
    run.workingFolder = TestFolder() / "missing";
    run.wait = true;
    EXPECT_FALSE(GetProgramLauncher().Run(run).started);
}

// A wait given up on ends the program: after the time limit, or when the caller cancels.
TEST(ProgramLauncherTest, AWaitEndsAtItsLimitOrWhenCancelled)
{
    // One clock covers both waits. The program sleeps for 30 seconds, so finishing in under 10
    // shows that neither wait ran to its end.
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run;
    run.arguments = {"sleep", "30"};
    run.wait = true;
    run.timeLimit = std::chrono::milliseconds(200);
    ProgramOutcome outcome = GetProgramLauncher().Run(run);
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.finished);
    EXPECT_TRUE(outcome.timedOut);

    // Zero means no time limit: the wait must last until the third question instead of ending at
    // once.
    run.timeLimit = std::chrono::milliseconds(0);
    int asked = 0;
    // Says yes at the third question; the count checked below also shows that it is not asked
    // again afterwards.
    run.cancelled = [&asked] { return ++asked == 3; };
    outcome = GetProgramLauncher().Run(run);
    EXPECT_FALSE(outcome.finished);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ProgramLauncherTest, TheDesktopOpensTheFileByItsAbsolutePath)
{
    const RecordingLauncher launches;
    const fs::path folder = TestFolder();
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // A relative name beginning with a dash would be read as an option of the opener.
    const bool opened = OpenInDesktopProgram("-Distinta Q1.xml");
    // The current folder belongs to the whole process, so it is put back before the checks.
    fs::current_path(previous);
    EXPECT_TRUE(opened);
    // The file is not created, so success here means that the opener was launched, not that the
    // file exists.
    EXPECT_EQ(launches.Launches(),
              (std::vector<std::vector<std::string>>{{"xdg-open", (folder / "-Distinta Q1.xml").string()}}));
}

}  // namespace
