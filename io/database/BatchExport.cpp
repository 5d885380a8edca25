#include "io/database/BatchExport.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/OdbcConnectString.h"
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
#include "io/devices/DevicePackage.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "engine/ExportClient.h"
#include "run/RunCompilation.h"
#include "run/RunDriver.h"
#include "platform/Odbc.h"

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

class BatchExportRun {
public:
    BatchExportRun(CQuorvelDoc& doc, BatchExportHost& host, const BatchExportOptions& options)
        : doc_(doc), host_(host), options_(options), kind_(ExportTargetOf(options.target)) {}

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
        if (errors_) {
            std::fputs(text.c_str(), errors_.get());
            std::fflush(errors_.get());
        }
    }

    CQuorvelDoc& doc_;
    BatchExportHost& host_;
    BatchExportOptions options_;
    ExportTargetKind kind_;
    std::string folder_, qvr_, qvtx_, qvpx_;
    File errors_;
    std::unique_ptr<ExchangeDatabase> db_;
    std::string failure_;
};

int BatchExportRun::Run(const std::vector<std::string>& files, const std::string& folder) {
    folder_ = folder;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    qvr_ = (fs::path(folder_) / "BatchExternalDataExport.qvr").string();
    const std::string errorPath = (fs::path(folder_) / "BatchExportError.txt").string();
    const std::string runId = NewUuidString();
    qvtx_ = (fs::path(folder_) / (runId + ".qvtx")).string();
    qvpx_ = (fs::path(folder_) / (runId + ".qvpx")).string();
    errors_.reset(std::fopen(errorPath.c_str(), "wb"));
    if (!errors_) return Fail("The error file " + errorPath + " could not be created."), 0;
    if (kind_ == ExportTargetKind::Sqlite && LoadSqliteLibrary() != 1)
        return Fail("The SQLite library (" + std::string(kSqliteLibraryName) + ") could not be loaded."), 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (ExportDocument(files[i], static_cast<int>(i) + 1) == Outcome::Stopped) return 0;
    return 1;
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
        Remove(names.database);
        // The empty master: a new, empty database file.
        File master(std::fopen(names.database.c_str(), "wb"));
        if (!master || !Close(master)) return Fail("The database " + names.database + " could not be created.");
        auto odbc = std::make_unique<OdbcExchangeDatabase>();
        // No driver here writes Access files (mdbtools only reads them): the
        // Access target is a SQLite file, written through the SQLite driver.
        const std::string connect =
            std::string("DRIVER={") + kSqliteOdbcDriverName + "};Database=" + OdbcValue(names.database) + ";";
        if (!odbc->Open(connect))
            return Fail(odbc->Error());
        db_ = std::move(odbc);
    } else {
        Remove(names.database);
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
    const BatchExportNames names = MakeBatchExportNames(folder_, BatchExportBaseName(path), fileNo, kind_);
    const double landArea = doc_.TractArea;

    std::vector<std::string> subfiles, strata;
    std::string splitFolder, splitSub;
    SplitBatchMode = -3;
    const int split = SaveSplitDocuments(doc_, &subfiles, nullptr, &splitFolder, &splitSub, &strata, -1);
    SplitBatchMode = 0;
    struct FolderCleanup {
        std::string folder;
        ~FolderCleanup() {
            if (folder.empty()) return;
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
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
        const char* mode = first ? "wb" : "ab";
        File meta(std::fopen(names.meta.c_str(), mode));
        File tractFile(first ? std::fopen(names.tract.c_str(), "wb") : nullptr);
        File strataFile(first ? std::fopen(names.strata.c_str(), "wb") : nullptr);
        File plotsFile(std::fopen(names.plots.c_str(), mode));
        File treesFile(std::fopen(names.trees.c_str(), mode));
        File volumesFile(options_.volumeTable ? std::fopen(names.volumes.c_str(), mode) : nullptr);
        if (!meta || !plotsFile || !treesFile || (first && (!tractFile || !strataFile)) ||
            (options_.volumeTable && !volumesFile)) {
            ok = Fail("The CSV files of " + path + " could not be opened in " + folder_ + ".");
            break;
        }

        ExchangeOutput out;
        out.meta = meta.get();
        out.database = db_.get();
        out.pknFormat = options_.pknFormat;
        if (first) {
            if (volumesFile) std::fputs((volumes.CsvHeader() + "\r\n").c_str(), volumesFile.get());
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
            WriteExchangeCsvHeaders({tractFile.get(), plotsFile.get(), treesFile.get(), strataFile.get()},
                                    {&tract, &plots, &trees, &strataColumns});
            WriteTractRowStart(tractFile.get(), doc_, fileNo, landArea);
        }

        File qvr(std::fopen(qvr_.c_str(), "wb"));
        if (!qvr) {
            ok = Fail("The scratch file " + qvr_ + " could not be created.");
            break;
        }
        ExchangeCsvRows rows;
        rows.tract = tractFile.get();
        rows.strata = strataFile.get();
        rows.plots = plotsFile.get();
        rows.trees = treesFile.get();
        rows.fileNo = fileNo;
        rows.plotOffset = offset;
        rows.pknFormat = options_.pknFormat;
        doc_.TextFile = qvr.get();
        const int written = WriteCruiseTextFile(doc_, 0, 0, 0, nullptr, 0, nullptr, 1, 1, 0, 0, &rows);
        doc_.TextFile = nullptr;
        const bool closed = Close(qvr) & Close(meta) & Close(tractFile) & Close(strataFile) & Close(plotsFile) &
                            Close(treesFile);
        if (written != 0 || !closed) {
            ok = Fail("The rows of " + subfile + " could not be written to the CSV files in " + folder_ + ".");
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
                run.VolumesFile = volumesFile.get();
                run.VolumesDocumentNumber = fileNo;
                run.VolumesStratumKey = stratumId;
                run.Threads = CompilationThreadSetting();
                compiled = RunCompilation(doc_, run);
            }
            host_.WaitCursor(true);
            if (!compiled.Compiled || compiled.VolumesWriteFailed) {
                ok = Fail(compiled.Failure.empty() ? "The Volumes rows of " + subfile + " could not be written."
                                                   : compiled.Failure);
                break;
            }
            if (standardReport && !WriteStandardReportRow(out, fileNo, stratumId, StandardReportWorkbook(subfile))) {
                ok = Fail(out.error);
                break;
            }
        }
        const bool volumesClosed = Close(volumesFile);
        doc_.VolumeExportWord = 0;
        if (!volumesClosed) {
            ok = Fail("The file " + names.volumes + " could not be written.");
            break;
        }
        if (first && database) {
            std::string error;
            if (!LoadExchangeCsvIntoTable(tract, names.tract, *db_, &error) ||
                !LoadExchangeCsvIntoTable(strataColumns, names.strata, *db_, &error))
                ok = Fail(error);
        }
    }

    if (ok && database) {
        std::string error;
        if ((options_.volumeTable && !LoadExchangeCsvIntoTable(volumes, names.volumes, *db_, &error)) ||
            !LoadExchangeCsvIntoTable(plots, names.plots, *db_, &error) ||
            !LoadExchangeCsvIntoTable(trees, names.trees, *db_, &error))
            ok = Fail(error);
        else if (!db_->Commit())
            ok = Fail(db_->Error());
    }
    db_.reset();  // an unfinished document is rolled back
    Remove(qvr_);
    const std::array<const std::string*, 6> csvFiles = {&names.meta,  &names.tract, &names.strata,
                                                         &names.plots, &names.trees, &names.volumes};
    if (!ExportKeepsCsv(options_.target)) {
        for (const std::string* csv : csvFiles) Remove(*csv);
    } else if (ok) {
        // The set is handed over in UTF-8 once the database has taken its rows.
        std::error_code ec;
        for (const std::string* csv : csvFiles) {
            std::string error;
            if (fs::exists(*csv, ec) && !RewriteCsvAsUtf8(*csv, &error)) {
                ok = Fail(error);
                break;
            }
        }
    }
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
