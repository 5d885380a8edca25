#pragma once
// Per-unit-area tallies of a compilation: the twenty report rows (cruise
// variables), the grade columns, and the tables a stratum's plots are
// summed into. The tables live on the heap (about 3.3 MB) and belong to the
// computation object (CCruiseCalc::Tally).
#include <cstdint>

enum CruiseVariable : int {
    NumberOfTrees = 0,
    BasalArea,
    PulpwoodCvob,
    PulpwoodCvib,
    PulpwoodTons,
    PulpwoodCords,
    SawwoodCvob,
    SawwoodCvib,
    SawwoodTons,
    SawwoodCords,
    International,
    Doyle,
    Scribner,
    TotalCvob,
    TotalCvib,
    TotalTons,
    TotalCords,
    PulpwoodValue,
    SolidwoodValue,
    TotalValue,
};

constexpr int kCruiseVariables = 20;
constexpr int kProductRows = 5;  // product categories 1-4, then all products
constexpr int kAllProducts = 4;
constexpr int kGradeRows = 16;
constexpr int kGradeVariables = 11;
constexpr int kDbhClasses = 130;
constexpr int kTreeLengthClasses = 17;  // 0-15 from the trees, 16 all lengths
constexpr int kTreeLengthCells = 23;    // 20 cruise variables, then Hs, Hp, Hm length sums
constexpr int kCullClasses = 75;
constexpr int kLogDiameterSlots = 25;   // 24 classes and the all-classes slot
constexpr int kLogLengthSlots = 33;

// Per acre to per hectare, combined with the unit change of each row.
extern const double CruiseVariableMetricFactor[kCruiseVariables];
extern const double GradeVariableMetricFactor[kGradeVariables];
extern const char* const CruiseVariableLabel[kCruiseVariables];
constexpr double kTreesPerHectare = 2.471053815;
constexpr double kBasalAreaPerHectare = 0.22956841141090667;
constexpr double kFeetPerHectare = 7.531772016671707;  // feet per acre to decimetres per hectare
constexpr double kDbhSumPerHectare = 6.2764766901;      // trees x inches per acre to trees x cm per hectare

struct StandTallyTables {
    // The current plot, per acre (per hectare after AddPlotTotals in a metric run).
    double PlotTally[kProductRows][kCruiseVariables];
    double PlotDbhSum[kProductRows];
    double PlotGradeTally[kGradeRows][kGradeVariables][kProductRows];
    // Bit r set: a tree of the current plot added to grade row r (0-14) of
    // PlotGradeTally; the rows without it hold zeros.
    std::uint32_t PlotGradeRowsUsed;
    // The species group: sums while plots are added, statistics afterwards.
    double StratumMeans[kProductRows][kCruiseVariables];
    double StratumErrorPercent[kProductRows][kCruiseVariables];
    double StratumCovariance[kProductRows][kCruiseVariables][kCruiseVariables];
    double StratumMeanCovariance[kProductRows][kCruiseVariables][kCruiseVariables];
    double StratumDbhSums[kProductRows][5];
    double AllPointBaSum[kProductRows], AllPointBaSumSq[kProductRows];
    double VolumePointBaSum[kProductRows], VolumePointBaSumSq[kProductRows];
    double DoubleSampleRegression[6][kProductRows][kCruiseVariables];
    double StratumGradeMeans[kGradeRows][kGradeVariables][kProductRows];
    double StratumGradeErrorPercent[kGradeRows][kGradeVariables][kProductRows];
    double DbhClassTally[kDbhClasses][kProductRows][kCruiseVariables];
    double DbhClassHeights[kDbhClasses][kProductRows][3];
    double DbhLengthTally[kDbhClasses][kProductRows][kTreeLengthClasses][kTreeLengthCells];
    double DbhGradeTally[kDbhClasses][kGradeRows][kGradeVariables][kProductRows];
    double CullTally[kCullClasses][2];
    // Written by the statistics only.
    double StratumGradeCvPercent[kGradeRows][kGradeVariables][kProductRows];
    double StratumGradeSd[kGradeRows][kGradeVariables][kProductRows];
    double StratumCvPercent[kProductRows][kCruiseVariables];
    double StratumSd[kProductRows][kCruiseVariables];
    double DoublePointR2[kProductRows][kCruiseVariables];
    int RequiredSampleSizes[8][kProductRows][kCruiseVariables];
    // Per tree, rebuilt by TallyTree.
    double TreeCruiseValues[kCruiseVariables];
    double TreeGradeTable[kGradeRows][kGradeVariables];
    double PlugInCruiseValues[kCruiseVariables];
};

// The log distribution block: [small-end diameter class][length class]
// [grade row][grade variable][product]; 5,808,000 bytes.
using LogTallyBlock = double[kLogDiameterSlots][kLogLengthSlots][kGradeRows][kGradeVariables][kProductRows];
