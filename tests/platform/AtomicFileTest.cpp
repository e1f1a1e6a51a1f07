#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/FileException.h"
#include "support/TestFolder.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() : m_folder(FreshTestFolder("atomic-file")) {}

    // Nothing but the named files: no temporary file is left behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions)
{
    const fs::path target = m_folder / "project.vop";
    WriteFileAtomically(target, Bytes("old"));
    ::chmod(target.c_str(), 0640);
    WriteFileAtomically(target, Bytes("new contents"));
    EXPECT_EQ(ReadWholeFile(target), "new contents");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"project.vop"});
}

TEST_F(AtomicFileTest, AWriteThatFailsHalfWayLeavesTheOldFile)
{
    const fs::path target = m_folder / "project.vop";
    WriteFileAtomically(target, Bytes("the old project"));

    // The file size limit makes the write fail after its first bytes, as a full disk would.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    try {
        WriteFileAtomically(target, std::vector<std::uint8_t>(100000, 'x'));
    } catch (const FileException& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(target), "the old project");
    EXPECT_EQ(Entries(), std::vector<std::string>{"project.vop"});
}

// A file made in pieces is the pieces in order; one whose making throws, after pieces were
// written, leaves the old file and no temporary one.
TEST_F(AtomicFileTest, AFileMadeInPiecesIsWholeOrNotWritten)
{
    const fs::path target = m_folder / "Distinta.xml";
    const auto pieces = [](const ByteSink& sink) {
        for (const std::string piece : {"the ", "new ", "list"})
            sink(Bytes(piece));
    };
    WriteFileAtomically(target, pieces);
    EXPECT_EQ(ReadWholeFile(target), "the new list");
    EXPECT_THROW(WriteFileAtomically(target,
                                     [](const ByteSink& sink) {
                                         sink(Bytes("half a list"));
                                         throw std::runtime_error("the rows ran out of memory");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(ReadWholeFile(target), "the new list");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Distinta.xml"});
}

TEST_F(AtomicFileTest, AFolderThatCannotTakeTheFileIsAFileError)
{
    const fs::path missing = m_folder / "no such folder" / "project.vop";
    EXPECT_THROW(WriteFileAtomically(missing, Bytes("x")), FileException);
    fs::create_directories(m_folder / "folder.vop" / "inside");
    EXPECT_THROW(WriteFileAtomically(m_folder / "folder.vop", Bytes("x")), FileException);
    EXPECT_TRUE(fs::is_directory(m_folder / "folder.vop" / "inside"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder.vop"});
}

// As a desktop editor does, a save keeps a file whose permissions forbid writing, although the
// rename over it would succeed in the writable folder; a file no one may write stays protected
// for the superuser too.
TEST_F(AtomicFileTest, AWriteProtectedFileIsKept)
{
    const fs::path target = m_folder / "project.vop";
    for (const mode_t mode : {0444u, 0400u, 0555u}) {
        fs::remove(target);
        WriteFileAtomically(target, Bytes("the protected project"));
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        try {
            WriteFileAtomically(target, Bytes("changed"));
            ADD_FAILURE() << "a file of mode " << std::oct << mode << " was replaced";
        } catch (const FileException& e) {
            EXPECT_EQ(e.GetKind(), FileException::Kind::WriteProtected) << e.what();
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadWholeFile(target), "the protected project");
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode);
        EXPECT_EQ(Entries(), std::vector<std::string>{"project.vop"});
        ::chmod(target.c_str(), 0644);
    }
}

// A save killed half-way leaves its temporary file, which the next save of the same target
// removes. What is not ours to remove stays: the file of a live process (a save under way), of
// another target, of a name outside the pattern, and a folder.
TEST_F(AtomicFileTest, TheNextSaveRemovesTheTemporaryFileOfAKilledSave)
{
    const fs::path target = m_folder / "project.vop";
    WriteFileAtomically(target, Bytes("old"));
    const std::string live = ".project.vop.tmp" + std::to_string(::getppid()) + "-0";
    const std::vector<std::string> kept = {live, ".other.vop.tmp99999999-0", ".project.vop.tmp99999999",
                                           ".project.vop.tmpx-1", ".project.vop.tmp99999998-2"};
    for (const std::string& name : kept)
        std::ofstream(m_folder / name) << "x";
    fs::remove(m_folder / ".project.vop.tmp99999998-2");
    fs::create_directories(m_folder / ".project.vop.tmp99999998-2");
    std::ofstream(m_folder / ".project.vop.tmp99999999-7", std::ios::binary) << std::string(100000, 'p');

    WriteFileAtomically(target, Bytes("new"));

    std::vector<std::string> expected = kept;
    expected.push_back("project.vop");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(ReadWholeFile(target), "new");
}

}  // namespace
