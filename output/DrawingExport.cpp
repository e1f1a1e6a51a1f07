// CVoProject members: the shown page as a neutral XML drawing and, through the companion
// converter, as a DWG file.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "drawing/Paper.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/DocumentWindow.h"
#include "platform/ProgramLauncher.h"
#include "platform/Prompt.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

namespace {

// The converter's program in its installation folder: the first name that begins so.
constexpr std::string_view kConverterPrefix = "AstrelDwgEditor";
// A converter that hangs must not hold the program for ever.
constexpr std::chrono::minutes kConversionLimit{10};

fs::path FindConverter(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(kConverterPrefix) && it->is_regular_file(error))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? fs::path() : found.front();
}

// A file or folder of the export's own, removed with all in it when the export ends unless it
// was handed on.
class TemporaryPath {
public:
    explicit TemporaryPath(fs::path path) : m_path(std::move(path)) {}
    ~TemporaryPath()
    {
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;
    const fs::path& Path() const noexcept { return m_path; }
    void Release() noexcept { m_path.clear(); }

private:
    fs::path m_path;
};

// A folder below the system's temporary folder that only this user can enter; empty when none
// can be made.
fs::path MakePrivateFolder()
{
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "plantora-dwg-XXXXXX").string();
    return !error && ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

// An empty file of a unique name beside the target, which the converter writes and which takes
// the target's place only once it holds a drawing; empty when none can be made.
fs::path MakeResultFile(const fs::path& target)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

bool HoldsData(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return !error && size > 0;
}

void Report(int nTextId, const fs::path& path, const std::string& strCause = {})
{
    MessageBox(ErrorText(nTextId, path, strCause), PromptButtons::Ok, PromptIcon::Error);
}

}  // namespace

std::string CVoProject::GetDrawingExportName(int nPage, TreeType nTreeType) const
{
    const CVoPaper* page = GetPaper(nPage, nTreeType);
    return page != nullptr ? page->GetProperty("PageLabelID") : std::string();
}

bool CVoProject::ExportDrawingXml(int nPage, TreeType nTreeType, const std::string& strPath)
{
    const CVoPaper* page = GetPaper(nPage, nTreeType);
    if (page == nullptr)
        return false;
    WaitCursor wait;
    const CVoViewpoint* viewpoint = nTreeType == TREE_INSTALLATION ? GetActiveViewpoint() : nullptr;
    try {
        page->WriteXml(strPath, viewpoint != nullptr && viewpoint->m_bDimming);
    } catch (const XmlException& e) {
        Report(IDS_EXPORT_NOT_WRITTEN, strPath, e.what());
        return false;
    }
    return true;
}

bool CVoProject::ExportDrawingDwg(int nPage, TreeType nTreeType, const std::string& strPath,
                                  const std::function<bool()>& cancelled)
{
    const CVoPaper* page = GetPaper(nPage, nTreeType);
    if (page == nullptr)
        return false;
    WaitCursor wait;
    // An empty setting would have the converter looked up wherever the process stands.
    if (CompanionProgramFolder1.empty()) {
        Report(IDS_DWG_CONVERTER_NOT_SET, strPath);
        return false;
    }
    const fs::path converter = FindConverter(CompanionProgramFolder1);
    if (converter.empty()) {
        Report(IDS_DWG_CONVERTER_MISSING, strPath, (fs::path(CompanionProgramFolder1) / kConverterPrefix).string());
        return false;
    }

    const TemporaryPath folder(MakePrivateFolder());
    if (folder.Path().empty()) {
        Report(IDS_EXPORT_NOT_WRITTEN, strPath, fs::temp_directory_path().string());
        return false;
    }
    const fs::path xml = folder.Path() / "drawing.xml";
    const CVoViewpoint* viewpoint = nTreeType == TREE_INSTALLATION ? GetActiveViewpoint() : nullptr;
    try {
        page->WriteXml(xml, viewpoint != nullptr && viewpoint->m_bDimming);
    } catch (const XmlException& e) {
        Report(IDS_EXPORT_NOT_WRITTEN, strPath, e.what());
        return false;
    }
    std::error_code error;
    fs::path target = fs::absolute(strPath, error);
    if (error)
        target = strPath;
    TemporaryPath result(MakeResultFile(target));
    if (result.Path().empty()) {
        Report(IDS_EXPORT_NOT_WRITTEN, strPath, std::error_code(errno, std::generic_category()).message());
        return false;
    }

    ProgramRun run;
    run.arguments = {converter.string(), "-x", xml.string(), "-exp", result.Path().string(), "-t", "4"};
    run.wait = true;
    run.timeLimit = kConversionLimit;
    run.cancelled = cancelled;
    const ProgramOutcome outcome = GetProgramLauncher().Run(run);
    if (!outcome.started) {
        Report(IDS_DWG_CONVERTER_NOT_STARTED, strPath, converter.string());
        return false;
    }
    if (!outcome.finished) {
        Report(IDS_DWG_CONVERSION_STOPPED, strPath);
        return false;
    }
    if (outcome.exitStatus != 0 || !HoldsData(result.Path())) {
        Report(IDS_DWG_CONVERSION_FAILED, strPath,
               outcome.exitStatus != 0 ? "exit status " + std::to_string(outcome.exitStatus) : std::string());
        return false;
    }
    fs::rename(result.Path(), target, error);
    if (error) {
        Report(IDS_EXPORT_NOT_WRITTEN, strPath, error.message());
        return false;
    }
    result.Release();
    return true;
}
