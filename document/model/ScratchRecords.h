#pragma once
// Byte layouts of the three scratch record kinds that hold a document's plots,
// tree pages and strata while it is open. Every number is little-endian and
// fields follow each other without padding; each codec moves the document's
// members field by field, so the layout does not depend on struct layout.
//
// A record reserves more bytes than its fields use; the codecs produce and
// consume only the used bytes, so the unused tail of a record is never
// written or read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/model/DocumentCapacities.h"

class CQuorvelDoc;

// Widths of the text fields.
constexpr std::size_t kIdentifierWidth = 20;
constexpr std::size_t kCustomTextWidth = 40;
constexpr std::size_t kSpeciesCodeWidth = 5;
constexpr std::size_t kSegmentStringWidth = 200;

// What follows a plot header's page list, decoded: the custom plot values
// and, when the bytes held it, the alternate block. The members are named
// as the document's.
struct PlotHeaderTail {
    std::size_t Bytes = 0;   // the bytes it was decoded from
    bool Alternate = false;  // whether they held the alternate block
    std::array<double, kCustomPlotFieldCapacity> CustomPlotValues{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotBytes{};
    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotTexts;
    double LongitudeAlt = 0.0;
    double LatitudeAlt = 0.0;
    double LocationValueAlt = 0.0;
    std::string StratumIdAlt, PlotIdAlt, CruiserIdAlt, AltExtraText2;
    std::array<double, kCustomPlotFieldCapacity> CustomPlotValuesAlt{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotBytesAlt{};
    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotTextsAlt;
};

// One plot header: the current-plot members.
struct PlotHeaderRecord {
    static constexpr std::size_t kPageListOffset = 372;
    static constexpr std::size_t kCustomFields = 50;
    // Custom plot values, bytes and texts.
    static constexpr std::size_t kCustomBlockBytes = kCustomFields * (8 + 1 + kCustomTextWidth);
    // Three doubles, four identifiers and a custom block.
    static constexpr std::size_t kAlternateBlockBytes = 3 * 8 + 4 * kIdentifierWidth + kCustomBlockBytes;

    // Byte offset of the custom plot values with pageSlots page-list entries.
    static constexpr std::size_t CustomValuesOffset(std::size_t pageSlots) {
        return kPageListOffset + 4 * pageSlots;
    }
    // Where the alternate block starts (3022 with 50 slots).
    static constexpr std::size_t AlternateOffset(std::size_t pageSlots) {
        return CustomValuesOffset(pageSlots) + kCustomBlockBytes;
    }
    // Bytes the fields occupy.
    static constexpr std::size_t UsedBytes(std::size_t pageSlots, bool withAlternate) {
        return AlternateOffset(pageSlots) + (withAlternate ? kAlternateBlockBytes : 0);
    }
    // Reserved size of a record: 372 + 4 x capacity + 2550 per block, plus
    // 104 with the alternate block (3122 and 5776 with 50 slots).
    static constexpr std::size_t RecordSize(std::size_t pageListCapacity, bool withAlternate) {
        return kPageListOffset + 4 * pageListCapacity + 2550 * (withAlternate ? 2 : 1) +
               (withAlternate ? 104 : 0);
    }

    // Encodes the current-plot members with pageSlots page-list entries. The
    // identifier members lose their blanks, commas and bars first (in the
    // document too), so that they never hold them.
    static std::vector<std::uint8_t> Encode(CQuorvelDoc& doc, std::size_t pageSlots,
                                            bool withAlternate);
    // Decodes the main block (and the alternate block when asked) into the
    // current-plot members. Returns false, changing nothing, when data holds
    // fewer bytes than UsedBytes.
    static bool Decode(CQuorvelDoc& doc, const std::uint8_t* data, std::size_t size,
                       std::size_t pageSlots, bool withAlternate);
    // The size bytes after a header's page list into tail (the alternate
    // block too when they hold it); false, leaving tail unchanged, when they
    // hold no whole custom block. Plots that share these bytes decode them
    // once.
    static bool DecodeTail(const std::uint8_t* data, std::size_t size, PlotHeaderTail& tail);
    // Decode of a header whose bytes up to the page list's end (with
    // pageSlots entries) are head and whose rest tail holds decoded; the
    // caller has checked that head and tail together hold UsedBytes.
    static void DecodeSplit(CQuorvelDoc& doc, const std::uint8_t* head, std::size_t pageSlots,
                            const PlotHeaderTail& tail, bool withAlternate);
    // What a compilation filters plots by, read from a record without
    // decoding the rest: the status, the visit byte, the stratum (as Decode
    // leaves StratumId) and the pageSlots page-list entries. False
    // when data holds fewer bytes than the main block.
    struct Summary {
        std::int32_t PlotStatus = 0;
        std::uint8_t GpsVisitType = 0;
        std::string StratumId;
        std::vector<std::uint32_t> Pages;
    };
    static bool DecodeSummary(const std::uint8_t* data, std::size_t size, std::size_t pageSlots, Summary& out);
};

struct TreeRowColumns;

// One page of N tree rows, stored column by column.
struct TreePage {
    static constexpr std::size_t kBytesPerRow = 1416;
    static constexpr std::size_t kStandardBytesPerRow = 272;
    static constexpr std::size_t kCustomBytesPerRow = 1372;
    static constexpr std::size_t kCustomFields = 22;
    static constexpr std::size_t kSpeciesColumn = 2;        // x N
    static constexpr std::size_t kCustomColumn = 272;       // x N
    static constexpr std::size_t kCustomTextColumn = 492;   // x N

    static constexpr std::size_t PageSize(std::size_t rows) { return rows * kBytesPerRow; }
    static constexpr std::size_t UsedBytes(std::size_t rows, bool withCustom) {
        return rows * (withCustom ? kCustomBytesPerRow : kStandardBytesPerRow);
    }

    // Encodes rows firstRow .. firstRow + rows - 1 of the tree table. A
    // segment string longer than 200 characters is stored as emptySegment.
    // The rows must lie inside the 500-row table (checked by the caller).
    static std::vector<std::uint8_t> Encode(const CQuorvelDoc& doc, std::size_t firstRow,
                                            std::size_t rows, bool withCustom,
                                            const std::string& emptySegment);
    // Decodes into the same rows; a stored segment string is laid over a copy
    // of emptySegment. False, changing nothing, when data is too short.
    static bool Decode(CQuorvelDoc& doc, const std::uint8_t* data, std::size_t size,
                       std::size_t firstRow, std::size_t rows, bool withCustom,
                       const std::string& emptySegment);
    // Decodes into rows 0 .. rows - 1 of columns held outside a document.
    static bool Decode(const TreeRowColumns& columns, const std::uint8_t* data, std::size_t size,
                       std::size_t rows, bool withCustom, const std::string& emptySegment);
    // Whether any of the rows has a stored segment string (Decode then
    // needs emptySegment); false when data is too short.
    static bool HasStoredSegments(const std::uint8_t* data, std::size_t size, std::size_t rows);
};

// Tree rows held outside a document under the document's names: a
// column's [r] is row r.
template <class T>
struct TreeRowColumn {
    T* at = nullptr;
    T& operator[](std::size_t r) const { return at[r]; }
};
struct TreeRowColumns {
    TreeRowColumn<std::int16_t> TreeCount, TreeAge;
    TreeRowColumn<std::string> TreeSpecies, TreeSegments;
    TreeRowColumn<float> TreeDbh, TreeMerchHeight, TreeSawHeight, TreePulpHeight, TreeTm, TreeExtraDiameter,
        TreeFormClass, TreeHeight, TreeRadialGrowth, TreeBarkThickness, TreeExtraFloat1, TreeExtraFloat2;
    TreeRowColumn<std::uint16_t> TreeProduct;
    TreeRowColumn<std::int32_t> TreeRp, TreeOp;
    TreeRowColumn<std::uint8_t> TreePo, TreeRecordType, TreeDefect, TreeCategoryA, TreeCategoryB;
    std::array<TreeRowColumn<double>, TreePage::kCustomFields> CustomTreeValues;
    std::array<TreeRowColumn<std::uint8_t>, TreePage::kCustomFields> CustomTreeBytes1, CustomTreeBytes2;
    std::array<TreeRowColumn<std::string>, TreePage::kCustomFields> CustomTreeTexts;
};

// One stratum: the current-stratum members.
struct StratumRecord {
    static constexpr std::size_t kCustomFields = 50;
    static constexpr std::size_t kNameOnlyBytes = 2 + 8 + kIdentifierWidth;          // 30
    static constexpr std::size_t kMainBytes =
        kNameOnlyBytes + kCustomFields * (8 + 1 + kCustomTextWidth);                  // 2480
    static constexpr std::size_t kAlternateBlockBytes =
        8 + kIdentifierWidth + kCustomFields * (8 + 1 + kCustomTextWidth);            // 2478

    static constexpr std::size_t UsedBytes(bool nameOnly, bool withAlternate) {
        return nameOnly ? kNameOnlyBytes : kMainBytes + (withAlternate ? kAlternateBlockBytes : 0);
    }
    // Reserved size: 2578 per block + 2 (2580 and 5158).
    static constexpr std::size_t RecordSize(bool withAlternate) {
        return 2578 * (withAlternate ? 2 : 1) + 2;
    }

    // The name loses its blanks, commas and bars first (in the document too).
    static std::vector<std::uint8_t> Encode(CQuorvelDoc& doc, bool nameOnly, bool withAlternate);
    static bool Decode(CQuorvelDoc& doc, const std::uint8_t* data, std::size_t size, bool nameOnly,
                       bool withAlternate);
};
