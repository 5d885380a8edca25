#pragma once
// Thin helpers for dialogs that address a grid control directly: each takes
// the grid control's window and passes the rest to the library call of the
// same purpose, returning its result. Column before row; 0 the headers, -1 all.
// Also the tab-separated field lines used for grid lists and stored field
// lists, and the test for a Cancel button being pressed.
#include "platform/grid/SpreadSheet.h"

#include <string>

class QWidget;

SSBOOL GridWndSetBool(QWidget* grid, short option, SSBOOL value);
SSBOOL GridWndSetColWidth(QWidget* grid, int col, double width);
SSBOOL GridWndSetRowHeight(QWidget* grid, int row, double height);
SSBOOL GridWndSetMaxRows(QWidget* grid, int count);
SSBOOL GridWndSetMaxCols(QWidget* grid, int count);
// The whole value of the cell (the library's value form); returns what
// SSGetValue returns, the value's length.
SSBOOL GridWndGetValue(QWidget* grid, int col, int row, std::string& value);
SSBOOL GridWndSetValue(QWidget* grid, int col, int row, const std::string& text);
SSBOOL GridWndSetBackColorStyle(QWidget* grid, short style);
SSBOOL GridWndSetCellTypeRange(QWidget* grid, int col, int row, int col2, int row2,
                               const SS_CELLTYPE* cellType);
SSBOOL GridWndSetFreeze(QWidget* grid, int frozenCols, int frozenRows);
SSBOOL GridWndSetLockRange(QWidget* grid, int col, int row, int col2, int row2, SSBOOL lock);
SSBOOL GridWndGetLockColor(QWidget* grid, SSCOLORREF* background, SSCOLORREF* foreground);
SSBOOL GridWndSetLockColor(QWidget* grid, SSCOLORREF background, SSCOLORREF foreground);
SS_CELLTYPE* GridWndSetTypeButton(QWidget* grid, SS_CELLTYPE* cellType, std::int32_t style,
                                  const char* caption, const char* picture, short pictureKind,
                                  const char* pressedPicture, short pressedKind, short buttonKind,
                                  short shadowSize, const void* colours);
SS_CELLTYPE* GridWndSetTypeEdit(QWidget* grid, SS_CELLTYPE* cellType, std::int32_t style, int length,
                                short charSet, short charCase);
SS_CELLTYPE* GridSetTypeComboBox(QWidget* grid, SS_CELLTYPE* cellType, std::int32_t style,
                                 const char* list);
SSBOOL GridGetActiveCell(QWidget* grid, int* col, int* row);
SSBOOL GridGetCellType(QWidget* grid, int col, int row, SS_CELLTYPE* cellType);
// Nonzero when the cell is locked.
SSBOOL GridGetLock(QWidget* grid, int col, int row);
// Loads a layout file into the grid (nonzero on success); a missing or bad
// file leaves the grid as it was.
SSBOOL LoadGridLayoutFile(QWidget* grid, const std::string& path);
// The full path of a dialog's layout file: the program folder,
// "FpSSFiles_x64/" and the file name.
std::string GridLayoutFilePath(const std::string& fileName);

// A grid control addressed by its window: cells, scrolling, printing and
// exports.
class TSpread {
public:
    static constexpr const char* kRuntimeClassName = "TSpread";

    explicit TSpread(QWidget* window = nullptr) : m_window(window) {}
    void Attach(QWidget* window) { m_window = window; }
    QWidget* Window() const { return m_window; }

    SSBOOL GetData(int col, int row, std::string& text) const;
    SSBOOL SetData(int col, int row, const std::string& text);
    SSBOOL SetLock(int col, int row, SSBOOL lock);
    SSBOOL ShowCol(int col, SSBOOL show);
    SSBOOL ShowRow(int row, SSBOOL show);
    SSBOOL GetTopLeftCell(int* col, int* row);
    // The top-left cell before the last scroll (for top-left-change handlers).
    SSBOOL GetTopLeftPrev(int* col, int* row);
    SSBOOL GetPrintOptions(SS_PRINTOPTIONS* options);
    SSBOOL Print(const std::string& jobName, const SS_PRINTOPTIONS* options);
    SSBOOL ExportToExcel(const std::string& fileName, const std::string& sheetName, const std::string& logFile);
    SSBOOL ExportToTextFile(const std::string& fileName, const std::string& cellDelimiter,
                            const std::string& colDelimiter, const std::string& rowDelimiter, long flags,
                            const std::string& logFile);

private:
    QWidget* m_window;
};

// Splits a line of tab-terminated fields into count strings. Tabs and blanks
// are removed from each field (Red Oak gives RedOak); with useDefaults 1 an
// empty field takes defaults[i]. A last field without its tab takes the rest
// of the line; fields beyond the line are empty (or their defaults).
// defaults may be null when useDefaults is 0.
void SplitTabbedFields(int count, const std::string* defaults, const std::string& line,
                       std::string* fields, int useDefaults);

// Joins count fields, each followed by a tab. trailingMode 0 drops the last
// tab, 1 keeps it, 2 or more appends that many more tabs; a negative mode pads
// with tabs to 18 fields.
void JoinTabbedFields(int count, std::string& line, const std::string* fields, int trailingMode);

// Button states as the platform reports them.
enum : int { kButtonChecked = 0x1, kButtonPushed = 0x4, kButtonFocused = 0x8 };
// The state of the dialog's Cancel button (control id 2: a child button whose
// "controlId" property is 2, or named "2" or "IDCANCEL"); nonzero while it is
// pressed or has the focus; 0 when there is none.
int IsCancelButtonPushed(QWidget* dialog);
