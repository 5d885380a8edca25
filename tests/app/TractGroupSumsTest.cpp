// The tract's group records summed block by block in memory are, byte for
// byte, the records the run would have had by adding every double of each
// stratum's record into a cleared record of the file in stratum order:
// zeros of either sign, NaN, values too small to be normal and a last block
// only partly inside the record; read back at any offset as from the file.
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
constexpr std::size_t kDoubles = 3 * TractGroupSums::kBlockDoubles + 5;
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
    std::FILE* strataFile = std::tmpfile();
    ASSERT_NE(strataFile, nullptr);
    for (const Stratum& s : strata) {
        const std::string bytes = StratumRecord(s.range, s.values);
        ASSERT_EQ(std::fseek(strataFile, 0, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), strataFile), bytes.size());
        ASSERT_EQ(std::fflush(strataFile), 0);
        StratumGroupRecord taken;
        ASSERT_TRUE(TractGroupSums::TakeStratumRecord(fileno(strataFile), 0, static_cast<int>(kSize), taken));
        // Only blocks with something in them are kept.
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
    std::fclose(strataFile);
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

TEST(TractGroupSums, ARecordCutShortIsNotTaken) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const std::string bytes = StratumRecord({1, 2}, {{0, 1.0}});
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size() - 8, f), bytes.size() - 8);
    ASSERT_EQ(std::fflush(f), 0);
    StratumGroupRecord taken;
    EXPECT_FALSE(TractGroupSums::TakeStratumRecord(fileno(f), 0, static_cast<int>(kSize), taken));
    EXPECT_EQ(taken.Size, 0u);  // the join tells a record not taken by this
    EXPECT_FALSE(TractGroupSums::TakeStratumRecord(fileno(f), -1, static_cast<int>(kSize), taken));
    std::fclose(f);
}

}  // namespace
