#pragma once
// Generated cruises for the benches and the tests: fixed-area plots of 0.2
// acre with trees of four species in two groups, in one stratum or several.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "document/model/QuorvelDoc.h"

namespace generated_cruise_detail {

// Plots of 0.2 acre with kTreesPerPlot trees each; stratumOf(p) names the
// stratum of plot p (empty: the new plot's own) and sizeOf(p) scales its trees.
template <class StratumOf, class SizeOf>
std::unique_ptr<CQuorvelDoc> Generate(std::uint32_t kPlots, int kTreesPerPlot, StratumOf stratumOf, SizeOf sizeOf)
{
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    const char* codes[4] = {"WO", "RO", "LP", "SP"};
    for (int s = 0; s < 4; ++s) {
        doc->SpeciesCodes[static_cast<std::size_t>(s)] = codes[s];
        doc->SpeciesGroup[static_cast<std::size_t>(s)] = s < 2 ? 3 : 5;
    }
    // The default and site index species are codes of the list, as the
    // check pass wants them: a run of this cruise meets no input error.
    doc->DefaultSpecies = codes[0];
    doc->SiteIndexSpecies = codes[0];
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
        const std::string stratum = stratumOf(p);
        if (!stratum.empty())
            doc->StratumId = stratum;
        doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "");
        const float size = sizeOf(p);
        for (int r = 0; r < kTreesPerPlot && r < doc->RowsPerPage; ++r) {
            const float d = dbh(random) * size;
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

}  // namespace generated_cruise_detail

inline std::unique_ptr<CQuorvelDoc> GeneratedStratum(std::uint32_t kPlots, int kTreesPerPlot)
{
    return generated_cruise_detail::Generate(
        kPlots, kTreesPerPlot, [](std::uint32_t) { return std::string(); }, [](std::uint32_t) { return 1.0f; });
}

// A generated cruise of several strata "S1" to "Sn" of 50 acres each (the
// document's stratum list), their plots interleaved (plot p in stratum
// p mod strata + 1); the trees of each stratum are a little larger than
// those of the one before, so that no two strata report alike.
inline std::unique_ptr<CQuorvelDoc> GeneratedStrata(int strata, std::uint32_t plotsPerStratum, int treesPerPlot)
{
    const std::uint32_t n = static_cast<std::uint32_t>(strata);
    auto doc = generated_cruise_detail::Generate(
        n * plotsPerStratum, treesPerPlot, [n](std::uint32_t p) { return "S" + std::to_string(p % n + 1); },
        [n](std::uint32_t p) { return 1.0f + 0.05f * static_cast<float>(p % n); });
    doc->StratumNames.clear();
    doc->StratumAreas.clear();
    for (int s = 1; s <= strata; ++s) {
        doc->StratumNames.push_back("S" + std::to_string(s));
        doc->StratumAreas.push_back(50.0);
    }
    return doc;
}
