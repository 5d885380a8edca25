// A document of one fixed-area plot on one tree page, for compilations of a
// few hand-made trees: the plot is begun, its rows filled by the test, then
// stored as plot 0.
#pragma once

#include <cstdint>

#include "document/model/QuorvelDoc.h"

namespace qvtest {

// Plot 0 of the given size in acres, no pulpwood plot, its tree rows emptied.
inline void BeginOnePlot(CQuorvelDoc& doc, double acres) {
    doc.CurrentPlot = 0;
    doc.InitNewPlotHeader(0);
    doc.PlotKind = 0;
    doc.PlotSize = acres;
    doc.PwPlotKind = 2;
    doc.PlotStatus = 1;
    doc.PlotFrequency = 1;
    doc.PagesInUse = 0;
    doc.ResetTreeRows(static_cast<int>(doc.RowsPerPage), 1, 0, "");
}

// Writes the rows as the plot's one page and the plot as the document's only one.
inline bool StoreOnePlot(CQuorvelDoc& doc) {
    const std::uint32_t page = doc.NextPageNumber++;
    if (doc.WriteTreePage(page) != 1) return false;
    for (auto& slot : doc.PageList) slot = 0xFFFFFFFFu;
    doc.PageList[0] = page;
    doc.PagesInUse = 1;
    if (doc.WritePlotHeader(0) != 1) return false;
    doc.PlotCount = 1;
    return true;
}

}  // namespace qvtest
