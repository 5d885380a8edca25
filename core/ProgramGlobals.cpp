#include "core/ProgramGlobals.h"

std::int32_t RunMode = 0;
std::int32_t QuietFlag = 0;
std::int32_t MeasurementSystem = 0;
std::int32_t SuppressEnglishVUs = 0;
std::int32_t CountryCode = 0;
std::int32_t ProfilePluginFunctionCount = 0;

std::string CommonDocumentsFolder;
std::string AppDataProgramFolder;
std::string HandheldAppDataProgramFolder;
std::string SharedProgramFolder;
std::string InstanceFilePrefix;
std::string SharedTempFilePath;
