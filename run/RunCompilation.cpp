#include "run/RunCompilation.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/RunFiles.h"
#include "document/model/CustomReportDesign.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "engine/compilation/CompilationPlots.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/ModuleBindings.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/TreeHandOffs.h"
#include "engine/compilation/StrataOnThreads.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/profiles/VolumeFunctions.h"
#include "platform/InOrderPool.h"
#include "platform/UsableProcessors.h"
#include "platform/UserFile.h"
#include "reports/TreeAverageTable.h"
#include "platform/ModuleLoader.h"

namespace {

long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// What one stratum compiled beside the others leaves for the join.
struct StratumOutput {
    std::string Report;                            // its report text
    std::vector<CCruiseCalc::RunErrorEntry> Errors;  // its error entries, in order
    std::vector<KeptMessage> Messages;             // the boxes it asked for
    bool ReportLost = false;                       // its report buffer failed
    int WriteFailureError = 0;
    std::string WriteFailureFile;
    bool ExportUsed = false;
    int TreeThreads = 1;
};

}  // namespace

bool CompilesSideBySide(const CQuorvelDoc& doc, const CompilationRunOptions& options) {
    if (options.TreeAverages != nullptr || options.VolumesFile != nullptr || FvsBuildMode != 0) return false;
    if (doc.PrintCompositeStandTables != 0 && !SharedTempFilePath.empty()) return false;
    if (RunMode != 1 && CustomReportPrintFlag(doc) != 0) return false;
    if (StemProfilePlugIn.Module != nullptr || GrowthSimMerchandizer.Module != nullptr ||
        CustomProcedureModule.Module != nullptr || GrowthProcedureModule.Module != nullptr)
        return false;
    // The export module is bound by each compilation: one that can be
    // loaded keeps the run on one thread.
    const std::string exportModule =
        MainFrameSettings != nullptr ? MainFrameSettings->ExportDll : ExportClientState{}.ModuleName;
    if (!exportModule.empty()) {
        if (void* module = LoadModuleByName(exportModule)) {
            FreeModule(module);
            return false;
        }
    }
    return true;
}

namespace {

// One stratum on a working copy of the document: its report into a buffer
// of its own, its error entries and message boxes kept for the join.
void CompileStratumAlone(CQuorvelDoc& doc, const std::string& stratum, CompilationPlots& plots,
                         const CompilationRunOptions& options, int treeThreads, StratumOutput& out,
                         bool firstStratum) {
    MessageKeeperScope keep(out.Messages);
    VolumeFunctionStores stores;
    stores.OpenFrom(doc);
    stores.MakeTablesActive();
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* report = open_memstream(&buffer, &size);
    if (report == nullptr) {
        out.ReportLost = true;
        return;
    }
    {
        auto calc = std::make_unique<CCruiseCalc>();
        calc->ReportFile = report;
        calc->VolumeStores = &stores;
        calc->ErrorJournal = &out.Errors;
        calc->SideBySide = true;
        calc->TreeThreads = treeThreads;
        // The run's notes about its document are the first stratum's.
        if (!firstStratum) calc->InsideBarkFitsNoted = InsideBarkFitNumbers(doc);
        HandBoundModuleEntries(*calc);
        TextReportWriter writer(options.Suppressions);
        int errorCount = 0;
        CompileStratum(doc, *calc, nullptr, &errorCount, 0, &writer, stratum.empty() ? nullptr : &stratum, &plots);
        out.WriteFailureError = calc->WriteFailureError;
        out.WriteFailureFile = calc->WriteFailureFile;
        out.ExportUsed = calc->Export->Used;
        out.TreeThreads = calc->TreeThreadsUsed;
    }
    out.ReportLost = std::ferror(report) != 0;
    out.ReportLost = std::fclose(report) != 0 || out.ReportLost;
    if (buffer != nullptr) out.Report.assign(buffer, size);
    std::free(buffer);
}

}  // namespace

void GiveTreeAverageClassSettings(CCruiseCalc& calc, const LogAverageOptionSet& options) {
    calc.TreeAverageClassOverride = options.ByDbhClass != 0 && options.OverrideDocumentClassSettings != 0 ? 1 : 0;
    calc.TreeAverageOddRoundup = options.OddRoundupIndex;
    calc.TreeAverageEvenRoundup = options.EvenRoundupIndex;
    calc.TreeAverageClassWidthIndex = options.DbhClassWidthIndex;
    calc.TreeAverageOddMidpoints = options.OddTwoUnitMidpoints != 0 ? 1 : 0;
}

int CompilationThreadCount(int setting) {
    return static_cast<int>(platform::ThreadBudget(setting > 0 ? static_cast<std::size_t>(setting) : 0));
}

ExportModuleSetting::ExportModuleSetting(bool wanted) : settings_(MainFrameSettings) {
    if (settings_ == nullptr) return;
    kept_ = settings_->ExportDll;
    if (!wanted) settings_->ExportDll.clear();
}

ExportModuleSetting::~ExportModuleSetting() {
    if (settings_ != nullptr) settings_->ExportDll = kept_;
}

CompilationRunResult RunCompilation(CQuorvelDoc& doc, const CompilationRunOptions& options) {
    CompilationRunResult result;
    result.ReportPath = doc.WorkFilePath(run_files::kReport);
    result.ErrorPath = doc.WorkFilePath(run_files::kErrors);
    RunFileFailure failure;

    // Both files are written by the one writer as new files beside their
    // places and take them when the run is done: the report only when the
    // whole run reached it, the error file with the run's errors as far as
    // it came. Binary: lines end in a single line feed on every platform.
    UserFile report(UserFileWriter::RunReport, result.ReportPath);
    UserFile errors(UserFileWriter::RunErrors, result.ErrorPath);
    if (!report.Open()) failure.Check(report.Result());
    if (!failure && !errors.Open()) failure.Check(errors.Result());
    // A run file whose write failed stops the run; the cause comes with its commit.
    const auto broken = [](UserFile& file) { return file.IsOpen() && std::ferror(file.Stream()) != 0; };
    bool filesFailed = false;
    const auto streamsFailed = [&] {
        filesFailed = filesFailed || broken(errors) || broken(report);
        return filesFailed;
    };

    // Every plot header and tree page is read and decoded once for the run.
    std::unique_ptr<CompilationPlots> plots;
    if (!failure) {
        // A hidden server run prints no composite stand tables (each
        // stratum's compilation would say so; the working copies below need
        // it first).
        if (RunMode == 1) doc.PrintCompositeStandTables = 0;
        plots = std::make_unique<CompilationPlots>(doc);
    }
    std::vector<std::string> strata =
        options.ByStratum && plots ? plots->StrataInUse(doc) : std::vector<std::string>{};
    if (strata.empty()) strata.emplace_back();
    const int allThreads = CompilationThreadCount(options.Threads);
    const int threads = static_cast<int>(std::min<std::size_t>(strata.size(), static_cast<std::size_t>(allThreads)));
    int errorCount = 0;
    if (!failure && threads > 1 && CompilesSideBySide(doc, options)) {
        result.Threads = threads;
        // Each stratum on a working copy of the document of its own, on a
        // pool of threads; joined in stratum order as each is done, so the
        // files read as if the strata had been compiled one after another.
        std::vector<StratumOutput> outputs(strata.size());
        std::vector<std::unique_ptr<CQuorvelDoc>> copies;
        copies.reserve(strata.size());
        for (std::size_t s = 0; s < strata.size(); ++s) copies.push_back(doc.CloneForCompilation());
        platform::MakeInOrder(
            strata.size(), static_cast<std::size_t>(threads),
            [&](std::size_t s, std::size_t) {
                // Threads the strata leave over compute their trees.
                CompileStratumAlone(*copies[s], strata[s], *plots, options,
                                    StratumTreeThreads(s, strata.size(), threads, allThreads), outputs[s], s == 0);
                copies[s].reset();
            },
            [&](std::size_t s) {
                StratumOutput& out = outputs[s];
                ShowKeptMessages(out.Messages);
                CCruiseCalc::WriteRunErrorEntries(out.Errors, errors.Stream(), errorCount);
                if (!out.Report.empty()) std::fwrite(out.Report.data(), 1, out.Report.size(), report.Stream());
                failure.Check(!out.ReportLost, result.ReportPath, EIO);
                failure.Check(out.WriteFailureError == 0, out.WriteFailureFile, out.WriteFailureError);
                if (out.ExportUsed) result.ExportModuleUsed = true;
                result.TreeThreads = std::max(result.TreeThreads, out.TreeThreads);
                result.Strata.push_back(strata[s]);
                out = StratumOutput{};
                return !failure && !streamsFailed();
            });
    } else {
        // Each stratum's compilation is a report module run of its own, whose
        // workbook, named after the document, would replace the one before:
        // of several strata the module writes nothing, and the run says why.
        const bool moduleNamed = MainFrameSettings != nullptr && !MainFrameSettings->ExportDll.empty();
        const ExportModuleSetting module(strata.size() < 2);
        if (moduleNamed && strata.size() > 1) {
            result.WorkbookNotWritten = true;
            QuietMessageBox(kMsgStrataWorkbookNotWritten, MB_OK | MB_ICONINFORMATION);
        }
        TextReportWriter writer(options.Suppressions);
        writer.SetTreeAverages(options.TreeAverages);
        for (std::size_t s = 0; s < strata.size() && !failure && !streamsFailed(); ++s) {
            const std::string& stratum = strata[s];
            // One computation object per compilation, as for a stratum document
            // of its own; the stores are opened for it and closed after it.
            VolumeFunctionStores stores;
            stores.OpenFrom(doc);  // stores that cannot be opened give no volumes, logged per tree
            stores.MakeTablesActive();
            auto calc = std::make_unique<CCruiseCalc>();
            calc->ReportFile = report.Stream();
            calc->VolumeStores = &stores;
            calc->TreeThreads = allThreads;
            // The run's notes about its document are the first stratum's.
            if (s > 0) calc->InsideBarkFitsNoted = InsideBarkFitNumbers(doc);
            HandBoundModuleEntries(*calc);
            if (options.TreeAverageClassSettings != nullptr)
                GiveTreeAverageClassSettings(*calc, *options.TreeAverageClassSettings);
            calc->Export->VolumesFile = options.VolumesFile;
            calc->Export->VolumesDocumentNumber = options.VolumesDocumentNumber;
            calc->Export->VolumesStratumKey = options.VolumesStratumKey;
            CompileStratum(doc, *calc, errors.Stream(), &errorCount, 0, &writer, stratum.empty() ? nullptr : &stratum,
                           plots.get());
            result.TreeThreads = std::max(result.TreeThreads, calc->TreeThreadsUsed);
            if (calc->Export->VolumesWriteFailed) result.VolumesWriteFailed = true;
            failure.Check(calc->WriteFailureError == 0, calc->WriteFailureFile, calc->WriteFailureError);
            const bool exportUsed = calc->Export->Used;
            calc.reset();  // the module's run end gives its status here
            if (exportUsed && LastExportStatus == 3)
                result.WorkbookNotWritten = true;
            else if (exportUsed)
                result.ExportModuleUsed = true;
            result.Strata.push_back(stratum);
        }
    }
    // Both files complete before either takes its place; a run that failed
    // changes neither, so the view never shows a failed run's half.
    if (!failure && options.CloseErrorFile && errors.IsOpen()) std::fputc('\f', errors.Stream());
    for (UserFile* file : {&errors, &report}) {
        if (!file->IsOpen()) continue;
        if (std::fflush(file->Stream()) != 0 || broken(*file)) {
            file->Commit();  // fails, and says why
            failure.Check(file->Result());
        }
    }
    // Plot headers that the strata changed on their working copies.
    if (plots && !plots->WritePendingHeaders(doc)) failure.Check(false, doc.WorkFilePath("plot_rec.tmp"), EIO);
    if (!failure && !errors.Commit()) failure.Check(errors.Result());
    if (!failure && !report.Commit()) failure.Check(report.Result());
    errors.Abandon();
    report.Abandon();
    if (failure) {
        result.Strata.clear();
        result.Failure = failure.Message();
        QuietMessageBox(result.Failure, MB_OK | MB_ICONSTOP);
        return result;
    }
    result.Compiled = true;
    result.ErrorCount = errorCount;
    result.ShowErrors = FileSize(result.ErrorPath) > 5;
    return result;
}
