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
    const int id = OpenFavorites(project, project.GetFavoriteScope(m_nPageKind));
    if (id < 0)
        return;
    if (IsInstallationPage()) {
        // The favourite follows the pointer until the user places it.
        AssemblyToAdd = id;
        PostToMainFrame(ID_ADD_TOOL);
        return;
    }
    RunRefusableEdit(
        m_nPageKind, [&] { return project.InsertComponent(id, m_nPageKind); },
        m_nPageKind == TREE_CABINET ? EditNotifySymbolsBar : EditNotifyNone);
}

void CVoBasePageView::OnAddFavorite(wxCommandEvent&) { GetProject().AddSelectedToFavorites(m_nPageKind); }

bool CVoBasePageView::CanAddFavorite() const { return GetProject().CanAddSelectedToFavorites(m_nPageKind); }

void CVoBasePageView::OnSetStandardMaterial(wxCommandEvent&)
{
    if (!CanSetStandardMaterial())
        return;
    CVoProject& project = GetProject();
    const std::vector<std::int32_t> ids = project.CollectReplacementIds(m_nPageKind, true);
    const int chosen = ChooseReplacement(project, ids, true);
    if (chosen < 0)
        return;
    RunEdit(m_nPageKind, [&] { project.SetDefaultFrontplate(chosen); });
}

bool CVoBasePageView::CanSetStandardMaterial() const
{
    return m_nPageKind == TREE_CABINET && GetProject().IsFrontPlateSelected(m_nPageKind);
}
