#include "platform/XlsxWorkbook.h"

#include "platform/File.h"
#include "platform/UserFile.h"
#include "platform/XlsxNumberText.h"
#include "platform/XlsxRowStream.h"

#include "platform/Archive.h"
#include "platform/InOrderPool.h"
#include "platform/LargeBlocks.h"
#include "platform/RawDeflater.h"
#include "platform/TextEncoding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unistd.h>

namespace xlsx {

namespace {

std::string FromJson(const QJsonValue& v) { return WideToAnsi(v.toString().toStdU16String()); }

bool SameTextNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

namespace {

// The first cell of a row at or after column.
StoredCell* LowerBound(CellList& cells, int column) {
    return std::lower_bound(cells.begin(), cells.end(), column,
                            [](const StoredCell& c, int col) { return c.Column() < col; });
}

}  // namespace

CellRef Sheet::Find(int row, int column) const {
    if (stream_ && row >= stream_->FirstRow() && row < stream_->EndRow() && stream_->FirstRow() >= 0) {
        StoredCell stored;
        std::string text;
        if (!stream_->Find(static_cast<std::size_t>(row - stream_->FirstRow()), column, stored, text)) return {};
        Cell cell;
        cell.kind = stored.Kind();
        cell.format = stored.Format();
        if (cell.kind == Cell::Number) cell.number = stored.Number();
        if (cell.kind == Cell::Text) cell.text = std::move(text);
        return CellRef(std::move(cell));
    }
    const auto r = rows.find(row);
    if (r == rows.end()) return {};
    auto& cells = const_cast<CellList&>(r->second.cells);
    const auto c = LowerBound(cells, column);
    if (c == cells.end() || c->Column() != column) return {};
    return CellRef(Decode(*c));
}

double Sheet::RowHeight(int row) const {
    const auto r = rows.find(row);
    return r == rows.end() ? -1.0 : r->second.height;
}

StoredCell& Sheet::At(int row, int column) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw LayerError("No cell at row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ".");
    if (stream_) RefuseStreamed(row, row);
    CellList& cells = rows[row].cells;
    if (cells.empty() || cells.back().Column() < column) {
        cells.push_back(StoredCell::Make(column, Cell::Empty, 0));
        return cells.back();
    }
    const auto c = LowerBound(cells, column);
    if (c != cells.end() && c->Column() == column) return *c;
    return *cells.insert(c, StoredCell::Make(column, Cell::Empty, 0));
}

void Sheet::SetNumber(int row, int column, double value) {
    StoredCell& cell = At(row, column);
    const bool finite = std::isfinite(value);
    cell.SetKind(finite ? Cell::Number : Cell::Empty);
    cell.SetNumber(finite ? value : 0.0);
}

void Sheet::SetText(int row, int column, std::string_view text) {
    StoredCell& cell = At(row, column);
    AssignText(cell, text);
}

void Sheet::SetCell(int row, int column, const Cell& value) {
    StoredCell& cell = At(row, column);
    cell.SetFormat(value.format);
    if (value.kind == Cell::Text) {
        AssignText(cell, value.text);
    } else {
        cell.SetKind(value.kind);
        cell.SetNumber(value.kind == Cell::Number ? value.number : 0.0);
    }
}

void Sheet::Erase(int row, int column) {
    RefuseStreamed(row, row);
    const auto r = rows.find(row);
    if (r == rows.end()) return;
    CellList& cells = r->second.cells;
    const auto c = LowerBound(cells, column);
    if (c != cells.end() && c->Column() == column) cells.erase(c);
}

Cell Sheet::Decode(const StoredCell& stored) const {
    Cell cell;
    cell.kind = stored.Kind();
    cell.format = stored.Format();
    if (cell.kind == Cell::Number) cell.number = stored.Number();
    if (cell.kind == Cell::Text) cell.text = TextOf(stored);
    return cell;
}

void Sheet::AssignText(StoredCell& cell, std::string_view text) {
    cell.SetKind(Cell::Text);
    if (text.empty()) {
        cell.SetText(0, 0);
        return;
    }
    // A text taken from this sheet's own store is copied before the store grows.
    if (text.data() >= texts_.data() && text.data() < texts_.data() + texts_.size()) {
        const std::string copy(text);
        AssignText(cell, copy);
        return;
    }
    if (texts_.size() + text.size() > 0xFFFFFFFFu) throw LayerError("A worksheet holds too much text.");
    const auto offset = static_cast<std::uint32_t>(texts_.size());
    texts_.Put(text);
    cell.SetText(offset, static_cast<std::uint32_t>(text.size()));
}

void NoColumn(int column) { throw LayerError("No column " + std::to_string(column + 1) + "."); }

StoredCell Sheet::MakeText(int column, std::string_view text, int format) {
    if (column < 0 || column >= kMaxColumns) NoColumn(column);
    StoredCell cell = StoredCell::Make(column, Cell::Text, format);
    AssignText(cell, text);
    return cell;
}

void Sheet::PutRow(int row, const std::vector<StoredCell>& put) {
    if (row < 0 || row >= kMaxRows) throw LayerError("No row " + std::to_string(row + 1) + ".");
    RefuseStreamed(row, row);
    CellList& cells = rows.emplace_hint(rows.end(), row, Row{})->second.cells;
    if (cells.empty()) {
        // A long list holds many rows: their cells go into the sheet's blocks.
        if (StoredCell* span = blocks_.Take(put.size())) {
            std::copy(put.begin(), put.end(), span);
            cells.Borrow(span, put.size());
        } else {
            cells.Assign(std::vector<StoredCell>(put));
        }
        return;
    }
    // Cells already in the row and not put stay as they were.
    std::vector<StoredCell> merged;
    merged.reserve(cells.size() + put.size());
    const StoredCell* a = cells.begin();
    auto b = put.begin();
    while (a != cells.end() || b != put.end()) {
        if (b == put.end() || (a != cells.end() && a->Column() < b->Column())) {
            merged.push_back(*a++);
        } else {
            if (a != cells.end() && a->Column() == b->Column()) ++a;
            merged.push_back(*b++);
        }
    }
    merged.shrink_to_fit();
    cells.Assign(std::move(merged));
}

void LargeBlockFree::operator()(StoredCell* block) const { FreeLargeBlock(block); }

void RowBatch::Put(const StoredCell& cell) {
    if (used_ == kCellBlockCells) {
        // A row stays in one block: the cells of the row begun move along.
        const std::size_t begun = blocks_.empty() ? 0 : used_ - rowStart_;
        if (begun >= static_cast<std::size_t>(kMaxColumns)) throw LayerError("A row holds more cells than columns.");
        CellBlock block;
        if (spare_.empty()) {
            block.reset(static_cast<StoredCell*>(AllocateLargeBlock(kCellBlockCells * sizeof(StoredCell))));
        } else {
            block = std::move(spare_.back());
            spare_.pop_back();
        }
        if (begun > 0) std::copy(blocks_.back().get() + rowStart_, blocks_.back().get() + used_, block.get());
        blocks_.push_back(std::move(block));
        blockTexts_.push_back(rowTexts_);
        used_ = begun;
        rowStart_ = 0;
    }
    blocks_.back().get()[used_++] = cell;
}

void RowBatch::Clear() {
    // The first block is taken first again.
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) spare_.push_back(std::move(*block));
    blocks_.clear();
    used_ = kCellBlockCells;
    rowStart_ = 0;
    rows_.clear();
    texts_.clear();
    blockTexts_.clear();
    rowTexts_ = 0;
}

void RowBatch::EndRow() {
    constexpr std::uint16_t kNone = 0xFFFF;
    rowTexts_ = static_cast<std::uint32_t>(texts_.size());
    if (blocks_.empty()) {
        rows_.push_back(Span{0, 0, 0, kNone, kNone});
        return;
    }
    const auto block = static_cast<std::uint32_t>(blocks_.size() - 1);
    Span span{block, static_cast<std::uint32_t>(rowStart_), static_cast<std::uint32_t>(used_ - rowStart_), kNone, kNone};
    // The row's shown columns, found while its cells are at hand.
    const StoredCell* const row = blocks_.back().get() + rowStart_;
    const StoredCell* const end = row + span.count;
    const StoredCell* first = std::find_if(row, end, Rendered);
    if (first != end) {
        const StoredCell* last = end - 1;
        while (!Rendered(*last)) --last;
        span.first = static_cast<std::uint16_t>(first->Column());
        span.last = static_cast<std::uint16_t>(last->Column());
    }
    rows_.push_back(span);
    rowStart_ = used_;
}

void RowBatch::Text(int column, std::string_view text) {
    if (column < 0 || column >= kMaxColumns) NoColumn(column);
    StoredCell cell = StoredCell::Make(column, Cell::Text, 0);
    if (texts_.size() + text.size() > 0xFFFFFFFFu) throw LayerError("A worksheet holds too much text.");
    cell.SetText(static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size()));
    texts_.append(text);
    Put(cell);
}

void RowBatch::Number(int column, double value) {
    // The list writers' commonest call: the cell stored in place.
    const StoredCell cell = Sheet::MakeNumber(column, value);
    if (used_ < kCellBlockCells) [[likely]]
        blocks_.back().get()[used_++] = cell;
    else
        Put(cell);
}

void Sheet::PutRows(int firstRow, RowBatch&& batch) {
    std::vector<RowBatch> one;
    one.push_back(std::move(batch));
    PutRows(firstRow, std::move(one), 1);
    batch = RowBatch();
}

void Sheet::PutRows(int firstRow, std::vector<RowBatch>&& batches, int threads) {
    std::size_t rowCount = 0, textSize = texts_.size();
    std::vector<std::uint32_t> bases;
    bases.reserve(batches.size());
    for (const RowBatch& batch : batches) {
        rowCount += batch.rows_.size();
        if (textSize + batch.texts_.size() > 0xFFFFFFFFu) throw LayerError("A worksheet holds too much text.");
        bases.push_back(static_cast<std::uint32_t>(textSize));
        textSize += batch.texts_.size();
    }
    if (rowCount == 0) return;
    if (firstRow < 0 || firstRow + static_cast<long long>(rowCount) > kMaxRows)
        throw LayerError("No row " + std::to_string(firstRow < 0 ? firstRow + 1 : kMaxRows + 1) + ".");
    RefuseStreamed(firstRow, firstRow + static_cast<int>(rowCount) - 1);
    // The batches' texts are copied in side by side, each to its place.
    char* const textsAt = texts_.Extend(textSize - texts_.size()) - (bases.empty() ? 0 : bases.front());
    if (threads <= 0) threads = static_cast<int>(platform::MachineThreads());
    std::vector<int> firstRows;
    firstRows.reserve(batches.size());
    for (int row = firstRow; const RowBatch& batch : batches) {
        firstRows.push_back(row);
        row += static_cast<int>(batch.rows_.size());
    }
    // Each batch's rows are made on the threads as rows of a map of their
    // own, borrowing the batch's cells, and moved into the sheet's rows in
    // order on this thread, merged with any row already there.
    std::vector<std::map<int, Row>> made(batches.size());
    std::vector<StoredCell> merge;
    platform::MakeInOrder(
        batches.size(), static_cast<std::size_t>(threads),
        [&](std::size_t k, std::size_t) {
            RowBatch& batch = batches[k];
            if (!batch.texts_.empty()) std::memcpy(textsAt + bases[k], batch.texts_.data(), batch.texts_.size());
            std::map<int, Row> own;
            int row = firstRows[k];
            for (const RowBatch::Span& span : batch.rows_) {
                StoredCell* cells = batch.blocks_.empty() ? nullptr : batch.blocks_[span.block].get() + span.offset;
                // The texts' offsets move to this sheet's store, in the blocks themselves.
                for (std::uint32_t i = 0; i < span.count; ++i)
                    if (cells[i].Kind() == Cell::Text) cells[i].SetText(cells[i].TextOffset() + bases[k], cells[i].TextLength());
                CellList& list = own.emplace_hint(own.end(), row++, Row{})->second.cells;
                if (span.count > 0) list.Borrow(cells, span.count);
            }
            made[k] = std::move(own);
        },
        [&](std::size_t k) {
            RowBatch& batch = batches[k];
            std::map<int, Row>& own = made[k];
            while (!own.empty()) {
                auto node = own.extract(own.begin());
                const auto at = rows.insert(rows.end(), std::move(node));
                if (!node) continue;
                // A row already there keeps the cells not put.
                CellList& cells = at->second.cells;
                const CellList& put = node.mapped().cells;
                if (cells.empty()) {
                    if (!put.empty()) cells.Borrow(const_cast<StoredCell*>(put.begin()), put.size());
                } else {
                    merge.assign(put.begin(), put.end());
                    PutRow(at->first, merge);
                }
            }
            for (CellBlock& block : batch.blocks_) blocks_.Adopt(std::move(block));
            batch = RowBatch();
        });
    batches.clear();
}

void Sheet::RefuseStreamed(int firstRow, int lastRow) const {
    if (!stream_ || stream_->FirstRow() < 0 || lastRow < stream_->FirstRow() || firstRow >= stream_->EndRow()) return;
    throw LayerError("Row " + std::to_string(std::max(firstRow, stream_->FirstRow()) + 1) + " of the worksheet " + name +
                     " belongs to a list kept out of memory: it cannot be changed.");
}

void Sheet::StreamRows(int firstRow, RowBatch&& batch) {
    Stream(firstRow, std::span<const RowBatch>(&batch, 1));
    batch = RowBatch();
}

void Sheet::StreamRowsAndClear(int firstRow, RowBatch& batch) {
    Stream(firstRow, std::span<const RowBatch>(&batch, 1));
    batch.Clear();
}

void Sheet::StreamRows(int firstRow, std::vector<RowBatch>&& batches) {
    Stream(firstRow, batches);
    batches.clear();
}

bool Sheet::MayStream(int firstRow, long long count) {
    if (!stream_) stream_.reset(new RowStream);
    if (!stream_->Failure().empty()) return false;
    const long long end = static_cast<long long>(firstRow) + count;
    if (firstRow < 0 || end > INT_MAX || (headerRows <= 0 && end > rowLimit) || (headerRows > 0 && headerRows >= rowLimit))
        throw LayerError("No row " + std::to_string(firstRow < 0 ? firstRow + 1 : std::min<long long>(end, rowLimit + 1LL)) + ".");
    const auto inMemory = rows.lower_bound(firstRow);
    if (inMemory != rows.end() && inMemory->first < end)
        throw LayerError("Row " + std::to_string(inMemory->first + 1) + " of the worksheet " + name +
                         " is held in memory: a list kept out of memory cannot take it.");
    return true;
}

void Sheet::Stream(int firstRow, std::span<const RowBatch> batches) {
    long long count = 0;
    for (const RowBatch& batch : batches) count += static_cast<long long>(batch.rows_.size());
    if (count == 0 || !MayStream(firstRow, count)) return;
    for (const RowBatch& batch : batches) {
        stream_->Append(firstRow, batch);
        firstRow += static_cast<int>(batch.rows_.size());
    }
}

void Sheet::PrepareStream() {
    if (!stream_) stream_.reset(new RowStream);
    stream_->Open();
}

WrittenRows Sheet::WriteStreamRows(const RowBatch& batch) {
    if (!stream_) throw LayerError("The worksheet " + name + " is not ready to keep rows out of memory.");
    return stream_->Write(batch);
}

void Sheet::StreamRows(int firstRow, WrittenRows&& written) {
    if (written.rows.empty() || !MayStream(firstRow, static_cast<long long>(written.rows.size()))) return;
    stream_->Append(firstRow, std::move(written));
}

const std::string& Sheet::StreamFailure() const {
    static const std::string none;
    return stream_ ? stream_->Failure() : none;
}

long long Sheet::StreamedRows() const { return stream_ ? static_cast<long long>(stream_->Rows()) : 0; }

void Sheet::DropStream() { stream_.reset(); }

Sheet Sheet::Loaded() const {
    Sheet copy;
    copy.name = name;
    copy.visibility = visibility;
    copy.columnWidths = columnWidths;
    copy.activeRow = activeRow;
    copy.activeColumn = activeColumn;
    copy.headerRows = headerRows;
    copy.rowLimit = rowLimit;
    for (const auto& [r, row] : rows) {
        for (const StoredCell& cell : row.cells) copy.SetCell(r, cell.Column(), Decode(cell));
        Row& to = copy.rows[r];
        to.height = row.height;
        to.pageBreak = row.pageBreak;
    }
    if (!stream_) return copy;
    RowStream::LoadedChunk chunk;
    std::vector<StoredCell> cells;
    for (std::size_t k = 0; k < stream_->ChunkCount(); ++k) {
        stream_->Load(k, chunk);
        for (std::size_t i = 0; i < chunk.starts.size(); ++i) {
            const std::size_t index = chunk.firstIndex + i;
            const StoredCell* from = chunk.cells.data() + chunk.starts[i];
            cells.clear();
            for (const StoredCell* c = from; c != from + stream_->Info(index).cells; ++c)
                cells.push_back(c->Kind() == Cell::Text
                                    ? copy.MakeText(c->Column(), std::string_view(chunk.texts).substr(c->TextOffset(), c->TextLength()),
                                                    c->Format())
                                    : *c);
            copy.PutRow(stream_->FirstRow() + static_cast<int>(index), cells);
        }
    }
    return copy;
}

StoredCell* Sheet::CellBlocks::Take(std::size_t n) {
    if (n == 0 || n > kCellBlockCells) return nullptr;
    if (kCellBlockCells - used_ < n) {
        blocks_.emplace_back(static_cast<StoredCell*>(AllocateLargeBlock(kCellBlockCells * sizeof(StoredCell))));
        used_ = 0;
    }
    StoredCell* at = blocks_.back().get() + used_;
    used_ += n;
    return at;
}

Workbook::Workbook() { formats_.emplace_back(); }

Sheet& Workbook::SheetAt(int position) {
    if (position < 1 || position > SheetCount())
        throw LayerError("The workbook has no worksheet " + std::to_string(position) + ".");
    return sheets_[static_cast<std::size_t>(position - 1)];
}

const Sheet& Workbook::SheetAt(int position) const { return const_cast<Workbook*>(this)->SheetAt(position); }

Sheet& Workbook::AddSheet(const std::string& name) {
    sheets_.push_back(Sheet{});
    sheets_.back().name = name;
    return sheets_.back();
}

void Workbook::SetActiveSheet(int position) {
    SheetAt(position);
    active_ = position;
}

int Workbook::FormatIndex(const CellFormat& format) {
    const auto it = std::find(formats_.begin(), formats_.end(), format);
    if (it != formats_.end()) return static_cast<int>(it - formats_.begin());
    if (formats_.size() >= static_cast<std::size_t>(StoredCell::kMaxFormats))
        throw LayerError("The workbook holds too many cell formats.");
    formats_.push_back(format);
    return static_cast<int>(formats_.size() - 1);
}

bool Workbook::LoadLayout(const std::string& path, std::string* error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = "The master workbook " + path + " could not be opened.";
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error) *error = "The master workbook " + path + " is not a workbook layout.";
        return false;
    }
    Workbook loaded;
    const QJsonObject root = doc.object();
    // The layout's format list is indexed as the workbook's: its first entry stands for the plain format.
    loaded.formats_.clear();
    for (const QJsonValue& fv : root.value("formats").toArray()) {
        const QJsonObject f = fv.toObject();
        CellFormat format;
        format.bold = f.value("bold").toBool();
        format.italic = f.value("italic").toBool();
        format.border = f.value("border").toBool();
        format.wrap = f.value("wrap").toBool();
        format.align = f.value("align").toInt();
        format.fontSize = f.value("fontSize").toDouble();
        format.fill = static_cast<std::uint32_t>(f.value("fill").toString().toUInt(nullptr, 16));
        format.numberFormat = FromJson(f.value("numberFormat"));
        loaded.formats_.push_back(format);
    }
    if (loaded.formats_.empty()) loaded.formats_.emplace_back();
    if (loaded.formats_.size() > static_cast<std::size_t>(StoredCell::kMaxFormats)) {
        if (error) *error = "The master workbook " + path + " holds too many formats.";
        return false;
    }
    loaded.formats_[0] = CellFormat{};
    const int formatCount = static_cast<int>(loaded.formats_.size());
    for (const QJsonValue& sv : root.value("sheets").toArray()) {
        const QJsonObject so = sv.toObject();
        Sheet& sheet = loaded.AddSheet(FromJson(so.value("name")));
        sheet.visibility = static_cast<Visibility>(std::clamp(so.value("hidden").toInt(), 0, 2));
        const QJsonObject widths = so.value("columns").toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            int row = 0, column = 0;
            if (ParseCellAddress(it.key().toStdString() + "1", row, column) == 1)
                sheet.columnWidths[column] = it.value().toDouble();
        }
        const QJsonObject heights = so.value("heights").toObject();
        for (auto it = heights.begin(); it != heights.end(); ++it) {
            const int row = it.key().toInt();
            if (row >= 1) sheet.rows[row - 1].height = it.value().toDouble();
        }
        for (const QJsonValue& cv : so.value("cells").toArray()) {
            const QJsonObject co = cv.toObject();
            int row = 0, column = 0;
            const std::string at = co.value("at").toString().toStdString();
            if (at.size() < 2 || ParseCellAddress(at, row, column) != 1 || row >= kMaxRows || column >= kMaxColumns) {
                if (error) *error = "The master workbook " + path + " names a bad cell: " + at;
                return false;
            }
            Cell cell;
            if (co.contains("text")) {
                cell.kind = Cell::Text;
                cell.text = FromJson(co.value("text"));
            } else if (co.contains("number")) {
                cell.kind = Cell::Number;
                cell.number = co.value("number").toDouble();
            }
            cell.format = std::clamp(co.value("format").toInt(), 0, formatCount - 1);
            sheet.SetCell(row, column, cell);
        }
    }
    if (loaded.sheets_.empty()) {
        if (error) *error = "The master workbook " + path + " holds no worksheet.";
        return false;
    }
    *this = std::move(loaded);
    return true;
}

namespace {

// A cell text (at most 32767 characters) in UTF-8: plain ASCII, the bulk of
// a workbook, as it is; other texts converted into buffer.
std::string_view Utf8Of(std::string_view text, std::string& buffer) {
    text = text.substr(0, 32767);
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    buffer = Windows1252ToUtf8(std::string(text));
    return buffer;
}


// ---- the package: a zip file written entry by entry ----

// A zip archive written front to back: each entry's data is deflated as it
// comes (at the level of RawDeflater, one whose bytes depend on the data
// alone), and its header is completed in place once the entry ends. Sizes past the 32-bit fields are refused.
class ZipWriter {
public:
    // The archive is written by the one writer: it takes the target's place
    // only at Commit, after Finish.
    explicit ZipWriter(const std::string& target) : out_(UserFileWriter::Workbook, target) {
        if (!out_.Open()) Fail(out_.Result().Why());
        file_ = out_.Stream();
        if (!file_) Fail("the file could not be created");
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    // Puts the finished archive in place of the target; throws when it cannot.
    void Commit() {
        if (!out_.Commit()) Fail(out_.Result().Why());
    }

    // deflating: the entry's data comes through Write; otherwise it comes
    // already deflated through WriteDeflated.
    void Begin(const std::string& name, bool deflating = true) {
        Entry e;
        e.name = name;
        e.offset = Tell();
        entries_.push_back(e);
        LocalHeader(entries_.back());
        if (deflating) {
            deflater_.Start();
            streaming_ = true;
        }
        crc_ = 0;
        in_ = compressed_ = 0;
    }
    // A piece of the entry deflated elsewhere (raw deflate, every piece but
    // the last ended on a byte boundary by a flush), with the checksum and
    // size of the data it holds.
    void WriteDeflated(std::string_view deflated, std::uint32_t crc, std::uint64_t size) {
        Raw(deflated.data(), deflated.size());
        compressed_ += deflated.size();
        crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, crc, static_cast<z_off_t>(size)));
        in_ += size;
    }
    void Write(const char* data, std::size_t size) {
        crc_ = platform::Crc32(crc_, std::string_view(data, size));
        in_ += size;
        Deflate(data, size, false);
    }
    void End() {
        if (streaming_) {
            Deflate(nullptr, 0, true);
            streaming_ = false;
        }
        Entry& e = entries_.back();
        if (in_ >= 0xFFFFFFFFull || compressed_ >= 0xFFFFFFFFull || Tell() >= 0xFFFFFFFFull)
            Fail("the worksheet " + e.name + " is too large");
        e.crc = crc_;
        e.size = static_cast<std::uint32_t>(in_);
        e.compressed = static_cast<std::uint32_t>(compressed_);
        // The sizes and checksum go into the local header written before the data.
        const std::uint64_t end = Tell();
        std::string fields;
        Put32(fields, e.crc);
        Put32(fields, e.compressed);
        Put32(fields, e.size);
        if (std::fseek(file_, static_cast<long>(e.offset + 14), SEEK_SET) != 0) Fail("a seek failed");
        Raw(fields.data(), fields.size());
        if (std::fseek(file_, static_cast<long>(end), SEEK_SET) != 0) Fail("a seek failed");
    }
    // An entry whose opening can only be written once the rest of it is
    // known (a worksheet states the range its rows span before them): the
    // rest is deflated into memory as it comes, and EndHeld puts the entry
    // in the file, the opening first.
    void BeginHeld(const std::string& name) {
        held_ = true;
        heldName_ = name;
        heldData_.clear();
        deflater_.Start();
        streaming_ = true;
        crc_ = 0;
        in_ = compressed_ = 0;
    }
    void EndHeld(std::string_view opening) {
        Deflate(nullptr, 0, true);
        streaming_ = false;
        held_ = false;
        const std::uint32_t restCrc = crc_;
        const std::uint64_t restSize = in_;
        const std::string rest = std::move(heldData_);
        heldData_.clear();
        Begin(heldName_, false);
        std::string_view deflated;
        if (!deflater_.Piece(opening, false, deflated)) Fail("the compressor failed");
        WriteDeflated(deflated, platform::Crc32(0, opening), opening.size());
        WriteDeflated(rest, restCrc, restSize);
        End();
    }
    void Add(const std::string& name, std::string_view data) {
        Begin(name);
        Write(data.data(), data.size());
        End();
    }
    // Writes the central directory and closes the file.
    void Finish() {
        const std::uint64_t start = Tell();
        std::string dir;
        for (const Entry& e : entries_) {
            Put32(dir, 0x02014b50u);
            Put16(dir, 20);  // made by: MS-DOS attributes, version 2.0
            Put16(dir, 20);
            Put16(dir, 0);
            Put16(dir, 8);
            Put16(dir, kDosTime);
            Put16(dir, kDosDate);
            Put32(dir, e.crc);
            Put32(dir, e.compressed);
            Put32(dir, e.size);
            Put16(dir, static_cast<std::uint16_t>(e.name.size()));
            Put16(dir, 0);
            Put16(dir, 0);
            Put16(dir, 0);
            Put16(dir, 0);
            Put32(dir, 0);
            Put32(dir, static_cast<std::uint32_t>(e.offset));
            dir += e.name;
        }
        if (entries_.size() >= 0xFFFF || start + dir.size() >= 0xFFFFFFFFull) Fail("the workbook is too large");
        const auto dirSize = static_cast<std::uint32_t>(dir.size());
        Put32(dir, 0x06054b50u);
        Put16(dir, 0);
        Put16(dir, 0);
        Put16(dir, static_cast<std::uint16_t>(entries_.size()));
        Put16(dir, static_cast<std::uint16_t>(entries_.size()));
        Put32(dir, dirSize);
        Put32(dir, static_cast<std::uint32_t>(start));
        Put16(dir, 0);
        Raw(dir.data(), dir.size());
        if (std::fflush(file_) != 0) Fail(out_.Result().Why());
        file_ = nullptr;
    }

private:
    static constexpr std::uint16_t kDosDate = (2026 - 1980) << 9 | 1 << 5 | 1;  // fixed: saves differ only by content
    static constexpr std::uint16_t kDosTime = 0;
    struct Entry {
        std::string name;
        std::uint64_t offset = 0;
        std::uint32_t crc = 0, size = 0, compressed = 0;
    };
    [[noreturn]] static void Fail(const std::string& why) { throw LayerError(why); }
    static void Put16(std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    }
    static void Put32(std::string& s, std::uint32_t v) {
        Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(s, static_cast<std::uint16_t>(v >> 16));
    }
    std::uint64_t Tell() {
        const long at = std::ftell(file_);
        if (at < 0) Fail("the file position is lost");
        return static_cast<std::uint64_t>(at);
    }
    void Raw(const void* data, std::size_t size) {
        if (size > 0 && std::fwrite(data, 1, size, file_) != size) Fail("the disk refused the data");
    }
    void LocalHeader(const Entry& e) {
        std::string h;
        Put32(h, 0x04034b50u);
        Put16(h, 20);
        Put16(h, 0);
        Put16(h, 8);
        Put16(h, kDosTime);
        Put16(h, kDosDate);
        Put32(h, 0);  // checksum and sizes: filled in at the end of the entry
        Put32(h, 0);
        Put32(h, 0);
        Put16(h, static_cast<std::uint16_t>(e.name.size()));
        Put16(h, 0);
        h += e.name;
        Raw(h.data(), h.size());
    }
    void Deflate(const char* data, std::size_t size, bool end) {
        const bool done = deflater_.Feed(data, size, end, [this](const char* out, std::size_t produced) {
            if (held_)
                heldData_.append(out, produced);
            else
                Raw(out, produced);
            compressed_ += produced;
        });
        if (!done) Fail("the compressor failed");
    }

    UserFile out_;
    std::FILE* file_ = nullptr;
    platform::RawDeflater deflater_;
    bool streaming_ = false;
    bool held_ = false;
    std::string heldName_, heldData_;
    std::vector<Entry> entries_;
    std::uint32_t crc_ = 0;
    std::uint64_t in_ = 0, compressed_ = 0;
};

// Whether the text starts with an escape code of the workbook's texts:
// "_x", four hexadecimal digits, "_".
bool IsEscapeCode(std::string_view text) {
    if (text.size() < 7 || text[0] != '_' || text[1] != 'x' || text[6] != '_') return false;
    return std::all_of(text.begin() + 2, text.begin() + 6, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The XML of one package part, handed to the zip in large pieces.
class PartWriter {
public:
    // held: the part's opening comes at Close (see ZipWriter::BeginHeld).
    PartWriter(ZipWriter& zip, const std::string& name, bool held = false)
        : zip_(zip), buffer_(kChunk), held_(held) {
        if (held)
            zip_.BeginHeld(name);
        else
            zip_.Begin(name);
        end_ = buffer_.data();
        limit_ = end_ + buffer_.size();
    }
    PartWriter& operator<<(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(limit_ - end_)) {
            Flush();
            if (text.size() > buffer_.size()) {
                zip_.Write(text.data(), text.size());
                return *this;
            }
        }
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
        return *this;
    }
    PartWriter& operator<<(char c) {
        if (end_ == limit_) Flush();
        *end_++ = c;
        return *this;
    }
    PartWriter& operator<<(long long n) {
        Room(24);
        end_ = std::to_chars(end_, end_ + 24, n).ptr;
        return *this;
    }
    PartWriter& operator<<(int n) { return *this << static_cast<long long>(n); }
    // A number in the shortest form that reads back as the same double.
    void Number(double v) {
        Room(32);
        end_ = std::to_chars(end_, end_ + 32, v).ptr;
    }
    // Text as element content or an attribute value: the five markup
    // characters escaped, control characters XML cannot hold as _xHHHH_,
    // and the underscore of a typed _xHHHH_ as _x005F_, so that a reader
    // shows that text as it was typed instead of the character it names.
    void Escaped(std::string_view text) {
        std::size_t plain = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const char* replacement = nullptr;
            char control[8];
            switch (c) {
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            case '"': replacement = "&quot;"; break;
            case '_':
                if (IsEscapeCode(text.substr(i))) replacement = "_x005F_";
                break;
            default:
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    std::snprintf(control, sizeof control, "_x%04X_", c);
                    replacement = control;
                }
            }
            if (!replacement) continue;
            *this << text.substr(plain, i - plain) << std::string_view(replacement);
            plain = i + 1;
        }
        *this << text.substr(plain);
    }
    void Close(std::string_view opening = {}) {
        Flush();
        if (held_)
            zip_.EndHeld(opening);
        else
            zip_.End();
    }

private:
    static constexpr std::size_t kChunk = 1 << 18;
    void Room(std::size_t n) {
        if (static_cast<std::size_t>(limit_ - end_) < n) Flush();
    }
    void Flush() {
        zip_.Write(buffer_.data(), static_cast<std::size_t>(end_ - buffer_.data()));
        end_ = buffer_.data();
    }
    ZipWriter& zip_;
    std::vector<char> buffer_;
    bool held_ = false;
    char* end_ = nullptr;
    char* limit_ = nullptr;
};

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Column letters of a 0-based column.
std::string_view ColumnName(int column, char (&buffer)[4]) {
    char* end = buffer + sizeof buffer;
    char* p = end;
    ++column;
    while (column > 0 && p > buffer) {
        --column;
        *--p = static_cast<char>('A' + column % 26);
        column /= 26;
    }
    return {p, static_cast<std::size_t>(end - p)};
}

std::string Cell1(int row, int column) {
    char letters[4];
    return std::string(ColumnName(column, letters)) + std::to_string(row + 1);
}

// The range a worksheet's cells span, taken row by row, as the sheet's
// dimension element states it: readers size the sheet by it before they
// read a row, so it spans the cells the markup holds, not those left empty.
class UsedRange {
public:
    void Take(int row, int firstColumn, int lastColumn) {
        if (firstRow_ < 0) firstRow_ = row;
        lastRow_ = row;
        firstColumn_ = std::min(firstColumn_, firstColumn);
        lastColumn_ = std::max(lastColumn_, lastColumn);
    }
    // A sheet without cells states A1.
    std::string Element() const {
        std::string ref = "A1";
        if (firstRow_ >= 0) {
            ref = Cell1(firstRow_, firstColumn_);
            if (firstRow_ != lastRow_ || firstColumn_ != lastColumn_) ref += ":" + Cell1(lastRow_, lastColumn_);
        }
        return "<dimension ref=\"" + ref + "\"/>";
    }

private:
    int firstRow_ = -1, lastRow_ = 0, firstColumn_ = kMaxColumns, lastColumn_ = 0;
};

// A number format code as the built-in number Excel knows it by, or 0.
int BuiltInNumberFormat(const std::string& code) {
    static const std::pair<const char*, int> kBuiltIn[] = {
        {"General", 0}, {"0", 1}, {"0.00", 2}, {"#,##0", 3}, {"#,##0.00", 4}, {"0%", 9}, {"0.00%", 10},
        {"0.00E+00", 11}, {"@", 49}};
    for (const auto& [text, id] : kBuiltIn)
        if (code == text) return id;
    return -1;
}

// A width in characters as the file stores it (the default font's digit of
// 7 pixels and the cell's 5 pixels of padding).
double StoredColumnWidth(double width) {
    if (width <= 0) return 0;
    const int pixels = width < 1 ? static_cast<int>(width * 12 + 0.5) : static_cast<int>(width * 7 + 0.5) + 5;
    return static_cast<int>(pixels / 7.0 * 256.0) / 256.0;
}

std::string ShortNumber(double v) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

std::string StylesXml(const std::vector<CellFormat>& formats) {
    std::vector<std::string> codes;   // custom number formats, ids from 164
    // Fonts name no theme colour or theme font: the package has no theme part.
    std::vector<std::string> fonts = {"<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"};
    std::vector<std::uint32_t> fills;  // solid colours, fill ids from 2
    std::string xfs;
    for (const CellFormat& f : formats) {
        int numFmt = 0;
        if (!f.numberFormat.empty()) {
            numFmt = BuiltInNumberFormat(f.numberFormat);
            if (numFmt < 0) {
                auto it = std::find(codes.begin(), codes.end(), f.numberFormat);
                if (it == codes.end()) it = codes.insert(codes.end(), f.numberFormat);
                numFmt = 164 + static_cast<int>(it - codes.begin());
            }
        }
        std::string font = "<font>";
        if (f.bold) font += "<b/>";
        if (f.italic) font += "<i/>";
        font += "<sz val=\"" + ShortNumber(f.fontSize > 0 ? f.fontSize : 11.0) +
                "\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
        auto fontAt = std::find(fonts.begin(), fonts.end(), font);
        if (fontAt == fonts.end()) fontAt = fonts.insert(fonts.end(), font);
        int fill = 0;
        if (f.fill != 0) {
            auto at = std::find(fills.begin(), fills.end(), f.fill);
            if (at == fills.end()) at = fills.insert(fills.end(), f.fill);
            fill = 2 + static_cast<int>(at - fills.begin());
        }
        const int fontId = static_cast<int>(fontAt - fonts.begin());
        const int border = f.border ? 1 : 0;
        xfs += "<xf numFmtId=\"" + std::to_string(numFmt) + "\" fontId=\"" + std::to_string(fontId) + "\" fillId=\"" +
               std::to_string(fill) + "\" borderId=\"" + std::to_string(border) + "\" xfId=\"0\"";
        if (numFmt) xfs += " applyNumberFormat=\"1\"";
        if (fontId) xfs += " applyFont=\"1\"";
        if (fill) xfs += " applyFill=\"1\"";
        if (border) xfs += " applyBorder=\"1\"";
        static const char* kHorizontal[] = {"", "left", "center", "right"};
        const bool aligned = f.align > 0 && f.align < 4;
        if (aligned || f.wrap) {
            xfs += " applyAlignment=\"1\"><alignment";
            if (aligned) xfs += std::string(" horizontal=\"") + kHorizontal[f.align] + "\"";
            if (f.wrap) xfs += " wrapText=\"1\"";
            xfs += "/></xf>";
        } else {
            xfs += "/>";
        }
    }
    std::string out = kXmlHead;
    out += std::string("<styleSheet xmlns=\"") + kMainNs + "\">";
    if (!codes.empty()) {
        out += "<numFmts count=\"" + std::to_string(codes.size()) + "\">";
        for (std::size_t i = 0; i < codes.size(); ++i) {
            out += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"";
            const std::string utf8 = Windows1252ToUtf8(codes[i]);
            for (char c : utf8) {
                if (c == '"') out += "&quot;";
                else if (c == '&') out += "&amp;";
                else if (c == '<') out += "&lt;";
                else if (c == '>') out += "&gt;";
                else out += c;
            }
            out += "\"/>";
        }
        out += "</numFmts>";
    }
    out += "<fonts count=\"" + std::to_string(fonts.size()) + "\">";
    for (const std::string& f : fonts) out += f;
    out += "</fonts><fills count=\"" + std::to_string(2 + fills.size()) +
           "\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
    for (std::uint32_t rgb : fills) {
        char color[16];
        std::snprintf(color, sizeof color, "FF%06X", rgb & 0xFFFFFFu);
        out += std::string("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"") + color +
               "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    }
    out += "</fills><borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border><border>";
    for (const char* side : {"left", "right", "top", "bottom"})
        out += std::string("<") + side + " style=\"thin\"><color auto=\"1\"/></" + side + ">";
    out += "<diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    out += "<cellXfs count=\"" + std::to_string(formats.size()) + "\">" + xfs + "</cellXfs>";
    out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
    return out;
}

// The workbook's texts, each stored once and referred to by its number.
class SharedStrings {
public:
    long long Index(std::string_view utf8) {
        ++uses_;
        const auto it = index_.find(utf8);
        if (it != index_.end()) return it->second;
        const auto n = static_cast<long long>(texts_.size());
        texts_.emplace_back(utf8);
        index_.emplace(texts_.back(), n);
        return n;
    }
    // Counts uses of texts numbered before.
    void AddUses(long long n) { uses_ += n; }
    void Write(ZipWriter& zip) const {
        PartWriter x(zip, "xl/sharedStrings.xml");
        x << kXmlHead << "<sst xmlns=\"" << kMainNs << "\" count=\"" << uses_ << "\" uniqueCount=\""
          << static_cast<long long>(texts_.size()) << "\">";
        for (const std::string& text : texts_) {
            const bool edges = text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                               text.back() == '\t' || text.front() == '\n' || text.back() == '\n';
            x << (edges ? "<si><t xml:space=\"preserve\">" : "<si><t>");
            x.Escaped(text);
            x << "</t></si>";
        }
        x << "</sst>";
        x.Close();
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::deque<std::string> texts_;  // stable: the index keys view them
    std::unordered_map<std::string_view, long long, Hash, std::equal_to<>> index_;
    long long uses_ = 0;
};

// Markup gathered in memory, written with the same operators as PartWriter:
// the pieces of a large sheet are rendered side by side.
class MarkupText {
public:
    std::string text;
    MarkupText& operator<<(std::string_view t) {
        text.append(t);
        return *this;
    }
    MarkupText& operator<<(char c) {
        text.push_back(c);
        return *this;
    }
    MarkupText& operator<<(long long n) {
        char digits[24];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
        return *this;
    }
    MarkupText& operator<<(int n) { return *this << static_cast<long long>(n); }
    void Number(double v) {
        char digits[32];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    }
};

// A row of a saved worksheet, as a piece renders it: its number there, its
// height, its cells and the store their texts are in.
struct RowView {
    int row;
    double height;
    const StoredCell* cells;
    std::uint32_t count;
    const char* texts;
    bool shown;  // a cell of the row is rendered
};

// Where a saved worksheet's row comes from: a row of its sheet in memory, or
// a row the sheet streamed.
struct RowSource {
    int row;                 // in the saved worksheet
    std::uint32_t streamed;  // the streamed row's index
    const Row* memory;       // null for a streamed row
};

// A worksheet of the package: a sheet of the workbook, or a further sheet of
// a long list it streamed, with its rows in order.
struct SavedSheet {
    const Sheet* sheet = nullptr;
    const char* texts = nullptr;        // the store of the sheet's cells in memory
    const RowStream* stream = nullptr;  // null when the sheet streamed nothing
    int further = 0;                    // 0 the sheet itself, k its (k + 1)-th sheet
    std::vector<RowSource> rows;
};

// A run of a sheet's rows, written in two passes side by side with the
// other runs: the texts first (each distinct text of the run once, in the
// order met), then, once the shared table has numbered them in the order the
// whole workbook meets them, the markup, checksummed and deflated on its own.
// Each on cache lines of its own: neighbouring pieces are filled side by side.
struct alignas(64) SheetPiece {
    std::size_t first = 0, last = 0;     // the rows' sources, none for the sheet's head and tail
    const std::string* fixed = nullptr;  // the head or tail markup instead of rows
    std::vector<RowStream::LoadedChunk> chunks;  // the streamed rows' chunks, read back
    std::vector<RowView> views;
    std::vector<std::string_view> distinct;  // the run's texts, UTF-8, in the order met
    std::vector<std::uint32_t> refs;         // each text cell's entry of distinct
    std::deque<std::string> converted;       // the texts that needed converting
    std::vector<long long> numbers;          // the shared table's number of each entry of distinct
    std::string deflated;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;

    // Everything but the written figures given back once the piece is in the file.
    void Release() {
        chunks = {};
        views = {};
        distinct = {};
        refs = {};
        converted = {};
        numbers = {};
    }
};

// What a thread keeps from piece to piece: a compressor's tables and the
// buffers are large, and fresh ones cost their pages every time. Each on
// cache lines of its own, as the threads write to theirs all the time.
struct alignas(64) PieceWorker {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string_view, std::uint32_t, Hash, std::equal_to<>> local;
    std::string utf8;
    platform::TextBuffer markup;  // kept from piece to piece
    platform::RawDeflater deflater;
    NumberTexts numbers;  // kept from piece to piece: the lists repeat their numbers
    // The last text of each of the first columns in the piece gathered, as
    // stored, and its entry of the piece's texts.
    struct Above {
        std::string_view text;
        std::uint32_t ref = 0;
    };
    std::array<Above, 64> above;

    PieceWorker() = default;
    PieceWorker(const PieceWorker&) = delete;
    PieceWorker& operator=(const PieceWorker&) = delete;
};

bool Written(const StoredCell& cell) { return cell.Kind() == Cell::Text && cell.TextLength() > 0; }

// Buffers handed back once used and taken again for the next pieces (their
// deflated bytes, the streamed rows they read back): fresh memory for every
// piece costs its pages each time.
template <class Buffer>
class Spares {
public:
    Buffer Take() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (free_.empty()) return {};
        Buffer buffer = std::move(free_.back());
        free_.pop_back();
        return buffer;
    }
    void Give(Buffer&& buffer) {
        const std::lock_guard<std::mutex> hold(lock_);
        free_.push_back(std::move(buffer));
    }

private:
    std::mutex lock_;
    std::vector<Buffer> free_;
};
using PieceBuffers = Spares<std::string>;
using ChunkBuffers = Spares<RowStream::LoadedChunk>;

// The piece's rows as views, the chunks of its streamed rows read back
// (into buffers taken from spare).
void ReadPiece(const SavedSheet& saved, SheetPiece& piece, ChunkBuffers& spare) {
    piece.views.clear();
    piece.views.reserve(piece.last - piece.first);
    std::size_t chunkEnd = 0;
    for (std::size_t i = piece.first; i < piece.last; ++i) {
        const RowSource& source = saved.rows[i];
        if (source.memory) {
            const Row& r = *source.memory;
            piece.views.push_back({source.row, r.height, r.cells.begin(), static_cast<std::uint32_t>(r.cells.size()),
                                   saved.texts, std::any_of(r.cells.begin(), r.cells.end(), Rendered)});
            continue;
        }
        const std::size_t index = source.streamed;
        if (piece.chunks.empty() || index >= chunkEnd || index < piece.chunks.back().firstIndex) {
            // The run of streamed rows from here on, read as far as its chunk holds it.
            std::size_t end = i + 1;
            while (end < piece.last && !saved.rows[end].memory && saved.rows[end].streamed == index + (end - i)) ++end;
            piece.chunks.push_back(spare.Take());
            chunkEnd = saved.stream->LoadRows(index, index + (end - i), piece.chunks.back());
        }
        const RowStream::LoadedChunk& chunk = piece.chunks.back();
        const RowStream::RowInfo& info = saved.stream->Info(index);
        piece.views.push_back({source.row, -1.0, chunk.cells.data() + chunk.starts[index - chunk.firstIndex], info.cells,
                               chunk.texts.data(), info.first != RowStream::kNone});
    }
}

void CollectTexts(SheetPiece& piece, PieceWorker& worker) {
    worker.local.clear();
    worker.above.fill({});
    for (const RowView& row : piece.views)
        for (const StoredCell* cell = row.cells; cell != row.cells + row.count; ++cell) {
            if (!Written(*cell)) continue;
            const std::string_view stored(row.texts + cell->TextOffset(), cell->TextLength());
            // A list repeats a column's text down its rows: the same text
            // as the column's last is that text's entry again.
            PieceWorker::Above* above =
                cell->Column() < static_cast<int>(worker.above.size()) ? &worker.above[cell->Column()] : nullptr;
            if (above && above->text.size() == stored.size() && above->text.data() &&
                std::memcmp(above->text.data(), stored.data(), stored.size()) == 0) {
                piece.refs.push_back(above->ref);
                continue;
            }
            std::string_view text = Utf8Of(stored, worker.utf8);
            if (text.data() == worker.utf8.data()) {
                piece.converted.push_back(worker.utf8);
                text = piece.converted.back();
            }
            const auto [at, added] = worker.local.try_emplace(text, static_cast<std::uint32_t>(piece.distinct.size()));
            if (added) piece.distinct.push_back(text);
            piece.refs.push_back(at->second);
            if (above) *above = {stored, at->second};
        }
}

template <std::size_t N>
char* Put(char* p, const char (&literal)[N]) {
    std::memcpy(p, literal, N - 1);
    return p + N - 1;
}

char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* PutInteger(char* p, long long n) { return std::to_chars(p, p + 24, n).ptr; }

char* PutNumber(char* p, double v) { return std::to_chars(p, p + 32, v).ptr; }

// The most a cell's markup takes: reference, format, kind, value and ends.
constexpr std::size_t kCellMarkupRoom = 128;

// A row's room is made once and its markup written without further checks.
void RenderRows(const SheetPiece& piece, platform::TextBuffer& x, NumberTexts& numbers) {
    x.Clear();
    if (piece.fixed) x.Put(*piece.fixed);
    std::size_t nextText = 0;
    char letters[4];
    for (const RowView& r : piece.views) {
        const int row = r.row;
        const bool height = r.height >= 0.0;
        // Only cells with a value or a format of their own are written.
        if (!r.shown && !height) continue;
        // The row's number, written once for the row and its cells' references.
        char digits[24];
        const std::string_view rowNumber(digits, static_cast<std::size_t>(PutInteger(digits, row + 1) - digits));
        char* p = x.Room(kCellMarkupRoom * (r.count + 1));
        p = Put(Put(p, "<row r=\""), rowNumber);
        *p++ = '"';
        if (height) {
            if (r.height == 0.0) {
                p = Put(p, " ht=\"15\" hidden=\"1\"");
            } else {
                p = Put(PutNumber(Put(p, " ht=\""), r.height), "\" customHeight=\"1\"");
            }
        }
        *p++ = '>';
        // A cell right after the one written before it leaves out its
        // reference: readers place it in the next column.
        int next = 0;
        auto open = [&](const StoredCell& cell) {
            p = Put(p, "<c");
            if (cell.Column() != next) {
                p = Put(Put(Put(p, " r=\""), ColumnName(cell.Column(), letters)), rowNumber);
                *p++ = '"';
            }
            next = cell.Column() + 1;
            if (const int format = cell.Format()) {
                p = PutInteger(Put(p, " s=\""), format);
                *p++ = '"';
            }
        };
        for (const StoredCell& cell : std::span<const StoredCell>(r.cells, r.count)) {
            if (cell.Kind() == Cell::Number && std::isfinite(cell.Number())) {
                open(cell);
                p = Put(numbers.Put(Put(p, "><v>"), cell.Number()), "</v></c>");
            } else if (Written(cell)) {
                open(cell);
                p = Put(PutInteger(Put(p, " t=\"s\"><v>"), piece.numbers[piece.refs[nextText++]]), "</v></c>");
            } else if (cell.Format() != 0) {
                open(cell);
                p = Put(p, "/>");
            }
        }
        x.CommitTo(Put(p, "</row>"));
    }
}

// Renders the piece and deflates it into piece.deflated. Every piece but the
// entry's last ends on a byte boundary, unfinished, so the pieces joined are
// one deflate stream.
void SealPiece(SheetPiece& piece, bool last, PieceWorker& worker, PieceBuffers& buffers) {
    RenderRows(piece, worker.markup, worker.numbers);
    const std::string_view data = worker.markup.View();
    piece.size = data.size();
    piece.crc = platform::Crc32(0, data);
    std::string_view deflated;
    if (!worker.deflater.Piece(data, last, deflated)) throw LayerError("the compressor failed");
    piece.deflated = buffers.Take();
    piece.deflated.assign(deflated);
}

// Cells a piece of a sheet holds at most: small enough that a long list
// spreads over every thread, large enough that deflate finds its repeats.
constexpr std::size_t kCellsPerPiece = 16384;

// Pieces begun and not yet in the file, at most: a long list read back from
// its file is held a window of pieces at a time.
constexpr std::size_t kPiecesPerWindow = 64;

// A worksheet ready to go into the package: its entry's name, its head and
// tail markup, and its pieces (the head, the runs of rows, the tail).
struct SheetPlan {
    std::string part;
    SavedSheet* saved = nullptr;
    std::string head, tail;
    std::vector<SheetPiece> pieces;
    bool written = false;  // every piece in the file
};

// The worksheet's head and tail and the runs of its rows (saved.rows
// collected): cut every kCellsPerPiece cells, whatever the threads.
std::unique_ptr<SheetPlan> PlanSheet(std::string part, SavedSheet& saved, bool active) {
    auto plan = std::make_unique<SheetPlan>();
    plan->part = std::move(part);
    plan->saved = &saved;
    const Sheet& sheet = *saved.sheet;
    MarkupText x;
    x << kXmlHead << "<worksheet xmlns=\"" << kMainNs << "\" xmlns:r=\"" << kRelNs << "\">";
    // The used range, the manual breaks and the pieces of the rows.
    UsedRange used;
    std::vector<int> breaks;
    std::vector<std::size_t> starts;
    std::size_t cells = kCellsPerPiece;
    for (std::size_t i = 0; i < saved.rows.size(); ++i) {
        const RowSource& source = saved.rows[i];
        const int row = source.row;
        if (cells >= kCellsPerPiece) {
            starts.push_back(i);
            cells = 0;
        }
        // The used range spans the cells the markup holds, not those left empty.
        int first = -1, last = -1;
        if (const Row* r = source.memory) {
            if (r->pageBreak && row > 0) breaks.push_back(row);
            cells += r->cells.size() + 1;
            const StoredCell* found = std::find_if(r->cells.begin(), r->cells.end(), Rendered);
            if (found == r->cells.end()) continue;
            const StoredCell* end = r->cells.end() - 1;
            while (!Rendered(*end)) --end;
            first = found->Column();
            last = end->Column();
        } else {
            const RowStream::RowInfo& info = saved.stream->Info(source.streamed);
            cells += info.cells + std::size_t{1};
            if (info.first == RowStream::kNone) continue;
            first = info.first;
            last = info.last;
        }
        used.Take(row, first, last);
    }
    x << used.Element() << "<sheetViews><sheetView workbookViewId=\"0\"";
    if (active) {
        const std::string at = Cell1(sheet.activeRow, sheet.activeColumn);
        x << " tabSelected=\"1\"><selection activeCell=\"" << at << "\" sqref=\"" << at << "\"/></sheetView>";
    } else {
        x << "/>";
    }
    x << "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!sheet.columnWidths.empty()) {
        x << "<cols>";
        for (const auto& [column, width] : sheet.columnWidths) {
            x << "<col min=\"" << column + 1 << "\" max=\"" << column + 1 << "\" width=\"";
            x.Number(StoredColumnWidth(width));
            x << "\" customWidth=\"1\"/>";
        }
        x << "</cols>";
    }
    x << "<sheetData>";

    plan->head = std::move(x.text);
    MarkupText tail;
    tail << "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/>";
    if (!breaks.empty()) {
        tail << "<rowBreaks count=\"" << static_cast<int>(breaks.size()) << "\" manualBreakCount=\""
             << static_cast<int>(breaks.size()) << "\">";
        for (int b : breaks) tail << "<brk id=\"" << b << "\" max=\"16383\" man=\"1\"/>";
        tail << "</rowBreaks>";
    }
    tail << "</worksheet>";

    plan->tail = std::move(tail.text);
    std::vector<SheetPiece>& pieces = plan->pieces;
    pieces.resize(starts.size() + 2);
    pieces.front().fixed = &plan->head;
    pieces.back().fixed = &plan->tail;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        pieces[i + 1].first = starts[i];
        pieces[i + 1].last = i + 1 < starts.size() ? starts[i + 1] : saved.rows.size();
    }
    return plan;
}

void CollectRows(SavedSheet& part);

// Writes the worksheets into the package in order. The pieces of every
// sheet, one sheet after another, flow through the save's threads, none of
// which waits on another while there is work: a thread either seals a piece
// whose texts are numbered (renders and deflates it) or takes the next piece
// and reads its rows and gathers its texts. The thread that gathers the next
// piece to number numbers the gathered pieces from there on in the shared
// table (in the order the whole workbook meets their texts), and the thread
// that seals the next piece to write writes the sealed pieces from there on,
// each entry begun at its first piece and ended at its last. No piece is
// taken while kPiecesPerWindow before it wait to be written, so only a
// window's rows read back and its deflated pieces are held at once; a
// sheet's row sources go once it is written. The threads start once a save,
// when its second run of rows is taken: a small workbook is written on the
// caller's thread alone.
void WriteSheets(ZipWriter& zip, std::vector<SavedSheet>& saved, int activePart, SharedStrings& strings,
                 std::vector<PieceWorker>& workers) {
    enum class Stage { Gathering, Gathered, Numbered, Sealed };
    struct Slot {
        SheetPlan* plan;
        std::size_t piece;
        Stage stage = Stage::Gathering;
    };
    std::mutex lock;
    std::condition_variable changed;
    // Under lock: the planned sheets not yet wholly written, in order; the
    // pieces taken and not yet written, in order (the deque only grows at its
    // back and shrinks at its front: a slot stays put); the numbered pieces
    // to seal; the counts (taken, numbered and written: pieces from the first).
    std::deque<std::unique_ptr<SheetPlan>> plans;
    std::deque<Slot> pending;
    std::deque<Slot*> toSeal;
    std::size_t nextSheet = 0, nextPiece = 0;  // the next piece of plans.back() to take
    std::size_t taken = 0, numbered = 0, written = 0, runs = 0;
    bool allTaken = false, writing = false, stopped = false;
    std::exception_ptr failure;
    PieceBuffers buffers;
    ChunkBuffers chunkBuffers;
    std::vector<std::thread> helpers;  // the caller's thread alone starts and joins them

    // The next piece, its sheet planned when it is the sheet's first; null
    // when every piece is taken.
    auto take = [&]() -> Slot* {
        if (plans.empty() || nextPiece == plans.back()->pieces.size()) {
            if (nextSheet == saved.size()) {
                allTaken = true;
                return nullptr;
            }
            SavedSheet& part = saved[nextSheet];
            CollectRows(part);
            plans.push_back(PlanSheet("xl/worksheets/sheet" + std::to_string(nextSheet + 1) + ".xml", part,
                                      static_cast<int>(nextSheet + 1) == activePart));
            ++nextSheet;
            nextPiece = 0;
        }
        SheetPlan* plan = plans.back().get();
        if (!plan->pieces[nextPiece].fixed) ++runs;
        pending.push_back({plan, nextPiece++});
        ++taken;
        return &pending.back();
    };
    // The gathered pieces from the first not numbered on, numbered in order.
    auto number = [&] {
        while (numbered < taken && pending[numbered - written].stage == Stage::Gathered) {
            Slot& slot = pending[numbered - written];
            SheetPiece& p = slot.plan->pieces[slot.piece];
            p.numbers.resize(p.distinct.size());
            for (std::size_t k = 0; k < p.distinct.size(); ++k) p.numbers[k] = strings.Index(p.distinct[k]);
            strings.AddUses(static_cast<long long>(p.refs.size() - p.distinct.size()));
            slot.stage = Stage::Numbered;
            toSeal.push_back(&slot);
            ++numbered;
        }
    };
    // Writes the sealed pieces from the first not written on, unless another
    // thread is at it (that one then finds this thread's piece too).
    auto write = [&](std::unique_lock<std::mutex>& hold) {
        if (writing) return;
        writing = true;
        while (!stopped && !pending.empty() && pending.front().stage == Stage::Sealed) {
            const Slot slot = pending.front();
            hold.unlock();
            SheetPlan& plan = *slot.plan;
            SheetPiece& piece = plan.pieces[slot.piece];
            const bool last = slot.piece + 1 == plan.pieces.size();
            if (slot.piece == 0) zip.Begin(plan.part, false);
            zip.WriteDeflated(piece.deflated, piece.crc, piece.size);
            buffers.Give(std::move(piece.deflated));
            piece.Release();
            if (last) {
                zip.End();
                plan.saved->rows = {};
            }
            hold.lock();
            if (last) plan.written = true;
            pending.pop_front();
            ++written;
            // The sheets wholly written go (they lead the planned ones).
            while (!plans.empty() && plans.front()->written) plans.pop_front();
            changed.notify_all();
        }
        writing = false;
    };
    std::function<void(std::size_t)> work = [&](std::size_t t) {
        PieceWorker& worker = workers[t];
        std::unique_lock<std::mutex> hold(lock);
        try {
            while (!stopped) {
                if (!toSeal.empty()) {
                    Slot& slot = *toSeal.front();
                    toSeal.pop_front();
                    hold.unlock();
                    SheetPiece& piece = slot.plan->pieces[slot.piece];
                    SealPiece(piece, slot.piece + 1 == slot.plan->pieces.size(), worker, buffers);
                    // The rows read back are rendered: their buffers serve the next pieces.
                    for (RowStream::LoadedChunk& chunk : piece.chunks) chunkBuffers.Give(std::move(chunk));
                    piece.chunks.clear();
                    piece.views.clear();
                    hold.lock();
                    slot.stage = Stage::Sealed;
                    write(hold);
                    continue;
                }
                Slot* slot = !allTaken && taken < written + kPiecesPerWindow ? take() : nullptr;
                if (slot) {
                    if (t == 0 && runs >= 2 && helpers.empty()) {
                        try {
                            for (std::size_t h = 1; h < workers.size(); ++h) helpers.emplace_back([&work, h] { work(h); });
                        } catch (const std::system_error&) {
                            // The threads the system would not start: the others do their share.
                        }
                    }
                    hold.unlock();
                    SheetPiece& piece = slot->plan->pieces[slot->piece];
                    ReadPiece(*slot->plan->saved, piece, chunkBuffers);
                    CollectTexts(piece, worker);
                    hold.lock();
                    slot->stage = Stage::Gathered;
                    const std::size_t before = toSeal.size();
                    number();
                    if (toSeal.size() > before + 1) changed.notify_all();
                    continue;
                }
                // Every piece taken and none left to seal: the other threads finish theirs.
                if (allTaken && numbered == taken) break;
                changed.wait(hold);
            }
        } catch (...) {
            if (!hold.owns_lock()) hold.lock();
            if (!failure) failure = std::current_exception();
            stopped = true;
            writing = false;
        }
        changed.notify_all();
    };
    work(0);
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

namespace {

// A sheet name as the package stores it (UTF-8): 1 to 31 characters, none of
// []:*?/\\, no quote at either end, no two alike regardless of case. An empty
// name becomes Sheet<n>. Empty with *why when the name is refused.
std::string SheetNameInPackage(const std::string& name, const std::vector<std::string>& taken, std::string* why) {
    std::string utf8 = name.empty() ? "Sheet" + std::to_string(taken.size() + 1) : Windows1252ToUtf8(name);
    const bool bad = name.size() > 31 || name.find_first_of("[]:*?/\\") != std::string::npos ||
                     (!name.empty() && (name.front() == '\'' || name.back() == '\'')) ||
                     std::any_of(taken.begin(), taken.end(), [&](const std::string& s) {
                         return QString::fromStdString(s).compare(QString::fromStdString(utf8), Qt::CaseInsensitive) == 0;
                     });
    if (!bad) return utf8;
    if (why) *why = "the worksheet name \"" + name + "\" is refused";
    return {};
}

// The parts around the worksheets: content types, relationships, document
// properties and the workbook with its sheet names (UTF-8), visibility states
// and active sheet (1-based); the worksheets are xl/worksheets/sheet<n>.xml.
void WritePackageParts(ZipWriter& zip, const std::vector<std::string>& names, const std::vector<Visibility>& states,
                       int active) {
    const std::size_t n = names.size();
    std::string types = std::string(kXmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/docProps/app.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (std::size_t i = 1; i <= n; ++i)
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    types += "</Types>";
    zip.Add("[Content_Types].xml", types);
    zip.Add("_rels/.rels", std::string(kXmlHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "extended-properties\" Target=\"docProps/app.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
        "core-properties\" Target=\"docProps/core.xml\"/>"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.Add("docProps/app.xml", std::string(kXmlHead) +
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<Application>Quorvel</Application></Properties>");
    zip.Add("docProps/core.xml", std::string(kXmlHead) +
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>Quorvel</dc:creator>"
        "</cp:coreProperties>");
    std::string book = std::string(kXmlHead) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs +
                       "\"><bookViews><workbookView activeTab=\"" + std::to_string(active - 1) +
                       "\"/></bookViews><sheets>";
    std::string rels = std::string(kXmlHead) +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string id = std::to_string(i + 1);
        book += "<sheet name=\"";
        for (char c : names[i]) {
            if (c == '&') book += "&amp;";
            else if (c == '<') book += "&lt;";
            else if (c == '>') book += "&gt;";
            else if (c == '"') book += "&quot;";
            else book += c;
        }
        book += "\" sheetId=\"" + id + "\"";
        // A very hidden sheet cannot be shown again from the spreadsheet's own menus.
        if (states[i] == Visibility::Hidden) book += " state=\"hidden\"";
        if (states[i] == Visibility::VeryHidden) book += " state=\"veryHidden\"";
        book += " r:id=\"rId" + id + "\"/>";
        rels += "<Relationship Id=\"rId" + id +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" + id + ".xml\"/>";
    }
    book += "</sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    rels += "<Relationship Id=\"rId" + std::to_string(n + 1) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/><Relationship Id=\"rId" + std::to_string(n + 2) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/></Relationships>";
    zip.Add("xl/workbook.xml", book);
    zip.Add("xl/_rels/workbook.xml.rels", rels);
}

}  // namespace

namespace {

// The rows of a saved worksheet in order. The sheet itself: its rows in
// memory with its streamed rows among them, up to its row limit when it has
// further sheets; a further sheet: copies of the header rows, then its share
// of the streamed rows, numbered on from the header.
void CollectRows(SavedSheet& part) {
    const Sheet& sheet = *part.sheet;
    const RowStream* stream = part.stream;
    std::vector<RowSource>& rows = part.rows;
    const bool limited = sheet.headerRows > 0;
    rows.reserve(sheet.rows.size() + (stream ? stream->Rows() : 0));
    if (part.further == 0) {
        const int streamFirst = stream ? stream->FirstRow() : INT_MAX;
        const int streamEnd = stream ? (limited ? std::min(stream->EndRow(), sheet.rowLimit) : stream->EndRow()) : INT_MAX;
        auto memory = sheet.rows.begin();
        for (; memory != sheet.rows.end() && memory->first < streamFirst; ++memory)
            rows.push_back({memory->first, 0, &memory->second});
        for (int row = streamFirst; row < streamEnd; ++row)
            rows.push_back({row, static_cast<std::uint32_t>(row - stream->FirstRow()), nullptr});
        for (; memory != sheet.rows.end(); ++memory) rows.push_back({memory->first, 0, &memory->second});
        return;
    }
    for (auto memory = sheet.rows.begin(); memory != sheet.rows.end() && memory->first < sheet.headerRows; ++memory)
        rows.push_back({memory->first, 0, &memory->second});
    const long long each = sheet.rowLimit - sheet.headerRows;
    const long long first = sheet.rowLimit + (part.further - 1) * each;
    const long long end = std::min<long long>(first + each, stream->EndRow());
    for (long long row = std::max<long long>(first, stream->FirstRow()); row < end; ++row)
        rows.push_back({sheet.headerRows + static_cast<int>(row - first), static_cast<std::uint32_t>(row - stream->FirstRow()),
                        nullptr});
}

}  // namespace

bool Workbook::SaveAs(const std::string& path, std::string* error, int threads) const {
    if (threads <= 0) threads = static_cast<int>(platform::MachineThreads());
    auto fail = [&](const std::string& why) {
        if (error) *error = "The workbook " + path + " could not be written: " + why;
        return false;
    };
    // The package's worksheets: each sheet, followed by the further sheets
    // of a list it streamed past its row limit.
    std::vector<SavedSheet> saved;
    std::vector<std::string> names;
    std::vector<Visibility> states;
    int activePart = 1;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& sheet = sheets_[i];
        const RowStream* stream = sheet.stream_ && sheet.stream_->Rows() > 0 ? sheet.stream_.get() : nullptr;
        int further = 0;
        if (stream && sheet.headerRows > 0 && stream->EndRow() > sheet.rowLimit) {
            const long long past = stream->EndRow() - static_cast<long long>(sheet.rowLimit);
            const long long each = sheet.rowLimit - sheet.headerRows;
            further = static_cast<int>((past + each - 1) / each);
        }
        const bool active = static_cast<int>(i + 1) == active_;
        if (active) activePart = static_cast<int>(saved.size() + 1);
        for (int k = 0; k <= further; ++k) {
            std::string why;
            const std::string name =
                SheetNameInPackage(k == 0 ? sheet.name : sheet.name + " (" + std::to_string(k + 1) + ")", names, &why);
            if (name.empty()) return fail(why);
            names.push_back(name);
            // The active sheet always shows.
            states.push_back(active && k == 0 ? Visibility::Visible : sheet.visibility);
            SavedSheet part;
            part.sheet = &sheet;
            part.texts = sheet.texts_.data();
            part.stream = stream;
            part.further = k;
            saved.push_back(std::move(part));
        }
    }
    try {
        ZipWriter zip(path);
        WritePackageParts(zip, names, states, activePart);
        zip.Add("xl/styles.xml", StylesXml(formats_));
        SharedStrings strings;
        std::vector<PieceWorker> workers(static_cast<std::size_t>(threads));
        WriteSheets(zip, saved, activePart, strings, workers);
        strings.Write(zip);
        zip.Finish();
        zip.Commit();
    } catch (const LayerError& e) {
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    return true;
}

int ParseCellAddress(const std::string& address, int& row, int& column) {
    std::string text;
    for (char c : address)
        if (c != ' ') text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    row = 0;
    column = 0;
    if (text.size() <= 1) return 1;
    std::size_t letters = 0;
    while (letters < text.size() && text[letters] >= 'A' && text[letters] <= 'Z') ++letters;
    if (letters == 0 || letters == text.size()) return 0;
    std::size_t digits = letters;
    long long n = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        n = std::min<long long>(n * 10 + (text[digits] - '0'), 1LL << 40);
        ++digits;
    }
    if (digits == letters) return 0;
    row = static_cast<int>(std::min<long long>(n, 1 << 30));
    if (n <= 0) return 0;
    row = static_cast<int>(std::min<long long>(n, 1 << 30)) - 1;
    long long col = 0;
    for (std::size_t i = 0; i + 1 < letters; ++i) col = std::min<long long>((col + (text[i] - 'A' + 1)) * 26, 1 << 30);
    column = static_cast<int>(std::min<long long>(col + (text[letters - 1] - 'A'), 1 << 30));
    return 1;
}

CellRange RangeOf(const std::string& first, const std::string& last) {
    auto parse = [](const std::string& address, int& row, int& column) {
        // A range corner needs a whole address: the short forms that
        // ParseCellAddress lets through are refused here.
        std::string trimmed;
        for (char c : address)
            if (c != ' ') trimmed.push_back(c);
        if (trimmed.size() < 2 || ParseCellAddress(trimmed, row, column) != 1 || row >= 1048576 || column >= 16384)
            throw LayerError("\"" + address + "\" is not a cell address.");
    };
    CellRange range;
    parse(first, range.firstRow, range.firstColumn);
    range.lastRow = range.firstRow;
    range.lastColumn = range.firstColumn;
    if (!last.empty()) parse(last, range.lastRow, range.lastColumn);
    if (range.lastRow < range.firstRow) std::swap(range.lastRow, range.firstRow);
    if (range.lastColumn < range.firstColumn) std::swap(range.lastColumn, range.firstColumn);
    return range;
}

}  // namespace xlsx

// ---- the streaming writer ----

// Each sheet's rows go to the package as they come: a row is held until a
// later row is written, so writes to a row before the held one are dropped.
struct XlsxWorkbook::Impl {
    struct Pending {
        int column;
        bool text;
        double number;
        std::string value;
    };
    std::string path;
    std::unique_ptr<xlsx::ZipWriter> zip;
    std::unique_ptr<xlsx::PartWriter> part;
    xlsx::SharedStrings strings;
    std::vector<std::string> names;
    int row = -1;  // the held row
    std::vector<Pending> cells;
    xlsx::UsedRange used;  // of the sheet being written
    bool closed = false;
    bool failed = false;  // the package could not be written: nothing more goes in

    void Put(int r, int column, bool text, double number, const std::string& value) {
        if (!part || r < 0 || column < 0 || column >= 16384 || r >= 1048576 || r < row) return;
        if (r != row) {
            FlushRow();
            row = r;
        }
        for (Pending& p : cells)
            if (p.column == column) {
                p = Pending{column, text, number, value};
                return;
            }
        cells.push_back(Pending{column, text, number, value});
    }
    void FlushRow() {
        if (row < 0 || cells.empty()) return;
        std::stable_sort(cells.begin(), cells.end(), [](const Pending& a, const Pending& b) { return a.column < b.column; });
        xlsx::PartWriter& x = *part;
        const long long number = row + 1;
        used.Take(row, cells.front().column, cells.back().column);
        x << "<row r=\"" << number << "\">";
        char letters[4];
        for (const Pending& p : cells) {
            x << "<c r=\"" << xlsx::ColumnName(p.column, letters) << number << "\"";
            if (p.text) {
                x << " t=\"s\"><v>" << strings.Index(p.value) << "</v></c>";
            } else {
                x << "><v>";
                x.Number(p.number);
                x << "</v></c>";
            }
        }
        x << "</row>";
        cells.clear();
    }
    void EndSheet() {
        if (!part) return;
        FlushRow();
        *part << "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                 "footer=\"0.3\"/></worksheet>";
        // The opening states the range the rows span, so it goes in last.
        xlsx::MarkupText opening;
        opening << xlsx::kXmlHead << "<worksheet xmlns=\"" << xlsx::kMainNs << "\" xmlns:r=\"" << xlsx::kRelNs << "\">"
                << used.Element() << "<sheetViews><sheetView workbookViewId=\"0\""
                << (names.size() == 1 ? " tabSelected=\"1\"" : "")
                << "/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
        part->Close(opening.text);
        part.reset();
        row = -1;
    }
    void BeginSheet(const std::string& utf8Name) {
        EndSheet();
        if (!zip) zip = std::make_unique<xlsx::ZipWriter>(path);
        names.push_back(utf8Name);
        used = xlsx::UsedRange();
        part = std::make_unique<xlsx::PartWriter>(*zip, "xl/worksheets/sheet" + std::to_string(names.size()) + ".xml",
                                                  true);
    }
    void Abandon() {
        failed = true;
        part.reset();
        zip.reset();  // an uncommitted archive leaves no file
    }
};

XlsxWorkbook::XlsxWorkbook(const std::string& path) : impl_(new Impl) {
    impl_->path = path;
}

XlsxWorkbook::~XlsxWorkbook() {
    Close();
    delete impl_;
}

bool XlsxWorkbook::AddSheet(const std::string& name) {
    if (impl_->closed || impl_->failed) return false;
    // Names come in UTF-8 here: checked as they are.
    const bool bad = name.empty() || QString::fromStdString(name).size() > 31 ||
                     name.find_first_of("[]:*?/\\") != std::string::npos || name.front() == '\'' ||
                     name.back() == '\'' ||
                     std::any_of(impl_->names.begin(), impl_->names.end(), [&](const std::string& s) {
                         return QString::fromStdString(s).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0;
                     });
    if (bad) {
        error_ = "The sheet name is not allowed: " + name;
        return false;
    }
    try {
        impl_->BeginSheet(name);
    } catch (const xlsx::LayerError& e) {
        error_ = std::string("The workbook could not be written: ") + e.what();
        impl_->Abandon();
        return false;
    }
    return true;
}

void XlsxWorkbook::WriteNumber(int row, int col, double value) {
    if (std::isfinite(value)) impl_->Put(row, col, false, value, std::string());
}

void XlsxWorkbook::WriteText(int row, int col, const std::string& utf8) {
    if (!utf8.empty()) impl_->Put(row, col, true, 0.0, utf8.substr(0, 32767));
}

bool XlsxWorkbook::Close() {
    if (impl_->closed) return !impl_->failed;
    impl_->closed = true;
    if (impl_->failed) return false;
    try {
        // A workbook without sheets still gets one, as spreadsheet programs need.
        if (impl_->names.empty()) impl_->BeginSheet("Sheet1");
        impl_->EndSheet();
        xlsx::ZipWriter& zip = *impl_->zip;
        impl_->strings.Write(zip);
        zip.Add("xl/styles.xml", xlsx::StylesXml({xlsx::CellFormat{}}));
        xlsx::WritePackageParts(zip, impl_->names,
                                std::vector<xlsx::Visibility>(impl_->names.size(), xlsx::Visibility::Visible), 1);
        zip.Finish();
        zip.Commit();
        impl_->zip.reset();
    } catch (const xlsx::LayerError& e) {
        error_ = std::string("The workbook could not be written: ") + e.what();
        impl_->Abandon();
        return false;
    } catch (const std::bad_alloc&) {
        error_ = "The workbook could not be written: out of memory";
        impl_->Abandon();
        return false;
    }
    return true;
}

// ---- the session ----

namespace {

// Workbooks closed are freed on a thread of their own: a workbook with long
// lists holds hundreds of megabytes in many pieces, and giving them back
// would hold up whoever closed it. The thread ends when nothing is left and
// is joined before the next one starts and at exit.
class WorkbookDisposal {
public:
    ~WorkbookDisposal() {
        std::unique_lock<std::mutex> hold(lock_);
        std::thread worker = std::move(worker_);
        hold.unlock();
        if (worker.joinable()) worker.join();
    }
    void Dispose(xlsx::Workbook&& workbook) {
        auto owned = std::make_unique<xlsx::Workbook>(std::move(workbook));
        std::unique_lock<std::mutex> hold(lock_);
        waiting_.push_back(std::move(owned));
        if (running_) return;
        std::thread ended = std::move(worker_);
        running_ = true;
        hold.unlock();
        if (ended.joinable()) ended.join();
        hold.lock();
        worker_ = std::thread([this] { Run(); });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> hold(lock_);
        while (!waiting_.empty()) {
            std::vector<std::unique_ptr<xlsx::Workbook>> freeing = std::move(waiting_);
            waiting_.clear();
            hold.unlock();
            freeing.clear();
            hold.lock();
        }
        running_ = false;
    }
    std::mutex lock_;
    std::vector<std::unique_ptr<xlsx::Workbook>> waiting_;
    bool running_ = false;
    std::thread worker_;
};

WorkbookDisposal& Disposal() {
    static WorkbookDisposal disposal;
    return disposal;
}

struct Session {
    xlsx::Workbook workbook;
    bool open = false;
    std::string savedPath;
};

std::optional<Session>& TheSession() {
    static std::optional<Session> session;
    return session;
}

xlsx::Sheet& ActiveSheet() { return ExcelWorkbook().SheetAt(ExcelWorkbook().ActiveSheet()); }

xlsx::CellRange TargetCell(const std::string& address) { return xlsx::RangeOf(address, std::string()); }

}  // namespace

xlsx::Workbook& ExcelWorkbook() {
    auto& session = TheSession();
    if (!session || !session->open) throw xlsx::LayerError("No workbook is open.");
    return session->workbook;
}

short ExcelConnect() {
    TheSession().emplace();
    return 1;
}

void ExcelQuit() { TheSession().reset(); }

bool ExcelConnected() { return TheSession().has_value(); }

short ExcelOpenWorkbook(const std::string& layoutPath) {
    auto& session = TheSession();
    if (!session) throw xlsx::LayerError("The spreadsheet layer is not connected.");
    std::string error;
    if (!session->workbook.LoadLayout(layoutPath, &error)) return 0;
    session->open = true;
    return 1;
}

void ExcelActivateWorksheet(short sheet) { ExcelWorkbook().SetActiveSheet(sheet); }

void ExcelHideWorksheet(short sheet) { ExcelWorkbook().SheetAt(sheet).visibility = xlsx::Visibility::VeryHidden; }

void ExcelSetCellValue(const std::string& cell, double value) {
    const xlsx::CellRange at = TargetCell(cell);
    ActiveSheet().SetNumber(at.firstRow, at.firstColumn, value);
}

void ExcelSetCellValue(const std::string& cell, int value) { ExcelSetCellValue(cell, static_cast<double>(value)); }

void ExcelSetCellValue(const std::string& cell, const std::string& text) {
    const xlsx::CellRange at = TargetCell(cell);
    ActiveSheet().SetText(at.firstRow, at.firstColumn, text);
}

void ExcelSetCellValue(const std::string& cell, const char* text) { ExcelSetCellValue(cell, std::string(text)); }

void ExcelClearRange(const std::string& first, const std::string& last) {
    const xlsx::CellRange range = xlsx::RangeOf(first, last);
    ActiveSheet().ForCells(range.firstRow, range.lastRow, range.firstColumn, range.lastColumn,
                           [](xlsx::StoredCell&) { return false; });
}

void ExcelSaveWorkbookAs(const std::string& path) {
    std::string error;
    if (!ExcelWorkbook().SaveAs(path, &error)) throw xlsx::LayerError(error);
    TheSession()->savedPath = path;
}

void ExcelActivateCell(const std::string& cell) {
    const xlsx::CellRange at = xlsx::RangeOf(cell, std::string());
    xlsx::Sheet& sheet = ActiveSheet();
    sheet.activeRow = at.firstRow;
    sheet.activeColumn = at.firstColumn;
}

void ExcelCloseWorkbook(int saveChanges) {
    auto& session = TheSession();
    if (!session || !session->open) throw xlsx::LayerError("No workbook is open.");
    if (saveChanges == 1) {
        if (session->savedPath.empty()) throw xlsx::LayerError("The workbook has never been saved.");
        ExcelSaveWorkbookAs(session->savedPath);
    }
    session->open = false;
    Disposal().Dispose(std::exchange(session->workbook, xlsx::Workbook()));
}

void ExcelSetRangeBold(const std::string& first, const std::string& last) {
    const xlsx::CellRange range = xlsx::RangeOf(first, last);
    xlsx::Workbook& wb = ExcelWorkbook();
    xlsx::Sheet& sheet = ActiveSheet();
    auto embolden = [&](xlsx::StoredCell& cell) {
        xlsx::CellFormat format = wb.Format(cell.Format());
        format.bold = true;
        cell.SetFormat(wb.FormatIndex(format));
        return true;
    };
    const long long area = (range.lastRow - range.firstRow + 1LL) * (range.lastColumn - range.firstColumn + 1LL);
    if (area <= 65536) {
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            for (int c = range.firstColumn; c <= range.lastColumn; ++c) embolden(sheet.At(r, c));
    } else {
        // Whole rows or columns: only the cells that exist take the format.
        sheet.ForCells(range.firstRow, range.lastRow, range.firstColumn, range.lastColumn, embolden);
    }
}

void ExcelInsertPageBreak(int row) {
    if (row < 1 || row > 1048576) throw xlsx::LayerError("No row " + std::to_string(row) + ".");
    ActiveSheet().RefuseStreamed(row - 1, row - 1);
    ActiveSheet().rows[row - 1].pageBreak = true;
}

double ExcelGetRowHeight(int row, int sheet) {
    if (row < 1) throw xlsx::LayerError("No row " + std::to_string(row) + ".");
    const double h = ExcelWorkbook().SheetAt(sheet).RowHeight(row - 1);
    return h < 0.0 ? xlsx::Workbook::kDefaultRowHeight : h;
}

void ExcelSetRowHeight(int row, double height, int sheet) {
    if (row < 1 || row > 1048576) throw xlsx::LayerError("No row " + std::to_string(row) + ".");
    if (!std::isfinite(height) || height < 0.0 || height > 409.0) throw xlsx::LayerError("A row height is out of range.");
    ExcelWorkbook().SheetAt(sheet).RefuseStreamed(row - 1, row - 1);
    ExcelWorkbook().SheetAt(sheet).rows[row - 1].height = height;
}

void ExcelSetRowHeights(int first, int last, double height) {
    const int active = ExcelWorkbook().ActiveSheet();
    for (int r = first; r <= last; ++r) ExcelSetRowHeight(r, height, active);
}

void ExcelCopyTemplateBlock(const std::string& dstFirst, const std::string& dstLast, const std::string& srcFirst,
                            const std::string& srcLast, int sheet, int templateSheet) {
    xlsx::Workbook& wb = ExcelWorkbook();
    xlsx::Sheet& destination = wb.SheetAt(sheet);
    const xlsx::Sheet& source = wb.SheetAt(templateSheet);
    const xlsx::CellRange to = xlsx::RangeOf(dstFirst, dstLast);
    const xlsx::CellRange from = xlsx::RangeOf(srcFirst, srcLast.empty() ? srcFirst : srcLast);
    // Read the block first: the destination may overlap it on the same sheet.
    std::vector<std::pair<std::pair<int, int>, xlsx::Cell>> block;
    for (int r = from.firstRow; r <= from.lastRow; ++r)
        for (int c = from.firstColumn; c <= from.lastColumn; ++c) {
            xlsx::CellRef cell = source.Find(r, c);
            block.push_back({{r - from.firstRow, c - from.firstColumn}, cell ? *cell : xlsx::Cell{}});
        }
    for (const auto& [offset, cell] : block) {
        const int r = to.firstRow + offset.first, c = to.firstColumn + offset.second;
        if (cell.kind == xlsx::Cell::Empty && cell.format == 0)
            destination.Erase(r, c);
        else
            destination.SetCell(r, c, cell);
    }
    // Heights follow the corners' rows as ParseCellAddress leaves them.
    int d1 = 0, d2 = 0, s1 = 0, s2 = 0, column = 0;
    xlsx::ParseCellAddress(dstFirst, d1, column);
    xlsx::ParseCellAddress(dstLast, d2, column);
    xlsx::ParseCellAddress(srcFirst, s1, column);
    xlsx::ParseCellAddress(srcLast, s2, column);
    ++d1, ++d2, ++s1, ++s2;
    for (int s = s1; s <= s2; ++s) {
        const int d = d1 + (s - s1);
        if (d <= d2) ExcelSetRowHeight(d, ExcelGetRowHeight(s, templateSheet), sheet);
    }
}

void ExcelReplaceInRange(const std::string& first, const std::string& last, const std::string& what,
                         const std::string& replacement) {
    const xlsx::CellRange range = xlsx::RangeOf(first, last);
    xlsx::Sheet& sheet = ActiveSheet();
    sheet.ForCells(range.firstRow, range.lastRow, range.firstColumn, range.lastColumn, [&](xlsx::StoredCell& cell) {
        if (cell.Kind() == xlsx::Cell::Text && xlsx::SameTextNoCase(sheet.TextOf(cell), what))
            sheet.AssignText(cell, replacement);
        return true;
    });
}
