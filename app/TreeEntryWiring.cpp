#include "app/TreeEntryWiring.h"

#include <QApplication>

#include <cfloat>

#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/PlotEntry.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/SettingsCopies.h"
#include "document/model/QuorvelDoc.h"
#include "app/QuorvelView.h"
#include "ui/grids/TreeDataListing.h"
#include "ui/dialogs/entry/ColumnSampleCyclesDlg.h"
#include "ui/dialogs/plots/PlotEditorCommands.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/dialogs/products/GradeDlgs.h"
#include "ui/dialogs/cruise/LatLngAcquireDlg.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/custom/DateTimeCustomDlg.h"
#include "document/model/CustomFieldDefinition.h"
#include "ui/dialogs/entry/EntryPromptDlgs.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/TreeFormEditors.h"
#include "ui/grids/StumpHtInFeetInput.h"
#include "ui/dialogs/entry/DisplayColumnsDlg.h"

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

// A cruise-level parameter set as the document's settings copies hold it.
CPlotInfo::WorkingParameters CruiseParameterSet(const SettingsCopyBlock& c) {
    CPlotInfo::WorkingParameters w;
    w.mode = c.NestedSizeCount;
    w.changeWithStratum = c.NestedSizeOption;
    w.cruiseType = static_cast<std::int16_t>(c.CruiseType);
    w.mainSize = c.PlotSize;
    w.pwType = static_cast<std::int16_t>(c.PwPlotKind);
    w.pwSize = c.PwPlotSize;
    w.usePwPlot = c.UseSeparatePwPlot;
    w.submerchSize = c.SubmerchPlotSize;
    w.reproSize = static_cast<float>(c.ReproPlotSize);
    w.submerchIsBaf = static_cast<std::int16_t>(c.SubmerchPlotKind);
    w.reproIsBaf = c.ReproSizeIsBaf;
    w.defaultProduct = static_cast<std::int16_t>(c.Product);
    w.defaultFrequency = static_cast<std::int16_t>(c.TreeCount);
    w.defaultSpecies = c.Species;
    for (std::size_t i = 0; i < kNestedSizeCapacity; ++i) {
        w.classes.kinds[i] = c.NestedSizeIsBaf[i];
        w.classes.sizes[i] = c.NestedSizes[i];
        w.classes.dbhLimits[i] = c.NestedSizeLimits[i];
    }
    return w;
}

int RunStumpColumnDisplay(StumpColumnsRequest& r) {
    CDisplayColumnsSC dlg(QApplication::activeWindow());
    dlg.m_mask1 = r.low;
    dlg.m_mask2 = r.high;
    dlg.m_order = r.order;
    dlg.m_fixedCols = static_cast<int>(r.fixedColumns);
    if (dlg.DoModal() != static_cast<int>(IDOK)) return 0;
    r.low = dlg.m_mask1;
    r.high = dlg.m_mask2;
    r.order = dlg.m_order;
    r.fixedColumns = static_cast<std::uint32_t>(dlg.m_fixedCols);
    return 1;
}

}  // namespace

int RunPlotInformationDialog(PlotInfoRequest& request) {
    CPlotInfo dlg(QApplication::activeWindow());
    dlg.plotId = request.plotId;
    dlg.stratum = request.stratumId;
    dlg.cruiser = request.cruiserId;
    dlg.latitude = request.latitude;
    dlg.longitude = request.longitude;
    dlg.elevation = request.elevation;
    dlg.newPlot = request.firstRun;
    if (MainFrameSettings != nullptr) dlg.autoCustomDialogs = MainFrameSettings->AutoCIDlgs;
    CQuorvelDoc* doc = request.document;
    if (doc != nullptr) {
        CQuorvelDoc& d = *doc;
        dlg.document = doc;
        dlg.requiredMask = static_cast<std::uint32_t>(d.RequiredInputFields);
        for (std::size_t i = 0; i < dlg.labels.size(); ++i)
            if (!d.PlotFieldLabels[i].empty()) dlg.labels[i] = d.PlotFieldLabels[i];
        dlg.plotIdCase = d.PlotIdCase;
        dlg.stratumCase = d.StratumIdCase;
        dlg.stratumNames = &d.StratumNames;
        dlg.plotPairing = static_cast<std::uint16_t>(d.AlternateMeasurement);
        dlg.doublePointOption = static_cast<std::uint16_t>(d.PointSizeRule);
        dlg.defaultRecord = &d.DbhLimitPlotSizes;
        dlg.stratumRecords = &d.StratumPlotSizeList;
        dlg.targetRecords = &d.WaypointPlotSizeList;

        CPlotInfo::PlotParameters& p = dlg.plot;
        p.mode = d.NestedSizeCount;
        for (std::size_t i = 0; i < kNestedSizeCapacity; ++i) {
            p.classes.kinds[i] = d.NestedSizeIsBaf[i];
            p.classes.sizes[i] = d.NestedSizes[i];
            p.classes.dbhLimits[i] = d.NestedSizeLimits[i];
        }
        p.mainType = static_cast<std::int16_t>(request.plotTypeIndex);
        p.mainSize = request.plotSize;
        p.pwType = request.pwPlotTypeIndex;
        p.pwSize = request.pwPlotSize;
        p.submerchSize = static_cast<float>(request.submerchPlotSize);
        p.reproSize = request.reproPlotSize;
        p.submerchKind = d.SubmerchPlotKind;
        p.reproKind = d.ReproSizeIsBaf;
        p.defaultFrequency = d.PlotFrequency;
        p.defaultProduct = d.PlotDefaultProduct;
        p.defaultSpecies = d.PlotDefaultSpecies;
        dlg.work = CruiseParameterSet(CurrentCruiseParameterSettings(d));
        dlg.defaults = CruiseParameterSet(d.DocumentSettingsCopy);

        // The plot's own custom fields: the designer's plot-level definitions
        // and the plot's values, edited in place.
        if (d.CustomPlotFieldsDefined != 0) {
            for (std::uint8_t used : d.CustomPlotFieldInUse)
                if (used != 0) ++dlg.customFieldCount;
            dlg.editCustomPlotData = [&d, &dlg] {
                CGetCustomTractPlotInfo editor(&dlg);
                BindCustomFieldDefinitions(editor, CustomFieldDefinitionsOf(d, 1));
                editor.FieldStrings = d.CustomPlotTexts.data();
                editor.FieldNumbers = d.CustomPlotValues.data();
                editor.FieldListIndexes = d.CustomPlotBytes.data();
                editor.Document = &d;
                if (editor.DoModal() == static_cast<int>(IDOK)) d.SetModifiedFlag();
            };
        }

        if (PlotInfoMatchingTarget == -1) {
            StratumPlotSizes probe;
            probe.latitude = request.latitude;
            probe.longitude = request.longitude;
            probe.stratumName = request.stratumId;
            probe.plotId = request.plotId;
            PlotInfoMatchingTarget = FindMatchingPlotRecord(doc, probe, d.WaypointPlotSizeList, DBL_MAX);
        }
    }

    const bool ok = dlg.DoModal() == static_cast<int>(IDOK);
    PlotInfoMatchingTarget = -1;
    if (!ok) return 0;
    request.plotId = dlg.plotId;
    request.stratumId = dlg.stratum;
    request.cruiserId = dlg.cruiser;
    request.latitude = dlg.latitude;
    request.longitude = dlg.longitude;
    request.elevation = dlg.elevation;
    if (dlg.parametersChanged == 0 || doc == nullptr) return 1;

    // The dialog hands the plot's parameters back in English units.
    const CPlotInfo::PlotParameters& p = dlg.plot;
    CQuorvelDoc& d = *doc;
    d.NestedSizeCount = p.mode;
    for (std::size_t i = 0; i < kNestedSizeCapacity; ++i) {
        d.NestedSizeIsBaf[i] = p.classes.kinds[i];
        d.NestedSizes[i] = p.classes.sizes[i];
        d.NestedSizeLimits[i] = p.classes.dbhLimits[i];
    }
    d.PlotKind = static_cast<std::uint16_t>(p.mainType);
    d.SubmerchPlotKind = p.submerchKind;
    d.ReproSizeIsBaf = p.reproKind;
    d.PlotFrequency = p.defaultFrequency;
    d.PlotDefaultProduct = p.defaultProduct;
    d.PlotDefaultSpecies = p.defaultSpecies;
    request.parametersChanged = 1;
    request.plotTypeIndex = p.mainType;
    request.pwPlotTypeIndex = p.pwType;
    request.plotSize = p.mainSize;
    request.pwPlotSize = p.pwSize;
    // The dialog holds the sub-merchantable size as a float: a size it hands
    // back as it got it keeps the plot's own double, to the last bit.
    if (p.submerchSize != static_cast<float>(request.submerchPlotSize)) request.submerchPlotSize = p.submerchSize;
    request.reproPlotSize = p.reproSize;
    return 1;
}

void InstallTreeEntryForm(PlotEntryServices& services, std::function<void()> saveSettings) {
    services.entryForm = [](CQuorvelDoc& doc, bool stump) -> std::unique_ptr<PlotEntryForm> {
        if (stump) return MakeStumpEntryForm(doc);
        return MakeStandardEntryForm(doc);
    };

    g_editors.columnCycles = RunColumnCycles;
    g_editors.plotInfo = RunPlotInformationDialog;
    g_editors.grades = RunTreeGradeEditor;
    g_editors.columnCyclesSaved = [saveSettings] {
        if (saveSettings) saveSettings();
        if (ActiveDocument) {
            ActiveDocument->SaveDocumentSettings(1);
            ActiveDocument->SaveSessionSettings(1);
        }
    };
    g_editors.latLng = [](std::string& text, int, int, bool readOnly) { return RunLatLngAcquire(text, readOnly); };
    g_editors.barcode = EditBarcodeCell;
    g_editors.dateTime = EditDateTimeCell;
    g_editors.stumpColumns = RunStumpColumnDisplay;
    SetTreeFormEditors(&g_editors);
}

void RemoveTreeEntryForm() {
    if (GetTreeFormEditors() == &g_editors) SetTreeFormEditors(nullptr);
}

void InstallTreeFormViewCommands(CQuorvelView& view) {
    auto next = view.Hooks().dialogCommand;
    CQuorvelView* owner = &view;
    view.Hooks().dialogCommand = [next, owner](int id) {
        if (id == ID_HIDE_ORDER_COLUMNS && ActiveDocument && ActiveDocument->CruiseType > CruiseTypeDoublePoint) {
            CStumpHtInFeetInput settings(-1, nullptr);
            settings.EditColumnDisplay(1);
            return true;
        }
        if (id == ID_HIDE_ORDER_COLUMNS) {
            CHtInFeetInput settings(-1, nullptr);
            settings.EditColumnSettings(1);
            return true;
        }
        if ((id == ID_PRINT_ALL_PLOT_TREES || id == ID_PRINT_PLOT_LIST_TREES) && ActiveDocument && !PrintEntryForm) {
            CQuorvelDoc& doc = *ActiveDocument;
            std::vector<int> plots;
            if (id == ID_PRINT_PLOT_LIST_TREES) {
                if (doc.SelectPlotSubset() == 0) return true;
                for (std::size_t p = 0; p < doc.PlotSelection.size(); ++p)
                    if (doc.PlotSelection[p] == 1) plots.push_back(static_cast<int>(p));
                doc.PlotSelection.clear();
            } else {
                plots.resize(doc.PlotCount);
                for (std::size_t p = 0; p < plots.size(); ++p) plots[p] = static_cast<int>(p);
            }
            // Header lines are asked first; the listing then needs the document on disk.
            TreeListingChoices choices;
            choices.headerLines = AskPlotHeaderLines();
            if (DocumentViewCallbacks* callbacks = GetDocumentViewCallbacks();
                callbacks != nullptr && callbacks->RequireSavedDocument(doc) == 0)
                return true;
            if (doc.CruiseType > CruiseTypeDoublePoint) {
                auto listing = CreateStumpDataListing(doc, plots, choices);
                listing->listingQuit = [owner] { owner->OnClosePrintWindows(); };
                listing->show();
                PrintEntryForm = listing.release();
                return true;
            }
            auto listing = CreateTreeDataListing(doc, plots, choices);
            listing->listingQuit = [owner] { owner->OnClosePrintWindows(); };
            listing->show();
            PrintEntryForm = listing.release();
            return true;
        }
        if ((id == ID_PRINT_PLOT_LEVEL || id == ID_PRINT_STRATUM_LEVEL) && ActiveDocument && !PlotInfoGridWindow) {
            std::unique_ptr<CPlotInfoSSDlg> grid = OpenPlotLevelView(*ActiveDocument, id == ID_PRINT_STRATUM_LEVEL);
            if (!grid) return true;
            grid->onQuit = [owner] { owner->OnClosePrintWindows(); };
            grid->show();
            PlotInfoGridWindow = grid.release();
            return true;
        }
        return next ? next(id) : false;
    };
}
