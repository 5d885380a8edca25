#include "reports/StratifiedTractReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CruiseCodes.h"
#include "core/TextFields.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/TractStatistics.h"
#include "reports/CompilationReport.h"
#include "reports/DbhClassTables.h"
#include "reports/ExecutiveSummary.h"
#include "reports/GradeVolumeTables.h"
#include "reports/TextReportWriter.h"

namespace {

// Strata per page of a sample size table: 51 lines over the printed rows.
int StrataPerPage(const ReportContext& ctx) {
    int total, volume, value;
    CountPrintedVolumeVariables(ctx.VolumeSuppressionMask, total, volume, value);
    const int printed = ctx.ValueAppraisal == 1 ? total : total - value;
    return printed > 0 ? std::max(1, 51 / printed) : 0;
}

// A stratum where the group did not occur has no record to name it: its
// block of zeros carries the stratum's own name, not the one before it.
std::string StratumLabel(const CCruiseCalc& calc, int h) {
    const std::vector<std::string>& names = calc.TractGroups->StratumNames;
    return static_cast<std::size_t>(h) < names.size() ? names[static_cast<std::size_t>(h)]
                                                      : "Stratum " + std::to_string(h + 1);
}

}  // namespace

void TextReportWriter::StratifiedTractIdTable(const CCruiseCalc& calc, int mode, const StratumIdentification* stratum) {
    FillReportContext(calc, ctx_);
    WriteStratifiedTractIdTable(ctx_, mode, stratum);
}

void TextReportWriter::StratifiedGroupTables(const CCruiseCalc& calc, int fewSamples, bool printTables,
                                             const TractGroupEntry* group) {
    FillReportContext(calc, ctx_);
    ctx_.ProductClassLabel = runProductLabels_;
    ctx_.ProductClassColumnName = runProductColumns_;
    ctx_.GradeColumnName = runGradeColumns_;
    if (group != nullptr) ApplyGroupNames(ctx_, group->ProductNames, group->GradeNames);
    // Totals of the tables are tract totals.
    ctx_.LandArea = calc.TractArea;
    FillReportStatistics(calc, *stats_);
    ctx_.TractName = kStratifiedTractLabel;
    // The tract has no coefficients of variation of its own, and the
    // per-stratum sample size tables are not the tract's: neither is printed.
    ctx_.TractRunStratum = 1;
    ctx_.PrintEachStratum = 0;
    if (!printTables) {
        AddTreeAverages(calc);
        return;
    }
    if (fewSamples == 0) {
        const int errors = run_.SampErrorSuppression == 0 ? 1 : 0;
        const int sizes = run_.SampSizeSuppression == 0 ? 1 : 0;
        const int raw = run_.RawStatsSuppression == 0 ? 1 : 0;
        if (run_.ExecSumSuppression == 0) WriteExecutiveSummary(ctx_, errors, sizes, raw, run_.OnePageExecSum);
        WriteGradeVolumeSummary(ctx_, errors, sizes, raw, 1);
    } else {
        if (run_.ExecSumSuppression == 0) WriteExecutiveSummary(ctx_, 0, 0, 0, run_.OnePageExecSum);
        WriteGradeVolumeSummary(ctx_, 0, 0, 0, 1);
    }
    AddTreeAverages(calc);
    if (ctx_.CruiseMethod <= 3) WriteDbhClassTables(ctx_, logDistribution_);
}

int TextReportWriter::SampleSizeStrataPerPage() const { return StrataPerPage(ctx_); }

void TextReportWriter::TractSampleSizes(const CCruiseCalc& calc, const std::vector<StratumSampling>& present,
                                        int strata) {
    FillReportContext(calc, ctx_);
    const int perPage = StrataPerPage(ctx_);
    if (perPage == 0) return;
    const double A = calc.TractArea, tValue = calc.TractTValue();
    const bool finite = calc.MixedCruiseMethods == 0 && (calc.TractSamplingMethod == 0 || calc.TractSamplingMethod == 3);

    // The population of sample units, and one allocation per cell: the
    // per-stratum inputs of each cell.
    double population = 0.0;
    const std::size_t cells = static_cast<std::size_t>(kProductRows * kCruiseVariables);
    std::vector<std::vector<StratumAllocation>> inputs(cells);
    for (const StratumSampling& h : present) {
        if (calc.MixedCruiseMethods == 0 &&
            (h.SamplingMethod == CruiseTypePlot || h.SamplingMethod == CruiseTypeStumpPlot))
            population += h.PopulationSize;
        for (int p = 0; p < kProductRows; ++p)
            for (int v = 0; v < kCruiseVariables; ++v)
                inputs[static_cast<std::size_t>(p * kCruiseVariables + v)].push_back(
                    {h.StratumArea / A, h.Sd[p][v], h.VolumePointCost});
    }
    std::vector<AllocationResult> allocations(cells);
    for (int p = 0; p < kProductRows; ++p)
        for (int v = 0; v < kCruiseVariables; ++v) {
            const std::size_t c = static_cast<std::size_t>(p * kCruiseVariables + v);
            allocations[c] = AllocateOptimumSampleSize(inputs[c], stats_->StratumMeans[p][v], tValue,
                                                       calc.AllowableErrorPercent, finite ? population : 0.0);
        }
    std::size_t index = 0;
    std::string name;
    for (int h = 0; h < strata; ++h) {
        if (h % perPage == 0) {
            name = ctx_.TractName = kStratifiedTractLabel;
            WriteSampleSizeTable(ctx_, h == 0 ? SampleSizeStratifiedSamples : SampleSizeStratifiedSamples - 1, nullptr);
        }
        const bool occurred = index < present.size() && present[index].Stratum == h;
        for (int p = 0; p < kProductRows; ++p)
            for (int v = 0; v < kCruiseVariables; ++v)
                stats_->RequiredSampleSizes[0][p][v] =
                    occurred ? allocations[static_cast<std::size_t>(p * kCruiseVariables + v)].PerStratum[index] : 0;
        if (occurred) {
            name = TrimCopyString(present[index].StratumName);
            ++index;
        } else {
            name = StratumLabel(calc, h);
        }
        WriteSampleSizeTable(ctx_, SampleSizeStratumFirstSet, name.c_str());
    }
    WriteSampleSizeTable(ctx_, SampleSizeStratifiedClose, nullptr);
}

void TextReportWriter::DoublePointTractSampleSizes(const CCruiseCalc& calc, const std::vector<StratumSampling>& present,
                                                   int strata) {
    FillReportContext(calc, ctx_);
    const int perPage = StrataPerPage(ctx_);
    if (perPage == 0) return;
    const double A = calc.TractArea, tValue = calc.TractTValue();
    const std::size_t cells = static_cast<std::size_t>(kProductRows * kCruiseVariables);
    std::vector<std::vector<StratumAllocation>> inputs(cells);
    for (const StratumSampling& h : present)
        for (int p = 0; p < kProductRows; ++p)
            for (int v = 0; v < kCruiseVariables; ++v)
                inputs[static_cast<std::size_t>(p * kCruiseVariables + v)].push_back(
                    {h.StratumArea / A, h.Sd[p][v], h.VolumePointCost, h.CountPointCost, h.DoublePointR2[p][v]});
    std::vector<DoublePointAllocation> allocations(cells);
    for (int p = 0; p < kProductRows; ++p)
        for (int v = 0; v < kCruiseVariables; ++v)
            if (v != BasalArea) {
                const std::size_t c = static_cast<std::size_t>(p * kCruiseVariables + v);
                allocations[c] = AllocateDoublePointSampleSize(inputs[c], stats_->StratumMeans[p][v], tValue,
                                                               calc.AllowableErrorPercent);
            }
    // The volume point table, then the count point table of the same allocation.
    for (int table = 0; table < 2; ++table) {
        const int first = table == 0 ? SampleSizeStratifiedVolumePoints : SampleSizeStratifiedCountPoints;
        const int mode = table == 0 ? SampleSizeStratumFirstSet : SampleSizeStratumSecondSet;
        const int set = table == 0 ? 0 : 4;
        std::size_t index = 0;
        for (int h = 0; h < strata; ++h) {
            if (h % perPage == 0) {
                ctx_.TractName = kStratifiedTractLabel;
                WriteSampleSizeTable(ctx_, h == 0 ? first : first - 1, nullptr);
            }
            const bool occurred = index < present.size() && present[index].Stratum == h;
            for (int p = 0; p < kProductRows; ++p)
                for (int v = 0; v < kCruiseVariables; ++v) {
                    const DoublePointAllocation& a = allocations[static_cast<std::size_t>(p * kCruiseVariables + v)];
                    int n = 0;
                    if (v == BasalArea)
                        n = -1;
                    else if (occurred)
                        n = table == 0 ? a.VolumePoints[index] : a.CountPoints[index];
                    stats_->RequiredSampleSizes[set][p][v] = n;
                }
            std::string name = StratumLabel(calc, h);
            if (occurred) {
                name = TrimCopyString(present[index].StratumName);
                ++index;
            }
            WriteSampleSizeTable(ctx_, mode, name.c_str());
        }
        WriteSampleSizeTable(ctx_, SampleSizeStratifiedClose, nullptr);
    }
}
