// CVoBasePageView: the installation page commands, the alignments, the legend and the missing
// outputs.
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/MissingOutputs.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"
#include "ui/ProgramData.h"
#include "ui/pageview/BasePageView.h"

namespace {

// The page the view shows is the one the project's page operations work on.
void ShowPageToProject(CVoProject& project, int nPage) { project.m_nCurrentInstallationPage = nPage; }

// Any answer but Yes, such as closing the prompt, counts as a no.
bool AskYes(int nQuestionId, PromptIcon nIcon = PromptIcon::Question)
{
    return MessageBox(LoadResString(nQuestionId), PromptButtons::YesNo, nIcon) == PromptAnswer::Yes;
}

}  // namespace

void CVoBasePageView::OnNewInstallationPage(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    // The tabs are made anew for the new page count and show the new page, where the user
    // goes on drawing.
    RunEdit(TREE_INSTALLATION, [&] {
        project.AddInstallationPage();
        // The new page is taken to be the last one: with three pages before, the count becomes 4
        // and the current index 3.
        project.m_nCurrentInstallationPage = project.GetInstallationPageCount() - 1;
        // The installation view compares this index with its own when it paints; setting it here
        // means that painting the new page does not count as a page change and restarts no tool.
        ShownInstallationPage = project.m_nCurrentInstallationPage;
    });
}

void CVoBasePageView::OnDeleteInstallationPage(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    // DeleteInstallationPage takes no index and works on the project's current page, so this
    // view's page must be made current first.
    ShowPageToProject(project, m_nPage);
    const bool deleted = RunRefusableEdit(
        TREE_INSTALLATION,
        [&] {
            if (!project.DeleteInstallationPage())
                return false;
            // The old index may no longer exist after the delete, so the first page becomes
            // current, and the view follows below. A refused delete leaves both the view and the
            // current page where they were.
            project.m_nCurrentInstallationPage = 0;
            return true;
        },
        EditNotifyProjectTree);
    if (deleted)
        SetPageIndex(0);
}

void CVoBasePageView::OnMovePageForward(wxCommandEvent&) { MovePage(+1); }

void CVoBasePageView::OnMovePageBackward(wxCommandEvent&) { MovePage(-1); }

void CVoBasePageView::MovePage(int nStep)
{
    CVoProject& project = GetProject();
    // The index is copied before the edit, so the move and the new index start from the same page:
    // page 2 with a step of +1 ends as page 3.
    const int page = m_nPage;
    // Each tab keeps its index; the tabs are made anew with the pages' labels in their new order
    // and show the moved page.
    RunRefusableEdit(TREE_INSTALLATION, [&] {
        const bool moved =
            nStep > 0 ? project.MovePageForward(page, m_nPageKind) : project.MovePageBackward(page, m_nPageKind);
        // The indexes change only after a successful move; at either end of the page list a
        // refusal leaves them alone.
        if (moved) {
            project.m_nCurrentInstallationPage = page + nStep;
            ShownInstallationPage = page + nStep;
        }
        return moved;
    });
}

bool CVoBasePageView::CanMovePageForward() const
{
    // Indexes start at 0, so with three pages index 1 can move forward (2 < 3) and index 2 cannot
    // (3 < 3 is false).
    return IsInstallationPage() && m_nPage + 1 < GetProject().GetInstallationPageCount();
}

bool CVoBasePageView::CanMovePageBackward() const { return IsInstallationPage() && m_nPage >= 1; }

void CVoBasePageView::OnFitPageToContents(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    // FitPageToContents takes no page index either; without this line it could resize a page other
    // than the one shown here.
    ShowPageToProject(project, m_nPage);
    RunEdit(TREE_INSTALLATION, [&] { project.FitPageToContents(); });
    // The zoom command goes out after the edit, when the page already has its new size.
    PostToMainFrame(ID_ZOOM_100);
}

void CVoBasePageView::OnAlignContentsToPage(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    ShowPageToProject(project, m_nPage);
    RunEdit(TREE_INSTALLATION, [&] { project.AlignContentsToPage(); });
    PostToMainFrame(ID_ZOOM_100);
}

void CVoBasePageView::AlignSelection(int nMode)
{
    CVoProject& project = GetProject();
    // AlignSelection is given the mode and the page kind but no page, so the shown page is made
    // current first.
    ShowPageToProject(project, m_nPage);
    RunEdit(TREE_INSTALLATION, [&] { project.AlignSelection(nMode, m_nPageKind); });
}

bool CVoBasePageView::CanAlignSelection() const { return GetProject().CanAlignSelection(m_nPageKind); }

bool CVoBasePageView::CanGroupSelection() const { return IsInstallationPage() && GetProject().CanGroupSelection(); }

bool CVoBasePageView::CanUngroupSelection() const { return IsInstallationPage() && GetProject().CanUngroupSelection(); }

namespace {

// The object of the installation page's selected node, null without one.
const CVoComponent* SelectedInstallationObject(const CVoProject& project)
{
    const CVoNode* node = project.GetSelectedNode(TREE_INSTALLATION);
    return node != nullptr ? project.GetObject(node->GetID(), TREE_INSTALLATION) : nullptr;
}

// Tells apart the two device types that can be neither turned nor used as the start for recording
// a distance.
bool IsCableOrRoom(const CVoComponent& object)
{
    return object.GetDeviceType() == DEVTYPE_CABLE || object.GetDeviceType() == DEVTYPE_ROOM;
}

}  // namespace

// Without a selected object there is nothing to turn, so the answer is no.
bool CVoBasePageView::CanTurnSelection() const
{
    if (!IsInstallationPage())
        return false;
    const CVoComponent* object = SelectedInstallationObject(GetProject());
    return object != nullptr && !IsCableOrRoom(*object);
}

// Asks for the node alone, so a selected cable or room counts here, unlike in CanTurnSelection.
bool CVoBasePageView::HasSelectedInstallationNode() const
{
    return IsInstallationPage() && GetProject().GetSelectedNode(TREE_INSTALLATION) != nullptr;
}

bool CVoBasePageView::CanRecordDistance() const
{
    if (!IsInstallationPage())
        return false;
    const CVoComponent* object = SelectedInstallationObject(GetProject());
    // An empty selection is allowed here, the reverse of CanTurnSelection; only a selected cable
    // or room rules the command out.
    return object == nullptr || !IsCableOrRoom(*object);
}

void CVoBasePageView::OnInsertMissingOutputs(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    if (!AskYes(IDS_ASK_INSERT_MISSING_OUTPUTS, PromptIcon::Warning))
        return;
    // The list of panels that lack outputs is an argument, so it is worked out before the edit
    // runs; afterwards the outputs would no longer be missing.
    RunEdit(
        TREE_PROJECT, [&] { project.InsertMissingOutputs(m_nPageKind); }, EditNotifyNone,
        PanelsMissingOutputs(project, m_nPageKind));
}

void CVoBasePageView::OnInsertLegend(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    // The question comes before the edit, so a no leaves the project untouched.
    if (AskYes(IDS_ASK_INSERT_LEGEND))
        RunEdit(TREE_INSTALLATION, [&] { project.InsertLegend(m_nPageKind); });
}
