#pragma once

#include "model/TreeType.h"
#include "ui/views/BaseTabView.h"

// The documents of a scope as tabs: the bill of materials, then for the installation its part
// and cable lists, for a panel its part and label lists and, in the builds with the power-loss
// calculation, the panel's power loss and its component and wire lists.
class CVoDocumentView : public CVoBaseTabView {
public:
    CVoDocumentView(wxWindow* parent, CVoDoc& document, TreeType nTreeType);

    TreeType GetTreeType() const noexcept { return m_nTreeType; }

protected:
    void AddTabs() override;
    void AfterFill() override;

private:
    // Nothing is selected after a fill: the bar is emptied, or for a panel shows its settings.
    void ShowSelectionProperties();

    TreeType m_nTreeType;
};
