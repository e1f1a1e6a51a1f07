#pragma once

#include <wx/dialog.h>

class wxHyperlinkCtrl;
class wxStaticText;

// The About box: the product's name, version and build, and a link to the maker's web page.
class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);

    // "Plantora - V1R2B7".
    static wxString VersionText();
    wxString GetVersionLabel() const;
    wxString GetLinkUrl() const;

private:
    wxStaticText* m_pVersion = nullptr;
    wxHyperlinkCtrl* m_pLink = nullptr;
};
