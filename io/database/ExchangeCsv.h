#pragma once
// The exchange CSV files: fields quoted as RFC 4180 asks only where needed
// (a comma, a double quote, a line break, or a blank at either end), so that
// a text with a comma stays one field; and a reader that takes quoted fields
// back, line breaks inside quotes included, each record bounded in length.
// The files are written in the program's Windows-1252 and, once complete,
// handed over as UTF-8 with a byte-order mark, which spreadsheet programs
// and scripts alike read as UTF-8.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/UserFileWriters.h"

// One field as written: unchanged, or between double quotes with inner
// quotes doubled.
std::string CsvField(const std::string& text);
// The fields joined by "," (each through CsvField), without the line end.
std::string CsvLine(const std::vector<std::string>& fields);

// Reads the records of an open file one at a time. Accepts CR LF and LF.
// A record is bounded (kMaxCsvRecordBytes, kMaxCsvFields): past a bound the
// read stops at that record, before it is read whole, with Overlong() set.
inline constexpr std::size_t kMaxCsvRecordBytes = std::size_t{64} << 10;
inline constexpr std::size_t kMaxCsvFields = 4096;
class CsvReader {
public:
    explicit CsvReader(std::FILE* file) : file_(file) {}
    // The next record's fields; false at the end of the file or at a record
    // past a bound. A record with an unclosed quote at the end of the file
    // sets Malformed().
    bool Next(std::vector<std::string>& fields);
    bool Malformed() const { return malformed_; }
    bool Overlong() const { return overlong_; }
    // "record 3 (line 4) is longer than ..."
    std::string OverlongText() const;
    // 1-based number of the last record read.
    int RecordNumber() const { return record_; }
    // 1-based number of the line the last record began on.
    std::size_t FirstLine() const { return firstLine_; }
    // Keeps the bytes of each record as read (its line end too) in *raw.
    void KeepRaw(std::string* raw) { raw_ = raw; }

private:
    int Get();
    int Peek();
    std::FILE* file_;
    bool malformed_ = false;
    bool overlong_ = false;
    int record_ = 0;
    std::size_t bytes_ = 0, lines_ = 0, firstLine_ = 0;
    std::string* raw_ = nullptr;
};

// Splits one line of text (no line breaks outside quotes) into its fields.
std::vector<std::string> ParseCsvLine(const std::string& line);

// Copies a CSV text written in Windows-1252, from its start, to an open
// stream as UTF-8 with a byte-order mark; false when a read or write failed.
bool CopyCsvAsUtf8(std::FILE* from, std::FILE* to);

// Rewrites a finished CSV file, written in Windows-1252, as UTF-8 with a
// byte-order mark, by the one writer named (UserFile.h): a link or a file the
// user may not write is refused. False with *error when it cannot be read or
// written; the file is then unchanged.
bool RewriteCsvAsUtf8(const std::string& path, std::string* error,
                      UserFileWriter writer = UserFileWriter::ExchangeCsv);
