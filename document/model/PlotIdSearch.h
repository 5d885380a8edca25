#pragma once
// The search behind "Edit Plot by ID": counts the kept plots that carry a
// plot ID and, when asked, lists every plot (optionally of one stratum) for
// the pick list. The field program's exchange uses the count alone, so this
// needs no window.
#include <string>
#include <vector>

class CQuorvelDoc;

struct PlotIdSearchLine {
    std::string text;   // "A1/1/S1 | -- Kept -- Active"
    int plotIndex = 0;  // 0-based
};

class PlotIdSearch {
public:
    // Counts the kept plots whose plot ID equals plotId exactly; firstMatch
    // gets the first one's index, -1 when none. With fill 1 the plot lines
    // (filtered by stratumFilterIndex / stratumFilterName) and the sorted
    // stratum list are rebuilt. matchIndexes, when given, receives every
    // match's index.
    int FindPlotsById(CQuorvelDoc& doc, int& firstMatch, int fill, std::vector<int>* matchIndexes = nullptr);

    std::string plotId;
    // Strata met so far; they only grow, so a filter index stays valid.
    std::vector<std::string> strata;
    int stratumFilterIndex = 0;  // 0: "All Strata"
    std::string stratumFilterName;
    std::vector<PlotIdSearchLine> lines;
    std::vector<std::string> stratumLines;  // "All Strata", then strata
};
