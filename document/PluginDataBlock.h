#pragma once
// The program-wide description of the current document's strata and custom
// data fields that modules loaded by name receive: the stratum-info record
// and the seven custom-field list records. Refreshed from the document before
// each compilation, import and raw-data export; the stratum-info enumeration
// hands the record to a callback once per stratum.
#include <string>
#include <vector>

#include "core/ExportInterface.h"
#include "document/StratumPlotSizes.h"

class CQuorvelDoc;

struct PluginDataBlock {
    // Tract, plot, tree, stratum, second plot, second tree, second stratum.
    CustomFieldListRecord Lists[7]{};
    StratumInfoRecord StratumInfo{};
    // What the record's addresses point at, kept alive between refreshes.
    std::vector<QvString> StratumNameHandles;
    std::vector<double> StratumAreas;
    QvString StratumName{""}, SecondStratumName{""};
    std::string StratumNameText, SecondStratumNameText;
    // Copies of the document's per-stratum plot-size records and of its
    // cruise-wide dbh-limit set, in the run's units.
    std::vector<StratumPlotSizes> StratumPlotSizeCopies;
    StratumPlotSizes DefaultPlotSizeCopy;
};

extern PluginDataBlock PluginData;

using StratumInfoCallback = int (*)(StratumInfoRecord*);

// Resets the stratum-info record for the document with the given index in the
// run and refreshes the block from the document; returns the block.
PluginDataBlock* InitStratumInfoRecord(CQuorvelDoc& doc, int documentIndex);

// Calls callback once per stratum record of the document (when it defines
// stratum-level custom fields) and once per listed stratum no record names.
// A null callback does nothing.
void EnumerateStratumInfo(CQuorvelDoc& doc, StratumInfoCallback callback);
