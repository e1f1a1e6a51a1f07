/*
 * Runs edits through CVoEditTransaction and checks what it does around a change to the project.
 * Each edit lives in an inner block, because the closing steps run when the transaction is
 * destroyed; the expectations on the final state therefore stand after that block. A refusal puts
 * back the snapshots the scope asked for, while an early return or an exception keeps the change.
 * The recording window counts view updates and collects posted commands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "model/Viewpoint.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"

namespace {

// A document with one installation page, one viewpoint and an active panel whose circuit page
// was put in by hand: a rebuild replaces it, so its absence tells that the pages were rebuilt.
class EditTransactionTest : public ::testing::Test {
protected:
    EditTransactionTest()
    {
        RegisterModelClasses();
        project.m_arrInstallationPages.push_back(std::make_unique<CVoPaper>());
        project.m_arrViewpoints.push_back(std::make_unique<CVoViewpoint>());
        project.CreatePanelData()->AddCircuitPage();
        project.m_nActivePanel = 0;
        project.SetProperty("DesignerName", "Rossi");
        document.SetViewId(VIEW_PROPERTIES);
        // Cleared last, so that view updates caused by the setup itself are not counted against an
        // edit.
        window.nViewUpdates = 0;
    }

    // Members are built in this order and destroyed in reverse: the recorders outlive the
    // document, and the project reference must follow the document it points into.
    RecordingPrompt prompts;
    RecordingDocumentWindow window;
    CVoDoc document;
    CVoProject& project = document.m_project;
};

void Rename(CVoEditTransaction&, CVoProject& project) { project.SetProperty("DesignerName", "Bianchi"); }

void RenameAndRefuse(CVoEditTransaction& edit, CVoProject& project)
{
    Rename(edit, project);
    edit.Refuse();
}

// The condition holds right after Rename, so the return is taken; if it were not, the name would
// end as "never" and the expected "Bianchi" would not match.
void RenameAndLeaveEarly(CVoEditTransaction& edit, CVoProject& project)
{
    Rename(edit, project);
    if (project.GetProperty("DesignerName") == "Bianchi")
        return;
    project.SetProperty("DesignerName", "never");
}

// The exception passes through the block that owns the transaction, so the closing steps run
// during stack unwinding, before the handler is entered.
void RenameAndThrow(CVoEditTransaction& edit, CVoProject& project)
{
    Rename(edit, project);
    throw std::runtime_error("failed half-way");
}

struct Case {
    const char* szName;
    void (*change)(CVoEditTransaction&, CVoProject&);
    // Gives the expected outcome for three things at once: the new name, the modified flag and the
    // undo step.
    bool bKept;
};

// A kept change, one refused, one that leaves its scope early and one that throws: each runs every
// step once, in order; only the refused one is put back and left unmarked.
TEST_F(EditTransactionTest, EveryEditRunsEveryStepOnceAndARefusedOneIsPutBack)
{
    const Case cases[] = {
        {"kept", Rename, true},
        {"refused", RenameAndRefuse, false},
        {"left early", RenameAndLeaveEarly, true},
        {"threw", RenameAndThrow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        project.ClearUndoRedo();
        project.SetProperty("DesignerName", "Rossi");
        // The rebuild of the previous round has removed the circuit pages; without a new one the
        // count would be zero beforehand and "rebuilt" would prove nothing.
        project.GetActivePanel()->AddCircuitPage();
        document.SetModifiedFlag(false);
        document.SetViewId(VIEW_PROPERTIES);
        window.nViewUpdates = 0;
        window.posted.clear();
        std::vector<std::string> steps;
        // The callback notes what it sees instead of asserting, so one comparison checks both
        // order and count: a single call gives three entries, a second call would give six.
        EditScope scope{TREE_INSTALLATION, TREE_INSTALLATION, true, EditNotifyProjectTree | EditNotifySymbolsBar, [&] {
                            steps.push_back(project.GetCircuitPageCount() == 0 ? "rebuilt" : "stale pages");
                            steps.push_back(document.IsModified() ? "marked too early" : "not yet marked");
                            steps.push_back(window.nViewUpdates == 0 ? "views not yet updated" : "views too early");
                        }};
        try {
            // Declared inside the try block so that it is already destroyed when the steps are
            // compared below.
            CVoEditTransaction edit(document, scope);
            EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION)) << "the snapshot is pushed before the change";
            c.change(edit, project);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(steps, (std::vector<std::string>{"rebuilt", "not yet marked", "views not yet updated"}));
        EXPECT_EQ(project.GetProperty("DesignerName"), c.bKept ? "Bianchi" : "Rossi");
        EXPECT_EQ(document.IsModified(), c.bKept);
        EXPECT_EQ(project.CanUndo(TREE_INSTALLATION), c.bKept) << "a refused edit leaves no undo step";
        EXPECT_FALSE(project.CanRedo(TREE_INSTALLATION));
        EXPECT_EQ(window.nViewUpdates, 1);
        EXPECT_EQ(document.GetViewId(), -1) << "the view is made anew";
        // The comparison depends on order: the symbols bar command is posted before the tree
        // refresh.
        EXPECT_EQ(window.posted, (std::vector<int>{ID_SYMBOLS_BAR_MODE, ID_REFRESH_PROJECT_TREE}));
    }
}

// A panel command's edit pushes no snapshot, and the panel's tree takes the snapshot of a panel
// edit; the rebuild covers the scope asked for.
TEST_F(EditTransactionTest, TheScopeNamesTheSnapshotAndTheRebuild)
{
    {
        // The empty first member means no undo tree, so neither stack gains a step although the
        // project changes and is marked.
        CVoEditTransaction edit(document, {std::nullopt, TREE_INSTALLATION});
        Rename(edit, project);
    }
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_FALSE(project.CanUndo(TREE_CIRCUIT));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetViewId(), VIEW_PROPERTIES) << "the view stays";
    EXPECT_TRUE(window.posted.empty());

    // Cleared so that the flag checked after the refused edit cannot come from the edit before it.
    document.SetModifiedFlag(false);
    {
        CVoEditTransaction edit(document, {std::nullopt, TREE_INSTALLATION});
        project.SetProperty("DesignerName", "Verdi");
        edit.Refuse();
    }
    EXPECT_EQ(project.GetProperty("DesignerName"), "Verdi") << "without a snapshot nothing can be put back";
    EXPECT_FALSE(document.IsModified());

    {
        // Nothing is changed here, yet the snapshot is still pushed, because that happens on
        // construction.
        CVoEditTransaction edit(document, {TREE_CIRCUIT, TREE_CIRCUIT});
    }
    EXPECT_TRUE(project.CanUndo(TREE_CIRCUIT));
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    // The counter is not reset in this test: three transactions, the refused one included, give
    // one update each.
    EXPECT_EQ(window.nViewUpdates, 3);
}

}  // namespace

// An edit that changes the installation, the active panel and another panel takes one undo step on
// each of their stacks; refused, it puts all three back and leaves no step behind.
TEST_F(EditTransactionTest, AnEditOverSeveralUndoStacksTakesAndRevertsEachOfThem)
{
    CVoPanel& other = *project.CreatePanelData();
    // Makes the first panel the active one whatever creating the second did to the index; the
    // assertions below confirm that the two are distinct.
    project.m_nActivePanel = 0;
    CVoPanel& active = *project.GetActivePanel();
    const int otherIndex = 1;
    ASSERT_EQ(project.GetPanel(otherIndex), &other);
    ASSERT_NE(&active, &other);
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "kept");
        // The kept round leaves an undo step on the active panel and an undone one on the other;
        // left in place, they could upset the CanUndo and CanRedo checks of the refused round.
        project.ClearUndoRedo();
        active.ClearUndoRedo();
        other.ClearUndoRedo();
        project.SetProperty("DesignerName", "Rossi");
        active.SetProperty("PanelName", "Q1");
        other.SetProperty("PanelName", "Q2");
        {
            EditScope scope{TREE_INSTALLATION, TREE_INSTALLATION};
            scope.bRebuild = false;
            // The circuit tree stands for the active panel's stack, whereas the other panel has to
            // be named by its index.
            scope.alsoUndoTree = TREE_CIRCUIT;
            scope.arrPanelUndo = {otherIndex};
            CVoEditTransaction edit(document, std::move(scope));
            EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));
            EXPECT_TRUE(active.CanUndo());
            EXPECT_TRUE(other.CanUndo());
            project.SetProperty("DesignerName", "Bianchi");
            active.SetProperty("PanelName", "Q10");
            other.SetProperty("PanelName", "Q20");
            // Refused only after all three values have changed, so each stack has something to put
            // back.
            if (refuse)
                edit.Refuse();
        }
        EXPECT_EQ(project.GetProperty("DesignerName"), refuse ? "Rossi" : "Bianchi");
        EXPECT_EQ(active.GetProperty("PanelName"), refuse ? "Q1" : "Q10");
        EXPECT_EQ(other.GetProperty("PanelName"), refuse ? "Q2" : "Q20");
        EXPECT_EQ(project.CanUndo(TREE_INSTALLATION), !refuse);
        EXPECT_EQ(active.CanUndo(), !refuse);
        EXPECT_EQ(other.CanUndo(), !refuse);
        EXPECT_FALSE(active.CanRedo());
        EXPECT_FALSE(other.CanRedo());
        if (!refuse) {
            // Undoes this panel alone, taking "Q20" back to "Q2".
            other.Undo();
            EXPECT_EQ(other.GetProperty("PanelName"), "Q2") << "each stack holds its own state before the edit";
        }
    }
}
