#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

// A stand-in for the user at every modal dialog that opens while it lives. The toolkit calls
// Enter before a dialog shows (an answer other than wxID_NONE ends the dialog unshown) and Exit
// when it has ended.
class ScopedDialogHook : public wxModalDialogHook {
public:
    ScopedDialogHook() { Register(); }
    ~ScopedDialogHook() override { Unregister(); }
    ScopedDialogHook(const ScopedDialogHook&) = delete;
    ScopedDialogHook& operator=(const ScopedDialogHook&) = delete;

protected:
    void Exit(wxDialog*) override {}
};
