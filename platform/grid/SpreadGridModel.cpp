#include "platform/grid/SpreadGridModel.h"

#include "platform/Archive.h"
#include "platform/NumericLocale.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qvgrid {

namespace {
const std::string kEmpty;

SS_CELLTYPE DefaultType() {
    SS_CELLTYPE ct;
    ct.Type = SS_TYPE_EDIT;
    ct.Style = 0x110000;
    ct.EditLength = 60;
    ct.EditCase = SS_CASE_NOCASE;
    return ct;
}

std::string ColumnLetters(int n) {
    std::string s;
    while (n > 0) {
        int d = (n - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + d));
        n = (n - 1) / 26;
    }
    return s;
}
}  // namespace

QString ToQString(const std::string& text) {
    const std::u16string wide = AnsiToWide(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQString(const QString& text) {
    return WideToAnsi(text.toStdU16String());
}

std::vector<std::string> SplitList(const std::string& tabbedList) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos < tabbedList.size()) {
        std::size_t tab = tabbedList.find('\t', pos);
        if (tab == std::string::npos) {
            items.push_back(tabbedList.substr(pos));
            break;
        }
        items.push_back(tabbedList.substr(pos, tab - pos));
        pos = tab + 1;
    }
    return items;
}

int HAlignOf(const SS_CELLTYPE& ct) {
    int h = Qt::AlignLeft;
    if (ct.Style & SSS_ALIGN_RIGHT) h = Qt::AlignRight;
    else if (ct.Style & SSS_ALIGN_CENTER) h = Qt::AlignHCenter;
    else if (!(ct.Style & SSS_ALIGN_LEFT) && ct.Type == SS_TYPE_NUMBER) h = Qt::AlignRight;
    return h | Qt::AlignVCenter;
}

QColor ToQColor(SSCOLORREF c) {
    return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff),
                  static_cast<int>((c >> 16) & 0xff));
}

std::string FormatNumber(double v, int decimals) {
    CNumericLocaleScope cLocale;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 15), v);
    return buf;
}

bool ParseNumber(const std::string& text, double* v) {
    const char* s = text.c_str();
    while (*s == ' ') ++s;
    if (!*s) return false;
    char* end = nullptr;
    double d = StrtodC(s, &end);
    while (*end == ' ') ++end;
    if (*end || !std::isfinite(d)) return false;
    *v = d;
    return true;
}

SpreadGridModel::SpreadGridModel(QObject* parent) : QAbstractTableModel(parent) {
    ClearSheet();
}

void SpreadGridModel::ClearSheet() {
    types_.assign(1, DefaultType());
    fonts_.assign(1, SS_LOGFONT{});
    sheet_ = CellAttr{};
    sheet_.type = 0;
    sheet_.font = 0;
    sheet_.lock = 0;
    sheet_.hasColor = true;
    sheet_.hasBorder = true;
    cols_.assign(maxCols_, CellAttr{});
    rows_.clear();
    cells_.clear();
    texts_.assign(maxCols_, {});
    colHeaders_.assign(maxCols_ + 1, std::string());
    rowHeaders_.clear();
    ChangedAll();
}

int SpreadGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : maxRows_;
}

int SpreadGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : maxCols_;
}

void SpreadGridModel::SetMaxRows(int rows) {
    rows = std::max(0, rows);
    if (rows == maxRows_) return;
    if (rows > maxRows_) {
        beginInsertRows(QModelIndex(), maxRows_, rows - 1);
        maxRows_ = rows;
        endInsertRows();
        return;
    }
    beginRemoveRows(QModelIndex(), rows, maxRows_ - 1);
    maxRows_ = rows;
    for (auto& col : texts_)
        if (static_cast<int>(col.size()) > rows) col.resize(rows);
    std::erase_if(rows_, [rows](const auto& kv) { return kv.first > rows; });
    std::erase_if(rowHeaders_, [rows](const auto& kv) { return kv.first > rows; });
    std::erase_if(cells_, [rows](const auto& kv) {
        return static_cast<int>(static_cast<std::uint32_t>(kv.first)) > rows;
    });
    endRemoveRows();
}

void SpreadGridModel::SetMaxCols(int cols) {
    cols = std::max(0, cols);
    if (cols == maxCols_) return;
    if (cols > maxCols_) {
        beginInsertColumns(QModelIndex(), maxCols_, cols - 1);
        maxCols_ = cols;
        texts_.resize(cols);
        cols_.resize(cols);
        colHeaders_.resize(cols + 1);
        endInsertColumns();
        return;
    }
    beginRemoveColumns(QModelIndex(), cols, maxCols_ - 1);
    maxCols_ = cols;
    texts_.resize(cols);
    cols_.resize(cols);
    colHeaders_.resize(cols + 1);
    std::erase_if(cells_, [cols](const auto& kv) { return static_cast<int>(kv.first >> 32) > cols; });
    endRemoveColumns();
}

Span SpreadGridModel::ColSpan(int a, int b, int lowest) const {
    Span s;
    if (a == -1) {
        s.lo = 1;
        s.hi = maxCols_;
        s.all = true;
        return s;
    }
    if (b == -1) b = maxCols_;
    s.lo = std::max(std::min(a, b), lowest);
    s.hi = std::min(std::max(a, b), maxCols_);
    return s;
}

Span SpreadGridModel::RowSpan(int a, int b, int lowest) const {
    Span s;
    if (a == -1) {
        s.lo = 1;
        s.hi = maxRows_;
        s.all = true;
        return s;
    }
    if (b == -1) b = maxRows_;
    s.lo = std::max(std::min(a, b), lowest);
    s.hi = std::min(std::max(a, b), maxRows_);
    return s;
}

const std::string& SpreadGridModel::Text(int col, int row) const {
    if (col < 0 || row < 0 || col > maxCols_ || row > maxRows_) return kEmpty;
    if (row == 0) return colHeaders_[col];
    if (col == 0) {
        auto it = rowHeaders_.find(row);
        return it == rowHeaders_.end() ? kEmpty : it->second;
    }
    const auto& v = texts_[col - 1];
    return row <= static_cast<int>(v.size()) ? v[row - 1] : kEmpty;
}

bool SpreadGridModel::SetText(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col > maxCols_ || row > maxRows_) return false;
    if (row == 0) {
        colHeaders_[col] = text;
    } else if (col == 0) {
        if (text.empty()) rowHeaders_.erase(row);
        else rowHeaders_[row] = text;
    } else {
        auto& v = texts_[col - 1];
        if (row > static_cast<int>(v.size())) {
            if (text.empty()) return true;
            v.resize(row);
        }
        v[row - 1] = text;
    }
    return true;
}

namespace {

// New position of index i when `count` entries are inserted at `first`
// (count > 0) or deleted from it (count < 0); 0 when the entry goes.
int Shifted(int i, int first, int count, int limit) {
    if (i < first) return i;
    if (count < 0 && i < first - count) return 0;
    const int moved = i + count;
    return moved > limit ? 0 : moved;
}

template <typename Map, typename KeyOf, typename MakeKey>
void ShiftKeys(Map& map, KeyOf keyOf, MakeKey makeKey, int first, int count, int limit) {
    Map moved;
    for (auto& [key, value] : map) {
        const int at = Shifted(keyOf(key), first, count, limit);
        if (at > 0) moved.emplace(makeKey(key, at), std::move(value));
    }
    map.swap(moved);
}

}  // namespace

void SpreadGridModel::InsertRows(int first, int count) {
    if (first < 1 || first > maxRows_ || count <= 0) return;
    for (auto& v : texts_) {
        if (static_cast<int>(v.size()) < first) continue;
        v.insert(v.begin() + (first - 1), static_cast<std::size_t>(count), std::string());
        if (static_cast<int>(v.size()) > maxRows_) v.resize(maxRows_);
    }
    const auto rowOf = [](std::uint64_t k) { return static_cast<int>(static_cast<std::uint32_t>(k)); };
    const auto rowKey = [](std::uint64_t k, int at) { return Key(static_cast<int>(k >> 32), at); };
    ShiftKeys(cells_, rowOf, rowKey, first, count, maxRows_);
    ShiftKeys(rows_, [](int k) { return k; }, [](int, int at) { return at; }, first, count, maxRows_);
    ShiftKeys(rowHeaders_, [](int k) { return k; }, [](int, int at) { return at; }, first, count, maxRows_);
    ChangedAll();
}

void SpreadGridModel::DeleteRows(int first, int count) {
    if (first < 1 || first > maxRows_ || count <= 0) return;
    count = std::min(count, maxRows_ - first + 1);
    for (auto& v : texts_) {
        if (static_cast<int>(v.size()) < first) continue;
        const int last = std::min<int>(static_cast<int>(v.size()), first - 1 + count);
        v.erase(v.begin() + (first - 1), v.begin() + last);
    }
    const auto rowOf = [](std::uint64_t k) { return static_cast<int>(static_cast<std::uint32_t>(k)); };
    const auto rowKey = [](std::uint64_t k, int at) { return Key(static_cast<int>(k >> 32), at); };
    ShiftKeys(cells_, rowOf, rowKey, first, -count, maxRows_);
    ShiftKeys(rows_, [](int k) { return k; }, [](int, int at) { return at; }, first, -count, maxRows_);
    ShiftKeys(rowHeaders_, [](int k) { return k; }, [](int, int at) { return at; }, first, -count, maxRows_);
    ChangedAll();
}

void SpreadGridModel::InsertCols(int first, int count) {
    if (first < 1 || first > maxCols_ || count <= 0) return;
    const auto at = static_cast<std::size_t>(first - 1);
    texts_.insert(texts_.begin() + static_cast<long>(at), static_cast<std::size_t>(count), {});
    texts_.resize(maxCols_);
    cols_.insert(cols_.begin() + static_cast<long>(at), static_cast<std::size_t>(count), CellAttr{});
    cols_.resize(maxCols_);
    colHeaders_.insert(colHeaders_.begin() + first, static_cast<std::size_t>(count), std::string());
    colHeaders_.resize(maxCols_ + 1);
    const auto colOf = [](std::uint64_t k) { return static_cast<int>(k >> 32); };
    const auto colKey = [](std::uint64_t k, int c) { return Key(c, static_cast<int>(static_cast<std::uint32_t>(k))); };
    ShiftKeys(cells_, colOf, colKey, first, count, maxCols_);
    ChangedAll();
}

void SpreadGridModel::DeleteCols(int first, int count) {
    if (first < 1 || first > maxCols_ || count <= 0) return;
    count = std::min(count, maxCols_ - first + 1);
    const auto at = static_cast<long>(first - 1);
    texts_.erase(texts_.begin() + at, texts_.begin() + at + count);
    texts_.resize(maxCols_);
    cols_.erase(cols_.begin() + at, cols_.begin() + at + count);
    cols_.resize(maxCols_);
    colHeaders_.erase(colHeaders_.begin() + first, colHeaders_.begin() + first + count);
    colHeaders_.resize(maxCols_ + 1);
    const auto colOf = [](std::uint64_t k) { return static_cast<int>(k >> 32); };
    const auto colKey = [](std::uint64_t k, int c) { return Key(c, static_cast<int>(static_cast<std::uint32_t>(k))); };
    ShiftKeys(cells_, colOf, colKey, first, -count, maxCols_);
    ChangedAll();
}

void SpreadGridModel::CopyCols(int first, int last, int dest) {
    if (first < 1 || last < first || last > maxCols_ || dest < 1 || dest > maxCols_) return;
    // Copies of the sources first, so overlapping ranges copy what was there.
    const int n = std::min(last - first + 1, maxCols_ - dest + 1);
    std::vector<std::vector<std::string>> texts(texts_.begin() + (first - 1), texts_.begin() + (first - 1 + n));
    std::vector<CellAttr> attrs(cols_.begin() + (first - 1), cols_.begin() + (first - 1 + n));
    std::vector<std::pair<std::uint64_t, CellAttr>> cells;
    for (const auto& [key, value] : cells_) {
        const int c = static_cast<int>(key >> 32);
        if (c >= first && c < first + n)
            cells.emplace_back(Key(dest + c - first, static_cast<int>(static_cast<std::uint32_t>(key))), value);
    }
    std::erase_if(cells_, [dest, n](const auto& kv) {
        const int c = static_cast<int>(kv.first >> 32);
        return c >= dest && c < dest + n;
    });
    for (int i = 0; i < n; ++i) {
        texts_[static_cast<std::size_t>(dest - 1 + i)] = std::move(texts[static_cast<std::size_t>(i)]);
        cols_[static_cast<std::size_t>(dest - 1 + i)] = attrs[static_cast<std::size_t>(i)];
    }
    for (auto& kv : cells) cells_[kv.first] = kv.second;
    ChangedAll();
}

void SpreadGridModel::SetTextRange(const Span& cols, const Span& rows, const std::string& text) {
    for (int c = cols.lo; c <= cols.hi; ++c)
        for (int r = rows.lo; r <= rows.hi; ++r) SetText(c, r, text);
    Changed(cols, rows);
}

int SpreadGridModel::LastDataRow() const {
    int last = 0;
    for (const auto& v : texts_) {
        for (int r = static_cast<int>(v.size()); r > last; --r) {
            if (!v[static_cast<std::size_t>(r - 1)].empty()) {
                last = r;
                break;
            }
        }
    }
    return last;
}

std::string SpreadGridModel::Value(int col, int row) const {
    const std::string& text = Text(col, row);
    if (col <= 0 || row <= 0) return text;
    const SS_CELLTYPE& ct = TypeAt(col, row);
    switch (ct.Type) {
    case SS_TYPE_COMBOBOX: {
        if (text.empty()) return {};
        auto items = SplitList(ct.Text);
        auto it = std::find(items.begin(), items.end(), text);
        return it == items.end() ? std::string() : std::to_string(it - items.begin());
    }
    case SS_TYPE_CHECKBOX:
        return text == "1" ? "1" : "0";
    case SS_TYPE_NUMBER: {
        double v;
        return ParseNumber(text, &v) ? FormatNumber(v, ct.NumDecimals) : text;
    }
    default:
        return text;
    }
}

std::string SpreadGridModel::ValueToText(int col, int row, const std::string& value) const {
    if (col <= 0 || row <= 0) return value;
    const SS_CELLTYPE& ct = TypeAt(col, row);
    switch (ct.Type) {
    case SS_TYPE_COMBOBOX: {
        auto items = SplitList(ct.Text);
        char* end = nullptr;
        long i = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end || i < 0 || i >= static_cast<long>(items.size())) return {};
        return items[static_cast<std::size_t>(i)];
    }
    case SS_TYPE_CHECKBOX:
        return std::atoi(value.c_str()) != 0 ? "1" : "0";
    case SS_TYPE_NUMBER: {
        double v;
        return ParseNumber(value, &v) ? FormatNumber(v, ct.NumDecimals) : value;
    }
    default:
        return value;
    }
}

std::string SpreadGridModel::DisplayText(int col, int row) const {
    const std::string& text = Text(col, row);
    const SS_CELLTYPE& ct = TypeAt(col, row);
    switch (ct.Type) {
    case SS_TYPE_NUMBER: {
        double v;
        return ParseNumber(text, &v) ? FormatNumber(v, ct.NumDecimals) : text;
    }
    case SS_TYPE_BUTTON:
    case SS_TYPE_CHECKBOX:
        return ct.Text;
    default:
        return text;
    }
}

bool SpreadGridModel::Has(const CellAttr& a, Slot slot) {
    switch (slot) {
    case Slot::Type: return a.type >= 0;
    case Slot::Font: return a.font >= 0;
    case Slot::Lock: return a.lock >= 0;
    case Slot::Color: return a.hasColor;
    case Slot::Border: return a.hasBorder;
    }
    return false;
}

void SpreadGridModel::Clear(CellAttr& a, Slot slot) {
    switch (slot) {
    case Slot::Type: a.type = -1; break;
    case Slot::Font: a.font = -1; break;
    case Slot::Lock: a.lock = -1; break;
    case Slot::Color: a.hasColor = false; break;
    case Slot::Border: a.hasBorder = false; break;
    }
}

const CellAttr* SpreadGridModel::Resolve(int col, int row, Slot slot) const {
    if (col >= 1 && row >= 1 && !cells_.empty()) {
        auto it = cells_.find(Key(col, row));
        if (it != cells_.end() && Has(it->second, slot)) return &it->second;
    }
    if (row >= 1 && !rows_.empty()) {
        auto it = rows_.find(row);
        if (it != rows_.end() && Has(it->second, slot)) return &it->second;
    }
    if (col >= 1 && col <= maxCols_ && Has(cols_[col - 1], slot)) return &cols_[col - 1];
    return &sheet_;
}

const SS_CELLTYPE& SpreadGridModel::TypeAt(int col, int row) const {
    return types_[Resolve(col, row, Slot::Type)->type];
}

const SS_CELLTYPE& SpreadGridModel::LevelType(int col, int row) const {
    if (col == -1 && row == -1) return SheetType();
    if (row == -1) return types_[Resolve(col, -1, Slot::Type)->type];
    if (col == -1) return types_[Resolve(-1, row, Slot::Type)->type];
    return TypeAt(col, row);
}

const SS_LOGFONT& SpreadGridModel::FontAt(int col, int row) const {
    return fonts_[Resolve(col, row, Slot::Font)->font];
}

bool SpreadGridModel::LockAt(int col, int row) const {
    return Resolve(col, row, Slot::Lock)->lock > 0;
}

void SpreadGridModel::ColorAt(int col, int row, SSCOLORREF* back, SSCOLORREF* fore) const {
    const CellAttr* a = Resolve(col, row, Slot::Color);
    *back = a->back;
    *fore = a->fore;
}

void SpreadGridModel::BorderAt(int col, int row, unsigned short* type, unsigned short* style,
                               SSCOLORREF* colour) const {
    const CellAttr* a = Resolve(col, row, Slot::Border);
    *type = a->borderType;
    *style = a->borderStyle;
    *colour = a->borderColor;
}

int SpreadGridModel::AddType(const SS_CELLTYPE& ct) {
    types_.push_back(ct);
    return static_cast<int>(types_.size()) - 1;
}

int SpreadGridModel::AddFont(const SS_LOGFONT& lf) {
    fonts_.push_back(lf);
    return static_cast<int>(fonts_.size()) - 1;
}

void SpreadGridModel::SetAttr(const Span& colsIn, const Span& rowsIn, Slot slot,
                              const std::function<void(CellAttr&)>& assign) {
    Span cols = colsIn, rows = rowsIn;
    // A block as large as whole columns (or rows) of a big sheet is kept as
    // column (or row) settings, not as one entry per cell.
    const long long cells = static_cast<long long>(cols.hi - cols.lo + 1) * (rows.hi - rows.lo + 1);
    if (cells > kMaxCellEntries && !cols.all && !rows.all) {
        if (rows.lo <= 1 && rows.hi >= maxRows_) rows.all = true;
        else if (cols.lo <= 1 && cols.hi >= maxCols_) cols.all = true;
    }
    if (cols.all && rows.all) {
        assign(sheet_);
        for (auto& a : cols_) Clear(a, slot);
        for (auto& [r, a] : rows_) Clear(a, slot);
        for (auto& [k, a] : cells_) Clear(a, slot);
    } else if (rows.all) {
        if (cols.lo < 1 || cols.Empty()) return;
        for (int c = cols.lo; c <= cols.hi; ++c) assign(cols_[c - 1]);
        for (auto& [k, a] : cells_) {
            int c = static_cast<int>(k >> 32);
            if (c >= cols.lo && c <= cols.hi) Clear(a, slot);
        }
    } else if (cols.all) {
        if (rows.lo < 1 || rows.Empty()) return;
        for (int r = rows.lo; r <= rows.hi; ++r) assign(rows_[r]);
        for (auto& [k, a] : cells_) {
            int r = static_cast<int>(static_cast<std::uint32_t>(k));
            if (r >= rows.lo && r <= rows.hi) Clear(a, slot);
        }
    } else {
        if (cols.lo < 1 || rows.lo < 1 || cols.Empty() || rows.Empty()) return;
        for (int c = cols.lo; c <= cols.hi; ++c)
            for (int r = rows.lo; r <= rows.hi; ++r) assign(cells_[Key(c, r)]);
    }
    std::erase_if(cells_, [](const auto& kv) { return kv.second.Empty(); });
    std::erase_if(rows_, [](const auto& kv) { return kv.second.Empty(); });
    Changed(cols, rows);
}

bool SpreadGridModel::Editable(int col, int row) const {
    if (protect_ && LockAt(col, row)) return false;
    switch (TypeAt(col, row).Type) {
    case SS_TYPE_EDIT:
    case SS_TYPE_NUMBER:
    case SS_TYPE_DATE:
    case SS_TYPE_TIME:
    case SS_TYPE_COMBOBOX:
        return true;
    default:
        return false;
    }
}

void SpreadGridModel::SetProtect(bool on) {
    protect_ = on;
    ChangedAll();
}

void SpreadGridModel::SetLockColors(SSCOLORREF back, SSCOLORREF fore) {
    lockBack_ = back;
    lockFore_ = fore;
    ChangedAll();
}

void SpreadGridModel::SetStartingNumbers(int col, int row) {
    startCol_ = col;
    startRow_ = row;
    if (maxCols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, maxCols_ - 1);
    if (maxRows_ > 0) emit headerDataChanged(Qt::Vertical, 0, maxRows_ - 1);
}

void SpreadGridModel::SetRedraw(bool on) {
    bool was = redraw_;
    redraw_ = on;
    if (on && !was) ChangedAll();
}

QFont SpreadGridModel::QFontFor(const SS_LOGFONT& lf) const {
    QFont f = baseFont_;
    if (lf.lfFaceName[0]) f.setFamily(ToQString(lf.lfFaceName));
    int h = std::abs(lf.lfHeight);
    if (lf.lfHeight > 0) h = std::max(1, h * 4 / 5);   // cell height: leave room for the leading
    if (h > 0) f.setPixelSize(h);
    f.setBold(lf.lfWeight >= 600);
    f.setItalic(lf.lfItalic);
    f.setUnderline(lf.lfUnderline);
    return f;
}

void SpreadGridModel::Changed(const Span& cols, const Span& rows) {
    if (!redraw_) return;
    if (rows.lo <= 0 && cols.hi >= 1 && maxCols_ > 0)
        emit headerDataChanged(Qt::Horizontal, std::max(cols.lo, 1) - 1, std::min(cols.hi, maxCols_) - 1);
    if (cols.lo <= 0 && rows.hi >= 1 && maxRows_ > 0)
        emit headerDataChanged(Qt::Vertical, std::max(rows.lo, 1) - 1, std::min(rows.hi, maxRows_) - 1);
    int c0 = std::max(cols.lo, 1), c1 = std::min(cols.hi, maxCols_);
    int r0 = std::max(rows.lo, 1), r1 = std::min(rows.hi, maxRows_);
    if (c0 <= c1 && r0 <= r1) emit dataChanged(index(r0 - 1, c0 - 1), index(r1 - 1, c1 - 1));
}

void SpreadGridModel::ChangedAll() {
    if (!redraw_ || maxRows_ <= 0 || maxCols_ <= 0) return;
    emit dataChanged(index(0, 0), index(maxRows_ - 1, maxCols_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, maxCols_ - 1);
    emit headerDataChanged(Qt::Vertical, 0, maxRows_ - 1);
}

QVariant SpreadGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    int col = index.column() + 1, row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(DisplayText(col, row).c_str());
    case Qt::EditRole:
        return ToQString(Text(col, row).c_str());
    case Qt::TextAlignmentRole:
        return HAlignOf(TypeAt(col, row));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        SSCOLORREF back, fore;
        ColorAt(col, row, &back, &fore);
        if (protect_ && LockAt(col, row)) {
            if (lockBack_ != SS_COLOR_DEFAULT) back = lockBack_;
            if (lockFore_ != SS_COLOR_DEFAULT) fore = lockFore_;
        }
        SSCOLORREF c = role == Qt::BackgroundRole ? back : fore;
        if (c == SS_COLOR_DEFAULT) return {};
        return ToQColor(c);
    }
    case Qt::FontRole: {
        const CellAttr* a = Resolve(col, row, Slot::Font);
        if (a == &sheet_ && sheet_.font == 0) return {};
        return QFontFor(fonts_[a->font]);
    }
    default:
        return {};
    }
}

bool SpreadGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    int col = index.column() + 1, row = index.row() + 1;
    // Texts are 8-bit: characters outside Windows-1252 become '?'.
    std::string text = FromQString(value.toString());
    if (text == Text(col, row)) return false;
    SetText(col, row, text);
    emit dataChanged(index, index);
    if (onUserChange) onUserChange(col, row);
    return true;
}

Qt::ItemFlags SpreadGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Editable(index.column() + 1, index.row() + 1)) f |= Qt::ItemIsEditable;
    return f;
}

QVariant SpreadGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        const std::string& t = Text(section + 1, 0);
        if (!t.empty()) return ToQString(t.c_str());
        return ToQString(ColumnLetters(startCol_ + section).c_str());
    }
    const std::string& t = Text(0, section + 1);
    if (!t.empty()) return ToQString(t.c_str());
    int n = startRow_ + section;
    return n >= 1 ? QString::number(n) : QString();
}

}  // namespace qvgrid
