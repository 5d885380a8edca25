#pragma once
// Program-wide settings and folder globals. The application sets them at
// start-up; every layer reads them. Plain values on the user-interface
// thread, without a lock.
#include <cstdint>
#include <string>

// 0 interactive, 1 server mode (window hidden), 2 server mode with the window shown.
extern std::int32_t RunMode;
// 1 while a batch step must not ask the user; written only by the batch processor.
extern std::int32_t QuietFlag;
// 0 English, 1 metric.
extern std::int32_t MeasurementSystem;
// Suppression of English volume units (the Options setting of that name).
extern std::int32_t SuppressEnglishVUs;
// The country setting that a loaded document writes.
extern std::int32_t CountryCode;
// Number of functions of the bound stem-profile plug-in (0 when none is bound).
extern std::int32_t ProfilePluginFunctionCount;

// Folder globals (paths with '/' separators on this platform).
extern std::string CommonDocumentsFolder;
extern std::string AppDataProgramFolder;
extern std::string HandheldAppDataProgramFolder;
extern std::string SharedProgramFolder;
// "Z_" + UUID + "_": names every scratch, run and store copy of this instance.
extern std::string InstanceFilePrefix;
extern std::string SharedTempFilePath;
