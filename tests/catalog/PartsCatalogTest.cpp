/*
 * Tests how the parts catalog is loaded from a folder of workbooks and text files, saved, cleared
 * and copied into a project. The functions under test work on shared globals (PartsCatalogMap,
 * FavoritePartnumbers, FilterPropertyNames, FilterValueSets), so a test runs a load or fills them
 * directly and then compares their contents. Value reads one property of a catalog record and
 * answers "<absent>" for a missing property and "<no record>" for a missing part. Where messages
 * matter, a RecordingPrompt is created before the call that may show them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogTestSupport.h"
#include "catalog/PartsCatalog.h"
#include "drawing/ProgramData.h"
#include "support/PublishedProjectMaps.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Expected when Settings.txt names no filter or the folder does not exist. Being a std::set, it
// compares regardless of the order written here.
const std::set<std::string> kDefaultFilters = {"DeviceType",    "DeviceGroup",  "Manufacturer",
                                               "NumberOfPoles", "RatedCurrent", "ResidualCurrentProtection"};

// Gives tests that change folder permissions a copy to work on, so the shared fixture files keep
// theirs.
class PartsCatalogTest : public CatalogTest {
protected:
    // A writable copy of the fixture installation's Databases folder.
    fs::path CopyInstallation()
    {
        const fs::path databases = m_folder / "install" / "Databases";
        // Only the parent is made here: the recursive copy creates Databases itself, but fails if
        // the folder above it is absent.
        fs::create_directories(databases.parent_path());
        fs::copy(Fixture("install/Databases"), databases, fs::copy_options::recursive);
        return databases;
    }
};

TEST_F(PartsCatalogTest, LoadsEveryWorkbookOfTheFolderThenTheTextFiles)
{
    ScopedOverride folder(ApplicationFolder, Fixture("install").string());
    RecordingPrompt prompts;
    LoadPartsCatalog(Fixture("install/Databases"));

    // Breakers.xml is read before User.xml, whose USR-1 replaces the installation's.
    EXPECT_EQ(PartsCatalogMap.size(), 3u);
    EXPECT_EQ(Value("USR-1", "Description"), "the installation's user part");
    EXPECT_EQ(Value("USR-1", "UserDefinedPart"), "On");
    EXPECT_EQ(Value("USR-1", "DeviceType"), "<absent>");
    EXPECT_EQ(Value("USR-2", "UserDefinedPart"), "Off");
    EXPECT_EQ(Value("BRK-1", "UserDefinedPart"), "<absent>");
    // The same figures that FrontPlateDefaultsOfDinPanelDevices expects for a DIN breaker 90 high:
    // the fixed inner height 45.00 and half the height, 90 / 2 = 45.00.
    EXPECT_EQ(Value("BRK-1", "InnerHeight"), "45.00");
    EXPECT_EQ(Value("BRK-1", "InnerOffsetY"), "45.00");
    // A single repeat has its own sentence naming the part; several are counted, as
    // WhatTheLoadFindsIsToldOnceWithCountsAndRefusedFiles checks.
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{
                  "Il catalogo dei componenti è stato caricato, ma non tutto è stato letto:\n"
                  "Una riga ripete il numero di parte USR-1 già letto: vale il record letto per ultimo."}));

    // Trimmed, blank lines skipped, a hand-written duplicate kept; a Settings.txt of blanks gives the defaults.
    EXPECT_EQ(FavoritePartnumbers, (CStringArray{"BRK-1", "USR-1", "BRK-1"}));
    EXPECT_EQ(FilterPropertyNames, kDefaultFilters);
}

TEST_F(PartsCatalogTest, TheUsersFilesStandInForTheInstallations)
{
    fs::create_directories(UserDatabasesFolder());
    {
        // Each stream is a temporary closed at the end of its statement, so the files are complete
        // on disk before the load. Binary mode keeps the line ends exactly as written.
        std::ofstream(UserDatabasesFolder() / "Favorites.txt", std::ios::binary) << "USR-2\r\nBRK-1\r\n";
        // The name differs in case from Settings.txt and the last line has no line end; Width must
        // be read all the same.
        std::ofstream(UserDatabasesFolder() / "settings.TXT", std::ios::binary) << "Family\nWidth";
        std::ofstream(UserDatabasesFolder() / "User.xml", std::ios::binary) << ReadWholeFile(Fixture("orphan-row.xml"));
    }
    RecordingPrompt prompts;
    LoadPartsCatalog(Fixture("install/Databases"));
    EXPECT_EQ(FavoritePartnumbers, (CStringArray{"USR-2", "BRK-1"}));
    EXPECT_EQ(FilterPropertyNames, (std::set<std::string>{"Family", "Width"}));
    EXPECT_EQ(Value("ORPH-1", "UserDefinedPart"), "On");
    // USR-2 comes from the installation's User.xml, which is not read once the user has a file of
    // that name: the two are not merged.
    EXPECT_EQ(Value("USR-2", "Partnumber"), "<no record>");
    // The user database's first row has no part number and continues the last record read before it.
    EXPECT_EQ(Value("USR-1", "Description"), "no part number");
    // The row that continues USR-1 does not count as a repeated part number, so there is nothing
    // to report.
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PartsCatalogTest, SettingsAreWrittenToTheUsersFolderWithCrLfAndTheInstallationIsUntouched)
{
    const fs::path databases = CopyInstallation();
    const std::string favorites = ReadWholeFile(databases / "Favorites.txt");
    // On POSIX this stops files being created in the folder, but existing ones could still be
    // rewritten; that is why the content of Favorites.txt is compared as well.
    fs::permissions(databases, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    LoadPartsCatalog(databases);
    AddFavoritePart("USR-2");
    // BRK-1 is already in the loaded list, so this adds nothing: three loaded entries plus USR-2
    // make the four lines expected below.
    AddFavoritePart("BRK-1");
    FilterPropertyNames.insert("Family");
    SavePartsCatalogSettings(databases);
    // Without write permission on the folder, its files could not be deleted afterwards.
    fs::permissions(databases, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(ReadWholeFile(UserDatabasesFolder() / "Favorites.txt"), "BRK-1\r\nUSR-1\r\nBRK-1\r\nUSR-2\r\n");
    // The names come out in the sorted order of the set, which puts Family between DeviceType and
    // Manufacturer although it was inserted last.
    EXPECT_EQ(ReadWholeFile(UserDatabasesFolder() / "Settings.txt"),
              "DeviceGroup\r\nDeviceType\r\nFamily\r\nManufacturer\r\nNumberOfPoles\r\nRatedCurrent\r\n"
              "ResidualCurrentProtection\r\n");
    EXPECT_EQ(ReadWholeFile(databases / "Favorites.txt"), favorites);

    // What was written comes back on the next start.
    LoadPartsCatalog(databases);
    // Four entries and not eight: a load replaces the list in memory instead of appending to it.
    EXPECT_EQ(FavoritePartnumbers, (CStringArray{"BRK-1", "USR-1", "BRK-1", "USR-2"}));
    EXPECT_EQ(FilterPropertyNames.count("Family"), 1u);
}

TEST_F(PartsCatalogTest, AnUnwritableUserFolderIsSkippedWithoutAMessage)
{
    fs::create_directories(m_folder);
    // A plain file of this name makes it impossible to create a directory there, so the save has
    // nowhere to write.
    std::ofstream(m_folder / "user") << "a file where the folder should be";
    RecordingPrompt prompts;
    AddFavoritePart("A");
    SavePartsCatalogSettings(m_folder);
    EXPECT_TRUE(prompts.Empty());
    EXPECT_FALSE(fs::is_directory(m_folder / "user"));
}

TEST_F(PartsCatalogTest, AMissingFolderGivesAnEmptyCatalogWithTheDefaultFilters)
{
    LoadPartsCatalog(m_folder / "nowhere");
    EXPECT_TRUE(PartsCatalogMap.empty());
    EXPECT_TRUE(FavoritePartnumbers.empty());
    EXPECT_EQ(FilterPropertyNames, kDefaultFilters);
}

TEST_F(PartsCatalogTest, ClearEmptiesTheMapsAndLists)
{
    LoadPartsCatalog(Fixture("install/Databases"));
    // Puts a value into one of the sets, so that the loop below can tell a cleared set from one
    // that was never filled.
    FilterValueSets[FilterValueSetIndex("Depth")].insert("70");
    PartsCatalogMap.begin()->second->SetListed(1);
    ClearPartsCatalog();
    EXPECT_TRUE(PartsCatalogMap.empty());
    // Clearing leaves no filters at all; the default names come back only with a load, even one
    // from a missing folder.
    EXPECT_TRUE(FilterPropertyNames.empty());
    EXPECT_TRUE(FavoritePartnumbers.empty());
    for (const auto& values : FilterValueSets)
        EXPECT_TRUE(values.empty());
    EXPECT_EQ(FilterValueSetIndex("DeviceType"), 0u);
    EXPECT_EQ(FilterValueSetIndex("Depth"), 16u);
    // An unknown key gives the number of keys, one past the last valid index, so a caller must
    // check the result before indexing with it.
    EXPECT_EQ(FilterValueSetIndex("Price"), FilterValueSetKeys.size());
}

TEST_F(PartsCatalogTest, FrontPlateDefaultsOfDinPanelDevices)
{
    struct Case {
        const char* deviceType;
        const char* frontPlateType;
        const char* height;
        const char* innerHeight;  // nullptr: absent
        const char* innerOffsetY;
        const char* expectedInnerHeight;
        const char* expectedInnerOffsetY;
    };
    // InnerHeight defaults to 45.00 and InnerOffsetY to half of Height: 85 gives 42.50, even with
    // an inner height of 40. A Height of 0 or an empty InnerHeight yields no offset. A property
    // that is present, even empty, is never overwritten. The type must be spelled exactly DIN, and
    // Cabinet and SocketOutlet get no defaults.
    const Case table[] = {
        {"CircuitBreaker", "DIN", "90", nullptr, nullptr, "45.00", "45.00"},
        {"CircuitBreaker", "DIN", "0", nullptr, nullptr, "45.00", "<absent>"},
        {"CircuitBreaker", "DIN", "85", "40", nullptr, "40", "42.50"},
        {"CircuitBreaker", "DIN", "85", "", nullptr, "", "<absent>"},
        {"CircuitBreaker", "DIN", "85", nullptr, "", "45.00", ""},
        {"AuxiliaryContact", "DIN", "90", nullptr, nullptr, "45.00", "45.00"},
        {"CircuitBreaker", "din", "90", nullptr, nullptr, "<absent>", "<absent>"},
        {"Cabinet", "DIN", "90", nullptr, nullptr, "<absent>", "<absent>"},
        {"SocketOutlet", "DIN", "90", nullptr, nullptr, "<absent>", "<absent>"},
    };
    for (const Case& c : table) {
        ClearPartsCatalog();
        auto record = std::make_unique<CVoEquipment>();
        record->SetPartnumber("P");
        record->SetProperty("DeviceType", c.deviceType);
        record->SetProperty("FrontPlateType", c.frontPlateType);
        record->SetProperty("Height", c.height);
        // A null pointer leaves the property out, whereas an empty string sets it to empty; the
        // defaults treat the two differently.
        if (c.innerHeight != nullptr)
            record->SetProperty("InnerHeight", c.innerHeight);
        if (c.innerOffsetY != nullptr)
            record->SetProperty("InnerOffsetY", c.innerOffsetY);
        PartsCatalogMap["P"] = std::move(record);
        ApplyFrontPlateDefaults();
        EXPECT_EQ(Value("P", "InnerHeight"), c.expectedInnerHeight) << c.deviceType << " " << c.height;
        EXPECT_EQ(Value("P", "InnerOffsetY"), c.expectedInnerOffsetY) << c.deviceType << " " << c.height;
    }
}

TEST_F(PartsCatalogTest, CopyToProjectReplacesTheProjectsRecordWithAFreshCopy)
{
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("duplicate-a.xml")));
    PublishedProjectMaps project;
    // Extra and the quantity of 4 exist only in the project's record, so either of them surviving
    // the copy would show a merge instead of a replacement.
    CVoEquipment& stale = project.AddPart("DUP-1", {{"Description", "stale"}, {"Extra", "x"}});
    stale.SetQuantity(4);
    project.AddPart("OTHER", {});

    CVoEquipment* copy = CopyCatalogPartToProject("DUP-1");
    ASSERT_NE(copy, nullptr);
    // The project gets an object of its own, so later changes to it do not reach the catalog.
    EXPECT_NE(copy, PartsCatalogMap["DUP-1"].get());
    EXPECT_EQ(project.parts.at("DUP-1").get(), copy);
    EXPECT_EQ(copy->GetPropertyMap(), PartsCatalogMap["DUP-1"]->GetPropertyMap());
    EXPECT_EQ(copy->GetQuantity(), 0);

    // An unknown part gives null and leaves no entry behind: the project still holds just DUP-1
    // and OTHER.
    EXPECT_EQ(CopyCatalogPartToProject("MISSING"), nullptr);
    EXPECT_EQ(project.parts.size(), 2u);
}

// Only AddFavoritePart refuses duplicates, and it is case-sensitive; those already in
// Favorites.txt are kept by the load.
TEST_F(PartsCatalogTest, FavouritesStayFreeOfDuplicatesComparedExactly)
{
    AddFavoritePart("A-1");
    AddFavoritePart("a-1");
    AddFavoritePart("A-1");
    EXPECT_EQ(FavoritePartnumbers, (CStringArray{"A-1", "a-1"}));
}

// What a start finds in the workbooks is said in one message once they are all read: the files
// refused with their cause (a workbook is otherwise gone from the catalog without a word) and the
// repeated part numbers with their count, rather than a box for each row.
TEST_F(PartsCatalogTest, WhatTheLoadFindsIsToldOnceWithCountsAndRefusedFiles)
{
    const std::string header =
        "<Workbook><Worksheet><Table><Row><Cell><Data>Partnumber</Data></Cell><Cell><Data>Description</Data></Cell>"
        "</Row>";
    // Six rows with one part number: the first is new and the other five are repeats, which gives
    // the 5 in the message; the last, "take 5", wins.
    std::string repeated;
    for (int i = 0; i < 6; ++i)
        repeated +=
            "<Row><Cell><Data>REP-1</Data></Cell><Cell><Data>take " + std::to_string(i) + "</Data></Cell></Row>";
    const fs::path databases = m_folder / "Databases";
    fs::create_directories(databases);
    std::ofstream(databases / "A.xml", std::ios::binary) << header << repeated << "</Table></Worksheet></Workbook>";
    // The byte 0xFF never occurs in UTF-8, and the file declares no other encoding.
    std::ofstream(databases / "B.xml", std::ios::binary)
        << header << "<Row><Cell><Data>BAD-\xff</Data></Cell></Row></Table></Worksheet></Workbook>";
    std::ofstream(databases / "C.xml", std::ios::binary) << header << "<Row></Table></Worksheet></Workbook>";
    std::ofstream(databases / "D.xml", std::ios::binary);

    RecordingPrompt prompts;
    LoadPartsCatalog(databases);
    EXPECT_EQ(Value("REP-1", "Description"), "take 5");
    EXPECT_EQ(PartsCatalogMap.size(), 1u);
    // Has to be an ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(prompts.Count(), 1u);
    const std::string text = prompts.Texts().front();
    EXPECT_TRUE(text.starts_with("Il catalogo dei componenti è stato caricato, ma non tutto è stato letto:\n")) << text;
    // The expected text stops before the column number, so the test does not depend on where
    // exactly the parser reports the error.
    EXPECT_NE(text.find("Il file \"" + (databases / "B.xml").string() +
                        "\" non è stato letto perché non è un file XML valido: correggerlo o toglierlo dalla cartella. "
                        "Dettaglio: il testo non è UTF-8 valido e il file non dichiara un'altra codifica (riga 1, "
                        "colonna "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Il file \"" + (databases / "C.xml").string() +
                        "\" non è stato letto perché non è un file XML valido: correggerlo o toglierlo dalla cartella. "
                        "Dettaglio: un tag di chiusura non corrisponde al tag aperto (riga 1, colonna "),
              std::string::npos)
        << text;
    // An empty workbook says so, rather than leaving the detail empty.
    EXPECT_NE(text.find("Il file \"" + (databases / "D.xml").string() +
                        "\" non è stato letto perché non è un file XML valido: correggerlo o toglierlo dalla cartella. "
                        "Dettaglio: il file non contiene alcun elemento XML"),
              std::string::npos)
        << text;
    // Part numbers are listed per repeated row, not per distinct part, and cut after three, hence
    // REP-1 three times.
    EXPECT_NE(text.find("5 righe ripetono un numero di parte già letto (REP-1, REP-1, REP-1, ...): vale il record "
                        "letto per ultimo."),
              std::string::npos)
        << text;
}

}  // namespace
