/*
 * Stacks a drop-down list of pages over one page view and keeps both on the same page index. The
 * list is filled from the project by RefreshPages, and a choice in it reaches ShowPage, which
 * checks the index before the view changes. Menu commands that arrive at the host are offered to
 * the inner view first. The project's pages must be rebuilt before the list is read, as the
 * constructor does.
 */
#include "ui/pageview/PageHostView.h"

#include <string>

#include <wx/choice.h>
#include <wx/sizer.h>

#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "resources/StringTable.h"
#include "ui/Texts.h"

// Index 2 with the name "Hall" gives "3  Hall"; a page without a name, or one the project cannot
// find, gets the page word from the string table and "3".
std::string GetPageLabelOfKind(const CVoDoc& document, TreeType nPageKind, int nPage)
{
    const CVoProject& project = document.m_project;
    std::string name;
    if (nPageKind == TREE_INSTALLATION) {
        name = project.GetInstallationPageLabel(nPage);
    } else if (const CVoPaper* page = project.GetPaper(nPage, nPageKind)) {
        name = page->GetProperty("PageDescriptionID");
        if (name.empty())
            name = page->GetProperty("PageLabelID");
    }
    const std::string number = std::to_string(nPage + 1);
    return name.empty() ? LoadResString(IDS_PAGE_LABEL) + " " + number : number + "  " + name;
}

CVoPageHostView::CVoPageHostView(wxWindow* parent, CVoDoc& document, TreeType nPageKind)
    : wxPanel(parent), m_document(document), m_nPageKind(nPageKind)
{
    m_pChooser = new wxChoice(this, wxID_ANY);
    m_pView = new CVoBasePageView(this, document, nPageKind, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pChooser, 0, wxEXPAND | wxALL, 2);
    sizer->Add(m_pView, 1, wxEXPAND);
    SetSizer(sizer);
    m_pChooser->Bind(wxEVT_CHOICE, &CVoPageHostView::OnChoosePage, this);
    // The frame hands the page commands to the central view, which is this host.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        // ProcessEventLocally does not climb to the parents; with ProcessEvent an unhandled
        // command would travel from the view back to this host and go round again.
        if (!m_pView->GetEventHandler()->ProcessEventLocally(event))
            event.Skip();
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        if (!m_pView->GetEventHandler()->ProcessEventLocally(event))
            event.Skip();
    });
    // Only the active panel keeps generated pages, and the switch that made this view may have
    // made another panel active: the view shows the pages made for it now.
    document.m_project.RebuildPages(nPageKind);
    RefreshPages();
}

void CVoPageHostView::RefreshPages()
{
    const int count = GetPageCountOfKind(m_document, m_nPageKind);
    const int current = m_pView->GetPageIndex();
    m_pChooser->Clear();
    for (int page = 0; page < count; ++page)
        m_pChooser->Append(Utf8(GetPageLabelOfKind(m_document, m_nPageKind, page)));
    // After pages were removed the old index can lie past the end: index 4 with three pages left
    // falls back to 0. SetSelection sends no choice event, so the view is set separately below.
    if (count > 0)
        m_pChooser->SetSelection(current < count ? current : 0);
    m_pView->SetPageIndex(count > 0 && current < count ? current : 0);
}

bool CVoPageHostView::ShowPage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCountOfKind(m_document, m_nPageKind))
        return false;
    m_pChooser->SetSelection(nPage);
    m_pView->SetPageIndex(nPage);
    return true;
}

void CVoPageHostView::OnChoosePage(wxCommandEvent& event) { ShowPage(event.GetSelection()); }

CVoBasePageView* FindPageView(wxWindow* window)
{
    // Callers may hold either the page view itself or the host around it; null means the window is
    // neither.
    if (auto* view = dynamic_cast<CVoBasePageView*>(window))
        return view;
    if (auto* host = dynamic_cast<CVoPageHostView*>(window))
        return &host->GetPageView();
    return nullptr;
}
