#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

// How the document reaches the main window: the UI installs one at start-up that shows the file
// dialogs, posts commands to the main frame and swaps the central view; tests install a recorder.
// Without one there is no window: dialogs are cancelled and everything else does nothing.

// Where a file dialog starts: in the folder given, or in a folder for the open project's files,
// which the window chooses by the project it shows (ProjectDialogFolder, editing/Document.h).
enum class FileDialogStart { Given, ProjectToOpen, ProjectToWrite };

struct FileDialogOptions {
    bool bOpen = true;
    std::string strTitle;
    // Pairs of label and pattern separated by '|', ending in '|' ("Progetti(*.vop)|*.vop|").
    std::string strFilter;
    // Without the dot ("vop").
    std::string strDefaultExtension;
    std::filesystem::path initialFolder;
    FileDialogStart start = FileDialogStart::Given;
    std::string strInitialName;
};

// A save dialog's path given the extension of the filter the user chose (counted from 0) when the
// name has none; the default extension where that filter names no single one ("*.*").
std::filesystem::path WithChosenExtension(std::filesystem::path path, const FileDialogOptions& options,
                                          int nFilterIndex);

// The pointer shapes the tools ask for.
enum class CursorShape { Arrow, Cross, Pan, Zoom, Move, Copy, NotAllowed, Wait, SizeWestEast, SizeNorthSouth };

// The main frame's property-list window; the properties bar fills it with the rows of what it shows.
class IPropertyListWindow;

// A central view to create: the run-time class name the view table gives, the tree or list scope
// it shows (a TreeType value) and its title.
struct ViewRequest {
    std::string strViewClass;
    int nScope = -1;
    std::string strTitle;
};

class IDocumentWindow {
public:
    virtual ~IDocumentWindow() = default;

    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> ShowFileDialog(const FileDialogOptions& options) = 0;
    // Queued for the main frame, handled after the current command.
    virtual void PostCommand(int nCommand) = 0;
    // Handled by the main frame before the call returns.
    virtual void SendCommand(int nCommand) = 0;
    // True when the main frame exists and shows a central view of the document.
    virtual bool HasView() const = 0;
    // Locks window updates and empties a central tab view, before a view switch.
    virtual void BeginViewSwitch() = 0;
    // Replaces the central view by a new one of the request and gives the frame the document's title.
    virtual void ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle) = 0;
    virtual void SetCaption(const std::string& strCaption) = 0;
    // Unlocks window updates after a view switch.
    virtual void EndViewSwitch() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Every view rebuilds what it shows from the project.
    virtual void UpdateAllViews() = 0;
    // The document's title or modified flag changed.
    virtual void ShowDocumentTitle(const std::string& strTitle, bool bModified) = 0;

    // What the tools ask of the page view under the pointer.
    virtual void SetCursor(CursorShape) {}
    // Moves the pointer to a client point of the active page view.
    virtual void SetCursorToViewPoint(CPoint) {}
    // Null until the properties bar has its list.
    virtual IPropertyListWindow* GetPropertyListWindow() { return nullptr; }
    // Drags the payload under the registered format from the active page view, with the drop
    // effects allowed (platform/DataObject.h), and returns the effect the drop took; none when
    // cancelled or without a window.
    virtual unsigned DoDragDrop(std::string_view, const std::vector<std::uint8_t>&, unsigned) { return 0; }
    // The active page view shows that page of its kind (a cross reference followed).
    virtual void ShowPageOfView(int) {}
};

// Installs the window (nullptr removes it) and returns the one installed before.
std::unique_ptr<IDocumentWindow> SetDocumentWindow(std::unique_ptr<IDocumentWindow> window);
IDocumentWindow* GetDocumentWindow() noexcept;

// Shows the wait cursor for its scope, also when the operation throws.
class WaitCursor {
public:
    WaitCursor()
    {
        if (IDocumentWindow* window = GetDocumentWindow())
            window->BeginWaitCursor();
    }
    ~WaitCursor()
    {
        if (IDocumentWindow* window = GetDocumentWindow())
            window->EndWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
