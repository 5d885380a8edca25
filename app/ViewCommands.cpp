// The view's menu commands besides paging: the settings lock, toggles of
// main window settings, the rebar bands, outside programs and the commands
// that open dialogs of other parts of the program (through the view's hooks).
#include "app/QuorvelView.h"

#include <QScrollBar>

#include "app/ShellDialogs.h"
#include "core/ProcessLaunch.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StandardColumns.h"
#include "ui/dialogs/entry/ColumnNamesDlg.h"

namespace {

constexpr const char* kSupportMail = "mailto:support@quorvel.example";
constexpr const char* kProductPage = "https://www.quorvel.example/product";

// Launcher case of each launch command.
int LauncherCase(int id) {
    switch (id) {
        case ID_REGISTRY_MANAGER: return 5;
        case ID_WAYPOINT_TO_SHAPE: return 6;
        case ID_BATCH_ALLOCATE_PLOTS: return 7;
        case ID_ALLOCATE_PLOTS: return 8;
        case ID_ESRI_PLOT_ALLOCATOR: return 25;
        default: return -1;
    }
}

// Bit n (1 to 5) of ReBarBands for each band command.
int BandBit(int id) {
    switch (id) {
        case ID_BAND_STANDARD: return 1;
        case ID_BAND_SETUP: return 2;
        case ID_BAND_WORKUP: return 3;
        case ID_BAND_SAVE: return 4;
        case ID_BAND_PRO: return 5;
        default: return 0;
    }
}

// The volume calculation settings are the document's own command.
bool IsDialogCommand(int id) {
    switch (id) {
        case ID_SELECT_STRATA: case ID_HIDE_ORDER_COLUMNS: case ID_EDIT_TREE_CATEGORIES:
        case ID_LOG_AVERAGE_SETUP: case ID_PRINT_ALL_PLOT_TREES: case ID_PRINT_PLOT_LIST_TREES:
        case ID_PRINT_PLOT_LEVEL: case ID_PRINT_STRATUM_LEVEL: case ID_BATCH_EXPORT_EXTERNAL:
            return true;
        default:
            return false;
    }
}

void ToggleSetting(std::int32_t& value) { value = value == 1 ? 0 : 1; }

}  // namespace

// Applies the lock dialog's OK: only the right password changes the lock,
// and the two values are written at once.
static void ApplyLockChoice(const CLockUnlock& dialog) {
    CMainFrameSettings* settings = InstalledMainFrameSettings();
    if (!settings || !settings->CheckLockPassword(dialog.m_password)) return;
    SettingsLocked = dialog.m_lockOn;
    settings->LockLevel = dialog.m_level;
    settings->Store().WriteInt(CMainFrameSettings::kWindowSection, "IsLocked", SettingsLocked);
    settings->Store().WriteInt(CMainFrameSettings::kWindowSection, "LockLevel", settings->LockLevel);
}

bool CQuorvelView::OnViewCommand(int id) {
    CMainFrameSettings* settings = InstalledMainFrameSettings();
    switch (id) {
        case ID_NEXT_TABLE: OnNextTable(); return true;
        case ID_PREV_TABLE: OnPrevTable(); return true;
        case ID_VIEW_ERRORS: OnViewErrors(); return true;
        case ID_VIEW_OUTPUT: OnViewOutput(); return true;
        case ID_SAVE_OUTPUT_ASCII: OnSaveOutputAsAscii(); return true;
        case ID_FILE_PRINT: case ID_FILE_PRINT_DIRECT: OnFilePrint(); return true;
        case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return true;
        case ID_EDIT_COPY: OnEditCopy(); return true;
        case ID_EDIT_CUT: OnEditCut(); return true;
        case ID_EDIT_PASTE: OnEditPaste(); return true;
        case ID_STANDARD_COLUMN_NAMES: case ID_STUMP_COLUMN_NAMES: {
            // The column names are document data: OK marks the document modified.
            if (!doc_) return true;
            const int formKind = id == ID_STUMP_COLUMN_NAMES ? 1 : 0;
            CColumumNames dialog(StandardColumnSettings(*doc_, formKind), formKind, this);
            if (dialog.DoModal() == static_cast<int>(IDOK)) doc_->SetModifiedFlag();
            return true;
        }
        case ID_LOCK_UNLOCK: {
            CLockUnlock dialog;
            dialog.m_lockOn = SettingsLocked;
            dialog.m_level = settings ? settings->LockLevel : 0;
            if (dialog.DoModal() == IDOK) ApplyLockChoice(dialog);
            return true;
        }
        case ID_SET_LOCK_PW: {
            CSetLockPassword dialog;
            if (dialog.DoModal() == IDOK && settings) settings->SetLockPassword(dialog.m_password);
            return true;
        }
        case ID_CREATE_LOG_AVE_FILE:
            if (MainFrameSettings) {
                ToggleSetting(MainFrameSettings->CreateLogAveFile);
                if (MainFrameSettings->CreateLogAveFile == 1) QuietMessageBox(kLogAverageWarning);
            }
            return true;
        case ID_SHOW_STARTUP_DIALOG:
            if (MainFrameSettings) ToggleSetting(MainFrameSettings->ShowSTDlg);
            return true;
        case ID_EMAIL_SUPPORT: OpenWithShell(kSupportMail, 1); return true;
        case ID_PRODUCT_INFO: OpenWithShell(kProductPage, 1); return true;
        case ID_GENERATE_STRATUM:
            if (QuietMessageBox(kGenerateStratumQuestion, MB_YESNO, IDYES) == static_cast<int>(IDYES) && doc_) {
                const std::vector<std::string> names = doc_->StratumNames;
                const std::vector<double> areas = doc_->StratumAreas;
                doc_->RemoveUnusedStrata();
                // Strata that went are an edit: closing the document asks to save it.
                if (doc_->StratumNames != names || doc_->StratumAreas != areas) doc_->SetModifiedFlag();
            }
            return true;
        default: break;
    }
    if (const int bit = BandBit(id)) {
        if (!hooks_.showRebarBand || !MainFrameSettings) return true;  // no rebar: nothing changes
        MainFrameSettings->ReBarBands ^= (1 << bit);
        if (bit <= 4) hooks_.showRebarBand(bit - 1, (MainFrameSettings->ReBarBands >> bit) & 1);
        return true;
    }
    if (const int launcherCase = LauncherCase(id); launcherCase >= 0) {
        if (hooks_.launch) hooks_.launch(launcherCase);
        return true;
    }
    // A dialog command nobody above the view takes goes on to the document.
    if (IsDialogCommand(id)) return hooks_.dialogCommand && hooks_.dialogCommand(id);
    return false;
}

ViewCommandState CQuorvelView::UpdateViewCommand(int id) const {
    ViewCommandState state;
    state.handled = true;
    const bool unlocked = SettingsLocked == 0;
    const bool printFormOpen = PrintEntryForm || PrintStumpEntryForm;
    const bool hasPlots = doc_ && doc_->PlotCount > 0;
    switch (id) {
        case ID_NEXT_TABLE: state.enabled = currentPage_ < PageCount() || NextTableTopOnPage() >= 0; break;
        case ID_PREV_TABLE: state.enabled = currentPage_ > 1 || verticalScrollBar()->value() > 0; break;
        case ID_VIEW_ERRORS: state.enabled = Flag(kOutputShown) == 1; break;
        case ID_VIEW_OUTPUT: state.enabled = Flag(kErrorsShown) == 1; break;
        case ID_LOCK_UNLOCK:
            state.checkable = true;
            state.checked = SettingsLocked == 1;
            break;
        case ID_SET_LOCK_PW: case ID_EDIT_TREE_CATEGORIES: case ID_REGISTRY_MANAGER:
        case ID_STANDARD_COLUMN_NAMES: case ID_STUMP_COLUMN_NAMES:
            state.enabled = unlocked;
            break;
        case ID_CREATE_LOG_AVE_FILE:
            state.checkable = true;
            state.checked = MainFrameSettings && MainFrameSettings->CreateLogAveFile == 1;
            break;
        case ID_SHOW_STARTUP_DIALOG:
            state.checkable = true;
            state.checked = MainFrameSettings && MainFrameSettings->ShowSTDlg == 1;
            break;
        case ID_PRINT_ALL_PLOT_TREES: case ID_PRINT_PLOT_LIST_TREES: state.enabled = !printFormOpen && hasPlots; break;
        case ID_PRINT_PLOT_LEVEL: state.enabled = !PlotInfoGridWindow && hasPlots; break;
        case ID_PRINT_STRATUM_LEVEL: state.enabled = !PlotInfoGridWindow && doc_ && !doc_->StratumNames.empty(); break;
        default:
            if (const int bit = BandBit(id)) {
                state.checkable = true;
                state.checked = MainFrameSettings && ((MainFrameSettings->ReBarBands >> bit) & 1);
            } else if (LauncherCase(id) < 0 && !IsDialogCommand(id)) {
                switch (id) {
                    // With no file shown, saving says the table file cannot be opened.
                    case ID_SAVE_OUTPUT_ASCII: case ID_FILE_PRINT: case ID_FILE_PRINT_DIRECT:
                    case ID_FILE_PRINT_PREVIEW: case ID_EDIT_COPY: case ID_EDIT_CUT: case ID_EDIT_PASTE:
                    case ID_EMAIL_SUPPORT: case ID_PRODUCT_INFO: case ID_GENERATE_STRATUM:
                        break;
                    default: state.handled = false; break;
                }
            }
            break;
    }
    return state;
}
