#include "run/StratifiedTractRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/RunFiles.h"
#include "run/RunOutputTarget.h"
#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/StringHelpers.h"
#include "document/settings/StratifyOptions.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/commands/SplitDocuments.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/PluginDataBlock.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "engine/ModuleBindings.h"
#include "engine/compilation/CompilationPlots.h"
#include "engine/compilation/StrataOnThreads.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/compilation/TractStatistics.h"
#include "engine/profiles/VolumeFunctions.h"
#include "reports/CruiseInformationTables.h"
#include "run/RunCompilation.h"
#include "run/RunFileFailure.h"
#include "run/TractGroupSums.h"
#include "platform/File.h"
#include "platform/UserFile.h"
#include "reports/TreeAverageTable.h"

namespace {

const char* const kScratchNames[3] = {"DataForAllStrata.tmp", "IndexForAllStrata.tmp", "DataForAllStrataByGroup.tmp"};

// The header check reads the accepted tags of the active document; a run
// without one (server mode, tests) lends it the run's document meanwhile.
struct ActiveDocumentScope {
    explicit ActiveDocumentScope(CQuorvelDoc* doc) : lent(ActiveDocument == nullptr) {
        if (lent) ActiveDocument = doc;
    }
    ~ActiveDocumentScope() {
        if (lent) ActiveDocument = nullptr;
    }
    bool lent;
};

std::string NotValidMessage(const std::string& path) {
    return "The file " + path + " is not a valid Quorvel document.";
}

// The run's settings of a computation that compiles strata of the tract.
void SetTractRunSettings(CCruiseCalc& calc, const StratifiedTractRequest& request, int postStratification,
                         const CMainFrameSettings* settings) {
    calc.TractReportMode = request.ReportMode;
    calc.PrintEachStratum = request.ReportMode > 0 ? (request.ReportMode != 1 ? 1 : 0) : request.PrintEachStratum;
    calc.PostStratification = postStratification;
    calc.DoNotPrintCombinedReport = request.Tract.DoNotPrintCombinedReport;
    calc.SmallestStratumSampleCount = 5;
    calc.GrowToYear = request.Future != 0 && request.GrowToYear == 1 ? 1 : 0;
    calc.TargetYear = static_cast<unsigned short>(request.TargetYear);
    if (settings != nullptr && settings->CreateLogAveFile == 1)
        GiveTreeAverageClassSettings(calc, settings->LogAverageOptions);
}

// The run settings a stratum document takes once loaded.
void SetStratumDocumentRun(CQuorvelDoc& doc, const StratifiedTractRequest& request) {
    doc.CombineGroupsRun = static_cast<std::uint8_t>(request.Combined);
    doc.CombineSelectedGroups = doc.CombineSelectedSpecies = 0;
    doc.GrowthRun = request.Future != 0 ? 1 : 0;
    doc.GrowBackwards = request.GrowBackwards != 0 ? 1 : 0;
    if (request.Future != 0) doc.GrowthProjectionInterval = static_cast<std::uint16_t>(request.GrowthYears);
    doc.StratifiedPassRunning = 1;
}

// One stratum of the tract compiled on a thread of its own: a working copy
// of its document with its plots read, a computation and a report writer of
// its own, group records of its own (in memory, and a summary file), and
// what it leaves for the join.
struct TractStratumJob {
    std::string Path;
    // Makes the stratum's computation ready for its compilation (on the
    // thread that compiles it: a computation takes a while to build).
    std::function<void(CCruiseCalc&)> Prepare;
    std::unique_ptr<CQuorvelDoc> Doc;
    std::unique_ptr<CompilationPlots> Plots;
    std::unique_ptr<CCruiseCalc> Calc;
    std::unique_ptr<TextReportWriter> Writer;
    // The tract's groups as far as this stratum, handing out records of its
    // own; the join hands out the tract's in stratum order.
    TractGroupLists Groups;
    // The stratum's group accumulation records, in memory, and its stratum
    // summary records.
    std::unique_ptr<StratumGroupRecords> Accumulation;
    std::FILE* Summary = nullptr;
    std::size_t Index = 0;  // the stratum's place in the tract
    // The records of each group the stratum compiled, in the order it
    // compiled them, taken on its own thread for the join.
    struct GroupRecords {
        int SummaryRecord = -1;  // the stratum's own record numbers
        int Slot = -1;           // in Groups
        StratumGroupRecord Accumulation;     // Size 0: it could not be read
        std::vector<unsigned char> Summary;  // empty: it could not be read
    };
    std::vector<GroupRecords> Compiled;
    // Only the last stratum keeps its computation and writer (the tract goes
    // on with them); the join takes what the others hand to the tract.
    bool KeepComputation = false;
    StratumFigures Figures;
    std::string Report;
    bool Failed = false;      // a run file of the stratum lost data
    std::string LoadFailure;  // why the document could not be loaded; empty: loaded
    std::vector<CCruiseCalc::RunErrorEntry> Errors;
    std::vector<KeptMessage> Messages;

    TractStratumJob() = default;
    TractStratumJob(const TractStratumJob&) = delete;
    TractStratumJob& operator=(const TractStratumJob&) = delete;
    ~TractStratumJob() {
        Writer.reset();
        Calc.reset();
        if (Summary != nullptr) std::fclose(Summary);
    }
};

// The records the stratum left, taken for the join; its store and summary
// file then go.
void TakeGroupRecords(TractStratumJob& job) {
    const std::size_t k = job.Index;
    for (std::size_t slot = 0; slot < job.Groups.Groups.size(); ++slot) {
        const std::vector<int>& records = job.Groups.Groups[slot].StratumRecords;
        if (k < records.size() && records[k] >= 0) {
            TractStratumJob::GroupRecords g;
            g.SummaryRecord = records[k];
            g.Slot = static_cast<int>(slot);
            job.Compiled.push_back(std::move(g));
        }
    }
    std::sort(job.Compiled.begin(), job.Compiled.end(),
              [](const auto& a, const auto& b) { return a.SummaryRecord < b.SummaryRecord; });
    const int summarySize = CCruiseCalc::StratumSummaryRecordSize();
    for (TractStratumJob::GroupRecords& g : job.Compiled) {
        const TractGroupEntry& own = job.Groups.Groups[static_cast<std::size_t>(g.Slot)];
        g.Accumulation = job.Accumulation->Take(own.AccumulationRecord);
        g.Summary.assign(static_cast<std::size_t>(summarySize), 0);
        if (!ReadExactlyAt(fileno(job.Summary),
                           static_cast<std::uint64_t>(g.SummaryRecord) * static_cast<std::uint64_t>(summarySize),
                           g.Summary.data(), g.Summary.size()))
            g.Summary.clear();
    }
    job.Accumulation.reset();
    std::fclose(job.Summary);
    job.Summary = nullptr;
    if (job.Calc) {
        job.Calc->AccumulationStore = nullptr;
        job.Calc->StratumSummaryFile = nullptr;
    }
}

void CompileTractStratum(TractStratumJob& job) {
    MessageKeeperScope keep(job.Messages);
    job.Calc = std::make_unique<CCruiseCalc>();
    job.Prepare(*job.Calc);
    VolumeFunctionStores stores;
    stores.OpenFrom(*job.Doc);
    stores.MakeTablesActive();
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* report = open_memstream(&buffer, &size);
    if (report == nullptr) {
        job.Failed = true;
        return;
    }
    CCruiseCalc& calc = *job.Calc;
    calc.ReportFile = report;
    calc.VolumeStores = &stores;
    calc.ErrorJournal = &job.Errors;
    calc.SideBySide = true;
    HandBoundModuleEntries(calc);
    int errorCount = 0;
    CompileStratum(*job.Doc, calc, nullptr, &errorCount, 1, job.Writer.get(), nullptr, job.Plots.get());
    calc.VolumeStores = nullptr;
    job.Failed = calc.RunFilesFailed();
    calc.ReportFile = nullptr;
    calc.ErrorJournal = nullptr;
    job.Failed = std::fclose(report) != 0 || job.Failed;
    if (buffer != nullptr) job.Report.assign(buffer, size);
    std::free(buffer);
    job.Plots.reset();
    job.Figures = StratumFiguresOf(calc);
    if (job.Accumulation && job.Summary != nullptr) TakeGroupRecords(job);
    if (!job.KeepComputation) {
        job.Writer.reset();
        job.Calc.reset();
    }
}

// The identification table's row of a compiled stratum.
StratumIdentification IdentifyStratum(const std::string& path, const StratumFigures& figures,
                                      const std::string& cruiseDate) {
    StratumIdentification row;
    row.PathName = path;
    row.TractName = figures.StratumName;
    row.CruiseDate = cruiseDate;
    row.LandArea = figures.StratumArea;
    return row;
}

// The group records stratum k compiled on a thread, added into the tract's
// as the tract's lists hand out its records in stratum order: the
// accumulation records into the tract's sums, the summary records into the
// run's summary file (through its computation, which notes a failure).
void JoinGroupRecords(const TractStratumJob& job, int k, TractGroupLists& lists, TractGroupSums& sums,
                      CCruiseCalc& runCalc) {
    for (const TractStratumJob::GroupRecords& g : job.Compiled) {
        bool newRecord = false;
        lists.AssignRecords(g.Slot, k, runCalc.AccumulationRecordNumber, runCalc.StratumSummaryRecordNumber,
                            newRecord);
        runCalc.SpeciesGroupName = job.Groups.Groups[static_cast<std::size_t>(g.Slot)].DisplayName;
        if (newRecord) sums.Clear(runCalc.AccumulationRecordNumber, job.Figures.DbhClassCount);
        if (g.Accumulation.Size != 0) {
            if (g.Accumulation.Size == sums.RecordSize())
                sums.Add(runCalc.AccumulationRecordNumber, g.Accumulation);
            else
                runCalc.LogRunError("The tract accumulation record of species group " + runCalc.SpeciesGroupName +
                                        " could not be read.",
                                    0);
        }
        if (!g.Summary.empty()) runCalc.WriteStratumSummaryBytes(g.Summary);
    }
}

// Whether a stratum document may compile side by side, as its settings
// tell, read into `into` (a document that cannot be read is found again by
// its full load, in its place). What the load would show, the full load
// shows in its place.
bool SettingsCompileSideBySide(CQuorvelDoc& into, const std::string& path) {
    std::vector<KeptMessage> settingsMessages;
    const MessageKeeperScope keep(settingsMessages);
    const bool read = CheckDocumentFileHeader(path, 0) == 1 && into.LoadDocumentChecked(path, 0) == 1;
    return !read || CompilesSideBySide(into, CompilationRunOptions{});
}

// Whether the strata before the last may compile side by side, their
// settings read one after another in working copies of base, on a thread of
// its own while the first strata load and compile (they write nothing of the
// run's): the first join asks for the answer. One thread keeps the copies
// few and the memory they leave behind small; its reads take a small part
// of a stratum's load and compilation.
class OtherStrataSettingsCheck {
public:
    OtherStrataSettingsCheck(const std::vector<std::string>& paths, const CQuorvelDoc& base)
        : thread_([this, &paths, &base] {
              try {
                  bool each = true;
                  for (std::size_t k = 0; k + 1 < paths.size() && each; ++k) {
                      const std::unique_ptr<CQuorvelDoc> copy = base.NewWorkingCopy();
                      if (copy) each = SettingsCompileSideBySide(*copy, paths[k]);
                  }
                  sideBySide_ = each;
              } catch (...) {
                  error_ = std::current_exception();
              }
          }) {}
    ~OtherStrataSettingsCheck() {
        if (thread_.joinable()) thread_.join();
    }
    OtherStrataSettingsCheck(const OtherStrataSettingsCheck&) = delete;
    OtherStrataSettingsCheck& operator=(const OtherStrataSettingsCheck&) = delete;
    // Waits for the answer; what the check threw is thrown here.
    bool SideBySide() {
        if (thread_.joinable()) thread_.join();
        if (error_) std::rethrow_exception(error_);
        return sideBySide_;
    }

private:
    bool sideBySide_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: it reads the members above
};

}  // namespace

struct CStratifiedTractRun::TractJoin {
    CCruiseCalc& Calc;
    TextReportWriter& Writer;
    TractGroupLists& Lists;
    TractPassContext& Pass;
    StratifiedTractOutcome& Outcome;
    std::vector<StratumIdentification> Rows;  // of the strata joined, in stratum order
    // The tract's figures as the strata on threads join; one after another,
    // the run's computation carries them itself.
    TractFigures Figures;
};

struct CStratifiedTractRun::LastStratum {
    std::unique_ptr<TractStratumJob> Job;
    std::unique_ptr<TractGroupSums> Sums;  // the tract's accumulation records
    // Takes the strata apart; the run waits for it as it returns.
    std::unique_ptr<StratumRetirer> Retirer;
};

bool CStratifiedTractRun::OpenScratchFiles(CQuorvelDoc& doc, int reportMode) {
    reportOutput_ = std::make_unique<UserFile>(UserFileWriter::RunReport, doc.WorkFilePath(run_files::kReport));
    if (!reportOutput_->Open()) {
        notOpened_ = reportOutput_->Result();
        reportOutput_.reset();
        return false;
    }
    report_ = reportOutput_->Stream();
    if (reportMode > 0) return true;
    for (int i = 0; i < 3; ++i) scratchNames_[i] = doc.WorkFilePath(kScratchNames[i]);
    return OpenScratchFile(2);
}

bool CStratifiedTractRun::OpenScratchFile(int i) {
    UserFileResult opened;
    scratch_[i] = OpenWorkingFile(UserFileWriter::RunScratch, scratchNames_[i], &opened);
    if (scratch_[i] == nullptr) {
        notOpened_ = opened;
        return false;
    }
    scratchPaths_.push_back(scratchNames_[i]);
    return true;
}

void CStratifiedTractRun::SayScratchFilesFailed() const {
    ShowWriteFailure(notOpened_, kMsgNoScratchFiles, kMsgNoScratchFiles);
}

void CStratifiedTractRun::CloseScratchFiles() {
    EndReport(false);
    for (std::FILE*& f : scratch_) {
        if (f != nullptr) std::fclose(f);
        f = nullptr;
    }
    // Only the files this run made go.
    for (const std::string& path : scratchPaths_) std::remove(path.c_str());
    scratchPaths_.clear();
}

bool CStratifiedTractRun::EndReport(bool keep) {
    report_ = nullptr;
    if (!reportOutput_) return !keep;
    bool kept = false;
    if (keep) {
        kept = reportOutput_->Commit();
        if (!kept) {
            const std::string text = "The report file " + reportOutput_->Target() + " could not be written.";
            ShowWriteFailure(reportOutput_->Result(), text, text);
        }
    }
    reportOutput_.reset();  // drops what was not put in place
    return kept;
}

void CStratifiedTractRun::ReopenStartDocument(const std::string& path) {
    CQuorvelDoc& doc = *driver_.Document();
    if (path.empty() || doc.OnOpenDocument(path) != 1) doc.OnNewDocument();
}

bool CStratifiedTractRun::ListStrata(const StratifiedTractRequest& request, std::vector<Stratum>& strata,
                                     int& postStratification) {
    CQuorvelDoc& doc = *driver_.Document();
    // A split mode of 1 or more asks for the open document to be broken into
    // its strata without a question; a failed split leaves no strata.
    if (!request.FromDocument && SplitBatchMode >= 1) {
        splitOpenDocument_ = true;
        SplitBatchMode = 2;
        std::vector<std::string> paths, values;
        std::string folder;
        int splitArea = postStratification;
        const int result = SaveSplitDocuments(doc, &paths, &splitArea, &folder, &splitSubFolder_, &values, -1);
        SplitBatchMode = 0;
        if (!folder.empty()) splitFolder_ = folder;
        splitFiles_.insert(splitFiles_.end(), paths.begin(), paths.end());
        if (result == 0) return true;
        const std::string source = TrimWhiteSpace(doc.TractId).empty() ? doc.GetPathName() : doc.TractId;
        for (std::size_t k = 0; k < paths.size(); ++k)
            strata.push_back({paths[k], k < values.size() ? values[k] : std::string(), source});
        postStratification = splitArea;
        return true;
    }
    // The open document alone is always broken into its strata, a single
    // stratum keeping the tract's land area.
    const int splitChoice = request.FromDocument ? 0 : request.SplitChoice;
    const bool useTractArea = request.FromDocument || request.UseTractArea != 0;
    int splitArea = postStratification;
    bool split = false;
    for (std::size_t i = 0; i < request.Files.size(); ++i) {
        const std::string& path = request.Files[i];
        if (splitChoice == 1) {
            strata.push_back({path, {}, {}});
            continue;
        }
        // A listed document that cannot be read would silently drop its
        // strata from the tract: the run stops instead.
        if (CheckDocumentFileHeader(path, 0) != 1 || doc.OnOpenDocument(path) != 1) {
            QuietMessageBox(NotValidMessage(path));
            return false;
        }
        // The first document's strata go to a fresh folder, the later ones
        // beside them; each file name carries the document's position.
        const int mode = i == 0 ? 3 : 4;
        SplitBatchMode = useTractArea ? -mode : mode;
        std::vector<std::string> paths, values;
        std::string folder;
        const int result = SaveSplitDocuments(doc, &paths, &splitArea, &folder, &splitSubFolder_, &values,
                                              static_cast<int>(i));
        SplitBatchMode = 0;
        if (!folder.empty()) splitFolder_ = folder;
        splitFiles_.insert(splitFiles_.end(), paths.begin(), paths.end());
        if (result == 0) {
            QuietMessageBox(kMsgSplitFailed);
            return false;
        }
        const std::string source = TrimWhiteSpace(doc.TractId).empty() ? path : doc.TractId;
        for (std::size_t k = 0; k < paths.size(); ++k)
            strata.push_back({paths[k], k < values.size() ? values[k] : std::string(), source});
        split = true;
    }
    if (split) postStratification = splitArea;
    return true;
}

void CStratifiedTractRun::RemoveSplitDocuments() {
    for (const std::string& path : splitFiles_) std::remove(path.c_str());
    splitFiles_.clear();
    if (!splitFolder_.empty()) {
        // Only an empty folder goes: whatever else lies there is not the run's.
        std::string folder = splitFolder_;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        std::error_code ec;
        std::filesystem::remove(folder, ec);
    }
    splitFolder_.clear();
}

bool CStratifiedTractRun::MoveTractFilesBesideDocument(const std::string& firstStratum, const std::string& document) {
    namespace fs = std::filesystem;
    const fs::path first(firstStratum), target(document);
    std::error_code ec;
    bool moved = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(first.parent_path(), ec)) {
        const fs::path& file = entry.path();
        std::error_code kind;
        if (!entry.is_regular_file(kind) || file.stem() != first.stem() || file.extension() == ".qvd") continue;
        const fs::path beside = target.parent_path() / (target.stem().string() + file.extension().string());
        // Copied by the one writer (a link or a read-only file beside the
        // document is never replaced), then the split folder's copy goes.
        const UserFileResult copied = CopyToUserFile(UserFileWriter::ExportModuleFiles, file.string(), beside.string());
        if (copied.Ok()) {
            std::error_code step;
            fs::remove(file, step);
        } else {
            moved = false;
            const std::string text = "The tract's file " + file.string() + " could not be moved beside " + document +
                                     "; it is still there.";
            ShowWriteFailure(copied, text, text);
        }
    }
    return moved;
}

CStratifiedTractRun::OnThreads CStratifiedTractRun::CompileStrataOnThreads(const StratifiedTractRequest& request,
                                                                           const std::vector<Stratum>& strata,
                                                                           int threads, int postStratification,
                                                                           TractJoin& tract, LastStratum& last) {
    CQuorvelDoc& doc = *driver_.Document();
    const bool tractRecords = request.ReportMode == 0;
    const CompilationRunOptions shared{};
    // A stratum whose compilation would share something with the others
    // sends the whole run back to one thread before anything is written.
    // The open document takes the last stratum's settings, as if it had read
    // them all one after another: the program's tables (imported profiles,
    // user volume functions) are filled there, once, and base becomes the
    // copy of it that the strata's working copies are made from.
    std::vector<std::string> paths;
    for (const Stratum& s : strata) paths.push_back(s.Path);
    if (!SettingsCompileSideBySide(doc, paths.back())) return OnThreads::NotUsed;
    std::unique_ptr<CQuorvelDoc> base = doc.CloneForCompilation();
    OtherStrataSettingsCheck othersChecked(paths, *base);
    std::vector<std::unique_ptr<TractStratumJob>> jobs;
    jobs.reserve(strata.size());
    for (std::size_t k = 0; k < strata.size(); ++k) {
        auto job = std::make_unique<TractStratumJob>();
        job->Index = k;
        jobs.push_back(std::move(job));
    }
    // The tract's group accumulation records, as the joins add the strata.
    auto sumsKept =
        std::make_unique<TractGroupSums>(static_cast<std::size_t>(tract.Calc.GroupAccumulationRecordSize()));
    TractGroupSums& sums = *sumsKept;
    last.Retirer = std::make_unique<StratumRetirer>();
    std::mutex listsLock;  // the lists, between the entries and the joins
    // Threads the strata leave over compute each stratum's trees.
    const int allThreads = CompilationThreadCount(request.Threads);

    // Each stratum document loads into a working copy of the run's document
    // with scratch files of its own, and goes on with its plots and tree
    // pages read on the thread that compiles it (most of a loaded stratum's
    // memory); the run holds a few documents, not all.
    StrataSteps steps;
    // Loads stratum k into a working copy: empty, or why the run stops there.
    const auto loadDocument = [&](std::size_t k) -> std::string {
        const Stratum& s = strata[k];
        TractStratumJob& job = *jobs[k];
        if (CheckDocumentFileHeader(s.Path, 0) != 1) return NotValidMessage(s.Path);
        job.Doc = base->NewWorkingCopy();
        if (!job.Doc) return kMsgNoScratchFiles;
        if (tractRecords) {
            job.Summary = std::tmpfile();
            if (job.Summary == nullptr) return kMsgNoScratchFiles;
        }
        CQuorvelDoc& copy = *job.Doc;
        if (copy.OnOpenDocument(s.Path) != 1) return "The file " + s.Path + " could not be opened";
        SetStratumDocumentRun(copy, request);
        // The full load must agree with the settings the run was judged by.
        if (!CompilesSideBySide(copy, shared)) return "The file " + s.Path + " changed while the run read it";
        job.Path = s.Path;
        return {};
    };
    steps.Load = [&](std::size_t k) {
        TractStratumJob& job = *jobs[k];
        // What the load asks to be shown waits for the stratum's join.
        MessageKeeperScope keep(job.Messages);
        job.LoadFailure = loadDocument(k);
        return job.LoadFailure.empty();
    };
    steps.Ready = [&](std::size_t k) {
        TractStratumJob& job = *jobs[k];
        MessageKeeperScope keep(job.Messages);
        job.Plots = std::make_unique<CompilationPlots>(*job.Doc);
        job.Plots->KeepPages();
        // The compilation reads no scratch file: the copy's go now.
        job.Doc->CloseScratchFiles();
    };
    // The inside-bark fits the strata entered so far note (in stratum order).
    std::vector<int> fitsNoted;
    // Special convention 7 in the run's first stratum gives the run its log
    // tally, which every stratum then fills (one computation going through
    // the strata keeps the block the first one made): each stratum's own
    // computation makes it before its records are sized.
    bool runLogTally = false;
    // Stratum k's place in the tract's group lists and names.
    steps.Enter = [&](std::size_t k) {
        TractStratumJob* job = jobs[k].get();
        MessageKeeperScope keep(job->Messages);
        const CQuorvelDoc& copy = *job->Doc;
        const std::lock_guard<std::mutex> hold(listsLock);
        if (tractRecords) tract.Lists.Merge(copy, static_cast<int>(k));
        const std::string name = strata[k].Name.empty() ? copy.TractId : strata[k].Name;
        tract.Outcome.StratumNames.push_back(name);
        tract.Lists.StratumNames.push_back(name);
        if (tractRecords) {
            job->Groups = tract.Lists;
            job->Groups.AccumulationRecordCount = job->Groups.StratumSummaryRecordCount = 0;
            for (TractGroupEntry& e : job->Groups.Groups) {
                e.AccumulationRecord = -1;
                e.StratumRecords.clear();
            }
        }
        job->KeepComputation = k + 1 == strata.size();
        if (k == 0 && copy.SpecialConvention == SpecialConvention7) {
            // The tract's records carry the log tally too.
            runLogTally = true;
            tract.Calc.AllocateLogTally();
            *sumsKept = TractGroupSums(static_cast<std::size_t>(tract.Calc.GroupAccumulationRecordSize()));
        }
        // What the strata before it noted about their documents, as one
        // computation going through the strata in order would have it.
        std::vector<int> notedBefore = fitsNoted;
        for (const int n : InsideBarkFitNumbers(copy))
            if (!std::binary_search(fitsNoted.begin(), fitsNoted.end(), n))
                fitsNoted.insert(std::upper_bound(fitsNoted.begin(), fitsNoted.end(), n), n);
        job->Prepare = [this, &request, postStratification, k, name, job, tractRecords, logTally = runLogTally,
                        treeThreads = StratumTreeThreads(k, strata.size(), threads, allThreads),
                        notedBefore = std::move(notedBefore)](CCruiseCalc& calc) {
            SetTractRunSettings(calc, request, postStratification, driver_.FrameSettings());
            calc.InsideBarkFitsNoted = notedBefore;
            calc.TreeThreads = treeThreads;
            calc.StratumIndex = static_cast<int>(k);
            calc.StratumName = name;
            calc.AllowableErrorPercent = request.AllowableErrorPercent;
            if (logTally) calc.AllocateLogTally();
            if (tractRecords) {
                calc.TractGroups = &job->Groups;
                job->Accumulation =
                    std::make_unique<StratumGroupRecords>(static_cast<std::size_t>(calc.GroupAccumulationRecordSize()));
                calc.AccumulationStore = job->Accumulation.get();
                calc.StratumSummaryFile = job->Summary;
                // A failure names the run's own scratch files.
                calc.GroupAccumulationFileName = scratchNames_[0];
                calc.StratumSummaryFileName = scratchNames_[2];
            }
        };
    };
    steps.Compile = [&](std::size_t k) {
        TractStratumJob& job = *jobs[k];
        job.Writer = std::make_unique<TextReportWriter>(request.Suppressions);
        job.Writer->SetStratumSource(strata[k].Source);
        CompileTractStratum(job);
    };
    // Nothing of the run is written before every stratum is known to
    // compile side by side.
    bool othersShare = false;  // a stratum before the last shares something
    steps.BeforeJoins = [&] {
        if (!othersChecked.SideBySide()) {
            othersShare = true;
            return false;
        }
        if (tract.Calc.PrintEachStratum == 0) tract.Writer.StratifiedTractIdTable(tract.Calc, -1, nullptr);
        return true;
    };
    // The join takes the strata in stratum order: each one's error entries,
    // report and messages, then its figures and group records into the
    // tract's. A join that fails begins no further stratum.
    steps.Join = [&](std::size_t k) {
        TractStratumJob& job = *jobs[k];
        TractPassContext& pass = tract.Pass;
        if (k == 0 && pass.ErrorFile == nullptr && !pass.OpenErrorFile(doc.WorkFilePath(run_files::kErrors)))
            return false;
        // What the program-wide plug-in data block held after the stratum.
        InitStratumInfoRecord(*job.Doc, static_cast<int>(k));
        ShowKeptMessages(job.Messages);
        CCruiseCalc::WriteRunErrorEntries(job.Errors, pass.ErrorFile, pass.ErrorCount);
        if (!job.Report.empty()) std::fwrite(job.Report.data(), 1, job.Report.size(), report_);
        tract.Figures.Add(job.Figures, static_cast<int>(k));
        if (tractRecords) {
            const std::lock_guard<std::mutex> hold(listsLock);
            JoinGroupRecords(job, static_cast<int>(k), tract.Lists, sums, tract.Calc);
        }
        const bool joined = !job.Failed && std::ferror(pass.ErrorFile) == 0 && std::ferror(report_) == 0 &&
                            tract.Calc.WriteFailureError == 0;
        driver_.NoteJoinedTractPass(joined, pass.ErrorCount);
        if (!joined) return false;
        tract.Rows.push_back(IdentifyStratum(strata[k].Shown(), job.Figures, job.Doc->CruiseDate));
        if (tract.Calc.PrintEachStratum == 0)
            tract.Writer.StratifiedTractIdTable(tract.Calc, static_cast<int>(k), &tract.Rows.back());
        return true;
    };
    std::string loadFailure;
    steps.NotLoaded = [&](std::size_t k) {
        TractStratumJob& job = *jobs[k];
        ShowKeptMessages(job.Messages);
        // The run's document reopens the start document as after one
        // thread's failed load.
        if (job.Doc) doc.LoadFailed = job.Doc->LoadFailed;
        loadFailure = job.LoadFailure;
    };
    // Only the last stratum's computation goes on into the tract.
    steps.Retire = [&](std::size_t k) -> std::shared_ptr<void> {
        if (k + 1 == jobs.size()) return nullptr;
        return std::shared_ptr<void>(std::move(jobs[k]));
    };

    if (!RunStrataOnThreads(jobs.size(), static_cast<std::size_t>(threads), steps, *last.Retirer)) {
        if (othersShare) {
            // The strata go one after another from the start: what the
            // compilations on threads left goes with them.
            tract.Outcome.StratumNames.clear();
            const bool combined = tract.Lists.Combined;
            tract.Lists = TractGroupLists{};
            tract.Lists.Combined = combined;
            return OnThreads::NotUsed;
        }
        if (!loadFailure.empty()) QuietMessageBox(loadFailure);
        return OnThreads::Aborted;
    }

    // The last stratum's computation carries the tract's figures and files on.
    last.Job = std::move(jobs.back());
    CCruiseCalc& calc = *last.Job->Calc;
    const CCruiseCalc& runCalc = tract.Calc;
    GiveTractFigures(tract.Figures, calc);
    calc.GroupAccumulationFile = runCalc.GroupAccumulationFile;
    calc.StratumSummaryFile = runCalc.StratumSummaryFile;
    calc.GroupAccumulationFileName = runCalc.GroupAccumulationFileName;
    calc.StratumSummaryFileName = runCalc.StratumSummaryFileName;
    calc.TractGroups = runCalc.TractGroups;
    if (tractRecords) {
        last.Sums = std::move(sumsKept);
        calc.TractAccumulation = last.Sums.get();
    }
    calc.ReportFile = report_;
    calc.ErrorFile = tract.Pass.ErrorFile;
    calc.ErrorEntryCount = tract.Pass.ErrorCount;
    calc.SideBySide = false;
    last.Retirer->Retire(std::move(base));
    return OnThreads::Compiled;
}

bool CStratifiedTractRun::CompileStrataOneAfterAnother(const StratifiedTractRequest& request,
                                                      const std::vector<Stratum>& strata, TractJoin& tract,
                                                      std::unique_ptr<TreeAverageTable>& treeAverages) {
    CQuorvelDoc& doc = *driver_.Document();
    CCruiseCalc& calc = tract.Calc;
    if (calc.PrintEachStratum == 0) tract.Writer.StratifiedTractIdTable(calc, -1, nullptr);
    for (std::size_t k = 0; k < strata.size(); ++k) {
        const Stratum& s = strata[k];
        if (CheckDocumentFileHeader(s.Path, 0) != 1) {
            QuietMessageBox(NotValidMessage(s.Path));
            return false;
        }
        if (doc.OnOpenDocument(s.Path) != 1) {
            QuietMessageBox("The file " + s.Path + " could not be opened");
            return false;
        }
        // A stratum document loaded under the convention that suppresses
        // tree averages ends them for the whole tract.
        if (treeAverages && doc.RunSetting >= 0) {
            tract.Writer.SetTreeAverages(nullptr);
            treeAverages.reset();
        }
        SetStratumDocumentRun(doc, request);
        if (request.ReportMode == 0) tract.Lists.Merge(doc, static_cast<int>(k));
        calc.StratumIndex = static_cast<int>(k);
        calc.StratumName = s.Name.empty() ? doc.TractId : s.Name;
        tract.Writer.SetStratumSource(s.Source);
        calc.AllowableErrorPercent = request.AllowableErrorPercent;
        tract.Outcome.StratumNames.push_back(calc.StratumName);
        tract.Lists.StratumNames.push_back(calc.StratumName);
        const RunOutcome run = driver_.RunCruise(1001 + static_cast<int>(k));
        if (!run.Started || !run.Succeeded) return false;
        tract.Rows.push_back(IdentifyStratum(s.Shown(), StratumFiguresOf(calc), doc.CruiseDate));
        if (calc.PrintEachStratum == 0)
            tract.Writer.StratifiedTractIdTable(calc, static_cast<int>(k), &tract.Rows.back());
    }
    return true;
}

StratifiedTractOutcome CStratifiedTractRun::Run(const StratifiedTractRequest& request) {
    StratifiedTractOutcome outcome;
    CQuorvelDoc* docPtr = driver_.Document();
    if (docPtr == nullptr) return outcome;
    CQuorvelDoc& doc = *docPtr;
    ActiveDocumentScope active(docPtr);
    const std::string startPath = doc.GetPathName();
    // A future report grows the strata for its own years only: the start
    // document gets its projection interval and direction back.
    struct GrowthScope {
        CQuorvelDoc& doc;
        std::uint16_t years;
        std::int32_t backwards;
        ~GrowthScope() {
            doc.GrowthProjectionInterval = years;
            doc.GrowBackwards = backwards;
            doc.StratifiedPassRunning = 0;
        }
    } growth{doc, doc.GrowthProjectionInterval, doc.GrowBackwards};
    // The strata reload the document one after another: the loads keep the
    // run files, and the start document comes back the same way.
    struct MultiDocumentScope {
        CQuorvelDoc& doc;
        std::uint8_t kept;
        ~MultiDocumentScope() { doc.MultiDocumentRun = kept; }
    } multiDocument{doc, doc.MultiDocumentRun};
    doc.MultiDocumentRun = 1;

    std::vector<Stratum> strata;
    int postStratification = request.PostStratification;
    const bool listed = ListStrata(request, strata, postStratification);
    if (listed && strata.size() < 2) {
        if (request.FromDocument) {
            RemoveSplitDocuments();
            ReopenStartDocument(startPath);
            driver_.OnRunByGroups();
            return outcome;
        }
        QuietMessageBox(kMsgFewerThanTwoStrata);
    }
    if (!listed || strata.size() < 2) {
        RemoveSplitDocuments();
        ReopenStartDocument(startPath);
        return outcome;
    }

    if (!OpenScratchFiles(doc, request.ReportMode)) {
        SayScratchFilesFailed();
        CloseScratchFiles();
        RemoveSplitDocuments();
        ReopenStartDocument(startPath);
        return outcome;
    }

    auto calc = std::make_unique<CCruiseCalc>();
    // Strata compiled one after another compute their trees on every thread.
    calc->TreeThreads = CompilationThreadCount(request.Threads);
    TractGroupLists lists;
    lists.Combined = request.Combined != 0;
    CMainFrameSettings* settings = driver_.FrameSettings();
    SetTractRunSettings(*calc, request, postStratification, settings);
    calc->ReportFile = report_;
    calc->StratumSummaryFile = scratch_[2];
    if (request.ReportMode == 0) {
        calc->GroupAccumulationFileName = scratchNames_[0];
        calc->StratumSummaryFileName = scratchNames_[2];
        calc->TractGroups = &lists;
    }
    TextReportWriter writer(request.Suppressions);
    // The tract's tree averages, when the run prints the tract.
    std::unique_ptr<TreeAverageTable> treeAverages;
    if (settings != nullptr && settings->CreateLogAveFile == 1 && request.ReportMode == 0 && doc.RunSetting < 0) {
        treeAverages = std::make_unique<TreeAverageTable>(settings->LogAverageOptions, MeasurementSystem == 1 ? 130 : 50,
                                                          GetFolderPart(doc.WorkFilePath("x")), InstanceFilePrefix);
        ShowWriteFailure(treeAverages->ScratchFailure(), std::string(), std::string());
        writer.SetTreeAverages(treeAverages.get());
    }
    TractPassContext pass;
    pass.Calc = calc.get();
    pass.Reports = &writer;
    driver_.SetTractPass(&pass);

    TractJoin join{*calc, writer, lists, pass, outcome, {}, {}};
    // The strata side by side, unless the run's tree averages gather tree by
    // tree across them.
    LastStratum last;
    OnThreads threaded = OnThreads::NotUsed;
    const int threads = static_cast<int>(
        std::min<std::size_t>(strata.size(), static_cast<std::size_t>(CompilationThreadCount(request.Threads))));
    if (threads > 1 && !treeAverages) {
        const bool interactive = RunMode == 0 && driver_.BatchJobActive == 0;
        if (interactive && driver_.waitCursor) driver_.waitCursor(true);
        threaded = CompileStrataOnThreads(request, strata, threads, postStratification, join, last);
        if (interactive && driver_.waitCursor) driver_.waitCursor(false);
    }
    if (threaded != OnThreads::NotUsed) outcome.Threads = threads;
    // Strata one after another add into the tract's accumulation records in
    // its scratch file; on threads the run keeps them in memory.
    if (threaded == OnThreads::NotUsed && request.ReportMode == 0) {
        if (!OpenScratchFile(0) || !OpenScratchFile(1)) {
            SayScratchFilesFailed();
            treeAverages.reset();
            driver_.SetTractPass(nullptr);
            calc.reset();
            CloseScratchFiles();
            RemoveSplitDocuments();
            ReopenStartDocument(startPath);
            return outcome;
        }
        calc->GroupAccumulationFile = scratch_[0];
    }
    bool aborted = threaded == OnThreads::Aborted;
    if (threaded == OnThreads::NotUsed) aborted = !CompileStrataOneAfterAnother(request, strata, join, treeAverages);
    // The computation, report writer and document the tract goes on with.
    CCruiseCalc* tract = calc.get();
    TextReportWriter* tractWriter = &writer;
    CQuorvelDoc* lastDocument = &doc;
    if (threaded == OnThreads::Compiled) {
        tract = last.Job->Calc.get();
        tractWriter = last.Job->Writer.get();
        lastDocument = last.Job->Doc.get();
    }
    if (!aborted) {
        // Each stratum printed its own line before its tables: the tract's
        // table then gives the heading and the total area.
        if (tract->PrintEachStratum == 1) tractWriter->StratifiedTractIdTable(*tract, -1, nullptr);
        // The option asked for, and whether the split left it on.
        tractWriter->SetPostStratificationNote(request.PostStratification == 0 ? 0 : postStratification != 0 ? 1 : 2);
        tractWriter->StratifiedTractIdTable(*tract, -2, nullptr);
        tract->StratumIndex = static_cast<int>(strata.size());
        tract->TractLandAreaSum = lists.LandAreaSum;
        tract->GroupNamesDiffer = lists.NamesDiffer ? 1 : 0;
        StratifiedTractOptions tractOptions = request.Tract;
        tractOptions.CompositeTables = lastDocument->PrintCompositeStandTables != 0 && RunMode != 1;
        tractOptions.CompositeTablesPath = CompositeStandTablePath(lastDocument->GetPathName(), tract->PrintEachStratum == 0,
                                                                   DocumentRoot + "/Txt_Output");
        ComputeStratifiedTractStatistics(*tract, *tractWriter, tractOptions);
        outcome.Compiled = !tract->RunFilesFailed();
        outcome.Strata = static_cast<int>(strata.size());
        if (treeAverages && outcome.Compiled && driver_.showTreeAverages)
            driver_.showTreeAverages(*treeAverages, settings->LogAverageOptions, startPath);
    }
    // A run file that lost data (a scratch file of the run or of a stratum),
    // told once the run has ended.
    RunFileFailure lost;
    for (const CCruiseCalc* c : {static_cast<const CCruiseCalc*>(tract), static_cast<const CCruiseCalc*>(calc.get())})
        lost.Check(c->WriteFailureError == 0, c->WriteFailureFile, c->WriteFailureError);
    treeAverages.reset();
    if (inspectTract) inspectTract(*tract);
    // The last stratum is taken apart while the start document reopens, as
    // the strata before it were while the run went on (on threads a
    // stratum's computation binds no report module).
    if (last.Job) last.Retirer->Retire(std::move(last.Job));
    // Strata on threads bind no report module: only the run's own computation
    // may have used one, and its end gives the module's status.
    const bool exportUsed = calc->Export->Used;
    calc.reset();
    if (exportUsed && LastExportStatus == 3)
        outcome.WorkbookNotWritten = true;
    else if (exportUsed)
        outcome.ExportModuleUsed = true;
    driver_.SetTractPass(nullptr);
    outcome.ErrorCount = pass.ErrorCount;
    // The run's files take their places only when the run went through and
    // reached them whole (a file that did not says why as it fails); a run
    // that did not leaves the last run's files as they were.
    if (lost) QuietMessageBox(lost.Message(), MB_OK | MB_ICONSTOP);
    const bool keep = !aborted && !lost;
    const bool errorsKept = pass.CloseErrorFile(keep);
    const bool filesKept = EndReport(keep && errorsKept) && errorsKept;
    if (!filesKept) outcome.Compiled = false;
    CloseScratchFiles();
    ReopenStartDocument(startPath);
    if (filesKept) {
        const std::string errorPath = doc.WorkFilePath(run_files::kErrors);
        // The error file opens with each stratum's heading line: the count
        // of entries, not its size, tells whether the strata had errors.
        if (outcome.ErrorCount == 0) {
            outcome.ShownFile = doc.WorkFilePath(run_files::kReport);
            driver_.ShowFile(outcome.ShownFile);
        } else {
            outcome.ShownFile = errorPath;
            driver_.ShowFile(outcome.ShownFile);
            if (RunMode == 0) QuietMessageBoxId(kMsgIdErrorsDetected);
        }
    }
    outcome.SplitFolder = splitFolder_;
    std::string folder = splitFolder_;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The first stratum of a split document gave the report module its
    // names: what it wrote lies in the split folder.
    // The document split: the first listed one, or the open one (split mode).
    const std::string splitDocument = request.Files.empty() ? startPath : request.Files.front();
    if (!aborted && !folder.empty() && !strata.front().Source.empty() && !splitDocument.empty())
        MoveTractFilesBesideDocument(strata.front().Path, splitDocument);
    // The documents of the open document's split go without a question.
    if (aborted || splitFolder_.empty() || splitOpenDocument_) {
        RemoveSplitDocuments();
    } else if (QuietMessageBox(kMsgRetainSplitFiles, MB_YESNO) == IDYES) {
        QuietMessageBox("The files are in the directory " + folder + ".");
        splitFiles_.clear();
        splitFolder_.clear();
    } else {
        RemoveSplitDocuments();
        std::error_code ec;
        if (std::filesystem::exists(folder, ec))
            QuietMessageBox("The directory " + folder + " was kept: it holds files the run did not write.");
    }
    // As after a run of one document: the user's export program follows a
    // run whose module wrote its workbook, the end-of-run program every
    // finished run, each only when its slot is switched on.
    if (filesKept && driver_.BatchJobActive == 0) {
        if (outcome.ExportModuleUsed) doc.LaunchOutsideProgram(0, 1);
        doc.LaunchOutsideProgram(2, 1);
    }
    return outcome;
}

std::vector<std::string> StratumFileList;
std::function<void(std::vector<std::string>&)> ChooseKeySampleSizeGroups;
std::function<bool(int&, int&)> ChooseStratumFileOptions;

bool SelectStrata() {
    const auto& factory = CruiseDialogs().CStrataList;
    if (!factory) return false;
    std::unique_ptr<IStrataList> dialog = factory();
    dialog->mode = 0;
    dialog->list = StratumFileList;
    dialog->count = static_cast<int>(StratumFileList.size());
    if (dialog->DoModal() == static_cast<int>(IDOK)) {
        dialog->list.resize(static_cast<std::size_t>(std::max(dialog->count, 0)));
        StratumFileList = std::move(dialog->list);
    }
    return true;
}

bool IsStratifiedRunCommand(int id) {
    switch (id) {
    case ID_PREPARE_CURRENT_STRATIFIED_REPORT:
    case ID_PREPARE_FUTURE_STRATIFIED_REPORT:
    case ID_PREPARE_CURRENT_COMBINED_STRATIFIED_REPORT:
    case ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT:
    case ID_STRATIFIED_EXPORT_WITHOUT_REPORTS:
    case ID_STRATIFIED_EXPORT_WITH_REPORTS:
    case ID_STRATIFY_CURRENT_DOCUMENT:
        return true;
    default:
        return false;
    }
}

bool IsStratifiedRunCommandEnabled(int id) {
    switch (id) {
    case ID_STRATIFY_CURRENT_DOCUMENT: return true;
    // A split in progress (split mode not 0) is a tract of the open document.
    default: return !StratumFileList.empty() || SplitBatchMode != 0;
    }
}

namespace {

StratifiedTractRequest RequestFromOptions() {
    StratifiedTractRequest r;
    r.Threads = CompilationThreadSetting();
    r.Tract.chooseKeyGroups = ChooseKeySampleSizeGroups;
    r.Files = StratumFileList;
    r.PrintEachStratum = static_cast<int>(StratifyOptions[StratResultsForEachStratum]);
    r.PostStratification = static_cast<int>(StratifyOptions[StratAreasEstimatedFromSample]);
    r.Tract.DoNotPrintCombinedReport = static_cast<int>(StratifyOptions[StratNoCombinedReport]);
    r.Tract.CustomReportFromLastDocument = static_cast<int>(StratifyOptions[StratPrintCustomReport]);
    if (StratifyOptions[StratAllowableErrorPercent] > 0)
        r.AllowableErrorPercent = static_cast<double>(StratifyOptions[StratAllowableErrorPercent]);
    return r;
}

// The growth options of a future report, from and back into the program's
// stratification options; false when the dialog is cancelled or missing.
bool AskStratifyGrowthOptions(StratifiedTractRequest& r) {
    const auto& factory = OptionDialogs().CStratifyGrowthOptions;
    if (!factory) return false;
    std::unique_ptr<IStratifyGrowthOptions> dialog = factory();
    dialog->type = static_cast<int>(StratifyOptions[StratGrowthProjectionType]);
    dialog->years = static_cast<int>(StratifyOptions[StratYearsToGrow]);
    dialog->endYear = static_cast<int>(StratifyOptions[StratGrowToYear]);
    dialog->backwards = static_cast<int>(StratifyOptions[StratGrowBackwards]);
    if (dialog->DoModal() != static_cast<int>(IDOK)) return false;
    StratifyOptions[StratGrowthProjectionType] = static_cast<std::uint32_t>(dialog->type);
    StratifyOptions[StratYearsToGrow] = static_cast<std::uint32_t>(dialog->years);
    StratifyOptions[StratGrowToYear] = static_cast<std::uint32_t>(dialog->endYear);
    StratifyOptions[StratGrowBackwards] = static_cast<std::uint32_t>(dialog->backwards);
    r.Future = 1;
    r.GrowBackwards = dialog->backwards != 0 ? 1 : 0;
    r.GrowthYears = dialog->years;
    r.GrowToYear = dialog->type == 1 ? 1 : 0;
    r.TargetYear = dialog->endYear;
    return true;
}

}  // namespace

bool OnStratifiedRunCommand(CRunDriver& driver, int id) {
    if (!IsStratifiedRunCommand(id)) return false;
    if (!IsStratifiedRunCommandEnabled(id) || driver.Document() == nullptr) return true;
    StratifiedTractRequest request = RequestFromOptions();
    switch (id) {
    case ID_PREPARE_CURRENT_COMBINED_STRATIFIED_REPORT: request.Combined = 1; break;
    case ID_PREPARE_FUTURE_STRATIFIED_REPORT:
    case ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT:
        if (!AskStratifyGrowthOptions(request)) return true;
        request.Combined = id == ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT ? 1 : 0;
        break;
    case ID_STRATIFIED_EXPORT_WITHOUT_REPORTS: request.ReportMode = 1; break;
    case ID_STRATIFIED_EXPORT_WITH_REPORTS: request.ReportMode = 2; break;
    case ID_STRATIFY_CURRENT_DOCUMENT: {
        CQuorvelDoc& doc = *driver.Document();
        if (doc.GetPathName().empty()) {
            QuietMessageBox(kMsgNamedDocumentRequired);
            return true;
        }
        if (doc.IsModified()) {
            QuietMessageBox(kMsgDocumentModified);
            return true;
        }
        request.Files = {doc.GetPathName()};
        request.FromDocument = true;
        break;
    }
    default: break;
    }
    if (!request.FromDocument && SplitBatchMode < 1 && ChooseStratumFileOptions &&
        !ChooseStratumFileOptions(request.SplitChoice, request.UseTractArea))
        return true;
    CStratifiedTractRun(driver).Run(request);
    return true;
}
