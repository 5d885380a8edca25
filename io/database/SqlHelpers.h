#pragma once
// The SQL helpers every table producer shares: CREATE TABLE texts from
// parallel column lists, the run of one statement on an open SQLite
// database, the Access column types, identifier quoting, and a prepared
// statement with bound values. Values never enter a statement's text: they
// are bound, so an apostrophe or a semicolon in a cruise text is only data.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// "CREATE TABLE " + table + " (" + the first count name/type pairs joined by
// "," (no blank after the comma). The closing parenthesis is not added.
std::string BuildCreateTableSql(const std::string& tableName, const std::vector<std::string>& names,
                                const std::vector<std::string>& types, std::size_t count);
// Appends ")" and, unless mode is 1, ";".
void FinishCreateTableSql(std::string& text, int mode);

// Prepares the first statement of the text (the rest is ignored). With step
// 1 it is stepped once and finalized: 1 when the step was done, else 0.
// Otherwise the prepared statement is left to the caller in *statementOut
// and the result is 1. A failed prepare gives 0 with nothing to finalize.
int ExecuteSqliteString(const std::string& statement, sqlite3* database, sqlite3_stmt** statementOut, int step);
int ExecuteSqliteText(const char* statement, sqlite3* database, sqlite3_stmt** statementOut, int step);

// The Access/Excel type of each SQLite column type of the list: REAL, DOUBLE
// and FLOAT become "double", TEXT "varchar(255)", INT and INTEGER "long";
// other types stay. Only the type list changes, never a column name. Returns
// the number of types changed.
int ConvertSqlTypesForAccess(std::vector<std::string>& types);

// How a statement names its identifiers.
enum class SqlDialect { Sqlite, Access };
// A column name as an identifier: SQLite quotes with double quotes (inner
// ones doubled); Access with brackets (a ']' cannot be quoted there and
// becomes '_').
std::string QuoteSqlIdentifier(const std::string& name, SqlDialect dialect);

// One value to bind. Text holds the program's Windows-1252 text; the
// database side converts it to the encoding it stores (UTF-8).
struct SqlValue {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;  // Text and Blob

    static SqlValue Int(std::int64_t v) { SqlValue s; s.kind = Integer; s.integer = v; return s; }
    static SqlValue Double(double v) { SqlValue s; s.kind = Real; s.real = v; return s; }
    static SqlValue Str(std::string v) { SqlValue s; s.kind = Text; s.bytes = std::move(v); return s; }
    static SqlValue Bytes(std::string v) { SqlValue s; s.kind = Blob; s.bytes = std::move(v); return s; }
};

// A statement prepared once and run for many rows ("INSERT INTO t VALUES(?,?...)").
// SQLite's texts are UTF-8: the statement and every text value are
// converted from Windows-1252.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsPrepared() const { return statement_ != nullptr; }
    // Binds the values to the parameters 1..n, steps to done and resets. False
    // (with Error() set) when preparing, a bind or the step failed.
    bool Run(const std::vector<SqlValue>& values);
    const std::string& Error() const { return error_; }

private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    std::string error_;
};

// Runs one statement without values; false with *error set (when given) on failure.
bool RunSqlite(sqlite3* database, const std::string& sql, std::string* error = nullptr);

// "INSERT INTO " + table + " VALUES(?,?,...)" with count parameters.
std::string InsertPlaceholders(const std::string& table, std::size_t count);
