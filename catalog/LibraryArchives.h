#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class XmlNode;

// The data loaded once per run and shared by every project (symbol drawings, symbol rules,
// property-grid rules and defines, the parts catalog), and the library archives of the Settings
// folder it is kept in. The project's members of the same names forward here.
//
// Archives are read from the user folder (UserDataFolder) when it holds them, else from the
// installation folder (ApplicationFolder); the rebuild writes them to the user folder, since the
// installation folder may be read-only.

// The language suffixes of the generic part archives, in the order they are built.
inline constexpr std::array<std::string_view, 9> LibrarySuffixes = {"",     "-FRE", "-ITA", "-ESN", "-GER",
                                                                    "-DAN", "-NDL", "-PLK", "-USA"};

// At start: the four shared archives that exist, each into its container, then the parts
// catalog of the Databases folder. A damaged archive is reported with its file name and cause,
// and its container stays empty.
void LoadSharedData();

// At program end: empties the shared containers and the parts catalog, after writing the
// catalog's favourites and filter settings.
void ReleaseSharedData();

// Empties the shared containers and the parts catalog without writing anything back.
void ClearSharedData();

// Merges the generic part records and assemblies of Equipments.vol and Assemblies.vol into the
// live project's published maps; the library's record replaces the project's copy of it.
// Nothing happens without a live project.
void MergeLibraries();

// The rebuild command: every archive written anew from the installation folder's sources into
// the user folder's Settings, then the shared data and the parts catalog loaded again, so that
// the run goes on as after a fresh start. Sources not taken whole are told in one message. The live project's part
// records and assemblies are used while the generics are built and are empty afterwards; the project resets itself.
void BuildLibraryArchives();

// A source file the rebuild did not take whole: left out of the archives, or read without some
// of its elements; what was wrong with it in the user's words.
struct LibrarySourceProblem {
    std::filesystem::path file;
    bool leftOut = false;
    std::string problem;
};

// The one message of a rebuild that did not take every source whole: it says the rebuild is not
// complete and names every file (the first few dozen of a long list) with what was wrong with it.
std::string LibraryRebuildReport(const std::vector<LibrarySourceProblem>& problems);

// Writes every archive built from the sources under sourceFolder into settingsFolder, which is
// created when missing, and gives the sources it did not take whole, showing nothing of them. The shared containers are
// left as built: the symbol files, the rules in their last variant, the rules and defines of the XML files, the last
// generics in the catalog. Throws FileException and ArchiveException when an archive cannot be written, and
// FileException before anything is written when the symbol rules file is there but does not load.
std::vector<LibrarySourceProblem> WriteLibraryArchives(const std::filesystem::path& sourceFolder,
                                                       const std::filesystem::path& settingsFolder);

// Adds the texts of the root element's children, by node name, to PropertyGridRules. False when
// the file does not load, leaving the rules as they were.
bool LoadPropertyGridRules(const std::filesystem::path& path);
// Appends the "Property" children's texts of the root element to PropertyGridDefines. False when
// the file does not load, leaving the defines as they were.
bool LoadPropertyGridDefines(const std::filesystem::path& path);
// The walk of LoadPropertyGridDefines over the children of the root element.
void ReadPropertyGridDefines(const XmlNode& root);
