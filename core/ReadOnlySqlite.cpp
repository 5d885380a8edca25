#include "core/ReadOnlySqlite.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "core/StringHelpers.h"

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
    std::string copy;
    if (!PrivateCopyIfPending(path, copy)) {
        error_ = path + ": the database comes with changes still to apply, and no private copy can be made to read it";
        Close();
        return false;
    }
    // The private copy is the program's own: SQLite may apply its -wal or
    // journal there; query_only keeps every statement from writing.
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
    std::vector<const char*> pending;
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path beside = path + suffix;
        if (fs::is_regular_file(beside, ec) && fs::file_size(beside, ec) > 0 && !ec) pending.push_back(suffix);
    }
    if (pending.empty()) return true;
    std::string folder = (fs::temp_directory_path(ec) / "quorvel-sqlite-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr) return false;
    privateFolder_ = folder;
    const std::string target = folder + "/database";
    if (!fs::copy_file(path, target, ec)) return false;
    for (const char* suffix : pending)
        if (!fs::copy_file(path + suffix, target + suffix, ec)) return false;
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
