#pragma once
// The plot filters of a store and the header check of a document file. The
// program-wide folder, display and lock settings the file commands read are
// kept with the main window's settings (document/model/MainFrameLink.h).
#include <cstdint>
#include <string>

#include "document/model/MainFrameLink.h"

class CQuorvelDoc;

// The plot filter of a store: mode 3 keeps the visited plots only (with
// VisitedOnlySave set), -1 none; the count is the number of plots that pass.
extern std::int32_t PlotSaveFilterMode;
extern std::int32_t PlotSaveFilterIndex;
extern std::int32_t PlotSaveFilterCount;
extern std::string PlotSaveFilterText;

// Messages of the header check of a cruise document file.
inline constexpr const char* kMsgWrongDocumentType = "Wrong document type.";
inline constexpr const char* kMsgUnableToOpenFile = "Unable to open file.";
inline constexpr const char* kMsgArchiveError = "Unable to create or read archive.";

// Whether the file at path starts with the header tags and signature that the
// open document (ActiveDocument) accepts: 1 yes, 0 no (also without an open
// document). With report 1 the reason of a refusal is shown.
int CheckDocumentFileHeader(const std::string& path, int report);
// The same check against the tags that doc accepts.
int CheckDocumentFileHeader(const CQuorvelDoc& doc, const std::string& path, int report);
