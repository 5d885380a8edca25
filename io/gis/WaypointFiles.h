#pragma once
// Way-point files of plot records: SOLO ".way" lines (pure, or extended
// with the whole plot-size record) and GPX 1.1 documents.
#include <string>
#include <vector>

#include "document/StratumPlotSizes.h"

class CQuorvelDoc;

inline constexpr int kGpxWaypointMode = 999;
inline constexpr int kPureSoloMode = 7;
inline constexpr int kMaxWaypoints = 25000;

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
// otherwise appending) and removes duplicates. 6 when a line carried the
// full extension, 7 when none did, 0 after a message (target unchanged).
int ImportSoloWaypoints(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                        std::vector<StratumPlotSizes>& target, const std::string& path, int askToReplace);
// Reads the wpt elements of a GPX file the same way; 7 when imported, 0
// otherwise (target unchanged).
int ImportGpxWaypoints(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                       std::vector<StratumPlotSizes>& target, const std::string& path, int askToReplace);

// True when a skip switch set to 1 leaves the record out.
bool SkipWaypoint(const StratumPlotSizes& r, int skipNotVisited, int skipInactive, int skipDeleted);
// The GPX mode of ExportWaypointFile.
std::string GpxWaypointDocument(const std::vector<StratumPlotSizes>& list, int skipNotVisited, int skipInactive,
                                int skipDeleted);

// The SOLO coordinate text: sign (blank or "-") and DDMM.ssssss / DDDMM.ssssss.
std::string SoloCoordinateText(double angle, bool latitude);

// Shared by both readers: the records go to the target and duplicates leave.
void PutWaypointsIntoTarget(const CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                            std::vector<StratumPlotSizes>& target, int askToReplace);
