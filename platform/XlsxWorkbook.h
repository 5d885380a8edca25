#pragma once
// The spreadsheet layer of the report workbook: an in-memory workbook model
// (sheets by 1-based position, typed cells with formats, row heights, page
// breaks, hidden states, the active sheet and cell) that starts from a master
// layout (JSON) and is written once as an .xlsx file (the package written
// here: each sheet's markup deflated into the zip by ISA-L (large
// sheets in pieces side by side), texts in one shared table, into a temporary file renamed over the
// target), and the Excel-named operations the report module uses on it. Texts are 8-bit
// (Windows-1252) and are written as UTF-8. Every refused operation (a bad
// address, a sheet that is not there, a failed write) throws LayerError.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/TextBuffer.h"
#include "platform/XlsxNumberText.h"

namespace xlsx {

class LayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CellFormat {
    bool bold = false;
    bool italic = false;
    bool border = false;
    bool wrap = false;
    int align = 0;            // 0 general, 1 left, 2 centre, 3 right
    double fontSize = 0.0;    // 0: the default size
    std::uint32_t fill = 0;   // RGB, 0 none
    std::string numberFormat;
    bool operator==(const CellFormat&) const = default;
};

// A cell as it is read back: its kind, value and format.
struct Cell {
    enum Kind { Empty, Number, Text };
    Kind kind = Empty;
    double number = 0.0;
    std::string text;
    int format = 0;  // index into the workbook's formats; 0 is the plain format
};

// What Sheet::Find gives: a cell read out of its row, or nothing when the
// sheet has no cell there. Used like a pointer.
class CellRef {
public:
    CellRef() = default;
    explicit CellRef(Cell cell) : cell_(std::move(cell)), present_(true) {}
    explicit operator bool() const { return present_; }
    const Cell* operator->() const { return present_ ? &cell_ : nullptr; }
    const Cell& operator*() const { return cell_; }
    friend bool operator==(const CellRef& ref, std::nullptr_t) { return !ref.present_; }

private:
    Cell cell_;
    bool present_ = false;
};

// A cell as a row stores it, 12 bytes: the column (14 bits), the kind
// (2 bits) and the format (16 bits) in one word, then a number or the
// offset and length of a text in the sheet's text store.
// Columns a sheet has; a column outside them is refused with NoColumn.
inline constexpr int kMaxColumns = 16384;
// Rows a saved worksheet holds.
inline constexpr int kMaxRows = 1048576;
[[noreturn]] void NoColumn(int column);

class StoredCell {
public:
    static constexpr int kMaxFormats = 65536;

    int Column() const { return static_cast<int>(key_ & 0x3FFFu); }
    Cell::Kind Kind() const { return static_cast<Cell::Kind>((key_ >> 14) & 3u); }
    int Format() const { return static_cast<int>(key_ >> 16); }
    double Number() const {
        double v;
        std::memcpy(&v, payload_, sizeof v);
        return v;
    }
    std::uint32_t TextOffset() const { return payload_[0]; }
    std::uint32_t TextLength() const { return payload_[1]; }

    static StoredCell Make(int column, Cell::Kind kind, int format) {
        StoredCell c;
        c.key_ = static_cast<std::uint32_t>(column) | (static_cast<std::uint32_t>(kind) << 14) |
                 (static_cast<std::uint32_t>(format) << 16);
        return c;
    }
    void SetKind(Cell::Kind kind) { key_ = (key_ & ~(3u << 14)) | (static_cast<std::uint32_t>(kind) << 14); }
    void SetFormat(int format) { key_ = (key_ & 0xFFFFu) | (static_cast<std::uint32_t>(format) << 16); }
    void SetNumber(double v) { std::memcpy(payload_, &v, sizeof v); }
    void SetText(std::uint32_t offset, std::uint32_t length) {
        payload_[0] = offset;
        payload_[1] = length;
    }

private:
    std::uint32_t key_ = 0;
    std::uint32_t payload_[2] = {0, 0};
};
static_assert(sizeof(StoredCell) == 12);
static_assert(std::is_trivially_copyable_v<StoredCell>);

// Whether a saved sheet's markup holds the cell: a value, or a format of its own.
inline bool Rendered(const StoredCell& cell) {
    return cell.Format() != 0 || (cell.Kind() == Cell::Number && std::isfinite(cell.Number())) ||
           (cell.Kind() == Cell::Text && cell.TextLength() > 0);
}

// Cell storage in large blocks (see LargeBlocks.h).
struct LargeBlockFree {
    void operator()(StoredCell* block) const;
};
using CellBlock = std::unique_ptr<StoredCell, LargeBlockFree>;
constexpr std::size_t kCellBlockCells = (std::size_t{2} << 20) / sizeof(StoredCell);

// Whole rows gathered away from any sheet (on a thread of their own, say),
// then handed to a sheet at once with Sheet::PutRows: each row's cells in
// ascending columns, in large blocks the sheet takes over, the texts in the
// batch's own store.
class RowBatch {
public:
    void Text(int column, std::string_view text);
    void Number(int column, double value);  // a value that is not finite makes an empty cell
    // A single-precision value: the number its shortest text gives
    // (DecimalOfFloat), not its digits at double precision.
    template <std::same_as<float> F>
    void Number(int column, F value) { Number(column, DecimalOfFloat(value)); }
    void EndRow();
    std::size_t Rows() const { return rows_.size(); }
    // Empty, its blocks kept for the next rows: a batch used again fills
    // memory already there rather than faulting fresh pages in.
    void Clear();

private:
    friend class Sheet;
    friend class RowStream;
    // A row: where its cells are, and the columns of its first and last
    // cell with something to show (0xFFFF for both when none).
    struct Span {
        std::uint32_t block, offset, count;
        std::uint16_t first, last;
    };
    void Put(const StoredCell& cell);
    std::vector<CellBlock> blocks_, spare_;
    std::size_t used_ = kCellBlockCells, rowStart_ = 0;
    std::vector<Span> rows_;
    std::string texts_;
    // Where the texts of each block's rows begin in texts_ (a block's rows'
    // texts follow each other), and where the row begun's texts begin.
    std::vector<std::uint32_t> blockTexts_;
    std::uint32_t rowTexts_ = 0;
};

// A batch's rows written to a sheet's row file but not yet among its rows
// (see Sheet::WriteStreamRows): what the sheet keeps in memory of each row
// (its cell count and the columns of its first and last cell with something
// to show, 0xFFFF when none, and where its cells begin in its chunk's
// packed cells) and where the rows' chunks lie in the file (each chunk's
// cells packed, holding the offsets their texts had in their batch, then the
// chunk's texts, those from textBase on), or why they could not be written.
struct WrittenRows {
    struct Row {
        std::uint16_t cells;
        std::uint16_t first, last;
    };
    struct Chunk {
        std::uint64_t offset = 0;
        std::size_t firstIndex = 0, cells = 0, textBytes = 0;  // firstIndex: from the batch's first row
        std::size_t cellBytes = 0;  // the packed cells' bytes, before the texts
        std::uint32_t textBase = 0;
        std::uint32_t file = 0;  // which of the sheet's row files
    };
    std::vector<Row> rows;
    std::vector<std::uint32_t> rowAt;  // each row's packed cells, from its chunk's first
    std::vector<Chunk> chunks;
    std::string failure;
};

// The cells of a row, ascending columns: an array of the row's own, or a
// span of its sheet's cell blocks for a row written whole at once (a long
// list's rows then cost no allocation each). Cells change in place either
// way; a span moves into an array of its own when the row grows.
class CellList {
public:
    CellList() = default;
    CellList(const CellList& other) : own_(other.begin(), other.end()) {}
    CellList& operator=(const CellList& other) {
        if (this != &other) {
            std::vector<StoredCell> copy(other.begin(), other.end());
            own_.swap(copy);
            span_ = nullptr;
            spanSize_ = 0;
        }
        return *this;
    }
    CellList(CellList&& other) noexcept
        : own_(std::move(other.own_)), span_(std::exchange(other.span_, nullptr)),
          spanSize_(std::exchange(other.spanSize_, 0)) {}
    CellList& operator=(CellList&& other) noexcept {
        own_ = std::move(other.own_);
        span_ = std::exchange(other.span_, nullptr);
        spanSize_ = std::exchange(other.spanSize_, 0);
        return *this;
    }

    StoredCell* begin() { return span_ ? span_ : own_.data(); }
    StoredCell* end() { return begin() + size(); }
    const StoredCell* begin() const { return span_ ? span_ : own_.data(); }
    const StoredCell* end() const { return begin() + size(); }
    std::size_t size() const { return span_ ? spanSize_ : own_.size(); }
    bool empty() const { return size() == 0; }
    StoredCell& front() { return *begin(); }
    StoredCell& back() { return end()[-1]; }
    const StoredCell& front() const { return *begin(); }
    const StoredCell& back() const { return end()[-1]; }

    void push_back(const StoredCell& cell) {
        Own();
        own_.push_back(cell);
    }
    StoredCell* insert(StoredCell* at, const StoredCell& cell) {
        const std::ptrdiff_t offset = at - begin();
        Own();
        return &*own_.insert(own_.begin() + offset, cell);
    }
    // Removes [first, last).
    void erase(StoredCell* first, StoredCell* last) {
        if (first == last) return;
        if (span_) {
            std::copy(last, end(), first);
            spanSize_ -= static_cast<std::size_t>(last - first);
        } else {
            own_.erase(own_.begin() + (first - own_.data()), own_.begin() + (last - own_.data()));
        }
    }
    void erase(StoredCell* at) { erase(at, at + 1); }
    // Takes cells held elsewhere (they must outlive the list).
    void Borrow(StoredCell* span, std::size_t size) {
        own_ = std::vector<StoredCell>();
        span_ = span;
        spanSize_ = size;
    }
    void Assign(std::vector<StoredCell>&& cells) {
        own_.swap(cells);
        span_ = nullptr;
        spanSize_ = 0;
    }

private:
    void Own() {
        if (!span_) return;
        own_.assign(span_, span_ + spanSize_);
        span_ = nullptr;
        spanSize_ = 0;
    }
    std::vector<StoredCell> own_;
    StoredCell* span_ = nullptr;
    std::size_t spanSize_ = 0;
};

struct Row {
    double height = -1.0;  // points; below 0 the default height
    bool pageBreak = false;  // a manual page break above this row
    CellList cells;  // ascending columns
};

enum class Visibility { Visible = 0, Hidden = 1, VeryHidden = 2 };

// Rows a sheet keeps in a file of its own rather than in memory (see
// Sheet::StreamRows).
class RowStream;
struct RowStreamFree {
    void operator()(RowStream* stream) const;
};

// A worksheet: rows by 0-based number, each a compact array of its cells,
// the texts of all its cells in one store. Writes keep a cell's format.
class Sheet {
public:
    std::string name;
    Visibility visibility = Visibility::Visible;
    std::map<int, Row> rows;  // by 0-based row
    std::map<int, double> columnWidths;  // characters, by 0-based column
    int activeRow = 0, activeColumn = 0;

    CellRef Find(int row, int column) const;
    double RowHeight(int row) const;  // below 0: the default height

    // The cell at (row, column), made empty when it is not there.
    StoredCell& At(int row, int column);
    void SetNumber(int row, int column, double value);  // a value that is not finite leaves the cell empty
    template <std::same_as<float> F>  // a single-precision value, as RowBatch::Number takes it
    void SetNumber(int row, int column, F value) { SetNumber(row, column, DecimalOfFloat(value)); }
    void SetText(int row, int column, std::string_view text);
    void SetCell(int row, int column, const Cell& cell);  // value and format
    void Erase(int row, int column);
    // Calls f(StoredCell&) for every cell of the rectangle that exists;
    // f returns false to remove the cell.
    template <class F>
    void ForCells(int firstRow, int lastRow, int firstColumn, int lastColumn, F f);

    std::string_view TextOf(const StoredCell& cell) const {
        return {texts_.data() + cell.TextOffset(), cell.TextLength()};
    }
    Cell Decode(const StoredCell& cell) const;
    // Builds cells for a whole row written at once (see PutRow).
    StoredCell MakeText(int column, std::string_view text, int format = 0);
    // Inline: the long lists make millions of number cells.
    static StoredCell MakeNumber(int column, double value, int format = 0) {
        if (column < 0 || column >= kMaxColumns) NoColumn(column);
        const bool finite = std::isfinite(value);
        StoredCell cell = StoredCell::Make(column, finite ? Cell::Number : Cell::Empty, format);
        cell.SetNumber(finite ? value : 0.0);
        return cell;
    }
    template <std::same_as<float> F>  // a single-precision value, as RowBatch::Number takes it
    static StoredCell MakeNumber(int column, F value, int format = 0) {
        return MakeNumber(column, DecimalOfFloat(value), format);
    }
    // Replaces the cells of a row with cells of ascending columns.
    void PutRow(int row, const std::vector<StoredCell>& cells);
    // Puts the batch's rows as rows firstRow, firstRow + 1, ... (as PutRow
    // for each), taking over its cells.
    void PutRows(int firstRow, RowBatch&& batch);
    // Puts the batches' rows one after another from firstRow on, as PutRows
    // for each in turn; their texts move into the sheet's store, grown once,
    // their cells' offsets moved on threads (up to threads; 0: as many as the
    // machine has, at most 8) while earlier batches' rows go in.
    void PutRows(int firstRow, std::vector<RowBatch>&& batches, int threads = 0);
    // Makes cell a text cell holding text (its format kept).
    void AssignText(StoredCell& cell, std::string_view text);

    // A long list's rows, kept in a file of the sheet's own (made in the
    // folder of temporary files, gone with the sheet) instead of in memory,
    // and read back a piece at a time when the workbook is saved. The rows
    // of each call follow those streamed before without a gap; a row of the
    // sheet in memory among them, or written among them later, is refused.
    // Rows from rowLimit on are refused unless headerRows is above 0: the
    // sheet is then saved as several, "<name> (2)", "<name> (3)", ... right
    // after it, each beginning with copies of its first headerRows rows and
    // holding the next rows up to rowLimit. When the file cannot be made or
    // written, the streamed rows are gone, later ones are dropped and
    // StreamFailure says why.
    void StreamRows(int firstRow, std::vector<RowBatch>&& batches);
    void StreamRows(int firstRow, RowBatch&& batch);
    // As StreamRows, the batch then cleared (see RowBatch::Clear) for more rows.
    void StreamRowsAndClear(int firstRow, RowBatch& batch);
    // StreamRows in two steps, so that the rows of several batches can be
    // written to the file side by side: PrepareStream on the sheet's own
    // thread, then WriteStreamRows for each batch on any thread (several at
    // once, nothing else changing the sheet meanwhile; the batch may be
    // cleared or go once written), then StreamRows with what it gave, in the
    // order of the rows on the sheet's own thread.
    void PrepareStream();
    WrittenRows WriteStreamRows(const RowBatch& batch);
    void StreamRows(int firstRow, WrittenRows&& written);
    const std::string& StreamFailure() const;
    // Rows streamed so far, the failure with them.
    long long StreamedRows() const;
    // Forgets the streamed rows and a failure: their rows may be written again.
    void DropStream();
    // The sheet with its streamed rows read back into rows (for readers
    // that go through rows, such as tests).
    Sheet Loaded() const;
    int headerRows = 0;
    int rowLimit = kMaxRows;  // smaller in tests of the further sheets

    Sheet() = default;
    Sheet(Sheet&&) noexcept = default;
    Sheet& operator=(Sheet&&) noexcept = default;

    // Throws LayerError when a row of firstRow..lastRow is a streamed row.
    void RefuseStreamed(int firstRow, int lastRow) const;

private:
    friend class Workbook;

    void Stream(int firstRow, std::span<const RowBatch> batches);
    // Whether rows firstRow .. firstRow + count - 1 may be streamed (throws
    // when they may not); false when the stream failed before.
    bool MayStream(int firstRow, long long count);

    // Large blocks that rows written whole at once take their cells from.
    // A copied sheet starts with none: the copy's rows hold cells of their own.
    class CellBlocks {
    public:
        CellBlocks() = default;
        CellBlocks(const CellBlocks&) {}
        CellBlocks& operator=(const CellBlocks&) { return *this; }
        CellBlocks(CellBlocks&&) noexcept = default;
        CellBlocks& operator=(CellBlocks&&) noexcept = default;
        // Room for n cells, or nullptr when n is more than a block holds.
        StoredCell* Take(std::size_t n);
        // Keeps a filled block for the rows that point into it.
        void Adopt(CellBlock block) { adopted_.push_back(std::move(block)); }

    private:
        std::vector<CellBlock> blocks_, adopted_;
        std::size_t used_ = kCellBlockCells;
    };
    platform::TextBuffer texts_;  // a long list's texts are copied in side by side
    CellBlocks blocks_;
    std::unique_ptr<RowStream, RowStreamFree> stream_;
};

template <class F>
void Sheet::ForCells(int firstRow, int lastRow, int firstColumn, int lastColumn, F f) {
    RefuseStreamed(firstRow, lastRow);
    for (auto r = rows.lower_bound(firstRow); r != rows.end() && r->first <= lastRow; ++r) {
        CellList& cells = r->second.cells;
        StoredCell* out = cells.begin();
        for (StoredCell* c = cells.begin(); c != cells.end(); ++c) {
            const int column = c->Column();
            if (column < firstColumn || column > lastColumn || f(*c)) *out++ = *c;
        }
        cells.erase(out, cells.end());
    }
}

class Workbook {
public:
    static constexpr double kDefaultRowHeight = 15.0;

    Workbook();
    // Reads a master layout; false with *error when the file cannot be read or is not a layout.
    bool LoadLayout(const std::string& path, std::string* error);

    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    // Sheets by 1-based position; an index outside the workbook throws.
    Sheet& SheetAt(int position);
    const Sheet& SheetAt(int position) const;
    Sheet& AddSheet(const std::string& name);

    int ActiveSheet() const { return active_; }
    void SetActiveSheet(int position);

    int FormatIndex(const CellFormat& format);
    const CellFormat& Format(int index) const { return formats_.at(static_cast<std::size_t>(index)); }

    // Writes the workbook as .xlsx into a temporary file beside path and
    // renames it over path, so a failed save leaves an earlier file as it was.
    // Large sheets are rendered and deflated in pieces on up to threads
    // threads (0: as many as the machine has, at most 8); the file's content
    // does not depend on the count.
    bool SaveAs(const std::string& path, std::string* error, int threads = 0) const;

private:
    std::vector<Sheet> sheets_;
    std::vector<CellFormat> formats_;
    int active_ = 1;
};

// Splits an A1 address into a 0-based row and column: 1 parsed, 0 malformed.
// Spaces are ignored, letters may be lower case, characters after the digits
// are ignored; an address of fewer than two characters gives 1 with row and
// column 0.
int ParseCellAddress(const std::string& address, int& row, int& column);

// A rectangle of cells, 0-based and inclusive.
struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
};
// The range between two addresses (an empty last: the single first cell);
// a malformed address throws LayerError.
CellRange RangeOf(const std::string& first, const std::string& last);

}  // namespace xlsx

// A streaming writer of one-sheet-at-a-time .xlsx files (the grid's export):
// texts (UTF-8) and numbers, rows in ascending order (a write to a row before
// the latest one is dropped), into a temporary file renamed over the target
// when the workbook is closed.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const std::string& path);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // Adds a sheet and makes it the one written to; false when the name is
    // refused (too long, duplicate, bad characters) or the workbook failed.
    bool AddSheet(const std::string& name);
    // Row and column from 0. Ignored without a sheet.
    void WriteNumber(int row, int col, double value);
    template <std::same_as<float> F>  // a single-precision value, as RowBatch::Number takes it
    void WriteNumber(int row, int col, F value) { WriteNumber(row, col, DecimalOfFloat(value)); }
    void WriteText(int row, int col, const std::string& utf8);
    // Writes the file; false (with Error()) when it could not be written.
    // Closing twice does nothing the second time.
    bool Close();
    const std::string& Error() const { return error_; }

private:
    struct Impl;
    Impl* impl_;
    std::string error_;
};

// ---- the Excel-named operations over the module's one workbook session ----
// The session stands in for the Application object: connected by ExcelConnect,
// holding the workbook opened from the master layout, released by ExcelQuit.

// 1: connected. Always succeeds: the session needs no outside program.
short ExcelConnect();
// Drops the session and its workbook; nothing without a session.
void ExcelQuit();
bool ExcelConnected();
// Opens the master layout; the number of open workbooks (1), 0 when the
// layout could not be read.
short ExcelOpenWorkbook(const std::string& layoutPath);
void ExcelActivateWorksheet(short sheet);
void ExcelHideWorksheet(short sheet);
// Values go to the active sheet. A value that is not finite is never written
// as a number: the cell is left empty.
void ExcelSetCellValue(const std::string& cell, double value);
// A single-precision value, as RowBatch::Number takes it.
template <std::same_as<float> F>
void ExcelSetCellValue(const std::string& cell, F value) { ExcelSetCellValue(cell, xlsx::DecimalOfFloat(value)); }
void ExcelSetCellValue(const std::string& cell, int value);
void ExcelSetCellValue(const std::string& cell, const std::string& text);
void ExcelSetCellValue(const std::string& cell, const char* text);
void ExcelClearRange(const std::string& first, const std::string& last);
void ExcelSaveWorkbookAs(const std::string& path);
void ExcelActivateCell(const std::string& cell);
// 1 saves to the path of the last SaveAs; any other value closes without saving.
void ExcelCloseWorkbook(int saveChanges);
void ExcelSetRangeBold(const std::string& first, const std::string& last);
// A manual page break above the 1-based row of the active sheet.
void ExcelInsertPageBreak(int row);
// Copies the block srcFirst:srcLast of templateSheet onto sheet at dstFirst
// (values and formats, every cell of the block replaced), then the template
// row heights onto the destination rows up to the row of dstLast.
void ExcelCopyTemplateBlock(const std::string& dstFirst, const std::string& dstLast, const std::string& srcFirst,
                            const std::string& srcLast, int sheet, int templateSheet);
double ExcelGetRowHeight(int row, int sheet);
void ExcelSetRowHeight(int row, double height, int sheet);
void ExcelSetRowHeights(int first, int last, double height);
// Replaces the text of every cell of the range whose whole text equals what
// (without regard to case).
void ExcelReplaceInRange(const std::string& first, const std::string& last, const std::string& what,
                         const std::string& replacement);
// The session's workbook (tests and sheet writers read it); throws without one.
xlsx::Workbook& ExcelWorkbook();
