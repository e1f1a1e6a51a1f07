#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between the program's UTF-8 text and the forms that files use: the single-byte
// code page of the build (windows-1252) and UTF-16. Invalid UTF-8 and unpaired UTF-16
// surrogates become U+FFFD; nothing here depends on the process locale.

// The Unicode code point that a windows-1252 byte stands for. The five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// value, so that every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte) noexcept;

// The windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t codePoint) noexcept;

// Offset of the first byte that does not begin a well-formed UTF-8 character, or -1 when the
// whole text is valid UTF-8.
std::ptrdiff_t FindInvalidUtf8(std::string_view text) noexcept;

// True when the text is valid UTF-8 and every character has a windows-1252 byte.
bool IsCp1252Encodable(std::string_view utf8) noexcept;

// True when every byte is ASCII, which reads alike as UTF-8 and as windows-1252.
bool IsAscii(std::string_view text) noexcept;

std::string Cp1252ToUtf8(std::string_view bytes);

// Characters without a windows-1252 byte become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// For XML character data: a character without a windows-1252 byte becomes the character
// reference "&#N;" (N its code point in decimal), so that a reader gets it back.
std::string Utf8ToCp1252Xml(std::string_view utf8);

// Appends the UTF-8 bytes of a code point; a surrogate or a value above U+10FFFF, which UTF-8
// cannot carry, becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
