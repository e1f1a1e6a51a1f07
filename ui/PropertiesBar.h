#pragma once

#include <memory>

#include "ui/FramedBar.h"
#include "ui/PropertyListWindow.h"

class CVoDoc;
class wxPropertyGridManager;

// The property list with its two headed columns, as the properties bar and the property views
// show it: yes/no values as check boxes, no description area.
wxPropertyGridManager* CreatePropertyListControl(wxWindow* parent, wxWindowID id);

// The docking bar that holds the property list the tools, trees and lists fill with what is
// selected, framed by a one-pixel line; an edited value goes to the model at once.
class CVoPropertiesBar : public CVoFramedBar {
public:
    CVoPropertiesBar(wxWindow* parent, const wxSize& size, CVoDoc& document);
    CVoPropertiesBar(const CVoPropertiesBar&) = delete;
    CVoPropertiesBar& operator=(const CVoPropertiesBar&) = delete;

    CVoPropertyListWindow& GetListWindow() noexcept { return *m_pWindow; }
    wxPropertyGridManager& GetControl() const noexcept { return *m_pControl; }

private:
    wxPropertyGridManager* m_pControl = nullptr;
    std::unique_ptr<CVoPropertyListWindow> m_pWindow;
};
