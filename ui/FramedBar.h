#pragma once

#include <wx/panel.h>

class wxPaintEvent;
class wxSizeEvent;

// A docking bar's client: one control filling it but for a one-pixel frame in the system's
// button-shadow colour.
class CVoFramedBar : public wxPanel {
public:
    CVoFramedBar(wxWindow* parent, const wxSize& size);

protected:
    // The control the bar frames; set once by the derived bar after it has made it.
    void SetFramedControl(wxWindow* pControl) noexcept { m_pFramed = pControl; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxWindow* m_pFramed = nullptr;
};
