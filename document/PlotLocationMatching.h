#pragma once
// Matching of plot-location records (way points, plots) by position and
// identifiers, and the list updates built on it.
#include "document/StratumPlotSizes.h"

#include <string>
#include <vector>

class CQuorvelDoc;

// 1 when the two records lie within `distance` (straight line in their
// coordinate units) and their plot, stratum and cruiser ids agree, else 0.
// Ids compare as numbers when both are digit strings, otherwise as texts
// normalised by the document's case rules (none without a document).
int PlotRecordsMatch(const CQuorvelDoc* doc, const StratumPlotSizes& a, const StratumPlotSizes& b,
                     double distance);

// Index of the first record of the list that matches, -1 when none does.
int FindMatchingPlotRecord(const CQuorvelDoc* doc, const StratumPlotSizes& record,
                           const std::vector<StratumPlotSizes>& list, double distance);

// Replaces the first record of the list that matches the record (with the
// active document's case rules and the tolerance 5.6e-5), or appends it.
void ReplaceOrAddPlotLocation(const StratumPlotSizes& record, std::vector<StratumPlotSizes>& list);

// With mode 0 and the record's stratum among the names: replaces the first
// record of the same stratum, or appends the record. Otherwise nothing.
void ReplaceOrAddPlotByName(const StratumPlotSizes& record, const std::vector<std::string>& names,
                            std::vector<StratumPlotSizes>& list, int mode);
