/*
 * The size handler insets the framed control by one pixel, and the paint handler outlines it in
 * the strip left free.
 */
#include "ui/FramedBar.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

CVoFramedBar::CVoFramedBar(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxCLIP_CHILDREN | wxBORDER_NONE)
{
    Bind(wxEVT_SIZE, &CVoFramedBar::OnSize, this);
    Bind(wxEVT_PAINT, &CVoFramedBar::OnPaint, this);
}

void CVoFramedBar::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    // A 200x100 client gives 198x98; the clamp stops a tiny client from producing negative sizes.
    if (m_pFramed != nullptr)
        m_pFramed->SetSize(1, 1, std::max(client.x - 2, 0), std::max(client.y - 2, 0));
    event.Skip();
}

void CVoFramedBar::OnPaint(wxPaintEvent&)
{
    // Constructed before the early return because a paint handler must always create its
    // wxPaintDC.
    wxPaintDC dc(this);
    if (m_pFramed == nullptr)
        return;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Inflating the control's rectangle puts the outline just outside it, where the control cannot
    // cover it.
    dc.DrawRectangle(m_pFramed->GetRect().Inflate(1));
}
