/*
 * Checks the path, then looks for a manual window among the parent's children and builds one only
 * when none is found, so no separate pointer to it has to be kept or cleared.
 */
#include "ui/ManualFrame.h"

#include <string>
#include <system_error>

#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "ui/Texts.h"

namespace {

void SayManualMissing(int nTextId, const std::filesystem::path& manual)
{
    MessageBox(Format(LoadResString(nTextId).c_str(), manual.string().c_str()), PromptButtons::Ok, PromptIcon::Error);
}

}  // namespace

CVoManualFrame::CVoManualFrame(wxWindow* parent, const std::filesystem::path& manual)
    : wxFrame(parent, wxID_ANY, GetResString(IDS_HELP_MANUAL_TITLE), wxDefaultPosition, wxSize(820, 760))
{
    m_pPage = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pPage, 1, wxEXPAND);
    SetSizer(sizer);
    // A constructor cannot return the result, so it is kept for ShowManual to test before the
    // window is shown.
    m_bLoaded = m_pPage->LoadFile(wxFileName(manual.string()));
}

CVoManualFrame* ShowManual(wxWindow& parent, const std::filesystem::path& manual)
{
    // A FIFO or a folder of that name would hold the window up or show nothing.
    std::error_code error;
    // With the error code passed in, a path that cannot be examined does not throw but counts as
    // missing.
    if (!std::filesystem::is_regular_file(manual, error)) {
        SayManualMissing(IDS_HELP_MANUAL_MISSING, manual);
        return nullptr;
    }
    for (wxWindow* child : parent.GetChildren()) {
        // A closed window can stay in the list until its deferred deletion, so it must not be
        // raised again.
        if (auto* shown = dynamic_cast<CVoManualFrame*>(child); shown != nullptr && !shown->IsBeingDeleted()) {
            shown->Show();
            shown->Raise();
            return shown;
        }
    }
    auto* frame = new CVoManualFrame(&parent, manual);
    if (!frame->IsLoaded()) {
        frame->Destroy();
        SayManualMissing(IDS_HELP_MANUAL_UNREADABLE, manual);
        return nullptr;
    }
    frame->Show();
    return frame;
}
