/*
 * Imports a background drawing entirely within Start, with no later mouse handling. The chosen
 * path goes to the project inside a Commit for the event's page kind, and the false result sends
 * the document back to the select tool.
 */
#include "editing/FuncToolBackground.h"

#include <filesystem>
#include <optional>

#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"
#include "platform/DocumentWindow.h"
#include "resources/StringTable.h"

CVoFuncToolBackground::CVoFuncToolBackground(CVoDoc& document) : CVoFuncTool(document) {}

bool CVoFuncToolBackground::Start(const ToolEvent& event)
{
    IDocumentWindow* window = GetDocumentWindow();
    // Both are needed: the window shows the dialog and the document carries the edit.
    if (window == nullptr || m_pDocument == nullptr)
        return false;
    FileDialogOptions options;
    options.bOpen = true;
    options.strTitle = LoadResString(IDS_IMPORT_BACKGROUND_TITLE);
    options.strFilter = LoadResString(IDS_IMPORT_BACKGROUND_FILTER);
    options.strDefaultExtension = "xml";
    options.initialFolder = std::filesystem::path(ApplicationFolder) / "Symbols";
    // A cancelled dialog gives no path, and the tool ends before any edit is opened.
    const std::optional<std::filesystem::path> path = window->ShowFileDialog(options);
    if (!path)
        return false;
    const TreeType nPageKind = event.view.nPageKind;
    // A file that does not load has been told by the loader and leaves the page as it was.
    Commit({nPageKind, nPageKind}, [&] { return m_pProject->InsertBackground(*path, event.view.nPage, nPageKind); });
    return false;
}

std::unique_ptr<CVoFuncTool> MakeBackgroundTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolBackground>(document);
}
