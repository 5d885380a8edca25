#pragma once
// Output helpers shared by the data grids: the header question, printing a
// grid, "Data Save As" to a workbook or delimited text, the plot and grade
// columns of the tree data listing, and the species code lookup.
#include <functional>
#include <string>

class SpreadOCX_To_DLL;

// Asks "Insert headers?"; 1 on Yes. Our grid library prints and exports its
// column captions itself, so Yes keeps them and No leaves them out of the
// print, the workbook and the text export alike.
int AskForGridHeaders();
// Copies the captions of header row 0 into a new locked first row (the
// grid grows by one row); RemoveGridHeaderRow takes that row away again.
// Used where the captions must be part of the data rows themselves.
void InsertGridHeaderRow(SpreadOCX_To_DLL& grid);
void RemoveGridHeaderRow(SpreadOCX_To_DLL& grid);

// The header question, then the print dialog and the print, margins 1140
// and 1140 twips. 0 when printed.
int PrintGridData(SpreadOCX_To_DLL& grid);

// The file type question of "Data Save As": 0 workbook, 1 comma, 2 tab
// delimited text; returns 1 for OK. The default runs CFileTypeSelector;
// tests install their own (an empty hook puts the default back).
using GridFileTypePrompt = std::function<int(int& type)>;
void SetGridFileTypePrompt(GridFileTypePrompt prompt);

// "Data Save As": file type, then the file ("Data Save As", save dialog,
// the suggested path's folder and name with ".xlsx" or ".txt"), then the
// export with the header question; text is written as UTF-8 with a
// byte-order mark, by the one writer (a file that is not written is told of,
// naming it). Returns the path written, empty when cancelled or the export
// failed.
std::string SaveGridDataAs(SpreadOCX_To_DLL& grid, const std::string& suggestedPath);

// Appends the seven locked plot columns ("PlotID" .. "Tree") and returns the
// first of them.
int AddPlotHeaderColumns(SpreadOCX_To_DLL& grid);
// Appends the 63 locked grade columns (SHt, SL/SG/SD 1-20, StT, Top) and
// returns the first of them.
int AddTreeGradeColumns(SpreadOCX_To_DLL& grid);
// Moves the seven plot columns that start at firstPlotCol to columns 1-7.
void MovePlotHeaderColumnsFirst(SpreadOCX_To_DLL& grid, int firstPlotCol);

// Index of the first code equal to code (exact); -1 when none or when code
// is empty, after the default-species message when showMessage is 1.
int FindSpeciesCode(const std::string& code, int count, const std::string* codes, int showMessage);
