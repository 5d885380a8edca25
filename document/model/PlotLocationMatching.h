#pragma once
// Matching of plot-location records (way points, plots) by position and
// identifiers, and the list updates built on it.
#include "document/model/StratumPlotSizes.h"

#include <memory>
#include <string>
#include <vector>

class CQuorvelDoc;

// 1 when the two records lie within `distance` (straight line in degrees)
// and either their stratum and plot ids or their SOLO stratum and plot ids
// both agree, else 0. Two ids agree when both are given (not empty or
// blank) and their texts are equal after the document's case rules (no
// rules without a document) or both are digit strings of equal value; an id
// missing on either side never agrees. Cruiser ids play no part.
int PlotRecordsMatch(const CQuorvelDoc* doc, const StratumPlotSizes& a, const StratumPlotSizes& b,
                     double distance);

// Index of the first record of the list that matches, -1 when none does.
int FindMatchingPlotRecord(const CQuorvelDoc* doc, const StratumPlotSizes& record,
                           const std::vector<StratumPlotSizes>& list, double distance);

// Finds the first matching record of a fixed list quickly: records are
// bucketed by position in cells of the match distance, so only neighbours
// are compared. Without a usable distance every record is a candidate.
class PlotRecordIndex {
public:
    PlotRecordIndex(const CQuorvelDoc* doc, const std::vector<StratumPlotSizes>& list, double distance);
    // Index of the first list record that matches, -1 when none does.
    int FindFirst(const StratumPlotSizes& record) const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Removes every record that matches an earlier one (a removed record still
// counts as earlier for the records after it); the rest keep their order.
// Returns the number of records removed.
int RemoveDuplicatePlotRecords(const CQuorvelDoc* doc, std::vector<StratumPlotSizes>& list, double distance);

// Replaces the first record of the list that matches the record (with the
// active document's case rules and the tolerance 5.6e-5), or appends it.
void ReplaceOrAddPlotLocation(const StratumPlotSizes& record, std::vector<StratumPlotSizes>& list);

// ReplaceOrAddPlotLocation for many records in turn into one list, each found
// through position buckets rather than a pass over the list (a file of many
// way points once took a pass per record). A position whose cell number does
// not fit (beyond about 5.6e10 degrees) matches nothing here. The list may be
// changed elsewhere between calls: a change of its length is noticed.
class PlotLocationUpdater {
public:
    explicit PlotLocationUpdater(std::vector<StratumPlotSizes>& list);
    ~PlotLocationUpdater();
    PlotLocationUpdater(const PlotLocationUpdater&) = delete;
    PlotLocationUpdater& operator=(const PlotLocationUpdater&) = delete;
    void ReplaceOrAdd(const StratumPlotSizes& record);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// With mode 0 and the record's stratum among the names: replaces the first
// record of the same stratum, or appends the record. Otherwise nothing.
void ReplaceOrAddPlotByName(const StratumPlotSizes& record, const std::vector<std::string>& names,
                            std::vector<StratumPlotSizes>& list, int mode);
