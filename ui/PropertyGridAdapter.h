#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "drawing/PropertyList.h"

class CVoBaseProp;
class CVoProject;
class wxPGProperty;
class wxEvtHandler;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxWindowDestroyEvent;

// Shows a property list in a wxPropertyGrid and hands every user edit back by key.
//
// The adapter owns the list: fill GetList() and call Rebuild(). Groups become categories; text
// rows text cells; rows with options drop-down lists (choice-only when editing is not allowed);
// yes/no rows check boxes; colour rows colour cells; rows with a button (the category picker)
// a button that runs the row's OnClickButton. Disabled rows are shown greyed and cannot be
// edited. After an edit the row's value in the list is updated first, then the edit handler runs.
//
// The edit handler may refill the list and call Rebuild(); the grid is then rebuilt once the
// change event is over. The grid may be destroyed before the adapter.
class CVoPropertyGridAdapter {
public:
    struct Edit {
        std::string strKey;
        // The row's new value as text ("-1"/"0" for yes/no rows).
        std::string strValue;
        int nDataWord = 0;
        std::uintptr_t dwData = 0;
        CVoBaseProp* pRow = nullptr;
    };
    using EditHandler = std::function<void(const Edit&)>;

    explicit CVoPropertyGridAdapter(wxPropertyGrid* pGrid);
    ~CVoPropertyGridAdapter();
    CVoPropertyGridAdapter(const CVoPropertyGridAdapter&) = delete;
    CVoPropertyGridAdapter& operator=(const CVoPropertyGridAdapter&) = delete;

    CVoPropertyList& GetList() noexcept { return m_list; }
    wxPropertyGrid* GetGrid() const noexcept { return m_pGrid; }
    void SetEditHandler(EditHandler handler) { m_handler = std::move(handler); }

    // Replaces the grid's content with the list's rows.
    void Rebuild();
    // Ties the grid's cells to the list's rows again after a refill that gave the same rows in
    // the same order; false (nothing changed) when the grid has another number of cells.
    bool Rebind();
    // Whether the grid shows rows of an earlier fill of the list.
    bool IsStale() const noexcept;

    // The grid cell that shows the row, or nullptr.
    wxPGProperty* FindGridProperty(const CVoBaseProp* pRow) const;
    // The row that a grid cell shows, or nullptr (also while a rebuild is pending).
    CVoBaseProp* FindRow(const wxPGProperty* pProperty) const;

    // Runs the row's button and returns the row's new value text when it changed.
    bool ClickRowButton(CVoBaseProp& row, std::string& strNewValue);

private:
    void DoRebuild();
    void Clear();
    void UnbindGrid();
    wxPGProperty* CreateGridProperty(CVoBaseProp& row);
    void AppendRow(wxPGProperty* pParent, CVoBaseProp& row);

    void OnPropertyChanged(wxPropertyGridEvent& event);
    void OnItemCollapsed(wxPropertyGridEvent& event);
    void OnItemExpanded(wxPropertyGridEvent& event);
    void OnGridDestroyed(wxWindowDestroyEvent& event);

    wxPropertyGrid* m_pGrid = nullptr;
    // The grid, or the manager that holds it.
    wxEvtHandler* m_pEvents = nullptr;
    CVoPropertyList m_list;
    EditHandler m_handler;
    std::unordered_map<const CVoBaseProp*, wxPGProperty*> m_mapGridProps;
    std::uint64_t m_nShownClearCount = 0;
    unsigned m_nNextName = 0;
    int m_nEventDepth = 0;
    bool m_bRebuildPending = false;
    // Lets a deferred rebuild find out whether the adapter still exists.
    std::shared_ptr<CVoPropertyGridAdapter*> m_pSelf;
};

// The edit handler of the model's lists: the edited row goes to the object it names, looked up
// in the project at that moment (nothing happens when it is gone); then afterEdit runs, where
// the caller refills the list from the changed model.
CVoPropertyGridAdapter::EditHandler MakeProjectEditHandler(CVoProject& project, std::function<void()> afterEdit = {});
