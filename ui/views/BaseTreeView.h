#pragma once

#include <functional>

#include <wx/treectrl.h>

#include "model/TreeType.h"
#include "platform/DataObject.h"
#include "ui/views/UpdatableView.h"

class CVoComponent;
class CVoDoc;
class CVoNode;
class CVoProject;
class wxMenu;
struct DroppedIds;
class wxCommandEvent;
class wxUpdateUIEvent;

// What the trees' item images tell about an item (resources/icons/README.md).
inline constexpr int kTreeImageRoot = 6;
inline constexpr int kTreeImageFrontPlateOpening = 17;
inline constexpr int kTreeImagePanel = 18;
inline constexpr int kTreeImageOutput = 19;

// A central view showing one node tree of the project: selection, clipboard, drag and drop,
// order and expansion of the nodes, and the commands the four trees share. The tree is filled
// by the project and again after every change (OnUpdate).
class CVoBaseTreeView : public wxTreeCtrl, public IUpdatableView {
public:
    CVoBaseTreeView(wxWindow* parent, CVoDoc& document, TreeType nTreeType);
    CVoBaseTreeView(const CVoBaseTreeView&) = delete;
    CVoBaseTreeView& operator=(const CVoBaseTreeView&) = delete;

    // Refills the tree from the project; selection events of the refill are not the user's.
    virtual void RefreshTree();
    // The document changed: the view shows the project as it is now, and the properties bar the
    // selected node as it is now (a drag, a paste or an undo may have renamed or moved it).
    void OnUpdate() override;

    TreeType GetTreeType() const noexcept { return m_nTreeType; }
    // The tree's selected object in the properties bar (an output item's circuit object), or
    // nothing, which for a panel tree shows the active panel's settings.
    void ShowSelectionProperties();
    CVoDoc& GetDocument() const noexcept { return m_document; }

    // Drags and drops run inside such a scope, so that the tree is refilled and the views updated
    // once, when the outermost scope ends.
    class CRYRedrawTree {
    public:
        explicit CRYRedrawTree(CVoBaseTreeView& view);
        ~CRYRedrawTree();
        CRYRedrawTree(const CRYRedrawTree&) = delete;
        CRYRedrawTree& operator=(const CRYRedrawTree&) = delete;

    private:
        CVoBaseTreeView& m_view;
    };

    // The drop target's questions: what a drag over the point may do with the key state, and the
    // drop of the data with its effect. The item under the point is highlighted.
    unsigned DragOverPoint(const wxPoint& point, bool bOffersIds, unsigned nKeyState);
    void EndDragOver();
    bool DropData(const IDataObject& data, unsigned nEffect);
    // The drop at a point: the toolkit tells the target it was left before the drop comes, which
    // forgets the highlighted item, so the drop finds its item again under the point.
    bool DropDataAt(const wxPoint& point, const IDataObject& data, unsigned nEffect);

    // The node the item stands for; null for the installation tree's output items and items
    // without one.
    CVoNode* NodeOfItem(const wxTreeItemId& item) const;
    int ImageOfItem(const wxTreeItemId& item) const;
    // An output item below a Panel object of the installation tree, which holds no node.
    bool IsOutputItem(const wxTreeItemId& item) const;
    // The item of the node ID, not ok when the tree shows none.
    wxTreeItemId FindItemOfNode(int nID) const;

    // The commands, as the frame and the context menu hand them on.
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnDelete();
    void OnExpandAll(bool bExpand);
    void OnMoveForward() { OnMove(true); }
    void OnMoveBackward() { OnMove(false); }
    void OnMove(bool bForward);
    void OnExpand() { OnExpandAll(true); }
    void OnCollapse() { OnExpandAll(false); }
    void OnToggleProperties();
    // The favourites dialog's choice becomes a new object of the tree.
    void OnInsertFavorite();
    // The selected object's main part joins the favourites.
    void OnAddFavorite();
    bool CanAddFavorite() const;
    // After the user's yes, every output the panels lack is added.
    void OnInsertMissingOutputs();

    // How the context menu is shown: a popup at the point; tests answer it without one.
    using MenuShower = std::function<void(CVoBaseTreeView&, wxMenu&, const wxPoint&)>;
    void SetMenuShower(MenuShower shower) { m_showMenu = std::move(shower); }
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanExpand() const;
    bool CanMove() const;
    bool Always() const { return true; }

    // Binds the command's menu id and its update to members of the view.
    template <class View, class Asked>
    void BindCommand(int nCommand, void (View::*run)(), bool (Asked::*enabled)() const)
    {
        BindCommandTo(
            nCommand, [this, run] { (static_cast<View*>(this)->*run)(); },
            [this, enabled] { return (static_cast<const Asked*>(this)->*enabled)(); });
    }
    // The same with a check mark.
    void BindCommandTo(int nCommand, std::function<void()> run, std::function<bool()> enabled,
                       std::function<bool()> checked = {});

protected:
    CVoProject& Project() const;
    // The selected item's node, null when there is none.
    CVoNode* GetSelectedItemNode() const;
    // The selection changed by the user: each tree records it in the project.
    virtual void OnSelectionChanged(const wxTreeItemId& item);
    // The installation tree deletes its Panel and output items its own way; true when done.
    virtual bool DeleteSpecialItem(const wxTreeItemId&) { return false; }
    // The drop onto the item; the installation tree's output items link what they take.
    virtual bool DropOnItem(const wxTreeItemId& target, const DroppedIds& ids, unsigned nEffect);
    // The installation tree's output items take the output's panel and circuit node.
    virtual CVoNode* ExpansionNode(const wxTreeItemId& item) const;
    void PostToFrame(int nCommand) const;
    // The item under the pointer while a drag is over the tree.
    wxTreeItemId m_dropItem;

private:
    void OnSelChanged(wxTreeEvent& event);
    void OnExpandedOrCollapsed(wxTreeEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnItemMenu(wxTreeEvent& event);
    void OnKeyDown(wxTreeEvent& event);

    CVoDoc& m_document;
    const TreeType m_nTreeType;
    bool m_bFilling = false;
    // The open redraw scopes of this view: a drop inside its own drag refills once.
    int m_nRedrawDepth = 0;
    MenuShower m_showMenu;
};
