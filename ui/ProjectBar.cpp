/*
 * Fills the navigation tree from fixed tables of view items, adds one branch for every panel of
 * the project, and turns the choice of a view item into a menu command queued to the target. Tree
 * items carry one integer, which is a view id, a panel index or 0, and its range decides which
 * items ask for a view. FillTree() silences the selection handler while it works and queues the
 * resulting command itself. The lookups rely on the order it builds: project views, installation,
 * panels.
 */
#include "ui/ProjectBar.h"

#include <algorithm>
#include <array>
#include <span>

#include "editing/Document.h"
#include "resources/StringTable.h"
#include "ui/ProgramData.h"
#include "ui/SharedImages.h"
#include "ui/Texts.h"

namespace {

// The images the items show, by their index in the strip.
enum TreeImage : int {
    IMAGE_PROJECT = 0,
    IMAGE_ASSEMBLIES = 2,
    IMAGE_DOCUMENTS = 5,
    IMAGE_TREE = 6,
    IMAGE_PROJECT_DOCUMENTS = 8,
    IMAGE_DRAWINGS = 12,
    IMAGE_CABINET_TREE = 13,
    IMAGE_PANEL = 15,
    IMAGE_VIEWPOINTS = 21,
    IMAGE_CATEGORY_TREE = 25,
    IMAGE_PROPERTIES = 26,
    IMAGE_INSTALLATION = 28,
};

struct ViewItem {
    int nTextId;
    int nImage;
    int nViewId;
    // Shown only while the AssembliesView switch is on.
    bool bAssembliesView;
};

constexpr ViewItem kProjectItems[] = {
    {IDS_VIEW_PROPERTIES, IMAGE_PROPERTIES, VIEW_PROPERTIES, false},
    {IDS_VIEW_DOCUMENTS, IMAGE_PROJECT_DOCUMENTS, VIEW_DOCUMENTS, false},
};

constexpr ViewItem kInstallationItems[] = {
    {IDS_VIEW_ASSEMBLIES, IMAGE_ASSEMBLIES, VIEW_INSTALLATION_ASSEMBLIES, true},
    {IDS_VIEW_CATEGORY_TREE, IMAGE_CATEGORY_TREE, VIEW_CATEGORY_TREE, false},
    {IDS_VIEW_VIEWPOINTS, IMAGE_VIEWPOINTS, VIEW_VIEWPOINTS, true},
    {IDS_VIEW_INSTALLATION_TREE, IMAGE_TREE, VIEW_INSTALLATION_TREE, false},
    {IDS_VIEW_INSTALLATION_DRAWINGS, IMAGE_DRAWINGS, VIEW_INSTALLATION_DRAWINGS, false},
    {IDS_VIEW_DOCUMENTS, IMAGE_DOCUMENTS, VIEW_INSTALLATION_DOCUMENTS, false},
};

// Repeated below each panel; the parent's panel index tells the panels apart.
constexpr ViewItem kPanelItems[] = {
    {IDS_VIEW_PANEL_ASSEMBLIES, IMAGE_ASSEMBLIES, VIEW_PANEL_ASSEMBLIES, true},
    {IDS_VIEW_CIRCUIT_TREE, IMAGE_TREE, VIEW_CIRCUIT_TREE, false},
    {IDS_VIEW_CIRCUIT_DIAGRAMS, IMAGE_DRAWINGS, VIEW_CIRCUIT_DIAGRAMS, false},
    {IDS_VIEW_CABINET_TREE, IMAGE_CABINET_TREE, VIEW_CABINET_TREE, false},
    {IDS_VIEW_CABINET_DRAWINGS, IMAGE_DRAWINGS, VIEW_CABINET_DRAWINGS, false},
    {IDS_VIEW_DOCUMENTS, IMAGE_DOCUMENTS, VIEW_PANEL_DOCUMENTS, false},
};

// The views a rebuild selects again when they were selected before; any other goes to the
// project's properties.
constexpr std::array kKeptViews = {VIEW_CATEGORY_TREE, VIEW_VIEWPOINTS, VIEW_INSTALLATION_TREE,
                                   VIEW_INSTALLATION_DRAWINGS};

// View ids and panel indexes share the same item data, so this range is what separates them; 0,
// the value of the project and the installation, must stay outside it too.
bool IsViewId(int nValue) { return nValue >= kFirstViewId && nValue <= kLastViewId; }

// The tree owns this object once it is attached and deletes it with its item.
class CItemValue final : public wxTreeItemData {
public:
    explicit CItemValue(int nValue) : m_nValue(nValue) {}
    int Get() const noexcept { return m_nValue; }

private:
    int m_nValue;
};

}  // namespace

CVoProjectTreeCtrl::CVoProjectTreeCtrl(wxWindow* parent, wxWindowID id, const CVoDoc& document, wxEvtHandler& target)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_NONE),
      m_document(document),
      m_target(target)
{
    AssignImageList(MakeSharedImageList());
    Bind(wxEVT_TREE_SEL_CHANGED, &CVoProjectTreeCtrl::OnSelectionChanged, this);
    // A right click shows no menu and changes nothing; the toolkit's tree would select the item.
    Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
    // Without Skip() the events end here and reach neither the tree nor a parent window.
    Bind(wxEVT_RIGHT_UP, [](wxMouseEvent&) {});
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

int CVoProjectTreeCtrl::GetItemValue(const wxTreeItemId& item) const
{
    const auto* value = item.IsOk() ? dynamic_cast<const CItemValue*>(GetItemData(item)) : nullptr;
    return value == nullptr ? 0 : value->Get();
}

wxTreeItemId CVoProjectTreeCtrl::FindChild(const wxTreeItemId& parent, int nValue) const
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie))
        if (GetItemValue(child) == nValue)
            return child;
    return {};
}

wxTreeItemId CVoProjectTreeCtrl::FindViewItem(int nViewId, int nPanelIndex) const
{
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk() || !IsViewId(nViewId))
        return {};
    // Views below this id sit once under the project or the installation; the rest repeat below
    // the panels and need the index.
    if (nViewId < VIEW_PANEL_PROPERTIES) {
        const wxTreeItemId item = FindChild(root, nViewId);
        return item.IsOk() ? item : FindChild(m_installation, nViewId);
    }
    wxTreeItemIdValue cookie;
    // Counting starts after the installation's item, so the project's views are passed over. For
    // panel index 1 the installation sets index to 0, the first panel compares 0 and moves it to
    // 1, and the second panel matches. A negative or too large panel index finds nothing.
    int index = -1;
    for (wxTreeItemId child = GetFirstChild(root, cookie); child.IsOk(); child = GetNextChild(root, cookie)) {
        if (index >= 0 && index++ == nPanelIndex)
            return FindChild(child, nViewId);
        if (child == m_installation)
            index = 0;
    }
    return {};
}

wxTreeItemId CVoProjectTreeCtrl::AddItem(const wxTreeItemId& parent, int nTextId, int nImage, int nValue)
{
    return AppendItem(parent, GetResString(nTextId), nImage, nImage, new CItemValue(nValue));
}

void CVoProjectTreeCtrl::FillTree()
{
    // The toolkit tells of every selection the refill passes through; only the final one counts.
    m_bFilling = true;
    Hide();
    // Read before DeleteAllItems(), which makes the old item ids invalid; -1 stands for no
    // selection.
    const wxTreeItemId selected = GetSelection();
    const int before = selected.IsOk() ? GetItemValue(selected) : -1;

    const CVoProject& project = m_document.m_project;
    const bool assemblies = MainFrameSwitches.bAssembliesView;
    const auto addViews = [&](const wxTreeItemId& parent, std::span<const ViewItem> items) {
        for (const ViewItem& item : items)
            if (!item.bAssembliesView || assemblies)
                AddItem(parent, item.nTextId, item.nImage, item.nViewId);
    };
    DeleteAllItems();
    const wxTreeItemId root = AddRoot(GetResString(IDS_PROJECT), IMAGE_PROJECT, IMAGE_PROJECT, new CItemValue(0));
    addViews(root, kProjectItems);
    // The installation goes in after the project's views and before the panels, because
    // FindViewItem() counts the panels from here.
    m_installation = AddItem(root, IDS_INSTALLATION, IMAGE_INSTALLATION, 0);
    addViews(m_installation, kInstallationItems);
    wxTreeItemId firstPanel;
    for (int index = 0; index < static_cast<int>(project.m_arrPanels.size()); ++index) {
        const wxTreeItemId panel =
            AppendItem(root, Utf8(project.GetPanelName(index)), IMAGE_PANEL, IMAGE_PANEL, new CItemValue(index));
        addViews(panel, kPanelItems);
        if (index == 0)
            firstPanel = panel;
    }

    // The fallback. A kept view may be missing after the refill: with viewpoints selected and the
    // assemblies switch since turned off, FindChild() gives no item and the properties stay
    // chosen.
    wxTreeItemId chosen = FindChild(root, VIEW_PROPERTIES);
    if (std::find(kKeptViews.begin(), kKeptViews.end(), before) != kKeptViews.end())
        if (const wxTreeItemId kept = FindChild(m_installation, before); kept.IsOk())
            chosen = kept;
    Expand(root);
    Expand(m_installation);
    if (firstPanel.IsOk())
        Expand(firstPanel);
    // The handler ignores this selection because m_bFilling is still set; the command is queued
    // below, so the target gets it even when the same view was chosen before.
    SelectItem(chosen);
    m_bFilling = false;
    Show();
    const int value = GetItemValue(chosen);
    if (IsViewId(value))
        wxQueueEvent(&m_target, new wxCommandEvent(wxEVT_MENU, value));
}

int CVoProjectTreeCtrl::GetSelectedPanelIndex() const
{
    const wxTreeItemId selected = GetSelection();
    if (!selected.IsOk() || !IsViewId(GetItemValue(selected)))
        return 0;
    // A view below the third panel gives 2, its parent's index. The project and the installation
    // carry 0, so 0 alone does not tell whether a panel is meant.
    return GetItemValue(GetItemParent(selected));
}

void CVoProjectTreeCtrl::OnSelectionChanged(wxTreeEvent& event)
{
    const int value = GetItemValue(event.GetItem());
    if (!m_bFilling && IsViewId(value))
        wxQueueEvent(&m_target, new wxCommandEvent(wxEVT_MENU, value));
}

CVoProjectsBar::CVoProjectsBar(wxWindow* parent, const wxSize& size, const CVoDoc& document, wxEvtHandler& target)
    : CVoFramedBar(parent, size)
{
    m_pTree = new CVoProjectTreeCtrl(this, 1, document, target);
    SetFramedControl(m_pTree);
}
