#pragma once
// What the report tables of a compilation read: the open report file, the
// table counter, heading texts, print options, and the statistics and
// tallies of the species group (or stratified tract) being reported.
//
// The compilation fills one ReportContext per run and refreshes its
// statistics after each group's statistics pass; the table writers only read
// it, except for TableCounter, which every table raises before its title.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/compilation/StandTallies.h"

// CruiseVariable, the product rows and the grade and class capacities are
// those of the compilation's tallies.
constexpr int kReportProducts = kProductRows;  // product classes 1-4 and all products
constexpr int kReportDbhClasses = kDbhClasses;
constexpr int kSampleSizeSets = 8;             // allowable errors 5,10,15,20 % of two point sets
constexpr int kReproClasses = 25;
constexpr int kSubMerchClasses = 64;

// Statistics and tallies of one species group after its statistics pass
// (per unit area, already converted in a metric run). Large: allocate on the
// heap.
struct ReportStatistics {
    double StratumMeans[kReportProducts][kCruiseVariables] = {};
    double StratumErrorPercent[kReportProducts][kCruiseVariables] = {};
    double StratumCvPercent[kReportProducts][kCruiseVariables] = {};
    double StratumMeanCovariance[kReportProducts][kCruiseVariables][kCruiseVariables] = {};
    // Per product: [0] mean dbh sum, [2] its variance, [4] its covariance
    // with the mean number of trees.
    double StratumDbhSums[kReportProducts][5] = {};

    // [grade row][grade variable][product]
    double StratumGradeMeans[kGradeRows][kGradeVariables][kReportProducts] = {};
    double StratumGradeErrorPercent[kGradeRows][kGradeVariables][kReportProducts] = {};
    double StratumGradeCvPercent[kGradeRows][kGradeVariables][kReportProducts] = {};

    // [set and allowable error][product][cruise variable]
    std::int32_t RequiredSampleSizes[kSampleSizeSets][kReportProducts][kCruiseVariables] = {};

    double DbhClassTally[kReportDbhClasses][kReportProducts][kCruiseVariables] = {};
    // Average heights Hs, Hp, Hm by dbh class and product.
    double DbhClassHeights[kReportDbhClasses][kReportProducts][3] = {};
    std::int32_t FirstDbhClass = kReportDbhClasses;  // none tallied: First > Last
    std::int32_t LastDbhClass = 0;

    double ReproCountTally[kReproClasses] = {};
    double SubMerchTally[kSubMerchClasses][2] = {};  // trees, basal area
    double CullTally[kCullClasses][2] = {};          // trees, basal area
    std::int32_t ReproClassCount = 10;     // 25 in a metric run
    std::int32_t SubMerchClassCount = 25;  // 64 in a metric run
    std::int32_t CullClassCount = 30;      // 75 in a metric run
};

// One of the four "Table 1" to "Table 4" lines of the classic stand table
// options.
struct VolumeUnitTableEntry {
    std::int32_t Print = 0;
    std::int16_t SawlogUnit = 0;    // 0 to 8
    std::int16_t PulpwoodUnit = 0;  // 0 to 5
};

struct ReportContext {
    std::FILE* ReportFile = nullptr;  // borrowed; never closed here
    std::int32_t TableCounter = 0;

    std::string TractName;
    std::string SpeciesGroupName;
    std::int32_t GrowthProjectionRun = 0;
    std::int32_t GrowBackwards = 0;
    // Entries 1 to 4 are the product classes: labels padded with periods to
    // 12 characters, column names padded with blanks to 10.
    std::array<std::string, 11> ProductClassLabel;
    std::array<std::string, 11> ProductClassColumnName;
    std::array<std::string, 10> GradeColumnName;  // padded with blanks to 10

    std::uint32_t VolumeSuppressionMask = 0;  // bit set: the report row is left out
    std::int32_t ValueAppraisal = 0;
    std::uint16_t ConfidencePercent = 95;
    bool Metric = false;  // a metric run
    // The area the tables' totals are on: the stratum's, or the tract's in
    // the stratified tract's tables.
    double LandArea = 0.0;
    double TractArea = 0.0;
    double AllowableErrorPercent = 0.0;
    std::int32_t CruiseMethod = 0;  // 0 plot, 1 point, 2 double point, 3 stump plot
    std::uint8_t TractRunStratum = 0;
    std::int32_t PrintEachStratum = 0;
    // A stratified tract's "Assume post stratification": 0 not asked, 1
    // assumed, 2 asked but left off because the documents were broken into
    // their listed strata.
    std::int32_t PostStratificationNote = 0;

    // Executive summary and grade options.
    std::uint16_t PrintReproductionReport = 0;
    std::uint16_t PrintSubMerchantableReport = 0;
    std::uint16_t PrintCullTreeTables = 0;
    std::uint16_t PrintGradeVolumeByProduct = 0;
    std::uint16_t PrintUnitAreaGradeReport = 0;
    std::uint16_t PrintTotalTractGradeReport = 0;

    // Dbh class table options.
    std::uint16_t OddDbhClasses = 0;
    std::uint16_t PrintTreeLengthTables = 0;
    std::int32_t PrintUnitAreaVolumeRows = 0;
    std::int32_t PrintUnitAreaValueRows = 0;
    std::int32_t PrintTotalVolumeRows = 0;
    std::int32_t PrintTotalValueRows = 0;
    std::int32_t PrintUnitAreaProductClassTables = 0;
    std::int32_t PrintTotalProductClassTables = 0;
    std::int32_t PrintUnitAreaValueTable = 0;
    std::int32_t PrintTotalValueTable = 0;
    std::array<VolumeUnitTableEntry, 4> VolumeUnitTable{};

    // The one-plot (cumulative) data entry form and its plot counts: the
    // reproduction and sub-merchantable tables need plots entered there.
    bool CumulativeDataEntry = false;
    std::int32_t ReproPlotCount = 0;
    std::int32_t SubMerchPlotCount = 0;

    // Run errors of the writers (the run's error file); may be empty.
    std::function<void(const std::string&)> LogRunError;

    const ReportStatistics* Stats = nullptr;
};

// The variant of a title's first words: the plain form, or the future or
// past form in a growth projection run.
const char* ReportVariantWord(const ReportContext& ctx, const char* plain, const char* future,
                              const char* past);
