#include "engine/StandTallies.h"

#include <cstring>

#include "engine/CruiseCalc.h"

namespace {
constexpr double kCubicPerHectare = 0.06997245180288084;
constexpr double kTonsPerHectare = 2.241702312533015;
}  // namespace

const double CruiseVariableMetricFactor[kCruiseVariables] = {
    kTreesPerHectare, kBasalAreaPerHectare, kCubicPerHectare, kCubicPerHectare, kTonsPerHectare,
    kTreesPerHectare, kCubicPerHectare,     kCubicPerHectare, kTonsPerHectare,  kTreesPerHectare,
    kTreesPerHectare, kTreesPerHectare,     kTreesPerHectare, kCubicPerHectare, kCubicPerHectare,
    kTonsPerHectare,  kTreesPerHectare,     kTreesPerHectare, kTreesPerHectare, kTreesPerHectare,
};

const double GradeVariableMetricFactor[kGradeVariables] = {
    kCubicPerHectare, kCubicPerHectare, kTonsPerHectare, kTreesPerHectare, kTreesPerHectare, kTreesPerHectare,
    kTreesPerHectare, kTreesPerHectare, kFeetPerHectare, 6.276476696502006, kTreesPerHectare,
};

const char* const CruiseVariableLabel[kCruiseVariables] = {
    "NumberOfTrees.:", "BasalArea.....:", "PulpWood(CVob):", "PulpWood(CVib):", "PulpWood(Tons):",
    "PulpWood(Cord):", "SawWood(CVob).:", "SawWood(CVib).:", "SawWood(Tons).:", "SawWood(Cord).:",
    "International.:", "Doyle.........:", "Scribner......:", "Total(CVob)...:", "Total(CVib)...:",
    "Total(Tons)...:", "Total(Cords)..:", "Pulpwood..$$$.:", "SolidWood.$$$.:", "Total.....$$$.:",
};

#define QV_ZERO(member) std::memset(&(member), 0, sizeof(member))

void CCruiseCalc::ClearPlotTallies()
{
    StandTallyTables& t = *Tally;
    QV_ZERO(t.PlotTally);
    QV_ZERO(t.PlotDbhSum);
    QV_ZERO(t.PlotGradeTally);
}

void CCruiseCalc::ClearGroupTallies()
{
    StandTallyTables& t = *Tally;
    QV_ZERO(t.StratumMeans);
    QV_ZERO(t.StratumErrorPercent);
    QV_ZERO(t.StratumCovariance);
    QV_ZERO(t.StratumMeanCovariance);
    QV_ZERO(t.StratumDbhSums);
    QV_ZERO(t.AllPointBaSum);
    QV_ZERO(t.AllPointBaSumSq);
    QV_ZERO(t.VolumePointBaSum);
    QV_ZERO(t.VolumePointBaSumSq);
    QV_ZERO(t.DoubleSampleRegression);
    QV_ZERO(t.StratumGradeMeans);
    QV_ZERO(t.StratumGradeErrorPercent);
    QV_ZERO(t.DbhClassTally);
    QV_ZERO(t.DbhClassHeights);
    QV_ZERO(t.DbhLengthTally);
    QV_ZERO(t.DbhGradeTally);
    QV_ZERO(t.CullTally);
    // The reproduction, sub-merchantable and sample-tree tallies are filled by
    // the tree engine into its own arrays.
    QV_ZERO(SubMerchClassTally);
    QV_ZERO(ReproClassTally);
    QV_ZERO(ClassProductCounts);
    if (LogTally)
        std::memset(LogTally, 0, sizeof(LogTallyBlock));
}

void CCruiseCalc::AddPlotTotals()
{
    StandTallyTables& t = *Tally;
    for (int v = 0; v < kCruiseVariables; ++v) {
        t.PlotTally[kAllProducts][v] = 0.0;
        for (int p = 0; p < kAllProducts; ++p) {
            if (MetricRun)
                t.PlotTally[p][v] *= CruiseVariableMetricFactor[v];
            t.PlotTally[kAllProducts][v] += t.PlotTally[p][v];
        }
    }
    t.PlotDbhSum[kAllProducts] = 0.0;
    for (int p = 0; p < kAllProducts; ++p) {
        if (MetricRun)
            t.PlotDbhSum[p] *= kDbhSumPerHectare;
        t.PlotDbhSum[kAllProducts] += t.PlotDbhSum[p];
    }

    // Point basal area of a double-point cruise, by product or for all
    // products together.
    double pointBa[kProductRows] = {};
    for (int p = 0; p < kProductRows; ++p) {
        if (DoubleSampleTotalBa) {
            for (int q = 0; q < kAllProducts; ++q)
                pointBa[p] += t.PlotTally[q][BasalArea];
        } else {
            pointBa[p] = t.PlotTally[p][BasalArea];
        }
    }
    if (PlotKind == 2 || PlotKind == 3) {
        for (int p = 0; p < kProductRows; ++p) {
            t.AllPointBaSum[p] += pointBa[p];
            t.AllPointBaSumSq[p] += pointBa[p] * pointBa[p];
            if (PlotKind == 2) {
                t.VolumePointBaSum[p] += pointBa[p];
                t.VolumePointBaSumSq[p] += pointBa[p] * pointBa[p];
            }
        }
    }

    if (PlotKind <= 2) {
        for (int p = 0; p < kProductRows; ++p) {
            for (int a = 0; a < kCruiseVariables; ++a) {
                const double ya = t.PlotTally[p][a];
                t.StratumMeans[p][a] += ya;
                t.StratumErrorPercent[p][a] += ya * ya;
                for (int b = a + 1; b < kCruiseVariables; ++b) {
                    t.StratumCovariance[p][a][b] += ya * t.PlotTally[p][b];
                    t.StratumCovariance[p][b][a] = t.StratumCovariance[p][a][b];
                }
                t.StratumCovariance[p][a][a] = t.StratumErrorPercent[p][a];
                if (a == 0 && !DoubleSampleTotalBa) {
                    t.StratumDbhSums[p][0] += t.PlotDbhSum[p];
                    t.StratumDbhSums[p][1] += t.PlotDbhSum[p] * t.PlotDbhSum[p];
                    t.StratumDbhSums[p][3] += t.PlotDbhSum[p] * t.PlotTally[p][NumberOfTrees];
                }
                if (PlotKind == 2 && pointBa[p] >= 0.0) {
                    const double x = pointBa[p];
                    t.DoubleSampleRegression[0][p][a] += 1.0;
                    t.DoubleSampleRegression[1][p][a] += x;
                    t.DoubleSampleRegression[2][p][a] += x * x;
                    t.DoubleSampleRegression[3][p][a] += ya;
                    t.DoubleSampleRegression[4][p][a] += ya * ya;
                    t.DoubleSampleRegression[5][p][a] += x * ya;
                }
            }
        }
    }

    for (int gv = 0; gv < kGradeVariables; ++gv) {
        for (int p = 0; p < kProductRows; ++p) {
            double rowSum = 0.0;
            for (int row = 0; row < 15; ++row) {
                if (MetricRun)
                    t.PlotGradeTally[row][gv][p] *= GradeVariableMetricFactor[gv];
                if (row <= 11)
                    rowSum += t.PlotGradeTally[row][gv][p];
            }
            t.PlotGradeTally[15][gv][p] = rowSum;
            if (PlotKind <= 2) {
                for (int row = 0; row < kGradeRows; ++row) {
                    const double y = t.PlotGradeTally[row][gv][p];
                    t.StratumGradeMeans[row][gv][p] += y;
                    t.StratumGradeErrorPercent[row][gv][p] += y * y;
                }
            }
        }
    }
}
