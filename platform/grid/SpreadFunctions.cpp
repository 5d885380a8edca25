// The SS* calls: each one finds the grid's sheet model and acts on it.
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadGridModel.h"
#include "platform/grid/SpreadSheet.h"

#include <QHeaderView>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

using qvgrid::Slot;
using qvgrid::Span;
using qvgrid::SpreadGridModel;

namespace {

// Font handles. Fonts made by SSCreateFont belong to the caller; those given
// out by SSGetFont belong to the library (one per distinct description).
struct FontRegistry {
    std::unordered_map<HSSFONT, SS_LOGFONT> fonts;
    std::map<std::string, HSSFONT> libraryOwned;
    HSSFONT next = 1;
};
FontRegistry& Fonts() {
    static FontRegistry r;
    return r;
}
std::string FontKey(const SS_LOGFONT& lf) {
    return std::to_string(lf.lfHeight) + '|' + std::to_string(lf.lfWeight) + '|' +
           (lf.lfItalic ? '1' : '0') + (lf.lfUnderline ? '1' : '0') + '|' +
           std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
}

int CopyOut(const std::string& text, char* buffer, std::size_t size) {
    if (buffer && size > 0) {
        std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

bool InSheet(SpreadGridModel* s, int col, int row) {
    return col >= 1 && row >= 1 && col <= s->MaxCols() && row <= s->MaxRows();
}

SS_CELLTYPE* Fresh(SS_CELLTYPE* ct, std::uint8_t type, std::int32_t style) {
    if (!ct) return nullptr;
    *ct = SS_CELLTYPE{};
    ct->Type = type;
    ct->Style = style;
    return ct;
}

SSBOOL SetTypeArea(HSPREAD h, const Span& cols, const Span& rows, const SS_CELLTYPE* ct) {
    if (!h || !ct) return 0;
    SpreadGridModel* s = h->Sheet();
    int id = s->AddType(*ct);
    s->SetAttr(cols, rows, Slot::Type, [id](qvgrid::CellAttr& a) { a.type = id; });
    return 1;
}

}  // namespace

HSSFONT SSCreateFont(const SS_LOGFONT& description) {
    FontRegistry& r = Fonts();
    HSSFONT h = r.next++;
    r.fonts[h] = description;
    return h;
}

bool SSGetFontDescription(HSSFONT font, SS_LOGFONT* description) {
    auto it = Fonts().fonts.find(font);
    if (it == Fonts().fonts.end() || !description) return false;
    *description = it->second;
    return true;
}

void SSDeleteFont(HSSFONT font) {
    FontRegistry& r = Fonts();
    auto it = r.fonts.find(font);
    if (it == r.fonts.end()) return;
    auto owned = r.libraryOwned.find(FontKey(it->second));
    if (owned != r.libraryOwned.end() && owned->second == font) return;
    r.fonts.erase(it);
}

SSBOOL SSSetNotify(HSPREAD h, ISpreadNotify* notify) {
    if (!h) return 0;
    h->SetNotify(notify);
    return 1;
}

SSBOOL SSSetMaxRows(HSPREAD h, int rows) {
    if (!h) return 0;
    h->Sheet()->SetMaxRows(rows);
    if (!h->currentIndex().isValid() && rows > 0 && h->Sheet()->MaxCols() > 0)
        h->SetActiveCellQuietly(1, 1);
    return 1;
}

SSBOOL SSSetMaxCols(HSPREAD h, int cols) {
    if (!h) return 0;
    h->Sheet()->SetMaxCols(cols);
    if (h->FrozenCols() > cols) h->SetFreeze(cols, h->FrozenRows());
    if (!h->currentIndex().isValid() && cols > 0 && h->Sheet()->MaxRows() > 0)
        h->SetActiveCellQuietly(1, 1);
    return 1;
}

int SSGetMaxRows(HSPREAD h) { return h ? h->Sheet()->MaxRows() : 0; }
int SSGetMaxCols(HSPREAD h) { return h ? h->Sheet()->MaxCols() : 0; }

SSBOOL SSSetBool(HSPREAD h, short option, SSBOOL value) {
    if (!h) return 0;
    SSBOOL old = h->Option(option) ? 1 : 0;
    h->SetOption(option, value != 0);
    return old;
}

SSBOOL SSGetBool(HSPREAD h, short option) { return h && h->Option(option) ? 1 : 0; }

SSBOOL SSSetColWidth(HSPREAD h, int col, double width) {
    if (!h) return 0;
    int px = CSpreadGrid::WidthToPixels(width);
    SpreadGridModel* s = h->Sheet();
    if (col == 0) {
        h->verticalHeader()->setFixedWidth(px);
    } else if (col == -1) {
        h->horizontalHeader()->setDefaultSectionSize(px);
        for (int c = 0; c < s->MaxCols(); ++c) h->setColumnWidth(c, px);
    } else if (col >= 1 && col <= s->MaxCols()) {
        h->setColumnWidth(col - 1, px);
    } else {
        return 0;
    }
    h->RememberSize(true, col, width);
    return 1;
}

SSBOOL SSSetRowHeight(HSPREAD h, int row, double height) {
    if (!h || row < -1 || row > h->Sheet()->MaxRows()) return 0;
    h->SetRowHeightPx(row, CSpreadGrid::HeightToPixels(height));
    h->RememberSize(false, row, height);
    return 1;
}

double SSGetColWidth(HSPREAD h, int col) {
    if (!h) return 0;
    if (col == 0) return h->SizeInUnits(true, 0, h->verticalHeader()->width());
    if (col == -1) return h->SizeInUnits(true, -1, h->horizontalHeader()->defaultSectionSize());
    if (col < 1 || col > h->Sheet()->MaxCols()) return 0;
    return h->SizeInUnits(true, col, h->horizontalHeader()->sectionSize(col - 1));
}

double SSGetRowHeight(HSPREAD h, int row) {
    if (!h) return 0;
    if (row == 0) return h->SizeInUnits(false, 0, h->horizontalHeader()->height());
    if (row == -1) return h->SizeInUnits(false, -1, h->verticalHeader()->defaultSectionSize());
    if (row < 1 || row > h->Sheet()->MaxRows()) return 0;
    return h->SizeInUnits(false, row, h->verticalHeader()->sectionSize(row - 1));
}

SSBOOL SSShowCol(HSPREAD h, int col, SSBOOL show) {
    if (!h) return 0;
    Span cols = h->Sheet()->ColSpan(col, col, 1);
    for (int c = cols.lo; c <= cols.hi; ++c) h->SetColHiddenAt(c, !show);
    return cols.Empty() ? 0 : 1;
}

SSBOOL SSShowRow(HSPREAD h, int row, SSBOOL show) {
    if (!h) return 0;
    Span rows = h->Sheet()->RowSpan(row, row, 1);
    for (int r = rows.lo; r <= rows.hi; ++r) h->SetRowHiddenAt(r, !show);
    return rows.Empty() ? 0 : 1;
}

SSBOOL SSIsColHidden(HSPREAD h, int col) { return h && col >= 1 && h->isColumnHidden(col - 1) ? 1 : 0; }
SSBOOL SSIsRowHidden(HSPREAD h, int row) { return h && row >= 1 && h->isRowHidden(row - 1) ? 1 : 0; }

SSBOOL SSSetActiveCell(HSPREAD h, int col, int row) {
    if (!h || !InSheet(h->Sheet(), col, row)) return 0;
    h->SetActiveCellQuietly(col, row);
    return 1;
}

SSBOOL SSGetActiveCell(HSPREAD h, int* col, int* row) {
    if (!h) return 0;
    QModelIndex i = h->currentIndex();
    int c = i.isValid() ? i.column() + 1 : 1;
    int r = i.isValid() ? i.row() + 1 : 1;
    if (col) *col = c;
    if (row) *row = r;
    return 1;
}

SSBOOL SSSetSelectBlock(HSPREAD h, int col, int row, int col2, int row2) {
    if (!h) return 0;
    SpreadGridModel* s = h->Sheet();
    Span cols = s->ColSpan(col, col2, 1), rows = s->RowSpan(row, row2, 1);
    if (cols.Empty() || rows.Empty()) return 0;
    QItemSelection sel(s->index(rows.lo - 1, cols.lo - 1), s->index(rows.hi - 1, cols.hi - 1));
    h->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    return 1;
}

SSBOOL SSGetSelectBlock(HSPREAD h, int* col, int* row, int* col2, int* row2) {
    int c = -1, r = -1, c2 = -1, r2 = -1;
    if (h) {
        const QItemSelection sel = h->selectionModel()->selection();
        for (const QItemSelectionRange& range : sel) {
            if (c == -1) {
                c = range.left() + 1; r = range.top() + 1;
                c2 = range.right() + 1; r2 = range.bottom() + 1;
            } else {
                c = std::min(c, range.left() + 1); r = std::min(r, range.top() + 1);
                c2 = std::max(c2, range.right() + 1); r2 = std::max(r2, range.bottom() + 1);
            }
        }
    }
    if (col) *col = c;
    if (row) *row = r;
    if (col2) *col2 = c2;
    if (row2) *row2 = r2;
    return c != -1 ? 1 : 0;
}

SSBOOL SSClearSelection(HSPREAD h) {
    if (!h) return 0;
    h->selectionModel()->clearSelection();
    return 1;
}

SSBOOL SSSetStartingNumbers(HSPREAD h, int colNumber, int rowNumber) {
    if (!h) return 0;
    h->Sheet()->SetStartingNumbers(colNumber, rowNumber);
    return 1;
}

SSBOOL SSGetStartingNumbers(HSPREAD h, int* colNumber, int* rowNumber) {
    if (!h) return 0;
    if (colNumber) *colNumber = h->Sheet()->StartCol();
    if (rowNumber) *rowNumber = h->Sheet()->StartRow();
    return 1;
}

SSBOOL SSSetFreeze(HSPREAD h, int cols, int rows) {
    if (!h) return 0;
    h->SetFreeze(cols, rows);
    return 1;
}

SSBOOL SSGetFreeze(HSPREAD h, int* cols, int* rows) {
    if (!h) return 0;
    if (cols) *cols = h->FrozenCols();
    if (rows) *rows = h->FrozenRows();
    return 1;
}

SSBOOL SSSetBackColorStyle(HSPREAD h, short style) {
    if (!h) return 0;
    h->SetBackColorStyle(style);
    return 1;
}

short SSGetBackColorStyle(HSPREAD h) { return h ? h->BackColorStyle() : 0; }

SSBOOL SSSetLockColor(HSPREAD h, SSCOLORREF background, SSCOLORREF foreground) {
    if (!h) return 0;
    h->Sheet()->SetLockColors(background, foreground);
    return 1;
}

SSBOOL SSGetLockColor(HSPREAD h, SSCOLORREF* background, SSCOLORREF* foreground) {
    if (!h) return 0;
    SSCOLORREF b, f;
    h->Sheet()->LockColors(&b, &f);
    if (background) *background = b;
    if (foreground) *foreground = f;
    return 1;
}

// ---- data ----

SSBOOL SSSetData(HSPREAD h, int col, int row, const char* text) {
    return SSSetDataRange(h, col, row, col, row, text);
}

SSBOOL SSSetDataRange(HSPREAD h, int col, int row, int col2, int row2, const char* text) {
    if (!h) return 0;
    SpreadGridModel* s = h->Sheet();
    Span cols = s->ColSpan(col, col2, 0), rows = s->RowSpan(row, row2, 0);
    if (cols.Empty() || rows.Empty()) return 0;
    s->SetTextRange(cols, rows, text ? text : "");
    return 1;
}

int SSGetData(HSPREAD h, int col, int row, char* buffer, std::size_t size) {
    if (!h) return CopyOut(std::string(), buffer, size);
    return CopyOut(h->Sheet()->Text(col, row), buffer, size);
}

int SSGetDataLen(HSPREAD h, int col, int row) {
    return h ? static_cast<int>(h->Sheet()->Text(col, row).size()) : 0;
}

SSBOOL SSSetValue(HSPREAD h, int col, int row, const char* value) {
    return SSSetValueRange(h, col, row, col, row, value);
}

SSBOOL SSSetValueRange(HSPREAD h, int col, int row, int col2, int row2, const char* value) {
    if (!h) return 0;
    SpreadGridModel* s = h->Sheet();
    Span cols = s->ColSpan(col, col2, 0), rows = s->RowSpan(row, row2, 0);
    if (cols.Empty() || rows.Empty()) return 0;
    std::string v = value ? value : "";
    for (int c = cols.lo; c <= cols.hi; ++c)
        for (int r = rows.lo; r <= rows.hi; ++r) s->SetText(c, r, s->ValueToText(c, r, v));
    s->Changed(cols, rows);
    return 1;
}

int SSGetValue(HSPREAD h, int col, int row, char* buffer, std::size_t size) {
    if (!h) return CopyOut(std::string(), buffer, size);
    return CopyOut(h->Sheet()->Value(col, row), buffer, size);
}

SSBOOL SSClearDataRange(HSPREAD h, int col, int row, int col2, int row2) {
    return SSSetDataRange(h, col, row, col2, row2, "");
}

// ---- cell types ----

SS_CELLTYPE* SSSetTypeDate(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const void*, const void*,
                           const void*) {
    return Fresh(ct, SS_TYPE_DATE, style);
}

SS_CELLTYPE* SSSetTypeTime(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const void*, const void*,
                           const void*) {
    return Fresh(ct, SS_TYPE_TIME, style);
}

SS_CELLTYPE* SSSetTypeEdit(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, std::int16_t length,
                           std::int16_t charSet, std::int16_t charCase) {
    if (!Fresh(ct, SS_TYPE_EDIT, style)) return nullptr;
    ct->EditLength = length;
    ct->LeadWord = charSet;
    ct->EditCase = charCase;
    return ct;
}

SS_CELLTYPE* SSSetTypeNumber(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, std::uint8_t decimals,
                             double minimum, double maximum, SSBOOL separator) {
    if (!Fresh(ct, SS_TYPE_NUMBER, style)) return nullptr;
    ct->NumDecimals = decimals;
    ct->NumMin = std::min(minimum, maximum);
    ct->NumMax = std::max(minimum, maximum);
    ct->NumSeparator = separator;
    return ct;
}

SS_CELLTYPE* SSSetTypeStaticText(HSPREAD, SS_CELLTYPE* ct, std::int32_t style) {
    return Fresh(ct, SS_TYPE_STATICTEXT, style);
}

SS_CELLTYPE* SSSetTypeButton(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* caption,
                             const char*, short, const char*, short, short, short, const void*) {
    if (!Fresh(ct, SS_TYPE_BUTTON, style)) return nullptr;
    ct->Text = caption ? caption : "";
    return ct;
}

SS_CELLTYPE* SSSetTypeComboBox(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* list) {
    if (!Fresh(ct, SS_TYPE_COMBOBOX, style)) return nullptr;
    ct->Text = list ? list : "";
    return ct;
}

SS_CELLTYPE* SSSetTypeComboBoxEx(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* list,
                                 std::int16_t listRows, std::int16_t maxLength,
                                 std::int16_t dropWidth, const void*, std::int8_t autoSearch) {
    if (!Fresh(ct, SS_TYPE_COMBOBOX, style)) return nullptr;
    ct->Text = list ? list : "";
    ct->ListRows = listRows;
    ct->MaxLength = maxLength;
    ct->DropWidth = dropWidth;
    ct->AutoSearch = autoSearch;
    return ct;
}

SS_CELLTYPE* SSSetTypeCheckBox(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* caption) {
    if (!Fresh(ct, SS_TYPE_CHECKBOX, style)) return nullptr;
    ct->Text = caption ? caption : "";
    return ct;
}

SSBOOL SSSetCellType(HSPREAD h, int col, int row, const SS_CELLTYPE* ct) {
    return SSSetCellTypeRange(h, col, row, col, row, ct);
}

SSBOOL SSSetCellTypeRange(HSPREAD h, int col, int row, int col2, int row2, const SS_CELLTYPE* ct) {
    if (!h) return 0;
    SpreadGridModel* s = h->Sheet();
    return SetTypeArea(h, s->ColSpan(col, col2, 1), s->RowSpan(row, row2, 1), ct);
}

SSBOOL SSGetCellType(HSPREAD h, int col, int row, SS_CELLTYPE* ct) {
    if (!h || !ct) return 0;
    SpreadGridModel* s = h->Sheet();
    bool colOk = col == -1 || (col >= 1 && col <= s->MaxCols());
    bool rowOk = row == -1 || (row >= 1 && row <= s->MaxRows());
    if (!colOk || !rowOk) return 0;
    *ct = s->LevelType(col, row);
    return 1;
}

// ---- appearance ----

SSBOOL SSSetColor(HSPREAD h, int col, int row, SSCOLORREF background, SSCOLORREF foreground) {
    return SSSetColorRange(h, col, row, col, row, background, foreground);
}

SSBOOL SSSetColorRange(HSPREAD h, int col, int row, int col2, int row2, SSCOLORREF background,
                       SSCOLORREF foreground) {
    if (!h) return 0;
    SpreadGridModel* s = h->Sheet();
    s->SetAttr(s->ColSpan(col, col2, 1), s->RowSpan(row, row2, 1), Slot::Color,
               [=](qvgrid::CellAttr& a) {
                   a.hasColor = true;
                   a.back = background;
                   a.fore = foreground;
               });
    return 1;
}

SSBOOL SSGetColor(HSPREAD h, int col, int row, SSCOLORREF* background, SSCOLORREF* foreground) {
    if (!h) return 0;
    SSCOLORREF b, f;
    h->Sheet()->ColorAt(col, row, &b, &f);
    if (background) *background = b;
    if (foreground) *foreground = f;
    return 1;
}

SSBOOL SSSetBorder(HSPREAD h, int col, int row, unsigned short type, unsigned short style,
                   SSCOLORREF colour) {
    return SSSetBorderRange(h, col, row, col, row, type, style, colour);
}

SSBOOL SSSetBorderRange(HSPREAD h, int col, int row, int col2, int row2, unsigned short type,
                        unsigned short style, SSCOLORREF colour) {
    if (!h) return 0;
    SpreadGridModel* s = h->Sheet();
    s->SetAttr(s->ColSpan(col, col2, 1), s->RowSpan(row, row2, 1), Slot::Border,
               [=](qvgrid::CellAttr& a) {
                   a.hasBorder = true;
                   a.borderType = type;
                   a.borderStyle = style;
                   a.borderColor = colour;
               });
    return 1;
}

SSBOOL SSGetBorder(HSPREAD h, int col, int row, unsigned short* type, unsigned short* style,
                   SSCOLORREF* colour) {
    if (!h) return 0;
    unsigned short t, st;
    SSCOLORREF c;
    h->Sheet()->BorderAt(col, row, &t, &st, &c);
    if (type) *type = t;
    if (style) *style = st;
    if (colour) *colour = c;
    return 1;
}

SSBOOL SSSetLock(HSPREAD h, int col, int row, SSBOOL lock) {
    return SSSetLockRange(h, col, row, col, row, lock);
}

SSBOOL SSSetLockRange(HSPREAD h, int col, int row, int col2, int row2, SSBOOL lock) {
    if (!h) return 0;
    SpreadGridModel* s = h->Sheet();
    std::int8_t v = lock ? 1 : 0;
    s->SetAttr(s->ColSpan(col, col2, 1), s->RowSpan(row, row2, 1), Slot::Lock,
               [v](qvgrid::CellAttr& a) { a.lock = v; });
    return 1;
}

SSBOOL SSGetLock(HSPREAD h, int col, int row) {
    return h && h->Sheet()->LockAt(col, row) ? 1 : 0;
}

SSBOOL SSSetFont(HSPREAD h, int col, int row, HSSFONT font, SSBOOL redraw) {
    return SSSetFontRange(h, col, row, col, row, font, redraw);
}

SSBOOL SSSetFontRange(HSPREAD h, int col, int row, int col2, int row2, HSSFONT font, SSBOOL) {
    SS_LOGFONT lf;
    if (!h || !SSGetFontDescription(font, &lf)) return 0;
    SpreadGridModel* s = h->Sheet();
    int id = s->AddFont(lf);
    s->SetAttr(s->ColSpan(col, col2, 1), s->RowSpan(row, row2, 1), Slot::Font,
               [id](qvgrid::CellAttr& a) { a.font = id; });
    return 1;
}

HSSFONT SSGetFont(HSPREAD h, int col, int row) {
    if (!h) return 0;
    const SS_LOGFONT& lf = h->Sheet()->FontAt(col, row);
    FontRegistry& r = Fonts();
    std::string key = FontKey(lf);
    auto it = r.libraryOwned.find(key);
    if (it != r.libraryOwned.end()) return it->second;
    HSSFONT handle = SSCreateFont(lf);
    r.libraryOwned[key] = handle;
    return handle;
}
