#pragma once
// Program-wide settings and folder globals. The application sets them at
// start-up; every layer reads them. Plain values on the user-interface
// thread, without a lock.
#include <array>
#include <cstdint>
#include <string>

class CNamedMutex;

// The program's single application object, as the outside modules receive
// it (opaque to them and to every layer below the application); null
// before the application is made and after it is gone.
extern void* ApplicationObject;
// 0 interactive, 1 server mode (window hidden), 2 server mode with the window shown.
extern std::int32_t RunMode;
// 1 while a batch step must not ask the user; written only by the batch processor.
extern std::int32_t QuietFlag;
// 0 English, 1 metric.
extern std::int32_t MeasurementSystem;
// Suppression of English volume units (the Options setting of that name).
extern std::int32_t SuppressEnglishVUs;
// Log lengths in meters (1) or decimeters (0) in metric mode.
extern std::int32_t MeterOrDM;
// The country setting that a loaded document writes.
extern std::int32_t CountryCode;
// Number of functions of the bound stem-profile plug-in (0 when none is bound).
extern std::int32_t ProfilePluginFunctionCount;
// Number of volume equations of the bound stem-profile plug-in (0 when none is bound).
extern std::int32_t ProfilePluginVolumeEquationCount;

// Folder globals (paths with '/' separators on this platform).
// The program file's folder, and the working folder at start-up.
extern std::string ProgramFolder;
extern std::string StartFolder;
// The shell folders: "Common Documents", and the user's "Personal" and
// "AppData" (these two are read in interactive mode only).
extern std::string CommonDocumentsFolder;
extern std::string ShellPersonal;
extern std::string ShellAppData;
// The program's document folders (QuorvelPC) and the hand-held side's.
extern std::string UserDocsFolder;
extern std::string UserDocsFolderCE;
// The program's application-data folder; its Work folder holds every scratch
// and run file of the instance. The hand-held side's twin holds the exchange
// files with the template-creator program.
extern std::string AppDataProgramFolder;
extern std::string HandheldAppDataProgramFolder;
// The folders shared by every user and instance; the volume stores lie in
// SharedProgramFolder's VolumeEquationAndTableStore.
extern std::string SharedProgramFolder;
extern std::string SharedFolderCE;
// Where the program is installed: the program's own folder here.
extern std::string InstallFolder;
// "Z_" + UUID + "_": names every scratch, run and store copy of this instance.
extern std::string InstanceFilePrefix;
extern std::string SharedTempFilePath;

// The program's sub-folder names, in the order start-up creates them:
// Work, Docs, Template, Text, Import, Export, Parameter,
// VolumeEquationAndTableStore, Database.
extern const std::array<const char*, 9> FolderNames;

// The two locks shared by the running instances, made at start-up (null
// before): "QV_Mutex_Sync" guards the Work purge, the store seeding and the
// exchange file; "QVDT_Mutex_Sync" guards the copies of the shared stores.
extern CNamedMutex* SyncMutex;
extern CNamedMutex* StoreMutex;
