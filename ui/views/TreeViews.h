#pragma once

#include "ui/views/BaseTreeView.h"

// The installation tree: the installation objects, with the outputs of each panel below its
// Panel object.
class CVoInstallationTreeView final : public CVoBaseTreeView {
public:
    CVoInstallationTreeView(wxWindow* parent, CVoDoc& document);
    // A selected output stays selected through the refill.
    void OnUpdate() override;

private:
    void OnSelectionChanged(const wxTreeItemId& item) override;
    bool DeleteSpecialItem(const wxTreeItemId& item) override;
    bool DropOnItem(const wxTreeItemId& target, const DroppedIds& ids, unsigned nEffect) override;
    CVoNode* ExpansionNode(const wxTreeItemId& item) const override;
    // The panel index of the output item's Panel object, made the active panel; -1 when none.
    int ActivateOutputPanel(const wxTreeItemId& item) const;
    // Selects the item of the output below the selected Panel object.
    void SelectOutputItem(int nOutputId);
};

// The categories of the installation objects.
class CVoCategoryTreeView final : public CVoBaseTreeView {
public:
    CVoCategoryTreeView(wxWindow* parent, CVoDoc& document);

private:
    void OnNewCategory();
    void OnSetDefaultCategory();
};

// The active panel's circuit tree.
class CVoPanelCircuitTreeView final : public CVoBaseTreeView {
public:
    CVoPanelCircuitTreeView(wxWindow* parent, CVoDoc& document);

private:
    void OnPageBreak();
    bool IsPanelDeviceSelected() const;
};

// The active panel's cabinet tree: cabinets, front plates and their openings, devices.
class CVoPanelCabinetTreeView final : public CVoBaseTreeView {
public:
    CVoPanelCabinetTreeView(wxWindow* parent, CVoDoc& document);

private:
    void OnSelectionChanged(const wxTreeItemId& item) override;
    void OnRailBreak();
    bool CanRailBreak() const;
    void OnRecalculate();
    bool CanRecalculate() const;
    // The selected front plate's kind takes another plate of the list as its standard one.
    void OnSetStandard();
    bool CanSetStandard() const;
};
