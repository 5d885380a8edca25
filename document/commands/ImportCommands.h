#pragma once
// The document's import commands whose work lies in the import layer: the
// layer installs its operations here, the command bodies call them.
#include <functional>
#include <string>

class CQuorvelDoc;

struct ImportCommandHooks {
    // Loads a parameter and code file: 1 loaded, -1 refused, 0 not opened.
    std::function<int(CQuorvelDoc&, const std::string&)> readParameterCodeFile;
    // Runs a batch import file (job code, path, second argument): 1 worked through.
    std::function<int(CQuorvelDoc&, long, const std::string&, const std::string&)> processBatchImportFile;
    // The run driver's import mode (2 to 1000) through the standard-import
    // module, the user choosing the source.
    std::function<void(CQuorvelDoc&, int)> runImport;
};
ImportCommandHooks& ImportCommands();

inline constexpr const char* kMsgParameterFileWithPlots = "Cannot import parameter file into a qvd documents with plots.";
inline constexpr const char* kMsgParameterFileFailed = "Parameter file failed to import.";

// "Import Parameters From a qvc Document": refused while the document has
// plots; otherwise the user picks the file and it is loaded.
void ImportParameterCodeFileCommand(CQuorvelDoc& doc);
// "Process a Batch Import File (Advanced)": a batch file the user picks.
void ProcessBatchImportFileCommand(CQuorvelDoc& doc);
// The standard import commands: "Import Data From Standard Import File
// Formats" (mode 2, any source), "EXCEL Universal Import" (3, an Excel
// worksheet) and "Standard EXCEL Import" (4, a CSV worksheet).
void RunStandardImportCommand(CQuorvelDoc& doc, int mode);
// "Batch qvd Import" (other documents) and "Batch qvr Import" (cruise
// texts): a list of sources appended to the document, which is marked
// modified whatever came of it.
void BatchDocumentImportCommand(CQuorvelDoc& doc, bool cruiseTexts);
