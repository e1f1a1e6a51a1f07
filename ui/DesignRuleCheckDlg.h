#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "platform/DialogHost.h"

class wxButton;
class wxListBox;
class wxSizeEvent;
class wxStaticBox;

// The design rule check's report: the lines in a list inside the "Messaggi:" group, and a Close
// button. The list offers nothing to select; the controls follow the dialog's size.
class CVoDesignRuleCheckDlg : public wxDialog {
public:
    static constexpr int kGroupId = 1050;
    static constexpr int kListId = 1133;

    CVoDesignRuleCheckDlg(wxWindow* parent, const std::vector<std::string>& arrLines);

    wxStaticBox* GetGroup() const noexcept { return m_pGroup; }
    wxListBox* GetList() const noexcept { return m_pList; }
    wxButton* GetCloseButton() const noexcept { return m_pClose; }

private:
    // Places the controls from the client size: the group 8 pixels in, the list inside it, the
    // button at the lower right.
    void LayOutControls();
    void OnSize(wxSizeEvent& event);

    wxStaticBox* m_pGroup = nullptr;
    wxListBox* m_pList = nullptr;
    wxButton* m_pClose = nullptr;
};

// Opens the project operations' dialogs modally over the program's top window.
class CVoModalDialogHost final : public IDialogHost {
public:
    void ShowDesignRuleReport(const std::vector<std::string>& arrLines) override;
};
