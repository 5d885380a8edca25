#pragma once
// The stratified tract's statistics: after the last stratum of a tract run,
// every tract species group is combined from its strata's scratch records
// on the computation the tract goes on with, and its tables are printed
// under the stratum label "Stratified tract", with the optimum allocation of
// sample units for the key groups.
#include <functional>
#include <string>
#include <vector>

class CCruiseCalc;
class TextReportWriter;

inline constexpr const char* kMsgFewerThanFiveSamples =
    "One or more strata have fewer than 5 samples. Required sample size estimations cannot be made.";
inline constexpr const char* kMsgFewerThanThreeSamples =
    "One or more strata have fewer than 3 samples. Sampling errors for the stratification will not be printed";
inline constexpr const char* kMsgCustomGroupNamesDiffer =
    "Cannot due custom report because group names are not the same in all strata.";
inline constexpr const char* kMsgCustomCombinedRun = "Cannot due custom report for speceies group combined runs.";

struct StratifiedTractOptions {
    int DoNotPrintCombinedReport = 0;
    int CustomReportFromLastDocument = 0;  // "Print custom report based on last qvd file in stratum file list"
    // The key species groups dialog: given the compiled groups' names, it
    // leaves those for which sample sizes are estimated. Empty keeps all.
    std::function<void(std::vector<std::string>&)> chooseKeyGroups;
    // The species composite stand tables of the tract, and their file.
    bool CompositeTables = false;
    std::string CompositeTablesPath;
};

// Combines and prints every compiled group of the tract (calc.TractGroups)
// into calc.ReportFile; nothing in a run without or with per-stratum
// reports only (calc.TractReportMode above 0).
void ComputeStratifiedTractStatistics(CCruiseCalc& calc, TextReportWriter& writer,
                                      const StratifiedTractOptions& options);
