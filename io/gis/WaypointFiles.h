#pragma once
// Way-point files of plot records: SOLO ".way" lines (pure, or extended
// with the whole plot-size record) and GPX 1.1 documents.
#include <string>
#include <vector>

#include "document/model/StratumPlotSizes.h"

class CQuorvelDoc;

inline constexpr int kGpxWaypointMode = 999;
inline constexpr int kPureSoloMode = 7;
inline constexpr int kMaxWaypoints = 25000;
// The largest GPX file read (25,000 way points take a few MB).
inline constexpr unsigned long long kMaxGpxFileBytes = 64ull << 20;

// Writes the records selected by the skip switches (each active when 1):
// mode 999 a GPX document, 7 pure SOLO lines, any other mode extended SOLO
// lines. The text is returned; the writer itself cannot fail.
std::string ExportWaypointFile(const std::vector<StratumPlotSizes>& list, int mode, int skipNotVisited,
                               int skipInactive, int skipDeleted);
// Writes the file (mode 999 GPX; any other mode asks "Export in Quorvel
// waypoint format instead of pure SOLO waypoint format?"). 1 when the whole
// file was written; 0 after a message, with an older file kept.
int SaveWaypointFile(const std::vector<StratumPlotSizes>& list, const std::string& path, int mode,
                     int skipNotVisited, int skipInactive, int skipDeleted);

// Reads a SOLO way-point file into the target list (replacing it after a
// yes to "Replace existing way point list?" when askToReplace is set,
// otherwise appending) and removes duplicates, counting them in *merged when
// given. 6 when a line carried the full extension, 7 when none did, 0 after a
// message (target unchanged).
int ImportSoloWaypoints(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                        std::vector<StratumPlotSizes>& target, const std::string& path, int askToReplace,
                        int* merged = nullptr);
// Reads the wpt elements of a GPX file the same way; 7 when imported, 0
// otherwise (target unchanged).
int ImportGpxWaypoints(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                       std::vector<StratumPlotSizes>& target, const std::string& path, int askToReplace,
                       int* merged = nullptr);

// True when a skip switch set to 1 leaves the record out.
bool SkipWaypoint(const StratumPlotSizes& r, int skipNotVisited, int skipInactive, int skipDeleted);
// The GPX mode of ExportWaypointFile.
std::string GpxWaypointDocument(const std::vector<StratumPlotSizes>& list, int skipNotVisited, int skipInactive,
                                int skipDeleted);

// The SOLO coordinate text: sign (blank or "-") and DDMM.ssssss / DDDMM.ssssss.
std::string SoloCoordinateText(double angle, bool latitude);

// Shared by both readers: the records move from work (left empty) to the
// target and duplicates leave. Returns the number of duplicates removed.
int PutWaypointsIntoTarget(const CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                           std::vector<StratumPlotSizes>& target, int askToReplace);

// ---- the ASCII way-point file of the document's WayPoint lists ----
struct WayPointFilterSettings;
// Reads a comma-separated way-point file into the document's way-point list
// (appended with running sequence numbers, or replacing it after a yes to
// "Replace existing way point list?" when askToReplace is set; an empty list
// gets one reset point). 1 when read; 0 after a message (list unchanged).
int ReadWaypointFile(CQuorvelDoc& doc, const std::string& path, int askToReplace, int refreshView);
// The lines of the way-point list (listFlag 0) or the boundary-point list:
// every point the filter passes that is not empty. Line form 0 the full
// fixed-width form, 1 the SOLO form with the note's second section, above 1
// the SOLO form with the plot, stratum and person ids.
std::string WriteWaypointAscii(const CQuorvelDoc& doc, const WayPointFilterSettings& filter, int lineForm,
                               int listFlag);
// Writes the way-point list, and the boundary-point list when the filter
// asks for it. 1 when the whole file was written; 0 after a message, with
// an older file kept.
int ExportWaypointAsciiFile(const CQuorvelDoc& doc, const WayPointFilterSettings& filter, const std::string& path,
                            int lineForm);
