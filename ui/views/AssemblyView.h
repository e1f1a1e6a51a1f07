#pragma once

#include "model/TreeType.h"
#include "ui/views/BaseGridView.h"

// The assemblies in use in a scope (the project, the installation or the active panel), each a
// row group of its main part and additives, collapsed after every fill.
class CVoAssemblyView : public CVoBaseGridView {
public:
    CVoAssemblyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType);

    TreeType GetTreeType() const noexcept { return m_nTreeType; }

protected:
    void Fill(CVoGridRowList& rows) override;
    void AfterFill() override;
    void OnRowSelected(CVoGridRow* row) override;

private:
    TreeType m_nTreeType;
};
