#pragma once
// The plots of a cruise as stored, taken before the cruise is rewritten
// through its text form (an audit or remeasurement cruise, the merge into
// one plot): the plot values the text carries only to its decimals (and, in
// metric, converted) and each tree row the text writes, in its order. Once
// the text is read back, the plots and tree records it made get their stored
// values again, but for what the rewrite sets by design, so that a value
// nobody changed keeps its stored bits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/model/DocumentCapacities.h"
#include "document/model/SmallRecords.h"

class CQuorvelDoc;

class StoredPlotValues {
public:
    // The plots whose flag in chosen is set, with the rows the text writes
    // for selector (-1 / -2 the remeasurement and audit pairs, 0 as stored).
    StoredPlotValues(CQuorvelDoc& doc, const std::vector<std::uint8_t>& chosen, int selector);

    // After an audit or remeasurement: plot k is the k-th plot taken, each
    // tree its previous and its current record. The records keep the types
    // the text gave them, the current record its cleared dbh where
    // clearsDbh; the previous measurement's copy of the plot takes the
    // plot's stored values.
    void PutBackPairs(CQuorvelDoc& doc, bool clearsDbh) const;
    // After the merge into one plot: plot 0 holds the trees of every plot
    // taken, in order, and takes the first plot's stored values.
    void PutBackMerged(CQuorvelDoc& doc) const;

private:
    struct Row {
        std::vector<std::uint8_t> record;
        float extraFloat3 = 0.0f;
        std::uint8_t extraByte1 = 0, extraByte2 = 0, extraByte3 = 0;
        TreeExtraBytes extraBytes;
        std::int16_t count = 0;
    };
    struct Plot {
        std::string stratum, id;
        std::vector<std::uint8_t> header;  // the whole header record
        std::array<double, 6> values{};  // plot, pulpwood and submerchantable sizes, latitude, longitude, elevation
        float reproSize = 0.0f;
        std::array<double, kNestedSizeCapacity> nestedSizes{};
        std::array<float, kNestedSizeCapacity> nestedLimits{};
        std::array<double, kCustomPlotFieldCapacity> custom{};
        std::string defaultSpecies;  // the plot's own defaults for new trees
        std::int16_t defaultProduct = 0;
        std::int16_t maxLogsForZero = 0;  // the program's maximum the load gave a plot that stored none
        std::vector<Row> rows;
    };
    // Plot p of doc from header and rows, each row's `copies` records in
    // turn; nothing when its records do not pair with the rows. alternate:
    // a plot of the pairs, which must be the plot stored, and whose previous
    // measurement's copy takes the stored values too.
    bool PutBackPlot(CQuorvelDoc& doc, std::uint32_t p, const Plot& header, const std::vector<const Row*>& rows,
                     int copies, bool clearsDbh, bool alternate) const;

    std::vector<Plot> plots_;
};
