/*
 * Keeps a tree control and one node tree of the project in step: gestures in the control become
 * selected ids, edits or drags in the project, and the control is then filled again from the
 * project instead of being patched. NodeOfItem leads from an item on screen to its node, and
 * FindItemOfNode leads back. An editing command checks its condition, makes its change inside a
 * CVoEditTransaction, refuses that when the project reports no change, and refills once the
 * transaction has closed. Drags and drops leave the refill to CRYRedrawTree, whose nested scopes
 * are counted in the view. While m_bFilling is set, events raised by the refill itself are kept
 * from the project.
 */
#include "ui/views/BaseTreeView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "catalog/CatalogDialogs.h"
#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "editing/FuncTool.h"
#include "editing/MissingOutputs.h"
#include "model/Component.h"
#include "model/DroppedIds.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/DocumentWindow.h"
#include "platform/Prompt.h"
#include "platform/Types.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/Clipboard.h"
#include "ui/Commands.h"
#include "ui/SharedImages.h"
#include "ui/Texts.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/ToolkitTreeControl.h"

namespace {

// The bytes a drop brought under the one format it came in.
class CReceivedData final : public IDataObject {
public:
    CReceivedData(std::string strFormat, std::vector<std::uint8_t> bytes)
        : m_strFormat(std::move(strFormat)), m_bytes(std::move(bytes))
    {
    }
    bool IsDataAvailable(std::string_view strFormat) const override { return strFormat == m_strFormat; }
    std::vector<std::uint8_t> GetData(std::string_view strFormat) const override
    {
        // An empty result stands for a format that did not come as well as for a payload without
        // bytes; IsDataAvailable tells the two apart.
        return strFormat == m_strFormat ? m_bytes : std::vector<std::uint8_t>{};
    }

private:
    std::string m_strFormat;
    std::vector<std::uint8_t> m_bytes;
};

// Translates between the toolkit's drag results and the DROPEFFECT values the view works with;
// what may be dropped where is decided in the view.
class CTreeDropTarget final : public wxDropTarget {
public:
    explicit CTreeDropTarget(CVoBaseTreeView& view) : m_view(view)
    {
        // The composite owns the two objects added to it, and the drop target owns the composite
        // after SetDataObject, so m_pComposite is a borrowed pointer that must not be deleted
        // here. The true marks component ids as the preferred format when a source offers both.
        m_pComposite = new wxDataObjectComposite();
        m_pComposite->Add(new wxCustomDataObject(wxDataFormat(ClipboardFormatComponentIds)), true);
        m_pComposite->Add(new wxCustomDataObject(wxDataFormat(ClipboardFormatAssemblyIds)));
        SetDataObject(m_pComposite);
    }
    // Entering counts as moving, so the first point under the pointer already gets its highlight
    // and its answer.
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return OnDragOver(x, y, def); }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override
    {
        // An invalid pair means the source offers neither of the two id formats.
        const bool offers = GetMatchingPair() != wxDF_INVALID;
        // The Control key is read at each call, so pressing or releasing it in the middle of a
        // drag switches between copy and move.
        const unsigned keys = wxGetKeyState(WXK_CONTROL) ? unsigned{MK_CONTROL} : 0u;
        return ResultOf(HeldToDragSource(*this, m_view.DragOverPoint({x, y}, offers, keys)));
    }
    void OnLeave() override { m_view.EndDragOver(); }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult result) override
    {
        // GetData fills the composite; the received format and its bytes can be asked for only
        // after it succeeded.
        if (!GetData())
            return wxDragNone;
        const wxDataFormat format = m_pComposite->GetReceivedFormat();
        auto* custom = dynamic_cast<wxCustomDataObject*>(m_pComposite->GetObject(format));
        if (custom == nullptr)
            return wxDragNone;
        const auto* bytes = static_cast<const std::uint8_t*>(custom->GetData());
        // The bytes are copied and given the format's name, so the view reads a drop through the
        // same IDataObject interface as the clipboard in OnPaste.
        const CReceivedData data(format.GetId().utf8_string(), {bytes, bytes + custom->GetSize()});
        // Any result other than copy or move becomes 0, which is DROPEFFECT_NONE, and DropData
        // then turns the drop down.
        const unsigned effect = result == wxDragCopy   ? unsigned{DROPEFFECT_COPY}
                                : result == wxDragMove ? unsigned{DROPEFFECT_MOVE}
                                                       : 0u;
        return m_view.DropDataAt({x, y}, data, effect) ? result : wxDragNone;
    }

private:
    // The comparison is exact, not a test of bits: a mask of copy and move together gives
    // wxDragNone.
    static wxDragResult ResultOf(unsigned nEffect)
    {
        return nEffect == DROPEFFECT_COPY ? wxDragCopy : nEffect == DROPEFFECT_MOVE ? wxDragMove : wxDragNone;
    }

    CVoBaseTreeView& m_view;
    wxDataObjectComposite* m_pComposite = nullptr;
};

}  // namespace

CVoBaseTreeView::CRYRedrawTree::CRYRedrawTree(CVoBaseTreeView& view) : m_view(view) { ++m_view.m_nRedrawDepth; }

CVoBaseTreeView::CRYRedrawTree::~CRYRedrawTree()
{
    // A drag that ends in its own tree counts to 1 in OnBeginDrag and to 2 in DropData. The inner
    // scope ends at 1 and does nothing; the outer one reaches 0 and refills.
    if (--m_view.m_nRedrawDepth > 0)
        return;
    // The drop's own edit transaction marks the document; a drag that ends without a change
    // leaves it as it was.
    m_view.RefreshTree();
    m_view.GetDocument().UpdateAllViews();
}

// The single selection style matters: the commands ask GetSelection, which the toolkit permits
// only for trees without multiple selection.
CVoBaseTreeView::CVoBaseTreeView(wxWindow* parent, CVoDoc& document, TreeType nTreeType)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_THEME | wxWANTS_CHARS),
      m_document(document),
      m_nTreeType(nTreeType),
      m_showMenu([](CVoBaseTreeView& view, wxMenu& menu, const wxPoint& point) { view.PopupMenu(&menu, point); })
{
    // The control takes over the image list, and the window takes over the drop target below, so
    // neither is deleted here. The target's reference to the view holds because the window owns
    // it.
    AssignImageList(MakeSharedImageList());
    SetDropTarget(new CTreeDropTarget(*this));
    Bind(wxEVT_TREE_SEL_CHANGED, &CVoBaseTreeView::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_EXPANDED, &CVoBaseTreeView::OnExpandedOrCollapsed, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSED, &CVoBaseTreeView::OnExpandedOrCollapsed, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CVoBaseTreeView::OnBeginDrag, this);
    Bind(wxEVT_TREE_ITEM_MENU, &CVoBaseTreeView::OnItemMenu, this);
    Bind(wxEVT_TREE_KEY_DOWN, &CVoBaseTreeView::OnKeyDown, this);
    // Each command is bound with the condition that enables its menu item. The condition does not
    // guard the handler, which OnKeyDown and others may call directly, so handlers that depend on
    // it ask again.
    BindCommand<CVoBaseTreeView>(ID_EDIT_COPY, &CVoBaseTreeView::OnCopy, &CVoBaseTreeView::CanCopy);
    BindCommand<CVoBaseTreeView>(ID_EDIT_CUT, &CVoBaseTreeView::OnCut, &CVoBaseTreeView::CanCopy);
    BindCommand<CVoBaseTreeView>(ID_EDIT_PASTE, &CVoBaseTreeView::OnPaste, &CVoBaseTreeView::CanPaste);
    BindCommand<CVoBaseTreeView>(ID_DELETE, &CVoBaseTreeView::OnDelete, &CVoBaseTreeView::Always);
    BindCommand<CVoBaseTreeView>(ID_EXPAND_ALL, &CVoBaseTreeView::OnExpand, &CVoBaseTreeView::CanExpand);
    BindCommand<CVoBaseTreeView>(ID_COLLAPSE_ALL, &CVoBaseTreeView::OnCollapse, &CVoBaseTreeView::CanExpand);
    BindCommand<CVoBaseTreeView>(ID_MOVE_FORWARD, &CVoBaseTreeView::OnMoveForward, &CVoBaseTreeView::CanMove);
    BindCommand<CVoBaseTreeView>(ID_MOVE_BACKWARD, &CVoBaseTreeView::OnMoveBackward, &CVoBaseTreeView::CanMove);
    BindCommand<CVoBaseTreeView>(ID_PROPERTIES, &CVoBaseTreeView::OnToggleProperties, &CVoBaseTreeView::Always);
    BindCommand<CVoBaseTreeView>(ID_INSERT_FAVORITE, &CVoBaseTreeView::OnInsertFavorite, &CVoBaseTreeView::Always);
    BindCommand<CVoBaseTreeView>(ID_ADD_FAVORITE, &CVoBaseTreeView::OnAddFavorite, &CVoBaseTreeView::CanAddFavorite);
    BindCommand<CVoBaseTreeView>(ID_INSERT_MISSING_OUTPUTS, &CVoBaseTreeView::OnInsertMissingOutputs,
                                 &CVoBaseTreeView::Always);
}

// Both handlers hold copies of the functions they were given. Without a checked function the mark
// is left alone, which is how BindCommand binds its commands.
void CVoBaseTreeView::BindCommandTo(int nCommand, std::function<void()> run, std::function<bool()> enabled,
                                    std::function<bool()> checked)
{
    Bind(
        wxEVT_MENU, [run](wxCommandEvent&) { run(); }, MenuItemId(nCommand));
    Bind(
        wxEVT_UPDATE_UI,
        [enabled, checked](wxUpdateUIEvent& event) {
            event.Enable(enabled());
            if (checked)
                event.Check(checked());
        },
        MenuItemId(nCommand));
}

CVoProject& CVoBaseTreeView::Project() const { return m_document.m_project; }

// Without a document window the command is dropped silently.
void CVoBaseTreeView::PostToFrame(int nCommand) const
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->PostCommand(nCommand);
}

// The flag outlives the inner block on purpose: the update locker thaws the control at the end of
// that block, so events raised by the filling or the thaw still find m_bFilling set.
void CVoBaseTreeView::RefreshTree()
{
    m_bFilling = true;
    {
        // Frozen, the control lays its items out once, when it thaws, not at every expansion.
        const wxWindowUpdateLocker frozen(this);
        CToolkitTreeControl tree(*this);
        m_document.FillTree(tree, m_nTreeType);
        tree.Finish();
    }
    m_bFilling = false;
}

void CVoBaseTreeView::OnUpdate()
{
    RefreshTree();
    // The refill's selection events are ignored, so the properties have to be asked for explicitly
    // here.
    ShowSelectionProperties();
}

// The item's word is the node's address, borrowed from the project. Output items must be sorted
// out before the cast, since they hold no node.
CVoNode* CVoBaseTreeView::NodeOfItem(const wxTreeItemId& item) const
{
    if (!item.IsOk() || IsOutputItem(item))
        return nullptr;
    return reinterpret_cast<CVoNode*>(ItemWord(*this, item));
}

// The -1 for an item that is not ok equals none of the kTreeImage values, so callers can compare
// the result without checking the item first.
int CVoBaseTreeView::ImageOfItem(const wxTreeItemId& item) const
{
    return item.IsOk() ? GetItemImage(item, wxTreeItemIcon_Normal) : -1;
}

bool CVoBaseTreeView::IsOutputItem(const wxTreeItemId& item) const
{
    // The panel trees show an output by the same image, as a node like any other.
    return m_nTreeType == TREE_INSTALLATION && ImageOfItem(item) == kTreeImageOutput;
}

wxTreeItemId CVoBaseTreeView::FindItemOfNode(int nID) const
{
    CVoNode* root = Project().GetTreeRoot(m_nTreeType);
    // The category tree's root is a member of the project and replaces whatever GetTreeRoot
    // returned.
    if (m_nTreeType == TREE_CATEGORY)
        root = &Project().m_nodeCategoryTree;
    if (root == nullptr)
        return {};
    // The root is compared by itself before FindNode searches from it. A tree item of 0 marks a
    // node that has no item in the control.
    const CVoNode* node = root->GetID() == nID ? root : root->FindNode(nID);
    return node != nullptr && node->GetTreeItem() != 0 ? ToolkitItem(node->GetTreeItem()) : wxTreeItemId();
}

CVoNode* CVoBaseTreeView::GetSelectedItemNode() const { return NodeOfItem(GetSelection()); }

// Passing on the selection changes of a refill would overwrite the selected id that the project
// keeps.
void CVoBaseTreeView::OnSelChanged(wxTreeEvent& event)
{
    // A tree emptied on its way out changes its selection too.
    if (m_bFilling || IsBeingDeleted())
        return;
    OnSelectionChanged(event.GetItem());
}

void CVoBaseTreeView::OnSelectionChanged(const wxTreeItemId& item)
{
    const CVoNode* node = NodeOfItem(item);
    // The id must be recorded before the properties are shown, because ShowSelectionProperties
    // reads it from the project and not from the control. An item without a node records ID_NONE.
    Project().SetSelectedId(node != nullptr ? node->GetID() : ID_NONE, m_nTreeType);
    ShowSelectionProperties();
}

void CVoBaseTreeView::ShowSelectionProperties()
{
    CVoProject& project = Project();
    TreeType tree = m_nTreeType;
    // An output item of the installation tree has no node, so ID_NONE was recorded for it; the
    // object selected in the circuit tree is shown in its place.
    if (tree == TREE_INSTALLATION && project.GetSelectedId(tree) == ID_NONE)
        tree = TREE_CIRCUIT;
    CVoComponent* object = project.GetObject(project.GetSelectedId(tree), tree);
    project.ShowObjectProperties(object, object != nullptr ? PROPKIND_MODEL_OBJECT : PROPKIND_NONE,
                                 GetPropertyListWindow(), tree);
}

CVoNode* CVoBaseTreeView::ExpansionNode(const wxTreeItemId& item) const { return NodeOfItem(item); }

// One handler serves both events by flipping the node's flag, so it relies on flag and item
// agreeing beforehand. Expansions made by a refill must not get here, or they would flip flags
// that were already right.
void CVoBaseTreeView::OnExpandedOrCollapsed(wxTreeEvent& event)
{
    if (m_bFilling)
        return;
    // The next fill restores what the user opened and closed.
    if (CVoNode* node = ExpansionNode(event.GetItem()))
        node->SetExpanded(!node->IsExpanded());
}

// Outside the installation tree any selected item will do. In the installation tree the images 6,
// 18 and 19 (root, panel and output) are turned down and the others pass.
bool CVoBaseTreeView::CanCopy() const
{
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk())
        return false;
    if (m_nTreeType != TREE_INSTALLATION)
        return true;
    const int image = ImageOfItem(item);
    return image != kTreeImageRoot && image != kTreeImagePanel && image != kTreeImageOutput;
}

// Only the assembly id goes to the clipboard, not the object's own id. When the node has no
// object, the clipboard keeps what it held.
void CVoBaseTreeView::OnCopy()
{
    const CVoNode* node = GetSelectedItemNode();
    if (node == nullptr || !CanCopy())
        return;
    // A copy is of the kind: pasting makes a new object of the same assembly.
    if (const CVoComponent* object = Project().GetObject(node->GetID(), m_nTreeType))
        PutIdsOnClipboard(ClipboardFormatAssemblyIds, {object->GetAssemblyID()});
}

void CVoBaseTreeView::OnCut()
{
    // This guards the deletion as well: OnDelete alone would also take on the special items that
    // cannot be copied, and a cut would then remove something it had not put on the clipboard.
    if (!CanCopy())
        return;
    // The copy comes first, as it reads the node that the deletion removes. If the user cancels
    // the deletion, the copy stays on the clipboard.
    OnCopy();
    OnDelete();
}

// No selection does not make this false; OnPaste itself stops when there is no selected node.
bool CVoBaseTreeView::CanPaste() const
{
    if (m_nTreeType == TREE_CABINET && Project().IsPlacementAutomatic())
        return false;
    if (IsOutputItem(GetSelection()))
        return false;
    const CClipboardData clipboard;
    return clipboard.IsDataAvailable(ClipboardFormatComponentIds) ||
           clipboard.IsDataAvailable(ClipboardFormatAssemblyIds);
}

void CVoBaseTreeView::OnPaste()
{
    CVoNode* node = GetSelectedItemNode();
    if (node == nullptr || !CanPaste())
        return;
    const CClipboardData clipboard;
    DroppedIds ids;
    if (!ReadDroppedIds(clipboard, ids))
        return;
    {
        // The inner block closes the transaction before RefreshTree reads the project again. The
        // other commands that edit keep the same order.
        CVoEditTransaction edit(m_document, {m_nTreeType, m_nTreeType});
        // A paste is a drop onto the selected node, with true for copy, the value DropOnItem
        // passes for DROPEFFECT_COPY.
        if (!Project().OnDropComponent(true, ids, node, m_nTreeType))
            edit.Refuse();
    }
    RefreshTree();
}

void CVoBaseTreeView::OnDelete()
{
    const wxTreeItemId item = GetSelection();
    // Special items get their turn before the node is looked up, since an output item has none and
    // would otherwise end the command here.
    if (!item.IsOk() || DeleteSpecialItem(item))
        return;
    CVoNode* node = NodeOfItem(item);
    // A node without a parent is the root, which cannot be deleted.
    if (node == nullptr || node->GetParent() == nullptr)
        return;
    // Only a circuit node with children asks first; a leaf, or a node of another tree, is deleted
    // at once.
    if (m_nTreeType == TREE_CIRCUIT && !node->GetChildren().empty() &&
        MessageBox(LoadResString(IDS_ASK_DELETE_BRANCH), PromptButtons::OkCancel, PromptIcon::Question) !=
            PromptAnswer::Ok)
        return;
    {
        CVoEditTransaction edit(m_document, {m_nTreeType, m_nTreeType});
        if (!Project().DeleteNode(node, m_nTreeType))
            edit.Refuse();
    }
    RefreshTree();
}

bool CVoBaseTreeView::CanExpand() const
{
    const wxTreeItemId item = GetSelection();
    return item.IsOk() && !IsOutputItem(item);
}

void CVoBaseTreeView::OnExpandAll(bool bExpand)
{
    const wxTreeItemId item = GetSelection();
    if (!CanExpand())
        return;
    CVoNode* node = NodeOfItem(item);
    // An opening of a front plate stands for its plate.
    if (ImageOfItem(item) == kTreeImageFrontPlateOpening)
        node = NodeOfItem(GetItemParent(item));
    if (node == nullptr)
        return;
    // Only the flags of the nodes change here; the refill below carries them over to the control.
    if (bExpand)
        node->ExpandAll();
    else
        node->CollapseAll();
    RefreshTree();
}

bool CVoBaseTreeView::CanMove() const
{
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk())
        return false;
    if (IsOutputItem(item) || ImageOfItem(item) == kTreeImageFrontPlateOpening)
        return false;
    // In the cabinet tree, automatic placement blocks moving unless placement goes by position.
    // With automatic true and by position false the answer is false; with both true it is true.
    return m_nTreeType != TREE_CABINET || !Project().IsPlacementAutomatic() || Project().IsPlacementByPosition();
}

void CVoBaseTreeView::OnMove(bool bForward)
{
    if (!CanMove())
        return;
    {
        CVoEditTransaction edit(m_document, {m_nTreeType, m_nTreeType});
        // The project moves the object it has recorded as selected, while CanMove looks at the
        // control's selection, so the two must agree. Forward means up in the tree.
        const bool moved = bForward ? Project().MoveSelectedUp(m_nTreeType) : Project().MoveSelectedDown(m_nTreeType);
        if (!moved)
            edit.Refuse();
    }
    RefreshTree();
}

void CVoBaseTreeView::OnToggleProperties() { PostToFrame(ID_TOGGLE_PROPERTIES_BAR); }

void CVoBaseTreeView::OnInsertFavorite()
{
    CVoProject& project = Project();
    const int chosen = OpenFavorites(project, project.GetFavoriteScope(m_nTreeType));
    // Zero is a valid choice; a negative one ends the command before a transaction is opened.
    if (chosen < 0)
        return;
    {
        // The cabinet tree's symbols bar offers what fits the new selection.
        CVoEditTransaction edit(m_document, {m_nTreeType, m_nTreeType, false,
                                             m_nTreeType == TREE_CABINET ? EditNotifySymbolsBar : EditNotifyNone});
        if (!project.InsertComponent(chosen, m_nTreeType))
            edit.Refuse();
    }
    RefreshTree();
}

bool CVoBaseTreeView::CanAddFavorite() const { return Project().CanAddSelectedToFavorites(m_nTreeType); }

void CVoBaseTreeView::OnAddFavorite() { Project().AddSelectedToFavorites(m_nTreeType); }

void CVoBaseTreeView::OnInsertMissingOutputs()
{
    if (MessageBox(LoadResString(IDS_ASK_INSERT_MISSING_OUTPUTS), PromptButtons::YesNo, PromptIcon::Warning) !=
        PromptAnswer::Yes)
        return;
    {
        // From the installation the outputs go into every panel, whose diagrams then show them.
        const TreeType rebuild = IsPanelTree(m_nTreeType) ? m_nTreeType : TREE_PROJECT;
        EditScope scope{m_nTreeType, rebuild};
        // The panels must be listed before the insertion, because afterwards their outputs are no
        // longer missing and the scope would not name them.
        scope.arrPanelUndo = PanelsMissingOutputs(Project(), m_nTreeType);
        const CVoEditTransaction edit(m_document, std::move(scope));
        Project().InsertMissingOutputs(m_nTreeType);
    }
    RefreshTree();
}

// The event is not allowed, so the toolkit starts no drag of its own; RunDrag carries it out
// instead.
void CVoBaseTreeView::OnBeginDrag(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    // Selecting the item also records it in the project through OnSelChanged, so the dragged
    // object is the selected one.
    SelectItem(item);
    const CVoNode* node = NodeOfItem(item);
    if (node == nullptr || node->GetID() == ID_NONE || node->GetID() == ID_FRONT_PLATE_OPENING)
        return;
    const int id = node->GetID();
    // The scope has to be open before RunDrag starts, so that a drop into this same tree does not
    // refill it while the drag is still running.
    const CRYRedrawTree redraw(*this);
    // The payload names the object itself, where OnCopy gives only its assembly; a move needs to
    // know which object to move.
    RunDrag(*this, ClipboardFormatComponentIds, MakeClipboardPayload({id}), DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

unsigned CVoBaseTreeView::DragOverPoint(const wxPoint& point, bool bOffersIds, unsigned nKeyState)
{
    if (!bOffersIds)
        return DROPEFFECT_NONE;
    const bool copy = (nKeyState & MK_CONTROL) != 0;
    // In the cabinet tree a move needs manual placement or placement by position. Without either,
    // the same point gives DROPEFFECT_COPY with Control held and DROPEFFECT_NONE without it.
    if (m_nTreeType == TREE_CABINET && !copy && !Project().IsPlacementManual() && !Project().IsPlacementByPosition())
        return DROPEFFECT_NONE;
    int flags = 0;
    const wxTreeItemId item = HitTest(point, flags);
    // The highlight is touched only when the pointer reaches another item, although this runs at
    // each step of the drag. Over empty space the item is not ok: the old highlight goes and
    // m_dropItem no longer names an item.
    if (item != m_dropItem) {
        if (m_dropItem.IsOk())
            SetItemDropHighlight(m_dropItem, false);
        m_dropItem = item;
        if (m_dropItem.IsOk())
            SetItemDropHighlight(m_dropItem, true);
    }
    return copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CVoBaseTreeView::EndDragOver()
{
    if (m_dropItem.IsOk())
        SetItemDropHighlight(m_dropItem, false);
    m_dropItem = wxTreeItemId();
}

bool CVoBaseTreeView::DropData(const IDataObject& data, unsigned nEffect)
{
    // Opened first, this scope ends after DropOnItem has closed its transaction, so the refill
    // sees the finished edit. A drop that is turned down refills too.
    const CRYRedrawTree redraw(*this);
    // The target is copied before EndDragOver clears m_dropItem. A drop on empty space goes to the
    // root; an empty tree has no root item, and the drop fails below.
    const wxTreeItemId target = m_dropItem.IsOk() ? m_dropItem : GetRootItem();
    EndDragOver();
    if (nEffect == DROPEFFECT_NONE || !target.IsOk())
        return false;
    DroppedIds ids;
    if (!ReadDroppedIds(data, ids))
        return false;
    return DropOnItem(target, ids, nEffect);
}

bool CVoBaseTreeView::DropDataAt(const wxPoint& point, const IDataObject& data, unsigned nEffect)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(point, flags);
    // When no item lies under the point, m_dropItem stays as it is; after the drag has left, that
    // is no item, and DropData falls back to the root.
    if (item.IsOk()) {
        EndDragOver();
        m_dropItem = item;
    }
    return DropData(data, nEffect);
}

bool CVoBaseTreeView::DropOnItem(const wxTreeItemId& target, const DroppedIds& ids, unsigned nEffect)
{
    // The node is looked up before the transaction opens, so a target without one starts no edit.
    CVoNode* node = NodeOfItem(target);
    if (node == nullptr)
        return false;
    // A refused drop leaves no undo step behind.
    CVoEditTransaction edit(m_document, {m_nTreeType, m_nTreeType});
    if (Project().OnDropComponent(nEffect == DROPEFFECT_COPY, ids, node, m_nTreeType))
        return true;
    edit.Refuse();
    return false;
}

void CVoBaseTreeView::OnItemMenu(wxTreeEvent& event)
{
    // The menu's commands act on the selection, not on the item clicked, so the clicked item has
    // to be selected before the menu is built.
    if (event.GetItem().IsOk())
        SelectItem(event.GetItem());
    // Items of commands with a check mark are checkable: the update of the menu sets their mark.
    const std::unique_ptr<wxMenu> menu = CreateContextMenuOfItems(TreeContextMenu(m_nTreeType));
    if (menu == nullptr)
        return;
    // The menu belongs to this function and is destroyed when it returns, so the shower must be
    // finished with it by then, as PopupMenu is.
    m_showMenu(*this, *menu, event.GetPoint());
}

void CVoBaseTreeView::OnKeyDown(wxTreeEvent& event)
{
    // Modifiers must match exactly: Ctrl+C copies, while Ctrl+Shift+C and Shift+Delete go on to
    // the control through Skip, as do the keys it uses to move through the tree.
    const wxKeyEvent& key = event.GetKeyEvent();
    const int code = key.GetKeyCode();
    // Inside the main frame its accelerators take these keys first; the view alone answers them.
    if (code == WXK_DELETE && !key.HasAnyModifiers())
        OnDelete();
    else if (code == 'C' && key.GetModifiers() == wxMOD_CONTROL)
        OnCopy();
    else if (code == 'X' && key.GetModifiers() == wxMOD_CONTROL)
        OnCut();
    else if (code == 'V' && key.GetModifiers() == wxMOD_CONTROL)
        OnPaste();
    else
        event.Skip();
}
