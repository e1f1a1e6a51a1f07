#pragma once

#include "model/TreeType.h"
#include "ui/views/BasePropView.h"
#include "ui/views/UpdatableView.h"

// The project's settings (TREE_PROJECT) or the active panel's (a panel tree), filled once: an
// edit goes to the model and the list already shows the value.
class CVoPropertyView : public CVoBasePropView {
public:
    CVoPropertyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType = TREE_PROJECT);

    TreeType GetTreeType() const noexcept { return m_nTreeType; }
    // The project's settings print as the property page of the project's documents; a panel's
    // settings do not print.
    bool CanPrint() const override { return m_nTreeType == TREE_PROJECT; }

protected:
    void DrawPrintPages(CDeviceContext& dc, const CRect& rect) override;

private:
    TreeType m_nTreeType;
};

// A panel's data as a property list: technical data in mode 1, else its settings; a view of no
// panel tree shows nothing. Filled again whenever it is shown anew and on every update.
class CVoDocumentPropertyView : public CVoBasePropView, public IUpdatableView {
public:
    CVoDocumentPropertyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType = TREE_PROJECT, int nMode = -1);

    // Fills the list from the project as it is now.
    void Refill();
    void OnUpdate() override { Refill(); }
    // A panel's data print as its panel data page.
    bool CanPrint() const override;
    // The shown data as a power-loss workbook where the user chooses; only the technical data
    // (mode 1) of the cabinet fill its rows.
    void ExportList();

protected:
    void DrawPrintPages(CDeviceContext& dc, const CRect& rect) override;

    int m_nTreeType;
    int m_nMode;
};

// The power-loss declaration of the active panel.
class CVoPanelPowerLossView : public CVoDocumentPropertyView {
public:
    CVoPanelPowerLossView(wxWindow* parent, CVoDoc& document);
};

// The panel's data view shown in the window (alone or as the active tab), or null.
CVoDocumentPropertyView* FindDocumentPropertyView(wxWindow* window);
