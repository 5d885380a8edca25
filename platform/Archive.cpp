#include "platform/Archive.h"

#include "platform/File.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

namespace {

const char* CauseText(CArchiveException::Cause c) {
    switch (c) {
    case CArchiveException::none: return "no error";
    case CArchiveException::genericException: return "the file could not be read or written";
    case CArchiveException::readOnly: return "write to an archive opened for loading";
    case CArchiveException::endOfFile: return "unexpected end of file";
    case CArchiveException::writeOnly: return "read from an archive opened for storing";
    case CArchiveException::badIndex: return "bad index";
    case CArchiveException::badClass: return "bad class";
    case CArchiveException::badSchema: return "value out of range";
    }
    return "archive error";
}

template <typename T>
void PutLE(unsigned char* out, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

template <typename T>
T GetLE(const unsigned char* in) {
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(in[i]) << (8 * i));
    return v;
}

}  // namespace

CArchiveException::CArchiveException(Cause cause, std::string detail) : m_cause(cause) {
    message_ = CauseText(cause);
    if (!detail.empty()) message_ += ": " + detail;
}

std::string WideToAnsi(const std::u16string& wide) {
    std::string out;
    out.reserve(wide.size());
    for (char16_t c : wide) {
        char byte = '?';
        Windows1252ByteOf(c, byte);
        out.push_back(byte);
    }
    return out;
}

std::u16string AnsiToWide(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text) out.push_back(static_cast<char16_t>(Windows1252CodePoint(static_cast<unsigned char>(ch))));
    return out;
}

CArchive::CArchive(CFile* file, Mode mode, std::size_t bufferSize)
    : mode_(mode), file_(file), capacity_(std::max<std::size_t>(bufferSize, 16)) {
    buffer_.resize(capacity_);
}

CArchive::CArchive(std::string* storeTarget) : mode_(store), memTarget_(storeTarget) {}

CArchive::CArchive(const void* data, std::size_t size)
    : mode_(load), memData_(static_cast<const unsigned char*>(data)), memSize_(size) {}

CArchive::~CArchive() {
    if (mode_ == store && !closed_) {
        try {
            Flush();
        } catch (...) {
            // A destructor cannot report: callers that care call Close().
        }
    }
}

void CArchive::CheckStoring() const {
    if (mode_ != store) throw CArchiveException(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const {
    if (mode_ != load) throw CArchiveException(CArchiveException::writeOnly);
}

void CArchive::Flush() {
    if (mode_ != store || !file_ || bufPos_ == 0) return;
    const std::size_t n = bufPos_;
    bufPos_ = 0;
    if (!file_->Write(buffer_.data(), n)) throw CArchiveException(CArchiveException::genericException, file_->GetFilePath());
}

void CArchive::Close() {
    if (closed_) return;
    Flush();
    closed_ = true;
}

void CArchive::Abort() {
    bufPos_ = bufEnd_ = 0;
    closed_ = true;
}

void CArchive::Write(const void* data, std::size_t count) {
    CheckStoring();
    if (closed_) throw CArchiveException(CArchiveException::genericException, "archive closed");
    const auto* p = static_cast<const unsigned char*>(data);
    position_ += count;
    if (memTarget_) {
        memTarget_->append(reinterpret_cast<const char*>(p), count);
        return;
    }
    while (count > 0) {
        if (bufPos_ == capacity_) Flush();
        const std::size_t n = std::min(count, capacity_ - bufPos_);
        std::memcpy(buffer_.data() + bufPos_, p, n);
        bufPos_ += n;
        p += n;
        count -= n;
    }
}

void CArchive::FillBuffer() {
    bufPos_ = 0;
    bufEnd_ = file_ ? file_->Read(buffer_.data(), capacity_) : 0;
    if (file_ && bufEnd_ < capacity_ && file_->HasError())
        throw CArchiveException(CArchiveException::genericException, file_->GetFilePath());
}

void CArchive::Read(void* data, std::size_t count) {
    CheckLoading();
    auto* p = static_cast<unsigned char*>(data);
    if (memData_ || !file_) {
        if (count > memSize_ - std::min<std::uint64_t>(position_, memSize_))
            throw CArchiveException(CArchiveException::endOfFile);
        std::memcpy(p, memData_ + position_, count);
        position_ += count;
        return;
    }
    while (count > 0) {
        if (bufPos_ == bufEnd_) {
            FillBuffer();
            if (bufEnd_ == 0) throw CArchiveException(CArchiveException::endOfFile);
        }
        const std::size_t n = std::min(count, bufEnd_ - bufPos_);
        std::memcpy(p, buffer_.data() + bufPos_, n);
        bufPos_ += n;
        p += n;
        count -= n;
        position_ += n;
    }
}

std::uint64_t CArchive::RemainingBytes() const {
    if (mode_ != load) return 0;
    if (memData_ || !file_) return memSize_ - std::min<std::uint64_t>(position_, memSize_);
    const std::uint64_t len = file_->GetLength();
    const std::uint64_t pos = file_->GetPosition();
    return (len > pos ? len - pos : 0) + (bufEnd_ - bufPos_);
}

CArchive& CArchive::operator<<(std::uint8_t v) {
    if (unsigned char* room = TakeRoom(1)) {
        *room = v;
        return *this;
    }
    Write(&v, 1);
    return *this;
}

CArchive& CArchive::operator<<(std::uint16_t v) {
    if (unsigned char* room = TakeRoom(2)) {
        PutLE(room, v);
        return *this;
    }
    unsigned char b[2];
    PutLE(b, v);
    Write(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(std::uint32_t v) {
    if (unsigned char* room = TakeRoom(4)) {
        PutLE(room, v);
        return *this;
    }
    unsigned char b[4];
    PutLE(b, v);
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(std::uint64_t v) {
    if (unsigned char* room = TakeRoom(8)) {
        PutLE(room, v);
        return *this;
    }
    unsigned char b[8];
    PutLE(b, v);
    Write(b, 8);
    return *this;
}

CArchive& CArchive::operator<<(float v) { return *this << std::bit_cast<std::uint32_t>(v); }
CArchive& CArchive::operator<<(double v) { return *this << std::bit_cast<std::uint64_t>(v); }

void CArchive::WriteStringLength(std::uint64_t length) {
    if (length < 0xFF) {
        *this << static_cast<std::uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(length);
    } else if (length < 0xFFFFFFFFull) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(length);
    } else {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(0xFFFFFFFFu) << length;
    }
}

CArchive& CArchive::operator<<(const std::string& s) {
    CheckStoring();
    WriteStringLength(s.size());
    Write(s.data(), s.size());
    return *this;
}

CArchive& CArchive::operator>>(std::uint8_t& v) {
    if (const unsigned char* in = TakeBuffered(1)) {
        v = *in;
        return *this;
    }
    Read(&v, 1);
    return *this;
}

CArchive& CArchive::operator>>(std::int8_t& v) {
    std::uint8_t u;
    *this >> u;
    v = static_cast<std::int8_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(char& v) {
    std::uint8_t u;
    *this >> u;
    v = static_cast<char>(u);
    return *this;
}

CArchive& CArchive::operator>>(std::uint16_t& v) {
    if (const unsigned char* in = TakeBuffered(2)) {
        v = GetLE<std::uint16_t>(in);
        return *this;
    }
    unsigned char b[2];
    Read(b, 2);
    v = GetLE<std::uint16_t>(b);
    return *this;
}

CArchive& CArchive::operator>>(std::int16_t& v) {
    std::uint16_t u;
    *this >> u;
    v = static_cast<std::int16_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(std::uint32_t& v) {
    if (const unsigned char* in = TakeBuffered(4)) {
        v = GetLE<std::uint32_t>(in);
        return *this;
    }
    unsigned char b[4];
    Read(b, 4);
    v = GetLE<std::uint32_t>(b);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& v) {
    std::uint32_t u;
    *this >> u;
    v = static_cast<std::int32_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(std::uint64_t& v) {
    if (const unsigned char* in = TakeBuffered(8)) {
        v = GetLE<std::uint64_t>(in);
        return *this;
    }
    unsigned char b[8];
    Read(b, 8);
    v = GetLE<std::uint64_t>(b);
    return *this;
}

CArchive& CArchive::operator>>(std::int64_t& v) {
    std::uint64_t u;
    *this >> u;
    v = static_cast<std::int64_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(float& v) {
    std::uint32_t u;
    *this >> u;
    v = std::bit_cast<float>(u);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    std::uint64_t u;
    *this >> u;
    v = std::bit_cast<double>(u);
    return *this;
}

// Reads the length prefix; the marker 0xFF 0xFFFE announces a string of
// 2-byte characters, whose length follows in the same forms.
std::uint64_t CArchive::ReadStringLength(bool& wide) {
    std::uint8_t b;
    *this >> b;
    if (b < 0xFF) return b;
    std::uint16_t w;
    *this >> w;
    if (w == 0xFFFE) {
        if (wide) throw CArchiveException(CArchiveException::badSchema, "repeated wide-string marker");
        wide = true;
        return ReadStringLength(wide);
    }
    if (w < 0xFFFF) return w;
    std::uint32_t d;
    *this >> d;
    if (d < 0xFFFFFFFFu) return d;
    std::uint64_t q;
    *this >> q;
    return q;
}

CArchive& CArchive::operator>>(std::string& s) {
    CheckLoading();
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    const std::uint64_t bytes = wide ? length * 2 : length;
    // A length the stream cannot hold is a damaged file, not an allocation.
    // The file's length is asked only past the buffered bytes: a long list
    // of short strings would otherwise cost system calls per string.
    if ((wide && length > (UINT64_MAX / 2)) || (bytes > bufEnd_ - bufPos_ && bytes > RemainingBytes()))
        throw CArchiveException(CArchiveException::endOfFile, "string longer than the data left");
    if (!wide) {
        s.assign(static_cast<std::size_t>(length), '\0');
        if (length) Read(s.data(), static_cast<std::size_t>(length));
        return *this;
    }
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    if (bytes) Read(raw.data(), raw.size());
    std::u16string w(static_cast<std::size_t>(length), u'\0');
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                     (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
    s = WideToAnsi(w);
    return *this;
}
