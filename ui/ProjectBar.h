#pragma once

#include <wx/treectrl.h>

#include "ui/FramedBar.h"

class CVoDoc;

// The project's navigation tree: the project's views, the installation's and each panel's. An
// item of a view carries its view id, a panel's item its panel index; choosing a view item asks
// the main window for that view.
class CVoProjectTreeCtrl : public wxTreeCtrl {
public:
    // The selected view ids go to the target as menu commands, after the current event.
    CVoProjectTreeCtrl(wxWindow* parent, wxWindowID id, const CVoDoc& document, wxEvtHandler& target);
    CVoProjectTreeCtrl(const CVoProjectTreeCtrl&) = delete;
    CVoProjectTreeCtrl& operator=(const CVoProjectTreeCtrl&) = delete;

    // Builds the items again from the project. Of the views selected before, the installation's
    // own views stay selected; any other selection gives way to the project's properties. The
    // selection switches the central view in both cases.
    void FillTree();
    // The panel of the selected view: its parent's data, 0 for the project's and the
    // installation's views and when no view is selected.
    int GetSelectedPanelIndex() const;
    // The view id or panel index the item carries; 0 for the project and the installation.
    int GetItemValue(const wxTreeItemId& item) const;
    // The item of the view; a panel's view below the panel of the index. Not ok when the tree
    // shows no such item.
    wxTreeItemId FindViewItem(int nViewId, int nPanelIndex = 0) const;

private:
    void OnSelectionChanged(wxTreeEvent& event);
    wxTreeItemId AddItem(const wxTreeItemId& parent, int nTextId, int nImage, int nValue);
    wxTreeItemId FindChild(const wxTreeItemId& parent, int nValue) const;

    const CVoDoc& m_document;
    wxEvtHandler& m_target;
    // The installation's item; the panels' items follow it.
    wxTreeItemId m_installation;
    bool m_bFilling = false;
};

// The docking bar that holds the project tree, framed by a one-pixel line.
class CVoProjectsBar : public CVoFramedBar {
public:
    CVoProjectsBar(wxWindow* parent, const wxSize& size, const CVoDoc& document, wxEvtHandler& target);
    CVoProjectsBar(const CVoProjectsBar&) = delete;
    CVoProjectsBar& operator=(const CVoProjectsBar&) = delete;

    CVoProjectTreeCtrl& GetTree() const noexcept { return *m_pTree; }

private:
    CVoProjectTreeCtrl* m_pTree = nullptr;
};
