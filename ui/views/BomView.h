#pragma once

#include "model/TreeType.h"
#include "output/ExportDialogs.h"
#include "ui/views/BaseGridView.h"

// The priced bill of materials of a scope (the project, the installation or the active panel),
// the first tab of every documents view; it prints its list pages and exports its workbook. One
// class stands for CVoBaseBomView and its three views (CVoProjectBomView, CVoInstallationBomView,
// CVoPanelBomView): they differ in their scope alone.
class CVoBomView : public CVoBaseGridView {
public:
    CVoBomView(wxWindow* parent, CVoDoc& document, TreeType nTreeType);

    TreeType GetTreeType() const noexcept { return m_nTreeType; }
    bool CanPrint() const override { return true; }
    bool CanExportList() const override { return true; }
    void ExportList() override;
    bool CanExportReport() const override { return IsReportEditorKnown(); }
    void ExportReport() override;

protected:
    void Fill(CVoGridRowList& rows) override;
    void OnRowSelected(CVoGridRow* row) override;
    void DrawPrintPages(CDeviceContext& dc, const CRect& rect) override;

private:
    TreeType m_nTreeType;
};
