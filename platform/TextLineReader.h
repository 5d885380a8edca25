#pragma once
// Text files from outside read a line at a time with bounds, so that a file
// of one endless line, or of endless fields, is refused at the line that
// passes the bound instead of filling the memory first.
#include <cstddef>
#include <cstdio>
#include <string>

// The longest line a text import reads, and the most fields a line may hold.
inline constexpr std::size_t kMaxTextLineBytes = std::size_t{64} << 10;
inline constexpr std::size_t kMaxTextLineFields = 4096;

class TextLineReader {
public:
    // lfCrIsOneEnd: LF CR ends one line (as CR LF does) rather than two.
    explicit TextLineReader(std::size_t maxLineBytes = kMaxTextLineBytes, bool lfCrIsOneEnd = false);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    bool Open(const std::string& path);
    // The next line without its end (CR, LF or CR LF); a last line without
    // an end counts, an empty one after the last end does not. False at the
    // end of the file, or at a line longer than the bound (Overlong(); the
    // rest of that line is not read).
    bool Next(std::string& line);
    // 1-based number of the line last given (or refused).
    std::size_t LineNumber() const { return line_; }
    bool Overlong() const { return overlong_; }
    // "line 7 is longer than 65536 bytes"
    std::string OverlongText() const;

private:
    int Get();
    std::FILE* file_ = nullptr;
    std::size_t max_;
    bool lfCr_;
    std::size_t line_ = 0;
    bool overlong_ = false;
    char buffer_[1 << 16];
    std::size_t have_ = 0, at_ = 0;
};

// Whether the file's bytes are well-formed UTF-8, read in pieces (false also
// when it cannot be read); *byteOrderMark says whether it starts with one.
// The look ends at a line longer than maxLineBytes (the verdict is then that
// of the bytes before it: a reader refuses the file at that line anyway).
bool FileIsUtf8(const std::string& path, bool* byteOrderMark = nullptr, std::size_t maxLineBytes = kMaxTextLineBytes);

// The number of fields a line cut at commas has (commas + 1).
std::size_t CommaFieldCount(const std::string& line);
