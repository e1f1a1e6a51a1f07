/*
 * Decides which tabs a scope gets. The bill of materials comes first, then the entries of a table
 * for the installation or the panel are turned into list views in table order. After a fill the
 * first tab is activated, the scope's selected ID is set to -1 and the properties are shown for no
 * object.
 */
#include "ui/views/DocumentView.h"

#include <wx/aui/auibook.h>

#include "drawing/Settings.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Project.h"
#include "resources/StringTable.h"
#include "ui/views/BomView.h"
#include "ui/views/PartlistView.h"
#include "ui/views/PropertyView.h"

namespace {

struct ListTab {
    TreeType nTreeType;
    int nKind;
    int nCaption;
    // Shown only in the builds with the power-loss calculation.
    bool bPowerLoss;
};

constexpr ListTab kInstallationTabs[] = {
    {TREE_INSTALLATION, LIST_PARTS, IDS_TAB_PART_LIST, false},
    {TREE_INSTALLATION, LIST_CABLES, IDS_TAB_CABLE_LIST, false},
};

// The tree type is kept per entry because the tabs of one panel differ in it: the component
// power-loss list uses TREE_CIRCUIT, the others TREE_CABINET.
constexpr ListTab kPanelTabs[] = {
    {TREE_CABINET, LIST_PARTS, IDS_TAB_PART_LIST, false},
    {TREE_CABINET, LIST_LABELS, IDS_TAB_LABEL_LIST, false},
    {TREE_CIRCUIT, LIST_POWER_LOSS, IDS_TAB_POWER_LOSS_COMPONENTS, true},
    {TREE_CABINET, LIST_POWER_LOSS_CABLES, IDS_TAB_POWER_LOSS_WIRES, true},
};

}  // namespace

CVoDocumentView::CVoDocumentView(wxWindow* parent, CVoDoc& document, TreeType nTreeType)
    : CVoBaseTabView(parent, document), m_nTreeType(nTreeType)
{
    // Called here and not from a base constructor, where virtual calls would not reach the
    // overrides below and m_nTreeType would not be set yet.
    FillTabs();
}

void CVoDocumentView::AddTabs()
{
    const bool panel = IsPanelTree(m_nTreeType);
    if (m_nTreeType != TREE_PROJECT && m_nTreeType != TREE_INSTALLATION && !panel)
        return;
    CVoDoc& document = GetDocument();
    wxWindow* parent = &GetNotebook();
    // A panel's bill of materials is made for TREE_CIRCUIT, whichever panel tree the view itself
    // was opened for.
    AddTab(new CVoBomView(parent, document, panel ? TREE_CIRCUIT : m_nTreeType),
           LoadResString(IDS_TAB_BILL_OF_MATERIALS));
    if (m_nTreeType == TREE_PROJECT)
        return;
    const bool powerLoss = IsPowerLossAvailable();
    const auto addLists = [&](const auto& tabs) {
        for (const ListTab& tab : tabs) {
            if (tab.bPowerLoss && !powerLoss)
                continue;
            // The panel's own power-loss view has no table entry; it is put in just before the
            // component list. A panel thus gets six tabs with the power-loss calculation and three
            // without it.
            if (tab.nKind == LIST_POWER_LOSS)
                AddTab(new CVoPanelPowerLossView(parent, document), LoadResString(IDS_TAB_POWER_LOSS_PANEL));
            AddTab(new CVoBasePartlistView(parent, document, tab.nTreeType, tab.nKind), LoadResString(tab.nCaption));
        }
    };
    if (panel)
        addLists(kPanelTabs);
    else
        addLists(kInstallationTabs);
}

void CVoDocumentView::AfterFill()
{
    ActivateTab(0);
    GetProject().SetSelectedId(-1, m_nTreeType);
    ShowSelectionProperties();
}

void CVoDocumentView::ShowSelectionProperties()
{
    GetProject().ShowObjectProperties(nullptr, PROPKIND_NONE, GetPropertyListWindow(), m_nTreeType);
}
