/*
 * Drives the running program through one parts-database session with simulated menu choices, key
 * presses and dialog answers, then checks the document model after each stage. The fixture
 * enlarges the parts catalog, shows the window and replaces the favourites and filter rows with
 * known values. The part number picked in the database dialog is carried through the whole test:
 * it identifies the inserted component, the tree item to click, the favourite and the second
 * placement. The stages build on one another, so their order matters, and a failed ASSERT ends the
 * test where later stages would have nothing to work on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "catalog/ProgramData.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/GeneratedCatalog.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/CatalogDialogs.h"
#include "ui/Commands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"
#include "ui/views/BaseTreeView.h"

namespace fs = std::filesystem;

namespace {

class JourneyCatalog : public StartedProgramTest {
protected:
    // The catalog is enlarged before the window is shown, so the generated parts are present when
    // the test later opens the project and the database.
    void SetUp() override
    {
        AddGeneratedCatalog();
        ShowForJourney(frame, 860);
    }

    void Step(const std::string& name) { ExpectStep(frame, "catalog-" + name); }

    // The components of the active panel made of the part.
    std::size_t ComponentsOf(const std::string& partnumber)
    {
        // Counts by main part number, so a part that was added as an additive does not count.
        // Components without an assembly are skipped, and an active panel must exist.
        const auto& components = document.m_project.GetActivePanel()->GetComponents();
        return static_cast<std::size_t>(std::count_if(components.begin(), components.end(), [&](const auto& entry) {
            const CVoAssembly* assembly = entry.second->GetAssembly();
            return assembly != nullptr && assembly->GetMainPartnumber() == partnumber;
        }));
    }

    // Starting from an empty list lets the test expect exactly one favourite later. Being members
    // of the derived class, both overrides are built after the base fixture and destroyed before
    // it.
    ScopedOverride<CStringArray> favourites{FavoritePartnumbers, CStringArray{}};
    // The filter rows the user chose in an earlier session.
    ScopedOverride<std::set<std::string>> filters{
        FilterPropertyNames, std::set<std::string>{"Description", "Partnumber", "DeviceType", "Manufacturer"}};
};

// On the example's circuit diagram: F5 opens the parts database over a catalog of 20,000 parts,
// two words find the breaker, it goes in with an additive, joins the favourites from the Tools
// menu, and F8 places it again from the favourites.
TEST_F(JourneyCatalog, APartFoundByTwoWordsGoesInWithItsAdditiveAndAgainFromTheFavourites)
{
    {
        // The answer must be in place before the menu choice, because the dialog opens while that
        // call is still running.
        StandInUser user({AnswerFileDialog(fs::path(ApplicationFolder) / "Projects" / "Appartamento.vop")});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
    }
    ASSERT_GE(PartsCatalogMap.size(), static_cast<std::size_t>(kGeneratedCatalogParts));
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_DIAGRAMS));
    Step("01-circuit-diagram");

    // Declared outside the block so that the dialog handlers can fill them by reference and the
    // checks can read them after the dialogs have closed.
    std::string chosen;
    CStringArray additives;
    int listed = 0;
    {
        // The two handlers are nested in time: the first calls OnAdditives, which opens the dialog
        // served by the second, and continues once that one is closed.
        StandInUser user(
            {[&](wxDialog& shown) {
                 auto& dialog = dynamic_cast<CVoDatabaseDlg&>(shown);
                 // Read before the filters are set, as it stands for the unfiltered list.
                 listed = dialog.GetList()->GetItemCount();
                 dialog.ChangeFilter("Description", "c16 2p");
                 dialog.ChangeFilter("Manufacturer", "Corvel");
                 // The maker's 2-pole 16 A breakers of the large catalog, and the bundled one.
                 EXPECT_EQ(dialog.GetCountText(), Utf8(LoadResString(IDS_DATABASE_SHOWN_COUNT, {"55", "55"})));
                 const auto& rows = dialog.GetList()->GetRows();
                 // The prefix tells generated parts from the bundled one, which passes the same
                 // filters.
                 const auto generated = std::find_if(
                     rows.begin(), rows.end(), [](const auto& row) { return row.strPartnumber.starts_with("GC-"); });
                 // Cancel is pressed before returning so that the dialog does not stay open. The
                 // part number then stays empty and the prefix check after the block ends the
                 // test.
                 if (generated == rows.end()) {
                     ADD_FAILURE() << "no part of the large catalog found";
                     Press(dialog, wxID_CANCEL);
                     return;
                 }
                 // The offset in the row list serves as the list item's index, so both must have
                 // the same order. The part number is then read back from the selection, not from
                 // the iterator.
                 dialog.GetList()->SetItemState(static_cast<long>(generated - rows.begin()), wxLIST_STATE_SELECTED,
                                                wxLIST_STATE_SELECTED);
                 chosen = dialog.GetList()->GetSelectedRow()->strPartnumber;
                 dialog.OnAdditives();
                 additives = dialog.GetChosenAdditives();
                 EXPECT_GT(DistinctColours(PaintedScreenshot(dialog)), 8u);
                 SaveWindowScreenshot(dialog, "journeys/catalog-02-database.png");
                 Press(dialog, wxID_OK);
             },
             [&](wxDialog& shown) {
                 auto& dialog = dynamic_cast<CVoAdditivesDlg&>(shown);
                 EXPECT_GT(dialog.GetList()->GetItemCount(), 0);
                 // A failed EXPECT does not stop the handler, so an empty list needs this guard.
                 // OK is pressed either way to let the database dialog go on.
                 if (dialog.GetList()->GetItemCount() > 0) {
                     dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                     dialog.AddSelected();
                 }
                 Press(dialog, wxID_OK);
             }});
        PressInView(frame, WXK_F5);
        // Two dialogs: the database and, from within it, the additives.
        EXPECT_EQ(user.Opened(), 2u);
    }
    EXPECT_GT(listed, 100) << "the database lists the catalog before any filter";
    ASSERT_TRUE(chosen.starts_with("GC-")) << chosen;
    ASSERT_EQ(additives.size(), 1u);
    ASSERT_EQ(ComponentsOf(chosen), 1u) << "the breaker went into the panel";
    const CVoProject& project = document.m_project;
    // The iterator found here supplies the component's id up to the selection check, all before F8
    // adds another component.
    const auto& components = project.GetActivePanel()->GetComponents();
    const auto found = std::find_if(components.begin(), components.end(), [&](const auto& entry) {
        return entry.second->GetAssembly() != nullptr && entry.second->GetAssembly()->GetMainPartnumber() == chosen;
    });
    ASSERT_NE(found, components.end());
    const CVoComponent* inserted = found->second.get();
    // The assembly's part numbers are searched for the additive, which the count by main part
    // number cannot show.
    const CStringArray& parts = inserted->GetAssembly()->GetPartnumbers();
    EXPECT_NE(std::find(parts.begin(), parts.end(), additives[0]), parts.end()) << "with its additive";
    EXPECT_TRUE(project.CanUndo(TREE_CIRCUIT));
    Step("03-inserted");

    // The new breaker picked in the circuit tree, then back on the diagram.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_TREE));
    // The central view changes with the project tree item, so it is fetched after the click. The
    // cast gives null if another kind of view is shown.
    auto* tree = dynamic_cast<CVoBaseTreeView*>(frame.GetCentralView());
    ASSERT_NE(tree, nullptr);
    // The item has to be expanded and scrolled into sight first, since a tree gives no bounding
    // rectangle for an item that is not visible.
    tree->ExpandAll();
    PumpEvents();
    const wxTreeItemId item = tree->FindItemOfNode(found->first);
    ASSERT_TRUE(item.IsOk());
    tree->EnsureVisible(item);
    PumpEvents();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    // The rectangle covers just the label and is relative to the tree, while the click needs
    // screen coordinates. A label 80 wide and 20 high is hit 40 right and 10 down from its corner.
    ClickAt(tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    PumpEvents();
    EXPECT_EQ(project.GetSelectedId(TREE_CIRCUIT), static_cast<int>(found->first));
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_DIAGRAMS));
    // The selection made in the tree has to survive the change of view, because this command names
    // no part itself.
    ASSERT_TRUE(ChooseFromMenu(frame, ID_ADD_FAVORITE));
    EXPECT_EQ(FavoritePartnumbers, CStringArray{chosen});

    std::string offered;
    {
        StandInUser user({[&](wxDialog& shown) {
            auto& dialog = dynamic_cast<CVoFavoriteDlg&>(shown);
            EXPECT_EQ(dialog.GetList()->GetItemCount(), 1);
            dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            // Without a selected row the offered number stays empty and the comparison after the
            // block reports it.
            if (dialog.GetList()->GetSelectedRow() != nullptr)
                offered = dialog.GetList()->GetSelectedRow()->strPartnumber;
            SaveWindowScreenshot(dialog, "journeys/catalog-04-favourites.png");
            Press(dialog, wxID_OK);
        }});
        PressInView(frame, WXK_F8);
        EXPECT_EQ(user.Opened(), 1u);
    }
    EXPECT_EQ(offered, chosen);
    // One from the database and one from the favourites.
    EXPECT_EQ(ComponentsOf(chosen), 2u) << "placed again from the favourites";
    Step("05-placed-from-favourites");
    // The large catalog's parts name no front plate and no size, and the program says so at each
    // placement and cabinet layout; nothing else is told.
    for (const std::string& text : prompts.Texts())
        EXPECT_TRUE(text == LoadResString(IDS_ERR_NO_FRONT_PLATE_TYPE, {""}) ||
                    text == LoadResString(IDS_ERR_CABINET_LAYOUT_FAILED))
            << text;
}

}  // namespace
