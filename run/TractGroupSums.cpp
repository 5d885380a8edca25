#include "run/TractGroupSums.h"

#include <algorithm>
#include <cstring>

#include "engine/compilation/TractRecordLayout.h"
#include "platform/File.h"

namespace {

constexpr std::size_t kSums = tract_record::kProductMeanSums;  // where a record's sums begin
constexpr std::size_t kBlockBytes = TractGroupSums::kBlockDoubles * sizeof(double);

// Doubles of the sums in a record of size bytes.
std::size_t SumDoublesOf(std::size_t size) { return size > kSums ? (size - kSums) / sizeof(double) : 0; }

}  // namespace

bool TractGroupSums::TakeStratumRecord(int fd, int record, int size, StratumGroupRecord& into) {
    into = StratumGroupRecord{};
    if (fd < 0 || record < 0 || size < static_cast<int>(kSums)) return false;
    const std::uint64_t base = static_cast<std::uint64_t>(record) * static_cast<std::uint64_t>(size);
    if (!ReadExactlyAt(fd, base, into.DbhRange, sizeof into.DbhRange)) return false;
    const std::size_t doubles = SumDoublesOf(static_cast<std::size_t>(size));
    // A piece of blocks at a time, so that the whole record is never held.
    constexpr std::size_t kPieceBlocks = 32;
    double piece[kPieceBlocks * kBlockDoubles];
    for (std::size_t first = 0; first < doubles; first += kPieceBlocks * kBlockDoubles) {
        const std::size_t count = std::min(doubles - first, kPieceBlocks * kBlockDoubles);
        if (!ReadExactlyAt(fd, base + kSums + first * sizeof(double), piece, count * sizeof(double)))
            return false;
        for (std::size_t at = 0; at < count; at += kBlockDoubles) {
            const std::size_t n = std::min(kBlockDoubles, count - at);
            const double* block = piece + at;
            if (std::none_of(block, block + n, [](double v) { return v != 0.0; })) continue;
            into.Blocks.push_back(static_cast<std::uint32_t>((first + at) / kBlockDoubles));
            into.Values.insert(into.Values.end(), block, block + n);
            into.Values.resize(into.Blocks.size() * kBlockDoubles, 0.0);
        }
    }
    into.Size = static_cast<std::size_t>(size);  // only a record read whole has a size
    return true;
}

std::size_t TractGroupSums::SumDoubles() const { return SumDoublesOf(recordSize_); }

void TractGroupSums::Clear(int record, std::int32_t dbhClassCount) {
    if (record < 0) return;
    if (records_.size() <= static_cast<std::size_t>(record)) records_.resize(static_cast<std::size_t>(record) + 1);
    Record& r = records_[static_cast<std::size_t>(record)];
    r.Started = true;
    r.DbhRange[0] = dbhClassCount;
    r.DbhRange[1] = 0;
    r.Slots.assign((SumDoubles() + kBlockDoubles - 1) / kBlockDoubles, -1);
    r.Values.clear();
}

void TractGroupSums::Add(int record, const StratumGroupRecord& stratum) {
    if (record < 0 || static_cast<std::size_t>(record) >= records_.size() || stratum.Size != recordSize_) return;
    Record& r = records_[static_cast<std::size_t>(record)];
    if (!r.Started) return;
    r.DbhRange[0] = std::min(r.DbhRange[0], stratum.DbhRange[0]);
    r.DbhRange[1] = std::max(r.DbhRange[1], stratum.DbhRange[1]);
    for (std::size_t i = 0; i < stratum.Blocks.size(); ++i) {
        std::int32_t& slot = r.Slots[stratum.Blocks[i]];
        if (slot < 0) {
            slot = static_cast<std::int32_t>(r.Values.size() / kBlockDoubles);
            r.Values.resize(r.Values.size() + kBlockDoubles, 0.0);
        }
        double* sums = r.Values.data() + static_cast<std::size_t>(slot) * kBlockDoubles;
        const double* terms = stratum.Values.data() + i * kBlockDoubles;
        for (std::size_t j = 0; j < kBlockDoubles; ++j) sums[j] += terms[j];
    }
}

bool TractGroupSums::Read(std::uint64_t offset, void* into, std::size_t size) const {
    unsigned char* out = static_cast<unsigned char*>(into);
    const std::size_t sumsEnd = kSums + SumDoubles() * sizeof(double);
    while (size > 0) {
        const std::uint64_t k = recordSize_ > 0 ? offset / recordSize_ : records_.size();
        if (k >= records_.size()) return false;
        const std::size_t in = static_cast<std::size_t>(offset % recordSize_);
        const std::size_t n = std::min(size, recordSize_ - in);
        std::memset(out, 0, n);
        const Record& r = records_[static_cast<std::size_t>(k)];
        // The part of [from, to) of the record that lies in [in, in + n).
        const auto copy = [&](std::size_t from, std::size_t to, const void* bytes) {
            const std::size_t lo = std::max(from, in), hi = std::min(to, in + n);
            if (lo < hi) std::memcpy(out + (lo - in), static_cast<const unsigned char*>(bytes) + (lo - from), hi - lo);
        };
        if (r.Started) {
            copy(0, sizeof r.DbhRange, r.DbhRange);
            if (in + n > kSums && in < sumsEnd) {
                const std::size_t first = (std::max(in, kSums) - kSums) / kBlockBytes;
                const std::size_t last = (std::min(in + n, sumsEnd) - kSums - 1) / kBlockBytes;
                for (std::size_t b = first; b <= last; ++b) {
                    if (r.Slots[b] < 0) continue;
                    const std::size_t from = kSums + b * kBlockBytes;
                    copy(from, std::min(from + kBlockBytes, sumsEnd),
                         r.Values.data() + static_cast<std::size_t>(r.Slots[b]) * kBlockDoubles);
                }
            }
        }
        out += n;
        offset += n;
        size -= n;
    }
    return true;
}
