#pragma once

#include "model/DeviceTables.h"
#include "model/DroppedIds.h"
#include "ui/pageview/BasePageView.h"

class CVoComponent;

// One cabinet drawing page of the active panel: drops go into the cabinet tree at the part under
// the point, and the view carries the cabinet commands (accessories, recalculation, off-line
// drawing, rail breaks).
class CVoPanelCabinetView : public CVoBasePageView {
public:
    CVoPanelCabinetView(wxWindow* parent, CVoDoc& document, int nPage,
                        PageViewStart nStart = PageViewStart::SelectTool);

    bool OnDropData(unsigned nEffect, const IDataObject& data, CPoint point) override;
    // The drop once the part under the point (null for none) is found and selected: the dragged
    // part of an object drag (null for an assembly drag) goes below the node the two call for.
    // False, with the panel as it was and no undo step, when there is no such node or the tree
    // refuses it.
    bool DropOnto(const DroppedIds& ids, CVoComponent* pDragged, CVoComponent* pTarget, bool bCopy, CPoint point);
    void RunPageKindCommand(int nCommand) override;
    bool PageKindCommandEnabled(int nCommand) const override;
    bool PageKindCommandChecked(int nCommand) const override;

    // The orphan accessories replaced by those the user chooses, each one registered, put into
    // the panel's standard material and placed in the cabinet tree; false when the user cancels.
    bool InsertAccessories();

protected:
    void OnDrawPage() override;

private:
    // The drop of a cabinet part, or of anything where no part is under the point.
    bool DropIntoCabinetTree(const DroppedIds& ids, CVoComponent* pDragged, DeviceType nDragged, CVoComponent* pTarget,
                             bool bCopy, CPoint point);
    // The drop of a device onto a front plate's opening, or a door device into a cabinet.
    bool DropOntoFrontPlate(const DroppedIds& ids, CVoComponent* pDragged, DeviceType nDragged, CVoComponent* pTarget,
                            bool bCopy, CPoint point);
    // The dragged part's offset inside the target cabinet, written for a part that exists.
    void WriteDropOffset(CVoComponent* pDragged, const CVoComponent& target, CPoint point, int nStep);
};

// One circuit diagram page of the active panel: drops go below the circuit node under the point,
// and the view toggles page breaks.
class CVoPanelCircuitView : public CVoBasePageView {
public:
    CVoPanelCircuitView(wxWindow* parent, CVoDoc& document, int nPage,
                        PageViewStart nStart = PageViewStart::SelectTool);

    bool OnDropData(unsigned nEffect, const IDataObject& data, CPoint point) override;
    void RunPageKindCommand(int nCommand) override;
    bool PageKindCommandEnabled(int nCommand) const override;
    bool PageKindCommandChecked(int nCommand) const override;

protected:
    void OnDrawPage() override;
};
