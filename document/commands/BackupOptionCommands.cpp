// "Backup Options": saving the document at each plot save and on a timer.
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/QuorvelDoc.h"
#include "platform/SettingsStore.h"

std::function<void(int periodMs)> SetBackupTimer;

int EditBackupOptions(CQuorvelDoc& /*doc*/) {
    auto& factory = OptionDialogs().CBackupOptions;
    if (!factory) return 0;
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : fallback;
    std::unique_ptr<IBackupOptions> dialog = factory();
    dialog->atPlotSave = f.AtPlotSaveBackup;
    dialog->intervalMinutes = f.TimedBackupInterval;
    dialog->timedBackup = f.TimedBackup;
    const int oldTimed = f.TimedBackup;
    const int oldInterval = f.TimedBackupInterval;
    const int result = dialog->DoModal();
    if (result != static_cast<int>(IDOK)) return result;
    f.AtPlotSaveBackup = dialog->atPlotSave;
    f.TimedBackup = dialog->timedBackup;
    f.TimedBackupInterval = dialog->intervalMinutes;
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    store.WriteInt("Options", "AtPlotSaveBackup", f.AtPlotSaveBackup);
    store.WriteInt("Options", "TimedBackup", f.TimedBackup);
    store.WriteInt("Options", "TimedBackupInterval", f.TimedBackupInterval);
    if (!SetBackupTimer) return result;
    const int period = f.TimedBackupInterval * 60000;
    if (f.TimedBackup != oldTimed) {
        SetBackupTimer(oldTimed != 0 ? 0 : period);
    } else if (f.TimedBackupInterval != oldInterval) {
        if (oldTimed != 0) SetBackupTimer(0);
        if (f.TimedBackup != 0) SetBackupTimer(period);
    }
    return result;
}
