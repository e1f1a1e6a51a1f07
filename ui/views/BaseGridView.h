#pragma once

#include <functional>
#include <memory>

#include <wx/dataview.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "drawing/GridRowList.h"
#include "model/PropertyObjectKind.h"
#include "model/TreeType.h"
#include "platform/Types.h"
#include "ui/views/GridRowModel.h"
#include "ui/views/UpdatableView.h"

class CDeviceContext;
class CVoDoc;
class CVoProject;
class wxImageList;

// The common base of the grid views (assemblies, bills of materials, part lists, viewpoints): a
// read-only data view of whole-row selection over the rows the project fills, refilled from
// nothing on every update; the header neither drags nor sorts; the columns share the width of
// the window except those of a fixed width, and a fixed width of 0 keeps its column hidden.
// A view that prints lays its list out on its own pages, printed as one job in landscape.
class CVoBaseGridView : public wxPanel, public IUpdatableView {
public:
    // With the shared image strip on the rows' cells and the header images on the columns, or
    // without images.
    CVoBaseGridView(wxWindow* parent, CVoDoc& document, bool bWithImages);
    ~CVoBaseGridView() override;

    CVoDoc& GetDocument() const noexcept { return m_document; }
    CVoProject& GetProject() const noexcept;
    const CVoGridRowList& GetRows() const noexcept { return m_rows; }
    wxDataViewCtrl& GetDataView() const noexcept { return *m_pDataView; }

    // Filled again from the project; the selection is what the view then selects.
    void OnUpdate() override;

    // The selected row, null when none.
    CVoGridRow* GetSelectedRow() const;
    // Selects the row as the user would, the view told of it; null clears the selection.
    void SelectRow(const CVoGridRow* row);

    // The list's pages drawn on the printer's context into the rectangle (device units); false
    // when the view prints nothing.
    bool RecordPrintPages(CDeviceContext& pages, const CRect& rect);
    // Print and direct print of the list; the pages the printer got.
    int PrintList(bool bPrompt);
    virtual bool CanPrint() const { return false; }
    // The list export (the File menu's list document); nothing for a view without one.
    virtual bool CanExportList() const { return false; }
    virtual void ExportList() {}
    // The list's data set for the report editor, offered once the editor's folder is known;
    // nothing for a view without one.
    virtual bool CanExportReport() const { return false; }
    virtual void ExportReport() {}

    // The context menu goes to the shower; tests record it instead of opening it.
    using MenuShower = std::function<void(CVoBaseGridView&, wxMenu&)>;
    void SetMenuShower(MenuShower shower) { m_showMenu = std::move(shower); }

protected:
    virtual void Fill(CVoGridRowList& rows) = 0;
    // After the fill is shown: expand or collapse, select again.
    virtual void AfterFill() {}
    // The user's selection; null when the selection was cleared.
    virtual void OnRowSelected(CVoGridRow*) {}
    virtual void DrawPrintPages(CDeviceContext&, const CRect&) {}
    // Null for a view without a context menu.
    virtual std::unique_ptr<wxMenu> CreateContextMenu() { return nullptr; }

    // The object in the properties bar as the kind says; no object with kind 1 empties it (for a
    // panel tree it shows the active panel's settings).
    void ShowInPropertiesBar(CVoObject* pObject, PropertyObjectKind nKind, TreeType nTreeType);
    // The rows' images, null in a view without them.
    wxImageList* GetImages() const noexcept { return m_pImages.get(); }

private:
    void RebuildColumns();
    void FitColumns();
    void OnSelectionChanged(wxDataViewEvent& event);
    void OnContextMenu(wxDataViewEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    CVoDoc& m_document;
    CVoGridRowList m_rows;
    std::unique_ptr<wxImageList> m_pImages;
    std::unique_ptr<wxImageList> m_pHeaderImages;
    wxObjectDataPtr<CGridRowModel> m_model;
    wxDataViewCtrl* m_pDataView = nullptr;
    // The columns' captions and widths the control shows, to rebuild them only on a change.
    std::vector<CVoGridColumn> m_shownColumns;
    bool m_bFilling = false;
    MenuShower m_showMenu = [](CVoBaseGridView& view, wxMenu& menu) { view.PopupMenu(&menu); };
};

// The grid view the window is or shows on its active tab; null when none.
CVoBaseGridView* FindGridView(wxWindow* window);
