#pragma once
// Number conversions of the text readers, independent of the locale: the C
// library's atol/atof rules (leading white space, optional sign, as much of
// the number as there is; no number gives 0), except that a value too large
// for its type saturates and infinities and NaN read as 0.
#include <cstdint>
#include <string>

std::int64_t AsciiToLong(const char* text);
inline std::int64_t AsciiToLong(const std::string& text) { return AsciiToLong(text.c_str()); }
double AsciiToDouble(const char* text);
inline double AsciiToDouble(const std::string& text) { return AsciiToDouble(text.c_str()); }
// Whether text is wholly one plain decimal number (optional sign, digits
// with at most one point, optional exponent): what a typing slip such as
// "1x.4" is not, though the conversions above read it as 1.
bool IsWholeNumber(const std::string& text);
// Truncates toward zero into 32 bits, saturating; NaN gives 0.
std::int32_t SaturateToInt32(double value);
