#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <wx/window.h>

#include "editing/ClipboardFormats.h"
#include "editing/EditTransaction.h"
#include "editing/ShownFrame.h"
#include "editing/ToolEvent.h"
#include "model/TreeType.h"
#include "platform/DataObject.h"
#include "platform/DocumentWindow.h"
#include "platform/SurfaceImage.h"
#include "platform/Types.h"
#include "ui/Commands.h"

class CCairoDC;
class CDeviceContext;
class CVoDoc;
class CVoFuncTool;
class CVoProject;
class wxMenu;
class wxPreviewFrame;
class wxPrintData;
class CPageRecordingDC;
struct CRgbaImage;
struct ToolRow;

// What a right click does with the current tool's row, by the first rule that matches.
enum class RightClickAction { FinishFigure, EndPan, RestartTool, SelectTool, ShowMenu };
RightClickAction DecideRightClick(const ToolRow& tool, bool bToolInProgress, bool bPanning);

// The answer of a drop target over a page of the kind before the tool sees the drag; a window
// that is not a page view passes a negative kind.
unsigned DecideDragOverEffect(const CVoProject& project, const IDataObject& data, unsigned nKeyState, int nPageKind);

// The context menu of the page kind from the command table, 0 and no items for another kind.
int ContextMenuIdOfKind(TreeType nPageKind);
std::vector<ContextMenuItem> ContextMenuItems(TreeType nPageKind);
// That menu made, with the commands' help texts; null for a kind without one. The part lists of
// a scope show the menu of its pages.
std::unique_ptr<wxMenu> CreateContextMenuOfKind(TreeType nPageKind);
// A context menu of the items, each with its command's help; a command with a check mark gets a
// checkable item. Null without items.
std::unique_ptr<wxMenu> CreateContextMenuOfItems(std::span<const ContextMenuItem> items);
// The number of pages of the kind: installation pages, or the active panel's circuit or cabinet
// pages; 0 for any other kind.
int GetPageCountOfKind(const CVoDoc& document, TreeType nPageKind);

// Whether a new page view makes the select tool current on itself, as a view on screen does; the
// hidden tabs of a tab view leave the tool to the tab shown, whose tool works on every page.
enum class PageViewStart { SelectTool, LeaveTool };

// The common base of the graphical page views: one page of one kind, drawn double-buffered,
// printed in landscape, panned with the middle button and zoomed with the wheel, with every
// pointer, key and drag event handed to the document's current tool.
class CVoBasePageView : public wxWindow {
public:
    CVoBasePageView(wxWindow* parent, CVoDoc& document, TreeType nPageKind, int nPage,
                    PageViewStart nStart = PageViewStart::SelectTool);
    ~CVoBasePageView() override;

    CVoDoc& GetDocument() const noexcept { return m_document; }
    CVoProject& GetProject() const noexcept;
    TreeType GetPageKind() const noexcept { return m_nPageKind; }
    int GetPageIndex() const noexcept { return m_nPage; }
    // Shows another page of the kind.
    void SetPageIndex(int nPage);
    bool IsPanning() const noexcept { return m_bPanning; }
    CPoint GetLastMousePosition() const noexcept { return m_ptLastMouse; }

    // Makes the tool of the id current, or has a one-shot tool do its work (editing/ToolTable.h).
    bool SetTool(int nToolId);
    void SaveViewState();
    void RestoreViewState();
    // A drop on the page (ui/pageview/PageViewEditing.cpp): on installation pages an assembly
    // makes a new object there, the selected object's ID moves (or with copy copies) it there;
    // the circuit and cabinet views take their own (ui/pageview/PanelViews.h).
    virtual bool OnDropData(unsigned nEffect, const IDataObject& data, CPoint point);

    // A change of the page as one edit transaction of the document (editing/EditTransaction.h):
    // the view's page kind is the undo tree, nRebuildKind the pages rebuilt, nNotify the
    // EditNotify flags, arrPanelUndo the panels whose own undo takes the step too; the page keeps
    // its zoom and origin across the edit.
    void RunEdit(TreeType nRebuildKind, const std::function<void()>& change, unsigned nNotify = EditNotifyNone,
                 std::vector<int> arrPanelUndo = {});
    // The same for a change that may be refused: false puts the project back to its snapshots.
    bool RunRefusableEdit(TreeType nRebuildKind, const std::function<bool()>& change, unsigned nNotify = EditNotifyNone,
                          std::vector<int> arrPanelUndo = {});

    // The view's frame as the screen shows it, drawn on the context (client size, device units):
    // the page rendered anew with the tool's drawing over it, or during a shift-pan the last page
    // image moved by the pointer's offset.
    void DrawFrame(CDeviceContext& dc);
    // The same into an image of the client size, without a screen.
    CRgbaImage RenderFrameImage();
    // The picture the screen shows without a render: the tool's feedback kept over the page
    // image, or else the frame rendered anew.
    CRgbaImage ShownFrameImage();
    // The page and its selection marks on a printer's context, no tool drawing.
    void DrawPrintPage(CDeviceContext& dc, const CRect& rect);

    // The right-click rules at the screen point; the context menu goes to the menu shower.
    RightClickAction OnRightClick(CPoint screen);
    std::unique_ptr<wxMenu> CreateContextMenu() const;
    // Shows the context menu; tests install one that records instead of opening it.
    using MenuShower = std::function<void(CVoBasePageView&, wxMenu&, const wxPoint&)>;
    void SetMenuShower(MenuShower shower) { m_showMenu = std::move(shower); }

    // The drag events of the drop target, also driven by tests with their own data objects.
    unsigned OnDragEnter(const IDataObject& data, unsigned nKeyState, CPoint point);
    unsigned OnDragOver(const IDataObject& data, unsigned nKeyState, CPoint point);
    bool OnDrop(const IDataObject& data, unsigned nEffect, CPoint point);

    // The print preview of the page in its own frame, shown; null when it cannot be made.
    wxPreviewFrame* ShowPrintPreview();
    // Prints the page, after the print dialog when asked; a print that does not start is told
    // to the user, one the user cancels is not. True when the page went to the printer.
    bool Print(bool bPrompt);
    // A print runs from the view, with the toolkit's print loop on the stack.
    bool IsPrinting() const noexcept { return m_nPrintsRunning > 0; }
    // The window (the view or the one holding it) goes once the running print has returned.
    void DestroyAfterPrint(wxWindow* window) noexcept { m_pDestroyAfterPrint = window; }

    // The page is rendered anew on the next paint (after a model change).
    void Invalidate();
    // The page's selection in the properties bar, as the current tool follows it, while the view
    // is on screen.
    void ShowSelection();

    // The view commands, as the command table names them.
    // A tool switch: the tool stays current until another one is chosen or it ends itself; a
    // one-shot tool does its work at once and the current tool stays.
    template <int nToolId>
    void OnToolSwitch(wxCommandEvent&)
    {
        SetTool(nToolId);
    }
    // The check mark of a tool switch: the current tool is one of the range.
    template <int nFirstToolId, int nLastToolId = nFirstToolId>
    bool IsToolCurrent() const
    {
        const int current = GetCurrentToolId();
        return current >= nFirstToolId && current <= nLastToolId;
    }
    int GetCurrentToolId() const;
    // The tools that work on the building itself (rooms, cables, connections, channels).
    bool IsInstallationPage() const { return m_nPageKind == TREE_INSTALLATION; }
    // Circuit diagrams are drawn to no scale, so nothing on them is measured.
    bool IsMeasurablePage() const { return m_nPageKind != TREE_CIRCUIT; }
    void OnEscape(wxCommandEvent& event);
    // Cut, Copy and Paste (ui/pageview/PageViewEditing.cpp): on installation pages Cut and Copy
    // start their tools on the selected object, on panel pages Copy puts the selected object's
    // assembly on the clipboard; Paste hands the clipboard's IDs to the selected node.
    void OnEditCut(wxCommandEvent& event);
    void OnEditCopy(wxCommandEvent& event);
    void OnEditPaste(wxCommandEvent& event);
    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    // Pastes what the data object offers; false when it offers nothing to paste or is refused.
    bool PasteFrom(const IDataObject& data);
    // The catalog dialogs' commands (ui/pageview/PageViewCatalogCommands.cpp): a favourite or a
    // part chosen in the parts database is placed by the Add tool on installation pages and
    // inserted elsewhere; the selected part
    // joins the favourites; a front plate of the standard material becomes the default of its
    // kind; the panel's free accessories are chosen again. Each change is one undo step.
    void OnInsertFavorite(wxCommandEvent& event);
    void OnInsertFromDatabase(wxCommandEvent& event);
    void OnAddFavorite(wxCommandEvent& event);
    bool CanAddFavorite() const;
    void OnSetStandardMaterial(wxCommandEvent& event);
    bool CanSetStandardMaterial() const;
    // Print, direct print and print preview, by the event's id.
    void OnPrintCommand(wxCommandEvent& event);
    // The view shows a page: the print commands need one.
    bool HasPage() const;

    // The commands every page view shares (ui/pageview/PageViewCommands.cpp).
    // Zoom to the page, in and out, by the event's id.
    void OnZoomCommand(wxCommandEvent& event);
    // The selected node one place forward or backward among its siblings, by the event's id.
    void OnMoveNode(wxCommandEvent& event);
    bool CanMoveNode() const;
    // Deletes the selected node, or the multiple selection, after the questions the kind asks;
    // false when nothing was deleted.
    bool DeleteSelected();
    void OnDelete(wxCommandEvent& event);
    // Shows or hides the properties bar.
    void OnProperties(wxCommandEvent& event);
    // The panel's placement between automatic and manual; only panel pages offer it.
    void OnAutomaticCalculation(wxCommandEvent& event);
    bool IsPanelPage() const { return IsPanelTree(m_nPageKind); }
    bool IsAutomaticPlacement() const;
    // The commands of one page kind, carried out by the view of that kind: the row names the
    // template, the derived view answers the virtuals. Another view keeps them disabled.
    template <int nCommand>
    void OnPageKindCommand(wxCommandEvent&)
    {
        if (PageKindCommandEnabled(nCommand))
            RunPageKindCommand(nCommand);
    }
    template <int nCommand>
    bool IsPageKindCommandEnabled() const
    {
        return PageKindCommandEnabled(nCommand);
    }
    template <int nCommand>
    bool IsPageKindCommandChecked() const
    {
        return PageKindCommandChecked(nCommand);
    }
    virtual void RunPageKindCommand(int /*nCommand*/) {}
    virtual bool PageKindCommandEnabled(int /*nCommand*/) const { return false; }
    virtual bool PageKindCommandChecked(int /*nCommand*/) const { return false; }

protected:
    // Called before each render of the page for the screen: a view of a kind notes its page.
    virtual void OnDrawPage() {}
    CRect GetClientRectangle() const;

public:
    // The installation page commands, alignments, legend and missing outputs
    // (ui/pageview/PageViewPages.cpp); each works on the page the view shows, as one edit.
    void OnNewInstallationPage(wxCommandEvent& event);
    // After the user's OK; a cancelled question leaves no undo step and the page shown.
    void OnDeleteInstallationPage(wxCommandEvent& event);
    void OnMovePageForward(wxCommandEvent& event);
    void OnMovePageBackward(wxCommandEvent& event);
    bool CanMovePageForward() const;
    bool CanMovePageBackward() const;
    // The page shown one place forward (+1) or backward (-1) in the drawing.
    void MovePage(int nStep);
    void OnFitPageToContents(wxCommandEvent& event);
    void OnAlignContentsToPage(wxCommandEvent& event);
    template <int nMode>
    void OnAlignSelection(wxCommandEvent&)
    {
        AlignSelection(nMode);
    }
    void AlignSelection(int nMode);
    bool CanAlignSelection() const;
    bool CanGroupSelection() const;
    bool CanUngroupSelection() const;
    bool CanGroupOrUngroupSelection() const { return CanGroupSelection() || CanUngroupSelection(); }
    // Rotation and mirroring turn a selected object about its own symbol; a cable's route and a
    // room's outline belong to what they run to or enclose, so they are not turned.
    bool CanTurnSelection() const;
    // Unconnect needs a selected node to take out of its source's branch.
    bool HasSelectedInstallationNode() const;
    // The distance tool records on an object, never on a cable or a room.
    bool CanRecordDistance() const;
    // The ribbon's group buttons only open their menus; the click itself does nothing.
    void OnGroupButton(wxCommandEvent&) {}
    // After the user's Yes.
    void OnInsertMissingOutputs(wxCommandEvent& event);
    void OnInsertLegend(wxCommandEvent& event);
    // The legend's command: the operation works when carried out, but the window never offers it.
    bool IsNeverOffered() const { return false; }

private:
    void PlaceChosenAssembly(int nAssemblyId);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnDestroyWindow(wxWindowDestroyEvent& event);

    // The event context of the tools: an image of client size holding the frame on screen, so
    // that what a tool draws on it becomes the frame.
    CShownFrame::Call BeginToolCall();
    // After a tool call: the context becomes the frame shown if the tool drew on it, and the
    // screen paints what changed; the mouse is captured or released as the document's current
    // tool asks.
    void AfterToolCall(CShownFrame::Call call);
    // The page event of the view on the context: its client rectangle, page and page kind.
    ToolEvent MakeEvent(CDeviceContext& dc, ToolEventKind kind, CPoint point, unsigned nFlags, unsigned nChar,
                        const IDataObject* pData) const;
    // One event for the current tool through the document, on an event context, with what
    // follows every such call; none without a current tool.
    void CallTool(ToolEventKind kind, CPoint point, unsigned nFlags = 0, unsigned nChar = 0,
                  const IDataObject* pData = nullptr);
    // The select tool made current as the window goes, once; nothing is shown any more.
    void SelectToolAsTheWindowGoes();
    // Renders the page into the shared page image on the grey surround.
    void RenderPageImage(CSize size);
    void ComposeFrame(CDeviceContext& dc, const CRect& rect);
    void ShiftPageImage(CDeviceContext& dc, const CRect& rect, int dx, int dy);

    void StartPan(CPoint point);
    void MovePan(CPoint point, bool bCtrl);
    void EndPan(CPoint point);
    void ShiftViewBy(CPoint from, CPoint to);
    // The page point under a client point.
    CPoint ToPage(CPoint point) const;
    void UpdateCapture();

    CVoDoc& m_document;
    TreeType m_nPageKind;
    int m_nPage;
    CPoint m_ptSavedOrigin;
    double m_dSavedZoom = 0.0;
    bool m_bSavedView = false;
    int m_nSavedPageCount = 0;
    CPoint m_ptLastMouse;
    bool m_bPanning = false;
    CPoint m_ptPanStartDevice;
    CPoint m_ptPanStartPage;
    // The pan shifts the last page image instead of rendering the page again.
    bool m_bPanShifting = false;
    CPoint m_ptPanShift;
    // What a tool drew over the page image since the last render, shown by the paints until the
    // page is rendered anew, and handed to the next tool call.
    CShownFrame m_shown;
    // The select tool is made current once, when the window goes.
    bool m_bSelectToolOnDestroy = true;
    MenuShower m_showMenu;
    int m_nPrintsRunning = 0;
    wxWindow* m_pDestroyAfterPrint = nullptr;
};

// Destroys a central view's window, or, while a print runs from its page view, hides it and
// lets it go once the print has returned.
void DestroyViewWindow(wxWindow* window);
// The print settings of the page prints (PagePrintData), made on first use.
wxPrintData& PagePrintSettings();
// The sheet of those settings' paper in millimetres, landscape.
CSize PrintSheetSizeMm();
// The pages printed through the print dialog on those settings, landscape; the number of pages
// the printer got, 0 when nothing printed.
int PrintRecordedPages(wxWindow* parent, const CPageRecordingDC& pages);
// The pages of a list (a grid's or a property view's), printed as one job in landscape: the print
// dialog offers no page choice, as the list lays out its own pages. Without the prompt they go to
// the printer found ready. The number of pages the printer got, 0 when nothing printed.
int PrintRecordedList(wxWindow* parent, const CPageRecordingDC& pages, bool bPrompt = true);

// The page view the central view shows, or null.
CVoBasePageView* FindPageView(wxWindow* window);
// The current tool of the document, null when there is none.
CVoFuncTool* CurrentTool(const CVoDoc& document);
// The tool table's row of the id the document records for its current tool.
const ToolRow& CurrentToolRow(const CVoDoc& document);
