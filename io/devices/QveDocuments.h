#pragma once
// Template exchange documents (.qve) made and read through the template
// creator (TemplateCreatorLink.h): the five document commands and the two
// batch forms the batch import processor sends to the one template creator
// it keeps for a batch file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/devices/TemplateCreatorLink.h"

class CQuorvelDoc;

enum QveCommandId : int {
    ID_CREATE_QVE_DOCUMENT = 32879,
    ID_IMPORT_QVE_AS_DOCUMENT = 32884,
    ID_IMPORT_QVE_DATA = 32885,
    ID_BATCH_QVE_IMPORT = 32942,
    ID_TEMPLATE_REPLACEMENT = 40073,
};

inline constexpr const char* kQveNotCreated = "The qve file could not be created.";
inline constexpr const char* kQveNotImported =
    "The qve file could not be imported. A Quorvel update will most likely resolve the problem.";
inline constexpr const char* kQveParametersNotImported =
    "The parameters file could not be imported. Qve to qvd conversion will be bad. If the embedded template "
    "cannot be loaded. A Quorvel update will most likely resolve the problem.";
inline constexpr const char* kQveAsDocumentWarning =
    "A qve document does not contain all the information required for a qvd document. Please verify and restore "
    "missing settings in the qvd doument created from the qve document.";
inline constexpr const char* kQveTemplateQuestion =
    "The imported qve file was created with a qvt template of differing name than the loaded qvt and the cruise "
    "parameters may not match. Press Yes to browse for a amatching qvt template. If the loaded qvt template is a "
    "match, press No to continue.";

// What the import needs of the cruise-text import driver and the window;
// an empty member is skipped (the code-file reader then counts as failed).
struct QveImportHost {
    // Loads the parameter code file into the document; 1 when loaded.
    std::function<int(CQuorvelDoc&, const std::string& codeFile)> readParameterCodeFile;
    // Imports a cruise text file through the view's run driver and shows the run.
    std::function<void(CQuorvelDoc&, const std::string& dataFile)> runCruiseImport;
    // Appends cruise text files to the document, in order.
    std::function<void(CQuorvelDoc&, const std::vector<std::string>& files)> appendCruiseTextFiles;
    std::function<void(bool on)> waitCursor;
};

// The template creator's arguments for this program's measurement system and
// the "DisplayStore" setting.
std::vector<std::string> CurrentTemplateCreatorArguments();

// Line 1 of the document-path file: the document's template path, or its
// path name when it has none.
std::string QveDocumentPathLine(const CQuorvelDoc& doc);

// Makes a .qve from the open document (command 32879).
void CreateQveDocument(CQuorvelDoc& doc);
// Reads a .qve into the program: mode 1 data, 2 as a document, -1 several
// .qve files chosen in the cruise-file list, -11 template replacement.
// False when nothing reached the document (the helper was not started, the
// list was cancelled, or the helper imported nothing).
bool ImportQveDocument(CQuorvelDoc& doc, int mode, const QveImportHost& host);

bool IsQveCommand(int id);
// 32884 is disabled while the document holds plots, 40073 while the settings
// are locked; the others are always enabled.
bool IsQveCommandEnabled(const CQuorvelDoc& doc, int id);
// Runs the command with its message and modified flag; false for other ids.
bool RunQveCommand(CQuorvelDoc& doc, int id, const QveImportHost& host);

// ---- the batch import processor's forms ----
// Starts the batch's template creator (report 1, only the started process
// answers); 1 when it runs.
int StartBatchTemplateCreator(TemplateCreatorProcess& helper);
// "QVESAVEPROC" with "APPENDTODOCUMENT" (replace 0) or "REPLACEDOCUMENT"
// (replace 1) and the target .qve: the template creator adds the exchange
// files' data to the named .qve or replaces it. Non-zero: done.
std::int64_t SendQveSaveToDocument(const TemplateCreatorProcess& helper, const HelperExchangeFiles& files,
                                   const std::string& targetQve, int replace);
// "QVEIMPORTQVEDOCPROC" with "NAMEDFILELOAD", the .qve, the tract identifier
// ("^" when empty) and the tract-area text ("^" when the area is not above
// 0): the template creator loads the named .qve without asking. Non-zero: done.
std::int64_t SendQveNamedFileLoad(const TemplateCreatorProcess& helper, const HelperExchangeFiles& files,
                                  const std::string& qvePath, const std::string& tractId,
                                  const std::string& tractAreaText);
