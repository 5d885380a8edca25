#include "engine/ExportRecords.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Zeroes the inclusive byte ranges [first, last] of a record; a null record
// is left alone.
template <class Record>
Record* ZeroRanges(Record* record, std::initializer_list<std::pair<std::size_t, std::size_t>> ranges)
{
    if (!record)
        return record;
    for (const auto& [first, last] : ranges) {
        static_assert(Record::kSize > 0);
        const std::size_t end = std::min(last + 1, Record::kSize);
        if (first < end)
            std::fill(record->Bytes.begin() + static_cast<std::ptrdiff_t>(first),
                      record->Bytes.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
    }
    return record;
}

}  // namespace

ExportGroupRecord* ClearExportStartGroupRecord(ExportGroupRecord* record)
{
    return ZeroRanges(record, {{16, 143}, {232, 359}});
}

ExportGroupMerSpecsBlock* ClearExportMerSpecsRecord(ExportGroupMerSpecsBlock* record)
{
    return ZeroRanges(record, {{620, 795}});
}

ExportPlotRecord* ClearExportPlotRecord(ExportPlotRecord* record)
{
    return ZeroRanges(record, {{296, 367}, {496, 623}});
}

ExportTreeRecord* ClearExportTreeRecord(ExportTreeRecord* record)
{
    return ZeroRanges(record, {{368, 487}, {768, 895}});
}

ExportPlotTotalsRecord* ClearExportPlotTotalsRecord(ExportPlotTotalsRecord* record)
{
    return ZeroRanges(record, {{48, 279}, {472, 599}});
}

ExportSharedZeroBlock* ClearExportSharedZeroBlock(ExportSharedZeroBlock* record)
{
    return ZeroRanges(record, {{152, 279}});
}

ExportEndGroupRecord* ClearExportEndGroupRecord(ExportEndGroupRecord* record)
{
    return ZeroRanges(record, {{56, 183}, {480, 607}});
}

ExportEndStratumGroupRecord* ClearExportEndStratumGroupRecord(ExportEndStratumGroupRecord* record)
{
    return ZeroRanges(record, {{64, 191}, {456, 583}});
}

ExportSiteIndexSubRecord* ClearExportSiteIndexSubRecord(ExportSiteIndexSubRecord* record)
{
    return ZeroRanges(record, {{44, 171}});
}

ExportTerminateRecord* ClearExportTerminateRecord(ExportTerminateRecord* record)
{
    return ZeroRanges(record, {{0, 127}, {264, 391}});
}
