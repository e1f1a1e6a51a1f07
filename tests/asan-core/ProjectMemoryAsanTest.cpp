#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/PeakMemory.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kBreakerAssembly = 11;
// What opening a panel of page breaks may take for each byte of its file.
constexpr std::int64_t kPageBreakBytesPerByte = 20;
// What it may take when the title block's long texts show each page's number.
constexpr std::int64_t kNumberedTextBytesPerByte = 50;

// Memory an open takes, measured against the bytes of the file.
class ProjectMemoryAsanTest : public ProjectFixture {
protected:
    ProjectMemoryAsanTest() { Kind(kBreakerAssembly, DEVTYPE_CIRCUIT_BREAKER, {{"Description", "Breaker"}}); }

    // The peak memory of opening the bytes into the project.
    std::int64_t OpenPeak(const Bytes& bytes)
    {
        // The panels and pages of the project in memory go first: the memory they give back
        // would be counted against what the open takes.
        project.m_arrPanels.clear();
        std::string error;
        PeakMemory memory;
        Archive ar{std::span<const std::uint8_t>(bytes)};
        EXPECT_TRUE(project.LoadFrom(ar, error)) << error;
        return memory.Peak();
    }

    // The file with every property the title block shows that many characters long, and ending
    // in the text given.
    Bytes StoreWithProperties(std::size_t nLength, const std::string& strEnd = "")
    {
        for (const char* key : {"ProjectName", "CustomerName", "DesignerContact", "ProjectNumber", "Date", "Revision"})
            project.SetProperty(key, std::string(nLength, 'x') + strEnd);
        return StoreRecord(project);
    }

    // A panel of breakers, each breaking the page, so that each draws a circuit page of its own.
    void AddPageBreakingPanel(int nBreakers)
    {
        auto panel = std::make_unique<CVoPanel>();
        panel->SetProperty("PanelName", "Main");
        for (int i = 0; i < nBreakers; ++i) {
            const CVoNode* node = panel->AddComponent(kBreakerAssembly, TREE_CIRCUIT);
            panel->GetComponent(node->GetID())->SetPageBreak(true);
        }
        project.m_arrPanels.push_back(std::move(panel));
    }

    RecordingPrompt m_prompts;
};

// Every title block shows the project's properties; the pages must not each hold a copy of
// each of them. What long properties add to the open of many pages stays in proportion to what
// they add to the file.
TEST_F(ProjectMemoryAsanTest, LongPropertiesCostManyPagesNoMoreThanTheirBytes)
{
    AddPageBreakingPanel(2000);
    const Bytes plain = StoreWithProperties(10);
    const Bytes rich = StoreWithProperties(40000);
    const std::int64_t plainPeak = OpenPeak(plain);
    ASSERT_GE(project.m_arrPanels.at(0)->GetCircuitPages().size(), 2000u);
    const std::int64_t richPeak = OpenPeak(rich);
    ASSERT_GE(project.m_arrPanels.at(0)->GetCircuitPages().size(), 2000u);
    const auto added = static_cast<std::int64_t>(rich.size() - plain.size());
    EXPECT_LE(richPeak - plainPeak, 20 * added) << (richPeak - plainPeak) / added << " bytes per byte";
}

// A few pages with very long properties stay within 20 bytes for each byte of the file.
TEST_F(ProjectMemoryAsanTest, FewPagesWithVeryLongPropertiesStayInProportionToTheFile)
{
    AddPageBreakingPanel(50);
    const Bytes bytes = StoreWithProperties(400000);
    const std::int64_t peak = OpenPeak(bytes);
    ASSERT_GE(project.m_arrPanels.at(0)->GetCircuitPages().size(), 50u);
    const auto size = static_cast<std::int64_t>(bytes.size());
    EXPECT_LE(peak, 20 * size) << peak / size << " bytes per byte";
}

// The circuit pages of a panel of page breaks share one title block and one map of page
// properties: the frame around each page's number is held once, as a few groups, not as a list
// of the frame's primitives on every page.
TEST_F(ProjectMemoryAsanTest, PageBreaksShareTheirPagesTitleBlock)
{
    AddPageBreakingPanel(2000);
    const Bytes bytes = StoreWithProperties(10);
    const std::int64_t peak = OpenPeak(bytes);
    const auto& pages = project.m_arrPanels.at(0)->GetCircuitPages();
    ASSERT_GE(pages.size(), 2000u);
    const CVoDataCollection* first = pages.front()->GetObjects().front().get();
    const CVoDataCollection* second = pages[1]->GetObjects().front().get();
    const CVoDataCollection* last = pages.back()->GetObjects().front().get();
    ASSERT_EQ(first->GetDataID(), DATAID_TITLE_BLOCK);
    ASSERT_EQ(last->GetDataID(), DATAID_TITLE_BLOCK);
    EXPECT_EQ(*first->Members().begin(), *last->Members().begin());
    EXPECT_EQ(last->GetCount(), 3u);
    EXPECT_EQ(second->GetData().front().get(), last->GetData().front().get());
    // Sharing their properties, the pages still read their own numbers.
    const std::string count = std::to_string(pages.size());
    EXPECT_EQ(pages.front()->GetProperty("PageID"), "1");
    EXPECT_EQ(pages.back()->GetProperty("PageID"), count);
    EXPECT_EQ(pages.back()->GetProperty("NumberOfPagesID"), count);
    const auto size = static_cast<std::int64_t>(bytes.size());
    EXPECT_LE(peak, kPageBreakBytesPerByte * size) << peak / size << " bytes per byte";
}

// Long properties that show the page's number differ on every page: the pages read them when
// drawn instead of each holding its own copy from the open, and each still shows its own number.
TEST_F(ProjectMemoryAsanTest, LongPropertiesShowingThePageNumberStayInProportionToTheFile)
{
    AddPageBreakingPanel(1000);
    const Bytes bytes = StoreWithProperties(8000, " [PageID]");
    const std::int64_t peak = OpenPeak(bytes);
    const auto& pages = project.m_arrPanels.at(0)->GetCircuitPages();
    ASSERT_GE(pages.size(), 1000u);
    const auto size = static_cast<std::int64_t>(bytes.size());
    EXPECT_LE(peak, kNumberedTextBytesPerByte * size) << peak / size << " bytes per byte";
    for (const std::size_t index : {std::size_t{0}, std::size_t{1}, pages.size() - 1}) {
        std::vector<std::string> shown;
        for (const CVoData* member : pages[index]->GetObjects().front()->Members()) {
            if (const auto* text = dynamic_cast<const CVoDataText*>(member);
                text && text->GetFormula() == "[ProjectName]")
                shown.push_back(text->GetValue());
        }
        ASSERT_FALSE(shown.empty()) << index;
        for (const std::string& value : shown)
            EXPECT_EQ(value, std::string(8000, 'x') + " " + std::to_string(index + 1)) << index;
    }
}

}  // namespace
