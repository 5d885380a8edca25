#pragma once
// SpreadOCX_To_DLL: the program's grid wrapper. It turns the grid library's
// call-per-cell SS* interface into a cursor model: set Row and Col (and, for
// a block, Row2, Col2 and BlockMode 1), then call an operation that acts on
// the cursor cell or on the block Col..Col2 x Row..Row2. Coordinates are the
// library's: from 1, 0 the headers, -1 all. The wrapper also keeps one
// cell-type record, so that one setting of a cell's type can be changed, and
// a text buffer for reads (a text read through it holds at most 1023
// characters). Setters return what the library call returned.
#include "platform/grid/SpreadSheet.h"

#include <array>
#include <string>

class QWidget;

// Cell kinds, the program's own numbering of cell types.
enum : int {
    kCellDate = 0,
    kCellEdit = 1,
    kCellNumberDecimals = 2,
    kCellWholeNumber = 3,
    kCellStaticText = 5,
    kCellTime = 6,
    kCellButton = 7,
    kCellComboBox = 8,
    kCellCheckBox = 10,
    kCellNumber = 13,
    kCellComboBoxEx = 17,
};

class SpreadOCX_To_DLL {
public:
    static constexpr const char* kRuntimeClassName = "SpreadOCX_To_DLL";

    SpreadOCX_To_DLL();

    // Binds the wrapper to a dialog's grid control; a null control (or a
    // window that is not a grid) gives handle 0, with which every call does nothing.
    void AttachControl(QWidget* control);
    QWidget* AttachedControl() const { return m_control; }
    HSPREAD GridWindow() const { return m_hWnd; }
    // The cell-type record of the last type operation.
    const SS_CELLTYPE& CellTypeRecord() const { return m_cellType; }

    // Cursor and block
    void SetRow(int value) { Row = value; }
    void SetCol(int value) { Col = value; }
    void SetRow2(int value) { Row2 = value; }
    void SetCol2(int value) { Col2 = value; }
    void SetBlockMode(int value) { BlockMode = value; }

    // Text and values
    SSBOOL SetText(const std::string& text);
    std::string GetText();
    // -1 for an empty cell; otherwise the leading digits as with atol.
    int GetValueInt();
    SSBOOL SetValueInt(int value);

    // Grid size and layout
    SSBOOL SetMaxRows(int n);
    SSBOOL SetMaxCols(int n);
    int GetMaxRows();
    int GetMaxCols();
    SSBOOL SetCurrentColWidth(double width);
    SSBOOL SetCurrentRowHeight(double height);
    SSBOOL SetColHidden(int flag);   // nonzero hides
    SSBOOL SetRowHidden(int flag);
    SSBOOL SetActiveCell(int col, int row);
    SSBOOL SetStartingNumbers(int firstColNumber, int firstRowNumber);
    SSBOOL SetGridBool0(int value);
    SSBOOL SetGridBool3(int value);
    SSBOOL SetGridBool4(int value);
    // 0 none, 1 horizontal, 2 vertical, 3 both; any other value none.
    void SetScrollBars(int value);

    // Appearance
    SSBOOL SetColor(SSCOLORREF background, SSCOLORREF foreground);
    SSBOOL SetBackColor(SSCOLORREF background);
    SSBOOL SetBorder(short type, short style, SSCOLORREF colour);
    SSBOOL SetLock(int lock);
    // Mode 1: the cursor cell's font height times value / 100; else value.
    SSBOOL SetFontHeight(float value, int mode);

    // Cell types
    SS_CELLTYPE* SetCellTypeByKind(int kind, const char* text = nullptr, int length = 64,
                                   int editable = 0, double maximum = 99999999999999.0,
                                   double minimum = -99999999999999.0, int decimals = 2,
                                   int style = -1, int settingA = -1, int settingB = -1,
                                   int settingC = -1, int applyToCursor = 1, int useRange = 0,
                                   int col = 1, int row = 1, int col2 = 1, int row2 = 1);
    SS_CELLTYPE* SetEditCell(int length);
    SS_CELLTYPE* SetComboCell(const std::string& list);
    SS_CELLTYPE* SetButtonCell(const std::string& caption);
    SS_CELLTYPE* SetCheckBoxCell(const std::string& caption);
    int GetCellTypeKind(int useCursor, int col, int row);
    // 1 when the cursor cell already was a combo box (its list rows, length,
    // drop-down width and search mode are kept), else 0.
    int SetComboList(const std::string& list, int editable, int listRows, int maxLength);
    SSBOOL SetTypeNumberMin(double value);
    SSBOOL SetTypeNumberMax(double value);
    SSBOOL SetTypeNumberDecPlaces(short value);
    SSBOOL SetTypeComboBoxEditable(int flag);
    // flag: 0x100000 left, 0x200000 centre, 0x400000 right; others do nothing.
    SSBOOL SetTypeHAlign(int flag);
    SSBOOL SetTypeLeadWord(short value);
    // The lead word of an edit cell is its character set.
    SSBOOL SetTypeEditCharSet(short value) { return SetTypeLeadWord(value); }

    // ---- grid state ----
    int GetTopRow();
    int GetActiveCol();
    int GetActiveRow();
    int GetColHidden();   // nonzero when the cursor column is hidden
    double GetColWidth(int col);
    SSBOOL SetColWidth(int col, double width);
    int GetAutoSizeVisibleRows();

    // ---- the cursor cell's type, read back and changed ----
    double GetTypeNumberMax();
    double GetTypeNumberMin();
    short GetTypeNumberDecPlaces();
    // 1 when the list is editable (style bit 2), else 0.
    int GetTypeComboBoxEditable();
    // The alignment flag as SetTypeHAlign takes it (left when none is set).
    int GetTypeHAlign();
    // A list cell's edit-text length, or an edit cell's text length.
    SSBOOL SetTypeMaxEditLen(short length);
    // Dropped-list rows of a list cell; other cells are left as they are.
    SSBOOL SetTypeComboBoxMaxDrop(short rows);
    // Alignment of a check box cell (0x100000, 0x200000 or 0x400000 only).
    SSBOOL SetTypeCheckAlign(int flag);

    // ---- cells addressed directly, and the cursor cell's list ----
    // Sets one cell's text; the cursor does not move.
    SSBOOL SetCellTextAt(int col, int row, const std::string& text);
    // One cell's text (at most 1023 characters); the cursor moves there.
    std::string GetCellTextAt(int col, int row) {
        Col = col;
        Row = row;
        return GetText();
    }
    // The cursor cell's longest text: a list cell's edit length, else the
    // edit cell's length.
    int GetTypeMaxLength();
    // The cursor cell's list items joined by tabs (no trailing tab); empty
    // for a cell that is no list.
    std::string GetComboListText();
    // 1 when a block of more than one cell is selected, else 0.
    int HasSelectBlock();
    // The selected block's corners; the outputs keep their values when no
    // block is selected.
    void GetSelectBlock(int& col, int& row, int& col2, int& row2);

    // ---- the block Col,Row to Col2,Row2, whatever BlockMode says ----
    SSBOOL SetBlockColor(SSCOLORREF background, SSCOLORREF foreground);
    SSBOOL SetBlockBorder(short type, short style, SSCOLORREF colour);

    // ---- rows and columns ----
    SSBOOL InsertRows(int firstRow, int count);
    SSBOOL InsertCols(int firstCol, int count);
    SSBOOL DeleteRows(int firstRow, int count);
    SSBOOL DeleteCols(int firstCol, int count);
    SSBOOL CopyCols(int firstCol, int lastCol, int destCol);
    SSBOOL ActivateCursorCell();
    SSBOOL ShowCursorCell(short position);

    // ---- exports, forwarded to the grid ----
    SSBOOL ExportToExcel(const std::string& fileName, const std::string& sheetName, const std::string& logFile);
    SSBOOL ExportToTextFile(const std::string& fileName, const std::string& cellDelimiter,
                            const std::string& colDelimiter, const std::string& rowDelimiter, long flags,
                            const std::string& logFile);

    // ---- integer cells and moving the cursor ----
    // The cursor cell's (or, in block mode, the block's) integer limits.
    SSBOOL SetIntegerMin(int value) { return SetTypeNumberMin(value); }
    SSBOOL SetIntegerMax(int value) { return SetTypeNumberMax(value); }
    // Makes the cell the grid's active cell and scrolls it into view.
    SSBOOL GoToCell(int col, int row);

    int Row = 1;
    int Col = 1;
    int Row2 = 1;
    int Col2 = 1;
    int BlockMode = 0;

private:
    SSBOOL ApplyRecordToCursor();

    QWidget* m_control = nullptr;
    HSPREAD m_hWnd = nullptr;
    char m_text[1024];
    SS_CELLTYPE m_cellType;
};

// The same as wrapper.SetText(text).
SSBOOL SetGridText(SpreadOCX_To_DLL& wrapper, const std::string& text);
// Writes texts[i] into the header of column i + 1 (count clipped to the
// sheet's columns); returns the count written. The cursor stays on row 0.
int SetGridColumnHeaders(SpreadOCX_To_DLL& wrapper, const std::string* texts, int count);
// The same with a whole title table.
template <std::size_t N>
int SetGridColumnHeaders(SpreadOCX_To_DLL& wrapper, const std::array<std::string, N>& titles) {
    return SetGridColumnHeaders(wrapper, titles.data(), static_cast<int>(N));
}
