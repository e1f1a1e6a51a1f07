#include "platform/Text.h"

#include <charconv>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>
#include <system_error>
#include <type_traits>

#include <locale.h>

#include "platform/Codepage.h"

namespace {

// uselocale() switches only the calling thread, so formatting on one thread never disturbs
// another, and GTK's LC_NUMERIC never reaches our numbers. The "C" locale object is made once
// and kept for the life of the process, so that it outlives every thread that uses it.
locale_t CLocale() noexcept
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

class ScopedCLocale {
public:
    ScopedCLocale() noexcept
    {
        if (locale_t c = CLocale()) {
            m_previous = uselocale(c);
            m_active = true;
        }
    }
    ~ScopedCLocale()
    {
        if (m_active)
            uselocale(m_previous);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
    bool m_active = false;
};

enum Flag : unsigned {
    FlagMinus = 1,
    FlagPlus = 2,
    FlagSpace = 4,
    FlagHash = 8,
    FlagZero = 16,
};

// The flag characters of a directive, each at the place of its Flag's bit.
constexpr std::string_view kFlagChars = "-+ #0";
static_assert(FlagMinus == 1u << 0 && FlagPlus == 1u << 1 && FlagSpace == 1u << 2 && FlagHash == 1u << 3 &&
              FlagZero == 1u << 4);

enum class Size { Default, Char, Short, Int32, Int64, Pointer, Max, LongDouble, Wide };

struct Directive {
    unsigned flags = 0;
    int width = -1;
    int precision = -1;
    Size size = Size::Default;
    char conversion = 0;
};

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

int ReadNumber(const char*& p) noexcept
{
    long long value = 0;
    while (IsDigit(*p)) {
        if (value < std::numeric_limits<int>::max())
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

// Appends a conversion of a number without flags or width, which the texts of a project make by
// the thousand, without the C library; false for any other, which the library makes.
// std::to_chars is specified to give what printf gives in the C locale.
template <typename T>
bool AppendPlainNumber(std::string& out, const Directive& dir, T value)
{
    if (dir.flags != 0 || dir.width >= 0)
        return false;
    char buffer[128];
    std::to_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        if (dir.conversion != 'f')
            return false;
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                               dir.precision >= 0 ? dir.precision : 6);
    } else {
        const bool integer = dir.conversion == 'd' || dir.conversion == 'i' || dir.conversion == 'u';
        if (!integer || dir.precision >= 0)
            return false;
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    if (result.ec != std::errc())
        return false;
    out.append(buffer, result.ptr);
    return true;
}

// Appends one conversion done by the C library with the rebuilt directive "%<flags><width>.<precision><length><conv>".
template <typename T>
void AppendByLibrary(std::string& out, const Directive& dir, const char* length, T value)
{
    if (AppendPlainNumber(out, dir, value))
        return;
    char directive[48];
    char* d = directive;
    *d++ = '%';
    if (dir.flags & FlagMinus)
        *d++ = '-';
    if (dir.flags & FlagPlus)
        *d++ = '+';
    if (dir.flags & FlagSpace)
        *d++ = ' ';
    if (dir.flags & FlagHash)
        *d++ = '#';
    if (dir.flags & FlagZero)
        *d++ = '0';
    if (dir.width >= 0)
        d += std::snprintf(d, 12, "%d", dir.width);
    if (dir.precision >= 0) {
        *d++ = '.';
        d += std::snprintf(d, 12, "%d", dir.precision);
    }
    while (*length)
        *d++ = *length++;
    *d++ = dir.conversion;
    *d = '\0';

    char buffer[256];
    int n = std::snprintf(buffer, sizeof buffer, directive, value);
    if (n < 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data() + start, static_cast<std::size_t>(n) + 1, directive, value);
    out.resize(start + static_cast<std::size_t>(n));
}

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// Pads a text of `chars` characters to the width; the '0' flag pads a text with zeros, as the
// original library does for every conversion, and '-' wins over it.
void AppendPadded(std::string& out, const Directive& dir, std::string_view text, std::size_t chars)
{
    std::size_t width = dir.width > 0 ? static_cast<std::size_t>(dir.width) : 0;
    std::size_t pad = width > chars ? width - chars : 0;
    if (dir.flags & FlagMinus) {
        out.append(text);
        out.append(pad, ' ');
    } else {
        out.append(pad, (dir.flags & FlagZero) ? '0' : ' ');
        out.append(text);
    }
}

// Width and precision of a text count characters, not UTF-8 bytes: the stored texts were
// written in a single-byte code page, where the two were the same.
void AppendNarrowString(std::string& out, const Directive& dir, const char* s)
{
    if (!s)
        s = "(null)";
    std::size_t bytes = 0;
    std::size_t chars = 0;
    const std::size_t limit =
        dir.precision >= 0 ? static_cast<std::size_t>(dir.precision) : std::numeric_limits<std::size_t>::max();
    while (s[bytes] != '\0') {
        if (!IsContinuation(static_cast<unsigned char>(s[bytes]))) {
            if (chars == limit)
                break;
            ++chars;
        }
        ++bytes;
    }
    AppendPadded(out, dir, std::string_view(s, bytes), chars);
}

void AppendWideString(std::string& out, const Directive& dir, const wchar_t* s)
{
    if (!s)
        s = L"(null)";
    std::string text;
    std::size_t chars = 0;
    const std::size_t limit =
        dir.precision >= 0 ? static_cast<std::size_t>(dir.precision) : std::numeric_limits<std::size_t>::max();
    for (; *s != L'\0' && chars < limit; ++s, ++chars)
        AppendUtf8(text, static_cast<char32_t>(*s));
    AppendPadded(out, dir, text, chars);
}

// T with the signedness of Wide.
template <typename Wide, typename T>
using SignedAs = std::conditional_t<std::is_signed_v<Wide>, std::make_signed_t<T>, std::make_unsigned_t<T>>;

// An integer conversion's argument, read as the type its size names (a char or short argument
// arrives promoted to int and is cut back), widened to Wide (long long or unsigned long long).
template <typename Wide>
void AppendInteger(std::string& out, const Directive& dir, std::va_list& args)
{
    using Int = SignedAs<Wide, int>;
    using Pointer = SignedAs<Wide, std::ptrdiff_t>;
    using Max = SignedAs<Wide, std::intmax_t>;
    Wide value;
    switch (dir.size) {
    case Size::Char:
        value = static_cast<SignedAs<Wide, char>>(va_arg(args, Int));
        break;
    case Size::Short:
        value = static_cast<SignedAs<Wide, short>>(va_arg(args, Int));
        break;
    case Size::Int64:
        value = va_arg(args, Wide);
        break;
    case Size::Pointer:
        value = va_arg(args, Pointer);
        break;
    case Size::Max:
        value = va_arg(args, Max);
        break;
    default:
        value = va_arg(args, Int);
        break;
    }
    AppendByLibrary(out, dir, "ll", value);
}

// The original library writes a pointer as upper-case hex digits filling the pointer's width.
void AppendPointer(std::string& out, const Directive& dir, const void* p)
{
    char digits[2 * sizeof(void*) + 1];
    std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    Directive padding = dir;
    padding.flags &= ~static_cast<unsigned>(FlagZero);
    AppendPadded(out, padding, digits, std::strlen(digits));
}

// Reads flags, width, precision and length after '%'; returns false when the text ends first.
bool ParseDirective(const char*& p, Directive& dir, std::va_list& args)
{
    for (std::size_t bit; (bit = kFlagChars.find(*p)) != std::string_view::npos; ++p)
        dir.flags |= 1u << bit;
    if (*p == '*') {
        int w = va_arg(args, int);
        if (w < 0) {
            dir.flags |= FlagMinus;
            w = w == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -w;
        }
        dir.width = w;
        ++p;
    } else if (IsDigit(*p)) {
        dir.width = ReadNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            int prec = va_arg(args, int);
            dir.precision = prec < 0 ? -1 : prec;
            ++p;
        } else {
            dir.precision = ReadNumber(p);
        }
    }
    switch (*p) {
    case 'h':
    case 'l': {
        // Doubled, the letter names the next size: "hh" a char, "ll" 64 bits.
        const char letter = *p++;
        const bool doubled = *p == letter;
        if (doubled)
            ++p;
        if (letter == 'h')
            dir.size = doubled ? Size::Char : Size::Short;
        else
            dir.size = doubled ? Size::Int64 : Size::Int32;
        break;
    }
    case 'I':
        if (p[1] == '6' && p[2] == '4') {
            dir.size = Size::Int64;
            p += 3;
        } else if (p[1] == '3' && p[2] == '2') {
            dir.size = Size::Int32;
            p += 3;
        } else {
            dir.size = Size::Pointer;
            ++p;
        }
        break;
    case 'z':
    case 't':
        dir.size = Size::Pointer;
        ++p;
        break;
    case 'j':
        dir.size = Size::Max;
        ++p;
        break;
    case 'L':
        dir.size = Size::LongDouble;
        ++p;
        break;
    case 'w':
        dir.size = Size::Wide;
        ++p;
        break;
    default:
        break;
    }
    dir.conversion = *p;
    return *p != '\0';
}

}  // namespace

std::string FormatV(const char* fmt, std::va_list args)
{
    std::string out;
    if (!fmt)
        return out;
    out.reserve(std::strlen(fmt) + 16);

    std::va_list ap;
    va_copy(ap, args);
    ScopedCLocale cLocale;

    const char* p = fmt;
    while (*p) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            out.append(p);
            break;
        }
        out.append(p, static_cast<std::size_t>(percent - p));
        const char* start = percent;
        p = percent + 1;

        Directive dir;
        if (!ParseDirective(p, dir, ap)) {
            out.append(start);
            break;
        }
        const bool wide = dir.size == Size::Int32 || dir.size == Size::Wide;
        switch (dir.conversion) {
        case '%':
            out += '%';
            break;
        case 'd':
        case 'i':
            AppendInteger<long long>(out, dir, ap);
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            AppendInteger<unsigned long long>(out, dir, ap);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // The original library's long double is a double.
            AppendByLibrary(out, dir, "", va_arg(ap, double));
            break;
        case 'c':
        case 'C': {
            std::string text;
            if (wide || dir.conversion == 'C')
                AppendUtf8(text, static_cast<char32_t>(va_arg(ap, std::wint_t)));
            else
                text += static_cast<char>(va_arg(ap, int));
            AppendPadded(out, dir, text, 1);
            break;
        }
        case 's':
        case 'S':
            if (wide || dir.conversion == 'S')
                AppendWideString(out, dir, va_arg(ap, const wchar_t*));
            else
                AppendNarrowString(out, dir, va_arg(ap, const char*));
            break;
        case 'p':
            AppendPointer(out, dir, va_arg(ap, const void*));
            break;
        case 'n':
            // Writing through the argument is never wanted in our texts; the argument is only consumed.
            (void)va_arg(ap, void*);
            break;
        default:
            out.append(start, static_cast<std::size_t>(p + 1 - start));
            break;
        }
        ++p;
    }
    va_end(ap);
    return out;
}

std::string Format(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    std::string text = FormatV(fmt, args);
    va_end(args);
    return text;
}

namespace {

constexpr unsigned char Utf8Latin1Lead = 0xC3;

// Lower-case form of the byte at i, given the byte before it: ASCII letters, and the Latin-1
// capitals U+00C0-U+00DE (except U+00D7) whose UTF-8 form is 0xC3 0x80-0x9E.
unsigned char LowerAt(std::string_view s, std::size_t i) noexcept
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    if (i > 0 && static_cast<unsigned char>(s[i - 1]) == Utf8Latin1Lead && c >= 0x80 && c <= 0x9E && c != 0x97)
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

unsigned char UpperAt(std::string_view s, std::size_t i) noexcept
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    if (i > 0 && static_cast<unsigned char>(s[i - 1]) == Utf8Latin1Lead && c >= 0xA0 && c <= 0xBE && c != 0xB7)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::size_t SkipSpace(std::string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b)
{
    // Folding keeps every byte in place, so comparing folded bytes orders by folded code point.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = LowerAt(a, i);
        unsigned char cb = LowerAt(b, i);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

std::string MakeLower(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(LowerAt(text, i));
    return out;
}

std::string MakeUpper(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(UpperAt(text, i));
    return out;
}

std::string TrimLeft(std::string_view text) { return std::string(text.substr(SkipSpace(text))); }

std::string TrimRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

std::string ReplaceAll(std::string_view text, std::string_view strOld, std::string_view strNew)
{
    std::string result(text);
    if (strOld.empty())
        return result;
    for (std::size_t pos = result.find(strOld); pos != std::string::npos;
         pos = result.find(strOld, pos + strNew.size()))
        result.replace(pos, strOld.size(), strNew);
    return result;
}

std::string HalveDoubleBlanks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    return result;
}

std::string Trim(std::string_view text)
{
    std::size_t begin = SkipSpace(text);
    std::size_t end = text.size();
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

namespace {

// Moves i past the digits that stand there, appending each to the mantissa (which wraps past 19
// of them); gives their count.
std::size_t GatherDigits(std::string_view text, std::size_t& i, std::uint64_t& mantissa) noexcept
{
    const char* const first = text.data() + i;
    const char* const end = text.data() + text.size();
    const char* p = first;
    std::uint64_t value = mantissa;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9)
            break;
        value = value * 10 + digit;
    }
    mantissa = value;
    i += static_cast<std::size_t>(p - first);
    return static_cast<std::size_t>(p - first);
}

}  // namespace

double AtoF(std::string_view text)
{
    // Only the decimal form is read (no hex, "inf" or "nan"): such texts give the number before them.
    std::size_t i = SkipSpace(text);
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // The digits are gathered as they are scanned, for the exact division below.
    std::uint64_t mantissa = 0;
    std::size_t digits = GatherDigits(text, i, mantissa);
    std::size_t decimals = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        decimals = GatherDigits(text, i, mantissa);
        digits += decimals;
    }
    if (digits == 0)
        return 0.0;
    bool exponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
            exponent = true;
        }
    }
    // Drawing files hold every coordinate with six decimals. Where the digits make an integer a
    // double holds exactly and the decimals a power of ten it holds exactly, one division rounds
    // once, to the nearest, as from_chars does: the same value, at a fraction of its cost.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!exponent && digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && decimals < std::size(kPowersOfTen)) {
        const double value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        return text[start] == '-' ? -value : value;
    }
    // from_chars rounds as strtod does and needs neither a copy nor a locale; a value out of range
    // goes the long way, for strtod's infinity or subnormal.
    const std::size_t first = start < text.size() && text[start] == '+' ? start + 1 : start;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + i, value);
    if (error == std::errc() && end == text.data() + i)
        return value;
    const std::string number(text.substr(start, i - start));
    if (locale_t c = CLocale())
        return strtod_l(number.c_str(), nullptr, c);
    return std::strtod(number.c_str(), nullptr);
}

std::int32_t AtoI(std::string_view text)
{
    std::size_t i = SkipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr long long limit = 1LL << 31;
    long long value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (value <= limit)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
