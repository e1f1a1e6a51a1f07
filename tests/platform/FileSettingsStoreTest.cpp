/*
 * Tests a settings store that keeps its sections and typed values in one text file. The disk tests
 * write through one store and read through a newly opened one, so a value counts only once it has
 * reached the file. The parsing tests pass text straight to FromText and need no file. The last
 * two tests cover where the configuration folder lies and when a store counts as installed; both
 * change process-wide state through scoped objects, whose nesting decides what is in force at each
 * check.
 */
#include "platform/FileSettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlacement = "Software\\Halvorn\\Plantora\\Settings\\WindowPlacement";

// Removes what an earlier run left but does not create the folder, since the round trip checks
// that the store makes it. Tests need different names, or one would delete the other's files.
fs::path FreshFolder(const char* name)
{
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "file-settings" / name;
    fs::remove_all(folder);
    return folder;
}

TEST(FileSettingsStoreTest, EveryWriteReachesTheFileAndASecondStoreReadsItBack)
{
    const fs::path file = FreshFolder("round-trip") / "config" / "settings.ini";
    // Zero bytes and bytes above 0x7F would show a value cut at a zero or widened with its sign.
    const std::vector<std::uint8_t> rect = {1, 0, 0, 0, 0xFF, 0x7F, 0x80, 0};
    // Texts that the file's own syntax uses.
    const std::string awkward = "a=b [c] ; d \\ e\r\nsecond line";
    {
        FileSettingsStore store(file);
        EXPECT_FALSE(store.HasSection(kApplicationSettingsKey));
        EXPECT_TRUE(store.WriteString(kApplicationSettingsKey, "AssembliesView", "On"));
        // The name holds an equals sign too, so it must be escaped for the line to split at the
        // right place.
        EXPECT_TRUE(store.WriteString(kApplicationSettingsKey, "Odd=Name[1]", awkward));
        EXPECT_TRUE(store.WriteInt("Software\\Halvorn\\Plantora\\Settings4", "ApplicationLook", 39505));
        // Written as a subtraction because 2147483648 does not fit a 32-bit int.
        EXPECT_TRUE(store.WriteInt(kApplicationSettingsKey, "Negative", -2147483647 - 1));
        EXPECT_TRUE(store.WriteBinary(kPlacement, "DatabaseWindowRect", rect));
        EXPECT_TRUE(store.WriteBinary(kPlacement, "Empty", {}));
        EXPECT_TRUE(fs::exists(file)) << "the folders are made on the first write";
    }
    FileSettingsStore again(file);
    // Lookup ignores case and takes a forward slash for a backslash.
    EXPECT_EQ(again.ReadString("software/halvorn/plantora", "assembliesview"), "On");
    EXPECT_EQ(again.ReadString(kApplicationSettingsKey, "Odd=Name[1]"), awkward);
    EXPECT_EQ(again.ReadInt("SOFTWARE\\HALVORN\\PLANTORA\\SETTINGS4", "ApplicationLook"), 39505);
    EXPECT_EQ(again.ReadInt(kApplicationSettingsKey, "Negative"), -2147483647 - 1);
    EXPECT_EQ(again.ReadBinary(kPlacement, "DatabaseWindowRect"), rect);
    EXPECT_EQ(again.ReadBinary(kPlacement, "Empty"), std::vector<std::uint8_t>{});
    // No value was written in this section itself; it exists through the sections below it.
    EXPECT_TRUE(again.HasSection("Software\\Halvorn"));
    EXPECT_EQ(again.ToText(), ReadWholeFile(file));
    // Sections and names keep the case of their first write.
    EXPECT_NE(ReadWholeFile(file).find("[Software\\\\Halvorn\\\\Plantora]\nAssembliesView=s:On\n"), std::string::npos)
        << ReadWholeFile(file);

    EXPECT_TRUE(again.DeleteValue(kApplicationSettingsKey, "ASSEMBLIESVIEW"));
    // A third store reads the file afresh, which shows that the deletion was written out and not
    // just made in memory.
    EXPECT_FALSE(FileSettingsStore(file).ReadString(kApplicationSettingsKey, "AssembliesView"));
}

// The letter before the colon is the stored type: s for text, i for an integer, b for bytes. Reads
// do not convert, so even s:3 is no integer.
TEST(FileSettingsStoreTest, AValueReadAsAnotherTypeIsNotFound)
{
    FileSettingsStore store = FileSettingsStore::FromText(
        "[Software\\\\Halvorn\\\\Plantora]\n"
        "PanUpdateMarginFactor=s:3\n"
        "Look=i:39507\n");
    EXPECT_FALSE(store.ReadInt(kApplicationSettingsKey, "PanUpdateMarginFactor"));
    EXPECT_EQ(store.GetString(kApplicationSettingsKey, "PanUpdateMarginFactor", ""), "3");
    EXPECT_FALSE(store.ReadString(kApplicationSettingsKey, "Look"));
    EXPECT_FALSE(store.ReadBinary(kApplicationSettingsKey, "Look"));
}

// A file edited by hand or cut short loses the lines it cannot read, never the others.
TEST(FileSettingsStoreTest, LinesThatCannotBeReadAreLeftOut)
{
    struct Case {
        const char* line;
        bool bKept;
    };
    // The refused numbers have a trailing letter, too many digits for 32 bits, or no digits; the
    // refused bytes are half a byte and non-hex digits. A carriage return at the line end does no
    // harm.
    const Case cases[] = {
        {"Good=s:yes", true},
        {"Number=i:12x", false},
        {"Number=i:99999999999", false},
        {"Number=i:", false},
        {"Bytes=b:0", false},
        {"Bytes=b:zz", false},
        {"Kind=q:1", false},
        {"NoType=plain", false},
        {"=s:nameless", false},
        {"no separator at all", false},
        {"; a comment=s:x", false},
        {"Crlf=s:kept\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The good line after each case shows that reading goes on past a bad one.
        const std::string text = std::string("[Section]\n") + c.line + "\nAfter=s:still here\n";
        FileSettingsStore store = FileSettingsStore::FromText(text);
        EXPECT_EQ(store.GetString("Section", "After", ""), "still here");
        // Without an equals sign find returns npos, and substr then takes the whole line as the
        // name.
        const std::string name = std::string(c.line).substr(0, std::string(c.line).find('='));
        const bool kept =
            store.ReadString("Section", name) || store.ReadInt("Section", name) || store.ReadBinary("Section", name);
        EXPECT_EQ(kept, c.bKept);
    }
    // Values before any section, or under a section line that does not close, belong nowhere.
    FileSettingsStore orphans = FileSettingsStore::FromText("Lost=s:1\n[Open\nAlso=s:2\n[Shut]\nFound=s:3");
    EXPECT_FALSE(orphans.ReadString("", "Lost"));
    EXPECT_FALSE(orphans.HasSection("Open"));
    // The last line has no newline and is still read.
    EXPECT_EQ(orphans.ReadString("Shut", "Found"), "3");
}

TEST(FileSettingsStoreTest, AWriteThatCannotReachTheFileIsRefused)
{
    const fs::path folder = FreshFolder("blocked");
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so a regular file stands where the
    // store needs a folder.
    std::ofstream(folder / "not-a-folder") << "x";
    FileSettingsStore store(folder / "not-a-folder" / "settings.ini");
    EXPECT_FALSE(store.WriteString(kApplicationSettingsKey, "AssembliesView", "On"));
}

TEST(FileSettingsStoreTest, TheConfigurationFolderFollowsTheUserHomeOfTestsAndTheXdgRules)
{
    {
        ScopedEnvironment own("PLANTORA_USER_HOME", "/tmp/run-home");
        EXPECT_EQ(UserConfigFolder(), fs::path("/tmp/run-home/config"));
    }
    // Clears the tests' own variable for the rest of the test, as it would otherwise decide the
    // folder.
    ScopedEnvironment own("PLANTORA_USER_HOME", nullptr);
    ScopedEnvironment home("HOME", "/home/anna");
    {
        ScopedEnvironment xdg("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(UserConfigFolder(), fs::path("/srv/config/plantora"));
    }
    // The XDG rules ignore a relative path, so the folder falls back to .config under HOME.
    ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(UserConfigFolder(), fs::path("/home/anna/.config/plantora"));
}

TEST(FileSettingsStoreTest, OnlyAnInstalledStoreCountsAsInstalled)
{
    ScopedOverride standIn(SetSettingsStore, nullptr);
    EXPECT_FALSE(IsSettingsStoreInstalled());
    {
        // Replaces the outer override only until this block ends, which puts back what was in
        // force before.
        ScopedOverride file(SetSettingsStore, std::make_unique<FileSettingsStore>(FileSettingsStore::FromText("")));
        EXPECT_TRUE(IsSettingsStoreInstalled());
    }
    EXPECT_FALSE(IsSettingsStoreInstalled()) << "the stand-in put back is still the stand-in";
}

}  // namespace
