/*
 * Runs the find dialog through RunFindComponent with scripted users, on a small project built in
 * memory. The fixture puts one component on each of two installation pages and selects the first,
 * so a search that ran shows as a changed selection and page. The remembered search is global
 * state shared by successive dialogs, so each test starts from an empty one. Scripts are used up
 * in order, one for each dialog opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "drawing/Data.h"
#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "support/RecordingDocumentWindow.h"
#include "support/ScopedOverride.h"
#include "ui/Commands.h"
#include "ui/FindComponentDlg.h"
#include "ui/Screenshot.h"
#include "ui/StandInUser.h"
#include "ui/Texts.h"

namespace {

class FindComponentDlgTest : public ::testing::Test {
protected:
    FindComponentDlgTest()
    {
        CVoProject& project = document.m_project;
        project.AddInstallationPage();
        project.AddInstallationPage();
        // Both components below share assembly 1, which lists part L, a consumer; they differ only
        // in id, name and page.
        auto record = std::make_unique<CVoEquipment>();
        record->SetProperty("DeviceType", "Consumer");
        project.m_mapPartRecords["L"] = std::move(record);
        auto assembly = std::make_unique<CVoAssembly>();
        assembly->AddPartnumber("L");
        project.m_mapAssemblies[1] = std::move(assembly);
        // One id ties the pieces together: for 12 the object map holds "-E2", the tree gets a node
        // 12, and page index 1 gets a symbol instance that refers to 12.
        for (const auto& [id, name, page] : {std::tuple{11, "-E1", 0}, std::tuple{12, "-E2", 1}}) {
            auto object = std::make_unique<CVoComponent>();
            object->SetAssemblyID(1);
            object->SetDeviceName(name);
            project.m_mapInstallationObjects[static_cast<std::uint16_t>(id)] = std::move(object);
            project.m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(id));
            auto instance = std::make_unique<CVoDataCollection>();
            instance->SetDataID(DATAID_SYMBOL_INSTANCE);
            instance->SetComponentID(id);
            project.GetInstallationPage(page)->AddObject(std::move(instance));
        }
        // Starting on 11 makes a find of "-E2" visible as a change to 12.
        project.SetSelectedId(11, TREE_INSTALLATION);
    }

    // The user types the text, sets the boxes and presses the button.
    static StandInUser::Script Enter(const std::string& text, bool bMatchCase, bool bWholeWords, int button)
    {
        // Captured by value, since the script runs after this function has returned and its
        // arguments are gone.
        return [=](wxDialog& dialog) {
            auto& find = dynamic_cast<CVoFindComponentDlg&>(dialog);
            // ChangeValue sets the text without sending a text event, unlike SetValue.
            find.GetTextCtrl()->ChangeValue(wxString::FromUTF8(text));
            find.GetMatchCaseBox()->SetValue(bMatchCase);
            find.GetWholeWordsBox()->SetValue(bWholeWords);
            Press(dialog, button);
        };
    }

    ScopedOverride<FindComponentSearch> remembered{RememberedSearch, FindComponentSearch{}};
    CVoDoc document;
    RecordingDocumentWindow window;
};

// "Trova" remembers the search and runs it: the find's page becomes the current one.
TEST_F(FindComponentDlgTest, FindRemembersTheSearchAndShowsThePageOfTheFind)
{
    // With both boxes off, "e2" finds "-E2" although the case differs and the hyphen is left out.
    StandInUser user({Enter("e2", false, false, wxID_OK)});
    EXPECT_TRUE(RunFindComponent(nullptr, document, TREE_INSTALLATION));
    ASSERT_EQ(user.opened.size(), 1u);
    EXPECT_EQ(document.m_project.GetSelectedId(TREE_INSTALLATION), 12);
    EXPECT_EQ(document.m_project.m_nCurrentInstallationPage, 1);
    EXPECT_EQ(window.posted, (std::vector<int>{ID_ZOOM_100}));
    EXPECT_EQ(RememberedSearch.strText, "e2");
    EXPECT_FALSE(RememberedSearch.bMatchCase);
}

// "Annulla" searches nothing and keeps the search remembered before; the next dialog opens with it.
TEST_F(FindComponentDlgTest, CancelKeepsTheRememberedSearchAndSearchesNothing)
{
    // Differs from what the first script enters in the text and both boxes, so any value taken
    // over from the cancelled dialog would show.
    RememberedSearch = {"-E1", true, true};
    std::string shownText;
    bool bShownCase = false;
    bool bShownWhole = false;
    // The second script runs only in the second call of RunFindComponent; it copies the dialog's
    // values into the locals, which are compared once that call has returned.
    StandInUser user({Enter("E2", false, false, wxID_CANCEL), [&](wxDialog& dialog) {
                          auto& find = dynamic_cast<CVoFindComponentDlg&>(dialog);
                          shownText = find.GetTextCtrl()->GetValue().utf8_string();
                          bShownCase = find.GetMatchCaseBox()->GetValue();
                          bShownWhole = find.GetWholeWordsBox()->GetValue();
                          EXPECT_EQ(dialog.GetTitle(), GetResString(IDS_FIND_COMPONENT_CAPTION));
                          const wxImage image = PaintedScreenshot(dialog);
                          EXPECT_GT(DistinctColours(image), 4u);
                          EXPECT_TRUE(SaveWindowScreenshot(dialog, "find-component.png"));
                          Press(dialog, wxID_CANCEL);
                      }});
    EXPECT_FALSE(RunFindComponent(nullptr, document, TREE_INSTALLATION));
    // Had the search for "E2" run, the selection would have moved to 12, as in the test above.
    EXPECT_EQ(document.m_project.GetSelectedId(TREE_INSTALLATION), 11) << "no search ran";
    EXPECT_TRUE(window.posted.empty());
    EXPECT_EQ(RememberedSearch.strText, "-E1");
    EXPECT_FALSE(RunFindComponent(nullptr, document, TREE_INSTALLATION));
    EXPECT_EQ(shownText, "-E1");
    EXPECT_TRUE(bShownCase);
    EXPECT_TRUE(bShownWhole);
}

}  // namespace
