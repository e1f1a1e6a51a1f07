#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "platform/Types.h"
#include "support/PeakMemory.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"

namespace fs = std::filesystem;

namespace {

// What building both kinds of frame from a title-block template may take for each byte of it.
constexpr std::int64_t kTemplateBytesPerByte = 20;

class TitleBlockMemoryAsanTest : public testing::Test {
protected:
    // The peak of building the circuit and the plain frame from the template's text, with no
    // frame cached before; the frames go again afterwards.
    std::int64_t BuildPeak(const std::string& text)
    {
        std::ofstream(m_folder / "Symbols" / "TitleBlocks" / "big.xml", std::ios::binary | std::ios::trunc) << text;
        ClearTitleBlockTemplates();
        std::int64_t peak = 0;
        {
            PeakMemory memory;
            EXPECT_NE(BuildTitleBlock(TITLEBLOCK_CIRCUIT, "big", 1.0F, 4), nullptr);
            EXPECT_NE(BuildTitleBlock(TITLEBLOCK_PLAIN, "big", 0.5F, 0), nullptr);
            peak = memory.Peak();
        }
        ClearTitleBlockTemplates();
        return peak;
    }

    static fs::path Folder()
    {
        const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "titleblock-asan";
        fs::create_directories(folder / "Symbols" / "TitleBlocks");
        return folder;
    }

    const fs::path m_folder = Folder();
    PropertyMap m_properties;
    ScopedOverride<std::string> m_applicationFolder{ApplicationFolder, m_folder.string()};
    ScopedOverride<PropertyMap*> m_projectProperties{ProjectPropertyMap, &m_properties};
    RecordingPrompt m_prompts;
};

// A template of many texts that show nothing costs the frames no more than a few times its
// bytes above an empty one, at a tenth of the size as at the whole.
TEST_F(TitleBlockMemoryAsanTest, ATemplateOfEmptyTextsStaysInProportionToItsBytes)
{
    const std::string empty = "<DataCollection></DataCollection>";
    const std::int64_t emptyPeak = BuildPeak(empty);
    for (const int texts : {20000, 200000}) {
        SCOPED_TRACE(texts);
        std::string text = "<DataCollection>";
        for (int i = 0; i < texts; ++i)
            text += "<Text/>";
        text += "</DataCollection>";
        const std::int64_t added = BuildPeak(text) - emptyPeak;
        const auto bytes = static_cast<std::int64_t>(text.size() - empty.size());
        EXPECT_LE(added, kTemplateBytesPerByte * bytes) << added / bytes << " bytes per byte";
    }
}

}  // namespace
