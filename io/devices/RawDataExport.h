#pragma once
// The raw-data export: hands the tract settings, every plot and every
// measured tree of cruise documents to a plug-in module the user names in
// the "RawDataExportDll" setting, through the records of core/PluginRecords.h
// and six entry points called in a fixed order. The plug-in may ask for a
// batch of documents; the audit commands drive the export over an auditor's
// and an original cruise through the audit stage.
#include <cstdint>
#include <functional>
#include <string>

class CQuorvelDoc;

// The audit stage, also the export's run state: 0 or less the user's command,
// 1 a single document, 2 the first and 3 the second document of a two-document
// (blind audit) run, 999 unload only, 1000 + i document i of a batch run
// (10,000,000 more for the last one). Callers set it around their call and
// put it back to 0.
extern std::int32_t AuditStage;

// What the export needs of the window around the document.
struct RawDataExportHost {
    // The run driver's pre-run checks; requireSavedDocument false: refused.
    std::function<void()> requireDbhPrecision;
    std::function<bool()> requireSavedDocument;
    // The silent document header check of a listed batch document.
    std::function<bool(const std::string& path)> checkDocumentHeader;
    // Shows a run output file in the view, scrolled to its top: errorsFlag and
    // the two display flags as given (-1 leaves a display flag unchanged).
    std::function<void(const std::string& path, int errorsFlag, int display1, int display2)> showOutputFile;
    // Handed to the plug-in's initialise entry as an opaque address.
    void* application = nullptr;
};

// Runs the export at the current audit stage on the open document.
void ExportRawDataToDll(CQuorvelDoc& doc, const RawDataExportHost& host);

// True while a plug-in module is held between calls (a two-document or batch run).
bool RawDataModuleLoaded();

// The messages of the export.
inline constexpr const char* kRawDataBatchSetupError = "Error in batch file setup.";
inline constexpr const char* kRawDataUnrecoverable = "Unrecoverable error. Contact Ostrand Solutions.";
