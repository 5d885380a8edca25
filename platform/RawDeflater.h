#pragma once
// Raw deflate (no zlib or gzip wrapper around it) for the zip entries the
// program writes, through Intel's ISA-L igzip. A large entry is cut into
// pieces deflated apart, each by a stream of its own, and joined: every
// piece but the entry's last ends on a byte boundary with the stream left
// open, so the pieces one after the other are one deflate stream. A
// deflater keeps its tables and buffers from one use to the next; it is
// used by one thread at a time. Its bytes depend on the data alone, never
// on where in memory the deflater lies (see kLevel).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

struct isal_zstream;

namespace platform {

class RawDeflater {
public:
    // The compression level the workbook's entries are written with. At
    // levels 1 and 2 ISA-L (2.30) looks for the first matches of a stream
    // before the stream's start, in whatever lies in memory before the data
    // it holds (its own state, pointers among it): about one piece in a
    // thousand came out a byte longer or shorter from one deflater to the
    // next, and any stream of a used deflater more often. So a piece is
    // deflated there over a history of 32 KiB of NUL bytes, given as a
    // preset dictionary: what lies before its start is always the same, and
    // a piece without a NUL byte (markup: XML holds none) never refers to
    // it, so the stream needs no dictionary to be read. A piece holding a NUL
    // byte, and a stream fed in parts (whose data is not known at its
    // start), are deflated at level 3, which reads nothing before the start.
    // Level 1 is five times as fast as 3 on the lists' markup, within 1 % of
    // its size.
    static constexpr int kLevel = 1;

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

    // Readies the stream for data at level.
    void Reset(int level);
    // The level a piece of data is deflated at.
    int PieceLevel(std::string_view data) const;

    std::unique_ptr<isal_zstream> stream_;
    std::unique_ptr<std::uint8_t[]> levelBuffer_;  // room for the level's buffer and level 3's
    int level_;
    std::unique_ptr<char[]> out_;
    std::size_t capacity_ = 0;
};

// The CRC-32 of zip and gzip (reflected polynomial 0xEDB88320), continued
// from crc: Crc32(Crc32(0, a), b) is the checksum of a followed by b.
std::uint32_t Crc32(std::uint32_t crc, std::string_view data);

}  // namespace platform
