#include "reports/StratifiedTractReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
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

void TextReportWriter::StratifiedGroupTables(const CCruiseCalc& calc, int fewSamples) {
    FillReportContext(calc, ctx_);
    // Totals of the tables are tract totals.
    ctx_.LandArea = calc.TractArea;
    FillReportStatistics(calc, *stats_);
    ctx_.TractName = kStratifiedTractLabel;
    // The tract has no coefficients of variation of its own, and the
    // per-stratum sample size tables are not the tract's: neither is printed.
    ctx_.TractRunStratum = 1;
    ctx_.PrintEachStratum = 0;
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

void TextReportWriter::TractSampleSizes(CCruiseCalc& calc, const TractGroupEntry& group, int strata) {
    FillReportContext(calc, ctx_);
    const int perPage = StrataPerPage(ctx_);
    if (perPage == 0) return;
    StandTallyTables& t = *calc.Tally;
    const double A = calc.TractArea, tValue = calc.TractTValue();
    const bool finite = calc.MixedCruiseMethods == 0 && (calc.TractSamplingMethod == 0 || calc.TractSamplingMethod == 3);

    // The strata where the group occurred, and the population of sample units.
    std::vector<int> present;
    double population = 0.0;
    for (int h = 0; h < strata && h < static_cast<int>(group.StratumRecords.size()); ++h) {
        const int record = group.StratumRecords[static_cast<std::size_t>(h)];
        if (record < 0 || !calc.ReadStratumSummaryRecord(record)) continue;
        present.push_back(h);
        if (calc.MixedCruiseMethods == 0 && (calc.CruiseType == CruiseTypePlot || calc.CruiseType == CruiseTypeStumpPlot))
            population += calc.PopulationSize;
    }
    // One allocation per cell: the per-stratum inputs of each cell.
    const std::size_t cells = static_cast<std::size_t>(kProductRows * kCruiseVariables);
    std::vector<std::vector<StratumAllocation>> inputs(cells);
    for (int h : present) {
        calc.ReadStratumSummaryRecord(group.StratumRecords[static_cast<std::size_t>(h)]);
        for (int p = 0; p < kProductRows; ++p)
            for (int v = 0; v < kCruiseVariables; ++v)
                inputs[static_cast<std::size_t>(p * kCruiseVariables + v)].push_back(
                    {calc.LandArea / A, t.StratumSd[p][v], calc.VolumePointCost});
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
        const bool occurred = index < present.size() && present[index] == h;
        for (int p = 0; p < kProductRows; ++p)
            for (int v = 0; v < kCruiseVariables; ++v)
                stats_->RequiredSampleSizes[0][p][v] =
                    occurred ? allocations[static_cast<std::size_t>(p * kCruiseVariables + v)].PerStratum[index] : 0;
        if (occurred) {
            calc.ReadStratumSummaryRecord(group.StratumRecords[static_cast<std::size_t>(h)]);
            name = TrimCopyString(calc.StratumName);
            ++index;
        } else {
            name = StratumLabel(calc, h);
        }
        WriteSampleSizeTable(ctx_, SampleSizeStratumFirstSet, name.c_str());
    }
    WriteSampleSizeTable(ctx_, SampleSizeStratifiedClose, nullptr);
    calc.RestoreTractSamplingSettings();
}

void TextReportWriter::DoublePointTractSampleSizes(CCruiseCalc& calc, const TractGroupEntry& group, int strata) {
    FillReportContext(calc, ctx_);
    const int perPage = StrataPerPage(ctx_);
    if (perPage == 0) return;
    StandTallyTables& t = *calc.Tally;
    const double A = calc.TractArea, tValue = calc.TractTValue();
    std::vector<int> present;
    const std::size_t cells = static_cast<std::size_t>(kProductRows * kCruiseVariables);
    std::vector<std::vector<StratumAllocation>> inputs(cells);
    for (int h = 0; h < strata && h < static_cast<int>(group.StratumRecords.size()); ++h) {
        const int record = group.StratumRecords[static_cast<std::size_t>(h)];
        if (record < 0 || !calc.ReadStratumSummaryRecord(record)) continue;
        present.push_back(h);
        for (int p = 0; p < kProductRows; ++p)
            for (int v = 0; v < kCruiseVariables; ++v)
                inputs[static_cast<std::size_t>(p * kCruiseVariables + v)].push_back(
                    {calc.LandArea / A, t.StratumSd[p][v], calc.VolumePointCost, calc.CountPointCost,
                     t.DoublePointR2[p][v]});
    }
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
            const bool occurred = index < present.size() && present[index] == h;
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
                calc.ReadStratumSummaryRecord(group.StratumRecords[static_cast<std::size_t>(h)]);
                name = TrimCopyString(calc.StratumName);
                ++index;
            }
            WriteSampleSizeTable(ctx_, mode, name.c_str());
        }
        WriteSampleSizeTable(ctx_, SampleSizeStratifiedClose, nullptr);
    }
    calc.RestoreTractSamplingSettings();
}

void ComputeStratifiedTractStatistics(CCruiseCalc& calc, TextReportWriter& writer,
                                      const StratifiedTractOptions& options) {
    if (calc.TractReportMode > 0 || calc.TractGroups == nullptr) return;
    TractGroupLists& lists = *calc.TractGroups;
    calc.RestoreTractSamplingSettings();
    bool sampleSizes = writer.Suppressions().SampSizeSuppression == 0;
    int fewSamples = 0;
    std::vector<std::string> keyGroups;
    if (options.DoNotPrintCombinedReport == 0) {
        if (calc.SmallestStratumSampleCount < 5 && sampleSizes) {
            sampleSizes = false;
            QuietMessageBox(kMsgFewerThanFiveSamples);
            if (calc.SmallestStratumSampleCount < 3) QuietMessageBox(kMsgFewerThanThreeSamples);
        }
        if (calc.SmallestStratumSampleCount < 3) fewSamples = 1;
        calc.CustomReportsOn = 0;
        // The tract's composite records go to a scratch file of their own.
        if (!calc.CombineGroupsRun && options.CompositeTables && calc.SharedTempFile == nullptr)
            calc.SharedTempFile = std::tmpfile();
        if (options.CustomReportFromLastDocument) {
            if (calc.CombineGroupsRun)
                QuietMessageBox(kMsgCustomCombinedRun);
            else if (lists.NamesDiffer)
                QuietMessageBox(kMsgCustomGroupNamesDiffer);
            else
                calc.CustomReportsOn = 1;
        }
        if (sampleSizes) {
            for (const TractGroupEntry& e : lists.Groups)
                if (e.AccumulationRecord >= 0) keyGroups.push_back(e.Name);
            if (!keyGroups.empty() && options.chooseKeyGroups) options.chooseKeyGroups(keyGroups);
        }
    }
    const int strata = calc.StratumIndex;
    if (options.DoNotPrintCombinedReport == 0) writer.BeginStratifiedCustomReports(calc);
    for (const TractGroupEntry& e : lists.Groups) {
        if (e.AccumulationRecord < 0) continue;
        // Every group starts from the tract's own settings: a sample size
        // table of the group before reads stratum records over them.
        calc.RestoreTractSamplingSettings();
        calc.AccumulationRecordNumber = e.AccumulationRecord;
        calc.SpeciesGroupName = e.DisplayName;
        calc.StratumName = kStratifiedTractLabel;
        calc.CombineStrataForGroup();
        if (options.DoNotPrintCombinedReport != 0) continue;
        writer.StratifiedGroupTables(calc, fewSamples);
        // The custom summary goes by the last stratum document's group numbers.
        if (calc.CustomReportsOn != 0)
            for (int g = 0; g < CCruiseCalc::kGroups; ++g)
                if (calc.GroupNames[g] == e.DisplayName) {
                    writer.StratifiedCustomReportGroup(calc, g);
                    break;
                }
        if (sampleSizes && std::find(keyGroups.begin(), keyGroups.end(), e.Name) != keyGroups.end() &&
            calc.TractSamplingMethod <= 3) {
            if (calc.TractSamplingMethod == 2)
                writer.DoublePointTractSampleSizes(calc, e, strata);
            else
                writer.TractSampleSizes(calc, e, strata);
        }
    }
    if (options.DoNotPrintCombinedReport == 0 && calc.SharedTempFile != nullptr)
        writer.CompositeStandTables(calc, calc.TractArea, options.CompositeTablesPath);
    if (options.DoNotPrintCombinedReport == 0) writer.StratifiedCustomReports(calc);
}
