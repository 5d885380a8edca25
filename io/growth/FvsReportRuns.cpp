#include "io/growth/FvsReportRuns.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/FileDialogs.h"
#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/ReadOnlySqlite.h"
#include "core/SqliteBinding.h"
#include "core/StringHelpers.h"
#include "core/WriteFailureMessage.h"
#include "io/growth/FvsDatabaseBuild.h"
#include "io/growth/FvsVariants.h"
#include "platform/UsableProcessors.h"
#include "platform/UserFile.h"

namespace fs = std::filesystem;

std::string FvsProgramFolder;
std::function<FvsRunProgress()> MakeFvsRunProgress;

namespace {

struct Level {
    const char* rowTable;
    const char* keyColumn;
    const char* checkMessage;
    const char* nullMessage;
    const char* blankMessage;
    const char* templateFrom;
    const char* templateWhere;
};

const Level kByStand = {"FVS_StandInit",
                        "Stand_ID",
                        "The table %s does not have the stand ID column STAND_ID.",
                        "Null values are not allowed in the Stand_ID column.",
                        "Blank values are not allowed in the Stand_ID column",
                        "FROM FVS_StandInit",
                        "WHERE Stand_ID = '%Stand_CN%'"};
const Level kByPlot = {"FVS_PlotInit",
                       "StandPlot_ID",
                       "The table %s does not have the stand plot ID column STANDPLOT_ID.",
                       "Null values are not allowed in the StandPlot_ID column.",
                       "Blank values are not allowed in the StandPlot_ID column",
                       "FROM FVS_PlotInit",
                       "WHERE StandPlot_ID = '%Stand_CN%'"};

const char* const kKeywordSuffix = "_FVSKeywords.txt";
const char* const kStdinSuffix = "_FvsStdin.txt";
const char* const kScreenSuffix = "_FvsScreen.txt";
const char* const kOutputDbSuffix = "_FVSOut.db";
// The files FVS writes, in the order the standard input names them.
const char* const kFvsFileSuffixes[5] = {"_FvsTreeData.txt", "_FvsMainOutput.txt", "_FvsTreeList.txt",
                                         "_FvsSummary.txt", "_FvsStats.txt"};

std::string WithTable(const char* format, const std::string& table) {
    std::string text = format;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, table);
    return text;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}

struct RunRow {
    std::string key, keywords, code;
};

// The longest value a row may hold: a stand's keywords run to a few pages.
constexpr int kMaxRunValueBytes = 1 << 20;

// Reads and checks every row before anything is written or started; false
// after its message when a row is refused. The database is the user's
// choice and may come from anyone: it is read as a stranger's file, its two
// tables only when they are plain tables, and the progress sink's Cancel
// (asked with (0, 0) while the rows are read) stops the read.
bool ReadRunRows(const std::string& path, const Level& level, const FvsRunProgress& progress,
                 std::vector<RunRow>& rows) {
    if (!LoadSqliteLibrary()) {
        QuietMessageBox("Could not load Sqlite engine.");
        return false;
    }
    ReadOnlySqlite d;
    ReadOnlySqlite::Bounds bounds;
    bounds.maxValueBytes = kMaxRunValueBytes;
    if (!d.Open(path, bounds)) {
        QuietMessageBox("Could not open Sqlite database. " + d.Error());
        return false;
    }
    if (progress) d.SetCancel([&progress] { return !progress(0, 0); });
    for (const char* table : {level.rowTable, "FVS_TreeInit"})
        if (d.KindOf(table) == ReadOnlySqlite::TableKind::NotPlain) {
            QuietMessageBox(std::string("The database's ") + table +
                            " is not a plain table (a view or a virtual table); only tables are read.");
            return false;
        }
    const std::string key = level.keyColumn;
    const auto prepares = [&d](const std::string& sql) {
        sqlite3_stmt* st = d.Prepare(sql);
        if (st) pSqlite3Finalize(st);
        return st != nullptr;
    };
    if (!prepares("SELECT " + key + ", FVSKeywords FROM " + level.rowTable + " WHERE " + key + " = '-1';")) {
        QuietMessageBox(WithTable(level.checkMessage, level.rowTable));
        return false;
    }
    if (!prepares("SELECT " + key + " FROM FVS_TreeInit WHERE " + key + " = '-1';")) {
        QuietMessageBox(WithTable(level.checkMessage, "FVS_TreeInit"));
        return false;
    }
    const std::string query = "SELECT " + key + ", FVSKeywords, Variant FROM " + level.rowTable + ";";
    sqlite3_stmt* st = d.Prepare(query);
    if (st == nullptr) {
        QuietMessageBox(WithTable("The table %s does not have column FVSKeywords.", level.rowTable));
        return false;
    }
    std::string refusal;
    int step = SQLITE_ROW;
    while (refusal.empty() && (step = pSqlite3Step(st)) == SQLITE_ROW) {
        RunRow row;
        std::string variant;
        bool nullKey = false;
        for (int c = 0; c < pSqlite3ColumnCount(st); ++c) {
            const std::string name = pSqlite3ColumnName(st, c);
            const int type = pSqlite3ColumnType(st, c);
            if (type == SQLITE_NULL && EqualsNoCase(name, key)) nullKey = true;
            // Only text values count: a number in the key column is a blank key.
            if (type != SQLITE_TEXT) continue;
            const unsigned char* text = pSqlite3ColumnText(st, c);
            const std::string value = text ? reinterpret_cast<const char*>(text) : "";
            if (EqualsNoCase(name, key))
                row.key = value;
            else if (EqualsNoCase(name, "FVSKeywords"))
                row.keywords = value;
            else if (EqualsNoCase(name, "Variant"))
                variant = value;
        }
        row.key = TrimWhiteSpace(row.key);
        row.keywords = TrimWhiteSpace(row.keywords);
        const int variantRow = RecognizeFvsVariant(variant);
        if (nullKey)
            refusal = level.nullMessage;
        else if (row.key.empty())
            refusal = level.blankMessage;
        else if (variantRow < 0)
            refusal = "Blank values are not allowed in the Variant column";
        else if (!IsFvsRunKey(row.key))
            refusal = "The key " + row.key + " of " + level.rowTable +
                      " cannot name the run's files: it may hold letters, digits, \"-\", \"_\" and \".\" only.";
        if (refusal.empty()) {
            row.code = FvsVariantCodes[variantRow];
            rows.push_back(row);
        }
    }
    pSqlite3Finalize(st);
    if (refusal.empty() && step != SQLITE_DONE)
        refusal = d.Cancelled()    ? std::string("The FVS runs were cancelled while the database was read.")
                  : d.OverWorked() ? std::string("The table ") + level.rowTable +
                                         " takes more work to read than any table may; no run was started."
                                   : std::string("The table ") + level.rowTable + " could not be read: " +
                                         pSqlite3Errmsg(d.Handle()) + ".";
    if (!refusal.empty()) {
        QuietMessageBox(refusal);
        return false;
    }
    return true;
}

// A run file, written whole by the one writer; false after the message
// (refused: the given one).
bool WriteRunFile(const std::string& path, const std::string& text, const char* refused) {
    const UserFileResult result = WriteUserFileBytes(UserFileWriter::FvsRunFiles, path, text);
    ShowWriteFailure(result, refused, "");
    return result.Ok();
}

// The program of a variant: "FVS" + code in the program folder, as it is
// named here or with the Windows ".exe"; empty when neither is there.
std::string FvsProgram(const std::string& code) {
    for (const char* ext : {"", ".exe"}) {
        const std::string path = FvsProgramFolder + "/FVS" + code + ext;
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace

std::string FvsReportFolder() { return UserDocsFolder + "/FVS"; }

bool IsFvsRunKey(const std::string& key) {
    if (key.empty() || key == "." || key == "..") return false;
    for (char c : key) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

std::string FvsKeywordFileText(int byPlot, const std::string& keywords, const std::string& key,
                               const std::string& database) {
    const Level& level = byPlot ? kByPlot : kByStand;
    std::string text = TrimWhiteSpace(keywords);
    if (!text.empty()) text += "\r\n";
    for (const char* line : {"Screen", "StandCN", "StandCN_ReplaceString", "Database", "DSNIn", "FVS_Submit.db",
                             "StandSQL", "SELECT *", level.templateFrom, level.templateWhere, "EndSQL", "TreeSQL",
                             "SELECT *", "FROM FVS_TreeInit", level.templateWhere, "EndSQL", "END", "Process"})
        text += std::string(line) + "\r\n";
    text += "Stop";
    ReplaceAll(text, "StandCN_ReplaceString", key);
    ReplaceAll(text, "FVS_Submit.db", database);
    return text;
}

FvsRunOutcome RunFvsReports(const FvsRunRequest& request) {
    FvsRunOutcome out;
    const Level& level = request.byPlot ? kByPlot : kByStand;
    const std::string folder = request.reportFolder.empty() ? FvsReportFolder() : request.reportFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<RunRow> rows;
    if (!ReadRunRows(request.database, level, request.progress, rows)) return out;
    const std::string database = fs::absolute(request.database, ec).string();

    for (const RunRow& row : rows) {
        const std::string base = folder + "/" + row.key;
        std::string stdinText = base + kKeywordSuffix + "\r\n";
        for (const char* suffix : kFvsFileSuffixes) stdinText += base + suffix + "\r\n";
        if (!WriteRunFile(base + kKeywordSuffix, FvsKeywordFileText(request.byPlot, row.keywords, row.key, database),
                          "Could not open FVS report file."))
            return out;
        if (!WriteRunFile(base + kStdinSuffix, stdinText, "Could not open FVS input")) return out;
        out.keys.push_back(row.key);
    }
    out.prepared = true;

    // Without a variant's program nothing starts; the run files stay.
    std::string missing;
    for (const RunRow& row : rows)
        if (FvsProgram(row.code).empty() && missing.find("FVS" + row.code + "\n") == std::string::npos)
            missing += "FVS" + row.code + "\n";
    if (!missing.empty()) {
        QuietMessageBox("The FVS program was not found in " + FvsProgramFolder + ":\n" + missing +
                        "No run was started. The run files are in the directory " + folder + ".");
        return out;
    }

    struct Running {
        long id;
        std::size_t row;
        std::string workFolder;
    };
    const int parallel = request.parallel > 0 ? request.parallel
                                              : static_cast<int>(platform::UsableProcessors());
    std::vector<Running> running;
    std::size_t next = 0;
    const int total = static_cast<int>(rows.size());
    ProcessStarter& starter = GetProcessStarter();
    // The run's output database is this run's alone once it is put under its
    // key, by the one writer; the ones that could not be are told at the end.
    std::vector<std::string> unkept;
    auto finish = [&](const Running& r) {
        const std::string produced = r.workFolder + "/FVSOut.db";
        std::error_code e;
        if (fs::is_regular_file(produced, e)) {
            const std::string kept = folder + "/" + rows[r.row].key + kOutputDbSuffix;
            const UserFileResult copied = CopyToUserFile(UserFileWriter::FvsRunFiles, produced, kept);
            if (!copied.Ok()) unkept.push_back(copied.Why());
        }
        fs::remove_all(r.workFolder, e);
        ++out.ended;
    };
    while (next < rows.size() || !running.empty()) {
        while (next < rows.size() && static_cast<int>(running.size()) < parallel && !out.cancelled) {
            const RunRow& row = rows[next];
            const std::string base = folder + "/" + row.key;
            Running r{-1, next, folder + "/run_" + std::to_string(next + 1)};
            fs::remove_all(r.workFolder, ec);
            fs::create_directories(r.workFolder, ec);
            ProcessStarter::WaitedRun run{FvsProgram(row.code), {}, r.workFolder, base + kStdinSuffix,
                                          base + kScreenSuffix};
            r.id = starter.StartWaited(run);
            ++next;
            if (r.id <= 0) {
                out.failedStarts.push_back(row.key);
                fs::remove_all(r.workFolder, ec);
                continue;
            }
            ++out.started;
            running.push_back(r);
        }
        if (out.cancelled && next < rows.size()) next = rows.size();
        for (std::size_t i = 0; i < running.size();) {
            int exitCode = 0;
            if (starter.PollWaited(running[i].id, false, &exitCode) != 0) {
                finish(running[i]);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (request.progress && !out.cancelled &&
            !request.progress(out.ended + static_cast<int>(out.failedStarts.size()), total)) {
            out.cancelled = true;
            for (const Running& r : running) {
                starter.StopWaited(r.id);
                finish(r);
            }
            running.clear();
        }
        if (!running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!unkept.empty()) {
        std::string why;
        for (const std::string& w : unkept) why += "\n" + w;
        QuietMessageBox("The output databases of these FVS runs were not kept:" + why);
    }
    if (!out.failedStarts.empty()) {
        std::string keys;
        for (const std::string& k : out.failedStarts) keys += "\n" + k;
        QuietMessageBox("These FVS runs could not be started:" + keys);
    }
    return out;
}

void MergeFvsRunFiles(const std::string& folder, const std::vector<std::string>& keys) {
    const char* kinds[7] = {"_FvsTreeData.txt", "_FvsMainOutput.txt", "_FvsTreeList.txt", "_FvsSummary.txt",
                            "_FvsStats.txt", "_FvsScreen.txt", "_FvsKeywords.txt"};
    std::string failures;
    for (const char* kind : kinds) {
        const bool keywords = std::string(kind) == "_FvsKeywords.txt";
        // Added to the end of what the merged file holds; a failure cuts it
        // back to what it held before.
        UserFile merged(UserFileWriter::FvsRunFiles, folder + "/Merged" + kind, UserFile::Append);
        if (!merged.Open()) {
            failures += "\n" + merged.Result().Why();
            continue;
        }
        std::FILE* to = merged.Stream();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string single = folder + "/" + keys[k] + (keywords ? kKeywordSuffix : kind);
            std::FILE* in = std::fopen(single.c_str(), "rb");
            if (!in) continue;
            if (!keywords) {
                char block[512];
                for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) std::fwrite(block, 1, n, to);
            } else {
                // Only the last run's STOP ends the merged keyword file.
                char line[512];
                while (std::fgets(line, sizeof line, in)) {
                    const std::string text = TrimWhiteSpace(line);
                    if (EqualsNoCase(text, "STOP") && k + 1 < keys.size()) continue;
                    std::fputs((text + "\r\n").c_str(), to);
                }
            }
            std::fclose(in);
        }
        if (!merged.Commit()) failures += "\n" + merged.Result().Why();
    }
    if (!failures.empty()) QuietMessageBox("Not every report file could be merged:" + failures);
}

void RemoveFvsRunFiles(const std::string& folder, const std::vector<std::string>& keys) {
    const char* suffixes[10] = {"_FvsTreeData.txt", "_FvsMainOutput.txt", "_FvsTreeList.txt", "_FvsSummary.txt",
                                "_FvsStats.txt",    "_FvsScreen.txt",     kKeywordSuffix,      "_FvsGenerateReport.bat",
                                kOutputDbSuffix,    kStdinSuffix};
    std::error_code ec;
    for (const char* suffix : suffixes)
        for (const std::string& key : keys) fs::remove(folder + "/" + key + suffix, ec);
    fs::remove(folder + "/FVSOut.db", ec);
}

void GenerateFvsReports(int byPlot) {
    const std::string folder = FvsReportFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    FileDialogRequest dialog;
    dialog.title = "Select FVS Sqlite for report";
    dialog.filters = ParseFileDialogFilter("db(*.db)\0*.db\0\0");
    dialog.initialFolder = FvsDatabasesFolder();
    dialog.initialFileName = "FVS_Submit.db";
    dialog.openDialog = true;
    dialog.fileMustExist = true;
    FileDialogProvider* provider = GetFileDialogProvider();
    FvsRunRequest request;
    if (provider == nullptr || !provider->ChooseFile(dialog, &request.database)) return;
    request.byPlot = byPlot;
    request.reportFolder = folder;
    if (MakeFvsRunProgress) request.progress = MakeFvsRunProgress();
    const FvsRunOutcome out = RunFvsReports(request);
    // Nothing to merge when the program was missing and no run started.
    if (!out.prepared || (out.started + static_cast<int>(out.failedStarts.size()) == 0 && !out.keys.empty())) return;
    if (out.cancelled) {
        QuietMessageBox("The FVS runs were cancelled. The files of the runs that ended are in the directory " +
                        folder + ".");
        return;
    }
    if (QuietMessageBox("Merge report files into single files?", MB_YESNO) == IDYES) {
        MergeFvsRunFiles(folder, out.keys);
        if (QuietMessageBox("Remove single files?", MB_YESNO) == IDYES) RemoveFvsRunFiles(folder, out.keys);
    }
    QuietMessageBox("The result files are in the directory " + folder);
}

void OnGenerateFvsReports() {
    GenerateFvsReports(QuietMessageBox("Prepare reports by plot instead of by stand?", MB_YESNO) == IDYES ? 1 : 0);
}
