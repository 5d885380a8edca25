#pragma once
// The stratified tract run: the strata of a tract, each a cruise document
// or a stratum of one, compiled side by side on a pool of threads (each on
// a computation object of its own, joined in stratum order) or, where the
// run shares something between its strata, one after another on one
// computation object through the run driver's tract passes; then combined
// by area into the tract's estimates and tables. Plain C++: the view's commands call it, and
// tests run it without widgets.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/RunDriver.h"
#include "run/StratifiedTractStatistics.h"
#include "reports/TextReportWriter.h"

class CQuorvelDoc;
class TreeAverageTable;

inline constexpr const char* kMsgNoScratchFiles = "Unable to open required scratch files.";
inline constexpr const char* kMsgFewerThanTwoStrata =
    "Document does not contain two or more strata. Report cannot be prepared.";
inline constexpr const char* kMsgSplitFailed = "File error, or user canceled. Report cannot be prepared.";
inline constexpr const char* kMsgRetainSplitFiles = "Retain single stratum qvd files created?";

// Command ids of the stratified runs.
inline constexpr int ID_PREPARE_CURRENT_STRATIFIED_REPORT = 32776;
inline constexpr int ID_PREPARE_FUTURE_STRATIFIED_REPORT = 32777;
inline constexpr int ID_PREPARE_CURRENT_COMBINED_STRATIFIED_REPORT = 32785;
inline constexpr int ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT = 32786;
inline constexpr int ID_STRATIFIED_EXPORT_WITHOUT_REPORTS = 40009;
inline constexpr int ID_STRATIFIED_EXPORT_WITH_REPORTS = 40011;
inline constexpr int ID_STRATIFY_CURRENT_DOCUMENT = 44922;

struct StratifiedTractRequest {
    std::vector<std::string> Files;  // the stratum documents ("&Select Strata")
    // 0: each document is broken into its listed strata (each on its own
    // land area); 1: each document is one stratum on its tract area.
    int SplitChoice = 0;
    // "Use tract land area for qvd files having only one stratum. "
    int UseTractArea = 1;
    int ReportMode = 0;   // 0 tract report, 1 "Without Reports", 2 "With Reports"
    int Combined = 0;     // all groups as one
    int Future = 0;
    int GrowBackwards = 0;
    // A future report: the years the strata are grown, or (GrowToYear 1)
    // the year they are grown to from each stratum's cruise date.
    int GrowthYears = 5;
    int GrowToYear = 0;
    int TargetYear = 2020;
    bool FromDocument = false;  // the open document alone: one stratum compiles by groups
    int PrintEachStratum = 0;
    int PostStratification = 0;
    double AllowableErrorPercent = 10.0;
    // Cap on the threads that compile the strata side by side (the
    // "Compilation threads" setting); 0 leaves the machine's count, and
    // QUORVEL_THREADS caps it further. 1 compiles them one after another.
    int Threads = 0;
    StratifiedTractOptions Tract;
    ReportSuppressions Suppressions;
};

struct StratifiedTractOutcome {
    bool Compiled = false;  // every stratum compiled and the tract combined
    int Strata = 0;
    int ErrorCount = 0;
    std::string ShownFile;
    std::vector<std::string> StratumNames;  // in run order
    std::string SplitFolder;  // where the single-stratum documents were written; empty: no split
    int Threads = 1;          // threads that compiled the strata (1: one after another)
    // The report-workbook module took the run's calls and wrote its workbook.
    bool ExportModuleUsed = false;
    // The module took the run's calls but ended without writing its workbook
    // (its run end gave 3, as it said); it then does not count as used.
    bool WorkbookNotWritten = false;
};

class CStratifiedTractRun {
public:
    explicit CStratifiedTractRun(CRunDriver& driver) : driver_(driver) {}
    StratifiedTractOutcome Run(const StratifiedTractRequest& request);

    // Called with the computation object before the scratch files are
    // closed (tests look at the records the strata left, in the files or,
    // for the accumulation records, where ReadTractAccumulation finds them).
    std::function<void(const CCruiseCalc&)> inspectTract;

private:
    struct Stratum {
        std::string Path;
        std::string Name;  // the stratum the splitter wrote it for; empty: the whole document
        // A split stratum's identification names the document it came from
        // (its tract name), not the run's temporary file; empty: Path.
        std::string Source;
        const std::string& Shown() const { return Source.empty() ? Path : Source; }
    };
    // The stratum documents of the run; a document broken into its strata
    // is written as one single-stratum document per stratum. postStratification
    // takes the splitter's value when a document was split.
    bool ListStrata(const StratifiedTractRequest& request, std::vector<Stratum>& strata, int& postStratification);
    // Removes the single-stratum documents the run wrote, and their folder
    // when the run made it and nothing else is left in it.
    void RemoveSplitDocuments();
    // The files the report-workbook module named after the first stratum's
    // document (workbook, its error file and database) go beside the
    // document that stratum was split from, named after it: they are the
    // tract's, not the split folder's. False when one could not be moved
    // (it is then named in a message and stays where it was).
    bool MoveTractFilesBesideDocument(const std::string& firstStratum, const std::string& document);
    // What the strata join into, whichever way they compile: the run's
    // computation and report writer, the tract's group lists and error
    // file, the run's outcome, the identification rows of the strata joined
    // and, on threads, the tract's figures.
    struct TractJoin;
    // The strata compiled side by side (engine/compilation/StrataOnThreads.h),
    // each stratum document loaded into a working copy of the open document
    // (scratch files of its own); what each leaves is joined in stratum
    // order, so that the run files read as if they had been compiled one
    // after another. NotUsed when something of the run forbids it (nothing
    // has then been written); on Compiled, `last` holds the computation,
    // report writer and working copy of the last stratum, which the tract's
    // statistics go on with, the tract's accumulation records, which they
    // read in memory, and what takes the strata apart.
    enum class OnThreads { NotUsed, Compiled, Aborted };
    struct LastStratum;
    OnThreads CompileStrataOnThreads(const StratifiedTractRequest& request, const std::vector<Stratum>& strata,
                                     int threads, int postStratification, TractJoin& tract, LastStratum& last);
    // The strata one after another on the run's computation, through the run
    // driver's tract passes; false when a stratum stops the run. A stratum
    // document that suppresses tree averages ends them (treeAverages goes).
    bool CompileStrataOneAfterAnother(const StratifiedTractRequest& request, const std::vector<Stratum>& strata,
                                      TractJoin& tract, std::unique_ptr<TreeAverageTable>& treeAverages);
    // The report and, for the tract's tables, the group summary records'
    // scratch file; the others only a run of the strata one after another
    // opens (OpenScratchFile).
    // The report is a new file beside the run's report that takes its place
    // when the run ends it (EndReport); the scratch files are the run's own
    // working files. A file that cannot be opened is kept in notOpened_.
    bool OpenScratchFiles(CQuorvelDoc& doc, int reportMode);
    bool OpenScratchFile(int i);
    // Closes and removes the scratch files; drops a report not ended.
    void CloseScratchFiles();
    // Puts the report in place (keep) or drops it; false when it was to be
    // kept and could not be (the message has said why).
    bool EndReport(bool keep);
    // Tells why a scratch file could not be opened.
    void SayScratchFilesFailed() const;
    void ReopenStartDocument(const std::string& path);

    CRunDriver& driver_;
    std::unique_ptr<UserFile> reportOutput_;
    UserFileResult notOpened_;
    std::FILE* report_ = nullptr;
    std::FILE* scratch_[3] = {};
    std::string scratchNames_[3];            // their paths
    std::vector<std::string> scratchPaths_;  // those the run made
    std::string splitFolder_;     // where the single-stratum documents went
    std::string splitSubFolder_;  // its name below the documents folder
    bool splitOpenDocument_ = false;  // the run split the open document (split mode 1 or more)
    std::vector<std::string> splitFiles_;
};

// The stratum documents chosen with "&Select Strata", for the program's life.
extern std::vector<std::string> StratumFileList;
// "&Select Strata": edits StratumFileList in the cruise file list (documents).
// False when the list dialog is not available.
bool SelectStrata();

inline constexpr const char* kMsgNamedDocumentRequired =
    "A named document is required. Please save your document to a named file.";
inline constexpr const char* kMsgDocumentModified = "Your document is modified. Please save to file.";

// The stratified run commands of the view (current and future reports,
// "Without Reports", "With Reports" and the open document's strata); false
// for any other id. The future reports first ask for the growth options.
bool IsStratifiedRunCommand(int id);
bool IsStratifiedRunCommandEnabled(int id);
bool OnStratifiedRunCommand(CRunDriver& driver, int id);
// The key species groups dialog of the tract's sample sizes: the window
// installs it; without it every compiled group is a key group.
extern std::function<void(std::vector<std::string>&)> ChooseKeySampleSizeGroups;
// The stratification file options dialog: how the listed documents become
// strata (0 broken into their strata, 1 one stratum each) and whether a
// document of one stratum keeps its tract land area; false when cancelled.
// The window installs it; without it the defaults (0, 1) hold.
extern std::function<bool(int& splitChoice, int& useTractArea)> ChooseStratumFileOptions;
