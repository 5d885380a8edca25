#pragma once
// The database side of an export: a target that creates the exchange tables
// and takes rows as bound values. One transaction covers a document and each
// table has one prepared insert, so a large cruise is written quickly and a
// failure leaves no half-written document behind. Every failure keeps its
// cause in Error().
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/database/ExchangeSchema.h"
#include "io/database/SqlHelpers.h"

class CDatabase;
class CDbStatement;
class UserFile;

class ExchangeDatabase {
public:
    virtual ~ExchangeDatabase() = default;
    virtual bool CreateTable(const ExchangeColumnList& columns) = 0;
    // Adds one row; the values are in column order.
    virtual bool Insert(const ExchangeColumnList& columns, const std::vector<SqlValue>& row) = 0;
    // Makes everything written so far permanent and closes the target.
    virtual bool Commit() = 0;
    const std::string& Error() const { return error_; }

protected:
    bool Fail(const std::string& cause) {
        error_ = cause;
        return false;
    }
    std::string error_;
};

// A new SQLite database file, written by the one writer (UserFile.h): a link
// or a file the user may not write is refused, and the new database replaces
// an existing one only when Commit has completed it.
class SqliteExchangeDatabase : public ExchangeDatabase {
public:
    SqliteExchangeDatabase();
    ~SqliteExchangeDatabase() override;
    // Binds the SQLite library, makes the new file and starts the transaction.
    bool Open(const std::string& path);
    bool CreateTable(const ExchangeColumnList& columns) override;
    bool Insert(const ExchangeColumnList& columns, const std::vector<SqlValue>& row) override;
    bool Commit() override;
    // The open handle (for the rows written with statements of their own).
    struct sqlite3* Handle() const { return db_; }

private:
    void CloseAll();
    struct sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>> inserts_;
    std::unique_ptr<UserFile> file_;
};

// A database reached through ODBC, with statements in the Access dialect.
class OdbcExchangeDatabase : public ExchangeDatabase {
public:
    OdbcExchangeDatabase();
    ~OdbcExchangeDatabase() override;
    bool Open(const std::string& connect);
    // A new database file at path, made by the one writer as the SQLite
    // file is, and reached through the SQLite ODBC driver.
    bool OpenFile(const std::string& path);
    bool CreateTable(const ExchangeColumnList& columns) override;
    bool Insert(const ExchangeColumnList& columns, const std::vector<SqlValue>& row) override;
    bool Commit() override;

private:
    std::unique_ptr<CDatabase> db_;
    std::map<std::string, std::unique_ptr<CDbStatement>> inserts_;
    std::unique_ptr<UserFile> file_;
};

// An .xlsx workbook: one sheet per table, a header row and typed cells,
// written when the document is committed (by the one writer, as every
// workbook is).
class XlsxExchangeDatabase : public ExchangeDatabase {
public:
    explicit XlsxExchangeDatabase(std::string path) : path_(std::move(path)) {}
    bool CreateTable(const ExchangeColumnList& columns) override;
    bool Insert(const ExchangeColumnList& columns, const std::vector<SqlValue>& row) override;
    bool Commit() override;

private:
    struct Sheet {
        std::vector<std::string> header;
        std::vector<std::vector<SqlValue>> rows;
    };
    std::string path_;
    std::vector<std::string> order_;
    std::map<std::string, Sheet> sheets_;
};
