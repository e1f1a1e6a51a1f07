#include "platform/Codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Code points of the bytes 0x80-0x9F; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// The end of the run of ASCII bytes from pos on, eight bytes at a time: ASCII is the same in
// UTF-8 and in the code page and makes up nearly all of a file's texts.
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) noexcept
{
    for (std::uint64_t word = 0; pos + sizeof word <= text.size(); pos += sizeof word) {
        std::memcpy(&word, text.data() + pos, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0)
            break;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
        ++pos;
    return pos;
}

// The lead bytes of the well-formed sequences of two to four bytes: the sequence's length, the
// bits of the lead that carry the value, and the range of the second byte (narrower where a
// wider one would allow an overlong form, a surrogate or a value past U+10FFFF).
struct LeadRange {
    unsigned char first;
    unsigned char last;
    std::size_t length;
    unsigned char valueBits;
    unsigned char low;
    unsigned char high;
};
constexpr LeadRange kLeadRanges[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x0F, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

// Decodes the code point at pos and advances pos; an ill-formed sequence yields kInvalid and
// advances by one byte, so that the next byte is tried as the start of a new character.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const auto* const leadRange =
        std::find_if(std::begin(kLeadRanges), std::end(kLeadRanges),
                     [lead](const LeadRange& r) { return lead >= r.first && lead <= r.last; });
    if (leadRange == std::end(kLeadRanges)) {
        ++pos;
        return kInvalid;
    }
    const std::size_t length = leadRange->length;
    const unsigned char low = leadRange->low;
    const unsigned char high = leadRange->high;
    char32_t value = lead & leadRange->valueBits;
    if (pos + length > text.size()) {
        ++pos;
        return kInvalid;
    }
    const unsigned char second = byte(pos + 1);
    if (second < low || second > high) {
        ++pos;
        return kInvalid;
    }
    value = (value << 6) | (second & 0x3F);
    for (std::size_t i = 2; i < length; ++i) {
        const unsigned char c = byte(pos + i);
        if (!IsContinuation(c)) {
            ++pos;
            return kInvalid;
        }
        value = (value << 6) | (c & 0x3F);
    }
    pos += length;
    return value;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) noexcept
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighTable[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char32_t codePoint) noexcept
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == codePoint)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

std::ptrdiff_t FindInvalidUtf8(std::string_view text) noexcept
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Files are mostly ASCII: 64 bytes at a time, then eight, pass without decoding.
        while (pos + 64 <= text.size()) {
#if defined(__SSE2__)
            const auto* block = reinterpret_cast<const __m128i*>(text.data() + pos);
            const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                             _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
            if (_mm_movemask_epi8(any) != 0)
                break;
#else
            std::uint64_t words[8];
            std::memcpy(words, text.data() + pos, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3] | words[4] | words[5] | words[6] | words[7]) &
                 0x8080808080808080ull) != 0)
                break;
#endif
            pos += 64;
        }
        while (pos + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, sizeof word);
            if ((word & 0x8080808080808080ull) != 0)
                break;
            pos += 8;
        }
        if (pos >= text.size())
            break;
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        if (DecodeUtf8(text, pos) == kInvalid)
            return static_cast<std::ptrdiff_t>(start);
    }
    return -1;
}

bool IsCp1252Encodable(std::string_view utf8) noexcept
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (cp == kInvalid || UnicodeToCp1252(cp) < 0)
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    char32_t cp = codePoint;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsAscii(std::string_view text) noexcept { return AsciiRunEnd(text, 0) == text.size(); }

namespace {

// The text converted with its ASCII runs copied as they are (ASCII is the same in both and makes
// up nearly all of a written list); convertOne appends what the character at pos becomes and
// advances pos past it.
template <typename ConvertOne>
std::string ConvertByAsciiRuns(std::string_view text, ConvertOne convertOne)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = AsciiRunEnd(text, pos);
        out.append(text.substr(pos, end - pos));
        pos = end;
        if (pos == text.size())
            break;
        convertOne(out, pos);
    }
    return out;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    return ConvertByAsciiRuns(bytes, [bytes](std::string& out, std::size_t& pos) {
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(bytes[pos])));
        ++pos;
    });
}

namespace {

// The windows-1252 bytes of the text; a character without one (invalid UTF-8 as U+FFFD) is
// written as the callback makes it.
template <typename Unencodable>
std::string ToCp1252(std::string_view utf8, Unencodable unencodable)
{
    return ConvertByAsciiRuns(utf8, [utf8, &unencodable](std::string& out, std::size_t& pos) {
        char32_t cp = DecodeUtf8(utf8, pos);
        if (cp == kInvalid)
            cp = kReplacement;
        const int byte = UnicodeToCp1252(cp);
        if (byte >= 0)
            out += static_cast<char>(byte);
        else
            unencodable(out, cp);
    });
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8)
{
    return ToCp1252(utf8, [](std::string& out, char32_t) { out += '?'; });
}

std::string Utf8ToCp1252Xml(std::string_view utf8)
{
    return ToCp1252(utf8, [](std::string& out, char32_t cp) {
        out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
    });
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = DecodeUtf8(utf8, pos);
        if (cp == kInvalid)
            cp = kReplacement;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}
