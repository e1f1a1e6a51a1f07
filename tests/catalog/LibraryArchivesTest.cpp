#include "catalog/LibraryArchives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/PartsCatalog.h"
#include "drawing/DataCollection.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
#include "model/SldPropertySwitch.h"
#include "platform/Archive.h"
#include "platform/FileException.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/ObjectRecord.h"
#include "support/PublishedProjectMaps.h"
#include "support/RecordBytes.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"

namespace fs = std::filesystem;
using namespace TestBytes;

namespace {

const fs::path kSources = fs::path(PLANTORA_FIXTURES) / "library";

std::vector<std::uint8_t> FileBytes(const fs::path& path)
{
    const std::string bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// What a container holds, as its archive would hold it: two containers compare equal when these
// bytes do.
std::vector<std::uint8_t> SymbolMapBytes()
{
    return StoreBytes([](Archive& ar) { ar.SerializeObjectMap(SymbolMap); });
}
std::vector<std::uint8_t> SymbolRulesBytes()
{
    return StoreBytes([](Archive& ar) { SymbolRules.Serialize(ar); });
}

std::string FirstText(const RecordingPrompt& prompts)
{
    return prompts.Empty() ? std::string() : prompts.Texts().front();
}

std::set<std::string> FilesOf(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            names.insert(fs::relative(entry.path(), folder).generic_string());
    return names;
}

// Each test gets its own installation folder (a copy of the sources), its own user folder and
// empty shared containers, and leaves the containers empty for the next.
class LibraryArchivesTest : public ::testing::Test {
protected:
    LibraryArchivesTest()
        : m_base(fs::path(PLANTORA_TEST_OUTPUT) / "library" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          m_install(m_base / "install"),
          m_user(m_base / "user"),
          m_userHome("PLANTORA_USER_HOME", m_user.c_str()),
          m_folder(ApplicationFolder, m_install.string() + "/")
    {
        RegisterModelClasses();
        MakeWritable(m_base);
        fs::remove_all(m_base);
        fs::create_directories(m_user);
        fs::copy(kSources, m_install, fs::copy_options::recursive);
        ClearSharedData();
    }
    ~LibraryArchivesTest() override
    {
        ClearSharedData();
        MakeWritable(m_base);
    }

    // A read-only copy must be writable again to be removed.
    static void MakeWritable(const fs::path& folder)
    {
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    }

    // Builds the archives of the installation folder into its own Settings folder, as the build
    // step does, with a stand-in project's maps.
    void BuildIntoInstallation()
    {
        PublishedProjectMaps project;
        WriteLibraryArchives(m_install, m_install / "Settings");
    }

    static void MakeReadOnly(const fs::path& folder)
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }

    fs::path m_base;
    fs::path m_install;
    fs::path m_user;
    ScopedEnvironment m_userHome;
    ScopedOverride<std::string> m_folder;
};

TEST_F(LibraryArchivesTest, TheRebuildWritesEveryArchiveAndLeavesTheContainersAsBuilt)
{
    RecordingPrompt prompts;
    BuildIntoInstallation();

    std::set<std::string> archives;
    for (const char* name :
         {"Symbols", "SymbolRules", "SymbolRules-ITA", "SymbolRules-FRE", "PropertyGridRules", "PropertyGridDefines"})
        archives.insert(std::string("Settings/") + name + ".vol");
    for (const std::string_view suffix : LibrarySuffixes) {
        archives.insert("Settings/Equipments" + std::string(suffix) + ".vol");
        archives.insert("Settings/Assemblies" + std::string(suffix) + ".vol");
    }
    std::set<std::string> written;
    for (const std::string& name : FilesOf(m_install))
        if (name.ends_with(".vol") || name.ends_with(".part"))
            written.insert(name);
    EXPECT_EQ(written, archives);

    // One entry per symbol file by its lower-case name, the later folder's file of the same name
    // replacing the earlier; a drawing that does not read is left out, and the assembly symbols the
    // generics cache are not in it. The rebuild itself shows nothing.
    EXPECT_TRUE(prompts.Empty()) << FirstText(prompts);
    SymbolCollectionMap symbols;
    Archive ar(m_install / "Settings/Symbols.vol", Archive::Mode::Load);
    ar.SerializeObjectMap(symbols);
    std::vector<std::string> names;
    for (const auto& [name, symbol] : symbols)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"breaker", "socket"}));
    ASSERT_EQ(symbols["breaker"]->GetCount(), 1u);

    EXPECT_EQ(PropertyGridDefines, (CStringArray{"DeviceName", "RatedCurrent"}));
    EXPECT_EQ(PropertyGridRules, (std::map<std::string, std::string>{{"DeviceName", "[DeviceName]"},
                                                                     {"RatedCurrent", "[RatedCurrent]A"}}));
    // The rules stay in the last variant written and the catalog holds the last generics.
    const CVoSldSymbolDevice* breaker = SymbolRules.FindDevice("CircuitBreaker");
    ASSERT_NE(breaker, nullptr);
    EXPECT_TRUE(PartsCatalogMap.empty());
}

// Every archive of the tiny source set, byte for byte. A missing golden is written and the test
// fails, so that a new one is looked at before it is kept.
TEST_F(LibraryArchivesTest, EveryArchiveMatchesItsGoldenBytes)
{
    BuildIntoInstallation();
    const fs::path goldens = fs::path(PLANTORA_FIXTURES) / "library-archives";
    for (const auto& entry : fs::directory_iterator(m_install / "Settings")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".vol"))
            continue;
        ExpectMatchesGoldenBytes(goldens / name, ReadWholeFile(entry.path()), ", archive " + name);
    }
}

TEST_F(LibraryArchivesTest, ThePropertyGridArchivesHoldCountsAndTexts)
{
    BuildIntoInstallation();
    EXPECT_EQ(FileBytes(m_install / "Settings/PropertyGridDefines.vol"),
              RecordBytes().Strings({"DeviceName", "RatedCurrent"}).bytes());
    EXPECT_EQ(FileBytes(m_install / "Settings/PropertyGridRules.vol"),
              RecordBytes().Map({{"DeviceName", "[DeviceName]"}, {"RatedCurrent", "[RatedCurrent]A"}}).bytes());
}

TEST_F(LibraryArchivesTest, GenericPanelDevicesAreWrittenWithTheModularSizesWhateverTheWorkbookSaid)
{
    BuildIntoInstallation();
    const Bytes breaker = RecordBytes()
                              .Map({{"DeviceType", "CircuitBreaker"},
                                    {"FrontPlateType", "DIN"},
                                    {"GenericPart", "On"},
                                    {"Height", "90.00"},
                                    {"ImplementationType", "I9"},
                                    {"InnerHeight", "45.00"},
                                    {"InnerOffsetY", "45.00"},
                                    {"Partnumber", "#1"},
                                    {"Width", "36.00"}})
                              .bytes();
    const Bytes cable =
        RecordBytes().Map({{"DeviceType", "Cable"}, {"GenericPart", "On"}, {"Partnumber", "#2"}}).bytes();
    // Count, then part number and object: the first names its class, the second refers to it (class
    // number 1, so tag 0x8001).
    EXPECT_EQ(FileBytes(m_install / "Settings/Equipments.vol"),
              Cat({RecordBytes().Count(2).String("#1").bytes(), NewClass("CVoEquipment", 1), breaker, String("#2"),
                   Raw({0x01, 0x80}), cable}));
    // A language without a workbook gets empty archives.
    EXPECT_EQ(FileBytes(m_install / "Settings/Equipments-GER.vol"), RecordBytes().Count(0).bytes());
    EXPECT_EQ(FileBytes(m_install / "Settings/Assemblies-GER.vol"), RecordBytes().Count(0).bytes());

    // The assemblies: count, then each 16-bit ID and the assembly of the part number.
    const Bytes assemblies = FileBytes(m_install / "Settings/Assemblies.vol");
    ASSERT_GE(assemblies.size(), 6u);
    EXPECT_EQ(Bytes(assemblies.begin(), assemblies.begin() + 4), RecordBytes().Count(2).Word(0).bytes());
    AssemblyMap read;
    Archive ar(m_install / "Settings/Assemblies.vol", Archive::Mode::Load);
    ar.SerializeObjectMap(read);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at(0)->GetMainPartnumber(), "#1");
    EXPECT_EQ(read.at(1)->GetMainPartnumber(), "#2");

    // The ITA workbook's part is not generic, so keeps its values.
    PartRecordMap ita;
    Archive itaArchive(m_install / "Settings/Equipments-ITA.vol", Archive::Mode::Load);
    itaArchive.SerializeObjectMap(ita);
    ASSERT_EQ(ita.size(), 1u);
    EXPECT_FALSE(ita.at("#3")->HasProperty("Width"));
}

TEST_F(LibraryArchivesTest, TheSymbolRuleArchivesHoldTheBaseRulesAndTheirTwoVariants)
{
    BuildIntoInstallation();
    auto tagOf = [this](const char* name) {
        CVoSldSymbolRules rules;
        Archive ar(m_install / "Settings" / name, Archive::Mode::Load);
        rules.Serialize(ar);
        CVoSldSymbolDevice* breaker = rules.FindDevice("CircuitBreaker");
        return breaker->FindDecorationSwitch("ResidualCurrentProtection")->FindCase("RCBO")->GetTag();
    };
    EXPECT_EQ(tagOf("SymbolRules.vol"), "breaker");
    EXPECT_EQ(tagOf("SymbolRules-ITA.vol"), "S00108-4");
    EXPECT_EQ(tagOf("SymbolRules-FRE.vol"), "A01");
}

TEST_F(LibraryArchivesTest, ArchivesLoadedAtStartGiveBackTheContainersTheRebuildWrote)
{
    BuildIntoInstallation();
    // The base rules are what start-up reads, not the variant the rebuild ends with.
    CVoSldSymbolRules base;
    base.LoadXml(m_install / "Settings/SymbolRules.xml");
    const auto rules = StoreBytes([&](Archive& ar) { base.Serialize(ar); });
    const auto gridRules = PropertyGridRules;
    const auto defines = PropertyGridDefines;
    ClearSharedData();

    RecordingPrompt prompts;
    LoadSharedData();
    EXPECT_TRUE(prompts.Empty()) << FirstText(prompts);
    EXPECT_EQ(SymbolMapBytes(), FileBytes(m_install / "Settings/Symbols.vol"));
    EXPECT_EQ(SymbolRulesBytes(), rules);
    EXPECT_EQ(PropertyGridRules, gridRules);
    EXPECT_EQ(PropertyGridDefines, defines);
    // The catalog of the Databases folder, with its favourites.
    EXPECT_EQ(PartsCatalogMap.count("P-100"), 1u);
}

TEST_F(LibraryArchivesTest, WithoutArchivesTheRunStartsEmptyAndProjectsGetNoGenerics)
{
    RecordingPrompt prompts;
    LoadSharedData();
    EXPECT_TRUE(prompts.Empty());
    EXPECT_TRUE(SymbolMap.empty());
    EXPECT_TRUE(SymbolRules.GetDevices().empty());
    EXPECT_TRUE(PropertyGridRules.empty());
    EXPECT_TRUE(PropertyGridDefines.empty());
    PublishedProjectMaps project;
    MergeLibraries();
    EXPECT_TRUE(project.parts.empty());
    EXPECT_TRUE(project.assemblies.empty());
}

TEST_F(LibraryArchivesTest, ADamagedArchiveIsReportedByNameAndCauseAndLeavesOnlyItsContainerEmpty)
{
    BuildIntoInstallation();
    ClearSharedData();
    struct Case {
        const char* archive;
        std::string bytes;
    };
    const Case cases[] = {
        {"Symbols.vol", std::string("\x02\x00\x05", 3)},
        {"SymbolRules.vol", std::string("\x01\x00\x03"
                                        "abc\xff\xff",
                                        8)},
        {"PropertyGridRules.vol", std::string("\xff\xff\xff\xff\xff\x7f", 6)},
        {"PropertyGridDefines.vol", std::string("\x03\x00\x02"
                                                "ab",
                                                5)},
    };
    for (const Case& c : cases) {
        const fs::path damaged = m_install / "Settings" / c.archive;
        const Bytes good = FileBytes(damaged);
        WriteFile(damaged, c.bytes);
        RecordingPrompt prompts;
        LoadSharedData();
        ASSERT_EQ(prompts.Count(), 1u) << c.archive;
        EXPECT_NE(prompts.Texts().front().find(c.archive), std::string::npos) << FirstText(prompts);
        EXPECT_EQ(prompts.Entries().front().icon, PromptIcon::Error);
        const std::string name = c.archive;
        EXPECT_EQ(SymbolMap.empty(), name == "Symbols.vol") << c.archive;
        EXPECT_EQ(SymbolRules.GetDevices().empty(), name == "SymbolRules.vol") << c.archive;
        EXPECT_EQ(PropertyGridRules.empty(), name == "PropertyGridRules.vol") << c.archive;
        EXPECT_EQ(PropertyGridDefines.empty(), name == "PropertyGridDefines.vol") << c.archive;
        ClearSharedData();
        WriteFile(damaged, std::string(good.begin(), good.end()));
    }
}

TEST_F(LibraryArchivesTest, MergingPutsTheLibraryRecordInPlaceOfTheProjectsCopyAndRegistersEachAssemblyOnce)
{
    BuildIntoInstallation();
    PublishedProjectMaps project;
    project.AddPart("#1", {{"Description", "own copy"}});
    project.AddAssembly(7, "#2");
    MergeLibraries();
    ASSERT_EQ(project.parts.size(), 2u);
    EXPECT_EQ(project.parts.at("#1")->GetProperty("Description"), "");
    EXPECT_EQ(project.parts.at("#1")->GetProperty("Width"), "36.00");
    // The project's assembly of #2 is equal to the library's, so only #1 is added, at the lowest
    // free ID.
    ASSERT_EQ(project.assemblies.size(), 2u);
    EXPECT_EQ(project.assemblies.at(0)->GetMainPartnumber(), "#1");
    EXPECT_EQ(project.assemblies.at(7)->GetMainPartnumber(), "#2");
    MergeLibraries();
    EXPECT_EQ(project.assemblies.size(), 2u);
}

TEST_F(LibraryArchivesTest, ADamagedGenericArchiveIsReportedAndMergesNothing)
{
    BuildIntoInstallation();
    for (const char* archive : {"Equipments.vol", "Assemblies.vol"}) {
        const fs::path damaged = m_install / "Settings" / archive;
        const Bytes good = FileBytes(damaged);
        WriteFile(damaged, std::string(good.begin(), good.end() - 3));
        PublishedProjectMaps project;
        RecordingPrompt prompts;
        MergeLibraries();
        ASSERT_EQ(prompts.Count(), 1u) << archive;
        EXPECT_NE(prompts.Texts().front().find(archive), std::string::npos) << prompts.Texts().front();
        EXPECT_EQ(project.parts.empty(), std::string(archive) == "Equipments.vol") << archive;
        EXPECT_EQ(project.assemblies.empty(), std::string(archive) == "Assemblies.vol") << archive;
        WriteFile(damaged, std::string(good.begin(), good.end()));
    }
}

TEST_F(LibraryArchivesTest, ARebuildThatCannotWriteIsReportedAndTheRunGoesOnWithWhatItHad)
{
    BuildIntoInstallation();
    ClearSharedData();
    // The user folder cannot be made: a file stands where it should be.
    WriteFile(m_user / "Settings", "not a folder");
    PublishedProjectMaps project;
    LoadSharedData();
    const Bytes symbols = SymbolMapBytes();

    RecordingPrompt prompts;
    BuildLibraryArchives();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts().front().find("Settings"), std::string::npos) << prompts.Texts().front();
    EXPECT_EQ(SymbolMapBytes(), symbols);
    EXPECT_EQ(PartsCatalogMap.count("P-100"), 1u);
}

// Rules that are there but do not load would otherwise become archives without a rule: the
// rebuild names the file and the cause, fails, and leaves the archives it would have replaced.
TEST_F(LibraryArchivesTest, SymbolRulesThatDoNotLoadStopTheRebuildAndKeepTheArchives)
{
    BuildIntoInstallation();
    const fs::path settings = m_install / "Settings";
    std::map<std::string, Bytes> before;
    for (const auto& entry : fs::directory_iterator(settings))
        if (entry.path().extension() == ".vol")
            before[entry.path().filename().string()] = FileBytes(entry.path());
    ASSERT_EQ(before.count("SymbolRules-FRE.vol"), 1u);
    const fs::path rules = settings / "SymbolRules.xml";
    const std::string good = ReadWholeFile(rules);
    const std::string broken[] = {good.substr(0, good.size() / 2) + "\xc3(" + good.substr(good.size() / 2),
                                  good.substr(0, good.size() / 2)};
    for (const std::string& text : broken) {
        WriteFile(rules, text);
        PublishedProjectMaps project;
        try {
            WriteLibraryArchives(m_install, settings);
            ADD_FAILURE() << "the rebuild took refused rules";
        } catch (const FileException& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("Le regole dei simboli \"" + rules.string() + "\" non sono state lette"))
                << message;
            EXPECT_NE(message.find("Dettaglio: "), std::string::npos) << message;
        }
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(FileBytes(settings / name), bytes) << name;
    }

    // The rebuild command says so once, and the run goes on with the archives there were.
    ClearSharedData();
    MakeWritable(m_install);
    fs::copy(settings, m_user / "Settings", fs::copy_options::recursive);
    PublishedProjectMaps project;
    RecordingPrompt prompts;
    BuildLibraryArchives();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(FirstText(prompts).starts_with("Le regole dei simboli")) << FirstText(prompts);
    EXPECT_EQ(FileBytes(m_user / "Settings" / "SymbolRules.vol"), before.at("SymbolRules.vol"));
    EXPECT_NE(SymbolRules.FindDevice("CircuitBreaker"), nullptr);
}

TEST_F(LibraryArchivesTest, TheRebuildCommandWritesToTheUserFolderAndTheRunGoesOnAsAfterAStart)
{
    MakeReadOnly(m_install);
    const std::set<std::string> installed = FilesOf(m_install);
    PublishedProjectMaps project;
    LoadSharedData();
    FavoritePartnumbers = {"P-100", "P-200"};

    RecordingPrompt prompts;
    BuildLibraryArchives();

    EXPECT_EQ(FilesOf(m_install), installed);
    EXPECT_TRUE(fs::exists(m_user / "Settings/Symbols.vol"));
    EXPECT_TRUE(fs::exists(m_user / "Settings/Assemblies-USA.vol"));
    // The one drawing of the sources that does not read is told, and the rebuild not called complete.
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(FirstText(prompts).starts_with("La ricostruzione delle librerie non è completa")) << FirstText(prompts);
    EXPECT_NE(FirstText(prompts).find("broken.xml\" è stato lasciato fuori"), std::string::npos) << FirstText(prompts);

    // Shared data as a start reads it: the base rules, the catalog of the Databases folder and the
    // favourites of the run.
    EXPECT_EQ(SymbolMap.size(), 2u);
    CVoSldSymbolDevice* breaker = SymbolRules.FindDevice("CircuitBreaker");
    ASSERT_NE(breaker, nullptr);
    EXPECT_EQ(breaker->FindDecorationSwitch("ResidualCurrentProtection")->FindCase("RCBO")->GetTag(), "breaker");
    EXPECT_EQ(PropertyGridDefines.size(), 2u);
    EXPECT_EQ(PartsCatalogMap.count("P-100"), 1u);
    EXPECT_EQ(PartsCatalogMap.count("#1"), 0u);
    EXPECT_EQ(FavoritePartnumbers, (std::vector<std::string>{"P-100", "P-200"}));
    // The project's maps were the workspace of the generics and are left empty for its reset.
    EXPECT_TRUE(project.parts.empty());
    EXPECT_TRUE(project.assemblies.empty());

    // A new project merges the rebuilt generics from the user folder.
    MergeLibraries();
    EXPECT_EQ(project.parts.count("#1"), 1u);
}

// Thirty drawings with an element the program does not know, one that is not well-formed, one
// without any element and property-grid rules that do not load: one message, which says the
// rebuild is not complete and names every file with what was wrong with it; the archives hold
// what did read.
TEST_F(LibraryArchivesTest, SourcesNotTakenWholeAreToldInOneMessageNamingEveryFile)
{
    const fs::path symbols = m_install / "Symbols" / "InstallationDrawings";
    for (int i = 0; i < 30; ++i)
        WriteFile(symbols / ("Strano" + std::to_string(100 + i) + ".xml"),
                  "<Symbol><Wibble/><Line><Start>0,0</Start><End>1,0</End></Line><Wibble/></Symbol>");
    WriteFile(symbols / "Vuoto.xml", "");
    WriteFile(m_install / "Settings" / "PropertyGridRules.xml", "<Rules><DeviceName>x</Rules>");

    const std::vector<LibrarySourceProblem> problems = [&] {
        PublishedProjectMaps project;
        RecordingPrompt prompts;
        std::vector<LibrarySourceProblem> found = WriteLibraryArchives(m_install, m_install / "Settings");
        EXPECT_TRUE(prompts.Empty()) << FirstText(prompts);
        return found;
    }();
    std::map<std::string, LibrarySourceProblem> byName;
    for (const LibrarySourceProblem& problem : problems)
        byName[problem.file.filename().string()] = problem;
    ASSERT_EQ(problems.size(), 33u);
    ASSERT_EQ(byName.size(), 33u);
    for (int i = 0; i < 30; ++i) {
        const LibrarySourceProblem& problem = byName["Strano" + std::to_string(100 + i) + ".xml"];
        EXPECT_FALSE(problem.leftOut);
        EXPECT_EQ(problem.problem, "Wibble (2)");
    }
    EXPECT_TRUE(byName["broken.xml"].leftOut);
    EXPECT_EQ(byName["broken.xml"].problem.find("un tag di chiusura non corrisponde al tag aperto (riga "), 0u)
        << byName["broken.xml"].problem;
    EXPECT_TRUE(byName["Vuoto.xml"].leftOut);
    EXPECT_EQ(byName["Vuoto.xml"].problem, LoadResString(IDS_XML_NO_DOCUMENT_ELEMENT));
    EXPECT_TRUE(byName["PropertyGridRules.xml"].leftOut);
    // The drawings with unknown elements are in the archive with what they hold.
    SymbolCollectionMap written;
    Archive ar(m_install / "Settings/Symbols.vol", Archive::Mode::Load);
    ar.SerializeObjectMap(written);
    ASSERT_EQ(written.count("strano100"), 1u);
    EXPECT_EQ(written["strano129"]->GetCount(), 1u);
    EXPECT_EQ(written.count("vuoto"), 0u);

    // The rebuild command shows it as one message with every file.
    ClearSharedData();
    PublishedProjectMaps project;
    RecordingPrompt prompts;
    BuildLibraryArchives();
    ASSERT_EQ(prompts.Count(), 1u);
    const std::string text = FirstText(prompts);
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(text.starts_with(LoadResString(IDS_LIBRARY_REBUILD_INCOMPLETE) + "\n")) << text;
    for (const auto& [name, problem] : byName)
        EXPECT_NE(text.find(problem.file.string()), std::string::npos) << name;
    EXPECT_NE(text.find(QuotedPath(symbols / "Strano117.xml") + " è stato letto senza i suoi elementi sconosciuti: "
                                                                "Wibble (2)."),
              std::string::npos)
        << text;
}

// A long list is bounded, saying how many more files there are.
TEST(LibraryRebuildReportTest, NamesTheFirstHundredFilesAndCountsTheRest)
{
    std::vector<LibrarySourceProblem> problems;
    for (int i = 0; i < 130; ++i)
        problems.push_back({"/s/F" + std::to_string(i) + ".xml", i % 2 == 0, "x"});
    const std::string text = LibraryRebuildReport(problems);
    EXPECT_NE(text.find("/s/F99.xml"), std::string::npos);
    EXPECT_EQ(text.find("/s/F100.xml"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n" + LoadResString(IDS_LIBRARY_FILES_MORE, {"30"}))) << text;
}

TEST_F(LibraryArchivesTest, TheDefinesAreThePropertyChildrenInFileOrder)
{
    PropertyGridDefines = {"Kept"};
    EXPECT_TRUE(LoadPropertyGridDefines(m_install / "Settings/PropertyGridDefines.xml"));
    EXPECT_EQ(PropertyGridDefines, (CStringArray{"Kept", "DeviceName", "RatedCurrent"}));

    // A file that does not load changes nothing and shows nothing.
    RecordingPrompt prompts;
    EXPECT_FALSE(LoadPropertyGridDefines(m_install / "Settings/Missing.xml"));
    EXPECT_FALSE(LoadPropertyGridRules(m_install / "Symbols/InstallationDrawings/broken.xml"));
    EXPECT_EQ(PropertyGridDefines.size(), 3u);
    EXPECT_TRUE(PropertyGridRules.empty());
    EXPECT_TRUE(prompts.Empty());
}

// The bundled installation folder as a start reads it, with a user folder of the test's own;
// the start must show no message.
class BundledLibraryTest : public ::testing::Test {
protected:
    BundledLibraryTest()
        : m_user(fs::path(PLANTORA_TEST_OUTPUT) / "library" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          m_userHome("PLANTORA_USER_HOME", m_user.c_str()),
          m_folder(ApplicationFolder, std::string(PLANTORA_DATA) + "/")
    {
        RegisterModelClasses();
        fs::remove_all(m_user);
        RecordingPrompt prompts;
        LoadSharedData();
        EXPECT_TRUE(prompts.Empty()) << FirstText(prompts);
    }
    ~BundledLibraryTest() override { ClearSharedData(); }

    fs::path m_user;
    ScopedEnvironment m_userHome;
    ScopedOverride<std::string> m_folder;
};

// The bundled catalog against the bundled library: every image a record names is a symbol
// file, and every panel device's kind has symbol rules.
TEST_F(BundledLibraryTest, EveryCatalogRecordNamesABundledSymbolAndEveryPanelDeviceKindHasRules)
{
    ASSERT_FALSE(PartsCatalogMap.empty());

    std::set<std::string> missingImages;
    std::set<std::string> missingRules;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        // A drawing named with its file's extension is found without it, as the cabinet pages
        // look it up.
        std::string image = MakeLower(record->GetImage());
        if (image.ends_with(".dwg"))
            image.resize(image.size() - 4);
        if (!image.empty() && SymbolMap.count(image) == 0)
            missingImages.insert(record->GetImage());
        if (record->IsPanelDevice() && SymbolRules.FindDevice(record->GetProperty("DeviceType")) == nullptr)
            missingRules.insert(record->GetProperty("DeviceType"));
    }
    EXPECT_EQ(missingImages, std::set<std::string>{});
    EXPECT_EQ(missingRules, std::set<std::string>{});
}

TEST_F(BundledLibraryTest, TheBundledArchivesHoldWhatTheRulesAndProjectsNeed)
{
    // Every symbol file is in the map, and every symbol the rules name is one of them.
    std::size_t files = 0;
    for (const char* folderName : {"CircuitDiagrams", "InstallationDrawings", "CabinetDrawings"})
        files += ListXmlFiles(fs::path(PLANTORA_DATA) / "Symbols" / folderName).size();
    EXPECT_EQ(SymbolMap.size(), files);
    for (int type = DEVTYPE_CIRCUIT_BREAKER; type <= DEVTYPE_AUXILIARY_CONTACT; ++type) {
        const std::string name = DeviceTypeToName(static_cast<DeviceType>(type));
        const CVoSldSymbolDevice* device = SymbolRules.FindDevice(name);
        ASSERT_NE(device, nullptr) << name;
        EXPECT_EQ(SymbolMap.count(MakeLower(device->GetBaseTag())), 1u) << name << " " << device->GetBaseTag();
    }
    EXPECT_EQ(PropertyGridDefines.size(), 8u);
    for (const std::string& define : PropertyGridDefines)
        EXPECT_EQ(PropertyGridRules.count(define), 1u) << define;

    // A project receives the generics every creating operation needs.
    PublishedProjectMaps project;
    RecordingPrompt prompts;
    MergeLibraries();
    EXPECT_TRUE(prompts.Empty()) << FirstText(prompts);
    for (const auto& [type, transparent] :
         std::vector<std::pair<DeviceType, bool>>{{DEVTYPE_PANEL, false},
                                                  {DEVTYPE_CABLE, false},
                                                  {DEVTYPE_CABLE, true},
                                                  {DEVTYPE_CHANNEL_HORIZONTAL, false},
                                                  {DEVTYPE_ROOM, false},
                                                  {DEVTYPE_GRAPHIC, false},
                                                  {DEVTYPE_CATEGORY, false},
                                                  {DEVTYPE_OUTPUT, false},
                                                  {DEVTYPE_END_TERMINAL, false},
                                                  {DEVTYPE_CIRCUIT_BREAKER, false},
                                                  {DEVTYPE_SWITCH_DISCONNECTOR, false}})
        EXPECT_NE(CVoAssembly::FindGenericAssembly(type, transparent), -1) << type << " " << transparent;
    for (const char* partnumber : {"#10000001", "#10000002", "#10000030"})
        EXPECT_EQ(project.parts.count(partnumber), 1u) << partnumber;
}

}  // namespace
