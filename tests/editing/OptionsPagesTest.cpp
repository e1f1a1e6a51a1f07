#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"
#include "model/Project.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "resources/StringTable.h"
#include "support/ProjectFixture.h"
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
            rows.push_back(group->GetName());
            for (std::size_t j = 0; j < group->GetSubItemsCount(); ++j) {
                const CVoBaseProp* row = group->GetSubItem(j);
                rows.push_back(group->GetName() + "/" + row->GetKey() + "=" + row->GetValueText());
            }
        }
        return rows;
    }
    static const CVoBaseProp* FindRow(const CVoPropertyList& list, const std::string& strKey)
    {
        for (std::size_t i = 0; i < list.GetPropertyCount(); ++i)
            for (std::size_t j = 0; j < list.GetProperty(i)->GetSubItemsCount(); ++j)
                if (list.GetProperty(i)->GetSubItem(j)->GetKey() == strKey)
                    return list.GetProperty(i)->GetSubItem(j);
        return nullptr;
    }
    std::string On() const { return LoadResString(IDS_ACTIVE); }
    std::string Off() const { return LoadResString(IDS_INACTIVE); }
};

TEST_F(OptionsPagesTest, AProjectWithoutPrintSettingsPrintsEverything)
{
    CVoPropertyList list;
    project.FillPrintManagerPage(list);
    const std::vector<std::string> rows = Rows(list);
    ASSERT_EQ(list.GetPropertyCount(), 3u);
    EXPECT_EQ(rows.front(), "Progetto");
    std::size_t switches = 0;
    for (const std::string& row : rows)
        if (row.find('=') != std::string::npos) {
            EXPECT_TRUE(row.ends_with("=-1")) << row;
            ++switches;
        }
    EXPECT_EQ(switches, 14u) << "the Italian build has no power-loss documents";
    EXPECT_EQ(FindRow(list, "PrintPanelCabinetDrawingsDoors")->GetDataWord(), OBJECT_PROJECT);

    project.ApplySettingsProperty("PrintPanelCabinetDrawingsDoors", Off());
    EXPECT_EQ(project.GetProperty("PrintPanelCabinetDrawingsDoors"), "Disattivo");
    project.SetProperty("PrintProjectFrontPage", "disattivo");
    project.FillPrintManagerPage(list);
    EXPECT_EQ(FindRow(list, "PrintPanelCabinetDrawingsDoors")->GetValueText(), "0");
    EXPECT_EQ(FindRow(list, "PrintProjectFrontPage")->GetValueText(), "0") << "compared ignoring case";
}

TEST_F(OptionsPagesTest, TheGeneralPageShowsItsGroupsInOrderAndEndsEmpty)
{
    CVoPropertyList list;
    project.FillGeneralPage(list);
    ASSERT_EQ(list.GetPropertyCount(), 4u);
    EXPECT_EQ(list.GetProperty(0)->GetName(), "Progetto");
    EXPECT_EQ(list.GetProperty(1)->GetName(), "Installazione");
    EXPECT_EQ(list.GetProperty(2)->GetName(), "Pannelli");
    EXPECT_EQ(list.GetProperty(3)->GetName(), "Informazioni varie");
    EXPECT_EQ(list.GetProperty(3)->GetSubItemsCount(), 0u);
    const CVoBaseProp* logo = FindRow(list, "GeneralLogoFileName");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->IsEnabled());
    EXPECT_EQ(FindRow(list, "GeneralTitleBlockScalingFactor")->GetValueText(), "1.00");
    EXPECT_EQ(FindRow(list, "GeneralSymbolScale")->GetValueText(), "1.000");
    EXPECT_EQ(FindRow(list, "GeneralTarvoMode"), nullptr) << "Danish build only";
    EXPECT_EQ(FindRow(list, "GeneralExcludeEndTerminals"), nullptr) << "German build only";

    project.SetProperty("GeneralAdditionalCableLength", "250");
    project.SetProperty("GeneralAdditionalCableLengthPercent", "7.5");
    project.FillGeneralPage(list);
    EXPECT_EQ(FindRow(list, "GeneralAdditionalCableLength")->GetValueText(), "250.00mm");
    EXPECT_EQ(FindRow(list, "GeneralAdditionalCableLengthPercent")->GetValueText(), "7.50%");
}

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
    CVoPropertyList list;
    project.FillGeneralPage(list);
    const CVoBaseProp* row = FindRow(list, setting.szKey);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetValueText(), setting.bShownOn ? "-1" : "0");
}

INSTANTIATE_TEST_SUITE_P(YesNoRows, OptionsSettingsTest,
                         ::testing::Values(StoredSetting{"GeneralIncludePageRoomCategory", false, "Off"},
                                           StoredSetting{"GeneralPrintScalingFactor", true, "On"},
                                           StoredSetting{"GeneralIncludeSymbolLabels", false, "Off"},
                                           StoredSetting{"GeneralFunctionLocationMode", true, "On"}));

struct AnnotationCase {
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
    prompts.QueueAnswer(c.answer);
    project.ApplySettingsProperty(c.szKey, c.bTurnOn ? On() : Off());
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(c.nQuestion)});
    EXPECT_EQ(project.GetProperty(c.szKey), c.szStored);
}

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
    CVoPropertyList list;
    project.FillDefaultsPage(list);
    CVoBaseProp* height = nullptr;
    for (std::size_t i = 0; i < list.GetPropertyCount() && height == nullptr; ++i)
        for (std::size_t j = 0; j < list.GetProperty(i)->GetSubItemsCount() && height == nullptr; ++j)
            if (list.GetProperty(i)->GetSubItem(j)->GetKey() == "FixationHeight")
                height = list.GetProperty(i)->GetSubItem(j);
    ASSERT_NE(height, nullptr) << "a new project's default sets have a fixation height";
    const PropertyRowTarget target = GetRowTarget(*height);
    const std::string kind = GetDefaultsListKinds()[static_cast<std::size_t>(target.index)];
    height->SetValue(std::string("1200"));
    EXPECT_TRUE(project.ApplyDefaultsPage(*height));
    EXPECT_EQ(project.m_mapDefaultSets[kind]["FixationHeight"], "1200.00mm");
}

}  // namespace
