// CVoBasePageView: the installation page commands, the alignments, the legend and the missing
// outputs.
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"
#include "ui/pageview/BasePageView.h"

namespace {

// The page the view shows is the one the project's page operations work on.
void ShowPageToProject(CVoProject& project, int nPage) { project.m_nCurrentInstallationPage = nPage; }

bool AskYes(int nQuestionId)
{
    return MessageBox(LoadResString(nQuestionId), PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes;
}

}  // namespace

void CVoBasePageView::OnNewInstallationPage(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    RunEdit(TREE_INSTALLATION, [&] {
        project.AddInstallationPage();
        project.m_nCurrentInstallationPage = project.GetInstallationPageCount() - 1;
    });
}

void CVoBasePageView::OnDeleteInstallationPage(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    ShowPageToProject(project, m_nPage);
    const bool deleted = RunRefusableEdit(
        TREE_INSTALLATION,
        [&] {
            if (!project.DeleteInstallationPage())
                return false;
            project.m_nCurrentInstallationPage = 0;
            return true;
        },
        EditNotifyProjectTree);
    if (deleted)
        SetPageIndex(0);
}

void CVoBasePageView::OnMovePageForward(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    const int page = m_nPage;
    if (RunRefusableEdit(TREE_INSTALLATION, [&] { return project.MovePageForward(page, m_nPageKind); })) {
        project.m_nCurrentInstallationPage = page + 1;
        SetPageIndex(page + 1);
    }
}

void CVoBasePageView::OnMovePageBackward(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    const int page = m_nPage;
    if (RunRefusableEdit(TREE_INSTALLATION, [&] { return project.MovePageBackward(page, m_nPageKind); })) {
        project.m_nCurrentInstallationPage = page - 1;
        SetPageIndex(page - 1);
    }
}

bool CVoBasePageView::CanMovePageForward() const
{
    return IsInstallationPage() && m_nPage + 1 < GetProject().GetInstallationPageCount();
}

bool CVoBasePageView::CanMovePageBackward() const { return IsInstallationPage() && m_nPage >= 1; }

void CVoBasePageView::OnFitPageToContents(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    ShowPageToProject(project, m_nPage);
    RunEdit(TREE_INSTALLATION, [&] { project.FitPageToContents(); });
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
    ShowPageToProject(project, m_nPage);
    RunEdit(TREE_INSTALLATION, [&] { project.AlignSelection(nMode, m_nPageKind); });
}

bool CVoBasePageView::CanAlignSelection() const { return GetProject().CanAlignSelection(m_nPageKind); }

bool CVoBasePageView::CanGroupSelection() const { return IsInstallationPage() && GetProject().CanGroupSelection(); }

bool CVoBasePageView::CanUngroupSelection() const { return IsInstallationPage() && GetProject().CanUngroupSelection(); }

void CVoBasePageView::OnInsertMissingOutputs(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    if (AskYes(IDS_ASK_INSERT_MISSING_OUTPUTS))
        RunEdit(TREE_PROJECT, [&] { project.InsertMissingOutputs(m_nPageKind); });
}

void CVoBasePageView::OnInsertLegend(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    if (AskYes(IDS_ASK_INSERT_LEGEND))
        RunEdit(TREE_INSTALLATION, [&] { project.InsertLegend(m_nPageKind); });
}
