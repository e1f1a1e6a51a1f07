/*
 * Checks how names written with either slash and in another letter case are matched to real files,
 * and how the user and installation folders are chosen. The fixture gives the tests a base folder
 * on disk, filled with one-byte files and compared against paths in their on-disk spelling.
 * Folders that depend on the environment are tested by setting variables for the length of a
 * scope. Several tests need a file system that tells upper from lower case.
 */
#include "platform/Paths.h"

#include "support/ScopedEnvironment.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    // Some tests compare whole listings or expect names to be absent, so files left from an
    // earlier run would change their results.
    void SetUp() override { m_base = FreshTestFolder("paths"); }

    // The parent folders come first because an output stream does not create them. The temporary
    // stream closes at the end of its statement, so the file is complete on disk when the test
    // goes on.
    void Touch(const fs::path& relative) const
    {
        fs::create_directories((m_base / relative).parent_path());
        std::ofstream(m_base / relative) << "x";
    }

    // Keeps the order of the input, so comparing the result checks the sorting as well as the
    // selection.
    static std::vector<std::string> Names(const std::vector<fs::path>& files)
    {
        std::vector<std::string> names;
        for (const fs::path& file : files)
            names.push_back(file.filename().string());
        return names;
    }

    fs::path m_base;
};

TEST_F(PathsTest, ResolvesEachPartIgnoringCaseWhenNoExactMatchExists)
{
    Touch("Settings/symbols.VOL");
    Touch("symbols/TITLEBLOCKS/Frame.xml");
    Touch("Databases/User.xml");

    struct Case {
        const char* written;
        const char* expected;
    };
    // Leading, doubled and "." parts drop out, so "\Databases\\User.xml" stays below the base
    // instead of becoming an absolute path. In "SETTINGS\new.vol" the folder takes its spelling
    // from the disk and the missing file keeps the written one. Once "Other" is not found, the
    // Settings folder directly under the base plays no part.
    const Case cases[] = {
        {"Settings\\Symbols.vol", "Settings/symbols.VOL"},
        {"Symbols\\TitleBlocks\\Frame.XML", "symbols/TITLEBLOCKS/Frame.xml"},
        {"Symbols/TitleBlocks/frame.xml", "symbols/TITLEBLOCKS/Frame.xml"},
        {"\\Databases\\\\User.xml", "Databases/User.xml"},
        {".\\Databases\\.\\user.XML", "Databases/User.xml"},
        // From the first missing part on, the parts are kept as written.
        {"Settings\\Missing\\Prices.xml", "Settings/Missing/Prices.xml"},
        {"SETTINGS\\new.vol", "Settings/new.vol"},
        {"Other\\Settings\\Symbols.vol", "Other/Settings/Symbols.vol"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(m_base, c.written), m_base / c.expected) << c.written;
}

TEST_F(PathsTest, AnExactMatchWinsOverOtherSpellings)
{
    // In byte order 'F' comes before 'f' and 'R' before 'r', so FRAME.XML is the first of the
    // three and the one expected for "fRaMe.xml".
    Touch("Symbols/frame.xml");
    Touch("Symbols/Frame.xml");
    Touch("Symbols/FRAME.XML");
    EXPECT_EQ(ResolvePath(m_base, "Symbols\\frame.xml"), m_base / "Symbols/frame.xml");
    EXPECT_EQ(ResolvePath(m_base, "Symbols\\FRAME.XML"), m_base / "Symbols/FRAME.XML");
    // Several spellings but no exact one: always the same choice, the first in name order.
    EXPECT_EQ(ResolvePath(m_base, "symbols\\fRaMe.xml"), m_base / "Symbols/FRAME.XML");
}

TEST_F(PathsTest, AMissingBaseFolderGivesTheJoinedPath)
{
    const fs::path missing = m_base / "nowhere";
    EXPECT_EQ(ResolvePath(missing, "Settings\\Symbols.vol"), missing / "Settings/Symbols.vol");
    // An empty name has to give the base itself: joining with an empty path would add a trailing
    // slash, and std::filesystem compares that as a different path.
    EXPECT_EQ(ResolvePath(m_base, ""), m_base);
}

TEST(PathNamesTest, NamesFromFilesThatCouldLeaveTheFolderAreRefused)
{
    struct Case {
        // A std::string rather than a character pointer, so that a name can carry a null byte in
        // its middle.
        std::string name;
        bool safe;
    };
    // Stricter than ResolvePath: a leading or doubled separator is refused here, not skipped. A
    // ".." part is refused even where the result would stay inside, as in "a/../b", while
    // "..hidden.emf" passes because the dots are just part of a longer name. The length 9 keeps
    // the text after the null byte; without it the string would end at "Logo", an acceptable name.
    const Case cases[] = {
        {"Logo.emf", true},
        {"TitleBlocks\\Frame.xml", true},
        {"a/b/c.xml", true},
        {".\\Logo.emf", true},
        {"..hidden.emf", true},
        {"name with spaces.emf", true},
        {"", false},
        {"..", false},
        {"..\\Logo.emf", false},
        {"Settings\\..\\..\\etc\\passwd", false},
        {"a/../b", false},
        {"\\Logo.emf", false},
        {"/etc/passwd", false},
        {"C:\\Logo.emf", false},
        {"c:Logo.emf", false},
        {"a\\\\b", false},
        {"a\\", false},
        {std::string("Logo\0.emf", 9), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeRelativeName(c.name), c.safe) << '"' << c.name << '"';
}

TEST_F(PathsTest, ListsTheXmlFilesOfAFolderInNameOrder)
{
    // The ending matches in any letter case, and ".xml" counts although it is nothing but the
    // ending. The order ignores case as if the names were in capitals: 'B' sorts before '_', so
    // ab.xml precedes a_b.xml, which lower-case comparison would reverse.
    for (const char* name : {"b.xml", "A.XML", "c.Xml", "a_b.xml", "ab.xml", ".xml", "notes.txt", "x.xmlx", "xml"})
        Touch(fs::path("Databases") / name);
    // A folder whose name has the right ending must not be listed as a file.
    fs::create_directories(m_base / "Databases" / "folder.xml");

    std::error_code error;
    std::vector<fs::path> files = ListFilesWithExtension(m_base / "Databases", ".xml", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(Names(files), (std::vector<std::string>{".xml", "A.XML", "ab.xml", "a_b.xml", "b.xml", "c.Xml"}));
    EXPECT_EQ(files.front().parent_path(), m_base / "Databases");
    EXPECT_EQ(Names(ListXmlFiles(m_base / "Databases")), Names(files));
}

TEST_F(PathsTest, AMissingFolderListsNothingAndSaysWhy)
{
    std::error_code error;
    EXPECT_TRUE(ListFilesWithExtension(m_base / "missing", ".xml", error).empty());
    EXPECT_TRUE(error);
    EXPECT_TRUE(ListXmlFiles(m_base / "missing").empty());

    // A path that exists but is a file is an error as well, not a folder without matches.
    Touch("plain.xml");
    EXPECT_TRUE(ListFilesWithExtension(m_base / "plain.xml", ".xml", error).empty());
    EXPECT_TRUE(error);
}

}  // namespace

TEST(UserDataFolderTest, TheTestFolderWinsThenTheXdgFolderThenTheHomeFolder)
{
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The program's own variable is used as it stands, while the other two get a subfolder
    // appended. An empty own value counts as none and lets the next one decide.
    const Case cases[] = {
        {"/tmp/run-1", "/data", "/home/a", "/tmp/run-1"},
        {nullptr, "/data", "/home/a", "/data/plantora"},
        {"", "/data", "/home/a", "/data/plantora"},
        // A relative XDG_DATA_HOME is to be ignored.
        {nullptr, "relative", "/home/a", "/home/a/.local/share/plantora"},
        {nullptr, nullptr, "/home/a", "/home/a/.local/share/plantora"},
    };
    for (const Case& c : cases) {
        // All three are set in each round, so the result does not depend on the environment the
        // tests are run in.
        ScopedEnvironment own("PLANTORA_USER_HOME", c.own);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), fs::path(c.expected)) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

// The build links the bundled folder beside the program; an installation keeps the program in the
// prefix's bin/ and the folder in share/plantora.
TEST_F(PathsTest, TheInstallationFolderIsBesideTheProgramElseInTheShareFolderOfItsPrefix)
{
    Touch("prefix/bin/plantora");
    Touch("prefix/share/plantora/Settings/Symbols.vol");
    EXPECT_EQ(InstallationFolderOf(m_base / "prefix/bin"), m_base / "prefix/share/plantora");

    // Both candidates exist here: build/data beside the program, and share/plantora, reached by
    // taking the base folder as the prefix. The one beside the program must win.
    Touch("build/plantora");
    Touch("build/data/Settings/Symbols.vol");
    Touch("share/plantora/Settings/Symbols.vol");
    EXPECT_EQ(InstallationFolderOf(m_base / "build"), m_base / "build/data");

    // With neither folder present the answer is still the one beside the program, so callers get a
    // path that may not exist.
    Touch("bare/bin/plantora");
    EXPECT_EQ(InstallationFolderOf(m_base / "bare/bin"), m_base / "bare/bin/data");
}

TEST_F(PathsTest, TheUserFoldersAreCreatedOrTheOneThatCannotBeIsNamed)
{
    ScopedEnvironment fresh("PLANTORA_USER_HOME", (m_base / "fresh" / "user").c_str());
    EXPECT_FALSE(CreateUserFolders().has_value());
    EXPECT_TRUE(fs::is_directory(UserDataFolder()));
    EXPECT_TRUE(fs::is_directory(UserConfigFolder()));

    // A file where the folder should be: nothing of the user's can be kept.
    Touch("blocked");
    // Replaces the value set by the first object, which is still alive; the two are destroyed in
    // reverse order, this one first.
    ScopedEnvironment blocked("PLANTORA_USER_HOME", (m_base / "blocked" / "user").c_str());
    const std::optional<UserFolderProblem> problem = CreateUserFolders();
    // Has to stop the test on failure, since the next lines dereference the optional.
    ASSERT_TRUE(problem.has_value());
    // The folder reported is the one that was wanted, not the file that stands in its way.
    EXPECT_EQ(problem->folder, m_base / "blocked" / "user");
    EXPECT_FALSE(problem->reason.empty());
}

TEST_F(PathsTest, AFileIsReadFromTheUserFolderWhenItHoldsOneElseFromTheInstallation)
{
    Touch("install/Settings/Symbols.vol");
    Touch("install/Settings/SymbolRules.vol");
    Touch("user/settings/symbols.VOL");
    ScopedEnvironment own("PLANTORA_USER_HOME", (m_base / "user").c_str());
    // The user's copy is found despite its different letter case, and comes back in its on-disk
    // spelling.
    EXPECT_EQ(ResolveReadPath(m_base / "install", "Settings\\Symbols.vol"), m_base / "user/settings/symbols.VOL");
    EXPECT_EQ(ResolveReadPath(m_base / "install", "Settings\\SymbolRules.vol"),
              m_base / "install/Settings/SymbolRules.vol");
    // When neither folder holds the file, the path in the installation is returned.
    EXPECT_EQ(ResolveReadPath(m_base / "install", "Settings\\Missing.vol"), m_base / "install/Settings/Missing.vol");
}
