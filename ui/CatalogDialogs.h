#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/listctrl.h>

class wxStaticBitmap;

#include "catalog/CatalogDialogs.h"
#include "drawing/PropertyList.h"

class CVoPropertyGridAdapter;
class CVoProject;
class wxButton;
class wxChoice;
class wxEditableListBox;
class wxPropertyGrid;
class wxStaticText;

// The catalog's dialogs. Each is modal, lives for one run, and leaves what it decides to catalog/
// (CatalogDialogs.h); the windows only show rows and take the user's choice.

// The one list of the catalog dialogs: rows of catalog parts or of registered assemblies,
// alternate rows shaded, sorted by the column whose header is clicked (again: the other way).
// The database and favourites dialogs' part list, and the additives dialog's candidate list
// (CVoAdditiveListCtrl) as well: the three differ in their columns alone.
class CVoDatabaseListCtrl : public wxListCtrl {
public:
    // UNSORTED keeps the order the rows are given in.
    enum Column { UNSORTED = -1, DESCRIPTION = 0, PARTNUMBER = 1, MANUFACTURER = 2, DEVICE_TYPE = 3 };
    struct ColumnSpec {
        Column field;
        int nWidth;
    };
    CVoDatabaseListCtrl(wxWindow* parent, wxWindowID id, const std::vector<ColumnSpec>& columns);

    // Replaces the rows, sorted as the list is sorted; selects the row given (-1 for none).
    void SetRows(std::vector<CatalogListRow> rows, int selected = -1);
    const std::vector<CatalogListRow>& GetRows() const noexcept { return m_rows; }
    // The first selected row, or nullptr.
    const CatalogListRow* GetSelectedRow() const;
    // Selects the first row whose part number (or assembly ID, when given) is this one.
    bool SelectRow(const std::string& partnumber, std::int32_t nAssemblyID = -1);
    void SortBy(Column field, bool bAscending);

private:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    void OnColumnClick(wxListEvent& event);

    std::vector<ColumnSpec> m_columns;
    std::vector<CatalogListRow> m_rows;
    Column m_sortField = PARTNUMBER;
    bool m_bAscending = true;
    mutable wxItemAttr m_shaded;
};

// A modal frame around one property list: the caller fills GetList(), and after OK reads
// GetResult(). In checking mode OK is refused while the part number is empty or a catalog one.
class CVoPropertiesDlg : public wxDialog {
public:
    explicit CVoPropertiesDlg(wxWindow* parent);
    ~CVoPropertiesDlg() override;

    CVoPropertyList& GetList();
    // Shows the rows the caller put into the list.
    void ShowRows();
    void SetCheckNewPartnumber(bool bCheck) noexcept { m_bCheckNewPartnumber = bCheck; }
    const std::map<std::string, std::string>& GetResult() const noexcept { return m_result; }
    wxPropertyGrid* GetGrid() const noexcept { return m_pGrid; }
    // OK's work; false when the dialog stays open.
    bool Confirm();

private:
    void OnOK(wxCommandEvent& event);

    wxPropertyGrid* m_pGrid = nullptr;
    std::unique_ptr<CVoPropertyGridAdapter> m_pAdapter;
    std::map<std::string, std::string> m_result;
    bool m_bCheckNewPartnumber = false;
};

// Finds one part of the catalog by filters, with its additives, and registers its assembly.
class CVoDatabaseDlg : public wxDialog {
public:
    CVoDatabaseDlg(wxWindow* parent, CVoProject& project, PartsDatabaseQuery query, CStringArray additives = {});
    ~CVoDatabaseDlg() override;

    int GetResult() const noexcept { return m_nResult; }
    const PartsDatabaseQuery& GetQuery() const noexcept { return m_query; }
    const CStringArray& GetChosenAdditives() const noexcept { return m_chosenAdditives; }
    CVoDatabaseListCtrl* GetList() const noexcept { return m_pList; }
    wxPropertyGrid* GetFilterGrid() const noexcept;
    wxStaticBitmap* GetPicture() const noexcept { return m_pPicture; }
    wxString GetCountText() const;

    // The handlers of the buttons and the filter grid, also for tests.
    void ChangeFilter(const std::string& key, const std::string& text);
    void OnResetFilters();
    void OnChooseFilters();
    void OnAdditives();
    void OnPartProperties();
    void FillPartList();

    // The settings section and values that keep the dialog's place.
    static constexpr const char* kPlacementSection = "Software\\Halvorn\\Plantora\\Settings\\WindowPlacement";
    static constexpr const char* kRectValue = "DatabaseWindowRect";
    static constexpr const char* kColumnValue = "DatabaseColunmSize";

private:
    // The filter grid, a property grid that knows its dialog.
    class CVoFilterPropList;

    void BuildFilterList();
    void RestorePlacement();
    void SavePlacement();
    void OnOK(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    CVoProject& m_project;
    PartsDatabaseQuery m_query;
    CStringArray m_chosenAdditives;
    int m_nResult = -1;
    CVoFilterPropList* m_pGrid = nullptr;
    std::unique_ptr<CVoPropertyGridAdapter> m_pAdapter;
    wxStaticBitmap* m_pPicture = nullptr;
    CVoDatabaseListCtrl* m_pList = nullptr;
    wxStaticText* m_pCount = nullptr;
    std::size_t m_nMatched = 0;
};

// Chooses the accessories of a device: candidates on the left, the chosen ones on the right.
class CVoAdditivesDlg : public wxDialog {
public:
    CVoAdditivesDlg(wxWindow* parent, int scope, std::string device, const CStringArray& parts);

    // After OK: the fixed parts, then the chosen ones.
    CStringArray GetResult() const;
    CVoDatabaseListCtrl* GetList() const noexcept { return m_pList; }
    wxChoice* GetGroupChoice() const noexcept { return m_pGroups; }
    // Adds the selected candidate to the chosen list (the double click).
    void AddSelected();
    void FillAdditiveList(const std::string& groupFilter);
    CStringArray GetChosen() const;

private:
    int m_scope;
    std::string m_device;
    AdditiveChoice m_choice;
    CVoDatabaseListCtrl* m_pList = nullptr;
    wxEditableListBox* m_pChosen = nullptr;
    wxChoice* m_pGroups = nullptr;
};

// The short list dialogs: one group box with the four-column list, OK and Annulla; OK (also a
// double click) runs Choose and closes.
class CVoCatalogListDlg : public wxDialog {
public:
    int GetResult() const noexcept { return m_nResult; }
    CVoDatabaseListCtrl* GetList() const noexcept { return m_pList; }

protected:
    CVoCatalogListDlg(wxWindow* parent, const wxString& title, wxWindowID listId);
    // The result of the selected row (nullptr for none).
    virtual int Choose(const CatalogListRow* row) = 0;

    CVoDatabaseListCtrl* m_pList = nullptr;
    int m_nResult = -1;
};

// The favourites of the scope; OK registers the chosen one's assembly.
class CVoFavoriteDlg : public CVoCatalogListDlg {
public:
    CVoFavoriteDlg(wxWindow* parent, CVoProject& project, int scope);

private:
    int Choose(const CatalogListRow* row) override;
    CVoProject& m_project;
};

// The registered assemblies that may take the selection's place; returns the chosen one's ID.
class CVoReplaceDeviceDlg : public CVoCatalogListDlg {
public:
    CVoReplaceDeviceDlg(wxWindow* parent, const std::vector<std::int32_t>& assemblies, bool bSetStandard);

private:
    int Choose(const CatalogListRow* row) override;
};

// The dialogs that SetCatalogDialogs installs: each runs modally over the program's top window.
CatalogDialogs MakeCatalogDialogs();
