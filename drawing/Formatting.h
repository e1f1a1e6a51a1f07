#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

// Text forms of lengths, points, numbers and colours as they are stored in property maps and
// files (compared as text elsewhere, so the forms are exact), and their tolerant parsers.

// Appends the pieces of the text between separators; an empty text gives one empty piece and a
// trailing separator an empty last piece. The array is not cleared. Always true.
bool SplitString(CStringArray& pieces, std::string_view text, char separator);
// Sorts by the windows-1252 bytes of the texts (strcmp order), as the code page of the files
// orders them; a character the code page lacks compares as '?'. Case-sensitive; equal texts keep
// their order.
void SortStringArray(CStringArray& texts);

// "%.2fmm" of the length in millimetres: 250 gives "0.25mm".
std::string FormatLengthMm(int length);
// "%.2fmm" of a value that is in millimetres already.
std::string FormatMillimetres(double mm);
// Millimetres to internal units, truncated toward zero, except that a product within a
// millionth of a unit below the next whole unit is taken as that unit (decimal texts are not
// exact in binary); saturates at the 32-bit range, NaN gives 0.
int MmToUnits(double mm) noexcept;
// "%.2fmm,%.2fmm".
std::string FormatPointMm(int x, int y);
// Reads the leading number of the text as millimetres (a unit after it is ignored, no number
// gives 0) and stores it in internal units truncated toward zero. Always true.
bool ParseLengthMm(std::string_view text, int& length);
// Two lengths separated by ','; any other number of pieces gives false and leaves the point.
bool ParsePointMm(std::string_view text, CPoint& point);

std::string FormatLong(int value);
// "%.2f" of the single-precision value.
std::string FormatFloat2(float value);
// The value as "%.2f" writes it, read back: rounded to two decimals the way a shown amount is.
double RoundToHundredths(double value);
// "%.2f" of the amount with the build's decimal mark (IDS_DECIMAL_MARK) for the point: the form of
// prices and amounts in lists and exports, which carry no currency.
std::string FormatAmount(double value);
// The same with the decimal mark given, for a caller that writes many amounts.
std::string FormatAmount(double value, std::string_view mark);
// "r,g,b" with decimal bytes: "96,96,128".
std::string FormatColor(COLORREF color);
// Red before the first ',', green up to the last ',', blue after it; each masked to 8 bits and
// 0 when missing, so a text without a comma is read as blue only.
COLORREF ParseColor(std::string_view text);
