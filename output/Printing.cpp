// CVoProject: printing the project's documents and drawings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "model/Panel.h"
#include "model/PrintPages.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/DeviceContext.h"

namespace {

// The print-scaling flag CVoPaper::DrawPage reads, cleared on every way out so that no later
// drawing gets the printer's scale bar.
class PrintScaleBarScope {
public:
    // The flag is a plain global and is cleared, not put back to an earlier value, so these scopes
    // must not be nested.
    explicit PrintScaleBarScope(bool bOn) { PrintScaleBar = bOn; }
    ~PrintScaleBarScope() { PrintScaleBar = false; }
    PrintScaleBarScope(const PrintScaleBarScope&) = delete;
    PrintScaleBarScope& operator=(const PrintScaleBarScope&) = delete;
};

// Prints the pages from nFirst to the end. Empty entries are skipped, and an nFirst beyond the
// last page prints nothing.
void PrintPages(CDeviceContext& dc, const CRect& rect, const CVoProject::PageArray& arrPages, std::size_t nFirst)
{
    for (std::size_t index = nFirst; index < arrPages.size(); ++index) {
        if (arrPages[index])
            PrintPaper(dc, rect, *arrPages[index]);
    }
}

}  // namespace

// Print-all moves through viewpoints and panels. Each is put back when its part is done, and
// whatever a step does, also when it throws, the user gets back the viewpoint and the active
// panel with their pages as they were.
class CVoProject::PrintStateRestorer {
public:
    // Remembers both indices at construction, so it has to be created before the first step that
    // changes either of them.
    explicit PrintStateRestorer(CVoProject& project)
        : m_project(project), m_nViewpoint(project.m_nActiveViewpoint), m_nPanel(project.m_nActivePanel)
    {
    }
    ~PrintStateRestorer()
    {
        try {
            m_project.m_arrDocumentPages.clear();
            // The viewpoint goes first: restoring it marks the panel as moved, and RestorePanel
            // then generates the pages that the rebuild dropped.
            RestoreViewpoint();
            RestorePanel();
        } catch (...) {
            // A destructor must not throw; the indices at least are back.
            m_project.m_nActiveViewpoint = m_nViewpoint;
            m_project.m_nActivePanel = m_nPanel;
        }
    }
    PrintStateRestorer(const PrintStateRestorer&) = delete;
    PrintStateRestorer& operator=(const PrintStateRestorer&) = delete;

    void ViewpointMoved() noexcept { m_bViewpointMoved = true; }
    void PanelMoved() noexcept { m_bPanelMoved = true; }

    void RestoreViewpoint()
    {
        if (!m_bViewpointMoved)
            return;
        // Cleared before the work, so that the destructor does not repeat a restore that was
        // already done or that threw halfway.
        m_bViewpointMoved = false;
        m_project.m_nActiveViewpoint = m_nViewpoint;
        m_project.RebuildPages(TREE_INSTALLATION);
        // That rebuild drops the panels' generated pages too.
        m_bPanelMoved = true;
    }
    void RestorePanel()
    {
        if (!m_bPanelMoved)
            return;
        m_bPanelMoved = false;
        m_project.m_nActivePanel = m_nPanel;
        // The quantities are worked out for the restored panel before its pages are generated
        // again.
        m_project.UpdateQuantities(false);
        m_project.RegeneratePanelPages(m_nPanel);
        m_project.RegeneratePanelCabinetPages(m_nPanel);
    }

private:
    CVoProject& m_project;
    const std::int32_t m_nViewpoint;
    const std::int32_t m_nPanel;
    bool m_bViewpointMoved = false;
    bool m_bPanelMoved = false;
};

// Prints the pages of m_arrDocumentPages whose switch is on, then empties the array for the next
// document. The switches go by page position, so they must be listed in the order in which the
// pages were built, and at least one is needed.
void CVoProject::PrintDocument(CDeviceContext& dc, const CRect& rect, std::initializer_list<const char*> switches)
{
    // The last switch covers every further page (the bill of materials).
    std::size_t index = 0;
    for (const auto& page : m_arrDocumentPages) {
        // With three switches, pages 0, 1 and 2 take their own, and page 4 takes min(4, 2) = 2,
        // the third. The index also advances over an empty page, so the later ones keep their
        // switch.
        const char* key = *(switches.begin() + std::min(index++, switches.size() - 1));
        if (page && IsPrintSwitchOn(m_mapProperties, key))
            PrintPaper(dc, rect, *page);
    }
    m_arrDocumentPages.clear();
}

// The lists printed here are built for m_nActivePanel and not for an index passed in, so the panel
// being printed must be the active one.
void CVoProject::PrintPanelPowerLossDocuments(CDeviceContext& dc, const CRect& rect, bool bDeclaration)
{
    if (!IsPowerLossAvailable() || !IsPrintSwitchOn(m_mapProperties, "PrintPanelPowerLossDocuments"))
        return;
    DrawPanelDataPage(dc, rect, TREE_CIRCUIT, true);
    PrintListDocument(dc, rect, TREE_CIRCUIT, LIST_POWER_LOSS);
    PrintListDocument(dc, rect, TREE_CABINET, LIST_POWER_LOSS_CABLES);
    if (bDeclaration)
        BuildDeclarationOfConformityPage(dc, rect, TREE_CIRCUIT);
}

// Builds all pages of one panel and prints them. The caller first makes the panel active and
// updates the quantities; PrintAll does both for each panel.
void CVoProject::PrintPanel(CDeviceContext& dc, const CRect& rect, int nPanelIndex, bool bDeclaration)
{
    CVoPanel* panel = GetPanel(nPanelIndex);
    if (panel == nullptr)
        return;
    BuildDocumentPages(panel->GetDocumentPages(), TREE_CIRCUIT, nPanelIndex);
    RegeneratePanelPages(nPanelIndex);
    RegeneratePanelCabinetPages(nPanelIndex);
    panel->PrintDocuments(dc, rect, m_mapProperties);
    PrintPanelPowerLossDocuments(dc, rect, bDeclaration);
}

// Prints either the active panel alone, or the project and installation documents, the drawings of
// the marked viewpoints and, unless only the installation is wanted, each panel in turn. The steps
// share m_arrDocumentPages and the active indices, so each document is printed before the next one
// is built.
void CVoProject::PrintAll(CDeviceContext& dc, int nLeft, int nTop, int nRight, int nBottom, PrintMode nMode)
{
    const CRect rect(nLeft, nTop, nRight, nBottom);
    // This mode changes neither the viewpoint nor the active panel, so it needs no restorer. It is
    // also the one that prints the declaration of conformity.
    if (nMode == PRINT_ACTIVE_PANEL) {
        if (GetActivePanel() == nullptr)
            return;
        UpdateQuantities(false);
        PrintPanel(dc, rect, m_nActivePanel, true);
        return;
    }

    PrintStateRestorer restorer(*this);
    UpdateQuantities(true);
    BuildProjectDocumentPages();
    PrintDocument(dc, rect, {"PrintProjectFrontPage", "PrintProjectProperties", "PrintProjectBillOfMaterials"});
    // The project's documents needed the quantities of the whole project; the installation's are
    // built after switching back.
    UpdateQuantities(false);
    BuildInstallationDocumentPages();
    PrintDocument(dc, rect, {"PrintInstallationFrontPage", "PrintInstallationBillOfMaterials"});

    // Marked before the loop, so that the viewpoint also returns when a page throws halfway.
    restorer.ViewpointMoved();
    if (IsPrintSwitchOn(m_mapProperties, "PrintInstallationDrawings")) {
        // The scale bar needs both real printing and the setting. The scope ends with the
        // drawings, before any panel is printed.
        const PrintScaleBarScope scaleBar(dc.IsPrinting() && IsGeneralPrintScalingFactor());
        for (std::size_t index = 0; index < m_arrViewpoints.size(); ++index) {
            const CVoViewpoint& viewpoint = *m_arrViewpoints[index];
            if (!viewpoint.m_bPrintAll)
                continue;
            m_nActiveViewpoint = static_cast<std::int32_t>(index);
            RebuildPages(TREE_INSTALLATION);
            for (const auto& page : m_arrInstallationPages)
                PrintPaper(dc, rect, *page, viewpoint.m_bDimming);
        }
    }
    // Done before the panels, because rebuilding the installation pages would drop panel pages
    // generated earlier. It also marks the panel as moved, so the return below still gets the
    // active panel's pages back through the destructor.
    restorer.RestoreViewpoint();
    if (nMode == PRINT_INSTALLATION)
        return;

    restorer.PanelMoved();
    for (int index = 0; index < static_cast<int>(m_arrPanels.size()); ++index) {
        SetActivePanelIndex(index);
        UpdateQuantities(false);
        PrintPanel(dc, rect, index, false);
        // A panel's pages are dropped once printed, so the pages of all panels do not pile up. The
        // restorer generates those of the active panel again.
        if (CVoPanel* panel = GetPanel(index))
            panel->DeleteAllPages();
    }
}

// Prints only the bill of materials of a scope, without asking the print switches. The documents
// are built whole and their leading pages skipped.
void CVoProject::PrintBillOfMaterials(CDeviceContext& dc, const CRect& rect, TreeType nTreeType)
{
    if (nTreeType == TREE_PROJECT || nTreeType == TREE_INSTALLATION) {
        const bool project = nTreeType == TREE_PROJECT;
        UpdateQuantities(project);
        if (project)
            BuildProjectDocumentPages();
        else
            BuildInstallationDocumentPages();
        // The project's document starts with the front page and the properties, the installation's
        // with the front page only, hence 2 and 1.
        PrintPages(dc, rect, m_arrDocumentPages, project ? 2 : 1);
        m_arrDocumentPages.clear();
        return;
    }
    UpdateQuantities(false);
    CVoPanel* panel = GetActivePanel();
    if (panel == nullptr)
        return;
    PageArray& pages = panel->GetDocumentPages();
    BuildDocumentPages(pages, TREE_CIRCUIT, m_nActivePanel);
    ResolveDocumentPages(pages);
    PrintPages(dc, rect, pages, 1);
    pages.clear();
}

// Builds, resolves and prints one list of the active panel. It uses m_arrDocumentPages as its
// workspace and leaves it empty, so no other document may be waiting there.
void CVoProject::PrintListDocument(CDeviceContext& dc, const CRect& rect, TreeType nTreeType, int nKind)
{
    BuildPanelListPages(m_arrDocumentPages, GetListColumns(nTreeType, nKind), nTreeType, m_nActivePanel, nKind);
    ResolveDocumentPages(m_arrDocumentPages);
    PrintPages(dc, rect, m_arrDocumentPages, 0);
    m_arrDocumentPages.clear();
}
