#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editing/ToolEvent.h"
#include "editing/ToolList.h"
#include "model/TreeType.h"
#include "platform/Types.h"

class CDeviceContext;
class CVoDataCollection;
class CVoDoc;
class CVoPaper;
class CVoProject;
struct EditScope;
class IDataObject;
class IPropertyListWindow;

// Feedback drawing of the tools.
inline constexpr int kHandleRadius = 4;
inline constexpr COLORREF kHandleColor = RGB(100, 100, 100);
inline constexpr COLORREF kPageSurroundColor = RGB(150, 150, 150);

// The base of the interactive tools of the page views: one is current per document, and every
// page event goes to it as one ToolEvent (editing/ToolEvent.h), whose ToolView holds the view's
// context, client rectangle, page and page kind. A tool is handed its document, whose edit
// transaction each of its changes of the project goes through (Commit).
class CVoFuncTool {
public:
    explicit CVoFuncTool(CVoDoc& document) noexcept;
    // A tool that only draws over a project's page, without a document to edit through.
    explicit CVoFuncTool(CVoProject* pProject) noexcept : m_pProject(pProject) {}
    virtual ~CVoFuncTool() = default;
    CVoFuncTool(const CVoFuncTool&) = delete;
    CVoFuncTool& operator=(const CVoFuncTool&) = delete;

    // Hands a page event to the handler of its kind. What came of it is the document's to carry
    // out (CVoDoc::Dispatch) once the handler has returned: a Start that finds nothing to work on
    // ends the tool.
    ToolResult Handle(const ToolEvent& event);
    // What the tool asked for outside an event: a one-shot tool's work is done as it is made.
    ToolResult TakeResult() { return std::exchange(m_pendingResult, ToolResult()); }

    // Prepares the tool on the view at the event's point (the last mouse position); false when it
    // has nothing to work on, which makes the document fall back to the select tool.
    virtual bool Start(const ToolEvent& event);
    // Draws the selection marks; tools add their own overlay. Drawing shows nothing in the
    // properties bar: the document does that after an event (CVoDoc::ShowSelection).
    virtual void Draw(const ToolView& view);
    // The properties bar follows the page's selection while this tool is current and has no
    // operation of its own under way.
    virtual bool ShowsSelection() const { return true; }
    // The pointer handlers read the event's point and key flags.
    virtual void OnLButtonDown(const ToolEvent& event);
    virtual void OnLButtonUp(const ToolEvent& event);
    // Sets the arrow cursor.
    virtual void OnMouseMove(const ToolEvent& event);
    // Completes a multi-step figure (a right click during a polygon or room).
    virtual void Finish(const ToolEvent& event);
    // The drag handlers are called only with the event's data; its flags are the key state.
    virtual void OnDragEnter(const ToolEvent& event);
    virtual void OnDragOver(const ToolEvent& event);
    virtual void OnChar(const ToolEvent& event);

    // Flicker-free feedback: the stored page image and the tool's Draw composed in memory, then
    // put on the view in one step.
    void RedrawOverlay(const ToolView& view);
    // After a model change: renders the page into the stored page image, puts it on the view and
    // draws the tool over it.
    void RedrawPage(const ToolView& view);

    CVoProject* GetProject() const noexcept { return m_pProject; }
    // Null for a tool that only draws.
    CVoDoc* GetDocument() const noexcept { return m_pDocument; }
    // The page view captures the mouse after each button and move event while this is set.
    bool IsCapture() const noexcept { return m_bCapture; }
    // A multi-step operation is under way: a right click finishes or cancels it.
    bool IsInProgress() const noexcept { return m_bInProgress; }
    CPoint GetWorkPoint() const noexcept { return m_ptWork; }

protected:
    // The tool is done: once this event's handler has returned, the document makes the select
    // tool current.
    void EndTool() noexcept { m_pendingResult.outcome = ToolOutcome::End; }
    // A main frame command the document posts after this event.
    void Notify(int nCommand) { m_pendingResult.arrNotify.push_back(nCommand); }
    // Makes a change of the project through the document's edit transaction of the scope
    // (CVoDoc::CommitToolEdit); a change that returns false is refused and put back. The event's
    // result says which it was; true when the change was kept. A tool without a document changes
    // the project directly, for a caller that keeps its own transaction.
    bool Commit(const EditScope& scope, const std::function<bool()>& change);

    CVoDoc* m_pDocument = nullptr;
    CVoProject* m_pProject;
    bool m_bCapture = false;
    bool m_bInProgress = false;
    CPoint m_ptWork{0, 0};

private:
    // What the handler of the event under way asked for.
    ToolResult m_pendingResult;
};

// The main frame's property-list window; null without a main frame or before the properties
// bar has its list.
IPropertyListWindow* GetPropertyListWindow();
// The selected object, the multiple selection, or else the installation page (nothing on a panel
// page), in the main frame's properties bar.
void ShowSelectionProperties(CVoProject& project, int nPage, TreeType nPageKind);
// The stored page image (PageScreenImage) from the visible client area of the context, at the
// rectangle's size; the context's mapping is kept.
void SaveScreenImage(CDeviceContext& dc, const CRect& rect);
// Renders the page into the stored page image at the size, on the grey surround; the surface it
// was drawn on is kept, so that the frames painted from it need no conversion of its pixels.
void RenderPageImage(CVoProject& project, CSize size, int nPage, TreeType nPageKind);
// The stored page image stretched into the rectangle (in the context's units), straight from the
// kept surface where the context is a cairo one.
void DrawPageImage(CDeviceContext& dc, const CRect& rect);
// The stored page image put on the context at (0, 0) in device units; the context is left in
// device units (MM_TEXT, zero origins). On a cairo context that showed the image since its last
// restore, only the pixels drawn since are put back (CCairoDC::RestoreSurface).
void RestoreScreenImage(CDeviceContext& dc, const CRect& rect);
// A dotted one-pixel line in the handle colour between two page points, with a handle mark at
// each flagged end; leaves the context in device units.
void DrawRubberLine(CDeviceContext& dc, CPoint from, CPoint to, bool bMarkStart, bool bMarkEnd);
// Pixels with origin (0, 0): MM_TEXT and zero origins.
void SetDeviceUnits(CDeviceContext& dc);
// A white circle of the handle radius around the page point, outlined in the handle colour.
void DrawHandleMark(CDeviceContext& dc, CPoint point);
void SetCursorToViewPoint(CPoint point);
// Posts the command to the main frame, when there is one.
void PostToMainFrame(int nCommand);
// The crosshair of the tools that pick points on a page.
void SetCrossCursor();
// The page point on the page's grid.
CPoint SnapToPageGrid(const CVoPaper& page, CPoint point);
// The preview images of a dragged or placed object drawn with the first one's reference point at
// the page point, on a context prepared for the page; the images stay as they are.
void DrawImagesAt(CDeviceContext& dc, const std::vector<std::unique_ptr<CVoDataCollection>>& arrImages,
                  CPoint position);
// Each image turned about its own reference point from one angle to another.
void TurnImages(std::vector<std::unique_ptr<CVoDataCollection>>& arrImages, float from, float to);
