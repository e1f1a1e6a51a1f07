// CVoProject members: the one page rebuild, which regenerates every derived page and link of a scope.
#include <set>
#include <string>
#include <vector>

#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "model/Component.h"
#include "model/DeviceTypePass.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/SymbolInstances.h"
#include "model/Viewpoint.h"
#include "resources/StringTable.h"

namespace {

// One kind of the panel's pages drawn again, then all its pages numbered and their texts resolved.
void RegenerateAndRenumber(CVoProject& project, int nPanelIndex, void (*rebuild)(CVoPanel&))
{
    CVoPanel* panel = project.GetPanel(nPanelIndex);
    if (panel == nullptr)
        return;
    rebuild(*panel);
    PropertyMapArray stack{&project.m_mapProperties};
    panel->RenumberPages(stack);
}

// What the installation objects take from the panels' outputs, object by object.
std::vector<std::string> PlanOutputNames(const ComponentMap& objects)
{
    std::vector<std::string> names;
    names.reserve(objects.size());
    for (const auto& [id, object] : objects) {
        std::string& name = names.emplace_back();
        for (const PropertyKey& key :
             std::initializer_list<PropertyKey>{Key::PanelName, Key::OutputName, Key::CircuitGroup, "BranchIndexID"})
            if (object->HasOwnProperty(key))
                name.append(object->GetPropertyMap().at(key)).push_back('\t');
            else
                name.push_back('\n');
    }
    return names;
}

}  // namespace

void CVoProject::RebuildPages(TreeType nTreeType)
{
    const DeviceTypePass pass;
    const bool installation = nTreeType == TREE_INSTALLATION || nTreeType == TREE_PROJECT;
    DeleteGeneratedPanelPages();
    if (nTreeType == TREE_CIRCUIT || nTreeType == TREE_CABINET || nTreeType == TREE_PROJECT)
        LayOutActivePanel();
    RefreshQuantities();
    // The filter of the viewpoint below takes the categories as the relink leaves them: the steps
    // between write no category and add or remove no object.
    std::vector<int> categories;
    if (installation) {
        categories = RelinkCategories();
        SyncViewpointCategories();
    }
    // A panel edit renames outputs that the plans' tags show, so their texts follow it.
    const std::vector<std::string> outputsBefore =
        nTreeType == TREE_CIRCUIT ? PlanOutputNames(m_mapInstallationObjects) : std::vector<std::string>();
    if (nTreeType == TREE_CIRCUIT || installation)
        RefreshLinksAndOutputs();
    if (installation || (nTreeType == TREE_CIRCUIT && PlanOutputNames(m_mapInstallationObjects) != outputsBefore))
        RefreshInstallationPages(installation ? &categories : nullptr);
    if (GetActivePanel() == nullptr)
        return;
    if (nTreeType == TREE_CIRCUIT || nTreeType == TREE_PROJECT)
        RegenerateCircuitDiagrams();
    if (nTreeType == TREE_CABINET || nTreeType == TREE_PROJECT)
        RegenerateCabinetDrawings();
}

// Generated panel pages are a cache: only the active panel gets its pages again below.
void CVoProject::DeleteGeneratedPanelPages()
{
    for (const auto& panel : m_arrPanels) {
        if (panel)
            panel->DeleteAllPages();
    }
}

void CVoProject::LayOutActivePanel()
{
    if (CVoPanel* panel = GetActivePanel())
        panel->AutoLayoutCabinets();
}

// The usage counts of the active panel and the installation, and the cable lengths.
void CVoProject::RefreshQuantities() { UpdateQuantities(false); }

void CVoProject::SyncViewpointCategories()
{
    std::set<int> topLevel;
    for (const auto& node : m_nodeCategoryTree.GetChildren())
        topLevel.insert(node->GetID());
    for (const auto& viewpoint : m_arrViewpoints)
        viewpoint->SyncCategories(topLevel);
}

void CVoProject::RefreshLinksAndOutputs()
{
    UpdateReferenceLinks(TREE_INSTALLATION);
    UpdatePanelOutputs();
}

void CVoProject::RefreshInstallationPages(const std::vector<int>* pKnownCategories)
{
    if (const CVoViewpoint* active = GetActiveViewpoint(); active != nullptr && !active->m_bDrawing)
        m_nActiveViewpoint = 0;
    ApplyViewpointFilter(m_nActiveViewpoint, pKnownCategories);

    const CVoViewpoint* viewpoint = GetActiveViewpoint();
    const bool functionLocation = IsGeneralFunctionLocationMode();
    const std::string description = LoadResString(IDS_PAGE_INSTALLATION_DRAWING);
    const int count = static_cast<int>(m_arrInstallationPages.size());
    ResolvedTextCache cache;
    for (int i = 0; i < count; ++i) {
        CVoPaper& page = *m_arrInstallationPages[static_cast<std::size_t>(i)];
        UpdateSymbolInstances(page, m_mapInstallationObjects, viewpoint);
        page.SetNumberOfPages(count);
        page.SetPageID(i + 1);
        // Set before the texts resolve, so that a new page's title block shows it at once.
        page.SetProperty("PageDescriptionID", description);
        // The title block names the viewpoint shown while the stored label stays the page's own.
        const std::string label = page.GetProperty("PageLabelID");
        if (m_arrViewpoints.size() > 1 && viewpoint != nullptr)
            page.SetProperty("PageLabelID", label + " / " + viewpoint->GetName());
        PropertyMapArray stack{&m_mapProperties};
        ResolveTexts(page, stack, m_mapInstallationObjects, functionLocation, cache);
        page.SetProperty("PageLabelID", label);
    }
}

void CVoProject::RegenerateCircuitDiagrams() { RegeneratePanelPages(m_nActivePanel); }

void CVoProject::RegeneratePanelPages(int nPanelIndex)
{
    RegenerateAndRenumber(*this, nPanelIndex, [](CVoPanel& panel) { panel.RebuildCircuitDiagrams(); });
}

void CVoProject::RegenerateCabinetDrawings() { RegeneratePanelCabinetPages(m_nActivePanel); }

void CVoProject::SetOfflineMode(bool bOffline)
{
    OfflineMode = bOffline;
    RegeneratePanelCabinetPages(m_nActivePanel);
}

void CVoProject::RegeneratePanelCabinetPages(int nPanelIndex)
{
    RegenerateAndRenumber(*this, nPanelIndex, [](CVoPanel& panel) { panel.RebuildCabinetDrawings(); });
}
