#pragma once
// The group accumulation records of a tract run whose strata compile side by
// side, kept in memory by the blocks of their sums that hold anything but
// zeros (a stratum fills a few dozen of a record's thousands of blocks).
// Each stratum's computation writes its records into a store of its own,
// as it would into a file; the stratum's thread takes each record from it
// for the join, which adds them into the tract's records, which the tract's
// tables then read in place of the tract's scratch file.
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
    std::vector<double> Values;         // SparseGroupRecords::kBlockDoubles a block
};

// Records of a fixed size, each its dbh class range and the blocks of its
// sums that were ever written with anything but zeros.
class SparseGroupRecords {
public:
    // Doubles in a block of a record's sums.
    static constexpr std::size_t kBlockDoubles = 64;

    explicit SparseGroupRecords(std::size_t recordSize) : recordSize_(recordSize) {}
    std::size_t RecordSize() const { return recordSize_; }

protected:
    struct Record {
        bool Started = false;  // the tract's: Clear has started it
        std::int32_t DbhRange[2] = {};
        std::vector<std::int32_t> Slots;  // a block's place in Values; -1 or none: all zeros
        std::vector<double> Values;
    };
    Record& RecordAt(std::size_t record);
    // Block b of the record's sums, given its place (of zeros) when it has none.
    double* BlockOf(Record& r, std::size_t b);
    std::size_t SumDoubles() const;
    std::size_t BlockCount() const { return (SumDoubles() + kBlockDoubles - 1) / kBlockDoubles; }
    // Bytes of the records as a file of them would hold them, zeros where
    // nothing is kept; false when they run past end_.
    bool ReadBytes(std::uint64_t offset, void* into, std::size_t size) const;

    std::size_t recordSize_;
    std::vector<Record> records_;
    std::uint64_t end_ = 0;  // bytes the records hold, as a file's size
};

// One stratum's accumulation records, written by its computation.
class StratumGroupRecords final : public SparseGroupRecords, public GroupAccumulationStore {
public:
    using SparseGroupRecords::SparseGroupRecords;
    bool Read(std::uint64_t offset, void* into, std::size_t size) const override {
        return ReadBytes(offset, into, size);
    }
    void Write(std::uint64_t offset, const void* from, std::size_t size) override;
    // Record `record` for the join: Size 0 when the records end before it.
    StratumGroupRecord Take(int record) const;
};

// The tract's accumulation records, the strata added in stratum order.
class TractGroupSums final : public SparseGroupRecords, public TractAccumulationRecords {
public:
    using SparseGroupRecords::SparseGroupRecords;
    // Starts record `record` cleared, its dbh class range (dbhClassCount, 0).
    void Clear(int record, std::int32_t dbhClassCount);
    // Adds the stratum's record (of RecordSize() bytes) into record `record`,
    // which Clear has started.
    void Add(int record, const StratumGroupRecord& stratum);
    // Bytes of the records as a file of them would hold them, the bytes no
    // stratum added to zero; false past the last record.
    bool Read(std::uint64_t offset, void* into, std::size_t size) const override {
        return ReadBytes(offset, into, size);
    }
};
