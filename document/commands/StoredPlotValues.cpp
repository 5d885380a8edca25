#include "document/commands/StoredPlotValues.h"

#include <cstdio>
#include <utility>

#include "document/model/PlotPages.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"
#include "document/model/TreeRowRules.h"

StoredPlotValues::StoredPlotValues(CQuorvelDoc& d, const std::vector<std::uint8_t>& chosen, int selector) {
    const bool custom = d.CustomTreeFieldsDefined != 0;
    const std::string segment = d.MakeDefaultSegmentString();
    for (std::uint32_t p = 0; p < d.PlotCount && p < chosen.size(); ++p) {
        if (chosen[p] == 0 || d.ReadPlotHeader(p) != 1) continue;
        Plot plot;
        plot.stratum = d.StratumId;
        plot.id = d.PlotId;
        plot.values = {d.PlotSize, d.PwPlotSize, d.SubmerchPlotSize, d.Latitude, d.Longitude, d.LocationValue};
        plot.reproSize = d.ReproPlotSize;
        plot.nestedSizes = d.NestedSizes;
        plot.nestedLimits = d.NestedSizeLimits;
        plot.custom = d.CustomPlotValues;
        plot.header = d.EncodePlotHeaderBytes();
        plot.defaultSpecies = d.PlotDefaultSpecies;
        plot.defaultProduct = d.PlotDefaultProduct;
        if (p < d.PlotExtrasByPlot.size()) plot.maxLogsForZero = d.PlotExtrasByPlot[p].maxLogsForZero;
        const auto pages = d.PageList;
        for (std::size_t slot = 0; slot < PlotPageSlots(d); ++slot) {
            const std::uint32_t page = pages[slot];
            if (static_cast<std::int32_t>(page) < 0 || d.ReadTreePage(page) != 1) continue;
            d.RestoreTreeRowExtras(page, d.RowsPerPage);
            for (int r = 0; r < d.RowsPerPage; ++r) {
                if (TreeRecordHasData(d, r, selector, 1) != 1) continue;
                // The pairs leave out a row that is, or by the cruise's
                // convention becomes, a previous record.
                const auto i = static_cast<std::size_t>(r);
                const std::uint8_t type = d.TreeRecordType[i];
                ApplyConventionTreeStatus(d, r, selector);
                const bool written = selector >= 0 || d.TreeRecordType[i] <= 1;
                d.TreeRecordType[i] = type;
                if (!written) continue;
                plot.rows.push_back({TreePage::Encode(d, i, 1, custom, segment), d.TreeExtraFloat3[i],
                                     d.TreeExtraByte1[i], d.TreeExtraByte2[i], d.TreeExtraByte3[i],
                                     d.TreeExtraBytes[i], d.TreeCount[i]});
            }
        }
        plots_.push_back(std::move(plot));
    }
}

bool StoredPlotValues::PutBackPlot(CQuorvelDoc& d, std::uint32_t p, const Plot& header,
                                   const std::vector<const Row*>& rows, int copies, bool clearsDbh,
                                   bool alternate) const {
    if (d.ReadPlotHeader(p) != 1) return false;
    // A plot of the pairs is the plot stored at its place; the merged plot
    // carries no identifiers of its own.
    if (alternate && (d.StratumId != header.stratum || d.PlotId != header.id)) return false;
    // The records as the text laid them out, each row's copies in turn.
    // The records pair with the rows when the counts and, for the pairs, the
    // record types agree; each page is read once for the check.
    std::vector<std::pair<std::uint32_t, int>> places;
    const auto n = static_cast<std::size_t>(copies);
    const auto pages = d.PageList;
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t loaded = kNone;  // the page the document holds now
    for (std::size_t slot = 0; slot < PlotPageSlots(d); ++slot) {
        const std::uint32_t page = pages[slot];
        if (static_cast<std::int32_t>(page) < 0) continue;
        loaded = kNone;
        if (d.ReadTreePage(page) != 1) continue;
        loaded = page;
        for (int r = 0; r < d.RowsPerPage; ++r) {
            if (d.TreeRecordHasData(r) != 1) continue;
            const std::size_t k = places.size();
            if (k >= n * rows.size()) return false;
            const auto i = static_cast<std::size_t>(r);
            if (d.TreeCount[i] != rows[k / n]->count) return false;
            if (copies == 2 && d.TreeRecordType[i] != (k % 2 == 0 ? 2 : 1)) return false;
            places.emplace_back(page, r);
        }
    }
    if (places.size() != n * rows.size()) return false;
    if (d.ReadPlotHeader(p) != 1) return false;
    if (!alternate) {
        // The merged plot's text is its plot line alone: the first plot's
        // whole header comes back, on the merged plot's pages.
        const auto pageList = d.PageList;
        const auto pagesInUse = d.PagesInUse;
        const auto displayGrid = d.PlotDisplayGrid;
        d.DecodePlotHeaderBytes(header.header);
        d.PageList = pageList;
        d.PagesInUse = pagesInUse;
        d.PlotDisplayGrid = displayGrid;
        // A first plot that stored no maximum of logs still stores none.
        if (d.PlotExtrasByPlot.size() <= p) d.PlotExtrasByPlot.resize(std::size_t(p) + 1);
        d.PlotExtrasByPlot[p].maxLogsForZero = header.maxLogsForZero;
    } else {
        d.PlotSize = header.values[0];
        d.PwPlotSize = header.values[1];
        d.SubmerchPlotSize = header.values[2];
        d.Latitude = header.values[3];
        d.Longitude = header.values[4];
        d.LocationValue = header.values[5];
        d.ReproPlotSize = header.reproSize;
        d.NestedSizes = header.nestedSizes;
        d.NestedSizeLimits = header.nestedLimits;
        d.CustomPlotValues = header.custom;
        d.PlotDefaultSpecies = header.defaultSpecies;
        d.PlotDefaultProduct = header.defaultProduct;
        d.LatitudeAlt = header.values[3];
        d.LongitudeAlt = header.values[4];
        d.LocationValueAlt = header.values[5];
        d.CustomPlotValuesAlt = header.custom;
    }
    d.WritePlotHeader(p);

    const bool custom = d.CustomTreeFieldsDefined != 0;
    const std::string segment = d.MakeDefaultSegmentString();
    for (std::size_t k = 0; k < places.size();) {
        const std::uint32_t page = places[k].first;
        if (page != loaded && d.ReadTreePage(page) != 1) return false;
        loaded = page;
        d.RestoreTreeRowExtras(page, d.RowsPerPage);
        for (; k < places.size() && places[k].first == page; ++k) {
            const auto i = static_cast<std::size_t>(places[k].second);
            const Row& row = *rows[k / n];
            // The text's cleaned species code and the record's type are the
            // ones the rewrite gives.
            const std::uint8_t type = d.TreeRecordType[i];
            const std::string species = d.TreeSpecies[i];
            TreePage::Decode(d, row.record.data(), row.record.size(), i, 1, custom, segment);
            d.TreeExtraFloat3[i] = row.extraFloat3;
            d.TreeExtraByte1[i] = row.extraByte1;
            d.TreeExtraByte2[i] = row.extraByte2;
            d.TreeExtraByte3[i] = row.extraByte3;
            d.TreeExtraBytes[i] = row.extraBytes;
            d.TreeSpecies[i] = species;
            d.TreeRecordType[i] = type;
            if (copies == 2 && type == 1 && clearsDbh) d.TreeDbh[i] = 0.0f;
        }
        d.WriteTreePage(page);
        d.KeepTreeRowExtras(page, d.RowsPerPage);
    }
    return true;
}

void StoredPlotValues::PutBackPairs(CQuorvelDoc& d, bool clearsDbh) const {
    for (std::uint32_t p = 0; p < d.PlotCount && p < plots_.size(); ++p) {
        std::vector<const Row*> rows;
        for (const Row& row : plots_[p].rows) rows.push_back(&row);
        PutBackPlot(d, p, plots_[p], rows, 2, clearsDbh, true);
    }
}

void StoredPlotValues::PutBackMerged(CQuorvelDoc& d) const {
    if (plots_.empty() || d.PlotCount != 1) return;
    std::vector<const Row*> rows;
    for (const Plot& plot : plots_)
        for (const Row& row : plot.rows) rows.push_back(&row);
    PutBackPlot(d, 0, plots_.front(), rows, 1, false, false);
}
