#pragma once
// The custom tree field columns of the tree-entry grids, shared by the
// standard tree form and the stump-cruise form: setting the columns up,
// filling and saving a row's custom cells, the editor sequence of the
// latitude/longitude, barcode, date/time and custom dialog cells, and the
// value stores those cells keep their values in while a page is shown.
#include <functional>
#include <string>
#include <vector>

#include "document/model/CustomValueStores.h"
#include "engine/ModuleBindings.h"

class CQuorvelDoc;
class SpreadOCX_To_DLL;

// Grid text helpers over the wrapper's grid window.
std::string GridCellText(SpreadOCX_To_DLL& grid, int col, int row);
void SetGridCellText(SpreadOCX_To_DLL& grid, int col, int row, const std::string& text);
// Selected item of a combo cell, -1 when none.
int GridCellIndex(SpreadOCX_To_DLL& grid, int col, int row);
// The same for a cell that was shown the stored item: a list may repeat a
// text, and the stored item stays while its text is the one shown.
int GridCellIndex(SpreadOCX_To_DLL& grid, int col, int row, int stored);

// The program-wide guard that swallows the click or double click following a
// sequence of custom field dialogs.
extern int CustomCellDialogGuard;

class CustomTreeCells {
public:
    // Grid column (from 1, without any listing offset) of custom field k;
    // 0 when the field has no column.
    using ColumnOfField = std::function<int(int field)>;

    // How a dialog cell's new data length is kept: the standard form keeps
    // the buffer size the module was given, the stump form the length the
    // module returned.
    enum class DialogLength { BufferSize, Returned };

    explicit CustomTreeCells(DialogLength lengthRule) : lengthRule_(lengthRule) {}

    void Clear();
    // Sizes the four stores for a page of rows.
    void SetRowCount(int rows);
    // Widths, cell types and titles of the shown fields' columns on rows
    // 1 .. lastRow (-1 the whole column); the editor columns join the list.
    void SetUpColumns(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const ColumnOfField& colOf, int lastRow,
                      bool listing);
    void FillRow(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const ColumnOfField& colOf, int colOffset, int gridRow,
                 int treeRow, bool listing);
    // Reads grid row treeRow + 1 back into the tree's custom values.
    void SaveRow(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const ColumnOfField& colOf, int treeRow);
    // The editor sequence from the cell: each editor column in turn, the
    // cursor moving right, until a column that is not an editor column.
    void EditCells(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, int col, int row);
    // The entry for a grid column, or an entry of zeros.
    CustomDataColumnID FindColumn(int gridCol) const;

    const std::vector<CustomDataColumnID>& Columns() const { return columns_; }

private:
    void EditDialogCell(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const CustomDataColumnID& entry, int col, int row,
                        bool readOnly);
    void SaveDialogField(CQuorvelDoc& doc, int field, int col, int treeRow);

    DialogLength lengthRule_;
    std::vector<CustomDataColumnID> columns_;
    std::vector<CustomDialogDataRelocation> relocations_;
    CustomDialogValueStore dialogStore_;
    CustomStringValueStore latLngStore_, barcodeStore_;
    CustomDateTimeValueStore dateTimeStore_;
    // Kept between the module's calls: it may change the size it asks for.
    CustomDialogSetupRecord dialogSetup_;
};
