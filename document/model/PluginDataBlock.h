#pragma once
// The program-wide description of the current document's strata and custom
// data fields that modules loaded by name receive: the stratum-info record
// and the seven custom-field list records. Refreshed from the document before
// each compilation, import and raw-data export; the stratum-info enumeration
// hands the record to a callback once per stratum.
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "core/ExportInterface.h"
#include "document/model/StratumPlotSizes.h"

class CQuorvelDoc;

// Copies of document texts and the string objects that point at them, owned
// by whoever hands them to a module, so that the module may read them until
// they are refilled. Refilling with the same count keeps the handles'
// addresses.
struct QvHandleList {
    std::deque<std::string> Texts;
    std::vector<QvString> Handles;
    template <class Range>
    const QvString* Assign(const Range& texts) {
        Texts.assign(std::begin(texts), std::end(texts));
        Handles.resize(Texts.size());
        for (std::size_t i = 0; i < Texts.size(); ++i) Handles[i].Text = Texts[i].c_str();
        return Handles.empty() ? nullptr : Handles.data();
    }
};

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
    // Copies of the text arrays the list records point at: the definitions
    // of each level (tract, plot, tree, stratum), the tract's second-side
    // values and the current plot's and stratum's values of both sides.
    QvHandleList TractTexts[5], PlotTexts[3], TreeTexts[3], StratumTexts[3];
    QvHandleList PlotValueTexts[2], StratumValueTexts[2];
    // The current tree's custom values, refreshed for every tree.
    double TreeValues[22]{};
    QvHandleList TreeValueTexts;
    std::uint8_t TreeBytes1[22]{}, TreeBytes2[22]{};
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

// The current plot's (stratum's) custom texts of both sides, copied again
// after its values were loaded into the document.
void RefreshPlotCustomTexts(const CQuorvelDoc& doc);
void RefreshStratumCustomTexts(const CQuorvelDoc& doc);
// The custom values of tree row r of the current page, for the second tree
// list record.
void RefreshTreeCustomValues(const CQuorvelDoc& doc, int r);
