#pragma once
// Listing-grid chores on a grid wrapper: dropping the columns a layout hides,
// and bringing a row to the top.
class SpreadOCX_To_DLL;

// Deletes every hidden column, from the last to the first; returns how many
// were deleted (the sheet keeps its column count: the caller lowers it).
int RemoveHiddenGridColumns(SpreadOCX_To_DLL& grid);
// Scrolls the grid so that row is its top row, keeping the leftmost visible column.
void ShowGridRowAtTop(SpreadOCX_To_DLL& grid, int row);
