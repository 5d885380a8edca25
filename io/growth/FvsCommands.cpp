#include "io/growth/FvsCommands.h"

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "io/growth/FvsConversions.h"
#include "io/growth/FvsDatabaseBuild.h"
#include "io/growth/FvsReportRuns.h"

std::vector<std::string> FvsStratumFiles;

namespace {

FvsBuildHooks g_hooks;

}  // namespace

void SetFvsBuildHooks(FvsBuildHooks hooks) { g_hooks = std::move(hooks); }

bool IsFvsCommand(int id) {
    switch (id) {
    case ID_CREATE_FVS_ACCESS_DATABASE:
    case ID_CONVERT_FVS_ACCESS_TO_SQLITE:
    case ID_CONVERT_FVS_ACCESS_TO_XLSX:
    case ID_CREATE_FVS_ACCESS_FROM_XLSX:
    case ID_CREATE_FVS_ACCESS_FROM_SQLITE:
    case ID_GENERATE_FVS_REPORTS: return true;
    default: return false;
    }
}

bool RunFvsCommand(CQuorvelDoc& doc, int id) {
    switch (id) {
    case ID_CREATE_FVS_ACCESS_DATABASE: OnCreateFvsAccessDatabase(doc); return true;
    case ID_CONVERT_FVS_ACCESS_TO_SQLITE: OnConvertFvsAccessToSqlite(); return true;
    case ID_CONVERT_FVS_ACCESS_TO_XLSX: OnConvertFvsAccessToXlsx(); return true;
    case ID_CREATE_FVS_ACCESS_FROM_XLSX: OnCreateFvsSqliteFromXlsx(); return true;
    case ID_CREATE_FVS_ACCESS_FROM_SQLITE: OnCreateFvsAccessFromSqlite(); return true;
    case ID_GENERATE_FVS_REPORTS: OnGenerateFvsReports(); return true;
    default: return false;
    }
}

void OnCreateFvsAccessDatabase(CQuorvelDoc& doc) {
    auto& makeList = CruiseDialogs().CStrataList;
    auto& makeAppend = GrowthDialogs().CFVS_AppendPlot;
    if (!makeList || !makeAppend) return;
    auto list = makeList();
    list->mode = 0;
    list->list = FvsStratumFiles;
    list->count = static_cast<int>(FvsStratumFiles.size());
    if (list->DoModal() != static_cast<int>(IDOK)) return;
    FvsStratumFiles = list->list;

    // Without the two choices the confirmation is still asked, but nothing is built.
    auto append = makeAppend();
    const bool chosen = append->DoModal() == static_cast<int>(IDOK);
    if (QuietMessageBox("Cancel FVS database creation?", MB_YESNO) == IDYES || !chosen) return;

    FvsBuildRequest request;
    request.files = FvsStratumFiles;
    request.mode = append->append ? 2 : 1;
    request.plotTable = append->plotTable ? 1 : 0;
    request.isCruiseDocument = g_hooks.isCruiseDocument;
    request.restoreDocument = g_hooks.restoreDocument;
    ExportStrataToFvsDatabase(doc, request);
}
