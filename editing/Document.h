#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editing/ProgramIds.h"
#include "editing/ToolEvent.h"
#include "model/Project.h"
#include "model/TreeType.h"
#include "platform/DocumentWindow.h"
#include "platform/Types.h"

class Archive;
class CDeviceContext;
class CVoFuncTool;
class ITreeControl;
struct EditScope;

// The folder a project or export dialog starts in. To open: the open project's folder, else the
// installation's Projects, where the example lies (the user's where it has none). To write (save and export): the open
// project's folder when the user can write it, else Projects of the user's folder, made when missing.
std::filesystem::path ProjectDialogFolder(FileDialogStart start, const std::filesystem::path& projectFile);

// The folder the symbol editor's dialogs start in: the installation's Symbols to open; to save,
// the same when the user can write it, else Symbols of the user's folder, made when missing.
std::filesystem::path SymbolDialogFolder(bool bOpen);

// The one document of the program: it embeds the live project, owns the current tool of the page
// views, remembers the central view, and opens, saves and starts projects. Every edit of the
// project goes through its transaction (editing/EditTransaction.h). It reaches the window
// through the installed document window (platform/DocumentWindow.h).
class CVoDoc {
public:
    CVoDoc();
    ~CVoDoc();
    CVoDoc(const CVoDoc&) = delete;
    CVoDoc& operator=(const CVoDoc&) = delete;

    void DeleteTool();
    // The tool factory of the page views: makes the tool of the id current and starts it. A
    // one-shot tool (its row of editing/ToolTable.h says so) does its work in its constructor
    // and leaves the previous tool current, or the select tool when it ends.
    // The view and the pointer are those the new tool starts on.
    bool SetTool(const ToolView& view, CPoint point, int nToolId);
    // Hands the page event to the current tool, then posts the result's notifications and, when
    // the tool is done, makes the select tool or the named next one current.
    ToolResult Dispatch(const ToolEvent& event);
    // A tool's change of the project, in one edit transaction of the scope; a change that returns
    // false is refused and put back. True when the change was kept.
    bool CommitToolEdit(const EditScope& scope, const std::function<bool()>& change);
    // The page's selection in the properties bar, when the current tool follows it: after a tool
    // event, a tool switch, a change of the page or the model, never from a paint.
    void ShowSelection(int nPage, TreeType nPageKind);

    // A new project from the template.
    bool OnNewDocument();
    // Reads the project file; on failure the project it had stays and the cause is reported.
    bool OnOpenDocument(const std::filesystem::path& path);
    void Serialize(Archive& ar);
    void DeleteContents();
    // Asks whether to save a modified project; false when the user cancels or the save fails.
    bool SaveModified();
    void SwitchView(int nViewId, int nPanelIndex);
    void FillTree(ITreeControl& tree, TreeType nTreeType);
    // Reads a template into the project when the file exists.
    void LoadTemplate(const std::filesystem::path& path);

    // The File commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    // Opens a file named outside the open dialog (recent files, the command line) after the save
    // question; false when it was not opened.
    bool OpenDocumentFile(const std::filesystem::path& path);

    // The symbol editor's commands (editing/DocumentSymbols.cpp). New and Open ask the save
    // question first; the symbol is an untitled document without undo history, so that no Save
    // writes it over the project file that was open.
    void OnNewXmlSymbol();
    void OnOpenXmlSymbol();
    void OnSaveXmlSymbol();

    // What the framework's document keeps.
    const std::string& GetTitle() const noexcept { return m_strTitle; }
    void SetTitle(const std::string& strTitle);
    const std::filesystem::path& GetPathName() const noexcept { return m_pathName; }
    // The path and the title from its file name; the recent files get it when asked.
    void SetPathName(const std::filesystem::path& path, bool bAddToRecentFiles);
    bool IsModified() const noexcept { return m_bModified; }
    void SetModifiedFlag(bool bModified = true);
    void UpdateAllViews();

    CVoFuncTool* GetFuncTool() const noexcept { return m_pFuncTool.get(); }
    int GetToolId() const noexcept { return m_nToolId; }
    int GetViewId() const noexcept { return m_nViewId; }
    // Setting -1 makes the next switch rebuild the view.
    void SetViewId(int nViewId) noexcept { m_nViewId = nViewId; }

    CVoProject m_project;

private:
    // Saves as the Save As dialog chooses; false when cancelled or failed. A write-protected file
    // chosen is kept, and the dialog offered again.
    bool SaveAs();
    // Saves to the document's own file; when that is write-protected it is kept, and Save As is
    // offered instead.
    bool SaveToOwnFile();
    // Writes the project to the path atomically; false, with the cause reported, when that fails.
    // A write-protected file is not replaced: false with bProtected set, and nothing reported.
    bool WriteProject(const std::filesystem::path& path, bool& bProtected);
    // Asks whether to save under another name since the file is write-protected.
    static bool AskToSaveElsewhere(const std::filesystem::path& path);
    void InstallSelectTool();
    // The first step of DeleteContents: a panel's view gives way to the project's properties.
    void LeavePanelView();
    void ShowTitle() const;
    // The document becomes the untitled symbol document the project now holds.
    void BecomeSymbolDocument();

    std::int32_t m_nToolId = 0;
    std::unique_ptr<CVoFuncTool> m_pFuncTool;
    std::int32_t m_nViewId = 0;

    std::filesystem::path m_pathName;
    std::string m_strTitle;
    bool m_bModified = false;
};
