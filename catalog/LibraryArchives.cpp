#include "catalog/LibraryArchives.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "catalog/PartsCatalog.h"
#include "drawing/DataCollection.h"
#include "drawing/ProgramData.h"
#include "drawing/XmlHelpers.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/FileException.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kSymbolFolders = {"Symbols\\CircuitDiagrams", "Symbols\\InstallationDrawings",
                                                       "Symbols\\CabinetDrawings"};

fs::path ArchiveToRead(const std::string& name) { return ResolveReadPath(ApplicationFolder, "Settings\\" + name); }

// Reads one archive when it exists. A damaged or unreadable one is reported with its file name
// and cause and read as nothing (the reader leaves its target as it was), so that start-up goes on
// and the rebuild command can repair it.
template <class Read>
bool ReadArchive(const std::string& name, Read read)
{
    const fs::path path = ArchiveToRead(name);
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return false;
    try {
        Archive ar(path, Archive::Mode::Load);
        read(ar);
        return true;
    } catch (const std::runtime_error& e) {
        MessageBox(WithDetail(LoadResString(IDS_ERR_LIBRARY_ARCHIVE_UNREADABLE, {QuotedPath(path)}), e.what()),
                   PromptButtons::Ok, PromptIcon::Error);
    }
    return false;
}

// Replaced only once it is whole, so that a rebuild that fails half-way leaves the archive of
// the last rebuild rather than a broken one.
template <class Write>
void WriteArchive(const fs::path& folder, const std::string& name, Write write)
{
    std::vector<std::uint8_t> bytes;
    Archive ar(bytes, Archive::Mode::Store);
    write(ar);
    ar.Close();
    try {
        WriteFileAtomically(folder / name, bytes);
    } catch (const FileException& e) {
        throw FileException(
            folder / name, e.GetError(),
            WithDetail(LoadResString(IDS_ERR_LIBRARY_ARCHIVE_NOT_WRITTEN, {QuotedPath(folder / name)}), e.what()));
    }
}

// A settings file that does not load leaves its container as it was, without a message; its
// result says why.
template <class Read>
XmlLoadResult ReadSettingsFile(const fs::path& path, Read read)
{
    XmlDocument document;
    const XmlLoadResult result = LoadXmlElementFile(document, path);
    if (result)
        read(document.GetDocumentElement());
    return result;
}

XmlLoadResult LoadPropertyGridRulesFile(const fs::path& path)
{
    return ReadSettingsFile(path, [](const XmlNode& root) { ReadXmlChildTexts(root, PropertyGridRules); });
}

// A source that is there and does not load is left out of its archive, which the user is told.
void NoteLeftOut(const fs::path& path, const XmlLoadResult& result, std::vector<LibrarySourceProblem>& problems)
{
    std::error_code error;
    if (!result && fs::exists(path, error))
        problems.push_back({path, true, XmlLoadFailureText(result)});
}

void ClearSharedContainers()
{
    SymbolMap.clear();
    PropertyGridRules.clear();
    PropertyGridDefines.clear();
    SymbolRules.RemoveAll();
}

std::string DatabasesFolder() { return ApplicationFolder + "/Databases"; }

void ReadSymbolFiles(const fs::path& sourceFolder, std::vector<LibrarySourceProblem>& problems)
{
    for (const char* folder : kSymbolFolders) {
        for (const fs::path& file : ListXmlFiles(ResolvePath(sourceFolder, folder))) {
            auto symbol = std::make_unique<CVoDataCollection>();
            std::string unknown;
            const XmlLoadResult loaded = symbol->LoadXmlReporting(file, unknown);
            if (!loaded) {
                problems.push_back({file, true, XmlLoadFailureText(loaded)});
                continue;
            }
            if (!unknown.empty())
                problems.push_back({file, false, unknown});
            const std::string name = file.filename().string();
            SymbolMap.insert_or_assign(MakeLower(name.substr(0, name.size() - 4)), std::move(symbol));
        }
    }
}

// The generic part records of one language's workbook, with the assemblies they make, into the
// live project's maps, which are written and emptied afterwards.
void WriteGenericArchives(const fs::path& sourceFolder, const fs::path& settingsFolder, std::string_view suffix)
{
    PartRecordMap& records = *ProjectPartRecords;
    AssemblyMap& assemblies = *ProjectAssemblies;
    ClearPartsCatalog();
    LoadCatalogWorkbook(ResolvePath(sourceFolder, "Assemblies\\Generics" + std::string(suffix) + ".xml").string());
    for (const auto& [key, record] : PartsCatalogMap)
        records.insert_or_assign(key, record->Clone());
    for (const auto& [key, record] : records) {
        if (record->IsPanelDevice() && record->IsGenericPart()) {
            record->SetProperty(Key::Width, "36.00");
            record->SetProperty(Key::Height, "90.00");
            record->SetProperty(Key::InnerHeight, "45.00");
            record->SetProperty(Key::InnerOffsetY, "45.00");
            record->SetProperty(Key::FrontPlateType, "DIN");
            record->SetProperty(Key::ImplementationType, "I9");
        }
        const std::string partnumber = record->GetPartnumber();
        if (partnumber.empty())
            continue;
        auto assembly = std::make_unique<CVoAssembly>();
        assembly->SetMainPartnumber(partnumber);
        int id = -1;
        CVoAssembly::Register(std::move(assembly), id);
    }
    WriteArchive(settingsFolder, "Equipments" + std::string(suffix) + ".vol",
                 [&](Archive& ar) { ar.SerializeObjectMap(records); });
    WriteArchive(settingsFolder, "Assemblies" + std::string(suffix) + ".vol",
                 [&](Archive& ar) { ar.SerializeObjectMap(assemblies); });
    records.clear();
    assemblies.clear();
}

}  // namespace

void LoadSharedData()
{
    if (!ReadArchive("Symbols.vol", [](Archive& ar) { ar.SerializeObjectMap(SymbolMap); }))
        SymbolMap.clear();
    if (!ReadArchive("SymbolRules.vol", [](Archive& ar) { SymbolRules.Serialize(ar); }))
        SymbolRules.RemoveAll();
    if (!ReadArchive("PropertyGridRules.vol", [](Archive& ar) { ar >> PropertyGridRules; }))
        PropertyGridRules.clear();
    if (!ReadArchive("PropertyGridDefines.vol", [](Archive& ar) { ar >> PropertyGridDefines; }))
        PropertyGridDefines.clear();
    LoadPartsCatalog(DatabasesFolder());
}

void ReleaseSharedData()
{
    ClearSharedContainers();
    SavePartsCatalogSettings(DatabasesFolder());
    ClearPartsCatalog();
}

void ClearSharedData()
{
    ClearSharedContainers();
    ClearPartsCatalog();
}

void MergeLibraries()
{
    if (ProjectPartRecords == nullptr || ProjectAssemblies == nullptr)
        return;
    PartRecordMap records;
    if (ReadArchive("Equipments.vol", [&](Archive& ar) { ar.SerializeObjectMap(records); })) {
        for (const auto& [key, record] : records)
            ProjectPartRecords->insert_or_assign(record->GetPartnumber(), record->Clone());
    }
    AssemblyMap assemblies;
    if (ReadArchive("Assemblies.vol", [&](Archive& ar) { ar.SerializeObjectMap(assemblies); })) {
        for (const auto& [key, assembly] : assemblies) {
            int id = -1;
            CVoAssembly::Register(assembly->Clone(), id);
        }
    }
}

std::vector<LibrarySourceProblem> WriteLibraryArchives(const fs::path& sourceFolder, const fs::path& settingsFolder)
{
    std::vector<LibrarySourceProblem> problems;
    ClearSharedContainers();
    ReadSymbolFiles(sourceFolder, problems);
    const fs::path gridRules = ResolvePath(sourceFolder, "Settings\\PropertyGridRules.xml");
    NoteLeftOut(gridRules, LoadPropertyGridRulesFile(gridRules), problems);
    const fs::path gridDefines = ResolvePath(sourceFolder, "Settings\\PropertyGridDefines.xml");
    NoteLeftOut(gridDefines, ReadSettingsFile(gridDefines, ReadPropertyGridDefines), problems);
    // Rules that are there and do not load would be written as no rules at all, losing every
    // rule; the rebuild stops before it writes anything, so the archives of the last one stand.
    const fs::path rulesPath = ResolvePath(sourceFolder, "Settings\\SymbolRules.xml");
    const XmlLoadResult rules = SymbolRules.LoadXmlFile(rulesPath);
    std::error_code error;
    if (!rules && fs::exists(rulesPath, error))
        throw FileException(rulesPath, 0,
                            Format(LoadResString(IDS_SYMBOL_RULES_REFUSED).c_str(), rulesPath.string().c_str(),
                                   XmlLoadFailureText(rules).c_str()));

    fs::create_directories(settingsFolder, error);
    if (error)
        throw FileException(settingsFolder, error.value(),
                            WithDetail(LoadResString(IDS_ERR_SETTINGS_FOLDER_NOT_CREATED, {QuotedPath(settingsFolder)}),
                                       error.message()));
    WriteArchive(settingsFolder, "Symbols.vol", [](Archive& ar) { ar.SerializeObjectMap(SymbolMap); });
    WriteArchive(settingsFolder, "SymbolRules.vol", [](Archive& ar) { SymbolRules.Serialize(ar); });
    SymbolRules.ApplyItaVariant();
    WriteArchive(settingsFolder, "SymbolRules-ITA.vol", [](Archive& ar) { SymbolRules.Serialize(ar); });
    SymbolRules.ApplyFreVariant();
    WriteArchive(settingsFolder, "SymbolRules-FRE.vol", [](Archive& ar) { SymbolRules.Serialize(ar); });
    WriteArchive(settingsFolder, "PropertyGridRules.vol", [](Archive& ar) { ar << PropertyGridRules; });
    WriteArchive(settingsFolder, "PropertyGridDefines.vol", [](Archive& ar) { ar << PropertyGridDefines; });

    if (ProjectPartRecords != nullptr && ProjectAssemblies != nullptr) {
        for (const std::string_view suffix : LibrarySuffixes)
            WriteGenericArchives(sourceFolder, settingsFolder, suffix);
    }
    return problems;
}

std::string LibraryRebuildReport(const std::vector<LibrarySourceProblem>& problems)
{
    // Bounded, so that a folder of thousands of broken files still gives a message one can read.
    constexpr std::size_t kListed = 100;
    std::string text = LoadResString(IDS_LIBRARY_REBUILD_INCOMPLETE);
    for (std::size_t i = 0; i < problems.size() && i < kListed; ++i) {
        const LibrarySourceProblem& problem = problems[i];
        text += "\n" + LoadResString(problem.leftOut ? IDS_LIBRARY_FILE_LEFT_OUT : IDS_LIBRARY_FILE_UNKNOWN_TAGS,
                                     {QuotedPath(problem.file), problem.problem});
    }
    if (problems.size() > kListed)
        text += "\n" + LoadResString(IDS_LIBRARY_FILES_MORE, {std::to_string(problems.size() - kListed)});
    return text;
}

void BuildLibraryArchives()
{
    ReleaseSharedData();
    try {
        const std::vector<LibrarySourceProblem> problems =
            WriteLibraryArchives(ApplicationFolder, UserDataFolder() / "Settings");
        if (!problems.empty())
            MessageBox(LibraryRebuildReport(problems), PromptButtons::Ok, PromptIcon::Warning);
    } catch (const FileException& e) {
        // The archives written before the failure stand; the run goes on with what loads. The
        // rebuild's file errors already say what failed in the user's words.
        MessageBox(e.what(), PromptButtons::Ok, PromptIcon::Error);
    } catch (const std::runtime_error& e) {
        MessageBox(WithDetail(LoadResString(IDS_ERR_LIBRARY_NOT_REBUILT), e.what()), PromptButtons::Ok,
                   PromptIcon::Error);
    }
    // The rebuild leaves the last symbol-rule variant and the last generics in the containers;
    // the run goes on with what a start reads. The catalog's favourites and filters were written
    // by the release above and come back with the catalog.
    ClearSharedData();
    if (ProjectPartRecords != nullptr)
        ProjectPartRecords->clear();
    if (ProjectAssemblies != nullptr)
        ProjectAssemblies->clear();
    LoadSharedData();
}

bool LoadPropertyGridRules(const fs::path& path) { return LoadPropertyGridRulesFile(path).ok; }

bool LoadPropertyGridDefines(const fs::path& path) { return ReadSettingsFile(path, ReadPropertyGridDefines).ok; }

void ReadPropertyGridDefines(const XmlNode& root)
{
    for (const XmlNode child : root.Children()) {
        if (child.GetNodeName() == "Property")
            PropertyGridDefines.push_back(child.GetText());
    }
}
