#pragma once

#include "ui/views/ListGridView.h"

// A part list of a scope (ListKind: parts, cables, labels, the two power-loss lists) on a tab
// of a documents view. Selecting a row makes its object the scope's selected object; it prints
// its list pages and exports its workbook. One class stands for the six part-list views of this
// base (CVoInstallationPartlistView, CVoInstallationCablelistView, CVoPanelPartlistView,
// CVoPanelLabellistView, CVoPanelPowerLosslistView, CVoPanelPowerLossCableslistView): they differ
// in the scope and the list kind they are made with alone.
class CVoBasePartlistView : public CVoListGridView {
public:
    CVoBasePartlistView(wxWindow* parent, CVoDoc& document, TreeType nTreeType, int nListKind);

    void ExportList() override;
    void ExportReport() override;

protected:
    void Fill(CVoGridRowList& rows) override;
    void AfterFill() override;
    void OnRowSelected(CVoGridRow* row) override;
    // The scope's selected object in the properties bar, or nothing.
    void ShowSelected();
    void DrawPrintPages(CDeviceContext& dc, const CRect& rect) override;
    std::unique_ptr<wxMenu> CreateContextMenu() override;

private:
    int m_nListKind;
};
