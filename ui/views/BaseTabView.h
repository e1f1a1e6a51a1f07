#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/menu.h>
#include <wx/panel.h>

#include "model/TreeType.h"
#include "ui/views/UpdatableView.h"

class CVoBasePageView;
class CVoDoc;
class CVoProject;
class wxAuiNotebook;
class wxAuiNotebookEvent;

// The common base of the central views that hold other views on tabs: a notebook with scroll
// buttons and a window list once the tabs outgrow it, Ctrl+PgUp and Ctrl+PgDn to step through
// them, a menu on a right click of a tab. The commands the frame hands to the central view go
// on to the active tab's view; only that view is on screen, so only it renders.
class CVoBaseTabView : public wxPanel, public IUpdatableView {
public:
    CVoBaseTabView(wxWindow* parent, CVoDoc& document);

    CVoDoc& GetDocument() const noexcept { return m_document; }
    CVoProject& GetProject() const noexcept;
    wxAuiNotebook& GetNotebook() const noexcept { return *m_pNotebook; }
    int GetTabCount() const;
    // -1 without tabs.
    int GetActiveTab() const;
    wxWindow* GetActiveTabWindow() const;
    // The tab of the index made active, held to the tabs there are; nothing without tabs.
    void ActivateTab(int nTab);

    // The tabs made anew: all removed, the derived view's appended, each tab's view filled.
    void FillTabs();
    // Removes the tabs, last first.
    void RemoveAllViews();
    // Every tab's view shows the project anew.
    void OnUpdate() override;

    // The tab menu of a right click on a tab goes to the shower; tests record it.
    using MenuShower = std::function<void(CVoBaseTabView&, wxMenu&)>;
    void SetMenuShower(MenuShower shower) { m_showMenu = std::move(shower); }
    // The menu of a right click on the tab, which it first makes active; null for none.
    virtual std::unique_ptr<wxMenu> CreateTabMenu() { return nullptr; }
    void OnTabRightClick(int nTab);

protected:
    virtual void AddTabs() = 0;
    // After the tabs are filled: the active tab chosen, the properties bar told.
    virtual void AfterFill() {}
    virtual void OnTabChanged(int) {}
    void AddTab(wxWindow* window, const std::string& strCaption);

private:
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CVoDoc& m_document;
    wxAuiNotebook* m_pNotebook = nullptr;
    MenuShower m_showMenu = [](CVoBaseTabView& view, wxMenu& menu) { view.PopupMenu(&menu); };
    bool m_bFilling = false;
};

// The drawings of a page kind as one tab a page: the installation pages (captioned with their
// labels, else their numbers), the active panel's circuit diagrams ("Foglio1", ...), or the
// five cabinet drawings of the active panel.
class CVoPageTabView : public CVoBaseTabView {
public:
    CVoPageTabView(wxWindow* parent, CVoDoc& document, TreeType nPageKind);

    TreeType GetPageKind() const noexcept { return m_nPageKind; }
    // The active tab's page view; null without tabs.
    CVoBasePageView* GetPageView() const;
    // The tab of the page made active; false for an index outside the tabs.
    bool ShowPage(int nPage);
    // A changed page count or a page that moved to another tab makes the tabs anew; then the
    // page shown last is shown again, held to the tabs there are.
    void OnUpdate() override;
    std::unique_ptr<wxMenu> CreateTabMenu() override;

protected:
    void AddTabs() override;
    void AfterFill() override;
    void OnTabChanged(int nTab) override;

private:
    // The tabs the kind shows now: the page count, or five cabinet drawings.
    int WantedTabCount() const;
    // The caption of the page's tab: its label, or its number.
    std::string TabCaption(int nPage) const;
    // The tabs are those the pages want, in their order.
    bool TabsMatchPages() const;
    int& ShownPage() const;

    TreeType m_nPageKind;
};
