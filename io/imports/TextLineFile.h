#pragma once
// A file read line by line whatever its line ends: CR, LF, CR LF and LF CR
// each end one line. The read offset is kept apart from the file position,
// so a caller may also read and write the same object between lines.
#include <cstdint>
#include <string>

#include "platform/File.h"

class CFileExt : public CFile {
public:
    CFileExt() = default;
    ~CFileExt();

    // Each of these starts reading again at the beginning.
    bool Open(const std::string& path, unsigned flags, std::string* error = nullptr);
    bool Close();
    // Closes without reporting errors.
    void Abort();

    // Replaces text with the next line (without its end). 1 when a line was
    // read, 0 at the end of the file (text empty). trim 1 drops the leading
    // blanks of a line that holds something else than blanks.
    static int ReadTextLine(CFileExt& file, std::string& text, int trim);

    std::uint32_t ReadOffset() const { return readOffset_; }

private:
    std::uint32_t readOffset_ = 0;
};
