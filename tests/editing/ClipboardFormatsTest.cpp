/*
 * Checks how ID arrays offered by a clipboard or drop source are read into DroppedIds. A small
 * data object offers chosen bytes under chosen format names, and the reader either fills in the
 * IDs and their format or leaves them untouched. A format that is not offered is passed over
 * silently, while a bad payload gives one message. Object IDs are accepted only with this
 * process's sender tag; assembly IDs need none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "editing/ClipboardFormats.h"
#include "platform/DataObject.h"
#include "platform/IdArrayPayload.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"

namespace {

// Offers whatever a test puts into the map. The transparent comparison lets the map be searched
// with a string_view, without building a string.
class OfferedData final : public IDataObject {
public:
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> formats;
    bool IsDataAvailable(std::string_view strFormat) const override { return formats.count(strFormat) != 0; }
    std::vector<std::uint8_t> GetData(std::string_view strFormat) const override
    {
        // A format that is not offered gives an empty vector, the same result as a format offered
        // with no bytes. Only IsDataAvailable tells the two apart.
        const auto found = formats.find(strFormat);
        return found == formats.end() ? std::vector<std::uint8_t>() : found->second;
    }
};

// Encodes IDs under a sender number of the caller's choice, which MakeClipboardPayload does not
// offer.
std::vector<std::uint8_t> FromSender(std::vector<std::uint32_t> ids, std::uint32_t nSender)
{
    return IdArrayPayload::Encode(ids, nSender);
}

TEST(ClipboardFormatsTest, OurOwnPayloadReadsBackUnderEitherFormat)
{
    RecordingPrompt prompt;
    OfferedData data;
    // 65535 is the largest ID that fits in 16 bits, so it must still be read.
    data.formats[ClipboardFormatAssemblyIds] = MakeClipboardPayload({12, 65535});
    DroppedIds ids;
    ASSERT_TRUE(ReadDroppedIds(data, ids));
    EXPECT_EQ(ids.format, DroppedIds::Format::AssemblyIds);
    EXPECT_EQ(ids.ids, (std::vector<int>{12, 65535}));

    // The object IDs are tested first when both are offered.
    data.formats[ClipboardFormatComponentIds] = MakeClipboardPayload({4});
    ASSERT_TRUE(ReadDroppedIds(data, ids));
    EXPECT_EQ(ids.format, DroppedIds::Format::ComponentIds);
    EXPECT_EQ(ids.ids, std::vector<int>{4});
    EXPECT_TRUE(prompt.Empty());
}

TEST(ClipboardFormatsTest, AFormatNotOfferedLeavesTheIdsAndSaysNothing)
{
    RecordingPrompt prompt;
    OfferedData data;
    data.formats[ClipboardFormatAssemblyIds] = MakeClipboardPayload({3});
    DroppedIds ids;
    // A value set beforehand shows that the reader did not clear the list.
    ids.ids = {99};
    EXPECT_FALSE(ReadClipboardIdArray(ClipboardFormatComponentIds, data, ids));
    EXPECT_EQ(ids.ids, std::vector<int>{99});
    EXPECT_TRUE(prompt.Empty());
}

// Bytes the reader must refuse and the message that it must show for them.
struct RefusedCase {
    const char* name;
    const char* format;
    std::vector<std::uint8_t> bytes;
    int nMessageId;
};

class RefusedPayloadTest : public testing::TestWithParam<RefusedCase> {};

// Each refusal is told once, and the IDs stay as they were.
TEST_P(RefusedPayloadTest, IsFalseWithOneMessage)
{
    const RefusedCase& c = GetParam();
    RecordingPrompt prompt;
    OfferedData data;
    data.formats[c.format] = c.bytes;
    DroppedIds ids;
    ids.ids = {7};
    EXPECT_FALSE(ReadClipboardIdArray(c.format, data, ids));
    EXPECT_EQ(ids.ids, std::vector<int>{7});
    EXPECT_EQ(ids.format, DroppedIds::Format::None);
    ASSERT_EQ(prompt.Count(), 1u);
    EXPECT_EQ(prompt.Texts().front(), LoadResString(c.nMessageId));
}

std::vector<std::uint8_t> Truncated()
{
    std::vector<std::uint8_t> bytes = MakeClipboardPayload({1, 2, 3});
    // With a two-byte count and four-byte IDs, seven bytes hold the count 3, the first ID and one
    // byte of the second, so the count promises more than is there.
    bytes.resize(7);
    return bytes;
}

// 0x10002 would become the plausible ID 2 if it were cut to 16 bits, so it has to be refused.
// Adding one to the current sender gives a tag that cannot be this process's.
INSTANTIATE_TEST_SUITE_P(
    Payloads, RefusedPayloadTest,
    testing::Values(RefusedCase{"Truncated", ClipboardFormatAssemblyIds, Truncated(), IDS_ERR_CLIPBOARD_PAYLOAD},
                    RefusedCase{"Empty", ClipboardFormatComponentIds, {}, IDS_ERR_CLIPBOARD_PAYLOAD},
                    RefusedCase{"IdAbove16Bits", ClipboardFormatAssemblyIds,
                                FromSender({0x10002}, IdArrayPayload::CurrentSender()), IDS_ERR_CLIPBOARD_ID_RANGE},
                    RefusedCase{"ObjectsOfAnotherProcess", ClipboardFormatComponentIds,
                                FromSender({2}, IdArrayPayload::CurrentSender() + 1), IDS_ERR_CLIPBOARD_OTHER_PROGRAM},
                    RefusedCase{"ObjectsWithoutTag",
                                ClipboardFormatComponentIds,
                                {0x01, 0x00, 0x02, 0x00, 0x00, 0x00},
                                IDS_ERR_CLIPBOARD_OTHER_PROGRAM}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardFormatsTest, AssemblyIdsOfAnotherProgramAreTaken)
{
    // An assembly ID names a kind of object both programs share; the array alone is read.
    RecordingPrompt prompt;
    OfferedData data;
    // A count of 1 and the ID 5, low byte first, with no sender tag after them.
    data.formats[ClipboardFormatAssemblyIds] = {0x01, 0x00, 0x05, 0x00, 0x00, 0x00};
    DroppedIds ids;
    ASSERT_TRUE(ReadClipboardIdArray(ClipboardFormatAssemblyIds, data, ids));
    EXPECT_EQ(ids.ids, std::vector<int>{5});
    EXPECT_TRUE(prompt.Empty());
}

}  // namespace
