#include "ui/MainFrame.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>

#include "model/Document.h"
#include "platform/RecentFiles.h"
#include "resources/StringTable.h"
#include "ui/Commands.h"
#include "ui/ViewFactory.h"

namespace {

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

// The framework's filter ends in '|'; wxWidgets takes the same pairs without it.
wxString FilterFor(const std::string& strFilter)
{
    std::string filter = strFilter;
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    return Utf8(filter);
}

class CFrameDocumentWindow final : public IDocumentWindow {
public:
    explicit CFrameDocumentWindow(CMainFrame& frame) : m_frame(&frame) {}

    std::optional<std::filesystem::path> ShowFileDialog(const FileDialogOptions& options) override
    {
        const long style = options.bOpen ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        wxFileDialog dialog(m_frame.get(), Utf8(options.strTitle), options.initialFolder.string(),
                            Utf8(options.strInitialName), FilterFor(options.strFilter), style);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        std::filesystem::path path(dialog.GetPath().utf8_string());
        if (!options.bOpen && path.extension().empty() && !options.strDefaultExtension.empty())
            path += "." + options.strDefaultExtension;
        return path;
    }
    void PostCommand(int nCommand) override
    {
        if (m_frame)
            wxQueueEvent(m_frame.get(), new wxCommandEvent(wxEVT_MENU, nCommand));
    }
    void SendCommand(int nCommand) override
    {
        if (!m_frame)
            return;
        wxCommandEvent event(wxEVT_MENU, nCommand);
        m_frame->ProcessWindowEvent(event);
    }
    bool HasView() const override { return m_frame && m_frame->GetCentralView() != nullptr; }
    void BeginViewSwitch() override
    {
        if (m_frame)
            m_frame->Freeze();
    }
    void ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle) override
    {
        if (m_frame)
            m_frame->ReplaceView(request, strDocumentTitle);
    }
    void SetCaption(const std::string& strCaption) override
    {
        if (m_frame)
            m_frame->SetCaptionText(strCaption);
    }
    void EndViewSwitch() override
    {
        if (m_frame && m_frame->IsFrozen())
            m_frame->Thaw();
    }
    void BeginWaitCursor() override { wxBeginBusyCursor(); }
    void EndWaitCursor() override { wxEndBusyCursor(); }
    void UpdateAllViews() override
    {
        if (m_frame && m_frame->GetCentralView())
            m_frame->GetCentralView()->Refresh();
    }
    void ShowDocumentTitle(const std::string& strTitle, bool bModified) override
    {
        if (m_frame)
            m_frame->ShowDocumentTitle(strTitle, bModified);
    }

private:
    wxWeakRef<CMainFrame> m_frame;
};

}  // namespace

std::unique_ptr<IDocumentWindow> MakeFrameDocumentWindow(CMainFrame& frame)
{
    return std::make_unique<CFrameDocumentWindow>(frame);
}

CMainFrame::CMainFrame(CVoDoc& document)
    : wxFrame(nullptr, wxID_ANY, Utf8(LoadResString(IDS_APP_TITLE)), wxDefaultPosition, wxSize(1280, 800)),
      m_document(document)
{
    CreateStatusBar();
    BuildMenus();

    m_pCaption = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    m_pCaption->SetFont(m_pCaption->GetFont().Scaled(1.3f).Bold());
    m_pCaption->SetBackgroundColour(wxColour(70, 90, 120));
    m_pCaption->SetForegroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCaption, 0, wxEXPAND);
    SetSizer(sizer);

    // The single-document template starts on the property view of the project.
    ReplaceView({"CVoPropertyView", -1, LoadResString(IDS_VIEW_PROPERTIES)}, m_document.GetTitle());

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnRefreshProjectTree, this, ID_REFRESH_PROJECT_TREE);
}

void CMainFrame::BuildMenus()
{
    m_pFileMenu = new wxMenu();
    const std::span<const CommandEntry> commands = FileCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const CommandEntry& command = commands[i];
        if (i + 1 == commands.size())
            m_pRecentSeparator = m_pFileMenu->AppendSeparator();
        // The shortcut after a tab is the item's accelerator.
        wxString label = Utf8(LoadResString(command.nTextId));
        if (command.szShortcut != nullptr)
            label += "\t" + wxString(command.szShortcut);
        m_pFileMenu->Append(command.nId, label);
        Bind(wxEVT_MENU, &CMainFrame::OnMenuCommand, this, command.nId);
    }
    auto* bar = new wxMenuBar();
    bar->Append(m_pFileMenu, Utf8(LoadResString(IDS_RIBBON_FILE)));
    SetMenuBar(bar);
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, ID_FILE_MRU_FILE1,
         ID_FILE_MRU_FILE1 + static_cast<int>(kRecentFileCount) - 1);
    RebuildRecentFiles();
}

void CMainFrame::RebuildRecentFiles()
{
    for (wxMenuItem* item : m_arrRecentItems)
        m_pFileMenu->Destroy(item);
    m_arrRecentItems.clear();
    const std::vector<std::string> files = ReadRecentFiles();
    // Before the separator that precedes Exit.
    std::size_t position = 0;
    for (const wxMenuItem* item : m_pFileMenu->GetMenuItems()) {
        if (item == m_pRecentSeparator)
            break;
        ++position;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const wxString label = wxString::Format("&%zu %s", i + 1, Utf8(files[i]));
        m_arrRecentItems.push_back(m_pFileMenu->Insert(position + i, ID_FILE_MRU_FILE1 + static_cast<int>(i), label));
    }
    if (!files.empty())
        m_arrRecentItems.push_back(m_pFileMenu->InsertSeparator(position + files.size()));
}

void CMainFrame::OnMenuCommand(wxCommandEvent& event)
{
    for (const CommandEntry& command : FileCommands())
        if (command.nId == event.GetId()) {
            command.handler(*this);
            return;
        }
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    const std::vector<std::string> files = ReadRecentFiles();
    const std::size_t index = static_cast<std::size_t>(event.GetId() - ID_FILE_MRU_FILE1);
    if (index >= files.size())
        return;
    std::error_code error;
    // A file that has gone leaves the list, as the framework does.
    if (!std::filesystem::exists(files[index], error)) {
        RemoveFromRecentFiles(files[index]);
        RebuildRecentFiles();
    }
    m_document.OpenDocumentFile(files[index]);
}

void CMainFrame::OnRefreshProjectTree(wxCommandEvent&)
{
    // Until the project bar exists, its rebuild selects the project, which shows its properties.
    if (m_document.GetViewId() < kFirstViewId)
        m_document.SwitchView(VIEW_PROPERTIES, m_document.m_project.m_nActivePanel);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !m_document.SaveModified()) {
        event.Veto();
        return;
    }
    Destroy();
}

std::string CMainFrame::GetCaptionText() const { return m_pCaption->GetLabel().utf8_string(); }

void CMainFrame::SetCaptionText(const std::string& strCaption)
{
    m_pCaption->SetLabel(Utf8("  " + strCaption));
    Layout();
}

void CMainFrame::ShowDocumentTitle(const std::string& strTitle, bool bModified)
{
    SetTitle(Utf8(strTitle + (bModified ? " *" : "") + " - " + LoadResString(IDS_APP_TITLE)));
    RebuildRecentFiles();
}

void CMainFrame::ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle)
{
    wxWindow* old = m_pView;
    m_pView = CreateDocumentView(this, m_document, request);
    GetSizer()->Add(m_pView, 1, wxEXPAND);
    m_pView->Show();
    if (old != nullptr) {
        GetSizer()->Detach(old);
        old->Destroy();
    }
    Layout();
    ShowDocumentTitle(strDocumentTitle, m_document.IsModified());
}
