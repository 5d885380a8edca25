#include "platform/XlsxWorkbook.h"

#include "platform/Archive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace xlsx {

namespace {

std::string ToUtf8(const std::string& ansi) {
    const std::u16string wide = AnsiToWide(ansi);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size())).toUtf8().toStdString();
}

std::string FromJson(const QJsonValue& v) { return WideToAnsi(v.toString().toStdU16String()); }

bool SameTextNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

namespace {

constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// The first cell of a row at or after column.
std::vector<StoredCell>::iterator LowerBound(std::vector<StoredCell>& cells, int column) {
    return std::lower_bound(cells.begin(), cells.end(), column,
                            [](const StoredCell& c, int col) { return c.Column() < col; });
}

}  // namespace

CellRef Sheet::Find(int row, int column) const {
    const auto r = rows.find(row);
    if (r == rows.end()) return {};
    auto& cells = const_cast<std::vector<StoredCell>&>(r->second.cells);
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
    std::vector<StoredCell>& cells = rows[row].cells;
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
    const auto r = rows.find(row);
    if (r == rows.end()) return;
    std::vector<StoredCell>& cells = r->second.cells;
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
    texts_.append(text);
    cell.SetText(offset, static_cast<std::uint32_t>(text.size()));
}

StoredCell Sheet::MakeText(int column, std::string_view text, int format) {
    if (column < 0 || column >= kMaxColumns) throw LayerError("No column " + std::to_string(column + 1) + ".");
    StoredCell cell = StoredCell::Make(column, Cell::Text, format);
    AssignText(cell, text);
    return cell;
}

StoredCell Sheet::MakeNumber(int column, double value, int format) {
    if (column < 0 || column >= kMaxColumns) throw LayerError("No column " + std::to_string(column + 1) + ".");
    const bool finite = std::isfinite(value);
    StoredCell cell = StoredCell::Make(column, finite ? Cell::Number : Cell::Empty, format);
    cell.SetNumber(finite ? value : 0.0);
    return cell;
}

void Sheet::PutRow(int row, const std::vector<StoredCell>& put) {
    if (row < 0 || row >= kMaxRows) throw LayerError("No row " + std::to_string(row + 1) + ".");
    std::vector<StoredCell>& cells = rows.emplace_hint(rows.end(), row, Row{})->second.cells;
    if (cells.empty()) {
        // Sized to fit: a long list holds many rows.
        cells.reserve(put.size());
        cells.assign(put.begin(), put.end());
        return;
    }
    // Cells already in the row and not put stay as they were.
    std::vector<StoredCell> merged;
    merged.reserve(cells.size() + put.size());
    auto a = cells.cbegin();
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
    cells.swap(merged);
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

struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const {
        if (wb) workbook_close(wb);
    }
};

lxw_format* MakeFormat(lxw_workbook* wb, const CellFormat& f) {
    lxw_format* format = workbook_add_format(wb);
    if (f.bold) format_set_bold(format);
    if (f.italic) format_set_italic(format);
    if (f.border) format_set_border(format, LXW_BORDER_THIN);
    if (f.wrap) format_set_text_wrap(format);
    static const lxw_format_alignments kAlign[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                                    LXW_ALIGN_RIGHT};
    if (f.align > 0 && f.align < 4) format_set_align(format, kAlign[f.align]);
    if (f.fontSize > 0) format_set_font_size(format, f.fontSize);
    if (f.fill != 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, f.fill);
    }
    if (!f.numberFormat.empty()) format_set_num_format(format, f.numberFormat.c_str());
    return format;
}

// A cell text (at most 32767 characters) as a terminated UTF-8 text in buffer;
// plain ASCII, the bulk of a workbook, is copied as it is.
const char* Utf8Of(std::string_view text, std::string& buffer) {
    text = text.substr(0, 32767);
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        buffer.assign(text);
    else
        buffer = ToUtf8(std::string(text));
    return buffer.c_str();
}

}  // namespace

bool Workbook::SaveAs(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = "The workbook " + path + " could not be written: " + why;
        return false;
    };
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    std::remove(temporary.c_str());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(temporary.c_str(), &options));
    if (!wb) return fail("the file could not be created");
    std::string utf8;
    std::vector<lxw_format*> formats;
    for (const CellFormat& f : formats_) formats.push_back(&f == &formats_[0] ? nullptr : MakeFormat(wb.get(), f));
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& sheet = sheets_[i];
        lxw_worksheet* ws = workbook_add_worksheet(wb.get(), sheet.name.empty() ? nullptr : ToUtf8(sheet.name).c_str());
        if (!ws) return fail("the worksheet name \"" + sheet.name + "\" is refused");
        for (const auto& [column, width] : sheet.columnWidths)
            worksheet_set_column(ws, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
        std::vector<lxw_row_t> breaks;
        // Rows in ascending order, each row's height before its cells, as the
        // constant-memory writer needs.
        for (const auto& [row, r] : sheet.rows) {
            if (r.pageBreak && row > 0) breaks.push_back(static_cast<lxw_row_t>(row));
            if (r.height >= 0.0) worksheet_set_row(ws, static_cast<lxw_row_t>(row), r.height, nullptr);
            for (const StoredCell& cell : r.cells) {
                lxw_format* format = formats[static_cast<std::size_t>(cell.Format())];
                const auto rr = static_cast<lxw_row_t>(row);
                const auto cc = static_cast<lxw_col_t>(cell.Column());
                lxw_error result = LXW_NO_ERROR;
                if (cell.Kind() == Cell::Number && std::isfinite(cell.Number()))
                    result = worksheet_write_number(ws, rr, cc, cell.Number(), format);
                else if (cell.Kind() == Cell::Text && cell.TextLength() > 0)
                    result = worksheet_write_string(ws, rr, cc, Utf8Of(sheet.TextOf(cell), utf8), format);
                else if (format)
                    result = worksheet_write_blank(ws, rr, cc, format);
                if (result != LXW_NO_ERROR) return fail(lxw_strerror(result));
            }
        }
        if (!breaks.empty()) {
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(ws, breaks.data());
        }
        if (static_cast<int>(i + 1) == active_) {
            worksheet_activate(ws);
            worksheet_set_selection(ws, static_cast<lxw_row_t>(sheet.activeRow), static_cast<lxw_col_t>(sheet.activeColumn),
                                    static_cast<lxw_row_t>(sheet.activeRow), static_cast<lxw_col_t>(sheet.activeColumn));
        } else if (sheet.visibility != Visibility::Visible) {
            // The writer knows one hidden state; a very hidden sheet is saved hidden.
            worksheet_hide(ws);
        }
    }
    const lxw_error result = workbook_close(wb.release());
    if (result != LXW_NO_ERROR) {
        std::remove(temporary.c_str());
        return fail(lxw_strerror(result));
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("the file could not be renamed");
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

struct XlsxWorkbook::Impl {
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
};

XlsxWorkbook::XlsxWorkbook(const std::string& path) : impl_(new Impl) {
    lxw_workbook_options options{};
    // Large exports keep one row in memory at a time.
    options.constant_memory = LXW_TRUE;
    impl_->workbook = workbook_new_opt(path.c_str(), &options);
    if (!impl_->workbook) error_ = "The workbook could not be created.";
}

XlsxWorkbook::~XlsxWorkbook() {
    Close();
    delete impl_;
}

bool XlsxWorkbook::AddSheet(const std::string& name) {
    if (!impl_->workbook) return false;
    if (workbook_validate_sheet_name(impl_->workbook, name.c_str()) != LXW_NO_ERROR) {
        error_ = "The sheet name is not allowed: " + name;
        return false;
    }
    impl_->sheet = workbook_add_worksheet(impl_->workbook, name.c_str());
    return impl_->sheet != nullptr;
}

void XlsxWorkbook::WriteNumber(int row, int col, double value) {
    if (impl_->sheet) worksheet_write_number(impl_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value, nullptr);
}

void XlsxWorkbook::WriteText(int row, int col, const std::string& utf8) {
    if (impl_->sheet && !utf8.empty())
        worksheet_write_string(impl_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), utf8.c_str(), nullptr);
}

bool XlsxWorkbook::Close() {
    if (!impl_->workbook) return error_.empty();
    const lxw_error result = workbook_close(impl_->workbook);
    impl_->workbook = nullptr;
    impl_->sheet = nullptr;
    if (result != LXW_NO_ERROR) {
        error_ = std::string("The workbook could not be written: ") + lxw_strerror(result);
        return false;
    }
    return true;
}

// ---- the session ----

namespace {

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
    session->workbook = xlsx::Workbook();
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
