#pragma once
// Binary file with explicit, checked transfers: the stand-in for the
// platform's file class used by the document, its scratch files and stores.
// Every operation reports failure by its result; nothing throws.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class UserFile;

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,       // create, truncating an existing file
        modeNoTruncate = 0x2000,   // with modeCreate: keep an existing file
        typeBinary = 0x8000,       // accepted for compatibility; files are always binary
    };
    enum SeekPosition { begin = SEEK_SET, current = SEEK_CUR, end = SEEK_END };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    CFile(CFile&& other) noexcept;
    CFile& operator=(CFile&& other) noexcept;

    // Opens the file; on failure returns false and, when given, fills error.
    // Opened for writing, it meets the rule of the one writer (UserFile.h): a
    // link, or a file the user may not write, is refused.
    bool Open(const std::string& path, unsigned flags, std::string* error = nullptr);
    // Transfers through a file the caller opened by the one writer
    // (UserFile.h), which keeps it: Close() lets go of it unclosed, and the
    // user file's Commit puts the bytes in place. GetFilePath() names the
    // file the bytes go to. False when the user file is not open.
    bool Attach(UserFile& file);
    bool IsOpen() const { return fp_ != nullptr; }
    // Closes the file; false when buffered data could not be written.
    bool Close();

    // Reads up to count bytes; returns the number read (less at end of file or on error).
    std::size_t Read(void* buffer, std::size_t count);
    // Writes all count bytes; false when fewer were written.
    bool Write(const void* buffer, std::size_t count);
    // Reads exactly count bytes; false on a short read.
    bool ReadExact(void* buffer, std::size_t count) { return Read(buffer, count) == count; }

    bool Seek(std::int64_t offset, SeekPosition from = begin);
    bool SeekToBegin() { return Seek(0, begin); }
    bool SeekToEnd() { return Seek(0, end); }
    std::uint64_t GetPosition() const;
    std::uint64_t GetLength() const;
    bool SetLength(std::uint64_t length);
    bool Flush();

    const std::string& GetFilePath() const { return path_; }
    bool HasError() const;

    // Removes a file; false when it could not be removed.
    static bool Remove(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    static bool Exists(const std::string& path);

private:
    std::FILE* fp_ = nullptr;
    int fd_ = -1;
    bool owned_ = true;  // false while attached to a user file
    std::string path_;
    bool lastWasWrite_ = false;
    bool lastWasRead_ = false;
    void SwitchDirection(bool toWrite);
};

// The whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Exactly size bytes at offset of an open descriptor, by positioned calls
// that leave its position alone (interrupted calls go on); false on a short
// read, a failed write or an offset past what a file can hold.
bool ReadExactlyAt(int fd, std::uint64_t offset, void* into, std::size_t size);
bool WriteExactlyAt(int fd, std::uint64_t offset, const void* data, std::size_t size);
