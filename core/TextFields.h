#pragma once
// Splitting and joining of separated texts, and copies into fixed-width
// character fields. The buffer routines take the buffer's size in bytes and
// never write past it; a text that does not fit is cut and still terminated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// --- Separated texts -------------------------------------------------------

// A pair of texts kept as left TAB right, with two flags packed in one byte
// (first flag bit 1, second flag bit 0). A text without a tab gives two empty
// texts; both sides are trimmed.
void SplitTabbedPair(const std::string& text, std::uint8_t flags, std::string& left, std::string& right,
                     std::uint8_t& firstFlag, std::uint8_t& secondFlag);
// The reverse: left and right are trimmed in place; two empty sides give an
// empty text.
void JoinTabbedPair(std::string& text, std::uint8_t& flags, std::string& left, std::string& right,
                    std::uint8_t firstFlag, std::uint8_t secondFlag);

// Empties out and adds the fields of text separated by delimiter, stopping
// once a maximum above 0 is reached. Empty inner fields are kept; a final
// delimiter adds no empty last field; an empty text gives none. Returns the
// number of fields.
int SplitTextAtChar(char delimiter, const std::string& text, std::vector<std::string>& out, int maximum);
// The same at tabs, without a maximum.
int SplitTabbedText(const std::string& text, std::vector<std::string>& out);
// Index of the first tab-separated field equal to item, -1 when none is.
int FindInTabbedText(const std::string& text, const std::string& item);

// Empty out, then append each element followed by the separator (also after
// the last one). Return the number of elements.
int JoinArrayWithSeparator(char separator, std::string& out, const std::vector<std::string>& list);
int JoinStringsWithSeparator(char separator, int count, std::string& out, const std::string* strings);

// The six-field packing of the document file. Split: fields are trimmed,
// empty ones kept; output i (when not null) receives field i; outputs beyond
// the field count keep their values; fields beyond the sixth are ignored.
void SplitIntoSixFields(const std::string& text, char delimiter, std::string* out1, std::string* out2,
                        std::string* out3, std::string* out4, std::string* out5, std::string* out6);
// Join: each non-null input followed by the delimiter, the last delimiter
// dropped. A null input leaves no field; an empty text leaves an empty one.
std::string JoinSixFields(char delimiter, const std::string* in1, const std::string* in2, const std::string* in3,
                          const std::string* in4, const std::string* in5, const std::string* in6);

// The ten ';'-separated fields of a settings text (the upload server's
// settings). Split: fields are trimmed, empty ones kept, missing ones empty;
// fields 0, 2 and 3 always take the stored field, the others only when it is
// not empty (so an unset field keeps the caller's default). Fields beyond the
// tenth are ignored. Returns 1.
int SplitSettingFields(const std::string& text, std::array<std::string, 10>& fields);
// Join: each of the ten fields followed by ';' (the last one too).
std::string JoinSettingFields(const std::array<std::string, 10>& fields);

// --- Fixed character buffers -----------------------------------------------

// Copies the text and a terminating zero (cut to bufferSize - 1 characters).
void CopyCStringToBuffer(const std::string& text, char* buffer, std::size_t bufferSize);
// Fills width characters with fill, copies the first min(width, length)
// characters of the text over them and puts a zero at position width. A
// width that does not fit in the buffer is cut to bufferSize - 1.
char* CopyStringToFixedField(char* buffer, std::size_t bufferSize, const std::string& text, int width, char fill);
// The same for a zero-terminated text (copying stops at its end or at width).
char* CopyTextToFixedField(char* buffer, std::size_t bufferSize, const char* text, int width, char fill);
// The text cut or padded with fill to exactly width characters, as the
// fixed-width fields of records and reports want it (empty for a width of 0
// or less).
std::string PadStringToWidth(std::string_view text, int width, char fill = ' ');

// The text up to its first zero byte, without its leading and trailing bytes
// of 0 to 32 (blanks and control characters); bytes between the first and
// last kept one stay, and accented letters (128 to 255) are text.
std::string TrimCopyString(std::string_view text);
char* TrimCopyString(char* buffer, std::size_t bufferSize, const std::string& text);
char* TrimCopyText(char* buffer, std::size_t bufferSize, const char* text);

// Copies the next blank-delimited word at *cursor into buffer, moves *cursor
// to the word's first character and returns the position just after the word.
// With no word left the buffer is empty, the cursor unchanged and the result
// null. A word longer than the buffer is cut in the buffer; the returned
// position is still after the whole word.
const char* NextBlankDelimitedWord(char* buffer, std::size_t bufferSize, const char** cursor);
