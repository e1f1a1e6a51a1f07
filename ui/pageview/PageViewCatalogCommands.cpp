// CVoBasePageView members: the commands that open the catalog dialogs.
#include <vector>

#include "catalog/CatalogDialogs.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "ui/Commands.h"
#include "ui/pageview/BasePageView.h"

void CVoBasePageView::OnInsertFavorite(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    PlaceChosenAssembly(OpenFavorites(project, project.GetFavoriteScope(m_nPageKind)));
}

void CVoBasePageView::OnInsertFromDatabase(wxCommandEvent&)
{
    CVoProject& project = GetProject();
    PartsDatabaseRequest request;
    request.query.scope = project.GetFavoriteScope(m_nPageKind);
    PlaceChosenAssembly(OpenPartsDatabase(project, request));
}

// Both catalog dialogs end here. A negative ID means nothing was chosen, and the project stays as
// it is. Installation pages hand the part to the add tool; on other page kinds the project inserts
// it at once, as an edit it may refuse.
void CVoBasePageView::PlaceChosenAssembly(int nAssemblyId)
{
    if (nAssemblyId < 0)
        return;
    CVoProject& project = GetProject();
    if (IsInstallationPage()) {
        // The chosen part follows the pointer until the user places it.
        AssemblyToAdd = nAssemblyId;
        // AssemblyToAdd has to be set before this command goes out, because the command itself
        // carries no assembly ID.
        PostToMainFrame(ID_ADD_TOOL);
        return;
    }
    RunRefusableEdit(
        m_nPageKind, [&] { return project.InsertComponent(nAssemblyId, m_nPageKind); },
        m_nPageKind == TREE_CABINET ? EditNotifySymbolsBar : EditNotifyNone);
}

void CVoBasePageView::OnAddFavorite(wxCommandEvent&) { GetProject().AddSelectedToFavorites(m_nPageKind); }

bool CVoBasePageView::CanAddFavorite() const { return GetProject().CanAddSelectedToFavorites(m_nPageKind); }

void CVoBasePageView::OnSetStandardMaterial(wxCommandEvent&)
{
    // The same test that CanSetStandardMaterial gives for the command's state is made again here,
    // so a call on another page kind or without a selected front plate does nothing.
    if (!CanSetStandardMaterial())
        return;
    CVoProject& project = GetProject();
    const std::vector<std::int32_t> ids = project.CollectReplacementIds(m_nPageKind, true);
    const int chosen = ChooseReplacement(project, ids, true);
    // The dialog runs before the edit begins, so leaving it without a choice changes nothing.
    if (chosen < 0)
        return;
    RunEdit(m_nPageKind, [&] { project.SetDefaultFrontplate(chosen); });
}

bool CVoBasePageView::CanSetStandardMaterial() const
{
    return m_nPageKind == TREE_CABINET && GetProject().IsFrontPlateSelected(m_nPageKind);
}
