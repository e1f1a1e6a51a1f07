// CVoBasePageView members: the commands every page view shares (zoom, node order, delete,
// properties, automatic calculation).
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DocumentWindow.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"
#include "ui/pageview/BasePageView.h"

namespace {

// A cabinet change can alter what the symbols bar offers.
unsigned SymbolsBarNotice(TreeType nPageKind)
{
    // The result is a set of notice bits, which DeleteSelected joins with others by a bitwise or.
    return nPageKind == TREE_CABINET ? EditNotifySymbolsBar : EditNotifyNone;
}

}  // namespace

void CVoBasePageView::OnZoomCommand(wxCommandEvent& event)
{
    // The zoom functions want a device context; a one-pixel image supplies it without painting on
    // the window.
    auto dc = CCairoDC::CreateImage(1, 1);
    const CRect rect = GetClientRectangle();
    CVoProject& project = GetProject();
    switch (CommandOfMenuItem(event.GetId())) {
    case ID_ZOOM_IN:
        project.ZoomIn(*dc, rect, m_nPage, m_nPageKind);
        break;
    case ID_ZOOM_OUT:
        project.ZoomOut(*dc, rect, m_nPage, m_nPageKind);
        break;
    // Any command other than zooming in or out shows the whole page.
    default:
        project.ZoomToPage(*dc, rect, m_nPage, m_nPageKind);
        break;
    }
    Invalidate();
}

// Needs a selected node with an object behind it, and an output never moves. In the cabinet the
// answer is yes under manual placement, and under automatic placement only when it goes by
// position.
bool CVoBasePageView::CanMoveNode() const
{
    const CVoProject& project = GetProject();
    const CVoNode* node = project.GetSelectedNode(m_nPageKind);
    const CVoComponent* object = node != nullptr ? project.GetObject(node->GetID(), m_nPageKind) : nullptr;
    if (object == nullptr || object->GetDeviceType() == DEVTYPE_OUTPUT)
        return false;
    // The automatic layout orders the cabinet itself, unless it places by position.
    return m_nPageKind != TREE_CABINET || !project.IsPlacementAutomatic() || project.IsPlacementByPosition();
}

void CVoBasePageView::OnMoveNode(wxCommandEvent& event)
{
    // Both menu commands share this handler: forward becomes MoveSelectedUp, and anything else
    // MoveSelectedDown.
    const bool forward = CommandOfMenuItem(event.GetId()) == ID_MOVE_FORWARD;
    CVoProject& project = GetProject();
    // A node that cannot move leaves no undo step behind.
    RunRefusableEdit(m_nPageKind, [&] {
        return forward ? project.MoveSelectedUp(m_nPageKind) : project.MoveSelectedDown(m_nPageKind);
    });
}

// Returns true when something was deleted, and false when a tool is in the middle of its work,
// nothing is selected, the user declines or the project refuses. OnEditCut calls it too, after it
// has copied the part.
bool CVoBasePageView::DeleteSelected()
{
    if (const CVoFuncTool* tool = CurrentTool(m_document); tool != nullptr && tool->IsInProgress())
        return false;
    CVoProject& project = GetProject();
    const unsigned symbols = SymbolsBarNotice(m_nPageKind);
    // A multiple selection is marked by a special ID instead of a node's own, so it is handled
    // before the single node is looked up.
    if (project.GetSelectedId(m_nPageKind) == ID_MULTIPLE_SELECTION) {
        if (MessageBox(LoadResString(IDS_ASK_DELETE_SELECTION), PromptButtons::OkCancel, PromptIcon::Question) !=
            PromptAnswer::Ok)
            return false;
        RunEdit(
            m_nPageKind, [&] { project.DeleteSelection(m_nPageKind); }, symbols);
        return true;
    }
    CVoNode* node = project.GetSelectedNode(m_nPageKind);
    if (node == nullptr)
        return false;
    // In the circuit tree a node with children stands for a whole branch, so the user is asked
    // first; a node without children goes without a question.
    if (m_nPageKind == TREE_CIRCUIT && node->GetChildCount() > 0 &&
        MessageBox(LoadResString(IDS_ASK_DELETE_BRANCH), PromptButtons::OkCancel, PromptIcon::Question) !=
            PromptAnswer::Ok)
        return false;
    // The device type is read before the edit, since the object may be gone once DeleteNode has
    // run. For a panel on an installation page the edit covers TREE_PROJECT instead of the page
    // kind.
    const CVoComponent* object = project.GetObject(node->GetID(), m_nPageKind);
    const bool panel =
        m_nPageKind == TREE_INSTALLATION && object != nullptr && object->GetDeviceType() == DEVTYPE_PANEL;
    // An installation panel takes its panel with it: every page and the project tree change.
    return RunRefusableEdit(
        panel ? TREE_PROJECT : m_nPageKind, [&] { return project.DeleteNode(node, m_nPageKind); },
        symbols | (panel ? EditNotifyProjectTree : EditNotifyNone));
}

void CVoBasePageView::OnDelete(wxCommandEvent&) { DeleteSelected(); }

void CVoBasePageView::OnProperties(wxCommandEvent&)
{
    // The command goes to the document window, and without one nothing happens.
    if (IDocumentWindow* window = GetDocumentWindow())
        window->PostCommand(ID_TOGGLE_PROPERTIES_BAR);
}

bool CVoBasePageView::IsAutomaticPlacement() const { return IsPanelPage() && GetProject().IsPlacementAutomatic(); }

void CVoBasePageView::OnAutomaticCalculation(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    // One command switches both ways. Turning automatic placement off always succeeds, while
    // turning it on can be refused, so the edit has to be a refusable one.
    RunRefusableEdit(
        TREE_PROJECT,
        [&] {
            if (project.IsPlacementAutomatic()) {
                project.SetPlacementManual();
                return true;
            }
            // The user is asked first; Cancel keeps the placement and leaves no undo step.
            return project.SetPlacementAutomatic();
        },
        SymbolsBarNotice(m_nPageKind));
}
