#pragma once

#include <string>
#include <vector>

#include <wx/frame.h>

#include "platform/DocumentWindow.h"

class CVoDoc;
class wxCommandEvent;
class wxCloseEvent;
class wxMenu;
class wxMenuItem;
class wxStaticText;

// The main window of the program: the File menu, the caption bar and the central view of the
// program's one document.
class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(CVoDoc& document);
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    CVoDoc& GetDocument() const noexcept { return m_document; }
    wxWindow* GetCentralView() const noexcept { return m_pView; }
    std::string GetCaptionText() const;
    void SetCaptionText(const std::string& strCaption);

    // The window title: the document title, a mark while it is modified, the program's name.
    void ShowDocumentTitle(const std::string& strTitle, bool bModified);
    void ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle);
    // The recent-file entries of the File menu, from the settings store.
    void RebuildRecentFiles();

private:
    void BuildMenus();
    void OnMenuCommand(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnRefreshProjectTree(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    CVoDoc& m_document;
    wxStaticText* m_pCaption = nullptr;
    wxWindow* m_pView = nullptr;
    wxMenu* m_pFileMenu = nullptr;
    std::vector<wxMenuItem*> m_arrRecentItems;
    wxMenuItem* m_pRecentSeparator = nullptr;
};

// What the document asks of the window, answered by the main frame; gone with the frame.
std::unique_ptr<IDocumentWindow> MakeFrameDocumentWindow(CMainFrame& frame);
