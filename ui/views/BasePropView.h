#pragma once

#include <memory>

#include <wx/panel.h>

#include "ui/PropertyListWindow.h"

class CVoBaseProp;
class CVoDoc;
class wxPropertyGridManager;

// The base of the central views that are one property list: the list fills the view, and an
// edited value goes to the model at once, with the notifications its result asks for.
class CVoBasePropView : public wxPanel {
public:
    CVoBasePropView(wxWindow* parent, CVoDoc& document);
    CVoBasePropView(const CVoBasePropView&) = delete;
    CVoBasePropView& operator=(const CVoBasePropView&) = delete;

    CVoPropertyListWindow& GetListWindow() noexcept { return *m_pWindow; }
    wxPropertyGridManager& GetControl() const noexcept { return *m_pControl; }

protected:
    virtual void ApplyPropertyChange(const CVoBaseProp& row);

    CVoDoc& m_document;

private:
    wxPropertyGridManager* m_pControl = nullptr;
    std::unique_ptr<CVoPropertyListWindow> m_pWindow;
};
