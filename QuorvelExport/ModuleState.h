#pragma once
// The report-workbook module's state: what it accumulates from the trees,
// plots and groups of one run, by reporting group, dbh class and product
// class, and the run's own switches. Module-wide, alive from the module's
// load to its unload; the entry points fill it and the sheet writers read it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "QuorvelExport/Names.h"
#include "QuorvelExport/ReportOptions.h"
#include "core/ExportInterface.h"
#include "platform/XlsxWorkbook.h"

namespace qx {

constexpr int kReportGroups = 201;    // 0..199, 200 = all groups
constexpr int kAllGroups = 200;
constexpr int kDbhSlots = 101;        // 0..99, 100 = all dbh classes
constexpr int kAllDbh = 100;
constexpr int kProductSlots = 16;     // 0..10 product classes, 15 = all
constexpr int kAllProducts = 15;
constexpr int kValueUnits = 20;
constexpr int kSubs = 36;

// One reporting group's stand or tract summary.
struct StandTractSummaryByDbh {
    int AllClassesIndex = kAllDbh;
    double Area = 0.0;
    double DbhTables[256][kDbhSlots]{};
    double Totals[257]{};
    double DbhProductEntries[kDbhSlots][kProductSlots][kSubs]{};
};

// The 201 summaries of a stand or tract array (groups 0..199 and all groups).
// A summary is allocated when its group is first written; until then it reads
// as a zero summary with the element's area, so a stand allocates only what
// its trees reach. Summaries released by a reset are reused.
class SummaryArray {
public:
    std::size_t size() const { return size_; }
    void clear();
    // 201 absent elements, each with the area.
    void Reset(double area);
    bool Present(std::size_t i) const { return Check(i), cells_[i] != nullptr; }
    double Area(std::size_t i) const { return Check(i), cells_[i] ? cells_[i]->Area : areas_[i]; }
    void AddArea(std::size_t i, double area);
    // The element, allocated (zero, with its area) when absent.
    StandTractSummaryByDbh& operator[](std::size_t i);
    // The element, or a zero summary with its area when absent.
    const StandTractSummaryByDbh& operator[](std::size_t i) const;

private:
    void Check(std::size_t i) const;
    std::size_t size_ = 0;
    std::array<std::unique_ptr<StandTractSummaryByDbh>, kReportGroups> cells_;
    std::array<double, kReportGroups> areas_{};
    std::vector<std::unique_ptr<StandTractSummaryByDbh>> pool_;
    mutable std::unique_ptr<StandTractSummaryByDbh> zero_;
};

// One plot's per-acre sums of the statistics lines [group][line][value],
// kept only for the groups its trees reached (a plot element of the stand
// statistics; every other cell reads 0).
class PlotMeans {
public:
    PlotMeans() { slots_.fill(-1); }
    double Mean(int group, int line, int value) const {
        const std::int16_t k = slots_.at(static_cast<std::size_t>(group));
        return k < 0 ? 0.0 : blocks_[static_cast<std::size_t>(k)][static_cast<std::size_t>(line * 2 + value)];
    }
    bool Has(int group) const { return slots_.at(static_cast<std::size_t>(group)) >= 0; }
    double& At(int group, int line, int value);
    // The group's lines, allocated when absent: (line, value) sits at line * 2 + value.
    double* Lines(int group);

private:
    std::array<std::int16_t, kReportGroups> slots_;
    std::vector<std::array<double, kProductSlots * 2>> blocks_;
};

// Sampling statistics of one plot, of the stand or of the tract.
struct StandTractInventorySummaryGeneral {
    double SampleUnitCount = 0.0;
    double SecondaryPlotCount = 0.0;
    double ReproductionPlotCount = 0.0;
    double SamplesRequired[4]{};
    double Area = 0.0;
    double StandCount = 0.0;
    double Mean = 0.0, CoefficientOfVariation = 0.0, StandardDeviation = 0.0, StandardError = 0.0;
    double LowerLimit = 0.0, UpperLimit = 0.0;
    double ConfidencePercent = 95.0;
    double MaximumErrorPercent = 10.0;
    double LineSamplesRequired = 5.0;
    double LineErrorPercent = 0.0, LineMean = 0.0, LineCoefficientOfVariation = 0.0;
    double LineStandardDeviation = 0.0, LineStandardError = 0.0, LineLowerLimit = 0.0, LineUpperLimit = 0.0;
    double BiomassMean = 0.0, BiomassStandardDeviation = 0.0, BiomassCoefficientOfVariation = 0.0;
    double BiomassStandardError = 0.0, BiomassLowerLimit = 0.0, BiomassUpperLimit = 0.0;
    double BiomassSamplesRequired[4]{};
    double Means[kReportGroups][kProductSlots][2]{};
    double StandardDeviations[kReportGroups][kProductSlots][2]{};
    double StandardErrors[kReportGroups][kProductSlots][2]{};
};

struct StandRollupGeneral {
    char SiteSpeciesName[64]{};
    double SiteIndex = 0.0, SiteBaseAge = 0.0, SiteTreeHeight = 0.0, SiteTreeAge = 0.0, SiteTreeCount = 0.0;
    double AcreValues[kReportGroups][kProductSlots][kValueUnits]{};
};

struct StandHeaderRecord {
    char TractName[128]{};
    char StandName[128]{};
    char CruiseDate[32]{};
    char Cruisers[80]{};
    char CruiseMethodName[112]{};
    int SampleUnitCount = 0;
    double PlotSize = 0.0, SiteTreeHeight = 0.0, SiteIndex = 0.0, Area = 0.0;
    char SiteSpeciesName[64]{};
    int SiteBaseAge = 0;
    double SiteTreeCount = 0.0;
};

// What the rows of one plot share in the tree list: its identifier and
// stratum, sample words and sizes, position and code bytes. Kept once for
// the plot's rows rather than in each of them.
struct PlotPart {
    char PlotId[25];
    char StratumName[25];
    char SampleNames[4][6];
    std::uint8_t PlotBytes[4];
    double SampleValues[4];
    double PlotCoordinate2;
    double PlotCoordinate1;
};

// One row of the tree list: a tree, or a plot without trees (tree number 0),
// holding only what the two lists show of it.
struct StandDetail {
    char CodeName1[16];
    char CodeName2[16];
    std::int16_t SpeciesGroup;
    std::int16_t TreeCode;
    std::int32_t TreeCountValue;   // the recorded age
    std::uint8_t TreeClass;        // the product category 1..9
    std::uint8_t ProductClass;     // the tree class 0..10
    std::uint8_t CodeByte1Plus1;
    std::uint8_t CodeByte2Plus1;
    std::uint8_t OptionBytePlus1;
    std::uint8_t OptionBytes[3];
    std::int32_t PlotPartNumber;   // the row's entry of ModuleState::PlotParts from 1; 0 none (an empty part)
    std::int32_t PlotNumber;
    std::int32_t TreeNumber;
    float Dbh;
    float TreeCodeValue;
    float TreeValue;
    float HeightValue2;
    float Expansion;
    float ExpandedBasalArea;
    float MerchValues[5];
    float BoardFeet[3];
    float TopwoodValues[5];
    float HeightValue;
    float HeightsRecorded[4];
    float FirstHeight;
    float ThirdHeight;
    float SecondHeight;
    float DiameterValue;
    float DoubledDiameter;
    float DiameterValue2;
    float WeightSum;
    float Weights[12];
};

// The tree rows of a stand, in blocks of rows that never move once written:
// a large stand grows without copying its rows, one zeroed allocation a block
// (calloc: large blocks come zero from the system without being cleared).
static_assert(std::is_trivial_v<StandDetail>);
class TreeRowStore {
public:
    // The rows that fill a block of 2 MiB, the unit large blocks come in.
    static constexpr std::size_t kBlockRows = (std::size_t{2} << 20) / sizeof(StandDetail);
    std::size_t size() const { return size_; }
    StandDetail& operator[](std::size_t i) { return blocks_[i / kBlockRows].get()[i % kBlockRows]; }
    const StandDetail& operator[](std::size_t i) const { return blocks_[i / kBlockRows].get()[i % kBlockRows]; }
    // New rows are zero; blocks that no row uses any more are freed.
    void resize(std::size_t n);
    void assign(std::size_t n) {
        clear();
        resize(n);
    }
    void clear() {
        blocks_.clear();
        size_ = dirty_ = 0;
    }

private:
    struct BlockFree {
        void operator()(StandDetail* block) const;
    };
    std::vector<std::unique_ptr<StandDetail, BlockFree>> blocks_;
    std::size_t size_ = 0;
    std::size_t dirty_ = 0;  // rows at or past this one have never been handed out since their block came
};

using LogDistributionTable = double[kReportGroups][4][38][18];

// Memory for a large table that starts zero and is filled sparsely: mapped
// on its own in small pages that come zero from the system, so a stand takes
// only the pages its trees reach (a few groups of the 201), and given back
// whole when the table goes.
void* AllocateZeroPages(std::size_t bytes);
void FreeZeroPages(void* block, std::size_t bytes);
template <class T>
struct ZeroPagesFree {
    void operator()(T* table) const { FreeZeroPages(table, sizeof(T)); }
};
template <class T>
using ZeroPagesTable = std::unique_ptr<T, ZeroPagesFree<T>>;
template <class T>
ZeroPagesTable<T> NewZeroPagesTable() {
    return ZeroPagesTable<T>(static_cast<T*>(AllocateZeroPages(sizeof(T))));
}
using GradeTable = double[5][kReportGroups][19];

struct LogKindTally {
    double Length[kReportGroups][12]{};
    double DSum[kReportGroups][12]{};
    double Count[kReportGroups][12]{};
};

// The pivot data of a stand: for every dbh class (0..99, 100 all classes)
// and reporting group (0..200) the statistics lines by value unit. A cell's
// block of lines is allocated when the cell is first written, so the table
// grows with the trees a stand has instead of holding every cell.
class PivotTable {
public:
    PivotTable() { slots_.fill(-1); }
    double Get(int dbh, int group, int line, int unit) const;
    double& At(int dbh, int group, int line, int unit);
    // The cell's lines, allocated when absent: value (line, unit) sits at
    // line * kValueUnits + unit. For callers that add many values to one cell.
    double* Lines(int dbh, int group);
    // Every value back to 0; the blocks are freed.
    void Clear();
    std::size_t BlockCount() const { return blocks_.size(); }

private:
    using Block = std::array<double, kProductSlots * kValueUnits>;
    static std::size_t Cell(int dbh, int group);
    static std::size_t Value(int line, int unit);
    std::array<std::int32_t, std::size_t(kDbhSlots) * kReportGroups> slots_;
    std::vector<std::unique_ptr<Block>> blocks_;
};

// One loaded export module the calls are forwarded to.
struct ForwardModule {
    void* Handle = nullptr;
    ExportEntryTable Entries;
};

// A document's grouping: the species-group names and, for the primary and
// the dual report group, the number of reporting groups, their names and the
// map from species group to reporting group.
struct GroupingState {
    std::vector<std::string> SpeciesGroupNames;
    int Count[2] = {200, 200};
    std::vector<std::string> Names[2];
    std::array<std::int16_t, 200> Map[2]{};
    bool operator==(const GroupingState&) const = default;
};

struct ModuleState {
    ModuleState() {
        // Until the options choose a grouping, the species groups report as themselves.
        for (int g = 0; g < 200; ++g) PrimaryGroupMap[g] = DualGroupMap[g] = static_cast<std::int16_t>(g);
    }
    // ---- run switches ----
    int RunDisabled = 0;
    int SelectedReportCount = 1;
    int BatchSequence = 0;
    int FileIndex = 0;
    int InitializeCount = 0;
    bool RunBegun = false;  // a document was initialised since the state was fresh
    ReportOptions Options;
    ForwardModule Custom, Database;
    std::string TargetDatabasePath;
    std::uint8_t TwoInchClasses = 0;     // the run option byte of the initialisation
    // The unit indexes the options derive.
    int StatisticsGeneralIndex = 15, StatisticsSawtimberIndex = 8, StatisticsPulpwoodIndex = 4;

    // ---- run ----
    int RunMode = 0;                     // 0 interactive, 1 server with a hidden window, 2 server
    int ExportStatus = 0;                // the run end's result: 3 when the run was refused or broke
    std::vector<std::string> ErrorMessages;  // what an unattended run could not show
    std::string InputPath, OutputFolder, BaseName, WorkbookPath, ErrorFilePath;
    std::string ProgramFolder, MasterWorkbookPath, MasterDatabasePath, TreeSumCsvPath, BiomassCsvPath;
    std::FILE* TreeSumCsvFile = nullptr;
    // The row (from 0) of worksheet 15 that the tree list file's next line
    // takes: its cells are made as the lines are written (the file is not
    // read back) and kept out of memory until the save.
    int TreeSumSheetRow = 1;
    std::FILE* BiomassCsvFile = nullptr;
    std::string RunDateText, HeaderDateText, HeaderLabel, SiteSpeciesLabel;
    int SheetSelected[42]{};             // by worksheet number 1..41
    int NextRow[42]{};                   // next free row of each worksheet's writer
    bool GroupingMismatchShown = false;
    GroupingState ReferenceGrouping, CurrentGrouping;
    std::string TractName, CruiseDate, Cruisers, Location, OwnerText, OtherText, StandFileName;
    int RunCruiseMethod = 0;
    std::string RunSamplingText, RunCruiseMethodName;
    int BoardFootIndex = 11, CubicIndexSaw = 7, CubicIndexTop = 3, WeightIndexSaw = 8, WeightIndexTop = 4;
    double BoardFootFactor = 1.0;
    std::string BoardFootRuleName = "Doyle", StatisticsTargetName = "Tons";
    NameTables Names;
    StandRecord CurrentStand;
    std::vector<StandRecord> StandList;
    const ExportInitBlock* InitBlockForSheets = nullptr;

    // ---- grouping ----
    std::int16_t PrimaryGroupMap[200]{};
    std::int16_t DualGroupMap[200]{};
    int CurrentPrimaryGroup = 0;
    int CurrentDualGroup = 0;

    // ---- stand ----
    double StandArea = 0.1;
    double TotalTractArea = 0.0;
    double StandPlotCount = 0.0;
    int RunPlotTotal = 0;
    std::string StandName;
    // The first stratum the stand's plots name, and whether a plot named
    // another: a document of several strata is its tract.
    std::string StandStratum;
    bool StandStrataMixed = false;

    // ---- the plot call's kept values ----
    std::string PlotIdentifier, PlotStratumName;
    char MainSampleWord[6] = "Plot", PulpwoodSampleWord[6] = "Plot", SecondarySampleWord[6] = "Plot",
         ReproSampleWord[6] = "Plot";
    double PlotValues[4]{};
    double PlotCoordinates[2]{};
    std::uint8_t PlotCodeBytes[4]{};     // 0x0b8, 0x0ba, 0x0bb, 0x0be
    int PlotSizeHistogram[1000]{};
    int BafHistogram[1000]{};
    int FixedPlotCount = 0, PointPlotCount = 0;
    int CruiseMethod = 0;
    double SamplingValue = 0.0;  // the largest plot size or factor used
    // Every plot size or factor used when there were several ("10.0 / 20.0",
    // or the range "5.0 to 40.0" of more than four); empty otherwise.
    std::string MixedSamplingValues;
    bool SamplingSettled = false;  // the values above hold the plot sizes counted so far
    std::string SamplingText, CruiseMethodName, SampleWord;

    // ---- accumulators ----
    SummaryArray StandGroupSummaries, StandClassSummaries;
    SummaryArray TractGroupSummaries, TractClassSummaries;
    std::vector<PlotMeans> PlotInventorySummaries;
    std::unique_ptr<StandTractInventorySummaryGeneral> StandInventorySummary =
        std::make_unique<StandTractInventorySummaryGeneral>();
    std::unique_ptr<StandTractInventorySummaryGeneral> TractInventorySummary =
        std::make_unique<StandTractInventorySummaryGeneral>();
    std::unique_ptr<StandTractSummaryByDbh> StandAllGroupsSummary = std::make_unique<StandTractSummaryByDbh>();
    std::unique_ptr<StandTractSummaryByDbh> TractAllGroupsSummary = std::make_unique<StandTractSummaryByDbh>();
    std::unique_ptr<StandRollupGeneral> StandRollup = std::make_unique<StandRollupGeneral>();
    StandHeaderRecord StandHeader;
    ZeroPagesTable<LogDistributionTable> StandLogDistribution = NewZeroPagesTable<LogDistributionTable>();
    ZeroPagesTable<LogDistributionTable> TractLogDistribution = NewZeroPagesTable<LogDistributionTable>();
    std::unique_ptr<LogKindTally> StandLogTally = std::make_unique<LogKindTally>();
    std::unique_ptr<LogKindTally> TractLogTally = std::make_unique<LogKindTally>();
    double StandSawTopWeight[kReportGroups]{};
    double TractSawTopWeight[kReportGroups]{};
    // The grade tables of the grade, grade value and row grade sheets (the
    // row grade sheets' tables would take the same additions: one pair serves).
    std::unique_ptr<GradeTable> StandGradeTable{new GradeTable[1]()};
    std::unique_ptr<GradeTable> TractGradeTable{new GradeTable[1]()};
    // Made by the run start when Pivot Table Data is selected.
    std::unique_ptr<PivotTable> PivotBuffer;

    // ---- tree rows ----
    TreeRowStore TreeRows;
    // The plots' shared parts of the stand's rows; the part of each plot
    // index (its number, 0 none yet), and that of the plot call's values as
    // they stand (0 until a row asks for it after the call).
    std::vector<PlotPart> PlotParts;
    std::vector<std::int32_t> PlotPartOfPlot;
    std::int32_t CurrentPlotPart = 0;
    int TreeRowCount = 0;
    int CurrentTreeRow = 0;
};

ModuleState& State();
// The row's plot part; an empty part for a row without one.
const PlotPart& PlotPartOf(const ModuleState& s, const StandDetail& row);
// A new part for the row alone (for callers that make rows of their own).
PlotPart& NewPlotPart(ModuleState& s, StandDetail& row);
// Whether the run keeps a row for every tree and tree-less plot: only the
// two tree lists read them, so a run without either keeps none.
inline bool KeepsTreeRows(const ModuleState& s) { return s.Options.ReportTreeSum != 0 || s.Options.ReportBiomass != 0; }
// Puts the module's state back to its values after the load (one run per load).
void ResetModuleState();

// Empties the stand records and sizes them for a stand of the given area
// (what the run start does for every document; the tests call it directly).
void ResetStandRecords(ModuleState& s, double standArea);
// Empties the tract records at the run's first document.
void ResetTractRecords(ModuleState& s);

}  // namespace qx
