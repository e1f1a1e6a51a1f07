#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include "model/TreeType.h"
#include "platform/DocumentWindow.h"

struct CommandEntry;
class CVoDoc;
class CVoProject;
class CVoProjectsBar;
class CVoRibbon;
class CVoPropertiesBar;
class CVoSymbolsBar;
class ISettingsStore;
struct MenuEntry;
class wxAuiManagerEvent;
class wxCommandEvent;
class wxCloseEvent;
class wxIdleEvent;
class wxMenu;
class wxMenuItem;
class wxPanel;
class wxStaticText;
class wxUpdateUIEvent;

// The switches of the frame as the settings store holds them ("On" in any case turns one on).
struct FrameSwitches;
FrameSwitches ReadFrameSwitches(const ISettingsStore& store, bool bDanishBuild);
// "On" in any case turns it on; another text or none leaves it off.
bool ReadAutoExtendCableChannels(const ISettingsStore& store);

// Where the frame keeps its layout, look and placement, below the program's key.
extern const char* const kWorkspaceSection;

// The main window of the program: the menus and accelerators of the command table, the caption
// bar over the central view of the program's one document, the project, symbols and properties
// bars around it, and the status bar with the keyboard indicators.
class CMainFrame : public wxFrame {
public:
    // Without the ribbon the frame shows its menu bar alone (the start-up benchmark's comparison).
    explicit CMainFrame(CVoDoc& document, bool bWithRibbon = true);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    CVoDoc& GetDocument() const noexcept { return m_document; }
    wxWindow* GetCentralView() const noexcept { return m_pView; }
    std::string GetCaptionText() const;
    void SetCaptionText(const std::string& strCaption);
    // The TreeType of the document's current view, -1 for a view of no tree.
    int GetActiveTreeType() const;
    bool IsPropertiesBarVisible() const { return IsBarVisible(32782); }
    // The window of a docking bar (32784 project, 32777 symbols, 32782 properties), null for another id.
    wxWindow* GetBar(int nBarId) const;
    bool IsBarVisible(int nBarId) const;
    CVoPropertiesBar& GetPropertiesBar() const noexcept { return *m_pPropertiesBar; }
    void ToggleBar(int nBarId);

    // The window title: the document title, a mark while it is modified, the program's name.
    void ShowDocumentTitle(const std::string& strTitle, bool bModified);
    void ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle);
    // The properties bar shows what the central view has selected.
    void ShowSelectionOfView();
    // The recent-file entries of the File menu, from the settings store.
    void RebuildRecentFiles();

    // Command handlers of the frame.
    void OnSwitchView(int nViewId);
    void OnUndo();
    void OnRedo();
    bool CanUndo() const;
    bool CanRedo() const;
    bool IsDeleteEnabled() const;
    void OnBuildLibraries();
    // The active panel's power table on the current installation page, offered while the
    // installation drawings are shown and the project has a panel; one installation undo step.
    void OnInsertPowerTable();
    bool CanInsertPowerTable() const;
    // The panel wizard on the active panel, offered in the page views; one undo step of the
    // panel, given up when the user declines.
    void OnPanelWizard();
    bool IsPageViewShown() const;
    // The panel commands: the project's operation, then the pages rebuilt, the project tree filled
    // again (which chooses the view again) and the document marked modified.
    void OnNewPanel();
    void OnCopyPanel();
    void OnDeletePanel();
    std::size_t GetPanelCount() const;
    // The options sheet around the sheet's own run, which answers whether it ended with OK: a
    // cancelled sheet leaves every project setting as it was.
    void OnOptions(const std::function<bool(CMainFrame&)>& runSheet);
    // The calculation import around the reader, which answers whether it read the file.
    void OnImportCalculation(const std::function<bool(CVoProject&)>& importFile);
    void OnHelpManual();
    void OnAppAbout();
    void OnPrintSetup();
    // Print all, print installation and print panel: the pages drawn once, then printed through
    // the print dialog; the project is left as it was. The number of pages the printer got.
    int OnPrintProject(PrintMode nMode);
    bool HasActivePanel() const;
    // Print installation is offered only in the views of the installation, print panel only in
    // those of a panel.
    bool IsInstallationViewShown() const;
    bool IsPanelViewShown() const;
    // Whether the central view shows a page, whose drawing the XML export writes.
    bool HasPageView() const;
    void OnExportDrawingXml();
    void OnApplicationLook(int nLook);
    int GetApplicationLook() const noexcept { return m_nApplicationLook; }
    // Null for a frame made without it.
    CVoRibbon* GetRibbon() const noexcept { return m_pRibbon; }
    // The notifications, in the order they were handled since the frame was made.
    const std::vector<int>& GetHandledNotifications() const noexcept { return m_arrNotifications; }

    // The status bar's keyboard indicators as shown: "MA", "Num", "BS" or empty.
    void UpdateIndicators();
    // Expires as the frame's destruction begins, before its children go: what outlives the frame
    // reaches it only while this has not expired.
    std::weak_ptr<const void> GetLifetime() const { return m_pLifetime; }

private:
    // The current look's colours on the dock art and the caption bar, without a new layout.
    void ApplyLookColours();
    void BuildMenus();
    // The menu of the entry, its submenus included.
    wxMenu* BuildMenu(const MenuEntry& menuEntry);
    void BuildAccelerators();
    void CreateBars();
    void SaveWorkspace();
    void RestoreWorkspace();
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnViewCommand(const CommandEntry& command, wxCommandEvent& event);
    void OnNotification(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);
    void Undo(bool bRedo);
    // Run after an edit's rebuild: a page view whose page count the edit changed is made anew.
    std::function<void()> RemakeViewWhenPagesChange();
    void RunPanelCommand(void (CVoProject::*operation)());

    CVoDoc& m_document;
    wxAuiManager m_manager;
    wxPanel* m_pCentre = nullptr;
    wxStaticText* m_pCaption = nullptr;
    bool m_bCaptionBarCreated = false;
    wxWindow* m_pView = nullptr;
    CVoProjectsBar* m_pProjectBar = nullptr;
    CVoRibbon* m_pRibbon = nullptr;
    CVoPropertiesBar* m_pPropertiesBar = nullptr;
    CVoSymbolsBar* m_pSymbolsBar = nullptr;

public:
    // The bar of device symbols; it follows the central view.
    CVoSymbolsBar* GetSymbolsBar() const noexcept { return m_pSymbolsBar; }

private:
    wxMenu* m_pFileMenu = nullptr;
    std::vector<wxMenuItem*> m_arrRecentItems;
    wxMenuItem* m_pRecentSeparator = nullptr;
    // TreeType handed to print all; -1 except while print installation or print panel runs.
    int m_nPrintScope = -1;
    int m_nApplicationLook = 39507;
    std::vector<int> m_arrNotifications;
    std::shared_ptr<const void> m_pLifetime = std::make_shared<int>(0);
};

// What the document asks of the window, answered by the main frame; gone with the frame.
std::unique_ptr<IDocumentWindow> MakeFrameDocumentWindow(CMainFrame& frame);
