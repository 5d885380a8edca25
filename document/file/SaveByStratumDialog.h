#pragma once
// The document side of the split dialog "Save by stratum, plot ID,
// measurement time ID, or audit ID" (template 198): the split of a cruise by
// a plot key (split mode) or by measurement time (measurementMode 1;
// auditMode 1 for an audit cruise). ui/ installs the factory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/commands/DocumentDialogs.h"

class ISaveByStratum : public CommandDialog {
public:
    std::string folder;
    int splitChoice = 0;  // 0 stratum, 1 plot id, 2 custom plot column, 3 measurement time
    int estimateArea = 1;
    int retainCurrentDead = 1;
    int retainPreviousDead = 1;
    int stripMeasurementIds = 0;
    int copyPreviousDbh = 0;
    std::string crewMask;
    // In: the entry chosen in the custom column list; out (choice 2): the
    // custom plot field it names.
    int customField = 0;
    int replaceTractName = 0;
    int replaceOidText = 0;
    int measurementMode = 0;
    int auditMode = 0;
    int crewSplit = 0;  // a crew split: only the folder is asked for
    // The custom plot fields a split can group by (in use, type 0 to 3,
    // named), in field order, with their field indexes.
    std::vector<std::string> customFieldNames;
    std::vector<int> customFieldIndexes;
};

// The factory slot (empty: the dialog is not available).
std::function<std::unique_ptr<ISaveByStratum>()>& SaveByStratumFactory();
