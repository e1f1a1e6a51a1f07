/*
 * Turns a prompt into wxWidgets style flags, runs the dialog and maps the id of the pressed button
 * back to an answer.
 */
#include "ui/MessageBoxSink.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "ui/Texts.h"

PromptAnswer CVoMessageBoxSink::Show(const std::string& text, const std::string& caption, PromptButtons buttons,
                                     PromptIcon icon)
{
    long style = 0;
    switch (buttons) {
    case PromptButtons::Ok:
        style = wxOK;
        break;
    case PromptButtons::OkCancel:
        style = wxOK | wxCANCEL;
        break;
    case PromptButtons::YesNo:
        style = wxYES_NO;
        break;
    case PromptButtons::YesNoCancel:
        style = wxYES_NO | wxCANCEL;
        break;
    }
    // The icon is added to the button flags: YesNoCancel with Question gives wxYES_NO | wxCANCEL |
    // wxICON_QUESTION.
    switch (icon) {
    case PromptIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    case PromptIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case PromptIcon::Error:
        style |= wxICON_ERROR;
        break;
    case PromptIcon::Question:
        style |= wxICON_QUESTION;
        break;
    }
    // The box belongs to the application's top window; without an application object it has no
    // explicit parent.
    wxMessageDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, Utf8(text), Utf8(caption), style);
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return PromptAnswer::Yes;
    case wxID_NO:
        return PromptAnswer::No;
    case wxID_CANCEL:
        return PromptAnswer::Cancel;
    // wxID_OK has no case of its own and ends here.
    default:
        return PromptAnswer::Ok;
    }
}
