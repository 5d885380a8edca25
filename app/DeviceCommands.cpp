#include "app/DeviceCommands.h"

#include "app/QuorvelApp.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "run/RunDriver.h"
#include "io/devices/DevicePackage.h"
#include "io/devices/TabletBundles.h"
#include "app/ShellDialogs.h"
#include "app/WebServerDialogs.h"
#include "io/devices/WebUpload.h"
#include "io/devices/AuditRuns.h"
#include "ui/dialogs/cruise/BlindAuditPathsDlg.h"
#include "io/devices/QveDocuments.h"
#include "io/imports/CodeFileReader.h"
#include "io/imports/CruiseFileAppend.h"

#include <QApplication>

bool IsDeviceCommand(int id) {
    switch (id) {
    case ID_CREATE_PACKAGE:
    case ID_CREATE_ZIPPED_PACKAGE:
    case ID_IMPORT_PACKAGE:
    case ID_CREATE_TABLET_FOLDERS:
    case ID_CREATE_TABLET_BUNDLE:
    case ID_EXTRACT_TABLET_BUNDLE:
    case ID_EXTRACT_ZIPPED_PACKAGE:
    case ID_UPDATE_TABLET:
    case ID_WEB_UPLOAD_SETTINGS:
    case ID_UPLOAD_TO_HTTP:
    case ID_UPLOAD_TO_FTP:
    case ID_DOWNLOAD_PROJECT_FILES:
    case ID_EXPORT_RAW_DATA:
    case ID_STANDARD_AUDIT:
    case ID_STANDARD_BLIND_AUDIT:
    case ID_CUSTOM_AUDIT:
    case ID_CUSTOM_BLIND_AUDIT:
    case ID_CUSTOM_GENERAL_PROCEDURES: return true;
    default: return IsQveCommand(id);
    }
}

bool IsDeviceCommandEnabled(int id, const CQuorvelDoc& doc) {
    if (IsQveCommand(id)) return IsQveCommandEnabled(doc, id);
    return id != ID_CUSTOM_GENERAL_PROCEDURES || CustomGeneralProcedureAvailable();
}

namespace {
// The window's side of the raw-data export and the audits; empty without a run driver.
AuditRunHost g_auditHost;
// The run driver's side of the .qve imports; empty without a run driver.
QveImportHost g_qveHost;
}  // namespace

bool RunDeviceCommand(int id, CQuorvelDoc& doc) {
    switch (id) {
    case ID_CREATE_PACKAGE: CreatePackageFile(&doc, 0, "", ""); return true;
    case ID_CREATE_ZIPPED_PACKAGE: CreatePackageFile(&doc, 1, "", ""); return true;
    case ID_IMPORT_PACKAGE: ImportPackageFile(doc); return true;
    case ID_CREATE_TABLET_FOLDERS: CreateTabletFolders(); return true;
    case ID_CREATE_TABLET_BUNDLE: CreateTabletBundle(); return true;
    case ID_EXTRACT_TABLET_BUNDLE: ExtractUploadedZip(0); return true;
    case ID_EXTRACT_ZIPPED_PACKAGE: ExtractUploadedZip(1); return true;
    case ID_UPDATE_TABLET: OpenTabletSetupDownload(); return true;
    case ID_WEB_UPLOAD_SETTINGS: EditWebUploadSettings(); return true;
    case ID_UPLOAD_TO_HTTP: UploadProjectFile(doc, 0); return true;
    case ID_UPLOAD_TO_FTP: UploadProjectFile(doc, 1); return true;
    case ID_DOWNLOAD_PROJECT_FILES: UploadProjectFile(doc, 2); return true;
    case ID_EXPORT_RAW_DATA:
        AuditStage = 0;
        ExportRawDataToDll(doc, g_auditHost.exportHost);
        return true;
    case ID_STANDARD_AUDIT: RunAuditCommand(doc, StandardAudit, g_auditHost); return true;
    case ID_CUSTOM_AUDIT: RunAuditCommand(doc, CustomAudit, g_auditHost); return true;
    case ID_STANDARD_BLIND_AUDIT: RunAuditCommand(doc, StandardBlindAudit, g_auditHost); return true;
    case ID_CUSTOM_BLIND_AUDIT: RunAuditCommand(doc, CustomBlindAudit, g_auditHost); return true;
    case ID_CUSTOM_GENERAL_PROCEDURES: RunCustomGeneralProcedure(doc); return true;
    default: return RunQveCommand(doc, id, g_qveHost);
    }
}

namespace {

bool AskPackageExtractOptions(int& restoreSettings, int& restoreStores, int& removeFolder) {
    CPackageExtractOptions dialog(QApplication::activeWindow());
    if (dialog.DoModal() != 1) return false;
    restoreSettings = dialog.m_restoreRegistry;
    restoreStores = dialog.m_restoreStores;
    removeFolder = dialog.m_removeFolder;
    return true;
}

}  // namespace

void InstallDeviceCommandHooks(CRunDriver* driver) {
    if (driver == nullptr) {
        SetPackageCommandHooks({});
        SetUploadCommandHooks({});
        g_auditHost = {};
        g_qveHost = {};
        return;
    }
    RawDataExportHost& view = g_auditHost.exportHost;
    view.application = ApplicationObject;
    view.requireDbhPrecision = [driver] { driver->RequireDbhPrecision(); };
    view.requireSavedDocument = [driver] { return driver->RequireSavedDocument() == 1; };
    view.checkDocumentHeader = [](const std::string& path) { return CQuorvelApp::CheckDocumentHeader(path, 0) == 1; };
    view.showOutputFile = [driver](const std::string& path, int errors, int, int) {
        driver->ShowModuleOutput(path, errors);
    };
    g_auditHost.blindAuditPaths = [](std::string& original, std::string& auditor) {
        CBlindAuditPaths dialog(QApplication::activeWindow());
        dialog.m_originalPath = original;
        dialog.m_auditPath = auditor;
        if (dialog.DoModal() != IDOK) return false;
        original = dialog.m_originalPath;
        auditor = dialog.m_auditPath;
        return true;
    };
    SetUploadCommandHooks({[] {
        CWebServerDownloads downloads(QApplication::activeWindow());
        downloads.DoModal();
    }});
    SetPackageCommandHooks({[driver](CQuorvelDoc&) { return driver->RequireSavedDocument(); },
                            &AskPackageExtractOptions});
    // The .qve's code tables and the batch's cruise texts go through the
    // ordinary readers, as a code file or an appended cruise text would.
    g_qveHost.readParameterCodeFile = ReadParameterCodeFile;
    g_qveHost.appendCruiseTextFiles = [](CQuorvelDoc& doc, const std::vector<std::string>& files) {
        AppendCruiseTextFiles(doc, files, 0);
    };
    g_qveHost.runCruiseImport = [driver](CQuorvelDoc&, const std::string& dataFile) {
        driver->RunCruise(2, &dataFile);
    };
    g_qveHost.waitCursor = [](bool on) {
        if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    };
}
