#pragma once
// The report options of one run and their three stored texts in the settings
// store under the program's key: "QVReports" (100 integer slots, two
// characters each), "QVReportsParams" (7 numbers, twelve characters each) and
// "QVReportsExpDll" (the custom export module path).
#include <string>

class CSettingsStore;

namespace qx {

struct ReportOptions {
    // Report flags, one per worksheet (1 on; any value but 0 counts as on).
    int ReportStandLister = 1, ReportTreeSum = 0, ReportPivotTableData = 0, ReportInfoAndStats = 1;
    int ReportTractLogDistribution = 1, ReportStandLogDistribution = 1, ReportStandStats = 1, ReportTractStats = 1;
    int ReportStandGroupProdDbh = 1, ReportTractGroupProdDbh = 1, ReportStandGrade = 1, ReportTractGrade = 1;
    int ReportTractGroupProdValue = 1, ReportStandGroupProdValue = 1, ReportTractGradeValue = 1;
    int ReportStandGradeValue = 1;
    int ReportStandClassGroupProdDbh = 0, ReportTractClassGroupProdDbh = 0, ReportStandClassGroupProdValue = 0;
    int ReportTractClassGroupProdValue = 0, ReportStandClassGroupProd = 0, ReportTractClassGroupProd = 0;
    int ReportStandRowGrade = 0, ReportTractRowGrade = 0, ReportBiomass = 0;
    int DatabaseExportMode = 0;          // 0 none, 1 named, 2 fixed, 3 KXR database
    int PrimaryReportGroup = 0;          // 0 the species groups, 1..3 groupings A..C
    int StatisticsTargetUnit = 7;
    int AppendToFixedDatabase = 1;
    int BoardFootRule = 1;
    int CubicUnit = 1;
    int WeightUnit = 0;
    int StandListerByGroup = 0;
    int DualReportGroup = 1;             // 1..3 groupings A..C
    int GradeTableCubicLine = 0, GradeTableTonsCordsLines = 0, GradeTableValueLine = 0;
    int StratumMaskChange[10]{};         // character indexes, 0 = no change
    int StratumMaskTo[10]{};
    // Slots kept only to be stored again.
    int SpareShared1 = 1, Spare51 = 0, Spare52 = 0, SpareShared2 = 0;

    double ConfidencePercent = 95.0;
    double MaximumErrorPercent = 10.0;
    double ReservedParams[5] = {1.0, 0.0, 0.0, 0.0, 499.0};  // fields 3 to 7

    std::string CustomExportModulePath;
    std::string ReportTitle, ReportLocation, AlternateFileName;  // not stored

    // The volume sheets' top-wood switches: fixed for the module, never stored.
    int ExcludeTopFromTreeWeight = 1, ExcludeTopFromTreeVolume = 0;
    int ExcludeTopFromUnitValue = 1, ExcludeTopFromTotalValue = 0;
};

constexpr int kReportFlagCount = 25;
// The board-foot rule list of the options, by BoardFootRule (the last item is blank).
inline constexpr const char* kBoardFootRuleItems[4] = {"International-1/4\"", "Doyle", "Scribner", " "};
// The 25 report flags, the six dual-grouping ones included.
int SelectedReportFlagSum(const ReportOptions& o);
// The options that slot k (0..99) of "QVReports" stores.
int& ReportOptionSlot(ReportOptions& o, int slot);

std::string FormatReportOptionInts(const ReportOptions& o);
std::string FormatReportOptionParams(const ReportOptions& o);
// Reads leave the options as they are when a value is missing, longer than
// 260 bytes, or not of the length (and parity) of the current options' text.
void ReadReportOptionInts(ReportOptions& o, const CSettingsStore& store);
void ReadReportOptionParams(ReportOptions& o, const CSettingsStore& store);
void ReadCustomExportModulePath(ReportOptions& o, const CSettingsStore& store);
void WriteReportOptionInts(const ReportOptions& o, CSettingsStore& store);
void WriteReportOptionParams(const ReportOptions& o, CSettingsStore& store);
void WriteCustomExportModulePath(const ReportOptions& o, CSettingsStore& store);

}  // namespace qx
