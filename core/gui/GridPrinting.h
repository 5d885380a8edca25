#pragma once
// Printing a grid through the print dialog.
#include <functional>
#include <string>

class QPrinter;
class QWidget;
class SpreadOCX_To_DLL;

// The print dialog: sets up the printer and returns 1 when the user
// confirms. The default runs the platform's dialog; tests install their own
// (an empty hook puts the default back).
using GridPrintDialogHook = std::function<int(QPrinter& printer, QWidget* owner)>;
void SetGridPrintDialogHook(GridPrintDialogHook hook);

// Prints the wrapper's grid after the print dialog, margins in twips (1440
// an inch). Returns 0 when printed; 1 when nothing was printed: no grid, the
// dialog cancelled, or the printer could not be opened. The variant and the
// title are not used.
int PrintGridWithDialog(SpreadOCX_To_DLL& grid, const void* variant, const std::string& title, int firstMargin,
                        int secondMargin);
