#pragma once
// The grid library's function interface. Every grid form and grid dialog
// drives its grid controls through these SS* calls (mostly by way of the
// grid wrapper in core/gui). The grid itself is CSpreadGrid (SpreadGrid.h);
// this header stays free of Qt so that callers need not pull in the widgets.
//
// Coordinates: column before row, both counted from 1. Row 0 is the column
// header row and column 0 the row header column; -1 as a row or a column
// addresses all rows or all columns (so (c, -1) is column c, (-1, r) row r and
// (-1, -1) the whole sheet). Every call tolerates a null handle and then does
// nothing and returns 0 (or an empty result).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/UserFile.h"

class CSpreadGrid;
using HSPREAD = CSpreadGrid*;
using SSBOOL = int;

// Colours are 0x00BBGGRR values like the Windows RGB macro builds.
using SSCOLORREF = std::uint32_t;
constexpr SSCOLORREF SSRGB(int r, int g, int b) {
    return static_cast<SSCOLORREF>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
// "No colour of its own": the cell shows the colour of its row, column or sheet.
constexpr SSCOLORREF SS_COLOR_DEFAULT = 0xffffffffu;

// Library type codes (the first byte of a cell-type record).
enum : std::uint8_t {
    SS_TYPE_DATE = 1,
    SS_TYPE_EDIT = 2,
    SS_TYPE_STATICTEXT = 6,
    SS_TYPE_TIME = 7,
    SS_TYPE_BUTTON = 10,
    SS_TYPE_COMBOBOX = 11,
    SS_TYPE_CHECKBOX = 12,
    SS_TYPE_NUMBER = 15,
};

// Style word bits. The horizontal alignment is one of three flags, each with
// a companion low bit; for a combo box the value 2 makes it editable.
enum : std::int32_t {
    SSS_ALIGN_LEFT = 0x100000,     // with 0x200
    SSS_ALIGN_CENTER = 0x200000,   // with 0x1
    SSS_ALIGN_RIGHT = 0x400000,    // with 0x2
    SSS_VCENTER = 0x010000,
    SSS_COMBO_EDITABLE = 0x2,
};

// Edit cells: character sets (the record's lead word) and case settings.
enum : std::int16_t {
    SS_CHRSET_ANY = 0,
    SS_CHRSET_ALPHA = 1,
    SS_CHRSET_NUMERIC = 2,   // digits, sign and decimal point
    SS_CHRSET_ALPHANUM = 3,
};
enum : std::int16_t { SS_CASE_LOWER = 0, SS_CASE_NOCASE = 1, SS_CASE_UPPER = 2 };

// Boolean grid options (SSSetBool / SSGetBool).
enum : short {
    SSB_PROTECT = 0,           // locked cells cannot be edited (default on)
    SSB_ALLOWCOLRESIZE = 1,    // the user may drag column widths (default on)
    SSB_ALLOWROWRESIZE = 2,    // the user may drag row heights (default off)
    SSB_SHOWCOLHEADERS = 3,    // default on
    SSB_SHOWROWHEADERS = 4,    // default on
    SSB_GRIDLINES = 5,         // default on
    SSB_HORZSCROLLBAR = 10,    // default on
    SSB_VERTSCROLLBAR = 11,    // default on
    SSB_REDRAW = 12,           // off: changes are not painted until it is on again
    SSB_PRINTCOLHEADERS = 13,  // the captions head each printed page and a workbook export (default on)
};

// Border sides (SSSetBorder type, bits) and line styles.
enum : unsigned short {
    SS_BORDER_LEFT = 1, SS_BORDER_RIGHT = 2, SS_BORDER_TOP = 4, SS_BORDER_BOTTOM = 8,
};
enum : unsigned short {
    SS_BORDERSTYLE_NONE = 0, SS_BORDERSTYLE_SOLID = 1, SS_BORDERSTYLE_DASH = 2,
    SS_BORDERSTYLE_DOT = 3,
};

// A cell type. Built by the SSSetType* calls, read back by SSGetCellType and
// applied with SSSetCellType / SSSetCellTypeRange.
struct SS_CELLTYPE {
    std::uint8_t Type = 0;        // SS_TYPE_*
    std::int32_t Style = 0;       // style word
    // The 16 bits that begin the kind-specific part: the character set of an
    // edit cell; kept but unused by the other kinds.
    std::int16_t LeadWord = 0;
    // Edit
    std::int16_t EditLength = 0;
    std::int16_t EditCase = SS_CASE_NOCASE;
    // Number
    double NumMin = 0.0;
    double NumMax = 0.0;
    std::int16_t NumDecimals = 0;
    SSBOOL NumSeparator = 0;
    // Combo boxes: the list (items separated by tabs); extended settings.
    std::int16_t ListRows = 10;
    std::int16_t MaxLength = 64;
    std::int16_t DropWidth = 0;
    std::int8_t AutoSearch = 2;
    // Caption of a button or check box; list of a combo box.
    std::string Text;
};

// A font description (the part of a Windows LOGFONT the grid uses). A
// negative height is the character height in pixels, a positive one the
// cell height of the font.
struct SS_LOGFONT {
    int lfHeight = -12;
    int lfWeight = 400;   // 700 bold
    bool lfItalic = false;
    bool lfUnderline = false;
    char lfFaceName[32] = {};
};
using HSSFONT = std::intptr_t;   // 0: no font

HSSFONT SSCreateFont(const SS_LOGFONT& description);
// False for an unknown handle.
bool SSGetFontDescription(HSSFONT font, SS_LOGFONT* description);
// Deletes a font made by SSCreateFont; handles given out by SSGetFont belong
// to the grid library and are not deleted.
void SSDeleteFont(HSSFONT font);

// What a grid tells its dialog. Each hook receives the grid's handle.
class ISpreadNotify {
public:
    virtual ~ISpreadNotify() = default;
    // The user moves the active cell from (col, row) to (newCol, newRow).
    // Returning true refuses the move: the active cell stays. A handler may
    // itself move the active cell with SSSetActiveCell; that move wins.
    virtual bool LeaveCell(HSPREAD, int /*col*/, int /*row*/, int /*newCol*/, int /*newRow*/) {
        return false;
    }
    // The user changed a cell's data (editing, a combo choice, a check box).
    virtual void DataChange(HSPREAD, int /*col*/, int /*row*/) {}
    // Row 0 / column 0 for a click on a header.
    virtual void Click(HSPREAD, int /*col*/, int /*row*/) {}
    virtual void DblClick(HSPREAD, int /*col*/, int /*row*/) {}
    // A push button or check box cell was pressed.
    virtual void ButtonClicked(HSPREAD, int /*col*/, int /*row*/) {}
    virtual void ComboSelChange(HSPREAD, int /*col*/, int /*row*/) {}
    virtual void EditModeOn(HSPREAD, int /*col*/, int /*row*/) {}
    // Editing ended; changed is true when the cell's data was replaced.
    virtual void EditModeOff(HSPREAD, int /*col*/, int /*row*/, bool /*changed*/) {}
    // A key went down (Windows virtual-key code; shift bits 1 Shift, 2 Ctrl, 4 Alt).
    virtual void KeyDown(HSPREAD, int /*virtualKey*/, int /*shift*/) {}
};

// Sheet
SSBOOL SSSetNotify(HSPREAD, ISpreadNotify* notify);   // null removes
SSBOOL SSSetMaxRows(HSPREAD, int rows);
SSBOOL SSSetMaxCols(HSPREAD, int cols);
int SSGetMaxRows(HSPREAD);
int SSGetMaxCols(HSPREAD);
SSBOOL SSSetBool(HSPREAD, short option, SSBOOL value);   // returns the previous value
SSBOOL SSGetBool(HSPREAD, short option);
// Widths in characters of the sheet's font (column 0: the row headers; -1:
// every column); heights in points (row 0: the column headers; -1: every row).
SSBOOL SSSetColWidth(HSPREAD, int col, double width);
SSBOOL SSSetRowHeight(HSPREAD, int row, double height);
double SSGetColWidth(HSPREAD, int col);
double SSGetRowHeight(HSPREAD, int row);
SSBOOL SSShowCol(HSPREAD, int col, SSBOOL show);
SSBOOL SSShowRow(HSPREAD, int row, SSBOOL show);
SSBOOL SSIsColHidden(HSPREAD, int col);
SSBOOL SSIsRowHidden(HSPREAD, int row);
SSBOOL SSSetActiveCell(HSPREAD, int col, int row);   // no leave-cell notification
SSBOOL SSGetActiveCell(HSPREAD, int* col, int* row);
// Block selection; (-1, -1, -1, -1) as a result means no block.
SSBOOL SSSetSelectBlock(HSPREAD, int col, int row, int col2, int row2);
SSBOOL SSGetSelectBlock(HSPREAD, int* col, int* row, int* col2, int* row2);
SSBOOL SSClearSelection(HSPREAD);
// The numbers the headers show for the first column and the first row.
SSBOOL SSSetStartingNumbers(HSPREAD, int colNumber, int rowNumber);
SSBOOL SSGetStartingNumbers(HSPREAD, int* colNumber, int* rowNumber);
// Columns (from the left) and rows (from the top) that do not scroll.
SSBOOL SSSetFreeze(HSPREAD, int cols, int rows);
SSBOOL SSGetFreeze(HSPREAD, int* cols, int* rows);
// 0 solid background over the grid lines, 1 under them, 2 horizontal grid
// lines only, 3 vertical grid lines only.
SSBOOL SSSetBackColorStyle(HSPREAD, short style);
short SSGetBackColorStyle(HSPREAD);
// Colours shown by locked cells while protection is on (SS_COLOR_DEFAULT:
// locked cells look like the others).
SSBOOL SSSetLockColor(HSPREAD, SSCOLORREF background, SSCOLORREF foreground);
SSBOOL SSGetLockColor(HSPREAD, SSCOLORREF* background, SSCOLORREF* foreground);
// Reads a layout file (see LayoutFormat.md); on any error the grid is left
// as it was and 0 is returned.
SSBOOL SSLoadFromFile(HSPREAD, const char* path);
// Why the last SSLoadFromFile on this grid failed (empty after a success).
std::string SSGetLoadError(HSPREAD);

// Data. "Data" is the cell's text as stored; "value" is the text for a
// plain cell, the item index for a combo box ("" when nothing is chosen),
// "1"/"0" for a check box, and a C-locale number with the type's decimals for
// a number cell. The getters copy at most size - 1 bytes and a terminating
// zero into the buffer and return the full length of the text.
SSBOOL SSSetData(HSPREAD, int col, int row, const char* text);
SSBOOL SSSetDataRange(HSPREAD, int col, int row, int col2, int row2, const char* text);
int SSGetData(HSPREAD, int col, int row, char* buffer, std::size_t size);
int SSGetDataLen(HSPREAD, int col, int row);
SSBOOL SSSetValue(HSPREAD, int col, int row, const char* value);
SSBOOL SSSetValueRange(HSPREAD, int col, int row, int col2, int row2, const char* value);
int SSGetValue(HSPREAD, int col, int row, char* buffer, std::size_t size);
SSBOOL SSClearDataRange(HSPREAD, int col, int row, int col2, int row2);

// What a user types or pastes. A cell refuses, where it is typed, a key that
// would take it past its width, its decimals or its range's digits, or give
// it a character it does not take; a number outside its range (or half
// typed) keeps the cursor and the keys on its cell until it is mended or
// Escape gives the old value back; a paste goes in whole or not at all. Each
// refusal is told with the cell's range or width through the reporter (the
// program shows it in a message box); without one the grid beeps and shows
// the message at the cell.
using SSRefusalReporter = std::function<void(HSPREAD, int col, int row, const std::string& message)>;
void SSSetRefusalReporter(SSRefusalReporter reporter);
// 1 when the cell would take the 8-bit text as the user's input, else 0 with
// *message (when given) saying what the cell takes.
SSBOOL SSCellTakesText(HSPREAD, int col, int row, const char* text, std::string* message);

// The clipboard of cells (Ctrl+C or Ctrl+Insert, Ctrl+X or Shift+Delete,
// Ctrl+V or Shift+Insert on the grid). A copy holds the shown columns and
// rows of the selected block (the active cell when none is selected), cells
// separated by tabs and rows by line ends, each cell's text as stored. A cut
// copies, then empties the cells a user can type in, as Delete does. A paste
// fills from the top-left cell of the selection (a single value fills every
// selected cell), skipping hidden columns and rows; every value must be one
// its cell takes from the keyboard and every cell must take input, or
// nothing is pasted and the first refusal is told. Each pasted cell is
// reported as changed, as a typed one is. 0 when nothing was copied or pasted.
SSBOOL SSClipboardCopy(HSPREAD);
SSBOOL SSClipboardCut(HSPREAD);
SSBOOL SSClipboardPaste(HSPREAD);

// Cell types. The building calls fill the caller's record and return it.
SS_CELLTYPE* SSSetTypeDate(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const void* format,
                           const void* minDate, const void* maxDate);
SS_CELLTYPE* SSSetTypeTime(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const void* format,
                           const void* minTime, const void* maxTime);
SS_CELLTYPE* SSSetTypeEdit(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, std::int16_t length,
                           std::int16_t charSet, std::int16_t charCase);
SS_CELLTYPE* SSSetTypeNumber(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, std::uint8_t decimals,
                             double minimum, double maximum, SSBOOL separator);
SS_CELLTYPE* SSSetTypeStaticText(HSPREAD, SS_CELLTYPE* ct, std::int32_t style);
// Pictures are not supported: the picture arguments must be null or 0.
SS_CELLTYPE* SSSetTypeButton(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* caption,
                             const char* picture, short pictureKind, const char* pressedPicture,
                             short pressedKind, short buttonKind, short shadowSize,
                             const void* colours);
SS_CELLTYPE* SSSetTypeComboBox(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* list);
SS_CELLTYPE* SSSetTypeComboBoxEx(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* list,
                                 std::int16_t listRows, std::int16_t maxLength,
                                 std::int16_t dropWidth, const void* pictures,
                                 std::int8_t autoSearch);
SS_CELLTYPE* SSSetTypeCheckBox(HSPREAD, SS_CELLTYPE* ct, std::int32_t style, const char* caption);
SSBOOL SSSetCellType(HSPREAD, int col, int row, const SS_CELLTYPE* ct);
SSBOOL SSSetCellTypeRange(HSPREAD, int col, int row, int col2, int row2, const SS_CELLTYPE* ct);
// 0 for a header or a cell outside the sheet.
SSBOOL SSGetCellType(HSPREAD, int col, int row, SS_CELLTYPE* ct);

// Appearance. A cell's setting wins over its row's, a row's over its
// column's and a column's over the sheet's; setting a wider area clears the
// narrower settings of the same kind inside it.
SSBOOL SSSetColor(HSPREAD, int col, int row, SSCOLORREF background, SSCOLORREF foreground);
SSBOOL SSSetColorRange(HSPREAD, int col, int row, int col2, int row2, SSCOLORREF background,
                       SSCOLORREF foreground);
SSBOOL SSGetColor(HSPREAD, int col, int row, SSCOLORREF* background, SSCOLORREF* foreground);
SSBOOL SSSetBorder(HSPREAD, int col, int row, unsigned short type, unsigned short style,
                   SSCOLORREF colour);
SSBOOL SSSetBorderRange(HSPREAD, int col, int row, int col2, int row2, unsigned short type,
                        unsigned short style, SSCOLORREF colour);
SSBOOL SSGetBorder(HSPREAD, int col, int row, unsigned short* type, unsigned short* style,
                   SSCOLORREF* colour);
SSBOOL SSSetLock(HSPREAD, int col, int row, SSBOOL lock);
SSBOOL SSSetLockRange(HSPREAD, int col, int row, int col2, int row2, SSBOOL lock);
SSBOOL SSGetLock(HSPREAD, int col, int row);
// The grid copies the font's description; the caller may delete its font.
SSBOOL SSSetFont(HSPREAD, int col, int row, HSSFONT font, SSBOOL redraw);
SSBOOL SSSetFontRange(HSPREAD, int col, int row, int col2, int row2, HSSFONT font, SSBOOL redraw);
HSSFONT SSGetFont(HSPREAD, int col, int row);

// Rows and columns. Inserting shifts the later rows (columns) on, deleting
// shifts them back; the sheet keeps its size. Hidden states move with them.
SSBOOL SSInsertRows(HSPREAD, int row, int count);
SSBOOL SSDeleteRows(HSPREAD, int row, int count);
SSBOOL SSInsertCols(HSPREAD, int col, int count);
SSBOOL SSDeleteCols(HSPREAD, int col, int count);
// Copies columns col..col2 (texts and settings, all rows) to start at destCol.
SSBOOL SSCopyCols(HSPREAD, int col, int col2, int destCol);

// Scrolling: the top-left visible (scrollable) cell, and the one before the
// last scroll. SSShowCell scrolls a cell into view; position 0 as little as
// needed, 1 to the top, 2 to the centre, 3 to the bottom.
SSBOOL SSGetTopLeftCell(HSPREAD, int* col, int* row);
SSBOOL SSGetTopLeftPrev(HSPREAD, int* col, int* row);
SSBOOL SSShowCell(HSPREAD, int col, int row, short position);
// Rows the grid sizes itself to show (0: it does not size itself).
int SSGetAutoSizeVisibleRows(HSPREAD);

// Printing. The printer is a QPrinter (kept out of this header); margins in
// inches. printType 1 prints the whole sheet with its headers.
struct SS_PRINTOPTIONS {
    int printType = 0;
    float marginLeft = 0.5f;
    float marginTop = 0.5f;
    void* printer = nullptr;
};
SSBOOL SSGetPrintOptions(HSPREAD, SS_PRINTOPTIONS* options);
// Prints the visible columns and the rows up to the last with data, page by
// page, the captions atop each page (unless SSB_PRINTCOLHEADERS is off). Each column is as wide as its widest
// text; a grid wider than the page turns a portrait page to landscape and
// goes on in bands of columns, page after page. 0 when there is no printer
// or it cannot be opened.
SSBOOL SSPrint(HSPREAD, const char* jobName, const SS_PRINTOPTIONS* options);

// Exports of the visible columns and the rows up to the last with data.
// SSExportToExcel writes an .xlsx workbook with one sheet: a header row of
// the column captions (unless SSB_PRINTCOLHEADERS is off), then the cells,
// numbers as numbers. Returns 0 when
// the file cannot be written; a log file, when named, gets one line.
SSBOOL SSExportToExcel(HSPREAD, const char* fileName, const char* sheetName, const char* logFile);
// Text export flags.
enum : long {
    SS_EXPORT_HEADERS = 1,     // a first line of the column captions
    SS_EXPORT_FORMATTED = 8,   // cells as shown (numbers with their decimals, combo texts)
};
// Each field is written in cellDelimiter characters when one is given;
// otherwise a field holding the column delimiter, a quote or a line break is
// quoted with '"' (quotes doubled), so commas in texts do not shift columns.
// The file is written whole by the one writer (UserFile.h); a log file, when
// named, gets a line of what became of it.
SSBOOL SSExportToTextFile(HSPREAD, const char* fileName, const char* cellDelimiter,
                          const char* colDelimiter, const char* rowDelimiter, long flags,
                          const char* logFile);
// The same under a writer's own name, with what became of the file in
// *result (when given), for a writer that tells the user why it failed.
SSBOOL SSExportToTextFileAs(HSPREAD, UserFileWriter writer, const char* fileName, const char* cellDelimiter,
                            const char* colDelimiter, const char* rowDelimiter, long flags, const char* logFile,
                            UserFileResult* result);
// The text the export writes, into *text, for a writer that writes it itself.
SSBOOL SSExportToText(HSPREAD, const char* cellDelimiter, const char* colDelimiter, const char* rowDelimiter,
                      long flags, std::string* text);
