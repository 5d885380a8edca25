#include "reports/CompilationReport.h"

#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"

#include <algorithm>
#include <cstring>

void FillReportStatistics(const CCruiseCalc& calc, ReportStatistics& out) {
    const StandTallyTables& t = *calc.Tally;
    static_assert(sizeof out.StratumMeans == sizeof t.StratumMeans);
    static_assert(sizeof out.StratumMeanCovariance == sizeof t.StratumMeanCovariance);
    static_assert(sizeof out.StratumGradeMeans == sizeof t.StratumGradeMeans);
    static_assert(sizeof out.RequiredSampleSizes == sizeof t.RequiredSampleSizes);
    static_assert(sizeof out.DbhClassTally == sizeof t.DbhClassTally);
    static_assert(sizeof out.DbhClassHeights == sizeof t.DbhClassHeights);
    static_assert(sizeof out.CullTally == sizeof t.CullTally);
    std::memcpy(out.StratumMeans, t.StratumMeans, sizeof out.StratumMeans);
    std::memcpy(out.StratumErrorPercent, t.StratumErrorPercent, sizeof out.StratumErrorPercent);
    std::memcpy(out.StratumCvPercent, t.StratumCvPercent, sizeof out.StratumCvPercent);
    std::memcpy(out.StratumMeanCovariance, t.StratumMeanCovariance, sizeof out.StratumMeanCovariance);
    std::memcpy(out.StratumDbhSums, t.StratumDbhSums, sizeof out.StratumDbhSums);
    std::memcpy(out.StratumGradeMeans, t.StratumGradeMeans, sizeof out.StratumGradeMeans);
    std::memcpy(out.StratumGradeErrorPercent, t.StratumGradeErrorPercent, sizeof out.StratumGradeErrorPercent);
    std::memcpy(out.StratumGradeCvPercent, t.StratumGradeCvPercent, sizeof out.StratumGradeCvPercent);
    std::memcpy(out.RequiredSampleSizes, t.RequiredSampleSizes, sizeof out.RequiredSampleSizes);
    std::memcpy(out.DbhClassTally, t.DbhClassTally, sizeof out.DbhClassTally);
    std::memcpy(out.DbhClassHeights, t.DbhClassHeights, sizeof out.DbhClassHeights);
    std::memcpy(out.CullTally, t.CullTally, sizeof out.CullTally);

    // No tree tallied leaves the range empty (first above last).
    if (calc.MaxDbhClassSeen < 0) {
        out.FirstDbhClass = kReportDbhClasses;
        out.LastDbhClass = 0;
    } else {
        out.FirstDbhClass = std::max(0, calc.MinDbhClassSeen);
        out.LastDbhClass = std::min(kReportDbhClasses - 1, calc.MaxDbhClassSeen);
    }
    std::copy(std::begin(calc.ReproClassTally), std::end(calc.ReproClassTally), out.ReproCountTally);
    for (int k = 0; k < kSubMerchClasses; ++k) {
        out.SubMerchTally[k][0] = calc.SubMerchClassTally[k][0];
        out.SubMerchTally[k][1] = calc.SubMerchClassTally[k][1];
    }
    out.ReproClassCount = calc.ReproClassCount;
    out.SubMerchClassCount = calc.SubMerchClassCount;
    out.CullClassCount = calc.CullClassCount;
}

void FillReportContext(const CCruiseCalc& calc, ReportContext& ctx) {
    ctx.ReportFile = calc.ReportFile;
    ctx.LandArea = calc.LandArea;
    ctx.Metric = calc.Settings.Metric();
    ctx.TractArea = calc.TractArea;
    ctx.CruiseMethod = calc.CruiseType;
    ctx.ConfidencePercent = calc.ConfidencePercent;
    ctx.AllowableErrorPercent = calc.AllowableErrorPercent;
    ctx.TractRunStratum = calc.TractRunStratum;
    ctx.PrintEachStratum = calc.PrintEachStratum;
    ctx.SpeciesGroupName = calc.SpeciesGroupName;
    ctx.CumulativeDataEntry = calc.DataEntryFormIndex == calc.CumulativeFormIndex;
    ctx.ReproPlotCount = calc.ReproPlotCount;
    ctx.SubMerchPlotCount = calc.SubMerchPlotCount;
}
