#include "ui/views/BaseTabView.h"

#include <algorithm>

#include <wx/aui/auibook.h>
#include <wx/aui/tabart.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "editing/Document.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringTable.h"
#include "ui/Commands.h"
#include "ui/ProgramData.h"
#include "ui/Texts.h"
#include "ui/ViewFactory.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseGridView.h"

namespace {

constexpr int kCabinetTabTexts[] = {IDS_TAB_STRUCTURE, IDS_VIEW_PANEL_ASSEMBLIES, IDS_TAB_CIRCUIT_CABLING,
                                    IDS_TAB_FRONT_PLATES, IDS_TAB_DOORS};
static_assert(std::size(kCabinetTabTexts) == kShownCabinetPageCount);

// The toolkit's tabs, measured by their first tab: every caption has the same font and no tab an
// image, so one tab is as high as all. The toolkit measures every caption again for each tab
// added, which made filling a notebook of many pages quadratic.
class CTabArt : public wxAuiGenericTabArt {
public:
    wxAuiTabArt* Clone() override { return new CTabArt(*this); }
    int GetBestTabCtrlSize(wxWindow* window, const wxAuiNotebookPageArray& pages, const wxSize& imageSize) override
    {
        if (pages.GetCount() <= 1)
            return wxAuiGenericTabArt::GetBestTabCtrlSize(window, pages, imageSize);
        wxAuiNotebookPageArray first;
        first.Add(pages.Item(0));
        return wxAuiGenericTabArt::GetBestTabCtrlSize(window, first, imageSize);
    }
};

}  // namespace

CVoBaseTabView::CVoBaseTabView(wxWindow* parent, CVoDoc& document) : wxPanel(parent), m_document(document)
{
    m_pNotebook =
        new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON);
    m_pNotebook->SetArtProvider(new CTabArt());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pNotebook, 1, wxEXPAND);
    SetSizer(sizer);
    m_pNotebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CVoBaseTabView::OnPageChanged, this);
    m_pNotebook->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP,
                      [this](wxAuiNotebookEvent& event) { OnTabRightClick(event.GetSelection()); });
    Bind(wxEVT_CHAR_HOOK, &CVoBaseTabView::OnCharHook, this);
    // The frame hands the view commands to the central view, which is this one: the active
    // tab's view carries them out.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        wxWindow* tab = GetActiveTabWindow();
        if (tab == nullptr || !tab->GetEventHandler()->ProcessEventLocally(event))
            event.Skip();
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        wxWindow* tab = GetActiveTabWindow();
        if (tab == nullptr || !tab->GetEventHandler()->ProcessEventLocally(event))
            event.Skip();
    });
}

CVoProject& CVoBaseTabView::GetProject() const noexcept { return m_document.m_project; }

int CVoBaseTabView::GetTabCount() const { return static_cast<int>(m_pNotebook->GetPageCount()); }

int CVoBaseTabView::GetActiveTab() const { return m_pNotebook->GetSelection(); }

wxWindow* CVoBaseTabView::GetActiveTabWindow() const
{
    const int tab = GetActiveTab();
    return tab >= 0 ? m_pNotebook->GetPage(static_cast<std::size_t>(tab)) : nullptr;
}

void CVoBaseTabView::ActivateTab(int nTab)
{
    const int count = GetTabCount();
    if (count == 0)
        return;
    m_pNotebook->SetSelection(static_cast<std::size_t>(std::clamp(nTab, 0, count - 1)));
}

void CVoBaseTabView::AddTab(wxWindow* window, const std::string& strCaption)
{
    m_pNotebook->AddPage(window, Utf8(strCaption), false);
}

void CVoBaseTabView::FillTabs()
{
    m_bFilling = true;
    Freeze();
    RemoveAllViews();
    AddTabs();
    for (int tab = 0; tab < GetTabCount(); ++tab)
        UpdateView(m_pNotebook->GetPage(static_cast<std::size_t>(tab)));
    m_bFilling = false;
    AfterFill();
    Thaw();
}

void CVoBaseTabView::RemoveAllViews()
{
    for (int tab = GetTabCount() - 1; tab >= 0; --tab) {
        wxWindow* window = m_pNotebook->GetPage(static_cast<std::size_t>(tab));
        m_pNotebook->RemovePage(static_cast<std::size_t>(tab));
        DestroyViewWindow(window);
    }
}

void CVoBaseTabView::OnUpdate()
{
    for (int tab = 0; tab < GetTabCount(); ++tab)
        UpdateView(m_pNotebook->GetPage(static_cast<std::size_t>(tab)));
}

void CVoBaseTabView::OnTabRightClick(int nTab)
{
    ActivateTab(nTab);
    if (std::unique_ptr<wxMenu> menu = CreateTabMenu())
        m_showMenu(*this, *menu);
}

void CVoBaseTabView::OnPageChanged(wxAuiNotebookEvent& event)
{
    if (!m_bFilling && event.GetSelection() >= 0)
        OnTabChanged(event.GetSelection());
    event.Skip();
}

void CVoBaseTabView::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (event.GetModifiers() == wxMOD_CONTROL && (key == WXK_PAGEUP || key == WXK_PAGEDOWN) && GetTabCount() > 0) {
        m_pNotebook->AdvanceSelection(key == WXK_PAGEDOWN);
        return;
    }
    event.Skip();
}

CVoPageTabView::CVoPageTabView(wxWindow* parent, CVoDoc& document, TreeType nPageKind)
    : CVoBaseTabView(parent, document), m_nPageKind(nPageKind)
{
    FillTabs();
}

int& CVoPageTabView::ShownPage() const
{
    switch (m_nPageKind) {
    case TREE_CIRCUIT:
        return ShownCircuitPage;
    case TREE_CABINET:
        return ShownCabinetPage;
    default:
        return ShownInstallationPage;
    }
}

int CVoPageTabView::WantedTabCount() const
{
    return m_nPageKind == TREE_CABINET ? static_cast<int>(std::size(kCabinetTabTexts))
                                       : GetPageCountOfKind(GetDocument(), m_nPageKind);
}

void CVoPageTabView::AddTabs()
{
    CVoProject& project = GetProject();
    // Only the active panel keeps generated pages, and the switch that made this view may have
    // made another panel active: the tabs show the pages made for it now.
    project.RebuildPages(m_nPageKind);
    if (m_nPageKind == TREE_CIRCUIT) {
        const int page = project.FindCircuitPageOfSelection();
        if (page >= 0)
            ShownPage() = page;
    }
    const int count = WantedTabCount();
    // Only the tab to be shown starts the select tool; the others are off screen, and the tool
    // works on whichever page is shown.
    const int shown = std::clamp(ShownPage(), 0, std::max(count - 1, 0));
    for (int page = 0; page < count; ++page)
        AddTab(CreatePageView(&GetNotebook(), GetDocument(), m_nPageKind, page,
                              page == shown ? PageViewStart::SelectTool : PageViewStart::LeaveTool),
               TabCaption(page));
}

std::string CVoPageTabView::TabCaption(int nPage) const
{
    if (m_nPageKind == TREE_INSTALLATION) {
        const std::string label = GetProject().GetInstallationPageLabel(nPage);
        return label.empty() ? std::to_string(nPage + 1) : label;
    }
    if (m_nPageKind == TREE_CIRCUIT)
        return LoadResString(IDS_PAGE_LABEL) + std::to_string(nPage + 1);
    return LoadResString(kCabinetTabTexts[nPage]);
}

bool CVoPageTabView::TabsMatchPages() const
{
    if (GetTabCount() != WantedTabCount())
        return false;
    for (int tab = 0; tab < GetTabCount(); ++tab)
        if (GetNotebook().GetPageText(static_cast<std::size_t>(tab)).utf8_string() != TabCaption(tab))
            return false;
    return true;
}

void CVoPageTabView::AfterFill()
{
    const int count = GetTabCount();
    if (count == 0)
        return;
    ShownPage() = std::clamp(ShownPage(), 0, count - 1);
    ActivateTab(ShownPage());
}

void CVoPageTabView::OnTabChanged(int nTab)
{
    ShownPage() = nTab;
    // A tab off screen missed the updates since it was shown last.
    if (CVoBasePageView* view = GetPageView())
        view->Invalidate();
}

CVoBasePageView* CVoPageTabView::GetPageView() const { return dynamic_cast<CVoBasePageView*>(GetActiveTabWindow()); }

bool CVoPageTabView::ShowPage(int nPage)
{
    if (nPage < 0 || nPage >= GetTabCount())
        return false;
    ActivateTab(nPage);
    ShownPage() = nPage;
    return true;
}

void CVoPageTabView::OnUpdate()
{
    if (!TabsMatchPages()) {
        // The update may come from an edit of a page view on a tab, which must outlive it: the
        // tabs are made anew once that edit has returned. The page to show is the one the edit
        // asked for, whatever a tab paints meanwhile.
        const int shown = ShownPage();
        CallAfter([this, shown] {
            if (TabsMatchPages())
                return;
            // The views the refill takes away may still draw as they go.
            FillTabs();
            ShowPage(std::clamp(shown, 0, std::max(GetTabCount() - 1, 0)));
        });
        return;
    }
    if (GetTabCount() > 0 && GetActiveTab() != std::clamp(ShownPage(), 0, GetTabCount() - 1))
        ActivateTab(ShownPage());
    if (CVoBasePageView* view = GetPageView())
        view->Invalidate();
}

std::unique_ptr<wxMenu> CVoPageTabView::CreateTabMenu()
{
    if (m_nPageKind != TREE_INSTALLATION)
        return nullptr;
    // The page commands go the command route, as the ribbon's do.
    auto menu = std::make_unique<wxMenu>();
    menu->Append(ID_NEW_PAGE, Utf8(LoadResString(IDS_CMD_NEW_PAGE)));
    menu->Append(ID_DELETE_PAGE, Utf8(LoadResString(IDS_CMD_DELETE_PAGE)));
    return menu;
}

CVoBasePageView* FindPageView(wxWindow* window)
{
    if (auto* view = dynamic_cast<CVoBasePageView*>(window))
        return view;
    if (auto* tabs = dynamic_cast<CVoPageTabView*>(window))
        return tabs->GetPageView();
    return nullptr;
}

CVoBaseGridView* FindGridView(wxWindow* window)
{
    if (auto* view = dynamic_cast<CVoBaseGridView*>(window))
        return view;
    if (auto* tabs = dynamic_cast<CVoBaseTabView*>(window))
        return dynamic_cast<CVoBaseGridView*>(tabs->GetActiveTabWindow());
    return nullptr;
}
