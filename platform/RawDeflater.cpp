#include "platform/RawDeflater.h"

#include "platform/VectorRegisters.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// The compressor counts in 32 bits: larger inputs go in parts.
constexpr std::size_t kInputPart = std::size_t{1} << 30;
constexpr std::size_t kStreamOut = std::size_t{1} << 18;

std::uint32_t LevelBufferSize(int level) {
    switch (level) {
    case 0: return ISAL_DEF_LVL0_DEFAULT;
    case 1: return ISAL_DEF_LVL1_DEFAULT;
    case 2: return ISAL_DEF_LVL2_DEFAULT;
    case 3: return ISAL_DEF_LVL3_DEFAULT;
    default: throw std::invalid_argument("deflate level " + std::to_string(level) + " is not supported");
    }
}

// What lies before a piece's start at levels 1 and 2 (see kLevel).
constexpr std::uint32_t kHistoryBytes = 32 * 1024;
const std::uint8_t kNulHistory[kHistoryBytes] = {};

bool LooksBeforeItsStart(int level) { return level == 1 || level == 2; }

}  // namespace

RawDeflater::RawDeflater(int level)
    : stream_(std::make_unique<isal_zstream>()), level_(level) {
    const std::uint32_t size = std::max(LevelBufferSize(level), LevelBufferSize(3));
    levelBuffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
}

RawDeflater::~RawDeflater() = default;

int RawDeflater::PieceLevel(std::string_view data) const {
    if (!LooksBeforeItsStart(level_)) return level_;
    // An empty piece may come without a buffer at all.
    if (data.empty()) return level_;
    return std::memchr(data.data(), 0, data.size()) != nullptr ? 3 : level_;
}

void RawDeflater::Reset(int level) {
    isal_zstream& s = *stream_;
    isal_deflate_init(&s);
    ClearUpperVectorHalves();
    s.gzip_flag = IGZIP_DEFLATE;
    s.level = static_cast<std::uint32_t>(level);
    s.level_buf = level > 0 ? levelBuffer_.get() : nullptr;
    s.level_buf_size = LevelBufferSize(level);
    s.hist_bits = 0;  // the whole 32 KiB window
    s.flush = NO_FLUSH;
    s.end_of_stream = 0;
    s.avail_in = 0;
    if (LooksBeforeItsStart(level)) {
        isal_deflate_set_dict(&s, const_cast<std::uint8_t*>(kNulHistory), kHistoryBytes);
        ClearUpperVectorHalves();
    }
}

bool RawDeflater::Piece(std::string_view data, bool last, std::string_view& deflated) {
    Reset(PieceLevel(data));
    isal_zstream& s = *stream_;
    // Room for the data stored as it is, with the block headers around it;
    // grown should a piece need more.
    const std::size_t bound = data.size() + data.size() / 64 + 1024;
    if (capacity_ < bound) {
        out_.reset();
        out_ = std::make_unique_for_overwrite<char[]>(bound);
        capacity_ = bound;
    }
    const char* in = data.data();
    std::size_t left = data.size();
    std::size_t used = 0;
    int idle = 0;
    while (true) {
        if (s.avail_in == 0 && left > 0) {
            const std::size_t part = std::min(left, kInputPart);
            s.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(in));
            s.avail_in = static_cast<std::uint32_t>(part);
            in += part;
            left -= part;
        }
        const bool final = left == 0;
        s.end_of_stream = last && final ? 1 : 0;
        s.flush = final && !last ? SYNC_FLUSH : NO_FLUSH;
        if (capacity_ - used < 1024) {
            auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
            std::memcpy(larger.get(), out_.get(), used);
            out_ = std::move(larger);
            capacity_ *= 2;
        }
        const auto room = static_cast<std::uint32_t>(std::min(capacity_ - used, kInputPart));
        s.next_out = reinterpret_cast<std::uint8_t*>(out_.get() + used);
        s.avail_out = room;
        const std::uint32_t before = s.avail_in;
        const int status = isal_deflate(&s);
        ClearUpperVectorHalves();
        if (status != COMP_OK) return false;
        used += room - s.avail_out;
        if (final && s.avail_in == 0 && s.avail_out > 0 &&
            (last ? s.internal_state.state == ZSTATE_END : s.internal_state.state == ZSTATE_NEW_HDR))
            break;
        // A compressor that neither takes nor gives while it has room is stuck.
        idle = s.avail_in == before && s.avail_out == room ? idle + 1 : 0;
        if (idle > 1) return false;
    }
    deflated = std::string_view(out_.get(), used);
    return true;
}

void RawDeflater::Start() {
    Reset(LooksBeforeItsStart(level_) ? 3 : level_);
    if (capacity_ < kStreamOut) {
        out_.reset();
        out_ = std::make_unique_for_overwrite<char[]>(kStreamOut);
        capacity_ = kStreamOut;
    }
}

bool RawDeflater::Feed(const char* data, std::size_t size, bool end, const Emit& emit) {
    isal_zstream& s = *stream_;
    int idle = 0;
    while (true) {
        if (s.avail_in == 0 && size > 0) {
            const std::size_t part = std::min(size, kInputPart);
            s.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data));
            s.avail_in = static_cast<std::uint32_t>(part);
            data += part;
            size -= part;
        }
        const bool final = size == 0;
        s.end_of_stream = end && final ? 1 : 0;
        s.flush = NO_FLUSH;
        const auto room = static_cast<std::uint32_t>(std::min(capacity_, kInputPart));
        s.next_out = reinterpret_cast<std::uint8_t*>(out_.get());
        s.avail_out = room;
        const std::uint32_t before = s.avail_in;
        const int status = isal_deflate(&s);
        ClearUpperVectorHalves();
        if (status != COMP_OK) return false;
        if (s.avail_out < room) emit(out_.get(), room - s.avail_out);
        if (final && s.avail_in == 0 && s.avail_out > 0 && (!end || s.internal_state.state == ZSTATE_END)) break;
        idle = s.avail_in == before && s.avail_out == room ? idle + 1 : 0;
        if (idle > 1) return false;
    }
    s.avail_in = 0;
    return true;
}

std::uint32_t Crc32(std::uint32_t crc, std::string_view data) {
    const std::uint32_t result = crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    ClearUpperVectorHalves();
    return result;
}

}  // namespace platform
