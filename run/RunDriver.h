#pragma once
// The one path every run of the program takes: the run commands, the batch
// processor and the sample job all call RunCruise. A compile run checks that
// the document is named and has a dbh precision and that the error file may
// be written, offers to save changes, compiles the whole document into the
// instance's run files (written by the one writer: both take their places
// only when the run went through) and shows the error file or the report
// through the output target. The two checks also serve the document before
// it stores itself.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "document/file/DocumentViewCallbacks.h"
#include "platform/UserFile.h"

class CCruiseCalc;
class CQuorvelDoc;
class TreeAverageTable;
struct LogAverageOptionSet;
class CMainFrameSettings;
class ReportSink;
class IRunOutputTarget;

// Command ids of the run commands.
inline constexpr int ID_RUN_BY_GROUPS = 32802;
inline constexpr int ID_RUN_BY_GROUPS_ERROR_CHECK = 40191;
inline constexpr int ID_RUN_ALL_GROUPS_AND_SPECIES = 32782;
inline constexpr int ID_RUN_SELECTED_GROUP = 32844;
inline constexpr int ID_RUN_SELECTED_SPECIES = 32845;
inline constexpr int ID_EDIT_SELECTED_GROUP_RUNS = 32846;
inline constexpr int ID_EDIT_SELECTED_SPECIES_RUNS = 32847;
inline constexpr int ID_GROW_BY_GROUP = 32817;
inline constexpr int ID_GROW_BY_GROUP_ERROR_CHECK = 40192;
inline constexpr int ID_GROW_ALL_GROUPS_AND_SPECIES = 32784;
inline constexpr int ID_GROW_SELECTED_GROUP = 32848;
inline constexpr int ID_GROW_SELECTED_SPECIES = 32849;
inline constexpr int ID_IMPORT_ASCII_PLOT_DATA = 32818;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;

// The driver's messages.
inline constexpr const char* kMsgMustSaveToDisk = "You must save your document to disk to prevent possible data loss.";
inline constexpr const char* kMsgMustSaveNamed =
    "Before you can process your cruise you must save it into a named .qvd document.";
inline constexpr const char* kMsgNeedDbhPrecision =
    "You must specify a Dbh measurement precision for class interval resolution.";
inline constexpr const char* kMsgSaveChangesBeforeRun = "Save changes made to the Quorvel document?";
inline constexpr const char* kMsgDataImportFailed = "Data import failed.";
inline constexpr const char* kMsgCheckImportedData =
    "Make sure you specified the correct tract acres species codes, and other settings for the imported data.";
inline constexpr unsigned kMsgIdErrorsDetected = 33067;
inline constexpr unsigned kMsgIdNoErrorFile = 33068;

// The multiple-cruise import that the run driver's import modes (2 and above)
// run into the run's error file: the program installs the import layer's
// ImportMultipleCruises here. Without one those modes end as an import that
// failed. Returns 0 when the import ran, 1 when it stopped, and
// kCruiseImportCancelled when the user cancelled a choice before anything
// was read: the run then says nothing and leaves its files and view alone.
inline constexpr int kCruiseImportCancelled = 2;
using CruiseImportIntoRun = std::function<int(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount,
                                              int kind, const std::string* path, int variant)>;
void SetCruiseImportIntoRun(CruiseImportIntoRun import);

// The whole text of a run file; empty when it cannot be read.
std::string ReadRunFile(const std::string& path);

// A closed error file holds data errors when it has more than 5 bytes (the
// closing form feed alone is one).
bool ErrorFileHoldsErrors(const std::string& path);

// How a run ended.
struct RunOutcome {
    bool Started = false;    // false: a check stopped it, or the error file could not be made
    bool Succeeded = false;  // the run files were written (data errors do not count against it)
    int ErrorCount = 0;      // RunErrorCount after the run
    std::string ShownFile;   // the file handed to the output target
    std::string ReportPath;
    std::string ErrorPath;
    bool Cancelled = false;  // the user cancelled the import's choice of source or file
};

// What a stratified tract run lends the driver for its passes (run modes
// 1001 + k): the computation object that lives across all strata, the
// report writer, and the error file that the first pass opens and the run
// closes.
// The "Compilation threads" setting (Options/CompilationThreads of the run
// mode's settings store): the cap a run hands as CompilationRunOptions::Threads;
// 0 (unset) leaves the machine's count, 1 compiles on one thread.
int CompilationThreadSetting();

struct TractPassContext {
    CCruiseCalc* Calc = nullptr;
    ReportSink* Reports = nullptr;
    std::FILE* ErrorFile = nullptr;  // the stream of ErrorOutput once pass 0 opened it
    std::string StratumId;           // the document's stratum to compile; empty: all of it
    int ErrorCount = 0;
    // The run's error file as the one writer writes it: a new file that
    // takes the error file's place when the tract run ends it.
    std::unique_ptr<UserFile> ErrorOutput;

    // Opens the error file for pass 0; false (after the message) when it
    // may not be written.
    bool OpenErrorFile(const std::string& path);
    // Ends the error file with its closing form feed and puts it in place
    // (keep), or drops it; false when it was to be kept and could not be.
    bool CloseErrorFile(bool keep);
};

class CRunDriver : public DocumentViewCallbacks {
public:
    CRunDriver() = default;
    ~CRunDriver() override;

    void SetDocument(CQuorvelDoc* doc) { m_doc = doc; }
    CQuorvelDoc* Document() const { return m_doc; }
    void SetOutputTarget(IRunOutputTarget* target) { m_target = target; }
    // The frame's settings (report switches, ExportDll); null uses defaults.
    void SetFrameSettings(CMainFrameSettings* settings) { m_settings = settings; }
    CMainFrameSettings* FrameSettings() const { return m_settings; }
    // Installs this driver as the document's view callbacks (null: none).
    void Install(bool on);

    // ---- hooks the window fills ----
    // Sends a command to the document's command routing (File Save, File
    // Save As); the default calls the document's own handlers.
    std::function<void(int)> sendDocumentCommand;
    // The active cruise parameters command; false when the user cancelled or
    // the dialog is not available, which stops a run that needs it. Starts as
    // the document's own command; empty stops the run at once.
    static bool EditDocumentCruiseParameters(CQuorvelDoc& doc);
    std::function<bool(CQuorvelDoc&)> editActiveCruiseParameters = EditDocumentCruiseParameters;
    // The page text of the shown file goes to the frame's status pane.
    std::function<void(const std::string&)> showPageStatus;
    // A wait cursor from start to end of a run (and over the long work of
    // the document's commands).
    std::function<void(bool)> waitCursor;
    // Adds a file to the window's recent files.
    std::function<void(const std::string&)> addRecentFile;
    // The "Tree averages" dialog over the run's accumulator, shown modally
    // after a compile run that made one.
    std::function<void(TreeAverageTable&, const LogAverageOptionSet&, const std::string& documentPath)>
        showTreeAverages;

    // ---- state of the run the view shows ----
    int BatchJobActive = 0;  // a batch job drives the document: no checks, prompts or display
    int RunErrorCount = 0;
    int OutputShown = 0;
    int ErrorsShown = 0;
    int ExportModuleUsed = 0;

    // mode 1 compiles the open document. Modes 2 to 1000 import data of
    // kind mode - 1 through the multiple cruise import, with importPath (none:
    // the user picks the source) and importFlag as its variant (0 a cruise
    // text through the conversion module, 1 and more the standard-import
    // module); the run's files are shown afterwards. Mode 1001 + k compiles
    // the open document as stratum k of the tract run that lent its context
    // (SetTractPass).
    RunOutcome RunCruise(int mode, const std::string* importPath = nullptr, int importFlag = 0);
    // Ends the run's wait cursor early (an import module has returned and
    // the user may be asked things); the run's end then leaves it alone.
    void EndWaitCursor();
    const RunOutcome& LastRun() const { return m_last; }
    // A stratum of a tract compiled beside the others and joined into the
    // run's files: the last run's outcome, as a tract pass leaves it.
    void NoteJoinedTractPass(bool succeeded, int errorCount);
    void SetTractPass(TractPassContext* pass) { m_tractPass = pass; }
    // Hands a run file to the output target (and its page text to the status pane).
    void ShowFile(const std::string& path);

    // Shows a file a module wrote for the run (the report or the error file)
    // as the run's output, with the errors flag given.
    void ShowModuleOutput(const std::string& path, int errors);

    // 1 to go on: the document has a name (File Save As is offered first).
    int RequireSavedDocument();
    // The document's dbh precision once it is above 999; asks through the
    // parameters dialog until then, and gives up (returning it unset) when
    // the dialog is cancelled or nobody can answer (server mode, no dialog).
    int RequireDbhPrecision();
    void RequireDbhPrecision(CQuorvelDoc& doc) override;
    int RequireSavedDocument(CQuorvelDoc& doc) override;
    void ShowWaitCursor(bool on) override;
    void AddToRecentFiles(const std::string& path) override;
    // The driven document became another one: the view shows nothing of the
    // last one's runs, and the commands that need a run's files are greyed.
    void OnDocumentReplaced(CQuorvelDoc& doc) override;

    // ---- run commands ----
    void OnRunByGroups();
    void OnRunByGroupsErrorCheck();
    void OnAllGroupsAndSpeciesRun();
    // The combined runs of a named selection (kind 0 groups, 1 species):
    // choose one and run it, or edit the selections.
    void OnSelectedRun(int kind);
    void OnEditSelectedRuns(int kind);
    // The growth runs: the growth options dialog asks for the projection and
    // increment core intervals and the direction; on OK the run scope is set
    // (combine, selected groups, selected species) and the document is
    // compiled as a projection. Cancel changes nothing.
    void RunWithGrowthOptions(std::uint8_t combine, std::uint8_t selectedGroups, std::uint8_t selectedSpecies);
    void OnGrowByGroup();
    void OnGrowByGroupErrorCheck();
    void OnGrowAllGroupsAndSpecies();
    // "Selected Group Run" / "Selected Species Run" of "Grow Combined".
    void OnGrowSelectedRun(int kind);
    // "&Import ASCII Plot Data From a qvr Document": a cruise text the user
    // picks, through the conversion module when there is one.
    void OnImportAsciiPlotData();
    // Handles a run command id; false for an id that is not a run command.
    bool OnCommand(int id);
    // Whether the command can run now; false also for commands whose dialogs
    // or procedures this program does not have yet.
    bool IsCommandEnabled(int id) const;
    static bool IsRunCommand(int id);

private:
    void SetRunSelection(int combineGroups);
    void ClearGrowthRun();
    // Runs fn with the frame's ExportDll blanked, restoring it however fn ends.
    void WithoutExportModule(const std::function<void()>& fn);

    CQuorvelDoc* m_doc = nullptr;
    IRunOutputTarget* m_target = nullptr;
    CMainFrameSettings* m_settings = nullptr;
    RunOutcome RunTractPass(int k);
    RunOutcome RunImport(int mode, const std::string* importPath, int importFlag);
    void BeginWaitCursor();
    bool OpenRunFiles(CQuorvelDoc& doc);
    void BeginRunDisplay();

    RunOutcome m_last;
    bool m_installed = false;
    TractPassContext* m_tractPass = nullptr;
    bool m_waitShown = false;
};
