/*
 * Checks that the readers of named files accept regular files only. A table pairs each reader with
 * a function that turns its own way of failing into one flag, and the first test runs the whole
 * table over a pipe, a folder and a device. The second test reads a regular file, directly and
 * through a link, and tells a missing file apart from one of the wrong kind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "platform/Archive.h"
#include "platform/EnhMetaFile.h"
#include "platform/FileException.h"
#include "platform/FileSettingsStore.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"
#include "support/PipeWatchdog.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    RegularFileTest() : m_folder(FreshTestFolder("regular-file")) {}

    fs::path m_folder;
};

// Whether the reader refused the path: each reader of a file a user or a program names.
struct Reader {
    const char* name;
    std::function<bool(const fs::path&)> refuses;
};

// The first two readers throw, and only the kind NotRegularFile counts as a refusal. The other
// three give no kind to look at, so an empty optional, an empty text or false stands for it.
const Reader kReaders[] = {
    {"RegularFileReader",
     [](const fs::path& path) {
         try {
             RegularFileReader reader(path);
         } catch (const FileException& e) {
             return e.GetKind() == FileException::Kind::NotRegularFile;
         }
         return false;
     }},
    {"Archive",
     [](const fs::path& path) {
         try {
             Archive ar(path, Archive::Mode::Load);
         } catch (const FileException& e) {
             return e.GetKind() == FileException::Kind::NotRegularFile;
         }
         return false;
     }},
    {"ReadTextLines", [](const fs::path& path) { return !ReadTextLines(path).has_value(); }},
    {"FileSettingsStore", [](const fs::path& path) { return FileSettingsStore(path).ToText().empty(); }},
    {"CEnhMetaFile", [](const fs::path& path) { return !CEnhMetaFile().LoadFile(path.string()); }},
};

// A pipe would hold the reader until some writer comes, a device may read without end, a folder
// reads as nothing: each is refused at once, as not a file.
TEST_F(RegularFileTest, APipeADeviceOrAFolderIsRefusedAtOnceByEveryReader)
{
    const fs::path pipe = m_folder / "project.vop";
    // mkfifo fails when the name is already taken, so the folder must not hold a pipe from an
    // earlier run.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(m_folder / "folder.vop");
    for (const fs::path& path : {pipe, m_folder / "folder.vop", fs::path("/dev/null")}) {
        for (const Reader& reader : kReaders) {
            bool refused = false;
            // Opening a pipe for reading normally blocks until a writer opens it, so each call
            // runs under the watchdog instead of directly.
            EXPECT_TRUE(ReturnsWithoutAWriter(path, [&] { refused = reader.refuses(path); }))
                << reader.name << " waited on " << path;
            EXPECT_TRUE(refused) << reader.name << " read " << path;
        }
    }
}

TEST_F(RegularFileTest, ARegularFileReadsWholeAndALinkToOneToo)
{
    const fs::path file = m_folder / "lines.txt";
    std::ofstream(file, std::ios::binary) << "first\r\nsecond\n";
    fs::create_symlink(file, m_folder / "link.txt");
    for (const fs::path& path : {file, m_folder / "link.txt"}) {
        EXPECT_EQ(ReadRegularFile(path), "first\r\nsecond\n");
        // Binary mode wrote the line ends as given: 5 + 2 + 6 + 1 = 14 bytes.
        EXPECT_EQ(RegularFileReader(path).Size(), 14u);
        // Both kinds of line end are stripped, and the final one does not start an empty third
        // line.
        EXPECT_EQ(ReadTextLines(path), (CStringArray{"first", "second"}));
    }
    try {
        ReadRegularFile(m_folder / "missing.txt");
        FAIL() << "a missing file reads";
    } catch (const FileException& e) {
        EXPECT_EQ(e.GetKind(), FileException::Kind::Other);
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
}

}  // namespace
