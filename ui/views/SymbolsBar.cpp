/*
 * Offers the project's devices as pages of pictures and a report list, and turns clicks, drags and
 * double clicks on them into edits. The bar picks a tree from the document's view, has the project
 * list the entries for all pages in one walk and hands each page its share. A page first compares
 * that share with what it holds, then draws missing pictures into the shared image list, and makes
 * its items in a separate step that can wait until the page is shown. From then on an item is
 * known by the assembly ID stored as its data, which sorting, dragging and inserting look up
 * again. Pages hold indexes into the shared images, so emptying the images has to go together with
 * emptying the pages.
 */
#include "ui/views/SymbolsBar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <wx/notebook.h>
#include <wx/rawbmp.h>

#include "drawing/DataCollection.h"
#include "drawing/ProgramData.h"
#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/DataObject.h"
#include "platform/DocumentWindow.h"
#include "platform/GdiObjects.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/Clipboard.h"
#include "ui/Commands.h"
#include "ui/ProgramData.h"
#include "ui/Texts.h"

namespace {

// Has to match the 40 by 40 of the image list and the renderer in SymbolImages: a picture of
// another size is turned down in ImageOfSymbol, and its device would then be missing from the icon
// pages.
constexpr int kIconSize = 40;
// A press has to move further than this before it becomes a drag.
constexpr int kDragThreshold = 5;
constexpr int kMaxPages = 20;

// The order is the page order: the text at index i labels the page that gets list i from the
// project. CreatePages makes the last entry of a table the report list.
constexpr int kCircuitTabs[] = {IDS_SYMBOLS_PROTECTION, IDS_SYMBOLS_FUSES,       IDS_DEVICE_GROUP_SWITCH,
                                IDS_SYMBOLS_CONTACTORS, IDS_SYMBOLS_MEASUREMENT, IDS_DEVICE_GROUP_OTHER};
// With a single entry the first page is also the last, so the cabinet mode consists of just a
// report list.
constexpr int kCabinetTabs[] = {IDS_VIEW_PANEL_ASSEMBLIES};
constexpr int kInstallationTabs[] = {
    IDS_DEVICE_GROUP_BUILDING,   IDS_DEVICE_GROUP_TRUNKING,     IDS_DEVICE_GROUP_SOCKET_OUTLET,
    IDS_DEVICE_GROUP_SWITCH,     IDS_DEVICE_GROUP_LUMINAIRE,    IDS_DEVICE_GROUP_LIGHTING_OUTLET,
    IDS_DEVICE_GROUP_SIGNALLING, IDS_DEVICE_GROUP_AUDIO_VISUAL, IDS_DEVICE_GROUP_COMMUNICATION,
    IDS_DEVICE_GROUP_SECURITY,   IDS_DEVICE_GROUP_OTHER};

std::span<const int> TabsOfMode(SymbolMode nMode)
{
    switch (nMode) {
    case SYMBOLS_CIRCUIT:
        return kCircuitTabs;
    case SYMBOLS_CABINET:
        return kCabinetTabs;
    default:
        return kInstallationTabs;
    }
}

// The position in this table is the column number that ColumnText, SortByColumn and the widths
// below go by, so all of them have to change together.
constexpr int kReportColumns[] = {IDS_PROP_DESCRIPTION, IDS_PROP_PARTNUMBER, IDS_PROP_MANUFACTURER,
                                  IDS_PROP_DEVICE_TYPE};
constexpr int kReportWidths[] = {500, 100, 100, 150};

const CVoAssembly* AssemblyOf(long nID)
{
    // The range is checked before the cast, as a larger ID would wrap around and find another
    // assembly: 65537 would become 1. The pointer returned is borrowed from the project's map, so
    // callers look it up anew and do not keep it.
    if (ProjectAssemblies == nullptr || nID < 0 || nID > 0xFFFF)
        return nullptr;
    const auto found = ProjectAssemblies->find(static_cast<std::uint16_t>(nID));
    return found == ProjectAssemblies->end() ? nullptr : found->second.get();
}

std::string ColumnText(const CVoAssembly& assembly, int nColumn)
{
    switch (nColumn) {
    case 0:
        return assembly.GetDescription();
    case 1:
        return assembly.GetMainPartnumber();
    case 2:
        return assembly.GetManufacturer();
    default:
        return assembly.GetProperty(Key::DeviceType);
    }
}

// Gets the item data of two rows, which are assembly IDs, and the column number that SortItems
// passes through.
int wxCALLBACK CompareAssemblies(wxIntPtr first, wxIntPtr second, wxIntPtr column)
{
    const CVoAssembly* a = AssemblyOf(static_cast<long>(first));
    const CVoAssembly* b = AssemblyOf(static_cast<long>(second));
    // An ID whose assembly is gone sorts first: with a null and b found the result is 0 - 1 = -1.
    // Two missing ones compare equal, which keeps the order consistent.
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    // Compares bytes, not by the rules of a language, so "Z" comes before "a" and the part number
    // "10" before "9".
    return ColumnText(*a, static_cast<int>(column)).compare(ColumnText(*b, static_cast<int>(column)));
}

// The image index of the symbol, drawn into the list on first use; -1 when it cannot be drawn.
int ImageOfSymbol(const std::string& name, TreeType nTreeType, SymbolImages& images)
{
    // Only pictures that were drawn are cached; a name that failed is tried again at the next
    // call.
    if (const auto cached = images.cache.find(name); cached != images.cache.end())
        return cached->second;
    const auto symbol = SymbolMap.find(name);
    if (symbol == SymbolMap.end() || !symbol->second)
        return -1;
    CRgbaImage picture;
    if (!images.renderer.Render(*symbol->second, picture, nTreeType != TREE_CIRCUIT) || picture.width != kIconSize ||
        picture.height != kIconSize)
        return -1;
    // Straight into the toolkit's bitmap, a row at a time: its pixels are unpremultiplied red,
    // green, blue and alpha bytes, as the picture's are.
    static_assert(wxAlphaPixelFormat::BitsPerPixel == 32 && wxAlphaPixelFormat::RED == 0 &&
                  wxAlphaPixelFormat::GREEN == 1 && wxAlphaPixelFormat::BLUE == 2 && wxAlphaPixelFormat::ALPHA == 3);
    wxBitmap bitmap(kIconSize, kIconSize, 32);
    {
        // The pixel access lives in its own block because it has to end before the bitmap is used
        // by the image list.
        wxAlphaPixelData data(bitmap);
        if (!data)
            return -1;
        // The source rows lie tightly packed, 40 * 4 = 160 bytes each, so row y starts at byte y *
        // 160. The bitmap may order or pad its rows differently, which is why the target moves on
        // with OffsetY.
        const std::size_t rowBytes = static_cast<std::size_t>(kIconSize) * 4;
        wxAlphaPixelData::Iterator row(data);
        for (int y = 0; y < kIconSize; ++y, row.OffsetY(data, 1))
            std::memcpy(row.m_ptr, &picture.pixels[static_cast<std::size_t>(y) * rowBytes], rowBytes);
    }
    const int index = images.large.Add(bitmap);
    images.cache[name] = index;
    return index;
}

// The devices a page lists in the view: those of the view's tree; the project's properties and
// documents list none (bEmpty).
TreeType ListedTreeOfView(int nViewId, bool& bEmpty)
{
    bEmpty = nViewId == VIEW_PROPERTIES || nViewId == VIEW_DOCUMENTS;
    // The range test relies on the order of the view IDs: a new view numbered between these two
    // would list circuit devices as well.
    if ((nViewId >= VIEW_PANEL_PROPERTIES && nViewId <= VIEW_CIRCUIT_DIAGRAMS) || nViewId == VIEW_PANEL_DOCUMENTS)
        return TREE_CIRCUIT;
    if (nViewId == VIEW_CABINET_TREE || nViewId == VIEW_CABINET_DRAWINGS)
        return TREE_CABINET;
    // Also returned when bEmpty is set, where the tree has no meaning; callers look at bEmpty
    // first.
    return TREE_INSTALLATION;
}

void PostToFrame(int nCommand)
{
    // Without a document window the command is dropped.
    if (IDocumentWindow* window = GetDocumentWindow())
        window->PostCommand(nCommand);
}

}  // namespace

SymbolMode SymbolModeOfView(int nViewId, bool& bFullList)
{
    // True for the circuit and cabinet modes; among the views left for the installation mode, only
    // the drawings get the full list.
    bFullList = true;
    if ((nViewId >= VIEW_PANEL_PROPERTIES && nViewId <= VIEW_CIRCUIT_DIAGRAMS) || nViewId == VIEW_PANEL_DOCUMENTS)
        return SYMBOLS_CIRCUIT;
    // The properties and documents views take the cabinet's tab window here, although
    // ListedTreeOfView gives them no devices to show in it.
    if (nViewId == VIEW_CABINET_TREE || nViewId == VIEW_CABINET_DRAWINGS || nViewId == VIEW_PROPERTIES ||
        nViewId == VIEW_DOCUMENTS)
        return SYMBOLS_CABINET;
    bFullList = nViewId == VIEW_INSTALLATION_DRAWINGS;
    return SYMBOLS_INSTALLATION;
}

// A page starts at the smallest size and takes the notebook's page area at its first layout: the
// toolkit asks a page for its current size as its minimum, and a report list's best size (its
// columns and ten lines) is more than a low bar gives its pages.
CVoSymbolListCtrl::CVoSymbolListCtrl(wxWindow* parent, wxWindowID id, bool bReport)
    : wxListCtrl(parent, id, wxDefaultPosition, wxSize(1, 1),
                 (bReport ? wxLC_REPORT : wxLC_ICON | wxLC_AUTOARRANGE) | wxLC_SINGLE_SEL | wxBORDER_NONE),
      m_bReport(bReport),
      m_runDrag(RunDrag)
{
    if (bReport) {
        MakeColumns();
        Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SortByColumn(event.GetColumn()); });
    }
    // The mouse and focus handlers add to the control's own handling and pass the events on with
    // Skip, apart from a double click that starts the Add tool.
    Bind(wxEVT_LEFT_DOWN, &CVoSymbolListCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CVoSymbolListCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CVoSymbolListCtrl::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CVoSymbolListCtrl::OnDoubleClick, this);
    Bind(wxEVT_SET_FOCUS, &CVoSymbolListCtrl::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CVoSymbolListCtrl::OnFocus, this);
}

void CVoSymbolListCtrl::MakeColumns()
{
    if (GetColumnCount() > 0)
        return;
    for (std::size_t i = 0; i < std::size(kReportColumns); ++i)
        AppendColumn(Utf8(LoadResString(kReportColumns[i])), wxLIST_FORMAT_LEFT, kReportWidths[i]);
}

void CVoSymbolListCtrl::Forget()
{
    // The images' generation starts at 1 and only grows, so 0 matches none and the next fill
    // cannot take the page for up to date.
    m_nImageGeneration = 0;
    m_arrShown.clear();
    // Items still owed from an earlier fill are dropped too, since the entries they would be made
    // from are gone.
    m_bItemsDue = false;
}

void CVoSymbolListCtrl::FillEquipmentListCtrl(CVoDoc& document, const std::vector<SymbolEntry>& entries,
                                              SymbolImages& images, bool bMakeItems)
{
    const bool sameDocument = m_pDocument == &document;
    m_pDocument = &document;
    m_bArmed = false;
    bool empty = false;
    const TreeType type = ListedTreeOfView(document.GetViewId(), empty);
    // Tree and entries are compared only for a view that lists devices; for an empty view it is
    // enough that the page was already filled as empty with the same document and images.
    if (!sameDocument || m_nImageGeneration != images.nGeneration || empty != m_bEmptyView ||
        (!empty && (type != m_nTreeType || entries != m_arrShown))) {
        m_bEmptyView = empty;
        m_nImageGeneration = images.nGeneration;
        m_pImages = &images;
        m_arrShown.clear();
        if (!empty) {
            m_nTreeType = type;
            m_arrShown = entries;
            // Every picture is drawn with the fill, whenever the items follow.
            if (m_nTreeType != TREE_CABINET)
                for (const SymbolEntry& entry : m_arrShown)
                    ImageOfSymbol(entry.strImage, m_nTreeType, images);
        }
        // The old items stay in the control until MakeItems replaces them, so a hidden page can
        // hold stale ones for a while.
        m_bItemsDue = true;
    }
    // Runs even when nothing changed in this call, because an earlier fill of the hidden page may
    // have left its items due.
    if (bMakeItems)
        MakeItems();
}

void CVoSymbolListCtrl::MakeItems()
{
    // The flag is cleared as it is read, so a page change after the fill does not make the items a
    // second time.
    if (!std::exchange(m_bItemsDue, false) || m_pImages == nullptr)
        return;
    // An empty control is left alone: emptying it lays it out again all the same.
    if (m_bEmptyView) {
        // ClearAll takes the report columns away with the items; MakeColumns brings them back at
        // the next fill that has devices.
        if (GetItemCount() > 0 || GetColumnCount() > 0)
            ClearAll();
        return;
    }
    // Thawed, the page is painted at once, as the fill left it.
    Freeze();
    if (GetItemCount() > 0)
        DeleteAllItems();
    if (m_bReport)
        MakeColumns();
    else
        SetImageList(&m_pImages->large, wxIMAGE_LIST_NORMAL);
    for (const SymbolEntry& entry : m_arrShown) {
        // Cabinet devices are listed without a picture, so -1 does not exclude them as it does
        // those of the other trees.
        int image = -1;
        if (m_nTreeType != TREE_CABINET) {
            image = ImageOfSymbol(entry.strImage, m_nTreeType, *m_pImages);
            // A device without a picture is not offered.
            if (image < 0)
                continue;
        }
        // Appends at the current count and not at the entry's index, so that skipped devices leave
        // no gaps. If the second of three entries has no picture, the third becomes item 1.
        const long item = InsertItem(GetItemCount(), Utf8(entry.strText), m_bReport ? -1 : image);
        SetItemData(item, entry.nAssemblyID);
        // Column 0 already holds the entry's text from the insertion, so the loop starts at 1.
        if (const CVoAssembly* assembly = AssemblyOf(entry.nAssemblyID); assembly != nullptr && m_bReport)
            for (int column = 1; column < static_cast<int>(std::size(kReportColumns)); ++column)
                SetItem(item, column, Utf8(ColumnText(*assembly, column)));
    }
    // The cabinet list starts out sorted by part number, and SortByColumn shades the rows itself.
    // Other pages keep the project's order.
    if (m_nTreeType == TREE_CABINET)
        SortByColumn(1);
    else
        ShadeRows();
    Thaw();
}

void CVoSymbolListCtrl::SortByColumn(int nColumn)
{
    // A row's colour moves with it when sorted, so the stripes have to be laid anew afterwards.
    SortItems(CompareAssemblies, nColumn);
    ShadeRows();
}

void CVoSymbolListCtrl::ShadeRows()
{
    if (!m_bReport)
        return;
    for (long item = 0; item < GetItemCount(); ++item)
        SetItemBackgroundColour(item, item % 2 == 1 ? wxColour(235, 235, 235) : *wxWHITE);
}

int CVoSymbolListCtrl::SelectedAssembly() const
{
    if (GetSelectedItemCount() != 1)
        return -1;
    const long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item < 0 ? -1 : static_cast<int>(GetItemData(item));
}

void CVoSymbolListCtrl::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    // The selection follows the press before the click is looked at.
    int flags = 0;
    const long item = HitTest(event.GetPosition(), flags);
    // SelectedAssembly below reads the control's selection, which the toolkit may not have moved
    // yet when this handler runs.
    if (item >= 0)
        SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_press = event.GetPosition();
    m_bArmed = true;
    if (m_pDocument == nullptr || m_pDocument->GetViewId() != VIEW_INSTALLATION_DRAWINGS)
        return;
    if (!event.ControlDown() && !MainFrameSwitches.bAddSymbolsByClickMode)
        return;
    // This press places a device, so moving on with the button held must not start a drag as well.
    m_bArmed = false;
    if (const int assembly = SelectedAssembly(); assembly >= 0) {
        // Set before the command goes out, as the command carries no more than its number and the
        // device travels in this variable.
        AssemblyToAdd = assembly;
        PostToFrame(ID_ADD_TOOL);
    }
}

void CVoSymbolListCtrl::OnMotion(wxMouseEvent& event)
{
    const wxPoint moved = event.GetPosition() - m_press;
    // Each axis is measured on its own: a move of (5, 5) is still a click, a move of (6, 0) is a
    // drag.
    if (m_bArmed && event.LeftIsDown() && (std::abs(moved.x) > kDragThreshold || std::abs(moved.y) > kDragThreshold)) {
        // Disarmed before the drag runs, so that one press starts at most one drag, even if motion
        // events arrive meanwhile.
        m_bArmed = false;
        if (const int assembly = SelectedAssembly(); assembly >= 0)
            m_runDrag(*this, ClipboardFormatAssemblyIds, MakeClipboardPayload({assembly}), DROPEFFECT_COPY);
    }
    event.Skip();
}

void CVoSymbolListCtrl::OnLeftUp(wxMouseEvent& event)
{
    m_bArmed = false;
    event.Skip();
}

void CVoSymbolListCtrl::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    // Gaining or losing the focus ends a pending press, whose button release may have gone to
    // another window.
    m_bArmed = false;
}

void CVoSymbolListCtrl::OnDoubleClick(wxMouseEvent& event)
{
    const int assembly = SelectedAssembly();
    if (m_pDocument != nullptr && assembly >= 0) {
        if (m_pDocument->GetViewId() == VIEW_INSTALLATION_DRAWINGS) {
            m_bArmed = false;
            AssemblyToAdd = assembly;
            PostToFrame(ID_ADD_TOOL);
            // Returns without Skip, so the control does not handle this double click further.
            return;
        }
        InsertSelected(assembly);
    }
    event.Skip();
}

void CVoSymbolListCtrl::InsertSelected(int nAssemblyID)
{
    // The caller has checked that the document is set.
    CVoDoc& document = *m_pDocument;
    CVoProject& project = document.m_project;
    // Counted before the insertion and captured by value, so that afterRebuild can tell whether
    // the insertion added a page.
    const int pages = project.GetCircuitPageCount();
    const CVoAssembly* assembly = AssemblyOf(nAssemblyID);
    const bool panel = assembly != nullptr && assembly->GetDeviceType() == DEVTYPE_PANEL;
    const bool circuit = m_nTreeType == TREE_CIRCUIT;
    const int view = document.GetViewId();
    // A panel also appears in the project tree, so inserting one asks for that tree to be
    // notified; other devices ask for no notice.
    EditScope scope{m_nTreeType, TREE_PROJECT, false, panel ? EditNotifyProjectTree : EditNotifyNone, {}};
    // A new circuit page needs the circuit diagrams' tabs made anew.
    scope.afterRebuild = [&document, &project, pages, circuit, view] {
        if (circuit && view == VIEW_CIRCUIT_DIAGRAMS && project.GetCircuitPageCount() != pages) {
            // Cleared before the command is posted, so that the document no longer names the
            // circuit diagrams as its current view when they are asked for again.
            document.SetViewId(-1);
            PostToFrame(VIEW_CIRCUIT_DIAGRAMS);
        }
    };
    CVoEditTransaction edit(document, std::move(scope));
    // An insertion the project turns down is reported to the transaction, which is already open at
    // this point.
    if (!project.InsertComponent(nAssemblyID, m_nTreeType))
        edit.Refuse();
}

CVoSymbolsBar::CVoSymbolsBar(wxWindow* parent, const wxSize& size, SymbolMode nMode)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxCLIP_CHILDREN | wxBORDER_NONE), m_nMode(nMode)
{
    // The shown tab window takes the whole bar; sized by hand, as a sizer would ask every page
    // of it for its best size, which measures all its items.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The size event can arrive before the first tab window exists, hence the test. Only the
        // current mode's window is sized; SetSymbolMode catches up for the others.
        if (m_arrTabs[m_nMode] != nullptr)
            m_arrTabs[m_nMode]->SetSize(GetClientSize());
        event.Skip();
    });
    CreatePages();
}

void CVoSymbolsBar::CreatePages()
{
    // Makes the tab window of m_nMode on its first use, so the mode has to be set before the call.
    if (m_arrTabs[m_nMode] != nullptr)
        return;
    auto* tabs = new wxNotebook(this, 1077, wxPoint(0, 0), GetClientSize(), wxNB_BOTTOM);
    m_arrTabs[m_nMode] = tabs;
    const std::span<const int> texts = TabsOfMode(m_nMode);
    const int count = std::min(static_cast<int>(texts.size()), kMaxPages);
    // A page's items are made when it is first shown.
    tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, mode = m_nMode](wxBookCtrlEvent& event) {
        // The mode is captured by value, because m_nMode may name another mode by the time this
        // tab window reports a change. The selection can be -1 when no page is open.
        const int shown = event.GetSelection();
        if (shown >= 0 && static_cast<std::size_t>(shown) < m_arrPages[mode].size())
            m_arrPages[mode][static_cast<std::size_t>(shown)]->MakeItems();
        event.Skip();
    });
    for (int i = 0; i < count; ++i) {
        const bool report = i == count - 1;
        // The report page has a fixed ID, the icon pages count up from 1078: with the six circuit
        // tabs these are 1078 to 1082, then 1056.
        auto* page = new CVoSymbolListCtrl(tabs, report ? 1056 : 1078 + i, report);
        // Stored before AddPage, so that a page change raised while adding already finds the page
        // in the vector.
        m_arrPages[m_nMode].push_back(page);
        tabs->AddPage(page, Utf8(LoadResString(texts[static_cast<std::size_t>(i)])));
    }
}

void CVoSymbolsBar::SetSymbolMode(CVoDoc& document, bool bFullList, SymbolMode nMode)
{
    const SymbolMode left = m_nMode;
    m_nMode = nMode;
    CreatePages();
    const std::vector<CVoSymbolListCtrl*>& pages = m_arrPages[m_nMode];
    // One walk of the assemblies for all pages.
    bool empty = false;
    const TreeType type = ListedTreeOfView(document.GetViewId(), empty);
    // An empty view still gets one empty list per page, so that lists[i] below is valid and every
    // page is emptied.
    const auto lists = empty ? std::vector<std::vector<SymbolEntry>>(pages.size())
                             : document.m_project.ListSymbolPages(type, static_cast<int>(pages.size()), bFullList);
    // The open page gets its items at once; the others get them from the page change handler.
    const int shown = m_arrTabs[m_nMode]->GetSelection();
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i]->FillEquipmentListCtrl(document, lists[i], m_images, static_cast<int>(i) == shown);
    // The other modes' tab windows stay, hidden, with their pages and their open tabs.
    if (left != m_nMode) {
        // The bar may have been resized while this tab window was hidden, so it takes the current
        // size before it is shown.
        m_arrTabs[m_nMode]->SetSize(GetClientSize());
        m_arrTabs[m_nMode]->Show();
        if (m_arrTabs[left] != nullptr)
            m_arrTabs[left]->Hide();
    }
}

void CVoSymbolsBar::ResetImages()
{
    // Emptied together: an index of the cache names an image of the list. The pages' items
    // name them too; they come again with their mode's next visit.
    for (const std::vector<CVoSymbolListCtrl*>& pages : m_arrPages) {
        // Covers the pages of all modes, hidden ones included, because they share the one image
        // list.
        for (CVoSymbolListCtrl* page : pages) {
            if (page->GetItemCount() > 0)
                page->DeleteAllItems();
            page->Forget();
        }
    }
    m_images.cache.clear();
    m_images.large.RemoveAll();
    ++m_images.nGeneration;
}
