#pragma once

#include <wx/panel.h>

#include "model/TreeType.h"
#include "ui/pageview/BasePageView.h"

class CVoDoc;
class wxChoice;
class wxCommandEvent;

// The central view of a scope's pages: a page chooser over one page view of the scope's kind,
// which shows the chosen page. The host gives its view the page index.
class CVoPageHostView : public wxPanel {
public:
    CVoPageHostView(wxWindow* parent, CVoDoc& document, TreeType nPageKind);

    CVoBasePageView& GetPageView() const noexcept { return *m_pView; }
    wxChoice& GetPageChooser() const noexcept { return *m_pChooser; }
    // Shows the page at the index; false for an index outside the scope's pages.
    bool ShowPage(int nPage);
    // The chooser's entries read again from the project, then the page redrawn.
    void RefreshPages();

private:
    void OnChoosePage(wxCommandEvent& event);

    CVoDoc& m_document;
    TreeType m_nPageKind;
    wxChoice* m_pChooser = nullptr;
    CVoBasePageView* m_pView = nullptr;
};

// The chooser's text of a page of the kind.
std::string GetPageLabelOfKind(const CVoDoc& document, TreeType nPageKind, int nPage);
