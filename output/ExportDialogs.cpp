/*
 * Asks the user for a target file and, once one is chosen, has the project write the export there.
 * The Run functions supply the title, filter, extension and proposed name; AskExportPath shows the
 * dialog, with AskWorkbookPath and AskReportPath as shorthands for the spreadsheet and report
 * exports. An empty path ends a run before the project's export method is called. The two drawing
 * exports share RunDrawingExport, which also makes sure that the page exists before it asks.
 * Nothing is kept between calls.
 */
#include "output/ExportDialogs.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "editing/Document.h"
#include "model/ProgramData.h"
#include "platform/DocumentWindow.h"
#include "resources/StringTable.h"

namespace {

// With no document window there is nobody to ask, and the result is the same empty optional as for
// a cancelled dialog: callers cannot tell the two apart.
std::optional<std::string> AskExportPath(const std::string& strTitle, const std::string& strFilter,
                                         const char* pszExtension, const std::string& strInitialName)
{
    IDocumentWindow* window = GetDocumentWindow();
    if (window == nullptr)
        return std::nullopt;
    FileDialogOptions options;
    options.bOpen = false;
    options.strTitle = strTitle;
    options.strFilter = strFilter;
    options.strDefaultExtension = pszExtension;
    options.start = FileDialogStart::ProjectToWrite;
    options.strInitialName = strInitialName;
    const std::optional<std::filesystem::path> path = window->ShowFileDialog(options);
    if (!path)
        return std::nullopt;
    return path->string();
}

// The part lists and the power-loss list use the bill of materials' file filter too; only the
// title and the proposed name differ between the callers.
std::optional<std::string> AskWorkbookPath(int nTitleId, const std::string& strInitialName)
{
    return AskExportPath(LoadResString(nTitleId), LoadResString(IDS_EXPORT_BOM_FILTER), "xml", strInitialName);
}

std::optional<std::string> AskReportPath(const std::string& strInitialName)
{
    return AskExportPath(LoadResString(IDS_EXPORT_REPORT_TITLE), LoadResString(IDS_EXPORT_XML_FILE_FILTER), "xml",
                         strInitialName);
}

}  // namespace

bool RunBillOfMaterialsExport(CVoProject& project, int nScope)
{
    const auto path = AskWorkbookPath(IDS_EXPORT_BOM_TITLE, LoadResString(IDS_EXPORT_BOM_FILE_NAME));
    // The path is tested first, so the optional is dereferenced only when it holds a value.
    return path && project.ExportBillOfMaterialsSpreadsheet(nScope, *path);
}

bool RunPartListExport(CVoProject& project, TreeType nTreeType, int nKind)
{
    const auto path = AskWorkbookPath(IDS_EXPORT_LIST_TITLE, CVoProject::GetListExportName(nKind));
    return path && project.ExportPartListSpreadsheet(nTreeType, nKind, *path);
}

bool RunPowerLossExport(CVoProject& project, TreeType nTreeType, bool bWithData)
{
    // A name is proposed only for the cabinet's list with data while a panel is active. With
    // TREE_CIRCUIT, for example, the initial name is empty even when bWithData is true.
    const bool named = nTreeType == TREE_CABINET && bWithData && project.GetActivePanel() != nullptr;
    const auto path = AskWorkbookPath(IDS_EXPORT_LIST_TITLE, named ? LoadResString(IDS_TAB_POWER_LOSS_PANEL) : "");
    return path && project.ExportPowerLossSpreadsheet(nTreeType, bWithData, *path);
}

bool RunCategorisedExport(CVoProject& project)
{
    const auto path = AskExportPath(LoadResString(IDS_EXPORT_CATEGORISED_TITLE),
                                    LoadResString(IDS_EXPORT_XML_FILE_FILTER), "xml", "Categorised");
    return path && project.ExportCategorisedSpreadsheet(*path);
}

bool RunBillOfMaterialsXmlExport(CVoProject& project)
{
    const auto path = AskExportPath(LoadResString(IDS_EXPORT_BOM_XML_TITLE), LoadResString(IDS_EXPORT_XML_FILE_FILTER),
                                    "xml", "Neutral");
    return path && project.ExportBillOfMaterialsXml(*path);
}

// CVoExportReportEditorFile::Write tests the same folder before it starts the editor, so the two
// conditions have to stay in step.
bool IsReportEditorKnown() { return !CompanionProgramFolder2.empty(); }

bool RunBillOfMaterialsReportExport(CVoProject& project, int nScope)
{
    const auto path = AskReportPath(LoadResString(IDS_EXPORT_BOM_FILE_NAME));
    return path && project.ExportBillOfMaterialsReport(nScope, *path);
}

bool RunPartListReportExport(CVoProject& project, TreeType nTreeType, int nKind)
{
    const auto path = AskReportPath(CVoProject::GetListExportName(nKind));
    return path && project.ExportPartListReport(nTreeType, nKind, *path);
}

namespace {

// The page's save dialog, named after the page, then the export of the page to the chosen path.
bool RunDrawingExport(const CVoProject& project, int nPage, TreeType nTreeType, int nTitleId, int nFilterId,
                      const char* pszExtension, const std::function<bool(const std::string&)>& exportTo)
{
    // Tested before the dialog opens, so that the user is not asked for a file name for a page
    // that does not exist.
    if (project.GetPaper(nPage, nTreeType) == nullptr)
        return false;
    const auto path = AskExportPath(LoadResString(nTitleId), LoadResString(nFilterId), pszExtension,
                                    project.GetDrawingExportName(nPage, nTreeType));
    return path && exportTo(*path);
}

}  // namespace

bool RunDrawingXmlExport(CVoProject& project, int nPage, TreeType nTreeType)
{
    // The lambda captures the arguments by reference. That holds because RunDrawingExport calls it
    // before returning and does not store it.
    return RunDrawingExport(project, nPage, nTreeType, IDS_EXPORT_XML_TITLE, IDS_EXPORT_XML_FILTER, "xml",
                            [&](const std::string& path) { return project.ExportDrawingXml(nPage, nTreeType, path); });
}

bool RunDrawingDwgExport(CVoProject& project, int nPage, TreeType nTreeType)
{
    return RunDrawingExport(project, nPage, nTreeType, IDS_EXPORT_DWG_TITLE, IDS_EXPORT_DWG_FILTER, "dwg",
                            [&](const std::string& path) { return project.ExportDrawingDwg(nPage, nTreeType, path); });
}
