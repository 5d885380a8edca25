#include "core/gui/GridColumnHelpers.h"

#include "core/gui/SpreadWrapper.h"

int RemoveHiddenGridColumns(SpreadOCX_To_DLL& grid) {
    HSPREAD handle = grid.GridWindow();
    if (handle == nullptr) return 0;
    int removed = 0;
    // From the right, so the columns still to be looked at keep their numbers.
    for (int col = SSGetMaxCols(handle); col >= 1; --col) {
        if (!SSIsColHidden(handle, col)) continue;
        if (SSDeleteCols(handle, col, 1)) ++removed;
    }
    return removed;
}

void ShowGridRowAtTop(SpreadOCX_To_DLL& grid, int row) {
    HSPREAD handle = grid.GridWindow();
    if (handle == nullptr) return;
    int col = 1, top = 1;
    SSGetTopLeftCell(handle, &col, &top);
    SSShowCell(handle, col, row, 1);
}
