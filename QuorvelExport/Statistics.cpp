#include "QuorvelExport/Statistics.h"

#include "platform/XlsxWorkbook.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace qx {

namespace {

constexpr double kPilotSize = 20.0;
constexpr double kInfinitePopulation = DBL_MAX;
constexpr double kFurtherErrors[3] = {5.0, 10.0, 20.0};

int PlotsForError(double t, double cv, double population, double allowable) {
    const double ratio = allowable / (t * cv);
    const double n = 1.0 / (ratio * ratio + 1.0 / population) + 0.5;
    return n >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// The summary fields of one value (0 the target, 1 biomass) of a stand or tract record.
struct SummaryFields {
    double *mean, *sd, *se, *cv, *lower, *upper, *samples;
};

SummaryFields Summary(StandTractInventorySummaryGeneral& r, int value) {
    if (value == 0)
        return {&r.Mean, &r.StandardDeviation, &r.StandardError, &r.CoefficientOfVariation,
                &r.LowerLimit, &r.UpperLimit, r.SamplesRequired};
    return {&r.BiomassMean, &r.BiomassStandardDeviation, &r.BiomassStandardError, &r.BiomassCoefficientOfVariation,
            &r.BiomassLowerLimit, &r.BiomassUpperLimit, r.BiomassSamplesRequired};
}

// Mean, deviation and error from the all-groups all-products cell; limits
// when computeLimits; samples required when computeSamples.
void FillSummary(StandTractInventorySummaryGeneral& r, int value, double degreesOfFreedom, bool computeLimits,
                 bool computeSamples) {
    const SummaryFields f = Summary(r, value);
    *f.mean = r.Means[kAllGroups][kAllProducts][value];
    *f.sd = r.StandardDeviations[kAllGroups][kAllProducts][value];
    *f.se = r.StandardErrors[kAllGroups][kAllProducts][value];
    if (!(*f.mean > 0.0) || !computeLimits) return;
    const double alpha = 1.0 - r.ConfidencePercent / 100.0;
    *f.cv = *f.sd * 100.0 / *f.mean;
    const double t = StudentTQuantile(degreesOfFreedom, alpha);
    *f.lower = *f.mean - t * *f.se;
    *f.upper = *f.mean + t * *f.se;
    if (!computeSamples) return;
    const double errors[4] = {r.MaximumErrorPercent, kFurtherErrors[0], kFurtherErrors[1], kFurtherErrors[2]};
    for (int i = 0; i < 4; ++i)
        f.samples[i] = SampleSizeFromMeanAndSd(*f.sd, *f.mean, kPilotSize, kInfinitePopulation, alpha, errors[i]);
}

template <class F>
void ForEachCell(F f) {
    for (int g = 0; g < kReportGroups; ++g)
        for (int l = 0; l < kProductSlots; ++l)
            for (int v = 0; v < 2; ++v) f(g, l, v);
}

}  // namespace

double StudentTQuantile(double d, double alpha) {
    const double c = std::sqrt(std::log(4.0 / (alpha * alpha)));
    const double z = c - (2.515517 + 0.802853 * c + 0.010328 * c * c) /
                             (1.0 + 1.432788 * c + 0.189269 * c * c + 0.001308 * c * c * c);
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z, z9 = z7 * z * z;
    const double g1 = (z3 + z) / 4.0;
    const double g2 = (5.0 * z5 + 16.0 * z3 + 3.0 * z) / 96.0;
    const double g3 = (3.0 * z7 + 19.0 * z5 + 17.0 * z3 - 15.0 * z) / 384.0;
    const double g4 = (79.0 * z9 + 776.0 * z7 + 1482.0 * z5 - 1920.0 * z3 - 945.0 * z) / 92160.0;
    return z + g1 / d + g2 / (d * d) + g3 / (d * d * d) + g4 / (d * d * d * d);
}

int SampleSizeFromMeanAndSd(double sd, double mean, double pilotSize, double populationSize, double alpha,
                            double allowablePercent) {
    if (!(sd > 0.0) || pilotSize < 4.0) return -1;
    if (std::fabs(mean) <= sd / 2000.0) return -2;
    const double cv = sd * 100.0 / mean;
    int n = PlotsForError(StudentTQuantile(pilotSize - 1.0, alpha), cv, populationSize, allowablePercent);
    if (n <= 8) return 8;
    int next = n;
    for (int round = 0; round < 51; ++round) {
        next = PlotsForError(StudentTQuantile(n - 1.0, alpha), cv, populationSize, allowablePercent);
        if (next < 8) return 8;
        if (std::abs(static_cast<long long>(next) - n) < 2) break;
        n = next;
    }
    return next;
}

void ComputeStandStatistics(StandTractInventorySummaryGeneral& stand, const std::vector<PlotMeans>& plots,
                            double standArea) {
    const double n = static_cast<double>(plots.size());
    stand.SampleUnitCount = n;
    stand.Area = standArea;
    stand.StandCount = 1.0;
    constexpr int kCells = kProductSlots * 2;
    ForEachCell([&](int g, int l, int v) {
        stand.Means[g][l][v] = stand.StandardDeviations[g][l][v] = stand.StandardErrors[g][l][v] = 0.0;
    });
    // A plot holds only the groups its trees reached: a group it lacks counts as 0 there.
    int reached[kReportGroups] = {};
    for (const PlotMeans& p : plots)
        for (int g = 0; g < kReportGroups; ++g)
            if (p.Has(g)) {
                ++reached[g];
                for (int c = 0; c < kCells; ++c) stand.Means[g][c / 2][c % 2] += p.Mean(g, c / 2, c % 2);
            }
    if (plots.size() > 1) {
        for (int g = 0; g < kReportGroups; ++g) {
            double squares[kCells] = {};
            for (int c = 0; c < kCells; ++c) stand.Means[g][c / 2][c % 2] /= n;
            if (reached[g] == 0) continue;
            for (const PlotMeans& p : plots) {
                if (!p.Has(g)) continue;
                for (int c = 0; c < kCells; ++c) {
                    const double d = p.Mean(g, c / 2, c % 2) - stand.Means[g][c / 2][c % 2];
                    squares[c] += d * d;
                }
            }
            for (int c = 0; c < kCells; ++c) {
                const double mean = stand.Means[g][c / 2][c % 2];
                const double variance = (squares[c] + (n - reached[g]) * mean * mean) / (n - 1.0);
                stand.StandardErrors[g][c / 2][c % 2] = std::sqrt(variance / n);
                stand.StandardDeviations[g][c / 2][c % 2] = std::sqrt(variance);
            }
        }
    }
    for (int value = 0; value < 2; ++value) FillSummary(stand, value, n - 1.0, plots.size() > 1, plots.size() >= 5);
}

void AddStandStatsToTract(StandTractInventorySummaryGeneral& tract, const StandTractInventorySummaryGeneral& stand) {
    const double a = stand.Area;
    tract.SampleUnitCount += stand.SampleUnitCount;
    tract.Area += stand.Area;
    tract.SecondaryPlotCount += stand.SecondaryPlotCount;
    tract.ReproductionPlotCount += stand.ReproductionPlotCount;
    // A stand's -1 and -2 say its samples could not be computed; they are no counts to add.
    for (int i = 0; i < 4; ++i) {
        if (stand.SamplesRequired[i] > 0.0) tract.SamplesRequired[i] += stand.SamplesRequired[i];
        if (stand.BiomassSamplesRequired[i] > 0.0) tract.BiomassSamplesRequired[i] += stand.BiomassSamplesRequired[i];
    }
    tract.StandCount += 1.0;
    ForEachCell([&](int g, int l, int v) {
        tract.Means[g][l][v] += a * stand.Means[g][l][v];
        tract.StandardDeviations[g][l][v] += a * stand.StandardDeviations[g][l][v];
        const double se = a * stand.StandardErrors[g][l][v];
        tract.StandardErrors[g][l][v] += se * se;
    });
}

void FinishTractStats(StandTractInventorySummaryGeneral& tract) {
    const double area = tract.Area;
    if (area > 0.0) {
        ForEachCell([&](int g, int l, int v) {
            tract.Means[g][l][v] /= area;
            tract.StandardDeviations[g][l][v] /= area;
            tract.StandardErrors[g][l][v] = std::sqrt(tract.StandardErrors[g][l][v]) / area;
        });
    }
    const bool enoughPlots = tract.SampleUnitCount > tract.StandCount;
    for (int value = 0; value < 2; ++value)
        FillSummary(tract, value, tract.SampleUnitCount - tract.StandCount, enoughPlots, false);
}

void ComputeSamplingStatistics(StandTractInventorySummaryGeneral& r, int group, int line, int n,
                               const ReportOptions& options) {
    r.LineSamplesRequired = 5.0;
    r.LineErrorPercent = r.LineCoefficientOfVariation = 0.0;
    r.LineLowerLimit = r.LineUpperLimit = 0.0;
    r.LineMean = r.Means[group][line][0];
    r.LineStandardDeviation = r.StandardDeviations[group][line][0];
    r.LineStandardError = r.StandardErrors[group][line][0];
    if (!(r.LineMean > 0.0) || !(r.SampleUnitCount > 1.0)) return;
    const double alpha = 1.0 - options.ConfidencePercent / 100.0;
    r.LineCoefficientOfVariation = r.LineStandardDeviation * 100.0 / r.LineMean;
    const double t = StudentTQuantile(n - 1.0, alpha);
    r.LineLowerLimit = r.LineMean - t * r.LineStandardError;
    r.LineUpperLimit = r.LineMean + t * r.LineStandardError;
    r.LineErrorPercent = t * 100.0 * r.LineStandardError / r.LineMean;
    if (n >= 2)
        r.LineSamplesRequired = SampleSizeFromMeanAndSd(r.LineStandardDeviation, r.LineMean, kPilotSize,
                                                        kInfinitePopulation, alpha, options.MaximumErrorPercent);
}

void WriteStatisticsRow(const StandTractInventorySummaryGeneral& r, int row, const std::string& label,
                        int omitSamples) {
    const std::string n = std::to_string(row);
    ExcelSetCellValue("B" + n, label);
    ExcelSetCellValue("C" + n, r.LineLowerLimit);
    ExcelSetCellValue("D" + n, r.LineMean);
    ExcelSetCellValue("E" + n, r.LineUpperLimit);
    ExcelSetCellValue("F" + n, r.LineErrorPercent);
    ExcelSetCellValue("G" + n, r.LineStandardDeviation);
    ExcelSetCellValue("H" + n, r.LineStandardError);
    ExcelSetCellValue("I" + n, r.LineCoefficientOfVariation);
    if (omitSamples != 0) return;
    // With fewer than two plots the count stays at its placeholder 5, and -1 or -2
    // say it could not be computed: none of them is a number of samples.
    if (r.SampleUnitCount > 1.0 && r.LineSamplesRequired > 0.0)
        ExcelSetCellValue("J" + n, static_cast<int>(r.LineSamplesRequired));
    else
        ExcelSetCellValue("J" + n, "n/a");
}

}  // namespace qx
