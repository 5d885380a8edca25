#include "ui/grids/GridDataOutput.h"

#include <QApplication>
#include <QGuiApplication>

#include <filesystem>

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/gui/FileTypeSelector.h"
#include "core/gui/GridPrinting.h"
#include "core/gui/SpreadWrapper.h"
#include "core/WriteFailureMessage.h"
#include "platform/TextEncoding.h"
#include "platform/UserFile.h"
#include "platform/grid/SpreadSheet.h"
#include "ui/grids/GridWaitCursor.h"

namespace {

GridFileTypePrompt g_fileTypePrompt;

int RunFileTypeSelector(int& type) {
    CFileTypeSelector dlg(QApplication::activeWindow());
    dlg.m_selectedType = type;
    if (dlg.DoModal() != static_cast<int>(IDOK)) return 0;
    type = dlg.m_selectedType;
    return 1;
}

struct NumberColumn {
    const char* header;
    double width;
    int decimals;
    double minimum, maximum;
};

void LockedColumn(SpreadOCX_To_DLL& grid, int col, const std::string& header, double width) {
    grid.SetCol(col);
    grid.SetRow(0);
    grid.SetText(header);
    grid.SetColWidth(col, width);
    grid.SetRow(-1);
    grid.SetLock(1);
}

void TextCells(SpreadOCX_To_DLL& grid, int col, int length) {
    grid.SetCol(col);
    grid.SetRow(-1);
    grid.SetEditCell(length);
}

void NumberCells(SpreadOCX_To_DLL& grid, int col, int decimals, double minimum, double maximum) {
    grid.SetCol(col);
    grid.SetRow(-1);
    grid.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, maximum, minimum, decimals);
}

}  // namespace

int AskForGridHeaders() { return QuietMessageBox("Insert headers?", MB_YESNO, IDYES) == static_cast<int>(IDYES); }

void InsertGridHeaderRow(SpreadOCX_To_DLL& grid) {
    const int cols = grid.GetMaxCols();
    grid.SetMaxRows(grid.GetMaxRows() + 1);
    grid.InsertRows(1, 1);
    for (int c = 1; c <= cols; ++c) {
        grid.SetCol(c);
        grid.SetRow(0);
        const std::string caption = grid.GetText();
        grid.SetRow(1);
        grid.SetEditCell(25);
        grid.SetText(caption);
        grid.SetLock(1);
    }
}

void RemoveGridHeaderRow(SpreadOCX_To_DLL& grid) {
    grid.DeleteRows(1, 1);
    grid.SetMaxRows(grid.GetMaxRows() - 1);
}

namespace {

// Our grid library puts the captions into prints and workbooks itself; the
// answer to the header question switches them on or off for one output.
class CaptionsForOneOutput {
public:
    CaptionsForOneOutput(SpreadOCX_To_DLL& grid, bool on)
        : grid_(grid.GridWindow()), before_(SSSetBool(grid_, SSB_PRINTCOLHEADERS, on ? 1 : 0)) {}
    ~CaptionsForOneOutput() { SSSetBool(grid_, SSB_PRINTCOLHEADERS, before_); }
    CaptionsForOneOutput(const CaptionsForOneOutput&) = delete;
    CaptionsForOneOutput& operator=(const CaptionsForOneOutput&) = delete;

private:
    HSPREAD grid_;
    SSBOOL before_;
};

}  // namespace

int PrintGridData(SpreadOCX_To_DLL& grid) {
    CaptionsForOneOutput captions(grid, AskForGridHeaders() == 1);
    return PrintGridWithDialog(grid, nullptr, "", 1140, 1140);
}

void SetGridFileTypePrompt(GridFileTypePrompt prompt) { g_fileTypePrompt = std::move(prompt); }

std::string SaveGridDataAs(SpreadOCX_To_DLL& grid, const std::string& suggestedPath) {
    int type = 0;
    if ((g_fileTypePrompt ? g_fileTypePrompt(type) : RunFileTypeSelector(type)) != 1) return {};
    // Our workbooks are .xlsx: naming them .xls would make readers refuse them.
    const bool workbook = type == 0;
    const char* extension = workbook ? ".xlsx" : ".txt";
    static const char kWorkbookFilter[] = "Excel(*.xlsx)\0*.xlsx\0All Files(*.*)\0*.*\0\0";
    static const char kTextFilter[] = "Text(*.txt)\0*.txt\0All Files(*.*)\0*.*\0\0";
    std::filesystem::path suggested(suggestedPath);
    suggested.replace_extension(extension);
    const std::string path =
        PromptForFileName(suggested.string(), "Data Save As", workbook ? kWorkbookFilter : kTextFilter, 0, extension, 1);
    if (path.empty()) return {};

    GridWaitCursor wait;
    const bool headers = AskForGridHeaders() == 1;
    SSBOOL ok = 0;
    if (workbook) {
        CaptionsForOneOutput captions(grid, headers);
        ok = grid.ExportToExcel(path, "RawData", "");
    } else {
        const long flags = headers ? 9 : 8;
        std::string text;
        SSExportToText(grid.GridWindow(), "", type == 1 ? "," : "\t", "\r\n", flags, &text);
        // The grid holds the document's Windows-1252; text handed to other
        // programs is UTF-8 with a byte-order mark, as every CSV file we write.
        const UserFileResult written = WriteUserFileBytes(UserFileWriter::GridExport, path,
                                                          std::string(kUtf8ByteOrderMark) + Windows1252ToUtf8(text));
        ShowWriteFailure(written, std::string(), std::string());
        ok = written.Ok() ? 1 : 0;
    }
    return ok ? path : std::string();
}

int AddPlotHeaderColumns(SpreadOCX_To_DLL& grid) {
    const int first = grid.GetMaxCols() + 1;
    grid.SetMaxCols(first + 6);
    LockedColumn(grid, first, "PlotID", 18);
    TextCells(grid, first, 25);
    LockedColumn(grid, first + 1, "StratumID", 18);
    TextCells(grid, first + 1, 25);
    // Positions are packed degrees, minutes and seconds: three decimals of a
    // second place a plot within a few centimetres.
    static const NumberColumn kNumbers[] = {{"Latitude", 13.5, 3, -9999999, 9999999},
                                            {"Longitude", 13.5, 3, -9999999, 9999999},
                                            {"Plot", 5, 0, -9999999, 9999999},
                                            {"Pg.", 3.5, 0, -9999999, 9999999},
                                            {"Tree", 5, 0, -9999999, 9999999}};
    int col = first + 2;
    for (const NumberColumn& n : kNumbers) {
        LockedColumn(grid, col, n.header, n.width);
        NumberCells(grid, col, n.decimals, n.minimum, n.maximum);
        ++col;
    }
    return first;
}

int AddTreeGradeColumns(SpreadOCX_To_DLL& grid) {
    const int first = grid.GetMaxCols() + 1;
    grid.SetMaxCols(first + 62);
    LockedColumn(grid, first, "SHt", 4.5);
    NumberCells(grid, first, 1, 0, 9999999);
    for (int k = 0; k < 20; ++k) {
        std::string header = "SL" + std::to_string(k + 1);
        const int col = first + 3 * k + 1;
        LockedColumn(grid, col, header, 4);
        NumberCells(grid, col, 0, 0, 9999999);
        header[1] = 'G';
        LockedColumn(grid, col + 1, header, 5.5);
        TextCells(grid, col + 1, 25);
        header[1] = 'D';
        LockedColumn(grid, col + 2, header, 4);
        NumberCells(grid, col + 2, 0, 0, 9999999);
    }
    LockedColumn(grid, first + 61, "StT", 4);
    TextCells(grid, first + 61, 25);
    LockedColumn(grid, first + 62, "Top", 4.5);
    NumberCells(grid, first + 62, 1, 0, 99);
    return first;
}

void MovePlotHeaderColumnsFirst(SpreadOCX_To_DLL& grid, int firstPlotCol) {
    grid.SetMaxCols(grid.GetMaxCols() + 7);
    grid.InsertCols(1, 7);
    grid.CopyCols(firstPlotCol + 7, firstPlotCol + 13, 1);
    // Our grid copies the cells of the columns, not their captions.
    grid.SetRow(0);
    for (int i = 0; i < 7; ++i) {
        grid.SetCol(firstPlotCol + 7 + i);
        const std::string caption = grid.GetText();
        grid.SetCol(1 + i);
        grid.SetText(caption);
    }
    grid.DeleteCols(firstPlotCol + 7, 7);
    grid.SetMaxCols(grid.GetMaxCols() - 7);
}

int FindSpeciesCode(const std::string& code, int count, const std::string* codes, int showMessage) {
    if (!code.empty()) {
        for (int i = 0; i < count; ++i)
            if (codes[i] == code) return i;
    }
    if (showMessage == 1)
        QuietMessageBox("Default species code is not in the code list. Edit the params and correct before creating a plot.");
    return -1;
}
