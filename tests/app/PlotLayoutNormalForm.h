#pragma once
// Two saved documents whose plots sit in different page layouts (a cruise
// rewritten into an audit or remeasurement cruise grows its pages; a cruise
// merged into one plot keeps one page of 500 rows), brought into one layout
// so that what their plots and trees hold can be compared byte for byte:
// the plots a rule chooses, each on one page of 500 rows, plot k on page k,
// without the previous-measurement blocks, their data rows first in order.
// A rule may change a plot's header or a row on the way (a record type, the
// plot number of a merged plot) and may drop rows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"

namespace qvapptest {

// One tree row out of its page: its page record and the values a page
// record does not hold, kept beside it.
struct CarriedRow {
    std::vector<std::uint8_t> record;
    float extraFloat3 = 0.0f;
    std::uint8_t extraByte1 = 0, extraByte2 = 0, extraByte3 = 0;
    TreeExtraBytes bytes;

    bool operator==(const CarriedRow& o) const {
        return record == o.record && extraFloat3 == o.extraFloat3 && extraByte1 == o.extraByte1 &&
               extraByte2 == o.extraByte2 && extraByte3 == o.extraByte3 && bytes.present == o.bytes.present &&
               bytes.length == o.bytes.length && bytes.bytes == o.bytes.bytes;
    }
};

struct CarriedPlot {
    std::vector<std::uint8_t> header;  // without the previous-measurement block, on page k
    CQuorvelDoc::PlotRecordExtras extras;
    std::vector<CarriedRow> rows;
};

inline CarriedRow CarryRow(const CQuorvelDoc& d, std::size_t r) {
    CarriedRow row;
    row.record = TreePage::Encode(d, r, 1, d.CustomTreeFieldsDefined != 0, d.MakeDefaultSegmentString());
    row.extraFloat3 = d.TreeExtraFloat3[r];
    row.extraByte1 = d.TreeExtraByte1[r];
    row.extraByte2 = d.TreeExtraByte2[r];
    row.extraByte3 = d.TreeExtraByte3[r];
    row.bytes = d.TreeExtraBytes[r];
    return row;
}

inline void PlaceRow(CQuorvelDoc& d, std::size_t r, const CarriedRow& row) {
    TreePage::Decode(d, row.record.data(), row.record.size(), r, 1, d.CustomTreeFieldsDefined != 0,
                     d.MakeDefaultSegmentString());
    d.TreeExtraFloat3[r] = row.extraFloat3;
    d.TreeExtraByte1[r] = row.extraByte1;
    d.TreeExtraByte2[r] = row.extraByte2;
    d.TreeExtraByte3[r] = row.extraByte3;
    d.TreeExtraBytes[r] = row.bytes;
}

// Which plots and rows are carried; each may change the current plot header
// or row first. Rows are offered in order, data rows only.
using KeepPlot = std::function<bool(CQuorvelDoc&, std::uint32_t plot)>;
using KeepRow = std::function<bool(CQuorvelDoc&, std::size_t row)>;

// Every plot of d that keepPlot keeps, as the k-th plot of the normal form.
inline std::vector<CarriedPlot> CarryPlots(CQuorvelDoc& d, const KeepPlot& keepPlot, const KeepRow& keepRow) {
    std::vector<CarriedPlot> plots;
    const std::size_t rows = d.RowsPerPage;
    const std::size_t pageSlots = std::min<std::size_t>(d.PagesPerPlot, d.PageList.size());
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        if (d.ReadPlotHeader(p) != 1) continue;
        if (!keepPlot(d, p)) continue;
        CarriedPlot plot;
        if (p < d.PlotExtrasByPlot.size()) plot.extras = d.PlotExtrasByPlot[p];
        const auto pages = d.PageList;
        for (std::size_t slot = 0; slot < pageSlots; ++slot) {
            const std::uint32_t page = pages[slot];
            if (static_cast<std::int32_t>(page) < 0) continue;
            if (d.ReadTreePage(page) != 1) continue;
            d.RestoreTreeRowExtras(page, rows);
            for (std::size_t r = 0; r < rows; ++r)
                if (d.TreeRecordHasData(static_cast<int>(r)) && keepRow(d, r)) plot.rows.push_back(CarryRow(d, r));
        }
        const std::int16_t alternate = d.AlternateMeasurement;
        d.AlternateMeasurement = 0;
        d.PageList.fill(0xFFFFFFFFu);
        d.PageList[0] = static_cast<std::uint32_t>(plots.size());
        d.PagesInUse = 1;
        plot.header = d.EncodePlotHeaderBytes();
        d.AlternateMeasurement = alternate;
        plots.push_back(std::move(plot));
    }
    return plots;
}

// Lays plots into d as its only plots, in the normal form; the stratum
// records lose their previous-measurement blocks with the plots'.
inline void LayPlots(CQuorvelDoc& d, const std::vector<CarriedPlot>& plots) {
    std::vector<std::vector<std::uint8_t>> strata;
    for (std::uint32_t k = 0; k < d.StratumRecordCount; ++k) {
        if (d.ReadStratumRecord(k) != 1) break;
        strata.push_back(StratumRecord::Encode(d, false, false));
    }
    d.AlternateMeasurement = 0;
    d.RecordTypesInUse = 0;
    d.RowsPerPage = 500;
    d.ComputeRecordSizes();
    for (std::uint32_t k = 0; k < strata.size(); ++k) {
        StratumRecord::Decode(d, strata[k].data(), strata[k].size(), false, false);
        d.WriteStratumRecord(k);
    }
    d.TreeExtrasByPage.clear();
    d.PlotExtrasByPlot.assign(plots.size(), {});
    for (std::uint32_t k = 0; k < plots.size(); ++k) {
        d.WritePlotHeaderBytes(k, plots[k].header);
        d.PlotExtrasByPlot[k] = plots[k].extras;
        d.ResetTreeRows(500, -1, -1, std::string());
        for (std::size_t r = 0; r < 500; ++r) PlaceRow(d, r, CarriedRow{{}, 0.0f, 0, 0, 0, {}});
        for (std::size_t r = 0; r < plots[k].rows.size() && r < 500; ++r) PlaceRow(d, r, plots[k].rows[r]);
        d.WriteTreePage(k);
        d.KeepTreeRowExtras(k, 500);
    }
    d.PlotCount = static_cast<std::uint32_t>(plots.size());
    d.NextPageNumber = static_cast<std::uint32_t>(plots.size());
}

}  // namespace qvapptest
