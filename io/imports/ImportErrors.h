#pragma once
// Error lines of the ASCII cruise reader and the small text helpers that
// reader shares with the code-file reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Where one import writes its error lines. recordNumber is the number of
// import-file lines read so far; it names the line in each message.
struct ImportErrorLog {
    std::FILE* file = nullptr;  // none: errors are only counted
    std::uint32_t recordNumber = 0;
};

// At most this many lines are written per error count.
inline constexpr std::int32_t kMaxImportErrorLines = 500;

// Writes "Error @ Import file record %lu\n      : %s\n" and raises *count.
// Without a file the count is raised and nothing is written; with one,
// nothing happens once 500 lines were written or when suppress is not 0.
// A form feed follows every 29th line.
void ReportImportError(ImportErrorLog& log, std::int32_t* count, const std::string& text, int suppress);
// The same with a numbered message of the string table.
void ReportImportErrorId(ImportErrorLog& log, std::int32_t* count, unsigned id, int suppress);

// The acceptance hook of the file identifier and cruise date: always 1.
int AcceptParameterText(const std::string& text);

// The characters of text as digits 0-7 (0-1) into values; the number of
// characters, or -1 when text is empty, longer than capacity or holds another
// character (values up to the bad one are already stored).
int ParseOctalDigits(const char* text, std::uint16_t* values, int capacity);
int ParseBinaryDigits(const char* text, std::uint8_t* values, int capacity);

// Byte-wise comparison of at most n bytes; 0 when equal.
int MbsCompareN(const char* a, const char* b, std::size_t n);
// Upper-cases ASCII letters in place.
void MbsUpper(std::string& text);
