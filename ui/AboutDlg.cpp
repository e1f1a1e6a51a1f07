/*
 * Builds the About box from nested sizers: the information icon beside a column with the version
 * and the link, and the OK button below them. The version text and the link are kept as pointers,
 * so that the getters report what the box really shows; the dialog, as their parent window, owns
 * and deletes them.
 */
#include "ui/AboutDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/Text.h"
#include "platform/Version.h"
#include "resources/StringTable.h"
#include "ui/Texts.h"

namespace {

constexpr const char* kMakerUrl = "https://www.halvorn.example/plantora";

}  // namespace

wxString CAboutDlg::VersionText() { return Utf8(PLANTORA_VERSION); }

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, GetResString(IDS_ABOUT_TITLE))
{
    // Made first, the button is first in the order of the focus: the box opens with it focused,
    // and Return closes it rather than following the link.
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(new wxStaticText(this, wxID_ANY, GetResString(IDS_ABOUT_VERSION)), 0, wxBOTTOM, 4);
    m_pVersion = new wxStaticText(this, 1060, VersionText());
    // Set before the sizer is fitted, so that the wider bold text is what gets measured.
    m_pVersion->SetFont(m_pVersion->GetFont().Bold());
    text->Add(m_pVersion, 0, wxBOTTOM, 8);
    // The address serves both as the visible label and as the target.
    m_pLink = new wxHyperlinkCtrl(this, 105, kMakerUrl, kMakerUrl);
    text->Add(m_pLink, 0);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmapBundle(wxART_INFORMATION, wxART_MESSAGE_BOX)),
             0, wxALL, 12);
    top->Add(text, 1, wxTOP | wxRIGHT | wxBOTTOM, 12);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND);
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, 8);
    // Fits the window to its contents, so it comes after every item is added and before the
    // centring, which depends on the final size.
    SetSizerAndFit(sizer);
    CentreOnParent();
    ok->SetFocus();
}

wxString CAboutDlg::GetVersionLabel() const { return m_pVersion->GetLabel(); }
wxString CAboutDlg::GetLinkUrl() const { return m_pLink->GetURL(); }
