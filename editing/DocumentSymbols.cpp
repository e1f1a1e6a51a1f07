// CVoDoc: the symbol editor's File commands.
#include <filesystem>
#include <optional>

#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "platform/DocumentWindow.h"
#include "platform/Paths.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

namespace {

// Without a document window the result is empty, which the callers treat like a cancelled dialog,
// so the command ends before it changes the project.
std::optional<fs::path> AskSymbolPath(bool bOpen)
{
    IDocumentWindow* window = GetDocumentWindow();
    if (window == nullptr)
        return std::nullopt;
    FileDialogOptions options;
    options.bOpen = bOpen;
    options.strTitle = LoadResString(bOpen ? IDS_OPEN_SYMBOL_TITLE : IDS_SAVE_SYMBOL_TITLE);
    options.strFilter = LoadResString(IDS_XML_FILE_FILTER);
    options.strDefaultExtension = "xml";
    options.initialFolder = SymbolDialogFolder(bOpen);
    return window->ShowFileDialog(options);
}

}  // namespace

// Call this only once the project already holds the symbol: the views updated at the end draw
// whatever the project contains by then.
void CVoDoc::BecomeSymbolDocument()
{
    m_pathName.clear();
    m_strTitle = LoadResString(IDS_UNTITLED);
    m_bModified = false;
    // The snapshots are of the project that is gone; undoing one would bring back its objects
    // onto the symbol's emptied maps.
    m_project.ClearUndoRedo();
    m_nViewId = -1;
    ShowTitle();
    PostToMainFrame(ID_REFRESH_PROJECT_TREE);
    UpdateAllViews();
}

void CVoDoc::OnNewXmlSymbol()
{
    if (!SaveModified())
        return;
    // The panel view and the old tool go while the project's objects still exist; NewSymbol then
    // replaces the contents under a fresh select tool.
    LeavePanelView();
    DeleteTool();
    InstallSelectTool();
    m_project.NewSymbol();
    BecomeSymbolDocument();
}

void CVoDoc::OnOpenXmlSymbol()
{
    if (!SaveModified())
        return;
    // The dialog comes before any teardown, so cancelling it leaves the open project, its view and
    // its tool in place.
    const std::optional<fs::path> path = AskSymbolPath(true);
    if (!path)
        return;
    LeavePanelView();
    DeleteTool();
    InstallSelectTool();
    m_project.OpenSymbol(path->string(), CVoProject::SymbolKindOfPath(path->string()));
    BecomeSymbolDocument();
}

void CVoDoc::OnSaveXmlSymbol()
{
    // Only the project's contents are written; this command itself leaves the document's path,
    // title and modified flag as they were.
    if (const std::optional<fs::path> path = AskSymbolPath(false))
        m_project.SaveSymbol(path->string());
}
