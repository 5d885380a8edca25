#pragma once
// The dialogs of the document's commands on growth: growth and height options
// and the growth simulator's stand input. Each is a plain interface (see
// CommandDialog.h); the widget side installs its factory in GrowthDialogs().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/commands/dialogs/CommandDialog.h"
#include "document/model/FvsGySettings.h"

// "Growth procedure options" (template 169): the intervals of a growth run
// (years) and the grow-backwards check box.
class IGrowthOptions : public CommandDialog {
public:
    int growthInterval = 0;
    int incrementCoreInterval = 0;
    int growBackwards = 0;
};

// "Height calculation options" (template 286): the two defaults exchanged;
// the per-group choices (200 each) are written by the dialog itself on OK.
class IHeightCalcOptions : public CommandDialog {
public:
    int defaultHm = 0;          // 0 estimate hm, 1 regressions or custom module
    int defaultAdjustment = 0;  // 0 reduce mh, 1 do not adjust
    std::uint8_t* hmProcedures = nullptr;
    std::uint8_t* adjustments = nullptr;
    const std::string* groupNames = nullptr;
};

// "FVS Growth and Yield Parameters" (template 388): edits the growth-simulator
// settings record in place on OK; the species map and the keyword and group
// editors write into the record at once, even when the dialog is cancelled,
// so the command hands it a copy that only the dialog's OK puts in place.
class IFVS_Input : public CommandDialog {
public:
    FvsGySettings* record = nullptr;
    // The document's species codes, for the species map.
    std::vector<std::string> speciesCodes;
};

// "Select to append to accdb and/or create FVS_PlotInit table" (template 429).
class IFVS_AppendPlot : public CommandDialog {
public:
    int append = 0;     // "Append data to the existing FVS ACCES database"
    int plotTable = 0;  // "Create FVS_PlotInit table"
};

// "Dialog" (template 428): one stratum chosen by name.
class IStratumSelect : public CommandDialog {
public:
    std::vector<std::string> names;
    int selected = 0;  // in and out; -1 none
};

// The factories of these dialogs (empty: not available).
struct GrowthDialogFactories {
    std::function<std::unique_ptr<IGrowthOptions>()> CGrowthOptions;
    std::function<std::unique_ptr<IHeightCalcOptions>()> CHeightCalcOptions;
    std::function<std::unique_ptr<IFVS_Input>()> CFVS_Input;
    std::function<std::unique_ptr<IFVS_AppendPlot>()> CFVS_AppendPlot;
    std::function<std::unique_ptr<IStratumSelect>()> CStratumSelect;
};
GrowthDialogFactories& GrowthDialogs();
