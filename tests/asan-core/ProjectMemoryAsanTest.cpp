#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DataText.h"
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

// Memory an open takes, measured against the bytes of the file.
class ProjectMemoryAsanTest : public ProjectFixture {
protected:
    ProjectMemoryAsanTest() { Kind(kBreakerAssembly, DEVTYPE_CIRCUIT_BREAKER, {{"Description", "Breaker"}}); }

    // The peak memory of opening the bytes into the project, per byte of them.
    double OpenPerByte(const Bytes& bytes)
    {
        // The pages of the project in memory go first: the memory they give back would be
        // counted against what the open takes.
        project.Reset();
        std::string error;
        std::int64_t peak = 0;
        {
            PeakMemory memory;
            Archive ar{std::span<const std::uint8_t>(bytes)};
            EXPECT_TRUE(project.LoadFrom(ar, error)) << error;
            peak = memory.Peak();
        }
        return static_cast<double>(peak) / static_cast<double>(bytes.size());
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

struct HostileCase {
    const char* name;
    int breakers;
    std::size_t propertyLength;
};

const HostileCase kHostileCases[] = {
    {"ManyPagesShortProperties", 4000, 10},
    {"ManyPagesLongProperties", 4000, 40000},
    {"FewPagesLongProperties", 50, 400000},
};

class HostileProjectMemoryTest : public ProjectMemoryAsanTest, public ::testing::WithParamInterface<HostileCase> {};

// Every title block shows the project's properties; the pages that show them must not each
// hold a copy of every one.
TEST_P(HostileProjectMemoryTest, PagesWithLongPropertiesStayInProportionToTheFile)
{
    const HostileCase& hostile = GetParam();
    for (const char* key : {"ProjectName", "CustomerName", "DesignerContact", "ProjectNumber", "Date", "Revision"})
        project.SetProperty(key, std::string(hostile.propertyLength, 'x'));
    AddPageBreakingPanel(hostile.breakers);
    const Bytes bytes = StoreRecord(project);
    const double perByte = OpenPerByte(bytes);
    ASSERT_EQ(project.m_arrPanels.size(), 1u);
    EXPECT_GE(project.m_arrPanels[0]->GetCircuitPages().size(), static_cast<std::size_t>(hostile.breakers));
    EXPECT_LE(perByte, 20.0) << bytes.size() << " bytes";
    std::printf("%s: %zu bytes, %.1f bytes per byte\n", hostile.name, bytes.size(), perByte);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileProjectMemoryTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
