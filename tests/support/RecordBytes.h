#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Archive bytes put together by hand, for tests that check what a record holds or feed a
// reader bytes no writer would make: values are appended little-endian, in the forms the
// archive writes them.
namespace TestBytes {

using Bytes = std::vector<std::uint8_t>;

class RecordBytes {
public:
    RecordBytes() = default;

    // Bytes as they are.
    RecordBytes& Raw(std::initializer_list<int> values)
    {
        for (const int value : values)
            m_bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    RecordBytes& Chars(std::string_view text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    RecordBytes& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    RecordBytes& Repeat(const Bytes& bytes, std::size_t times)
    {
        for (std::size_t i = 0; i < times; ++i)
            Append(bytes);
        return *this;
    }

    RecordBytes& Word(std::uint16_t value) { return Little(value, 2); }
    // Each value as a 32-bit integer; unsigned values above the int range keep their bits.
    RecordBytes& Int32(std::int64_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
    RecordBytes& Int32s(std::initializer_list<std::int64_t> values)
    {
        for (const std::int64_t value : values)
            Int32(value);
        return *this;
    }
    RecordBytes& Float(float value) { return Little(std::bit_cast<std::uint32_t>(value), 4); }
    RecordBytes& Double(double value) { return Little(std::bit_cast<std::uint64_t>(value), 8); }
    // A colour as red, green and blue bytes, the 32-bit value having red in its low byte.
    RecordBytes& Color(int r, int g, int b) { return Raw({r, g, b, 0}); }

    // An element count: a word, or 0xFFFF and a 32-bit count from 0xFFFF on.
    RecordBytes& Count(std::size_t count)
    {
        if (count < 0xFFFF)
            return Word(static_cast<std::uint16_t>(count));
        return Word(0xFFFF).Int32(static_cast<std::int64_t>(count));
    }
    // A narrow string of code-page bytes: its length (a byte, or 0xFF and a word from 255 on),
    // then the bytes.
    RecordBytes& String(std::string_view cp1252)
    {
        if (cp1252.size() < 0xFF)
            Raw({static_cast<int>(cp1252.size())});
        else
            Raw({0xFF}).Word(static_cast<std::uint16_t>(cp1252.size()));
        return Chars(cp1252);
    }
    RecordBytes& Strings(const std::vector<std::string>& texts)
    {
        Count(texts.size());
        for (const std::string& text : texts)
            String(text);
        return *this;
    }
    // Key and value pairs in the order given, as a text map's record holds them.
    RecordBytes& Map(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        Count(entries.size());
        for (const auto& [key, value] : entries)
            String(key).String(value);
        return *this;
    }
    // The header of an object whose class the archive has not named before: the new-class
    // tag, the schema, the name's length as a word and the name.
    RecordBytes& NewClass(std::string_view name, int schema)
    {
        return Word(0xFFFF)
            .Word(static_cast<std::uint16_t>(schema))
            .Word(static_cast<std::uint16_t>(name.size()))
            .Chars(name);
    }

    // A copy, so that a chain on a temporary builder can be kept.
    Bytes bytes() const { return m_bytes; }

private:
    RecordBytes& Little(std::uint64_t bits, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }

    Bytes m_bytes;
};

// Short spellings for expectations written as one expression.
inline Bytes Raw(std::initializer_list<int> values) { return RecordBytes().Raw(values).bytes(); }
inline Bytes Chars(std::string_view text) { return RecordBytes().Chars(text).bytes(); }
inline Bytes Int32s(std::initializer_list<std::int64_t> values) { return RecordBytes().Int32s(values).bytes(); }
inline Bytes String(std::string_view cp1252) { return RecordBytes().String(cp1252).bytes(); }
inline Bytes NewClass(std::string_view name, int schema) { return RecordBytes().NewClass(name, schema).bytes(); }
inline Bytes Repeat(const Bytes& bytes, std::size_t times) { return RecordBytes().Repeat(bytes, times).bytes(); }
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    RecordBytes all;
    for (const Bytes& part : parts)
        all.Append(part);
    return all.bytes();
}

}  // namespace TestBytes
