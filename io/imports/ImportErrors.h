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

// The run that answers for what its readers note. Every note of a reader
// says that a value of the input was dropped, clamped, replaced or renamed,
// that a record was not read, or that the reading failed: while a taker is
// installed (ImportNoteScope), each such note is an error of the taker's
// run, and goes to the taker in place of the reader's own error line.
class ImportNoteTaker {
public:
    virtual ~ImportNoteTaker() = default;
    // where: the place the note is about, as the reader's error line names
    // it ("Import file record 12", "Plot 3, Page 1, Record 2").
    virtual void TakeImportNote(const std::string& where, const std::string& text) = 0;
    // A remark that loses nothing (a plot whose kind is not the cruise
    // method's keeps its kind): told, but no error of the run.
    virtual void TakeImportRemark(const std::string& where, const std::string& text) = 0;
};

// Installs a taker for the readers of this thread while it lives; the one
// installed before comes back after.
class ImportNoteScope {
public:
    explicit ImportNoteScope(ImportNoteTaker& taker);
    ~ImportNoteScope();
    ImportNoteScope(const ImportNoteScope&) = delete;
    ImportNoteScope& operator=(const ImportNoteScope&) = delete;

private:
    ImportNoteTaker* previous_;
};

// The one way a reader notes something, whatever it read. With a taker
// installed the note goes to it; otherwise "Error @ <where>\n      : <text>\n"
// goes to file. Either way *count is raised. Without a taker and a file the
// count is raised and nothing is written; with either, nothing happens once
// 500 notes were counted or when suppress is not 0. In a file a form feed
// follows every 29th line.
// remark: the note loses nothing, and a taker hears it as a remark.
void ReportImportNote(std::FILE* file, std::int32_t* count, const std::string& where, const std::string& text,
                      int suppress, bool remark = false);

// A note about the import file's current record ("Import file record %lu").
void ReportImportError(ImportErrorLog& log, std::int32_t* count, const std::string& text, int suppress);
// The same with a numbered message of the string table.
void ReportImportErrorId(ImportErrorLog& log, std::int32_t* count, unsigned id, int suppress);
// A numbered remark about the current record: written like an error, but a
// taker hears it as a remark.
void ReportImportRemarkId(ImportErrorLog& log, std::int32_t* count, unsigned id);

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
