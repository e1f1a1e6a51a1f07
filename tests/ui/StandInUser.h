#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/string.h>

#include "ui/PumpEvents.h"

// Stands in for the user at the modal dialogs that open while it lives: each runs the next
// script from inside its modal loop, as a user acts on a shown dialog, and the script ends the
// dialog. A dialog without a script is cancelled before it shows. Counts and remembers the dialogs.
class StandInUser final : public wxModalDialogHook {
public:
    using Script = std::function<void(wxDialog&)>;
    explicit StandInUser(std::vector<Script> scripts = {}) : m_scripts(std::move(scripts)) { Register(); }
    ~StandInUser() override { Unregister(); }
    StandInUser(const StandInUser&) = delete;
    StandInUser& operator=(const StandInUser&) = delete;

    std::size_t Opened() const noexcept { return opened.size(); }
    // The run-time class of each dialog, in the order they opened (the dialogs may be gone).
    std::vector<wxString> opened;

protected:
    int Enter(wxDialog* dialog) override
    {
        opened.push_back(dialog->GetClassInfo()->GetClassName());
        if (m_next >= m_scripts.size())
            return wxID_CANCEL;
        Script script = m_scripts[m_next++];
        dialog->CallAfter([dialog, script] {
            PumpEvents();
            script(*dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<Script> m_scripts;
    std::size_t m_next = 0;
};

// A button of the dialog pressed, as a click on it sends it.
inline void Press(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}
