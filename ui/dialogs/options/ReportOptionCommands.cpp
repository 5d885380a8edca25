#include "ui/dialogs/options/ReportOptionCommands.h"

#include "ui/dialogs/options/CombineReportDlg.h"
#include "ui/dialogs/custom/CustomInfoDesignerDlg.h"
#include "ui/dialogs/options/CustomReportDesignDlg.h"
#include "ui/dialogs/custom/CustomStratumDlg.h"
#include "ui/dialogs/options/OutputOptionsDlgs.h"
#include "ui/dialogs/custom/StandardFieldDlgs.h"

void InstallReportOptionDialogs(bool on) {
    InstallOutputOptionsDialogs(on);
    InstallStandardFieldDialogs(on);
    InstallCustomInfoDesigner(on);
    InstallCustomReportDesign(on);
    InstallCustoStratumEdit(on);
    InstallCombineReportEdit(on);
}
