#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/RunFiles.h"
#include "document/file/DocumentFile.h"
#include "document/model/DocumentTextOutput.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/PluginDataBlock.h"
#include "io/devices/QveDocuments.h"
#include "io/devices/TemplateCreatorLink.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/BatchImport.h"
#include "io/imports/CodeFileReader.h"
#include "io/imports/CruiseFileAppend.h"
#include "io/imports/ImportErrors.h"
#include "io/imports/ImportHost.h"
#include "io/imports/MultipleCruiseImport.h"
#include "io/imports/PartnerModules.h"
#include "io/imports/TextLineFile.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "io/writers/CodeFileWriter.h"
#include "io/writers/XmlCruiseWriter.h"
#include "platform/UserFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartQuestion =
    "This procedure destroys the current qvd document, may overwrite some input files. To avoid data loss you "
    "should make a backup of all input files. Continue???? ";
constexpr const char* kErrorQuestion = "More than 50 errors have been encountered. Continue batch run?";
constexpr const char* kRefused = "Batch import file could not be processed.";
constexpr const char* kNoErrors = "Your batch commands were processed without error.";
constexpr const char* kWithErrors = "Errors were detected in the input. Please correct if necessary an resubmit.";
constexpr char kBatchFilter[] = "QVBatch(*.txt;*.dat;*.qvb)\0*.txt;*.dat;*.qvb\0All Files(*.*)\0*.*\0";

BatchRunOutcome g_lastRun;
bool g_batchActive = false;

// Marks the batch running for as long as it lives.
struct ActiveBatch {
    ActiveBatch() { g_batchActive = true; }
    ~ActiveBatch() { g_batchActive = false; }
};

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The record beside the batch file: its folder and name without the
// extension, then "_ERRORS.txt".
std::string ErrorCopyPath(const std::string& batchPath) {
    std::string drive, folder, name, extension;
    SplitPathParts(batchPath, &drive, &folder, &name, &extension);
    return drive + folder + name + "_ERRORS.txt";
}

// The batch's error stream: every line goes at once to the Work copy and, in
// a server run, to the record beside the batch file, both written where they
// stand, so that the lines found so far are on disk whenever the process
// ends. A file whose write fails is told so and written no more; the other
// goes on.
struct RecordSinks {
    UserFile* files[2] = {nullptr, nullptr};
};

ssize_t WriteToSinks(void* cookie, const char* data, std::size_t size) {
    auto* sinks = static_cast<RecordSinks*>(cookie);
    bool any = false;
    for (UserFile*& file : sinks->files) {
        if (file == nullptr) continue;
        std::size_t done = 0;
        int cause = 0;
        while (done < size) {
            const ssize_t n = ::write(file->Descriptor(), data + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                cause = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (done < size) {
            file->Fail(cause);
            file = nullptr;
        } else {
            any = true;
        }
    }
    return any ? static_cast<ssize_t>(size) : -1;
}

int CloseSinks(void*) { return 0; }  // the files are closed by their owners

// The stream over the open files among workCopy and record; null when
// neither is open.
std::FILE* OpenRecordStream(RecordSinks& sinks, UserFile& workCopy, UserFile& record) {
    sinks.files[0] = workCopy.IsOpen() ? &workCopy : nullptr;
    sinks.files[1] = record.IsOpen() ? &record : nullptr;
    if (sinks.files[0] == nullptr && sinks.files[1] == nullptr) return nullptr;
    std::FILE* file = fopencookie(&sinks, "w", cookie_io_functions_t{nullptr, WriteToSinks, nullptr, CloseSinks});
    if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

// The text of a numbered error for an output that was not written: a link
// is named in the one writer's words, anything else in the error's own.
std::string OutputErrorText(int number, const UserFileResult& result) {
    return result.Message(BatchErrorText(number));
}

// The error of a record that was refused or failed: the file and the cause.
std::string RecordErrorText(const UserFileResult& result) {
    if (result.status == UserFileStatus::Link) return result.Why();
    return BatchErrorText(73) + " " + result.Why();
}

// One batch run: its files, its template creator and its error log. It
// answers for what the readers of its lines note: each note is an error of
// the line (0074), kept in the record with the line, the file read and the
// place in it.
class BatchRun : public ImportNoteTaker {
public:
    BatchRun(CQuorvelDoc& doc, BatchErrorLog& log) : d_(doc), log_(log), host_(ActiveImportHost()) {}
    ~BatchRun() {
        if (creator_.pid > 0) CloseTemplateCreator(creator_);
    }
    // Carries out one accepted line; false when the whole batch is refused
    // (Refusal() then says why).
    bool RunJob(BatchJobLine job);
    const std::string& Refusal() const { return refusal_; }
    void DeleteScratchFiles();
    // Starts the template creator once; false when it has no window.
    bool StartCreator();
    // The same note met twice in one line (the database import and the
    // document made of it) counts once.
    void TakeImportNote(const std::string& where, const std::string& text) override {
        std::string key = where + ": " + text;
        if (!notesMet_.insert(key).second) return;
        std::string line = noteSource_ + " @ " + key;
        if (holdingNotes_)
            heldNotes_.emplace_back(std::move(key), std::move(line));
        else
            log_.WriteReaderNote(line);
    }
    // A remark loses nothing: the record shows it, no error counts it.
    void TakeImportRemark(const std::string& where, const std::string& text) override {
        const std::string key = where + ": " + text;
        if (notesMet_.insert(key).second) log_.WriteNote("Note", noteSource_ + " @ " + key);
    }

private:
    enum class Pass { Done, Rerun, Refuse };
    Pass JobPass(BatchJobLine& job);
    Pass Refuse(std::string why) {
        refusal_ = std::move(why);
        return Pass::Refuse;
    }
    Pass CreatorMissing() {
        return Refuse("The template-creator program could not be started, and this line needs it.");
    }
    void Reset() { host_.NewDocument(d_); }
    void Error(int number) { log_.Write(number, BatchErrorText(number)); }
    void OutputError(int number, const UserFileResult& result) { log_.Write(number, OutputErrorText(number, result)); }
    void ApplyTractValues(const BatchJobLine& job) {
        if (!job.tractId.empty()) d_.TractId = job.tractId;
        if (job.tractArea > 0.0) d_.TractArea = job.tractArea;
    }
    bool Accepted(const std::string& path) { return host_.CheckDocumentHeader(d_, path) == 1; }
    bool LoadSettings(const std::string& path) { return d_.LoadDocumentChecked(path, 0) == 1; }
    // Reads a cruise text file into the document; false when it cannot be
    // opened (*opened false) or read. source names the cruise in the notes
    // of the reader.
    bool ReadCruiseFile(const std::string& path, bool* opened, const std::string& source);
    // Notes each species code of the plots from firstPlot on that the
    // document's list lacks: the line's document computes nothing for them.
    void NoteUnlistedSpecies(std::uint32_t firstPlot, const std::string& source);
    void SetBatchContext(const BatchJobLine& job, const std::string& keyword, int code);
    // The compilation behind a database update, quiet; the export status.
    int UpdateCompilation();
    void DatabaseUpdate(const BatchJobLine& job);
    Pass PartnerJob(const BatchJobLine& job);
    Pass PartnerTextJob(const BatchJobLine& job, const PartnerModules& modules);
    // The end of a partner cruise block: the block's cruise made on its
    // template. Empty when done, else why the batch is refused.
    std::string PartnerBlock(const BatchJobLine& job, const PartnerModules& modules, const std::string& templatePath,
                      const std::string& scratchText);
    Pass TemplateResolution(BatchJobLine& job, std::string resolved);
    Pass QvdOutput(BatchJobLine& job, const std::string& templateUsed);
    Pass QveOutput(BatchJobLine& job);
    Pass TextOutputs(BatchJobLine& job);
    // Base for append: the output document's own template when the line appends to a document.
    std::string BaseForAppend(const BatchJobLine& job);

    CQuorvelDoc& d_;
    BatchErrorLog& log_;
    ImportHost& host_;
    TemplateCreatorProcess creator_;
    bool creatorTried_ = false;
    HelperExchangeFiles set1_, set2_;
    std::int32_t readErrors_ = 0;  // the notes of the line's readers
    std::string noteSource_;       // the cruise its readers read
    std::set<std::string> notesMet_;
    // A cruise text that names a template of its own is read again on it:
    // the notes of its first reading wait for that decision.
    bool holdingNotes_ = false;
    std::vector<std::pair<std::string, std::string>> heldNotes_;  // key and line
    void ReleaseHeldNotes(bool keep) {
        holdingNotes_ = false;
        for (const auto& [key, line] : heldNotes_) {
            if (keep)
                log_.WriteReaderNote(line);
            else
                notesMet_.erase(key);
        }
        heldNotes_.clear();
    }
    std::string refusal_;
};

bool BatchRun::ReadCruiseFile(const std::string& path, bool* opened, const std::string& source) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (opened != nullptr) *opened = in != nullptr;
    if (in == nullptr) return false;
    d_.InputFile = in;
    noteSource_ = source;
    const int result = ReadCruiseTextFile(d_, log_.File(), &readErrors_, 0);
    d_.InputFile = nullptr;
    std::fclose(in);
    return result == 0;
}

void BatchRun::NoteUnlistedSpecies(std::uint32_t firstPlot, const std::string& source) {
    noteSource_ = source;
    ReportUnlistedSpecies(d_, firstPlot, log_.File(), &readErrors_);
}

// How the notes name a cruise text the line made from its input and read
// again on the template.
std::string RebuiltCruise(const std::string& input, const std::string& templatePath) {
    return "the cruise of " + input + " rebuilt on " +
           (templatePath.empty() ? std::string("the program's defaults") : templatePath);
}

bool BatchRun::StartCreator() {
    if (creator_.windowFound) return true;
    // Started once, when the first job needs it; a creator that did not
    // start refuses the batch, so it is not tried again.
    if (creatorTried_) return false;
    creatorTried_ = true;
    // The creator says itself when it cannot be started.
    return StartTemplateCreator(1, creator_, TemplateCreatorArguments(MeasurementSystem == 1 ? 1 : 0, DisplayStore)) == 1 &&
           creator_.windowFound;
}

void BatchRun::SetBatchContext(const BatchJobLine& job, const std::string& keyword, int code) {
    d_.BatchJobText1 = job.textC;
    d_.BatchJobText2 = job.textB;
    d_.BatchJobText3 = job.textA;
    d_.BatchJobNumber = job.databaseNumber;
    d_.BatchJobText4 = keyword;
    d_.BatchJobWord = static_cast<std::int16_t>(code);
    d_.BatchJobText5 = job.outputOptions;
}

int BatchRun::UpdateCompilation() {
    const std::int32_t quiet = QuietFlag;
    const int mode = RunMode;
    QuietFlag = 1;
    RunMode = 1;
    const int status = host_.RunDatabaseUpdate(d_);
    QuietFlag = quiet;
    RunMode = mode;
    return status;
}

void BatchRun::DatabaseUpdate(const BatchJobLine& job) {
    if (job.databaseOption == 0) return;
    SetBatchContext(job, job.databaseKeyword, job.databaseOption);
    const int status = UpdateCompilation();
    if (status == 1) Error(59);
    else if (status == 2) Error(60);
    else if (status != 0) Error(58);
}

std::string BatchRun::BaseForAppend(const BatchJobLine& job) {
    if (job.option != 1 || job.outputKind != kOutQvd) return {};
    if (!LoadSettings(job.outputPath)) return {};
    return Accepted(d_.TemplatePath) ? d_.TemplatePath : job.outputPath;
}

BatchRun::Pass BatchRun::TemplateResolution(BatchJobLine& job, std::string resolved) {
    const std::string used = !job.templatePath.empty() ? job.templatePath : resolved;
    if (!used.empty()) {
        if (!LoadSettings(used)) {
            Error(23);
            return Pass::Done;
        }
    } else {
        Error(24);
        Reset();
    }
    ApplyTractValues(job);
    if (job.outputKind >= kOutQvr && job.outputKind <= kOutNone) return TextOutputs(job);
    if (job.outputKind == kOutQve && job.inputKind == kInQvd && job.templatePath.empty())
        d_.TemplatePath = job.outputPath;
    if (job.outputKind == kOutQve) return QveOutput(job);
    return QvdOutput(job, used);
}

BatchRun::Pass BatchRun::QvdOutput(BatchJobLine& job, const std::string& templateUsed) {
    if (job.option == 0) {
        if (d_.TemplatePath.empty()) d_.TemplatePath = job.outputPath;
    } else {
        if (d_.LoadDocumentChecked(job.outputPath, 1) != 1) {
            Error(25);
            return Pass::Done;
        }
        d_.TemplatePath = templateUsed;
        if (job.templateSwitch == 1 && !job.templatePath.empty()) {
            // The existing output's plots go over to the new template through set 2.
            d_.TemplatePath = job.templatePath;
            ApplyTractValues(job);
            if (WriteBatchExchangeFiles(d_, UserFileWriter::ExchangeFiles, set2_.codeFile, set2_.dataFile, set2_.docDirFile, -5) != 1) {
                Error(26);
                return Pass::Done;
            }
            Reset();
            if (!LoadSettings(job.templatePath)) {
                Error(27);
                return Pass::Done;
            }
            bool opened = false;
            if (!ReadCruiseFile(set2_.dataFile, &opened, RebuiltCruise(job.outputPath, job.templatePath))) {
                Error(opened ? 29 : 28);
                return Pass::Done;
            }
            d_.TemplatePath = job.templatePath;
        }
    }
    // An append answers only for the plots it adds, unless the output's
    // own plots were rebuilt on another template as well.
    const std::uint32_t firstPlot = job.option == 1 && job.templateSwitch != 1 ? d_.PlotCount : 0;
    const std::string kept = d_.TemplatePath;
    bool opened = false;
    const bool read = ReadCruiseFile(set1_.dataFile, &opened, RebuiltCruise(job.inputPath, templateUsed));
    d_.TemplatePath = kept;
    if (!read) {
        Error(opened ? 31 : 30);
        return Pass::Done;
    }
    NoteUnlistedSpecies(firstPlot, job.outputPath);
    // The document file is written to a temporary file and renamed over the
    // output, so a failed write leaves the old output as it was.
    d_.SetPathName(job.outputPath);
    d_.SetModifiedFlag(true);
    ApplyTractValues(job);
    if (d_.WriteDocumentToPath(job.outputPath) != 1) {
        OutputError(32, d_.LastSaveResult());
        return Pass::Done;
    }
    DatabaseUpdate(job);
    return Pass::Done;
}

BatchRun::Pass BatchRun::QveOutput(BatchJobLine& job) {
    // Without the template creator no template job of the batch can run.
    if (!StartCreator()) return CreatorMissing();
    if (SendQveSaveToDocument(creator_, set1_, job.outputPath, job.option == 1 ? 0 : 1) == 0) {
        Error(33);
        return Pass::Done;
    }
    if (job.databaseOption == 0) return Pass::Done;
    job.option = 0;
    job.templateSwitch = 0;
    job.inputKind = kInQve;
    job.inputPath = job.outputPath;
    job.outputKind = kOutQvd;
    job.outputPath = CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempQVD.qvd");
    return Pass::Rerun;
}

BatchRun::Pass BatchRun::TextOutputs(BatchJobLine& job) {
    if (d_.PlotCount > 0) {
        log_.Write(67, "Template with non-zero plots. Contact tech service. Line was not processed.");
        return Pass::Done;
    }
    const std::int32_t suppress = d_.SuppressMessages;
    d_.SuppressMessages = 1;
    const int code = ReadParameterCodeFile(d_, set1_.codeFile);
    d_.SuppressMessages = suppress;
    if (code != 1) {
        log_.Write(67, "Error reading qvc file. Line was not processed.");
        return Pass::Done;
    }
    // The code file holds the input's settings and names the input's
    // template; the cruise text read after it must not rename it.
    const std::string kept = d_.TemplatePath;
    bool opened = false;
    if (!ReadCruiseFile(set1_.dataFile, &opened, RebuiltCruise(job.inputPath, kept))) {
        Error(opened ? 69 : 68);
        return Pass::Done;
    }
    d_.TemplatePath = kept;
    // The database step compiles the cruise: codes it cannot compute are the line's errors.
    if (job.databaseOption != 0) NoteUnlistedSpecies(0, job.inputPath);
    ApplyTractValues(job);
    // An output that cannot be written ends the line: the database step
    // does not run on it.
    UserFileResult failure;
    const auto output = [&](const std::string& code, const std::string& data, int version) {
        return WriteBatchExchangeFiles(d_, UserFileWriter::BatchOutput, code, data, {}, version, &failure) == 1;
    };
    switch (job.outputKind) {
        case kOutQvr:
            if (!output({}, job.outputPath, 0)) {
                OutputError(53, failure);
                return Pass::Done;
            }
            break;
        case kOutQvc:
            if (!output(job.outputPath, {}, -5)) {
                OutputError(54, failure);
                return Pass::Done;
            }
            break;
        case kOutQvcdt:
            if (!output(job.outputPath, {}, 0)) {
                OutputError(55, failure);
                return Pass::Done;
            }
            break;
        case kOutXml: {
            const UserFileResult written = WriteThroughTextFile(UserFileWriter::BatchOutput, d_, job.outputPath,
                                                                [&] { return WriteCruiseXmlFile(d_) == 0; });
            if (!written.Ok()) {
                OutputError(57, written);
                return Pass::Done;
            }
            break;
        }
        default:
            break;
    }
    // The database step names its workbook and database after the document:
    // they belong beside the line's output, not beside its input.
    if (job.databaseOption != 0 && !job.outputPath.empty()) d_.SetPathName(job.outputPath);
    DatabaseUpdate(job);
    return Pass::Done;
}

BatchRun::Pass BatchRun::JobPass(BatchJobLine& job) {
    Reset();
    const std::string exchange = TemplateCreatorExchangeFolder();
    set1_ = MakeHelperExchangeFileNames(exchange, "");
    set2_ = MakeHelperExchangeFileNames(exchange, "_2");
    if (job.inputKind >= kInUlText || job.outputKind >= kOutUlQvd2Db) return PartnerJob(job);

    std::string resolved;
    switch (job.inputKind) {
        case kInQvd: {
            if (d_.LoadDocumentChecked(job.inputPath, 1) != 1) {
                Error(20);
                return Pass::Done;
            }
            ApplyTractValues(job);
            if (WriteBatchExchangeFiles(d_, UserFileWriter::ExchangeFiles, set1_.codeFile, set1_.dataFile, set1_.docDirFile, -5) != 1) {
                Error(21);
                return Pass::Done;
            }
            Reset();
            resolved = BaseForAppend(job);
            if (resolved.empty()) {
                if (!LoadSettings(job.inputPath)) {
                    Error(22);
                    return Pass::Done;
                }
                resolved = Accepted(d_.TemplatePath) ? d_.TemplatePath : job.inputPath;
            }
            d_.SetPathName(job.inputPath);
            return TemplateResolution(job, resolved);
        }
        case kInQve: {
            if (!StartCreator()) return CreatorMissing();
            if (SendQveNamedFileLoad(creator_, set1_, job.inputPath, job.tractId, job.tractAreaText) == 0) {
                Error(35);
                return Pass::Done;
            }
            resolved = BaseForAppend(job);
            if (resolved.empty()) {
                const std::string named = ReadHelperDocumentPathLine(set1_.docDirFile).substr(0, 259);
                if (!named.empty() && Accepted(named)) resolved = named;
            }
            if (resolved.empty()) {
                d_.TemplatePath.clear();
                const std::int32_t suppress = d_.SuppressMessages;
                d_.SuppressMessages = 1;
                const int code = ReadParameterCodeFile(d_, set1_.codeFile);
                d_.SuppressMessages = suppress;
                if (code != 1) {
                    Error(36);
                    return Pass::Done;
                }
                if (Accepted(d_.TemplatePath)) resolved = d_.TemplatePath;
            }
            return TemplateResolution(job, resolved);
        }
        case kInQvr: {
            if (!job.templatePath.empty()) {
                if (!LoadSettings(job.templatePath)) {
                    Error(37);
                    return Pass::Done;
                }
                d_.TemplatePath = job.templatePath;
            } else if (job.option == 1 && job.outputKind == kOutQvd) {
                if (!LoadSettings(job.outputPath)) {
                    Error(38);
                    return Pass::Done;
                }
                if (Accepted(d_.TemplatePath)) {
                    resolved = d_.TemplatePath;
                    if (!LoadSettings(resolved)) {
                        Error(39);
                        return Pass::Done;
                    }
                } else {
                    resolved = job.outputPath;
                    d_.TemplatePath = job.outputPath;
                }
            }
            const std::string before = d_.TemplatePath;
            bool opened = false;
            holdingNotes_ = job.templatePath.empty();
            if (!ReadCruiseFile(job.inputPath, &opened, job.inputPath)) {
                ReleaseHeldNotes(true);
                Error(opened ? 41 : 40);
                return Pass::Done;
            }
            const auto upper = [](std::string t) {
                for (char& c : t) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
                return t;
            };
            if (upper(d_.TemplatePath) != upper(before) && job.templatePath.empty()) {
                const std::string named = d_.TemplatePath;
                if (Accepted(named)) {
                    // The file names its own template: read it again on that
                    // template, which answers for what the reading notes.
                    ReleaseHeldNotes(false);
                    Reset();
                    if (!LoadSettings(named)) {
                        Error(42);
                        return Pass::Done;
                    }
                    if (!ReadCruiseFile(job.inputPath, &opened, job.inputPath)) {
                        Error(opened ? 44 : 43);
                        return Pass::Done;
                    }
                    resolved = named;
                    d_.TemplatePath = named;
                } else {
                    d_.TemplatePath = before;
                }
            } else if (upper(d_.TemplatePath) == upper(before)) {
                d_.TemplatePath = before;
            }
            ReleaseHeldNotes(true);
            ApplyTractValues(job);
            if (WriteBatchExchangeFiles(d_, UserFileWriter::ExchangeFiles, set1_.codeFile, set1_.dataFile, set1_.docDirFile, -5) != 1) {
                Error(45);
                return Pass::Done;
            }
            const std::string kept = d_.TemplatePath;
            Reset();
            d_.TemplatePath = kept;
            return TemplateResolution(job, resolved);
        }
        case kInQvmdb: {
            resolved = BaseForAppend(job);
            const std::string used = !job.templatePath.empty() ? job.templatePath : resolved;
            if (!used.empty()) {
                if (!LoadSettings(used)) {
                    Error(23);
                    return Pass::Done;
                }
                // The import makes its documents on a named template.
                if (d_.TemplatePath.empty()) d_.TemplatePath = used;
            } else {
                Error(24);
                Reset();
            }
            ApplyTractValues(job);
            SetBatchContext(job, job.databaseKeyword, 3);
            const std::string scratchQvr = CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempQVR.qvr");
            const std::int32_t quiet = QuietFlag;
            const int mode = RunMode;
            QuietFlag = 1;
            RunMode = 1;
            std::int32_t importErrors = 0;
            noteSource_ = "the cruise converted from the database of the line";
            const int imported = ImportMultipleCruises(d_, log_.File(), &importErrors, 1, &scratchQvr, 0);
            QuietFlag = quiet;
            RunMode = mode;
            RemoveQuietly(scratchQvr);
            if (imported != 0) {
                Error(66);
                return Pass::Done;
            }
            const std::string scratchQvd = CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempQVD.qvd");
            job.databaseOption = 0;
            job.databaseKeyword = "NO_EXPORT_TO_DB";
            job.templateSwitch = 0;
            job.inputKind = kInQvd;
            job.inputPath = scratchQvd;
            if (d_.TemplatePath.empty()) d_.TemplatePath = job.templatePath;
            ApplyTractValues(job);
            if (d_.WriteDocumentToPath(scratchQvd) != 1) {
                Error(52);
                return Pass::Done;
            }
            if (job.option == 1 || job.outputKind != kOutQvd) return Pass::Rerun;
            // The scratch document takes the place of an output that is
            // there; a missing output, and one that cannot be replaced, is
            // left to the QVD job, which writes it or says why not.
            std::error_code ec;
            if (!fs::is_regular_file(fs::symlink_status(job.outputPath, ec))) return Pass::Rerun;
            if (!CopyToUserFile(UserFileWriter::BatchOutput, scratchQvd, job.outputPath).Ok()) return Pass::Rerun;
            RemoveQuietly(scratchQvd);
            return Pass::Done;
        }
        default:
            return Pass::Done;
    }
}

BatchRun::Pass BatchRun::PartnerJob(const BatchJobLine& job) {
    PartnerModules modules;
    if (!modules.Load())
        return Refuse(std::string("The partner modules ") + kPartnerUtilityModule + " and " + kPartnerImportModule +
                      " could not be loaded with their entries.");
    const auto is = [&](int input, int output) { return job.inputKind == input || job.outputKind == output; };
    if (is(kInUlText, kOutUlQvd2Db)) return PartnerTextJob(job, modules);
    if (is(kInUlTemplate, kOutUlQvt2Db)) {
        if (!LoadSettings(job.inputPath)) return Refuse("The partner template " + job.inputPath + " could not be loaded.");
        d_.TemplatePath = job.inputPath;
        d_.SetPathName(job.inputPath);
        InitStratumInfoRecord(d_, 0);
        d_.SetModifiedFlag(false);
        SetBatchContext(job, "TEMPLATE", 1000);
        // A failed update counts against the batch without a line of its own.
        if (UpdateCompilation() != 0) log_.Raise();
        return Pass::Done;
    }
    modules.DeleteAllTemplates();
    return Pass::Done;
}

std::string BatchRun::PartnerBlock(const BatchJobLine& job, const PartnerModules& modules,
                                   const std::string& templatePath, const std::string& scratchText) {
    // Every block is a cruise of its own, made from the template alone.
    Reset();
    if (!LoadSettings(templatePath)) return "The partner block's template " + templatePath + " could not be loaded.";
    d_.TemplatePath = templatePath;
    InitStratumInfoRecord(d_, 0);
    const std::string scratchQvr = CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempQVR.qvr");
    RemoveQuietly(scratchQvr);
    PartnerPluginRecords records;
    FillImportPluginRecords(d_, records);
    if (modules.Convert(scratchText, scratchQvr, records) == 0)
        return "The partner import module could not convert the cruise block.";
    if (!ReadCruiseFile(scratchQvr, nullptr, "the cruise converted from a block of " + job.inputPath))
        return "The cruise text converted from the partner block could not be read.";
    d_.TemplatePath = templatePath;
    d_.SetModifiedFlag(false);
    SetBatchContext(job, job.databaseKeyword, job.databaseOption);
    if (UpdateCompilation() != 0) log_.Raise();
    return {};
}

BatchRun::Pass BatchRun::PartnerTextJob(const BatchJobLine& job, const PartnerModules& modules) {
    CFileExt input;
    if (!input.Open(job.inputPath, CFile::modeRead))
        return Refuse("The partner file " + job.inputPath + " could not be opened.");
    const std::string scratchText = CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempULVARIN.txt");
    const std::string noScratch = "The scratch file " + scratchText + " could not be written.";
    UserFileResult made;
    std::FILE* text = OpenWorkingFile(UserFileWriter::ImportScratch, scratchText, &made);
    if (text == nullptr) return Refuse(made.Why());
    int count = 0;
    const auto fail = [&](const std::string& why) {
        if (text != nullptr) std::fclose(text);
        return Refuse(why);
    };
    bool open = false, hasTemplate = false;
    std::string templatePath, line;
    while (CFileExt::ReadTextLine(input, line, 1) == 1) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        const std::string out = line + "\r\n";
        if (std::fwrite(out.data(), 1, out.size(), text) != out.size()) return fail(noScratch);
        ++count;
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            std::string f = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const std::size_t a = f.find_first_not_of(" \t");
            f = a == std::string::npos ? std::string() : f.substr(a, f.find_last_not_of(" \t") - a + 1);
            fields.push_back(f);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        std::string keyword;
        for (char c : fields[0])
            if (c != ' ' && c != '_' && c != '-') keyword += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (keyword == "BEGINCRUISE") {
            if (count != 1 || open) return fail("The partner file has a BEGINCRUISE line that does not begin a block.");
            open = true;
        } else if (keyword == "TEMPLATEID") {
            if (!open) return fail("The partner file has a TEMPLATEID line outside a cruise block.");
            if (fields.size() != 2) return fail("The partner file has a TEMPLATEID line without exactly two fields.");
            if (modules.GetTemplatePathFromId(fields[1], &templatePath) != 0)
                return fail("The partner utility module knows no template " + fields[1] + ".");
            hasTemplate = true;
        } else if (keyword == "ENDCRUISE") {
            if (!open) return fail("The partner file has an ENDCRUISE line outside a cruise block.");
            if (!hasTemplate) return fail("The partner file has a cruise block without a TEMPLATEID line.");
            const bool closed = std::fclose(text) == 0;
            text = nullptr;
            if (!closed) return fail(noScratch);
            if (std::string why = PartnerBlock(job, modules, templatePath, scratchText); !why.empty())
                return fail(why);
            open = hasTemplate = false;
            count = 0;
            text = OpenWorkingFile(UserFileWriter::ImportScratch, scratchText, &made);
            if (text == nullptr) return Refuse(made.Why());
        }
    }
    if (open) return fail("The partner file ends inside a cruise block.");
    std::fclose(text);
    return Pass::Done;
}

bool BatchRun::RunJob(BatchJobLine job) {
    // Whatever the line's readers note is an error of the line.
    ImportNoteScope notes(*this);
    readErrors_ = 0;
    notesMet_.clear();
    ReleaseHeldNotes(false);
    // Only an output that is a file has a folder to make.
    if (*BatchOutputExtension(job.outputKind) != '\0') CreateDirectoryPath(GetFolderPart(job.outputPath));
    RemoveQuietly(CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempQVD.qvd"));
    for (int pass = 0; pass < 4; ++pass) {
        const Pass p = JobPass(job);
        if (p == Pass::Refuse) return false;
        if (p == Pass::Done) return true;
    }
    return true;
}

void BatchRun::DeleteScratchFiles() {
    RemoveQuietly(CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempQVD.qvd"));
    RemoveQuietly(CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempQVR.qvr"));
    RemoveQuietly(CQuorvelDoc::HandheldWorkFilePath("QV_ScratchTempULVARIN.txt"));
    for (const HelperExchangeFiles* set : {&set1_, &set2_})
        for (const std::string* f : {&set->codeFile, &set->dataFile, &set->docDirFile})
            if (!f->empty()) RemoveQuietly(*f);
}

}  // namespace

const BatchRunOutcome& LastBatchRun() { return g_lastRun; }
bool BatchRunActive() { return g_batchActive; }

int WriteBatchExchangeFiles(CQuorvelDoc& doc, UserFileWriter writer, const std::string& codePath,
                            const std::string& dataPath, const std::string& folderPath, int codeVersion,
                            UserFileResult* failure) {
    struct Member {
        const std::string& path;
        std::function<int()> write;
    };
    const Member members[] = {
        {codePath, [&] { return WriteCodeTextFile(doc, codeVersion); }},
        {dataPath, [&] { return WriteCruiseTextFile(doc, 0); }},
        {folderPath,
         [&] {
             std::string folder = !doc.TemplatePath.empty() ? doc.TemplatePath : doc.GetPathName();
             for (char& c : folder)
                 if (c == ' ') c = '^';
             folder += "\n";
             return std::fwrite(folder.data(), 1, folder.size(), doc.TextFile) == folder.size() ? 0 : 1;
         }},
    };
    // The files asked for are written as one set: each is complete before
    // any takes its place, so a file that fails leaves every old one as it was.
    std::vector<std::unique_ptr<UserFile>> files;
    const auto failed = [&](const UserFile& file) {
        if (failure != nullptr) *failure = file.Result();
        for (auto& f : files) f->Abandon();
        return 0;
    };
    for (const Member& m : members) {
        if (m.path.empty()) continue;
        CreateDirectoryPath(GetFolderPart(m.path));
        files.push_back(std::make_unique<UserFile>(writer, m.path));
        UserFile& file = *files.back();
        if (!file.Open()) return failed(file);
        std::FILE* stream = file.Stream();
        std::FILE* previous = doc.TextFile;
        doc.TextFile = stream;
        const int written = stream != nullptr ? m.write() : 1;
        doc.TextFile = previous;
        if (written != 0 || stream == nullptr || std::fflush(stream) != 0) {
            file.Fail();
            file.Commit();
            return failed(file);
        }
    }
    for (auto& file : files)
        if (!file->Commit()) return failed(*file);
    return 1;
}

int ProcessBatchImportFile(CQuorvelDoc& doc, long jobCode, const std::string& batchPath,
                           const std::string& secondArgument) {
    (void)secondArgument;
    g_lastRun = BatchRunOutcome{};
    ImportHost& host = ActiveImportHost();
    const std::string misc = DocumentRoot + "/Txt_Misc";
    CreateDirectoryPath(misc);
    CreateDirectoryPath(GetFolderPart(doc.WorkFilePath(run_files::kBatchErrors)));
    std::string path = batchPath;
    if (path.empty() && RunMode != 1 && host.RequireSavedDocument(doc) != 1) return 0;
    if (path.empty() && RunMode != 1)
        path = PromptForFileName(misc + "/QVBatchImport.qvb", "Quorvel batch file import processor batch file selector",
                                 kBatchFilter, 1, nullptr, 1);
    if (path.empty()) return 0;
    if (QuietMessageBox(kStartQuestion, MB_YESNO, IDYES) != static_cast<int>(IDYES)) return 0;

    const std::string errorPath = doc.WorkFilePath(run_files::kBatchErrors);
    const std::string runErrorPath = doc.WorkFilePath(run_files::kErrors);
    const std::string reportPath = doc.WorkFilePath(run_files::kReport);
    const std::string pathBefore = doc.GetPathName();
    const bool server = RunMode == 1 || RunMode == 2;
    // A server run keeps its record beside the batch file, written as it is
    // found: a batch that is killed leaves the errors found so far there.
    const std::string copyPath = server ? ErrorCopyPath(batchPath.empty() ? path : batchPath) : std::string();
    UserFile record(UserFileWriter::BatchRecord, copyPath, UserFile::Live);
    UserFile workCopy(UserFileWriter::ImportScratch, errorPath, UserFile::Live);
    RecordSinks sinks;
    bool recordTried = false;
    int result = 1;
    std::FILE* errors = nullptr;
    BatchErrorLog log(nullptr);
    {
        ActiveBatch active;
        BatchRun run(doc, log);
        CFileExt batch;
        bool refused = !batch.Open(path, CFile::modeRead);
        std::string workRefusal;
        if (!refused) {
            recordTried = server;
            if (server) record.Open();
            // The run's report file starts empty; the Work copy of the
            // record is made afresh.
            const UserFileResult report = WriteUserFileBytes(UserFileWriter::ImportScratch, reportPath, std::string());
            if (!workCopy.Open()) workRefusal = workCopy.Result().Why();
            else if (!report.Ok()) workRefusal = report.Why();
            errors = OpenRecordStream(sinks, workCopy, record);
            refused = !workRefusal.empty() || errors == nullptr;
        }
        log = BatchErrorLog(errors);
        if (!workRefusal.empty()) log.WriteNote("Batch refused", workRefusal + " " + kRefused);
        // A record that may not be written is an error of the run, as an
        // output that may not be written is one of its line; the lines still
        // run, and their errors are in the Work copy alone.
        if (!refused && server && !record.IsOpen()) log.Write(73, RecordErrorText(record.Result()));
        // A caller with a code other than 1 wants the template creator up
        // before the first line; a batch it cannot have is not begun.
        if (!refused && jobCode != 1 && !run.StartCreator()) {
            refused = true;
            log.WriteNote("Batch refused", "The template-creator program could not be started. " +
                                               std::string(kRefused));
        }
        std::error_code ec;
        const std::string batchFolder = fs::absolute(path, ec).parent_path().string();
        bool questions = true;
        std::string line;
        std::vector<std::string> fields;
        while (!refused && CFileExt::ReadTextLine(batch, line, 1) == 1) {
            ++log.line;
            switch (ClassifyBatchLine(line, fields)) {
                case BatchLineKind::Blank: log.WriteBlankLine(); break;
                case BatchLineKind::Comment: break;
                case BatchLineKind::Malformed: log.Write(62, BatchErrorText(62)); break;
                case BatchLineKind::Job: {
                    BatchJobLine job;
                    if (CheckBatchJobLine(doc, fields, job, log, batchFolder) && !run.RunJob(job)) {
                        refused = true;
                        log.WriteNote("Batch refused", run.Refusal() + " " + kRefused);
                    }
                    break;
                }
            }
            // The question watches the batch's own errors. What the readers
            // of a line note is that line's data, not a batch gone wrong:
            // a cruise with fifty clamped values stops no batch.
            if (!refused && questions && log.Count() > 0 && log.Count() % 50 == 0) {
                if (QuietMessageBox(kErrorQuestion, MB_YESNO, IDNO) != static_cast<int>(IDYES)) {
                    log.WriteNote("Batch stopped",
                                  std::to_string(log.Count()) +
                                      " errors had been found and the question \"" + kErrorQuestion +
                                      "\" was not answered Yes; the lines after this one were not processed.");
                    break;
                }
                if (log.Count() >= 100) questions = false;
            }
        }
        batch.Abort();
        // A record whose write failed half way keeps what was written; the
        // failure is an error of the run.
        if (record.IsOpen() && sinks.files[1] == nullptr) {
            record.Commit();
            if (!refused) log.Write(73, RecordErrorText(record.Result()));
        }
        if (refused) {
            result = 0;
            QuietMessageBox(kRefused);
        } else if (log.ErrorsOfRun() > 0) {
            std::fputc('\f', errors);
            QuietMessageBoxId(kMsgIdInputErrors);
        }
        run.DeleteScratchFiles();
    }
    if (errors != nullptr) std::fclose(errors);
    if (record.IsOpen()) record.Commit();
    workCopy.Commit();
    const int errorCount = result == 0 ? 0 : log.ErrorsOfRun();

    // The user's document comes back from its file; unsaved changes were
    // given up when the batch was confirmed.
    host.NewDocument(doc);
    if (!pathBefore.empty()) host.OpenDocument(doc, pathBefore);
    doc.SuppressMessages = 0;
    g_lastRun.result = result;
    g_lastRun.errorCount = errorCount;
    // The record was written as the run went; what it says of itself is
    // kept for the caller.
    if (recordTried && !record.Result().Ok()) g_lastRun.recordFailure = record.Result().Why();
    if (result == 1 && errorCount < 1) {
        // A clean run leaves no record, of its own or of an earlier run,
        // beside the batch.
        if (server && record.Result().Ok()) RemoveQuietly(copyPath);
        QuietMessageBox(kNoErrors);
    } else {
        const UserFileResult copied = CopyToUserFile(UserFileWriter::BatchRecord, errorPath, runErrorPath);
        if (result == 1) QuietMessageBox(kWithErrors);
        if (server) {
            if (record.Result().Ok()) g_lastRun.errorCopy = copyPath;
        } else if (result == 1) {
            if (copied.Ok()) host.ShowErrors(runErrorPath);
            else ShowWriteFailure(copied, std::string(), std::string());
        }
    }
    RemoveQuietly(errorPath);
    return result;
}
