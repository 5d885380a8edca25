#pragma once
// The audit commands: a regular or blind audit compares an auditor's cruise
// with the original through an audit module that speaks the raw-data
// export's interface; the blind audit exports the auditor's cruise and then
// the original in one loaded module. Also the custom procedure module's
// general procedure, which may move plots to other strata.
#include <functional>
#include <string>

#include "io/devices/RawDataExport.h"

class CQuorvelDoc;

enum AuditKind : int { StandardAudit = 0, CustomAudit = 1, StandardBlindAudit = 2, CustomBlindAudit = 3 };

struct AuditRunHost {
    RawDataExportHost exportHost;
    // The blind audit paths dialog with both paths preset; false on Cancel.
    std::function<bool(std::string& original, std::string& auditor)> blindAuditPaths;
};

// The auditor's cruise proposed for a document: "_Audit" before the file
// name's extension, or appended when the file name has none.
std::string AuditorPathFor(const std::string& path);

// Runs audit command kind on the open document. Afterwards the audit stage is
// 0 and the raw-data export module setting is what it was.
void RunAuditCommand(CQuorvelDoc& doc, int kind, const AuditRunHost& host);

// The custom procedure module's general procedure over the document's
// strata; when the module answers 1 with its rename lists, plots are moved
// to the strata it names. Returns the module's answer (-1 when not bound or
// when its identification refused).
int RunCustomGeneralProcedure(CQuorvelDoc& doc);
// Enabled only while both entries of the custom procedure module are bound.
bool CustomGeneralProcedureAvailable();

inline constexpr const char* kAuditNoDocument =
    "For a blind audit cruise, the original cruise .qvd must be loaded andfor a regular audit cruise, the audit "
    ".qvd must be loaded";
inline constexpr const char* kAuditNotRegular = "The loaded qvd is not a regular adudit qvd";
inline constexpr const char* kAuditNotBlind = "The loaded qvd is not a blind adudit qvd";
inline constexpr const char* kAuditSaveFirst =
    "This cruise has changes that are not saved. Save them before the blind audit?\n"
    "Without a save the blind audit does not start.";
