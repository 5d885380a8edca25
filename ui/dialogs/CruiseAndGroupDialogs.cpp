#include "ui/dialogs/CruiseAndGroupDialogs.h"

#include <string>

#include "document/DocumentDialogs.h"
#include "ui/dialogs/CruiseParametersDlg.h"
#include "ui/dialogs/CustomInfoDlg.h"
#include "ui/dialogs/GroupCodeDlg.h"
#include "ui/dialogs/GroupNamesDlg.h"
#include "ui/dialogs/LatLngAcquireDlg.h"
#include "ui/dialogs/MerchSpecsDlg.h"
#include "ui/dialogs/TractDlg.h"

namespace {

CustomInfoEditors g_customEditors;

}  // namespace

void InstallCruiseAndGroupDialogs(std::function<void(int)> sendCommand) {
    InstallCruiseParametersDialog();
    InstallTractDialog(std::move(sendCommand));
    InstallGroupNamesDialog();
    InstallGroupCodeDialog();
    GroupSpecsDialog() = RunGroupSpecsDialog;
    // Keep the other value editors someone installed before.
    if (const CustomInfoEditors* current = GetCustomInfoEditors(); current != nullptr && current != &g_customEditors)
        g_customEditors = *current;
    g_customEditors.latLng = [](std::string& text, int, int, bool readOnly) {
        return RunLatLngAcquire(text, readOnly);
    };
    SetCustomInfoEditors(&g_customEditors);
}

void RemoveCruiseAndGroupDialogs() {
    DialogFactories().CCruisDlg = nullptr;
    DialogFactories().CTractDlg = nullptr;
    DialogFactories().CGroupNamesSS = nullptr;
    DialogFactories().CGroupCodeSS = nullptr;
    GroupSpecsDialog() = nullptr;
    if (GetCustomInfoEditors() == &g_customEditors) SetCustomInfoEditors(nullptr);
}
