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

// The folders whose includes the rules govern, and what each may include. A quoted include
// names its folder first; the folders of the program are the only ones it may name, so that a
// relative include cannot step round the rules. <wx/...> headers belong to ui/, app/ and the
// GUI tests alone.
struct FolderRule {
    const char* folder;
    std::set<std::string> allowed;
};

const std::set<std::string> kAboveDrawing = {"platform", "drawing",     "resources", "model",
                                             "catalog",  "engineering", "editing",   "documents"};

std::vector<FolderRule> Rules()
{
    std::set<std::string> coreTests = kAboveDrawing;
    coreTests.insert("support");
    // Benchmarks share their own helpers, as every folder may include its own files.
    std::set<std::string> benchmarks = kAboveDrawing;
    benchmarks.insert("bench");
    return {
        {"platform", {"platform"}},
        {"drawing", {"platform", "drawing", "resources"}},
        {"resources", {"platform", "drawing", "resources"}},
        {"model", kAboveDrawing},
        {"catalog", kAboveDrawing},
        {"engineering", kAboveDrawing},
        {"editing", kAboveDrawing},
        {"documents", kAboveDrawing},
        {"bench", benchmarks},
        {"tests/platform", {"platform", "support"}},
        {"tests/support", coreTests},
        {"tests/asan", {"platform", "support"}},
        {"tests/asan-core", coreTests},
        {"tests/drawing", coreTests},
        {"tests/model", coreTests},
        {"tests/catalog", coreTests},
        {"tests/engineering", coreTests},
        {"tests/editing", coreTests},
        {"tests/documents", coreTests},
    };
}

// What is wrong with one include of a file under the rule, or nothing.
std::optional<std::string> CheckInclude(const FolderRule& rule, char opener, const std::string& target)
{
    if (opener == '<')
        return target.starts_with("wx/") ? std::optional<std::string>("a wxWidgets header outside ui/") : std::nullopt;
    const std::size_t slash = target.find('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash);
    if (rule.allowed.contains(folder) && target.find("..") == std::string::npos)
        return std::nullopt;
    return std::string(rule.folder) + "/ may not include it";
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
    auto rule = [&](const char* folder) {
        for (const FolderRule& r : rules)
            if (std::string(r.folder) == folder)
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
        {"drawing", '"', "engineering/SldSymbolRules.h", false},
        {"resources", '"', "model/ProgramData.h", false},
        {"model", '"', "engineering/SldSymbolRules.h", true},
        {"model", '"', "ui/MainFrame.h", false},
        {"engineering", '"', "model/Component.h", true},
        {"documents", '"', "ui/App.h", false},
        {"model", '<', "wx/string.h", false},
        {"bench", '<', "wx/wx.h", false},
        {"tests/platform", '"', "support/RecordingPrompt.h", true},
        {"tests/platform", '"', "drawing/Paper.h", false},
        {"tests/drawing", '"', "model/ModelClasses.h", true},
        {"tests/drawing", '"', "ui/PropertyGridAdapter.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!CheckInclude(rule(c.folder), c.opener, c.target).has_value(), c.bAllowed)
            << c.folder << " -> " << c.target;
}

TEST(LayersTest, EveryIncludeKeepsToItsLayer)
{
    std::size_t nFiles = 0;
    std::vector<Violation> violations;
    for (const FolderRule& rule : Rules()) {
        const fs::path folder = kSource / rule.folder;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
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

}  // namespace
