#include "ui/MainFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>

#include <gtk/gtk.h>

#include <wx/accel.h>
#include <wx/aui/dockart.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/printdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "catalog/LibraryArchives.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "editing/ViewClasses.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "output/ExportDialogs.h"
#include "platform/PageRecordingDC.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/RecentFiles.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/WindowPlacement.h"
#include "platform/WorkspaceSettings.h"
#include "resources/StringTable.h"
#include "ui/AboutDlg.h"
#include "ui/App.h"
#include "ui/Clipboard.h"
#include "ui/Commands.h"
#include "ui/ManualFrame.h"
#include "ui/ProgramData.h"
#include "ui/ProjectBar.h"
#include "ui/PropertiesBar.h"
#include "ui/Ribbon.h"
#include "ui/Texts.h"
#include "ui/ViewFactory.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"
#include "ui/views/BaseTreeView.h"
#include "ui/views/SymbolsBar.h"
#include "ui/views/UpdatableView.h"

const char* const kWorkspaceSection = kWorkspaceSettingsSection;

namespace {

constexpr const char* kRibbonPane = "Ribbon";
constexpr const char* kQuickAccessPane = "QuickAccess";
// The view a start shows first, the property view the constructor makes.
constexpr int kStartView = VIEW_PROPERTIES;
// The views of a panel, which show the panel's Home category.
constexpr int kFirstPanelViewId = VIEW_PANEL_PROPERTIES;
constexpr int kLastPanelViewId = VIEW_PANEL_DOCUMENTS;

// The framework's filter ends in '|'; wxWidgets takes the same pairs without it.
wxString FilterFor(const std::string& strFilter)
{
    std::string filter = strFilter;
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    return Utf8(filter);
}

bool IsOn(const std::optional<std::string>& value) { return value && EqualsNoCase(*value, "On"); }

wxStockCursor CursorOf(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Cross:
        return wxCURSOR_CROSS;
    case CursorShape::Pan:
        return wxCURSOR_HAND;
    case CursorShape::Zoom:
        return wxCURSOR_MAGNIFIER;
    case CursorShape::Move:
        return wxCURSOR_SIZING;
    case CursorShape::NotAllowed:
        return wxCURSOR_NO_ENTRY;
    case CursorShape::Wait:
        return wxCURSOR_WAIT;
    case CursorShape::SizeWestEast:
        return wxCURSOR_SIZEWE;
    case CursorShape::SizeNorthSouth:
        return wxCURSOR_SIZENS;
    default:
        return wxCURSOR_ARROW;
    }
}

class CFrameDocumentWindow final : public IDocumentWindow {
public:
    explicit CFrameDocumentWindow(CMainFrame& frame) : m_frame(&frame), m_lifetime(frame.GetLifetime()) {}

    std::optional<std::filesystem::path> ShowFileDialog(const FileDialogOptions& options) override
    {
        const long style = options.bOpen ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        const std::filesystem::path folder =
            options.start == FileDialogStart::Given
                ? options.initialFolder
                : ProjectDialogFolder(options.start,
                                      Frame() ? Frame()->GetDocument().GetPathName() : std::filesystem::path());
        wxFileDialog dialog(Frame(), Utf8(options.strTitle), folder.string(), Utf8(options.strInitialName),
                            FilterFor(options.strFilter), style);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return WithChosenExtension(std::filesystem::path(dialog.GetPath().utf8_string()), options,
                                   dialog.GetFilterIndex());
    }
    void PostCommand(int nCommand) override
    {
        if (Frame())
            wxQueueEvent(Frame(), new wxCommandEvent(wxEVT_MENU, nCommand));
    }
    void SendCommand(int nCommand) override
    {
        if (!Frame())
            return;
        wxCommandEvent event(wxEVT_MENU, nCommand);
        Frame()->ProcessWindowEvent(event);
    }
    bool HasView() const override { return Frame() && Frame()->GetCentralView() != nullptr; }
    void BeginViewSwitch() override
    {
        if (Frame())
            Frame()->Freeze();
    }
    void ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle) override
    {
        if (Frame())
            Frame()->ReplaceView(request, strDocumentTitle);
    }
    // Stands for SetMainFrameCaption: the document reaches the frame's caption bar through its
    // window, not by finding the frame through the application.
    void SetCaption(const std::string& strCaption) override
    {
        if (Frame())
            Frame()->SetCaptionText(strCaption);
    }
    void EndViewSwitch() override
    {
        if (Frame() && Frame()->IsFrozen())
            Frame()->Thaw();
    }
    void BeginWaitCursor() override { wxBeginBusyCursor(); }
    void EndWaitCursor() override { wxEndBusyCursor(); }
    void UpdateAllViews() override
    {
        if (!Frame() || !Frame()->GetCentralView())
            return;
        // A page view renders on its next paint; a grid or tab view fills itself again.
        if (CVoBasePageView* view = FindPageView(Frame()->GetCentralView()))
            view->Invalidate();
        UpdateView(Frame()->GetCentralView());
        Frame()->GetCentralView()->Refresh();
    }
    void SetCursor(CursorShape shape) override
    {
        if (CVoBasePageView* view = Frame() ? FindPageView(Frame()->GetCentralView()) : nullptr)
            view->SetCursor(wxCursor(CursorOf(shape)));
    }
    void SetCursorToViewPoint(CPoint point) override
    {
        if (CVoBasePageView* view = Frame() ? FindPageView(Frame()->GetCentralView()) : nullptr)
            view->WarpPointer(point.x, point.y);
    }
    void ShowDocumentTitle(const std::string& strTitle, bool bModified) override
    {
        if (Frame())
            Frame()->ShowDocumentTitle(strTitle, bModified);
    }
    unsigned DoDragDrop(std::string_view strFormat, const std::vector<std::uint8_t>& bytes, unsigned nAllowed) override
    {
        CVoBasePageView* view = Frame() ? FindPageView(Frame()->GetCentralView()) : nullptr;
        return view != nullptr ? RunDrag(*view, strFormat, bytes, nAllowed) : DROPEFFECT_NONE;
    }
    IPropertyListWindow* GetPropertyListWindow() override
    {
        return Frame() ? &Frame()->GetPropertiesBar().GetListWindow() : nullptr;
    }
    void ShowPageOfView(int nPage) override
    {
        if (auto* tabs = Frame() ? dynamic_cast<CVoPageTabView*>(Frame()->GetCentralView()) : nullptr)
            tabs->ShowPage(nPage);
        else if (CVoBasePageView* view = Frame() ? FindPageView(Frame()->GetCentralView()) : nullptr)
            view->SetPageIndex(nPage);
    }

private:
    // Null once the frame's destruction has begun.
    CMainFrame* Frame() const { return m_lifetime.expired() ? nullptr : m_frame.get(); }

    wxWeakRef<CMainFrame> m_frame;
    std::weak_ptr<const void> m_lifetime;
};

// Project files dropped from the desktop open as the File menu's recent files do.
class CProjectDropTarget final : public wxFileDropTarget {
public:
    explicit CProjectDropTarget(CVoDoc& document) : m_document(document) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override
    {
        if (files.empty())
            return false;
        return m_document.OpenDocumentFile(files[0].utf8_string());
    }

private:
    CVoDoc& m_document;
};

struct BarSpec {
    int nId;
    int nCaptionId;
    int nDirection;
    int nWidth;
    const char* szName;
    // The bar docked first lies outermost: the project bar takes the whole height, the symbols
    // bar the width between it and the window's right edge.
    int nLayer;
};

// The docking bars in the order they are docked.
constexpr BarSpec kBars[] = {
    {ID_BAR_PROJECT, IDS_BAR_PROJECT, wxAUI_DOCK_LEFT, 250, "ProjectBar", 2},
    {ID_BAR_SYMBOLS, IDS_BAR_SYMBOLS, wxAUI_DOCK_BOTTOM, 450, "SymbolsBar", 1},
    {ID_BAR_PROPERTIES, IDS_VIEW_PROPERTIES, wxAUI_DOCK_RIGHT, 300, "PropertiesBar", 0},
};

const BarSpec* FindBar(int nBarId)
{
    for (const BarSpec& bar : kBars)
        if (bar.nId == nBarId)
            return &bar;
    return nullptr;
}

struct LookColours {
    wxColour caption;
    wxColour captionText;
    wxColour background;
    wxColour activePane;
};

// The four office looks of the look menu; the older looks show as the silver one.
LookColours ColoursOfLook(int nLook)
{
    switch (nLook) {
    case ID_LOOK_BLUE:
        return {wxColour(54, 92, 148), *wxWHITE, wxColour(214, 226, 242), wxColour(91, 130, 190)};
    case ID_LOOK_BLACK:
        return {wxColour(45, 45, 48), *wxWHITE, wxColour(83, 83, 86), wxColour(110, 110, 115)};
    case ID_LOOK_AQUA:
        return {wxColour(40, 118, 128), *wxWHITE, wxColour(214, 236, 238), wxColour(70, 160, 170)};
    default:
        return {wxColour(96, 104, 116), *wxWHITE, wxColour(226, 229, 234), wxColour(136, 146, 160)};
    }
}

// The toolkit's art makes its pane buttons anew at each colour set, and a look sets eight: the
// look's colours go in at once and the buttons are made once.
class CLookDockArt final : public wxAuiDefaultDockArt {
public:
    void SetLook(const LookColours& colours)
    {
        m_activeCaptionColour = colours.activePane;
        m_activeCaptionGradientColour = colours.activePane;
        m_inactiveCaptionColour = colours.caption;
        m_inactiveCaptionGradientColour = colours.caption;
        m_activeCaptionTextColour = colours.captionText;
        m_inactiveCaptionTextColour = colours.captionText;
        m_backgroundBrush.SetColour(colours.background);
        m_sashBrush.SetColour(colours.background);
        InitBitmaps();
    }
};

}  // namespace

FrameSwitches ReadFrameSwitches(const ISettingsStore& store, bool bDanishBuild)
{
    const std::string_view key = kApplicationSettingsKey;
    FrameSwitches switches;
    if (const std::optional<std::string> value = store.ReadString(key, "AssembliesView"))
        switches.bAssembliesView = IsOn(value);
    if (const std::optional<std::string> value = store.ReadString(key, "PanUpdateMarginFactor"))
        switches.nPanUpdateMarginFactor = ParsePanUpdateMarginFactor(*value);
    // The switch starts on and only "On" is acted on, so no stored text turns it off.
    if (IsOn(store.ReadString(key, "PanUpdateMode")))
        switches.bPanUpdateMode = true;
    if (IsOn(store.ReadString(key, "AddSymbolsByClickMode")))
        switches.bAddSymbolsByClickMode = true;
    if (IsOn(store.ReadString(key, "DrawRoomByVectors")))
        switches.bDrawRoomByVectors = true;
    if (bDanishBuild)
        switches.bDrawRoomByVectors = true;
    return switches;
}

bool ReadAutoExtendCableChannels(const ISettingsStore& store)
{
    return IsOn(store.ReadString(kApplicationSettingsKey, "AutoExtendCableChannels"));
}

std::unique_ptr<IDocumentWindow> MakeFrameDocumentWindow(CMainFrame& frame)
{
    return std::make_unique<CFrameDocumentWindow>(frame);
}

CMainFrame::CMainFrame(CVoDoc& document, bool bWithRibbon)
    : wxFrame(nullptr, wxID_ANY, GetResString(IDS_APP_TITLE), wxDefaultPosition, wxSize(1280, 800)),
      m_document(document)
{
    // Shown at once rather than when the window manager has told the decorations' size: the
    // toolkit then shows the window at a size worked out without them, which gives the menu bar
    // and the client area less room than they need (the toolkit's layout complains, and draws
    // parts of negative size). The window takes its size again once the decorations are known.
    m_deferShow = false;
    m_manager.SetManagedWindow(this);
    m_manager.SetArtProvider(new CLookDockArt());
    static_assert(kFirstApplicationLook == ID_LOOK_BLUE && kLastApplicationLook == ID_LOOK_AQUA &&
                  kDefaultApplicationLook == ID_LOOK_SILVER);
    m_nApplicationLook = ReadApplicationLook(GetSettingsStore());
    MainFrameSwitches = ReadFrameSwitches(GetSettingsStore(), GetLanguageIndex() == UILANG_DAN);
    AutoExtendCableChannels = ReadAutoExtendCableChannels(GetSettingsStore());
    const ISettingsStore& store = GetSettingsStore();
    CompanionProgramFolder1 =
        UsableProgramFolder(store.GetString("Software\\Halvorn\\Astrel DWG Editor", "InstallDir", ""));
    CompanionProgramFolder2 =
        UsableProgramFolder(store.GetString("Software\\Halvorn\\Astrel Report Editor", "InstallDir", ""));

    BuildMenus();
    BuildAccelerators();

    wxStatusBar* status = CreateStatusBar(4);
    const int widths[] = {-1, 50, 50, 50};
    status->SetStatusWidths(4, widths);

    m_pCentre = new wxPanel(this);
    m_pCaption = new wxStaticText(m_pCentre, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                  wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    m_pCaption->SetFont(m_pCaption->GetFont().Scaled(1.3f).Bold());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCaption, 0, wxEXPAND);
    m_pCentre->SetSizer(sizer);
    m_bCaptionBarCreated = true;
    m_manager.AddPane(m_pCentre, wxAuiPaneInfo().Name("Centre").CentrePane().PaneBorder(false));
    // The ribbon lies above the bars, across the whole width; the menu bar stays for the keyboard.
    if (bWithRibbon) {
        m_pRibbon = BuildRibbon(*this, this, {GetLanguageIndex(), MainFrameSwitches.bDrawRoomByVectors});
        wxWindow* ribbon = GetRibbonBar(*m_pRibbon);
        // Both rows are fixed in place and size: the quick-access bar in the row nearer the
        // frame's top, the ribbon below it.
        const auto fixedTopRow = [](const char* name, int row, wxSize size) {
            return wxAuiPaneInfo()
                .Name(name)
                .Top()
                .Layer(3)
                .Row(row)
                .CaptionVisible(false)
                .PaneBorder(false)
                .Gripper(false)
                .CloseButton(false)
                .Floatable(false)
                .Movable(false)
                .Resizable(false)
                .MinSize(size)
                .BestSize(size);
        };
        m_manager.AddPane(ribbon, fixedTopRow(kRibbonPane, 1, wxSize(-1, ribbon->GetBestSize().y)));
        wxWindow* quick = GetQuickAccessBar(*m_pRibbon);
        m_manager.AddPane(quick, fixedTopRow(kQuickAccessPane, 0, quick->GetBestSize()));
    }
    CreateBars();
    // A smaller window would give the bars less than their minimum, and the toolkit's notebook
    // and scroll bars less than theirs.
    SetMinSize(FromDIP(wxSize(640, 480)));
    // Only the colours: the layout below lays the panes out once, and the look was read, not chosen.
    ApplyLookColours();
    RestoreWorkspace();
    // A saved layout neither hides the ribbon and its quick-access bar nor moves them.
    if (m_pRibbon != nullptr) {
        m_manager.GetPane(kQuickAccessPane).Show().Top().Layer(3).Row(0).Position(0);
        m_manager.GetPane(kRibbonPane).Show().Top().Layer(3).Row(1).Position(0);
    }
    m_manager.Update();

    // The single-document template starts on the property view of the project.
    ReplaceView({std::string(ViewClassName(ViewClass::PropertyView)), -1, LoadResString(IDS_VIEW_PROPERTIES)},
                m_document.GetTitle());
    SetDropTarget(new CProjectDropTarget(m_document));

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_AUI_PANE_CLOSE, &CMainFrame::OnPaneClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnNotification, this, kFirstViewId, kLastViewId);
    for (const int notification : std::initializer_list<int>{
             ID_SYMBOLS_BAR_MODE, ID_FOCUS_MAIN_FRAME, ID_REFRESH_PROJECT_TREE, ID_REFRESH_SYMBOLS_BAR, ID_ADD_TOOL})
        Bind(wxEVT_MENU, &CMainFrame::OnNotification, this, notification);
    UpdateIndicators();
}

CMainFrame::~CMainFrame()
{
    // The children are destroyed after this body, by the toolkit's base classes: a page view's
    // tool switch then must not reach what is left of the frame.
    m_pLifetime.reset();
    m_manager.UnInit();
}

wxMenu* CMainFrame::BuildMenu(const MenuEntry& menuEntry)
{
    auto* menu = new wxMenu();
    for (const MenuLine& line : menuEntry.arrItems) {
        const int item = line.nCommand;
        if (line.pSubmenu != nullptr) {
            menu->AppendSubMenu(BuildMenu(*line.pSubmenu), GetResString(line.pSubmenu->nTitleId));
            continue;
        }
        if (item == kMenuSeparator) {
            menu->AppendSeparator();
            continue;
        }
        if (item == kMenuRecentFiles) {
            m_pFileMenu = menu;
            m_pRecentSeparator = menu->AppendSeparator();
            continue;
        }
        const CommandEntry* command = FindCommand(item);
        if (command == nullptr)
            continue;
        // The shortcut after a tab is the item's accelerator.
        wxString label = GetResString(command->nTextId);
        if (command->arrShortcuts[0] != nullptr)
            label += "\t" + wxString(command->arrShortcuts[0]);
        const wxItemKind kind =
            command->checked == nullptr && command->viewChecked == nullptr ? wxITEM_NORMAL : wxITEM_CHECK;
        // The help is what the frame shows in the status bar while the item is highlighted.
        auto* menuItem = new wxMenuItem(menu, MenuItemId(command->nId), label, GetResString(command->nHelpId), kind);
        // From the bundled set, as the ribbon's are: the toolkit's icon theme costs a twelfth of a
        // start to search and read.
        if (command->szImage != nullptr && kind == wxITEM_NORMAL)
            menuItem->SetBitmap(LoadRibbonImage(command->szImage, 16));
        if (command->arrShortcuts[1] != nullptr) {
            wxAcceleratorEntry extra;
            if (extra.FromString(command->arrShortcuts[1]))
                menuItem->AddExtraAccel(extra);
        }
        menu->Append(menuItem);
    }
    return menu;
}

void CMainFrame::BuildMenus()
{
    auto* bar = new wxMenuBar();
    for (const MenuEntry& menuEntry : FrameMenus())
        bar->Append(BuildMenu(menuEntry), GetResString(menuEntry.nTitleId));
    SetMenuBar(bar);
    for (const CommandEntry& command : AllCommands()) {
        Bind(wxEVT_MENU, &CMainFrame::OnMenuCommand, this, MenuItemId(command.nId));
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, MenuItemId(command.nId));
    }
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, ID_FILE_MRU_FILE1,
         ID_FILE_MRU_FILE1 + static_cast<int>(kRecentFileCount) - 1);
    RebuildRecentFiles();
}

void CMainFrame::BuildAccelerators()
{
    // The menus carry the shortcuts of their items; the keys of commands no menu shows go here.
    std::vector<wxAcceleratorEntry> entries;
    std::vector<int> shown;
    for (const MenuEntry& menuEntry : FrameMenus()) {
        const std::vector<int> commands = MenuCommands(menuEntry);
        shown.insert(shown.end(), commands.begin(), commands.end());
    }
    for (const CommandEntry& command : AllCommands()) {
        if (std::find(shown.begin(), shown.end(), command.nId) != shown.end())
            continue;
        for (const char* shortcut : command.arrShortcuts) {
            wxAcceleratorEntry entry;
            if (shortcut != nullptr && entry.FromString(shortcut)) {
                entry.Set(entry.GetFlags(), entry.GetKeyCode(), MenuItemId(command.nId));
                entries.push_back(entry);
            }
        }
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainFrame::CreateBars()
{
    for (const BarSpec& bar : kBars) {
        // The symbols and properties bars hold an empty window until their lists are built.
        wxWindow* window = nullptr;
        if (bar.nId == ID_BAR_PROJECT) {
            m_pProjectBar = new CVoProjectsBar(this, wxSize(bar.nWidth, 200), m_document, *this);
            window = m_pProjectBar;
        } else if (bar.nId == ID_BAR_PROPERTIES) {
            m_pPropertiesBar = new CVoPropertiesBar(this, wxSize(bar.nWidth, 200), m_document);
            window = m_pPropertiesBar;
        } else if (bar.nId == ID_BAR_SYMBOLS) {
            bool full = false;
            m_pSymbolsBar = new CVoSymbolsBar(this, wxSize(bar.nWidth, 200), SymbolModeOfView(kStartView, full));
            window = m_pSymbolsBar;
        } else {
            window = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(bar.nWidth, 200),
                                 wxCLIP_CHILDREN | wxBORDER_NONE);
            window->SetBackgroundColour(*wxWHITE);
        }
        wxAuiPaneInfo pane;
        pane.Name(bar.szName)
            .Caption(GetResString(bar.nCaptionId))
            .Direction(bar.nDirection)
            .Layer(bar.nLayer)
            .BestSize(bar.nWidth, 200)
            .MinSize(120, 80)
            .CloseButton(true)
            .MaximizeButton(false)
            .Gripper(false)
            .Dockable(true)
            .Floatable(true);
        if (bar.nDirection == wxAUI_DOCK_BOTTOM)
            pane.BestSize(bar.nWidth, 160);
        // A bar lower than its notebook's tabs and a page's scroll bars would give the toolkit's
        // notebook less than its minimum.
        if (bar.nId == ID_BAR_SYMBOLS) {
            int minimum = 0;
            gtk_widget_get_preferred_height(m_pSymbolsBar->GetTabs().GetHandle(), &minimum, nullptr);
            pane.MinSize(120, std::max(80, minimum));
        }
        m_manager.AddPane(window, pane);
    }
}

void CMainFrame::SaveWorkspace()
{
    ISettingsStore& store = GetSettingsStore();
    store.WriteString(kWorkspaceSection, "Perspective", m_manager.SavePerspective().utf8_string());
    const wxRect rect = GetRect();
    store.WriteString(kWorkspaceSection, kWindowPlacementValue,
                      FormatWindowPlacement({rect.x, rect.y, rect.width, rect.height, IsMaximized()}));
}

void CMainFrame::RestoreWorkspace()
{
    const ISettingsStore& store = GetSettingsStore();
    // The toolkit asserts on a layout it cannot read: only one it could have written is handed on.
    bool loaded = false;
    if (std::optional<std::string> perspective = store.ReadString(kWorkspaceSection, "Perspective");
        perspective && IsUsablePerspective(*perspective, kMainFramePanes)) {
        m_manager.LoadPerspective(Utf8(*perspective), false);
        loaded = true;
    }
    // Captions follow the build's texts, not the saved ones.
    for (const BarSpec& bar : kBars)
        m_manager.GetPane(bar.szName).Caption(GetResString(bar.nCaptionId));
    // Loading a layout drops the manager's docks but not its drawn parts, which still point into
    // them: lay out again before a resize walks those parts. Without a loaded layout the frame's
    // one layout comes after.
    if (loaded)
        m_manager.Update();
    if (std::optional<std::string> text = store.ReadString(kWorkspaceSection, kWindowPlacementValue)) {
        if (const std::optional<WindowPlacement> placement = ParseWindowPlacement(*text)) {
            SetSize(placement->x, placement->y, placement->width, placement->height);
            if (placement->bMaximized)
                Maximize();
        }
    }
}

void CMainFrame::RebuildRecentFiles()
{
    for (wxMenuItem* item : m_arrRecentItems)
        m_pFileMenu->Destroy(item);
    m_arrRecentItems.clear();
    const std::vector<std::string> files = ReadRecentFiles();
    // Before the separator that precedes Exit.
    std::size_t position = 0;
    for (const wxMenuItem* item : m_pFileMenu->GetMenuItems()) {
        if (item == m_pRecentSeparator)
            break;
        ++position;
    }
    ++position;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const wxString label = wxString::Format("&%zu %s", i + 1, Utf8(files[i]));
        m_arrRecentItems.push_back(m_pFileMenu->Insert(position + i, ID_FILE_MRU_FILE1 + static_cast<int>(i), label));
    }
    if (!files.empty())
        m_arrRecentItems.push_back(m_pFileMenu->InsertSeparator(position + files.size()));
}

void CMainFrame::OnMenuCommand(wxCommandEvent& event)
{
    const CommandEntry* command = FindCommand(CommandOfMenuItem(event.GetId()));
    if (command == nullptr)
        return;
    if (command->owner == CommandOwner::View) {
        OnViewCommand(*command, event);
        return;
    }
    // A command the update handler would disable is not carried out from the keyboard either.
    if (command->owner == CommandOwner::NotBuilt || (command->enabled != nullptr && !command->enabled(*this)))
        return;
    command->run(*this);
}

void CMainFrame::OnViewCommand(const CommandEntry& command, wxCommandEvent& event)
{
    if (m_pView == nullptr || (command.enabled != nullptr && !command.enabled(*this)))
        return;
    wxCommandEvent forwarded(event);
    forwarded.SetEventObject(m_pView);
    m_pView->GetEventHandler()->ProcessEventLocally(forwarded);
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const CommandEntry* command = FindCommand(CommandOfMenuItem(event.GetId()));
    if (command == nullptr)
        return;
    bool enabled = command->enabled == nullptr || command->enabled(*this);
    if (command->owner == CommandOwner::View) {
        // The central view answers for its commands; one it does not know stays disabled.
        wxUpdateUIEvent asked(event.GetId());
        asked.SetEventObject(m_pView);
        const bool answered =
            m_pView != nullptr && m_pView->GetEventHandler()->ProcessEventLocally(asked) && asked.GetSetEnabled();
        enabled = enabled && answered && asked.GetEnabled();
        if (answered && asked.GetSetChecked())
            event.Check(asked.GetChecked());
    } else {
        enabled = enabled && command->owner != CommandOwner::NotBuilt;
    }
    event.Enable(enabled);
    if (command->checked != nullptr)
        event.Check(command->checked(*this));
}

namespace {

// The focus goes to the central view, as a frame hands it on, once the event that switched the
// view is done: the project tree takes the focus on a click after its selection has changed, and
// the frame holds no widget of its own that takes keys, so that the toolkit would pass the focus
// on along its own order, to a widget that may swallow the next key.
void FocusCentralViewLater(CMainFrame& frame)
{
    frame.CallAfter([&frame] {
        if (wxWindow* view = frame.GetCentralView(); view != nullptr && view->IsShownOnScreen())
            view->SetFocus();
    });
}

}  // namespace

void CMainFrame::OnNotification(wxCommandEvent& event)
{
    const int id = event.GetId();
    m_arrNotifications.push_back(id);
    if (id >= kFirstViewId && id <= kLastViewId) {
        OnSwitchView(id);
        return;
    }
    switch (id) {
    case ID_SYMBOLS_BAR_MODE:
        // The symbols bar takes its mode from the view, while it is shown; then the focus.
        if (m_pSymbolsBar != nullptr && IsBarVisible(ID_BAR_SYMBOLS)) {
            bool full = false;
            const SymbolMode mode = SymbolModeOfView(m_document.GetViewId(), full);
            m_pSymbolsBar->SetSymbolMode(m_document, full, mode);
        }
        FocusCentralViewLater(*this);
        break;
    case ID_FOCUS_MAIN_FRAME:
        FocusCentralViewLater(*this);
        break;
    case ID_REFRESH_PROJECT_TREE:
        // The refilled tree selects a view, which switches the central view.
        m_pProjectBar->GetTree().FillTree();
        break;
    case ID_REFRESH_SYMBOLS_BAR:
        if (m_pSymbolsBar != nullptr)
            m_pSymbolsBar->ResetImages();
        break;
    default:
        // Zoom and the tools belong to the page views.
        if (m_pView != nullptr) {
            wxCommandEvent forwarded(event);
            m_pView->GetEventHandler()->ProcessEventLocally(forwarded);
        }
        break;
    }
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    const std::vector<std::string> files = ReadRecentFiles();
    const std::size_t index = static_cast<std::size_t>(event.GetId() - ID_FILE_MRU_FILE1);
    if (index >= files.size())
        return;
    std::error_code error;
    // A file that has gone leaves the list, as the framework does.
    if (!std::filesystem::exists(files[index], error)) {
        RemoveFromRecentFiles(files[index]);
        RebuildRecentFiles();
    }
    m_document.OpenDocumentFile(files[index]);
}

void CMainFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    // The central view stays: the same view id again only re-applies the frame's part of the
    // switch, then the page view zooms to 100%.
    const int view = m_document.GetViewId();
    if (view >= kFirstViewId && view <= kLastViewId)
        wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, view));
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, ID_ZOOM_100));
    event.Skip();
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    UpdateIndicators();
    event.Skip();
}

void CMainFrame::UpdateIndicators()
{
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr)
        return;
    const struct {
        int nField;
        wxKeyCode key;
        int nTextId;
    } indicators[] = {{1, WXK_CAPITAL, IDS_INDICATOR_CAPS},
                      {2, WXK_NUMLOCK, IDS_INDICATOR_NUM},
                      {3, WXK_SCROLL, IDS_INDICATOR_SCROLL}};
    for (const auto& indicator : indicators) {
        const wxString text = wxGetKeyState(indicator.key) ? GetResString(indicator.nTextId) : wxString();
        if (status->GetStatusText(indicator.nField) != text)
            status->SetStatusText(text, indicator.nField);
    }
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !m_document.SaveModified()) {
        event.Veto();
        return;
    }
    SaveWorkspace();
    Destroy();
}

std::string CMainFrame::GetCaptionText() const { return m_pCaption->GetLabel().utf8_string(); }

void CMainFrame::SetCaptionText(const std::string& strCaption)
{
    m_pCaption->SetLabel(Utf8("  " + strCaption));
    m_pCentre->Layout();
}

int CMainFrame::GetActiveTreeType() const
{
    switch (m_document.GetViewId()) {
    case VIEW_INSTALLATION_TREE:
    case VIEW_INSTALLATION_DRAWINGS:
    case 39011:
        return TREE_INSTALLATION;
    case VIEW_CATEGORY_TREE:
        return TREE_CATEGORY;
    case VIEW_CIRCUIT_TREE:
    case VIEW_CIRCUIT_DIAGRAMS:
        return TREE_CIRCUIT;
    case VIEW_CABINET_TREE:
    case VIEW_CABINET_DRAWINGS:
        return TREE_CABINET;
    default:
        return -1;
    }
}

wxWindow* CMainFrame::GetBar(int nBarId) const
{
    const BarSpec* bar = FindBar(nBarId);
    return bar == nullptr ? nullptr : const_cast<wxAuiManager&>(m_manager).GetPane(bar->szName).window;
}

bool CMainFrame::IsBarVisible(int nBarId) const
{
    const BarSpec* bar = FindBar(nBarId);
    return bar != nullptr && const_cast<wxAuiManager&>(m_manager).GetPane(bar->szName).IsShown();
}

void CMainFrame::ToggleBar(int nBarId)
{
    const BarSpec* bar = FindBar(nBarId);
    if (bar == nullptr)
        return;
    wxAuiPaneInfo& pane = m_manager.GetPane(bar->szName);
    pane.Show(!pane.IsShown());
    // The symbols bar follows the view once it has its list; both then give the frame the focus.
    if (nBarId != ID_BAR_PROJECT)
        SetFocus();
    m_manager.Update();
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, ID_ZOOM_100));
}

void CMainFrame::ShowDocumentTitle(const std::string& strTitle, bool bModified)
{
    SetTitle(Utf8(strTitle + (bModified ? " *" : "") + " - " + LoadResString(IDS_APP_TITLE)));
    RebuildRecentFiles();
}

void CMainFrame::ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle)
{
    wxWindow* old = m_pView;
    m_pView = CreateDocumentView(m_pCentre, m_document, request);
    m_pCentre->GetSizer()->Add(m_pView, 1, wxEXPAND);
    m_pView->Show();
    if (old != nullptr) {
        m_pCentre->GetSizer()->Detach(old);
        DestroyViewWindow(old);
    }
    m_pCentre->Layout();
    ShowDocumentTitle(strDocumentTitle, m_document.IsModified());
    ShowSelectionOfView();
}

void CMainFrame::ShowSelectionOfView()
{
    if (m_pPropertiesBar == nullptr)
        return;
    // The view before may have shown its rows as it went (its tool switch); the new view shows
    // its selection at once.
    const int tree = GetActiveTreeType();
    m_document.m_project.ShowObjectProperties(nullptr, PROPKIND_NONE, &m_pPropertiesBar->GetListWindow(),
                                              tree < 0 ? TREE_PROJECT : static_cast<TreeType>(tree));
    if (auto* view = dynamic_cast<CVoBaseTreeView*>(m_pView))
        view->ShowSelectionProperties();
    else if (CVoBasePageView* page = FindPageView(m_pView))
        page->ShowSelection();
}

void CMainFrame::OnSwitchView(int nViewId)
{
    CVoProject& project = m_document.m_project;
    const int panel = m_pProjectBar->GetTree().GetSelectedPanelIndex();
    const int oldTree = GetActiveTreeType();
    const int oldPanel = project.m_nActivePanel;
    m_document.SwitchView(nViewId, panel);
    if (m_pRibbon != nullptr)
        ShowHomeCategory(*m_pRibbon, nViewId >= kFirstPanelViewId && nViewId <= kLastPanelViewId);
    const int newTree = GetActiveTreeType();
    if (newTree < 0 || project.GetSelectedId(static_cast<TreeType>(newTree)) != ID_MULTIPLE_SELECTION)
        return;
    const auto isPanelTree = [](int tree) { return tree == TREE_CIRCUIT || tree == TREE_CABINET; };
    // Between the two trees of one panel the selection stays; the filter to the new tree comes
    // with the selection set of the page tools.
    if (project.m_nActivePanel == oldPanel && isPanelTree(oldTree) && isPanelTree(newTree))
        return;
    project.m_arrSelection.clear();
    project.SetSelectedId(ID_NONE, static_cast<TreeType>(newTree));
}

bool CMainFrame::CanUndo() const
{
    const int tree = GetActiveTreeType();
    return tree >= 0 && m_document.m_project.CanUndo(static_cast<TreeType>(tree));
}

bool CMainFrame::CanRedo() const
{
    const int tree = GetActiveTreeType();
    return tree >= 0 && m_document.m_project.CanRedo(static_cast<TreeType>(tree));
}

void CMainFrame::OnUndo() { Undo(false); }
void CMainFrame::OnRedo() { Undo(true); }

void CMainFrame::Undo(bool bRedo)
{
    CVoProject& project = m_document.m_project;
    const int tree = GetActiveTreeType();
    if (tree < 0)
        return;
    // The step between the stacks is the change; it pushes no snapshot of its own.
    CVoEditTransaction edit(
        m_document, {std::nullopt, TREE_PROJECT, false, tree == TREE_CABINET ? EditNotifySymbolsBar : EditNotifyNone,
                     RemakeViewWhenPagesChange()});
    if (bRedo)
        project.Redo(static_cast<TreeType>(tree));
    else
        project.Undo(static_cast<TreeType>(tree));
}

std::function<void()> CMainFrame::RemakeViewWhenPagesChange()
{
    const CVoProject& project = m_document.m_project;
    const auto circuitPages = [&project] {
        const CVoPanel* panel = project.GetActivePanel();
        return panel == nullptr ? std::size_t{0} : panel->GetCircuitPages().size();
    };
    const std::size_t circuits = circuitPages();
    const std::size_t installations = project.m_arrInstallationPages.size();
    // The properties bar shows the selected installation object again once it has its list.
    return [this, &project, circuitPages, circuits, installations] {
        const int view = m_document.GetViewId();
        const bool changed =
            (view == VIEW_CIRCUIT_DIAGRAMS && circuitPages() != circuits) ||
            (view == VIEW_INSTALLATION_DRAWINGS && project.m_arrInstallationPages.size() != installations);
        if (!changed)
            return;
        m_document.SetViewId(-1);
        wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, view));
    };
}

bool CMainFrame::CanInsertPowerTable() const
{
    return m_document.GetViewId() == VIEW_INSTALLATION_DRAWINGS && !m_document.m_project.m_arrPanels.empty();
}

void CMainFrame::OnInsertPowerTable()
{
    CVoEditTransaction edit(m_document, {TREE_INSTALLATION, TREE_INSTALLATION});
    if (!m_document.m_project.InsertPowerTable())
        edit.Refuse();
}

bool CMainFrame::IsPageViewShown() const
{
    const int view = m_document.GetViewId();
    return view == VIEW_INSTALLATION_DRAWINGS || view == VIEW_CIRCUIT_DIAGRAMS || view == VIEW_CABINET_DRAWINGS;
}

void CMainFrame::OnPanelWizard()
{
    // The panel's own snapshot, whichever page view runs it: the wizard changes only the panel.
    CVoEditTransaction edit(m_document,
                            {TREE_CIRCUIT, TREE_PROJECT, false, EditNotifySymbolsBar, RemakeViewWhenPagesChange()});
    if (!m_document.m_project.RunPanelWizard())
        edit.Refuse();
}

bool CMainFrame::IsDeleteEnabled() const
{
    const CVoProject& project = m_document.m_project;
    const int tree = GetActiveTreeType();
    const int view = m_document.GetViewId();
    if (tree >= 0 && project.GetSelectedId(static_cast<TreeType>(tree)) == ID_MULTIPLE_SELECTION)
        return true;
    if (view == VIEW_VIEWPOINTS)
        return true;
    if (tree >= 0 && project.GetSelectedNode(static_cast<TreeType>(tree)) != nullptr)
        return true;
    // A drawing element shown in the properties bar counts too, once the bar shows them.
    return view == VIEW_INSTALLATION_TREE && project.GetActivePanel() != nullptr &&
           project.GetSelectedNode(TREE_CIRCUIT) != nullptr;
}

void CMainFrame::OnBuildLibraries()
{
    // The rebuild resets the project: unsaved work is offered for saving first, and afterwards
    // the document is a new one, so that a later Save cannot overwrite the file with the reset project.
    if (!m_document.SaveModified())
        return;
    wxBusyCursor wait;
    BuildLibraryArchives();
    m_document.OnNewDocument();
}

void CMainFrame::OnNewPanel() { RunPanelCommand(&CVoProject::NewPanel); }
void CMainFrame::OnCopyPanel() { RunPanelCommand(&CVoProject::CopyActivePanel); }
void CMainFrame::OnDeletePanel() { RunPanelCommand(&CVoProject::DeleteActivePanel); }

std::size_t CMainFrame::GetPanelCount() const { return m_document.m_project.m_arrPanels.size(); }

void CMainFrame::RunPanelCommand(void (CVoProject::*operation)())
{
    // No undo snapshot: the operations clear the history, which cannot bring panel data back. The
    // refilled project tree selects a view again, made anew even for the same id.
    CVoEditTransaction edit(m_document, {std::nullopt, TREE_PROJECT, true, EditNotifyProjectTree});
    (m_document.m_project.*operation)();
}

void CMainFrame::OnOptions(const std::function<bool(CMainFrame&)>& runSheet)
{
    CVoProject& project = m_document.m_project;
    CVoEditTransaction edit(m_document, {TREE_INSTALLATION, TREE_PROJECT});
    // The sheet's Defaults page edits the default property sets, which no undo snapshot holds.
    const DefaultSetMap defaultSets = project.m_mapDefaultSets;
    // Its General page changes the panels too (end terminals, annotation, name prefixes), which
    // the installation snapshot does not hold either; their own undo stacks stay as they are.
    std::vector<std::unique_ptr<CVoPanel>> panels;
    for (const auto& panel : project.m_arrPanels)
        panels.push_back(panel->Clone());
    if (!runSheet(*this)) {
        project.m_mapDefaultSets = defaultSets;
        for (std::size_t i = 0; i < panels.size() && i < project.m_arrPanels.size(); ++i)
            project.m_arrPanels[i]->RestoreSnapshot(*panels[i]);
        edit.Refuse();
    }
}

void CMainFrame::OnImportCalculation(const std::function<bool(CVoProject&)>& importFile)
{
    // The import replaces the project: unsaved work is offered for saving first.
    if (!m_document.SaveModified() || !m_document.OnNewDocument())
        return;
    CVoEditTransaction edit(m_document, {std::nullopt, TREE_PROJECT, true, EditNotifyProjectTree});
    wxBusyCursor wait;
    importFile(m_document.m_project);
}

void CMainFrame::OnHelpManual()
{
    // The manual has the help file's name, as an HTML page this platform reads.
    std::filesystem::path manual = ResolvePath(ApplicationFolder, LoadResString(IDS_HELP_MANUAL_PATH));
    ShowManual(*this, manual.replace_extension(".html"));
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dialog(this);
    dialog.ShowModal();
}

void CMainFrame::OnPrintSetup()
{
    // The printer and paper chosen here are those of the next print.
    wxPageSetupDialogData data(PagePrintSettings());
    wxPageSetupDialog dialog(this, &data);
    if (dialog.ShowModal() == wxID_OK)
        PagePrintSettings() = dialog.GetPageSetupData().GetPrintData();
}

int CMainFrame::OnPrintProject(PrintMode nMode)
{
    // The pages are drawn at this resolution and printed as vectors at the printer's own.
    constexpr int kPixelsPerInch = 300;
    const CSize sheet = PrintSheetSizeMm();
    const CSize size(static_cast<std::int32_t>(std::lround(sheet.cx / 25.4 * kPixelsPerInch)),
                     static_cast<std::int32_t>(std::lround(sheet.cy / 25.4 * kPixelsPerInch)));
    CPageRecordingDC pages(size, kPixelsPerInch);
    bool drawn = true;
    try {
        const wxBusyCursor wait;
        m_document.m_project.PrintAll(pages, 0, 0, size.cx, size.cy, nMode);
    } catch (const std::exception& error) {
        drawn = false;
        MessageBox(WithDetail(LoadResString(IDS_PRINT_PAGES_FAILED), error.what()), PromptButtons::Ok,
                   PromptIcon::Error);
    }
    // The generated pages the views show were drawn again.
    if (m_pView != nullptr)
        m_pView->Refresh();
    return drawn ? PrintRecordedPages(this, pages) : 0;
}

bool CMainFrame::HasActivePanel() const { return m_document.m_project.GetActivePanel() != nullptr; }

bool CMainFrame::IsInstallationViewShown() const
{
    const int view = m_document.GetViewId();
    return view >= kFirstInstallationViewId && view <= kLastInstallationViewId;
}

bool CMainFrame::IsPanelViewShown() const
{
    const int view = m_document.GetViewId();
    return view >= kFirstPanelViewId && view <= kLastPanelViewId;
}

bool CMainFrame::HasPageView() const
{
    const CVoBasePageView* view = FindPageView(m_pView);
    return view != nullptr && view->HasPage();
}

void CMainFrame::OnExportDrawingXml()
{
    if (const CVoBasePageView* view = FindPageView(m_pView))
        RunDrawingXmlExport(m_document.m_project, view->GetPageIndex(), view->GetPageKind());
}

void CMainFrame::OnApplicationLook(int nLook)
{
    m_nApplicationLook = nLook;
    ApplyLookColours();
    m_manager.Update();
    Refresh();
    GetSettingsStore().WriteInt(kWorkspaceSection, "ApplicationLook", nLook);
}

void CMainFrame::ApplyLookColours()
{
    const LookColours colours = ColoursOfLook(m_nApplicationLook);
    wxAuiDockArt* art = m_manager.GetArtProvider();
    static_cast<CLookDockArt*>(art)->SetLook(colours);
    art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
    if (m_pCaption != nullptr) {
        m_pCaption->SetBackgroundColour(colours.caption);
        m_pCaption->SetForegroundColour(colours.captionText);
        m_pCaption->Refresh();
    }
}
