#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ArchiveException.h"
#include "platform/FileException.h"
#include "platform/PlatformTexts.h"
#include "platform/SerialObject.h"
#include "platform/Types.h"

// The numbers an archive holds as they are: little-endian, two's complement, IEEE 754.
template <class T>
concept ArchiveScalar = std::same_as<T, std::int8_t> || std::same_as<T, std::uint8_t> ||
    std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t> || std::same_as<T, std::int32_t> ||
    std::same_as<T, std::uint32_t> || std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t> ||
    std::same_as<T, float> || std::same_as<T, double>;

// The framework archive: one pass that stores or loads the records of persistent objects, over
// a file (4096-byte buffer) or over a block of memory (clipboard payloads).
//
// Elements: numbers in their little-endian form; counts (16-bit below 0xFFFF, else 0xFFFF and a
// 32-bit count); strings (a length of one byte below 255, else 0xFF and 16 bits below 0xFFFE,
// else 0xFF 0xFFFF and 32 bits, then the windows-1252 bytes; a text that windows-1252 cannot
// hold is written in the wide form 0xFF 0xFFFE, a second length and UTF-16LE units); object
// references, numbered in order of first appearance with one counter shared by classes and
// objects (0 is no object; an object seen before is its number; a new object of a known class is
// 0x8000 | class number; a new class is 0xFFFF, schema, name length and name; numbers from
// 0x7FFF on are 0x7FFF followed by 32 bits, with bit 31 set for a class).
//
// Model text is UTF-8 on both sides of the archive. Reading never trusts the data: every count
// and length is checked against the bytes that are left before anything is allocated, and any
// fault throws ArchiveException. A loading operation that fails leaves its target as it was;
// objects created by a failed read are deleted.
//
// A Serialize may ask GetObjectSchema() for the schema of the record it is reading.
class Archive {
public:
    enum class Mode { Store, Load };

    static constexpr std::size_t kBufferSize = 4096;
    // GetObjectSchema() outside the record of an object read or written by reference.
    static constexpr std::uint32_t kNoSchema = 0xFFFFFFFF;
    // Objects nested deeper than this are refused, so that a hostile file cannot exhaust the stack.
    static constexpr int kMaxObjectDepth = 256;
    // Loading may take this much memory per byte of data, above a floor for small payloads: a
    // hostile file of tiny records, each a large object in memory, is refused rather than
    // allowed to take memory out of all proportion to its size.
    static constexpr std::uint64_t kMemoryPerByte = 20;
    static constexpr std::uint64_t kMemoryFloor = 1u << 20;
    // However large the data, loading takes no more than this: a file of many megabytes of tiny
    // records would otherwise be let take gigabytes.
    static constexpr std::uint64_t kMemoryCap = std::uint64_t{1} << 30;
    // The memory loading that many bytes of data may take.
    static constexpr std::uint64_t MemoryBudgetFor(std::uint64_t nBytes) noexcept
    {
        return nBytes < (kMemoryCap - kMemoryFloor) / kMemoryPerByte ? kMemoryPerByte * nBytes + kMemoryFloor
                                                                     : kMemoryCap;
    }

    // Opens the file: storing creates or truncates it. Throws FileException.
    Archive(const std::filesystem::path& path, Mode mode);
    // Storing appends to the buffer; loading reads it from its start. The buffer must outlive
    // the archive and must not change while it is loaded.
    Archive(std::vector<std::uint8_t>& buffer, Mode mode);
    // Loads from a block of memory that outlives the archive.
    explicit Archive(std::span<const std::uint8_t> data);
    // Flushes what is still buffered without reporting errors: call Close() to learn of them.
    ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const noexcept { return m_mode == Mode::Store; }
    bool IsLoading() const noexcept { return m_mode == Mode::Load; }
    // The file of a file archive, empty for memory.
    const std::filesystem::path& GetPath() const noexcept { return m_path; }

    // Writes the buffered bytes out. Throws FileException.
    void Flush();
    // Flushes and closes; the archive cannot be used afterwards. Throws FileException.
    void Close();

    // Loading: the bytes not yet read.
    std::uint64_t GetBytesLeft() const;

    template <ArchiveScalar T>
    Archive& operator<<(T value)
    {
        using Bits =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        const Bits bits = std::bit_cast<Bits>(value);
        std::uint8_t bytes[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        Write(bytes, sizeof(T));
        return *this;
    }
    template <ArchiveScalar T>
    Archive& operator>>(T& value)
    {
        using Bits =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        std::uint8_t bytes[sizeof(T)];
        Read(bytes, sizeof(T));
        Bits bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<Bits>(bits | (static_cast<Bits>(bytes[i]) << (8 * i)));
        value = std::bit_cast<T>(bits);
        return *this;
    }

    Archive& operator<<(std::string_view text)
    {
        WriteString(text);
        return *this;
    }
    Archive& operator<<(const char* text)
    {
        WriteString(text);
        return *this;
    }
    Archive& operator>>(std::string& text)
    {
        text = ReadString();
        return *this;
    }

    // Points, sizes and rectangles: their 32-bit members in order (x, y; cx, cy; left, top,
    // right, bottom).
    Archive& operator<<(const CPoint& point) { return *this << point.x << point.y; }
    Archive& operator<<(const CSize& size) { return *this << size.cx << size.cy; }
    Archive& operator<<(const CRect& rect) { return *this << rect.left << rect.top << rect.right << rect.bottom; }
    Archive& operator>>(CPoint& point)
    {
        CPoint read;
        *this >> read.x >> read.y;
        point = read;
        return *this;
    }
    Archive& operator>>(CSize& size)
    {
        CSize read;
        *this >> read.cx >> read.cy;
        size = read;
        return *this;
    }
    Archive& operator>>(CRect& rect)
    {
        CRect read;
        *this >> read.left >> read.top >> read.right >> read.bottom;
        rect = read;
        return *this;
    }

    // A string array: count, then each string. Loading replaces the array.
    Archive& operator<<(const CStringArray& strings);
    Archive& operator>>(CStringArray& strings);

    // A text map: count, then key and value of each entry. Loading sets entry by entry, so
    // entries the map held before and the file does not name stay.
    Archive& operator<<(const PropertyMap& map);
    Archive& operator>>(PropertyMap& map);

    // An array of numbers (the framework's word and double-word arrays): count, then each value.
    // Loading replaces the array.
    template <ArchiveScalar T>
    Archive& operator<<(const std::vector<T>& values)
    {
        WriteCount(values.size());
        for (const T value : values)
            *this << value;
        return *this;
    }
    template <ArchiveScalar T>
    Archive& operator>>(std::vector<T>& values)
    {
        const std::uint32_t count = ReadCount(sizeof(T));
        std::vector<T> read(count);
        for (T& value : read)
            *this >> value;
        values = std::move(read);
        return *this;
    }

    // Stores or loads, as the archive does: one line serves both directions of a Serialize.
    template <class T>
    Archive& Serialize(T& value)
    {
        if (IsStoring())
            *this << std::as_const(value);
        else
            *this >> value;
        return *this;
    }
    // A flag of a stored record: a 32-bit integer, nonzero for true.
    void SerializeBool(bool& value);
    // A fixed number of bytes copied as they are.
    void SerializeRaw(void* data, std::size_t size);

    void Write(const void* data, std::size_t size);
    // Reads exactly size bytes; fewer left is an archive error, and nothing is consumed.
    void Read(void* data, std::size_t size);

    void WriteCount(std::size_t count);
    // Refuses a count that minBytesPerElement bytes per element could not fit into the data left.
    std::uint32_t ReadCount(std::size_t minBytesPerElement = 1);

    void WriteString(std::string_view utf8);
    std::string ReadString();

    // Writes a reference to the object (nullptr: no object). The first reference to an object
    // writes its class and its record; later ones write its number. An object written must stay
    // alive until the archive is closed, so that its address is not taken by another object.
    void WriteObject(CSerialObject* object);

    // Reads a reference that must be no object (nullptr) or a new object of class T or a class
    // derived from it. A reference to an object read before is refused here: that object already
    // has an owner.
    template <class T>
    std::unique_ptr<T> ReadObject()
    {
        std::unique_ptr<CSerialObject> created;
        ReadReference(T::GetThisClass(), true, created);
        return Downcast<T>(std::move(created));
    }
    // Reads a reference that must be no object or an object read before by this archive, of
    // class T or derived from it; yields that same object. The pointer is valid while the
    // object's owner keeps it.
    template <class T>
    T* ReadObjectReference()
    {
        std::unique_ptr<CSerialObject> created;
        CSerialObject* object = ReadReference(T::GetThisClass(), false, created);
        if (object == nullptr)
            return nullptr;
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr)
            FailWrongType(*object, T::GetThisClass());
        return typed;
    }

    // The schema of the record being read (as the file gives it) or written (the class's), for
    // the innermost object read or written by reference; kNoSchema outside such a record.
    std::uint32_t GetObjectSchema() const noexcept;

    // One object owned through a pointer; nullptr is allowed.
    template <class T>
    void SerializeObject(std::unique_ptr<T>& object)
    {
        if (IsStoring())
            WriteObject(object.get());
        else
            object = ReadObject<T>();
    }

    // A list or array of owned objects (std::vector or std::list of std::unique_ptr, with a
    // deleter of its own or not): count, then each object reference in order. No element may be
    // empty. Loading appends.
    template <class Sequence>
    void SerializeObjects(Sequence& objects)
    {
        using Pointer = typename Sequence::value_type;
        using T = typename Pointer::element_type;
        static_assert(std::is_same_v<Pointer, std::unique_ptr<T, typename Pointer::deleter_type>>,
                      "a sequence of std::unique_ptr");
        if (IsStoring()) {
            WriteCount(objects.size());
            for (auto& object : objects)
                WriteRequiredObject(object.get());
            return;
        }
        const std::uint32_t count = ReadCount(2);
        std::vector<Pointer> read;
        for (std::uint32_t i = 0; i < count; ++i)
            read.push_back(ReadRequiredObject<T>());
        for (auto& object : read)
            objects.push_back(std::move(object));
    }

    // A map of owned objects (std::map or std::unordered_map of std::unique_ptr) keyed by text
    // or by a 16-bit number: count, then for each entry its key (a string or a 16-bit value) and
    // the object reference, in the map's iteration order. No value may be empty. Loading sets
    // entry by entry; an entry replaced by the file deletes the object it held.
    template <class Map>
    void SerializeObjectMap(Map& map)
    {
        using Key = typename Map::key_type;
        using Pointer = typename Map::mapped_type;
        using T = typename Pointer::element_type;
        static_assert(std::is_same_v<Pointer, std::unique_ptr<T>>, "a map of std::unique_ptr");
        constexpr bool textKey = std::is_same_v<Key, std::string>;
        static_assert(textKey || std::is_integral_v<Key>, "a map keyed by text or by a 16-bit number");
        if (IsStoring()) {
            WriteCount(map.size());
            for (auto& [key, object] : map) {
                if constexpr (textKey)
                    WriteString(key);
                else
                    WriteWordKey(static_cast<std::int64_t>(key));
                WriteRequiredObject(object.get());
            }
            return;
        }
        const std::uint32_t count = ReadCount(textKey ? 3 : 4);
        std::vector<std::pair<Key, Pointer>> read;
        for (std::uint32_t i = 0; i < count; ++i) {
            Key key{};
            if constexpr (textKey) {
                key = ReadString();
            } else {
                std::uint16_t word = 0;
                *this >> word;
                key = static_cast<Key>(word);
            }
            read.emplace_back(std::move(key), ReadRequiredObject<T>());
        }
        for (auto& [key, object] : read)
            map.insert_or_assign(std::move(key), std::move(object));
    }

    // A map from text to text maps, each written as an object of the framework's class
    // "CMapStringToString" (schema 0): count, then key and object reference of each entry.
    // Loading sets entry by entry.
    void SerializeMapObjects(std::map<std::string, PropertyMap>& maps);

    // Where the bytes go to or come from; defined with the archive's implementation.
    class Device;

private:
    struct LoadedEntry {
        enum class Kind { Class, Object, Gone };
        Kind kind;
        const CRuntimeClass* runtimeClass;
        std::uint32_t schema;
        CSerialObject* object;
    };

    void CheckOpen() const;
    void CheckStoring() const;
    void CheckLoading() const;
    [[noreturn]] void Fail(ArchiveException::Cause cause, const std::string& detail) const;
    [[noreturn]] void FailWrongType(const CSerialObject& object, const CRuntimeClass& expected) const;

    std::uint32_t TakeNumber();
    void WriteNumber(std::uint32_t number, bool isClass);
    void WriteStringLength(std::size_t length);
    std::uint32_t ReadStringLength(bool& wide);
    void WriteWordKey(std::int64_t key);
    void WriteRequiredObject(CSerialObject* object);
    // Serializes one nested record, its schema answering GetObjectSchema() meanwhile.
    void SerializeNested(CSerialObject& object, std::uint32_t schema);
    const LoadedEntry& LoadedAt(std::uint32_t number) const;
    const CRuntimeClass& ReadClassRecord(std::uint32_t& schema);
    CSerialObject* ReadReference(const CRuntimeClass& expected, bool owning, std::unique_ptr<CSerialObject>& created);
    void ForgetLoaded(const CSerialObject* object) noexcept;
    void StartMemoryBudget();
    // Counts memory that loading is about to take against the budget; refuses it beyond.
    void ChargeMemory(std::uint64_t bytes);

    template <class T>
    std::unique_ptr<T> Downcast(std::unique_ptr<CSerialObject> object) const
    {
        if (!object)
            return nullptr;
        T* typed = dynamic_cast<T*>(object.get());
        if (typed == nullptr)
            FailWrongType(*object, T::GetThisClass());
        object.release();
        return std::unique_ptr<T>(typed);
    }
    template <class T>
    std::unique_ptr<T> ReadRequiredObject()
    {
        std::unique_ptr<T> object = ReadObject<T>();
        if (!object)
            Fail(ArchiveException::Cause::BadIndex, PlatformTextOf(PlatformText::EmptyElementRead));
        return object;
    }

    std::unique_ptr<Device> m_device;
    Mode m_mode;
    std::filesystem::path m_path;
    bool m_bClosed = false;
    int m_nDepth = 0;
    std::vector<std::uint32_t> m_schemas;

    // Storing: the numbers handed out so far.
    std::uint32_t m_nNextNumber = 1;
    std::unordered_map<const CSerialObject*, std::uint32_t> m_storedObjects;
    std::unordered_map<const CRuntimeClass*, std::uint32_t> m_storedClasses;

    // Loading: what each number stands for; number 0 is no object.
    std::vector<LoadedEntry> m_loaded;
    std::uint64_t m_nMemoryLeft = 0;
};
