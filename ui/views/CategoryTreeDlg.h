#pragma once

#include <string>

#include <wx/dialog.h>

#include "platform/CategoryPicker.h"

class CVoDoc;
class wxTreeCtrl;
class wxTreeEvent;

// The category tree as a choice: OK, or a double click on an item, takes the chosen category.
class CVoCategoryTreeDlg final : public wxDialog {
public:
    CVoCategoryTreeDlg(wxWindow* parent, CVoDoc& document);

    // After OK: the chosen category's object ID, "-1" for the root or nothing chosen.
    const std::string& GetResult() const noexcept { return m_strResult; }
    wxTreeCtrl& GetTree() const noexcept { return *m_pTree; }

private:
    void OnOk();
    void OnActivated(wxTreeEvent& event);

    wxTreeCtrl* m_pTree = nullptr;
    std::string m_strResult = "-1";
};

// The picker the category rows of the property lists open: the dialog over the main window.
CategoryPicker MakeCategoryTreePicker(CVoDoc& document);
