#pragma once
// The records the computation hands to the report workbook module, as byte
// blocks of their exact wire sizes until the export client gives them
// fields, and their clearers. A clearer zeroes only the record's reserve
// areas (the rest is written field by field before each call) and returns
// the record it was given. The document's own export blocks (initialise and
// report level) are in document/ExportRecordsStub.h.
#include <array>
#include <cstddef>
#include <cstdint>

template <std::size_t N>
struct ExportByteRecord {
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> Bytes{};
};

struct ExportGroupRecord : ExportByteRecord<360> {};            // start of a group
struct ExportGroupMerSpecsBlock : ExportByteRecord<992> {};     // a group's merchandising specifications
struct ExportPlotRecord : ExportByteRecord<752> {};
struct ExportTreeRecord : ExportByteRecord<896> {};
struct ExportPlotTotalsRecord : ExportByteRecord<600> {};
struct ExportSharedZeroBlock : ExportByteRecord<280> {};        // both end-group records point here
struct ExportEndGroupRecord : ExportByteRecord<608> {};
struct ExportEndStratumGroupRecord : ExportByteRecord<584> {};
struct ExportSiteIndexSubRecord : ExportByteRecord<240> {};
struct ExportTerminateRecord : ExportByteRecord<392> {};

ExportGroupRecord* ClearExportStartGroupRecord(ExportGroupRecord* record);
ExportGroupMerSpecsBlock* ClearExportMerSpecsRecord(ExportGroupMerSpecsBlock* record);
ExportPlotRecord* ClearExportPlotRecord(ExportPlotRecord* record);
ExportTreeRecord* ClearExportTreeRecord(ExportTreeRecord* record);
ExportPlotTotalsRecord* ClearExportPlotTotalsRecord(ExportPlotTotalsRecord* record);
ExportSharedZeroBlock* ClearExportSharedZeroBlock(ExportSharedZeroBlock* record);
ExportEndGroupRecord* ClearExportEndGroupRecord(ExportEndGroupRecord* record);
ExportEndStratumGroupRecord* ClearExportEndStratumGroupRecord(ExportEndStratumGroupRecord* record);
ExportSiteIndexSubRecord* ClearExportSiteIndexSubRecord(ExportSiteIndexSubRecord* record);
ExportTerminateRecord* ClearExportTerminateRecord(ExportTerminateRecord* record);
