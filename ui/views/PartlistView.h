#pragma once

#include "model/TreeType.h"
#include "output/ExportDialogs.h"
#include "ui/views/BaseGridView.h"

// A part list of a scope (ListKind: parts, cables, labels, the two power-loss lists) on a tab
// of a documents view. Selecting a row makes its object the scope's selected object; it prints
// its list pages and exports its workbook. One class stands for the six part-list views of this
// base (CVoInstallationPartlistView, CVoInstallationCablelistView, CVoPanelPartlistView,
// CVoPanelLabellistView, CVoPanelPowerLosslistView, CVoPanelPowerLossCableslistView): they differ
// in the scope and the list kind they are made with alone.
class CVoBasePartlistView : public CVoBaseGridView {
public:
    CVoBasePartlistView(wxWindow* parent, CVoDoc& document, TreeType nTreeType, int nListKind);

    TreeType GetTreeType() const noexcept { return m_nTreeType; }
    bool CanPrint() const override { return true; }
    bool CanExportList() const override { return true; }
    void ExportList() override;
    bool CanExportReport() const override { return IsReportEditorKnown(); }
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
    TreeType m_nTreeType;
    int m_nListKind;
};
