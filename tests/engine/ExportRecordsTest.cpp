#include "engine/ExportRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;  // inclusive

// Fills a record with a marker, clears it and returns its bytes; fails the
// test when the clearer does not hand back the record it was given.
template <class Record>
std::vector<std::uint8_t> Cleared(Record* (*clear)(Record*))
{
    Record record;
    record.Bytes.fill(0xAB);
    EXPECT_EQ(clear(&record), &record);
    EXPECT_EQ(clear(nullptr), nullptr);
    return {record.Bytes.begin(), record.Bytes.end()};
}

struct ClearCase {
    const char* name;
    std::size_t size;
    std::function<std::vector<std::uint8_t>()> run;
    Ranges zeroed;
};

TEST(ExportRecords, ClearersZeroExactlyTheirReserves)
{
    const std::vector<ClearCase> cases = {
        {"start group", 360, [] { return Cleared(&ClearExportStartGroupRecord); }, {{16, 143}, {232, 359}}},
        {"merchandising specs", 992, [] { return Cleared(&ClearExportMerSpecsRecord); }, {{620, 795}}},
        {"plot", 752, [] { return Cleared(&ClearExportPlotRecord); }, {{296, 367}, {496, 623}}},
        {"tree", 896, [] { return Cleared(&ClearExportTreeRecord); }, {{368, 487}, {768, 895}}},
        {"plot totals", 600, [] { return Cleared(&ClearExportPlotTotalsRecord); }, {{48, 279}, {472, 599}}},
        {"shared zeros", 280, [] { return Cleared(&ClearExportSharedZeroBlock); }, {{152, 279}}},
        {"end group", 608, [] { return Cleared(&ClearExportEndGroupRecord); }, {{56, 183}, {480, 607}}},
        {"end stratum group", 584, [] { return Cleared(&ClearExportEndStratumGroupRecord); },
         {{64, 191}, {456, 583}}},
        {"site index", 240, [] { return Cleared(&ClearExportSiteIndexSubRecord); }, {{44, 171}}},
        {"terminate", 392, [] { return Cleared(&ClearExportTerminateRecord); }, {{0, 127}, {264, 391}}},
    };
    for (const ClearCase& c : cases) {
        const std::vector<std::uint8_t> bytes = c.run();
        ASSERT_EQ(bytes.size(), c.size) << c.name;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bool inside = false;
            for (const auto& [first, last] : c.zeroed)
                inside = inside || (i >= first && i <= last);
            ASSERT_EQ(bytes[i], inside ? 0 : 0xAB) << c.name << " byte " << i;
        }
    }
}

}  // namespace
