#include "io/database/SqlHelpers.h"

#include "core/SqliteBinding.h"
#include "platform/TextEncoding.h"

namespace {

std::string SqliteError(sqlite3* database, const char* what) {
    std::string text = what;
    if (database && pSqlite3Errmsg) text += std::string(": ") + pSqlite3Errmsg(database);
    return text;
}

}  // namespace

std::string BuildCreateTableSql(const std::string& tableName, const std::vector<std::string>& names,
                                const std::vector<std::string>& types, std::size_t count) {
    std::string sql = "CREATE TABLE " + tableName + " (";
    for (std::size_t i = 0; i < count && i < names.size() && i < types.size(); ++i) {
        if (i > 0) sql += ',';
        sql += names[i] + ' ' + types[i];
    }
    return sql;
}

void FinishCreateTableSql(std::string& text, int mode) {
    text += ')';
    if (mode != 1) text += ';';
}

int ExecuteSqliteString(const std::string& statement, sqlite3* database, sqlite3_stmt** statementOut, int step) {
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int rc = pSqlite3Prepare(database, statement.c_str(), static_cast<int>(statement.size()), &prepared, &tail);
    if (statementOut) *statementOut = prepared;
    if (rc != SQLITE_OK) return 0;
    if (step != 1) return 1;
    const int stepped = pSqlite3Step(prepared);
    pSqlite3Finalize(prepared);
    if (statementOut) *statementOut = nullptr;
    return stepped == SQLITE_DONE ? 1 : 0;
}

int ExecuteSqliteText(const char* statement, sqlite3* database, sqlite3_stmt** statementOut, int step) {
    return ExecuteSqliteString(statement ? std::string(statement) : std::string(), database, statementOut, step);
}

int ConvertSqlTypesForAccess(std::vector<std::string>& types) {
    int changed = 0;
    for (std::string& type : types) {
        const char* access = nullptr;
        if (type == "REAL" || type == "DOUBLE" || type == "FLOAT")
            access = "double";
        else if (type == "TEXT")
            access = "varchar(255)";
        else if (type == "INT" || type == "INTEGER")
            access = "long";
        if (access) {
            type = access;
            ++changed;
        }
    }
    return changed;
}

std::string QuoteSqlIdentifier(const std::string& name, SqlDialect dialect) {
    std::string out;
    if (dialect == SqlDialect::Access) {
        out = "[";
        for (char c : name) out += c == ']' ? '_' : c;
        return out + "]";
    }
    out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

SqliteStatement::SqliteStatement(sqlite3* database, const std::string& sql) : database_(database) {
    // Names in the statement (custom columns are named after user labels)
    // are document text like the values.
    const std::string utf8 = Windows1252ToUtf8(sql);
    if (ExecuteSqliteText(utf8.c_str(), database, &statement_, 0) != 1) {
        error_ = SqliteError(database, "the statement could not be prepared");
        if (statement_) pSqlite3Finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    if (statement_) pSqlite3Finalize(statement_);
}

bool SqliteStatement::Run(const std::vector<SqlValue>& values) {
    if (!statement_) return false;
    std::vector<std::string> texts;  // the UTF-8 of the text values, alive until the step
    texts.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SqlValue& v = values[i];
        const int index = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        switch (v.kind) {
        case SqlValue::Null: rc = pSqlite3BindNull(statement_, index); break;
        case SqlValue::Integer: rc = pSqlite3BindInt64(statement_, index, v.integer); break;
        case SqlValue::Real: rc = pSqlite3BindDouble(statement_, index, v.real); break;
        case SqlValue::Text:
            texts.push_back(Windows1252ToUtf8(v.bytes));
            rc = pSqlite3BindText(statement_, index, texts.back().data(), static_cast<int>(texts.back().size()),
                                  SQLITE_STATIC);
            break;
        case SqlValue::Blob:
            rc = pSqlite3BindBlob(statement_, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK) {
            error_ = SqliteError(database_, "a value could not be bound");
            pSqlite3Reset(statement_);
            pSqlite3ClearBindings(statement_);
            return false;
        }
    }
    const int stepped = pSqlite3Step(statement_);
    if (stepped != SQLITE_DONE) error_ = SqliteError(database_, "the statement failed");
    pSqlite3Reset(statement_);
    pSqlite3ClearBindings(statement_);
    return stepped == SQLITE_DONE;
}

bool RunSqlite(sqlite3* database, const std::string& sql, std::string* error) {
    // Names in the statement are document text like the values.
    if (ExecuteSqliteText(Windows1252ToUtf8(sql).c_str(), database, nullptr, 1) == 1) return true;
    if (error) *error = SqliteError(database, "the statement failed") + " (" + sql.substr(0, 80) + ")";
    return false;
}

std::string InsertPlaceholders(const std::string& table, std::size_t count) {
    std::string sql = "INSERT INTO " + table + " VALUES(";
    for (std::size_t i = 0; i < count; ++i) sql += i == 0 ? "?" : ",?";
    return sql + ")";
}
