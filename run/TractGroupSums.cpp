#include "run/TractGroupSums.h"

#include <algorithm>
#include <cstring>

#include "engine/compilation/TractRecordLayout.h"

namespace {

constexpr std::size_t kSums = tract_record::kProductMeanSums;  // where a record's sums begin
constexpr std::size_t kBlockBytes = SparseGroupRecords::kBlockDoubles * sizeof(double);
// A record's head, before its sums, is its dbh class range alone.
static_assert(kSums == 2 * sizeof(std::int32_t));

// n bytes, at most a block's, all zero.
bool AllZeroBytes(const unsigned char* bytes, std::size_t n) {
    static const unsigned char zeros[kBlockBytes] = {};
    return std::memcmp(bytes, zeros, n) == 0;
}

}  // namespace

std::size_t SparseGroupRecords::SumDoubles() const {
    return recordSize_ > kSums ? (recordSize_ - kSums) / sizeof(double) : 0;
}

SparseGroupRecords::Record& SparseGroupRecords::RecordAt(std::size_t record) {
    if (records_.size() <= record) records_.resize(record + 1);
    return records_[record];
}

double* SparseGroupRecords::BlockOf(Record& r, std::size_t b) {
    if (r.Slots.empty()) r.Slots.assign(BlockCount(), -1);
    std::int32_t& slot = r.Slots[b];
    if (slot < 0) {
        slot = static_cast<std::int32_t>(r.Values.size() / kBlockDoubles);
        r.Values.resize(r.Values.size() + kBlockDoubles, 0.0);
    }
    return r.Values.data() + static_cast<std::size_t>(slot) * kBlockDoubles;
}

bool SparseGroupRecords::ReadBytes(std::uint64_t offset, void* into, std::size_t size) const {
    if (recordSize_ == 0 || offset + size > end_) return size == 0;
    unsigned char* out = static_cast<unsigned char*>(into);
    const std::size_t sumsEnd = kSums + SumDoubles() * sizeof(double);
    while (size > 0) {
        const std::uint64_t k = offset / recordSize_;
        const std::size_t in = static_cast<std::size_t>(offset % recordSize_);
        const std::size_t n = std::min(size, recordSize_ - in);
        std::memset(out, 0, n);
        // The part of [from, to) of the record that lies in [in, in + n).
        const auto copy = [&](std::size_t from, std::size_t to, const void* bytes) {
            const std::size_t lo = std::max(from, in), hi = std::min(to, in + n);
            if (lo < hi) std::memcpy(out + (lo - in), static_cast<const unsigned char*>(bytes) + (lo - from), hi - lo);
        };
        if (k < records_.size()) {
            const Record& r = records_[static_cast<std::size_t>(k)];
            copy(0, sizeof r.DbhRange, r.DbhRange);
            if (!r.Slots.empty() && in + n > kSums && in < sumsEnd) {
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

void StratumGroupRecords::Write(std::uint64_t offset, const void* from, std::size_t size) {
    if (recordSize_ == 0) return;
    const unsigned char* bytes = static_cast<const unsigned char*>(from);
    end_ = std::max(end_, offset + size);
    const std::size_t sumsEnd = kSums + SumDoubles() * sizeof(double);
    while (size > 0) {
        const std::size_t in = static_cast<std::size_t>(offset % recordSize_);
        const std::size_t n = std::min(size, recordSize_ - in);
        Record& r = RecordAt(static_cast<std::size_t>(offset / recordSize_));
        if (bytes == nullptr && n == recordSize_) {
            r = Record{};  // a record cleared whole keeps nothing
        } else {
            // The part of [from, to) of the record, kept at `at`, that the
            // write covers, written from the bytes (or zeros).
            const auto put = [&](std::size_t from, std::size_t to, void* at) {
                const std::size_t lo = std::max(from, in), hi = std::min(to, in + n);
                if (lo >= hi) return;
                unsigned char* into = static_cast<unsigned char*>(at) + (lo - from);
                if (bytes != nullptr)
                    std::memcpy(into, bytes + (lo - in), hi - lo);
                else
                    std::memset(into, 0, hi - lo);
            };
            put(0, sizeof r.DbhRange, r.DbhRange);
            if (in + n > kSums && in < sumsEnd) {
                const std::size_t first = (std::max(in, kSums) - kSums) / kBlockBytes;
                const std::size_t last = (std::min(in + n, sumsEnd) - kSums - 1) / kBlockBytes;
                for (std::size_t b = first; b <= last; ++b) {
                    const std::size_t blockFrom = kSums + b * kBlockBytes;
                    const std::size_t blockTo = std::min(blockFrom + kBlockBytes, sumsEnd);
                    const std::size_t lo = std::max(blockFrom, in), hi = std::min(blockTo, in + n);
                    // Zeros where nothing is kept change nothing.
                    if ((r.Slots.empty() || r.Slots[b] < 0) &&
                        (bytes == nullptr || AllZeroBytes(bytes + (lo - in), hi - lo)))
                        continue;
                    put(blockFrom, blockTo, BlockOf(r, b));
                }
            }
        }
        if (bytes != nullptr) bytes += n;
        offset += n;
        size -= n;
    }
}

StratumGroupRecord StratumGroupRecords::Take(int record) const {
    StratumGroupRecord taken;
    if (record < 0 || (static_cast<std::uint64_t>(record) + 1) * recordSize_ > end_ || recordSize_ < kSums)
        return taken;
    taken.Size = recordSize_;
    if (static_cast<std::size_t>(record) >= records_.size()) return taken;
    const Record& r = records_[static_cast<std::size_t>(record)];
    std::memcpy(taken.DbhRange, r.DbhRange, sizeof taken.DbhRange);
    for (std::size_t b = 0; b < r.Slots.size(); ++b) {
        if (r.Slots[b] < 0) continue;
        const double* block = r.Values.data() + static_cast<std::size_t>(r.Slots[b]) * kBlockDoubles;
        // A block of zeros of either sign adds nothing.
        if (std::none_of(block, block + kBlockDoubles, [](double v) { return v != 0.0; })) continue;
        taken.Blocks.push_back(static_cast<std::uint32_t>(b));
        taken.Values.insert(taken.Values.end(), block, block + kBlockDoubles);
    }
    return taken;
}

void TractGroupSums::Clear(int record, std::int32_t dbhClassCount) {
    if (record < 0) return;
    Record& r = RecordAt(static_cast<std::size_t>(record));
    r.Started = true;
    r.DbhRange[0] = dbhClassCount;
    r.DbhRange[1] = 0;
    r.Slots.assign(BlockCount(), -1);
    r.Values.clear();
    end_ = std::max<std::uint64_t>(end_, records_.size() * recordSize_);
}

void TractGroupSums::Add(int record, const StratumGroupRecord& stratum) {
    if (record < 0 || static_cast<std::size_t>(record) >= records_.size() || stratum.Size != recordSize_) return;
    Record& r = records_[static_cast<std::size_t>(record)];
    if (!r.Started) return;
    r.DbhRange[0] = std::min(r.DbhRange[0], stratum.DbhRange[0]);
    r.DbhRange[1] = std::max(r.DbhRange[1], stratum.DbhRange[1]);
    for (std::size_t i = 0; i < stratum.Blocks.size(); ++i) {
        double* sums = BlockOf(r, stratum.Blocks[i]);
        const double* terms = stratum.Values.data() + i * kBlockDoubles;
        for (std::size_t j = 0; j < kBlockDoubles; ++j) sums[j] += terms[j];
    }
}
