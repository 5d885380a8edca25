#include "ui/dialogs/plots/PlotNumberPrompts.h"

#include <QLineEdit>

#include <cstdio>
#include <memory>
#include <type_traits>

#include "core/QuietMessageBox.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/PlotDialogs.h"
#include "document/model/QuorvelDoc.h"

CPlotNumberPrompt::CPlotNumberPrompt(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {
    OnFocusLost(kNumberId, [this] {
        // Leaving for Cancel (pressed, or holding the focus) takes any entry,
        // so Cancel can close the prompt whatever the field holds.
        if (IsCancelButtonPushed(this) != 0) return;
        if (!CheckNumber()) FocusItem(kNumberId);
    });
}

void CPlotNumberPrompt::DoDataExchange(CDataExchange& dx) { dx.UInt(kNumberId, plotNumber); }

bool CPlotNumberPrompt::OnInitDialog() {
    UpdateData(false);
    lastAccepted_ = plotNumber;
    FocusItem(kNumberId);
    return true;
}

bool CPlotNumberPrompt::CheckNumber() {
    UpdateData(true);  // a refused text keeps the previous number, which is checked below
    if (plotNumber == 0 || plotNumber > highestAllowed) {
        char text[96];
        std::snprintf(text, sizeof text, "Please enter a number between %lu and %lu.", 1ul,
                      static_cast<unsigned long>(highestAllowed));
        QuietMessageBox(text, MB_OK);
        plotNumber = lastAccepted_;
        UpdateData(false);
        return false;
    }
    lastAccepted_ = plotNumber;
    return true;
}

void CPlotNumberPrompt::OnOK() {
    if (!CheckNumber()) {
        FocusItem(kNumberId);
        return;
    }
    EndDialog(static_cast<int>(IDOK));
}

const char* CDelDlg::CaptionForMode(int mode) {
    switch (mode) {
    case Undelete: return "Plot Number to Undelete";
    case Deactivate: return "Plot Number to Deactivate";
    case Activate: return "Plot Number to Activate";
    default: return "Plot Number to Delete";
    }
}

CDelDlg::CDelDlg(QWidget* parent) : CPlotNumberPrompt(154, parent) {
    setWindowTitle("Plot Number to Delete");
    AddLabel(-1, "Plot number", 7, 9, 45, 9);
    AddEdit(kNumberId, 55, 7, 40, 12);
    AddButton(1, "OK", 7, 26, 44, 14, true);
    AddButton(2, "Cancel", 55, 26, 44, 14);
}

bool CDelDlg::OnInitDialog() {
    CPlotNumberPrompt::OnInitDialog();
    setWindowTitle(CaptionForMode(mode));
    return true;
}

CEditDlg::CEditDlg(QWidget* parent) : CPlotNumberPrompt(153, parent) {
    setWindowTitle("Plot Number to Edit");
    AddLabel(-1, "Edit plot ", 7, 9, 32, 9);
    AddEdit(kNumberId, 40, 7, 34, 12);
    AddLabel(-1, "of", 78, 9, 10, 9);
    QLineEdit* shown = AddEdit(kPlotsShownId, 90, 7, 34, 12);
    shown->setReadOnly(true);
    AddLabel(-1, "plots", 128, 9, 20, 9);
    AddButton(1, "OK", 30, 26, 44, 14, true);
    AddButton(2, "Cancel", 80, 26, 44, 14);
}

void CEditDlg::DoDataExchange(CDataExchange& dx) {
    CPlotNumberPrompt::DoDataExchange(dx);
    dx.UInt(kPlotsShownId, plotsShown);
}

CEraseDlg::CEraseDlg(QWidget* parent) : CPlotNumberPrompt(156, parent) {
    setWindowTitle("Plot Number to Delete");
    AddLabel(-1, "Plot number to erase", 7, 9, 70, 9);
    AddEdit(kNumberId, 80, 7, 40, 12);
    AddButton(1, "OK", 20, 26, 44, 14, true);
    AddButton(2, "Cancel", 70, 26, 44, 14);
}

int PromptPlotNumberToEdit(CQuorvelDoc& doc, int& plot) {
    CEditDlg dlg;
    dlg.plotNumber = plot > 0 ? static_cast<unsigned>(plot) : 1u;
    dlg.highestAllowed = doc.PlotCount;
    dlg.plotsShown = doc.PlotCount;
    if (dlg.DoModal() != static_cast<int>(IDOK)) return 0;
    plot = static_cast<int>(dlg.plotNumber);
    return 1;
}

namespace {

// A document-side prompt over one of the dialogs above.
template <class Dialog>
class PlotNumberCommand : public IPlotNumberPrompt {
public:
    int DoModal() override {
        Dialog dlg;
        if constexpr (std::is_same_v<Dialog, CDelDlg>) dlg.mode = mode;
        dlg.plotNumber = plotNumber;
        dlg.highestAllowed = highestAllowed;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) plotNumber = dlg.plotNumber;
        return result;
    }
};

}  // namespace

void InstallPlotNumberPromptFactories() {
    PlotDialogs().CDelDlg = [] { return std::make_unique<PlotNumberCommand<CDelDlg>>(); };
    PlotDialogs().CEraseDlg = [] { return std::make_unique<PlotNumberCommand<CEraseDlg>>(); };
}
