#include "io/database/BatchExport.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/OdbcConnectString.h"
#include "core/ProgramGlobals.h"
#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/SqliteBinding.h"
#include "core/StringHelpers.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/commands/SplitDocuments.h"
#include "io/database/DataModelDescription.h"
#include "io/database/ExchangeCsv.h"
#include "io/database/ExchangeCodeTables.h"
#include "io/database/ExchangeCsvLoad.h"
#include "io/database/ExchangeCsvRows.h"
#include "io/devices/DeviceFiles.h"
#include "io/devices/DevicePackage.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "engine/ExportClient.h"
#include "run/RunCompilation.h"
#include "run/RunDriver.h"
#include "platform/Odbc.h"
#include "platform/UserFile.h"
#include "platform/UserFileSet.h"

namespace fs = std::filesystem;

ExportTargetKind ExportTargetOf(int target) {
    switch (target) {
    case 1: case 2: return ExportTargetKind::Sqlite;
    case 3: case 4: return ExportTargetKind::Access;
    case 5: case 6: return ExportTargetKind::Excel;
    default: return ExportTargetKind::None;
    }
}

bool ExportKeepsCsv(int target) { return target != 1 && target != 3 && target != 5; }

std::string BatchExportBaseName(const std::string& path) {
    const fs::path p(path);
    std::string name = p.filename().string();
    const std::string extension = p.extension().string();
    if (extension.empty()) return name;
    for (std::size_t at = name.find(extension); at != std::string::npos; at = name.find(extension))
        name.erase(at, extension.size());
    return name;
}

BatchExportNames MakeBatchExportNames(const std::string& folder, const std::string& base, int fileNo,
                                      ExportTargetKind kind) {
    const std::string stem = (fs::path(folder) / base).string();
    const std::string n = std::to_string(fileNo);
    BatchExportNames names{stem + "_Meta-" + n + ".csv",   stem + "_Tract-" + n + ".csv",
                           stem + "_Plots-" + n + ".csv",  stem + "_Trees-" + n + ".csv",
                           stem + "_Strata-" + n + ".csv", stem + "_Volumes-" + n + ".csv", {}};
    switch (kind) {
    case ExportTargetKind::Sqlite: names.database = stem + "_SqlLite-" + n + ".db"; break;
    // No Access driver writes files here: the Access route runs on an ODBC
    // driver for SQLite files, and the workbook is an .xlsx.
    case ExportTargetKind::Access: names.database = stem + "-" + n + ".db"; break;
    case ExportTargetKind::Excel: names.database = stem + "-" + n + ".xlsx"; break;
    case ExportTargetKind::None: break;
    }
    return names;
}

std::string StandardReportWorkbook(const std::string& subfile) {
    return fs::path(subfile).replace_extension(".xlsx").string();
}

namespace {

// The run's program-wide and document state, cleared however the run ends.
struct RunStateReset {
    CQuorvelDoc& doc;
    ~RunStateReset() {
        StandardReportMode = 0;
        doc.SuppressMessages = 0;
        doc.VolumeExportWord = 0;
    }
};

void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes a file and says whether everything written reached it.
bool Close(File& file) {
    if (!file) return true;
    const bool ok = std::ferror(file.get()) == 0;
    return std::fclose(file.release()) == 0 && ok;
}

// Brings what was written to a scratch file to its file, for a reader that
// opens it by name.
bool Flushed(const File& file) { return !file || (std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0); }

// The six CSV tables of a document, in the order of the names.
enum CsvTable { kMeta, kTract, kPlots, kTrees, kStrata, kVolumes, kCsvTables };

const std::string& CsvName(const BatchExportNames& names, int table) {
    const std::array<const std::string*, kCsvTables> all = {&names.meta,  &names.tract, &names.plots,
                                                            &names.trees, &names.strata, &names.volumes};
    return *all[static_cast<std::size_t>(table)];
}

class BatchExportRun {
public:
    BatchExportRun(CQuorvelDoc& doc, BatchExportHost& host, const BatchExportOptions& options)
        : doc_(doc), host_(host), options_(options), kind_(ExportTargetOf(options.target)) {}
    ~BatchExportRun() { RemoveFolderTree(scratch_); }

    // 1 processed, 0 stopped (failure_ holds the cause).
    int Run(const std::vector<std::string>& files, const std::string& folder);
    const std::string& Failure() const { return failure_; }

private:
    enum class Outcome { Done, Skipped, Stopped };
    Outcome ExportDocument(const std::string& path, int fileNo);
    bool OpenDatabase(const BatchExportNames& names, const std::string& subfile, int fileNo);
    bool Fail(const std::string& cause) {
        if (failure_.empty()) failure_ = cause;
        return false;
    }
    void ErrorLine(const std::string& text) {
        if (errors_ && errors_->IsOpen()) std::fputs(text.c_str(), errors_->Stream());
    }
    // Puts the error file in place, whatever the run's outcome; false when
    // it could not be written.
    bool FinishErrorFile() {
        if (!errors_ || !errors_->IsOpen()) return true;
        if (errors_->Commit()) return true;
        const std::string why = errors_->Result().Why();
        failure_ = failure_.empty() ? why : failure_ + " " + why;
        return false;
    }

    CQuorvelDoc& doc_;
    BatchExportHost& host_;
    BatchExportOptions options_;
    ExportTargetKind kind_;
    // The run's scratch files (the cruise text, the settings blob and the
    // CSV rows in Windows-1252) live in a private folder of their own, so
    // that nothing in the export folder is written but its outputs.
    std::string folder_, scratch_, qvr_, qvtx_, qvpx_;
    std::unique_ptr<UserFile> errors_;
    std::unique_ptr<ExchangeDatabase> db_;
    std::string failure_;
};

int BatchExportRun::Run(const std::vector<std::string>& files, const std::string& folder) {
    folder_ = folder;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string errorPath = (fs::path(folder_) / "BatchExportError.txt").string();
    // The error file is written whole: it takes its place when the run ends,
    // so that a link, a read-only file or a failed write leaves what stood
    // there as it was.
    errors_ = std::make_unique<UserFile>(UserFileWriter::BatchExport, errorPath);
    if (!errors_->Open()) return Fail(errors_->Result().Why()), 0;
    scratch_ = MakePrivateFolder(AppDataProgramFolder + "/Work", "export-");
    if (scratch_.empty()) {
        errors_->Abandon();
        return Fail("No scratch folder could be made in " + AppDataProgramFolder + "/Work."), 0;
    }
    qvr_ = (fs::path(scratch_) / "BatchExternalDataExport.qvr").string();
    const std::string runId = NewUuidString();
    qvtx_ = (fs::path(scratch_) / (runId + ".qvtx")).string();
    qvpx_ = (fs::path(scratch_) / (runId + ".qvpx")).string();
    int result = 1;
    if (kind_ == ExportTargetKind::Sqlite && LoadSqliteLibrary() != 1) {
        Fail("The SQLite library (" + std::string(kSqliteLibraryName) + ") could not be loaded.");
        result = 0;
    }
    for (std::size_t i = 0; result == 1 && i < files.size(); ++i)
        if (ExportDocument(files[i], static_cast<int>(i) + 1) == Outcome::Stopped) result = 0;
    if (!FinishErrorFile()) result = 0;
    return result;
}

bool BatchExportRun::OpenDatabase(const BatchExportNames& names, const std::string& subfile, int fileNo) {
    ExchangeOutput out;
    if (kind_ == ExportTargetKind::Sqlite) {
        auto sqlite = std::make_unique<SqliteExchangeDatabase>();
        if (!sqlite->Open(names.database)) return Fail(sqlite->Error());
        db_ = std::move(sqlite);
        if (options_.package != 0) {
            // The document's settings without plots and trees, as a template
            // or a package made from it, kept whole in the QVT table.
            bool ok = doc_.LoadDocumentChecked(subfile, 0) == 1 && doc_.WriteDocumentToPath(qvtx_) == 1;
            std::string blob = qvtx_;
            if (ok && options_.package == 1) {
                CreatePackageFile(&doc_, 0, qvtx_, qvpx_);
                blob = qvpx_;
            }
            out.database = db_.get();
            if (!ok) Fail("The settings of " + subfile + " could not be written to " + qvtx_ + ".");
            else if (!WriteSettingsBlobRow(out, fileNo, blob)) ok = Fail(out.error);
            Remove(qvtx_);
            Remove(qvpx_);
            if (doc_.LoadDocumentChecked(subfile, 1) != 1)
                ok = Fail("The subfile " + subfile + " could not be restored.");
            if (!ok) return false;
        }
    } else if (kind_ == ExportTargetKind::Access) {
        // No driver here writes Access files (mdbtools only reads them): the
        // Access target is a SQLite file, written through the SQLite driver.
        auto odbc = std::make_unique<OdbcExchangeDatabase>();
        if (!odbc->OpenFile(names.database)) return Fail(odbc->Error());
        db_ = std::move(odbc);
    } else {
        const UserFileResult check = CheckUserFileTarget(names.database);
        if (!check.Ok()) return Fail(check.Why());
        db_ = std::make_unique<XlsxExchangeDatabase>(names.database);
    }
    out.database = db_.get();
    if (!CreateFixedExchangeTables(out, kind_ == ExportTargetKind::Sqlite, options_.extendedMeta))
        return Fail(out.error);
    return true;
}

BatchExportRun::Outcome BatchExportRun::ExportDocument(const std::string& path, int fileNo) {
    if (host_.CheckDocumentHeader(path) != 1) {
        ErrorLine("The file " + path + " is not a qvd document.It has been skipped.\n");
        return Outcome::Skipped;
    }
    if (doc_.LoadDocumentChecked(path, 1) != 1) {
        ErrorLine("The file " + path + " could not be restored. It has been skipped.\n");
        return Outcome::Skipped;
    }
    if (doc_.AlternateMeasurement != 0) {
        ErrorLine("The file " + path + " is a remesurement or audit cruise. It has been skipped.\n");
        return Outcome::Skipped;
    }
    const std::string base = BatchExportBaseName(path);
    const BatchExportNames names = MakeBatchExportNames(folder_, base, fileNo, kind_);
    // The rows are written in Windows-1252 to scratch files of the same
    // names, which the database reads back; the export folder gets them as
    // UTF-8 when the target keeps them.
    const BatchExportNames scratch = MakeBatchExportNames(scratch_, base, fileNo, ExportTargetKind::None);
    const double landArea = doc_.TractArea;

    // The CSV files the folder keeps are one set: a link or a read-only file
    // at any of them refuses it before any work, and they take their places
    // together once the document is complete.
    std::vector<int> keptTables;
    if (ExportKeepsCsv(options_.target))
        for (int t = 0; t < kCsvTables; ++t)
            if (t != kVolumes || options_.volumeTable) keptTables.push_back(t);
    std::vector<UserFileSet::Member> members;
    for (int t : keptTables) members.push_back({UserFileWriter::ExchangeCsv, CsvName(names, t)});
    UserFileSet csvSet(std::move(members));
    if (!keptTables.empty() && !csvSet.Open()) {
        Fail(csvSet.Result().Why());
        ErrorLine(failure_ + "\n");
        return Outcome::Stopped;
    }

    std::vector<std::string> subfiles, strata;
    std::string splitFolder, splitSub;
    SplitBatchMode = -3;
    const int split = SaveSplitDocuments(doc_, &subfiles, nullptr, &splitFolder, &splitSub, &strata, -1);
    SplitBatchMode = 0;
    struct FolderCleanup {
        std::string folder;
        ~FolderCleanup() { RemoveFolderTree(folder); }
    } cleanup{splitFolder};
    if (split <= 0 || subfiles.empty()) {
        ErrorLine("The file " + path + " is bad. It has been skipped.\n");
        return Outcome::Skipped;
    }

    const bool database = kind_ != ExportTargetKind::None;
    ExchangeColumnList tract = ExchangeColumns(ExchangeTable::Tract);
    ExchangeColumnList plots = ExchangeColumns(ExchangeTable::Plots);
    ExchangeColumnList trees = ExchangeColumns(ExchangeTable::Trees);
    ExchangeColumnList strataColumns = ExchangeColumns(ExchangeTable::Strata);
    const ExchangeColumnList& volumes = ExchangeColumns(ExchangeTable::Volumes);
    db_.reset();

    // The scratch files live through all the document's subfiles.
    std::array<File, kCsvTables> csv;
    int plotOffset = 0;
    bool ok = true;
    for (std::size_t n = 0; n < subfiles.size() && ok; ++n) {
        const std::string& subfile = subfiles[n];
        const bool first = n == 0;
        if (doc_.LoadDocumentChecked(subfile, 1) != 1) {
            ErrorLine("The subfile " + subfile + " could not be restored. Export aborted.\n");
            ok = Fail("The subfile " + subfile + " could not be restored. Export aborted.");
            break;
        }
        doc_.SetPathName(subfile);
        const std::string stratumId = n < strata.size() ? strata[n] : std::string();
        const int offset = plotOffset;
        plotOffset += static_cast<int>(doc_.PlotCount);

        if (first && database && !OpenDatabase(names, subfile, fileNo)) {
            ok = false;
            break;
        }
        if (first) {
            for (int t = 0; t < kCsvTables && ok; ++t) {
                if (t == kVolumes && !options_.volumeTable) continue;
                UserFileResult made;
                csv[static_cast<std::size_t>(t)].reset(
                    OpenWorkingFile(UserFileWriter::ImportScratch, CsvName(scratch, t), &made));
                if (!csv[static_cast<std::size_t>(t)]) ok = Fail(made.Why());
            }
            if (!ok) break;
        }
        // The tract and strata rows of a document are those of its first subfile.
        std::FILE* tractFile = first ? csv[kTract].get() : nullptr;
        std::FILE* strataFile = first ? csv[kStrata].get() : nullptr;

        ExchangeOutput out;
        out.meta = csv[kMeta].get();
        out.database = db_.get();
        out.pknFormat = options_.pknFormat;
        if (first) {
            if (csv[kVolumes]) std::fputs((volumes.CsvHeader() + "\r\n").c_str(), csv[kVolumes].get());
            const std::array<ExchangeColumnList*, 4> dataTables = {&tract, &plots, &trees, &strataColumns};
            ok = WriteMetaRow(out, fileNo, path, doc_);
            if (ok) {
                WriteMetaLine(out, "BEGIN_TABLE,SPECIES");
                WriteMetaLine(out, ExchangeColumns(ExchangeTable::Species).CsvHeader());
                if (kind_ == ExportTargetKind::Sqlite && options_.extendedMeta)
                    ok = WriteDataModelDescription(doc_, out) && WriteTreeColumnMap(doc_, out);
            }
            ok = ok &&
                 WriteExchangeCodeTables(doc_, out, kind_ == ExportTargetKind::Sqlite && options_.extendedMeta) &&
                 WriteExchangeCustomFieldTables(doc_, out, dataTables);
            if (!ok) {
                Fail(out.error);
                break;
            }
            WriteExchangeCsvHeaders({tractFile, csv[kPlots].get(), csv[kTrees].get(), strataFile},
                                    {&tract, &plots, &trees, &strataColumns});
            WriteTractRowStart(tractFile, doc_, fileNo, landArea);
        }

        UserFileResult made;
        File qvr(OpenWorkingFile(UserFileWriter::ImportScratch, qvr_, &made));
        if (!qvr) {
            ok = Fail(made.Why());
            break;
        }
        ExchangeCsvRows rows;
        rows.tract = tractFile;
        rows.strata = strataFile;
        rows.plots = csv[kPlots].get();
        rows.trees = csv[kTrees].get();
        rows.fileNo = fileNo;
        rows.plotOffset = offset;
        rows.pknFormat = options_.pknFormat;
        doc_.TextFile = qvr.get();
        const int written = WriteCruiseTextFile(doc_, 0, 0, 0, nullptr, 0, nullptr, 1, 1, 0, 0, &rows);
        doc_.TextFile = nullptr;
        bool flushed = Close(qvr);
        for (const File& f : csv) flushed = Flushed(f) && flushed;
        if (written != 0 || !flushed) {
            ok = Fail("The rows of " + subfile + " could not be written to the CSV files in " + scratch_ + ".");
            break;
        }

        if (options_.volumeTable) {
            const bool standardReport = kind_ == ExportTargetKind::Sqlite && options_.standardReport;
            doc_.SuppressMessages = 1;
            doc_.VolumeExportWord = 0;
            CompilationRunResult compiled;
            {
                // The report module writes the stratum's workbook only when
                // the standard report is wanted; otherwise no module is bound.
                const ExportModuleSetting module(standardReport);
                if (standardReport) StandardReportMode = StandardReportMode == 0 ? 1 : 2;
                CompilationRunOptions run;
                run.ByStratum = false;
                run.VolumesFile = csv[kVolumes].get();
                run.VolumesDocumentNumber = fileNo;
                run.VolumesStratumKey = stratumId;
                run.Threads = CompilationThreadSetting();
                compiled = RunCompilation(doc_, run);
            }
            host_.WaitCursor(true);
            if (!compiled.Compiled || compiled.VolumesWriteFailed || !Flushed(csv[kVolumes])) {
                ok = Fail(compiled.Failure.empty() ? "The Volumes rows of " + subfile + " could not be written."
                                                   : compiled.Failure);
                break;
            }
            if (standardReport && !WriteStandardReportRow(out, fileNo, stratumId, StandardReportWorkbook(subfile))) {
                ok = Fail(out.error);
                break;
            }
        }
        doc_.VolumeExportWord = 0;
        if (first && database) {
            std::string error;
            if (!LoadExchangeCsvIntoTable(tract, scratch.tract, *db_, &error) ||
                !LoadExchangeCsvIntoTable(strataColumns, scratch.strata, *db_, &error))
                ok = Fail(error);
        }
    }

    if (ok && database) {
        std::string error;
        if ((options_.volumeTable && !LoadExchangeCsvIntoTable(volumes, scratch.volumes, *db_, &error)) ||
            !LoadExchangeCsvIntoTable(plots, scratch.plots, *db_, &error) ||
            !LoadExchangeCsvIntoTable(trees, scratch.trees, *db_, &error))
            ok = Fail(error);
    }
    // The kept set in UTF-8, complete before anything takes its place; the
    // database then, and the set last.
    for (std::size_t i = 0; ok && i < keptTables.size(); ++i) {
        const File& from = csv[static_cast<std::size_t>(keptTables[i])];
        UserFile& file = csvSet.File(i);
        if (!from || !CopyCsvAsUtf8(from.get(), file.Stream())) {
            file.Fail();
            file.Commit();  // drops the new file and says why
            ok = Fail(file.Result().Why());
        }
    }
    if (ok && !csvSet.Complete()) ok = Fail(csvSet.Result().Why());
    if (ok && database && !db_->Commit()) ok = Fail(db_->Error());
    if (ok && !csvSet.Commit()) ok = Fail(csvSet.Result().Why());
    csvSet.Abandon();
    db_.reset();  // an unfinished document is rolled back and its file dropped
    for (File& f : csv) Close(f);
    for (int t = 0; t < kCsvTables; ++t) Remove(CsvName(scratch, t));
    Remove(qvr_);
    if (!ok) {
        ErrorLine(failure_ + "\n");
        return Outcome::Stopped;
    }
    return Outcome::Done;
}

// The run from the folder question on; the run's state is cleared when it returns.
int RunInFolder(CQuorvelDoc& doc, const std::vector<std::string>& files, BatchExportHost& host,
                const BatchExportOptions& options, std::string* cause) {
    const RunStateReset reset{doc};
    const std::string folder =
        host.ChooseFolder("CSV file export folder", (fs::path(DocumentRoot) / "Export").string());
    if (folder.empty()) return 0;
    host.WaitCursor(true);
    BatchExportRun run(doc, host, options);
    const int result = run.Run(files, folder);
    *cause = run.Failure();
    if (result == 1)
        QuietMessageBox("The exported files are in the directory " + folder +
                            ". The file BatchExportError.txt may contain error messages and should be viewed.",
                        MB_OK);
    return result;
}

}  // namespace

int BatchExportExternalData(CQuorvelDoc& doc, const std::vector<std::string>& files, BatchExportHost& host,
                            std::string* failure) {
    if (failure) failure->clear();
    if (files.empty()) {
        QuietMessageBox(kMsgBatchExportSelect, MB_OK);
        return 0;
    }
    if (QuietMessageBox(kMsgBatchExportLandArea, MB_YESNO) != IDYES) return 0;
    BatchExportOptions options;
    if (!host.ChooseOptions(options)) return 0;
    if (ExportTargetOf(options.target) != ExportTargetKind::Sqlite) options.standardReport = false;
    // The export loads other documents into the open one: its changes are
    // saved first, or the user says to let them go.
    if (doc.IsModified()) {
        const int answer = QuietMessageBox(kMsgBatchExportSaveFirst, MB_YESNOCANCEL);
        if (answer == static_cast<int>(IDCANCEL)) return 0;
        if (answer == static_cast<int>(IDYES) && !host.SaveDocument(doc)) return 0;
    }
    StandardReportMode = 0;
    const std::string ownPath = doc.GetPathName();
    std::string cause;
    const int result = RunInFolder(doc, files, host, options, &cause);
    host.RestoreDocument(doc, ownPath);
    host.WaitCursor(false);
    if (result == 0 && !cause.empty()) {
        QuietMessageBox("The export stopped. " + cause, MB_OK);
        if (failure) *failure = cause;
    }
    return result;
}
