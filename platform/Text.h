#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

// Text helpers. Model text is UTF-8. Nothing here depends on the process locale (GTK may set
// LC_NUMERIC to a comma-decimal locale): numbers are always written and read with a '.'.

// printf-style formatting with the meanings of the original platform's C library, on which
// the stored texts depend: "%ld", "%lu", "%lx" take a 32-bit int (pass int32_t / int);
// "%I64d" takes a 64-bit value; the '0' flag pads a "%s" with zeros ("%09s" of "ab" is
// "0000000ab"); floating-point conversions round exact ties as the C library does. Width and
// precision of "%s" and "%c" count characters, not UTF-8 bytes. "%p" gives upper-case hex digits
// filling the pointer's width; "%n" writes nothing.
std::string Format(const char* fmt, ...);
std::string FormatV(const char* fmt, std::va_list args);

// Case-insensitive comparison as the original platform's CompareNoCase: <0, 0, >0.
// Folds ASCII and the Latin-1 letters (so "è" equals "È").
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string MakeLower(std::string_view text);
std::string MakeUpper(std::string_view text);

// White space is ' ', '\t', '\n', '\r', '\v', '\f'.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// Each pair of blanks becomes one, left to right without looking back, as the stored texts were
// always made: three blanks become two, four become two.
std::string HalveDoubleBlanks(std::string_view text);

// Every occurrence of the old text, left to right, without looking into what was put in; an
// empty old text is found nowhere.
std::string ReplaceAll(std::string_view text, std::string_view strOld, std::string_view strNew);

// The C library's atof / atoi: leading white space skipped, the longest numeric prefix read,
// 0 when there is none. AtoI saturates at the 32-bit limits instead of overflowing.
double AtoF(std::string_view text);
std::int32_t AtoI(std::string_view text);
