#pragma once

#include <memory>

#include <wx/panel.h>

#include "platform/Types.h"
#include "ui/PropertyListWindow.h"

class CDeviceContext;
class CVoBaseProp;
class CVoDoc;
class wxPropertyGridManager;

// The base of the central views that are one property list: the list fills the view, and an
// edited value goes to the model at once, with the notifications its result asks for.
// A view that prints lays its data out on pages of its own, printed as one job in landscape;
// the list on screen is not what goes to paper.
class CVoBasePropView : public wxPanel {
public:
    CVoBasePropView(wxWindow* parent, CVoDoc& document);
    CVoBasePropView(const CVoBasePropView&) = delete;
    CVoBasePropView& operator=(const CVoBasePropView&) = delete;

    CVoPropertyListWindow& GetListWindow() noexcept { return *m_pWindow; }
    wxPropertyGridManager& GetControl() const noexcept { return *m_pControl; }

    // Print and direct print of the view's pages; the pages the printer got.
    int PrintList(bool bPrompt);
    virtual bool CanPrint() const { return false; }

protected:
    virtual void ApplyPropertyChange(const CVoBaseProp& row);
    // The view's pages, one StartPage and EndPage each, into the rectangle (device units).
    virtual void DrawPrintPages(CDeviceContext&, const CRect&) {}

    CVoDoc& m_document;

private:
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    wxPropertyGridManager* m_pControl = nullptr;
    std::unique_ptr<CVoPropertyListWindow> m_pWindow;
};
