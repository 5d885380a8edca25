#include "ui/dialogs/EntryAndOptionDialogs.h"

#include "document/DocumentDialogs.h"
#include "ui/dialogs/AdvancedComputationsDlg.h"
#include "ui/dialogs/BackupAndSampleDlgs.h"
#include "ui/dialogs/DllPathsDlg.h"
#include "ui/dialogs/EntryPromptDlgs.h"
#include "ui/dialogs/ExportPathDlgs.h"
#include "ui/dialogs/StrataListDlg.h"
#include "ui/dialogs/StratifyOptionsDlgs.h"
#include "ui/dialogs/StratumAcresDlg.h"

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
