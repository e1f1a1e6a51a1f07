#pragma once

#include <filesystem>

#include <wx/frame.h>

class wxHtmlWindow;

// The user manual, an HTML file of the installation folder, in a window of its own beside the
// main window; the toolkit shows it, so no browser is needed.
class CVoManualFrame : public wxFrame {
public:
    CVoManualFrame(wxWindow* parent, const std::filesystem::path& manual);
    CVoManualFrame(const CVoManualFrame&) = delete;
    CVoManualFrame& operator=(const CVoManualFrame&) = delete;

    wxHtmlWindow& GetPage() const noexcept { return *m_pPage; }
    bool IsLoaded() const noexcept { return m_bLoaded; }

private:
    wxHtmlWindow* m_pPage = nullptr;
    bool m_bLoaded = false;
};

// Shows the manual in the parent's manual window, made on first use and raised after. A manual
// that is missing or cannot be read is said to the user, the file's path after the sentence;
// null then.
CVoManualFrame* ShowManual(wxWindow& parent, const std::filesystem::path& manual);
