#include "core/ProgramGlobals.h"

void* ApplicationObject = nullptr;
std::int32_t RunMode = 0;
std::int32_t QuietFlag = 0;
std::int32_t MeasurementSystem = 0;
std::int32_t SuppressEnglishVUs = 0;
std::int32_t MeterOrDM = 1;
std::int32_t CountryCode = 0;
std::int32_t ProfilePluginFunctionCount = 0;
std::int32_t ProfilePluginVolumeEquationCount = 0;

std::string ProgramFolder;
std::string StartFolder;
std::string CommonDocumentsFolder;
std::string ShellPersonal;
std::string ShellAppData;
std::string UserDocsFolder;
std::string UserDocsFolderCE;
std::string AppDataProgramFolder;
std::string HandheldAppDataProgramFolder;
std::string SharedProgramFolder;
std::string SharedFolderCE;
std::string InstallFolder;
std::string InstanceFilePrefix;
std::string SharedTempFilePath;

const std::array<const char*, 9> FolderNames = {"Work",   "Docs",   "Template",
                                                "Text",   "Import", "Export",
                                                "Parameter", "VolumeEquationAndTableStore", "Database"};

CNamedMutex* SyncMutex = nullptr;
CNamedMutex* StoreMutex = nullptr;
