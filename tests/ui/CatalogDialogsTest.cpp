/*
 * Opens the real catalog dialogs on a project and plays the user inside them. A StandInUser holds
 * one function per expected dialog, in the order of opening, and each function inspects its
 * dialog, changes the selection or filters, and closes it. The call that opened the dialog then
 * gives an assembly id, or -1 when nothing was chosen, and the test checks that id against the
 * project's assemblies. The parts catalog, the filter names and the favourites are shared globals,
 * so a test loads or sets what it needs before it opens a dialog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/statbmp.h>

#include "catalog/CatalogAssemblies.h"
#include "catalog/CatalogDialogs.h"
#include "catalog/PartsCatalog.h"
#include "catalog/ProgramData.h"
#include "drawing/BaseProp.h"
#include "drawing/GroupProp.h"
#include "drawing/StringProp.h"
#include "model/Assembly.h"
#include "model/Project.h"
#include "platform/SettingsStore.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/GeneratedCatalog.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/CatalogDialogs.h"
#include "ui/Screenshot.h"
#include "ui/StandInUser.h"
#include "ui/Texts.h"

namespace {

namespace fs = std::filesystem;

// Saves a picture of the dialog and checks that it was really painted: a blank window would have
// very few colours, so more than eight are required. A failure is reported but does not stop the
// caller, which still has to close its dialog.
void Shoot(wxDialog& dialog, const std::string& name)
{
    const wxImage image = PaintedScreenshot(dialog);
    EXPECT_GT(DistinctColours(image), 8u) << name;
    EXPECT_TRUE(SaveWindowScreenshot(dialog, name));
}

// Starts each test with an empty catalog and a project with panel data, and empties the catalog
// again afterwards, since it outlives the fixture. Tests that need parts call LoadBundled,
// BundledPanelDevices or AddGeneratedCatalog themselves.
class CatalogDialogsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearPartsCatalog();
        project.CreatePanelData();
    }
    void TearDown() override { ClearPartsCatalog(); }

    static void LoadBundled() { LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Databases"); }
    // The bundled catalog's panel devices as the database dialog lists them unfiltered.
    static std::vector<CVoEquipment*> BundledPanelDevices()
    {
        // Loads the catalog first, because the query is answered from it. The result holds raw
        // pointers that the tests never delete, and they are used only while the catalog stays
        // loaded.
        LoadBundled();
        PartsDatabaseQuery query;
        query.scope = DEVCLASS_PANEL_DEVICE;
        return FillPartList(query).rows;
    }

    // Installs the real dialogs, unlike the command tests, which replace them with plain
    // functions. The Open functions therefore show windows that a StandInUser has to close.
    ScopedOverride<CatalogDialogs> dialogs{SetCatalogDialogs, MakeCatalogDialogs()};
    CVoProject project;
};

// The preset part must be selected when the dialog opens, and the part selected when OK is pressed
// must be the main part of the assembly that comes back.
TEST_F(CatalogDialogsWindowTest, DatabaseDialogInChangeModeStartsOnThePartAndReturnsARegisteredAssembly)
{
    LoadBundled();
    // Makes Description one of the filter rows, as the user types into that row below.
    FilterPropertyNames.insert("Description");
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.bChangeMode = true;
    SetFilter(query, "DeviceType", "CircuitBreaker");
    // The breaker of the bundled catalog with the smallest part number past the first.
    PartsDatabaseFill fill = FillPartList(query);
    // The preset is the row at index 1, not the first, so that finding it selected cannot be
    // mistaken for a plain start at the top of the list.
    ASSERT_GT(fill.rows.size(), 2u);
    query.strPresetPartnumber = fill.rows[1]->GetPartnumber();
    std::string chosen;

    // The cast to a reference throws if another kind of dialog opens, so a wrong dialog cannot
    // pass unnoticed. An ASSERT in here leaves only this function, which is why the results are
    // checked again after the dialog has closed.
    StandInUser user({[&](wxDialog& shown) {
        auto& dialog = dynamic_cast<CVoDatabaseDlg&>(shown);
        const CatalogListRow* row = dialog.GetList()->GetSelectedRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->strPartnumber, query.strPresetPartnumber);
        // The user narrows the list by typing in the description row.
        dialog.ChangeFilter("Description", "  16");
        // The filter is stored without its surrounding blanks: "  16" was typed and "16" is kept.
        EXPECT_EQ(dialog.GetQuery().filters.at("Description"), "16");
        // With no rows left the loop below would check nothing and still pass.
        ASSERT_GT(dialog.GetList()->GetItemCount(), 0);
        for (const CatalogListRow& listed : dialog.GetList()->GetRows())
            EXPECT_NE(listed.strDescription.find("16"), std::string::npos) << listed.strPartnumber;
        // Selects a row of the narrowed list explicitly, since the preset part need not be in it
        // any more. The part number is copied while the dialog is still there to be asked.
        dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        chosen = dialog.GetList()->GetSelectedRow()->strPartnumber;
        Shoot(dialog, "catalog-database-dialog.png");
        Press(dialog, wxID_OK);
    }});
    const int id = OpenPartsDatabase(project, {query});
    ASSERT_EQ(user.Opened(), 1u);
    ASSERT_GE(id, 0);
    // The assemblies are keyed by 16-bit ids. The check for a negative id has to come before this
    // cast, which would turn -1 into the valid-looking key 65535.
    const auto found = project.m_mapAssemblies.find(static_cast<std::uint16_t>(id));
    ASSERT_NE(found, project.m_mapAssemblies.end());
    EXPECT_EQ(found->second->GetMainPartnumber(), chosen);
    // The dialog kept its place for the next run.
    EXPECT_TRUE(GetSettingsStore().ReadBinary(CVoDatabaseDlg::kPlacementSection, CVoDatabaseDlg::kRectValue));
}

// Opened on a part with the additives of the assembly it replaces, the dialog keeps them for the
// preset row: OK registers the part with them; choosing another row drops them.
TEST_F(CatalogDialogsWindowTest, DatabaseDialogOpenedWithAdditivesRegistersThePresetPartWithThem)
{
    LoadBundled();
    PartsDatabaseRequest request;
    request.query.scope = DEVCLASS_PANEL_DEVICE;
    request.query.bChangeMode = true;
    SetFilter(request.query, "DeviceType", "CircuitBreaker");
    SetFilter(request.query, "Manufacturer", "Corvel");
    request.query.strPresetPartnumber = "CV-M1PNC16";
    request.additives = {"CV-AX11", "CV-BL01"};
    // The first run presses OK on the preset row, the second moves to another row first. Both use
    // the same request, so the selected row is the only difference between them.
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other);
        std::string chosen;
        StandInUser user({[&](wxDialog& shown) {
            auto& dialog = dynamic_cast<CVoDatabaseDlg&>(shown);
            ASSERT_NE(dialog.GetList()->GetSelectedRow(), nullptr);
            EXPECT_EQ(dialog.GetList()->GetSelectedRow()->strPartnumber, "CV-M1PNC16");
            EXPECT_EQ(dialog.GetChosenAdditives(), request.additives);
            // Row 0 of the filtered list has to be a different part from the preset, or the second
            // run would keep the additives and its expectation would fail.
            if (other)
                dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            chosen = dialog.GetList()->GetSelectedRow()->strPartnumber;
            Press(dialog, wxID_OK);
        }});
        const int id = OpenPartsDatabase(project, request);
        ASSERT_EQ(user.Opened(), 1u);
        ASSERT_GE(id, 0);
        const CVoAssembly& made = *project.m_mapAssemblies.at(static_cast<std::uint16_t>(id));
        // The main part comes first and the additives follow in the order given: CV-M1PNC16,
        // CV-AX11, CV-BL01 in the first run, only the chosen part in the second.
        CStringArray expected{chosen};
        if (!other)
            expected.insert(expected.end(), request.additives.begin(), request.additives.end());
        EXPECT_EQ(made.GetPartnumbers(), expected);
    }
}

// Additives confirmed in the inner dialog must not reach the project when the outer dialog is
// cancelled. The large generated catalog also exercises the row limit of the list.
TEST_F(CatalogDialogsWindowTest, CancelAfterChoosingAdditivesOnTheLargeCatalogRegistersNothing)
{
    AddGeneratedCatalog();
    FilterPropertyNames = {"Description", "Partnumber", "DeviceType", "Manufacturer", "NumberOfPoles", "RatedCurrent"};
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    // Taken before the dialog opens and compared at the end, to show that no assembly was added on
    // the way.
    const std::size_t registered = project.m_mapAssemblies.size();
    CStringArray additives;

    // The second function runs while the first is still inside OnAdditives, because the additives
    // dialog opens on top of the database dialog. The additives can be read as soon as that call
    // returns.
    StandInUser user({[&](wxDialog& shown) {
                          auto& dialog = dynamic_cast<CVoDatabaseDlg&>(shown);
                          // Unfiltered, the catalog has more parts than the list shows, so the
                          // list holds exactly its maximum number of rows.
                          EXPECT_EQ(dialog.GetList()->GetItemCount(), static_cast<int>(kDatabaseListRows));
                          // Two words in any order find the 2-pole 16 A breakers of one maker: six in
                          // each of nine runs of ten parts.
                          dialog.ChangeFilter("Description", "c16 2p");
                          dialog.ChangeFilter("Manufacturer", "Corvel");
                          // Six matches in each of nine runs make 54, and both numbers in the text
                          // are that same 54.
                          EXPECT_EQ(dialog.GetCountText(), Utf8(LoadResString(IDS_DATABASE_SHOWN_COUNT, {"54", "54"})));
                          dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                          dialog.OnAdditives();
                          additives = dialog.GetChosenAdditives();
                          Shoot(dialog, "catalog-database-dialog-large.png");
                          Press(dialog, wxID_CANCEL);
                      },
                      [&](wxDialog& shown) {
                          auto& dialog = dynamic_cast<CVoAdditivesDlg&>(shown);
                          ASSERT_GT(dialog.GetList()->GetItemCount(), 0);
                          dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                          // Adding the selected row twice gives two entries: the chosen list keeps
                          // duplicates.
                          dialog.AddSelected();
                          dialog.AddSelected();
                          EXPECT_EQ(dialog.GetChosen().size(), 2u);
                          Shoot(dialog, "catalog-additives-dialog.png");
                          Press(dialog, wxID_OK);
                      }});
    EXPECT_EQ(OpenPartsDatabase(project, {query}), -1);
    EXPECT_EQ(user.Opened(), 2u);
    EXPECT_EQ(additives.size(), 2u) << "the additives were chosen";
    EXPECT_EQ(project.m_mapAssemblies.size(), registered);
}

// Filter names start as Description and Manufacturer. OK with Manufacturer off and RatedCurrent on
// leaves Description and RatedCurrent; switching Description off and pressing Cancel must leave
// that pair as it is.
TEST_F(CatalogDialogsWindowTest, TheFilterChooserSetsTheFilterRowsAndCancelKeepsThem)
{
    LoadBundled();
    FilterPropertyNames = {"Description", "Manufacturer"};
    // Rebuilds the rows from the dialog's current query, so the keys show what the dialog would
    // list at this moment.
    const auto rowKeys = [](CVoDatabaseDlg& dialog) {
        std::vector<std::string> keys;
        for (const FilterRow& row : BuildFilterRows(dialog.GetQuery()))
            keys.push_back(row.strKey);
        return keys;
    };
    // Plays the user in the filter chooser: sets the rows named in values, leaves the others as
    // they are, and closes with the given button. The rows sit one level down, as sub-items of the
    // groups.
    const auto toggle = [](wxDialog& shown, std::map<std::string, bool> values, int button) {
        auto& dialog = dynamic_cast<CVoPropertiesDlg&>(shown);
        CVoPropertyList& list = dialog.GetList();
        for (std::size_t i = 0; i < list.GetPropertyCount(); ++i)
            for (std::size_t j = 0; j < list.GetProperty(i)->GetSubItemsCount(); ++j) {
                CVoBaseProp* row = list.GetProperty(i)->GetSubItem(j);
                // The count check comes first because operator[] would insert false for a key not
                // in the map and so switch off a filter the test never named.
                if (values.count(row->GetKey()))
                    row->SetValue(values[row->GetKey()]);
            }
        Press(dialog, button);
    };
    std::vector<std::string> afterOk;
    std::vector<std::string> afterCancel;
    // The database dialog opens the chooser twice from its own answer, so the second and third
    // functions run nested inside the first.
    StandInUser user({[&](wxDialog& shown) {
                          auto& dialog = dynamic_cast<CVoDatabaseDlg&>(shown);
                          dialog.OnChooseFilters();
                          afterOk = rowKeys(dialog);
                          dialog.OnChooseFilters();
                          afterCancel = rowKeys(dialog);
                          Press(dialog, wxID_CANCEL);
                      },
                      [&](wxDialog& shown) {
                          toggle(shown, {{"Manufacturer", false}, {"RatedCurrent", true}}, wxID_OK);
                      },
                      [&](wxDialog& shown) {
                          toggle(shown, {{"Description", false}}, wxID_CANCEL);
                      }});
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    EXPECT_EQ(OpenPartsDatabase(project, {query}), -1);
    EXPECT_EQ(user.Opened(), 3u);
    EXPECT_EQ(afterOk, (std::vector<std::string>{"Description", "RatedCurrent"}));
    EXPECT_EQ(afterCancel, afterOk);
    // The database dialog itself was cancelled, yet the choice confirmed in the chooser stays in
    // the shared filter names.
    EXPECT_EQ(FilterPropertyNames, (std::set<std::string>{"Description", "RatedCurrent"}));
}

// Builds a stored window place: four 32-bit edges, lowest byte first, 16 bytes in all. An edge of
// 900 (0x384) becomes 84 03 00 00. The cast to unsigned keeps the shift well defined for a
// negative edge.
std::vector<std::uint8_t> RectRecord(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    std::vector<std::uint8_t> bytes;
    for (const std::int32_t edge : {left, top, right, bottom})
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(edge) >> (8 * b)));
    return bytes;
}

// Only a complete record with a positive size that lies on a display may move the dialog. Each bad
// record breaks one of these conditions.
TEST_F(CatalogDialogsWindowTest, AStoredPlaceWithoutAreaOrOffEveryDisplayLeavesTheDialogWhereItWas)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool bUsed;
    };
    // The record off every display describes a sound 800 by 600 window, so its position alone
    // rules it out. The one cut short has 3 bytes instead of 16.
    const Case cases[] = {{"used", RectRecord(100, 80, 900, 700), true},
                          {"no width", RectRecord(100, 80, 100, 700), false},
                          {"negative height", RectRecord(100, 700, 900, 80), false},
                          {"off every display", RectRecord(50000, 50000, 50800, 50600), false},
                          {"cut short", {1, 2, 3}, false}};
    for (const Case& c : cases) {
        GetSettingsStore().WriteBinary(CVoDatabaseDlg::kPlacementSection, CVoDatabaseDlg::kRectValue, c.bytes);
        // The dialog is only constructed, not shown, so the stored place must already have been
        // applied by the constructor.
        CVoDatabaseDlg dialog(nullptr, project, {});
        const wxRect rect = dialog.GetRect();
        // The record holds edges while wxRect takes a size: 900 - 100 gives the width 800 and 700
        // - 80 the height 620. For the bad records the comparison must be false.
        EXPECT_EQ(rect == wxRect(100, 80, 800, 620), c.bUsed) << c.name;
        EXPECT_GT(rect.width, 0) << c.name;
        EXPECT_GT(rect.height, 0) << c.name;
    }
    // Removes the last bad record, so that it is not left in the settings for dialogs opened
    // later.
    GetSettingsStore().DeleteValue(CVoDatabaseDlg::kPlacementSection, CVoDatabaseDlg::kRectValue);
}

// Confirm is called directly on a dialog that is not shown yet. It must refuse a blank part number
// and one already in the catalog, with one prompt each time, and accept a new one without a
// prompt.
TEST_F(CatalogDialogsWindowTest, PropertiesDialogInCheckingModeRefusesAnEmptyOrCatalogPartnumber)
{
    LoadBundled();
    const std::string existing = PartsCatalogMap.begin()->first;
    RecordingPrompt prompts;
    CVoPropertiesDlg dialog(nullptr);
    dialog.SetCheckNewPartnumber(true);
    // The property list takes ownership of the group and the group of its rows. The returned
    // pointers only refer to them, and row is used to change the value between cases.
    CVoBaseProp* group = dialog.GetList().AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_GENERAL)));
    CVoBaseProp* row =
        group->AddSubItem(std::make_unique<CVoStringProp>(LoadResString(IDS_PROP_PARTNUMBER), "", 0, "Partnumber"));
    group->AddSubItem(
        std::make_unique<CVoStringProp>(LoadResString(IDS_PROP_DESCRIPTION), "Mio interruttore", 0, "Description"));
    dialog.ShowRows();
    struct Case {
        std::string value;
        bool bAccepted;
        std::string stored;
    };
    // An empty stored value means that the result is not checked. The last case takes an existing
    // number in lower case, which counts as new because the comparison respects case; if the
    // number has no capitals, an x is added to make it differ.
    const Case cases[] = {{"", false, ""},
                          {"   ", false, ""},
                          {existing, false, existing},
                          {" " + existing + " ", false, existing},
                          {"  MIO-1 ", true, "MIO-1"},
                          {MakeLower(existing) == existing ? existing + "x" : MakeLower(existing), true, ""}};
    for (const Case& c : cases) {
        row->SetValue(c.value);
        dialog.ShowRows();
        PumpEvents();
        // The prompts add up over all cases, so each case compares with the count just before its
        // own Confirm.
        const std::size_t before = prompts.Count();
        EXPECT_EQ(dialog.Confirm(), c.bAccepted) << c.value;
        EXPECT_EQ(prompts.Count(), before + (c.bAccepted ? 0 : 1)) << c.value;
        // The result is trimmed even when the number is refused: an existing number with a blank
        // on each side is stored without them.
        if (!c.stored.empty()) {
            EXPECT_EQ(dialog.GetResult().at("Partnumber"), c.stored);
        }
        EXPECT_EQ(dialog.GetResult().at("Description"), "Mio interruttore");
    }
    // The first prompt belongs to the first case, the empty part number.
    EXPECT_EQ(prompts.Texts()[0], LoadResString(IDS_ERR_CODE_EXISTS));
    dialog.Show();
    Shoot(dialog, "catalog-properties-dialog.png");
}

// The list shows only favourites found in the catalog. The first opening chooses a part, the
// second is cancelled, and neither changes the stored favourites.
TEST_F(CatalogDialogsWindowTest, FavouritesListTheScopesPartsAndOkRegistersTheChosenOne)
{
    const std::vector<CVoEquipment*> rows = BundledPanelDevices();
    ASSERT_GT(rows.size(), 4u);
    FavoritePartnumbers.clear();
    for (int i = 0; i < 4; ++i)
        FavoritePartnumbers.push_back(rows[i]->GetPartnumber());
    // A number the catalog does not know: five favourites are stored but four rows are listed, and
    // the unknown one still counts among the five at the end.
    FavoritePartnumbers.push_back("NON-IN-CATALOGO");
    std::string chosen;
    StandInUser user({[&](wxDialog& shown) {
                          auto& dialog = dynamic_cast<CVoFavoriteDlg&>(shown);
                          EXPECT_EQ(dialog.GetList()->GetItemCount(), 4);
                          dialog.GetList()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                          chosen = dialog.GetList()->GetSelectedRow()->strPartnumber;
                          Shoot(dialog, "catalog-favourites-dialog.png");
                          Press(dialog, wxID_OK);
                      },
                      [&](wxDialog& shown) { shown.EndModal(wxID_CANCEL); }});
    const int id = OpenFavorites(project, DEVCLASS_PANEL_DEVICE);
    ASSERT_GE(id, 0);
    EXPECT_EQ(project.m_mapAssemblies.at(static_cast<std::uint16_t>(id))->GetMainPartnumber(), chosen);
    EXPECT_EQ(OpenFavorites(project, DEVCLASS_PANEL_DEVICE), -1) << "cancelled";
    EXPECT_EQ(FavoritePartnumbers.size(), 5u);
}

// Covers the three ways to close the dialog: OK with a row selected returns that row's assembly,
// while OK without a selection and Cancel with one both return -1.
TEST_F(CatalogDialogsWindowTest, ReplaceDeviceListsTheGivenAssembliesInTheirOrderAndReturnsTheChosenOne)
{
    const std::vector<CVoEquipment*> rows = BundledPanelDevices();
    ASSERT_GT(rows.size(), 3u);
    // Registers the later catalog row first, so a list sorted like the catalog would put the two
    // the other way round and the check on row 0 would fail.
    const int first = CreateAssemblyFromCatalog(rows[3]->GetPartnumber(), {}, project);
    const int second = CreateAssemblyFromCatalog(rows[0]->GetPartnumber(), {}, project);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    StandInUser user({[&](wxDialog& shown) {
                          auto& dialog = dynamic_cast<CVoReplaceDeviceDlg&>(shown);
                          EXPECT_EQ(dialog.GetTitle(), GetResString(IDS_SET_STANDARD_MATERIAL_TITLE));
                          ASSERT_EQ(dialog.GetList()->GetItemCount(), 2);
                          EXPECT_EQ(dialog.GetList()->GetRows()[0].nAssemblyID, first);
                          dialog.GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                          Shoot(dialog, "catalog-replace-device-dialog.png");
                          Press(dialog, wxID_OK);
                      },
                      [&](wxDialog& shown) {
                          auto& dialog = dynamic_cast<CVoReplaceDeviceDlg&>(shown);
                          EXPECT_EQ(dialog.GetTitle(), GetResString(IDS_REPLACE_DEVICE_DLG_TITLE));
                          Press(dialog, wxID_OK);  // nothing selected
                      },
                      [&](wxDialog& shown) {
                          auto& dialog = dynamic_cast<CVoReplaceDeviceDlg&>(shown);
                          dialog.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                          dialog.EndModal(wxID_CANCEL);
                      }});
    // The last argument decides the title: true gives the one for standard material, false the one
    // for replacing a device.
    EXPECT_EQ(ChooseReplacement(project, {first, second}, true), second);
    EXPECT_EQ(ChooseReplacement(project, {first, second}, false), -1);
    EXPECT_EQ(ChooseReplacement(project, {first, second}, false), -1);
}

// Each kind of part the dialog lists has its own picture beside the filters, drawn at its full size.
TEST_F(CatalogDialogsWindowTest, TheDatabaseDialogShowsThePictureOfTheKindOfPartItLists)
{
    LoadBundled();
    const std::pair<int, const char*> scopes[] = {{DEVCLASS_PANEL_DEVICE, "catalog-database-modular-devices.png"},
                                                  {DEVCLASS_CABINET_PART, "catalog-database-cabinets.png"},
                                                  {DEVCLASS_INSTALLATION_DEVICE, "catalog-database-installation.png"}};
    std::vector<wxImage> pictures;
    for (const auto& [scope, name] : scopes) {
        SCOPED_TRACE(name);
        PartsDatabaseQuery query;
        query.scope = scope;
        StandInUser user({[&](wxDialog& shown) {
            auto& dialog = dynamic_cast<CVoDatabaseDlg&>(shown);
            ASSERT_NE(dialog.GetPicture(), nullptr);
            EXPECT_TRUE(dialog.GetPicture()->IsShown());
            const wxBitmap bitmap = dialog.GetPicture()->GetBitmap();
            ASSERT_TRUE(bitmap.IsOk());
            EXPECT_EQ(bitmap.GetSize(), wxSize(200, 200));
            // The picture stands right of the filter grid, inside the dialog.
            EXPECT_GE(dialog.GetPicture()->GetScreenRect().GetLeft(),
                      dialog.GetFilterGrid()->GetScreenRect().GetRight());
            // Measured from the dialog's client area, which the server places: a window manager tells
            // the toolkit where it put the dialog's frame only a while after the show.
            const wxRect picture = dialog.GetPicture()->GetScreenRect();
            EXPECT_TRUE(wxRect(dialog.GetClientSize())
                            .Contains(wxRect(dialog.ScreenToClient(picture.GetPosition()), picture.GetSize())));
            // Kept as an image of its own, so it can be compared after the dialog and its picture
            // control are gone.
            pictures.push_back(bitmap.ConvertToImage());
            EXPECT_GT(DistinctColours(pictures.back()), 16u) << "a drawing, not a blank";
            Shoot(dialog, name);
            Press(dialog, wxID_CANCEL);
        }});
        EXPECT_EQ(OpenPartsDatabase(project, {query}), -1);
        EXPECT_EQ(user.Opened(), 1u);
    }
    // The assertions inside the dialog function do not end the test, so a scope without a picture
    // would show up only here, as a missing entry.
    ASSERT_EQ(pictures.size(), 3u);
    // Compares the pairs 0-1, 0-2 and 1-2. A wxImage holds three bytes per pixel, so 200 by 200
    // pixels make 120000 bytes, which relies on the size checked above.
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(std::memcmp(pictures[a].GetData(), pictures[b].GetData(), 200 * 200 * 3), 0) << a << " " << b;
}

// The additives of a bundled breaker: the user narrows the list to the releases, picks one, and
// the breaker's assembly comes back with it.
TEST_F(CatalogDialogsWindowTest, ABundledBreakerGetsAReleaseChosenByItsGroup)
{
    LoadBundled();
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.bChangeMode = true;
    query.strPresetPartnumber = "CV-M1PC16";
    SetFilter(query, "Manufacturer", "Corvel");
    StandInUser user(
        {[&](wxDialog& shown) {
             auto& dialog = dynamic_cast<CVoDatabaseDlg&>(shown);
             const CatalogListRow* row = dialog.GetList()->GetSelectedRow();
             ASSERT_NE(row, nullptr);
             ASSERT_EQ(row->strPartnumber, "CV-M1PC16");
             dialog.OnAdditives();
             // OnAdditives has returned by now, so the second function has already run and its
             // choice has arrived in this dialog.
             EXPECT_EQ(dialog.GetChosenAdditives(), CStringArray{"CV-SG415"});
             Press(dialog, wxID_OK);
         },
         [&](wxDialog& shown) {
             auto& dialog = dynamic_cast<CVoAdditivesDlg&>(shown);
             wxChoice* groups = dialog.GetGroupChoice();
             ASSERT_TRUE(groups->IsShown());
             std::set<std::string> offered;
             for (unsigned i = 0; i < groups->GetCount(); ++i)
                 offered.insert(groups->GetString(i).utf8_string());
             EXPECT_EQ(offered, (std::set<std::string>{"", "Blocchi di manovra", "Contatti ausiliari", "Sganciatori"}));
             EXPECT_EQ(dialog.GetList()->GetItemCount(), 7);
             ASSERT_TRUE(groups->SetStringSelection(Utf8(std::string("Sganciatori"))));
             // Setting the selection from code sends no event in wxWidgets. The event a user's
             // click would cause is built by hand, as the list is narrowed in response to it, from
             // seven rows to three.
             wxCommandEvent chosen(wxEVT_CHOICE, groups->GetId());
             chosen.SetEventObject(groups);
             chosen.SetInt(groups->GetSelection());
             groups->ProcessWindowEvent(chosen);
             ASSERT_EQ(dialog.GetList()->GetItemCount(), 3);
             // Finds the release by its part number, so the test does not depend on the order of
             // the rows. It stays -1 when the part is not listed, and the assertion below then
             // stops before an invalid row is selected.
             int release = -1;
             for (int i = 0; i < dialog.GetList()->GetItemCount(); ++i)
                 if (dialog.GetList()->GetRows()[i].strPartnumber == "CV-SG415")
                     release = i;
             ASSERT_GE(release, 0);
             dialog.GetList()->SetItemState(release, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             dialog.AddSelected();
             Shoot(dialog, "catalog-additives-bundled-breaker.png");
             Press(dialog, wxID_OK);
         }});
    const int id = OpenPartsDatabase(project, {query});
    ASSERT_EQ(user.Opened(), 2u);
    ASSERT_GE(id, 0);
    // The breaker comes first as the main part, followed by the release chosen for it.
    EXPECT_EQ(project.m_mapAssemblies.at(static_cast<std::uint16_t>(id))->GetPartnumbers(),
              (CStringArray{"CV-M1PC16", "CV-SG415"}));
}

}  // namespace
