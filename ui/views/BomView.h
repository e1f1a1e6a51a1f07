#pragma once

#include "ui/views/ListGridView.h"

// The priced bill of materials of a scope (the project, the installation or the active panel),
// the first tab of every documents view; it prints its list pages and exports its workbook. One
// class stands for CVoBaseBomView and its three views (CVoProjectBomView, CVoInstallationBomView,
// CVoPanelBomView): they differ in their scope alone.
class CVoBomView : public CVoListGridView {
public:
    CVoBomView(wxWindow* parent, CVoDoc& document, TreeType nTreeType);

    void ExportList() override;
    void ExportReport() override;

protected:
    void Fill(CVoGridRowList& rows) override;
    void OnRowSelected(CVoGridRow* row) override;
    void DrawPrintPages(CDeviceContext& dc, const CRect& rect) override;
};
