#include <gtest/gtest.h>

#include <string>

#include "model/Panel.h"
#include "model/Project.h"
#include "output/CalculationImport.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"

namespace {

class CalculationImportAsanTest : public ProjectFixture {
protected:
    CalculationImportAsanTest() { project.AddInstallationPage(); }

    static std::string Nested(int depth)
    {
        std::string text = "<Project><Equipment>";
        for (int i = 0; i < depth; ++i)
            text += "<Node><Properties PartSet_Code='C" + std::to_string(i % 7) + "' BaseTagSymbol='Switch'/>";
        for (int i = 0; i < depth; ++i)
            text += "</Node>";
        return text + "</Equipment></Project>";
    }

    RecordingPrompt prompts;
};

// Nesting without end is refused while it is read, before anything would walk it recursively.
TEST_F(CalculationImportAsanTest, NestingWithoutEndIsRefusedWithoutExhaustingTheStack)
{
    CVoAstrelCalculationParser parser;
    EXPECT_FALSE(parser.LoadText(Nested(200000), "deep.xml"));
    EXPECT_FALSE(parser.Import(project));
    EXPECT_TRUE(project.m_arrPanels.empty());
    EXPECT_EQ(prompts.Count(), 1u);
}

// Nesting up to the limit is imported and its panel rebuilt.
TEST_F(CalculationImportAsanTest, TheDeepestNestingTakenIsImportedAndRebuilt)
{
    CVoAstrelCalculationParser parser;
    ASSERT_TRUE(parser.LoadText(Nested(CVoAstrelCalculationParser::kMaxNesting), "deep.xml"));
    ASSERT_TRUE(parser.Import(project));
    const CVoPanel& panel = *project.GetActivePanel();
    EXPECT_EQ(panel.GetComponents().size(), static_cast<std::size_t>(CVoAstrelCalculationParser::kMaxNesting));
    project.RebuildPages(TREE_PROJECT);
    std::size_t depth = 0;
    for (const CVoNode* node = panel.GetTreeRoot(TREE_CIRCUIT); node->GetChildCount() > 0; node = node->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, static_cast<std::size_t>(CVoAstrelCalculationParser::kMaxNesting));
}

// Many equipments side by side, sharing codes: one component each, one assembly per code.
TEST_F(CalculationImportAsanTest, AWideFileGivesOneComponentPerEquipment)
{
    std::string text = "<Project><Equipment>";
    for (int i = 0; i < 2000; ++i)
        text += "<Node><Properties PartSet_Code='W" + std::to_string(i % 50) +
                "' BaseTagSymbol='CircuitBreaker' UltimateBreakingCapacity='" + std::to_string(i) + "kA'/></Node>";
    text += "</Equipment></Project>";
    CVoAstrelCalculationParser parser;
    ASSERT_TRUE(parser.LoadText(text, "wide.xml"));
    ASSERT_TRUE(parser.Import(project));
    EXPECT_EQ(project.GetActivePanel()->GetComponents().size(), 2000u);
    EXPECT_EQ(parser.GetCreatedCodes().size(), 50u);
    EXPECT_TRUE(prompts.Empty());
}

// Hostile values: huge, negative and malformed numbers and labels end in no fault.
TEST_F(CalculationImportAsanTest, HostileValuesAreReadWithoutFault)
{
    CVoAstrelCalculationParser parser;
    ASSERT_TRUE(parser.LoadText(
        "<P><Equipment><Node><Properties PartSet_Code='H' PoleNumber='-9' ProtectedPoleNumber='99999999999' "
        "UltimateBreakingCapacity='1e308kA' EarthLeakageProtectionSensitivity='-1e400' TripUnitRating='&amp;' "
        "EarthLeakageProtection='x' Device_FunctionalLabel=''/></Node><Node><Properties "
        "UltimateBreakingCapacity='kA' EarthLeakageProtectionSensitivity='.'/></Node></Equipment></P>",
        "hostile.xml"));
    ASSERT_TRUE(parser.Import(project));
    // A capacity beyond any breaker's is not taken: the record is left without one.
    EXPECT_EQ(project.m_mapPartRecords.at("H")->GetProperty("BreakingCapacity"), "");
    project.RebuildPages(TREE_PROJECT);
}

}  // namespace
