/*
 * Gives cabinet and circuit pages their own drops and menu commands on top of the common page
 * view. A drop first selects the object under the pointer, and the later steps start from that
 * selected node and climb the tree to the part that can take the dragged one. The cabinet view
 * splits drops in two: cabinet parts and drops on empty space go into the cabinet tree, while
 * other devices go to a front plate section or, for door devices, to the cabinet. Changes to the
 * tree run as refusable edits, so a drop without a fitting place changes no part.
 */
#include "ui/pageview/PanelViews.h"

#include <cstdio>
#include <string>

#include "catalog/CatalogAssemblies.h"
#include "catalog/CatalogDialogs.h"
#include "drawing/Paper.h"
#include "editing/CabinetDropOffset.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DocumentWindow.h"
#include "ui/ProgramData.h"

namespace {

// Step, in drawing units, to which WriteDropOffset has a busbar's offset computed on both axes: 10
// mm here, and 30 mm for door devices below.
constexpr int kBusbarGrid = 10 * UnitsPerMm;
constexpr int kDoorDeviceGrid = 30 * UnitsPerMm;

// The ancestor so many generations up, null where the tree ends first.
CVoNode* Ancestor(CVoNode* node, int generations)
{
    // Zero generations gives the node itself, 1 its parent and 2 its grandparent. A null node is
    // accepted and stays null, so climbs can be chained and checked once at the end.
    for (; node != nullptr && generations > 0; --generations)
        node = node->GetParent();
    return node;
}

// A null object yields DEVTYPE_UNDEFINED, which lets the drop code compare the type of a target
// that may be missing.
DeviceType TypeOf(const CVoComponent* object)
{
    return object != nullptr ? static_cast<DeviceType>(object->GetDeviceType()) : DEVTYPE_UNDEFINED;
}

// The parts a busbar can hang in. DropIntoCabinetTree uses it to decide whether to climb further
// and whether to store an offset.
bool HoldsBusbars(DeviceType type)
{
    return type == DEVTYPE_CABINET || type == DEVTYPE_CABLE_DUCT_EXTERNAL || type == DEVTYPE_CABLE_DUCT_INTERNAL;
}

std::string FormatMm(int mm)
{
    // The value gets two decimals, so 30 becomes "30.00". The longest int needs 14 characters and
    // the end mark, which fits the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(mm));
    return text;
}

// The selected panel device of the tree, null when the selection is something else.
CVoComponent* SelectedPanelDevice(const CVoProject& project, TreeType nTree)
{
    // The selection is looked up on each call, so the commands and their enabled and checked
    // states follow the current selection.
    CVoComponent* object = project.GetObject(project.GetSelectedId(nTree), nTree);
    return object != nullptr && IsPanelDeviceType(TypeOf(object)) ? object : nullptr;
}

void PostToFrame(int nCommand)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->PostCommand(nCommand);
}

// What the drop names: the dragged part for object IDs, and the assembly it is made of.
struct DraggedPart {
    // Stays null when an assembly is dragged, because no part exists in the project yet.
    CVoComponent* component = nullptr;
    const CVoAssembly* assembly = nullptr;
};

// Judges the drop by its first ID. A component ID must name an object of the cabinet tree, whose
// assembly is then looked up; an assembly ID is looked up directly. False means that the data is
// unreadable or empty, or that the part or its assembly is unknown.
bool ReadDraggedPart(const CVoProject& project, const IDataObject& data, DroppedIds& ids, DraggedPart& part)
{
    if (!ReadDroppedIds(data, ids) || ids.ids.empty())
        return false;
    if (ids.format == DroppedIds::Format::ComponentIds) {
        part.component = project.GetObject(ids.ids.front(), TREE_CABINET);
        if (part.component == nullptr)
            return false;
        part.assembly = CVoAssembly::Find(part.component->GetAssemblyID());
    } else {
        part.assembly = CVoAssembly::Find(ids.ids.front());
    }
    return part.assembly != nullptr;
}

}  // namespace

CVoPanelCabinetView::CVoPanelCabinetView(wxWindow* parent, CVoDoc& document, int nPage, PageViewStart nStart)
    : CVoBasePageView(parent, document, TREE_CABINET, nPage, nStart)
{
}

// Remembers the cabinet page painted last.
void CVoPanelCabinetView::OnDrawPage() { ShownCabinetPage = GetPageIndex(); }

bool CVoPanelCabinetView::OnDropData(unsigned nEffect, const IDataObject& data, CPoint point)
{
    CVoProject& project = GetProject();
    DroppedIds ids;
    DraggedPart part;
    if (!ReadDraggedPart(project, data, ids, part))
        return false;
    auto dc = CCairoDC::CreateImage(1, 1);
    // Besides returning the object under the point, this selects it. DropIntoCabinetTree and
    // DropOntoFrontPlate read the selected node, so the call must come before DropOnto.
    CVoComponent* target = project.SelectObjectAt(*dc, GetClientRectangle(), GetPageIndex(), TREE_CABINET, point);
    return DropOnto(ids, part.component, target, nEffect == DROPEFFECT_COPY, point);
}

bool CVoPanelCabinetView::DropOnto(const DroppedIds& ids, CVoComponent* pDragged, CVoComponent* pTarget, bool bCopy,
                                   CPoint point)
{
    const CVoProject& project = GetProject();
    if (project.GetActivePanel() == nullptr || ids.ids.empty())
        return false;
    // The type of the dragged part decides the way it goes, and it is read from the assembly
    // because an assembly drag has no component to ask.
    const CVoAssembly* assembly = CVoAssembly::Find(
        ids.format == DroppedIds::Format::ComponentIds && pDragged != nullptr ? pDragged->GetAssemblyID()
                                                                              : ids.ids.front());
    if (assembly == nullptr)
        return false;
    const auto dragged = static_cast<DeviceType>(assembly->GetDeviceType());
    // A front plate or cable duct goes into the tree wherever it lands, and so does any part
    // dropped on empty space. A device dropped on an object needs a place on a front plate
    // instead.
    if (pTarget == nullptr || IsCabinetPartType(dragged))
        return DropIntoCabinetTree(ids, pDragged, dragged, pTarget, bCopy, point);
    return DropOntoFrontPlate(ids, pDragged, dragged, pTarget, bCopy, point);
}

// Finds the node that will take the part, starting at the selected one or at the root. The climbs
// follow the tree's levels: cabinet, front plate, section, device. Node and pTarget must keep
// naming the same part, so pTarget is read again after a climb.
bool CVoPanelCabinetView::DropIntoCabinetTree(const DroppedIds& ids, CVoComponent* pDragged, DeviceType nDragged,
                                              CVoComponent* pTarget, bool bCopy, CPoint point)
{
    CVoProject& project = GetProject();
    CVoNode* node = project.GetSelectedNode(TREE_CABINET);
    if (node == nullptr)
        node = project.GetTreeRoot(TREE_CABINET);
    // A busbar needs a part to hang in.
    if (node == nullptr || (nDragged == DEVTYPE_BUSBAR && pTarget == nullptr))
        return false;
    // Not null here, since DropOnto has already turned away a drop without an active panel.
    const CVoPanel* panel = project.GetActivePanel();
    const auto objectOf = [&](const CVoNode* n) {
        return n != nullptr ? n->GetComponent(panel->GetComponents()) : nullptr;
    };
    if (pTarget != nullptr) {
        const DeviceType hit = TypeOf(pTarget);
        // An external duct dropped on a front plate belongs beside it, so it goes to the plate's
        // parent. A front plate dropped on a device climbs two levels, from device to section to
        // plate, and is then placed among that plate's siblings below.
        if (hit == DEVTYPE_FRONT_PLATE && nDragged == DEVTYPE_CABLE_DUCT_EXTERNAL)
            node = Ancestor(node, 1);
        else if (!IsCabinetPartType(hit) && nDragged == DEVTYPE_FRONT_PLATE)
            node = Ancestor(node, 2);
        pTarget = objectOf(node);
    }
    if (nDragged == DEVTYPE_BUSBAR) {
        // A busbar dropped on another busbar or on an internal duct goes to that part's parent.
        // The duct is left even though HoldsBusbars would accept it.
        if (TypeOf(pTarget) == DEVTYPE_BUSBAR || TypeOf(pTarget) == DEVTYPE_CABLE_DUCT_INTERNAL) {
            node = Ancestor(node, 1);
            pTarget = objectOf(node);
        }
        // From a device three levels lead past section and plate to the cabinet. A climb that runs
        // out of the tree leaves node null, and the drop is refused below.
        if (!HoldsBusbars(TypeOf(pTarget))) {
            node = Ancestor(node, 3);
            pTarget = objectOf(node);
        }
    }
    if (node == nullptr)
        return false;
    // A front plate dropped on a front plate takes its place among the siblings.
    int insertAt = -1;
    if (TypeOf(pTarget) == DEVTYPE_FRONT_PLATE && nDragged == DEVTYPE_FRONT_PLATE) {
        CVoNode* parent = node->GetParent();
        if (parent == nullptr)
            return false;
        // The index is taken before the drop. With four plates and a drop on index 1, the new
        // plate arrives last at index 4 and moves up three times to 1, which pushes the old one to
        // 2.
        insertAt = static_cast<int>(parent->GetChildIndex(node));
        node = parent;
    }
    const TreeType kind = GetPageKind();
    return RunRefusableEdit(
        kind,
        [&] {
            if (!project.OnDropComponent(bCopy, ids, node, kind))
                return false;
            if (insertAt >= 0 && node->GetChildCount() > 0) {
                CVoNode* added = node->GetChild(node->GetChildCount() - 1);
                // MoveSelectedUp works on the selection, so the last child, taken as the plate
                // just dropped, has to be selected before the loop.
                project.SetSelectedId(added->GetID(), kind);
                // One place per call, and no more calls than there are places to pass.
                for (std::size_t moves = node->GetChildCount();
                     moves > 0 && static_cast<int>(node->GetChildIndex(added)) > insertAt; --moves)
                    if (!project.MoveSelectedUp(kind))
                        break;
            }
            // The offset is stored only where the busbar ended in a part that holds busbars.
            if (nDragged == DEVTYPE_BUSBAR && HoldsBusbars(TypeOf(pTarget)))
                WriteDropOffset(pDragged, *pTarget, point, kBusbarGrid);
            return true;
        },
        EditNotifySymbolsBar);
}

// Looks for the section that takes the device. On a plate it is the section under the point, on a
// device it is sought in that device's plate, and a door device gets the cabinet itself. If none
// of these fits, the drop is refused before an edit starts.
bool CVoPanelCabinetView::DropOntoFrontPlate(const DroppedIds& ids, CVoComponent* pDragged, DeviceType nDragged,
                                             CVoComponent* pTarget, bool bCopy, CPoint point)
{
    CVoProject& project = GetProject();
    const CVoPanel* panel = project.GetActivePanel();
    CVoNode* selected = project.GetSelectedNode(TREE_CABINET);
    if (panel == nullptr || selected == nullptr)
        return false;
    const TreeType kind = GetPageKind();
    if (IsDoorDeviceType(nDragged)) {
        // A door device goes to the cabinet that holds the plate or the device under the point.
        if (TypeOf(pTarget) == DEVTYPE_FRONT_PLATE)
            selected = Ancestor(selected, 1);
        else if (!IsCabinetPartType(TypeOf(pTarget)))
            selected = Ancestor(selected, 3);
        if (selected == nullptr)
            return false;
        pTarget = selected->GetComponent(panel->GetComponents());
        // The cabinet replaces the plate or device as the selection, in step with the new target.
        project.SetSelectedId(selected->GetID(), kind);
    }
    const DeviceType hit = TypeOf(pTarget);
    auto dc = CCairoDC::CreateImage(1, 1);
    const CRect rect = GetClientRectangle();
    CVoNode* section = nullptr;
    bool doorOffset = false;
    if (hit == DEVTYPE_FRONT_PLATE) {
        // The plate's ID limits the search to the plate under the pointer.
        section = project.FindFrontPlateSectionAt(*dc, rect, GetPageIndex(), kind, point, selected->GetID());
    } else if (!IsCabinetPartType(hit)) {
        // Two levels above a device is its plate, so dropping on a device searches the plate
        // around it for the section at the point.
        if (const CVoNode* plate = Ancestor(selected, 2))
            section = project.FindFrontPlateSectionAt(*dc, rect, GetPageIndex(), kind, point, plate->GetID());
    } else if (hit == DEVTYPE_CABINET && IsDoorDeviceType(nDragged)) {
        // For door devices the variable holds the cabinet node, not a section; doorOffset marks
        // that the position is to be stored as well.
        section = selected;
        doorOffset = true;
    }
    if (section == nullptr)
        return false;
    return RunRefusableEdit(
        kind,
        [&] {
            if (doorOffset)
                WriteDropOffset(pDragged, *pTarget, point, kDoorDeviceGrid);
            return project.OnDropComponent(bCopy, ids, section, kind);
        },
        EditNotifySymbolsBar);
}

void CVoPanelCabinetView::WriteDropOffset(CVoComponent* pDragged, const CVoComponent& target, CPoint point, int nStep)
{
    // An assembly drag has made its part only now, somewhere in the tree: the offset is for a
    // part that was dragged.
    if (pDragged == nullptr)
        return;
    CVoProject& project = GetProject();
    const int id = project.GetObjectId(&target, GetPageKind());
    const CVoDataCollection* graphics = project.FindObjectGraphics(GetPageIndex(), GetPageKind(), id);
    auto dc = CCairoDC::CreateImage(1, 1);
    // The context needs the page's mapping before DPtoLP can turn the window point into page
    // coordinates; on a bare image the point would not match the target's graphics.
    project.PreparePageDC(*dc, GetClientRectangle(), GetPageIndex(), GetPageKind());
    const CSize offset = ComputeCabinetDropOffset(graphics, target, dc->DPtoLP(point), nStep, nStep);
    // The offset is kept in the part's properties as text, one property for each axis.
    pDragged->SetProperty("PositionOffsetX", FormatMm(offset.cx));
    pDragged->SetProperty("PositionOffsetY", FormatMm(offset.cy));
}

bool CVoPanelCabinetView::InsertAccessories()
{
    CVoProject& project = GetProject();
    if (project.GetActivePanel() == nullptr)
        return false;
    CStringArray parts;
    // The list goes both ways: it starts with the accessories the project has collected, the
    // dialog changes it, and the result replaces the panel's free accessories. Cancelling returns
    // before anything is replaced.
    project.CollectOrphanAccessoryTypes(parts);
    if (!ChooseAdditives(kFreePanelAccessories, std::string(), parts))
        return false;
    // The accessories are no step of their own to undo, and the pages show them at their next
    // rebuild; the project is still marked, so that the change is saved.
    CVoEditTransaction edit(GetDocument(), {std::nullopt, TREE_PROJECT, false, EditNotifySymbolsBar, {}, false});
    project.ReplaceFreePanelAccessories(parts);
    return true;
}

void CVoPanelCabinetView::RunPageKindCommand(int nCommand)
{
    CVoProject& project = GetProject();
    switch (nCommand) {
    case ID_INSERT_ACCESSORIES:
        InsertAccessories();
        break;
    case ID_RECALCULATE_PANEL:
        // The layout runs once semi-automatically; placement stays manual afterwards.
        RunEdit(
            TREE_PROJECT, [&] { project.RecalculateActivePanel(); }, EditNotifySymbolsBar);
        break;
    case ID_OFFLINE_MODE:
        // A drawing switch of the program, not of the project: nothing to undo or to save.
        project.SetOfflineMode(!GetOfflineMode());
        GetDocument().UpdateAllViews();
        Invalidate();
        break;
    case ID_RAIL_BREAK:
        RunEdit(TREE_PROJECT, [&] {
            // The device is looked up again inside the edit, and nothing is switched if the
            // selection is not a panel device.
            if (CVoComponent* device = SelectedPanelDevice(project, TREE_CABINET))
                device->SetForceNewRail(!device->IsForceNewRail());
        });
        break;
    default:
        break;
    }
}

// Inserting accessories and recalculating need an active panel with manual placement, while a rail
// break needs a selected panel device under automatic placement. At most one of these two groups
// is therefore available if the placement is either manual or automatic.
bool CVoPanelCabinetView::PageKindCommandEnabled(int nCommand) const
{
    const CVoProject& project = GetProject();
    switch (nCommand) {
    case ID_INSERT_ACCESSORIES:
    case ID_RECALCULATE_PANEL:
        return project.GetActivePanel() != nullptr && project.IsPlacementManual();
    case ID_OFFLINE_MODE:
        return true;
    case ID_RAIL_BREAK:
        return SelectedPanelDevice(project, TREE_CABINET) != nullptr && project.IsPlacementAutomatic();
    default:
        return false;
    }
}

bool CVoPanelCabinetView::PageKindCommandChecked(int nCommand) const
{
    switch (nCommand) {
    case ID_OFFLINE_MODE:
        return GetOfflineMode();
    case ID_RAIL_BREAK: {
        const CVoComponent* device = SelectedPanelDevice(GetProject(), TREE_CABINET);
        // Without a selected panel device the rail break shows unchecked.
        return device != nullptr && device->IsForceNewRail();
    }
    default:
        return false;
    }
}

CVoPanelCircuitView::CVoPanelCircuitView(wxWindow* parent, CVoDoc& document, int nPage, PageViewStart nStart)
    : CVoBasePageView(parent, document, TREE_CIRCUIT, nPage, nStart)
{
}

void CVoPanelCircuitView::OnDrawPage() { ShownCircuitPage = GetPageIndex(); }

// Unlike the cabinet view, this one does not look at the type of the dragged part: the IDs go to
// the node under the pointer, and the project decides whether it accepts them.
bool CVoPanelCircuitView::OnDropData(unsigned nEffect, const IDataObject& data, CPoint point)
{
    CVoProject& project = GetProject();
    DroppedIds ids;
    if (!ReadDroppedIds(data, ids) || ids.ids.empty())
        return false;
    auto dc = CCairoDC::CreateImage(1, 1);
    // The returned object is not needed; the call is made for the selection it sets, which the
    // next line reads.
    project.SelectObjectAt(*dc, GetClientRectangle(), GetPageIndex(), TREE_CIRCUIT, point);
    CVoNode* target = project.GetSelectedNode(TREE_CIRCUIT);
    // With no node selected the part goes under the root of the circuit tree.
    if (target == nullptr)
        target = project.GetTreeRoot(TREE_CIRCUIT);
    if (target == nullptr)
        return false;
    const bool copy = nEffect == DROPEFFECT_COPY;
    return RunRefusableEdit(TREE_CIRCUIT, [&] { return project.OnDropComponent(copy, ids, target, TREE_CIRCUIT); });
}

void CVoPanelCircuitView::RunPageKindCommand(int nCommand)
{
    if (nCommand != ID_PAGE_BREAK)
        return;
    CVoProject& project = GetProject();
    // The whole project is the scope of this edit, although the switch sits on a single device.
    RunEdit(TREE_PROJECT, [&] {
        if (CVoComponent* device = SelectedPanelDevice(project, TREE_CIRCUIT))
            device->SetPageBreak(!device->IsPageBreak());
    });
    // The circuit pages are cut anew: the view that holds their tabs is made again.
    GetDocument().SetViewId(-1);
    // This comes after the view ID is cleared. An ID of -1 marks a view about to be made anew, the
    // same mark that the installation view checks before it paints.
    PostToFrame(VIEW_CIRCUIT_DIAGRAMS);
}

bool CVoPanelCircuitView::PageKindCommandEnabled(int nCommand) const
{
    // Needs a selected panel device and, unlike the rail break, does not depend on how parts are
    // placed.
    return nCommand == ID_PAGE_BREAK && SelectedPanelDevice(GetProject(), TREE_CIRCUIT) != nullptr;
}

bool CVoPanelCircuitView::PageKindCommandChecked(int nCommand) const
{
    const CVoComponent* device = SelectedPanelDevice(GetProject(), TREE_CIRCUIT);
    return nCommand == ID_PAGE_BREAK && device != nullptr && device->IsPageBreak();
}
