#pragma once

#include <wx/dialog.h>

#include "model/TreeType.h"
#include "ui/ProgramData.h"

class CVoDoc;
class wxCheckBox;
class wxTextCtrl;

// Asks for a device name and the two ways of matching it. It opens with the remembered search
// (RememberedSearch); "Trova" stores what it shows as the remembered search, "Annulla" keeps the
// one before.
class CVoFindComponentDlg : public wxDialog {
public:
    static constexpr int kTextId = 1135;
    static constexpr int kMatchCaseId = 1136;
    static constexpr int kWholeWordsId = 1137;

    explicit CVoFindComponentDlg(wxWindow* parent);

    wxTextCtrl* GetTextCtrl() const noexcept { return m_pText; }
    wxCheckBox* GetMatchCaseBox() const noexcept { return m_pMatchCase; }
    wxCheckBox* GetWholeWordsBox() const noexcept { return m_pWholeWords; }
    const FindComponentSearch& GetSearch() const noexcept { return m_search; }

private:
    void OnOK(wxCommandEvent& event);

    FindComponentSearch m_search;
    wxTextCtrl* m_pText = nullptr;
    wxCheckBox* m_pMatchCase = nullptr;
    wxCheckBox* m_pWholeWords = nullptr;
};

// The find command of a view of that tree: the dialog, then, only after "Trova", the search; a
// page that shows the found installation object becomes the current one. True when it searched.
bool RunFindComponent(wxWindow* parent, CVoDoc& document, TreeType nTreeType);
