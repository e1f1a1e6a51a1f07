#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = PLANTORA_SOURCE;

// The program's folders from the ground up: each includes only itself and the folders before it,
// so that no include runs upward and the folders cannot include each other in a circle. The
// string table is generated data every folder above the ground may name.
const std::vector<std::string> kLayers = {"platform", "resources", "drawing", "model", "catalog", "engineering",
                                          "pages",    "editing",   "output",  "ui",    "app"};

// The folders whose includes the rules govern, and what each may include. A quoted include
// names its folder first; the folders of the program are the only ones it may name, so that a
// relative include cannot step round the rules. <wx/...> headers belong to ui/, app/ and the
// GUI tests alone.
struct FolderRule {
    std::string folder;
    std::set<std::string> allowed;
    bool bWindows = false;
};

// The folder and every folder before it in kLayers.
std::set<std::string> UpTo(const std::string& layer)
{
    std::set<std::string> allowed;
    for (const std::string& folder : kLayers) {
        allowed.insert(folder);
        if (folder == layer)
            break;
    }
    return allowed;
}

std::set<std::string> With(std::set<std::string> allowed, const std::string& extra)
{
    allowed.insert(extra);
    return allowed;
}

const std::string kMinimalFrameSource = "bench/MinimalFrame.cpp";
const std::string kTabSwitchTimerSource = "bench/TabSwitchTimer.cpp";

std::vector<FolderRule> Rules()
{
    std::vector<FolderRule> rules;
    for (const std::string& folder : kLayers)
        rules.push_back({folder, UpTo(folder), folder == "ui" || folder == "app"});
    // The tests of a folder see that folder and what lies below it, and the shared test helpers.
    for (const std::string& folder : kLayers)
        if (folder != "app" && folder != "resources")
            rules.push_back({"tests/" + folder, With(UpTo(folder), "support"), folder == "ui"});
    // The generic helpers serve the tests of every core folder.
    rules.push_back({"tests/support", With(UpTo("output"), "support")});
    // The hostile-input tests are built on the platform alone, or on the whole core.
    rules.push_back({"tests/asan", With(UpTo("platform"), "support")});
    rules.push_back({"tests/asan-core", With(UpTo("output"), "support")});
    // Benchmarks time the core and share their own helpers, and build their inputs with the
    // tests' builders so that both measure and check the same data; what needs the windows they
    // start as a program of its own.
    rules.push_back({"bench", With(With(UpTo("output"), "bench"), "support")});
    rules.push_back({"fuzz", With(With(UpTo("output"), "fuzz"), "support")});
    // The named exception: the start-up benchmark's baseline is a wxWidgets program that shows
    // one frame, so it cannot do without the toolkit's headers; of the program it shares only the
    // start options by which both are timed.
    rules.push_back({kMinimalFrameSource, {"platform"}, true});
    // The second: the tab switch, the tree fill and the symbols bar are timed on the program's
    // own windows, inside a program that their benchmarks start, so that the benchmarks
    // themselves need no toolkit header; as the benchmarks do, it takes its baselines from the
    // tests' helpers (the recording tree).
    rules.push_back({kTabSwitchTimerSource, With(UpTo("ui"), "support"), true});
    return rules;
}

// What is wrong with one include of a file under the rule, or nothing.
std::optional<std::string> CheckInclude(const FolderRule& rule, char opener, const std::string& target)
{
    if (opener == '<')
        return target.starts_with("wx/") && !rule.bWindows
                   ? std::optional<std::string>("a wxWidgets header outside ui/")
                   : std::nullopt;
    const std::size_t slash = target.find('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash);
    if (rule.allowed.contains(folder) && target.find("..") == std::string::npos)
        return std::nullopt;
    return rule.folder + "/ may not include it";
}

struct Violation {
    std::string where;
    std::string what;
};

std::vector<Violation> CheckFile(const FolderRule& rule, const fs::path& file)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> violations;
    std::ifstream in(file);
    std::string line;
    for (int nLine = 1; std::getline(in, line); ++nLine) {
        std::smatch match;
        if (!std::regex_search(line, match, kInclude))
            continue;
        if (auto why = CheckInclude(rule, match[1].str()[0], match[2].str()))
            violations.push_back(
                {fs::relative(file, kSource).string() + ":" + std::to_string(nLine), match[0].str() + ": " + *why});
    }
    return violations;
}

bool IsSource(const fs::path& file)
{
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".in";
}

TEST(LayersTest, RulesTellUpwardIncludesFromAllowedOnes)
{
    const std::vector<FolderRule> rules = Rules();
    auto rule = [&](const std::string& folder) {
        for (const FolderRule& r : rules)
            if (r.folder == folder)
                return r;
        ADD_FAILURE() << folder;
        return rules.front();
    };
    const struct {
        const char* folder;
        char opener;
        const char* target;
        bool bAllowed;
    } cases[] = {
        {"platform", '"', "platform/Types.h", true},
        {"platform", '"', "platform/Version.h", true},
        {"platform", '"', "drawing/Geometry.h", false},
        {"platform", '"', "resources/StringTable.h", false},
        {"platform", '"', "Types.h", false},
        {"platform", '"', "platform/../drawing/Geometry.h", false},
        {"platform", '<', "cairo.h", true},
        {"drawing", '"', "resources/StringTable.h", true},
        {"drawing", '"', "model/Component.h", false},
        {"resources", '"', "drawing/Paper.h", false},
        {"model", '"', "model/SldSymbolRules.h", true},
        {"model", '"', "catalog/PartsCatalog.h", false},
        {"model", '"', "engineering/PowerLoss.h", false},
        {"catalog", '"', "model/Equipment.h", true},
        {"engineering", '"', "model/Component.h", true},
        {"engineering", '"', "pages/Anything.h", false},
        {"pages", '"', "engineering/PowerLoss.h", true},
        {"pages", '"', "editing/Document.h", false},
        {"editing", '"', "output/ExampleProject.h", false},
        {"output", '"', "editing/Document.h", true},
        {"output", '"', "ui/App.h", false},
        {"model", '<', "wx/string.h", false},
        {"ui", '<', "wx/frame.h", true},
        {"ui", '"', "app/Anything.h", false},
        {"bench", '<', "wx/wx.h", false},
        {"bench/MinimalFrame.cpp", '<', "wx/frame.h", true},
        {"bench/MinimalFrame.cpp", '"', "platform/StartOptions.h", true},
        {"bench/MinimalFrame.cpp", '"', "ui/App.h", false},
        {"bench/MinimalFrame.cpp", '"', "model/Project.h", false},
        {"bench/TabSwitchTimer.cpp", '<', "wx/app.h", true},
        {"bench/TabSwitchTimer.cpp", '"', "ui/MainFrame.h", true},
        {"bench/TabSwitchTimer.cpp", '"', "app/Anything.h", false},
        {"bench/TabSwitchTimer.cpp", '"', "support/RecordingTree.h", true},
        {"bench", '"', "bench/BenchAssemblies.h", true},
        {"bench", '"', "support/ContactorSymbol.h", true},
        {"bench", '"', "ui/MainFrame.h", false},
        {"tests/platform", '"', "support/RecordingPrompt.h", true},
        {"tests/platform", '"', "drawing/Paper.h", false},
        {"tests/drawing", '"', "model/ModelClasses.h", false},
        {"tests/model", '"', "pages/Anything.h", false},
        {"tests/pages", '"', "model/ModelClasses.h", true},
        {"tests/drawing", '"', "ui/PropertyGridAdapter.h", false},
        {"tests/ui", '<', "wx/frame.h", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!CheckInclude(rule(c.folder), c.opener, c.target).has_value(), c.bAllowed)
            << c.folder << " -> " << c.target;
}

TEST(LayersTest, EveryIncludeKeepsToItsLayer)
{
    std::size_t nFiles = 0;
    std::vector<Violation> violations;
    const std::vector<FolderRule> rules = Rules();
    std::set<fs::path> filesWithOwnRule;
    for (const FolderRule& rule : rules)
        if (fs::is_regular_file(kSource / rule.folder))
            filesWithOwnRule.insert(kSource / rule.folder);
    for (const FolderRule& rule : rules) {
        const fs::path folder = kSource / rule.folder;
        if (fs::is_regular_file(folder)) {
            ++nFiles;
            for (Violation& v : CheckFile(rule, folder))
                violations.push_back(std::move(v));
            continue;
        }
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()) || filesWithOwnRule.contains(entry.path()))
                continue;
            ++nFiles;
            for (Violation& v : CheckFile(rule, entry.path()))
                violations.push_back(std::move(v));
        }
    }
    // The walk must have found the tree, or it proves nothing.
    EXPECT_GT(nFiles, 100u) << kSource;
    for (const Violation& v : violations)
        ADD_FAILURE() << v.where << ": " << v.what;
}

// Program-wide state is declared in a folder's ProgramData.h, where it is listed with who writes
// it, or kept behind an installed platform interface. A constant table may be declared anywhere.
// The named exceptions are static members that the model's own description keeps with a class.
const std::set<std::string> kStaticMembersKeptWithTheirClass = {
    // The folder of the metafiles' files, read by the primitive that loads them.
    "drawing/DataMetaFile.h:MetaFileFolder",
};

std::optional<std::string> CheckStateDeclaration(const std::string& file, const std::string& line)
{
    static const std::regex kExtern(R"(^\s*extern\s+(?!"C")(?!const\b)(?!constexpr\b))");
    static const std::regex kStaticMember(
        R"(^\s+(?:inline\s+)?static\s+(?!const\b)(?!constexpr\b)[^(]*\b(\w+)\s*(?:=[^;]*)?;)");
    if (std::filesystem::path(file).filename() == "ProgramData.h")
        return std::nullopt;
    if (std::regex_search(line, kExtern))
        return std::string("program-wide state outside a ProgramData.h");
    std::smatch match;
    if (file.ends_with(".h") && std::regex_search(line, match, kStaticMember) &&
        !kStaticMembersKeptWithTheirClass.contains(file + ":" + match[1].str()))
        return std::string("a static data member: program-wide state outside a ProgramData.h");
    return std::nullopt;
}

TEST(LayersTest, StateDeclarationsAreToldFromConstantsAndFunctions)
{
    const struct {
        const char* file;
        const char* line;
        bool bAllowed;
    } cases[] = {
        {"model/Viewpoint.h", "extern const std::array<ViewpointSwitch, 9> kViewpointSwitches;", true},
        {"model/Viewpoint.h", "extern bool OfflineMode;", false},
        {"model/ProgramData.h", "extern bool OfflineMode;", true},
        {"ui/MainFrame.h", "extern \"C\" void Hook();", true},
        {"model/Project.h", "    static std::string CompanionProgramFolder1;", false},
        {"model/Project.h", "    static CVoProject* Create(int nKind);", true},
        {"model/Project.h", "    static constexpr int kDepth = 20;", true},
        {"model/Project.h", "    static const char* const kName;", true},
        {"drawing/DataMetaFile.h", "    static std::string MetaFileFolder;", true},
        {"drawing/DataMetaFile.cpp", "    static std::string cache;", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!CheckStateDeclaration(c.file, c.line).has_value(), c.bAllowed) << c.file << ": " << c.line;
}

// Every line of the program's folders passes the check, which tells what is wrong with a line.
void ExpectEveryProductLine(std::optional<std::string> (*check)(const std::string& file, const std::string& line))
{
    std::size_t nFiles = 0;
    std::vector<Violation> violations;
    for (const std::string& layer : kLayers) {
        const fs::path folder = kSource / layer;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            ++nFiles;
            const std::string file = fs::relative(entry.path(), kSource).string();
            std::ifstream in(entry.path());
            std::string line;
            for (int nLine = 1; std::getline(in, line); ++nLine)
                if (auto why = check(file, line))
                    violations.push_back({file + ":" + std::to_string(nLine), line + ": " + *why});
        }
    }
    EXPECT_GT(nFiles, 100u) << kSource;
    for (const Violation& v : violations)
        ADD_FAILURE() << v.where << ": " << v.what;
}

TEST(LayersTest, ProgramWideStateIsDeclaredInProgramData) { ExpectEveryProductLine(CheckStateDeclaration); }

// An undo snapshot is taken by the document's edit transaction alone, so that every edit takes
// the steps it needs together and a refused one puts all of them back. The push's own
// declarations and definitions stand elsewhere, and the project's push hands a panel tree's to
// the active panel.
const std::set<std::string> kSnapshotsTakenByThePushItself = {
    "editing/ProjectUndo.cpp:panel->PushUndo();",
};

std::optional<std::string> CheckUndoSnapshot(const std::string& file, const std::string& line)
{
    static const std::regex kPush(R"(\bPushUndo\s*\()");
    static const std::regex kOwnDeclaration(R"(^\s*void\s+(?:\w+::)?PushUndo\s*\()");
    static const std::regex kComment(R"(^\s*//)");
    if (file == "editing/EditTransaction.cpp" || !std::regex_search(line, kPush) ||
        std::regex_search(line, kOwnDeclaration) || std::regex_search(line, kComment))
        return std::nullopt;
    const std::string trimmed = line.substr(line.find_first_not_of(" \t"));
    if (kSnapshotsTakenByThePushItself.contains(file + ":" + trimmed))
        return std::nullopt;
    return std::string("an undo snapshot outside the edit transaction (EditScope names the stacks)");
}

TEST(LayersTest, UndoSnapshotsAreToldFromTheirDeclarations)
{
    const struct {
        const char* file;
        const char* line;
        bool bAllowed;
    } cases[] = {
        {"editing/EditTransaction.cpp", "        project.PushUndo(*m_scope.undoTree);", true},
        {"model/Project.h", "    void PushUndo(TreeType nTreeType);", true},
        {"editing/PanelUndo.cpp", "void CVoPanel::PushUndo()", true},
        {"editing/ProjectUndo.cpp", "            panel->PushUndo();", true},
        {"editing/ProjectUndo.cpp", "    // an edit given up after its PushUndo() is reverted", true},
        {"editing/LegendAndOutputs.cpp", "                panel->PushUndo();", false},
        {"editing/ProjectProperties.cpp", "            m_project.PushUndo(TREE_INSTALLATION);", false},
        {"ui/views/TreeViews.cpp", "    Project().PushUndo (m_nTreeType);", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!CheckUndoSnapshot(c.file, c.line).has_value(), c.bAllowed) << c.file << ": " << c.line;
}

TEST(LayersTest, UndoSnapshotsAreTakenOnlyByTheEditTransaction) { ExpectEveryProductLine(CheckUndoSnapshot); }

}  // namespace
