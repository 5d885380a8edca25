#include "io/database/CruiseRowSource.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/PathHelpers.h"
#include "core/ReadOnlySqlite.h"
#include "core/SqliteBinding.h"
#include "core/StringHelpers.h"
#include "io/database/ExchangeCsv.h"
#include "platform/File.h"
#include "platform/Odbc.h"
#include "platform/TextEncoding.h"
#include "platform/TextLineReader.h"
#include "platform/XlsxReader.h"

std::size_t CruiseTable::ColumnOf(const std::string& name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsNoCase(TrimWhiteSpace(names[i]), name)) return i;
    return std::string::npos;
}

void SortRowsByColumn(CruiseTable& table, std::size_t column) {
    std::vector<std::size_t> order(table.rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](std::size_t r) {
        return column < table.rows[r].size() ? std::atol(table.rows[r][column].c_str()) : 0L;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    CruiseTable sorted;
    sorted.names = std::move(table.names);
    sorted.badRow = table.badRow;
    for (std::size_t r : order) {
        sorted.rows.push_back(std::move(table.rows[r]));
        sorted.missing.push_back(std::move(table.missing[r]));
    }
    table = std::move(sorted);
}

// ----------------------------------------------------------------- CSV set

std::string CsvSetNames::PathOf(const std::string& table) const {
    const std::string name = base + "_" + table + suffix + ".csv";
    return folder.empty() ? name : folder + "/" + name;
}

bool SplitCsvSetName(const std::string& chosenPath, CsvSetNames& names, int& code) {
    std::string file = GetFileNamePart(chosenPath);
    if (file.empty()) file = chosenPath;
    const std::string extension = GetExtensionPart(file);
    const std::string stem = file.substr(0, file.size() - extension.size());
    const std::size_t dash = stem.rfind('-');
    if (dash == std::string::npos) {
        code = 4;
        return false;
    }
    const std::string upper = UpperAscii(stem);
    std::size_t marker = std::string::npos;
    for (const char* m : {"_TRACT", "_PLOTS", "_TREES", "_META", "_STRATA"}) {
        marker = upper.find(m);
        if (marker != std::string::npos) break;
    }
    if (marker == std::string::npos) {
        code = 5;
        return false;
    }
    names.folder = GetFolderPart(chosenPath);
    names.base = stem.substr(0, marker);
    names.suffix = stem.substr(dash);
    code = 0;
    return true;
}

namespace {

constexpr const char* kCancelledText = "The import was cancelled.";

// Counts what a table takes as its rows come in and refuses it past the
// bounds, with the table named in the error.
class TableBound {
public:
    TableBound(std::string table, std::size_t width, std::string& error)
        : table_(std::move(table)), width_(std::max<std::size_t>(width, 1)), error_(error) {}
    // False (with the error) when the table has more columns than a table may.
    bool Width() {
        if (width_ <= kMaxCruiseTableColumns) return true;
        error_ = "The table " + table_ + " has " + std::to_string(width_) + " columns, more than the import can hold (" +
                 std::to_string(kMaxCruiseTableColumns) + ").";
        return false;
    }
    // A workbook's row: the cells that held a value count too.
    bool Take(const std::vector<std::string>& row, std::size_t present) {
        present_ += present;
        if (values_ + width_ <= (std::size_t{1} << 20) || values_ + width_ <= present_ * kMaxWorkbookEmptyRatio)
            return Take(row);
        error_ = "The sheet " + table_ + " is nearly all empty cells (" + std::to_string(present_) + " values in " +
                 std::to_string(values_ + width_) + " cells); it is not read.";
        return false;
    }
    bool Take(const std::vector<std::string>& row) {
        values_ += width_;
        for (const std::string& value : row) bytes_ += value.size();
        if (values_ <= kMaxCruiseTableValues && bytes_ <= kMaxCruiseTableTextBytes) return true;
        error_ = "The table " + table_ + " holds more than the import can hold (" +
                 std::to_string(kMaxCruiseTableValues) + " values or " +
                 std::to_string(kMaxCruiseTableTextBytes >> 20) + " MB of text).";
        return false;
    }

private:
    std::string table_;
    std::size_t width_, values_ = 0, bytes_ = 0, present_ = 0;
    std::string& error_;
};

class CsvRowSource : public CruiseRowSource {
public:
    explicit CsvRowSource(CsvSetNames names) : names_(std::move(names)) {}
    bool Open() override { return true; }
    void Close() override {}
    // The file is read a record at a time: a record past the reader's bounds
    // is refused at once, and the texts are taken record by record (UTF-8
    // when the whole file is, as a first pass in pieces tells).
    TableRead ReadTable(const std::string& table, CruiseTable& out) override {
        out = CruiseTable();
        // The set's code tables and custom-field definitions ride in its
        // Meta file, each between the lines "BEGIN_TABLE,NAME" and
        // "END_TABLE,NAME" (NAME the table's name in capitals).
        const bool block = table == "Species" || table == "Tract_Cust" || table == "Plot_Cust" ||
                           table == "Tree_Cust" || table == "Stratum_Cust";
        const std::string blockName = UpperAscii(table);
        const std::string path = names_.PathOf(block ? "Meta" : table);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file) return TableRead::NotThere;
        bool mark = false;
        const bool utf8 = FileIsUtf8(path, &mark) || mark;
        // The byte-order mark is no part of the first field (nor of a line's columns).
        if (mark && std::fseek(file.get(), static_cast<long>(kUtf8ByteOrderMark.size()), SEEK_SET) != 0)
            return TableRead::NotThere;
        CsvReader reader(file.get());
        std::string raw, text;
        reader.KeepRaw(&raw);
        std::vector<std::string> fields;
        TableRead stop = TableRead::Read;
        // The next record as the document's texts; false at the end or at a refusal (stop).
        const auto next = [&] {
            if (!reader.Next(fields)) {
                if (reader.Overlong()) {
                    error_ = "The file " + path + ": " + reader.OverlongText() + ".";
                    stop = TableRead::Refused;
                }
                return false;
            }
            if (!utf8) return true;
            TextRefusal refusal;
            if (!Utf8ToWindows1252(raw, text, &refusal)) {
                refusal.line += reader.FirstLine() - 1;
                error_ = "The file " + path + ", " + refusal.Where() + ": " + refusal.Reason() + ".";
                stop = TableRead::BadText;
                return false;
            }
            for (std::string& f : fields) {
                Utf8ToWindows1252(f, text);
                f.swap(text);
            }
            return true;
        };
        const auto marks = [&](const char* marker) {
            return fields.size() >= 2 && TrimWhiteSpace(fields[0]) == marker && TrimWhiteSpace(fields[1]) == blockName;
        };
        if (block) {
            bool begun = false;
            while (!begun && next()) begun = marks("BEGIN_TABLE");
            if (!begun) return stop == TableRead::Read ? TableRead::NotThere : stop;
        }
        if (!next()) return stop == TableRead::Read ? TableRead::NoHeader : stop;
        for (std::string& f : fields) f = TrimWhiteSpace(f);
        out.names = fields;
        // A header line with nothing but blanks holds no field.
        if (out.names.size() == 1 && out.names[0].empty()) out.names.clear();
        if (out.names.empty()) return TableRead::EmptyHeader;
        TableBound bound(table, out.names.size(), error_);
        if (!bound.Width()) return TableRead::Refused;
        while (next()) {
            if (block && marks("END_TABLE")) break;
            if (out.badRow >= 0) continue;  // the rest is only checked for its text
            if (fields.size() == 1 && TrimWhiteSpace(fields[0]).empty()) continue;  // a blank line
            if (fields.size() != out.names.size()) {
                out.badRow = static_cast<int>(out.rows.size());
                continue;
            }
            for (std::string& f : fields) f = TrimWhiteSpace(f);
            if (!bound.Take(fields)) return TableRead::Refused;
            out.rows.push_back(fields);
            out.missing.emplace_back(fields.size(), 0);
        }
        return stop;
    }

private:
    CsvSetNames names_;
};

// Every value and name of a database table as the document's text; the
// first that cannot be taken names its table, row and column in *error.
bool TableTextsToWindows1252(const std::string& table, CruiseTable& out, std::string& error) {
    std::string text;
    TextRefusal refusal;
    const auto take = [&](std::string& value, const std::string& place) {
        if (SourceTextToWindows1252(value, text, &refusal)) {
            value.swap(text);
            return true;
        }
        error = "The table " + table + ", " + place + ", character " + std::to_string(refusal.column) + ": " +
                refusal.Reason() + ".";
        return false;
    };
    for (std::string& name : out.names)
        if (!take(name, "column name " + name)) return false;
    for (std::size_t r = 0; r < out.rows.size(); ++r)
        for (std::size_t c = 0; c < out.rows[r].size(); ++c)
            if (!take(out.rows[r][c], "row " + std::to_string(r + 1) + ", column " +
                                          (c < out.names.size() ? out.names[c] : std::to_string(c + 1))))
                return false;
    return true;
}

// Doubles as the shortest text that reads back to the same value.
std::string DoubleText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The exchange database is a stranger's file: it is opened read-only and
// immutable, may run nothing of its own (no triggers or functions of the
// schema, no writes), and only its plain tables are read, each value
// bounded, with a progress handler that stops a read when the user cancels
// or when it runs past any plain read's work.
class SqliteRowSource : public CruiseRowSource {
public:
    explicit SqliteRowSource(std::string path) : path_(std::move(path)) {}
    ~SqliteRowSource() override { Close(); }
    bool Open() override {
        Close();
        ReadOnlySqlite::Bounds bounds;
        // No value longer than a template document can be; the rows are
        // bounded as they come in.
        bounds.maxValueBytes = kMaxSqliteValueBytes;
        if (!db_.Open(path_, bounds)) {
            error_ = db_.Error();
            return false;
        }
        db_.SetCancel([this] { return Cancelled(); });
        return true;
    }
    void Close() override { db_.Close(); }
    TableRead ReadTable(const std::string& table, CruiseTable& out) override {
        out = CruiseTable();
        if (!IsPlainTable(table)) return refused_ ? TableRead::Refused : TableRead::NotThere;
        sqlite3_stmt* statement = db_.Prepare("SELECT * FROM \"" + table + "\";");
        if (statement == nullptr) return TableRead::NotThere;
        const int columns = pSqlite3ColumnCount(statement);
        for (int c = 0; c < columns; ++c) {
            const char* name = pSqlite3ColumnName(statement, c);
            out.names.emplace_back(name ? name : "");
        }
        TableBound bound(table, static_cast<std::size_t>(columns), error_);
        if (!bound.Width()) {
            pSqlite3Finalize(statement);
            return TableRead::Refused;
        }
        int step = SQLITE_ROW;
        while ((step = pSqlite3Step(statement)) == SQLITE_ROW) {
            std::vector<std::string> row(static_cast<std::size_t>(columns));
            std::vector<std::uint8_t> marks(static_cast<std::size_t>(columns), 0);
            for (int c = 0; c < columns; ++c) {
                const std::size_t i = static_cast<std::size_t>(c);
                switch (pSqlite3ColumnType(statement, c)) {
                case SQLITE_INTEGER: row[i] = std::to_string(pSqlite3ColumnInt64(statement, c)); break;
                case SQLITE_FLOAT: row[i] = DoubleText(pSqlite3ColumnDouble(statement, c)); break;
                case SQLITE_TEXT: {
                    const unsigned char* text = pSqlite3ColumnText(statement, c);
                    row[i].assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(pSqlite3ColumnBytes(statement, c)));
                    break;
                }
                case SQLITE_NULL: marks[i] = 1; break;
                default: break;  // a blob reads as the empty text
                }
            }
            if (!bound.Take(row)) {
                pSqlite3Finalize(statement);
                return TableRead::Refused;
            }
            out.rows.push_back(std::move(row));
            out.missing.push_back(std::move(marks));
        }
        pSqlite3Finalize(statement);
        if (step != SQLITE_DONE) {
            if (db_.Cancelled())
                error_ = kCancelledText;
            else if (db_.OverWorked())
                error_ = "The table " + table + " takes more work to read than any table may; it is not read.";
            else
                error_ = "The table " + table + " could not be read: " + pSqlite3Errmsg(db_.Handle()) + ".";
            return TableRead::Refused;
        }
        return TableTextsToWindows1252(table, out, error_) ? TableRead::Read : TableRead::BadText;
    }
    bool ReadBlob(const std::string& table, std::string& bytes) override {
        if (!IsPlainTable(table)) return false;
        sqlite3_stmt* statement = db_.Prepare("SELECT * FROM \"" + table + "\";");
        if (statement == nullptr) return false;
        bool found = false;
        const int columns = pSqlite3ColumnCount(statement);
        if (columns >= 1 && pSqlite3Step(statement) == SQLITE_ROW) {
            const int column = columns >= 2 ? 1 : 0;
            if (pSqlite3ColumnType(statement, column) == SQLITE_BLOB) {
                const void* data = pSqlite3ColumnBlob(statement, column);
                const int size = pSqlite3ColumnBytes(statement, column);
                bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
                found = true;
            }
        }
        pSqlite3Finalize(statement);
        return found;
    }

private:
    static constexpr int kMaxSqliteValueBytes = 64 << 20;

    // True when the name is a table the file defines with CREATE TABLE: a
    // view (which may be recursive and endless) or a virtual table is
    // refused, a missing name is not there.
    bool IsPlainTable(const std::string& table) {
        refused_ = false;
        if (!db_.IsOpen()) return false;
        const ReadOnlySqlite::TableKind kind = db_.KindOf(table);
        if (kind == ReadOnlySqlite::TableKind::NotPlain) {
            refused_ = true;
            error_ = "The database's " + table + " is not a plain table; only tables are imported.";
        }
        return kind == ReadOnlySqlite::TableKind::Plain;
    }
    std::string path_;
    ReadOnlySqlite db_;
    bool refused_ = false;
};

class OdbcRowSource : public CruiseRowSource {
public:
    explicit OdbcRowSource(std::string connect) : connect_(std::move(connect)) {}
    bool Open() override {
        try {
            db_ = std::make_unique<CDatabase>();
            db_->OpenEx(connect_, CDatabase::noOdbcDialog | CDatabase::openReadOnly);
            return true;
        } catch (const CDBException& e) {
            error_ = e.m_strError;
            db_.reset();
            return false;
        }
    }
    void Close() override {
        if (db_) db_->Close();
        db_.reset();
    }
    TableRead ReadTable(const std::string& table, CruiseTable& out) override {
        out = CruiseTable();
        if (!db_) return TableRead::NotThere;
        try {
            // The Access driver of mdbtools knows no ORDER BY: the rows come
            // as stored and the import orders them.
            CRecordset rs(db_.get());
            rs.Open("SELECT * FROM " + table);
            const short fields = rs.GetODBCFieldCount();
            for (short f = 0; f < fields; ++f) {
                CODBCFieldInfo info;
                rs.GetODBCFieldInfo(f, info);
                out.names.push_back(info.m_strName);
            }
            TableBound bound(table, static_cast<std::size_t>(fields), error_);
            if (!bound.Width()) {
                rs.Close();
                return TableRead::Refused;
            }
            while (!rs.IsEOF()) {
                std::vector<std::string> row(static_cast<std::size_t>(fields));
                std::vector<std::uint8_t> marks(static_cast<std::size_t>(fields), 0);
                for (short f = 0; f < fields; ++f)
                    if (!rs.GetFieldValue(f, row[static_cast<std::size_t>(f)])) marks[static_cast<std::size_t>(f)] = 1;
                const bool cancelled = Cancelled();
                if (cancelled || !bound.Take(row)) {
                    if (cancelled) error_ = kCancelledText;
                    rs.Close();
                    return TableRead::Refused;
                }
                out.rows.push_back(std::move(row));
                out.missing.push_back(std::move(marks));
                rs.MoveNext();
            }
            rs.Close();
            return TableTextsToWindows1252(table, out, error_) ? TableRead::Read : TableRead::BadText;
        } catch (const CDBException& e) {
            error_ = e.m_strError;
            return TableRead::NotThere;
        }
    }

private:
    std::string connect_;
    std::unique_ptr<CDatabase> db_;
};

class WorkbookRowSource : public CruiseRowSource {
public:
    explicit WorkbookRowSource(std::string path) : path_(std::move(path)) {}
    bool Open() override {
        sheets_.clear();
        return ReadXlsxSheets(path_, sheets_, &error_);
    }
    void Close() override { sheets_.clear(); }
    TableRead ReadTable(const std::string& table, CruiseTable& out) override {
        out = CruiseTable();
        for (const XlsxSheetRows& sheet : sheets_) {
            if (!EqualsNoCase(sheet.name, table)) continue;
            if (sheet.rowCount == 0) return TableRead::NotThere;
            // The header row fixes the columns; a table ends at its first empty row.
            for (const std::string& name : sheet.Texts(0, sheet.width)) {
                if (TrimWhiteSpace(name).empty()) break;
                out.names.push_back(TrimWhiteSpace(name));
            }
            const std::size_t width = out.names.size();
            TableBound bound(table, width, error_);
            if (!bound.Width()) return TableRead::Refused;
            for (std::size_t r = 1; r < sheet.rowCount; ++r) {
                const XlsxRow* row = sheet.Row(r);
                if (row == nullptr || row->cells.empty() || static_cast<std::size_t>(row->cells.front().column) >= width)
                    break;
                std::vector<std::uint8_t> marks;
                std::vector<std::string> texts = sheet.Texts(r, width, &marks);
                const auto present = static_cast<std::size_t>(std::count(marks.begin(), marks.end(), std::uint8_t{0}));
                if (!bound.Take(texts, present)) return TableRead::Refused;
                out.rows.push_back(std::move(texts));
                out.missing.push_back(std::move(marks));
            }
            return TableTextsToWindows1252(table, out, error_) ? TableRead::Read : TableRead::BadText;
        }
        return TableRead::NotThere;
    }

private:
    std::string path_;
    std::vector<XlsxSheetRows> sheets_;
};

}  // namespace

std::unique_ptr<CruiseRowSource> MakeCsvRowSource(const CsvSetNames& names) {
    return std::make_unique<CsvRowSource>(names);
}
std::unique_ptr<CruiseRowSource> MakeSqliteRowSource(const std::string& path) {
    return std::make_unique<SqliteRowSource>(path);
}
std::unique_ptr<CruiseRowSource> MakeOdbcRowSource(const std::string& connect) {
    return std::make_unique<OdbcRowSource>(connect);
}
std::unique_ptr<CruiseRowSource> MakeWorkbookRowSource(const std::string& path) {
    return std::make_unique<WorkbookRowSource>(path);
}
