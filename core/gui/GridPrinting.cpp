#include "core/gui/GridPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

#include "core/gui/GridWindowHelpers.h"
#include "core/gui/SpreadWrapper.h"

namespace {

GridPrintDialogHook& Hook() {
    static GridPrintDialogHook hook;
    return hook;
}

int RunPlatformDialog(QPrinter& printer, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace

void SetGridPrintDialogHook(GridPrintDialogHook hook) { Hook() = std::move(hook); }

int PrintGridWithDialog(SpreadOCX_To_DLL& grid, const void* /*variant*/, const std::string& /*title*/,
                        int firstMargin, int secondMargin) {
    if (!grid.GridWindow()) return 1;
    QPrinter printer(QPrinter::HighResolution);
    const int confirmed = Hook() ? Hook()(printer, grid.AttachedControl()) : RunPlatformDialog(printer, grid.AttachedControl());
    if (confirmed != 1) return 1;
    TSpread spread(grid.AttachedControl());
    SS_PRINTOPTIONS options;
    spread.GetPrintOptions(&options);
    options.printType = 1;
    options.marginLeft = static_cast<float>(firstMargin) / 1440.0f;
    options.marginTop = static_cast<float>(secondMargin) / 1440.0f;
    options.printer = &printer;
    // A printer that does not open has printed nothing.
    return spread.Print("", &options) == 1 ? 0 : 1;
}
