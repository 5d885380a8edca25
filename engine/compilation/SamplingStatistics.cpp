#include "engine/compilation/SamplingStatistics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/TractRecordLayout.h"
#include "engine/compilation/TractStatistics.h"

// Per thread: strata compiled side by side each keep their own.
thread_local double TValue = 1.96;

namespace {
// Rounding in S and n m^2 grows with the count (about n x 1.1e-16 of S at
// worst); 1e-11 keeps ahead of it beyond ten thousand plots, and only
// variation below a coefficient of about 0.0003 percent is taken for none.
constexpr double kVarianceCancellation = 1e-11;
}  // namespace

double VarianceFromSums(double sumSquares, double mean, double n)
{
    if (!(n > 1.0))
        return 0.0;
    const double difference = sumSquares - n * mean * mean;
    if (!(difference > kVarianceCancellation * std::fabs(sumSquares)))
        return 0.0;
    return difference / (n - 1.0);
}

double StudentTQuantile(double df, double alpha)
{
    const double s = std::sqrt(std::log(4.0 / (alpha * alpha)));
    const double z = s - (2.515517 + 0.802853 * s + 0.010328 * s * s) /
                             (1.0 + 1.432788 * s + 0.189269 * s * s + 0.001308 * s * s * s);
    const double z2 = z * z, z3 = z2 * z, z5 = z3 * z2, z7 = z5 * z2, z9 = z7 * z2;
    const double g[4] = {(z3 + z) / 4.0, (5.0 * z5 + 16.0 * z3 + 3.0 * z) / 96.0,
                         (3.0 * z7 + 19.0 * z5 + 17.0 * z3 - 15.0 * z) / 384.0,
                         (79.0 * z9 + 776.0 * z7 + 1482.0 * z5 - 1920.0 * z3 - 945.0 * z) / 92160.0};
    double w = 0.0;
    for (int i = 3; i >= 0; --i)
        w = (w + g[i]) / df;
    return z + w;
}

namespace {

constexpr int kMinimumSampleSize = 8;
constexpr int kMaxIterations = 51;
// The sample size tables print 32-bit counts in 11 columns, room for the
// largest with its separating blank: a requirement beyond it is shown as
// that count, not wrapped round to something small.
constexpr int kLargestSampleSize = std::numeric_limits<std::int32_t>::max();

// A count worked out in floating point, truncated; one too large for a
// sample size cell (or not a number) becomes the largest count.
int SampleCount(double value)
{
    if (!(value < static_cast<double>(kLargestSampleSize)))
        return kLargestSampleSize;
    return static_cast<int>(value);
}

// 1 / ((E / (t cv))^2 + 1/N), rounded half up.
int PlotsForError(double t, double cv, double populationSize, double allowablePercent)
{
    const double r = allowablePercent / (t * cv);
    return SampleCount(1.0 / (r * r + 1.0 / populationSize) + 0.5);
}

int IterateSampleSize(double cv, double n, double populationSize, double alpha, double allowablePercent)
{
    int m0 = PlotsForError(StudentTQuantile(n - 1.0, alpha), cv, populationSize, allowablePercent);
    if (m0 <= kMinimumSampleSize)
        return kMinimumSampleSize;
    int m1 = m0;
    for (int i = 0; i < kMaxIterations; ++i) {
        m1 = PlotsForError(StudentTQuantile(m0 - 1.0, alpha), cv, populationSize, allowablePercent);
        if (m1 < kMinimumSampleSize)
            return kMinimumSampleSize;
        if (std::abs(m1 - m0) <= 1)
            break;
        m0 = m1;
    }
    return m1;
}

int VolumePointsForError(double t, double sd, double q, double sqrtR, double allowableError)
{
    const double te = t / allowableError;
    return SampleCount(te * te * sd * sd * q * (1.0 + sqrtR) + 0.5);
}

}  // namespace

int SampleSizeFromMeanAndSd(double sd, double mean, double n, double populationSize, double alpha,
                            double allowablePercent)
{
    if (sd <= 0.0 || n < 4.0)
        return -1;
    if (std::fabs(mean) <= sd / 2000.0)
        return -2;
    return IterateSampleSize(100.0 * sd / mean, n, populationSize, alpha, allowablePercent);
}

int SampleSizeFromCv(double cvPercent, double n, double populationSize, double alpha, double allowablePercent)
{
    if (cvPercent <= 0.0 || n < 4.0)
        return -1;
    return IterateSampleSize(cvPercent, n, populationSize, alpha, allowablePercent);
}

void DoubleSamplingSampleSize(double sd, double r2, double n, double countCost, double volumeCost, double alpha,
                              double allowableError, int& countPoints, int& volumePoints)
{
    countPoints = volumePoints = -1;
    if (sd <= 0.0 || n < 3.0 || r2 >= 1.0 || allowableError < 0.001)
        return;
    const double q = 1.0 - r2;
    const double sqrtR = std::sqrt(countCost * r2 / (volumeCost * q));
    int m0 = VolumePointsForError(StudentTQuantile(n - 2.0, alpha), sd, q, sqrtR, allowableError);
    int m1 = m0;
    if (m0 <= kMinimumSampleSize) {
        m1 = kMinimumSampleSize;
    } else {
        for (int i = 0; i < kMaxIterations; ++i) {
            m1 = VolumePointsForError(StudentTQuantile(m0 - 2.0, alpha), sd, q, sqrtR, allowableError);
            if (m1 < kMinimumSampleSize) {
                m1 = kMinimumSampleSize;
                break;
            }
            if (std::abs(m1 - m0) <= 1)
                break;
            m0 = m1;
        }
    }
    volumePoints = m1;
    countPoints = SampleCount(std::trunc(std::sqrt(volumeCost * r2 / (countCost * q)) * m1) - m1);
}

void DoubleSamplingSampleSizePct(double sd, double mean, double r2, double n, double countCost, double volumeCost,
                                 double alpha, double allowablePercent, int& countPoints, int& volumePoints)
{
    DoubleSamplingSampleSize(sd, r2, n, countCost, volumeCost, alpha, std::fabs(allowablePercent * mean / 100.0),
                             countPoints, volumePoints);
}

void FinishDoubleSampleRegressionCell(double cell[6])
{
    const double n = cell[0], sx = cell[1], sxx = cell[2], sy = cell[3], syy = cell[4], sxy = cell[5];
    double out[6] = {};
    if (n > 1.0) {
        const double xm = sx / n, ym = sy / n;
        const double varX = VarianceFromSums(sxx, xm, n);
        out[0] = xm;
        if (varX > 0.0) {
            const double cov = (sxy - n * xm * ym) / (n - 1.0);
            const double slope = cov / varX;
            const double varY = VarianceFromSums(syy, ym, n);
            const double explained = varY > 0.0 ? 1.0 - cov * cov / (varX * varY) : 0.0;
            out[1] = varX;
            out[2] = varY;
            // Two volume points leave no degree of freedom for the residual.
            out[3] = n > 2.0 ? (n - 1.0) * varY * explained / (n - 2.0) : 0.0;
            out[4] = ym - slope * xm;
            out[5] = slope;
        } else {
            out[5] = xm > 0.0 ? ym / xm : 0.0;
            if (!(xm > 0.0))
                out[0] = 0.0;
        }
    } else if (n == 1.0) {
        if (sx > 0.0) {
            out[0] = sx;
            out[5] = sy / sx;
        }
    }
    for (int i = 0; i < 6; ++i)
        cell[i] = out[i];
}

double DoubleSampleStandardError(double varX, double varY, double residualVariance, double n, double nAll,
                                 double xAll, double x)
{
    if (!(n > 1.0) || !(nAll > 0.0) || !(varX > 0.0))
        return 0.0;
    const double d = xAll - x;
    const double radicand =
        residualVariance * (1.0 / n + d * d / ((n - 1.0) * varX)) + (varY - residualVariance) / nAll;
    return radicand > 0.0 ? std::sqrt(radicand) : 0.0;
}

// ---------------------------------------------------------------------------
// Stratum statistics of the computation object
// ---------------------------------------------------------------------------


namespace {

constexpr double kUnboundedPopulation = 1.7e308;
constexpr double kAcresPerHectare = 1.0 / 0.40468564218622655;

double Clamp(double v, double lo, double hi)
{
    return std::min(std::max(v, lo), hi);
}

// One pass of proportional reconciliation: the positive parts take the
// difference between the target and their sum in proportion to their
// weights; a part that would turn negative is clipped at 0 and the pass is
// not clean (result 0).
int DistributeDifference(double target, double* const* parts, const double* weights, int count)
{
    double sum = 0.0, weightSum = 0.0;
    for (int i = 0; i < count; ++i) {
        if (*parts[i] > 0.0) {
            sum += *parts[i];
            weightSum += weights[i];
        } else {
            *parts[i] = 0.0;
        }
    }
    if (!(weightSum > 0.0))
        return 1;
    const double diff = target - sum;
    int clean = 1;
    for (int i = 0; i < count; ++i) {
        if (!(*parts[i] > 0.0))
            continue;
        *parts[i] += diff * weights[i] / weightSum;
        if (*parts[i] < 0.0) {
            *parts[i] = 0.0;
            clean = 0;
        }
    }
    return clean;
}

}  // namespace

void CCruiseCalc::SetSampleCounts(double& allPoints, double& volumePoints, int finish)
{
    SeFactor = 1.0;
    switch (CruiseType) {
    case 1:
        PlotCount = (CumulativeTallyPlotCount > 0 && DataEntryFormIndex == CumulativeFormIndex)
                        ? CumulativeTallyPlotCount
                        : NumberOfPlots;
        allPoints = volumePoints = PlotCount;
        PopulationSize = kUnboundedPopulation;
        break;
    case 2:
        PlotCount = VolumePointTotal;
        allPoints = static_cast<double>(VolumePointTotal) + CountPointTotal;
        volumePoints = VolumePointTotal;
        PopulationSize = kUnboundedPopulation;
        break;
    default: {
        PlotCount = NumberOfPlots;
        allPoints = volumePoints = PlotCount;
        // Plot sizes are acres per plot: a metric land area (hectares) is
        // taken back to acres so that N counts plots. Plots taken as points
        // carry a basal area factor, not an area: a document that calls its
        // points plots still samples an unbounded population.
        const double acres = MetricRun ? LandArea * kAcresPerHectare : LandArea;
        PopulationSize = PlotKind == 0 && PlotSize > 0.0 && acres > 0.0 ? acres / PlotSize : kUnboundedPopulation;
        break;
    }
    }
    ReproTallyDivisor = ReproPlotCount != 0 ? ReproPlotCount : PlotCount;
    SubMerchTallyDivisor = SubMerchPlotCount != 0 ? SubMerchPlotCount : PlotCount;
    if (finish == 1 && CruiseType == CruiseTypeDoublePoint)
        FinishDoubleSampleRegression();
}

namespace {

// Whether every value of a table block is a positive zero, bit for bit;
// read a run of words at a time, so that a filled block is told early.
template <class Block>
bool HoldsZerosOnly(const Block& block)
{
    constexpr std::size_t kWords = sizeof block / sizeof(std::uint64_t), kRun = 32;
    static_assert(sizeof block % sizeof(std::uint64_t) == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
    // Each word is loaded where it lies: copying a run out first made a
    // string move of every run, dearer than the reading.
    const auto word = [bytes](std::size_t i) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i * sizeof w, sizeof w);
        return w;
    };
    std::size_t at = 0;
    for (; at + kRun <= kWords; at += kRun) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < kRun; ++i)
            bits |= word(at + i);
        if (bits != 0)
            return false;
    }
    std::uint64_t bits = 0;
    for (; at < kWords; ++at)
        bits |= word(at);
    return bits == 0;
}

}  // namespace

void CCruiseCalc::FinishDoubleSampleRegression()
{
    StandTallyTables& t = *Tally;
    bool unestimable = false;
    for (int p = 0; p < kProductRows; ++p) {
        for (int v = 0; v < kCruiseVariables; ++v) {
            double cell[6];
            for (int i = 0; i < 6; ++i)
                cell[i] = t.DoubleSampleRegression[i][p][v];
            unestimable = unestimable || cell[0] == 2.0;
            FinishDoubleSampleRegressionCell(cell);
            for (int i = 0; i < 6; ++i)
                t.DoubleSampleRegression[i][p][v] = cell[i];
        }
    }
    if (unestimable)
        LogRunError("Only 2 volume points in species group " + SpeciesGroupName +
                        ": the residual variance of the double sampling regression cannot be estimated; "
                        "its sampling errors are not printed.",
                    0);
}

void CCruiseCalc::ComputeStratumStatistics()
{
    StandTallyTables& t = *Tally;
    std::memset(t.DoublePointR2, 0, sizeof t.DoublePointR2);
    double nAll = 0.0, nVolume = 0.0;
    SetSampleCounts(nAll, nVolume, 1);
    const double n = PlotCount;
    const double alpha = 1.0 - ConfidencePercent / 100.0;

    // Reproduction and sub-merchantable tallies on their own divisors.
    for (int k = 0; k < ReproClassCount && k < 25; ++k) {
        if (ReproClassTally[k] > 0.0 && ReproTallyDivisor > 0.0) {
            ReproClassTally[k] /= ReproTallyDivisor;
            if (MetricRun)
                ReproClassTally[k] *= kTreesPerHectare;
        }
    }
    for (int k = 0; k < SubMerchClassCount && k < 65; ++k) {
        if (SubMerchClassTally[k][0] > 0.0 && SubMerchTallyDivisor > 0.0) {
            SubMerchClassTally[k][0] /= SubMerchTallyDivisor;
            SubMerchClassTally[k][1] /= SubMerchTallyDivisor;
            if (MetricRun) {
                SubMerchClassTally[k][0] *= kTreesPerHectare;
                SubMerchClassTally[k][1] *= kBasalAreaPerHectare;
            }
        }
    }

    // Products to totals by dbh class; the all-lengths slot. A stratum's
    // trees fill a few of the dbh classes: the length and grade tables of
    // the others hold zeros alone, which the sums and scalings below leave
    // as they are, and are passed over.
    bool lengthsTallied[kDbhClasses], gradesTallied[kDbhClasses];
    for (int k = 0; k < kDbhClasses; ++k) {
        lengthsTallied[k] = !HoldsZerosOnly(t.DbhLengthTally[k]);
        gradesTallied[k] = !HoldsZerosOnly(t.DbhGradeTally[k]);
    }
    for (int k = 0; k < kDbhClasses; ++k) {
        for (int p = 0; p < kAllProducts; ++p) {
            for (int v = 0; v < kCruiseVariables; ++v) {
                if (MetricRun)
                    t.DbhClassTally[k][p][v] *= CruiseVariableMetricFactor[v];
                t.DbhClassTally[k][kAllProducts][v] += t.DbhClassTally[k][p][v];
            }
            for (int l = 0; l < 16 && lengthsTallied[k]; ++l) {
                for (int c = 0; c < kTreeLengthCells; ++c) {
                    double& cell = t.DbhLengthTally[k][p][l][c];
                    if (MetricRun)
                        cell *= c < kCruiseVariables ? CruiseVariableMetricFactor[c] : kFeetPerHectare;
                    t.DbhLengthTally[k][kAllProducts][l][c] += cell;
                    t.DbhLengthTally[k][p][16][c] += cell;
                    t.DbhLengthTally[k][kAllProducts][16][c] += cell;
                }
            }
            for (int h = 0; h < 3; ++h) {
                if (MetricRun)
                    t.DbhClassHeights[k][p][h] *= kFeetPerHectare;
                t.DbhClassHeights[k][kAllProducts][h] += t.DbhClassHeights[k][p][h];
            }
            for (int i = 0; i < 2; ++i)
                ClassProductCounts[k][kAllProducts][i] += ClassProductCounts[k][p][i];
        }
    }

    TValue = n - 1.0 > 0.0 ? StudentTQuantile(n - 1.0, alpha) : 0.0;
    ::TValue = TValue;

    if (NumberOfPlots > 0 && n > 0.0) {
        for (int c = 0; c < CullClassCount && c < kCullClasses; ++c) {
            t.CullTally[c][0] /= n;
            t.CullTally[c][1] /= n;
            if (MetricRun) {
                t.CullTally[c][0] *= kTreesPerHectare;
                t.CullTally[c][1] *= kBasalAreaPerHectare;
            }
        }
        for (auto& row : t.StratumMeans)
            for (double& v : row)
                v /= n;
        for (auto& row : t.StratumGradeMeans)
            for (auto& col : row)
                for (double& v : col)
                    v /= n;
        for (int k = 0; k < kDbhClasses; ++k) {
            if (!gradesTallied[k])
                continue;
            for (auto& row : t.DbhGradeTally[k])
                for (int gv = 0; gv < kGradeVariables; ++gv)
                    for (double& v : row[gv]) {
                        v /= n;
                        if (MetricRun)
                            v *= GradeVariableMetricFactor[gv];
                    }
        }
        if (LogTally) {
            for (int d = 0; d <= LogDiameterClassCount && d < kLogDiameterSlots; ++d)
                for (int l = 0; l <= LogLengthClassCount && l < kLogLengthSlots; ++l)
                    for (auto& row : LogTally[d][l])
                        for (int gv = 0; gv < kGradeVariables; ++gv)
                            for (double& v : row[gv]) {
                                v /= n;
                                if (MetricRun)
                                    v *= GradeVariableMetricFactor[gv];
                            }
        }
    }

    // Length classes: per-area means, then mean lengths of the cell.
    if (n > 0.0) {
        for (int k = 0; k < kDbhClasses; ++k) {
            if (!lengthsTallied[k])
                continue;
            for (auto& prod : t.DbhLengthTally[k])
                for (auto& cell : prod) {
                    for (int c = 0; c < kCruiseVariables; ++c)
                        cell[c] /= n;
                    for (int c = kCruiseVariables; c < kTreeLengthCells; ++c)
                        cell[c] = cell[0] > 0.0 ? cell[c] / cell[0] / n : 0.0;
                }
        }
    }

    // Mean basal area of all points and of the volume points (double point).
    double xAll[kProductRows] = {}, xVolume[kProductRows] = {}, seAllBa[kProductRows] = {};
    if (CruiseType == CruiseTypeDoublePoint) {
        for (int p = 0; p < kProductRows; ++p) {
            xAll[p] = nAll > 0.0 ? t.AllPointBaSum[p] / nAll : 0.0;
            xVolume[p] = nVolume > 0.0 ? t.VolumePointBaSum[p] / nVolume : xAll[p];
            if (ProjectionRun == 1)
                xAll[p] = xVolume[p];
            auto standardError = [](double sum, double sumSq, double count) {
                if (!(count > 1.0))
                    return 0.0;
                const double var = VarianceFromSums(sumSq, sum / count, count);
                return var > 0.0 ? std::sqrt(var) / std::sqrt(count) : 0.0;
            };
            seAllBa[p] = ProjectionRun == 1 && nVolume > 1.0
                             ? standardError(t.VolumePointBaSum[p], t.VolumePointBaSumSq[p], nVolume)
                             : standardError(t.AllPointBaSum[p], t.AllPointBaSumSq[p], nAll);
        }
    }

    for (int a = 0; a < kCruiseVariables; ++a) {
        for (int p = 0; p < kProductRows; ++p) {
            if (n > 1.0) {
                for (int b = 0; b <= a; ++b) {
                    const double cov =
                        a == b ? VarianceFromSums(t.StratumCovariance[p][a][a], t.StratumMeans[p][a], n)
                               : (t.StratumCovariance[p][a][b] - n * t.StratumMeans[p][a] * t.StratumMeans[p][b]) /
                                     (n - 1.0);
                    t.StratumCovariance[p][a][b] = t.StratumCovariance[p][b][a] = cov;
                    t.StratumMeanCovariance[p][a][b] = t.StratumMeanCovariance[p][b][a] = SeFactor * SeFactor * cov / n;
                }
                if (a == 0) {
                    double* d = t.StratumDbhSums[p];
                    d[0] /= n;
                    d[1] = VarianceFromSums(d[1], d[0], n);
                    d[2] = SeFactor * SeFactor * d[1] / n;
                    d[3] = (d[3] - n * d[0] * t.StratumMeans[p][NumberOfTrees]) / (n - 1.0);
                    d[4] = SeFactor * SeFactor * d[3] / n;
                }
            } else {
                for (int b = 0; b <= a; ++b) {
                    t.StratumCovariance[p][a][b] = t.StratumCovariance[p][b][a] = 0.0;
                    t.StratumMeanCovariance[p][a][b] = t.StratumMeanCovariance[p][b][a] = 0.0;
                }
                if (a == 0)
                    for (int i = 1; i < 5; ++i)
                        t.StratumDbhSums[p][i] = 0.0;
            }
            t.StratumCvPercent[p][a] = 0.0;
            t.StratumSd[p][a] = 0.0;
            if (NumberOfPlots <= 0)
                continue;

            double& mean = t.StratumMeans[p][a];
            double& error = t.StratumErrorPercent[p][a];  // sum of squares in, standard error out
            int* sizes[8];
            for (int e = 0; e < 8; ++e) {
                sizes[e] = &t.RequiredSampleSizes[e][p][a];
                *sizes[e] = -1;
            }
            if (CruiseType == CruiseTypeDoublePoint) {
                const double slope = t.DoubleSampleRegression[5][p][a];
                mean += slope * (xAll[p] - xVolume[p]);
                if (VolumePointTotal < 2 || a == BasalArea) {
                    error = a == BasalArea ? seAllBa[p] : 0.0;
                } else {
                    const double varX = t.DoubleSampleRegression[1][p][a];
                    const double varY = t.DoubleSampleRegression[2][p][a];
                    const double residual = t.DoubleSampleRegression[3][p][a];
                    if (varX > 0.0) {
                        const double sdY = std::sqrt(std::max(varY, 0.0));
                        t.StratumCvPercent[p][a] = t.StratumSd[p][a] = sdY;
                        double r2 = 0.99999;
                        if (varY > 0.0) {
                            r2 = slope * slope * varX / varY;
                            if (r2 >= 1.0)
                                r2 = 0.9999999999999;
                        }
                        t.DoublePointR2[p][a] = r2;
                        for (int e = 0; e < 4; ++e)
                            DoubleSamplingSampleSizePct(sdY, mean, r2, n, CountPointCost, VolumePointCost, alpha,
                                                        5.0 * (e + 1), *sizes[4 + e], *sizes[e]);
                        // Two volume points: no residual degrees of freedom.
                        error = n > 2.0 ? DoubleSampleStandardError(varX, varY, residual, n, nAll, xAll[p], xVolume[p])
                                        : 0.0;
                    } else {
                        error = 0.0;
                    }
                }
            } else if (NumberOfPlots < 2 || !(n > 1.0)) {
                error = 0.0;
            } else {
                const double var = VarianceFromSums(error, mean, n);
                const double sd = std::sqrt(var);
                t.StratumCvPercent[p][a] = t.StratumSd[p][a] = sd;
                for (int e = 0; e < 4; ++e)
                    *sizes[e] = SampleSizeFromMeanAndSd(sd, mean, n, PopulationSize, alpha, 5.0 * (e + 1));
                error = var / n > 0.0 ? SeFactor * std::sqrt(var / n) : 0.0;
            }
            if (!(mean > 0.0)) {
                mean = 0.0;
                error = 0.0;
            }
            if (n > 0.0) {
                for (int k = 0; k < kDbhClasses; ++k) {
                    t.DbhClassTally[k][p][a] /= n;
                    if (a < 3) {
                        const double trees = t.DbhClassTally[k][p][NumberOfTrees];
                        t.DbhClassHeights[k][p][a] = trees > 0.0 ? t.DbhClassHeights[k][p][a] / trees / n : 0.0;
                    }
                }
            }
        }
    }

    if (TractRunStratum == 0 && SharedTempFile)
        WriteCompositeStandRecord();

    for (int row = 0; row < kGradeRows; ++row) {
        for (int gv = 0; gv < kGradeVariables; ++gv) {
            for (int p = 0; p < kProductRows; ++p) {
                t.StratumGradeCvPercent[row][gv][p] = t.StratumGradeSd[row][gv][p] = 0.0;
                if (NumberOfPlots <= 0)
                    continue;
                double& mean = t.StratumGradeMeans[row][gv][p];
                double& error = t.StratumGradeErrorPercent[row][gv][p];
                if (NumberOfPlots < 2 || !(n > 1.0)) {
                    error = 0.0;
                } else {
                    const double var = VarianceFromSums(error, mean, n);
                    t.StratumGradeCvPercent[row][gv][p] = t.StratumGradeSd[row][gv][p] = std::sqrt(var);
                    error = SeFactor * std::sqrt(var / n);
                }
                if (!(mean > 0.0))
                    mean = error = 0.0;
            }
        }
    }

    if (CruiseType == CruiseTypeDoublePoint && KeepDoublePointMarginals == 0) {
        if (ProjectionRun != 1) {
            ReconcileProductColumns();
            ReconcileDbhClassTables();
        }
        for (int p = 0; p < kProductRows; ++p)
            ReconcileGradeTables(p);
    }

    if (TractRunStratum == 1 && TractReportMode <= 0)
        AccumulateTractRecords();

    // Standard errors and deviations to percent of the mean.
    for (int a = 0; a < kCruiseVariables; ++a) {
        for (int p = 0; p < kProductRows; ++p) {
            const double mean = t.StratumMeans[p][a];
            if (mean > 0.0) {
                t.StratumErrorPercent[p][a] = 100.0 * TValue * t.StratumErrorPercent[p][a] / mean;
                t.StratumCvPercent[p][a] = 100.0 * t.StratumSd[p][a] / mean;
            }
        }
    }
    for (int row = 0; row < kGradeRows; ++row)
        for (int gv = 0; gv < kGradeVariables; ++gv)
            for (int p = 0; p < kProductRows; ++p) {
                const double mean = t.StratumGradeMeans[row][gv][p];
                if (mean > 0.0) {
                    t.StratumGradeErrorPercent[row][gv][p] =
                        100.0 * TValue * t.StratumGradeErrorPercent[row][gv][p] / mean;
                    t.StratumGradeCvPercent[row][gv][p] = 100.0 * t.StratumGradeSd[row][gv][p] / mean;
                }
            }
}

int CCruiseCalc::ReconcileProductRow(int v)
{
    StandTallyTables& t = *Tally;
    const double target = t.StratumMeans[kAllProducts][v];
    if (!(target > 0.0))
        return 1;
    double* parts[4];
    double weights[4];
    for (int p = 0; p < kAllProducts; ++p) {
        parts[p] = &t.StratumMeans[p][v];
        double se = t.StratumErrorPercent[p][v];
        if (!(se > 0.0))
            se = t.StratumErrorPercent[kAllProducts][v];
        weights[p] = Clamp(se, 1.0, 1000.0);
    }
    return DistributeDifference(target, parts, weights, 4);
}

void CCruiseCalc::ReconcileProductColumns()
{
    for (int v = 0; v < kCruiseVariables; ++v)
        for (int pass = 0; pass < 5; ++pass)
            if (ReconcileProductRow(v))
                break;
}

int CCruiseCalc::ReconcileDbhClassTotals(int productRow, int v)
{
    StandTallyTables& t = *Tally;
    const double target = t.StratumMeans[productRow][v];
    if (!(target > 0.0))
        return 1;
    const int first = std::max(0, MinDbhClassSeen), last = std::min(kDbhClasses - 1, MaxDbhClassSeen);
    if (first > last)
        return 1;
    std::vector<double*> parts;
    std::vector<double> weights;
    for (int k = first; k <= last; ++k) {
        parts.push_back(&t.DbhClassTally[k][productRow][v]);
        weights.push_back(1.0 / Clamp(t.DbhClassTally[k][productRow][BasalArea], 1.0, 200.0));
    }
    return DistributeDifference(target, parts.data(), weights.data(), static_cast<int>(parts.size()));
}

int CCruiseCalc::ReconcileDbhClassProducts(int k, int v)
{
    StandTallyTables& t = *Tally;
    const double target = t.DbhClassTally[k][kAllProducts][v];
    if (!(target > 0.0)) {
        for (int p = 0; p < kProductRows; ++p)
            t.DbhClassTally[k][p][v] = 0.0;
        return 1;
    }
    double* parts[4];
    double weights[4];
    for (int p = 0; p < kAllProducts; ++p) {
        parts[p] = &t.DbhClassTally[k][p][v];
        weights[p] = 1.0 / Clamp(t.DbhClassTally[k][p][BasalArea], 1.0, 200.0);
    }
    return DistributeDifference(target, parts, weights, 4);
}

void CCruiseCalc::ReconcileDbhClassTables()
{
    for (int v = 0; v < kCruiseVariables; ++v)
        for (int pass = 0; pass < 4; ++pass)
            if (ReconcileDbhClassTotals(kAllProducts, v))
                break;
    const int first = std::max(0, MinDbhClassSeen), last = std::min(kDbhClasses - 1, MaxDbhClassSeen);
    for (int k = first; k <= last; ++k)
        for (int v = 0; v < kCruiseVariables; ++v)
            for (int pass = 0; pass < 4; ++pass)
                if (ReconcileDbhClassProducts(k, v))
                    break;
}

int CCruiseCalc::ReconcileGradeColumn(int gv, int v, int p)
{
    StandTallyTables& t = *Tally;
    const double target = t.StratumMeans[p][v];
    if (!(target > 0.0))
        return 1;
    double* parts[11];
    double weights[11];
    for (int row = 1; row <= 11; ++row) {
        parts[row - 1] = &t.StratumGradeMeans[row][gv][p];
        double se = t.StratumGradeErrorPercent[row][gv][p];
        if (!(se > 0.0))
            se = t.StratumGradeErrorPercent[15][gv][p];
        weights[row - 1] = Clamp(se, 1.0, 1000.0);
    }
    return DistributeDifference(target, parts, weights, 11);
}

void CCruiseCalc::ReconcileGradeTables(int p)
{
    StandTallyTables& t = *Tally;
    for (int i = 0; i <= 6; ++i)
        for (int pass = 0; pass < 5; ++pass)
            if (ReconcileGradeColumn(i, SawwoodCvob + i, p))
                break;
    for (int pass = 0; pass < 5; ++pass)
        if (ReconcileGradeColumn(10, SolidwoodValue, p))
            break;
    const double* m = t.StratumMeans[p];
    auto set = [&](int row, int gv, double value) { t.StratumGradeMeans[row][gv][p] = value; };
    set(0, 0, m[PulpwoodCvob]);
    set(0, 1, m[PulpwoodCvib]);
    set(0, 2, m[PulpwoodTons]);
    set(0, 3, m[PulpwoodCords]);
    set(0, 10, m[PulpwoodValue]);
    set(15, 0, m[SawwoodCvob] + m[PulpwoodCvob]);
    set(15, 1, m[SawwoodCvib] + m[PulpwoodCvib]);
    set(15, 2, m[SawwoodTons] + m[PulpwoodTons]);
    set(15, 3, m[SawwoodCords] + m[PulpwoodCords]);
    set(15, 4, m[International]);
    set(15, 5, m[Doyle]);
    set(15, 6, m[Scribner]);
    set(15, 10, m[SolidwoodValue] + m[PulpwoodValue]);
}

void CCruiseCalc::MergeStratumDescriptors()
{
    // Strata one after another carry the tract on one computation: its
    // tract's figures take the stratum just compiled.
    TractFigures tract = TractFiguresOf(*this);
    tract.AddSampling(StratumFiguresOf(*this), StratumIndex);
    GiveTractFigures(tract, *this);
}

void CCruiseCalc::WriteCompositeStandRecord()
{
    // Name fields: 16 characters padded with '.', then a zero byte.
    auto field = [](const std::string& text, char out[17]) {
        std::memset(out, '.', 16);
        std::memcpy(out, text.data(), std::min<std::size_t>(text.size(), 16));
        out[16] = 0;
    };
    char names[5][17];
    field(SpeciesGroupName, names[0]);
    for (int i = 0; i < 4; ++i)
        field(GroupProductNames[i].empty() ? DefaultProductNames[i] : GroupProductNames[i], names[i + 1]);
    // Flushed with each record, so that a full disk shows at the group that
    // met it.
    if (std::fwrite(names, 1, sizeof names, SharedTempFile) != sizeof names ||
        std::fwrite(Tally->DbhClassTally, 1, sizeof Tally->DbhClassTally, SharedTempFile) !=
            sizeof Tally->DbhClassTally ||
        std::fflush(SharedTempFile) != 0)
        NoteWriteFailure(SharedTempFileName, errno);
}

// ---------------------------------------------------------------------------
// Tract run records
// ---------------------------------------------------------------------------

namespace {

using namespace tract_record;
constexpr long kAccumulationFirstPart = static_cast<long>(kFirstPartSize);
constexpr long kAccumulationBaseSize = static_cast<long>(kBaseSize);

// Little-endian doubles and ints at byte offsets of a record buffer.
double GetDouble(const std::vector<unsigned char>& b, std::size_t at)
{
    double v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}
void AddDouble(std::vector<unsigned char>& b, std::size_t at, double add)
{
    const double v = GetDouble(b, at) + add;
    std::memcpy(b.data() + at, &v, sizeof v);
}
std::int32_t GetInt(const std::vector<unsigned char>& b, std::size_t at)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}
void SetInt(std::vector<unsigned char>& b, std::size_t at, std::int32_t v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

bool ReadAt(std::FILE* f, long offset, std::vector<unsigned char>& b)
{
    return f && std::fseek(f, offset, SEEK_SET) == 0 && std::fread(b.data(), 1, b.size(), f) == b.size();
}
bool WriteAt(std::FILE* f, long offset, const std::vector<unsigned char>& b)
{
    return f && std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(b.data(), 1, b.size(), f) == b.size() &&
           std::fflush(f) == 0;
}

}  // namespace

int CCruiseCalc::GroupAccumulationRecordSize() const
{
    return static_cast<int>(kAccumulationBaseSize + (LogTally ? kLogTallyBytes : 0) +
                            (KeepDbhGradeTallyForTract ? kDbhGradeBytes : 0));
}

void CCruiseCalc::ClearGroupAccumulationRecord()
{
    if ((!GroupAccumulationFile && !AccumulationStore) || AccumulationRecordNumber < 0)
        return;
    const long base = static_cast<long>(AccumulationRecordNumber) * GroupAccumulationRecordSize();
    if (AccumulationStore) {
        // Zeros cost the store nothing to keep: only the dbh class range is written.
        const std::int32_t range[2] = {DbhClassCount, 0};
        AccumulationStore->Write(static_cast<std::uint64_t>(base), nullptr,
                                 static_cast<std::size_t>(GroupAccumulationRecordSize()));
        AccumulationStore->Write(static_cast<std::uint64_t>(base) + kDbhClassRange, range, sizeof range);
        return;
    }
    std::vector<unsigned char> record(static_cast<std::size_t>(GroupAccumulationRecordSize()), 0);
    SetInt(record, kDbhClassRange, DbhClassCount);
    SetInt(record, kDbhClassRange + 4, 0);
    if (!WriteAt(GroupAccumulationFile, base, record))
        NoteWriteFailure(GroupAccumulationFileName, errno);
}

bool CCruiseCalc::ReadAccumulationRecord(long offset, std::vector<unsigned char>& into) const
{
    if (AccumulationStore)
        return AccumulationStore->Read(static_cast<std::uint64_t>(offset), into.data(), into.size());
    return ReadAt(GroupAccumulationFile, offset, into);
}

bool CCruiseCalc::WriteAccumulationRecord(long offset, const std::vector<unsigned char>& from)
{
    if (AccumulationStore) {
        AccumulationStore->Write(static_cast<std::uint64_t>(offset), from.data(), from.size());
        return true;
    }
    return WriteAt(GroupAccumulationFile, offset, from);
}

void CCruiseCalc::AccumulateTractRecords()
{
    if ((!GroupAccumulationFile && !AccumulationStore) || AccumulationRecordNumber < 0)
        return;
    const StandTallyTables& t = *Tally;
    const double A = LandArea, A2 = A * A;
    const long base = static_cast<long>(AccumulationRecordNumber) * GroupAccumulationRecordSize();

    std::vector<unsigned char> first(static_cast<std::size_t>(kAccumulationFirstPart));
    if (!ReadAccumulationRecord(base, first)) {
        LogRunError("The tract accumulation record of species group " + SpeciesGroupName + " could not be read.", 0);
        return;
    }
    if (MaxDbhClassSeen >= 0) {
        SetInt(first, kDbhClassRange, std::min(GetInt(first, kDbhClassRange), std::max(MinDbhClassSeen, 0)));
        SetInt(first, kDbhClassRange + 4, std::max(GetInt(first, kDbhClassRange + 4), MaxDbhClassSeen));
    }
    for (int p = 0; p < kProductRows; ++p) {
        for (int a = 0; a < kCruiseVariables; ++a) {
            const std::size_t cell = static_cast<std::size_t>(p * kCruiseVariables + a) * 8;
            const double mean = t.StratumMeans[p][a], se = t.StratumErrorPercent[p][a];
            AddDouble(first, kProductMeanSums + cell, A * mean);
            if (PostStratification) {
                AddDouble(first, kProductSecondSums + cell, A * mean * mean);
                AddDouble(first, kProductSquareSums + cell, A2 * mean * mean);
                AddDouble(first, kProductErrorSums + cell, A2 * se * se);
            } else {
                AddDouble(first, kProductSecondSums + cell, A2 * se * se);
            }
            for (int b = 0; b < kCruiseVariables; ++b) {
                const std::size_t cov = static_cast<std::size_t>((p * kCruiseVariables + a) * kCruiseVariables + b) * 8;
                AddDouble(first, kCovarianceSums + cov, A2 * t.StratumCovariance[p][a][b]);
                AddDouble(first, kMeanCovarianceSums + cov, A2 * t.StratumMeanCovariance[p][a][b]);
            }
        }
        const std::size_t dbh = static_cast<std::size_t>(p * 5) * 8;
        AddDouble(first, kDbhSums + dbh, A * t.StratumDbhSums[p][0]);
        for (int i = 1; i < 5; ++i)
            AddDouble(first, kDbhSums + dbh + static_cast<std::size_t>(i) * 8, A2 * t.StratumDbhSums[p][i]);
    }
    for (int g = 0; g < kGradeRows; ++g)
        for (int v = 0; v < kGradeVariables; ++v)
            for (int p = 0; p < kProductRows; ++p) {
                const std::size_t cell = static_cast<std::size_t>((g * kGradeVariables + v) * kProductRows + p) * 8;
                const double mean = t.StratumGradeMeans[g][v][p], se = t.StratumGradeErrorPercent[g][v][p];
                AddDouble(first, kGradeMeanSums + cell, A * mean);
                if (PostStratification) {
                    AddDouble(first, kGradeSecondSums + cell, A * mean * mean);
                    AddDouble(first, kGradeSquareSums + cell, A2 * mean * mean);
                    AddDouble(first, kGradeErrorSums + cell, A2 * se * se);
                } else {
                    AddDouble(first, kGradeSecondSums + cell, A2 * se * se);
                }
            }
    if (!WriteAccumulationRecord(base, first)) {
        NoteWriteFailure(GroupAccumulationFileName, errno);
        return;
    }

    // The stratum summary record.
    if (StratumSummaryFile && StratumSummaryRecordNumber >= 0) {
        std::vector<unsigned char> s(static_cast<std::size_t>(StratumSummaryRecordSize()), 0);
        std::memcpy(s.data(), StratumName.data(), std::min<std::size_t>(StratumName.size(), kStratumNameBytes - 1));
        auto put = [&](std::size_t at, const void* v, std::size_t n) { std::memcpy(s.data() + at, v, n); };
        const std::int32_t method = CruiseType, plots = NumberOfPlots, cumulative = CumulativeTallyPlotCount;
        put(kSamplingMethod, &method, 4);
        put(kDataEntryForm, &DataEntryFormIndex, 2);
        put(kPlotCount, &plots, 4);
        put(kCumulativePlots, &cumulative, 4);
        put(kVolumePointTotal, &VolumePointTotal, 2);
        put(kCountPointTotal, &CountPointTotal, 2);
        const double values[8] = {PlotCount, PlotSize, LandArea, PopulationSize, SeFactor, VolumePointCost,
                                  CountPointCost, 0.0};
        for (std::size_t i = 0; i < kSamplingValueCount; ++i)
            put(kSamplingValues + i * kDouble, &values[i], 8);
        put(kStratumSd, t.StratumSd, sizeof t.StratumSd);
        put(kDoublePointR2, t.DoublePointR2, sizeof t.DoublePointR2);
        if (!WriteAt(StratumSummaryFile, static_cast<long>(StratumSummaryRecordNumber) * StratumSummaryRecordSize(),
                     s)) {
            NoteWriteFailure(StratumSummaryFileName, errno);
            return;
        }
    }
    if (PlotCount < SmallestStratumSampleCount)
        SmallestStratumSampleCount = static_cast<int>(PlotCount);

    // Second part: classes, heights, lengths, sub-merchantable, cull,
    // reproduction, log and dbh-grade tables.
    std::vector<unsigned char>& second =
        TractRecordRoom.Sized(static_cast<std::size_t>(GroupAccumulationRecordSize() - kAccumulationFirstPart));
    if (!ReadAccumulationRecord(base + kAccumulationFirstPart, second))
        return;
    auto at = [](std::size_t offset) { return offset - kFirstPartSize; };
    for (int k = 0; k < kDbhClasses; ++k)
        for (int p = 0; p < kProductRows; ++p) {
            const double trees = t.DbhClassTally[k][p][NumberOfTrees];
            for (int v = 0; v < kCruiseVariables; ++v)
                AddDouble(second, at(kDbhClassTally) + static_cast<std::size_t>((k * kProductRows + p) * kCruiseVariables + v) * 8,
                          A * t.DbhClassTally[k][p][v]);
            for (int h = 0; h < 3; ++h)
                AddDouble(second, at(kDbhClassHeights) + static_cast<std::size_t>((k * kProductRows + p) * 3 + h) * 8,
                          A * trees * t.DbhClassHeights[k][p][h]);
            for (int l = 0; l < kTreeLengthClasses; ++l) {
                const double* cell = t.DbhLengthTally[k][p][l];
                const std::size_t row =
                    at(kDbhLengthTally) + static_cast<std::size_t>(((k * kProductRows + p) * kTreeLengthClasses + l) * kTreeLengthCells) * 8;
                for (int c = 0; c < kTreeLengthCells; ++c)
                    AddDouble(second, row + static_cast<std::size_t>(c) * 8,
                              c < kCruiseVariables ? A * cell[c] : A * cell[0] * cell[c]);
            }
            // Sample trees of the tract: the sum over its strata.
            for (int i = 0; i < 2; ++i)
                AddDouble(second, at(kClassProductCounts) + static_cast<std::size_t>((k * kProductRows + p) * 2 + i) * 8,
                          ClassProductCounts[k][p][i]);
        }
    for (std::size_t k = 0; k < kSubMerchClasses; ++k)
        for (std::size_t i = 0; i < 2; ++i)
            AddDouble(second, at(kSubMerchTally) + static_cast<std::size_t>(k * 2 + i) * 8, A * SubMerchClassTally[k][i]);
    for (int k = 0; k < kCullClasses; ++k)
        for (int i = 0; i < 2; ++i)
            AddDouble(second, at(kCullTally) + static_cast<std::size_t>(k * 2 + i) * 8, A * t.CullTally[k][i]);
    for (std::size_t k = 0; k < kReproClasses; ++k)
        AddDouble(second, at(kReproTally) + static_cast<std::size_t>(k) * 8, A * ReproClassTally[k]);
    std::size_t next = kBaseSize;
    if (LogTally) {
        const double* cells = &LogTally[0][0][0][0][0];
        for (std::size_t i = 0; i < static_cast<std::size_t>(kLogTallyBytes / 8); ++i)
            AddDouble(second, at(next) + i * 8, A * cells[i]);
        next += kLogTallyBytes;
    }
    if (KeepDbhGradeTallyForTract) {
        const double* cells = &t.DbhGradeTally[0][0][0][0];
        for (std::size_t i = 0; i < static_cast<std::size_t>(kDbhGradeBytes / 8); ++i)
            AddDouble(second, at(next) + i * 8, A * cells[i]);
    }
    if (!WriteAccumulationRecord(base + kAccumulationFirstPart, second))
        NoteWriteFailure(GroupAccumulationFileName, errno);
}

void CCruiseCalc::WriteStratumSummaryBytes(const std::vector<unsigned char>& bytes)
{
    if (!StratumSummaryFile || StratumSummaryRecordNumber < 0)
        return;
    if (!WriteAt(StratumSummaryFile, static_cast<long>(StratumSummaryRecordNumber) * StratumSummaryRecordSize(), bytes))
        NoteWriteFailure(StratumSummaryFileName, errno);
}
