#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/string.h>

#include "ui/DialogHook.h"
#include "ui/PumpEvents.h"

// Stands in for the user at the modal dialogs that open while it lives: each runs the next
// script from inside its modal loop, as a user acts on a shown dialog, and the script ends the
// dialog. A dialog without a script is cancelled before it shows. Counts and remembers the dialogs.
class StandInUser final : public ScopedDialogHook {
public:
    using Script = std::function<void(wxDialog&)>;
    explicit StandInUser(std::vector<Script> scripts = {}) : m_scripts(std::move(scripts)) {}

    std::size_t Opened() const noexcept { return opened.size(); }
    // The run-time class of each dialog, in the order they opened (the dialogs may be gone).
    std::vector<wxString> opened;

protected:
    int Enter(wxDialog* dialog) override
    {
        // The toolkit's file dialog enters the hook twice for one showing, once for itself and
        // once as a dialog; the user meets it once.
        if (std::find(m_shown.begin(), m_shown.end(), dialog) != m_shown.end()) {
            m_shown.push_back(dialog);
            return wxID_NONE;
        }
        m_shown.push_back(dialog);
        opened.push_back(dialog->GetClassInfo()->GetClassName());
        if (m_next >= m_scripts.size()) {
            m_shown.pop_back();
            return wxID_CANCEL;
        }
        Script script = m_scripts[m_next++];
        dialog->CallAfter([dialog, script] {
            PumpEvents();
            script(*dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (const auto found = std::find(m_shown.begin(), m_shown.end(), dialog); found != m_shown.end())
            m_shown.erase(found);
    }

private:
    std::vector<Script> m_scripts;
    std::size_t m_next = 0;
    // The dialogs in their modal loop, once for each time they entered the hook.
    std::vector<wxDialog*> m_shown;
};

// A button of the dialog pressed, as a click on it sends it.
inline void Press(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}
