#include "app/DeviceCommands.h"

#include "app/RunDriver.h"
#include "io/devices/DevicePackage.h"
#include "io/devices/TabletBundles.h"
#include "app/ShellDialogs.h"
#include "app/WebServerDialogs.h"
#include "io/devices/WebUpload.h"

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
    case ID_DOWNLOAD_PROJECT_FILES: return true;
    default: return false;
    }
}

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
    default: return false;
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
        return;
    }
    SetUploadCommandHooks({[] {
        CWebServerDownloads downloads(QApplication::activeWindow());
        downloads.DoModal();
    }});
    SetPackageCommandHooks({[driver](CQuorvelDoc&) { return driver->RequireSavedDocument(); },
                            &AskPackageExtractOptions});
}
