/*
 * Fills a project's settings pages into a recording list window, changes rows the way a user
 * would, and checks what the project stores and what the next fill shows. A change travels from a
 * row's key or the row itself through the page's applier into the project's properties, and the
 * list shows it after the page is filled again. Rows are therefore looked up anew after a refill.
 * Questions to the user go to a recording prompt whose answers are queued before the change that
 * asks them. The parameterised suites reuse the lookup helpers of the first fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"
#include "model/Project.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "resources/StringTable.h"
#include "support/ProjectFixture.h"
#include "support/RecordingListWindow.h"
#include "support/RecordingPrompt.h"

namespace {

class OptionsPagesTest : public ProjectFixture {
protected:
    // The page's rows as "group/key=value" lines, yes/no values as "-1" and "0".
    static std::vector<std::string> Rows(const CVoPropertyList& list)
    {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < list.GetPropertyCount(); ++i) {
            const CVoBaseProp* group = list.GetProperty(i);
            // The group adds a line of its own without "=", so an empty group is still visible in
            // the result and a caller can tell headers from rows by looking for "=".
            rows.push_back(group->GetName());
            for (std::size_t j = 0; j < group->GetSubItemsCount(); ++j) {
                const CVoBaseProp* row = group->GetSubItem(j);
                rows.push_back(group->GetName() + "/" + row->GetKey() + "=" + row->GetValueText());
            }
        }
        return rows;
    }
    // Walks groups and rows in page order and returns the first row with the key, or nullptr when
    // the page has none. Where a key repeats, as on the Defaults page, the later rows can't be
    // reached this way. The pointer belongs to the list, so use it before the page is filled
    // again.
    static const CVoBaseProp* FindRow(const CVoPropertyList& list, const std::string& strKey)
    {
        for (std::size_t i = 0; i < list.GetPropertyCount(); ++i)
            for (std::size_t j = 0; j < list.GetProperty(i)->GetSubItemsCount(); ++j)
                if (list.GetProperty(i)->GetSubItem(j)->GetKey() == strKey)
                    return list.GetProperty(i)->GetSubItem(j);
        return nullptr;
    }
    // The appliers are given the resource texts a user would pick, not the "-1" and "0" that the
    // rows show.
    std::string On() const { return LoadResString(IDS_ACTIVE); }
    std::string Off() const { return LoadResString(IDS_INACTIVE); }
};

TEST_F(OptionsPagesTest, AProjectWithoutPrintSettingsPrintsEverything)
{
    RecordingListWindow window;
    const CVoPropertyList& list = window.list;
    project.FillPrintManagerPage(window);
    const std::vector<std::string> rows = Rows(list);
    // Fatal on purpose: an empty page would leave no front row to read on the next line.
    ASSERT_EQ(list.GetPropertyCount(), 3u);
    EXPECT_EQ(rows.front(), "Progetto");
    std::size_t switches = 0;
    // Group lines have no "=" and are skipped, so the count covers the switches alone; each must
    // end in "=-1", the text of a switch that is on.
    for (const std::string& row : rows)
        if (row.find('=') != std::string::npos) {
            EXPECT_TRUE(row.ends_with("=-1")) << row;
            ++switches;
        }
    EXPECT_EQ(switches, 14u) << "the Italian build has no power-loss documents";
    EXPECT_EQ(FindRow(list, "PrintPanelCabinetDrawingsDoors")->GetDataWord(), OBJECT_PROJECT);

    project.ApplySettingsProperty("PrintPanelCabinetDrawingsDoors", Off());
    // This page stores the localised text itself, unlike the yes/no rows of the General page,
    // which store "On" and "Off".
    EXPECT_EQ(project.GetProperty("PrintPanelCabinetDrawingsDoors"), "Disattivo");
    // Written straight into the property, past the applier, to get a lower-case spelling into the
    // project; the fill must still read it as off.
    project.SetProperty("PrintProjectFrontPage", "disattivo");
    project.FillPrintManagerPage(window);
    EXPECT_EQ(FindRow(list, "PrintPanelCabinetDrawingsDoors")->GetValueText(), "0");
    EXPECT_EQ(FindRow(list, "PrintProjectFrontPage")->GetValueText(), "0") << "compared ignoring case";
}

TEST_F(OptionsPagesTest, TheGeneralPageShowsItsGroupsInOrderAndEndsEmpty)
{
    RecordingListWindow window;
    const CVoPropertyList& list = window.list;
    project.FillGeneralPage(window);
    ASSERT_EQ(list.GetPropertyCount(), 4u);
    EXPECT_EQ(list.GetProperty(0)->GetName(), "Progetto");
    EXPECT_EQ(list.GetProperty(1)->GetName(), "Installazione");
    EXPECT_EQ(list.GetProperty(2)->GetName(), "Pannelli");
    EXPECT_EQ(list.GetProperty(3)->GetName(), "Informazioni varie");
    // The last group is shown although it has no rows, so code that walks the groups must cope
    // with a row count of zero.
    EXPECT_EQ(list.GetProperty(3)->GetSubItemsCount(), 0u);
    const CVoBaseProp* logo = FindRow(list, "GeneralLogoFileName");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->IsEnabled());
    // The two scales differ in precision: the title block factor shows two decimals, the symbol
    // scale three.
    EXPECT_EQ(FindRow(list, "GeneralTitleBlockScalingFactor")->GetValueText(), "1.00");
    EXPECT_EQ(FindRow(list, "GeneralSymbolScale")->GetValueText(), "1.000");
    EXPECT_EQ(FindRow(list, "GeneralTarvoMode"), nullptr) << "Danish build only";
    EXPECT_EQ(FindRow(list, "GeneralExcludeEndTerminals"), nullptr) << "German build only";

    // The properties hold bare numbers, and the row adds decimals and unit: "250" becomes
    // "250.00mm" and "7.5" becomes "7.50%".
    project.SetProperty("GeneralAdditionalCableLength", "250");
    project.SetProperty("GeneralAdditionalCableLengthPercent", "7.5");
    project.FillGeneralPage(window);
    EXPECT_EQ(FindRow(list, "GeneralAdditionalCableLength")->GetValueText(), "250.00mm");
    EXPECT_EQ(FindRow(list, "GeneralAdditionalCableLengthPercent")->GetValueText(), "7.50%");
}

// One yes/no row and its expected storage. bShownOn picks both the text handed to the applier and
// the value expected after the refill, "-1" or "0", while szStored is the language-independent
// text kept in the project.
struct StoredSetting {
    const char* szKey;
    bool bShownOn;
    const char* szStored;
};

class OptionsSettingsTest : public OptionsPagesTest, public ::testing::WithParamInterface<StoredSetting> {};

// A yes/no row stores "On"/"Off" and shows the stored state after the refill.
TEST_P(OptionsSettingsTest, StoresTheStateAndShowsItAgain)
{
    const StoredSetting& setting = GetParam();
    RecordingPrompt prompts;
    project.ApplySettingsProperty(setting.szKey, setting.bShownOn ? On() : Off());
    EXPECT_EQ(project.GetProperty(setting.szKey), setting.szStored);
    RecordingListWindow window;
    const CVoPropertyList& list = window.list;
    project.FillGeneralPage(window);
    const CVoBaseProp* row = FindRow(list, setting.szKey);
    // Stops here when the page lacks the row, as the next line reads through the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetValueText(), setting.bShownOn ? "-1" : "0");
}

INSTANTIATE_TEST_SUITE_P(YesNoRows, OptionsSettingsTest,
                         ::testing::Values(StoredSetting{"GeneralIncludePageRoomCategory", false, "Off"},
                                           StoredSetting{"GeneralPrintScalingFactor", true, "On"},
                                           StoredSetting{"GeneralIncludeSymbolLabels", false, "Off"},
                                           StoredSetting{"GeneralFunctionLocationMode", true, "On"}));

// One switch change that must raise a question. The two state fields are stored first, because the
// incremental state decides which question is asked; the expected text is given by its resource
// id, and szStored is what the switched key holds after the answer.
struct AnnotationCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters and digits.
    const char* szName;
    const char* szAutomatic;
    const char* szIncremental;
    const char* szKey;
    bool bTurnOn;
    int nQuestion;
    PromptAnswer answer;
    const char* szStored;
};

class OptionsAnnotationTest : public OptionsPagesTest, public ::testing::WithParamInterface<AnnotationCase> {};

TEST_P(OptionsAnnotationTest, AsksBeforeAnnotatingAndKeepsTheSettingWhenRefused)
{
    const AnnotationCase& c = GetParam();
    project.SetProperty("GeneralAutomaticAnnotation", c.szAutomatic);
    project.SetProperty("GeneralIncrementalAnnotation", c.szIncremental);
    RecordingPrompt prompts;
    // Has to be queued before the change, since the applier asks during the call.
    prompts.QueueAnswer(c.answer);
    project.ApplySettingsProperty(c.szKey, c.bTurnOn ? On() : Off());
    // Comparing the whole list proves that exactly one question was asked, not just that the right
    // one was among them.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(c.nQuestion)});
    EXPECT_EQ(project.GetProperty(c.szKey), c.szStored);
}

// With incremental on, switching automatic annotation on asks only about the unannotated; with it
// off, the question covers all. Switching incremental off while automatic is on also asks about
// all. Cancel leaves the key as it started: "Off" in the second case, "On" in the fourth.
INSTANTIATE_TEST_SUITE_P(
    Switches, OptionsAnnotationTest,
    ::testing::Values(AnnotationCase{"AutomaticOnIncremental", "Off", "On", "GeneralAutomaticAnnotation", true,
                                     IDS_ASK_ANNOTATE_UNANNOTATED, PromptAnswer::Ok, "On"},
                      AnnotationCase{"AutomaticOnRefused", "Off", "Off", "GeneralAutomaticAnnotation", true,
                                     IDS_ASK_ANNOTATE_ALL, PromptAnswer::Cancel, "Off"},
                      AnnotationCase{"IncrementalOff", "On", "On", "GeneralIncrementalAnnotation", false,
                                     IDS_ASK_ANNOTATE_ALL, PromptAnswer::Ok, "Off"},
                      AnnotationCase{"IncrementalOffRefused", "On", "On", "GeneralIncrementalAnnotation", false,
                                     IDS_ASK_ANNOTATE_ALL, PromptAnswer::Cancel, "On"}),
    [](const ::testing::TestParamInfo<AnnotationCase>& info) { return std::string(info.param.szName); });

// The counterpart of the cases above: no answer is queued, and the switch must go off without
// needing one.
TEST_F(OptionsPagesTest, TurningAnnotationOffAsksNothing)
{
    project.SetProperty("GeneralAutomaticAnnotation", "On");
    RecordingPrompt prompts;
    project.ApplySettingsProperty("GeneralAutomaticAnnotation", Off());
    EXPECT_EQ(prompts.Count(), 0u);
    EXPECT_EQ(project.GetProperty("GeneralAutomaticAnnotation"), "Off");
}

TEST_F(OptionsPagesTest, ADefaultFixationHeightIsKeptInMillimetres)
{
    RecordingListWindow window;
    CVoPropertyList& list = window.list;
    project.FillDefaultsPage(window);
    CVoBaseProp* height = nullptr;
    // Searches by hand because FindRow gives a const row and this one has to be changed. Both
    // loops test the pointer, so the first match ends the search.
    for (std::size_t i = 0; i < list.GetPropertyCount() && height == nullptr; ++i)
        for (std::size_t j = 0; j < list.GetProperty(i)->GetSubItemsCount() && height == nullptr; ++j)
            if (list.GetProperty(i)->GetSubItem(j)->GetKey() == "FixationHeight")
                height = list.GetProperty(i)->GetSubItem(j);
    ASSERT_NE(height, nullptr) << "a new project's default sets have a fixation height";
    // The key alone doesn't say which default set the row edits. The row's target holds an index
    // into the list of kinds, and that kind names the set to check below.
    const PropertyRowTarget target = GetRowTarget(*height);
    const std::string kind = GetDefaultsListKinds()[static_cast<std::size_t>(target.index)];
    height->SetValue(std::string("1200"));
    // This applier takes the new value from the row, so SetValue must come first; the settings
    // applier takes key and text instead. The bare "1200" is stored as "1200.00mm".
    EXPECT_TRUE(project.ApplyDefaultsPage(*height));
    EXPECT_EQ(project.m_mapDefaultSets[kind]["FixationHeight"], "1200.00mm");
}

// One page with its fill method and a change to one of its rows. The fill is a member pointer, so
// the same test body can run it before and after the change.
struct KeptPlaceCase {
    const char* szName;
    void (CVoProject::*fill)(IPropertyListWindow&);
    // The user's change to the row, through the page's applier.
    void (*change)(CVoProject&, CVoBaseProp&);
    // True where the row must be found by key and data word together. The test then also demands
    // that the chosen key really repeats, or the case would prove nothing.
    bool bStrict;
};

class OptionsKeptPlaceTest : public OptionsPagesTest, public ::testing::WithParamInterface<KeptPlaceCase> {};

// A change refills its page: the group the user collapsed stays collapsed and the row the user
// chose stays selected. The Defaults page finds the row by key and kind, as its keys repeat in
// every kind; the other pages by key alone, whatever data word was saved with it.
TEST_P(OptionsKeptPlaceTest, ARefillAfterAChangeKeepsTheCollapsedGroupAndTheSelectedRow)
{
    const KeptPlaceCase& c = GetParam();
    RecordingPrompt prompts;
    RecordingListWindow window;
    (project.*c.fill)(window);
    ASSERT_GE(window.list.GetPropertyCount(), 2u);
    const std::string collapsed = window.list.GetProperty(0)->GetName();
    // Only the first group is collapsed; the second is checked as well, so a refill that collapsed
    // every group would fail.
    window.list.GetProperty(0)->Expand(false);
    // The last row after the first group whose key an earlier group has too (on the Defaults
    // page, a key of a later kind), else the last row after the first group.
    std::vector<CVoBaseProp*> rows;
    for (std::size_t i = 0; i < window.list.GetPropertyCount(); ++i)
        for (std::size_t j = 0; j < window.list.GetProperty(i)->GetSubItemsCount(); ++j)
            rows.push_back(window.list.GetProperty(i)->GetSubItem(j));
    // The rows are flattened in page order, so indexes below this count lie in the collapsed group
    // and the choice has to be made from this index on.
    const std::size_t firstGroupRows = window.list.GetProperty(0)->GetSubItemsCount();
    ASSERT_GT(rows.size(), firstGroupRows);
    // True when an earlier row has the same key but another data word, which means the key appears
    // for another kind too.
    const auto repeatsEarlier = [&rows](std::size_t i) {
        return std::any_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(i), [&](const CVoBaseProp* row) {
            return row->GetKey() == rows[i]->GetKey() && row->GetDataWord() != rows[i]->GetDataWord();
        });
    };
    // Walks back from the last row and stops at the first row after the collapsed group at the
    // latest. With 3 rows in the first group and 8 in all, it tries 7 down to 3. Index 3 ends the
    // loop untested, hence the second check when the row is chosen.
    std::size_t at = rows.size() - 1;
    while (at > firstGroupRows && !repeatsEarlier(at))
        --at;
    CVoBaseProp* chosen = repeatsEarlier(at) ? rows[at] : rows.back();
    if (c.bStrict) {
        // The count includes the chosen row itself, so 1 would mean a unique key.
        ASSERT_NE(std::count_if(rows.begin(), rows.end(),
                                [&](const CVoBaseProp* row) { return row->GetKey() == chosen->GetKey(); }),
                  1)
            << "the key of the chosen row repeats";
    }
    // Key and word are copied now, because the refill builds the page anew and the row pointers
    // must not be read after it.
    const std::string key = chosen->GetKey();
    const int word = chosen->GetDataWord();
    window.strSelectedKey = key;
    // The other pages get -1, a word that is not the row's own, and must still end on the row with
    // its real word, which the last expectation checks.
    window.nSelectedDataWord = c.bStrict ? word : -1;
    const int hides = window.nHides;

    c.change(project, *chosen);
    (project.*c.fill)(window);

    // Change and refill together may hide the window once, and it has to be visible again at the
    // end.
    EXPECT_EQ(window.nHides, hides + 1);
    EXPECT_FALSE(window.bHidden);
    ASSERT_GE(window.list.GetPropertyCount(), 2u);
    EXPECT_EQ(window.list.GetProperty(0)->GetName(), collapsed);
    EXPECT_FALSE(window.list.GetProperty(0)->IsExpanded()) << "the collapsed group";
    EXPECT_TRUE(window.list.GetProperty(1)->IsExpanded());
    EXPECT_EQ(window.strSelectedKey, key);
    EXPECT_EQ(window.nSelectedDataWord, word) << "the chosen row, not only one of its key";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OptionsKeptPlaceTest,
    ::testing::Values(KeptPlaceCase{"Defaults", &CVoProject::FillDefaultsPage,
                                    [](CVoProject& project, CVoBaseProp& row) {
                                        // The new value goes into the row first, as the Defaults
                                        // applier reads it from there.
                                        row.SetValue(std::string("12"));
                                        project.ApplyDefaultsPage(row);
                                    },
                                    true},
                      KeptPlaceCase{"PrintManager", &CVoProject::FillPrintManagerPage,
                                    [](CVoProject& project, CVoBaseProp& row) {
                                        project.ApplySettingsProperty(row.GetKey(), LoadResString(IDS_INACTIVE));
                                    },
                                    false},
                      KeptPlaceCase{"General", &CVoProject::FillGeneralPage,
                                    [](CVoProject& project, CVoBaseProp& row) {
                                        project.ApplySettingsProperty(row.GetKey(), LoadResString(IDS_INACTIVE));
                                    },
                                    false}),
    [](const ::testing::TestParamInfo<KeptPlaceCase>& info) { return std::string(info.param.szName); });

}  // namespace
