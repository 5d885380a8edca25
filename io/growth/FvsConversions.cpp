#include "io/growth/FvsConversions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "core/FileDialogs.h"
#include "core/OdbcConnectString.h"
#include "core/QuietMessageBox.h"
#include "core/ReadOnlySqlite.h"
#include "core/SqliteUserFile.h"
#include "core/WriteFailureMessage.h"
#include "core/SqliteBinding.h"
#include "core/StringHelpers.h"
#include "io/growth/FvsDatabaseBuild.h"
#include "io/growth/FvsInputTables.h"
#include "platform/NumericLocale.h"
#include "platform/Odbc.h"
#include "platform/UserFile.h"
#include "platform/XlsxReader.h"
#include "platform/XlsxWorkbook.h"

namespace fs = std::filesystem;

namespace {

enum class ValueClass { Number, Text, Skipped };

// By the ODBC SQL type the driver reports for a source column.
ValueClass ClassOfSqlType(short type) {
    if (type >= 2 && type <= 8) return ValueClass::Number;
    if (type == 12 || type == -1) return ValueClass::Text;
    return ValueClass::Skipped;
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

bool IsAccessFile(const std::string& path) { return EndsWithNoCase(path, ".accdb") || EndsWithNoCase(path, ".mdb"); }

// Access files go to the Access driver (mdbtools on this platform); the
// file is named under "Database" as well, the key the other drivers read.
// (A SQLite source is read directly, never through its driver.)
std::string SourceConnectString(const std::string& path) {
    return BuildOdbcConnectString(kOdbcAccess, path, "", "", "", "", "", 0, 0) + ";Database=" + OdbcValue(path) + ";";
}

// A short table name for the messages: FVS_StandInit -> StandInit.
std::string ShortName(const char* table) { return std::string(table).substr(4); }

// A name as SQL quotes it: between double quotes, inner ones doubled.
std::string QuotedIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Runs an INSERT with every value bound as text (SQLite's column affinity
// stores numbers as numbers). False when the statement is refused.
bool InsertRow(sqlite3* db, const std::string& table, const std::vector<std::string>& columns,
               const std::vector<std::string>& values) {
    if (columns.empty()) return false;
    std::string sql = "INSERT INTO " + QuotedIdentifier(table) + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? "," : "") + QuotedIdentifier(columns[i]);
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt* st = nullptr;
    if (pSqlite3Prepare(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        if (st) pSqlite3Finalize(st);
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        pSqlite3BindText(st, static_cast<int>(i) + 1, values[i].c_str(), static_cast<int>(values[i].size()),
                         SQLITE_TRANSIENT);
    const int rc = pSqlite3Step(st);
    pSqlite3Finalize(st);
    return rc == SQLITE_DONE;
}

struct TargetColumn {
    std::string name;
    std::string type;  // declared type, upper case
};

std::vector<TargetColumn> TargetColumns(sqlite3* db, const std::string& table) {
    std::vector<TargetColumn> columns;
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT name, type FROM pragma_table_info('" + table + "')";
    if (pSqlite3Prepare(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (pSqlite3Step(st) == SQLITE_ROW) {
            const unsigned char* n = pSqlite3ColumnText(st, 0);
            const unsigned char* t = pSqlite3ColumnText(st, 1);
            columns.push_back({n ? reinterpret_cast<const char*>(n) : "",
                               UpperAscii(t ? reinterpret_cast<const char*>(t) : "")});
        }
    if (st) pSqlite3Finalize(st);
    return columns;
}

int FindNoCase(const std::vector<std::string>& names, const std::string& name) {
    const std::string wanted = TrimWhiteSpace(name);
    if (wanted.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsNoCase(TrimWhiteSpace(names[i]), wanted)) return static_cast<int>(i);
    return -1;
}

// An existing database to append to may be anyone's file: it is written
// only when its FVS tables are plain tables and nothing in it runs on a
// write (it holds no trigger). False after the message otherwise.
bool AppendTargetIsPlain(const std::string& target) {
    ReadOnlySqlite check;
    if (!check.Open(target)) {
        QuietMessageBox("Could not connect to Sqlite database. " + check.Error());
        return false;
    }
    for (const FvsTableLayout* layout : FvsCopyOrder())
        if (check.KindOf(layout->table) == ReadOnlySqlite::TableKind::NotPlain) {
            QuietMessageBox("The target " + target + " holds " + layout->table +
                            " as a view or a virtual table; rows are appended to plain tables only.");
            return false;
        }
    sqlite3_stmt* st = check.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'trigger';");
    const bool triggers = st == nullptr || pSqlite3Step(st) != SQLITE_ROW || pSqlite3ColumnInt(st, 0) != 0;
    if (st) pSqlite3Finalize(st);
    if (triggers) {
        QuietMessageBox("The target " + target + " holds triggers that would run on the appended rows; nothing was "
                        "appended.");
        return false;
    }
    return true;
}

// Why a target was not written, shown as every failure of these commands is.
void ShowTargetFailure(const UserFileResult& result, const std::string& refused) {
    const std::string text = WriteFailureText(result, refused, "");
    if (!text.empty()) AfxMessageBox(text);
}

// The target database, written by the one writer: a fresh blank database,
// or (append to an existing one) a copy of it, filled at its working file
// and put in place only when the conversion is complete, so that a stopped
// conversion leaves the target as it was.
class SqliteTarget {
public:
    SqliteTarget(const std::string& target, bool append)
        : append_(append && fs::exists(target, ec_)),
          file_(UserFileWriter::FvsDatabase, target, UserFile::Whole, append_ ? unsigned{UserFile::kFromTarget} : 0u) {}
    ~SqliteTarget() { Close(); }

    // Refuses the target when it is the source; otherwise makes its new file
    // and opens it. False after the message (refused: the given one).
    bool Open(const std::string& source, const char* refused) {
        std::error_code ec;
        if (fs::equivalent(source, file_.Target(), ec)) {
            QuietMessageBox("The target " + file_.Target() + " is the source itself. Nothing was converted.");
            return false;
        }
        // A refusal first: nothing of the target is read through a link.
        const UserFileResult check = CheckUserFileTarget(file_.Target());
        if (!check.Ok()) {
            ShowTargetFailure(check, refused);
            return false;
        }
        if (append_ && !AppendTargetIsPlain(file_.Target())) return false;
        if (!file_.Open()) {
            ShowTargetFailure(file_.Result(), refused);
            return false;
        }
        std::string why;
        if (!append_ && !MakeBlankFvsDatabase(file_, &why)) {
            QuietMessageBox("Could not make the target database " + file_.Target() + " from the blank template: " + why);
            return false;
        }
        db_ = OpenSqliteIn(file_, &why);
        if (db_ == nullptr) {
            QuietMessageBox(std::string(refused) + " " + why);
            return false;
        }
        // The target's schema's functions are not called.
        sqlite3_stmt* st = nullptr;
        if (pSqlite3Prepare(db_, "PRAGMA trusted_schema = OFF;", -1, &st, nullptr) == SQLITE_OK) pSqlite3Step(st);
        if (st) pSqlite3Finalize(st);
        return true;
    }
    sqlite3* Handle() const { return db_; }
    // Closes the database and puts it in place; false after the message.
    bool Commit() {
        Close();
        if (file_.Commit()) {
            // A journal or -wal of the file it replaced would be applied to it.
            if (!append_) RemoveSqliteSideFiles(file_.Target());
            return true;
        }
        ShowTargetFailure(file_.Result(), "");
        return false;
    }

private:
    void Close() {
        if (db_) pSqlite3Close(db_);
        db_ = nullptr;
    }
    std::error_code ec_;
    bool append_;
    UserFile file_;
    sqlite3* db_ = nullptr;
};

// Refused rows do not stop a copy: they are told once, at the end. Like
// every failure of these commands the box is shown whatever the quiet setting.
void ReportRefused(const FvsConversionOutcome& out, const char* what) {
    if (out.refusedRows > 0) AfxMessageBox(std::string("Not all ") + what + " were imported correctly.");
}

// Connects to the source database; false after the message when it cannot.
bool ConnectSource(CDatabase& db, const std::string& source) {
    try {
        if (db.OpenEx(SourceConnectString(source), CDatabase::noOdbcDialog)) return true;
    } catch (const CDBException&) {
    }
    AfxMessageBox("Could not connect to source accdb.");
    return false;
}

// Opens all rows of a table and describes its columns; throws CDBException
// when the table cannot be read.
std::vector<CODBCFieldInfo> OpenTable(CRecordset& rs, const FvsTableLayout& layout) {
    if (!rs.Open(std::string("SELECT * FROM ") + layout.table + ";")) throw CDBException("42S02", "");
    std::vector<CODBCFieldInfo> info(static_cast<std::size_t>(rs.GetODBCFieldCount()));
    for (std::size_t j = 0; j < info.size(); ++j) rs.GetODBCFieldInfo(static_cast<short>(j), info[j]);
    return info;
}

// Asks for the source (Cancel: empty).
std::string ChooseSource(const std::string& title, const char* filter, const std::string& defaultPath) {
    FileDialogRequest request;
    request.title = title;
    request.filters = ParseFileDialogFilter(filter);
    request.initialFolder = fs::path(defaultPath).parent_path().string();
    request.initialFileName = fs::path(defaultPath).filename().string();
    request.openDialog = true;
    request.fileMustExist = true;
    FileDialogProvider* provider = GetFileDialogProvider();
    std::string chosen;
    if (provider == nullptr || !provider->ChooseFile(request, &chosen)) return {};
    return chosen;
}

// A sheet row past the last a worksheet holds refuses the copy.
bool RowFits(int row, const FvsTableLayout& layout) {
    if (row < xlsx::kMaxRows) return true;
    QuietMessageBox("The source table " + ShortName(layout.table) + " has more rows than a worksheet holds (" +
                    std::to_string(xlsx::kMaxRows - 1) + ").");
    return false;
}

// One source value into its cell by its class: a number that does not read
// as one, and an empty value, leave the cell empty.
void PutValue(xlsx::Sheet& sheet, int row, int column, ValueClass kind, const std::string& value) {
    if (value.empty()) return;
    if (kind == ValueClass::Number) {
        double number = 0.0;
        std::string text = value;
        if (ParseDoubleStrict(text, number)) sheet.SetNumber(row, column, number);
    } else if (kind == ValueClass::Text) {
        sheet.SetText(row, column, value);
    }
}

// A SQLite column's class by its declared type (upper case), read as the
// SQLite ODBC driver reads it, by how the type's name starts, so that a
// file copies the same whether it comes through the driver or is read
// directly: whole numbers but tiny and big ones, and real numbers, are
// numbers; dates, times, truth values, tiny and big whole numbers and
// binary types are skipped; every other type, and none, is text.
ValueClass ClassOfDeclaredType(const std::string& type) {
    const auto starts = [&type](const char* start) { return type.rfind(start, 0) == 0; };
    if (starts("INTER")) return ValueClass::Text;
    for (const char* number : {"INT", "MEDIUMINT", "NUMERIC", "SMALLINT", "FLOAT", "DOUBLE", "REAL"})
        if (starts(number)) return ValueClass::Number;
    for (const char* skipped : {"TINYINT", "TIMESTAMP", "DATETIME", "TIME", "DATE", "BOOL", "BIT", "BIGINT", "BLOB",
                                "VARBINARY", "LONGVARBINARY"})
        if (starts(skipped)) return ValueClass::Skipped;
    return ValueClass::Text;
}

// Copies one table of a SQLite source into its sheet, record m on row m + 1.
// The source is a stranger's file: only a plain table is read, through the
// read-only open. False after the message when the table cannot be read.
bool CopySqliteTable(ReadOnlySqlite& source, const FvsTableLayout& layout, const std::vector<std::string>& header,
                     xlsx::Sheet& sheet, int& rows) {
    const ReadOnlySqlite::TableKind kind = source.KindOf(layout.table);
    if (kind == ReadOnlySqlite::TableKind::NotPlain) {
        QuietMessageBox(std::string("The source's ") + layout.table +
                        " is not a plain table (a view or a virtual table); only tables are read.");
        return false;
    }
    sqlite3_stmt* st = kind == ReadOnlySqlite::TableKind::Plain
                           ? source.Prepare(std::string("SELECT * FROM \"") + layout.table + "\";")
                           : nullptr;
    if (st == nullptr) {
        AfxMessageBox("Could not open source Sqlite table " + ShortName(layout.table) + ".");
        return false;
    }
    std::vector<TargetColumn> declared = TargetColumns(source.Handle(), layout.table);
    const int n = pSqlite3ColumnCount(st);
    std::vector<int> map;
    std::vector<ValueClass> classes;
    for (int j = 0; j < n; ++j) {
        const char* name = pSqlite3ColumnName(st, j);
        const std::string field = name ? name : "";
        map.push_back(FindNoCase(header, field));
        ValueClass c = ValueClass::Text;
        for (const TargetColumn& d : declared)
            if (EqualsNoCase(d.name, field)) c = ClassOfDeclaredType(TrimWhiteSpace(d.type));
        classes.push_back(c);
    }
    int step = SQLITE_ROW;
    bool fits = true;
    for (int row = 1; (step = pSqlite3Step(st)) == SQLITE_ROW; ++row) {
        if (!(fits = RowFits(row, layout))) break;
        for (int j = 0; j < n; ++j) {
            const int column = map[static_cast<std::size_t>(j)];
            if (column < 0 || pSqlite3ColumnType(st, j) == SQLITE_NULL) continue;
            const unsigned char* text = pSqlite3ColumnText(st, j);
            const std::string value(text ? reinterpret_cast<const char*>(text) : "",
                                    text ? static_cast<std::size_t>(pSqlite3ColumnBytes(st, j)) : 0);
            PutValue(sheet, row, column, classes[static_cast<std::size_t>(j)], value);
        }
        ++rows;
    }
    pSqlite3Finalize(st);
    if (!fits) return false;
    if (step != SQLITE_DONE) {
        QuietMessageBox("The source table " + ShortName(layout.table) +
                        (source.OverWorked() ? std::string(" takes more work to read than any table may.")
                                             : " could not be read: " + std::string(pSqlite3Errmsg(source.Handle())) + "."));
        return false;
    }
    return true;
}

}  // namespace

std::string FvsConversionTarget(const std::string& source, const std::string& acceptedExtensions,
                                const std::string& targetExtension) {
    std::size_t start = 0;
    while (start <= acceptedExtensions.size()) {
        const std::size_t bar = acceptedExtensions.find('|', start);
        const std::string ext = acceptedExtensions.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!ext.empty() && EndsWithNoCase(source, ext)) return source.substr(0, source.size() - ext.size()) + targetExtension;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return {};
}

FvsConversionOutcome ConvertFvsAccessToSqlite(const std::string& source) {
    FvsConversionOutcome out;
    out.target = FvsConversionTarget(source, ".accdb|.mdb", ".db");
    if (out.target.empty()) {
        QuietMessageBox("The source " + source + " is not an Access database (.accdb or .mdb).");
        return out;
    }
    if (!LoadSqliteLibrary()) {
        AfxMessageBox("Could not load Sqlite engine.");
        return out;
    }
    SqliteTarget target(out.target, false);
    if (!target.Open(source, "Could not open Sqlite database.")) return out;
    CDatabase db;
    if (!ConnectSource(db, source)) return out;
    for (const FvsTableLayout* layout : FvsCopyOrder()) {
        // The source's field names are the source's: each goes in only as the
        // target column it names (without regard to case), once.
        std::vector<std::string> targetNames;
        for (const TargetColumn& c : TargetColumns(target.Handle(), layout->table)) targetNames.push_back(c.name);
        try {
            CRecordset rs(&db);
            const std::vector<CODBCFieldInfo> info = OpenTable(rs, *layout);
            const short n = static_cast<short>(info.size());
            std::vector<int> map;
            std::vector<bool> taken(targetNames.size(), false);
            for (const CODBCFieldInfo& field : info) {
                int column = FindNoCase(targetNames, field.m_strName);
                if (column >= 0 && taken[static_cast<std::size_t>(column)]) column = -1;
                if (column >= 0) taken[static_cast<std::size_t>(column)] = true;
                map.push_back(column);
            }
            for (; !rs.IsEOF(); rs.MoveNext()) {
                std::vector<std::string> columns, values;
                for (short j = 0; j < n; ++j) {
                    const int column = map[static_cast<std::size_t>(j)];
                    std::string value;
                    if (column < 0 || !rs.GetFieldValue(j, value) || value.empty()) continue;
                    if (ClassOfSqlType(info[static_cast<std::size_t>(j)].m_nSQLType) == ValueClass::Skipped) continue;
                    columns.push_back(targetNames[static_cast<std::size_t>(column)]);
                    values.push_back(value);
                }
                if (InsertRow(target.Handle(), layout->table, columns, values))
                    ++out.rows;
                else
                    ++out.refusedRows;
            }
        } catch (const CDBException&) {
            AfxMessageBox("Could not open source accdb table " + ShortName(layout->table) + ".");
            return out;
        }
    }
    if (!target.Commit()) return out;
    out.done = true;
    ReportRefused(out, "tables");
    return out;
}

FvsConversionOutcome ConvertFvsDatabaseToXlsx(const std::string& source) {
    FvsConversionOutcome out;
    out.target = FvsConversionTarget(source, ".accdb|.mdb|.db", ".xlsx");
    if (out.target.empty()) {
        QuietMessageBox("The source " + source + " is not an FVS database (.accdb, .mdb or .db).");
        return out;
    }
    // A target that may not be written is refused before the work.
    if (const UserFileResult check = CheckUserFileTarget(out.target); !check.Ok()) {
        ShowTargetFailure(check, "Could not open xlsx workbook.");
        return out;
    }
    // The sheets and their headers: those of the installed workbook template
    // when there is one, else the table layouts.
    xlsx::Workbook book;
    const FvsTableLayout* sheetsInOrder[3] = {&FvsStandInitLayout(), &FvsPlotInitLayout(), &FvsTreeInitLayout()};
    std::vector<XlsxSheetRows> templateSheets;
    const bool haveTemplate = ReadXlsxSheets(FvsTemplatePath(".xlsx"), templateSheets, nullptr) &&
                              templateSheets.size() >= 3;
    std::vector<std::vector<std::string>> headers(3);
    for (int s = 0; s < 3; ++s) {
        xlsx::Sheet& sheet = book.AddSheet(haveTemplate ? templateSheets[static_cast<std::size_t>(s)].name
                                                        : sheetsInOrder[s]->table);
        const XlsxSheetRows* templateSheet = haveTemplate ? &templateSheets[static_cast<std::size_t>(s)] : nullptr;
        if (templateSheet != nullptr && templateSheet->rowCount > 0)
            headers[static_cast<std::size_t>(s)] = templateSheet->Texts(0, templateSheet->width);
        else
            for (const FvsColumn& c : sheetsInOrder[s]->columns) headers[static_cast<std::size_t>(s)].push_back(c.name);
        for (std::size_t c = 0; c < headers[static_cast<std::size_t>(s)].size(); ++c) {
            sheet.SetText(0, static_cast<int>(c), headers[static_cast<std::size_t>(s)][c]);
        }
    }
    // A SQLite source is read directly as a stranger's file; Access goes
    // through its driver.
    if (!IsAccessFile(source)) {
        ReadOnlySqlite sqlite;
        if (!sqlite.Open(source)) {
            // The source is named by its kind: a SQLite database, not Access.
            QuietMessageBox("Could not connect to Sqlite database. " + sqlite.Error());
            return out;
        }
        for (const FvsTableLayout* layout : FvsCopyOrder()) {
            const int s = layout == &FvsStandInitLayout() ? 0 : layout == &FvsPlotInitLayout() ? 1 : 2;
            if (!CopySqliteTable(sqlite, *layout, headers[static_cast<std::size_t>(s)], book.SheetAt(s + 1), out.rows))
                return out;
        }
    } else {
        CDatabase db;
        if (!ConnectSource(db, source)) return out;
        for (const FvsTableLayout* layout : FvsCopyOrder()) {
            const int s = layout == &FvsStandInitLayout() ? 0 : layout == &FvsPlotInitLayout() ? 1 : 2;
            xlsx::Sheet& sheet = book.SheetAt(s + 1);
            try {
                CRecordset rs(&db);
                const std::vector<CODBCFieldInfo> info = OpenTable(rs, *layout);
                const short n = static_cast<short>(info.size());
                std::vector<int> map;
                for (const CODBCFieldInfo& field : info)
                    map.push_back(FindNoCase(headers[static_cast<std::size_t>(s)], field.m_strName));
                // Record m goes to row m + 1, written or not.
                for (int row = 1; !rs.IsEOF(); rs.MoveNext(), ++row) {
                    if (!RowFits(row, *layout)) return out;
                    for (short j = 0; j < n; ++j) {
                        const int column = map[static_cast<std::size_t>(j)];
                        std::string value;
                        if (column < 0 || !rs.GetFieldValue(j, value)) continue;
                        PutValue(sheet, row, column, ClassOfSqlType(info[static_cast<std::size_t>(j)].m_nSQLType),
                                 value);
                    }
                    ++out.rows;
                }
            } catch (const CDBException&) {
                AfxMessageBox("Could not open source accdb table " + ShortName(layout->table) + ".");
                return out;
            }
        }
    }
    std::string why;
    if (!book.SaveAs(out.target, &why)) {
        QuietMessageBox(why);  // it names the workbook and the cause
        return out;
    }
    out.done = true;
    return out;
}

FvsConversionOutcome ImportFvsXlsxToSqlite(const std::string& source, bool append) {
    FvsConversionOutcome out;
    out.target = FvsConversionTarget(source, ".xlsx", ".db");
    if (out.target.empty()) {
        QuietMessageBox("The source " + source + " is not a workbook (.xlsx).");
        return out;
    }
    if (!LoadSqliteLibrary()) {
        QuietMessageBox("Could not load Sqlite dll");
        return out;
    }
    std::vector<XlsxSheetRows> sheets;
    std::string why;
    if (!ReadXlsxSheets(source, sheets, &why)) {
        QuietMessageBox("Could not connect to XLSX file. " + why);
        return out;
    }
    SqliteTarget target(out.target, append);
    if (!target.Open(source, "Could not connect to Sqlite database.")) return out;
    const FvsTableLayout* tables[3] = {&FvsStandInitLayout(), &FvsPlotInitLayout(), &FvsTreeInitLayout()};
    for (int t = 0; t < 3; ++t) {
        const std::string table = tables[t]->table;
        // The sheet of the table by name; by its place when no sheet has the name.
        const XlsxSheetRows* sheet = nullptr;
        for (const XlsxSheetRows& s : sheets)
            if (EqualsNoCase(TrimWhiteSpace(s.name), table)) sheet = &s;
        if (sheet == nullptr && static_cast<std::size_t>(t) < sheets.size()) sheet = &sheets[static_cast<std::size_t>(t)];
        if (sheet == nullptr || sheet->rowCount == 0) {
            AfxMessageBox("Could not open source xlsx table " + table + ".");
            return out;
        }
        const std::vector<TargetColumn> columns = TargetColumns(target.Handle(), table);
        std::vector<std::string> names;
        for (const TargetColumn& c : columns) names.push_back(c.name);
        std::vector<int> map;
        for (const std::string& h : sheet->Texts(0, sheet->width)) map.push_back(FindNoCase(names, h));
        for (std::size_t r = 1; r < sheet->rowCount; ++r) {
            // Only the cells with a value: an absent cell is an empty text.
            const XlsxRow* cells = sheet->Row(r);
            bool anyValue = false;
            std::vector<std::string> rowColumns, rowValues;
            for (std::size_t i = 0; cells != nullptr && i < cells->cells.size(); ++i) {
                const std::size_t c = static_cast<std::size_t>(cells->cells[i].column);
                if (c >= map.size()) break;
                std::string value(sheet->Text(cells->cells[i]));
                if (!TrimWhiteSpace(value).empty()) anyValue = true;
                if (map[c] < 0 || TrimWhiteSpace(value).empty()) continue;
                const TargetColumn& column = columns[static_cast<std::size_t>(map[c])];
                if (column.type.find("INT") != std::string::npos) {
                    // Whole-number columns take the nearest whole number, halves down.
                    CNumericLocaleScope locale;
                    const double x = std::atof(value.c_str());
                    value = std::to_string(static_cast<long long>(std::floor(x + 0.499)));
                } else if (column.type.find("TEXT") == std::string::npos &&
                           column.type.find("CHAR") == std::string::npos) {
                    double number = 0.0;
                    if (!ParseDoubleStrict(value, number)) continue;
                }
                rowColumns.push_back(column.name);
                rowValues.push_back(value);
            }
            // The first row without any value ends the sheet.
            if (!anyValue) break;
            if (InsertRow(target.Handle(), table, rowColumns, rowValues))
                ++out.rows;
            else
                ++out.refusedRows;
        }
    }
    if (!target.Commit()) return out;
    out.done = true;
    ReportRefused(out, "tables/sheets");
    return out;
}

void OnConvertFvsAccessToSqlite() {
    const std::string source =
        ChooseSource("Select FVS accdb to convert", "accdb(*.accdb)\0*.accdb\0\0", FvsSubmitPath(".accdb"));
    if (source.empty()) return;
    const FvsConversionOutcome out = ConvertFvsAccessToSqlite(source);
    if (out.done) QuietMessageBox("The pathname of the target Sqlite database is " + out.target);
}

void OnConvertFvsAccessToXlsx() {
    const std::string source = ChooseSource("Select FVS accdb to convert",
                                            "FVS databases(*.accdb;*.db)\0*.accdb;*.db\0\0", FvsSubmitPath(".accdb"));
    if (source.empty()) return;
    const FvsConversionOutcome out = ConvertFvsDatabaseToXlsx(source);
    if (out.done) QuietMessageBox("The pathname of the target workbook is " + out.target);
}

void OnCreateFvsSqliteFromXlsx() {
    const std::string source =
        ChooseSource("Select FVS xlsx to import", "xlsx(*.xlsx)\0*.xlsx\0\0", FvsSubmitPath(".xlsx"));
    if (source.empty()) return;
    const std::string target = FvsConversionTarget(source, ".xlsx", ".db");
    std::error_code ec;
    bool append = false;
    if (!target.empty() && fs::exists(target, ec))
        append = QuietMessageBox("Append to existing Sqlite database?", MB_YESNO) == IDYES;
    const FvsConversionOutcome out = ImportFvsXlsxToSqlite(source, append);
    if (out.done) QuietMessageBox("The pathname of the target Sqlite database is " + out.target);
}

void OnCreateFvsAccessFromSqlite() { QuietMessageBox(kFvsNoAccessWriterText); }
