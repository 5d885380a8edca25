#include "app/TreeEntryWiring.h"

#include <QApplication>

#include "core/QuietMessageBox.h"
#include "document/PlotEntry.h"
#include "document/QuorvelDoc.h"
#include "app/QuorvelView.h"
#include "ui/grids/TreeDataListing.h"
#include "ui/dialogs/ColumnSampleCyclesDlg.h"
#include "ui/dialogs/DateTimeCustomDlg.h"
#include "ui/dialogs/EntryPromptDlgs.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/TreeFormEditors.h"

namespace {

TreeFormEditors g_editors;

int RunColumnCycles(ColumnCyclesRequest& r) {
    CColumnSampleCyles dlg(QApplication::activeWindow());
    dlg.m_subNumerator = r.sampleNumerator;
    dlg.m_subDenominator = r.sampleDenominator;
    dlg.m_subDeploy = static_cast<int>(r.sampleDeploy);
    dlg.m_doubleNumerator = r.doubleNumerator;
    dlg.m_doubleDenominator = r.doubleDenominator;
    dlg.m_doubleDeploy = static_cast<int>(r.doubleDeploy);
    if (dlg.DoModal() != static_cast<int>(IDOK)) return 0;
    r.sampleNumerator = dlg.m_subNumerator;
    r.sampleDenominator = dlg.m_subDenominator;
    r.sampleDeploy = static_cast<unsigned>(dlg.m_subDeploy);
    r.doubleNumerator = dlg.m_doubleNumerator;
    r.doubleDenominator = dlg.m_doubleDenominator;
    r.doubleDeploy = static_cast<unsigned>(dlg.m_doubleDeploy);
    return 1;
}

}  // namespace

void InstallTreeEntryForm(PlotEntryServices& services, std::function<void()> saveSettings) {
    services.entryForm = [](CQuorvelDoc& doc, bool stump) -> std::unique_ptr<PlotEntryForm> {
        if (stump) return nullptr;
        return MakeStandardEntryForm(doc);
    };

    g_editors.columnCycles = RunColumnCycles;
    g_editors.columnCyclesSaved = [saveSettings] {
        if (saveSettings) saveSettings();
        if (ActiveDocument) {
            ActiveDocument->SaveDocumentSettings(1);
            ActiveDocument->SaveSessionSettings(1);
        }
    };
    g_editors.barcode = EditBarcodeCell;
    g_editors.dateTime = EditDateTimeCell;
    SetTreeFormEditors(&g_editors);
}

void RemoveTreeEntryForm() {
    if (GetTreeFormEditors() == &g_editors) SetTreeFormEditors(nullptr);
}

void InstallTreeFormViewCommands(CQuorvelView& view) {
    auto next = view.Hooks().dialogCommand;
    CQuorvelView* owner = &view;
    view.Hooks().dialogCommand = [next, owner](int id) {
        if (id == ID_HIDE_ORDER_COLUMNS) {
            CHtInFeetInput settings(-1, nullptr);
            settings.EditColumnSettings(1);
            return true;
        }
        if (id == ID_PRINT_ALL_PLOT_TREES && ActiveDocument && !PrintEntryForm) {
            CQuorvelDoc& doc = *ActiveDocument;
            std::vector<int> plots(doc.PlotCount);
            for (std::size_t p = 0; p < plots.size(); ++p) plots[p] = static_cast<int>(p);
            auto listing = CreateTreeDataListing(doc, plots, true);
            listing->listingQuit = [owner] { owner->OnClosePrintWindows(); };
            listing->show();
            PrintEntryForm = listing.release();
            return true;
        }
        return next ? next(id) : false;
    };
}
