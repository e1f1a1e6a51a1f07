/*
 * Checks what callers may expect of a settings store, using the one that lives in memory. A value
 * is found by its section path and name, both regardless of case, and only as the type it was
 * written with. Three tests use a store of their own; the last one goes through SetSettingsStore
 * and GetSettingsStore, which share one store across the process.
 */
#include "platform/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include "support/ScopedOverride.h"

namespace {

constexpr const char* kPlacement = "Software\\Halvorn\\Plantora\\Settings\\WindowPlacement";

TEST(SettingsStoreTest, SectionsAndNamesIgnoreCaseAndSeparatorSpelling)
{
    MemorySettingsStore store;
    EXPECT_TRUE(store.WriteInt(kPlacement, "DatabaseColunmSize", 300));
    EXPECT_EQ(store.ReadInt("software/halvorn/PLANTORA/settings/windowplacement", "databasecolunmsize"), 300);
    // Leading, doubled and trailing separators make no difference, just as forward slashes did
    // above.
    EXPECT_EQ(store.ReadInt("\\Software\\\\Halvorn\\Plantora\\Settings\\WindowPlacement\\", "DatabaseColunmSize"), 300);
    store.WriteInt(kPlacement, "DATABASECOLUNMSIZE", 120);
    // The write in capitals replaced the value 300 instead of adding a second one beside it.
    EXPECT_EQ(store.ReadInt(kPlacement, "DatabaseColunmSize"), 120);
}

TEST(SettingsStoreTest, WritingCreatesTheSectionAndItsParentsOnly)
{
    MemorySettingsStore store;
    EXPECT_FALSE(store.HasSection(kPlacement));
    store.WriteString(kPlacement, "x", "1");
    for (const char* section : {"Software", "Software\\Halvorn", "Software\\Halvorn\\Plantora", kPlacement, ""})
        EXPECT_TRUE(store.HasSection(section)) << section;
    EXPECT_FALSE(store.HasSection("Software\\Halvorn\\Astrel DWG Editor"));
    // Sections match by whole path parts, so the beginning of a part's name is not a section.
    EXPECT_FALSE(store.HasSection("Software\\Halv"));

    store.CreateSection("Software\\Halvorn\\Astrel DWG Editor");
    EXPECT_TRUE(store.HasSection("software\\halvorn\\astrel dwg editor"));
    // A section can exist without any values.
    EXPECT_FALSE(store.ReadString("Software\\Halvorn\\Astrel DWG Editor", "InstallDir"));
}

TEST(SettingsStoreTest, AValueReadAsAnotherTypeIsNotFound)
{
    MemorySettingsStore store;
    const std::vector<std::uint8_t> rect = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    store.WriteString(kApplicationSettingsKey, "PanUpdateMarginFactor", "3");
    store.WriteBinary(kPlacement, "DatabaseWindowRect", rect);

    // The text "3" is not converted to a number: ReadInt finds nothing, and GetInt falls back to
    // its default, 1.
    EXPECT_FALSE(store.ReadInt(kApplicationSettingsKey, "PanUpdateMarginFactor"));
    EXPECT_EQ(store.GetInt(kApplicationSettingsKey, "PanUpdateMarginFactor", 1), 1);
    EXPECT_EQ(store.GetString(kApplicationSettingsKey, "PanUpdateMarginFactor", ""), "3");
    EXPECT_EQ(store.ReadBinary(kPlacement, "DatabaseWindowRect"), rect);
    EXPECT_FALSE(store.ReadString(kPlacement, "DatabaseWindowRect"));
    EXPECT_EQ(store.GetString(kApplicationSettingsKey, "AssembliesView", "Off"), "Off");

    EXPECT_TRUE(store.DeleteValue(kPlacement, "databasewindowrect"));
    // The first call already removed the value under its lower-case name, so there is nothing left
    // to delete.
    EXPECT_FALSE(store.DeleteValue(kPlacement, "DatabaseWindowRect"));
    EXPECT_FALSE(store.ReadBinary(kPlacement, "DatabaseWindowRect"));
    // The section stays although its only value is gone.
    EXPECT_TRUE(store.HasSection(kPlacement));
}

TEST(SettingsStoreTest, TheProcessWideStoreIsNeverMissing)
{
    ScopedOverride memoryStore(SetSettingsStore, std::make_unique<MemorySettingsStore>());
    GetSettingsStore().WriteString(kApplicationSettingsKey, "AssembliesView", "On");
    EXPECT_EQ(GetSettingsStore().GetString(kApplicationSettingsKey, "AssembliesView", ""), "On");

    // The caller now owns the store that was in use and can still read from it. After the null,
    // GetSettingsStore must still return a usable store, one that lacks the value written above.
    std::unique_ptr<ISettingsStore> used = SetSettingsStore(nullptr);
    EXPECT_EQ(used->GetString(kApplicationSettingsKey, "AssembliesView", ""), "On");
    EXPECT_FALSE(GetSettingsStore().ReadString(kApplicationSettingsKey, "AssembliesView"));
}

}  // namespace
