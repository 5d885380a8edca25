#include "ui/dialogs/ReportOptionCommands.h"

#include "ui/dialogs/CombineReportDlg.h"
#include "ui/dialogs/CustomInfoDesignerDlg.h"
#include "ui/dialogs/CustomReportDesignDlg.h"
#include "ui/dialogs/CustomStratumDlg.h"
#include "ui/dialogs/OutputOptionsDlgs.h"
#include "ui/dialogs/StandardFieldDlgs.h"

void InstallReportOptionDialogs(bool on) {
    InstallOutputOptionsDialogs(on);
    InstallStandardFieldDialogs(on);
    InstallCustomInfoDesigner(on);
    InstallCustomReportDesign(on);
    InstallCustoStratumEdit(on);
    InstallCombineReportEdit(on);
}
