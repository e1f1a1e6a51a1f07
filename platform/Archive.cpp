/*
 * Writes and reads a tagged binary stream of numbers, strings, property maps and object graphs, to
 * a file or to memory. The public calls check the mode and then go through one device, chosen at
 * construction, which does the buffering. Objects and classes share one run of numbers, handed out
 * in stream order on both sides, so the reader must add its table entries in the order in which
 * the writer took its numbers. Loading checks lengths against the bytes left and charges what it
 * builds to a memory budget. Close must be called after storing to learn of write errors, since
 * destruction drops them.
 */
#include "platform/Archive.h"
#include "platform/PlatformTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/Codepage.h"
#include "platform/FileException.h"
#include "platform/MapStringToString.h"
#include "platform/RegularFile.h"

using Cause = ArchiveException::Cause;

namespace {

// The 16-bit tag in front of an object: 0xFFFF announces a class record, 0x7FFF a 32-bit number,
// and otherwise the top bit tells a class number from an object number, 0 being null. Class 5 is
// 0x8005, object 5 is 0x0005.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kBigNumberTag = 0x7FFF;
constexpr std::uint16_t kClassBit = 0x8000;
constexpr std::uint32_t kBigClassBit = 0x80000000;
// Numbers stay below 2^31, which leaves the top bit of the 32-bit form free for kBigClassBit.
constexpr std::uint32_t kLastNumber = 0x7FFFFFFE;

std::string SystemText(int error) { return std::generic_category().message(error); }

// A class name taken from a file, fit to be shown: printable ASCII only, not too long.
std::string Printable(std::string_view name)
{
    std::string out;
    // Bytes from 0x80 up fail the test whether char is signed (they are negative) or unsigned
    // (they exceed 0x7E), so they become '?' on either kind of platform.
    for (const char c : name.substr(0, 64))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (name.size() > 64)
        out += "...";
    return out;
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

}  // namespace

// Where the bytes go to or come from.
class Archive::Device {
public:
    virtual ~Device() = default;
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
    // Returns false when the data ends first.
    virtual bool Read(std::uint8_t* data, std::size_t size) = 0;
    virtual std::uint64_t Left() const = 0;
    // The defaults suit devices that hold no buffer and no handle; FileWriter overrides all three.
    virtual void Flush() {}
    virtual void Close() {}
    // Closes without throwing; buffered output is written if it can be.
    virtual void Abandon() noexcept {}
};

namespace {

class FileWriter final : public Archive::Device {
public:
    explicit FileWriter(const std::filesystem::path& path) : m_path(path)
    {
        m_buffer.reserve(Archive::kBufferSize);
        // C does not promise that fopen sets errno, so it is cleared first; otherwise an older
        // error could be reported as the reason.
        errno = 0;
        m_file = std::fopen(path.c_str(), "wb");
        if (m_file == nullptr) {
            // Saved at once, because building the message may itself change errno.
            const int error = errno;
            throw FileException(
                path, error,
                PlatformTextOf(PlatformText::FileNotOpenedForWriting, {QuotedPath(path), SystemText(error)}));
        }
    }
    ~FileWriter() override { Abandon(); }

    // The buffer is flushed as soon as it is full, so there is room for at least one byte at the
    // top of the loop and a write larger than the buffer goes out in several chunks.
    void Write(const std::uint8_t* data, std::size_t size) override
    {
        while (size > 0) {
            const std::size_t chunk = std::min(size, Archive::kBufferSize - m_buffer.size());
            m_buffer.insert(m_buffer.end(), data, data + chunk);
            data += chunk;
            size -= chunk;
            if (m_buffer.size() == Archive::kBufferSize)
                Flush();
        }
    }

    bool Read(std::uint8_t*, std::size_t) override { return false; }
    std::uint64_t Left() const override { return 0; }

    // Hands the buffer to the C stream only; the bytes may stay in that stream's own buffer until
    // Close.
    void Flush() override
    {
        if (m_file == nullptr || m_buffer.empty())
            return;
        errno = 0;
        const std::size_t written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
        if (written != m_buffer.size()) {
            const int error = errno;
            // Part of the buffer may already have been taken by the stream. Dropping it keeps a
            // later Flush or Abandon from writing those bytes a second time.
            m_buffer.clear();
            throw FileException(m_path, error,
                                PlatformTextOf(PlatformText::FileNotWritten, {QuotedPath(m_path), SystemText(error)}));
        }
        m_buffer.clear();
    }

    // Reports the first error met on the way, but closes the file in each case and sets m_file to
    // null before throwing, so that the destructor's Abandon finds nothing left to close.
    void Close() override
    {
        if (m_file == nullptr)
            return;
        try {
            Flush();
        } catch (...) {
            std::fclose(m_file);
            m_file = nullptr;
            throw;
        }
        errno = 0;
        // A full disk may show only here or in fclose, when the stream passes on what it had
        // buffered.
        bool failed = std::fflush(m_file) != 0;
        int error = errno;
        // fclose stands first in the condition so that it runs even after a failed fflush; its own
        // error counts only if there was none before.
        if (std::fclose(m_file) != 0 && !failed) {
            failed = true;
            error = errno;
        }
        m_file = nullptr;
        if (failed)
            throw FileException(m_path, error,
                                PlatformTextOf(PlatformText::FileNotWritten, {QuotedPath(m_path), SystemText(error)}));
    }

    // Runs from destructors, possibly while another exception is under way, so the results of the
    // write and the close are ignored.
    void Abandon() noexcept override
    {
        if (m_file == nullptr)
            return;
        if (!m_buffer.empty())
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
        std::fclose(m_file);
        m_file = nullptr;
    }

private:
    std::filesystem::path m_path;
    std::FILE* m_file = nullptr;
    std::vector<std::uint8_t> m_buffer;
};

// Appends to the caller's vector, keeping what it already holds. The vector must outlive the
// archive.
class MemoryWriter final : public Archive::Device {
public:
    explicit MemoryWriter(std::vector<std::uint8_t>& target) : m_target(target) {}

    void Write(const std::uint8_t* data, std::size_t size) override
    {
        m_target.insert(m_target.end(), data, data + size);
    }
    bool Read(std::uint8_t*, std::size_t) override { return false; }
    std::uint64_t Left() const override { return 0; }

private:
    std::vector<std::uint8_t>& m_target;
};

// Reads the caller's bytes in place without a copy, so they must stay alive and unmoved as long as
// the archive reads from them.
class MemoryReader final : public Archive::Device {
public:
    explicit MemoryReader(std::span<const std::uint8_t> data) : m_data(data) {}

    // Has no effect: Archive::Write refuses a loading archive before it gets to the device.
    void Write(const std::uint8_t*, std::size_t) override {}
    bool Read(std::uint8_t* data, std::size_t size) override
    {
        // Compared with the remainder instead of adding size to m_nPos, since that sum could wrap
        // for a huge size. A refused read leaves the position where it was.
        if (size > m_data.size() - m_nPos)
            return false;
        // An empty span may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (size > 0)
            std::memcpy(data, m_data.data() + m_nPos, size);
        m_nPos += size;
        return true;
    }
    std::uint64_t Left() const override { return m_data.size() - m_nPos; }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_nPos = 0;
};

// A file to be loaded is read through a window of its bytes: a record then costs a copy from
// memory, not a call through the C library's stream for every few bytes, and the file is not held
// whole beside what is built from it (the memory a load may take is counted against its size).
class FileReader final : public Archive::Device {
public:
    explicit FileReader(const std::filesystem::path& path) : m_file(path), m_nBeyond(m_file.Size()) {}

    void Write(const std::uint8_t*, std::size_t) override {}
    bool Read(std::uint8_t* data, std::size_t size) override
    {
        // Nearly every read lies inside the window, whose bytes the file still holds: a copy, as
        // from memory.
        if (size <= m_nSize - m_nPos) {
            if (size > 0)
                std::memcpy(data, m_window.data() + m_nPos, size);
            m_nPos += size;
            return true;
        }
        // Refused before anything is consumed when the file is known to be too short; past this
        // point m_nBeyond is above zero whenever the window runs out.
        if (size > Left())
            return false;
        while (size > 0) {
            if (m_nPos == m_nSize) {
                // The last window is only as long as what remains: a file of 70000 bytes is read
                // as 65536 and then 4464.
                m_window.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, m_nBeyond)));
                m_nSize = m_file.Read(m_window.data(), m_window.size());
                m_nPos = 0;
                m_nBeyond -= m_nSize;
                // The file was cut short since it was opened.
                if (m_nSize == 0)
                    return false;
            }
            // A read across the window's edge is put together from pieces: 10 bytes wanted with 4
            // left in the window copies 4, refills, then copies 6.
            const std::size_t chunk = std::min(size, m_nSize - m_nPos);
            std::memcpy(data, m_window.data() + m_nPos, chunk);
            m_nPos += chunk;
            data += chunk;
            size -= chunk;
        }
        return true;
    }
    // What the file held when opened, less what was read.
    std::uint64_t Left() const override { return m_nBeyond + (m_nSize - m_nPos); }

private:
    static constexpr std::size_t kWindow = std::size_t{1} << 16;
    // Must stay declared before m_nBeyond, whose initial value is the size taken from this member.
    RegularFileReader m_file;
    // The bytes of the file past the window, as its size when opened gave them.
    std::uint64_t m_nBeyond;
    std::vector<char> m_window;
    // The bytes the window holds, and how many of them were read.
    std::size_t m_nSize = 0;
    std::size_t m_nPos = 0;
};

}  // namespace

Archive::Archive(const std::filesystem::path& path, Mode mode) : m_mode(mode), m_path(path)
{
    if (mode == Mode::Store)
        m_device = std::make_unique<FileWriter>(path);
    else
        m_device = std::make_unique<FileReader>(path);
    // Entry 0 is a placeholder, since number 0 means null in the stream. The first class read thus
    // becomes number 1 and its first object number 2.
    m_loaded.push_back({LoadedEntry::Kind::Gone, nullptr, 0, nullptr});
    StartMemoryBudget();
}

Archive::Archive(std::vector<std::uint8_t>& buffer, Mode mode) : m_mode(mode)
{
    if (mode == Mode::Store)
        m_device = std::make_unique<MemoryWriter>(buffer);
    else
        m_device = std::make_unique<MemoryReader>(std::span<const std::uint8_t>(buffer));
    m_loaded.push_back({LoadedEntry::Kind::Gone, nullptr, 0, nullptr});
    StartMemoryBudget();
}

Archive::Archive(std::span<const std::uint8_t> data)
    : m_device(std::make_unique<MemoryReader>(data)), m_mode(Mode::Load)
{
    m_loaded.push_back({LoadedEntry::Kind::Gone, nullptr, 0, nullptr});
    StartMemoryBudget();
}

// Must run before the first read, while the device's Left still gives the size of the whole input.
void Archive::StartMemoryBudget()
{
    if (IsLoading())
        m_nMemoryLeft = MemoryBudgetFor(m_device->Left());
}

// Takes from the budget and never gives back, so it bounds the sum of what was charged over the
// whole load, not the memory held at one moment. Testing before subtracting keeps the unsigned
// remainder from wrapping.
void Archive::ChargeMemory(std::uint64_t bytes)
{
    if (bytes > m_nMemoryLeft)
        Fail(Cause::TooLarge,
             PlatformTextOf(PlatformText::TooMuchMemory, {Number(kMemoryPerByte), Number(kMemoryCap >> 20)}));
    m_nMemoryLeft -= bytes;
}

Archive::~Archive()
{
    if (m_device)
        m_device->Abandon();
}

void Archive::Flush()
{
    CheckOpen();
    m_device->Flush();
}

void Archive::Close()
{
    if (m_bClosed)
        return;
    // Set before the device closes, so that a Close that threw is not tried again and later reads
    // and writes are refused.
    m_bClosed = true;
    m_device->Close();
}

namespace {

// Once the input is read to its end outside every object, nothing can refer back to the objects
// read: their table, which grows with the file, is let go before what the reader does next (an
// open's page rebuild) adds its own memory.
template <class Table>
void LetGoAtTheEnd(Table& loaded, int depth, std::uint64_t left) noexcept
{
    // Swapped with an empty table because clear() would keep the capacity. Inside an object (depth
    // above 0) the table stays, as entries there are still written to, for example when a nested
    // read fails.
    if (depth == 0 && left == 0)
        Table().swap(loaded);
}

}  // namespace

std::uint64_t Archive::GetBytesLeft() const
{
    CheckLoading();
    return m_device->Left();
}

void Archive::CheckOpen() const
{
    if (m_bClosed)
        Fail(Cause::Generic, PlatformTextOf(PlatformText::ArchiveClosed));
}

void Archive::CheckStoring() const
{
    CheckOpen();
    if (!IsStoring())
        Fail(Cause::Generic, PlatformTextOf(PlatformText::ArchiveNotStoring));
}

void Archive::CheckLoading() const
{
    CheckOpen();
    if (!IsLoading())
        Fail(Cause::Generic, PlatformTextOf(PlatformText::ArchiveNotLoading));
}

// Does not return. Callers rely on that and use the checked value right after the call, as
// LoadedAt does with its index. An archive over memory has no path and gets the message without a
// name.
void Archive::Fail(Cause cause, const std::string& detail) const
{
    if (m_path.empty())
        throw ArchiveException(cause, PlatformTextOf(PlatformText::ArchiveFailed, {detail}));
    throw ArchiveException(cause, PlatformTextOf(PlatformText::ArchiveFailedNamed, {QuotedPath(m_path), detail}));
}

void Archive::FailWrongType(const CSerialObject& object, const CRuntimeClass& expected) const
{
    Fail(Cause::BadClass, PlatformTextOf(PlatformText::WrongClass,
                                         {object.GetRuntimeClass().m_lpszClassName, expected.m_lpszClassName}));
}

void Archive::Write(const void* data, std::size_t size)
{
    CheckStoring();
    m_device->Write(static_cast<const std::uint8_t*>(data), size);
}

void Archive::Read(void* data, std::size_t size)
{
    CheckLoading();
    if (!m_device->Read(static_cast<std::uint8_t*>(data), size))
        Fail(Cause::EndOfFile, PlatformTextOf(PlatformText::DataEnds));
}

// Stored as a 32-bit 0 or 1; on loading, a value other than 0 counts as true.
void Archive::SerializeBool(bool& value)
{
    if (IsStoring()) {
        *this << static_cast<std::int32_t>(value ? 1 : 0);
    } else {
        std::int32_t flag = 0;
        *this >> flag;
        value = flag != 0;
    }
}

void Archive::SerializeRaw(void* data, std::size_t size)
{
    if (IsStoring())
        Write(data, size);
    else
        Read(data, size);
}

// Counts below 0xFFFF take one 16-bit word. From 65535 on, the word 0xFFFF is an escape and the
// count follows in 32 bits.
void Archive::WriteCount(std::size_t count)
{
    if (count < 0xFFFF) {
        *this << static_cast<std::uint16_t>(count);
        return;
    }
    if (count > 0xFFFFFFFF)
        Fail(Cause::BadLength, PlatformTextOf(PlatformText::CollectionTooLargeToStore, {Number(count)}));
    *this << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint32_t>(count);
}

// minBytesPerElement is the least an element can take in the stream, so a damaged count is refused
// before a caller loops over it: 1000 entries of at least 2 bytes with 1500 bytes left fail, as
// 2000 exceeds 1500. The product is formed in 64 bits and cannot wrap a 32-bit count for such
// small sizes.
std::uint32_t Archive::ReadCount(std::size_t minBytesPerElement)
{
    std::uint16_t word = 0;
    *this >> word;
    std::uint32_t count = word;
    if (word == 0xFFFF)
        *this >> count;
    const std::uint64_t left = GetBytesLeft();
    if (static_cast<std::uint64_t>(count) * std::max<std::size_t>(minBytesPerElement, 1) > left)
        Fail(Cause::BadLength, PlatformTextOf(PlatformText::CollectionTooLong, {Number(count), Number(left)}));
    LetGoAtTheEnd(m_loaded, m_nDepth, left);
    return count;
}

// Uses one byte, or 0xFF and a word, or 0xFF, 0xFFFF and 32 bits. Length 300 is 0xFF and then the
// word 300. The word form stops below 0xFFFE because ReadStringLength takes that word as the mark
// of a wide string.
void Archive::WriteStringLength(std::size_t length)
{
    if (length < 0xFF) {
        *this << static_cast<std::uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(length);
    } else {
        if (length > 0xFFFFFFFF)
            Fail(Cause::BadLength, PlatformTextOf(PlatformText::TextTooLongToStore, {Number(length)}));
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(length);
    }
}

// The wide mark is followed by a complete length of its own, hence the loop: 0xFF, 0xFFFE, 5 gives
// a wide string of 5 units. A second mark is an error, so the loop runs at most twice.
std::uint32_t Archive::ReadStringLength(bool& wide)
{
    wide = false;
    for (;;) {
        std::uint8_t byte = 0;
        *this >> byte;
        if (byte < 0xFF)
            return byte;
        std::uint16_t word = 0;
        *this >> word;
        if (word == 0xFFFE) {
            if (wide)
                Fail(Cause::BadLength, PlatformTextOf(PlatformText::TextLengthMalformed));
            wide = true;
            continue;
        }
        if (word < 0xFFFF)
            return word;
        std::uint32_t length = 0;
        *this >> length;
        return length;
    }
}

void Archive::WriteString(std::string_view utf8)
{
    CheckStoring();
    if (IsCp1252Encodable(utf8)) {
        const std::string bytes = Utf8ToCp1252(utf8);
        WriteStringLength(bytes.size());
        Write(bytes.data(), bytes.size());
        return;
    }
    // The code page would lose characters: the wide form keeps them all.
    const std::u16string units = Utf8ToUtf16(utf8);
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFE);
    // The length counts UTF-16 units, not bytes or characters; a character outside the basic plane
    // counts as two.
    WriteStringLength(units.size());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        // Low byte first, set by hand so that the stream does not depend on the machine's byte
        // order; ReadString puts the units together in the same way.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    Write(bytes.data(), bytes.size());
}

std::string Archive::ReadString()
{
    bool wide = false;
    const std::uint32_t length = ReadStringLength(wide);
    // Doubled in 64 bits, since a 32-bit length of 0x80000000 would wrap to 0 and pass the check
    // below. That check comes before the allocation, so a false length cannot ask for more than
    // the input holds.
    const std::uint64_t bytes = wide ? std::uint64_t{length} * 2 : length;
    const std::uint64_t left = GetBytesLeft();
    if (bytes > left)
        Fail(Cause::BadLength, PlatformTextOf(PlatformText::TextTooLong, {Number(length), Number(left)}));
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    Read(raw.data(), raw.size());
    // ASCII is the same in the code page and in UTF-8: the bytes read are the text.
    if (!wide && IsAscii(raw))
        return raw;
    if (!wide)
        return Cp1252ToUtf8(raw);
    std::u16string units(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                         (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
    return Utf16ToUtf8(units);
}

Archive& Archive::operator<<(const CStringArray& strings)
{
    WriteCount(strings.size());
    for (const std::string& text : strings)
        WriteString(text);
    return *this;
}

Archive& Archive::operator>>(CStringArray& strings)
{
    // An element takes at least one byte, the length of an empty string.
    const std::uint32_t count = ReadCount(1);
    CStringArray read;
    for (std::uint32_t i = 0; i < count; ++i) {
        read.push_back(ReadString());
        ChargeMemory(sizeof(std::string) + read.back().size());
    }
    // Replaces the caller's array only once the whole list is read; a failure on the way leaves it
    // as it was.
    strings = std::move(read);
    return *this;
}

Archive& Archive::operator<<(const PropertyMap& map)
{
    WriteCount(map.size());
    for (const auto& [key, value] : map) {
        WriteString(key);
        WriteString(value);
    }
    return *this;
}

Archive& Archive::operator>>(PropertyMap& map)
{
    // Two bytes at least for an entry: the length bytes of an empty key and an empty value.
    const std::uint32_t count = ReadCount(2);
    std::vector<std::pair<std::string, std::string>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = ReadString();
        std::string value = ReadString();
        // The entry is held twice on the way: in this list and then in the map.
        ChargeMemory(2 * (sizeof(std::pair<std::string, std::string>) + key.size() + value.size()));
        read.emplace_back(std::move(key), std::move(value));
    }
    // Merges instead of replacing: keys already in the map but not in the stream stay, and for a
    // key read twice the last value wins. The map is untouched if reading fails before this point.
    for (auto& [key, value] : read)
        map.insert_or_assign(std::move(key), std::move(value));
    return *this;
}

// Belongs to the innermost object being serialized: the class's own schema while storing, the one
// found in the stream while loading. Outside of objects it is kNoSchema.
std::uint32_t Archive::GetObjectSchema() const noexcept { return m_schemas.empty() ? kNoSchema : m_schemas.back(); }

std::uint32_t Archive::TakeNumber()
{
    if (m_nNextNumber > kLastNumber)
        Fail(Cause::BadIndex, PlatformTextOf(PlatformText::TooManyObjects));
    return m_nNextNumber++;
}

// The short form ends below 0x7FFF because that number is itself the tag of the long form, and
// with the class bit set it would read as 0xFFFF, a new class.
void Archive::WriteNumber(std::uint32_t number, bool isClass)
{
    if (number < kBigNumberTag) {
        *this << static_cast<std::uint16_t>(isClass ? (kClassBit | number) : number);
        return;
    }
    *this << kBigNumberTag << (isClass ? (kBigClassBit | number) : number);
}

// Accepts the signed and the unsigned 16-bit range alike. The sign is not recorded: -1 and 65535
// are both written as 0xFFFF.
void Archive::WriteWordKey(std::int64_t key)
{
    if (key < -0x8000 || key > 0xFFFF)
        Fail(Cause::Generic, PlatformTextOf(PlatformText::KeyTooWide, {std::to_string(key)}));
    *this << static_cast<std::uint16_t>(key);
}

void Archive::WriteRequiredObject(CSerialObject* object)
{
    // WriteObject would store null as a plain 0 tag without complaint, so lists that may not hold
    // null are stopped here.
    if (object == nullptr)
        Fail(Cause::Generic, PlatformTextOf(PlatformText::EmptyElementToStore));
    WriteObject(object);
}

// Stores an object in full the first time and as its number from then on. Objects are told apart
// by address, so one that has been stored must stay alive, or be taken out of m_storedObjects,
// until storing ends.
void Archive::WriteObject(CSerialObject* object)
{
    CheckStoring();
    if (object == nullptr) {
        *this << std::uint16_t{0};
        return;
    }
    if (const auto it = m_storedObjects.find(object); it != m_storedObjects.end()) {
        WriteNumber(it->second, false);
        return;
    }
    const CRuntimeClass& runtimeClass = object->GetRuntimeClass();
    // The reader finds the class by name alone, so the name must lead back to this very class and
    // the class must be able to create objects.
    if (CRuntimeClass::FromName(runtimeClass.m_lpszClassName) != &runtimeClass ||
        runtimeClass.m_pfnCreateObject == nullptr)
        Fail(Cause::BadClass, PlatformTextOf(PlatformText::ClassNotRegistered, {runtimeClass.m_lpszClassName}));
    if (m_nDepth >= kMaxObjectDepth)
        Fail(Cause::TooDeep, PlatformTextOf(PlatformText::NestedTooDeep, {Number(kMaxObjectDepth)}));

    if (const auto it = m_storedClasses.find(&runtimeClass); it != m_storedClasses.end()) {
        WriteNumber(it->second, true);
    } else {
        const std::string_view name = runtimeClass.m_lpszClassName;
        *this << kNewClassTag << static_cast<std::uint16_t>(runtimeClass.m_nSchema)
              << static_cast<std::uint16_t>(name.size());
        Write(name.data(), name.size());
        // The class takes its number before the object does, matching ReadClassRecord, which adds
        // the class entry before ReadReference adds the object's.
        m_storedClasses.emplace(&runtimeClass, TakeNumber());
    }
    // Entered before the contents are written, so that a reference back to this object from within
    // it becomes a number instead of endless recursion.
    m_storedObjects.emplace(object, TakeNumber());

    SerializeNested(*object, runtimeClass.m_nSchema);
}

// Keeps the schema stack and the depth in step with the nesting, also when Serialize throws, so
// that GetObjectSchema and the depth limit still hold for a caller that catches the exception.
void Archive::SerializeNested(CSerialObject& object, std::uint32_t schema)
{
    m_schemas.push_back(schema);
    ++m_nDepth;
    try {
        object.Serialize(*this);
    } catch (...) {
        --m_nDepth;
        m_schemas.pop_back();
        throw;
    }
    --m_nDepth;
    m_schemas.pop_back();
}

// The reference returned is good only until m_loaded grows, so callers must be done with it before
// they read a further object.
const Archive::LoadedEntry& Archive::LoadedAt(std::uint32_t number) const
{
    if (number >= m_loaded.size())
        Fail(Cause::BadIndex,
             PlatformTextOf(PlatformText::ReferenceBeyond, {Number(number), Number(m_loaded.size() - 1)}));
    return m_loaded[number];
}

const CRuntimeClass& Archive::ReadClassRecord(std::uint32_t& schema)
{
    std::uint16_t fileSchema = 0;
    std::uint16_t nameLength = 0;
    *this >> fileSchema >> nameLength;
    // Checked before the string is allocated and filled, so that a cut-off name gets an error of
    // its own.
    if (nameLength > GetBytesLeft())
        Fail(Cause::EndOfFile, PlatformTextOf(PlatformText::DataEndsInClassName));
    std::string name(nameLength, '\0');
    Read(name.data(), name.size());
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(name);
    if (runtimeClass == nullptr || runtimeClass->m_pfnCreateObject == nullptr)
        Fail(Cause::BadClass, PlatformTextOf(PlatformText::UnknownClass, {Printable(name)}));
    // A versionable class may come with another schema, which then reaches its Serialize through
    // GetObjectSchema; other classes must match exactly.
    if (!runtimeClass->m_bVersionable && fileSchema != runtimeClass->m_nSchema)
        Fail(Cause::BadSchema,
             PlatformTextOf(PlatformText::WrongSchema, {name, Number(fileSchema), Number(runtimeClass->m_nSchema)}));
    if (m_loaded.size() > kLastNumber)
        Fail(Cause::BadIndex, PlatformTextOf(PlatformText::TooManyObjects));
    schema = fileSchema;
    m_loaded.push_back({LoadedEntry::Kind::Class, runtimeClass, fileSchema, nullptr});
    return *runtimeClass;
}

// Returns the object and, if it was newly read, hands its ownership over in created. An owning
// read accepts null or a new object, a non-owning read null or an object already met. So an object
// gets one owner, and the owner's place in the stream comes before the references to it.
CSerialObject* Archive::ReadReference(const CRuntimeClass& expected, bool owning,
                                      std::unique_ptr<CSerialObject>& created)
{
    CheckLoading();
    std::uint16_t tag = 0;
    *this >> tag;

    const CRuntimeClass* runtimeClass = nullptr;
    std::uint32_t schema = kNoSchema;
    if (tag == kNewClassTag) {
        runtimeClass = &ReadClassRecord(schema);
    } else {
        std::uint32_t number = 0;
        bool isClass = false;
        if (tag == kBigNumberTag) {
            std::uint32_t big = 0;
            *this >> big;
            isClass = (big & kBigClassBit) != 0;
            number = big & ~kBigClassBit;
        } else {
            isClass = (tag & kClassBit) != 0;
            number = tag & ~kClassBit;
        }
        if (!isClass) {
            if (number == 0)
                return nullptr;
            const LoadedEntry& entry = LoadedAt(number);
            if (entry.kind == LoadedEntry::Kind::Class)
                Fail(Cause::BadIndex, PlatformTextOf(PlatformText::ClassWhereObject, {Number(number)}));
            // Gone entries end up here: the placeholder, objects whose reading failed and those
            // passed to ForgetLoaded.
            if (entry.kind != LoadedEntry::Kind::Object || entry.object == nullptr)
                Fail(Cause::BadIndex, PlatformTextOf(PlatformText::ObjectIncomplete, {Number(number)}));
            if (!entry.runtimeClass->IsDerivedFrom(expected))
                Fail(Cause::BadClass, PlatformTextOf(PlatformText::WrongClass,
                                                     {entry.runtimeClass->m_lpszClassName, expected.m_lpszClassName}));
            if (owning)
                Fail(Cause::BadIndex, PlatformTextOf(PlatformText::SecondOwner, {Number(number)}));
            return entry.object;
        }
        if (number == 0)
            Fail(Cause::BadIndex, PlatformTextOf(PlatformText::ClassNumberZero));
        const LoadedEntry& entry = LoadedAt(number);
        if (entry.kind != LoadedEntry::Kind::Class)
            Fail(Cause::BadIndex, PlatformTextOf(PlatformText::ObjectWhereClass, {Number(number)}));
        runtimeClass = entry.runtimeClass;
        schema = entry.schema;
    }

    // Tested before the object is created, so that a class of the wrong kind never gets to run its
    // Serialize.
    if (!runtimeClass->IsDerivedFrom(expected))
        Fail(Cause::BadClass,
             PlatformTextOf(PlatformText::WrongClass, {runtimeClass->m_lpszClassName, expected.m_lpszClassName}));
    if (!owning)
        Fail(Cause::BadIndex, PlatformTextOf(PlatformText::NewObjectWhereReference, {runtimeClass->m_lpszClassName}));
    if (m_nDepth >= kMaxObjectDepth)
        Fail(Cause::TooDeep, PlatformTextOf(PlatformText::NestedTooDeep, {Number(kMaxObjectDepth)}));
    if (m_loaded.size() > kLastNumber)
        Fail(Cause::BadIndex, PlatformTextOf(PlatformText::TooManyObjects));

    // Beside the object itself: the heap's own overhead, the pointers of the lists it passes
    // through on its way to its owner and this archive's entry for its number, each list with
    // room to grow.
    ChargeMemory(runtimeClass->m_nObjectSize + 2 * sizeof(void*) + 4 * sizeof(void*) + 2 * sizeof(LoadedEntry));
    std::unique_ptr<CSerialObject> object = runtimeClass->CreateObject();
    if (!object)
        Fail(Cause::BadClass, PlatformTextOf(PlatformText::ClassNotCreated, {runtimeClass->m_lpszClassName}));
    const std::size_t number = m_loaded.size();
    // Entered before the contents are read, as in WriteObject, so that nested objects can refer
    // back to this one while it is still being filled.
    m_loaded.push_back({LoadedEntry::Kind::Object, runtimeClass, schema, object.get()});

    try {
        SerializeNested(*object, schema);
    } catch (...) {
        // The object is deleted on the way out; nothing may refer to it any more.
        m_loaded[number] = {LoadedEntry::Kind::Gone, runtimeClass, schema, nullptr};
        throw;
    }
    LetGoAtTheEnd(m_loaded, m_nDepth, m_device->Left());
    created = std::move(object);
    return created.get();
}

// The entry stays and is only marked Gone, since removing it would shift the numbers that follow.
// The search runs from the back, where a recently read object lies and where the newest one at a
// reused address comes first. The object must not be null, which would match class entries.
void Archive::ForgetLoaded(const CSerialObject* object) noexcept
{
    for (auto it = m_loaded.rbegin(); it != m_loaded.rend(); ++it) {
        if (it->object == object) {
            it->kind = LoadedEntry::Kind::Gone;
            it->object = nullptr;
            return;
        }
    }
}

void Archive::SerializeMapObjects(std::map<std::string, PropertyMap>& maps)
{
    if (IsStoring()) {
        WriteCount(maps.size());
        for (const auto& [key, map] : maps) {
            WriteString(key);
            CMapStringToString record(map);
            WriteObject(&record);
            // The record dies here: its address must not be mistaken for it later.
            m_storedObjects.erase(&record);
        }
        return;
    }
    // Three bytes at least for an entry: one for an empty key's length and two for the object's
    // tag.
    const std::uint32_t count = ReadCount(3);
    std::vector<std::pair<std::string, PropertyMap>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = ReadString();
        std::unique_ptr<CMapStringToString> record = ReadRequiredObject<CMapStringToString>();
        // The record is deleted at the end of this pass, so a later number that refers to it must
        // fail instead of giving out a dangling pointer.
        ForgetLoaded(record.get());
        read.emplace_back(std::move(key), std::move(record->GetMap()));
    }
    for (auto& [key, map] : read)
        maps.insert_or_assign(std::move(key), std::move(map));
}
