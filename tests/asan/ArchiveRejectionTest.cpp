/*
 * Reads archives that are cut short, put together with a wrong number, class or length, nested too
 * deep or too large in memory, and compares the cause of each failure. The test classes count
 * their living instances in one global counter, which the fixture and the read helper compare
 * before and after. SampleArchive stores a valid stream for the truncation tests, while
 * HolderBytes joins hand-written parts for single faults. Both go through
 * FailureKeepingTheCallersObject, which reads over an object that is already filled. The remaining
 * tests cover the memory budget, the depth limit, and maps and references read on their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Archive.h"
#include "platform/MapStringToString.h"
#include "support/ArchiveTestSupport.h"
#include "support/RecordBytes.h"

// Hostile and damaged archives: every one must fail with an archive error, leave the caller's
// objects as they were, and free whatever the failed read created. Built with AddressSanitizer
// and leak detection, so an overrun, a double free or a leak fails the run as well.

namespace {

using namespace TestBytes;
using namespace ArchiveTestSupport;
using Cause = ArchiveException::Cause;

// Number of CRejCounted objects alive at this moment. A different value before and after a failed
// read means that an object was left behind or that one of the caller's was destroyed.
int g_nLiveObjects = 0;

class CRejCounted : public CSerialObject {
public:
    CRejCounted() { ++g_nLiveObjects; }
    // An implicit copy would come to life without raising the counter, yet its destructor would
    // lower it, and the balance would no longer prove anything.
    CRejCounted(const CRejCounted&) = delete;
    ~CRejCounted() override { --g_nLiveObjects; }
};

// Its record is a 32-bit number followed by a text, so value 1 with an empty name is the five
// bytes 1, 0, 0, 0, 0 used in the cases below.
class CRejItem : public ItemFields<CRejCounted> {
    DECLARE_SERIAL_CLASS(CRejItem)
};
IMPLEMENT_SERIAL_CLASS(CRejItem, CSerialObject, 1)

class CRejHolder : public CRejCounted {
    DECLARE_SERIAL_CLASS(CRejHolder)

    void Serialize(Archive& ar) override
    {
        // The order of these calls is the layout of the record for storing and loading alike, and
        // HolderBytes::Build has to list its parts in the same order. The items come before the
        // alias because a reference can only name an object that already has its number.
        ar.SerializeObjects(m_items);
        SerializeReference(ar, m_pAlias);
        ar.Serialize(m_properties);
        ar.SerializeObjectMap(m_byName);
        ar.SerializeObjectMap(m_byId);
        ar.SerializeMapObjects(m_sets);
        ar.Serialize(m_lines);
        ar.Serialize(m_ids);
        ar.SerializeObject(m_pChild);
    }

    std::vector<std::unique_ptr<CRejItem>> m_items;
    // Does not own its target: the item belongs to the list of this holder or of an enclosing one.
    CRejItem* m_pAlias = nullptr;
    PropertyMap m_properties;
    std::map<std::string, std::unique_ptr<CRejItem>> m_byName;
    std::map<std::uint16_t, std::unique_ptr<CRejItem>> m_byId;
    std::map<std::string, PropertyMap> m_sets;
    CStringArray m_lines;
    std::vector<std::uint32_t> m_ids;
    // A nested holder shares the numbering of the whole stream, so its alias can name an item of
    // its parent.
    std::unique_ptr<CRejHolder> m_pChild;
};
IMPLEMENT_SERIAL_CLASS(CRejHolder, CSerialObject, 1)

class CRejNode : public CRejCounted {
    DECLARE_SERIAL_CLASS(CRejNode)

    void Serialize(Archive& ar) override { ar.SerializeObjects(m_children); }

    // The child list is the whole record, so a further level of nesting costs only a count and a
    // class tag.
    std::vector<std::unique_ptr<CRejNode>> m_children;
};
IMPLEMENT_SERIAL_CLASS(CRejNode, CSerialObject, 1)

// A node with its number, as the program's tree nodes have: the densest record a project holds.
class CRejNumberedNode : public CRejCounted {
    DECLARE_SERIAL_CLASS(CRejNumberedNode)

    void Serialize(Archive& ar) override
    {
        ar.Serialize(m_nID);
        ar.SerializeObjects(m_children);
    }

    std::int32_t m_nID = 0;
    std::vector<std::unique_ptr<CRejNumberedNode>> m_children;
};
IMPLEMENT_SERIAL_CLASS(CRejNumberedNode, CSerialObject, 1)

// Large in memory, with an empty record: each one costs the file two bytes.
class CRejBulky : public CRejCounted {
    DECLARE_SERIAL_CLASS(CRejBulky)
    std::array<char, 1000> m_payload{};
};
IMPLEMENT_SERIAL_CLASS(CRejBulky, CSerialObject, 1)

class CRejBulkyList : public CRejCounted {
    DECLARE_SERIAL_CLASS(CRejBulkyList)
    void Serialize(Archive& ar) override { ar.SerializeObjects(m_items); }
    std::vector<std::unique_ptr<CRejBulky>> m_items;
};
IMPLEMENT_SERIAL_CLASS(CRejBulkyList, CSerialObject, 1)

void RegisterRejectionClasses()
{
    // A stream names its classes by text, and a name that is not registered fails with BadClass,
    // so this has to run before the reads that use these classes.
    CRuntimeClass::Register(CRejBulky::GetThisClass());
    CRuntimeClass::Register(CRejBulkyList::GetThisClass());
    CRuntimeClass::Register(CRejItem::GetThisClass());
    CRuntimeClass::Register(CRejHolder::GetThisClass());
    CRuntimeClass::Register(CRejNode::GetThisClass());
    CRuntimeClass::Register(CRejNumberedNode::GetThisClass());
}

// Two zero bytes serve both as a count of zero and as the tag of a null object, so this one
// constant fills in for an empty list, an empty map, a null alias and an absent child.
const Bytes kNone = Raw({0x00, 0x00});

// A holder record put together by hand. Numbers: holder class 1, the holder 2; the first item
// brings the item class 3 and is object 4.
struct HolderBytes {
    // The parts start out empty, so a case sets only those it needs and the rest of the record
    // stays well formed.
    Bytes items = kNone;
    Bytes alias = kNone;
    Bytes properties = kNone;
    Bytes byName = kNone;
    Bytes byId = kNone;
    Bytes sets = kNone;
    Bytes lines = kNone;
    Bytes ids = kNone;
    Bytes child = kNone;

    Bytes Build() const
    {
        // A class seen for the first time is written as FF FF, its schema, the length of its name
        // and the name. That entry also begins the first object of the class, so the holder's
        // fields follow it directly.
        return Cat({NewClass("CRejHolder", 1), items, alias, properties, byName, byId, sets, lines, ids, child});
    }
};

// Value 7 and name "a". Used as the first item of a holder, it takes two numbers: 3 for the class
// and 4 for the object.
const Bytes kFirstItem = Cat({NewClass("CRejItem", 1), ItemRecord(7, "a")});
const Bytes kOneItem = Cat({Raw({0x01, 0x00}), kFirstItem});

// The caller's object, which a failed read must leave alone.
std::unique_ptr<CRejHolder> MakeKeeper()
{
    auto keeper = std::make_unique<CRejHolder>();
    keeper->m_items.push_back(std::make_unique<CRejItem>());
    keeper->m_items.back()->m_strName = "kept";
    keeper->m_properties = {{"Kept", "yes"}};
    return keeper;
}

void ExpectKept(const std::unique_ptr<CRejHolder>& keeper, const CRejHolder* original)
{
    // A failed ASSERT leaves this helper at once, so the lines below do not look into a keeper
    // that was replaced or whose list was emptied.
    ASSERT_EQ(keeper.get(), original);
    ASSERT_EQ(keeper->m_items.size(), 1u);
    EXPECT_EQ(keeper->m_items[0]->m_strName, "kept");
    EXPECT_EQ(keeper->m_properties, (PropertyMap{{"Kept", "yes"}}));
}

// Reads into a caller's object that already holds objects. The read must fail, leave that object
// as it was and free all it created; gives the cause of the failure.
Cause FailureKeepingTheCallersObject(Archive& ar)
{
    std::unique_ptr<CRejHolder> keeper = MakeKeeper();
    const CRejHolder* original = keeper.get();
    // Taken once the keeper and its item exist, so these two belong to the expected count and only
    // objects created by the read can change it.
    const int live = g_nLiveObjects;
    const Cause cause = ReadFailure(ar, [&](Archive& a) { a.SerializeObject(keeper); });
    ExpectKept(keeper, original);
    EXPECT_EQ(g_nLiveObjects, live);
    return cause;
}

// A small archive with classes, back references, narrow, long and wide strings, text maps,
// object maps of both key kinds, framework map objects and a nested holder.
Bytes SampleArchive()
{
    CRejHolder root;
    for (int i = 0; i < 3; ++i) {
        root.m_items.push_back(std::make_unique<CRejItem>());
        root.m_items.back()->m_nValue = i;
        root.m_items.back()->m_strName = "item è " + std::to_string(i);
    }
    root.m_pAlias = root.m_items[1].get();
    // 300 characters do not fit a one-byte length, whose value FF announces a wider one, so this
    // text uses the long form. The unit is the UTF-8 form of a character outside ASCII.
    root.m_properties = {{"Description", std::string(300, 'd')}, {"Unit", "\xCE\xA9"}};
    root.m_byName.emplace("Luce", std::make_unique<CRejItem>());
    root.m_byId.emplace(42, std::make_unique<CRejItem>());
    root.m_sets = {{"Socket", {{"RatedCurrent", "16"}}}, {"Switch", {}}};
    root.m_lines = {"first", "日本"};
    root.m_ids = {1, 0xFFFFFFFF};
    root.m_pChild = std::make_unique<CRejHolder>();
    root.m_pChild->m_items.push_back(std::make_unique<CRejItem>());
    // The nested holder points to an item of its parent, so this back reference leads out of the
    // record that contains it.
    root.m_pChild->m_pAlias = root.m_items[0].get();

    Bytes bytes;
    Archive ar(bytes, Archive::Mode::Store);
    ar.WriteObject(&root);
    ar.Close();
    return bytes;
}

// Registers the classes once for the suite and compares the live count around each test. TearDown
// runs after the locals of the test body are gone, so objects from successful reads must have been
// freed by then as well.
class ArchiveRejection : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterRejectionClasses(); }
    void SetUp() override { m_nLiveBefore = g_nLiveObjects; }
    void TearDown() override { EXPECT_EQ(g_nLiveObjects, m_nLiveBefore) << "objects of a failed read survived"; }

    int m_nLiveBefore = 0;
};

}  // namespace

// The truncation tests rest on this one: the whole sample is valid and the read uses it to the
// last byte, so a shorter prefix lacks something the read needs. The aliases are compared as
// pointers, because a reference must lead to the very object in the list and not to an equal copy.
TEST_F(ArchiveRejection, SampleArchiveReadsCompletely)
{
    const Bytes bytes = SampleArchive();
    Archive ar{std::span<const std::uint8_t>(bytes)};
    std::unique_ptr<CRejHolder> read;
    ar.SerializeObject(read);
    ASSERT_TRUE(read && read->m_pChild);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    EXPECT_EQ(read->m_pAlias, read->m_items[1].get());
    EXPECT_EQ(read->m_pChild->m_pAlias, read->m_items[0].get());
    EXPECT_EQ(read->m_properties.at("Unit"), "\xCE\xA9");
    EXPECT_EQ(read->m_sets.size(), 2u);
}

TEST_F(ArchiveRejection, EveryTruncatedPrefixFailsCleanly)
{
    const Bytes bytes = SampleArchive();
    ASSERT_GT(bytes.size(), 300u);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "prefix of " << length << " of " << bytes.size() << " bytes");
        // The prefix gets an allocation of its own that ends at the cut. A span over the full
        // sample would let a read past the end land in valid bytes, unnoticed by AddressSanitizer.
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        Archive ar{std::span<const std::uint8_t>(prefix)};
        const Cause cause = FailureKeepingTheCallersObject(ar);
        // Which of the two it is depends on the cut: a tag or number that breaks off gives
        // EndOfFile, while a count or text length larger than what is left gives BadLength.
        EXPECT_TRUE(cause == Cause::EndOfFile || cause == Cause::BadLength) << static_cast<int>(cause);
    }
}

TEST_F(ArchiveRejection, EveryTruncatedFileFailsCleanly)
{
    const Bytes bytes = SampleArchive();
    // The process number keeps test programs that run at the same time from overwriting each
    // other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("plantora-rejection-" + std::to_string(::getpid()) + ".bin");
    // Each length means writing and opening a file, so only every seventh is tried; the test in
    // memory covers them all.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        SCOPED_TRACE(testing::Message() << "file of " << length << " bytes");
        {
            // The inner block closes the stream, so that all bytes are in the file before the
            // archive opens it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
        }
        Archive ar(path, Archive::Mode::Load);
        const Cause cause = FailureKeepingTheCallersObject(ar);
        EXPECT_TRUE(cause == Cause::EndOfFile || cause == Cause::BadLength) << static_cast<int>(cause);
    }
    std::filesystem::remove(path);
}

TEST_F(ArchiveRejection, HostileArchivesFailWithTheirCause)
{
    struct Case {
        const char* name;
        Bytes bytes;
        Cause cause;
    };
    // Classes and objects share one sequence of numbers, from 1 in order of appearance. A plain
    // tag refers to an existing object, the bit 0x8000 asks for a new object of a numbered class,
    // and FF 7F announces a 32-bit number. So alias 03 00 names the item's class, 02 00 names the
    // holder, which is no item, and 04 80 uses an object as a class. The number array claims 16
    // entries, 64 bytes, where only 10 bytes are left.
    const Case cases[] = {
        {"empty data", {}, Cause::EndOfFile},
        {"unknown class", NewClass("CNoSuchClass", 1), Cause::BadClass},
        {"class name with control bytes", Cat({Raw({0xFF, 0xFF, 1, 0, 3, 0}), Raw({0x01, 0x00, 0x7F})}),
         Cause::BadClass},
        {"class name longer than the data", Cat({Raw({0xFF, 0xFF, 1, 0, 0x50, 0}), Chars("CRej")}), Cause::EndOfFile},
        {"object number beyond those handed out", Raw({0x05, 0x00}), Cause::BadIndex},
        {"long object number beyond", Raw({0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}), Cause::BadIndex},
        {"class number beyond", Raw({0x05, 0x80}), Cause::BadIndex},
        {"long class number beyond", Raw({0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}), Cause::BadIndex},
        {"class number 0", Raw({0x00, 0x80}), Cause::BadIndex},
        {"root of the wrong class", Cat({NewClass("CRejItem", 1), Raw({1, 0, 0, 0, 0})}), Cause::BadClass},
        {"framework map under schema 1", Cat({NewClass("CMapStringToString", 1), kNone}), Cause::BadSchema},
        {"item of the wrong class", HolderBytes{.items = Cat({Raw({1, 0}), NewClass("CRejNode", 1), kNone})}.Build(),
         Cause::BadClass},
        {"class number where an object is expected", HolderBytes{.items = kOneItem, .alias = Raw({0x03, 0x00})}.Build(),
         Cause::BadIndex},
        {"own class number where an object is expected",
         HolderBytes{.items = Cat({Raw({1, 0}), Raw({0x01, 0x00})})}.Build(), Cause::BadIndex},
        {"object number where a class is expected",
         HolderBytes{.items = Cat({Raw({2, 0}), kFirstItem, Raw({0x04, 0x80})})}.Build(), Cause::BadIndex},
        {"reference to an object of the wrong class",
         HolderBytes{.items = kOneItem, .alias = Raw({0x02, 0x00})}.Build(), Cause::BadClass},
        {"new object where a reference is expected",
         HolderBytes{.items = kOneItem, .alias = Cat({Raw({0x03, 0x80}), Raw({1, 0, 0, 0, 0})})}.Build(),
         Cause::BadIndex},
        {"object owned twice", HolderBytes{.items = Cat({Raw({2, 0}), kFirstItem, Raw({0x04, 0x00})})}.Build(),
         Cause::BadIndex},
        {"empty element of a list", HolderBytes{.items = Cat({Raw({1, 0}), kNone})}.Build(), Cause::BadIndex},
        {"empty value of a map", HolderBytes{.byName = Cat({Raw({1, 0, 1, 'k'}), kNone})}.Build(), Cause::BadIndex},
        {"holder that contains itself", HolderBytes{.child = Raw({0x02, 0x00})}.Build(), Cause::BadIndex},
        {"framework map of another schema in a holder",
         HolderBytes{.sets = Cat({Raw({1, 0, 1, 'k'}), NewClass("CMapStringToString", 1), kNone})}.Build(),
         Cause::BadSchema},
        {"count far beyond the data", HolderBytes{.items = Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})}.Build(),
         Cause::BadLength},
        {"short count beyond the data", HolderBytes{.items = Raw({0xFE, 0xFF})}.Build(), Cause::BadLength},
        {"number array beyond the data", HolderBytes{.ids = Raw({0x10, 0x00, 1, 0, 0, 0, 2, 0, 0, 0})}.Build(),
         Cause::BadLength},
        {"text length beyond the data",
         HolderBytes{.properties = Raw({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})}.Build(), Cause::BadLength},
        {"wide text length beyond the data",
         HolderBytes{.properties = Raw({1, 0, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0x00})}.Build(),
         Cause::BadLength},
        {"wide text marker twice",
         HolderBytes{.properties = Raw({1, 0, 0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0})}.Build(), Cause::BadLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive ar{std::span<const std::uint8_t>(c.bytes)};
        EXPECT_EQ(FailureKeepingTheCallersObject(ar), c.cause);
    }
}

TEST_F(ArchiveRejection, HandMadeHolderWithoutFaultsIsRead)
{
    // The same hand-made layout as the hostile cases, with a valid alias: the faults above are
    // the only reason those fail.
    const Bytes bytes = HolderBytes{.items = kOneItem, .alias = Raw({0x04, 0x00})}.Build();
    Archive ar{std::span<const std::uint8_t>(bytes)};
    const auto holder = ar.ReadObject<CRejHolder>();
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->m_items.size(), 1u);
    EXPECT_EQ(holder->m_pAlias, holder->m_items[0].get());
    EXPECT_EQ(holder->m_items[0]->m_strName, "a");
}

TEST_F(ArchiveRejection, DeepNestingIsRefusedBeforeTheStackRunsOut)
{
    // A node holding one node holding one node ... far deeper than any real tree.
    const int depth = 100000;
    // The class is named once and becomes number 1. Each level then adds 01 00 for one child and
    // 01 80 for a new object of class 1, so 100,000 levels take just 400,000 bytes.
    Bytes bytes = NewClass("CRejNode", 1);
    for (int i = 0; i < depth; ++i) {
        const Bytes level = Raw({0x01, 0x00, 0x01, 0x80});
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    // Gives the innermost node an empty child list. The stream is complete, so its depth is the
    // only thing left to refuse.
    bytes.insert(bytes.end(), kNone.begin(), kNone.end());
    Archive ar{std::span<const std::uint8_t>(bytes)};
    EXPECT_EQ(ReadFailure(ar, [](Archive& a) { a.ReadObject<CRejNode>(); }), Cause::TooDeep);
}

// A count in its long form: the marker FF FF, then 32 bits with the low byte first. 100,000 is
// 0x000186A0 and becomes FF FF A0 86 01 00.
Bytes LongCount(std::uint32_t count)
{
    return Raw({0xFF, 0xFF, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
                static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)});
}

// A list of objects of a class that takes 1,000 bytes of memory and two bytes of the file.
Bytes BulkyList(std::uint32_t count)
{
    // The list's class is 1, the list 2, and the bulky class 3. The entry that names the bulky
    // class is already the first element, so count - 1 tags 03 80 follow; a count of 0 would wrap
    // around here.
    return Cat({NewClass("CRejBulkyList", 1), LongCount(count), NewClass("CRejBulky", 1),
                Repeat(Raw({0x03, 0x80}), count - 1)});
}

TEST_F(ArchiveRejection, ObjectsOutOfAllProportionToTheDataAreRefused)
{
    // 200 KB of data would have taken 100 MB.
    const Bytes hostile = BulkyList(100000);
    // There is no caller's object in this read, so the live count alone shows that the elements
    // created before the refusal were freed.
    const int live = g_nLiveObjects;
    Archive ar{std::span<const std::uint8_t>(hostile)};
    EXPECT_EQ(ReadFailure(ar, [](Archive& a) { a.ReadObject<CRejBulkyList>(); }), Cause::TooLarge);
    EXPECT_EQ(g_nLiveObjects, live);

    // Small payloads have a floor: a few hundred such objects are read.
    const Bytes small = BulkyList(500);
    Archive smallArchive{std::span<const std::uint8_t>(small)};
    const auto list = smallArchive.ReadObject<CRejBulkyList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_items.size(), 500u);
}

TEST(ArchiveMemoryBudget, GrowsWithTheDataUpToAnAbsoluteCap)
{
    // Small data keeps the floor, ordinary data its share per byte, and no data of any size is
    // let take more than the cap: 64 MB of empty objects would otherwise be let take 4 GB.
    EXPECT_EQ(Archive::MemoryBudgetFor(0), Archive::kMemoryFloor);
    // 1,000 bytes are too few to reach the cap, so the budget is exactly the floor plus the share
    // of each byte.
    EXPECT_EQ(Archive::MemoryBudgetFor(1000), Archive::kMemoryFloor + 1000 * Archive::kMemoryPerByte);
    for (const std::uint64_t megabytes : {16u, 64u, 1024u, 1u << 20}) {
        // The shift turns megabytes into bytes. The largest entry, 1 << 20 megabytes, gives 2 to
        // the power of 40, which needs the 64-bit type of the loop variable.
        const std::uint64_t budget = Archive::MemoryBudgetFor(megabytes << 20);
        EXPECT_LE(budget, Archive::kMemoryCap) << megabytes;
        EXPECT_LE(budget, Archive::kMemoryFloor + Archive::kMemoryPerByte * (megabytes << 20)) << megabytes;
    }
    // For 64 MB of data this allows at most 1,280 MB, whatever the values of the constants are.
    EXPECT_LE(Archive::MemoryBudgetFor(64u << 20), 20 * (std::uint64_t{64} << 20));
    // At the largest 64-bit size, adding the floor would already overflow. The result must be the
    // cap and not a small number left by the wrap.
    EXPECT_EQ(Archive::MemoryBudgetFor(~std::uint64_t{0}), Archive::kMemoryCap);
}

TEST_F(ArchiveRejection, DenseButOrdinaryRecordsStayWithinTheBudget)
{
    // A wide tree of 200,000 small nodes, eight bytes each (class, number, no children): as
    // dense as real records get.
    const std::uint32_t count = 200000;
    // The root brings class 1, number 0 and the long count. Each child is the tag 01 80, the
    // number 7 in four bytes and a child count of zero, so the children take 1,600,000 bytes.
    const Bytes bytes = Cat({NewClass("CRejNumberedNode", 1), Raw({0, 0, 0, 0}), LongCount(count),
                             Repeat(Raw({0x01, 0x80, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}), count)});
    Archive ar{std::span<const std::uint8_t>(bytes)};
    const auto root = ar.ReadObject<CRejNumberedNode>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->m_children.size(), count);
}

TEST_F(ArchiveRejection, NestingUpToTheLimitIsReadAndWritten)
{
    auto root = std::make_unique<CRejNode>();
    CRejNode* leaf = root.get();
    // Counting starts at 1 because the root is the first level. The finished chain has exactly
    // kMaxObjectDepth nodes, and leaf is the last of them.
    for (int i = 1; i < Archive::kMaxObjectDepth; ++i) {
        leaf->m_children.push_back(std::make_unique<CRejNode>());
        leaf = leaf->m_children.back().get();
    }
    Bytes bytes;
    {
        Archive ar(bytes, Archive::Mode::Store);
        ar.WriteObject(root.get());
        ar.Close();
    }
    {
        Archive ar{std::span<const std::uint8_t>(bytes)};
        EXPECT_NE(ar.ReadObject<CRejNode>(), nullptr);
    }

    // One level more would give a file that cannot be read back: storing refuses it.
    leaf->m_children.push_back(std::make_unique<CRejNode>());
    Bytes deeper;
    Archive ar(deeper, Archive::Mode::Store);
    try {
        ar.WriteObject(root.get());
        // Reached only if WriteObject returns; without it, a store that wrongly succeeds would
        // pass the test unnoticed.
        ADD_FAILURE() << "storing did not fail";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), Cause::TooDeep);
    }
}

TEST_F(ArchiveRejection, FailedMapReadsKeepTheTargetsContents)
{
    PropertyMap map = {{"a", "1"}};
    CStringArray strings = {"x"};
    std::map<std::string, PropertyMap> sets = {{"k", {{"a", "1"}}}};
    // Two entries are announced. "b" with "2" is complete, then a key of five characters has only
    // "c" left. The first entry has been read by the time the second fails, so a read straight
    // into the target would leave a trace.
    const Bytes badMap = Raw({0x02, 0x00, 0x01, 'b', 0x01, '2', 0x05, 'c'});
    // The same pattern for a list: "y" is complete, and the second text claims nine bytes where
    // one is left.
    const Bytes badStrings = Raw({0x02, 0x00, 0x01, 'y', 0x09, 'z'});
    // The first set "m" is complete and empty; after the key "n" the data ends where the tag of
    // its map object should be, hence EndOfFile instead of BadLength. Schema 0 is the one accepted
    // for this class.
    const Bytes badSets =
        Cat({Raw({0x02, 0x00, 0x01, 'm'}), NewClass("CMapStringToString", 0), kNone, Raw({0x01, 'n'})});
    {
        Archive ar{std::span<const std::uint8_t>(badMap)};
        EXPECT_EQ(ReadFailure(ar, [&](Archive& a) { a >> map; }), Cause::BadLength);
    }
    {
        Archive ar{std::span<const std::uint8_t>(badStrings)};
        EXPECT_EQ(ReadFailure(ar, [&](Archive& a) { a >> strings; }), Cause::BadLength);
    }
    {
        Archive ar{std::span<const std::uint8_t>(badSets)};
        EXPECT_EQ(ReadFailure(ar, [&](Archive& a) { a.SerializeMapObjects(sets); }), Cause::EndOfFile);
    }
    // All three targets still hold their old entries and none of those that were read before the
    // fault.
    EXPECT_EQ(map, (PropertyMap{{"a", "1"}}));
    EXPECT_EQ(strings, (CStringArray{"x"}));
    EXPECT_EQ(sets, (std::map<std::string, PropertyMap>{{"k", {{"a", "1"}}}}));
}

TEST_F(ArchiveRejection, ReferenceToAFrameworkMapThatWasTakenApartIsRefused)
{
    // The map objects of a set map are taken apart after reading; a later reference to one of
    // them must not reach freed memory.
    const Bytes bytes =
        Cat({Raw({0x01, 0x00, 0x01, 'k'}), NewClass("CMapStringToString", 0), kNone, Raw({0x02, 0x00})});
    Archive ar{std::span<const std::uint8_t>(bytes)};
    std::map<std::string, PropertyMap> sets;
    // Reads the set "k", whose map object has number 2 after its class took 1. The two bytes 02 00
    // stay in the archive for the reference below.
    ar.SerializeMapObjects(sets);
    EXPECT_EQ(sets.size(), 1u);
    // Number 2 was handed out, so a check of the range alone would accept it; the archive also has
    // to know that this object is gone.
    EXPECT_EQ(ReadFailure(ar, [](Archive& a) { a.ReadObjectReference<CSerialObject>(); }), Cause::BadIndex);
}
