#include "ui/dialogs/entry/EntryAndOptionDialogs.h"

#include "document/commands/DocumentDialogs.h"
#include "ui/dialogs/options/AdvancedComputationsDlg.h"
#include "ui/dialogs/options/BackupAndSampleDlgs.h"
#include "ui/dialogs/options/DllPathsDlg.h"
#include "ui/dialogs/entry/EntryPromptDlgs.h"
#include "ui/dialogs/options/ExportPathDlgs.h"
#include "ui/dialogs/cruise/StrataListDlg.h"
#include "ui/dialogs/options/StratifyOptionsDlgs.h"
#include "ui/dialogs/plots/StratumAcresDlg.h"

void InstallEntryAndOptionDialogs(bool install) {
    DocumentDialogFactories& f = DialogFactories();
    if (!install) {
        f.CUndelDlg = nullptr;
        f.CAuditPlotNumber = nullptr;
        f.CStrataList = nullptr;
        f.CStratumAcres = nullptr;
        f.CAdavncedComputations = nullptr;
        f.CStratifyOptions = nullptr;
        f.CStratifyGrowthOptions = nullptr;
        f.CDllPaths = nullptr;
        f.CExportPathName = nullptr;
        f.CBackupOptions = nullptr;
        return;
    }
    f.CUndelDlg = MakeUndelDlg;
    f.CAuditPlotNumber = MakeAuditPlotNumber;
    f.CStrataList = MakeStrataList;
    f.CStratumAcres = MakeStratumAcres;
    f.CAdavncedComputations = MakeAdavncedComputations;
    f.CStratifyOptions = MakeStratifyOptions;
    f.CStratifyGrowthOptions = MakeStratifyGrowthOptions;
    f.CDllPaths = MakeDllPaths;
    f.CExportPathName = MakeExportPathName;
    f.CBackupOptions = MakeBackupOptions;
}
