#include "ui/dialogs/plots/PlotEditorCommands.h"

#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "ui/dialogs/cruise/DbhLimitPlotSizesDlg.h"
#include "ui/dialogs/plots/EditByPlotIdDlg.h"
#include "ui/dialogs/cruise/ParametersDlgs.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"
#include "ui/dialogs/plots/StratumListDlgs.h"

void InstallPlotEditorDialogs() {
    InstallEditByPlotIdFactory();
    InstallPlotNumberPromptFactories();
}

int EditPlotLevelInformation(CQuorvelDoc& doc) {
    CPlotInfoSSDlg dlg;
    dlg.document = &doc;
    dlg.rowCount = static_cast<int>(doc.PlotCount);
    dlg.cruiseType = doc.CruiseType;
    dlg.plotIdCase = doc.PlotIdCase;
    dlg.stratumCase = doc.StratumIdCase;
    return dlg.DoModal();
}

std::unique_ptr<CPlotInfoSSDlg> OpenPlotLevelView(CQuorvelDoc& doc, bool strata, QWidget* parent) {
    auto dlg = std::make_unique<CPlotInfoSSDlg>(parent);
    dlg->document = &doc;
    dlg->rowCount = strata ? static_cast<int>(doc.StratumNames.size()) : static_cast<int>(doc.PlotCount);
    if (dlg->rowCount == 0) return nullptr;
    dlg->cruiseType = doc.CruiseType;
    dlg->plotIdCase = doc.PlotIdCase;
    dlg->stratumCase = doc.StratumIdCase;
    dlg->viewMode = 1;
    dlg->stratumMode = strata ? 1 : 0;
    dlg->Create();
    return dlg;
}

int EditStratumList(CQuorvelDoc& doc) {
    CEditStratumPlotList dlg;
    dlg.plotIdCase = doc.PlotIdCase;
    dlg.stratumCase = doc.StratumIdCase;
    dlg.names = &doc.StratumNames;
    dlg.areas = &doc.StratumAreas;
    const int result = dlg.DoModal();
    if (result == static_cast<int>(IDOK)) doc.SetModifiedFlag();
    return result;
}

int ReassignStratumNamesAndPlotIds(CQuorvelDoc& doc) {
    CReassignStratumNames dlg;
    dlg.document = &doc;
    dlg.plotCount = doc.PlotCount;
    const int result = dlg.DoModal();
    if (result == static_cast<int>(IDOK)) doc.SetModifiedFlag();
    return result;
}

int EditDocumentSizeClasses(CQuorvelDoc& doc, int view) {
    StratumPlotSizes& record = view == 0 ? doc.DbhLimitPlotSizes : doc.EnhancedProductPlotSizes;
    CDbhLimitPlotSizes dlg;
    dlg.view = view;
    dlg.cruiseType = doc.CruiseType;
    const int modeOfView = view == 0 ? 1 : 2;
    dlg.implement = doc.DefaultNestedSizeCount == modeOfView ? 1 : 0;
    dlg.kinds = record.nestedSlotKind;
    dlg.sizes = record.nestedSlotSize;
    dlg.dbhLimits = record.nestedDbhLimit;
    const int result = dlg.DoModal();
    if (result != static_cast<int>(IDOK)) return result;
    if (dlg.implement != 0)
        doc.DefaultNestedSizeCount = static_cast<std::uint8_t>(modeOfView);
    else if (doc.DefaultNestedSizeCount == modeOfView)
        doc.DefaultNestedSizeCount = 0;
    // The document's current size classes follow the classes the user
    // changed; a class left as the record holds it keeps what they hold.
    for (std::size_t i = 0; i < record.nestedSlotSize.size(); ++i) {
        if (dlg.kinds[i] != record.nestedSlotKind[i]) doc.DefaultNestedSizeIsBaf[i] = dlg.kinds[i];
        if (dlg.sizes[i] != record.nestedSlotSize[i]) doc.DefaultNestedSizes[i] = dlg.sizes[i];
        if (dlg.dbhLimits[i] != record.nestedDbhLimit[i]) doc.DefaultNestedSizeLimits[i] = dlg.dbhLimits[i];
    }
    record.nestedSlotKind = dlg.kinds;
    record.nestedSlotSize = dlg.sizes;
    record.nestedDbhLimit = dlg.dbhLimits;
    doc.SaveDocumentSettings(2);
    doc.SaveSessionSettings(2);
    doc.SetModifiedFlag();
    return result;
}

bool RunPlotEditorCommand(CQuorvelDoc& doc, int id) {
    switch (id) {
    case kEditStratumListCommand: EditStratumList(doc); return true;
    case kReassignStrataCommand: ReassignStratumNamesAndPlotIds(doc); return true;
    case kEditPlotLevelCommand: EditPlotLevelInformation(doc); return true;
    case kDbhLimitSizeChangeCommand: EditDocumentSizeClasses(doc, 0); return true;
    case kEnhancedSizeChangeCommand: EditDocumentSizeClasses(doc, 1); return true;
    case kEditStratumParametersCommand: EditStratumCruiseParameters(doc); return true;
    default: return false;
    }
}

int PlotEditorCommandState(const CQuorvelDoc* doc, int id) {
    const bool hasPlots = doc != nullptr && doc->PlotCount != 0;
    // The parameter editors wait while a plot-entry loop is running.
    const bool idle = doc != nullptr && SettingsLocked == 0 && doc->PlotEntryLoopActive == 0;
    switch (id) {
    case kEditStratumListCommand: return doc != nullptr && SettingsLocked == 0 ? 1 : 0;
    case kReassignStrataCommand:
    case kEditPlotLevelCommand: return hasPlots ? 1 : 0;
    case kDbhLimitSizeChangeCommand:
    case kEnhancedSizeChangeCommand:
    case kEditStratumParametersCommand: return idle ? 1 : 0;
    default: return -1;
    }
}
