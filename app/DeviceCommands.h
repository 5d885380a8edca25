#pragma once
// The document commands that move cruises to devices and modules and back:
// packages, tablet bundles, the tablet setup download, the project server
// upload, the raw-data export, the audit runs, the custom general procedure
// and the .qve exchange with the template creator. The frame routes their ids
// here with the open document.
class CQuorvelDoc;
class CRunDriver;

// The command ids.
enum DeviceCommandId : int {
    ID_CREATE_PACKAGE = 40100,
    ID_CREATE_ZIPPED_PACKAGE = 40153,
    ID_IMPORT_PACKAGE = 40108,
    ID_CREATE_TABLET_FOLDERS = 40140,
    ID_CREATE_TABLET_BUNDLE = 40141,
    ID_EXTRACT_TABLET_BUNDLE = 40152,
    ID_EXTRACT_ZIPPED_PACKAGE = 40154,
    ID_UPDATE_TABLET = 40142,
    ID_WEB_UPLOAD_SETTINGS = 40110,
    ID_UPLOAD_TO_HTTP = 40111,
    ID_UPLOAD_TO_FTP = 40113,
    ID_DOWNLOAD_PROJECT_FILES = 40115,
    ID_EXPORT_RAW_DATA = 32883,
    ID_STANDARD_AUDIT = 40092,
    ID_STANDARD_BLIND_AUDIT = 40093,
    ID_CUSTOM_AUDIT = 40094,
    ID_CUSTOM_BLIND_AUDIT = 40095,
    ID_CUSTOM_GENERAL_PROCEDURES = 32934,
};

bool IsDeviceCommand(int id);
// Whether the command can run now (the general procedure needs its module;
// the .qve document import needs a document without plots).
bool IsDeviceCommandEnabled(int id, const CQuorvelDoc& doc);
// Runs the command for the document; false for an id that is not one of them.
bool RunDeviceCommand(int id, CQuorvelDoc& doc);
// Lets the package commands use the view's saved-document check and the
// extraction options dialog (null driver: both hooks removed).
void InstallDeviceCommandHooks(CRunDriver* driver);
