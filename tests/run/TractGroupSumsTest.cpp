// A stratum's group records written into memory read back as a file
// written the same way would; the tract's records summed block by block in
// memory are, byte for byte, the records the run would have had by adding
// every double of each stratum's record into a cleared record of the file
// in stratum order: zeros of either sign, NaN, values too small to be
// normal and a last block only partly inside the record; read back at any
// offset as from the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/compilation/TractRecordLayout.h"
#include "run/TractGroupSums.h"

namespace {

constexpr std::size_t kSums = tract_record::kProductMeanSums;
// Three whole blocks and five doubles of a fourth.
constexpr std::size_t kDoubles = 3 * SparseGroupRecords::kBlockDoubles + 5;
constexpr std::size_t kSize = kSums + kDoubles * sizeof(double);

struct Range {
    std::int32_t low, high;
};

// A stratum's record: its dbh class range and (index, value) doubles, the
// rest zero.
std::string StratumRecord(Range range, const std::vector<std::pair<std::size_t, double>>& values) {
    std::string bytes(kSize, '\0');
    std::memcpy(bytes.data(), &range, sizeof range);
    for (const auto& [at, v] : values) std::memcpy(bytes.data() + kSums + at * sizeof(double), &v, sizeof v);
    return bytes;
}

// The record as the run would add the stratum into it, double by double.
void AddEveryDouble(std::string& record, const std::string& stratum) {
    Range r, s;
    std::memcpy(&r, record.data(), sizeof r);
    std::memcpy(&s, stratum.data(), sizeof s);
    r = {std::min(r.low, s.low), std::max(r.high, s.high)};
    std::memcpy(record.data(), &r, sizeof r);
    for (std::size_t at = kSums; at + sizeof(double) <= kSize; at += sizeof(double)) {
        double a, b;
        std::memcpy(&a, record.data() + at, sizeof a);
        std::memcpy(&b, stratum.data() + at, sizeof b);
        a += b;
        std::memcpy(record.data() + at, &a, sizeof a);
    }
}

std::string Cleared(std::int32_t dbhClassCount) {
    std::string record(kSize, '\0');
    const Range r{dbhClassCount, 0};
    std::memcpy(record.data(), &r, sizeof r);
    return record;
}

TEST(TractGroupSums, BlockSumsEqualAddingEveryDoubleInStratumOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::size_t last = kDoubles - 1;  // in the part-block
    // Stratum k adds into the groups listed: group 1 is first met in the
    // second stratum.
    struct Stratum {
        std::vector<int> groups;
        Range range;
        std::vector<std::pair<std::size_t, double>> values;
    } strata[] = {
        {{0}, {4, 9}, {{0, 1.5}, {1, -0.0}, {70, 1e300}, {last, 0.1}}},
        {{0, 1}, {2, 7}, {{0, 0.1}, {2, -0.0}, {70, 1e300}, {71, tiny}, {last, 0.2}}},
        {{1, 0}, {6, 30}, {{1, -0.0}, {2, 3.0}, {130, nan}, {last, -0.3}}},
        {{0}, {40, 0}, {{0, 0.2}, {64, -2.5}, {129, tiny}, {last, -0.0}}},
    };
    const std::int32_t dbhClasses[] = {61, 50};
    std::vector<std::string> expected;
    TractGroupSums sums(kSize);
    for (const Stratum& s : strata) {
        const std::string bytes = StratumRecord(s.range, s.values);
        // The stratum's computation clears its record, then writes it in
        // two parts that split a block.
        StratumGroupRecords stratum(kSize);
        const std::size_t split = kSums + 100 * sizeof(double) + 4;
        stratum.Write(0, nullptr, kSize);
        stratum.Write(0, bytes.data(), split);
        stratum.Write(split, bytes.data() + split, kSize - split);
        const StratumGroupRecord taken = stratum.Take(0);
        ASSERT_EQ(taken.Size, kSize);
        // Only blocks with something but zeros of either sign in them are kept.
        EXPECT_LE(taken.Blocks.size(), 3u);
        for (const int g : s.groups) {
            if (static_cast<std::size_t>(g) == expected.size()) {
                expected.push_back(Cleared(dbhClasses[g]));
                sums.Clear(g, dbhClasses[g]);
            }
            AddEveryDouble(expected[static_cast<std::size_t>(g)], bytes);
            sums.Add(g, taken);
        }
    }
    std::string written(2 * kSize, '\x7f');
    ASSERT_TRUE(sums.Read(0, written.data(), written.size()));
    EXPECT_TRUE(written.substr(0, kSize) == expected[0]) << "group 0 differs";
    EXPECT_TRUE(written.substr(kSize) == expected[1]) << "group 1 differs";
    // Pieces that begin and end inside the dbh range, inside a block and
    // in the next record.
    const std::string whole = expected[0] + expected[1];
    for (const auto& [from, size] : std::vector<std::pair<std::size_t, std::size_t>>{
             {3, 9}, {kSums + 100, 700}, {kSize - 13, 40}, {kSums + 64 * 8 - 4, 8}}) {
        std::string piece(size, '\x7f');
        ASSERT_TRUE(sums.Read(from, piece.data(), size)) << from;
        EXPECT_TRUE(piece == whole.substr(from, size)) << from;
    }
    char beyond[8];
    EXPECT_FALSE(sums.Read(2 * kSize - 4, beyond, sizeof beyond));
    // The signs of the zeros and the NaN came through.
    double first;
    std::memcpy(&first, written.data() + kSize + kSums + sizeof(double), sizeof first);
    EXPECT_FALSE(std::signbit(first));
    std::memcpy(&first, written.data() + kSize + kSums + 130 * sizeof(double), sizeof first);
    EXPECT_TRUE(std::isnan(first));
}

// Writes of any length at any offset, zeros among them, read back from the
// store as from a file written the same way, up to the end of the last write;
// a record the writes end inside is not taken.
TEST(StratumGroupRecords, ReadBackAsAFileWrittenTheSameWay) {
    StratumGroupRecords store(kSize);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const auto write = [&](std::size_t at, const std::string& bytes, bool zeros) {
        store.Write(at, zeros ? nullptr : bytes.data(), bytes.size());
        const std::string put = zeros ? std::string(bytes.size(), '\0') : bytes;
        ASSERT_EQ(std::fseek(file, static_cast<long>(at), SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(put.data(), 1, put.size(), file), put.size());
        ASSERT_EQ(std::fflush(file), 0);
    };
    std::string pattern;
    for (std::size_t i = 0; i < 3 * kSize; ++i) pattern.push_back(static_cast<char>(1 + i % 251));
    struct Write {
        std::size_t at, size;
        bool zeros;
    } writes[] = {
        {kSize + 3, 9, false},                // the second record's range and its first sum
        {kSums + 500, 40, false},             // across the first record's first two blocks
        {kSums + 512, 8, true},               // zeros into a kept block
        {kSize - 20, 30, false},              // the part-block and the next record's head
        {2 * kSize + kSums, 64 * 8, false},   // the third record's first whole block
        {2 * kSize + kSums, 64 * 8, true},    // written back to zeros
        {kSize, kSize, true},                 // the second record cleared whole
        {kSize + kSums + 8, 8, false},        // and written again
    };
    for (const Write& w : writes) write(w.at, pattern.substr(w.at, w.size), w.zeros);
    const std::uint64_t end = 2 * kSize + kSums + 64 * 8;
    std::string fromFile(end, '\x7f');
    ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    ASSERT_EQ(std::fread(fromFile.data(), 1, fromFile.size(), file), fromFile.size());
    std::fclose(file);
    std::string fromStore(end, '\x7f');
    ASSERT_TRUE(store.Read(0, fromStore.data(), fromStore.size()));
    EXPECT_TRUE(fromStore == fromFile) << "the store reads back other bytes than the file";
    for (const auto& [from, size] : std::vector<std::pair<std::uint64_t, std::size_t>>{
             {kSize + 1, 12}, {kSums + 510, 20}, {kSize - 4, 8}, {end - 1, 1}}) {
        std::string piece(size, '\x7f');
        ASSERT_TRUE(store.Read(from, piece.data(), size)) << from;
        EXPECT_TRUE(piece == fromFile.substr(from, size)) << from;
    }
    char beyond[2];
    EXPECT_FALSE(store.Read(end - 1, beyond, sizeof beyond));
    // The first two records are whole; the third ends inside.
    const StratumGroupRecord second = store.Take(1);
    EXPECT_EQ(second.Size, kSize);
    EXPECT_EQ(second.Blocks, std::vector<std::uint32_t>{0});
    EXPECT_EQ(store.Take(2).Size, 0u);  // the join tells a record not taken by this
    EXPECT_EQ(store.Take(-1).Size, 0u);
}

}  // namespace
