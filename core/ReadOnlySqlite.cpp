#include "core/ReadOnlySqlite.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/StringHelpers.h"

bool SqliteJournalIsPending(const std::string& databasePath) {
    namespace fs = std::filesystem;
    const std::string journal = databasePath + "-journal";
    std::error_code ec;
    const fs::file_status status = fs::status(journal, ec);
    if (!fs::exists(status)) return false;
    // Anything but a plain file is not ours to read: refused as well.
    if (!fs::is_regular_file(status)) return true;
    const std::uintmax_t size = fs::file_size(journal, ec);
    if (ec) return true;
    if (size == 0) return false;
    // SQLite itself treats a journal whose first byte is zero as finished
    // (the header a persistent journal is left with).
    std::FILE* in = std::fopen(journal.c_str(), "rb");
    if (in == nullptr) return true;
    const int first = std::fgetc(in);
    std::fclose(in);
    return first != 0;
}

std::string SqliteJournalPendingText(const std::string& databasePath) {
    return databasePath + ": the database was not closed cleanly: open it in the program that wrote it";
}

void RemoveSqliteSideFiles(const std::string& databasePath) {
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(databasePath + suffix, ec);
}

std::string ReadOnlySqlite::ImmutableUri(const std::string& path) {
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) absolute = path;
    std::string uri = "file:";
    static const char* const kHex = "0123456789ABCDEF";
    for (const char c : absolute) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + "?immutable=1";
}

bool ReadOnlySqlite::Open(const std::string& path, Bounds bounds) {
    Close();
    error_.clear();
    stop_ = Stop::None;
    bounds_ = bounds;
    if (LoadSqliteLibrary() != 1) {
        error_ = "the SQLite library cannot be loaded";
        return false;
    }
    if (pSqlite3OpenV2 == nullptr || pSqlite3ProgressHandler == nullptr) {
        error_ = "the SQLite library cannot open a database read-only";
        return false;
    }
    // Opening a missing file would make an empty database.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error_ = path + ": the database does not open";
        return false;
    }
    // A rollback journal is never replayed: the file is refused instead.
    if (SqliteJournalIsPending(path)) {
        error_ = SqliteJournalPendingText(path);
        return false;
    }
    std::string copy;
    if (!PrivateCopyIfPending(path, copy)) {
        error_ = path + ": the database comes with changes still to apply, and no private copy can be made to read it";
        Close();
        return false;
    }
    // The private copy is the program's own: SQLite may apply its -wal
    // there; query_only keeps every statement from writing.
    const int opened =
        copy.empty() ? pSqlite3OpenV2(ImmutableUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                     : pSqlite3OpenV2(copy.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK || !Run("PRAGMA query_only = ON;") || !Run("PRAGMA trusted_schema = OFF;")) {
        error_ = path + ": the database does not open";
        Close();
        return false;
    }
    if (pSqlite3Limit) pSqlite3Limit(db_, SQLITE_LIMIT_LENGTH, bounds_.maxValueBytes);
    pSqlite3ProgressHandler(db_, kStepsPerCall, &ReadOnlySqlite::Progress, this);
    return true;
}

void ReadOnlySqlite::Close() {
    if (db_ != nullptr) pSqlite3Close(db_);
    db_ = nullptr;
    if (!privateFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(privateFolder_, ec);
        privateFolder_.clear();
    }
}

bool ReadOnlySqlite::PrivateCopyIfPending(const std::string& path, std::string& copy) {
    namespace fs = std::filesystem;
    copy.clear();
    std::error_code ec;
    const fs::path wal = path + "-wal";
    if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0 || ec) return true;
    std::string folder = (fs::temp_directory_path(ec) / "quorvel-sqlite-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr) return false;
    privateFolder_ = folder;
    const std::string target = folder + "/database";
    // Only the file and its -wal: no journal of the stranger's is ever beside the copy.
    if (!fs::copy_file(path, target, ec) || !fs::copy_file(wal, target + "-wal", ec)) return false;
    copy = target;
    return true;
}

int ReadOnlySqlite::Progress(void* self) {
    auto* database = static_cast<ReadOnlySqlite*>(self);
    if (database->cancelled_ && database->cancelled_()) {
        database->stop_ = Stop::Cancelled;
        return 1;
    }
    if (++database->calls_ > database->bounds_.maxStepsPerStatement / kStepsPerCall) {
        database->stop_ = Stop::OverWorked;
        return 1;
    }
    return 0;
}

sqlite3_stmt* ReadOnlySqlite::Prepare(const std::string& sql) {
    if (db_ == nullptr) return nullptr;
    calls_ = 0;
    stop_ = Stop::None;
    sqlite3_stmt* statement = nullptr;
    if (pSqlite3Prepare(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        if (statement) pSqlite3Finalize(statement);
        return nullptr;
    }
    return statement;
}

bool ReadOnlySqlite::Run(const char* sql) {
    sqlite3_stmt* statement = Prepare(sql);
    if (statement == nullptr) return false;
    const int step = pSqlite3Step(statement);
    pSqlite3Finalize(statement);
    return step == SQLITE_DONE || step == SQLITE_ROW;
}

ReadOnlySqlite::TableKind ReadOnlySqlite::KindOf(const std::string& name) {
    if (name.find('"') != std::string::npos || name.find('\'') != std::string::npos) return TableKind::Missing;
    sqlite3_stmt* statement =
        Prepare("SELECT type, sql FROM sqlite_master WHERE name = '" + name +
                "' COLLATE NOCASE AND type IN ('table', 'view');");
    if (statement == nullptr) return TableKind::Missing;
    TableKind kind = TableKind::Missing;
    if (pSqlite3Step(statement) == SQLITE_ROW) {
        const unsigned char* type = pSqlite3ColumnText(statement, 0);
        const unsigned char* sql = pSqlite3ColumnText(statement, 1);
        const std::string typeText = type ? reinterpret_cast<const char*>(type) : "";
        // A virtual table is listed as a table; its statement says CREATE VIRTUAL TABLE.
        std::string start = sql ? UpperAscii(std::string(reinterpret_cast<const char*>(sql)).substr(0, 64)) : "";
        start.erase(std::remove_if(start.begin(), start.end(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }),
                    start.end());
        kind = typeText == "table" && start.rfind("CREATETABLE", 0) == 0 ? TableKind::Plain : TableKind::NotPlain;
    }
    pSqlite3Finalize(statement);
    return kind;
}
