#pragma once
// The tract's group accumulation records while a tract run joins strata
// compiled side by side. Each stratum's record is taken on the thread that
// compiled it, as the blocks of it that hold anything but zeros (a stratum
// fills a few dozen of a record's thousands of blocks); the join adds those
// blocks into the tract's records, kept in memory the same way, which the
// tract's tables then read in place of the tract's scratch file.
//
// The sums are those of adding every double of each stratum's record in
// stratum order: a tract sum starts at +0 and so never becomes -0, and
// adding +0 or -0 to anything but -0 leaves it as it was, bit for bit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/compilation/TractStatistics.h"

// One group's accumulation record of one stratum, by its blocks that hold
// anything but zeros.
struct StratumGroupRecord {
    std::size_t Size = 0;          // bytes of the whole record; 0: not read
    std::int32_t DbhRange[2] = {};  // smallest and largest dbh class seen
    std::vector<std::uint32_t> Blocks;  // in increasing order
    std::vector<double> Values;         // TractGroupSums::kBlockDoubles a block
};

class TractGroupSums final : public TractAccumulationRecords {
public:
    // Doubles in a block of a record's sums.
    static constexpr std::size_t kBlockDoubles = 64;

    // Record `record` of `size` bytes of the open descriptor fd; false, and
    // into.Size 0, when it cannot be read whole.
    static bool TakeStratumRecord(int fd, int record, int size, StratumGroupRecord& into);

    // Records of recordSize bytes each.
    explicit TractGroupSums(std::size_t recordSize) : recordSize_(recordSize) {}
    std::size_t RecordSize() const { return recordSize_; }
    // Starts record `record` cleared, its dbh class range (dbhClassCount, 0).
    void Clear(int record, std::int32_t dbhClassCount);
    // Adds the stratum's record (of RecordSize() bytes) into record `record`,
    // which Clear has started.
    void Add(int record, const StratumGroupRecord& stratum);
    // Bytes of the records as a file of them would hold them, the bytes no
    // stratum added to zero; false past the last record.
    bool Read(std::uint64_t offset, void* into, std::size_t size) const override;

private:
    struct Record {
        bool Started = false;
        std::int32_t DbhRange[2] = {};
        std::vector<std::int32_t> Slots;  // a block's place in Values; -1: all zeros
        std::vector<double> Values;
    };
    std::size_t SumDoubles() const;
    std::size_t recordSize_;
    std::vector<Record> records_;
};
