#pragma once
// Program-wide settings that the document file and the file commands share
// with the main window and the plot filters of a store.
#include <cstdint>
#include <string>

// The main window's choice to keep its grid column settings in each document
// (1: stored, and a loaded document's settings replace the user's).
extern std::uint32_t DisplayStore;

// The plot filter of a store: mode 3 keeps the visited plots only (with
// VisitedOnlySave set), -1 none; the count is the number of plots that pass.
extern std::int32_t PlotSaveFilterMode;
extern std::int32_t PlotSaveFilterIndex;
extern std::int32_t PlotSaveFilterCount;
extern std::string PlotSaveFilterText;

// The main window's folder settings: the user's document folder, and whether
// templates and documents go into its "Qvt_Template" and "Qvd_Docs" folders.
extern std::string DocumentRoot;
extern std::int32_t InforceSubDirs;
// The main window's settings lock (Save As Template is disabled while it is on).
extern std::int32_t SettingsLocked;

// Messages of the header check of a cruise document file.
inline constexpr const char* kMsgWrongDocumentType = "Wrong document type.";
inline constexpr const char* kMsgUnableToOpenFile = "Unable to open file.";
inline constexpr const char* kMsgArchiveError = "Unable to create or read archive.";

// Whether the file at path starts with the header tags and signature that the
// open document (ActiveDocument) accepts: 1 yes, 0 no (also without an open
// document). With report 1 the reason of a refusal is shown.
int CheckDocumentFileHeader(const std::string& path, int report);
