#pragma once
// Fixed-width text fields of the scratch records and the text writers:
// blank padding on the way out, trimming on the way in.
#include <string>
#include <string_view>

// Fills buffer[0 .. width - 1] with blanks, copies the first min(width, length)
// characters of text over them and stores a zero at buffer[width]. The buffer
// must hold width + 1 bytes. A negative width is taken as 0. Returns buffer.
char* PadStringToWidth(char* buffer, std::string_view text, int width);
// The same as a string of exactly width characters (no terminator inside).
std::string PadStringToWidth(std::string_view text, int width);

// Copies text into out without its leading and trailing characters whose
// code, taken as a signed 8-bit number, is 32 or below (so bytes 128 to 255
// at either end go too). out must hold strlen(text) + 1 bytes. Returns out.
char* CopyTrimmedText(char* out, const char* text);
// The same for a string; stops at the first zero byte like the buffer form.
std::string CopyTrimmedText(std::string_view text);
