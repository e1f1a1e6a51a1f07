/*
 * Holds the open project together with its current tool, shown view, file path and modified flag,
 * and runs the commands that create, load and save it. Input events go through Dispatch to the
 * tool, whose result may post commands and name a successor that SetTool installs. SwitchView
 * records the view and panel first and then has the window replace its view. Replacing the project
 * follows a fixed order: the panel view is left, the tool is destroyed and the select tool
 * installed, and then the old contents go. Unsaved changes are asked about in the file commands,
 * before OnNewDocument or OnOpenDocument runs.
 */
#include "editing/Document.h"

#include <array>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "drawing/ProgramData.h"
#include "editing/EditTransaction.h"
#include "editing/FuncToolSelect.h"
#include "editing/ToolTable.h"
#include "editing/ViewClasses.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/DocumentWindow.h"
#include "platform/FileException.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/RecentFiles.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

namespace {

struct ViewEntry {
    int nViewId;
    ViewClass viewClass;
    TreeType nScope;
    int nTitleId;
};

// Ties each view ID to the class that shows it, the tree it works on and its title. A class may
// serve several rows: DocumentView appears for the project, the installation and the panel, told
// apart by the scope.
constexpr std::array<ViewEntry, 16> kViews{{
    {VIEW_PROPERTIES, ViewClass::PropertyView, TREE_PROJECT, IDS_VIEW_PROPERTIES},
    {VIEW_DOCUMENTS, ViewClass::DocumentView, TREE_PROJECT, IDS_VIEW_DOCUMENTS},
    {VIEW_ASSEMBLIES, ViewClass::AssemblyView, TREE_PROJECT, IDS_VIEW_ASSEMBLIES},
    {VIEW_INSTALLATION_DOCUMENTS, ViewClass::DocumentView, TREE_INSTALLATION, IDS_VIEW_DOCUMENTS},
    {VIEW_INSTALLATION_TREE, ViewClass::InstallationTreeView, TREE_INSTALLATION, IDS_VIEW_INSTALLATION_TREE},
    {VIEW_INSTALLATION_DRAWINGS, ViewClass::InstallationDrawingView, TREE_INSTALLATION, IDS_VIEW_INSTALLATION_DRAWINGS},
    {VIEW_INSTALLATION_ASSEMBLIES, ViewClass::AssemblyView, TREE_INSTALLATION, IDS_VIEW_ASSEMBLIES},
    {VIEW_CATEGORY_TREE, ViewClass::CategoryTreeView, TREE_CATEGORY, IDS_VIEW_CATEGORY_TREE},
    {VIEW_VIEWPOINTS, ViewClass::ViewpointView, TREE_INSTALLATION, IDS_VIEW_VIEWPOINTS},
    {VIEW_PANEL_PROPERTIES, ViewClass::PropertyView, TREE_CIRCUIT, IDS_VIEW_PROPERTIES},
    {VIEW_PANEL_ASSEMBLIES, ViewClass::AssemblyView, TREE_CIRCUIT, IDS_VIEW_PANEL_ASSEMBLIES},
    {VIEW_CIRCUIT_TREE, ViewClass::PanelCircuitTreeView, TREE_CIRCUIT, IDS_VIEW_CIRCUIT_TREE},
    {VIEW_CIRCUIT_DIAGRAMS, ViewClass::PanelCircuitView, TREE_CIRCUIT, IDS_VIEW_CIRCUIT_DIAGRAMS},
    {VIEW_CABINET_TREE, ViewClass::PanelCabinetTreeView, TREE_CABINET, IDS_VIEW_CABINET_TREE},
    {VIEW_CABINET_DRAWINGS, ViewClass::PanelCabinetView, TREE_CABINET, IDS_VIEW_CABINET_DRAWINGS},
    {VIEW_PANEL_DOCUMENTS, ViewClass::DocumentView, TREE_CIRCUIT, IDS_VIEW_DOCUMENTS},
}};

const ViewEntry* FindView(int nViewId)
{
    for (const ViewEntry& entry : kViews)
        if (entry.nViewId == nViewId)
            return &entry;
    return nullptr;
}

// The user's folder of the name the installation gives its own, made when missing.
fs::path UserFolderNamed(const char* szName)
{
    const fs::path own = UserDataFolder() / szName;
    // A failure to create the folder is not reported; the path is returned regardless.
    std::error_code error;
    fs::create_directories(own, error);
    return own;
}

// Without a document window there is nobody to ask, which callers see as they see a cancelled
// dialog: no path.
std::optional<fs::path> AskProjectPath(bool bOpen, const std::string& strInitialName)
{
    IDocumentWindow* window = GetDocumentWindow();
    if (window == nullptr)
        return std::nullopt;
    FileDialogOptions options;
    options.bOpen = bOpen;
    options.strTitle = LoadResString(bOpen ? IDS_OPEN_PROJECT_TITLE : IDS_SAVE_PROJECT_TITLE);
    options.strFilter = LoadResString(IDS_PROJECT_FILE_FILTER);
    options.strDefaultExtension = "vop";
    options.start = bOpen ? FileDialogStart::ProjectToOpen : FileDialogStart::ProjectToWrite;
    options.strInitialName = strInitialName;
    return window->ShowFileDialog(options);
}

}  // namespace

// To open, the order is the project's own folder, the installed Projects, then the user's. To
// write, the project's folder counts only if it is writable, and the installed one is passed over.
fs::path ProjectDialogFolder(FileDialogStart start, const fs::path& projectFile)
{
    std::error_code error;
    const fs::path folder = projectFile.parent_path();
    // The error_code form makes a folder that no longer exists yield false instead of an
    // exception.
    const bool bOwnFolder = !projectFile.empty() && fs::is_directory(folder, error);
    if (start == FileDialogStart::ProjectToOpen) {
        if (bOwnFolder)
            return folder;
        if (const fs::path installed = ResolvePath(ApplicationFolder, "Projects"); fs::is_directory(installed, error))
            return installed;
    } else if (bOwnFolder && ::access(folder.c_str(), W_OK) == 0) {
        return folder;
    }
    // The installation may be read-only: what the user writes goes to the user's own Projects,
    // the name the installation gives its folder of projects.
    return UserFolderNamed("Projects");
}

// Opening needs no write access, so it starts in the installed folder regardless; saving goes to
// the user's folder when the installed one is not writable.
fs::path SymbolDialogFolder(bool bOpen)
{
    const fs::path installed = ResolvePath(ApplicationFolder, "Symbols");
    if (bOpen || ::access(installed.c_str(), W_OK) == 0)
        return installed;
    return UserFolderNamed("Symbols");
}

CVoDoc::CVoDoc() : m_pFuncTool(std::make_unique<CVoFuncToolSelect>(*this))
{
    PageScreenImage = CSurfaceImage();
    m_strTitle = LoadResString(IDS_UNTITLED);
}

CVoDoc::~CVoDoc()
{
    // Destroyed here, while the project and the other members still exist, because a tool's
    // destructor may still work on them.
    DeleteTool();
    PageScreenImage = CSurfaceImage();
}

// The pointer is cleared before the tool goes, so that a repaint its destructor causes finds no
// tool rather than a freed one.
void CVoDoc::DeleteTool() { m_pFuncTool.reset(); }

// Callers run DeleteTool first, so the old tool's destructor has finished before the new select
// tool is made.
void CVoDoc::InstallSelectTool()
{
    m_pFuncTool = CreateFuncTool(TOOL_SELECT, *this).pTool;
    m_nToolId = TOOL_SELECT;
}

// Makes the tool current and sends it a Start event with the view and point. False means that even
// the select tool, installed after the requested one ended at once, ended on that same event.
bool CVoDoc::SetTool(const ToolView& view, CPoint point, int nToolId)
{
    const ToolRow* row = FindToolRow(nToolId);
    const bool bOneShot = row != nullptr && row->start == ToolStart::OneShot;
    // The old tool goes before the new one is made: the making may repaint, which then sees no
    // tool. A one-shot tool works in its constructor with the old tool still current.
    if (!bOneShot)
        DeleteTool();
    if (nToolId == TOOL_BUSBAR)
        MessageBox(LoadResString(IDS_BUSBAR_NOT_AVAILABLE));
    CreatedTool created = CreateFuncTool(nToolId, *this);
    if (!created.pTool) {
        // The rows without a tool end on the select tool, one-shot or not; the old tool goes once.
        DeleteTool();
        InstallSelectTool();
        return true;
    }
    // A one-shot tool never becomes m_pFuncTool. If its result does not end, the previous tool
    // stays current and this one is destroyed on return.
    if (bOneShot) {
        // Done as it was made: a one-shot tool that ends hands over to the select tool.
        if (created.pTool->TakeResult().Ends())
            return SetTool(view, point, TOOL_SELECT);
        return true;
    }
    m_pFuncTool = std::move(created.pTool);
    // The ID recorded is the one CreateFuncTool reports, which need not be the ID asked for.
    m_nToolId = created.nRecordedId;
    const ToolEvent start{ToolEventKind::Start, view, point};
    if (!m_pFuncTool->Handle(start).Ends())
        return true;
    // The requested tool ended on its Start event, so the select tool takes its place and gets the
    // same event.
    DeleteTool();
    InstallSelectTool();
    return !m_pFuncTool->Handle(start).Ends();
}

void CVoDoc::ShowSelection(int nPage, TreeType nPageKind)
{
    // The pointer is null while one tool is being exchanged for another, and a repaint can arrive
    // just then.
    if (m_pFuncTool && m_pFuncTool->ShowsSelection())
        ShowSelectionProperties(m_project, nPage, nPageKind);
}

// Passes one event to the current tool and carries out what it asks for. The result is held by
// value, so it can still be read and returned after SetTool has destroyed the tool that produced
// it.
ToolResult CVoDoc::Dispatch(const ToolEvent& event)
{
    if (!m_pFuncTool)
        return {};
    ToolResult result = m_pFuncTool->Handle(event);
    for (const int command : result.arrNotify)
        PostToMainFrame(command);
    // The tool is replaced only now that its handler has returned.
    if (result.Ends()) {
        // End leads back to the select tool; another ending outcome starts nNextTool, with the
        // view and point of the event that ended the old one.
        SetTool(event.view, event.point, result.outcome == ToolOutcome::End ? TOOL_SELECT : result.nNextTool);
    }
    return result;
}

bool CVoDoc::CommitToolEdit(const EditScope& scope, const std::function<bool()>& change)
{
    // Opened before the change runs, so that the transaction spans the whole edit; a change that
    // returns false has it refused before it goes out of scope.
    CVoEditTransaction edit(*this, scope);
    if (change())
        return true;
    edit.Refuse();
    return false;
}

void CVoDoc::Serialize(Archive& ar) { m_project.Serialize(ar); }

void CVoDoc::DeleteContents()
{
    LeavePanelView();
    // A tool's destructor may still change the objects it worked on, which must be this
    // project's, not the next one's under the same IDs.
    DeleteTool();
    InstallSelectTool();
    m_project.Clear();
}

void CVoDoc::LeavePanelView()
{
    // The panel index is passed on unchanged: the view changes to the project's properties while
    // the same panel stays active.
    if (m_project.m_nActivePanel >= 0)
        SwitchView(VIEW_PROPERTIES, m_project.m_nActivePanel);
}

void CVoDoc::SetTitle(const std::string& strTitle)
{
    m_strTitle = strTitle;
    ShowTitle();
}

void CVoDoc::SetPathName(const fs::path& path, bool bAddToRecentFiles)
{
    m_pathName = path;
    m_strTitle = path.filename().string();
    if (bAddToRecentFiles)
        AddToRecentFiles(path);
    ShowTitle();
}

void CVoDoc::SetModifiedFlag(bool bModified)
{
    // The title is shown again just when the flag flips, so repeated edits of a modified project
    // do not refresh it each time.
    const bool changed = m_bModified != bModified;
    m_bModified = bModified;
    if (changed)
        ShowTitle();
}

void CVoDoc::ShowTitle() const
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->ShowDocumentTitle(m_strTitle, m_bModified);
}

void CVoDoc::UpdateAllViews()
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->UpdateAllViews();
}

// Does nothing for an ID out of range or for the view and panel already shown. The new view and
// panel are recorded even when there is no window to show them.
void CVoDoc::SwitchView(int nViewId, int nPanelIndex)
{
    if (nViewId < kFirstViewId || nViewId > kLastViewId)
        return;
    if (nViewId == m_nViewId && nPanelIndex == m_project.m_nActivePanel)
        return;
    m_nViewId = nViewId;
    // Set before the view is replaced, because the caption below takes the panel's name from the
    // active index.
    m_project.SetActivePanelIndex(nPanelIndex);

    IDocumentWindow* window = GetDocumentWindow();
    if (window == nullptr || !window->HasView())
        return;
    window->BeginViewSwitch();
    if (const ViewEntry* entry = FindView(nViewId)) {
        const std::string title = LoadResString(entry->nTitleId);
        window->ReplaceView({std::string(ViewClassName(entry->viewClass)), entry->nScope, title}, m_strTitle);
        // Relies on the numbering: panel views have IDs from VIEW_PANEL_PROPERTIES upwards, so a
        // new view's ID decides which caption it gets.
        if (nViewId >= VIEW_PANEL_PROPERTIES)
            window->SetCaption(title + " - " + m_project.GetPanelName(m_project.m_nActivePanel));
        else if (nViewId == VIEW_PROPERTIES || nViewId == VIEW_DOCUMENTS)
            window->SetCaption(title + " - " + LoadResString(IDS_PROJECT));
        else if (nViewId == VIEW_ASSEMBLIES)
            window->SetCaption(title);
        else
            window->SetCaption(title + " - " + LoadResString(IDS_INSTALLATION));
    }
    window->SendCommand(ID_FOCUS_MAIN_FRAME);
    window->SendCommand(ID_SYMBOLS_BAR_MODE);
    window->EndViewSwitch();
}

void CVoDoc::FillTree(ITreeControl& tree, TreeType nTreeType)
{
    m_project.FillTree(tree, nTreeType);
    if (nTreeType == TREE_CABINET)
        PostToMainFrame(ID_SYMBOLS_BAR_MODE);
}

bool CVoDoc::OnNewDocument()
{
    DeleteContents();
    m_pathName.clear();
    m_strTitle = LoadResString(IDS_UNTITLED);
    m_bModified = false;
    // Reset comes before the template, because LoadTemplate returns without touching the project
    // when the file does not exist; the reset project is then the new one.
    m_project.Reset();
    m_nViewId = 0;
    LoadTemplate(ResolvePath(ApplicationFolder, "Templates\\Default.vot"));
    ShowTitle();
    PostToMainFrame(ID_REFRESH_PROJECT_TREE);
    PostToMainFrame(ID_REFRESH_SYMBOLS_BAR);
    return true;
}

void CVoDoc::LoadTemplate(const fs::path& path)
{
    std::error_code missing;
    if (!fs::is_regular_file(path, missing))
        return;
    // The template replaces the project just reset. Reading it may fail by an exception or by a
    // false from LoadFrom; both end in the same message and a second reset.
    m_project.Clear();
    std::string error;
    bool loaded = false;
    try {
        Archive ar(path, Archive::Mode::Load);
        loaded = m_project.LoadFrom(ar, error);
    } catch (const FileException& e) {
        error = e.what();
    }
    if (!loaded) {
        // A broken template must not stop New: the project starts as a reset one.
        MessageBox(ErrorText(IDS_ERR_TEMPLATE_UNREADABLE, path, error), PromptButtons::Ok, PromptIcon::Error);
        m_project.Clear();
        m_project.Reset();
    }
    // The template's own name and path are not kept. With the untitled title, Save asks for a file
    // name instead of writing over the template.
    const std::string untitled = LoadResString(IDS_UNTITLED);
    m_project.SetNameAndDate(untitled);
    m_pathName = untitled;
    m_strTitle = untitled;
}

// Returns true once the file's project has replaced the open one. A refused file gives one message
// and false, with the title, path and modified flag untouched.
bool CVoDoc::OnOpenDocument(const fs::path& path)
{
    std::string error;
    bool loaded = false;
    // A refused file leaves the view that was shown, which the project tree still selects.
    const int viewBefore = m_nViewId;
    const int panelBefore = m_project.m_nActivePanel;
    try {
        WaitCursor wait;
        // Opened before the view and tool are changed, so a file that cannot be opened disturbs
        // neither.
        Archive file(path, Archive::Mode::Load);
        // The read clears the project only once the whole file is read, so the clearing of
        // DeleteContents is left to it: a file that fails half-way keeps the open project.
        LeavePanelView();
        // The current tool may still refer to objects of the old project, so it must be gone
        // before LoadFrom replaces them.
        DeleteTool();
        InstallSelectTool();
        loaded = m_project.LoadFrom(file, error);
    } catch (const FileException& e) {
        // A pipe or a device is refused before anything is read, so the window never waits on it.
        if (e.GetKind() == FileException::Kind::NotRegularFile) {
            MessageBox(ErrorText(IDS_OPEN_NOT_A_FILE, path, e.what()), PromptButtons::Ok, PromptIcon::Error);
            return false;
        }
        error = e.what();
    }
    if (!loaded) {
        // Undoes LeavePanelView; if the view was never left, SwitchView finds it already shown and
        // does nothing.
        SwitchView(viewBefore, panelBefore);
        MessageBox(ErrorText(IDS_ERR_PROJECT_UNREADABLE, path, error), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    // Cleared directly, since SetPathName shows the title next and must already see the new flag.
    m_bModified = false;
    SetPathName(path, true);
    // Forgets the shown view, so that choosing the same view and panel again is not skipped by
    // SwitchView as already shown.
    m_nViewId = -1;
    PostToMainFrame(ID_REFRESH_PROJECT_TREE);
    PostToMainFrame(ID_REFRESH_SYMBOLS_BAR);
    return true;
}

// True means the caller may discard the project: it is unmodified, was saved, or the user answered
// No. A cancelled or failed save gives false, which keeps it open.
bool CVoDoc::SaveModified()
{
    if (!m_bModified)
        return true;
    const std::string question = LoadResString(IDS_ASK_TO_SAVE, {m_strTitle});
    switch (MessageBox(question, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Cancel:
        return false;
    case PromptAnswer::No:
        return true;
    default:
        break;
    }
    if (m_strTitle == LoadResString(IDS_UNTITLED))
        return SaveAs();
    return SaveToOwnFile();
}

bool CVoDoc::AskToSaveElsewhere(const fs::path& path)
{
    return MessageBox(LoadResString(IDS_SAVE_WRITE_PROTECTED, {path.string()}), PromptButtons::YesNo,
                      PromptIcon::Warning) == PromptAnswer::Yes;
}

bool CVoDoc::SaveToOwnFile()
{
    bool bProtected = false;
    if (WriteProject(m_pathName, bProtected))
        return true;
    // Another name is offered just for a write-protected file; other failures have already been
    // reported by WriteProject.
    return bProtected && AskToSaveElsewhere(m_pathName) && SaveAs();
}

bool CVoDoc::WriteProject(const fs::path& path, bool& bProtected)
{
    bProtected = false;
    try {
        WaitCursor wait;
        // The whole project is stored in memory before the file is touched, so a failure in
        // Serialize leaves the file on disk as it was.
        std::vector<std::uint8_t> bytes;
        Archive ar(bytes, Archive::Mode::Store);
        Serialize(ar);
        ar.Close();
        WriteFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        // A write-protected file is the caller's question (save elsewhere?), not an error.
        const auto* file = dynamic_cast<const FileException*>(&e);
        // The catch takes in any standard exception, and the cast singles out the one kind that
        // the caller handles; the rest are reported here.
        bProtected = file != nullptr && file->GetKind() == FileException::Kind::WriteProtected;
        if (!bProtected)
            MessageBox(ErrorText(IDS_ERR_PROJECT_NOT_SAVED, path, e.what()), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CVoDoc::SaveAs()
{
    std::optional<fs::path> path;
    // Asks again as long as the chosen file is write-protected and the user agrees to save
    // elsewhere. Cancelling the dialog, answering No or another error ends the loop with false.
    for (;;) {
        path = AskProjectPath(false, m_project.GetProjectName());
        if (!path)
            return false;
        bool bProtected = false;
        if (WriteProject(*path, bProtected))
            break;
        if (!bProtected || !AskToSaveElsewhere(*path))
            return false;
    }
    // A project saved as a template, such as Plan.vot or PLAN.VOT, becomes the document's file but
    // stays out of the recent files.
    SetPathName(*path, !EqualsNoCase(path->extension().string(), ".vot"));
    UpdateAllViews();
    return true;
}

void CVoDoc::OnFileNew()
{
    if (SaveModified())
        OnNewDocument();
}

void CVoDoc::OnFileOpen()
{
    if (!SaveModified())
        return;
    if (const std::optional<fs::path> path = AskProjectPath(true, ""))
        OnOpenDocument(*path);
}

void CVoDoc::OnFileSave()
{
    // The title is what marks a project without a file of its own, not an empty path, since
    // LoadTemplate sets the path to the untitled name as well.
    if (m_strTitle == LoadResString(IDS_UNTITLED)) {
        SaveAs();
        return;
    }
    if (SaveToOwnFile())
        UpdateAllViews();
}

void CVoDoc::OnFileSaveAs() { SaveAs(); }

// The file is not touched unless SaveModified lets the open project go, so false covers both a
// cancelled question and a failed load.
bool CVoDoc::OpenDocumentFile(const fs::path& path) { return SaveModified() && OnOpenDocument(path); }
