#pragma once
// The program's side of the report-workbook module interface: binding the
// module by name, filling the records of core/ExportInterface.h from the
// computation and calling the module's entries in the order of a run. Every
// send first tests its own entry and does nothing when the module lacks it;
// a missing module is never reported to the user (the last export status
// becomes 2) and the run goes on.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "core/ExportInterface.h"
#include "document/model/PluginDataBlock.h"
#include "engine/merchandizing/TreeLog.h"

class CCruiseCalc;
class CQuorvelDoc;

// The status of the last export: 2 when the module could not be loaded,
// else the result of QVExportTerminate. The document reset sets it to 0.
// Compilations on several threads may set it at once.
extern std::atomic<std::int32_t> LastExportStatus;

// Set by the batch export while it compiles documents with the report
// workbook: 1 for its first compilation, 2 for every later one, 0 outside a
// batch. The initialisation block hands it to the module.
extern std::int32_t StandardReportMode;

// The capacities the module reads through the initialisation block: 32
// values, 32 bytes that are not set and a 128-byte reserve.
struct ExportCapacityRecord {
    std::int32_t Values[32];
    std::uint8_t Unset[32];
    std::uint8_t Reserve[128];
};
static_assert(sizeof(ExportCapacityRecord) == 288);
void InitExportCapacityRecord(ExportCapacityRecord& record);

// The records and the binding of one computation object. The records live as
// long as the object, are zero where no field is written and are reused for
// every call of their entry.
struct ExportClientState {
    ExportClientState();
    ExportClientState(const ExportClientState&) = delete;
    ExportClientState& operator=(const ExportClientState&) = delete;

    std::string ModuleName = "QuorvelExport_x64.dll";
    void* Module = nullptr;
    ExportEntryTable Entries;
    // The module's optional QVExportKeptTrees(kept): with 1, the tree
    // records sent from then on, and all they point at, stay as they are
    // (but for the plot record, which is that of the last plot call) until
    // the next call, so the module may read them after a tree call returns;
    // with 0 the module is done with them before the call returns; with 2
    // (kept) those sent from then on are a new lot, and the module is done
    // with those sent before the call before when it returns.
    int (*KeptTrees)(int kept) = nullptr;
    bool TreesKept = false;  // the module was last told 1
    // A call reached the module in this object's life (the run driver then
    // starts the user's export program).
    bool Used = false;

    ExportInitBlock Init{};
    ExportSamplingBlock Sampling{};
    ExportReportLevelBlock ReportLevel{};
    ExportFileInfoRecord FileInfo{};
    ExportGroupRecord Group{};
    ExportGroupChangeRecord GroupChange{};
    ExportPlotRecord Plot{};
    ExportTreeRecord Tree{};
    ExportPlotTotalsRecord PlotTotals{};
    ExportEndGroupRecord EndGroup{};
    ExportEndStratumGroupRecord EndStratumGroup{};
    ExportTerminateRecord Terminate{};
    ExportStandInfoRecord StandInfo{};
    unsigned char ZeroBlock280[280]{};
    unsigned char ZeroBlock224[224]{};

    ExportCapacityRecord Capacity{};

    // What the records' texts and handles point at, kept for the run.
    std::deque<std::string> Texts;
    QvHandleList GradeNames, GradeCodes, GroupTexts[12], GroupingNames[5];
    QvString DocumentHandles[5]{};
    QvString FileInfoHandles[5]{};
    QvString GroupNameHandles[201]{};
    std::vector<QvString> SpeciesNameHandles, SpeciesCodeHandles, CategoryANameHandles, CategoryBNameHandles;
    std::vector<QvString> ProductNameHandles, ProductCodeHandles;
    std::string GroupText, PlotStratumId, PlotId, PlotCruiserId, PlotStratumIdAlt, PlotIdAlt, PlotCruiserIdAlt;
    std::string PlotCustomData, PlotDefaultSpecies;
    std::vector<float> SpeciesValues;  // the species table's first per-species value
    std::string SiteSpeciesCode, SiteSpeciesName;
    QvLogList LogList{}, SecondLogList{};
    std::int32_t CategoryTreeCounts[4]{};
    int TreesOnPlot = 0;
    int PlotPass = -1, PlotsSent = 0;  // plots sent in the current pass

    // A tree worker's state (engine/compilation/TreesOnThreads.h): the tree's
    // call is kept in the tree's record for the compilation's thread to make.
    bool KeepTreeCalls = false;

    // The batch export's volumes file: while set, the end of a group writes
    // its lines there instead of calling the module. Not owned.
    std::FILE* VolumesFile = nullptr;
    int VolumesDocumentNumber = 1;
    std::string VolumesStratumKey;
    bool VolumesWriteFailed = false;
};

// Loads the module unless it is loaded already (status 2 when it cannot be
// loaded) and looks the twelve entries up again.
void BindExportDll(CCruiseCalc& calc);
// Fills the three initialisation blocks (runMode from the program) and calls
// QVExportInitialize.
void SendExportInitialize(CQuorvelDoc& doc, CCruiseCalc& calc, int documentIndex);
void SendExportGroupMerSpecs(CCruiseCalc& calc, ExportGroupMerSpecsBlock* record);
// The group's name in a filled specifications record is a text handle of the
// computation's own.
void SetMerSpecsNameHandle(CCruiseCalc& calc, ExportGroupMerSpecsBlock* record, int group);
// The group whose settings the engine has just loaded.
void SendExportGroupChange(CCruiseCalc& calc, int group);
void SendExportStartGroup(CCruiseCalc& calc, int group);
// The engine's current plot (loaded from the document's plot header).
void SendExportPlotInfo(const CQuorvelDoc& doc, CCruiseCalc& calc);
void SendPlotTotals(CCruiseCalc& calc);
void SendExportEndGroup(CCruiseCalc& calc, double firstCount, double secondCount, double degreesOfFreedom,
                        double confidencePercent, double tValue);
void SendExportEndStratumGroup(CCruiseCalc& calc, double firstCount, double secondCount, double degreesOfFreedom,
                               double confidencePercent, double tValue);
void SendExportTerminateFL(CCruiseCalc& calc);
// Sends the tract-level termination, stores its result in LastExportStatus
// and releases the module.
void SendExportTerminate(CCruiseCalc& calc);

// What the profile routines read of a tree: the record's two diameter
// callbacks answer for a kept tree with it while the module has its call.
struct ExportedTreeStem {
    int ProfileEquationNumber = 0;
    float Dbh = 0.0f, TotalHeight = 0.0f, FormClass = 0.0f, ProfileHeight = 0.0f, MerchTop = 0.0f;
    float SpeciesBarkRatio = 0.0f;
    unsigned char PlotSpecialConvention = 0;
};

// A tree's call of the module as a tree worker filled it: the record and the
// tables it points at, kept until the compilation's thread makes the call in
// the tree's place (SendExportedTree).
struct ExportedTree {
    ExportTreeRecord Record{};
    bool Counted = false;  // the tree counts in its plot's totals
    int TreeCount = 0;
    int ProductCategory = 0;
    double Weights[22]{};
    double CruiseValues[20]{};
    double PlugInCruiseValues[20]{};
    double GradeTable[16][11]{};
    double SecondGradeTable[16][11]{};
    std::vector<TreeLogDataDistribution> Logs, LogsUnscaled;
    std::string SpeciesCode, SegmentText;
    QvLogList LogList{}, SecondLogList{};  // the record's
    ExportedTreeStem Stem;
};
// Points a kept call's record at the kept texts and tables (again, once
// the kept call has moved): the applying thread then only places the record
// on its plot, and the module's reads of the rest find nothing that thread
// wrote.
void PointKeptTree(ExportedTree& kept);
// A tree worker of main's: its tree calls are kept, their records filled on
// main's record (the run's blocks and lists).
void MakeExportTreeWorker(ExportClientState& worker, const ExportClientState& main);
// Makes a kept tree call on the compilation's computation, as the tree's own
// call would have been made at this place among its plot's calls. The
// record sent is the kept one, placed on its plot; it points at the kept
// tables.
void SendExportedTree(CCruiseCalc& calc, ExportedTree& tree);

// Tells the module whether the tree records sent from now on are kept
// (ExportClientState::KeptTrees); nothing when it has no such entry or was
// told so already. Before kept records change, kept = false.
void SendExportKeptTrees(CCruiseCalc& calc, bool kept);
// While the records are kept: the records sent from now on are a new lot,
// and the module is done with those sent before the last such call (or
// before the records were kept) when this returns. Nothing otherwise.
void SendExportKeptTreesLot(CCruiseCalc& calc);

// Per-hectare conversions of a tree's per-acre tables, in place.
void ScaleGradeTableToHectare(double table[16][11]);
void ScaleWeightVectorToHectare(double values[22]);
void ScaleCruiseValuesToHectare(double values[20]);
void ScaleLogListToHectare(std::vector<TreeLogDataDistribution>& logs);

// The header line of the batch export's volumes file.
extern const char* const kVolumesFileHeader;
// Writes the lines of the current group into the volumes file; false when a
// write failed.
bool WriteVolumesFileLines(CCruiseCalc& calc);
