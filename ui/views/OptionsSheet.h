#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/propdlg.h>

#include "ui/PropertyGridAdapter.h"

class CMainFrame;
class IPropertyListWindow;
class CVoProject;
class wxButton;
class wxPropertyGrid;

// The options sheet: the active viewpoint, the default properties of new objects per kind, the
// print-all switches and the general settings, each page one property list. A change is written
// into the project at once; the frame's undo frame around the sheet takes everything back on
// Cancel. The four pages (CVoPropertyPageViewpoint, CVoPropertyPageDefaults,
// CVoPropertyPagePrintManager, CVoPropertyPageGeneral) are one property list each, made here with
// their filler and applier, rather than four classes.
class COptionsPropSheet : public wxPropertySheetDialog {
public:
    enum Page { PAGE_VIEWPOINT = 0, PAGE_DEFAULTS = 1, PAGE_PRINT = 2, PAGE_GENERAL = 3, PAGE_COUNT = 4 };

    COptionsPropSheet(wxWindow* pParent, CVoProject& project);
    ~COptionsPropSheet() override;

    wxPropertyGrid* GetPageGrid(Page nPage) const;
    // The Viewpoint page's New, Delete, Previous and Next, which stay disabled.
    const std::vector<wxButton*>& GetViewpointButtons() const noexcept { return m_arrViewpointButtons; }

private:
    struct PageList;
    // The page's list is filled by fill, and filled again after apply has taken each change.
    PageList& AddPage(int nTitleId, std::function<void(IPropertyListWindow&)> fill,
                      std::function<void(const CVoPropertyGridAdapter::Edit&)> apply);

    CVoProject& m_project;
    std::vector<std::unique_ptr<PageList>> m_arrPages;
    std::vector<wxButton*> m_arrViewpointButtons;
};

// Runs the sheet over the frame's project; true when it was closed with OK.
bool RunOptionsSheet(CMainFrame& frame);
