/*
 * Tests the byte form of an ID array: a count, four bytes for each ID, then an eight-byte tag from
 * which the sender is read back. The golden cases encode both forms of the count, compare the
 * bytes with stored files and decode them again. The other tests give Decode arrays that are
 * untagged, cut short, out of range or falsely counted, and check its result and what it leaves in
 * the target.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "platform/IdArrayPayload.h"
#include "support/Golden.h"

namespace {

namespace fs = std::filesystem;
using IdArrayPayload::Decode;
using IdArrayPayload::Decoded;
using IdArrayPayload::Encode;
using IdArrayPayload::Result;

// Four different bytes, so a changed byte order would show.
constexpr std::uint32_t kSender = 0x01020304;

// The IDs run from 0 to n - 1, so even 65535 of them end at 65534 and stay within 16 bits.
std::vector<std::uint32_t> Ascending(std::size_t n)
{
    std::vector<std::uint32_t> ids(n);
    std::iota(ids.begin(), ids.end(), 0u);
    return ids;
}

struct GoldenCase {
    const char* name;
    std::size_t count;
    // The bytes of the count at the start of the payload.
    std::vector<std::uint8_t> head;
};

class PayloadGoldenTest : public testing::TestWithParam<GoldenCase> {};

// One ID is a 16-bit count; 65535 IDs take the escape and the 32-bit count, as the framework's
// double-word array does, so that a reader of the array alone reads both.
TEST_P(PayloadGoldenTest, TheBytesAreTheArchivedArrayThenTheTag)
{
    const GoldenCase& c = GetParam();
    const std::vector<std::uint32_t> ids = c.count == 1 ? std::vector<std::uint32_t>{0x1234} : Ascending(c.count);
    const std::vector<std::uint8_t> bytes = Encode(ids, kSender);
    ExpectMatchesGoldenBytes(fs::path(PLANTORA_FIXTURES) / "golden" / "payload" / c.name,
                             std::string(bytes.begin(), bytes.end()));
    // Must stop the test on failure, because the next line would step past the end of a shorter
    // payload. One ID gives 2 + 4 + 8 = 14 bytes.
    ASSERT_GE(bytes.size(), c.head.size() + 4 * c.count + 8);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + c.head.size()), c.head);
    EXPECT_EQ(bytes.size(), c.head.size() + 4 * c.count + 8);

    Decoded decoded;
    ASSERT_EQ(Decode(bytes, decoded), Result::Ok);
    EXPECT_EQ(decoded.ids, ids);
    EXPECT_TRUE(decoded.bTagged);
    EXPECT_EQ(decoded.nSender, kSender);
}

INSTANTIATE_TEST_SUITE_P(Counts, PayloadGoldenTest,
                         testing::Values(GoldenCase{"one-id.bin", 1, {0x01, 0x00}},
                                         GoldenCase{"65535-ids.bin", 65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}}),
                         [](const auto& info) { return std::to_string(info.param.count); });

TEST(IdArrayPayloadTest, AnArrayWithoutTagReadsAsUntagged)
{
    // What another program writes: the array alone.
    const std::vector<std::uint8_t> bytes{0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00};
    Decoded decoded;
    ASSERT_EQ(Decode(bytes, decoded), Result::Ok);
    EXPECT_EQ(decoded.ids, (std::vector<std::uint32_t>{7, 9}));
    EXPECT_FALSE(decoded.bTagged);
}

TEST(IdArrayPayloadTest, EveryCutOfAPayloadIntoTheArrayIsMalformedAndLeavesTheTarget)
{
    const std::vector<std::uint8_t> bytes = Encode(std::vector<std::uint32_t>{1, 2, 3}, kSender);
    const std::size_t arrayEnd = 2 + 3 * 4;
    for (std::size_t size = 0; size < arrayEnd; ++size) {
        Decoded decoded;
        // A value set beforehand shows whether a failed Decode touches the target.
        decoded.ids = {42};
        EXPECT_EQ(Decode(std::span(bytes.data(), size), decoded), Result::Malformed) << size;
        EXPECT_EQ(decoded.ids, std::vector<std::uint32_t>{42});
    }
    // A tag cut short is no tag; the array stands.
    Decoded decoded;
    // Five of the tag's eight bytes are there.
    ASSERT_EQ(Decode(std::span(bytes.data(), arrayEnd + 5), decoded), Result::Ok);
    EXPECT_FALSE(decoded.bTagged);
}

TEST(IdArrayPayloadTest, AnIdAbove16BitsIsRefusedNotCut)
{
    // Cut to 16 bits, 0x10005 would become 5 and pass for the first ID.
    const std::vector<std::uint8_t> bytes = Encode(std::vector<std::uint32_t>{5, 0x10005}, kSender);
    Decoded decoded;
    EXPECT_EQ(Decode(bytes, decoded), Result::IdOutOfRange);
    EXPECT_TRUE(decoded.ids.empty());
    // The largest ID that is accepted.
    EXPECT_EQ(Decode(Encode(std::vector<std::uint32_t>{0xFFFF}, kSender), decoded), Result::Ok);
}

TEST(IdArrayPayloadTest, AHostileCountIsRefusedBeforeItsMemoryIsTaken)
{
    // After the escape the count reads 0x7FFFFFFF, about 8 GiB of IDs, yet only four bytes follow.
    const std::vector<std::uint8_t> bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00};
    Decoded decoded;
    EXPECT_EQ(Decode(bytes, decoded), Result::Malformed);
}

}  // namespace
