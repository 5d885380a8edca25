#pragma once
// Raw deflate (no zlib or gzip wrapper around it) for the zip entries the
// program writes, through Intel's ISA-L igzip at its level 3. A large
// entry is cut into pieces deflated apart, each by a stream of its own, and
// joined: every piece but the entry's last ends on a byte boundary with the
// stream left open, so the pieces one after the other are one deflate stream.
// A deflater keeps its tables and buffers from one use to the next; it is
// used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

struct isal_zstream;

namespace platform {

class RawDeflater {
public:
    // The compression level the workbook's entries are written with. Levels
    // 1 and 2 are not used: for a small piece (a sheet's opening or closing
    // markup, up to a few KB) they chose their matches by where in memory the
    // deflater's stream state lay, so the same data came out a byte longer or
    // shorter from one deflater to the next (ISA-L 2.30, about one place in
    // 256). It is the state's address alone, its bits above the lowest 32
    // too: a zeroed, a garbage-filled or a used level buffer gives the same
    // bytes at one address, and ISA-L's one-call (stateless) level 1 varies
    // the same way. Levels 0 and 3 give the same bytes wherever it lies; 3
    // compresses best.
    static constexpr int kLevel = 3;

    explicit RawDeflater(int level = kLevel);
    ~RawDeflater();
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    // Deflates data on its own: last ends the stream, otherwise the output
    // ends byte aligned and unfinished, ready for the next piece. The output
    // stays valid until the next use of the deflater. False when the
    // compressor refuses the data.
    bool Piece(std::string_view data, bool last, std::string_view& deflated);

    // One stream fed in parts: Start, then Feed as the data comes (end on
    // the last part, which may be empty); emit receives the output as it is
    // made. False when the compressor refuses the data.
    using Emit = std::function<void(const char* data, std::size_t size)>;
    void Start();
    bool Feed(const char* data, std::size_t size, bool end, const Emit& emit);

private:
    void Reset();

    std::unique_ptr<isal_zstream> stream_;
    std::unique_ptr<std::uint8_t[]> levelBuffer_;
    std::uint32_t levelBufferSize_ = 0;
    int level_;
    std::unique_ptr<char[]> out_;
    std::size_t capacity_ = 0;
};

// The CRC-32 of zip and gzip (reflected polynomial 0xEDB88320), continued
// from crc: Crc32(Crc32(0, a), b) is the checksum of a followed by b.
std::uint32_t Crc32(std::uint32_t crc, std::string_view data);

}  // namespace platform
