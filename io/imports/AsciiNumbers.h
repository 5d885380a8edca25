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
// Truncates toward zero into 32 bits, saturating; NaN gives 0.
std::int32_t SaturateToInt32(double value);
