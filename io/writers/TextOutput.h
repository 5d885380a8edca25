#pragma once
// Line output of the text writers: printf-style records written with the
// Windows line end (every "\n" goes out as CR LF) and numbers in the C
// locale, whatever locale the program runs in. A failed write is remembered,
// so the writer can report it instead of success.
#include <cstdio>
#include <string>

class TextOutput {
public:
    explicit TextOutput(std::FILE* file) : file_(file), failed_(file == nullptr) {}

    // Formats and writes; "\n" in the result becomes "\r\n".
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the text as it is but for the line ends.
    void Write(const std::string& text);
    // True once any write failed (or there was no file); also checks the
    // stream's error flag, which catches failures of buffered writes.
    bool Failed() const;
    // Pushes buffered text to the file, so that a failure shows now and not
    // only when the caller closes it.
    void Flush();
    std::FILE* File() const { return file_; }

private:
    std::FILE* file_;
    bool failed_;
};
