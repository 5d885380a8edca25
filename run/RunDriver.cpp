#include "run/RunDriver.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <sys/stat.h>

#include "core/RunFiles.h"
#include "run/RunOutputTarget.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/commands/CombinedRunSelections.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "document/commands/ImportRollback.h"
#include "document/file/DocumentFile.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/ModuleBindings.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/profiles/VolumeFunctions.h"
#include "platform/SettingsStore.h"
#include "platform/UserFile.h"
#include "run/RunCompilation.h"
#include "run/RunFileFailure.h"
#include "reports/TreeAverageTable.h"

namespace {

CruiseImportIntoRun gCruiseImport;

long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The run selection and growth flags of the document, put back as they were
// when a run command ends, so that a later run that sets none of them (a
// batch job, the import host, the growth-simulator build) does not inherit
// the command's selection or growth projection.
class RunFlagsScope {
public:
    explicit RunFlagsScope(CQuorvelDoc& doc)
        : doc_(doc),
          combine_(doc.CombineGroupsRun),
          selectedGroups_(doc.CombineSelectedGroups),
          selectedSpecies_(doc.CombineSelectedSpecies),
          growth_(doc.GrowthRun),
          backwards_(doc.GrowBackwards),
          stratifiedPass_(doc.StratifiedPassRunning),
          exportLevel_(doc.StratifiedExportLevel) {}
    ~RunFlagsScope() {
        doc_.CombineGroupsRun = combine_;
        doc_.CombineSelectedGroups = selectedGroups_;
        doc_.CombineSelectedSpecies = selectedSpecies_;
        doc_.GrowthRun = growth_;
        doc_.GrowBackwards = backwards_;
        doc_.StratifiedPassRunning = stratifiedPass_;
        doc_.StratifiedExportLevel = exportLevel_;
    }
    RunFlagsScope(const RunFlagsScope&) = delete;
    RunFlagsScope& operator=(const RunFlagsScope&) = delete;

private:
    CQuorvelDoc& doc_;
    std::uint8_t combine_, selectedGroups_, selectedSpecies_;
    std::int32_t growth_, backwards_;
    std::uint8_t stratifiedPass_;
    std::int32_t exportLevel_;
};

}  // namespace

bool TractPassContext::OpenErrorFile(const std::string& path) {
    ErrorOutput = std::make_unique<UserFile>(UserFileWriter::RunErrors, path);
    if (!ErrorOutput->Open()) {
        ShowWriteFailureId(ErrorOutput->Result(), kMsgIdNoErrorFile, kMsgIdNoErrorFile);
        ErrorOutput.reset();
        return false;
    }
    ErrorFile = ErrorOutput->Stream();
    return ErrorFile != nullptr;
}

bool TractPassContext::CloseErrorFile(bool keep) {
    ErrorFile = nullptr;
    if (!ErrorOutput) return !keep;
    bool kept = false;
    if (keep) {
        std::fputc('\f', ErrorOutput->Stream());
        kept = ErrorOutput->Commit();
        if (!kept) ShowWriteFailureId(ErrorOutput->Result(), kMsgIdNoErrorFile, 0);
    }
    ErrorOutput.reset();  // drops what was not put in place
    return kept;
}

void SetCruiseImportIntoRun(CruiseImportIntoRun import) { gCruiseImport = std::move(import); }

std::string ReadRunFile(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[8192];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

bool ErrorFileHoldsErrors(const std::string& path) { return FileSize(path) > 5; }

int CompilationThreadSetting() {
    return std::max(0, CSettingsStore::ForRunMode(RunMode).GetInt("Options", "CompilationThreads", 0));
}

CRunDriver::~CRunDriver() { Install(false); }

void CRunDriver::Install(bool on) {
    if (on) {
        SetDocumentViewCallbacks(this);
        m_installed = true;
    } else if (m_installed) {
        if (GetDocumentViewCallbacks() == this) SetDocumentViewCallbacks(nullptr);
        m_installed = false;
    }
}

int CRunDriver::RequireSavedDocument() {
    if (m_doc == nullptr) return 0;
    if (!m_doc->GetPathName().empty()) return 1;
    QuietMessageBox(kMsgMustSaveToDisk);
    if (sendDocumentCommand)
        sendDocumentCommand(ID_FILE_SAVE_AS);
    else
        m_doc->OnFileSaveAs();
    if (m_doc->GetPathName().empty() || m_doc->IsModified()) {
        QuietMessageBox(kMsgMustSaveNamed);
        return 0;
    }
    return 1;
}

int CRunDriver::RequireSavedDocument(CQuorvelDoc& doc) {
    // The driver answers for the document it drives only.
    return &doc == m_doc ? RequireSavedDocument() : 0;
}

bool CRunDriver::EditDocumentCruiseParameters(CQuorvelDoc& doc) {
    return doc.EditActiveCruiseParameters() == static_cast<int>(IDOK);
}

void CRunDriver::RequireDbhPrecision(CQuorvelDoc& doc) {
    while (!CQuorvelDoc::IsDbhPrecisionChosen(doc.DbhPrecision)) {
        QuietMessageBox(std::string(kMsgNeedDbhPrecision) + "\n" + doc.GetPathName());
        // A server run has nobody to answer, and a cancelled dialog is the
        // user's answer: either way asking again would never end.
        if (RunMode == 1 || !editActiveCruiseParameters) return;
        if (!editActiveCruiseParameters(doc)) return;
    }
}

int CRunDriver::RequireDbhPrecision() {
    if (m_doc == nullptr) return 0;
    RequireDbhPrecision(*m_doc);
    return m_doc->DbhPrecision;
}

void CRunDriver::ShowModuleOutput(const std::string& path, int errors) {
    ErrorsShown = errors;
    OutputShown = 1;
    ShowFile(path);
}

void CRunDriver::ShowFile(const std::string& path) {
    m_last.ShownFile = path;
    if (m_target != nullptr) {
        m_target->ShowRunFile(path);
        if (showPageStatus) showPageStatus(m_target->PageStatusText());
    }
}

void CRunDriver::ShowWaitCursor(bool on) {
    if (waitCursor) waitCursor(on);
}

void CRunDriver::AddToRecentFiles(const std::string& path) {
    if (addRecentFile && !path.empty()) addRecentFile(path);
}

void CRunDriver::BeginWaitCursor() {
    if (waitCursor && !m_waitShown) waitCursor(true);
    m_waitShown = true;
}

void CRunDriver::EndWaitCursor() {
    if (waitCursor && m_waitShown) waitCursor(false);
    m_waitShown = false;
}

RunOutcome CRunDriver::RunImport(int mode, const std::string* importPath, int importFlag) {
    CQuorvelDoc& doc = *m_doc;
    if (BatchJobActive != 0) {
        doc.SetModifiedFlag(false);
        if (m_settings != nullptr) m_settings->CreateLogAveFile = 0;
    }
    // The import's errors go to a new file beside the error file, which
    // takes its place once the import has run: a cancelled choice of source
    // or file leaves the last run's files and view as they were.
    m_last.ErrorPath = doc.WorkFilePath(run_files::kErrors);
    m_last.ReportPath = doc.WorkFilePath(run_files::kReport);
    UserFile errors(UserFileWriter::RunErrors, m_last.ErrorPath);
    if (!errors.Open()) {
        if (BatchJobActive == 0) ShowWriteFailureId(errors.Result(), kMsgIdNoErrorFile, kMsgIdNoErrorFile);
        return m_last;
    }
    m_last.Started = true;
    if (BatchJobActive == 0) BeginWaitCursor();
    int result = 1;
    std::int32_t count = 0;
    if (BatchJobActive == 0 && gCruiseImport)
        result = gCruiseImport(doc, errors.Stream(), &count, mode - 1, importPath, importFlag);
    if (BatchJobActive == 0 && result == kCruiseImportCancelled) {
        EndWaitCursor();
        errors.Abandon();
        m_last.Started = false;
        m_last.Cancelled = true;
        return m_last;
    }
    BeginRunDisplay();
    ExportModuleUsed = 0;
    RunErrorCount = 0;
    bool imported = false;
    if (BatchJobActive == 0) {
        RunErrorCount = count;
        if (result != 0) {
            QuietMessageBox(kMsgDataImportFailed);
        } else {
            // The imported data is the document's now: the report of an
            // earlier run is emptied.
            const UserFileResult emptied = WriteUserFileBytes(UserFileWriter::RunReport, m_last.ReportPath, {});
            imported = emptied.Ok();
            const std::string text = "Could not create the report file " + m_last.ReportPath;
            ShowWriteFailure(emptied, text, text);
            QuietMessageBox(kMsgCheckImportedData);
        }
    }
    m_last.Succeeded = imported;
    if (BatchJobActive == 0) EndWaitCursor();
    std::fputc('\f', errors.Stream());
    if (!errors.Commit()) {
        if (BatchJobActive == 0) ShowWriteFailureId(errors.Result(), kMsgIdNoErrorFile, 0);
        m_last.Succeeded = false;
        return m_last;
    }

    if (BatchJobActive == 0) {
        if (ErrorFileHoldsErrors(m_last.ErrorPath)) RunErrorCount = 1;
        if (!imported) {
            // A failed import made no report: a report file of an earlier
            // run is not this import's result.
            ShowFile(m_last.ErrorPath);
        } else if (RunErrorCount < 1) {
            ShowFile(m_last.ReportPath);
        } else {
            ShowFile(m_last.ErrorPath);
            QuietMessageBoxId(kMsgIdErrorsDetected);
            ErrorsShown = 1;
        }
    }
    m_last.ErrorCount = RunErrorCount;
    return m_last;
}

RunOutcome CRunDriver::RunCruise(int mode, const std::string* importPath, int importFlag) {
    m_last = RunOutcome{};
    if (m_doc != nullptr && mode >= 1001) return RunTractPass(mode - 1001);
    if (m_doc != nullptr && mode >= 2 && mode <= 1000) return RunImport(mode, importPath, importFlag);
    if (m_doc == nullptr || mode != 1) return m_last;
    CQuorvelDoc& doc = *m_doc;

    if (BatchJobActive != 0) {
        doc.SetModifiedFlag(false);
        if (m_settings != nullptr) m_settings->CreateLogAveFile = 0;
    } else {
        if (RequireSavedDocument() == 0) return m_last;
        if (!CQuorvelDoc::IsDbhPrecisionChosen(static_cast<std::uint16_t>(RequireDbhPrecision()))) return m_last;
    }

    if (!OpenRunFiles(doc)) return m_last;
    BeginRunDisplay();

    ExportModuleUsed = 0;
    if (doc.IsModified() && BatchJobActive == 0 &&
        QuietMessageBox(kMsgSaveChangesBeforeRun, MB_YESNO, IDYES) == IDYES) {
        if (sendDocumentCommand)
            sendDocumentCommand(ID_FILE_SAVE);
        else
            doc.OnFileSave();
    }
    RunErrorCount = 0;
    // A compile run is one compilation of the whole document; the stratum by
    // stratum compilation belongs to the stratified tract passes.
    CompilationRunOptions options;
    options.ByStratum = false;
    options.Threads = CompilationThreadSetting();
    options.CloseErrorFile = true;
    if (m_settings != nullptr) {
        ReportSuppressions& s = options.Suppressions;
        s.SampErrorSuppression = m_settings->SampErrorSuppression;
        s.MerSpecSuppression = m_settings->MerSpecSuppression;
        s.SampSizeSuppression = m_settings->SampSizeSuppression;
        s.RawStatsSuppression = m_settings->RawStatsSuppression;
        s.ExecSumSuppression = m_settings->ExecSumSuppression;
        s.OnePageExecSum = m_settings->OnePageExecSum;
    }
    // A run file that cannot be made or written stops the run with a message
    // naming it; the run then counts as failed.
    // The tree averages of the run, unless a batch job drives it or the
    // document was loaded under the convention that suppresses them.
    std::unique_ptr<TreeAverageTable> treeAverages;
    if (m_settings != nullptr && m_settings->CreateLogAveFile == 1)
        options.TreeAverageClassSettings = &m_settings->LogAverageOptions;
    if (m_settings != nullptr && m_settings->CreateLogAveFile == 1 && BatchJobActive == 0 && doc.RunSetting < 0) {
        const std::string work = m_last.ErrorPath.substr(0, m_last.ErrorPath.find_last_of('/'));
        treeAverages = std::make_unique<TreeAverageTable>(m_settings->LogAverageOptions,
                                                          MeasurementSystem == 1 ? 130 : 50, work, InstanceFilePrefix);
        // A scratch file that could not be made loses its rows: said before the run.
        ShowWriteFailure(treeAverages->ScratchFailure(), std::string(), std::string());
        options.TreeAverages = treeAverages.get();
    }
    const CompilationRunResult run = RunCompilation(doc, options);
    if (treeAverages && run.Compiled && showTreeAverages)
        showTreeAverages(*treeAverages, m_settings->LogAverageOptions, doc.GetPathName());
    treeAverages.reset();
    m_last.Succeeded = run.Compiled;
    RunErrorCount = run.ErrorCount;
    if (run.ExportModuleUsed) ExportModuleUsed = 1;

    if (BatchJobActive == 0) EndWaitCursor();

    if (BatchJobActive == 0 && !run.Compiled) {
        // A failed run changed neither run file: the view shows nothing of it,
        // and its message has said why.
    } else if (BatchJobActive == 0) {
        if (ErrorFileHoldsErrors(m_last.ErrorPath)) RunErrorCount = 1;
        if (RunErrorCount < 1) {
            ShowFile(m_last.ReportPath);
        } else {
            ShowFile(m_last.ErrorPath);
            QuietMessageBoxId(kMsgIdErrorsDetected);
            ErrorsShown = 1;
        }
        // The user's export program follows a run that used the export
        // module; the end-of-run program follows every compile run. Each
        // starts only when its slot is switched on.
        if (ExportModuleUsed == 1) doc.LaunchOutsideProgram(0, 1);
        doc.LaunchOutsideProgram(2, 1);
    }
    m_last.ErrorCount = RunErrorCount;
    return m_last;
}

// Names the run's error and report files and asks whether the error file
// may be written; false (after the message, outside a batch) when it may not
// (a link, a read-only file, a missing folder). The compilation writes both.
bool CRunDriver::OpenRunFiles(CQuorvelDoc& doc) {
    m_last.ErrorPath = doc.WorkFilePath(run_files::kErrors);
    m_last.ReportPath = doc.WorkFilePath(run_files::kReport);
    const UserFileResult errors = CheckUserFileTarget(m_last.ErrorPath);
    if (!errors.Ok()) {
        if (BatchJobActive == 0) ShowWriteFailureId(errors, kMsgIdNoErrorFile, kMsgIdNoErrorFile);
        return false;
    }
    m_last.Started = true;
    return true;
}

void CRunDriver::OnDocumentReplaced(CQuorvelDoc& doc) {
    if (&doc != m_doc || BatchJobActive != 0) return;
    OutputShown = ErrorsShown = 0;
    RunErrorCount = 0;
    if (m_target != nullptr) m_target->ClearRunFile();
    if (showPageStatus) showPageStatus({});
}

// Clears what the view shows of the last run, outside a batch.
void CRunDriver::BeginRunDisplay() {
    if (BatchJobActive != 0) return;
    OutputShown = ErrorsShown = 0;
    if (m_target != nullptr) m_target->ClearRunFile();
    if (showPageStatus) showPageStatus({});
    BeginWaitCursor();
}

RunOutcome CRunDriver::RunTractPass(int k) {
    if (m_tractPass == nullptr || m_tractPass->Calc == nullptr) return m_last;
    TractPassContext& pass = *m_tractPass;
    CQuorvelDoc& doc = *m_doc;
    m_last.ErrorPath = doc.WorkFilePath(run_files::kErrors);
    m_last.ReportPath = doc.WorkFilePath(run_files::kReport);
    if (k == 0 && pass.ErrorFile == nullptr && !pass.OpenErrorFile(m_last.ErrorPath)) return m_last;
    m_last.Started = true;
    const bool interactive = RunMode == 0 && BatchJobActive == 0;
    if (interactive && waitCursor) waitCursor(true);
    // The stores of this stratum document, open for its compilation only.
    VolumeFunctionStores stores;
    stores.OpenFrom(doc);
    stores.MakeTablesActive();
    CCruiseCalc& calc = *pass.Calc;
    calc.VolumeStores = &stores;
    HandBoundModuleEntries(calc);
    CompileStratum(doc, calc, pass.ErrorFile, &pass.ErrorCount, 1, pass.Reports,
                   pass.StratumId.empty() ? nullptr : &pass.StratumId);
    calc.VolumeStores = nullptr;
    if (interactive && waitCursor) waitCursor(false);
    m_last.Succeeded = !calc.RunFilesFailed();
    m_last.ErrorCount = RunErrorCount = pass.ErrorCount;
    return m_last;
}

void CRunDriver::NoteJoinedTractPass(bool succeeded, int errorCount) {
    m_last = RunOutcome{};
    if (m_doc == nullptr) return;
    m_last.ErrorPath = m_doc->WorkFilePath(run_files::kErrors);
    m_last.ReportPath = m_doc->WorkFilePath(run_files::kReport);
    m_last.Started = true;
    m_last.Succeeded = succeeded;
    m_last.ErrorCount = RunErrorCount = errorCount;
}

void CRunDriver::SetRunSelection(int combineGroups) {
    CQuorvelDoc& doc = *m_doc;
    doc.CombineGroupsRun = static_cast<std::uint8_t>(combineGroups);
    doc.CombineSelectedGroups = 0;
    doc.CombineSelectedSpecies = 0;
    ClearGrowthRun();
}

// A run that is not a growth run projects nothing.
void CRunDriver::ClearGrowthRun() {
    CQuorvelDoc& doc = *m_doc;
    doc.GrowthRun = 0;
    doc.GrowBackwards = 0;
    doc.StratifiedPassRunning = 0;
    doc.StratifiedExportLevel = 0;
}

void CRunDriver::RunWithGrowthOptions(std::uint8_t combine, std::uint8_t selectedGroups,
                                      std::uint8_t selectedSpecies) {
    if (m_doc == nullptr) return;
    const auto& factory = GrowthDialogs().CGrowthOptions;
    if (!factory) return;
    CQuorvelDoc& doc = *m_doc;
    const RunFlagsScope flags(doc);
    std::unique_ptr<IGrowthOptions> dialog = factory();
    dialog->growthInterval = doc.GrowthProjectionInterval;
    dialog->incrementCoreInterval = doc.IncrementCoreInterval;
    // Growing backwards is asked anew for every run.
    dialog->growBackwards = 0;
    if (dialog->DoModal() != static_cast<int>(IDOK)) return;
    doc.GrowthProjectionInterval = static_cast<std::uint16_t>(dialog->growthInterval);
    doc.IncrementCoreInterval = static_cast<std::uint16_t>(dialog->incrementCoreInterval);
    doc.GrowthRun = 1;
    doc.StratifiedPassRunning = 0;
    doc.CombineGroupsRun = combine;
    doc.CombineSelectedGroups = selectedGroups;
    doc.CombineSelectedSpecies = selectedSpecies;
    doc.GrowBackwards = dialog->growBackwards != 0 ? 1 : 0;
    doc.StratifiedExportLevel = 0;
    RunCruise(1);
}

void CRunDriver::OnGrowByGroup() { RunWithGrowthOptions(0, 0, 0); }

void CRunDriver::OnGrowByGroupErrorCheck() {
    WithoutExportModule([this] { OnGrowByGroup(); });
}

void CRunDriver::OnGrowAllGroupsAndSpecies() { RunWithGrowthOptions(1, 0, 0); }

void CRunDriver::OnGrowSelectedRun(int kind) {
    if (m_doc == nullptr) return;
    const RunFlagsScope flags(*m_doc);
    // The chosen selection stays on the document, which the editor marked
    // modified, even when the growth options are then cancelled.
    if (EditCombinedRunSelections(*m_doc, kind, 0, SettingsLocked) != static_cast<int>(IDOK)) return;
    m_doc->GrowthRun = 0;
    m_doc->StratifiedPassRunning = 0;
    RunWithGrowthOptions(1, kind == 0 ? 1 : 0, kind == 1 ? 1 : 0);
}

void CRunDriver::OnRunByGroups() {
    if (m_doc == nullptr) return;
    const RunFlagsScope flags(*m_doc);
    SetRunSelection(0);
    RunCruise(1);
}

void CRunDriver::OnAllGroupsAndSpeciesRun() {
    if (m_doc == nullptr) return;
    const RunFlagsScope flags(*m_doc);
    SetRunSelection(1);
    RunCruise(1);
}

void CRunDriver::WithoutExportModule(const std::function<void()>& fn) {
    if (m_settings == nullptr) {
        fn();
        return;
    }
    // Restores the value however the run ends: a stopped check, a failed
    // file, or an exception out of the compilation.
    struct Restore {
        CMainFrameSettings* settings;
        std::string kept;
        ~Restore() { settings->ExportDll = kept; }
    } restore{m_settings, m_settings->ExportDll};
    m_settings->ExportDll.clear();
    fn();
}

void CRunDriver::OnRunByGroupsErrorCheck() {
    WithoutExportModule([this] { OnRunByGroups(); });
}

bool CRunDriver::IsRunCommand(int id) {
    switch (id) {
    case ID_RUN_BY_GROUPS:
    case ID_RUN_BY_GROUPS_ERROR_CHECK:
    case ID_RUN_ALL_GROUPS_AND_SPECIES:
    case ID_RUN_SELECTED_GROUP:
    case ID_RUN_SELECTED_SPECIES:
    case ID_EDIT_SELECTED_GROUP_RUNS:
    case ID_EDIT_SELECTED_SPECIES_RUNS:
    case ID_GROW_BY_GROUP:
    case ID_GROW_BY_GROUP_ERROR_CHECK:
    case ID_GROW_ALL_GROUPS_AND_SPECIES:
    case ID_GROW_SELECTED_GROUP:
    case ID_GROW_SELECTED_SPECIES:
    case ID_IMPORT_ASCII_PLOT_DATA:
        return true;
    default:
        return false;
    }
}

bool CRunDriver::IsCommandEnabled(int id) const {
    switch (id) {
    case ID_RUN_BY_GROUPS:
    case ID_RUN_BY_GROUPS_ERROR_CHECK:
    case ID_RUN_ALL_GROUPS_AND_SPECIES:
    case ID_RUN_SELECTED_GROUP:
    case ID_RUN_SELECTED_SPECIES:
        return m_doc != nullptr;
    case ID_EDIT_SELECTED_GROUP_RUNS:
    case ID_EDIT_SELECTED_SPECIES_RUNS:
        // The named selections are settings a locked program keeps.
        return m_doc != nullptr && SettingsLocked == 0;
    case ID_IMPORT_ASCII_PLOT_DATA:
        return m_doc != nullptr;
    case ID_GROW_BY_GROUP:
    case ID_GROW_BY_GROUP_ERROR_CHECK:
    case ID_GROW_ALL_GROUPS_AND_SPECIES:
    case ID_GROW_SELECTED_GROUP:
    case ID_GROW_SELECTED_SPECIES:
        return m_doc != nullptr;
    default:
        return false;
    }
}

void CRunDriver::OnSelectedRun(int kind) {
    if (m_doc == nullptr) return;
    const RunFlagsScope flags(*m_doc);
    // On OK the selection editor marks the document and sets the combined
    // run's flags and chosen selection; Cancel changes nothing and runs nothing.
    if (EditCombinedRunSelections(*m_doc, kind, 0, SettingsLocked) != static_cast<int>(IDOK)) return;
    ClearGrowthRun();
    RunCruise(1);
}

void CRunDriver::OnImportAsciiPlotData() {
    if (m_doc == nullptr) return;
    m_doc->StratifiedExportLevel = 0;
    RunImportGuarded(*m_doc, [this] {
        RunCruise(2, nullptr, 0);
        return 1;
    }, 0);
}

void CRunDriver::OnEditSelectedRuns(int kind) {
    if (m_doc != nullptr) EditCombinedRunSelections(*m_doc, kind, 1, SettingsLocked);
}

bool CRunDriver::OnCommand(int id) {
    if (!IsRunCommand(id)) return false;
    if (!IsCommandEnabled(id)) return true;
    switch (id) {
    case ID_RUN_BY_GROUPS: OnRunByGroups(); break;
    case ID_RUN_BY_GROUPS_ERROR_CHECK: OnRunByGroupsErrorCheck(); break;
    case ID_RUN_ALL_GROUPS_AND_SPECIES: OnAllGroupsAndSpeciesRun(); break;
    case ID_RUN_SELECTED_GROUP: OnSelectedRun(0); break;
    case ID_RUN_SELECTED_SPECIES: OnSelectedRun(1); break;
    case ID_EDIT_SELECTED_GROUP_RUNS: OnEditSelectedRuns(0); break;
    case ID_EDIT_SELECTED_SPECIES_RUNS: OnEditSelectedRuns(1); break;
    case ID_IMPORT_ASCII_PLOT_DATA: OnImportAsciiPlotData(); break;
    case ID_GROW_BY_GROUP: OnGrowByGroup(); break;
    case ID_GROW_BY_GROUP_ERROR_CHECK: OnGrowByGroupErrorCheck(); break;
    case ID_GROW_ALL_GROUPS_AND_SPECIES: OnGrowAllGroupsAndSpecies(); break;
    case ID_GROW_SELECTED_GROUP: OnGrowSelectedRun(0); break;
    case ID_GROW_SELECTED_SPECIES: OnGrowSelectedRun(1); break;
    default: break;
    }
    return true;
}
