#include "ui/dialogs/cruise/CruiseAndGroupDialogs.h"

#include <string>

#include <QApplication>

#include "core/QuietMessageBox.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "ui/dialogs/cruise/CruiseParametersDlg.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/products/GroupCodeDlg.h"
#include "ui/dialogs/products/GroupNamesDlg.h"
#include "ui/dialogs/cruise/LatLngAcquireDlg.h"
#include "ui/dialogs/products/MerchSpecsDlg.h"
#include "ui/dialogs/products/StumpagePriceDlgs.h"
#include "ui/dialogs/cruise/TractCustomFields.h"
#include "ui/dialogs/cruise/TractDlg.h"

namespace {

CustomInfoEditors g_customEditors;

// The group grid's price request in the price dialogs' own form: their
// products run chip-and-saw or tie, peeler, sawlog; the request's sawlog,
// peeler, chip-and-saw, then standing pulpwood.
StumpagePrices PricesOfRequest(const GroupPriceRequest& r) {
    StumpagePrices p;
    for (std::size_t i = 0; i < kStumpageProductCount; ++i) {
        p.average[i] = r.averagePrices[2 - i];
        p.averageUnit[i] = r.averageUnits[2 - i];
    }
    p.pulpwoodStanding = r.averagePrices[3];
    p.pulpwoodStandingUnit = r.averageUnits[3];
    p.pulpwoodTops = r.topsPrice;
    p.pulpwoodTopsUnit = r.topsUnit;
    for (std::size_t k = 0; k < kStumpageGradeCount; ++k) {
        p.graded[k] = r.gradePrices[0][k];
        p.gradedUnit[k] = r.gradeUnits[0][k];
        for (std::size_t i = 0; i < kStumpageProductCount; ++i) {
            p.gradedByProduct[i][k] = r.gradePrices[i][k];
            p.gradedByProductUnit[i][k] = r.gradeUnits[i][k];
        }
    }
    return p;
}

void StorePricesInRequest(const StumpagePrices& p, GroupPriceRequest& r) {
    for (std::size_t i = 0; i < kStumpageProductCount; ++i) {
        r.averagePrices[2 - i] = p.average[i];
        r.averageUnits[2 - i] = p.averageUnit[i];
    }
    r.averagePrices[3] = p.pulpwoodStanding;
    r.averageUnits[3] = p.pulpwoodStandingUnit;
    r.topsPrice = p.pulpwoodTops;
    r.topsUnit = p.pulpwoodTopsUnit;
    for (std::size_t k = 0; k < kStumpageGradeCount; ++k) {
        if (r.byProduct == 1) {
            for (std::size_t i = 0; i < kStumpageProductCount; ++i) {
                r.gradePrices[i][k] = p.gradedByProduct[i][k];
                r.gradeUnits[i][k] = p.gradedByProductUnit[i][k];
            }
        } else {
            r.gradePrices[0][k] = p.graded[k];
            r.gradeUnits[0][k] = p.gradedUnit[k];
        }
    }
}

template <class Dialog>
int RunPriceDialog(GroupPriceRequest& r) {
    Dialog dlg;
    dlg.document = r.document;
    dlg.group = r.group;
    dlg.prices = PricesOfRequest(r);
    const int result = dlg.DoModal();
    if (result == static_cast<int>(IDOK)) StorePricesInRequest(dlg.prices, r);
    return result;
}

}  // namespace

int RunGroupPriceDialog(GroupPriceRequest& request) {
    return request.byProduct == 1 ? RunPriceDialog<CPriceByProduct>(request) : RunPriceDialog<CPrcDlg2>(request);
}

void InstallCruiseAndGroupDialogs(std::function<void(int)> sendCommand) {
    InstallCruiseParametersDialog();
    InstallTractDialog(std::move(sendCommand));
    InstallGroupNamesDialog();
    InstallGroupCodeDialog();
    GroupSpecsDialog() = RunGroupSpecsDialog;
    GroupPriceDialog() = RunGroupPriceDialog;
    // The tract dialog's custom fields: the document's 75 tract fields,
    // edited in place; the previous tract's view shows the previous cruise's
    // values, which only the making of a remeasurement or audit writes.
    TractCustomFieldsEditor() = [](CQuorvelDoc& d, bool previous) {
        CGetCustomTractPlotInfo editor(QApplication::activeWindow());
        BindCustomFieldDefinitions(editor, CustomFieldDefinitionsOf(d, 0));
        editor.FieldStrings = previous ? d.CustomTractTextsAlt.data() : d.CustomTractTexts.data();
        editor.FieldNumbers = previous ? d.CustomTractValuesAlt.data() : d.CustomTractValues.data();
        editor.FieldListIndexes = previous ? d.CustomTractBytesAlt.data() : d.CustomTractBytes.data();
        editor.ViewOnly = previous ? 1 : 0;
        editor.Document = &d;
        return editor.DoModal();
    };
    // Keep the other value editors someone installed before.
    if (const CustomInfoEditors* current = GetCustomInfoEditors(); current != nullptr && current != &g_customEditors)
        g_customEditors = *current;
    g_customEditors.latLng = [](std::string& text, int, int, bool readOnly) {
        return RunLatLngAcquire(text, readOnly);
    };
    SetCustomInfoEditors(&g_customEditors);
}

void RemoveCruiseAndGroupDialogs() {
    CruiseDialogs().CCruisDlg = nullptr;
    CruiseDialogs().CTractDlg = nullptr;
    ProductDialogs().CGroupNamesSS = nullptr;
    ProductDialogs().CGroupCodeSS = nullptr;
    GroupSpecsDialog() = nullptr;
    GroupPriceDialog() = nullptr;
    TractCustomFieldsEditor() = nullptr;
    if (GetCustomInfoEditors() == &g_customEditors) SetCustomInfoEditors(nullptr);
}
