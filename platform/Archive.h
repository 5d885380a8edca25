#pragma once
// The plain binary archive stream of documents and records: elements written
// one after another, little-endian, no padding, no type information.
// Strings carry the variable length prefix of the document format.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class CFile;

class CArchiveException : public std::exception {
public:
    enum Cause {
        none = 0,
        genericException = 1,  // the underlying file failed
        readOnly = 2,          // a store on a loading archive
        endOfFile = 3,         // a read past the end of the stream
        writeOnly = 4,         // a load on a storing archive
        badIndex = 5,
        badClass = 6,
        badSchema = 7,         // a value read does not fit what it fills
    };
    explicit CArchiveException(Cause cause, std::string detail = {});
    const char* what() const noexcept override { return message_.c_str(); }
    Cause m_cause;

private:
    std::string message_;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // An archive over an open file; the file stays owned by the caller.
    CArchive(CFile* file, Mode mode, std::size_t bufferSize = 4096);
    // A storing archive that appends to a byte string in memory.
    explicit CArchive(std::string* storeTarget);
    // A loading archive over bytes in memory (kept by the caller).
    CArchive(const void* data, std::size_t size);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return mode_ == load; }
    bool IsStoring() const { return mode_ == store; }
    CFile* GetFile() const { return file_; }

    // Writes buffered bytes to the file; throws when the file fails.
    void Flush();
    // Flushes a storing archive and detaches it from the file.
    void Close();
    // Drops buffered data without writing it (after a failure).
    void Abort();

    // Raw bytes.
    void Write(const void* data, std::size_t count);
    void Read(void* data, std::size_t count);  // exactly count bytes or endOfFile
    // Bytes that a loading archive can still deliver.
    std::uint64_t RemainingBytes() const;
    // Bytes read or written so far through this archive.
    std::uint64_t Position() const { return position_; }

    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(std::int8_t v) { return *this << static_cast<std::uint8_t>(v); }
    CArchive& operator<<(char v) { return *this << static_cast<std::uint8_t>(v); }
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int16_t v) { return *this << static_cast<std::uint16_t>(v); }
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int32_t v) { return *this << static_cast<std::uint32_t>(v); }
    CArchive& operator<<(std::uint64_t v);
    CArchive& operator<<(std::int64_t v) { return *this << static_cast<std::uint64_t>(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const std::string& s);
    CArchive& operator<<(const char* s) { return *this << std::string(s); }
    // bool has no archive width of its own: callers pick BYTE or DWORD.
    CArchive& operator<<(bool) = delete;

    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(std::int8_t& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(std::uint64_t& v);
    CArchive& operator>>(std::int64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(std::string& s);
    CArchive& operator>>(bool&) = delete;

    // Writes the string length prefix alone (used by the string operator).
    void WriteStringLength(std::uint64_t length);

private:
    // The next n bytes of a file archive's load buffer, taken, when the
    // buffer holds them all (most elements); nullptr otherwise, and for
    // archives in memory or storing, which go the checked way.
    const unsigned char* TakeBuffered(std::size_t n) {
        if (mode_ != load || bufEnd_ - bufPos_ < n) return nullptr;
        const unsigned char* p = buffer_.data() + bufPos_;
        bufPos_ += n;
        position_ += n;
        return p;
    }
    // Room for n more bytes in a file archive's store buffer, taken; nullptr
    // when the buffer must be flushed first, and for archives that load or
    // store in memory.
    unsigned char* TakeRoom(std::size_t n) {
        if (mode_ != store || closed_ || file_ == nullptr || capacity_ - bufPos_ < n) return nullptr;
        unsigned char* p = buffer_.data() + bufPos_;
        bufPos_ += n;
        position_ += n;
        return p;
    }
    void CheckStoring() const;
    void CheckLoading() const;
    void FillBuffer();
    std::uint64_t ReadStringLength(bool& wide);

    Mode mode_;
    CFile* file_ = nullptr;
    std::string* memTarget_ = nullptr;
    const unsigned char* memData_ = nullptr;
    std::size_t memSize_ = 0;
    std::vector<unsigned char> buffer_;
    std::size_t bufPos_ = 0;   // next byte to read (load) or number buffered (store)
    std::size_t bufEnd_ = 0;   // valid bytes in buffer (load)
    std::size_t capacity_ = 4096;
    std::uint64_t position_ = 0;
    bool closed_ = false;
};

// One archive element either way: stored when the archive stores, loaded
// otherwise, so a record's store and load paths cannot drift apart.
template <typename T>
void Transfer(CArchive& ar, T& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

template <typename T, std::size_t N>
void Transfer(CArchive& ar, std::array<T, N>& a) {
    for (T& v : a) Transfer(ar, v);
}

// Converts UTF-16LE code units to 8-bit Windows-1252 text; characters that
// have no 8-bit form become '?'.
std::string WideToAnsi(const std::u16string& wide);
// The reverse: 8-bit Windows-1252 text as UTF-16 code units.
std::u16string AnsiToWide(const std::string& text);
