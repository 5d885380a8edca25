#pragma once
// Where an imported exchange cruise comes from: one interface over a CSV file
// set, a SQLite database, an ODBC database and a workbook. Each table is read
// once, whole, into memory as texts with a missing mark per value (a NULL of
// a database, an absent workbook cell); the import then filters, orders and
// groups the rows itself, so no source is asked for more than its plain rows.
// Texts come in as the document's Windows-1252: UTF-8 sources are converted
// (CSV files and database texts written as Windows-1252 by earlier versions
// are taken as they are), and a character the document cannot hold refuses
// the table with its place.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One table as read.
struct CruiseTable {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::uint8_t>> missing;  // parallel to rows
    // CSV: the 0-based row whose field count differs from the header's
    // (the rows before it are kept); -1 when every row fits.
    int badRow = -1;

    std::size_t ColumnOf(const std::string& name) const;  // ignoring case; npos when absent
};

enum class CruiseSourceKind { Csv = 0, Sqlite = 1, Odbc = 2, Workbook = 3 };

// The outcome of reading one table.
enum class TableRead {
    Read,         // names and rows are there
    NotThere,     // the file does not open, the table is unknown to the database
    NoHeader,     // CSV: the file is empty
    EmptyHeader,  // CSV: the header line has no field
    BadText,      // a text holds a character the document cannot hold (Error() says where)
    Refused,      // not a plain table, more than the import can hold, or cancelled (Error() says which)
};

// The most a table may hold: columns (an exchange table has a few hundred at
// most), values (rows times columns) and bytes of text. A larger table is
// refused before it fills the memory. A workbook's table, whose absent cells
// cost nothing in the file, must also hold values in at least one of every
// kMaxWorkbookEmptyRatio of its cells beyond the first million.
inline constexpr std::size_t kMaxCruiseTableColumns = 1024;
inline constexpr std::size_t kMaxCruiseTableValues = std::size_t{16} << 20;
inline constexpr std::size_t kMaxCruiseTableTextBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxWorkbookEmptyRatio = 64;

class CruiseRowSource {
public:
    virtual ~CruiseRowSource() = default;
    // Opens the source; false with Error() set when it cannot be opened.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Reads the table whole. SQL sources give their rows in stored order.
    virtual TableRead ReadTable(const std::string& table, CruiseTable& out) = 0;
    // The first value of the table's second column (a blob as its bytes);
    // false when the table or its value is not there. Only the SQLite
    // source keeps blobs (the template of an exported cruise).
    virtual bool ReadBlob(const std::string& table, std::string& bytes) {
        (void)table;
        (void)bytes;
        return false;
    }
    const std::string& Error() const { return error_; }
    // Asked now and then during a long read; true stops the read (Refused).
    void SetCancel(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

protected:
    bool Cancelled() const { return cancelled_ && cancelled_(); }
    std::string error_;
    std::function<bool()> cancelled_;
};

// The CSV set's five file names, from the one file the user picked; false
// with code 4 (no "-" in the name) or 5 (no table marker).
struct CsvSetNames {
    std::string folder, base, suffix;
    std::string PathOf(const std::string& table) const;  // table as "Meta", "Tract", ...
};
bool SplitCsvSetName(const std::string& chosenPath, CsvSetNames& names, int& code);

std::unique_ptr<CruiseRowSource> MakeCsvRowSource(const CsvSetNames& names);
std::unique_ptr<CruiseRowSource> MakeSqliteRowSource(const std::string& path);
std::unique_ptr<CruiseRowSource> MakeOdbcRowSource(const std::string& connect);
std::unique_ptr<CruiseRowSource> MakeWorkbookRowSource(const std::string& path);

// Orders the rows by the whole-number value of a column, keeping the order
// of equal keys (the ORDER BY the SQL sources are not asked for).
void SortRowsByColumn(CruiseTable& table, std::size_t column);
