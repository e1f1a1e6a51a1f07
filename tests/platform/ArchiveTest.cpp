/*
 * Checks the exact bytes that Archive writes for numbers, text, objects and containers, and checks
 * that loading those bytes gives the values back or fails with the right cause. Most tests run
 * Store on a small lambda, compare the result with bytes put together by hand, then open a loading
 * Archive on the same bytes. The serializable classes in the unnamed namespace supply the records,
 * and ArchiveTest registers the ones to be stored before its first test runs. Classes and objects
 * share one running number within an archive, so the order of writes decides the expected tags.
 * Later tests repeat the work through real files and provoke failures, and the last two query the
 * class registry directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Archive.h"
#include "platform/MapStringToString.h"
#include "support/ArchiveTestSupport.h"
#include "support/RecordBytes.h"
#include "support/WholeFile.h"

namespace {

using namespace TestBytes;
using namespace ArchiveTestSupport;
using Cause = ArchiveException::Cause;

class CArcTestItem : public ItemFields<CSerialObject> {
    DECLARE_SERIAL_CLASS(CArcTestItem)

    CArcTestItem() = default;
    // The fields come from the ItemFields base, and an initializer list can name only a class's
    // own members and its bases, so the values are assigned in the body.
    CArcTestItem(std::int32_t value, std::string name)
    {
        m_nValue = value;
        m_strName = std::move(name);
    }
};
IMPLEMENT_SERIAL_CLASS(CArcTestItem, CSerialObject, 1)

class CArcTestSpecialItem : public CArcTestItem {
    DECLARE_SERIAL_CLASS(CArcTestSpecialItem)

    void Serialize(Archive& ar) override
    {
        // The inherited fields go first, so a record of this class begins exactly like an item
        // record and ends with the two bytes of m_nExtra. One function serves both directions, so
        // a change of order here changes storing and loading together, and records already written
        // no longer match.
        CArcTestItem::Serialize(ar);
        ar.Serialize(m_nExtra);
    }

    std::int16_t m_nExtra = 0;
};
IMPLEMENT_SERIAL_CLASS(CArcTestSpecialItem, CArcTestItem, 1)

class CArcTestEmpty : public CSerialObject {
    DECLARE_SERIAL_CLASS(CArcTestEmpty)
};
IMPLEMENT_SERIAL_CLASS(CArcTestEmpty, CSerialObject, 1)

// Schema 1 records hold the value and the child; schema 2 added the note between them.
class CArcTestVersioned : public CSerialObject {
    DECLARE_SERIAL_CLASS(CArcTestVersioned)

    void Serialize(Archive& ar) override
    {
        m_nSeenSchema = ar.GetObjectSchema();
        ar.Serialize(m_nValue);
        // Storing writes the note whatever schema was seen, because new records carry schema 2.
        // Loading a schema 1 record must skip the note: its next bytes belong to the child, and
        // reading text there would shift everything after it. A higher schema such as 9 takes the
        // same path as 2.
        if (ar.IsStoring() || m_nSeenSchema >= 2)
            ar.Serialize(m_strNote);
        ar.SerializeObject(m_pChild);
        // Asked a second time because the child's record has just run this same function on
        // another object. If reading a nested record left the archive without a schema, this value
        // would differ from m_nSeenSchema.
        m_nSchemaAfterChild = ar.GetObjectSchema();
    }

    std::int32_t m_nValue = 0;
    // A text that is not empty lets a test tell a note that was skipped, which stays "default",
    // from one that was read as empty.
    std::string m_strNote = "default";
    std::unique_ptr<CArcTestVersioned> m_pChild;
    std::uint32_t m_nSeenSchema = 0;
    std::uint32_t m_nSchemaAfterChild = 0;
};
IMPLEMENT_SERIAL_CLASS(CArcTestVersioned, CSerialObject, 2)

class CArcTestFixed : public CSerialObject {
    DECLARE_SERIAL_CLASS(CArcTestFixed)
};
// The fixed form makes the class accept only records of its own schema: a record of schema 3
// loads, one of schema 4 fails with BadSchema. The classes declared with the plain macro also take
// other schemas, as CArcTestVersioned does with 1 and 9.
IMPLEMENT_SERIAL_CLASS_FIXED(CArcTestFixed, CSerialObject, 3)

// Owns one item and refers to another item owned elsewhere in the same archive.
class CArcTestPair : public CSerialObject {
    DECLARE_SERIAL_CLASS(CArcTestPair)

    void Serialize(Archive& ar) override
    {
        // The owned item must come before the alias. Writing it gives it a number, so the alias
        // that follows needs only a two-byte back reference, and on loading that number already
        // stands for a live object.
        ar.SerializeObject(m_pOwned);
        SerializeReference(ar, m_pAlias);
    }

    std::unique_ptr<CArcTestItem> m_pOwned;
    // Does not own its target. After loading it points at an object held by some unique_ptr, here
    // m_pOwned, and is valid only as long as that owner lives.
    CArcTestItem* m_pAlias = nullptr;
};
IMPLEMENT_SERIAL_CLASS(CArcTestPair, CSerialObject, 1)

class CArcTestHolder : public CSerialObject {
    DECLARE_SERIAL_CLASS(CArcTestHolder)

    void Serialize(Archive& ar) override
    {
        // The order of these calls is the layout of the record, and the byte list in
        // ContainerHelpersWriteCountKeyAndReference follows it field by field. Moving a line
        // breaks that test even though storing and loading would still agree with each other.
        ar.SerializeObjects(m_items);
        ar.SerializeObjects(m_list);
        ar.SerializeObjectMap(m_byName);
        ar.SerializeObjectMap(m_byId);
        ar.SerializeMapObjects(m_sets);
        ar.Serialize(m_properties);
        ar.Serialize(m_lines);
        ar.Serialize(m_ids);
        ar.SerializeBool(m_bFlag);
    }

    std::vector<std::unique_ptr<CArcTestItem>> m_items;
    std::list<std::unique_ptr<CArcTestItem>> m_list;
    std::map<std::string, std::unique_ptr<CArcTestItem>> m_byName;
    std::map<std::uint16_t, std::unique_ptr<CArcTestItem>> m_byId;
    std::map<std::string, PropertyMap> m_sets;
    PropertyMap m_properties;
    CStringArray m_lines;
    std::vector<std::uint32_t> m_ids;
    bool m_bFlag = false;
};
IMPLEMENT_SERIAL_CLASS(CArcTestHolder, CSerialObject, 1)

// Never registered: the archive must refuse to write it.
class CArcTestUnregistered : public CSerialObject {
    DECLARE_SERIAL_CLASS(CArcTestUnregistered)
};
IMPLEMENT_SERIAL_CLASS(CArcTestUnregistered, CSerialObject, 1)

Bytes Store(const std::function<void(Archive&)>& write)
{
    // Declared before the archive, which writes into it, so it is destroyed after the archive.
    Bytes bytes;
    Archive ar(bytes, Archive::Mode::Store);
    write(ar);
    // The return value is formed before the local archive is destroyed, so anything written as
    // late as its destructor could be missing from the result. Closing first rules that out. It
    // also means that objects written by the lambda should live until here, not just until the
    // lambda ends.
    ar.Close();
    return bytes;
}

// Runs the reads on a fresh loading archive and returns the cause of their failure. It does not
// tell which of several reads failed, so a caller that makes more than one has to show separately
// that the earlier ones succeed.
Cause CauseOf(const Bytes& bytes, const std::function<void(Archive&)>& read)
{
    Archive ar{std::span<const std::uint8_t>(bytes)};
    return ReadFailure(ar, read);
}

std::filesystem::path OutputFile(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "archive";
    // Does nothing when the folder is already there, so tests can ask for their files in any order
    // and on repeated runs.
    std::filesystem::create_directories(folder);
    return folder / name;
}

class ArchiveTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // IMPLEMENT_SERIAL_CLASS alone does not make a class known to the registry, as
        // CArcTestUnregistered shows. A new test class that is to be stored must be added to this
        // list, or WriteObject fails with BadClass.
        for (const CRuntimeClass* c :
             {&CArcTestItem::GetThisClass(), &CArcTestSpecialItem::GetThisClass(), &CArcTestEmpty::GetThisClass(),
              &CArcTestVersioned::GetThisClass(), &CArcTestFixed::GetThisClass(), &CArcTestPair::GetThisClass(),
              &CArcTestHolder::GetThisClass()})
            CRuntimeClass::Register(*c);
    }
};

}  // namespace

TEST_F(ArchiveTest, NumbersAreWrittenLittleEndian)
{
    struct Case {
        const char* name;
        std::function<void(Archive&)> write;
        Bytes expected;
    };
    // Each expected value is the plain two's complement or IEEE 754 pattern with its lowest byte
    // first and no type mark. For example, -100000 is 0xFFFE7960 and gives 60 79 FE FF, and
    // -0.15625f is 0xBE200000 and gives 00 00 20 BE.
    const Case cases[] = {
        {"int8", [](Archive& ar) { ar << std::int8_t{-5}; }, Raw({0xFB})},
        {"uint8", [](Archive& ar) { ar << std::uint8_t{200}; }, Raw({0xC8})},
        {"int16", [](Archive& ar) { ar << std::int16_t{-2}; }, Raw({0xFE, 0xFF})},
        {"uint16", [](Archive& ar) { ar << std::uint16_t{0x1234}; }, Raw({0x34, 0x12})},
        {"int32", [](Archive& ar) { ar << std::int32_t{-100000}; }, Raw({0x60, 0x79, 0xFE, 0xFF})},
        {"uint32", [](Archive& ar) { ar << std::uint32_t{0x12345678}; }, Raw({0x78, 0x56, 0x34, 0x12})},
        {"int64", [](Archive& ar) { ar << std::int64_t{-2}; }, Raw({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"uint64", [](Archive& ar) { ar << std::uint64_t{0x0102030405060708}; },
         Raw({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})},
        {"float", [](Archive& ar) { ar << 1.0f; }, Raw({0x00, 0x00, 0x80, 0x3F})},
        {"float negative", [](Archive& ar) { ar << -0.15625f; }, Raw({0x00, 0x00, 0x20, 0xBE})},
        {"double", [](Archive& ar) { ar << -2.5; }, Raw({0, 0, 0, 0, 0, 0, 0x04, 0xC0})},
        {"bool true",
         [](Archive& ar) {
             // SerializeBool works in both directions and needs a variable it can also load into,
             // so the value cannot be passed as a literal. A flag takes four bytes, not one.
             bool b = true;
             ar.SerializeBool(b);
         },
         Raw({1, 0, 0, 0})},
        {"bool false",
         [](Archive& ar) {
             bool b = false;
             ar.SerializeBool(b);
         },
         Raw({0, 0, 0, 0})},
        {"raw block",
         [](Archive& ar) {
             // A raw block carries no count of its own, so a reader has to know its size
             // beforehand.
             std::uint8_t raw[3] = {9, 8, 7};
             ar.SerializeRaw(raw, 3);
         },
         Raw({9, 8, 7})},
        {"point", [](Archive& ar) { ar << CPoint(1, -1); }, Raw({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"size", [](Archive& ar) { ar << CSize(0x100, 2); }, Raw({0, 1, 0, 0, 2, 0, 0, 0})},
        {"rectangle", [](Archive& ar) { ar << CRect(1, 2, 3, 4); },
         Raw({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0})},
        {"double-word array",
         [](Archive& ar) {
             // The array, unlike the raw block, starts with its count: 02 00 for two elements,
             // then four bytes for each, so 0x10000 ends the list as 00 00 01 00.
             ar << std::vector<std::uint32_t>{7, 0x10000};
         },
         Raw({2, 0, 7, 0, 0, 0, 0, 0, 1, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Store(c.write), c.expected) << c.name;
}

TEST_F(ArchiveTest, NumbersReadBackAsWritten)
{
    // Mostly the limits of each type, where a wrong width or a lost sign would show. The lowest
    // 32-bit value is spelled as a subtraction because the literal 2147483648 does not fit a
    // 32-bit int.
    const Bytes bytes = Store([](Archive& ar) {
        ar << std::int8_t{-128} << std::uint8_t{255} << std::int16_t{-32768} << std::uint16_t{65535}
           << std::int32_t{-2147483647 - 1} << std::uint32_t{4294967295u} << std::int64_t{-9000000000000}
           << std::uint64_t{18000000000000000000u} << 3.25f << -1e-300;
    });
    Archive ar{std::span<const std::uint8_t>(bytes)};
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    // The stream holds no types, so the variables must come in the order and with the widths of
    // the writes. The ten values take 1+1+2+2+4+4+8+8+4+8 = 42 bytes, and the check of
    // GetBytesLeft confirms that all of them were used.
    ar >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> f >> d;
    EXPECT_EQ(i8, -128);
    EXPECT_EQ(u8, 255);
    EXPECT_EQ(i16, -32768);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(i32, -2147483647 - 1);
    EXPECT_EQ(u32, 4294967295u);
    EXPECT_EQ(i64, -9000000000000);
    EXPECT_EQ(u64, 18000000000000000000u);
    EXPECT_EQ(f, 3.25f);
    EXPECT_EQ(d, -1e-300);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);

    const Bytes shapes = Store([](Archive& a) { a << CPoint(-3, 4) << CSize(5, -6) << CRect(-1, -2, 30, 40); });
    Archive shapeArchive{std::span<const std::uint8_t>(shapes)};
    CPoint point;
    CSize size;
    CRect rect;
    shapeArchive >> point >> size >> rect;
    EXPECT_EQ(point, CPoint(-3, 4));
    EXPECT_EQ(size, CSize(5, -6));
    EXPECT_EQ(rect, CRect(-1, -2, 30, 40));

    // Storing gives only 0 or 1, but loading takes another nonzero value, here 2, as true.
    Bytes flag = Raw({2, 0, 0, 0});
    Archive flagArchive{std::span<const std::uint8_t>(flag)};
    bool b = false;
    flagArchive.SerializeBool(b);
    EXPECT_TRUE(b);
}

TEST_F(ArchiveTest, CountsUseTheLongFormFrom65535)
{
    struct Case {
        std::size_t count;
        Bytes expected;
    };
    // A count below 65535 fits in two bytes. FF FF in that place announces a 32-bit count, so
    // 65535 itself cannot use the short form and becomes FF FF followed by FF FF 00 00.
    const Case cases[] = {
        {0, Raw({0x00, 0x00})},
        {65534, Raw({0xFE, 0xFF})},
        {65535, Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {0x12345678, Raw({0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12})},
    };
    // WriteCount puts out the count without any elements, so even 0x12345678 costs only six bytes
    // to test.
    for (const Case& c : cases)
        EXPECT_EQ(Store([&](Archive& ar) { ar.WriteCount(c.count); }), c.expected) << c.count;
}

TEST_F(ArchiveTest, CollectionsOf65534And65535ElementsRoundTrip)
{
    for (const std::size_t count : {std::size_t{65534}, std::size_t{65535}}) {
        // Each empty string is stored as one zero length byte, so the body is simply count zero
        // bytes. The totals are 2 + 65534 = 65536 bytes for the short header and 6 + 65535 = 65541
        // for the long one.
        const CStringArray strings(count);
        const Bytes bytes = Store([&](Archive& ar) { ar << strings; });
        const Bytes header = count == 65534 ? Raw({0xFE, 0xFF}) : Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
        EXPECT_EQ(bytes, Cat({header, Bytes(count, 0)})) << count;

        // Starts with an element so that the comparison also shows that loading an array replaces
        // its content.
        CStringArray read{"old"};
        Archive ar{std::span<const std::uint8_t>(bytes)};
        ar >> read;
        EXPECT_EQ(read, strings);
    }
}

TEST_F(ArchiveTest, StringLengthsTakeOneThreeOrSevenBytes)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // One byte holds lengths up to 254, and FF leads to a 16-bit length. That form stops at 65533:
    // 65534 would give FF FE FF, the mark of wide text, and 65535 is the mark for a 32-bit length.
    // So both go to the seven-byte form, as does 70000, which is 0x11170 and ends in 70 11 01 00.
    const Case cases[] = {
        {0, Raw({0x00})},
        {3, Raw({0x03})},
        {254, Raw({0xFE})},
        {255, Raw({0xFF, 0xFF, 0x00})},
        {65533, Raw({0xFF, 0xFD, 0xFF})},
        {65534, Raw({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Raw({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const Bytes bytes = Store([&](Archive& ar) { ar << text; });
        EXPECT_EQ(bytes, Cat({c.prefix, Chars(text)})) << c.length;

        std::string read;
        Archive ar{std::span<const std::uint8_t>(bytes)};
        ar >> read;
        EXPECT_EQ(read, text) << c.length;
    }
}

TEST_F(ArchiveTest, TextIsWrittenInWindows1252)
{
    // The length counts encoded bytes, not the UTF-8 bytes held in memory. The text has five
    // characters and takes eight bytes in UTF-8, but Windows-1252 needs one byte for each, with F9
    // for ù and 80 for the euro sign.
    EXPECT_EQ(Store([](Archive& ar) { ar << "Più €"; }), Raw({0x05, 'P', 'i', 0xF9, ' ', 0x80}));

    // 0x81 and 0x9D have no character in Windows-1252. They load as the control codes U+0081 and
    // U+009D, which are C2 81 and C2 9D in UTF-8, so no byte is lost or rejected.
    const Bytes bytes = Raw({0x06, 0xE8, 0x80, 0x85, 0x81, 0x9D, 'z'});
    Archive ar{std::span<const std::uint8_t>(bytes)};
    EXPECT_EQ(ar.ReadString(), "è€…\xC2\x81\xC2\x9Dz");
}

TEST_F(ArchiveTest, ReadsLongerLengthFormsThanNeeded)
{
    // Both lengths, 3 and 2, would fit in one byte, and the archive itself would write them so.
    // The reader follows the form it finds and does not insist on the shortest.
    const Bytes bytes =
        Cat({Raw({0xFF, 0x03, 0x00}), Chars("abc"), Raw({0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0}), Chars("de")});
    Archive ar{std::span<const std::uint8_t>(bytes)};
    EXPECT_EQ(ar.ReadString(), "abc");
    EXPECT_EQ(ar.ReadString(), "de");
}

TEST_F(ArchiveTest, TextOutsideTheCodePageUsesTheWideForm)
{
    struct Case {
        const char* name;
        std::string text;
        Bytes expected;
    };
    // FF FE FF marks wide text, and the length after it counts UTF-16 units. One character outside
    // the code page moves the whole string to this form, so the euro sign becomes AC 20 here
    // instead of 80. The emoji U+1F600 needs the surrogate pair D83D DE00 and therefore counts as
    // 2.
    const Case cases[] = {
        {"omega", "\xCE\xA9", Raw({0xFF, 0xFE, 0xFF, 0x01, 0xA9, 0x03})},
        {"euro and omega", "€\xCE\xA9", Raw({0xFF, 0xFE, 0xFF, 0x02, 0xAC, 0x20, 0xA9, 0x03})},
        {"emoji", "\xF0\x9F\x98\x80", Raw({0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE})},
    };
    for (const Case& c : cases) {
        const Bytes bytes = Store([&](Archive& ar) { ar << c.text; });
        EXPECT_EQ(bytes, c.expected) << c.name;
        Archive ar{std::span<const std::uint8_t>(bytes)};
        EXPECT_EQ(ar.ReadString(), c.text) << c.name;
    }

    // After the mark the length grows by the same steps as for narrow text. 300 is 0x012C, too
    // large for one byte, so it is written as FF 2C 01.
    std::string omegas;
    for (int i = 0; i < 300; ++i)
        omegas += "\xCE\xA9";
    const Bytes bytes = Store([&](Archive& ar) { ar << omegas; });
    EXPECT_EQ(bytes, Cat({Raw({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}), Repeat(Raw({0xA9, 0x03}), 300)}));
    Archive ar{std::span<const std::uint8_t>(bytes)};
    EXPECT_EQ(ar.ReadString(), omegas);
}

TEST_F(ArchiveTest, ReadsWideStringsWrittenByOtherWriters)
{
    // Three strings in forms that Store would not choose: "èa", which would fit the code page; one
    // character with a three-byte length, although 1 fits in a single byte; and a lone high
    // surrogate, D800, which has no valid UTF-8 form.
    const Bytes bytes =
        Cat({Raw({0xFF, 0xFE, 0xFF, 0x02, 0xE8, 0x00, 0x61, 0x00}),
             Raw({0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x2C, 0x67}), Raw({0xFF, 0xFE, 0xFF, 0x01, 0x00, 0xD8})});
    Archive ar{std::span<const std::uint8_t>(bytes)};
    EXPECT_EQ(ar.ReadString(), "èa");
    EXPECT_EQ(ar.ReadString(), "\xE6\x9C\xAC");
    EXPECT_EQ(ar.ReadString(), "\xEF\xBF\xBD") << "an unpaired surrogate becomes U+FFFD";
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}

TEST_F(ArchiveTest, ClassRecordSecondObjectBackReferenceAndNull)
{
    CArcTestItem a(7, "a");
    CArcTestItem b(-1, "");
    const Bytes bytes = Store([&](Archive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
        ar.WriteObject(&b);
    });
    // The tag 0x8001 is class number 1 with the high bit set and starts a new object of a known
    // class. A tag without that bit is the number of an object already written, so 02 00 and 03 00
    // repeat a and b without their fields, and 00 00 is null.
    const Bytes expected = Cat({NewClass("CArcTestItem", 1), ItemRecord(7, "a"),  // class 1, object 2
                                Raw({0x01, 0x80}), ItemRecord(-1, ""),            // object 3
                                Raw({0x02, 0x00}), Raw({0x00, 0x00}), Raw({0x03, 0x00})});
    EXPECT_EQ(bytes, expected);

    Archive ar{std::span<const std::uint8_t>(bytes)};
    std::unique_ptr<CArcTestItem> readA = ar.ReadObject<CArcTestItem>();
    std::unique_ptr<CArcTestItem> readB = ar.ReadObject<CArcTestItem>();
    ASSERT_TRUE(readA && readB);
    EXPECT_EQ(readA->m_nValue, 7);
    EXPECT_EQ(readA->m_strName, "a");
    EXPECT_EQ(readB->m_nValue, -1);
    // A repeated object is read as a plain pointer, because readA already owns it. ReadObject
    // returns a unique_ptr, and a second owner would delete the item twice.
    EXPECT_EQ(ar.ReadObjectReference<CArcTestItem>(), readA.get());
    EXPECT_EQ(ar.ReadObject<CArcTestItem>(), nullptr);
    EXPECT_EQ(ar.ReadObjectReference<CArcTestItem>(), readB.get());
}

TEST_F(ArchiveTest, ObjectReferencedTwiceIsWrittenOnceAndReadAsOne)
{
    CArcTestPair pair;
    pair.m_pOwned = std::make_unique<CArcTestItem>(5, "x");
    pair.m_pAlias = pair.m_pOwned.get();
    const Bytes bytes = Store([&](Archive& ar) { ar.WriteObject(&pair); });
    // The numbers run: class CArcTestPair 1, the pair 2, class CArcTestItem 3, the item 4. The
    // alias is therefore just 04 00.
    EXPECT_EQ(bytes,
              Cat({NewClass("CArcTestPair", 1), NewClass("CArcTestItem", 1), ItemRecord(5, "x"), Raw({0x04, 0x00})}));

    Archive ar{std::span<const std::uint8_t>(bytes)};
    const auto read = ar.ReadObject<CArcTestPair>();
    ASSERT_TRUE(read && read->m_pOwned);
    EXPECT_EQ(read->m_pAlias, read->m_pOwned.get());
}

TEST_F(ArchiveTest, NumbersFrom0x7FFFUseTheLongReferenceForm)
{
    // Enough objects to bring the running number right up to the limit of the short tag form, so
    // that the next class and objects fall beyond it.
    std::vector<std::unique_ptr<CArcTestEmpty>> empties;
    for (int i = 0; i < 0x7FFE; ++i)
        empties.push_back(std::make_unique<CArcTestEmpty>());  // class 1, objects 2 to 0x7FFF
    CArcTestItem first(1, "");                                 // class 0x8000, object 0x8001
    CArcTestItem second(2, "");                                // object 0x8002
    const Bytes bytes = Store([&](Archive& ar) {
        for (auto& e : empties)
            ar.WriteObject(e.get());
        ar.WriteObject(&first);
        ar.WriteObject(&second);
        // Index 0x7FFC is object 0x7FFE, since numbering of the objects starts at 2. The next
        // index is object 0x7FFF, so these two lines sit on either side of the limit.
        ar.WriteObject(empties[0x7FFC].get());
        ar.WriteObject(empties[0x7FFD].get());
        ar.WriteObject(&first);
        auto extra = std::make_unique<CArcTestEmpty>();
        ar.WriteObject(extra.get());
        // Keeps the object alive after the lambda ends, until Store has closed the archive. The
        // vector may move its pointers as it grows, but the objects stay at their addresses, so
        // their numbers still hold.
        empties.push_back(std::move(extra));
    });
    // FF 7F announces a 32-bit tag, so 0x7FFE is the last number with a short form and 0x7FFF
    // already needs FF 7F FF 7F 00 00. In the long form the class bit is the top bit of the 32:
    // class 0x8000 becomes 0x80008000, written 00 80 00 80. The form depends on the number itself,
    // not on how far the archive has got, so the last object still uses 01 80 for class 1.
    const Bytes expected =
        Cat({NewClass("CArcTestEmpty", 1), Repeat(Raw({0x01, 0x80}), 0x7FFD), NewClass("CArcTestItem", 1),
             ItemRecord(1, ""), Raw({0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}), ItemRecord(2, ""), Raw({0xFE, 0x7F}),
             Raw({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00}), Raw({0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}), Raw({0x01, 0x80})});
    ASSERT_EQ(bytes, expected);

    // Tens of thousands of objects of two bytes each take more memory than a loading archive
    // allows for each byte; the bytes after the records, left unread, give the read its room.
    const std::size_t room = 4 * bytes.size();
    Bytes padded = bytes;
    padded.resize(bytes.size() + room);
    Archive ar{std::span<const std::uint8_t>(padded)};
    std::vector<std::unique_ptr<CArcTestEmpty>> readEmpties;
    for (int i = 0; i < 0x7FFE; ++i)
        readEmpties.push_back(ar.ReadObject<CArcTestEmpty>());
    const auto readFirst = ar.ReadObject<CArcTestItem>();
    const auto readSecond = ar.ReadObject<CArcTestItem>();
    ASSERT_TRUE(readFirst && readSecond);
    EXPECT_EQ(readSecond->m_nValue, 2);
    EXPECT_EQ(ar.ReadObjectReference<CArcTestEmpty>(), readEmpties[0x7FFC].get());
    EXPECT_EQ(ar.ReadObjectReference<CArcTestEmpty>(), readEmpties[0x7FFD].get());
    EXPECT_EQ(ar.ReadObjectReference<CArcTestItem>(), readFirst.get());
    EXPECT_NE(ar.ReadObject<CArcTestEmpty>(), nullptr);
    // What is left is exactly the padding, so the reader stopped at the end of the last record.
    EXPECT_EQ(ar.GetBytesLeft(), room);
}

TEST_F(ArchiveTest, SerializeSeesTheSchemaOfTheRecordItReads)
{
    const std::string name = "CArcTestVersioned";
    // An old record (schema 1) whose child is a current one (schema 2) of the same class: the
    // class record is written once, so both take the schema of the first.
    const Bytes old = Cat({NewClass(name, 1), Raw({0x2A, 0, 0, 0}), Raw({0, 0})});
    Archive ar{std::span<const std::uint8_t>(old)};
    // A schema exists only while a record is being read. Outside of one the archive answers
    // kNoSchema, which is checked here and again after the read.
    EXPECT_EQ(ar.GetObjectSchema(), Archive::kNoSchema);
    const auto read = ar.ReadObject<CArcTestVersioned>();
    ASSERT_TRUE(read);
    // With schema 1 the note is skipped, so after 2A 00 00 00, which is 42, the last two bytes are
    // taken as the tag of a null child.
    EXPECT_EQ(read->m_nSeenSchema, 1u);
    EXPECT_EQ(read->m_nValue, 42);
    EXPECT_EQ(read->m_strNote, "default");
    EXPECT_EQ(ar.GetObjectSchema(), Archive::kNoSchema);

    CArcTestVersioned current;
    current.m_nValue = 1;
    current.m_strNote = "n";
    current.m_pChild = std::make_unique<CArcTestVersioned>();
    current.m_pChild->m_nValue = 2;
    current.m_pChild->m_strNote = "";
    const Bytes bytes = Store([&](Archive& a) { a.WriteObject(&current); });
    // The child comes inside its parent's record, after the note. Its tag 01 80 refers to the
    // class record already written, its empty note is the single byte 00, and the final 00 00 is
    // its own null child.
    EXPECT_EQ(bytes, Cat({NewClass(name, 2), Raw({1, 0, 0, 0, 1, 'n'}), Raw({0x01, 0x80}), Raw({2, 0, 0, 0, 0}),
                          Raw({0, 0})}));

    // A future schema is read as well; the outer record still sees its own schema after reading
    // a nested record.
    const Bytes future =
        Cat({NewClass(name, 9), Raw({1, 0, 0, 0, 1, 'n'}), Raw({0x01, 0x80}), Raw({2, 0, 0, 0, 0}), Raw({0, 0})});
    Archive futureArchive{std::span<const std::uint8_t>(future)};
    const auto readFuture = futureArchive.ReadObject<CArcTestVersioned>();
    ASSERT_TRUE(readFuture && readFuture->m_pChild);
    // The schema comes from the record, not from the class, which declares 2.
    EXPECT_EQ(readFuture->m_nSeenSchema, 9u);
    EXPECT_EQ(readFuture->m_nSchemaAfterChild, 9u);
    EXPECT_EQ(readFuture->m_strNote, "n");
    EXPECT_EQ(readFuture->m_pChild->m_nValue, 2);
}

TEST_F(ArchiveTest, NonVersionableClassesAcceptOnlyTheirOwnSchema)
{
    CArcTestFixed fixed;
    const Bytes bytes = Store([&](Archive& ar) { ar.WriteObject(&fixed); });
    // The class adds no fields, so its whole record is the class record with the name and the
    // schema.
    EXPECT_EQ(bytes, NewClass("CArcTestFixed", 3));
    {
        Archive ar{std::span<const std::uint8_t>(bytes)};
        EXPECT_NE(ar.ReadObject<CArcTestFixed>(), nullptr);
    }
    EXPECT_EQ(CauseOf(NewClass("CArcTestFixed", 4), [](Archive& ar) { ar.ReadObject<CArcTestFixed>(); }),
              Cause::BadSchema);
    // The framework's map class has schema 0 and is not versionable, so a record that gives schema
    // 1 is refused even though its content is a valid empty map.
    const Bytes map = Cat({NewClass("CMapStringToString", 1), Raw({0, 0})});
    EXPECT_EQ(CauseOf(map, [](Archive& ar) { ar.ReadObject<CMapStringToString>(); }), Cause::BadSchema);
}

TEST_F(ArchiveTest, TextMapObjectsAreFrameworkRecordsOfSchemaZero)
{
    std::map<std::string, PropertyMap> sets = {{"Lamp", {{"A", "1"}}}, {"Zone", {{"A", "1"}}}};
    const Bytes bytes = Store([&](Archive& ar) { ar.SerializeMapObjects(sets); });
    // The two equal maps are two objects: the second is a new object of a known class, not a
    // back reference to the first.
    const Bytes record = Raw({0x01, 0x00, 0x01, 'A', 0x01, '1'});
    EXPECT_EQ(bytes, Cat({Raw({0x02, 0x00}), Raw({0x04}), Chars("Lamp"), NewClass("CMapStringToString", 0), record,
                          Raw({0x04}), Chars("Zone"), Raw({0x01, 0x80}), record}));

    // One key that the bytes also hold, with other content, and one that they lack. Loading
    // replaces the whole map under "Lamp", so "Old" disappears, adds "Zone" and leaves "Keep"
    // alone, which makes three entries.
    std::map<std::string, PropertyMap> read = {{"Lamp", {{"Old", "x"}}}, {"Keep", {}}};
    Archive ar{std::span<const std::uint8_t>(bytes)};
    ar.SerializeMapObjects(read);
    // Checked before the lookups below, because operator[] adds a missing key and would hide an
    // entry that was not loaded.
    EXPECT_EQ(read.size(), 3u);
    EXPECT_EQ(read["Lamp"], (PropertyMap{{"A", "1"}}));
    EXPECT_EQ(read["Zone"], (PropertyMap{{"A", "1"}}));
    EXPECT_TRUE(read.contains("Keep"));
}

TEST_F(ArchiveTest, TypedReadsAcceptTheClassAndItsDerivedClassesOnly)
{
    CArcTestSpecialItem special;
    special.m_nValue = 3;
    special.m_nExtra = -7;
    CArcTestEmpty empty;
    const Bytes bytes = Store([&](Archive& ar) {
        ar.WriteObject(&special);
        ar.WriteObject(&empty);
    });
    {
        Archive ar{std::span<const std::uint8_t>(bytes)};
        const auto item = ar.ReadObject<CArcTestItem>();
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->IsKindOf<CArcTestItem>());
        EXPECT_TRUE(item->IsKindOf<CArcTestSpecialItem>());
        EXPECT_EQ(&item->GetRuntimeClass(), &CArcTestSpecialItem::GetThisClass());
        EXPECT_EQ(static_cast<CArcTestSpecialItem&>(*item).m_nExtra, -7);
        // Starts again from the first byte. The first read was shown to succeed above, so the
        // failure must come from the second, which meets a CArcTestEmpty where an item is asked
        // for.
        EXPECT_EQ(CauseOf(bytes,
                          [](Archive& a) {
                              a.ReadObject<CArcTestItem>();
                              a.ReadObject<CArcTestItem>();
                          }),
                  Cause::BadClass);
    }
    CArcTestItem plain;
    const Bytes plainBytes = Store([&](Archive& ar) { ar.WriteObject(&plain); });
    // The check works one way only: a derived object passes as its base, but a plain item is not
    // accepted as a CArcTestSpecialItem.
    EXPECT_EQ(CauseOf(plainBytes, [](Archive& a) { a.ReadObject<CArcTestSpecialItem>(); }), Cause::BadClass);
    Archive ar{std::span<const std::uint8_t>(plainBytes)};
    EXPECT_NE(ar.ReadObject<CSerialObject>(), nullptr);
}

TEST_F(ArchiveTest, ContainerHelpersWriteCountKeyAndReference)
{
    CArcTestHolder holder;
    holder.m_items.push_back(std::make_unique<CArcTestItem>(1, "p"));
    holder.m_list.push_back(std::make_unique<CArcTestItem>(2, ""));
    holder.m_byName.emplace("k", std::make_unique<CArcTestItem>(3, ""));
    holder.m_byId.emplace(0x1234, std::make_unique<CArcTestItem>(4, ""));
    holder.m_properties = {{"Position", "1.00mm,2.00mm"}};
    holder.m_lines = {"a", ""};
    holder.m_ids = {0xFFFF};
    holder.m_bFlag = true;
    // Calls Serialize directly instead of WriteObject, so the holder has no tag or class record of
    // its own and CArcTestItem becomes class 1.
    const Bytes bytes = Store([&](Archive& ar) { holder.Serialize(ar); });
    // Every container starts with a two-byte count, and map entries put the key before the object.
    // The class record appears once, and the later items use 01 80, whichever container they are
    // in. The lone 00 00 is the empty m_sets, and 0x0D is the length 13 of "1.00mm,2.00mm".
    const Bytes expected = Cat({
        Raw({0x01, 0x00}),
        NewClass("CArcTestItem", 1),
        ItemRecord(1, "p"),
        Raw({0x01, 0x00}),
        Raw({0x01, 0x80}),
        ItemRecord(2, ""),
        Raw({0x01, 0x00, 0x01, 'k'}),
        Raw({0x01, 0x80}),
        ItemRecord(3, ""),
        Raw({0x01, 0x00, 0x34, 0x12}),
        Raw({0x01, 0x80}),
        ItemRecord(4, ""),
        Raw({0x00, 0x00}),
        Raw({0x01, 0x00, 0x08}),
        Chars("Position"),
        Raw({0x0D}),
        Chars("1.00mm,2.00mm"),
        Raw({0x02, 0x00, 0x01, 'a', 0x00}),
        Raw({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00}),
        Raw({0x01, 0x00, 0x00, 0x00}),
    });
    EXPECT_EQ(bytes, expected);
}

TEST_F(ArchiveTest, LoadingMapsSetsEntryByEntryAndSequencesAppend)
{
    CArcTestHolder source;
    source.m_items.push_back(std::make_unique<CArcTestItem>(1, "new"));
    source.m_byName.emplace("a", std::make_unique<CArcTestItem>(2, "new"));
    source.m_byId.emplace(7, std::make_unique<CArcTestItem>(3, "new"));
    source.m_properties = {{"a", "new"}};
    source.m_lines = {"new"};
    source.m_ids = {5};
    const Bytes bytes = Store([&](Archive& ar) { source.Serialize(ar); });

    // Filled beforehand so that each way of loading shows. Objects are appended to m_items, maps
    // overwrite or add the keys they meet and keep the others, and m_lines and m_ids are replaced,
    // even though they held more elements than the bytes do.
    CArcTestHolder target;
    target.m_items.push_back(std::make_unique<CArcTestItem>(0, "old"));
    target.m_byName.emplace("a", std::make_unique<CArcTestItem>(0, "old"));
    target.m_byName.emplace("b", std::make_unique<CArcTestItem>(0, "old"));
    target.m_byId.emplace(8, std::make_unique<CArcTestItem>(0, "old"));
    target.m_properties = {{"a", "old"}, {"b", "old"}};
    target.m_lines = {"old", "old"};
    target.m_ids = {1, 2, 3};
    Archive ar{std::span<const std::uint8_t>(bytes)};
    target.Serialize(ar);

    ASSERT_EQ(target.m_items.size(), 2u);
    EXPECT_EQ(target.m_items[0]->m_strName, "old");
    EXPECT_EQ(target.m_items[1]->m_strName, "new");
    EXPECT_EQ(target.m_byName.at("a")->m_strName, "new");
    EXPECT_EQ(target.m_byName.at("b")->m_strName, "old");
    EXPECT_EQ(target.m_byId.size(), 2u);
    EXPECT_EQ(target.m_byId.at(7)->m_nValue, 3);
    EXPECT_EQ(target.m_properties, (PropertyMap{{"a", "new"}, {"b", "old"}}));
    EXPECT_EQ(target.m_lines, (CStringArray{"new"}));
    EXPECT_EQ(target.m_ids, (std::vector<std::uint32_t>{5}));
}

TEST_F(ArchiveTest, RoundTripsThroughFileAndMemoryAlike)
{
    CArcTestHolder holder;
    for (int i = 0; i < 3000; ++i)  // well past one 4096-byte buffer
        holder.m_items.push_back(std::make_unique<CArcTestItem>(i, "item " + std::to_string(i)));
    auto special = std::make_unique<CArcTestSpecialItem>();
    special->m_nExtra = 12;
    holder.m_list.push_back(std::move(special));
    // Omega is outside the code page, so this key and the Japanese name are stored as wide text,
    // which brings both text forms into one archive.
    holder.m_byName.emplace("Luce è \xCE\xA9", std::make_unique<CArcTestItem>(-5, "日本"));
    // 65535 is the largest key that the map's 16-bit key type can hold.
    holder.m_byId.emplace(65535, std::make_unique<CArcTestItem>(65535, ""));
    holder.m_sets = {{"Socket", {{"RatedCurrent", "16"}}}};
    holder.m_properties = {{"Description", std::string(300, 'd')}, {"Empty", ""}};
    holder.m_lines = {"one", "two"};
    holder.m_ids = {1, 2, 0xFFFFFFFF};
    holder.m_bFlag = true;

    const std::filesystem::path path = OutputFile("roundtrip.bin");
    {
        Archive ar(path, Archive::Mode::Store);
        ar.WriteObject(&holder);
        ar.Close();
    }
    const Bytes memory = Store([&](Archive& ar) { ar.WriteObject(&holder); });
    const std::string onDisk = ReadWholeFile(path);
    // ReadWholeFile gives chars, which may be signed. Building Bytes from them turns each into its
    // unsigned value, so the comparison is byte for byte.
    EXPECT_EQ(Bytes(onDisk.begin(), onDisk.end()), memory);

    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        std::unique_ptr<Archive> ar = fromFile ? std::make_unique<Archive>(path, Archive::Mode::Load)
                                               : std::make_unique<Archive>(std::span<const std::uint8_t>(memory));
        const auto read = ar->ReadObject<CArcTestHolder>();
        EXPECT_EQ(ar->GetBytesLeft(), 0u);
        ar->Close();
        ASSERT_TRUE(read);
        ASSERT_EQ(read->m_items.size(), 3000u);
        EXPECT_EQ(read->m_items[2999]->m_nValue, 2999);
        EXPECT_EQ(read->m_items[2999]->m_strName, "item 2999");
        ASSERT_EQ(read->m_list.size(), 1u);
        // Must hold before the static_cast below, which checks nothing itself. The list asks only
        // for CArcTestItem, so the derived type has to come from the record.
        ASSERT_TRUE(read->m_list.front()->IsKindOf<CArcTestSpecialItem>());
        EXPECT_EQ(static_cast<CArcTestSpecialItem&>(*read->m_list.front()).m_nExtra, 12);
        ASSERT_EQ(read->m_byName.count("Luce è \xCE\xA9"), 1u);
        EXPECT_EQ(read->m_byName.at("Luce è \xCE\xA9")->m_strName, "日本");
        EXPECT_EQ(read->m_byId.at(65535)->m_nValue, 65535);
        EXPECT_EQ(read->m_sets, holder.m_sets);
        EXPECT_EQ(read->m_properties, holder.m_properties);
        EXPECT_EQ(read->m_lines, holder.m_lines);
        EXPECT_EQ(read->m_ids, holder.m_ids);
        EXPECT_TRUE(read->m_bFlag);
    }
}

// A file is read through a window of its bytes: reads that end inside it, at its end and past
// it give the bytes and the count of bytes left that the same bytes in memory give.
TEST_F(ArchiveTest, AFileIsReadAcrossItsWindowsAsFromMemory)
{
    Bytes bytes(300000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131 % 251);
    const std::filesystem::path path = OutputFile("windows.bin");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // an archive opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The sizes lie just below, at and just above 65536, with small reads that cross such a
    // boundary at varying places and one read of more than two times that size.
    for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, std::size_t{65535},
                                   std::size_t{65536}, std::size_t{65537}, std::size_t{150000}}) {
        SCOPED_TRACE(step);
        Archive file(path, Archive::Mode::Load);
        Archive memory{std::span<const std::uint8_t>(bytes)};
        Bytes fromFile(step), fromMemory(step);
        for (std::size_t offset = 0; offset + step <= bytes.size(); offset += step) {
            file.SerializeRaw(fromFile.data(), step);
            memory.SerializeRaw(fromMemory.data(), step);
            ASSERT_EQ(fromFile, fromMemory) << offset;
            ASSERT_EQ(file.GetBytesLeft(), memory.GetBytesLeft()) << offset;
        }
        const std::uint64_t left = file.GetBytesLeft();
        // Asks for more than is left, which must fail without using up any bytes, as the read
        // below still expects all of them. With a step of 65536, four reads leave 300000 - 262144
        // = 37856 bytes.
        EXPECT_THROW(file.SerializeRaw(fromFile.data(), step + left), ArchiveException);
        if (left > 0) {
            file.SerializeRaw(fromFile.data(), static_cast<std::size_t>(left));
            EXPECT_EQ(file.GetBytesLeft(), 0u);
        }
    }
}

TEST_F(ArchiveTest, TruncatedFileFailsWithAnArchiveErrorNamingTheFile)
{
    CArcTestItem item(1, "name");
    const Bytes bytes = Store([&](Archive& ar) { ar.WriteObject(&item); });
    const std::filesystem::path path = OutputFile("truncated.bin");
    {
        // The file ends inside the item's 32-bit value.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(NewClass("CArcTestItem", 1).size() + 2));
    }
    Archive ar(path, Archive::Mode::Load);
    try {
        ar.ReadObject<CArcTestItem>();
        // FAIL returns from the test and throws nothing, so the handler below sees only what the
        // archive raised.
        FAIL() << "reading did not fail";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), Cause::EndOfFile);
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
}

TEST_F(ArchiveTest, FilesThatCannotBeOpenedRaiseFileErrors)
{
    const std::filesystem::path missing = OutputFile("no-such-file.bin");
    // Removes what an earlier run may have left, and does no harm when there is nothing to remove.
    std::filesystem::remove(missing);
    // The folder does not exist, and storing is expected to fail and not to create it.
    const std::filesystem::path badFolder = missing.parent_path() / "no-such-folder" / "x.bin";
    for (const auto& [path, mode] :
         {std::pair{missing, Archive::Mode::Load}, std::pair{badFolder, Archive::Mode::Store}}) {
        try {
            Archive ar(path, mode);
            FAIL() << "opening did not fail: " << path;
        } catch (const FileException& e) {
            EXPECT_EQ(e.GetPath(), path);
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST_F(ArchiveTest, AWriteThatFailsRaisesAFileError)
{
    // On Linux this device can be opened for writing, but every write to it reports a full disk.
    // That separates a failed write from a failed open.
    const std::filesystem::path full = "/dev/full";
    if (!std::filesystem::exists(full))
        GTEST_SKIP() << "no /dev/full here";
    try {
        Archive ar(full, Archive::Mode::Store);
        // Each line takes 28 characters and one length byte, so the array comes to 2 + 3000 * 29 =
        // 87002 bytes. The error may appear during the output or only at Close, so both are inside
        // the try block.
        const CStringArray lines(3000, "a line that fills the buffer");
        ar << lines;
        ar.Close();
        FAIL() << "writing did not fail";
    } catch (const FileException& e) {
        EXPECT_EQ(e.GetPath(), full);
        EXPECT_NE(e.GetError(), 0);
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
}

TEST_F(ArchiveTest, AnArchiveIsUsedOnlyInItsOwnDirection)
{
    Bytes bytes = Raw({1, 2, 3, 4});
    Archive loading{std::span<const std::uint8_t>(bytes)};
    EXPECT_THROW(loading << std::int32_t{1}, ArchiveException);
    // Even a null object, which would need just two bytes, is refused while loading.
    EXPECT_THROW(loading.WriteObject(nullptr), ArchiveException);

    Bytes out;
    Archive storing(out, Archive::Mode::Store);
    std::int32_t value = 0;
    EXPECT_THROW(storing >> value, ArchiveException);
    storing.Close();
    // Closing ends the use of a storing archive as well: output that was allowed before now
    // throws.
    EXPECT_THROW(storing << value, ArchiveException);
}

TEST_F(ArchiveTest, StoringAClassThatIsNotRegisteredFails)
{
    CArcTestUnregistered object;
    Bytes out;
    Archive ar(out, Archive::Mode::Store);
    try {
        ar.WriteObject(&object);
        FAIL() << "storing did not fail";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), Cause::BadClass);
        EXPECT_NE(std::string(e.what()).find("CArcTestUnregistered"), std::string::npos) << e.what();
    }
}

TEST_F(ArchiveTest, EmptyElementsOfCollectionsAreNotStored)
{
    std::vector<std::unique_ptr<CArcTestItem>> items;
    // WriteObject accepts null and stores 00 00, but SerializeObjects treats a null element as an
    // error.
    items.push_back(nullptr);
    Bytes out;
    Archive ar(out, Archive::Mode::Store);
    EXPECT_THROW(ar.SerializeObjects(items), ArchiveException);
}

TEST(RuntimeClass, RegistryRefusesASecondClassUnderATakenName)
{
    // This test does not use the ArchiveTest fixture, so it may run without the suite's setup and
    // registers the class itself. Registering the same class again is accepted, since it is the
    // same CRuntimeClass object.
    CRuntimeClass::Register(CArcTestItem::GetThisClass());
    CRuntimeClass::Register(CArcTestItem::GetThisClass());
    EXPECT_EQ(CRuntimeClass::FromName("CArcTestItem"), &CArcTestItem::GetThisClass());
    // Has the name of CArcTestItem but is another object. It is static so that it would outlive
    // the test if the registry did keep its address, because FromName returns the very objects
    // that were registered.
    static const CRuntimeClass impostor{"CArcTestItem", 1, true, &CArcTestEmpty::CreateObject,
                                        &CSerialObject::classCSerialObject};
    EXPECT_THROW(CRuntimeClass::Register(impostor), std::logic_error);
    // The refused registration must leave the first one in place. The next line shows that names
    // are compared with regard to case.
    EXPECT_EQ(CRuntimeClass::FromName("CArcTestItem"), &CArcTestItem::GetThisClass());
    EXPECT_EQ(CRuntimeClass::FromName("carctestitem"), nullptr);
}

TEST(RuntimeClass, FrameworkMapIsAlwaysRegistered)
{
    // None of these tests registers this class, yet SerializeMapObjects depends on finding it.
    const CRuntimeClass* map = CRuntimeClass::FromName("CMapStringToString");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_nSchema, 0u);
    EXPECT_FALSE(map->m_bVersionable);
    EXPECT_TRUE(map->IsDerivedFrom(CSerialObject::GetThisClass()));
    EXPECT_TRUE(map->CreateObject()->IsKindOf<CMapStringToString>());
}
