/*
 * Shows one page of a drawing in a window and turns mouse, key, drag and menu events into calls on
 * the document's current tool. A tool call runs between BeginToolCall and AfterToolCall, which
 * lend it a frame to draw on and repaint what it changed; OnPaint shows that frame until
 * Invalidate drops it, and then renders anew through DrawFrame. Panning bypasses the tool and
 * holds the mouse capture itself. RunRefusableEdit wraps a project change in a transaction and
 * hands it the view's restore. Prints draw through DrawPrintPage or play recorded pages, sharing
 * RunPrintout and PagePrintSettings.
 */
#include "ui/pageview/BasePageView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <cairo.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcprint.h>
#include <wx/dnd.h>
#include <wx/graphics.h>
#include <wx/gtk/print.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/ShownFrame.h"
#include "editing/ToolTable.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/CairoHandles.h"
#include "platform/PageRecordingDC.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "ui/Clipboard.h"
#include "ui/Commands.h"
#include "ui/ProgramData.h"
#include "ui/Texts.h"

namespace {

// Mouse events derive from wxMouseState and wxGetMouseState returns one, so tool events and drags
// get their flags the same way. The left button with Ctrl held gives MK_LBUTTON | MK_CONTROL.
unsigned KeyFlags(const wxMouseState& state)
{
    unsigned flags = 0;
    if (state.LeftIsDown())
        flags |= MK_LBUTTON;
    if (state.RightIsDown())
        flags |= MK_RBUTTON;
    if (state.MiddleIsDown())
        flags |= MK_MBUTTON;
    if (state.ShiftDown())
        flags |= MK_SHIFT;
    if (state.ControlDown())
        flags |= MK_CONTROL;
    return flags;
}

CPoint ToCPoint(const wxPoint& point) { return {point.x, point.y}; }

void PostToFrame(int nCommand)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->PostCommand(nCommand);
}

// A toolkit data object seen through the program's interface: during a drag only the formats
// are known, the bytes come once the drop asks for them.
class CToolkitDataObject final : public IDataObject {
public:
    // Both references are borrowed, so the object must not outlast the drop target's call that
    // makes it. bFetched says whether the composite already holds the dropped bytes.
    CToolkitDataObject(wxDropTarget& target, wxDataObjectComposite& composite, bool bFetched)
        : m_target(target), m_composite(composite), m_bFetched(bFetched)
    {
    }
    // After a fetch the composite knows which format came; before it, the target matches the
    // formats the drag offers against its own.
    bool IsDataAvailable(std::string_view strFormat) const override
    {
        const wxDataFormat format{Utf8(strFormat)};
        if (m_bFetched)
            return m_composite.GetReceivedFormat() == format;
        return m_target.GetMatchingPair() == format;
    }
    // Gives an empty vector for a format not offered, a failed fetch or a missing custom object,
    // so callers cannot tell these from zero bytes. The bytes are copied and outlive the drag.
    std::vector<std::uint8_t> GetData(std::string_view strFormat) const override
    {
        if (!IsDataAvailable(strFormat))
            return {};
        if (!m_bFetched && !m_target.GetData())
            return {};
        const wxDataFormat format{Utf8(strFormat)};
        auto* custom = dynamic_cast<wxCustomDataObject*>(m_composite.GetObject(format));
        if (custom == nullptr)
            return {};
        const auto* bytes = static_cast<const std::uint8_t*>(custom->GetData());
        return {bytes, bytes + custom->GetSize()};
    }

private:
    wxDropTarget& m_target;
    wxDataObjectComposite& m_composite;
    bool m_bFetched;
};

unsigned KeyStateNow() { return KeyFlags(wxGetMouseState()); }

unsigned EffectOf(wxDragResult result)
{
    switch (result) {
    case wxDragCopy:
        return DROPEFFECT_COPY;
    case wxDragMove:
        return DROPEFFECT_MOVE;
    default:
        return DROPEFFECT_NONE;
    }
}

// Move is tested first, so a value holding both bits becomes a move; one with neither refuses the
// drop.
wxDragResult ResultOf(unsigned nEffect)
{
    if (nEffect & DROPEFFECT_MOVE)
        return wxDragMove;
    if (nEffect & DROPEFFECT_COPY)
        return wxDragCopy;
    return wxDragNone;
}

// The window owns the target through SetDropTarget, so the target does not outlive the view it
// refers to. OnEnter and OnDragOver build a data object that knows formats alone; OnData fetches
// the bytes first and then builds one that holds them.
class CPageDropTarget final : public wxDropTarget {
public:
    explicit CPageDropTarget(CVoBasePageView& view) : m_view(view)
    {
        // SetDataObject takes ownership of the composite, which owns its parts; m_pComposite is a
        // plain pointer for reaching the data later and must not be deleted.
        auto* composite = new wxDataObjectComposite();
        composite->Add(new wxCustomDataObject(wxDataFormat(ClipboardFormatComponentIds)), true);
        composite->Add(new wxCustomDataObject(wxDataFormat(ClipboardFormatAssemblyIds)));
        m_pComposite = composite;
        SetDataObject(composite);
    }
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult) override
    {
        CToolkitDataObject data(*this, *m_pComposite, false);
        return ResultOf(HeldToDragSource(*this, m_view.OnDragEnter(data, KeyStateNow(), {x, y})));
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override
    {
        CToolkitDataObject data(*this, *m_pComposite, false);
        return ResultOf(HeldToDragSource(*this, m_view.OnDragOver(data, KeyStateNow(), {x, y})));
    }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult result) override
    {
        if (!GetData())
            return wxDragNone;
        CToolkitDataObject data(*this, *m_pComposite, true);
        return m_view.OnDrop(data, EffectOf(result), {x, y}) ? result : wxDragNone;
    }

private:
    CVoBasePageView& m_view;
    wxDataObjectComposite* m_pComposite = nullptr;
};

// The part of the sheet the printer can print on, in the context's device units (pixels of ppi
// from the sheet's corner); the whole sheet when the printer tells no margins. The settings share
// the toolkit's print job, whose context holds the page set-up while it prints.
CRect PrintableArea(const wxPrintData& settings, wxSize ppi, int width, int height)
{
    CRect rect(0, 0, width, height);
    // Each step down to the page set-up may give null; the whole sheet then stays the answer.
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(settings.GetNativeData());
    GtkPrintContext* context = native == nullptr ? nullptr : native->GetPrintContext();
    GtkPageSetup* setup = context == nullptr ? nullptr : gtk_print_context_get_page_setup(context);
    if (setup == nullptr)
        return rect;
    // Points are 1/72 inch: a margin of 18 points at 300 pixels per inch gives 18 * 300 / 72 = 75
    // pixels. A negative margin counts as 0.
    const auto device = [](double points, int perInch) {
        return static_cast<int>(std::lround(std::max(points, 0.0) * perInch / 72.0));
    };
    rect.left = device(gtk_page_setup_get_left_margin(setup, GTK_UNIT_POINTS), ppi.x);
    rect.top = device(gtk_page_setup_get_top_margin(setup, GTK_UNIT_POINTS), ppi.y);
    rect.right = width - device(gtk_page_setup_get_right_margin(setup, GTK_UNIT_POINTS), ppi.x);
    rect.bottom = height - device(gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_POINTS), ppi.y);
    // Margins that leave half the sheet or less in either direction are discarded: at width 3508,
    // a printable width of 1754 still falls back to the whole sheet.
    if (rect.Width() <= width / 2 || rect.Height() <= height / 2)
        return CRect(0, 0, width, height);
    return rect;
}

// The cairo context of a printer's page, null for a preview or another kind of context; the
// graphics context that holds it must live while it is drawn on.
cairo_t* PrinterCairo(wxPrintout& printout, std::unique_ptr<wxGraphicsContext>& gc)
{
    auto* printer = dynamic_cast<wxPrinterDC*>(printout.GetDC());
    if (printer == nullptr || printout.IsPreview())
        return nullptr;
    gc.reset(wxGraphicsContext::Create(*printer));
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

// One page in landscape; the printer gets the page's vectors, the preview an image of its
// page at the preview's size. A preview can outlive its view: a page whose view has gone prints
// nothing.
class CPagePrintout final : public wxPrintout {
public:
    // m_view is a weak reference that turns null when the view goes; OnPrintPage tests it before
    // each use. The settings are kept for the margins in PrintableArea.
    CPagePrintout(CVoBasePageView& view, const wxPrintData& settings)
        : wxPrintout(GetResString(IDS_APP_TITLE)), m_view(&view), m_settings(settings)
    {
    }
    bool HasPage(int nPage) override { return nPage == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override
    {
        *minPage = *maxPage = *selFrom = *selTo = 1;
    }
    bool OnPrintPage(int nPage) override
    {
        wxDC* dc = GetDC();
        if (nPage != 1 || dc == nullptr || !m_view)
            return false;
        int width = 0;
        int height = 0;
        dc->GetSize(&width, &height);
        if (width <= 0 || height <= 0)
            return false;
        if (dynamic_cast<wxPrinterDC*>(dc) != nullptr && !IsPreview()) {
            std::unique_ptr<wxGraphicsContext> gc;
            cairo_t* cr = PrinterCairo(*this, gc);
            if (cr == nullptr)
                return false;
            const wxSize ppi = dc->GetPPI();
            const CRect rect = PrintableArea(m_settings, ppi, width, height);
            // The page is drawn into the printable area as the preview draws it into the sheet.
            cairo_translate(cr, rect.left, rect.top);
            // After the translate the area's corner is the origin, so the page rectangle starts at
            // 0, 0 and takes the area's size, not its coordinates.
            CCairoDC cairo(cr, {rect.Width(), rect.Height()}, ppi.x, ppi.y, true);
            m_view->DrawPrintPage(cairo, CRect(0, 0, rect.Width(), rect.Height()));
            return true;
        }
        const CRect rect(0, 0, width, height);
        // Drawn as for the printer (no grid, no screen-only marks), into an image of the page.
        const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
            return false;
        {
            const CairoPtr cr(cairo_create(surface));
            // A new image surface starts as zeros, which is black in RGB24, so the sheet is
            // painted white first.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            CCairoDC printer(cr, {width, height}, 96, 96, true);
            m_view->DrawPrintPage(printer, rect);
        }
        // Cairo may hold drawing back; the flush completes it before the pixels are read directly.
        cairo_surface_flush(surface);
        wxImage picture(width, height);
        unsigned char* rgb = picture.GetData();
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows lie stride bytes apart, which can be more than width * 4, so each row's start is
        // computed from the stride.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x, rgb += 3) {
                // An RGB24 pixel is one native-endian 32-bit word with red in bits 16 to 23:
                // 0x00FF8040 becomes 255, 128, 64, the order wxImage keeps.
                rgb[0] = static_cast<unsigned char>(row[x] >> 16);
                rgb[1] = static_cast<unsigned char>(row[x] >> 8);
                rgb[2] = static_cast<unsigned char>(row[x]);
            }
        }
        dc->DrawBitmap(wxBitmap(picture), 0, 0);
        return true;
    }

private:
    wxWeakRef<CVoBasePageView> m_view;
    wxPrintData m_settings;
};

// The recorded pages, one printer page each, played as vectors into the printable area.
class CRecordedPrintout final : public wxPrintout {
public:
    // The recorded pages are held by reference, so they must outlive the printout.
    CRecordedPrintout(const CPageRecordingDC& pages, const wxPrintData& settings)
        : wxPrintout(GetResString(IDS_APP_TITLE)), m_pages(pages), m_settings(settings)
    {
    }
    bool HasPage(int nPage) override { return nPage >= 1 && nPage <= m_pages.GetPageCount(); }
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override
    {
        *minPage = *selFrom = 1;
        *maxPage = *selTo = m_pages.GetPageCount();
    }
    bool OnPrintPage(int nPage) override
    {
        wxDC* dc = GetDC();
        int width = 0;
        int height = 0;
        if (dc != nullptr)
            dc->GetSize(&width, &height);
        std::unique_ptr<wxGraphicsContext> gc;
        // A missing dc leaves width and height 0, so cr stays null and the next condition stops
        // before it reads dc.
        cairo_t* cr = width > 0 && height > 0 ? PrinterCairo(*this, gc) : nullptr;
        // The toolkit counts pages from 1, PlayPage from 0: printer page 3 plays index 2.
        if (cr == nullptr || !m_pages.PlayPage(nPage - 1, cr, PrintableArea(m_settings, dc->GetPPI(), width, height)))
            return false;
        ++m_nPlayed;
        return true;
    }
    int GetPlayedCount() const noexcept { return m_nPlayed; }

private:
    const CPageRecordingDC& m_pages;
    wxPrintData m_settings;
    int m_nPlayed = 0;
};

// Messages the toolkit logs while a print runs, kept to be told after the program's own.
class CCollectedLog final : public wxLog {
public:
    // SetActiveTarget hands back the target it replaces, which the destructor puts back; a copy
    // would put it back twice, hence no copying.
    CCollectedLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CCollectedLog() override { wxLog::SetActiveTarget(m_previous); }
    CCollectedLog(const CCollectedLog&) = delete;
    CCollectedLog& operator=(const CCollectedLog&) = delete;
    const std::string& Text() const noexcept { return m_text; }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override
    {
        // Lower levels are graver: fatal errors, errors and warnings are kept, plain messages and
        // all below them dropped.
        if (level > wxLOG_Warning)
            return;
        if (!m_text.empty())
            m_text += "\n";
        m_text += message.utf8_string();
    }

private:
    wxLog* m_previous;
    std::string m_text;
};

// The page prints' settings for a print of pages 1 to nPages.
wxPrintDialogData PageDialogData(int nPages = 1)
{
    // Works on a copy of the shared settings, so a cancelled print leaves them as they were.
    wxPrintDialogData data(PagePrintSettings());
    data.SetMinPage(1);
    data.SetMaxPage(nPages);
    data.SetFromPage(1);
    data.SetToPage(nPages);
    return data;
}

// The print of the printout, after the print dialog when asked, or on the printer found ready
// without it; the printer and paper chosen are the next print's. A print that does not start is
// told, with what the toolkit logged.
bool RunPrintout(wxWindow* parent, wxPrintDialogData& data, wxPrintout& printout, bool bPrompt)
{
    // printed says the job ran, started that nothing failed: a dialog the user cancels ends with
    // printed false and started true, and no message is shown.
    bool printed = false;
    bool started = true;
    std::string detail;
    {
        // The toolkit runs the print in a loop of its own: no command reaches the windows meanwhile.
        const wxWindowDisabler disabler;
        // Without the dialog nobody picks a printer, so one is looked up from the stored name; an
        // empty answer means the print is not tried.
        if (!bPrompt) {
            const wxBusyCursor wait;
            const std::string printer = FindPrinterWithoutDialog(data.GetPrintData().GetPrinterName().utf8_string());
            started = !printer.empty();
            data.GetPrintData().SetPrinterName(Utf8(printer));
        }
        if (started) {
            wxPrinter printer(&data);
            const CCollectedLog log;
            printed = printer.Print(parent, &printout, bPrompt);
            // Copied out before the block ends, as the collected messages go with the log object.
            detail = log.Text();
            // Print returns false for a cancel as well; only wxPRINTER_ERROR counts as a print
            // that did not start.
            started = printed || wxPrinter::GetLastError() != wxPRINTER_ERROR;
            if (printed)
                PagePrintSettings() = printer.GetPrintDialogData().GetPrintData();
        }
    }
    // The message comes after the block, once the windows are enabled again and the earlier log
    // target is back.
    if (!started)
        MessageBox(WithDetail(LoadResString(IDS_PRINT_NOT_STARTED), detail), PromptButtons::Ok, PromptIcon::Error);
    return printed;
}

// PopupMenu takes client coordinates, hence the conversion; wxDefaultPosition passes unconverted,
// as it stands for the pointer's place.
void ShowMenuAtPoint(CVoBasePageView& view, wxMenu& menu, const wxPoint& screen)
{
    view.PopupMenu(&menu, screen == wxDefaultPosition ? wxDefaultPosition : view.ScreenToClient(screen));
}

}  // namespace

// The order is the rule: finishing a figure goes before ending a pan, and a pan before restarting
// the tool. A figure tool in progress while the view pans gives FinishFigure; an idle select tool
// without a pan gives ShowMenu.
RightClickAction DecideRightClick(const ToolRow& tool, bool bToolInProgress, bool bPanning)
{
    if (tool.bFinishesByRightClick && bToolInProgress)
        return RightClickAction::FinishFigure;
    if (bPanning)
        return RightClickAction::EndPan;
    if (bToolInProgress)
        return RightClickAction::RestartTool;
    if (tool.id != TOOL_SELECT)
        return RightClickAction::SelectTool;
    return RightClickAction::ShowMenu;
}

// Weighs the formats first, then Ctrl, then, for cabinet pages alone, the placement mode. A
// cabinet page with neither manual nor by-position placement refuses a plain drag but takes one
// with Ctrl as a copy, unless the selected component is a full front plate.
unsigned DecideDragOverEffect(const CVoProject& project, const IDataObject& data, unsigned nKeyState, int nPageKind)
{
    if (!data.IsDataAvailable(ClipboardFormatComponentIds) && !data.IsDataAvailable(ClipboardFormatAssemblyIds))
        return DROPEFFECT_NONE;
    const unsigned effect = (nKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (nPageKind != TREE_CABINET)
        return effect;
    const bool manual = project.IsPlacementManual();
    if (!manual) {
        const CVoPanel* panel = project.GetActivePanel();
        const CVoNode* node = project.GetSelectedNode(TREE_CABINET);
        // Panel, node or component may be missing; the front plate test then refuses nothing.
        const CVoComponent* component = panel && node ? node->GetComponent(panel->GetComponents()) : nullptr;
        if (component != nullptr && component->GetDeviceType() == DEVTYPE_FRONT_PLATE &&
            EqualsNoCase(component->GetFrontPlateType(), "Full"))
            return DROPEFFECT_NONE;
    }
    if (effect == DROPEFFECT_MOVE && !manual && !project.IsPlacementByPosition())
        return DROPEFFECT_NONE;
    return effect;
}

namespace {

const ContextMenuEntry* FindContextMenu(TreeType nPageKind)
{
    for (const ContextMenuEntry& menu : PageContextMenus())
        if (menu.nPageKind == nPageKind)
            return &menu;
    return nullptr;
}

}  // namespace

int ContextMenuIdOfKind(TreeType nPageKind)
{
    const ContextMenuEntry* menu = FindContextMenu(nPageKind);
    return menu == nullptr ? 0 : menu->nMenuId;
}

// The shared head comes first, then the kind's own items. A kind without a menu gets an empty
// list, not the head alone, which CreateContextMenuOfItems turns into no menu.
std::vector<ContextMenuItem> ContextMenuItems(TreeType nPageKind)
{
    const ContextMenuEntry* menu = FindContextMenu(nPageKind);
    if (menu == nullptr)
        return {};
    std::vector<ContextMenuItem> items(ContextMenuHead().begin(), ContextMenuHead().end());
    items.insert(items.end(), menu->arrItems.begin(), menu->arrItems.end());
    return items;
}

CVoFuncTool* CurrentTool(const CVoDoc& document) { return document.GetFuncTool(); }

const ToolRow& CurrentToolRow(const CVoDoc& document) { return GetToolRow(static_cast<ToolId>(document.GetToolId())); }

int GetPageCountOfKind(const CVoDoc& document, TreeType nPageKind)
{
    const CVoProject& project = document.m_project;
    switch (nPageKind) {
    case TREE_INSTALLATION:
        return project.GetInstallationPageCount();
    case TREE_CIRCUIT:
        return project.GetCircuitPageCount();
    // Cabinet pages are counted in the active panel alone, so without an active panel the count is
    // 0.
    case TREE_CABINET: {
        const CVoPanel* panel = project.GetActivePanel();
        return panel == nullptr ? 0 : static_cast<int>(panel->GetCabinetPages().size());
    }
    default:
        return 0;
    }
}

// wxWANTS_CHARS lets keys such as Tab reach OnChar instead of moving the focus. The first tool is
// set after the events are bound, and only if nStart asks for it.
CVoBasePageView::CVoBasePageView(wxWindow* parent, CVoDoc& document, TreeType nPageKind, int nPage,
                                 PageViewStart nStart)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_document(document),
      m_nPageKind(nPageKind),
      m_nPage(nPage),
      m_showMenu(ShowMenuAtPoint)
{
    // The page is always painted whole, so the window never erases.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(200, 200, 200));
    SetDropTarget(new CPageDropTarget(*this));

    Bind(wxEVT_PAINT, &CVoBasePageView::OnPaint, this);
    Bind(wxEVT_SIZE, &CVoBasePageView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CVoBasePageView::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CVoBasePageView::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CVoBasePageView::OnMouse, this);
    Bind(wxEVT_MIDDLE_DOWN, &CVoBasePageView::OnMouse, this);
    Bind(wxEVT_MIDDLE_UP, &CVoBasePageView::OnMouse, this);
    Bind(wxEVT_MIDDLE_DCLICK, &CVoBasePageView::OnMouse, this);
    Bind(wxEVT_MOTION, &CVoBasePageView::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &CVoBasePageView::OnWheel, this);
    Bind(wxEVT_CHAR, &CVoBasePageView::OnChar, this);
    Bind(wxEVT_CONTEXT_MENU, &CVoBasePageView::OnContextMenu, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CVoBasePageView::OnCaptureLost, this);
    Bind(wxEVT_DESTROY, &CVoBasePageView::OnDestroyWindow, this);
    // The view commands are those rows of the command table that name a member of the view.
    for (const CommandEntry& command : AllCommands()) {
        // The view's context menu asks the view: what is not built shows disabled there too.
        if (command.owner == CommandOwner::NotBuilt)
            Bind(
                wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, MenuItemId(command.nId));
        if (command.onView == nullptr)
            continue;
        // Copied into locals, as the handlers below run long after the loop has ended.
        const ViewCommandEnabler enabled = command.viewEnabled;
        const ViewCommandEnabler checked = command.viewChecked;
        const ViewCommandHandler handler = command.onView;
        // A command the view's update disables does not run from a key or a menu either.
        Bind(
            wxEVT_MENU,
            [this, enabled, handler](wxCommandEvent& event) {
                if (enabled == nullptr || (this->*enabled)())
                    (this->*handler)(event);
            },
            MenuItemId(command.nId));
        Bind(
            wxEVT_UPDATE_UI,
            [this, enabled, checked](wxUpdateUIEvent& event) {
                event.Enable(enabled == nullptr || (this->*enabled)());
                if (checked != nullptr)
                    event.Check((this->*checked)());
            },
            MenuItemId(command.nId));
    }
    // The initial update of the view.
    if (nStart == PageViewStart::SelectTool)
        SetTool(TOOL_SELECT);
}

CVoBasePageView::~CVoBasePageView()
{
    // A view deleted without Destroy gets its destroy event only after this body; the window is
    // still there now.
    Unbind(wxEVT_DESTROY, &CVoBasePageView::OnDestroyWindow, this);
    // Does nothing when the destroy event has already switched the tool, as the flag is cleared by
    // then.
    SelectToolAsTheWindowGoes();
}

CVoProject& CVoBasePageView::GetProject() const noexcept { return m_document.m_project; }

void CVoBasePageView::SetPageIndex(int nPage)
{
    m_nPage = nPage;
    Invalidate();
}

// Width and height are at least 1, so a window squeezed to nothing still gives frames and images a
// usable size: 0 by 300 becomes 1 by 300.
CRect CVoBasePageView::GetClientRectangle() const
{
    const wxSize size = GetClientSize();
    return {0, 0, std::max(size.x, 1), std::max(size.y, 1)};
}

// False when no frame could be lent, in which case the document is not asked, or when the document
// answers that the tool did not start. A switch has no mouse event of its own, so the last pointer
// position goes with it.
bool CVoBasePageView::SetTool(int nToolId)
{
    CShownFrame::Call call = BeginToolCall();
    if (call.dc == nullptr)
        return false;
    const bool started =
        m_document.SetTool(ToolView{*call.dc, GetClientRectangle(), m_nPage, m_nPageKind}, m_ptLastMouse, nToolId);
    ShowSelection();
    AfterToolCall(std::move(call));
    return started;
}

// Destroy events of child windows travel up to their parents, so the event's object is compared
// with this view.
void CVoBasePageView::OnDestroyWindow(wxWindowDestroyEvent& event)
{
    // The view's own members are still there while its window goes; the destructor is too late
    // for a tool switch that draws on the view.
    if (event.GetEventObject() == this && m_bSelectToolOnDestroy) {
        // A window must give up the mouse capture before it goes, or the toolkit is left with a
        // capture on a dead window.
        if (HasCapture())
            ReleaseMouse();
        SelectToolAsTheWindowGoes();
        m_shown.Drop();
    }
    event.Skip();
}

// Reached from the destroy event and from the destructor; clearing the flag first makes the switch
// happen once at most. The frame is dropped without End, as no repaint is wanted any more.
void CVoBasePageView::SelectToolAsTheWindowGoes()
{
    if (!m_bSelectToolOnDestroy)
        return;
    m_bSelectToolOnDestroy = false;
    const CShownFrame::Call call = BeginToolCall();
    if (call.dc != nullptr)
        m_document.SetTool(ToolView{*call.dc, GetClientRectangle(), m_nPage, m_nPageKind}, m_ptLastMouse, TOOL_SELECT);
    m_shown.Drop();
}

// Must run before a change: it keeps the page's zoom and origin and, for circuit and installation
// pages, the page count RestoreViewState compares. A missing page leaves m_bSavedView false, so
// that older values are not put back.
void CVoBasePageView::SaveViewState()
{
    if (m_nPageKind == TREE_CIRCUIT || m_nPageKind == TREE_INSTALLATION)
        m_nSavedPageCount = GetPageCountOfKind(m_document, m_nPageKind);
    m_bSavedView = false;
    if (const CVoPaper* page = GetProject().GetPaper(m_nPage, m_nPageKind)) {
        m_ptSavedOrigin = page->GetViewOrigin();
        m_dSavedZoom = page->GetZoom();
        m_bSavedView = true;
    }
}

// Puts zoom and origin back, then compares page counts. If a circuit view saved 4 pages and now
// finds 5, the view id becomes -1 and the frame gets VIEW_CIRCUIT_DIAGRAMS; an equal count, or a
// cabinet page, ends earlier.
void CVoBasePageView::RestoreViewState()
{
    CVoPaper* page = GetProject().GetPaper(m_nPage, m_nPageKind);
    if (page != nullptr && m_bSavedView)
        page->SetView(m_dSavedZoom, m_ptSavedOrigin);
    if (m_nPageKind != TREE_CIRCUIT && m_nPageKind != TREE_INSTALLATION)
        return;
    if (GetPageCountOfKind(m_document, m_nPageKind) == m_nSavedPageCount)
        return;
    m_document.SetViewId(-1);
    PostToFrame(m_nPageKind == TREE_CIRCUIT ? VIEW_CIRCUIT_DIAGRAMS : VIEW_INSTALLATION_DRAWINGS);
}

void CVoBasePageView::RunEdit(TreeType nRebuildKind, const std::function<void()>& change, unsigned nNotify,
                              std::vector<int> arrPanelUndo)
{
    RunRefusableEdit(
        nRebuildKind,
        [&] {
            change();
            return true;
        },
        nNotify, std::move(arrPanelUndo));
}

// Saves the view first, as the change may alter the page's view or the page count, and opens the
// transaction before the change runs. A change that answers false has the transaction refused.
bool CVoBasePageView::RunRefusableEdit(TreeType nRebuildKind, const std::function<bool()>& change, unsigned nNotify,
                                       std::vector<int> arrPanelUndo)
{
    SaveViewState();
    // The function holds this view's pointer, so it must not be called after the view has gone.
    const auto restoreView = [this] {
        RestoreViewState();
        Invalidate();
    };
    EditScope scope{m_nPageKind, nRebuildKind, false, nNotify, restoreView};
    scope.arrPanelUndo = std::move(arrPanelUndo);
    CVoEditTransaction edit(m_document, std::move(scope));
    const bool done = change();
    if (!done)
        edit.Refuse();
    return done;
}

// Dropping the frame is what forces a new render: were it still shown, OnPaint would paint the old
// picture again.
void CVoBasePageView::Invalidate()
{
    m_shown.Drop();
    Refresh(false);
    // The model or the page changed: its values are shown anew. A paint alone shows nothing.
    ShowSelection();
}

void CVoBasePageView::ShowSelection()
{
    // The views of the tabs off screen keep their pages up to date but show nothing.
    if (IsShownOnScreen())
        m_document.ShowSelection(m_nPage, m_nPageKind);
}

// The :: picks the free function; unqualified, the name would find this member.
void CVoBasePageView::RenderPageImage(CSize size) { ::RenderPageImage(GetProject(), size, m_nPage, m_nPageKind); }

void CVoBasePageView::ComposeFrame(CDeviceContext& dc, const CRect& rect)
{
    DrawPageImage(dc, rect);
    if (CVoFuncTool* tool = CurrentTool(m_document))
        tool->Draw(ToolView{dc, rect, m_nPage, m_nPageKind});
}

// In an 800 by 600 view a shift of 30, -10 draws the image from 30, -10 to 830, 590, which leaves
// 30 pixels white at the left and 10 at the bottom.
void CVoBasePageView::ShiftPageImage(CDeviceContext& dc, const CRect& rect, int dx, int dy)
{
    // The strips the shift uncovers show white, as the old image has nothing for them.
    dc.FillRect(rect, WhiteBrush);
    DrawPageImage(dc, {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy});
}

// During an image-shift pan the existing image is drawn moved and nothing is rendered; otherwise
// the page is rendered and composed with the tool. An empty PageScreenImage forces the render even
// while shifting.
void CVoBasePageView::DrawFrame(CDeviceContext& dc)
{
    const CRect rect = GetClientRectangle();
    if (m_bPanning && m_bPanShifting && !PageScreenImage.IsEmpty()) {
        ShiftPageImage(dc, rect, m_ptPanShift.x, m_ptPanShift.y);
        return;
    }
    // A live pan re-renders without the logical connections; the flag holds only for the render.
    struct PanRedrawFlag {
        // The destructor resets the global flag however DrawFrame is left, so a later render does
        // not run with it set.
        explicit PanRedrawFlag(bool bOn) { PanRedrawInProgress = bOn; }
        ~PanRedrawFlag() { PanRedrawInProgress = false; }
    } flag(m_bPanning);
    OnDrawPage();
    RenderPageImage({rect.Width(), rect.Height()});
    ComposeFrame(dc, rect);
}

CRgbaImage CVoBasePageView::RenderFrameImage()
{
    const CRect rect = GetClientRectangle();
    auto image = CCairoDC::CreateImage(rect.Width(), rect.Height());
    DrawFrame(*image);
    return image->GetImage();
}

// Draws straight into the given context, without the page image or the tool, so prints carry no
// tool feedback.
void CVoBasePageView::DrawPrintPage(CDeviceContext& dc, const CRect& rect)
{
    GetProject().DrawPage(dc, rect, m_nPage, m_nPageKind);
    GetProject().DrawSelectionMarks(dc, rect, m_nPage, m_nPageKind);
}

void CVoBasePageView::OnPaint(wxPaintEvent&)
{
    // The toolkit wants a wxPaintDC made in every paint handler, even one that returns without
    // drawing.
    wxPaintDC paint(this);
    const CRect rect = GetClientRectangle();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(paint));
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr == nullptr)
        return;
    CCairoDC dc(cr, {rect.Width(), rect.Height()});
    if (m_shown.IsShown()) {
        // A tool's feedback over the page image: no render, and only the pixels the toolkit asks
        // for, which after a tool call are those the call changed.
        const wxRect box = GetUpdateRegion().GetBox();
        // CRect wants the far edges: a box at 10, 20 of 30 by 40 becomes 10, 20, 40, 60. An empty
        // box means the whole view is painted.
        m_shown.Paint(dc, box.IsEmpty() ? rect : CRect(box.x, box.y, box.x + box.width, box.y + box.height));
        return;
    }
    DrawFrame(dc);
}

CRgbaImage CVoBasePageView::ShownFrameImage() { return m_shown.IsShown() ? m_shown.GetImage() : RenderFrameImage(); }

void CVoBasePageView::OnSize(wxSizeEvent& event)
{
    Invalidate();
    event.Skip();
}

// Lends a frame of the view's size. The call's dc can be null, which callers must test before they
// draw or hand it on.
CShownFrame::Call CVoBasePageView::BeginToolCall()
{
    const CRect rect = GetClientRectangle();
    return m_shown.Begin({rect.Width(), rect.Height()});
}

// Turns the frame's answer into a repaint of the whole view, one rectangle or nothing. Capture
// comes last, as the call may have replaced the tool or changed its wish for the mouse.
void CVoBasePageView::AfterToolCall(CShownFrame::Call call)
{
    // A tool that edited the project during the call (an import from its start) drew over the
    // page as it was; the frame then asks for a render instead.
    const CShownFrame::Repaint repaint = m_shown.End(std::move(call));
    if (repaint.bWhole)
        Refresh(false);
    else if (!repaint.IsNone())
        RefreshRect(wxRect(repaint.area.left, repaint.area.top, repaint.area.Width(), repaint.area.Height()), false);
    UpdateCapture();
}

ToolEvent CVoBasePageView::MakeEvent(CDeviceContext& dc, ToolEventKind kind, CPoint point, unsigned nFlags,
                                     unsigned nChar, const IDataObject* pData) const
{
    return {kind, {dc, GetClientRectangle(), m_nPage, m_nPageKind}, point, nFlags, nChar, pData};
}

// Clicks, moves, keys and drags reach the tool through here: a frame is lent, the document
// dispatches the event, the selection is shown and the changed pixels are repainted. Without a
// tool or a frame nothing happens.
void CVoBasePageView::CallTool(ToolEventKind kind, CPoint point, unsigned nFlags, unsigned nChar,
                               const IDataObject* pData)
{
    if (CurrentTool(m_document) == nullptr)
        return;
    CShownFrame::Call frame = BeginToolCall();
    if (frame.dc == nullptr)
        return;
    m_document.Dispatch(MakeEvent(*frame.dc, kind, point, nFlags, nChar, pData));
    // A move only points: it selects nothing.
    if (kind != ToolEventKind::Move)
        ShowSelection();
    AfterToolCall(std::move(frame));
}

// Capture follows the tool's wish, and the HasCapture tests keep captures and releases paired.
// During a pan the capture belongs to the pan, so a tool that does not want it must not release
// it.
void CVoBasePageView::UpdateCapture()
{
    if (m_bPanning)
        return;
    // The tool may have been replaced during the call: ask the document for the current one.
    const CVoFuncTool* tool = CurrentTool(m_document);
    const bool capture = tool != nullptr && tool->IsCapture();
    if (capture && !HasCapture())
        CaptureMouse();
    else if (!capture && HasCapture())
        ReleaseMouse();
}

// The 1 by 1 image serves for its coordinate mapping alone: PreparePageDC sets it up for the page,
// and DPtoLP converts the pixel to page units.
CPoint CVoBasePageView::ToPage(CPoint point) const
{
    const CRect rect = GetClientRectangle();
    auto dc = CCairoDC::CreateImage(1, 1);
    GetProject().PreparePageDC(*dc, rect, m_nPage, m_nPageKind);
    return dc->DPtoLP(point);
}

// Moves the origin against the pointer: from 40 to 70 with origin 100 gives 100 + 40 - 70 = 70, so
// the content follows the pointer. Both points are in page units.
void CVoBasePageView::ShiftViewBy(CPoint from, CPoint to)
{
    CVoPaper* page = GetProject().GetPaper(m_nPage, m_nPageKind);
    if (page == nullptr)
        return;
    const CPoint origin = page->GetViewOrigin();
    page->SetView(page->GetZoom(), {origin.x + from.x - to.x, origin.y + from.y - to.y});
}

// Keeps the start twice: in pixels for the margin test and the image shift, in page units for
// moving the origin. The capture keeps moves and the release coming when the pointer leaves the
// window.
void CVoBasePageView::StartPan(CPoint point)
{
    m_ptPanStartDevice = point;
    m_bPanning = true;
    m_bPanShifting = false;
    m_ptPanShift = {};
    m_ptPanStartPage = ToPage(point);
    if (!HasCapture())
        CaptureMouse();
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void CVoBasePageView::MovePan(CPoint point, bool bCtrl)
{
    if (point == m_ptPanStartDevice)
        return;
    // Ctrl reverses the pan mode: with bPanUpdateMode on, a plain pan is live and Ctrl shifts the
    // image; with it off, the other way round.
    const bool live = MainFrameSwitches.bPanUpdateMode != bCtrl;
    const int margin = MainFrameSwitches.nPanUpdateMarginFactor;
    // With a margin of 10, a move of 8 pixels, or of exactly 10, still shifts the image; one of 12
    // moves the view in a live pan.
    const bool beyond =
        std::abs(point.x - m_ptPanStartDevice.x) > margin || std::abs(point.y - m_ptPanStartDevice.y) > margin;
    if (live && beyond) {
        // The view moves so that the page point first grabbed lies under the pointer again;
        // m_ptPanStartPage therefore stays, while the pixel start moves on for the next margin
        // test.
        ShiftViewBy(m_ptPanStartPage, ToPage(point));
        m_ptPanStartDevice = point;
        m_bPanShifting = false;
    } else {
        m_bPanShifting = true;
        m_ptPanShift = {point.x - m_ptPanStartDevice.x, point.y - m_ptPanStartDevice.y};
    }
    Invalidate();
}

// Image shifts leave the page's own view alone, so the distance still open is applied to it here.
// A release without a running pan does nothing.
void CVoBasePageView::EndPan(CPoint point)
{
    if (!m_bPanning)
        return;
    m_bPanning = false;
    m_bPanShifting = false;
    ShiftViewBy(m_ptPanStartPage, ToPage(point));
    Invalidate();
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxNullCursor);
}

// The order counts: pan start, pan end, running pan, then the tool. The middle button pans with
// any tool, the left one just with a tool whose row says bPans.
void CVoBasePageView::OnMouse(wxMouseEvent& event)
{
    const CPoint point = ToCPoint(event.GetPosition());
    const wxEventType type = event.GetEventType();
    const bool panTool = CurrentToolRow(m_document).bPans;
    if (type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_DCLICK || (panTool && type == wxEVT_LEFT_DOWN)) {
        StartPan(point);
        return;
    }
    if (type == wxEVT_MIDDLE_UP || (panTool && type == wxEVT_LEFT_UP)) {
        EndPan(point);
        return;
    }
    if (type == wxEVT_MOTION) {
        m_ptLastMouse = point;
        if (m_bPanning) {
            MovePan(point, event.ControlDown());
            return;
        }
    }
    if (CurrentTool(m_document) == nullptr) {
        event.Skip();
        return;
    }
    // A device taken from the symbols bar turns by Tab while the pointer is over the page, so the
    // page takes the keys from the bar the pointer came from.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK ||
        (type == wxEVT_MOTION && CurrentToolRow(m_document).bTakesKeysFromPointer && FindFocus() != this))
        SetFocus();
    const unsigned flags = KeyFlags(event);
    // A double click reaches the tool as a further ButtonDown; the middle button never gets this
    // far.
    const ToolEventKind kind = type == wxEVT_LEFT_UP  ? ToolEventKind::ButtonUp
                               : type == wxEVT_MOTION ? ToolEventKind::Move
                                                      : ToolEventKind::ButtonDown;
    CallTool(kind, point, flags);
    event.Skip();
}

void CVoBasePageView::OnWheel(wxMouseEvent& event)
{
    // A capture held by a window of the program, such as this view in a pan, stops the zoom, so
    // the scale does not change in mid-gesture.
    if (wxWindow::GetCapture() != nullptr)
        return;
    const CRect rect = GetClientRectangle();
    auto dc = CCairoDC::CreateImage(1, 1);
    const bool zoomIn = event.GetWheelRotation() >= 0;
    if (!GetProject().ZoomAtPoint(*dc, rect, m_nPage, m_nPageKind, m_ptLastMouse, zoomIn))
        return;
    // The page point that was under the pointer is now the centre.
    m_ptLastMouse = {rect.Width() / 2, rect.Height() / 2};
    // With the pointer moved to the centre too, 400, 300 in an 800 by 600 view, a further wheel
    // step zooms about the same page point.
    WarpPointer(m_ptLastMouse.x, m_ptLastMouse.y);
    Invalidate();
}

void CVoBasePageView::OnChar(wxKeyEvent& event)
{
    // Keys without a character, such as the arrows, give WXK_NONE and pass their key code instead.
    const int code = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : event.GetKeyCode();
    CallTool(ToolEventKind::Char, m_ptLastMouse, 0, static_cast<unsigned>(code));
    event.Skip();
}

// Carries out what DecideRightClick chose and returns it. RestartTool sets the current tool's own
// id again, which starts it afresh.
RightClickAction CVoBasePageView::OnRightClick(CPoint screen)
{
    const CVoFuncTool* tool = CurrentTool(m_document);
    const int toolId = m_document.GetToolId();
    const RightClickAction action =
        DecideRightClick(CurrentToolRow(m_document), tool != nullptr && tool->IsInProgress(), m_bPanning);
    switch (action) {
    case RightClickAction::FinishFigure:
        CallTool(ToolEventKind::Finish, screen);
        break;
    case RightClickAction::EndPan:
        // The flags are cleared before SetTool, because UpdateCapture returns early while a pan
        // runs. Unlike EndPan this does not call ShiftViewBy, so an image shift not yet applied to
        // the page is given up.
        m_bPanning = false;
        m_bPanShifting = false;
        if (HasCapture())
            ReleaseMouse();
        SetTool(TOOL_SELECT);
        Invalidate();
        break;
    case RightClickAction::RestartTool:
        SetTool(toolId);
        break;
    case RightClickAction::SelectTool:
        SetTool(TOOL_SELECT);
        break;
    case RightClickAction::ShowMenu:
        // The menu lives until this case ends, so m_showMenu must be done with it when it returns.
        if (std::unique_ptr<wxMenu> menu = CreateContextMenu(); menu && m_showMenu)
            m_showMenu(*this, *menu, wxPoint(screen.x, screen.y));
        break;
    }
    return action;
}

std::unique_ptr<wxMenu> CVoBasePageView::CreateContextMenu() const { return CreateContextMenuOfKind(m_nPageKind); }

std::unique_ptr<wxMenu> CreateContextMenuOfKind(TreeType nPageKind)
{
    return CreateContextMenuOfItems(ContextMenuItems(nPageKind));
}

// Commands missing from the command table are left out. A label of Copy, a tab and Ctrl+C is cut
// to Copy and then takes the table's first shortcut, if there is one.
std::unique_ptr<wxMenu> CreateContextMenuOfItems(std::span<const ContextMenuItem> items)
{
    if (items.empty())
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    for (const ContextMenuItem& item : items) {
        if (item.nCommand == kMenuSeparator)
            menu->AppendSeparator();
        else if (const CommandEntry* command = FindCommand(item.nCommand)) {
            // The key shown is the command table's, as in the frame's menus: one key, one text.
            wxString label = GetResString(item.nLabelId).BeforeFirst('\t');
            if (command->arrShortcuts[0] != nullptr)
                label += "\t" + wxString(command->arrShortcuts[0]);
            menu->Append(MenuItemId(item.nCommand), label, GetResString(command->nHelpId),
                         command->viewChecked != nullptr ? wxITEM_CHECK : wxITEM_NORMAL);
        }
    }
    return menu;
}

void CVoBasePageView::OnContextMenu(wxContextMenuEvent& event)
{
    // A menu asked for by key has no position; the last pointer place over the page stands in,
    // turned to screen coordinates.
    wxPoint screen = event.GetPosition();
    if (screen == wxDefaultPosition)
        screen = ClientToScreen(wxPoint(m_ptLastMouse.x, m_ptLastMouse.y));
    OnRightClick(ToCPoint(screen));
}

// The capture is already gone here, so the pan ends without a release and without a ShiftViewBy.
void CVoBasePageView::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_bPanning = false;
    m_bPanShifting = false;
}

// Assembly ids need the select tool before DragEnter is sent; component ids skip that step. Both
// go on to OnDragOver, so entering already yields an effect for the first point.
unsigned CVoBasePageView::OnDragEnter(const IDataObject& data, unsigned nKeyState, CPoint point)
{
    if (data.IsDataAvailable(ClipboardFormatAssemblyIds)) {
        if (m_document.GetToolId() != TOOL_SELECT)
            SetTool(TOOL_SELECT);
        CallTool(ToolEventKind::DragEnter, point, nKeyState, 0, &data);
    }
    return OnDragOver(data, nKeyState, point);
}

// The tool hears of a drag only where it may be dropped, so a refused one brings no feedback from
// it.
unsigned CVoBasePageView::OnDragOver(const IDataObject& data, unsigned nKeyState, CPoint point)
{
    const unsigned effect = DecideDragOverEffect(GetProject(), data, nKeyState, m_nPageKind);
    if (effect == DROPEFFECT_NONE)
        return effect;
    CallTool(ToolEventKind::DragOver, point, nKeyState, 0, &data);
    return effect;
}

bool CVoBasePageView::OnDrop(const IDataObject& data, unsigned nEffect, CPoint point)
{
    return OnDropData(nEffect, data, point);
}

wxPreviewFrame* CVoBasePageView::ShowPrintPreview()
{
    wxPrintDialogData data = PageDialogData();
    // The preview takes two printouts, one to show and one to print from, and owns both, so
    // deleting it on failure frees them too. Otherwise the frame takes over the preview.
    auto* preview = new wxPrintPreview(new CPagePrintout(*this, data.GetPrintData()),
                                       new CPagePrintout(*this, data.GetPrintData()), &data);
    if (!preview->IsOk()) {
        delete preview;
        return nullptr;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(this), GetResString(IDS_APP_TITLE), wxDefaultPosition,
                                     wxSize(1000, 760));
    // Initialize builds the frame's canvas and controls, so it must come before Show.
    frame->Initialize();
    frame->Show();
    return frame;
}

bool CVoBasePageView::Print(bool bPrompt)
{
    wxPrintDialogData data = PageDialogData();
    // A view replaced while the toolkit prints stays until the print has returned.
    ++m_nPrintsRunning;
    CPagePrintout printout(*this, data.GetPrintData());
    const bool printed = RunPrintout(this, data, printout, bPrompt);
    --m_nPrintsRunning;
    // With prints nested, the count reaches 0 only when the outermost one returns; until then the
    // window stays.
    if (m_nPrintsRunning == 0 && m_pDestroyAfterPrint != nullptr) {
        wxWindow* window = m_pDestroyAfterPrint;
        m_pDestroyAfterPrint = nullptr;
        // Scheduled, not deleted at once: this view may go with the window, and the function has
        // still to return.
        wxTheApp->ScheduleForDestruction(window);
    }
    return printed;
}

void CVoBasePageView::OnPrintCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_FILE_PRINT:
        Print(true);
        break;
    case ID_FILE_PRINT_DIRECT:
        Print(false);
        break;
    default:
        ShowPrintPreview();
        break;
    }
}

// Use this instead of Destroy for a window that may hold a page view: while a print runs, the
// window is hidden at once and handed to the view, whose Print schedules its end. Null is
// accepted.
void DestroyViewWindow(wxWindow* window)
{
    if (window == nullptr)
        return;
    CVoBasePageView* view = FindPageView(window);
    if (view == nullptr || !view->IsPrinting()) {
        window->Destroy();
        return;
    }
    window->Hide();
    view->DestroyAfterPrint(window);
}

// Made at the first call as landscape A4 and then shared; RunPrintout writes the user's choice
// back through the returned reference, so it lasts for the next print.
wxPrintData& PagePrintSettings()
{
    if (PagePrintData == nullptr) {
        PagePrintData = std::make_unique<wxPrintData>();
        PagePrintData->SetOrientation(wxLANDSCAPE);
        PagePrintData->SetPaperId(wxPAPER_A4);
    }
    return *PagePrintData;
}

CSize PrintSheetSizeMm()
{
    const wxPrintData& settings = PagePrintSettings();
    const wxPrintPaperType* paper =
        wxThePrintPaperDatabase != nullptr ? wxThePrintPaperDatabase->FindPaperType(settings.GetPaperId()) : nullptr;
    // An unknown paper, or one without a size, counts as A4: 210 by 297, returned as 297 by 210
    // whatever orientation the settings hold.
    wxSize size = paper != nullptr ? paper->GetSizeMM() : wxSize(210, 297);
    if (size.x <= 0 || size.y <= 0)
        size = wxSize(210, 297);
    // The drawings are made for a sheet wider than high.
    return CSize(std::max(size.x, size.y), std::min(size.x, size.y));
}

// Always asks through the dialog. The result is the number of pages played, or 0 for an empty
// recording or a print that RunPrintout reports as not done.
int PrintRecordedPages(wxWindow* parent, const CPageRecordingDC& pages)
{
    if (pages.GetPageCount() == 0)
        return 0;
    wxPrintDialogData data = PageDialogData(pages.GetPageCount());
    CRecordedPrintout printout(pages, data.GetPrintData());
    return RunPrintout(parent, data, printout, true) ? printout.GetPlayedCount() : 0;
}

// Unlike PrintRecordedPages, it offers no page range, forces landscape and can go without the
// dialog.
int PrintRecordedList(wxWindow* parent, const CPageRecordingDC& pages, bool bPrompt)
{
    if (pages.GetPageCount() == 0)
        return 0;
    wxPrintDialogData data = PageDialogData(pages.GetPageCount());
    data.EnablePageNumbers(false);
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    CRecordedPrintout printout(pages, data.GetPrintData());
    return RunPrintout(parent, data, printout, bPrompt) ? printout.GetPlayedCount() : 0;
}

bool CVoBasePageView::HasPage() const { return GetProject().GetPaper(m_nPage, m_nPageKind) != nullptr; }

int CVoBasePageView::GetCurrentToolId() const { return m_document.GetToolId(); }

// Clears the selected id in the installation, circuit and cabinet trees, not just in the one this
// view shows. Invalidate comes last, so that what it shows is the emptied selection.
void CVoBasePageView::OnEscape(wxCommandEvent&)
{
    SetTool(TOOL_SELECT);
    CVoProject& project = GetProject();
    project.m_arrSelection.clear();
    for (const TreeType tree : {TREE_INSTALLATION, TREE_CIRCUIT, TREE_CABINET})
        project.SetSelectedId(ID_NONE, tree);
    Invalidate();
}
