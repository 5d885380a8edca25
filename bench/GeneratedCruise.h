#pragma once
// A generated stratum for the benches: fixed-area plots of 0.2 acre with
// trees of four species in two groups.
#include <cstdint>
#include <memory>
#include <random>

#include "document/QuorvelDoc.h"

inline std::unique_ptr<CQuorvelDoc> GeneratedStratum(std::uint32_t kPlots, int kTreesPerPlot)
{
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    const char* codes[4] = {"WO", "RO", "LP", "SP"};
    for (int s = 0; s < 4; ++s) {
        doc->SpeciesCodes[static_cast<std::size_t>(s)] = codes[s];
        doc->SpeciesGroup[static_cast<std::size_t>(s)] = s < 2 ? 3 : 5;
    }
    doc->CruiseType = 0;
    doc->ConfidencePercent = 95;
    doc->TractArea = 500.0;
    std::mt19937 random(20240601);
    std::uniform_real_distribution<float> dbh(6.0f, 24.0f);
    for (std::uint32_t p = 0; p < kPlots; ++p) {
        doc->CurrentPlot = static_cast<std::int32_t>(p);
        doc->InitNewPlotHeader(0);
        doc->PlotKind = 0;
        doc->PlotSize = 0.2;
        doc->PwPlotKind = 2;
        doc->PlotStatus = 1;
        doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "");
        for (int r = 0; r < kTreesPerPlot && r < doc->RowsPerPage; ++r) {
            const float d = dbh(random);
            doc->TreeSpecies[static_cast<std::size_t>(r)] = codes[r % 4];
            doc->TreeDbh[static_cast<std::size_t>(r)] = d;
            doc->TreeMerchHeight[static_cast<std::size_t>(r)] = 20.0f + 2.0f * d;
            doc->TreeCount[static_cast<std::size_t>(r)] = 1;
        }
        const std::uint32_t page = doc->NextPageNumber++;
        doc->WriteTreePage(page);
        for (auto& slot : doc->PageList)
            slot = 0xFFFFFFFFu;
        doc->PageList[0] = page;
        doc->PagesInUse = 1;
        doc->WritePlotHeader(p);
    }
    doc->PlotCount = kPlots;
    return doc;
}

