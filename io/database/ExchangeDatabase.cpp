#include "io/database/ExchangeDatabase.h"

#include <cstdio>

#include "core/OdbcConnectString.h"
#include "core/SqliteBinding.h"
#include "core/SqliteUserFile.h"
#include "platform/TextEncoding.h"
#include "platform/Odbc.h"
#include "platform/UserFile.h"
#include "platform/XlsxWorkbook.h"

// ---- SQLite ----------------------------------------------------------------

SqliteExchangeDatabase::SqliteExchangeDatabase() = default;

SqliteExchangeDatabase::~SqliteExchangeDatabase() { CloseAll(); }

void SqliteExchangeDatabase::CloseAll() {
    inserts_.clear();
    if (db_) pSqlite3Close(db_);
    db_ = nullptr;
}

bool SqliteExchangeDatabase::Open(const std::string& path) {
    if (LoadSqliteLibrary() != 1) return Fail("The SQLite library (" + std::string(kSqliteLibraryName) + ") could not be loaded.");
    CloseAll();
    file_ = std::make_unique<UserFile>(UserFileWriter::ExchangeDatabase, path);
    if (!file_->Open()) return Fail(file_->Result().Why());
    std::string cause;
    db_ = OpenSqliteIn(*file_, &cause);
    if (!db_) {
        file_->Abandon();
        return Fail("The database " + path + " could not be created: " + cause);
    }
    std::string error;
    if (!RunSqlite(db_, "BEGIN", &error)) return Fail(error);
    return true;
}

bool SqliteExchangeDatabase::CreateTable(const ExchangeColumnList& columns) {
    std::string error;
    if (!RunSqlite(db_, columns.CreateTableSql(SqlDialect::Sqlite), &error))
        return Fail("The table " + columns.table + " could not be created: " + error);
    return true;
}

bool SqliteExchangeDatabase::Insert(const ExchangeColumnList& columns, const std::vector<SqlValue>& row) {
    auto& insert = inserts_[columns.table];
    if (!insert) insert = std::make_unique<SqliteStatement>(db_, InsertPlaceholders(columns.table, columns.Count()));
    if (!insert->Run(row)) return Fail("A row of " + columns.table + " could not be stored: " + insert->Error());
    return true;
}

bool SqliteExchangeDatabase::Commit() {
    inserts_.clear();
    std::string error;
    const bool ok = RunSqlite(db_, "COMMIT", &error);
    CloseAll();
    if (!file_) return ok ? true : Fail(error);
    // The engine has let go of the file: it takes the target's place now.
    if (!ok) {
        file_->Abandon();
        return Fail(error);
    }
    if (!file_->Commit()) return Fail(file_->Result().Why());
    return true;
}

// ---- ODBC ------------------------------------------------------------------

namespace {

OdbcParam ToParam(const SqlValue& v) {
    OdbcParam p;
    switch (v.kind) {
    case SqlValue::Null: p.kind = OdbcParam::Null; break;
    case SqlValue::Integer: p.kind = OdbcParam::Integer; p.integer = v.integer; break;
    case SqlValue::Real: p.kind = OdbcParam::Real; p.real = v.real; break;
    case SqlValue::Text: p.kind = OdbcParam::Text; p.bytes = Windows1252ToUtf8(v.bytes); break;
    case SqlValue::Blob: p.kind = OdbcParam::Blob; p.bytes = v.bytes; break;
    }
    return p;
}

std::string DbCause(const CDBException& e) { return e.m_strError + " (SQLSTATE " + e.m_strStateNativeOrigin + ")"; }

}  // namespace

OdbcExchangeDatabase::OdbcExchangeDatabase() = default;

OdbcExchangeDatabase::~OdbcExchangeDatabase() {
    inserts_.clear();
    if (db_ && db_->IsOpen()) {
        db_->Rollback();
        db_->Close();
    }
}

bool OdbcExchangeDatabase::OpenFile(const std::string& path) {
    file_ = std::make_unique<UserFile>(UserFileWriter::ExchangeDatabase, path);
    if (!file_->Open()) return Fail(file_->Result().Why());
    // The driver makes its database in the empty file the one writer made.
    return Open(std::string("DRIVER={") + kSqliteOdbcDriverName + "};Database=" + OdbcValue(file_->WorkingPath()) + ";");
}

bool OdbcExchangeDatabase::Open(const std::string& connect) {
    db_ = std::make_unique<CDatabase>();
    try {
        db_->OpenEx(connect, CDatabase::noOdbcDialog | CDatabase::useCursorLib);
        db_->BeginTrans();
    } catch (const CDBException& e) {
        return Fail("The database could not be opened: " + DbCause(e));
    }
    return true;
}

bool OdbcExchangeDatabase::CreateTable(const ExchangeColumnList& columns) {
    try {
        db_->ExecuteSQL(Windows1252ToUtf8(columns.CreateTableSql(SqlDialect::Access)));
    } catch (const CDBException& e) {
        return Fail("The table " + columns.table + " could not be created: " + DbCause(e));
    }
    return true;
}

bool OdbcExchangeDatabase::Insert(const ExchangeColumnList& columns, const std::vector<SqlValue>& row) {
    try {
        auto& insert = inserts_[columns.table];
        if (!insert)
            insert = std::make_unique<CDbStatement>(*db_, Windows1252ToUtf8(InsertPlaceholders(columns.table, columns.Count())));
        std::vector<OdbcParam> params;
        params.reserve(row.size());
        for (const SqlValue& v : row) params.push_back(ToParam(v));
        insert->Execute(params);
    } catch (const CDBException& e) {
        return Fail("A row of " + columns.table + " could not be stored: " + DbCause(e));
    }
    return true;
}

bool OdbcExchangeDatabase::Commit() {
    inserts_.clear();
    try {
        db_->CommitTrans();
        db_->Close();
    } catch (const CDBException& e) {
        if (file_) file_->Abandon();
        return Fail("The database could not be completed: " + DbCause(e));
    }
    if (file_ && !file_->Commit()) return Fail(file_->Result().Why());
    return true;
}

// ---- Excel workbook --------------------------------------------------------

bool XlsxExchangeDatabase::CreateTable(const ExchangeColumnList& columns) {
    if (sheets_.count(columns.table)) return Fail("The sheet " + columns.table + " exists already.");
    order_.push_back(columns.table);
    sheets_[columns.table].header = columns.names;
    return true;
}

bool XlsxExchangeDatabase::Insert(const ExchangeColumnList& columns, const std::vector<SqlValue>& row) {
    auto it = sheets_.find(columns.table);
    if (it == sheets_.end()) return Fail("The sheet " + columns.table + " was not created.");
    it->second.rows.push_back(row);
    return true;
}

bool XlsxExchangeDatabase::Commit() {
    XlsxWorkbook book(path_);
    for (const std::string& name : order_) {
        const Sheet& sheet = sheets_[name];
        if (!book.AddSheet(name)) return Fail("The sheet " + name + " could not be added: " + book.Error());
        for (std::size_t c = 0; c < sheet.header.size(); ++c)
            book.WriteText(0, static_cast<int>(c), Windows1252ToUtf8(sheet.header[c]));
        for (std::size_t r = 0; r < sheet.rows.size(); ++r)
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const SqlValue& v = sheet.rows[r][c];
                const int row = static_cast<int>(r + 1), col = static_cast<int>(c);
                if (v.kind == SqlValue::Integer)
                    book.WriteNumber(row, col, static_cast<double>(v.integer));
                else if (v.kind == SqlValue::Real)
                    book.WriteNumber(row, col, v.real);
                else if (v.kind == SqlValue::Text)
                    book.WriteText(row, col, Windows1252ToUtf8(v.bytes));
            }
    }
    if (!book.Close()) return Fail("The workbook " + path_ + " could not be written: " + book.Error());
    return true;
}
