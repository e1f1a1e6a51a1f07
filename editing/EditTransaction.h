#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "model/TreeType.h"

class CVoDoc;

// What the main frame is told once an edit is done, as flags of EditScope::nNotify.
enum EditNotify : unsigned { EditNotifyNone = 0, EditNotifySymbolsBar = 1, EditNotifyProjectTree = 2 };

// What sets one edit apart from another; the steps themselves are the transaction's.
struct EditScope {
    // The tree whose undo stack takes the snapshot before the change (the active panel's stack for
    // the circuit and cabinet trees); none for an edit that cannot be undone, such as a panel
    // command, which clears the history.
    std::optional<TreeType> undoTree;
    // The pages rebuilt after the change.
    TreeType nRebuild = TREE_PROJECT;
    // The next view switch makes the central view anew, also for the same view id.
    bool bRemakeView = false;
    unsigned nNotify = EditNotifyNone;
    // Runs after the rebuild, before the document is marked and the views updated: a page view
    // puts its zoom back, the frame chooses a view for a changed page count.
    std::function<void()> afterRebuild{};
    // Off for a change no page shows (a part record's, an assembly's, a project setting's).
    bool bRebuild = true;
    // A second tree whose undo stack takes the same step, snapshotted after undoTree's: an edit
    // that changes the active panel and the installation together.
    std::optional<TreeType> alsoUndoTree{};
    // The panels (by index) whose own undo stacks take the step too, snapshotted last, in order.
    std::vector<int> arrPanelUndo{};
};

// The one edit transaction of the document, as a scope: the constructor pushes the undo snapshots;
// the destructor rebuilds the pages, marks the document modified, updates the views and notifies
// the main frame, also when the change returns early or throws. A refused edit is put back to its
// snapshot and leaves the modified flag alone; its pages are still rebuilt and its views updated,
// so that they show the project as it is again. A change that throws is kept as far as it got, as
// one undo step.
class CVoEditTransaction {
public:
    CVoEditTransaction(CVoDoc& document, EditScope scope);
    ~CVoEditTransaction();
    CVoEditTransaction(const CVoEditTransaction&) = delete;
    CVoEditTransaction& operator=(const CVoEditTransaction&) = delete;

    // The change was refused (a cancelled dialog, a rule that forbids it): the project goes back
    // to the snapshots, the last taken first. Without a snapshot only the modified flag is spared.
    void Refuse() noexcept { m_bRefused = true; }

private:
    void Revert();

    CVoDoc& m_document;
    EditScope m_scope;
    bool m_bRefused = false;
};
