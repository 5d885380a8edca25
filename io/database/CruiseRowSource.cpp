#include "io/database/CruiseRowSource.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/PathHelpers.h"
#include "core/SqliteBinding.h"
#include "core/StringHelpers.h"
#include "io/database/ExchangeCsv.h"
#include "platform/File.h"
#include "platform/Odbc.h"
#include "platform/TextEncoding.h"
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

class CsvRowSource : public CruiseRowSource {
public:
    explicit CsvRowSource(CsvSetNames names) : names_(std::move(names)) {}
    bool Open() override { return true; }
    void Close() override {}
    TableRead ReadTable(const std::string& table, CruiseTable& out) override {
        out = CruiseTable();
        const std::string path = names_.PathOf(table);
        std::string bytes, text;
        if (!ReadWholeFile(path, bytes)) return TableRead::NotThere;
        TextRefusal refusal;
        if (!SourceTextToWindows1252(bytes, text, &refusal)) {
            error_ = "The file " + path + ", " + refusal.Where() + ": " + refusal.Reason() + ".";
            return TableRead::BadText;
        }
        std::FILE* file = text.empty() ? nullptr : fmemopen(text.data(), text.size(), "rb");
        if (file == nullptr) return TableRead::NoHeader;
        CsvReader reader(file);
        std::vector<std::string> fields;
        if (!reader.Next(fields)) {
            std::fclose(file);
            return TableRead::NoHeader;
        }
        for (std::string& f : fields) f = TrimWhiteSpace(f);
        out.names = fields;
        // A header line with nothing but blanks holds no field.
        if (out.names.size() == 1 && out.names[0].empty()) out.names.clear();
        if (out.names.empty()) {
            std::fclose(file);
            return TableRead::EmptyHeader;
        }
        while (reader.Next(fields)) {
            if (fields.size() == 1 && TrimWhiteSpace(fields[0]).empty()) continue;  // a blank line
            if (fields.size() != out.names.size()) {
                out.badRow = static_cast<int>(out.rows.size());
                break;
            }
            for (std::string& f : fields) f = TrimWhiteSpace(f);
            out.rows.push_back(fields);
            out.missing.emplace_back(fields.size(), 0);
        }
        std::fclose(file);
        return TableRead::Read;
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

class SqliteRowSource : public CruiseRowSource {
public:
    explicit SqliteRowSource(std::string path) : path_(std::move(path)) {}
    ~SqliteRowSource() override { Close(); }
    bool Open() override {
        Close();
        if (LoadSqliteLibrary() != 1) {
            error_ = "the SQLite library cannot be loaded";
            return false;
        }
        // Opening a missing file would create an empty database.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path_, ec) || pSqlite3Open(path_.c_str(), &db_) != SQLITE_OK) {
            error_ = path_ + ": the database does not open";
            Close();
            return false;
        }
        return true;
    }
    void Close() override {
        if (db_ != nullptr) pSqlite3Close(db_);
        db_ = nullptr;
    }
    TableRead ReadTable(const std::string& table, CruiseTable& out) override {
        out = CruiseTable();
        sqlite3_stmt* statement = Prepare("SELECT * FROM " + table + ";");
        if (statement == nullptr) return TableRead::NotThere;
        const int columns = pSqlite3ColumnCount(statement);
        for (int c = 0; c < columns; ++c) {
            const char* name = pSqlite3ColumnName(statement, c);
            out.names.emplace_back(name ? name : "");
        }
        while (pSqlite3Step(statement) == SQLITE_ROW) {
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
            out.rows.push_back(std::move(row));
            out.missing.push_back(std::move(marks));
        }
        pSqlite3Finalize(statement);
        return TableTextsToWindows1252(table, out, error_) ? TableRead::Read : TableRead::BadText;
    }
    bool ReadBlob(const std::string& table, std::string& bytes) override {
        sqlite3_stmt* statement = Prepare("SELECT * FROM " + table + ";");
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
    sqlite3_stmt* Prepare(const std::string& sql) {
        if (db_ == nullptr) return nullptr;
        sqlite3_stmt* statement = nullptr;
        if (pSqlite3Prepare(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            if (statement) pSqlite3Finalize(statement);
            return nullptr;
        }
        return statement;
    }
    std::string path_;
    sqlite3* db_ = nullptr;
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
            while (!rs.IsEOF()) {
                std::vector<std::string> row(static_cast<std::size_t>(fields));
                std::vector<std::uint8_t> marks(static_cast<std::size_t>(fields), 0);
                for (short f = 0; f < fields; ++f)
                    if (!rs.GetFieldValue(f, row[static_cast<std::size_t>(f)])) marks[static_cast<std::size_t>(f)] = 1;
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
        for (XlsxSheetRows& sheet : sheets_) {
            if (!EqualsNoCase(sheet.name, table)) continue;
            if (sheet.rows.empty()) return TableRead::NotThere;
            // The header row fixes the columns; a table ends at its first empty row.
            for (const std::string& name : sheet.rows[0]) {
                if (TrimWhiteSpace(name).empty()) break;
                out.names.push_back(TrimWhiteSpace(name));
            }
            const std::size_t width = out.names.size();
            for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
                bool any = false;
                for (std::size_t c = 0; c < width; ++c) any = any || sheet.missing[r][c] == 0;
                if (!any) break;
                out.rows.emplace_back(sheet.rows[r].begin(), sheet.rows[r].begin() + static_cast<long>(width));
                out.missing.emplace_back(sheet.missing[r].begin(), sheet.missing[r].begin() + static_cast<long>(width));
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
