#include "document/model/PlotIdSearch.h"

#include <cstdio>

#include "core/StringHelpers.h"
#include "document/model/QuorvelDoc.h"

namespace {

const char* StatusWord(std::uint8_t status) {
    if (status < 16) return "Active";
    return (status & 0x40) != 0 ? "Inactive" : "Unvisited";
}

}  // namespace

int PlotIdSearch::FindPlotsById(CQuorvelDoc& doc, int& firstMatch, int fill, std::vector<int>* matchIndexes) {
    if (fill == 1) {
        lines.clear();
        stratumLines.clear();
    }
    firstMatch = -1;
    if (matchIndexes) matchIndexes->clear();
    int matches = 0;
    for (std::uint32_t i = 0; i < doc.PlotCount; ++i) {
        doc.ReadPlotHeader(i);
        const int keep = doc.PlotStatus;
        const std::uint8_t status = doc.GpsVisitType;
        std::string stratum = doc.StratumId.empty() ? "Unknown" : doc.StratumId;
        const std::string id = doc.PlotId.empty() ? "Unknown" : doc.PlotId;
        NormalizeCodeCase(doc.StratumIdCase, stratum, 1);
        AddStringIfNew(strata, stratum);
        if (keep == 1 && id == plotId) {
            ++matches;
            if (firstMatch < 0) firstMatch = static_cast<int>(i);
            if (matchIndexes) matchIndexes->push_back(static_cast<int>(i));
        }
        if (fill != 1) continue;
        if (stratumFilterIndex != 0 && stratum != stratumFilterName) continue;
        char number[24];
        std::snprintf(number, sizeof number, "/%u/", i + 1);
        lines.push_back({id + number + stratum + " | -- " + (keep == 1 ? "Kept" : "Deleted") + " -- " +
                             StatusWord(status),
                         static_cast<int>(i)});
    }
    if (fill == 1) {
        SortStringArray(strata);
        stratumLines.push_back("All Strata");
        stratumLines.insert(stratumLines.end(), strata.begin(), strata.end());
    }
    return matches;
}
