#pragma once

#include <memory>

#include "ui/views/BaseGridView.h"

// The project's viewpoints, one row each with the marks of the active one, of its drawing and of
// its print-all switch. Selecting a row shows it in the properties bar without making it
// active; the context menu makes a new viewpoint and deletes the selected one. The report view
// it derives from (CVoBaseListView) is folded into the grid views' base: it was its only user.
class CVoViewpointView : public CVoBaseGridView {
public:
    CVoViewpointView(wxWindow* parent, CVoDoc& document);

    int GetSelectedIndex() const noexcept { return m_nSelectedRow; }
    // A new viewpoint "Senza titolo", which the project makes active, as one undo step.
    void NewViewpoint();
    // The selected viewpoint deleted as one undo step; the first one is never deleted, and
    // that refusal changes nothing, not even the undo history. False when nothing was deleted.
    bool DeleteSelectedViewpoint();

protected:
    void Fill(CVoGridRowList& rows) override;
    void AfterFill() override;
    void OnRowSelected(CVoGridRow* row) override;
    std::unique_ptr<wxMenu> CreateContextMenu() override;

private:
    int m_nSelectedRow = 0;
};
