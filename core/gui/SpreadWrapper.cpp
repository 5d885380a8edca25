#include "core/gui/SpreadWrapper.h"

#include "core/QuietMessageBox.h"
#include "platform/grid/SpreadGrid.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr std::int32_t kAlignFlags[3] = {0x100000, 0x200000, 0x400000};
constexpr std::int32_t kAlignLowBits[3] = {0x200, 0x1, 0x2};

// What a cell refuses of the user's typing or pasting is told in the
// program's message box, as every other refusal is.
[[maybe_unused]] const bool kCellRefusalsTold = [] {
    SSSetRefusalReporter([](HSPREAD, int, int, const std::string& message) { QuietMessageBox(message, MB_OK); });
    return true;
}();
}  // namespace

SpreadOCX_To_DLL::SpreadOCX_To_DLL() {
    std::memset(m_text, 0, sizeof m_text);
}

void SpreadOCX_To_DLL::AttachControl(QWidget* control) {
    m_control = control;
    m_hWnd = control ? SpreadHandle(control) : nullptr;
}

SSBOOL SpreadOCX_To_DLL::SetText(const std::string& text) {
    if (BlockMode == 1) return SSSetDataRange(m_hWnd, Col, Row, Col2, Row2, text.c_str());
    return SSSetData(m_hWnd, Col, Row, text.c_str());
}

std::string SpreadOCX_To_DLL::GetText() {
    m_text[0] = '\0';
    SSGetData(m_hWnd, Col, Row, m_text, sizeof m_text);
    return m_text;
}

int SpreadOCX_To_DLL::GetValueInt() {
    std::memset(m_text, 0, sizeof m_text);
    SSGetValue(m_hWnd, Col, Row, m_text, sizeof m_text);
    if (m_text[0] == '\0') return -1;
    return static_cast<int>(std::atol(m_text));
}

SSBOOL SpreadOCX_To_DLL::SetValueInt(int value) {
    std::string text = std::to_string(value);
    if (BlockMode != 0) return SSSetValueRange(m_hWnd, Col, Row, Col2, Row2, text.c_str());
    return SSSetValue(m_hWnd, Col, Row, text.c_str());
}

SSBOOL SpreadOCX_To_DLL::SetMaxRows(int n) { return SSSetMaxRows(m_hWnd, n); }
SSBOOL SpreadOCX_To_DLL::SetMaxCols(int n) { return SSSetMaxCols(m_hWnd, n); }
int SpreadOCX_To_DLL::GetMaxRows() { return SSGetMaxRows(m_hWnd); }
int SpreadOCX_To_DLL::GetMaxCols() { return SSGetMaxCols(m_hWnd); }
SSBOOL SpreadOCX_To_DLL::SetCurrentColWidth(double width) { return SSSetColWidth(m_hWnd, Col, width); }
SSBOOL SpreadOCX_To_DLL::SetCurrentRowHeight(double height) { return SSSetRowHeight(m_hWnd, Row, height); }
SSBOOL SpreadOCX_To_DLL::SetColHidden(int flag) { return SSShowCol(m_hWnd, Col, flag == 0 ? 1 : 0); }
SSBOOL SpreadOCX_To_DLL::SetRowHidden(int flag) { return SSShowRow(m_hWnd, Row, flag == 0 ? 1 : 0); }
SSBOOL SpreadOCX_To_DLL::SetActiveCell(int col, int row) { return SSSetActiveCell(m_hWnd, col, row); }
SSBOOL SpreadOCX_To_DLL::SetStartingNumbers(int firstColNumber, int firstRowNumber) {
    return SSSetStartingNumbers(m_hWnd, firstColNumber, firstRowNumber);
}
SSBOOL SpreadOCX_To_DLL::SetGridBool0(int value) { return SSSetBool(m_hWnd, 0, value); }
SSBOOL SpreadOCX_To_DLL::SetGridBool3(int value) { return SSSetBool(m_hWnd, 3, value); }
SSBOOL SpreadOCX_To_DLL::SetGridBool4(int value) { return SSSetBool(m_hWnd, 4, value); }

void SpreadOCX_To_DLL::SetScrollBars(int value) {
    SSSetBool(m_hWnd, 10, value == 1 || value == 3 ? 1 : 0);
    SSSetBool(m_hWnd, 11, value == 2 || value == 3 ? 1 : 0);
}

SSBOOL SpreadOCX_To_DLL::SetColor(SSCOLORREF background, SSCOLORREF foreground) {
    if (BlockMode == 1) return SSSetColorRange(m_hWnd, Col, Row, Col2, Row2, background, foreground);
    return SSSetColor(m_hWnd, Col, Row, background, foreground);
}

SSBOOL SpreadOCX_To_DLL::SetBackColor(SSCOLORREF background) { return SetColor(background, 0); }

SSBOOL SpreadOCX_To_DLL::SetBorder(short type, short style, SSCOLORREF colour) {
    auto t = static_cast<unsigned short>(type), s = static_cast<unsigned short>(style);
    if (BlockMode == 1) return SSSetBorderRange(m_hWnd, Col, Row, Col2, Row2, t, s, colour);
    return SSSetBorder(m_hWnd, Col, Row, t, s, colour);
}

SSBOOL SpreadOCX_To_DLL::SetLock(int lock) {
    if (BlockMode == 1) return SSSetLockRange(m_hWnd, Col, Row, Col2, Row2, lock);
    return SSSetLock(m_hWnd, Col, Row, lock);
}

SSBOOL SpreadOCX_To_DLL::SetFontHeight(float value, int mode) {
    SS_LOGFONT lf;
    SSGetFontDescription(SSGetFont(m_hWnd, Col, Row), &lf);
    if (mode == 1)
        lf.lfHeight = static_cast<int>(static_cast<float>(lf.lfHeight) * value / 100.0f);
    else
        lf.lfHeight = static_cast<int>(value);
    HSSFONT font = SSCreateFont(lf);
    SSBOOL result = BlockMode != 0 ? SSSetFontRange(m_hWnd, Col, Row, Col2, Row2, font, 1)
                                   : SSSetFont(m_hWnd, Col, Row, font, 1);
    SSDeleteFont(font);
    return result;
}

SS_CELLTYPE* SpreadOCX_To_DLL::SetCellTypeByKind(int kind, const char* text, int length, int editable,
                                                 double maximum, double minimum, int decimals,
                                                 int style, int settingA, int settingB,
                                                 int settingC, int applyToCursor, int useRange,
                                                 int col, int row, int col2, int row2) {
    auto styleOr = [style](std::int32_t def) { return style == -1 ? def : style; };
    auto comboStyle = [&] {
        if (editable) return style == -1 ? 0x110002 : (style | 2);
        return styleOr(0x110000);
    };
    SS_CELLTYPE* ct = &m_cellType;
    SS_CELLTYPE* result = nullptr;
    switch (kind) {
    case 0:
        result = SSSetTypeDate(m_hWnd, ct, styleOr(0x117000), nullptr, nullptr, nullptr);
        break;
    case 2:
    case 13:
        result = SSSetTypeNumber(m_hWnd, ct, styleOr(0x410000), static_cast<std::uint8_t>(decimals),
                                 minimum, maximum, 0);
        break;
    case 3:
        result = SSSetTypeNumber(m_hWnd, ct, styleOr(0x410000), 0, minimum, maximum, 0);
        break;
    case 5:
        result = SSSetTypeStaticText(m_hWnd, ct, styleOr(0x110000));
        break;
    case 6:
        result = SSSetTypeTime(m_hWnd, ct, styleOr(0x115000), nullptr, nullptr, nullptr);
        break;
    case 7:
        result = SSSetTypeButton(m_hWnd, ct, styleOr(0), text, nullptr, 0, nullptr, 0, 0, 1, nullptr);
        break;
    case 8:
        result = SSSetTypeComboBox(m_hWnd, ct, comboStyle(), text ? text : "");
        break;
    case 10:
        result = SSSetTypeCheckBox(m_hWnd, ct, styleOr(0x120000), text);
        break;
    case 17:
        result = SSSetTypeComboBoxEx(m_hWnd, ct, comboStyle(), text ? text : "",
                                     static_cast<std::int16_t>(settingA == -1 ? 10 : settingA),
                                     static_cast<std::int16_t>(length),
                                     static_cast<std::int16_t>(settingB == -1 ? 0 : settingB), nullptr,
                                     static_cast<std::int8_t>(settingC == -1 ? 2 : settingC));
        break;
    case 4: case 9: case 11: case 12: case 14: case 15: case 16:
        break;   // the record keeps what it last held
    default:   // 1 and every kind outside 0..17
        result = SSSetTypeEdit(m_hWnd, ct, styleOr(0x110000), static_cast<std::int16_t>(length),
                               static_cast<std::int16_t>(settingA == -1 ? 0 : settingA),
                               static_cast<std::int16_t>(settingB == -1 ? 1 : settingB));
        break;
    }
    if (applyToCursor == 1) {
        if (BlockMode == 1) SSSetCellTypeRange(m_hWnd, Col, Row, Col2, Row2, ct);
        else SSSetCellType(m_hWnd, Col, Row, ct);
    } else if (useRange == 1) {
        SSSetCellTypeRange(m_hWnd, col, row, col2, row2, ct);
    } else {
        SSSetCellType(m_hWnd, col, row, ct);
    }
    return result;
}

SS_CELLTYPE* SpreadOCX_To_DLL::SetEditCell(int length) {
    return SetCellTypeByKind(kCellEdit, nullptr, length);
}

SS_CELLTYPE* SpreadOCX_To_DLL::SetComboCell(const std::string& list) {
    return SetCellTypeByKind(kCellComboBox, list.c_str());
}

SS_CELLTYPE* SpreadOCX_To_DLL::SetButtonCell(const std::string& caption) {
    return SetCellTypeByKind(kCellButton, caption.c_str());
}

SS_CELLTYPE* SpreadOCX_To_DLL::SetCheckBoxCell(const std::string& caption) {
    return SetCellTypeByKind(kCellCheckBox, caption.c_str());
}

int SpreadOCX_To_DLL::GetCellTypeKind(int useCursor, int col, int row) {
    if (useCursor == 1) {
        col = Col;
        row = Row;
    }
    if (!SSGetCellType(m_hWnd, col, row, &m_cellType)) return 1;
    static constexpr int kKindOfCode[18] = {1, 0, 1, 4, 1, 1, 5, 6, 9, 16, 7, 8, 10, 11, 12, 13, 14, 15};
    std::uint8_t code = m_cellType.Type;
    return code >= 1 && code <= 17 ? kKindOfCode[code] : 1;
}

int SpreadOCX_To_DLL::SetComboList(const std::string& list, int editable, int listRows, int maxLength) {
    if (GetCellTypeKind(1, 1, 1) == kCellComboBox) {
        const SS_CELLTYPE old = m_cellType;
        int keepEditable = editable != 0 || (old.Style & 2) != 0 ? 1 : 0;
        SetCellTypeByKind(kCellComboBoxEx, list.c_str(), old.MaxLength, keepEditable,
                          99999999999999.0, -99999999999999.0, 2, -1, old.ListRows, old.DropWidth,
                          old.AutoSearch);
        return 1;
    }
    SetCellTypeByKind(kCellComboBoxEx, list.c_str(), maxLength, editable, 99999999999999.0,
                      -99999999999999.0, 2, -1, listRows, 0, 2);
    return 0;
}

SSBOOL SpreadOCX_To_DLL::ApplyRecordToCursor() {
    if (BlockMode != 0) return SSSetCellTypeRange(m_hWnd, Col, Row, Col2, Row2, &m_cellType);
    return SSSetCellType(m_hWnd, Col, Row, &m_cellType);
}

SSBOOL SpreadOCX_To_DLL::SetTypeNumberMin(double value) {
    GetCellTypeKind(1, 1, 1);
    m_cellType.NumMin = value;
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetTypeNumberMax(double value) {
    GetCellTypeKind(1, 1, 1);
    m_cellType.NumMax = value;
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetTypeNumberDecPlaces(short value) {
    GetCellTypeKind(1, 1, 1);
    m_cellType.NumDecimals = value;
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetTypeComboBoxEditable(int flag) {
    GetCellTypeKind(1, 1, 1);
    if (flag == 1) m_cellType.Style |= 2;
    else m_cellType.Style &= ~2;
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetTypeHAlign(int flag) {
    int wanted = -1;
    for (int i = 0; i < 3; ++i)
        if (flag == kAlignFlags[i]) wanted = i;
    if (wanted < 0) return 0;
    GetCellTypeKind(1, 1, 1);
    std::int32_t& style = m_cellType.Style;
    if (!(style & kAlignFlags[wanted])) {
        for (int i = 0; i < 3; ++i) {
            if (i != wanted && (style & kAlignFlags[i])) {
                style &= ~(kAlignFlags[i] | kAlignLowBits[i]);
                style |= kAlignFlags[wanted] | kAlignLowBits[wanted];
                break;
            }
        }
    }
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetTypeLeadWord(short value) {
    GetCellTypeKind(1, 1, 1);
    m_cellType.LeadWord = value;
    return ApplyRecordToCursor();
}

int SpreadOCX_To_DLL::GetTopRow() {
    int col = 1, row = 1;
    SSGetTopLeftCell(m_hWnd, &col, &row);
    return row;
}

int SpreadOCX_To_DLL::GetActiveCol() {
    int col = 0, row = 0;
    SSGetActiveCell(m_hWnd, &col, &row);
    return col;
}

int SpreadOCX_To_DLL::GetActiveRow() {
    int col = 0, row = 0;
    SSGetActiveCell(m_hWnd, &col, &row);
    return row;
}

int SpreadOCX_To_DLL::GetColHidden() { return SSIsColHidden(m_hWnd, Col); }
double SpreadOCX_To_DLL::GetColWidth(int col) { return SSGetColWidth(m_hWnd, col); }
SSBOOL SpreadOCX_To_DLL::SetColWidth(int col, double width) { return SSSetColWidth(m_hWnd, col, width); }
int SpreadOCX_To_DLL::GetAutoSizeVisibleRows() { return SSGetAutoSizeVisibleRows(m_hWnd); }

double SpreadOCX_To_DLL::GetTypeNumberMax() {
    GetCellTypeKind(1, 1, 1);
    return m_cellType.NumMax;
}

double SpreadOCX_To_DLL::GetTypeNumberMin() {
    GetCellTypeKind(1, 1, 1);
    return m_cellType.NumMin;
}

short SpreadOCX_To_DLL::GetTypeNumberDecPlaces() {
    GetCellTypeKind(1, 1, 1);
    return m_cellType.NumDecimals;
}

int SpreadOCX_To_DLL::GetTypeComboBoxEditable() {
    GetCellTypeKind(1, 1, 1);
    return (m_cellType.Style & SSS_COMBO_EDITABLE) != 0 ? 1 : 0;
}

int SpreadOCX_To_DLL::GetTypeHAlign() {
    GetCellTypeKind(1, 1, 1);
    const std::int32_t style = m_cellType.Style;
    if (style & kAlignFlags[0]) return kAlignFlags[0];
    if (style & kAlignFlags[2]) return kAlignFlags[2];
    if (style & kAlignFlags[1]) return kAlignFlags[1];
    return kAlignFlags[0];
}

SSBOOL SpreadOCX_To_DLL::SetTypeMaxEditLen(short length) {
    GetCellTypeKind(1, 1, 1);
    if (m_cellType.Type == SS_TYPE_COMBOBOX)
        m_cellType.MaxLength = length;
    else
        m_cellType.EditLength = length;
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetTypeComboBoxMaxDrop(short rows) {
    if (GetCellTypeKind(1, 1, 1) != kCellComboBox) return 0;
    m_cellType.ListRows = rows;
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetTypeCheckAlign(int flag) {
    if (flag != kAlignFlags[0] && flag != kAlignFlags[1] && flag != kAlignFlags[2]) return 0;
    if (GetCellTypeKind(1, 1, 1) != kCellCheckBox) return 0;
    m_cellType.Style &= ~(kAlignFlags[0] | kAlignFlags[1] | kAlignFlags[2]);
    m_cellType.Style |= flag;
    return ApplyRecordToCursor();
}

SSBOOL SpreadOCX_To_DLL::SetBlockColor(SSCOLORREF background, SSCOLORREF foreground) {
    return SSSetColorRange(m_hWnd, Col, Row, Col2, Row2, background, foreground);
}

SSBOOL SpreadOCX_To_DLL::SetBlockBorder(short type, short style, SSCOLORREF colour) {
    return SSSetBorderRange(m_hWnd, Col, Row, Col2, Row2, static_cast<unsigned short>(type),
                            static_cast<unsigned short>(style), colour);
}

SSBOOL SpreadOCX_To_DLL::InsertRows(int firstRow, int count) { return SSInsertRows(m_hWnd, firstRow, count); }
SSBOOL SpreadOCX_To_DLL::InsertCols(int firstCol, int count) { return SSInsertCols(m_hWnd, firstCol, count); }
SSBOOL SpreadOCX_To_DLL::DeleteRows(int firstRow, int count) { return SSDeleteRows(m_hWnd, firstRow, count); }
SSBOOL SpreadOCX_To_DLL::DeleteCols(int firstCol, int count) { return SSDeleteCols(m_hWnd, firstCol, count); }
SSBOOL SpreadOCX_To_DLL::CopyCols(int firstCol, int lastCol, int destCol) {
    return SSCopyCols(m_hWnd, firstCol, lastCol, destCol);
}
SSBOOL SpreadOCX_To_DLL::ActivateCursorCell() { return SSSetActiveCell(m_hWnd, Col, Row); }
SSBOOL SpreadOCX_To_DLL::ShowCursorCell(short position) { return SSShowCell(m_hWnd, Col, Row, position); }

SSBOOL SpreadOCX_To_DLL::GoToCell(int col, int row) {
    Col = col;
    Row = row;
    SetActiveCell(col, row);
    return ShowCursorCell(0);
}

SSBOOL SpreadOCX_To_DLL::ExportToExcel(const std::string& fileName, const std::string& sheetName,
                                       const std::string& logFile) {
    return SSExportToExcel(m_hWnd, fileName.c_str(), sheetName.c_str(), logFile.c_str());
}

SSBOOL SpreadOCX_To_DLL::ExportToTextFile(const std::string& fileName, const std::string& cellDelimiter,
                                          const std::string& colDelimiter, const std::string& rowDelimiter,
                                          long flags, const std::string& logFile) {
    return SSExportToTextFile(m_hWnd, fileName.c_str(), cellDelimiter.c_str(), colDelimiter.c_str(),
                              rowDelimiter.c_str(), flags, logFile.c_str());
}

SSBOOL SetGridText(SpreadOCX_To_DLL& wrapper, const std::string& text) {
    return wrapper.SetText(text);
}

int SetGridColumnHeaders(SpreadOCX_To_DLL& wrapper, const std::string* texts, int count) {
    int cols = wrapper.GetMaxCols();
    if (count > cols) count = cols;
    wrapper.SetRow(0);
    for (int i = 0; i < count; ++i) {
        wrapper.SetCol(i + 1);
        wrapper.SetText(texts[i]);
    }
    return count < 0 ? 0 : count;
}

SSBOOL SpreadOCX_To_DLL::SetCellTextAt(int col, int row, const std::string& text) {
    return SSSetData(m_hWnd, col, row, text.c_str());
}

int SpreadOCX_To_DLL::GetTypeMaxLength() {
    const int kind = GetCellTypeKind(1, 1, 1);
    return kind == kCellComboBox || kind == kCellComboBoxEx ? m_cellType.MaxLength : m_cellType.EditLength;
}

std::string SpreadOCX_To_DLL::GetComboListText() {
    const int kind = GetCellTypeKind(1, 1, 1);
    if (kind != kCellComboBox && kind != kCellComboBoxEx) return {};
    // The items end at the first empty one, as in the library's item block.
    std::string joined;
    std::size_t start = 0;
    const std::string& list = m_cellType.Text;
    while (start < list.size()) {
        const std::size_t tab = list.find('\t', start);
        const std::string item = list.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (item.empty()) break;
        if (!joined.empty()) joined += '\t';
        joined += item;
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return joined;
}

int SpreadOCX_To_DLL::HasSelectBlock() {
    int c = -1, r = -1, c2 = -1, r2 = -1;
    SSGetSelectBlock(m_hWnd, &c, &r, &c2, &r2);
    // The view selects the cell under the cursor; a block spans more than that.
    return c != -1 && (c != c2 || r != r2) ? 1 : 0;
}

void SpreadOCX_To_DLL::GetSelectBlock(int& col, int& row, int& col2, int& row2) {
    int c = -1, r = -1, c2 = -1, r2 = -1;
    SSGetSelectBlock(m_hWnd, &c, &r, &c2, &r2);
    if (c == -1 && r == -1 && c2 == -1 && r2 == -1) return;
    col = c, row = r, col2 = c2, row2 = r2;
}
